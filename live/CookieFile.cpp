// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/CookieFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zembrin::live {
namespace {

// Closes on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Builds the one-line refusal, naming the path and never the content, e.g. "cookie file /p is not
// a plain file; no cookie is sent".
std::string Refused(const std::string& path, std::string_view why) {
  return "cookie file " + path + " " + std::string(why) + "; no cookie is sent";
}

}  // namespace

// An empty `lookup` counts as every variable unset. The named variable is taken as given, even a
// relative path, but XDG_CONFIG_HOME only counts when it is absolute; a relative one falls through
// to HOME.
std::string CookieFilePath(const EnvironmentLookup& lookup) {
  const auto value = [&](std::string_view name) -> std::string {
    const std::optional<Text> found = lookup ? lookup(name) : std::nullopt;
    return found ? *found : std::string();
  };
  if (std::string named = value(kCookieFileVariable); !named.empty()) return named;
  if (const std::string config = value("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/') {
    return config + "/zembrin/cookies";
  }
  if (const std::string home = value("HOME"); !home.empty())
    return home + "/.config/zembrin/cookies";
  return {};
}

CookieFileReading ReadCookieFile(const std::string& path, bool named) {
  CookieFileReading reading;
  // No path means no folder was found, which is no cookies and no problem.
  if (path.empty()) return reading;
  // Opened once and checked through the same descriptor, so that the file checked is the file
  // read. A FIFO must not hold the start up: it is opened without waiting and then refused.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.Get() < 0) {
    // errno is read straight after open, before anything else can change it. Only an absent
    // default file stays silent; every other error, and an absent named file, is reported.
    if (errno != ENOENT || named) {
      reading.problem = Refused(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    return reading;
  }
  struct stat status {};
  // A FIFO, directory or device opened above is refused here without ever being read, as is a file
  // fstat cannot describe.
  if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    reading.problem = Refused(path, "is not a plain file");
    return reading;
  }
  if (status.st_uid != geteuid()) {
    reading.problem = Refused(path, "belongs to another user");
    return reading;
  }
  // Any group or other bit refuses the file, execute included, not only read.
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    reading.problem = Refused(path, "may be read by others (chmod 600 it)");
    return reading;
  }
  // The size is checked before reading and again in the loop, since the file can grow between
  // fstat and the reads.
  if (static_cast<unsigned long long>(status.st_size) > kMaxCookieFileBytes) {
    reading.problem = Refused(path, "is larger than 64 KiB");
    return reading;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(file.Get(), buffer, sizeof buffer);
    // A read interrupted by a signal is simply retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reading.problem = Refused(path, "cannot be read");
      return reading;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kMaxCookieFileBytes) {
      reading.problem = Refused(path, "is larger than 64 KiB");
      return reading;
    }
  }
  CookieParse parse = ParseCookies(text);
  // Cookies from the accepted lines are kept even when some lines were refused; the problem then
  // only counts the refused lines.
  reading.cookies = std::move(parse.cookies);
  if (parse.refusedLines > 0) {
    reading.problem = "cookie file " + path + ": " + std::to_string(parse.refusedLines) +
                      (parse.refusedLines == 1 ? " line is" : " lines are") +
                      " not HOST VALUE and not used";
  }
  return reading;
}

CookieFileReading ReadCookieFile(const EnvironmentLookup& lookup) {
  // `named` is true only for a set, non-empty variable, matching CookieFilePath, which falls back
  // to the default file when the variable is empty.
  const std::optional<Text> named = lookup ? lookup(kCookieFileVariable) : std::nullopt;
  return ReadCookieFile(CookieFilePath(lookup), named && !named->empty());
}

}  // namespace zembrin::live
