// SPDX-License-Identifier: GPL-3.0-or-later
// Every query against every way a site can fail, through the window as the program builds it.
// Each case runs the query twice in fresh windows: once against the simulator as it is (the
// reference), once with the query's sites failing. It then checks the messages, that the
// controls the query must leave alone kept what they showed, or that what it shows is what the
// reference showed, that the failing site was reached, and that the notice kept moving.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/UpdatePost.h"
#include "sim/SimServer.h"
#include "tests/faults/FaultSite.h"
#include "tests/faults/FormState.h"
#include "tests/faults/TestWindow.h"
#include "tests/support/FormFixture.h"
#include "web/HttpRequest.h"

namespace zembrin::testing {
namespace {

using std::chrono::milliseconds;

enum class Fault {
  kSiteDown,           // nothing listens on the site's port
  kEmptyAnswer,        // 200 and no body
  kShortDelay,         // the page, after a pause well inside the client's bounds
  kDelayPastBound,     // the page, after the client has given up on a silent server
  kResetBeforeAnswer,  // the connection reset before a byte of the answer
  kResetMidBody,       // half the page, then a reset
  kTenfold,            // ten copies of the page in one answer
  kUtf8,               // the page in UTF-8, not GBK
  kNoise,              // arbitrary bytes, not GBK, zero bytes among them
  kNotFound,           // 404 with an HTML page
  kServerError,        // 500 with an HTML page
  kRedirectLoop,       // 302 to itself, for ever
};

struct FaultRow {
  Fault fault;
  const char* name;
  const char* simulatorKind;      // the simulator's own switch, or nullptr
  SiteMisbehaviour misbehaviour;  // otherwise the site in front of the simulator
};

const FaultRow kFaults[] = {
    {Fault::kSiteDown, "SiteDown", nullptr, SiteMisbehaviour::kPassThrough},
    {Fault::kEmptyAnswer, "EmptyAnswer", "empty", SiteMisbehaviour::kPassThrough},
    {Fault::kShortDelay, "ShortDelay", "delay", SiteMisbehaviour::kPassThrough},
    {Fault::kDelayPastBound, "DelayPastBound", "delay", SiteMisbehaviour::kPassThrough},
    {Fault::kResetBeforeAnswer, "ResetBeforeAnswer", "reset", SiteMisbehaviour::kPassThrough},
    {Fault::kResetMidBody, "ResetMidBody", nullptr, SiteMisbehaviour::kResetMidBody},
    {Fault::kTenfold, "Tenfold", nullptr, SiteMisbehaviour::kTenfold},
    {Fault::kUtf8, "Utf8", nullptr, SiteMisbehaviour::kUtf8},
    {Fault::kNoise, "Noise", nullptr, SiteMisbehaviour::kNoise},
    {Fault::kNotFound, "NotFound", nullptr, SiteMisbehaviour::kNotFound},
    {Fault::kServerError, "ServerError", nullptr, SiteMisbehaviour::kServerError},
    {Fault::kRedirectLoop, "RedirectLoop", nullptr, SiteMisbehaviour::kRedirectLoop},
};

constexpr int kShortDelayMs = 600;
constexpr int kLongDelayMs = 5000;
// The client's bound on a server that stays silent, made short for the case that meets it.
constexpr HttpLimits kShortClientBounds{milliseconds(2000), std::chrono::seconds(1)};
constexpr milliseconds kWaitThatMustMoveTheNotice{1000};

// What the controls show after a case.
enum class Shows {
  kKept,      // what they showed before: the query left them alone
  kAsNormal,  // what the reference run showed
  kOther,     // something else than both (a page read as well as it reads)
};

struct Outcome {
  std::vector<Text> messages;  // in order
  Shows shows;
};

// One query: where its pages come from, how the window is readied and what the user does, the
// controls to compare, and how it ends for each kind of page. A page that is not there at all
// (site down, empty, reset, noise, an error page, a loop, a client that gave up) ends as
// noPage; the short delay as a run without a fault; the spoilt pages as their own rows say.
struct QueryRow {
  const char* name;
  std::vector<const char*> simulatorSites;
  std::vector<Text SiteSettings::*> hosts;
  std::function<void(TestWindow&, sim::SimServer&)> prepare;
  std::function<void(TestWindow&)> act;
  std::function<FormState(TestWindow&)> kept;   // what a failure must leave as it was
  std::function<FormState(TestWindow&)> shown;  // what a good page fills
  Outcome noPage;
  Outcome tenfold;
  Outcome utf8;
  Outcome halfPage;
  std::function<void(MainForm&)> afterNoPage;  // what a failure writes by design
};

void AddQuoteStrip(FormState& state, const TestWindow& window) {
  const MainForm& form = window.form;
  AddLabel(state, "股名显示", form.标签_股名显示);
  AddLabel(state, "现价", form.标签_现价);
  AddLabel(state, "涨跌", form.标签_涨跌);
  AddLabel(state, "现涨幅", form.标签_现涨幅);
  AddLabel(state, "行情站号", form.标签_行情站号);
  state["reference"] = window.state.quote.reference;
}

void AddFlowSummary(FormState& state, TestWindow& window) {
  MainForm& form = window.form;
  for (LabelControl* label :
       {&form.标签1, &form.标签2, &form.标签3, &form.标签4, &form.标签5, &form.标签6}) {
    AddLabel(state, "summary" + std::to_string(label - &form.标签1), *label);
  }
  AddLabel(state, "净流显示", form.标签_净流显示);
  AddLabel(state, "通道显示", form.标签_通道显示);
}

void AddChart(FormState& state, MainForm& form) {
  for (LabelControl* label :
       {&form.透明标签_最高, &form.透明标签_中线, &form.透明标签_最低, &form.标签_成本显示1,
        &form.标签_成本显示2, &form.标签_更新时间, &form.标签_净流趋势提示}) {
    AddLabel(state, "chart" + std::to_string(label - &form.透明标签_最高), *label);
  }
  AddCurve(state);
}

FormState FlowKept(TestWindow& window) {
  MainForm& form = window.form;
  FormState state;
  AddQuoteStrip(state, window);
  AddFlowSummary(state, window);
  AddLabel(state, "代码显示", form.标签_代码显示);
  AddGrid(state, "净流", form.高级表格_净流);
  state["extraWidth"] = NumberToText(window.state.trend.extraWidth);
  return state;
}

FormState FlowShown(TestWindow& window) {
  MainForm& form = window.form;
  FormState state = FlowKept(window);
  // A page without rows cuts the grid and its summary row with it: not kept, but shown.
  state["rowMatches"] = NumberToText(window.state.flow.rowMatches);
  AddGrid(state, "flow", form.高级表格);
  return state;
}

FormState QuoteStrip(TestWindow& window) {
  FormState state;
  AddQuoteStrip(state, window);
  return state;
}

FormState SectorGrid(TestWindow& window) {
  MainForm& form = window.form;
  FormState state;
  AddGrid(state, "板块", form.高级表格_板块);
  return state;
}

FormState ClinicGrid(TestWindow& window) {
  MainForm& form = window.form;
  FormState state;
  AddGrid(state, "门诊", form.高级表格_个股门诊);
  return state;
}

FormState HolderKept(TestWindow& window) {
  MainForm& form = window.form;
  FormState state;
  AddBars(state, form.柱状图控件_明细, false);
  for (LabelControl* label : {&form.标签_增减1, &form.标签_增减2, &form.标签_增减3,
                              &form.标签_增减4, &form.标签_增减5, &form.标签_增减6}) {
    AddLabel(state, "增减" + std::to_string(label - &form.标签_增减1), *label);
  }
  return state;
}

FormState HolderShown(TestWindow& window) {
  MainForm& form = window.form;
  FormState state = HolderKept(window);
  AddBars(state, form.柱状图控件_明细, true);
  AddLabel(state, "明细日期", form.标签_明细日期);
  AddLabel(state, "帐户类名", form.标签_帐户类名);
  return state;
}

FormState RetailKept(TestWindow& window) {
  MainForm& form = window.form;
  FormState state;
  AddGrid(state, "帐号", form.高级表格_帐号);
  for (LabelControl* label : {&form.透明标签_明细1, &form.透明标签_明细2, &form.透明标签_明细3,
                              &form.透明标签_明细4, &form.透明标签_明细5, &form.标签_帐户增减}) {
    AddLabel(state, "明细" + std::to_string(label - &form.透明标签_明细1), *label);
  }
  AddCurve(state);
  return state;
}

FormState RetailShown(TestWindow& window) {
  MainForm& form = window.form;
  FormState state = RetailKept(window);
  AddLabel(state, "帐号", form.标签_帐号);
  return state;
}

FormState ChartState(TestWindow& window) {
  MainForm& form = window.form;
  FormState state;
  AddChart(state, form);
  return state;
}

FormState BoardState(TestWindow& window) {
  MainForm& form = window.form;
  FormState state;
  for (LabelControl* label :
       {&form.标签_启动资金, &form.标签_帐户资金, &form.标签_市值, &form.标签_盈亏额,
        &form.标签_盈亏比, &form.标签_余额, &form.标签_帐户备用}) {
    AddLabel(state, "board" + std::to_string(label - &form.标签_启动资金), *label);
  }
  AddGrid(state, "交易", form.高级表格_交易);
  state["account.open"] = window.state.account.open ? "1" : "0";
  state["notice"] = form.简单超文本框_通告.Content();
  state["notice.width"] = NumberToText(form.简单超文本框_通告.Width());
  return state;
}

FormState Nothing(TestWindow&) {
  return {};
}

// A good query of another stock on `page`, so that the controls hold something to keep.
std::function<void(TestWindow&, sim::SimServer&)> QueriedBefore(int page) {
  return [page](TestWindow& window, sim::SimServer&) {
    window.form.高级选择夹1.SetCurrentPage(page);
    window.TypeCode("600000");
    window.PressEnter();
  };
}

void Untouched(TestWindow&, sim::SimServer&) {}

void LiveBoardBefore(TestWindow& window, sim::SimServer& simulator) {
  simulator.SetFault("board", "live");
  window.ShowPage(1);
  simulator.ClearFaults();
}

void QueryOtherStock(TestWindow& window) {
  window.TypeCode("000001");
  window.PressEnter();
}

const Outcome kSilentlyKept{{}, Shows::kKept};
const Outcome kShownAsNormal{{}, Shows::kAsNormal};
const Outcome kShownOther{{}, Shows::kOther};

std::vector<QueryRow> Queries() {
  const Outcome linkFailed{{Gbk(u8"数据链接失败,请稍后重试")}, Shows::kKept};
  const Outcome noHolderData{{Gbk(u8"抱歉 暂无超赢数据提供!")}, Shows::kKept};
  const Outcome noRetailData{{Gbk(u8"抱歉 深交所无此超赢数据提供!")}, Shows::kKept};
  const Outcome noBoard{{Gbk(u8"板块资金数据连接失败，请过些时间再试！")}, Shows::kKept};
  const Outcome updateUnreadable{{UpdateUnreadableMessage()}, Shows::kKept};
  return {
      // The page rows are ASCII: in UTF-8 they read as they do in GBK.
      {.name = "CapitalFlow",
       .simulatorSites = {"history"},
       .hosts = {&SiteSettings::siteA},
       .prepare = QueriedBefore(0),
       .act = QueryOtherStock,
       .kept = FlowKept,
       .shown = FlowShown,
       .noPage = linkFailed,
       .tenfold = kShownOther,
       .utf8 = kShownAsNormal,
       .halfPage = kShownOther,
       .afterNoPage =
           [](MainForm& form) {
             EXPECT_EQ(form.高级表格.RowCount(), 12) << "the flow grid is cut back to 12 rows";
             EXPECT_EQ(form.高级表格.CellText(1, 0), "");
           }},
      // Station 1 fails on ten answers in one (more than 17 fields): station 2 speaks.
      {.name = "Quote",
       .simulatorSites = {"quote1", "quote2"},
       .hosts = {&SiteSettings::quote1, &SiteSettings::quote2},
       .prepare = QueriedBefore(0),
       .act = QueryOtherStock,
       .kept = QuoteStrip,
       .shown = QuoteStrip,
       .noPage = kSilentlyKept,
       .tenfold = kShownOther,
       .utf8 = kShownOther,
       .halfPage = kShownOther,
       .afterNoPage = nullptr},
      // The board is read up to the first end of its table body; half a board has none.
      {.name = "SectorFlow",
       .simulatorSites = {"board"},
       .hosts = {&SiteSettings::siteA},
       .prepare = LiveBoardBefore,
       .act = [](TestWindow& window) { window.ShowPage(1); },
       .kept = SectorGrid,
       .shown = SectorGrid,
       .noPage = noBoard,
       .tenfold = kShownAsNormal,
       .utf8 = kShownOther,
       .halfPage = noBoard,
       .afterNoPage = nullptr},
      {.name = "StockClinic",
       .simulatorSites = {"clinic"},
       .hosts = {&SiteSettings::siteB},
       .prepare = QueriedBefore(2),
       .act = QueryOtherStock,
       .kept = ClinicGrid,
       .shown = ClinicGrid,
       .noPage = {{Gbk(u8"暂无 [平安银行] 个股资讯,请稍后重试")}, Shows::kKept},
       .tenfold = kShownAsNormal,
       .utf8 = kShownOther,
       .halfPage = kShownOther,
       .afterNoPage = nullptr},
      // The holder block begins at a GBK marker, which UTF-8 does not hold; half a page ends
      // inside the block.
      {.name = "HolderDetail",
       .simulatorSites = {"holders"},
       .hosts = {&SiteSettings::siteC},
       .prepare = QueriedBefore(3),
       .act = QueryOtherStock,
       .kept = HolderKept,
       .shown = HolderShown,
       .noPage = noHolderData,
       .tenfold = kShownAsNormal,
       .utf8 = noHolderData,
       .halfPage = noHolderData,
       .afterNoPage =
           [](MainForm& form) {
             EXPECT_EQ(form.标签_明细日期.Caption(), Gbk(u8"抱歉 暂无超赢数据提供!"));
             EXPECT_EQ(form.标签_明细.Caption(), Gbk(u8"无此超赢数据"));
             BarChartControl& chart = form.柱状图控件_明细;
             for (int bar = 0; bar < 6; ++bar) {
               chart.SetCurrentBar(bar);
               EXPECT_EQ(chart.BarValue(), 0.0) << "bar " << bar;
             }
           }},
      // Without its GBK marker the retail block is read from the page's start, as designed:
      // the UTF-8 page shows whatever that gives.
      {.name = "RetailTrend",
       .simulatorSites = {"holders"},
       .hosts = {&SiteSettings::siteC},
       .prepare = QueriedBefore(4),
       .act = QueryOtherStock,
       .kept = RetailKept,
       .shown = RetailShown,
       .noPage = noRetailData,
       .tenfold = kShownAsNormal,
       .utf8 = kShownOther,
       .halfPage = noRetailData,
       .afterNoPage =
           [](MainForm& form) {
             EXPECT_EQ(form.标签_帐号.Caption(), Gbk(u8"抱歉 深交所无此超赢数据提供!"));
           }},
      // A fresh window: the chart finds the flow grid empty and runs the query once itself.
      {.name = "NetFlowTrend",
       .simulatorSites = {"history"},
       .hosts = {&SiteSettings::siteA},
       .prepare = Untouched,
       .act =
           [](TestWindow& window) {
             window.TypeCode("000001");
             window.ShowPage(5);
           },
       .kept = ChartState,
       .shown = ChartState,
       .noPage = linkFailed,
       .tenfold = kShownOther,
       .utf8 = kShownAsNormal,
       .halfPage = kShownOther,
       .afterNoPage = nullptr},
      // The blog and the forum both fail: the board stays as it was, without a word.
      {.name = "AccountBoard",
       .simulatorSites = {"blog", "forum"},
       .hosts = {&SiteSettings::blog, &SiteSettings::forum},
       .prepare = Untouched,
       .act =
           [](TestWindow& window) {
             QCoro::waitFor(OnRefreshLabelPressed(window.form, *window.pages));
           },
       .kept = BoardState,
       .shown = BoardState,
       .noPage = kSilentlyKept,
       .tenfold = kShownAsNormal,
       .utf8 = kSilentlyKept,
       .halfPage = kSilentlyKept,
       .afterNoPage = nullptr},
      {.name = "UpdateCheck",
       .simulatorSites = {"update"},
       .hosts = {&SiteSettings::blog},
       .prepare = Untouched,
       .act = [](TestWindow& window) { QCoro::waitFor(window.pages->CheckForUpdate()); },
       .kept = Nothing,
       .shown = Nothing,
       .noPage = updateUnreadable,
       .tenfold = kShownAsNormal,
       .utf8 = updateUnreadable,
       .halfPage = updateUnreadable,
       .afterNoPage = nullptr},
  };
}

std::vector<Text> Texts(const std::vector<RecordedMessage>& messages) {
  std::vector<Text> texts;
  for (const RecordedMessage& message : messages) texts.push_back(message.text);
  return texts;
}

struct Case {
  std::size_t query;
  FaultRow fault;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << Queries()[c.query].name << " / " << c.fault.name;
}

class FaultMatrixTest : public ::testing::TestWithParam<Case> {
 protected:
  FaultMatrixTest() : simulator(sim::SimOptions{kFixtureDate, "15:30"}) {}

