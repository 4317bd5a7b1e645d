// SPDX-License-Identifier: GPL-3.0-or-later
// A kept reply is a small length-prefixed file, so that any bytes a service sends (zero bytes,
// lone carriage returns, GBK) come back exactly:
//
//   zembrin-reply 1
//   url 57\n<57 bytes>\n
//   status 200
//   error none
//   headers 120\n<120 bytes>\n
//   body 3050\n<3050 bytes>\n
#include "web/ReplyTape.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "web/HttpRequest.h"
#include "web/SplitUrl.h"

namespace zembrin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMark = "zembrin-reply 1\n";
constexpr std::string_view kSuffix = ".reply";
// No address we ask for comes near this; the head of a file is read up to it when indexing.
constexpr std::size_t kMaxUrlBytes = 16 * 1024;
constexpr std::size_t kMaxNamePart = 60;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// The header block without its Set-Cookie lines: a replay never needs the session a user had.
Text WithoutCookies(std::string_view headers) {
  Text kept;
  while (!headers.empty()) {
    const std::size_t end = headers.find('\n');
    const std::size_t length = end == std::string_view::npos ? headers.size() : end + 1;
    const std::string_view line = headers.substr(0, length);
    if (!StartsWithNoCase(line, "set-cookie")) kept.append(line);
    headers.remove_prefix(length);
  }
  return kept;
}

constexpr FetchError kKeptErrors[] = {FetchError::kNone, FetchError::kHttpStatus,
                                      FetchError::kDeadSite, FetchError::kTimedOut,
                                      FetchError::kBodyTooLarge};

FetchError ErrorNamed(std::string_view name) {
  for (const FetchError error : kKeptErrors) {
    if (FetchErrorName(error) == name) return error;
  }
  return FetchError::kDeadSite;
}

