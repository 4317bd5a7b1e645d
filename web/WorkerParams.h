// The per-fetch record between the waiting side and the worker: a stream of fields with one
// read/write position. Fields come back in the order and of the kind they were written;
// reading past the last field gives empty values.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace zembrin {

class WorkerParams {
 public:
  void Rewind() { position_ = 0; }
  // Deletes the whole content; the position goes back to the start.
  void Clear();

  // Writing at the position replaces the field there and drops every field after it.
  // A text ends at its first zero byte; only that much is stored.
  void WriteText(std::string_view text);
  void WriteBytes(Bytes bytes);  // taken over, so that a page body is not copied
  Text ReadText();
  Bytes ReadBytes();

  bool AtEnd() const { return position_ >= fields_.size(); }

 private:
  void Write(Bytes field);
  const Bytes* Read();

  // The fields themselves: one body never has to be packed into a larger buffer.
  std::vector<Bytes> fields_;
  std::size_t position_ = 0;
};

}  // namespace zembrin
