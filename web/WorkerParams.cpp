/*
 * Keeps each field as its own Bytes with one shared position: a write cuts the vector at the
 * position and appends, and a read returns the field there and steps past it.
 */
#include "web/WorkerParams.h"

#include <utility>

namespace zembrin {

void WorkerParams::Clear() {
  fields_.clear();
  position_ = 0;
}

void WorkerParams::WriteText(std::string_view text) {
  Write(Bytes(text.substr(0, text.find('\0'))));
}

void WorkerParams::WriteBytes(Bytes bytes) {
  Write(std::move(bytes));
}

Text WorkerParams::ReadText() {
  const Bytes* field = Read();
  if (field == nullptr) return {};
  return Text(field->substr(0, field->find('\0')));
}

Bytes WorkerParams::ReadBytes() {
  const Bytes* field = Read();
  return field == nullptr ? Bytes() : *field;
}

void WorkerParams::Write(Bytes field) {
  // With three fields and the position at 1, only the first field survives and the new one becomes
  // the second.
  fields_.resize(position_);
  fields_.push_back(std::move(field));
  ++position_;
}

const Bytes* WorkerParams::Read() {
  if (position_ >= fields_.size()) return nullptr;
  return &fields_[position_++];
}

}  // namespace zembrin
