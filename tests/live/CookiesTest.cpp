// SPDX-License-Identifier: GPL-3.0-or-later
// The user's cookies for the live services: what each line of the file gives which host, and the
// file's checks, on real files in a folder of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "live/CookieFile.h"
#include "live/LiveCookies.h"

namespace zembrin::live {
namespace {

// Blank lines and lines starting with # are skipped without counting. The four refused lines are:
// a host with no value, a host containing a slash, a control character and a non-ASCII byte.
TEST(ParseCookies, GivesEachHostItsOwnLineAndTheOthersTheStarLine) {
  const CookieParse parse = ParseCookies(
      "# cookies of a logged-in browser\n"
      "push2.eastmoney.com qgqp_b_id=abc; st_si=1\r\n"
      "\n"
      "   PUSH2HIS.EastMoney.com   ct=xyz  \n"
      "* fallback=1\n"
      "qt.gtimg.cn\n"                          // no value
      "bad/host v=1\n"                         // not a host name
      "hq.sinajs.cn v=\x01\n"                  // a control character
      "hq.sinajs.cn v=\xe4\xb8\xad\n"          // not ASCII
      "push2.eastmoney.com qgqp_b_id=new\n");  // a later line wins
  EXPECT_EQ(parse.refusedLines, 4);
  const struct {
    const char* host;
    std::optional<Text> value;
  } cases[] = {
      {"push2.eastmoney.com", "qgqp_b_id=new"},
      {"PUSH2.eastmoney.COM", "qgqp_b_id=new"},
      {"push2his.eastmoney.com", "ct=xyz"},
      {"push2delay.eastmoney.com", "fallback=1"},
      {"qt.gtimg.cn", "fallback=1"},
      {"hq.sinajs.cn", "fallback=1"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.host);
    EXPECT_EQ(parse.cookies.For(row.host), row.value);
  }
}

TEST(ParseCookies, WithoutAStarLineOtherHostsGetNothing) {
  const struct {
    const char* text;
    int hosts;
    int refused;
  } cases[] = {
      {"", 0, 0},
      {"\n\n# only notes\n", 0, 0},
      {"push2.eastmoney.com a=1", 1, 0},
      {"push2.eastmoney.com\ta=1\n", 1, 0},
      {"* ", 0, 1},
      {"push2.eastmoney.com a=1\nx\n", 1, 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    const CookieParse parse = ParseCookies(row.text);
    EXPECT_EQ(static_cast<int>(parse.cookies.Hosts()), row.hosts);
    EXPECT_EQ(parse.refusedLines, row.refused);
    EXPECT_EQ(parse.cookies.For("qt.gtimg.cn"), std::nullopt);
  }
}

TEST(ParseCookies, StaysWithinItsBounds) {
  std::string many;
  // Writing five hosts more than kMaxCookieHosts leaves exactly the cap stored and counts each
  // extra line as refused.
  for (std::size_t i = 0; i < kMaxCookieHosts + 5; ++i) {
    many += "h" + std::to_string(i) + ".example v=" + std::to_string(i) + "\n";
  }
  const CookieParse parse = ParseCookies(many);
  EXPECT_EQ(parse.cookies.Hosts(), kMaxCookieHosts);
  EXPECT_EQ(parse.refusedLines, 5);
  EXPECT_EQ(ParseCookies("a.b " + std::string(kMaxCookieValueBytes + 1, 'v')).refusedLines, 1);
  // Text past the file's cap is not read at all.
  const CookieParse big =
      ParseCookies(std::string(kMaxCookieFileBytes, '#') + "\nlate.example v=1\n");
  EXPECT_EQ(big.cookies.For("late.example"), std::nullopt);
}

class CookieFileTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place and creates a folder only the user may enter; the
  // filled-in pattern becomes the folder's path.
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "zembrin-cookies-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Write sets the mode after writing, so each case sees exactly the requested mode whatever the
  // process umask is.
  std::string Write(const std::string& name, const std::string& text, mode_t mode) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
    return path;
  }