  void SetUp() override {
    ASSERT_GT(simulator.Start(), 0);
    sites = SiteSettings::AllAt(simulator.HostPort());
    faultSite = std::make_unique<FaultSite>(simulator.Port());
    savedBounds = CurrentHttpLimits();
  }
  void TearDown() override {
    SetHttpLimits(savedBounds);
    faultSite.reset();
    simulator.Stop();
  }

  struct Run {
    std::vector<Text> messages;
    FormState keptBefore;
    FormState keptAfter;
    FormState shown;
    int noticeMovesWhileWaiting = 0;
    milliseconds waited{0};
  };

  Run RunQuery(const QueryRow& query, const FaultRow* fault) {
    auto window = std::make_unique<TestWindow>(sites);
    window->MarkBoardLoaded();
    query.prepare(*window, simulator);
    window->dialogs.messages.clear();
    Run run;
    run.keptBefore = query.kept(*window);
    if (fault != nullptr) Spoil(query, *fault);
    window->noticeMoves.Reset();
    query.act(*window);
    run.noticeMovesWhileWaiting = window->noticeMoves.movesWhileWaiting;
    run.waited = window->noticeMoves.waited;
    run.messages = Texts(window->dialogs.messages);
    run.keptAfter = query.kept(*window);
    run.shown = query.shown(*window);
    if (fault != nullptr && query.afterNoPage && EndsWithoutPage(*fault)) {
      query.afterNoPage(window->form);
    }
    return run;
  }

