// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the raw replies of a run in a folder, and answering from such a folder instead of the
// network: a user whose window shows something odd records a run and sends the folder; a
// developer replays it and sees the same bytes arrive. One file per reply, named by time and
// service; no cookie is ever written. No Qt.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/Request.h"

namespace zembrin {

// A replay reads at most this many files of its folder: the newest, by their names' time.
inline constexpr int kMaxTapeFiles = 20'000;
// A kept file is at most the body cap and its address and headers; a larger one is not read.
inline constexpr std::size_t kMaxTapeFileBytes = kBodyCap + 256 * 1024;
// What a record folder may hold, counting what was in it before the run: a run left recording
// for days must not fill the disk. Past it no reply is kept and the run says so once.
inline constexpr std::uintmax_t kMaxRecordBytes = 512ULL * 1024 * 1024;

// A reply as kept in a file, parsed: what the network gave for `url`.
struct TapedReply {
  Text url;
  Reply reply;
};

// The file's bytes for `url` and `reply`. Set-Cookie lines of the headers are left out.
Bytes TapeFileOf(std::string_view url, const Reply& reply);
// A file's bytes back; nullopt for anything that is not such a file (a truncated one, a wrong
// length, an unknown mark).
std::optional<TapedReply> ParseTapeFile(std::string_view bytes);

// "20261211-093012-345-0007-push2.eastmoney.com-get.reply": UTC time, a sequence number, the
// host and the last step of the path, in letters, digits, '.', '-' and '_' only, so that no
// address can lead the name out of its folder.
std::string TapeFileName(std::string_view url, long long unixMillis, int sequence);

// What the workers' exchanges go through.
class ReplyTape {
 public:
  virtual ~ReplyTape() = default;
  // Runs on a worker thread; stop as for HttpRequest.
  virtual Reply Exchange(const Request& request, const std::atomic<bool>* stop) = 0;
};

// Why `folder` cannot take a recording of user `user`'s run, empty when it can: it must be a
// folder of that user that nobody else can write to, unless it is sticky (there others cannot
// remove or rename the user's files). A link to the folder counts only when the user made it.
std::string RecordFolderProblem(const std::string& folder, unsigned user);

struct RecordOptions {
  std::uintmax_t maxBytes = kMaxRecordBytes;
  std::optional<unsigned> user;  // whose folder it must be; the process's effective user when unset
  // Told once, on a worker thread, when the folder is full; the line is on stderr already.
  std::function<void(const std::string& line)> full;
  // The network: HttpRequest when empty.
  std::function<Reply(const Request&, const std::atomic<bool>* stop)> exchange;
};

// The network, with every reply that arrived (any status, and what came before a connection
// broke) written to a new file in `folder`, made (mode 0700) when missing. Replies the caller
// gave up on (superseded, timed out, abandoned) are not kept: a replay would show them where
// the run showed nothing. Each file is written under a name no one else holds, 0600, and
// appears whole under its own name. Nullptr, with `why` set, when the folder cannot be made, is
// not the user's alone (RecordFolderProblem) or cannot be opened.
std::shared_ptr<ReplyTape> RecordingTape(const std::string& folder, std::string* why,
                                         RecordOptions options = {});

// Answers from the files of `folder` (the newest `maxFiles` of them): the newest whole reply
// kept for the same address, an older one when the newest is cut off or broken, or a dead site
// for an address never kept. Nullptr, with `why` set, when the folder cannot be read. `count`,
// when given, receives how many addresses the folder answers.
std::shared_ptr<ReplyTape> ReplayingTape(const std::string& folder, std::string* why,
                                         int* count = nullptr, int maxFiles = kMaxTapeFiles);

// Set once at start, before the first fetch; nullptr (the default) is the plain network.
void SetReplyTape(std::shared_ptr<ReplyTape> tape);
// Whether a tape is set: a run that records or replays asks every page of the services, so that
// the tape holds, and answers, what the window shows, never a stored copy.
bool RepliesTaped();
// The exchange the fetch workers run: the tape's when one is set, else HttpRequest.
Reply TapedExchange(const Request& request, const std::atomic<bool>* stop);

}  // namespace zembrin
