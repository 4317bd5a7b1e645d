// SPDX-License-Identifier: GPL-3.0-or-later
// Where the code box's suggestions come from: the stored listing, a fetched one, and what a
// broken, failed, refused or superseded listing walk leaves.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "live/Readers.h"
#include "shell/SecurityList.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

// The hour is converted to UTC by subtracting the eight-hour offset. For example, Friday(9) is the
// base plus 3600 seconds.
long long Friday(int hour) {
  // 2026-12-11 at `hour`, China time.
  return 1796947200LL + hour * 3600 - 8 * 3600;
}
// Seconds in a day, used to move the store's clock to later days.
constexpr long long kDay = 24 * 3600;

// One listing page in the service's envelope: a status of 0, the total the service claims, and the
// rows.
std::string Page(int total, const std::string& rows) {
  return R"({"rc":0,"data":{"total":)" + std::to_string(total) + R"(,"diff":[)" + rows + "]}}";
}
// Like `Page`, but without the total, which the walk needs in order to believe a listing.
std::string PageWithoutTotal(const std::string& rows) {
  return R"({"rc":0,"data":{"diff":[)" + rows + "]}}";
}
// The reply for a page number past the last one: the data field is null.
const std::string kPastTheEnd = R"({"rc":0,"data":null})";

// Rows for the Shanghai codes 600000 + first ... + first + count - 1.
std::string Rows(int first, int count) {
  // Each row holds a code in f12 and a name in f14. For example, Rows(100, 100) gives codes 600100
  // to 600199.
  std::string rows;
  for (int i = first; i < first + count; ++i) {
    const std::string code = std::to_string(600000 + i);
    if (!rows.empty()) rows += ",";
    rows += R"({"f12":")" + code + R"(","f14":"股)" + std::to_string(i) + R"("})";
  }
  return rows;
}

// `atoi` stops at the '&' that follows the number, so ...?pn=2&... gives 2. A URL without "pn="
// gives 0, and no table has a body for page 0.
int PageNumberOf(const Text& url) {
  const auto at = url.find("pn=");
  return at == Text::npos ? 0 : std::atoi(url.c_str() + at + 3);
}

// A listing service as one body per page number; a page it has no body for is a dead site.
using Bodies = std::function<std::optional<std::string>(int page)>;

Bodies Table(std::map<int, std::string> pages) {
  return [pages = std::move(pages)](int page) -> std::optional<std::string> {
    const auto found = pages.find(page);
    if (found == pages.end()) return std::nullopt;
    return found->second;
  };
}

// Appends each page number it is asked for to `asked`, in order. A page with no body comes back as
// nullopt, and any other page is parsed from its body.
ListingPages Served(Bodies bodies, std::vector<int>* asked) {
  return [bodies = std::move(bodies), asked](
             int page, std::stop_token) -> QCoro::Task<std::optional<live::SecurityPage>> {
    asked->push_back(page);
    const std::optional<std::string> body = bodies(page);
    if (!body) co_return std::nullopt;
    co_return live::ReadSecurityPage(*body);
  };
}

// ---- the walk itself ----

struct WalkRow {
  const char* name;
  Bodies bodies;
  // The size of the stored listing the walk compares against.
  int storedCount;
  WalkOutcome outcome;
  std::size_t codes;  // distinct codes kept when read
  // The page numbers the walk must ask for, in order.
  std::vector<int> asked;
};