  void Spoil(const QueryRow& query, const FaultRow& fault) {
    if (fault.fault == Fault::kDelayPastBound) SetHttpLimits(kShortClientBounds);
    if (fault.simulatorKind != nullptr) {
      const int delay = fault.fault == Fault::kShortDelay ? kShortDelayMs : kLongDelayMs;
      for (const char* site : query.simulatorSites) {
        ASSERT_TRUE(simulator.SetFault(site, fault.simulatorKind, delay)) << site;
      }
      return;
    }
    const Text host = fault.fault == Fault::kSiteDown ? "127.0.0.1:" + std::to_string(ClosedPort())
                                                      : faultSite->HostPort();
    faultSite->SetMisbehaviour(fault.misbehaviour);
    for (Text SiteSettings::*site : query.hosts) sites.*site = host;
  }

  static bool EndsWithoutPage(const FaultRow& fault) {
    switch (fault.fault) {
      case Fault::kShortDelay:
      case Fault::kTenfold:
      case Fault::kUtf8:
      case Fault::kResetMidBody:
        return false;
      default:
        return true;
    }
  }

  static Outcome ExpectedOutcome(const QueryRow& query, const FaultRow& fault) {
    switch (fault.fault) {
      case Fault::kShortDelay:
        return kShownAsNormal;
      case Fault::kTenfold:
        return query.tenfold;
      case Fault::kUtf8:
        return query.utf8;
      case Fault::kResetMidBody:
        return query.halfPage;
      default:
        return query.noPage;
    }
  }

