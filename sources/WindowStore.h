// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the local market store: a connection the window reads with on its own
// thread, and a writer that saves on a thread of its own so that a slow disk never holds the
// window up. Made once at start; without a store (off, locked, a newer program's file) every
// query runs as it would without one.
#pragma once

#include <functional>
#include <memory>

#include "store/MarketStore.h"
#include "store/StoreWriter.h"
#include "text/Text.h"

namespace zembrin {

struct WindowStoreOptions {
  std::function<long long()> now;  // unix seconds; the system clock when empty
  store::OpenOptions open;
};

class WindowStore {
 public:
  // Opens `location` for reading, then a second connection for the writer. A location that is
  // not enabled gives a window without a store and nothing to tell.
  explicit WindowStore(const store::StoreLocation& location, WindowStoreOptions options = {});
  ~WindowStore();  // the writes already posted are finished first
  WindowStore(const WindowStore&) = delete;
  WindowStore& operator=(const WindowStore&) = delete;

  // Null when the window runs without the store.
  store::MarketStore* Reader() { return reader_.get(); }
  // Queues a write; dropped when the writer could not be opened.
  void Post(store::StoreWriter::Write write);
  // Queues an edit of the user's own data, never dropped for a full queue.
  void PostEdit(store::StoreWriter::Write write);
  // Both connections are open: what is posted is written.
  bool Writable() const { return reader_ && writer_; }
  // Posted writes have not all run yet: a read would not show them.
  bool Writing();
  // Until every posted write has run (an export, a test, the end).
  void Flush();
  long long Now() const;

  // What to tell the user about the store, each condition once: the opening's problem first,
  // then the writer's failures as they come to light. Empty when there is nothing new.
  Text TakeMessage();

 private:
  std::function<long long()> now_;
  std::unique_ptr<store::MarketStore> reader_;
  std::unique_ptr<store::StoreWriter> writer_;
  store::StoreStatus opening_;  // told once, then Ok
};

}  // namespace zembrin