// Some worked cases: 100 + 100 + 50 rows under a total of 250 are read. A service that ignores the
// page number repeats the first page's codes, so the walk refuses at page 2. Rows 0-99, 50-149 and
// 150-199 make 200 distinct codes, which meets a total of 200. Rows 0-99 and then 0-49 plus
// 100-149 make only 150 distinct codes before the end, so they are refused. A listing of 100 codes
// is refused against 5400 stored but read against 120.
std::vector<WalkRow> WalkRows() {
  return {
      {"the whole listing over three pages",
       Table({{1, Page(250, Rows(0, 100))},
              {2, Page(250, Rows(100, 100))},
              {3, Page(250, Rows(200, 50))}}),
       0,
       WalkOutcome::kRead,
       250,
       {1, 2, 3}},
      {"a service that ignores the page number",
       [](int) { return std::optional<std::string>(Page(250, Rows(0, 100))); },
       0,
       WalkOutcome::kRefused,
       0,
       {1, 2}},
      {"no total at all",
       Table({{1, PageWithoutTotal(Rows(0, 100))}}),
       0,
       WalkOutcome::kRefused,
       0,
       {1}},
      {"a total on the first page only",
       Table({{1, Page(250, Rows(0, 100))}, {2, PageWithoutTotal(Rows(100, 100))}}),
       0,
       WalkOutcome::kRefused,
       0,
       {1, 2}},
      {"pages that disagree on the total",
       Table({{1, Page(250, Rows(0, 100))}, {2, Page(300, Rows(100, 100))}}),
       0,
       WalkOutcome::kRefused,
       0,
       {1, 2}},
      {"duplicates across pages are counted once",
       Table({{1, Page(200, Rows(0, 100))},
              {2, Page(200, Rows(50, 100))},
              {3, Page(200, Rows(150, 50))}}),
       0,
       WalkOutcome::kRead,
       200,
       {1, 2, 3}},
      {"duplicates that never reach the total",
       Table({{1, Page(200, Rows(0, 100))},
              {2, Page(200, Rows(0, 50) + "," + Rows(100, 50))},
              {3, kPastTheEnd}}),
       0,
       WalkOutcome::kRefused,
       0,
       {1, 2, 3}},
      {"a few broken rows are allowed for",
       Table({{1, Page(100, Rows(0, 95) + R"(,{"f12":"bad","f14":"x"})")}, {2, kPastTheEnd}}),
       0,
       WalkOutcome::kRead,
       95,
       {1, 2}},
      {"far shorter than the stored listing",
       Table({{1, Page(100, Rows(0, 100))}}),
       5400,
       WalkOutcome::kRefused,
       0,
       {1}},
      {"a little shorter than the stored listing",
       Table({{1, Page(100, Rows(0, 100))}}),
       120,
       WalkOutcome::kRead,
       100,
       {1}},
      {"a page that cannot be read",
       Table({{1, Page(250, Rows(0, 100))}}),
       0,
       WalkOutcome::kFailed,
       0,
       {1, 2}},
      {"an empty first page", Table({{1, kPastTheEnd}}), 0, WalkOutcome::kFailed, 0, {1}},
      {"not the service", Table({{1, "<html>busy</html>"}}), 0, WalkOutcome::kFailed, 0, {1}},
  };
}

// The default stop token is never stopped, so every walk runs to its own end.
TEST(WalkSecurityList, BelievesOnlyAListingThatAddsUp) {
  for (const WalkRow& row : WalkRows()) {
    SCOPED_TRACE(row.name);
    std::vector<int> asked;
    const ListingWalk walk =
        QCoro::waitFor(WalkSecurityList(Served(row.bodies, &asked), row.storedCount, {}));
    EXPECT_EQ(walk.outcome, row.outcome);
    EXPECT_EQ(walk.securities.size(), row.codes);
    EXPECT_EQ(asked, row.asked);
  }
}

// ---- the list: store, sources, retries and switches ----

// Resumes what waits on it when opened: a page held back while something else happens.
class Gate {
 public:
  // Awaitable that does not suspend once the gate is open. Otherwise it parks the caller's handle
  // until `Open`.
  struct Waiter {
    Gate* gate;
    bool await_ready() const { return gate->open_; }
    void await_suspend(std::coroutine_handle<> handle) { gate->waiting_.push_back(handle); }
    void await_resume() const {}
  };
  Waiter Wait() { return Waiter{this}; }
  // `exchange` takes the waiting list out before any handle is resumed, so a resumed coroutine
  // cannot change the vector the loop is walking.
  void Open() {
    open_ = true;
    for (std::coroutine_handle<> handle : std::exchange(waiting_, {})) handle.resume();
  }

 private:
  std::vector<std::coroutine_handle<>> waiting_;
  bool open_ = false;
};