  sim::SimServer simulator;
  SiteSettings sites;
  std::unique_ptr<FaultSite> faultSite;
  HttpLimits savedBounds;
};

TEST_P(FaultMatrixTest, EndsAsDesignedWithTheWindowAlive) {
  const QueryRow query = Queries()[GetParam().query];
  const FaultRow& fault = GetParam().fault;
  SCOPED_TRACE(std::string(query.name) + " / " + fault.name);

  const Run reference = RunQuery(query, nullptr);
  const Run spoilt = RunQuery(query, &fault);
  const Outcome expected = ExpectedOutcome(query, fault);

  EXPECT_EQ(spoilt.messages,
            expected.shows == Shows::kAsNormal ? reference.messages : expected.messages);

  switch (expected.shows) {
    case Shows::kKept:
      EXPECT_EQ(spoilt.keptAfter, spoilt.keptBefore);
      break;
    case Shows::kAsNormal:
      EXPECT_EQ(spoilt.shown, reference.shown);
      break;
    case Shows::kOther:
      EXPECT_NE(spoilt.shown, reference.shown);
      EXPECT_NE(spoilt.keptAfter, spoilt.keptBefore);
      break;
  }

  if (fault.simulatorKind == nullptr && fault.fault != Fault::kSiteDown) {
    EXPECT_GE(faultSite->Requests(), 1) << "the spoilt site was asked";
    EXPECT_LT(faultSite->Requests(), FaultSite::kRedirectsBeforeGivingUp)
        << "a redirect loop ends at the client's own bound";
  }
  // The notice timer ticks every 25 ms. A wait that handles no window event leaves the notice
  // still however long it lasts; one that does moves it dozens of times a second, so a single
  // move in a second's wait tells the two apart even on a machine loaded enough to stall the
  // process for half a second, as a shared test runner under AddressSanitizer has.
  if (fault.fault == Fault::kShortDelay || fault.fault == Fault::kDelayPastBound) {
    EXPECT_GE(spoilt.waited, milliseconds(kShortDelayMs)) << "the page was awaited";
  }
  if (spoilt.waited >= kWaitThatMustMoveTheNotice) {
    EXPECT_GE(spoilt.noticeMovesWhileWaiting, 1)
        << "the notice stood still for a wait of " << spoilt.waited.count() << " ms";
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  const std::size_t queries = Queries().size();
  for (std::size_t q = 0; q < queries; ++q) {
    for (const FaultRow& fault : kFaults) cases.push_back({q, fault});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(Queries()[info.param.query].name) + "_" + info.param.fault.name;
}

INSTANTIATE_TEST_SUITE_P(EveryQueryEveryFault, FaultMatrixTest, ::testing::ValuesIn(AllCases()),
                         CaseName);

}  // namespace
}  // namespace zembrin::testing
