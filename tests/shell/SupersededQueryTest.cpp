// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of query, from either source, when a newer query of its kind starts before its
// answer is in: the older one writes nothing and says nothing. Each row first runs the query to
// its end, so that the row is known to show something when it is not superseded.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

#include "components/MainForm.h"
#include "drawing/CurvePainter.h"
#include "shell/Handlers.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "sources/LiveFetch.h"
#include "tests/faults/FormState.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"

namespace zembrin {
namespace {

// One case to run: the source it is switched to, the WindowActions member that starts the query,
// the kind a newer query marks as started, and the code typed before it.
struct Row {
  const char* name;
  DataSource source;
  // Called as (pages.*entry)(); each call starts a new query of the row's kind.
  QCoro::Task<> (WindowActions::*entry)();
  QueryKind kind;
  const char* code;  // one with no data says so, which a stale answer must not
};

// Every kind appears with the classic source; the account board and the update check appear only
// with it.
const Row kRows[] = {
    {"classic flow", DataSource::kClassic, &WindowActions::QueryCapitalFlow,
     QueryKind::kCapitalFlow, "999999"},
    {"classic sector", DataSource::kClassic, &WindowActions::QuerySectorFlow,
     QueryKind::kSectorFlow, "600000"},
    {"classic clinic", DataSource::kClassic, &WindowActions::QueryStockClinic,
     QueryKind::kStockClinic, "999999"},
    {"classic holders", DataSource::kClassic, &WindowActions::QueryHolderDetail,
     QueryKind::kHolderDetail, "999999"},
    {"classic retail trend", DataSource::kClassic, &WindowActions::QueryRetailTrend,
     QueryKind::kRetailTrend, "999999"},
    {"account board", DataSource::kClassic, &WindowActions::LoadAccountBoard,
     QueryKind::kAccountBoard, "600000"},
    {"update check", DataSource::kClassic, &WindowActions::CheckForUpdate, QueryKind::kUpdateCheck,
     "600000"},
    {"live flow", DataSource::kLive, &WindowActions::QueryCapitalFlow, QueryKind::kCapitalFlow,
     "600001"},
    {"live sector", DataSource::kLive, &WindowActions::QuerySectorFlow, QueryKind::kSectorFlow,
     "600000"},
    {"live clinic", DataSource::kLive, &WindowActions::QueryStockClinic, QueryKind::kStockClinic,
     "600001"},
    {"live holders", DataSource::kLive, &WindowActions::QueryHolderDetail, QueryKind::kHolderDetail,
     "600001"},
    {"live retail trend", DataSource::kLive, &WindowActions::QueryRetailTrend,
     QueryKind::kRetailTrend, "600001"},
};

class SupersededQuery : public testing::FormWithSimulator {
 protected:
  // The fetcher is built only after the base SetUp, because it needs the simulator's host and
  // port.
  void SetUp() override {
    FormWithSimulator::SetUp();
    InitCurveState();
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(now));
    form.单选框_历史.SetSelected(true);
    form.组合框1.SetCurrentSelection(1);
  }
  // Frees the curve state before the base teardown, the reverse of SetUp.
  void TearDown() override {
    FreeCurveState();
    FormWithSimulator::TearDown();
  }

  // Snapshots, under fixed names, the grids, labels, detail bars and notice, so that two snapshots
  // compare whether a query changed the window.
  testing::FormState Shown() {
    testing::FormState shown;
    for (const auto& [name, grid] : {std::pair{"flow", &form.高级表格},
                                     {"trend", &form.高级表格_净流},
                                     {"sector", &form.高级表格_板块},
                                     {"clinic", &form.高级表格_个股门诊},
                                     {"retail", &form.高级表格_帐号}}) {
      testing::AddGrid(shown, name, *grid);
    }
    for (const auto& [name, label] : {std::pair{"name", &form.标签_股名显示},
                                      {"code", &form.标签_代码显示},
                                      {"status", &form.标签_通道显示},
                                      {"holders date", &form.标签_明细日期}}) {
      testing::AddLabel(shown, name, *label);
    }
    testing::AddBars(shown, form.柱状图控件_明细, true);
    shown["notice"] = form.简单超文本框_通告.Content();
    return shown;
  }

  LiveMillis now = 0;
  // Optional because it can only be built in SetUp, once the simulator's port is known.
  std::optional<LiveFetcher> fetcher;
};

TEST_F(SupersededQuery, AnOlderQueryWritesNothingAndSaysNothing) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // A fresh state and pages for each row, so no query started by an earlier row counts as newer.
    QueryState rowState;
    SourceSwitch source(row.source, nullptr);
    WindowPages pages(form, rowState, source, sites, *fetcher);
    TypeCode(row.code);

    const testing::FormState before = Shown();
    // Running the query to its end first is the control: a message or a changed window shows the
    // row can show something, so an unchanged window later means the older query stayed silent,
    // not that it had nothing to say.
    QCoro::waitFor((pages.*row.entry)());
    ASSERT_TRUE(!dialogs.messages.empty() || Shown() != before)
        << "run to its end, the query shows something";

    // Makes the window differ from what the finished run left: a stale answer writing the same
    // content again would then change the snapshot.
    dialogs.messages.clear();
    form.高级表格.SetRowCount(2);
    form.简单超文本框_通告.SetContent("");
    const testing::FormState kept = Shown();
    // Started but not awaited, so its answer is still pending when the newer query starts.
    QCoro::Task<> older = (pages.*row.entry)();
    rowState.Start(row.kind);  // as a newer query of the kind does when it starts
    // Lets the older query run out; it must then be finished, with no message and the window as
    // kept.
    testing::SettleQueries();
    EXPECT_TRUE(older.isReady());
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
    const testing::FormState after = Shown();
    // Each key of the kept snapshot must read the same afterwards.
    for (const auto& [key, value] : kept) EXPECT_EQ(after.at(key), value) << key;
  }
}

}  // namespace
}  // namespace zembrin