// Fixture that gives each test a fresh folder for the store. Live listing requests are answered
// from `live_` and classic page fetches from `classic_`, both looked up by page number.
class SecurityListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "zembrin-list-XXXXXX";
    // `mkdtemp` replaces the XXXXXX in place and creates a unique folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    OpenStoreAt(Friday(9));
    fetcher_ = MakeFetcher();
    SetPageSource([this](const Text& url) -> Bytes {
      classicAsked_.push_back(url);
      // For the classic site, a page with no body comes back as empty bytes.
      return classic_(PageNumberOf(url)).value_or("");
    });
  }
  void TearDown() override {
    // The page source is unhooked and the store closed before the folder is removed. The error
    // code keeps a failed removal from throwing.
    SetPageSource({});
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The live listing service answers from `live_`; `onWait` runs whenever the fetcher waits
  // for a host's turn.
  std::unique_ptr<LiveFetcher> MakeFetcher(std::function<void(LiveMillis)> onWait = {}) {
    live::LiveHosts hosts;
    hosts.push = "http://push.test";
    auto fetcher = std::make_unique<LiveFetcher>(
        hosts, testing::SteppedClock(now_, std::move(onWait)),
        [this](Request request, ReplyDigest digest) -> QCoro::Task<Reply> {
          asked_.push_back(request.url);
          askedAt_.push_back(now_);
          Reply reply{0, {}, "", FetchError::kDeadSite};
          if (const std::optional<std::string> body = live_(PageNumberOf(request.url))) {
            reply = {200, {}, *body, FetchError::kNone};
          }
          if (digest) digest(reply);
          co_return reply;
        });
    // Counts every time the fetcher reports to the status line.
    fetcher->SetStatusSink([this](LiveMillis) { ++statusTold_; });
    return fetcher;
  }

  void OpenStoreAt(long long now) {
    // The previous store is closed before a new one opens the same file.
    store_.reset();
    WindowStoreOptions options;
    // A fixed clock for the store, which decides whether the listing is due for that trading day.
    options.now = [now] { return now; };
    store_ = std::make_unique<WindowStore>(
        store::StoreLocation{true, folder_ + "/market.sqlite", {}}, options);
  }

  // The list's own clock: each wait moves `now_` on, and `onWait` may end the session (false)
  // or do what a user does meanwhile.
  LiveClock ListClock() {
    return {[this] { return now_; },
            [this](LiveMillis ms, std::stop_token) -> QCoro::Task<bool> {
              // The clock moves on by the full wait, so a retried request is logged at least that
              // much later.
              now_ += ms;
              waits_.push_back(ms);
              // With no `onWait_` set, the first wait ends the session.
              co_return onWait_ ? onWait_() : false;
            }};
  }

  SecurityList::Sources Live() { return {true, LiveListingPages(*fetcher_), store_.get()}; }
  SecurityList::Sources Classic() {
    return {false, ClassicListingPages("http://classic.test"), store_.get()};
  }

  void Refresh(SecurityList& list, SecurityList::Sources sources) {
    QCoro::waitFor(list.Refresh(std::move(sources)));
    // Flushing after each refresh lets the store's reader see what the walk wrote.
    store_->Flush();
  }

  std::vector<Text> Codes(const SecurityList& list, const char8_t* typed) {
    std::vector<Text> codes;
    // The typed text is converted to GBK before the index looks it up.
    for (const search::Suggestion& found : list.Index().Lookup(Gbk(typed))) {
      codes.push_back(found.code);
    }
    return codes;
  }

  std::string folder_;
  std::unique_ptr<WindowStore> store_;
  LiveMillis now_ = 0;
  std::unique_ptr<LiveFetcher> fetcher_;
  // The default empty table makes every page a dead site.
  Bodies live_ = Table({});
  Bodies classic_ = Table({});
  std::vector<Text> asked_;
  std::vector<LiveMillis> askedAt_;
  std::vector<Text> classicAsked_;
  std::vector<LiveMillis> waits_;
  std::function<bool()> onWait_;
  int statusTold_ = 0;
};