// Reads the files' fields in order, each within what is left of the bytes.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  bool Mark() { return Take(kMark.size()) == kMark; }
  // "key value\n"
  std::optional<std::string_view> Line(std::string_view key) {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos || end > 64) return std::nullopt;
    const std::string_view line = rest_.substr(0, end);
    if (line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != ' ') {
      return std::nullopt;
    }
    rest_.remove_prefix(end + 1);
    return line.substr(key.size() + 1);
  }
  std::optional<long long> Number(std::string_view key, long long most) {
    const std::optional<std::string_view> text = Line(key);
    if (!text || text->empty() || text->size() > 18) return std::nullopt;
    long long value = 0;
    for (const char c : *text) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value > most) return std::nullopt;
    return value;
  }
  // "key length\n<length bytes>\n"
  std::optional<std::string_view> Block(std::string_view key, std::size_t most) {
    const std::optional<long long> length = Number(key, static_cast<long long>(most));
    if (!length || static_cast<std::size_t>(*length) + 1 > rest_.size()) return std::nullopt;
    const std::string_view block = Take(static_cast<std::size_t>(*length));
    if (Take(1) != "\n") return std::nullopt;
    return block;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view Take(std::size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  std::string_view rest_;
};

// A name part of letters, digits, '.', '-' and '_' only; nothing else of an address survives.
std::string NamePart(std::string_view text) {
  std::string part;
  for (const char c : text) {
    if (part.size() == kMaxNamePart) break;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    part += plain ? c : '_';
  }
  // No part starts with a dot: "." and ".." are no names.
  while (!part.empty() && part.front() == '.') part.front() = '_';
  return part.empty() ? std::string("_") : part;
}

// A descriptor closed when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  bool Ok() const { return fd_ >= 0; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// At most `most` bytes of a regular file; a link, a pipe or a device named like a kept reply is
// not opened for reading, so that a folder from elsewhere can neither lead out of itself nor
// hold the window on a read that never ends.
std::optional<std::string> ReadRegular(const fs::path& path, std::size_t most) {
  const FileDescriptor file(
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (!file.Ok() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  std::string bytes;
  bytes.resize(std::min<std::size_t>(most, static_cast<std::size_t>(status.st_size) + 1));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// Moves `from` to `to` in the folder unless `to` exists: a name someone else made is never
// replaced. A file system without the flag gets a hard link and the old name removed.
bool MoveUnlessTaken(int folder, const std::string& from, const std::string& to) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return false;
  ::unlinkat(folder, from.c_str(), 0);
  return true;
}

// Makes each missing folder of `path`, for the user alone.
bool MakeFolders(const fs::path& path) {
  fs::path made;
  for (const fs::path& part : path) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// What a folder's files weigh, and how many kept replies are among them.
struct FolderUse {
  std::uintmax_t bytes = 0;
  int replies = 0;
};

FolderUse UseOf(const fs::path& folder) {
  FolderUse use;
  std::error_code error;
  for (fs::directory_iterator entries(folder, error), end; !error && entries != end;
       entries.increment(error)) {
    const fs::file_status status = entries->symlink_status(error);
    if (error || !fs::is_regular_file(status)) continue;
    use.bytes += entries->file_size(error);
    if (entries->path().extension() == kSuffix) ++use.replies;
  }
  return use;
}

// Whether the exchange's reply is what the service said, rather than what was left when the
// caller stopped waiting: the caller's flag is set when it gave up (a newer query, its deadline,
// the window closing), and the exchange's own deadline is a giving up too.
bool GivenUp(const Reply& reply, const std::atomic<bool>* stop) {
  if (stop != nullptr && stop->load()) return true;
  switch (reply.error) {
    case FetchError::kTimedOut:
    case FetchError::kAbandoned:
    case FetchError::kSuperseded:
      return true;
    default:
      return false;
  }
}

// The folder opened for writing in, or -1 with `problem` said. The checks are made on what was
// opened, so that a folder swapped in after them is not the one written.
int OpenRecordFolder(const std::string& folder, unsigned user, std::string& problem) {
  const std::string named = "the folder '" + folder + "'";
  struct stat link {};
  if (::lstat(folder.c_str(), &link) != 0) {
    problem = "cannot read " + named + ": " + std::strerror(errno);
    return -1;
  }
  if (S_ISLNK(link.st_mode) && link.st_uid != user) {
    problem = named + " is a link made by another user";
    return -1;
  }
  FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat status {};
  if (!opened.Ok() || ::fstat(opened.Get(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    problem = named + " is not a folder";
    return -1;
  }
  if (status.st_uid != user) {
    problem = named + " belongs to another user";
    return -1;
  }
  const bool othersWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  if (othersWrite && (status.st_mode & S_ISVTX) == 0) {
    problem = "others can write to " + named;
    return -1;
  }
  return opened.Release();
}

class Recorder : public ReplyTape {
 public:
  Recorder(std::string folder, int fd, FolderUse use, RecordOptions options)
      : folderName_(std::move(folder)),
        folder_(fd),
        options_(std::move(options)),
        bytes_(use.bytes),
        replies_(use.replies) {}

  Reply Exchange(const Request& request, const std::atomic<bool>* stop) override {
    Reply reply = options_.exchange ? options_.exchange(request, stop) : HttpRequest(request, stop);
    // A reply that never began has nothing of the service in it.
    if ((reply.status != 0 || !reply.body.empty()) && !GivenUp(reply, stop)) {
      Keep(request.url, reply);
    }
    return reply;
  }

 private:
  // Books room for `size` bytes and one file; false, said once, when the folder is full.
  bool Book(std::uintmax_t size) {
    const std::lock_guard lock(mutex_);
    if (bytes_ + size > options_.maxBytes || replies_ >= kMaxTapeFiles) {
      if (!fullSaid_) {
        fullSaid_ = true;
        const std::string line = "--record: the folder '" + folderName_ +
                                 "' is full; no more replies of this run are kept";
        std::fprintf(stderr, "zembrin: %s\n", line.c_str());
        if (options_.full) options_.full(line);
      }
      return false;
    }
    bytes_ += size;
    ++replies_;
    return true;
  }
  void GiveBack(std::uintmax_t size) {
    const std::lock_guard lock(mutex_);
    bytes_ -= size;
    --replies_;
  }
  void Warn(const std::string& name) {
    if (warned_.exchange(true)) return;
    std::fprintf(stderr, "zembrin: --record: cannot write %s in '%s': %s\n", name.c_str(),
                 folderName_.c_str(), std::strerror(errno));
  }

  void Keep(const Text& url, const Reply& reply) {
    const Bytes bytes = TapeFileOf(url, reply);
    if (!Book(bytes.size())) return;
    using namespace std::chrono;
    const long long now =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // A name taken (by an earlier run in the same millisecond, or by someone else) is skipped.
    for (int attempt = 0; attempt < 4; ++attempt) {
      const std::string name = TapeFileName(url, now, sequence_.fetch_add(1) % 10000);
      const std::string part = name + ".part";
      const FileDescriptor file(::openat(
          folder_.Get(), part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (!file.Ok()) {
        if (errno == EEXIST) continue;
        break;
      }
      if (!WriteAll(file.Get(), bytes)) {
        Warn(part);
        ::unlinkat(folder_.Get(), part.c_str(), 0);
        GiveBack(bytes.size());
        return;
      }
      if (MoveUnlessTaken(folder_.Get(), part, name)) return;
      const bool taken = errno == EEXIST;
      ::unlinkat(folder_.Get(), part.c_str(), 0);
      if (!taken) break;
    }
    Warn("a reply");
    GiveBack(bytes.size());
  }

  const std::string folderName_;
  const FileDescriptor folder_;
  const RecordOptions options_;
  std::mutex mutex_;
  std::uintmax_t bytes_;
  int replies_;
  bool fullSaid_ = false;
  std::atomic<int> sequence_{0};
  std::atomic<bool> warned_{false};
};

class Replayer : public ReplyTape {
 public:
  // Each address's files, newest first.
  explicit Replayer(std::map<Text, std::vector<fs::path>> files) : files_(std::move(files)) {}

  Reply Exchange(const Request& request, const std::atomic<bool>*) override {
    const auto found = files_.find(request.url);
    if (found != files_.end()) {
      for (const fs::path& path : found->second) {
        const std::optional<std::string> bytes = ReadRegular(path, kMaxTapeFileBytes + 1);
        if (!bytes || bytes->size() > kMaxTapeFileBytes) continue;
        std::optional<TapedReply> taped = ParseTapeFile(*bytes);
        if (taped && taped->url == request.url) return std::move(taped->reply);
      }
    }
    Reply dead;
    dead.error = FetchError::kDeadSite;
    return dead;
  }

 private:
  const std::map<Text, std::vector<fs::path>> files_;
};

// Keeps the newest `most` of `names` (names begin with their time), oldest first.
void KeepNewest(std::vector<fs::path>& names, std::size_t most) {
  std::sort(names.begin(), names.end());
  if (names.size() > most) {
    names.erase(names.begin(), names.end() - static_cast<std::ptrdiff_t>(most));
  }
}

std::mutex tapeMutex;
std::shared_ptr<ReplyTape>& CurrentTape() {
  static std::shared_ptr<ReplyTape> tape;
  return tape;
}

}  // namespace

Bytes TapeFileOf(std::string_view url, const Reply& reply) {
  const Text headers = WithoutCookies(reply.headers);
  Bytes bytes(kMark);
  bytes += JoinTexts("url ", std::to_string(url.size()), "\n", url, "\n");
  bytes += JoinTexts("status ", NumberToText(reply.status), "\n");
  bytes += JoinTexts("error ", FetchErrorName(reply.error), "\n");
  bytes += JoinTexts("headers ", std::to_string(headers.size()), "\n", headers, "\n");
  bytes += JoinTexts("body ", std::to_string(reply.body.size()), "\n");
  bytes += reply.body;
  bytes += "\n";
  return bytes;
}

std::optional<TapedReply> ParseTapeFile(std::string_view bytes) {
  Reader reader(bytes);
  if (!reader.Mark()) return std::nullopt;
  const auto url = reader.Block("url", kMaxUrlBytes);
  const auto status = reader.Number("status", 999);
  const auto error = reader.Line("error");
  const auto headers = url && status && error ? reader.Block("headers", 64 * 1024) : std::nullopt;
  const auto body = headers ? reader.Block("body", kBodyCap) : std::nullopt;
  if (!body || !reader.AtEnd() || url->empty()) return std::nullopt;
  TapedReply taped;
  taped.url = Text(*url);
  taped.reply.status = static_cast<int>(*status);
  taped.reply.error = ErrorNamed(*error);
  taped.reply.headers = WithoutCookies(*headers);
  taped.reply.body = Bytes(*body);
  return taped;
}

std::string TapeFileName(std::string_view url, long long unixMillis, int sequence) {
  const std::time_t seconds = static_cast<std::time_t>(unixMillis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%03lld-%04d", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, unixMillis % 1000,
                sequence % 10000);
  const Text host = UrlHost(url, false);
  const Text fullPath = UrlPath(url);
  std::string_view path = std::string_view(fullPath).substr(0, fullPath.find('?'));
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  const std::string_view step = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  std::string name = JoinTexts(stamp, "-", NamePart(host));
  if (!step.empty()) {
    name += '-';
    name += NamePart(step);
  }
  return name + std::string(kSuffix);
}

std::string RecordFolderProblem(const std::string& folder, unsigned user) {
  std::string problem;
  const FileDescriptor opened(OpenRecordFolder(folder, user, problem));
  return problem;
}

std::shared_ptr<ReplyTape> RecordingTape(const std::string& folder, std::string* why,
                                         RecordOptions options) {
  const unsigned user = options.user.value_or(static_cast<unsigned>(::geteuid()));
  std::string problem;
  int fd = -1;
  if (folder.empty()) {
    problem = "no folder named";
  } else if (!MakeFolders(folder)) {
    problem = "cannot make the folder '" + folder + "': " + std::strerror(errno);
  } else {
    fd = OpenRecordFolder(folder, user, problem);
  }
  if (fd < 0) {
    if (why != nullptr) *why = std::move(problem);
    return nullptr;
  }
  return std::make_shared<Recorder>(folder, fd, UseOf(folder), std::move(options));
}

std::shared_ptr<ReplyTape> ReplayingTape(const std::string& folder, std::string* why, int* count,
                                         int maxFiles) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    if (why != nullptr) *why = "cannot read the folder '" + folder + "'";
    return nullptr;
  }
  const std::size_t most = static_cast<std::size_t>(std::max(maxFiles, 0));
  // All names are looked at before any is left out, so that the newest are the ones read
  // whatever order the folder lists them in; the list is trimmed as it goes to stay bounded.
  std::vector<fs::path> names;
  for (fs::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) break;
    // Links are not followed: a folder from someone else names only its own files.
    const fs::file_status status = entries->symlink_status(error);
    if (error || !fs::is_regular_file(status)) continue;
    if (entries->path().extension() != kSuffix) continue;
    if (entries->file_size(error) > kMaxTapeFileBytes || error) continue;
    names.push_back(entries->path());
    if (names.size() >= 2 * most + 1024) KeepNewest(names, most);
  }
  KeepNewest(names, most);
  std::map<Text, std::vector<fs::path>> files;
  // Newest first, so that each address tries its newest reply before the older ones.
  for (auto path = names.rbegin(); path != names.rend(); ++path) {
    const std::optional<std::string> head = ReadRegular(*path, kMark.size() + 32 + kMaxUrlBytes);
    if (!head) continue;
    Reader reader(*head);
    if (!reader.Mark()) continue;
    const std::optional<std::string_view> url = reader.Block("url", kMaxUrlBytes);
    if (url && !url->empty()) files[Text(*url)].push_back(*path);
  }
  if (count != nullptr) *count = CountOf(files);
  return std::make_shared<Replayer>(std::move(files));
}

void SetReplyTape(std::shared_ptr<ReplyTape> tape) {
  const std::lock_guard lock(tapeMutex);
  CurrentTape() = std::move(tape);
}

bool RepliesTaped() {
  const std::lock_guard lock(tapeMutex);
  return CurrentTape() != nullptr;
}

Reply TapedExchange(const Request& request, const std::atomic<bool>* stop) {
  std::shared_ptr<ReplyTape> tape;
  {
    const std::lock_guard lock(tapeMutex);
    tape = CurrentTape();
  }
  return tape ? tape->Exchange(request, stop) : HttpRequest(request, stop);
}

}  // namespace zembrin
