// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace zembrin::store {
namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

UserFileRead Failed(UserFileRead::Problem problem, int error = 0) {
  UserFileRead read;
  read.problem = problem;
  read.error = error;
  return read;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

UserFileRead ReadUserFile(const std::string& path, std::size_t maxBytes) {
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) return Failed(UserFileRead::Problem::kSystem, errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return Failed(UserFileRead::Problem::kSystem, errno);
  if (!S_ISREG(info.st_mode)) return Failed(UserFileRead::Problem::kNotRegular);
  UserFileRead read;
  // One byte past the bound is enough to tell a file that is too large.
  read.bytes.resize(maxBytes + 1);
  std::size_t done = 0;
  while (done < read.bytes.size()) {
    const ssize_t n = ::read(file.fd, read.bytes.data() + done, read.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(UserFileRead::Problem::kSystem, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  read.bytes.resize(done);
  if (done > maxBytes) read.problem = UserFileRead::Problem::kTooLarge;
  return read;
}

UserFileWrite WriteUserFile(const std::string& target, std::string_view bytes, bool overwrite) {
  UserFileWrite outcome;
  const std::filesystem::path path(target);
  // Appended rather than "." + name: GCC 12 at -O3 warns falsely (-Wrestrict, GCC bug 105651)
  // on the insert at the front that operator+ makes of it.
  const std::string hidden = std::string(".").append(path.filename().string()).append(".XXXXXX");
  std::string temporary = (path.parent_path() / hidden).string();
  Descriptor file{::mkstemp(temporary.data())};
  if (file.fd < 0) return {UserFileWrite::Step::kTemporary, errno};
  // mkstemp makes the file private; the user's umask decides, as for any file they save.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(file.fd, 0666 & ~mask);
  const bool whole = WriteAll(file.fd, bytes) && ::fsync(file.fd) == 0;
  const int writeError = errno;
  const int closed = ::close(file.fd);
  file.fd = -1;
  if (!whole || closed != 0) {
    outcome = {UserFileWrite::Step::kWrite, whole ? errno : writeError};
  } else if (overwrite ? ::rename(temporary.c_str(), target.c_str()) != 0
                       : ::link(temporary.c_str(), target.c_str()) != 0) {
    outcome = {UserFileWrite::Step::kName, errno};
  }
  ::unlink(temporary.c_str());  // after a rename the name is gone already
  return outcome;
}

}  // namespace zembrin::store
