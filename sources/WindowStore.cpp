// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/WindowStore.h"

#include <utility>

#include "market/ChinaTime.h"

namespace zembrin {

WindowStore::WindowStore(const store::StoreLocation& location, WindowStoreOptions options)
    : now_(options.now ? std::move(options.now) : std::function<long long()>(UnixNow)) {
  if (!location.enabled) {
    return;  // the user's choice, or no home to keep it in: nothing to tell
  }
  store::OpenResult reading = store::OpenStore(location, options.open);
  opening_ = reading.status;
  if (!reading.store) {
    return;
  }
  // The reader has made and checked the file and its schema; the writer's connection only joins
  // it.
  store::OpenOptions joining = options.open;
  joining.quickCheck = false;
  store::OpenResult writing = store::OpenStore(reading.store->Path(), joining);
  if (writing.store) {
    writer_ = std::make_unique<store::StoreWriter>(std::move(writing.store));
  } else if (opening_.Ok()) {
    opening_ = writing.status;
  }
  reader_ = std::move(reading.store);
}

WindowStore::~WindowStore() = default;

void WindowStore::Post(store::StoreWriter::Write write) {
  if (writer_) writer_->Post(std::move(write));
}

void WindowStore::PostEdit(store::StoreWriter::Write write) {
  if (writer_) writer_->PostEdit(std::move(write));
}

bool WindowStore::Writing() {
  return writer_ && writer_->Busy();
}

void WindowStore::Flush() {
  if (writer_) writer_->Wait();
}

long long WindowStore::Now() const {
  return now_();
}

Text WindowStore::TakeMessage() {
  if (!opening_.Ok()) {
    const Text message = store::StatusMessage(opening_);
    opening_ = {};
    return message;
  }
  if (writer_) {
    if (const std::optional<store::StoreStatus> problem = writer_->TakeProblem()) {
      return store::StatusMessage(*problem);
    }
  }
  return {};
}

}  // namespace zembrin