  std::string folder;
};

constexpr const char* kSecret = "push2.eastmoney.com qgqp_b_id=SECRET-VALUE\n";

// A file is used only if no group or other permission bit is set: 0600, 0400 and 0700 pass, while
// any of 0640, 0604, 0644, 0620 and 0602 is rejected whole.
TEST_F(CookieFileTest, ReadsOnlyAFileNoOneElseMayRead) {
  const struct {
    mode_t mode;
    bool used;
  } cases[] = {{0600, true},  {0400, true},  {0700, true},  {0640, false},
               {0604, false}, {0644, false}, {0620, false}, {0602, false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.mode);
    const std::string path = Write("cookies", kSecret, row.mode);
    const CookieFileReading reading = ReadCookieFile(path, true);
    EXPECT_EQ(reading.cookies.For("push2.eastmoney.com").has_value(), row.used);
    EXPECT_EQ(reading.problem.empty(), row.used) << reading.problem;
    if (!row.used) {
      // One line that names the file and shows nothing of what it holds.
      EXPECT_NE(reading.problem.find(path), std::string::npos);
      EXPECT_EQ(reading.problem.find('\n'), std::string::npos);
      EXPECT_EQ(reading.problem.find("SECRET"), std::string::npos);
      EXPECT_TRUE(reading.cookies.Empty());
    }
  }
}

TEST_F(CookieFileTest, SaysWhatIsWrongWithAFileItCannotUse) {
  std::filesystem::create_directory(folder + "/folder");
  const std::string bigPath = Write("big", std::string(kMaxCookieFileBytes + 1, '#'), 0600);
  const std::string badLines = Write("bad", std::string(kSecret) + "x\ny\n", 0600);
  // named tells whether the path was chosen by the user. An absent default file and an empty path
  // are silent, while an absent named file is reported as unreadable.
  const struct {
    std::string path;
    bool named;
    const char* says;  // empty: nothing to say
  } cases[] = {
      {folder + "/absent", false, ""},
      {folder + "/absent", true, "cannot be read"},
      {folder + "/folder", true, "is not a plain file"},
      {bigPath, true, "larger than 64 KiB"},
      {badLines, true, "2 lines are not HOST VALUE"},
      {"", false, ""},
  };
  // find with an empty says always succeeds, so the second check is the one that proves an empty
  // problem.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    const CookieFileReading reading = ReadCookieFile(row.path, row.named);
    EXPECT_NE(reading.problem.find(row.says), std::string::npos) << reading.problem;
    EXPECT_EQ(reading.problem.empty(), std::string(row.says).empty()) << reading.problem;
    EXPECT_EQ(reading.problem.find("SECRET"), std::string::npos);
  }
  // The good lines of a file with bad ones are used.
  EXPECT_EQ(ReadCookieFile(badLines, true).cookies.For("push2.eastmoney.com"),
            "qgqp_b_id=SECRET-VALUE");
}

TEST_F(CookieFileTest, FindsTheFileWhereTheEnvironmentSays) {
  using Environment = std::map<std::string, std::string, std::less<>>;
  const struct {
    const char* name;
    Environment environment;
    std::string path;
  } cases[] = {
      {"named", {{"ZEMBRIN_LIVE_COOKIE_FILE", "/x/c"}, {"HOME", "/h"}}, "/x/c"},
      {"configuration folder",
       {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/h"}},
       "/cfg/zembrin/cookies"},
      {"home", {{"HOME", "/h"}}, "/h/.config/zembrin/cookies"},
      {"a relative configuration folder is ignored",
       {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/h"}},
       "/h/.config/zembrin/cookies"},
      {"nowhere", {}, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto lookup = [&](std::string_view name) -> std::optional<Text> {
      const auto found = row.environment.find(name);
      if (found == row.environment.end()) return std::nullopt;
      return found->second;
    };
    EXPECT_EQ(CookieFilePath(lookup), row.path);
  }
  // The default file, absent, is no problem; present and private, it is read.
  const auto at = [this](std::string_view name) -> std::optional<Text> {
    if (name == "XDG_CONFIG_HOME") return folder;
    return std::nullopt;
  };
  EXPECT_EQ(ReadCookieFile(at).problem, "");
  std::filesystem::create_directory(folder + "/zembrin");
  Write("zembrin/cookies", "* a=1\n", 0600);
  EXPECT_EQ(ReadCookieFile(at).cookies.For("qt.gtimg.cn"), "a=1");
}

}  // namespace
}  // namespace zembrin::live