TEST_F(SecurityListTest, LiveReadsEveryPageKeepsTheGoodRowsAndStoresThem) {
  // Page 1 holds one good row and one broken row, and page 2 holds two good rows. Together they
  // meet the total of 3, with the broken row dropped.
  live_ = Table(
      {{1, Page(3, R"({"f12":"600519","f14":"贵州茅台"},{"f12":"bad","f14":"坏"})")},
       {2, Page(3, R"({"f12":"000001","f14":"平安银行"},{"f12":"600036","f14":"招商银行"})")}});
  SecurityList list(ListClock());
  Refresh(list, Live());
  EXPECT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[0].rfind("http://push.test/api/qt/clist/get?pn=1&", 0), 0u);
  // A lookup by the name's initials finds the stored code, as a lookup by part of the name does.
  EXPECT_EQ(Codes(list, u8"gzmt"), std::vector<Text>{"600519"});
  EXPECT_EQ(Codes(list, u8"银行"), (std::vector<Text>{"000001", "600036"}));
  EXPECT_TRUE(classicAsked_.empty());

  // The same trading day the stored listing serves without asking.
  asked_.clear();
  // A second list on the same trading day loads its 3 codes from the store without asking the
  // service.
  SecurityList later(ListClock());
  Refresh(later, Live());
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(later.Index().Size(), 3u);
}

TEST_F(SecurityListTest, AFailedRefusedOrEmptyListingKeepsTheStoredOne) {
  live_ = Table(
      {{1, Page(2, R"({"f12":"600519","f14":"贵州茅台"},{"f12":"000001","f14":"平安银行"})")}});
  SecurityList first(ListClock());
  Refresh(first, Live());
  ASSERT_EQ(first.Index().Size(), 2u);

  // A page lost on the way claims 300 codes but holds 1, and page 2 is dead, so the walk fails
  // before it can be compared.
  const struct {
    const char* name;
    Bodies pages;
  } cases[] = {
      {"dead site", Table({})},
      {"no data", Table({{1, kPastTheEnd}})},
      {"not the service", Table({{1, "<html>busy</html>"}})},
      {"a page lost on the way", Table({{1, Page(300, R"({"f12":"600036","f14":"招商银行"})")}})},
      {"every row broken", Table({{1, Page(2, R"({"f12":"x"},{"f14":"y"})")}})},
  };
  // Three days after Friday is Monday.
  long long day = Friday(9) + 3 * kDay;  // Monday: the listing is due again
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    OpenStoreAt(day);
    day += kDay;  // a refused walk is noted for its day: each case gets a day of its own
    live_ = row.pages;
    asked_.clear();
    SecurityList list(ListClock());
    Refresh(list, Live());
    EXPECT_FALSE(asked_.empty());
    // Whatever the case, the index holds the first listing's 2 codes, and the store still holds
    // them too.
    EXPECT_EQ(Codes(list, u8"6"), std::vector<Text>{"600519"});
    EXPECT_EQ(list.Index().Size(), 2u);
    EXPECT_EQ(store_->Reader()->LoadSecurityList().value.securities.size(), 2u);
  }
}

TEST_F(SecurityListTest, ARefusedWalkWaitsForTheNextTradingDay) {
  live_ = Table({{1, Page(200, Rows(0, 100))}, {2, Page(200, Rows(100, 100))}});
  SecurityList first(ListClock());
  Refresh(first, Live());
  ASSERT_EQ(first.Index().Size(), 200u);

  // Monday the service forgets a board: half the listing, which adds up by its own count.
  live_ = Table({{1, Page(100, Rows(0, 100))}});
  const struct {
    const char* name;
    long long at;
    bool asks;
  } starts[] = {
      {"Monday morning: due, refused", Friday(9) + 3 * kDay, true},
      {"Monday afternoon: the refusal stands", Friday(14) + 3 * kDay, false},
      {"Tuesday: due again", Friday(9) + 4 * kDay, true},
  };
  // A new store and a new list for each start, so only the store's record of the day's refusal
  // carries over between them.
  for (const auto& start : starts) {
    SCOPED_TRACE(start.name);
    OpenStoreAt(start.at);
    asked_.clear();
    SecurityList list(ListClock());
    Refresh(list, Live());
    EXPECT_EQ(!asked_.empty(), start.asks);
    EXPECT_EQ(list.Index().Size(), 200u);
    EXPECT_TRUE(waits_.empty());  // a refusal is not tried again in the session
  }
}

