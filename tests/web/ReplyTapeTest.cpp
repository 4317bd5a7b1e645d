// SPDX-License-Identifier: GPL-3.0-or-later
// Recording the raw replies of a run into a folder and answering from it instead of the network.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/web/TestServers.h"
#include "web/FetchPage.h"
#include "web/ReplyTape.h"

namespace zembrin {
namespace {

namespace fs = std::filesystem;
using test::SiteServer;

// A fresh folder under the system's temporary one, removed at the end.
class TempFolder {
 public:
  // mkdtemp rewrites the six X's of the buffer in place and creates the folder. That is why
  // pattern is a writable std::string rather than a literal.
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zembrin-tape-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // The error_code overload of remove_all keeps the destructor from throwing when the folder is
    // gone or cannot be removed.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Copying is deleted so that two objects never remove the same folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Lists every entry, folders and links included, in the order the file system gives, which is
// unspecified. The callers only count the entries or read each one.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

// Binary mode returns zero bytes and CR LF pairs unchanged, so the contents can be compared byte
// for byte.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tape is process-wide; every test leaves the network in place.
struct TapeReset {
  // Destroying it turns recording or replay off, so even a test that fails early leaves no tape
  // answering for the next test.
  ~TapeReset() { SetReplyTape(nullptr); }
};

// The two cookie lines differ in the case of their header name. The body holds a zero byte and a
// CR LF, and the explicit length 9 keeps the string from stopping at the zero.
Reply Sample() {
  Reply reply;
  reply.status = 200;
  reply.headers =
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nSet-Cookie: qgqp_b_id=secret; "
      "path=/\r\nset-cookie: st_si=also\r\nContent-Length: 7\r\n\r\n";
  reply.body = Bytes("{\"a\":\0\r\n}", 9);
  return reply;
}

// The tape file drops every Set-Cookie line whatever its case, names and values alike. It keeps
// the other header lines in order and the body byte for byte.
TEST(ReplyTapeFile, KeepsEveryByteButTheCookies) {
  const Text url = "https://push2.eastmoney.com/api/qt/clist/get?pn=1&fs=m:90+t:2";
  const Bytes file = TapeFileOf(url, Sample());
  EXPECT_EQ(file.find("secret"), Bytes::npos);
  EXPECT_EQ(file.find("st_si"), Bytes::npos);
  const std::optional<TapedReply> back = ParseTapeFile(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->url, url);
  EXPECT_EQ(back->reply.status, 200);
  EXPECT_EQ(back->reply.error, FetchError::kNone);
  EXPECT_EQ(back->reply.body, Sample().body);
  EXPECT_EQ(back->reply.headers,
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 7\r\n\r\n");
}

TEST(ReplyTapeFile, RefusesWhatIsNotAWholeFile) {
  const Bytes file = TapeFileOf("http://a/b", Sample());
  // Every cut of the file, and the file with anything after it.
  for (std::size_t length = 0; length < file.size(); ++length) {
    EXPECT_FALSE(ParseTapeFile(std::string_view(file).substr(0, length))) << length;
  }
  EXPECT_FALSE(ParseTapeFile(file + "x"));
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each row is well formed except in one field: the number after the mark, a body length above
  // the cap, a negative length, a four-digit status, or an empty address.
  const Case cases[] = {
      {"another mark",
       "zembrin-reply 2\nurl 1\na\nstatus 200\nerror none\nheaders 0\n\nbody 0\n\n"},
      {"a body longer than the cap",
       "zembrin-reply 1\nurl 1\na\nstatus 200\nerror none\nheaders 0\n\nbody 99999999999\n\n"},
      {"a negative length", "zembrin-reply 1\nurl -1\na\n"},
      {"a status past three digits",
       "zembrin-reply 1\nurl 1\na\nstatus 2000\nerror none\nheaders 0\n\nbody 0\n\n"},
      {"no address", "zembrin-reply 1\nurl 0\n\nstatus 200\nerror none\nheaders 0\n\nbody 0\n\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(ParseTapeFile(row.bytes));
  }
  // A kind of failure the exchange cannot have had is read as a dead site.
  const auto odd = ParseTapeFile(
      "zembrin-reply 1\nurl 1\na\nstatus 0\nerror superseded\nheaders 0\n\nbody 2\nab\n");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->reply.error, FetchError::kDeadSite);
}

TEST(ReplyTapeFile, NamesStayInsideTheirFolder) {
  // A fixed time in milliseconds keeps the expected name stable from run to run.
  constexpr long long kMillis = 1'796'952'612'345;  // 2026-12-11 01:30:12.345 UTC
  // The name joins the time down to the millisecond, the sequence number 7 padded to 0007, the
  // host, and the last path segment "get" with the query dropped. It ends in .reply.
  EXPECT_EQ(TapeFileName("https://push2.eastmoney.com/api/qt/clist/get?pn=1", kMillis, 7),
            "20261211-013012-345-0007-push2.eastmoney.com-get.reply");
  // Dot-dot parts, an encoded slash, backslashes, a host with a leading dot, a newline and an
  // empty address. The zero byte ends that C string, so its row is checked up to the zero.
  const char* hostile[] = {
      "http://../../etc/passwd", "http://a/..",
      "http://a/x/%2e%2e%2fetc", "http://a/\\..\\..\\x",
      "../../../etc/cron.d/x",   "http://.hidden/",
      "http://a/b\nc/d\0e",      "",
  };
  for (const char* url : hostile) {
    SCOPED_TRACE(url);
    const std::string name = TapeFileName(url, kMillis, 12345);
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find('\\'), std::string::npos);
    EXPECT_NE(name.front(), '.');
    EXPECT_TRUE(name.ends_with(".reply"));
    EXPECT_LE(name.size(), 160u);
    // filename() returns the name unchanged only when the name has no folder part at all.
    EXPECT_EQ(fs::path(name).filename().string(), name);
  }
}

TEST(ReplyTape, ARecordedRunReplaysWithoutTheSite) {
  const TapeReset reset;
  TempFolder folder;
  std::string pageUrl, cookieUrl, missingUrl;
  {
    SiteServer site;
    pageUrl = site.Url("/page");
    cookieUrl = site.Url("/cookie/set");
    missingUrl = site.Url("/missing");
    std::string why;
    // The run folder does not exist yet. An empty why means it was made and accepted.
    SetReplyTape(RecordingTape((folder.Path() / "run").string(), &why));
    ASSERT_EQ(why, "");
    EXPECT_EQ(QCoro::waitFor(FetchPage(pageUrl)), SiteServer::Page());
    EXPECT_EQ(QCoro::waitFor(FetchPage(cookieUrl)), "cookies set");
    EXPECT_EQ(QCoro::waitFor(FetchPage(missingUrl)), "no such page");
    SetReplyTape(nullptr);
  }
  // One file per exchange, three in all, and no file keeps the cookie header or its value.
  const std::vector<fs::path> files = FilesIn(folder.Path() / "run");
  ASSERT_EQ(files.size(), 3u);
  for (const fs::path& file : files) {
    const std::string bytes = Contents(file);
    EXPECT_EQ(bytes.find("first=one"), std::string::npos) << file;
    EXPECT_EQ(bytes.find("Set-Cookie"), std::string::npos) << file;
  }

  int count = 0;
  std::string why;
  SetReplyTape(ReplayingTape((folder.Path() / "run").string(), &why, &count));
  // count is the number of addresses the replay can answer.
  EXPECT_EQ(count, 3);
  // The site is gone: every answer comes from the folder, status and all.
  EXPECT_EQ(QCoro::waitFor(FetchPage(pageUrl)), SiteServer::Page());
  Request missing;
  missing.url = missingUrl;
  const Reply notFound = QCoro::waitFor(Fetch(missing));
  EXPECT_EQ(notFound.status, 404);
  EXPECT_EQ(notFound.error, FetchError::kHttpStatus);
  EXPECT_EQ(notFound.body, "no such page");
  // An address that was never recorded, here the page plus a query, gets a dead site with status
  // 0, not the nearest match.
  Request never;
  never.url = pageUrl + "?other";
  const Reply dead = QCoro::waitFor(Fetch(never));
  EXPECT_EQ(dead.error, FetchError::kDeadSite);
  EXPECT_EQ(dead.status, 0);
}

TEST(ReplyTape, AReplayFolderIsReadWithBounds) {
  const TapeReset reset;
  TempFolder folder;
  const fs::path& dir = folder.Path();
  const Text url = "http://sim/q=sh600000";
  Reply older = Sample();
  older.body = "older";
  Reply newer = Sample();
  newer.body = "newer";
  std::ofstream(dir / "20260101-000000-000-0000-sim-q.reply", std::ios::binary)
      << TapeFileOf(url, older);
  std::ofstream(dir / "20260101-000001-000-0001-sim-q.reply", std::ios::binary)
      << TapeFileOf(url, newer);
  // Neither a file of another kind, nor a broken one, nor a link, nor a file past the bound.
  std::ofstream(dir / "notes.txt") << TapeFileOf("http://sim/notes", older);
  std::ofstream(dir / "20260101-000002-000-0002-broken.reply") << "zembrin-reply 1\nurl 5\nht";
  fs::create_symlink(dir / "20260101-000001-000-0001-sim-q.reply", dir / "link.reply");
  {
    std::ofstream big(dir / "20260101-000003-000-0003-big.reply", std::ios::binary);
    big << TapeFileOf("http://sim/big", older);
    // The padding pushes this file past kMaxTapeFileBytes, so even its whole head is not read and
    // its address stays unknown. Together with the skipped notes, broken and link files, that
    // leaves count at 1.
    big << std::string(kMaxTapeFileBytes, 'x');
  }
  int count = 0;
  std::string why;
  const std::shared_ptr<ReplyTape> tape = ReplayingTape(dir.string(), &why, &count);
  ASSERT_TRUE(tape);
  EXPECT_EQ(count, 1);
  Request request;
  request.url = url;
  // The tape answers with the file whose name sorts last, and it accepts a null stop flag.
  EXPECT_EQ(tape->Exchange(request, nullptr).body, "newer");
  // "ht" is the address in the cut-off file, which must not have been read.
  for (const char* other : {"http://sim/notes", "http://sim/big", "ht"}) {
    request.url = other;
    EXPECT_EQ(tape->Exchange(request, nullptr).error, FetchError::kDeadSite) << other;
  }
  // A missing folder gives no tape and a reason that names the folder.
  EXPECT_FALSE(ReplayingTape((dir / "no such folder").string(), &why));
  EXPECT_NE(why.find("no such folder"), std::string::npos);
}

// The effective user id, which the folder checks compare with the folder's owner.
unsigned Me() {
  return static_cast<unsigned>(geteuid());
}

// lstat reports a link's own mode rather than its target's. Only the permission, setuid, setgid
// and sticky bits are kept.
mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(RecordFolder, OnlyAFolderOfTheUserThatOthersCannotWriteTakesARecording) {
  TempFolder root;
  const struct {
    const char* name;
    mode_t mode;       // 0: a plain file instead of a folder
    bool someoneElse;  // the folder is checked for another user
    bool link;         // named through a link made by the user
    const char* said;  // a part of the refusal; empty when the folder serves
  } cases[] = {
      {"the user's private folder", 0700, false, false, ""},
      {"the user's folder others may read", 0755, false, false, ""},
      {"the user's folder the group may write", 0775, false, false, "others can write"},
      {"the user's folder everyone may write", 0777, false, false, "others can write"},
      {"the user's sticky folder everyone may write", 01777, false, false, ""},
      {"another user's private folder", 0700, true, false, "belongs to another user"},
      {"another user's sticky folder", 01777, true, false, "belongs to another user"},
      {"a plain file", 0, false, false, "is not a folder"},
      {"a link the user made to the user's folder", 0700, false, true, ""},
      {"a link another user made", 0700, true, true, "a link made by another user"},
  };
  int index = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const fs::path target = root.Path() / ("case" + std::to_string(index++));
    // A mode of 0 marks the row that needs a plain file instead of a folder.
    if (row.mode == 0) {
      std::ofstream(target) << "x";
    } else {
      ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
      ASSERT_EQ(chmod(target.c_str(), row.mode), 0);  // past the umask
    }
    fs::path named = target;
    if (row.link) {
      named = target.string() + "-link";
      fs::create_symlink(target, named);
    }
    // Another user is simulated by checking against an id one past the tester's, so the real owner
    // no longer matches.
    const unsigned user = row.someoneElse ? Me() + 1 : Me();
    const std::string problem = RecordFolderProblem(named.string(), user);
    // find of an empty said returns 0, so this line always passes for rows that should succeed.
    // The next line pins down that the problem is empty exactly then.
    EXPECT_NE(problem.find(row.said), std::string::npos) << problem;
    EXPECT_EQ(problem.empty(), std::string(row.said).empty()) << problem;
    // The recording refuses what the check refuses, and writes nothing there.
    std::string why;
    RecordOptions options;
    options.user = user;
    const std::shared_ptr<ReplyTape> tape = RecordingTape(named.string(), &why, options);
    // The tape exists only when the check finds no problem, and its refusal text is the check's
    // own.
    EXPECT_EQ(tape == nullptr, !problem.empty());
    EXPECT_EQ(why, tape ? "" : problem);
  }
  // A path that does not exist is reported as one that cannot be read.
  EXPECT_NE(RecordFolderProblem((root.Path() / "missing").string(), Me()).find("cannot read"),
            std::string::npos);
}

// Both the missing parent and the folder itself are made with mode 0700. An empty path gives no
// tape.
TEST(RecordFolder, AMissingFolderIsMadeForTheUserAlone) {
  TempFolder root;
  const fs::path folder = root.Path() / "new" / "run";
  std::string why;
  ASSERT_TRUE(RecordingTape(folder.string(), &why)) << why;
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(root.Path() / "new"), 0700u);
  EXPECT_FALSE(RecordingTape("", &why));
}

// A fake network for the recorder: each exchange answers `reply` and may set the caller's flag,
// as a caller that gives up while or just after the answer comes does.
struct FakeExchange {
  Reply reply;
  bool callerGivesUp = false;
  Reply operator()(const Request&, const std::atomic<bool>* stop) const {
    // The flag is set only after the exchange has its answer, so the recorder sees a give-up that
    // came late. Only rows with callerGivesUp set write through the pointer.
    if (callerGivesUp) const_cast<std::atomic<bool>*>(stop)->store(true);
    return reply;
  }
};

// Status 0 stands for no answer and gets no header text. Any other status gets the same minimal
// 200 header block, whatever its number.
Reply ReplyWith(int status, Bytes body, FetchError error) {
  Reply reply;
  reply.status = status;
  reply.headers = status != 0 ? "HTTP/1.1 200 OK\r\n\r\n" : "";
  reply.body = std::move(body);
  reply.error = error;
  return reply;
}

// Only .reply files count, so the notes file and anything else in the folder are skipped.
std::vector<fs::path> RepliesIn(const fs::path& folder) {
  std::vector<fs::path> files = FilesIn(folder);
  std::erase_if(files, [](const fs::path& file) { return file.extension() != ".reply"; });
  return files;
}

// A reply is kept when the service sent a status, the caller did not give up, and the exchange's
// own deadline did not end it. A connection that broke after part of a body is still kept.
TEST(RecordingTape, KeepsWhatTheServiceSaidAndNothingTheCallerGaveUpOn) {
  const struct {
    const char* name;
    FakeExchange exchange;
    bool kept;
  } cases[] = {
      {"a whole answer", {ReplyWith(200, "page", FetchError::kNone)}, true},
      {"an error page", {ReplyWith(404, "no such page", FetchError::kHttpStatus)}, true},
      {"a connection that broke after part of the body",
       {ReplyWith(200, "pa", FetchError::kDeadSite)},
       true},
      {"a site that never answered", {ReplyWith(0, "", FetchError::kDeadSite)}, false},
      {"a caller that gave up while the body came",
       {ReplyWith(200, "pa", FetchError::kAbandoned), true},
       false},
      {"a caller that gave up just as the answer came whole",
       {ReplyWith(200, "page", FetchError::kNone), true},
       false},
      {"the exchange's own deadline after part of the body",
       {ReplyWith(200, "pa", FetchError::kTimedOut)},
       false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    RecordOptions options;
    options.exchange = row.exchange;
    std::string why;
    const std::shared_ptr<ReplyTape> tape = RecordingTape(folder.Path().string(), &why, options);
    ASSERT_TRUE(tape) << why;
    Request request;
    request.url = "http://sim/page";
    std::atomic<bool> stop{false};
    const Reply reply = tape->Exchange(request, &stop);
    // Recording never changes what the caller gets, whether or not the reply is kept.
    EXPECT_EQ(reply.body, row.exchange.reply.body) << "the caller gets what came either way";
    const std::vector<fs::path> files = FilesIn(folder.Path());
    ASSERT_EQ(files.size(), row.kept ? 1u : 0u);
    if (!row.kept) continue;
    EXPECT_EQ(files.front().extension(), ".reply") << "no part file is left";
    // A kept file can be read and written by the user alone.
    EXPECT_EQ(ModeOf(files.front()), 0600u);
    const std::optional<TapedReply> back = ParseTapeFile(Contents(files.front()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->reply.body, row.exchange.reply.body);
  }
}

// The cap is in bytes, and files already in the folder count against it. With room 2 and a notes
// file of one reply's size, only one of three replies is kept.
TEST(RecordingTape, StopsKeepingWhenTheFolderIsFullAndSaysSoOnce) {
  Request request;
  request.url = "http://sim/page";
  const Bytes oneFile = TapeFileOf(request.url, ReplyWith(200, "page", FetchError::kNone));
  const struct {
    const char* name;
    std::size_t before;   // bytes of a file already in the folder
    std::uintmax_t room;  // the cap, in files of this reply's size
    int asked;
    std::size_t kept;
  } cases[] = {
      {"room for all", 0, 5, 3, 3},
      {"room for two", 0, 2, 4, 2},
      {"a folder full before the run", 2 * oneFile.size(), 2, 3, 0},
      {"a folder half full before the run", oneFile.size(), 2, 3, 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    // The notes file is not a reply, yet its bytes still use up the room.
    if (row.before > 0) std::ofstream(folder.Path() / "notes.txt") << std::string(row.before, 'n');
    std::vector<std::string> said;
    RecordOptions options;
    options.maxBytes = row.room * oneFile.size();
    options.exchange = FakeExchange{ReplyWith(200, "page", FetchError::kNone)};
    options.full = [&said](const std::string& line) { said.push_back(line); };
    std::string why;
    const std::shared_ptr<ReplyTape> tape = RecordingTape(folder.Path().string(), &why, options);
    ASSERT_TRUE(tape) << why;
    ::testing::internal::CaptureStderr();
    // Every exchange still returns its answer. Only the first refusal to keep one is reported,
    // through options.full and once on stderr.
    for (int i = 0; i < row.asked; ++i) tape->Exchange(request, nullptr);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(RepliesIn(folder.Path()).size(), row.kept);
    // The folder filled up exactly when fewer replies were kept than were asked for.
    const bool full = row.kept < static_cast<std::size_t>(row.asked);
    ASSERT_EQ(said.size(), full ? 1u : 0u);
    if (!full) continue;
    EXPECT_NE(said.front().find(folder.Path().string()), std::string::npos) << said.front();
    EXPECT_NE(said.front().find("full"), std::string::npos) << said.front();
    // The stderr line is the reported text prefixed with "zembrin: ", and nothing else is printed.
    EXPECT_EQ(stderrText, "zembrin: " + said.front() + "\n");
  }
}

// A folder of kept replies, each named for its time so that the names sort as the replies came.
class ReplayFolder {
 public:
  void Add(int second, const Text& url, const Bytes& bytes) {
    // The time is a fixed base plus `second` seconds, and the sequence number is `second` too, so
    // a higher second always gives a later name.
    const std::string name = TapeFileName(url, 1'796'952'600'000 + second * 1000LL, second);
    std::ofstream(folder_.Path() / name, std::ios::binary) << bytes;
  }
  void Add(int second, const Text& url, const char* body) {
    Add(second, url, TapeFileOf(url, ReplyWith(200, body, FetchError::kNone)));
  }
  // Each call builds a new replay from the folder, so files added between calls are seen. A
  // dead-site answer is turned into "dead" so the tables can compare one string.
  Bytes Answer(const Text& url, int maxFiles = kMaxTapeFiles, int* count = nullptr) const {
    std::string why;
    const std::shared_ptr<ReplyTape> tape =
        ReplayingTape(folder_.Path().string(), &why, count, maxFiles);
    EXPECT_TRUE(tape) << why;
    if (!tape) return {};
    Request request;
    request.url = url;
    const Reply reply = tape->Exchange(request, nullptr);
    return reply.error == FetchError::kDeadSite ? Bytes("dead") : reply.body;
  }
  const fs::path& Path() const { return folder_.Path(); }

 private:
  TempFolder folder_;
};

// For each address the newest whole file answers. Cut, broken, empty or other-address files are
// skipped in favour of older ones, and with none whole the address is dead.
TEST(ReplayingTape, AnswersTheNewestWholeReplyOfAnAddress) {
  const Text url = "http://sim/q";
  const Bytes whole = TapeFileOf(url, ReplyWith(200, "newest", FetchError::kNone));
  // Cutting three bytes leaves a file shorter than it declares, which the parser refuses.
  const Bytes cut = whole.substr(0, whole.size() - 3);
  const Bytes other = TapeFileOf("http://sim/other", ReplyWith(200, "other", FetchError::kNone));
  struct File {
    int second;
    std::optional<Bytes> bytes;  // nullopt: a whole reply "reply <second>"
  };
  const struct {
    const char* name;
    std::vector<File> files;  // in the order written
    const char* answer;
  } cases[] = {
      {"the newest of three", {{1, {}}, {2, {}}, {3, {}}}, "reply 3"},
      {"written in any order", {{3, {}}, {1, {}}, {2, {}}}, "reply 3"},
      {"a cut-off newest one falls back", {{1, {}}, {2, {}}, {3, cut}}, "reply 2"},
      {"past two broken ones", {{1, {}}, {2, "zembrin-reply 1\nu"}, {3, cut}}, "reply 1"},
      {"an empty newest one", {{1, {}}, {2, Bytes()}}, "reply 1"},
      {"a newest one of another address", {{1, {}}, {2, other}}, "reply 1"},
      {"nothing whole", {{1, cut}, {2, "zembrin-reply 1\n"}}, "dead"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ReplayFolder folder;
    for (const File& file : row.files) {
      if (file.bytes) {
        folder.Add(file.second, url, *file.bytes);
      } else {
        folder.Add(file.second, url, ("reply " + std::to_string(file.second)).c_str());
      }
    }
    EXPECT_EQ(folder.Answer(url), row.answer);
  }
}

TEST(ReplayingTape, KeepsTheNewestFilesWhenTheFolderHoldsMoreThanItReads) {
  const struct {
    const char* name;
    std::vector<int> seconds;  // in the order the files are written
  } cases[] = {
      {"written oldest first", {1, 2, 3, 4, 5}},
      {"written newest first", {5, 4, 3, 2, 1}},
      {"written in no order", {3, 5, 1, 4, 2}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ReplayFolder folder;
    for (const int second : row.seconds) {
      const Text url = "http://sim/q" + std::to_string(second);
      folder.Add(second, url, ("reply " + std::to_string(second)).c_str());
    }
    int count = 0;
    // With maxFiles 2, the replay keeps the two newest names, seconds 5 and 4, whatever the order
    // the files were written in. count is 2, and q3 and q1 are dead.
    EXPECT_EQ(folder.Answer("http://sim/q5", 2, &count), "reply 5");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(folder.Answer("http://sim/q4", 2), "reply 4");
    EXPECT_EQ(folder.Answer("http://sim/q3", 2), "dead");
    EXPECT_EQ(folder.Answer("http://sim/q1", 2), "dead");
  }
}

TEST(ReplayingTape, APipeNamedLikeAReplyNeverHoldsTheReplay) {
  ReplayFolder folder;
  folder.Add(1, "http://sim/q", "reply 1");
  // Opening a FIFO for reading blocks until a writer appears. This one sorts as the newest name,
  // so the replay must skip it and still answer from the real file.
  ASSERT_EQ(mkfifo((folder.Path() / "20991231-000000-000-0000-sim-q.reply").c_str(), 0600), 0);
  int count = 0;
  EXPECT_EQ(folder.Answer("http://sim/q", kMaxTapeFiles, &count), "reply 1");
  EXPECT_EQ(count, 1);
}

TEST(ReplyTape, ARecordedFolderReplaysItself) {
  // What the recorder writes is what the replay reads, through the names it gives.
  const TapeReset reset;
  TempFolder folder;
  RecordOptions options;
  int served = 0;
  options.exchange = [&served](const Request& request, const std::atomic<bool>*) {
    // ++served numbers each answer, so the replay's choice between the two files of one address
    // can be seen.
    return ReplyWith(200, request.url + " #" + std::to_string(++served), FetchError::kNone);
  };
  std::string why;
  const std::shared_ptr<ReplyTape> recorder = RecordingTape(folder.Path().string(), &why, options);
  ASSERT_TRUE(recorder) << why;
  Request request;
  for (const char* url : {"http://sim/a", "http://sim/b", "http://sim/a"}) {
    request.url = url;
    recorder->Exchange(request, nullptr);
  }
  int count = 0;
  const std::shared_ptr<ReplyTape> replay = ReplayingTape(folder.Path().string(), &why, &count);
  ASSERT_TRUE(replay) << why;
  // Three exchanges to two addresses give two answerable addresses. The first address answers with
  // its later reply, #3, so the recorder's names sort as the exchanges came.
  EXPECT_EQ(count, 2);
  request.url = "http://sim/a";
  EXPECT_EQ(replay->Exchange(request, nullptr).body, "http://sim/a #3");
  request.url = "http://sim/b";
  EXPECT_EQ(replay->Exchange(request, nullptr).body, "http://sim/b #2");
}

}  // namespace
}  // namespace zembrin
