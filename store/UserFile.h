// SPDX-License-Identifier: GPL-3.0-or-later
// Files the user names, in a dialog or on the command line: read only when they are regular
// files, written whole or not at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zembrin::store {

struct UserFileRead {
  enum class Problem {
    kNone,
    kNotRegular,  // a FIFO, a device, a socket or a folder: refused before a byte is read
    kTooLarge,    // more than the bound; `bytes` holds one byte past it
    kSystem,      // `error` says why it could not be opened or read
  };
  Problem problem = Problem::kNone;
  int error = 0;  // errno, with kSystem
  std::string bytes;
};

// Opened without waiting (O_NONBLOCK: a FIFO with no writer would hold the caller until one
// came) and checked with fstat on what was opened, so that nothing swapped in between is read.
UserFileRead ReadUserFile(const std::string& path, std::size_t maxBytes);

struct UserFileWrite {
  enum class Step { kNone, kTemporary, kWrite, kName };
  Step failed = Step::kNone;  // the step that failed: making the temporary file, writing it,
                              // giving it the target's name
  int error = 0;              // errno of that step (EEXIST when the name was taken)
  bool Ok() const { return failed == Step::kNone; }
};

// `bytes` under a temporary name in the target's folder, synced, then given the target's name:
// renamed over it, or without `overwrite` linked only while the name is free. A reader never
// sees half a file, a failure leaves the old one as it was, and a link made at the target
// meanwhile is replaced, not followed. The file gets the user's umask, as any file they save.
UserFileWrite WriteUserFile(const std::string& target, std::string_view bytes,
                            bool overwrite = true);

}  // namespace zembrin::store