TEST_F(SecurityListTest, ClassicReadsItsOwnSiteAwayFromTheLiveHostsAndStoresNothing) {
  classic_ = Table({{1, Page(1, R"({"f12":"601318","f14":"中国平安"})")}});
  SecurityList list(ListClock());
  // The classic source asks its own site through the page source.
  Refresh(list, Classic());
  ASSERT_EQ(classicAsked_.size(), 1u);
  EXPECT_EQ(classicAsked_[0].rfind("http://classic.test/api/qt/clist/get?pn=1&", 0), 0u);
  EXPECT_TRUE(asked_.empty());  // nothing through the live fetcher, its hosts or its pauses
  EXPECT_EQ(Codes(list, u8"zgpa"), std::vector<Text>{"601318"});
  // The classic source leaves the store untouched.
  EXPECT_TRUE(store_->Reader()->LoadSecurityList().value.securities.empty());

  // Without a listing from the site, the classic source falls back on the stored one: none.
  classic_ = Table({});
  SecurityList offline(ListClock());
  Refresh(offline, Classic());
  EXPECT_TRUE(offline.Index().Empty());
}

TEST_F(SecurityListTest, TheListingNeverSpeaksOnTheStatusLine) {
  const struct {
    const char* name;
    Bodies pages;
  } cases[] = {
      {"a dead host, paused after each try", Table({})},
      {"a host that sends no listing", Table({{1, "<html>busy</html>"}})},
      {"a listing read", Table({{1, Page(1, Rows(0, 1))}})},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    live_ = row.pages;
    int tries = 0;
    // The first two waits return true and the third returns false, so the session allows at most
    // three waits.
    onWait_ = [&tries] { return ++tries < 3; };  // two more tries, then the session ends
    SecurityList list(ListClock());
    Refresh(list, Live());
    // `statusTold_` is never reset, so this checks that no case so far has reported to the status
    // line.
    EXPECT_EQ(statusTold_, 0);
  }
  // The fetcher itself still tells: a query's failure reaches the status line.
  live_ = Table({});
  // A direct read through the same fetcher, on a dead host.
  QCoro::waitFor(fetcher_->Read<live::SecurityPage>(live::LiveService::kSecurityList,
                                                    Text("http://push.test/x?pn=1"), {},
                                                    &live::ReadSecurityPage));
  EXPECT_GT(statusTold_, 0);
}

TEST_F(SecurityListTest, AFailedWalkIsWalkedAgainAfterTheRetryPause) {
  // Dead for the first two walks, then the listing.
  int walks = 0;
  // `walks` counts the requests for page 1. The first two walks find a dead site, and the third
  // gets a listing of 2 codes.
  live_ = [&walks](int page) -> std::optional<std::string> {
    if (page == 1) ++walks;
    if (walks < 3) return std::nullopt;
    return Page(2, Rows(0, 2));
  };
  onWait_ = [] { return true; };
  SecurityList list(ListClock());
  Refresh(list, Live());
  EXPECT_EQ(list.Index().Size(), 2u);
  // Two failed walks give exactly two retry pauses before the third walk.
  EXPECT_EQ(waits_, (std::vector<LiveMillis>{kListingRetryMillis, kListingRetryMillis}));
  ASSERT_EQ(askedAt_.size(), 3u);
  for (std::size_t i = 1; i < askedAt_.size(); ++i) {
    EXPECT_GE(askedAt_[i] - askedAt_[i - 1], kListingRetryMillis);
  }
  EXPECT_EQ(store_->Reader()->LoadSecurityList().value.securities.size(), 2u);
}

