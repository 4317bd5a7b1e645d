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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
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

std::optional<std::string> ReadHead(const fs::path& path, std::size_t most) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes(most, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(most));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

class Recorder : public ReplyTape {
 public:
  explicit Recorder(fs::path folder) : folder_(std::move(folder)) {}

  Reply Exchange(const Request& request, const std::atomic<bool>* stop) override {
    Reply reply = HttpRequest(request, stop);
    // A reply the caller gave up on, or that never began, has nothing of the service in it.
    if (reply.status != 0 || !reply.body.empty()) Keep(request.url, reply);
    return reply;
  }

 private:
  void Keep(const Text& url, const Reply& reply) {
    using namespace std::chrono;
    const long long now =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const fs::path path = folder_ / TapeFileName(url, now, sequence_.fetch_add(1) % 10000);
    const Bytes bytes = TapeFileOf(url, reply);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file && !warned_.exchange(true)) {
      std::fprintf(stderr, "zembrin: cannot write the reply to %s\n", path.string().c_str());
    }
  }

  const fs::path folder_;
  std::atomic<int> sequence_{0};
  std::atomic<bool> warned_{false};
};

class Replayer : public ReplyTape {
 public:
  explicit Replayer(std::map<Text, fs::path> files) : files_(std::move(files)) {}

  Reply Exchange(const Request& request, const std::atomic<bool>*) override {
    Reply dead;
    dead.error = FetchError::kDeadSite;
    const auto found = files_.find(request.url);
    if (found == files_.end()) return dead;
    const std::optional<std::string> bytes = ReadHead(found->second, kMaxTapeFileBytes + 1);
    if (!bytes || bytes->size() > kMaxTapeFileBytes) return dead;
    std::optional<TapedReply> taped = ParseTapeFile(*bytes);
    if (!taped || taped->url != request.url) return dead;
    return std::move(taped->reply);
  }

 private:
  const std::map<Text, fs::path> files_;
};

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

std::shared_ptr<ReplyTape> RecordingTape(const std::string& folder, std::string* why) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) {
    if (why != nullptr) *why = "cannot make the folder '" + folder + "'";
    return nullptr;
  }
  return std::make_shared<Recorder>(fs::path(folder));
}

std::shared_ptr<ReplyTape> ReplayingTape(const std::string& folder, std::string* why, int* count) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    if (why != nullptr) *why = "cannot read the folder '" + folder + "'";
    return nullptr;
  }
  std::vector<fs::path> names;
  for (const fs::directory_entry& entry : entries) {
    if (CountOf(names) == kMaxTapeFiles) break;
    // Links are not followed: a folder from someone else names only its own files.
    const fs::file_status status = entry.symlink_status(error);
    if (error || !fs::is_regular_file(status)) continue;
    if (entry.path().extension() != kSuffix) continue;
    if (entry.file_size(error) > kMaxTapeFileBytes || error) continue;
    names.push_back(entry.path());
  }
  // Names begin with the time: the newest reply to an address wins.
  std::sort(names.begin(), names.end());
  std::map<Text, fs::path> files;
  for (const fs::path& path : names) {
    const std::optional<std::string> head = ReadHead(path, kMark.size() + 32 + kMaxUrlBytes);
    if (!head) continue;
    Reader reader(*head);
    if (!reader.Mark()) continue;
    const std::optional<std::string_view> url = reader.Block("url", kMaxUrlBytes);
    if (url && !url->empty()) files[Text(*url)] = path;
  }
  if (count != nullptr) *count = CountOf(files);
  return std::make_shared<Replayer>(std::move(files));
}

void SetReplyTape(std::shared_ptr<ReplyTape> tape) {
  const std::lock_guard lock(tapeMutex);
  CurrentTape() = std::move(tape);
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
