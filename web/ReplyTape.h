// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the raw replies of a run in a folder, and answering from such a folder instead of the
// network: a user whose window shows something odd records a run and sends the folder; a
// developer replays it and sees the same bytes arrive. One file per reply, named by time and
// service; no cookie is ever written. No Qt.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/Request.h"

namespace zembrin {

// A replay folder holds at most this many files that are read; more are ignored.
inline constexpr int kMaxTapeFiles = 20'000;
// A kept file is at most the body cap and its address and headers; a larger one is not read.
inline constexpr std::size_t kMaxTapeFileBytes = kBodyCap + 256 * 1024;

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

// The network, with every reply that arrived (any status, and what came before a connection
// broke) written to a new file in `folder`. Nullptr, with `why` set, when the folder cannot be
// made or written.
std::shared_ptr<ReplyTape> RecordingTape(const std::string& folder, std::string* why);

// Answers from the files of `folder`: the newest reply kept for the same address, or a dead
// site for an address never kept. Nullptr, with `why` set, when the folder cannot be read.
// `count`, when given, receives how many replies the folder holds.
std::shared_ptr<ReplyTape> ReplayingTape(const std::string& folder, std::string* why,
                                         int* count = nullptr);

// Set once at start, before the first fetch; nullptr (the default) is the plain network.
void SetReplyTape(std::shared_ptr<ReplyTape> tape);
// The exchange the fetch workers run: the tape's when one is set, else HttpRequest.
Reply TapedExchange(const Request& request, const std::atomic<bool>* stop);

}  // namespace zembrin