TEST_F(SecurityListTest, SwitchingTheSourceStopsTheWalkUnderWay) {
  classic_ = Table({{1, Page(1, R"({"f12":"601318","f14":"中国平安"})")}});
  const struct {
    const char* name;
    bool deadHost;
  } cases[] = {
      {"while page 2 waits for its turn", false},
      {"in the pause before a failed walk's second try", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    live_ = row.deadHost ? Table({})
                         : Table({{1, Page(250, Rows(0, 100))}, {2, Page(250, Rows(100, 100))}});
    asked_.clear();
    SecurityList list(ListClock());
    std::optional<QCoro::Task<>> classicWalk;
    // Starts the classic refresh at most once and returns true so the live session would go on.
    // The live walk must stop anyway.
    const auto switchToClassic = [&] {
      if (!classicWalk) classicWalk = list.Refresh(Classic());
      return true;
    };
    // The list clock's wait covers the retry pause in the dead-host case.
    onWait_ = switchToClassic;
    // The fetcher is rebuilt so that its wait for a host's turn before page 2 makes the switch.
    fetcher_ = MakeFetcher([&](LiveMillis) { switchToClassic(); });
    QCoro::waitFor(list.Refresh(Live()));
    ASSERT_TRUE(classicWalk);
    QCoro::waitFor(std::move(*classicWalk));
    store_->Flush();
    // Only page 1, or the first try, reaches the service, because the switch comes before any
    // further request.
    EXPECT_EQ(asked_.size(), 1u);  // page 1, or the first try; nothing after the switch
    EXPECT_EQ(Codes(list, u8"zgpa"), std::vector<Text>{"601318"});
    EXPECT_EQ(list.Index().Size(), 1u);
    // Nothing is stored: the live walk stopped before it could store, and the classic source
    // stores nothing.
    EXPECT_TRUE(store_->Reader()->LoadSecurityList().value.securities.empty());
  }
}

TEST_F(SecurityListTest, AnOlderWalkNeverReplacesANewerIndex) {
  Gate held;
  std::vector<int> olderAsked;
  std::vector<int> newerAsked;
  // The older walk's service answers late, and answers whatever the stop says.
  ListingPages older = [&held, &olderAsked](
                           int page,
                           std::stop_token) -> QCoro::Task<std::optional<live::SecurityPage>> {
    olderAsked.push_back(page);
    co_await held.Wait();
    co_return live::ReadSecurityPage(Page(3, Rows(0, 3)));
  };
  SecurityList list(ListClock());
  QCoro::Task<> olderWalk = list.Refresh({true, older, store_.get()});
  // The newer walk reads a single code, 600500, and finishes first.
  Refresh(list, {true, Served(Table({{1, Page(1, Rows(500, 1))}}), &newerAsked), store_.get()});
  ASSERT_EQ(list.Index().Size(), 1u);
  // Opening the gate lets the older walk finish with 3 codes, and neither the index nor the store
  // may take them.
  held.Open();
  QCoro::waitFor(std::move(olderWalk));
  store_->Flush();
  EXPECT_EQ(olderAsked, std::vector<int>{1});
  EXPECT_EQ(Codes(list, u8"600500"), std::vector<Text>{"600500"});
  EXPECT_EQ(list.Index().Size(), 1u);
  const store::StoredSecurityList stored = store_->Reader()->LoadSecurityList().value;
  ASSERT_EQ(stored.securities.size(), 1u);
  EXPECT_EQ(stored.securities[0].code, "600500");
}

TEST_F(SecurityListTest, TheCompleterRowsComeFromTheIndex) {
  live_ = Table({{1, Page(1, R"({"f12":"600519","f14":"贵州茅台"})")}});
  SecurityList list(ListClock());
  Refresh(list, Live());
  // `Lookup` returns a function. Uppercase "GZ" matches the initials "GZMT".
  const std::vector<CompletionRow> rows = list.Lookup()("GZ");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].code, "600519");
  EXPECT_EQ(rows[0].name, Gbk(u8"贵州茅台"));
  EXPECT_EQ(rows[0].initials, "GZMT");
}

}  // namespace
}  // namespace zembrin
