// SPDX-License-Identifier: GPL-3.0-or-later
// Recording the raw replies of a run into a folder and answering from it instead of the network.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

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
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "zembrin-tape-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tape is process-wide; every test leaves the network in place.
struct TapeReset {
  ~TapeReset() { SetReplyTape(nullptr); }
};

Reply Sample() {
  Reply reply;
  reply.status = 200;
  reply.headers =
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nSet-Cookie: qgqp_b_id=secret; "
      "path=/\r\nset-cookie: st_si=also\r\nContent-Length: 7\r\n\r\n";
  reply.body = Bytes("{\"a\":\0\r\n}", 9);
  return reply;
}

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
  constexpr long long kMillis = 1'796'952'612'345;  // 2026-12-11 01:30:12.345 UTC
  EXPECT_EQ(TapeFileName("https://push2.eastmoney.com/api/qt/clist/get?pn=1", kMillis, 7),
            "20261211-013012-345-0007-push2.eastmoney.com-get.reply");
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
    SetReplyTape(RecordingTape((folder.Path() / "run").string(), &why));
    ASSERT_EQ(why, "");
    EXPECT_EQ(QCoro::waitFor(FetchPage(pageUrl)), SiteServer::Page());
    EXPECT_EQ(QCoro::waitFor(FetchPage(cookieUrl)), "cookies set");
    EXPECT_EQ(QCoro::waitFor(FetchPage(missingUrl)), "no such page");
    SetReplyTape(nullptr);
  }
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
  EXPECT_EQ(count, 3);
  // The site is gone: every answer comes from the folder, status and all.
  EXPECT_EQ(QCoro::waitFor(FetchPage(pageUrl)), SiteServer::Page());
  Request missing;
  missing.url = missingUrl;
  const Reply notFound = QCoro::waitFor(Fetch(missing));
  EXPECT_EQ(notFound.status, 404);
  EXPECT_EQ(notFound.error, FetchError::kHttpStatus);
  EXPECT_EQ(notFound.body, "no such page");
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
    big << std::string(kMaxTapeFileBytes, 'x');
  }
  int count = 0;
  std::string why;
  const std::shared_ptr<ReplyTape> tape = ReplayingTape(dir.string(), &why, &count);
  ASSERT_TRUE(tape);
  EXPECT_EQ(count, 1);
  Request request;
  request.url = url;
  EXPECT_EQ(tape->Exchange(request, nullptr).body, "newer");
  for (const char* other : {"http://sim/notes", "http://sim/big", "ht"}) {
    request.url = other;
    EXPECT_EQ(tape->Exchange(request, nullptr).error, FetchError::kDeadSite) << other;
  }
  EXPECT_FALSE(ReplayingTape((dir / "no such folder").string(), &why));
  EXPECT_NE(why.find("no such folder"), std::string::npos);
}

}  // namespace
}  // namespace zembrin
