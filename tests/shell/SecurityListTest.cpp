// SPDX-License-Identifier: GPL-3.0-or-later
// Where the code box's suggestions come from: the stored listing, a fetched one, and what a
// broken or failed listing leaves.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "shell/SecurityList.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

long long Friday(int hour) {
  // 2026-12-11 at `hour`, China time.
  return 1796947200LL + hour * 3600 - 8 * 3600;
}

std::string Page(int total, const std::string& rows) {
  return R"({"rc":0,"data":{"total":)" + std::to_string(total) + R"(,"diff":[)" + rows + "]}}";
}

class SecurityListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "zembrin-list-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    OpenStoreAt(Friday(9));
  }
  void TearDown() override {
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void OpenStoreAt(long long now) {
    store_.reset();
    WindowStoreOptions options;
    options.now = [now] { return now; };
    store_ = std::make_unique<WindowStore>(
        store::StoreLocation{true, folder_ + "/market.sqlite", {}}, options);
  }

  // Answers by page number; a missing page is a dead site.
  LiveFetcher Fetcher() {
    live::LiveHosts hosts;
    hosts.push = "http://push.test";
    return LiveFetcher(hosts, testing::SteppedClock(now_),
                       [this](Request request, ReplyDigest digest) -> QCoro::Task<Reply> {
                         asked_.push_back(request.url);
                         const auto at = request.url.find("pn=");
                         const int page = std::atoi(request.url.c_str() + at + 3);
                         Reply reply{0, {}, "", FetchError::kDeadSite};
                         if (pages_.count(page) != 0) {
                           reply = {200, {}, pages_[page], FetchError::kNone};
                         }
                         if (digest) digest(reply);
                         co_return reply;
                       });
  }

  void Load(bool live, SecurityList& list) {
    LiveFetcher fetcher = Fetcher();
    QCoro::waitFor(list.Load(fetcher, {live, "http://classic.test", store_.get()}));
    store_->Flush();
  }

  std::vector<Text> Codes(const SecurityList& list, const char8_t* typed) {
    std::vector<Text> codes;
    for (const search::Suggestion& found : list.Index().Lookup(Gbk(typed))) {
      codes.push_back(found.code);
    }
    return codes;
  }

  std::string folder_;
  std::unique_ptr<WindowStore> store_;
  LiveMillis now_ = 0;
  std::map<int, std::string> pages_;
  std::vector<Text> asked_;
};

TEST_F(SecurityListTest, LiveReadsEveryPageKeepsTheGoodRowsAndStoresThem) {
  pages_[1] = Page(3, R"({"f12":"600519","f14":"贵州茅台"},{"f12":"bad","f14":"坏"})");
  pages_[2] = Page(3, R"({"f12":"000001","f14":"平安银行"},{"f12":"600036","f14":"招商银行"})");
  SecurityList list;
  Load(true, list);
  EXPECT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[0].rfind("http://push.test/api/qt/clist/get?pn=1&", 0), 0u);
  EXPECT_EQ(Codes(list, u8"gzmt"), std::vector<Text>{"600519"});
  EXPECT_EQ(Codes(list, u8"银行"), (std::vector<Text>{"000001", "600036"}));

  // The same trading day the stored listing serves without asking.
  asked_.clear();
  SecurityList later;
  Load(true, later);
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(later.Index().Size(), 3u);
}

TEST_F(SecurityListTest, AFailedOrEmptyListingKeepsTheStoredOne) {
  pages_[1] = Page(2, R"({"f12":"600519","f14":"贵州茅台"},{"f12":"000001","f14":"平安银行"})");
  SecurityList first;
  Load(true, first);
  ASSERT_EQ(first.Index().Size(), 2u);

  const struct {
    const char* name;
    std::map<int, std::string> pages;
  } cases[] = {
      {"dead site", {}},
      {"no data", {{1, R"({"rc":0,"data":null})"}}},
      {"not the service", {{1, "<html>busy</html>"}}},
      {"a page lost on the way", {{1, Page(300, R"({"f12":"600036","f14":"招商银行"})")}}},
      {"every row broken", {{1, Page(2, R"({"f12":"x"},{"f14":"y"})")}}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    OpenStoreAt(Friday(9) + 3 * 24 * 3600);  // Monday: the listing is due again
    pages_ = row.pages;
    asked_.clear();
    SecurityList list;
    Load(true, list);
    EXPECT_FALSE(asked_.empty());
    EXPECT_EQ(Codes(list, u8"6"), std::vector<Text>{"600519"});
    EXPECT_EQ(list.Index().Size(), 2u);
  }
}

TEST_F(SecurityListTest, ClassicTakesItsSitesListingAndStoresNothing) {
  pages_[1] = Page(1, R"({"f12":"601318","f14":"中国平安"})");
  SecurityList list;
  Load(false, list);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].rfind("http://classic.test/api/qt/clist/get?pn=1&", 0), 0u);
  EXPECT_EQ(Codes(list, u8"zgpa"), std::vector<Text>{"601318"});

  // Without a listing from the site, the classic source falls back on the stored one: none.
  pages_.clear();
  SecurityList offline;
  Load(false, offline);
  EXPECT_TRUE(offline.Index().Empty());
}

TEST_F(SecurityListTest, TheCompleterRowsComeFromTheIndex) {
  pages_[1] = Page(1, R"({"f12":"600519","f14":"贵州茅台"})");
  SecurityList list;
  Load(true, list);
  const std::vector<CompletionRow> rows = list.Lookup()("GZ");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].code, "600519");
  EXPECT_EQ(rows[0].name, Gbk(u8"贵州茅台"));
  EXPECT_EQ(rows[0].initials, "GZMT");
}

}  // namespace
}  // namespace zembrin
