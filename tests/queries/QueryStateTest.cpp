// SPDX-License-Identifier: GPL-3.0-or-later
// A query that waits for a slow page while the user starts another: the newest query of a kind
// is what the window shows, whatever order the answers arrive in, and queries of other kinds
// are not held up or dropped by it.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

#include "queries/CapitalFlow.h"
#include "queries/HolderDetail.h"
#include "queries/StockClinic.h"
#include "tests/support/FormFixture.h"
#include "tests/support/WindowQueries.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

constexpr int kSlowMs = 600;
// A page so slow that waiting it out would be plain: the older query must drop it instead.
constexpr int kForeverMs = 60'000;
constexpr int kNestedAfterMs = 100;  // the nested query starts while the slow page is on its way

// What the flow and clinic pages show, to compare a run with a run of the newest query alone.
struct Shown {
  std::vector<Text> cells;
  Text codeCaption;
  Text name;
  bool operator==(const Shown&) const = default;
};

class NewestWins : public testing::FormWithSimulator {
 protected:
  Shown Snapshot() const {
    Shown shown{{}, form.标签_代码显示.Caption(), form.标签_股名显示.Caption()};
    for (const GridControl* grid : {&form.高级表格, &form.高级表格_个股门诊}) {
      for (int row = 0; row < grid->RowCount(); ++row) {
        for (int column = 0; column < grid->ColumnCount(); ++column) {
          shown.cells.push_back(grid->CellText(row, column));
        }
      }
    }
    return shown;
  }

  // Runs `outer` with `site` answering slowly once, and `inner` from the event loop while the
  // outer query waits for that answer.
  void RunNested(const char* site, const std::function<void()>& outer,
                 const std::function<void()>& inner, int slowMs = kSlowMs) {
    ASSERT_TRUE(simulator.SetFault(site, "delay", slowMs, 1));
    bool innerRan = false;
    const QObject timers;  // a timer that has not fired goes with these locals, unrun
    QTimer::singleShot(kNestedAfterMs, &timers, [&] {
      inner();
      innerRan = true;
    });
    outer();
    EXPECT_TRUE(innerRan) << "the nested query ran while the outer one waited";
  }

  // A flow query for `code`, as typed in the code box.
  std::function<void()> FlowQuery(const char* code) {
    return [this, code] {
      TypeCode(code);
      QCoro::waitFor(QueryCapitalFlow(form, state, sites));
    };
  }

  void SetUp() override {
    FormWithSimulator::SetUp();
    form.单选框_历史.SetSelected(true);
    form.组合框1.SetCurrentSelection(1);
  }
};

TEST_F(NewestWins, AnOlderFlowQueryAnsweringLateChangesNothingAndSaysNothing) {
  // The older query asks for a code the site has no data for: late, it would say so.
  RunNested("history", FlowQuery("999999"), FlowQuery("600000"));
  EXPECT_TRUE(dialogs.messages.empty());
  const Shown nested = Snapshot();
  const FlowResult flow = state.flow;
  EXPECT_EQ(nested.codeCaption, "(600000)");
  EXPECT_EQ(nested.name, Gbk(u8"浦发银行"));

  QCoro::waitFor(
      QueryCapitalFlow(form, state, sites));  // the newest query alone, on the same window
  EXPECT_EQ(Snapshot(), nested);
  EXPECT_EQ(state.flow.rowMatches, flow.rowMatches);
  EXPECT_EQ(state.trend.columns, flow.rowMatches - 1);
}

TEST_F(NewestWins, AnOlderQuerysTransferIsDroppedNotWaitedOut) {
  const auto started = std::chrono::steady_clock::now();
  RunNested("history", FlowQuery("000001"), FlowQuery("600000"), kForeverMs);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kForeverMs / 4));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.标签_代码显示.Caption(), "(600000)");
}

TEST_F(NewestWins, AnOlderQuoteAnsweringLateLeavesTheNewerQuote) {
  // The flow page comes at once; the quote of the older query is the slow answer.
  RunNested("quote1", FlowQuery("000001"), FlowQuery("600000"));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"浦发银行"));
  EXPECT_EQ(state.quote.name, Gbk(u8"浦发银行"));
  EXPECT_EQ(form.标签_代码显示.Caption(), "(600000)");
}

TEST_F(NewestWins, QueriesOfDifferentKindsBothComplete) {
  RunNested(
      "clinic",
      [&] {
        TypeCode("600000");
        QCoro::waitFor(QueryStockClinic(form, state, sites));
      },
      [&] { QCoro::waitFor(QueryCapitalFlow(form, state, sites)); });
  EXPECT_TRUE(dialogs.messages.empty());
  const Shown both = Snapshot();
  EXPECT_GE(state.flow.rowMatches, 2) << "the flow query completed";
  EXPECT_NE(state.clinicCosts[0], "") << "the clinic query completed after it";

  MainForm alone;
  QueryState aloneState;
  alone.SetDialogs(&dialogs);
  alone.单选框_历史.SetSelected(true);
  alone.组合框1.SetCurrentSelection(1);
  alone.编辑框_股票代码.SetContent("600000");
  QCoro::waitFor(QueryCapitalFlow(alone, aloneState, sites));
  QCoro::waitFor(QueryStockClinic(alone, aloneState, sites));
  alone.SetDialogs(nullptr);
  EXPECT_EQ(aloneState.clinicCosts, state.clinicCosts);
  EXPECT_EQ(alone.高级表格.CellText(1, 9), form.高级表格.CellText(1, 9));
  EXPECT_EQ(both.name, alone.标签_股名显示.Caption());
}

TEST_F(NewestWins, AnOlderHolderQueryAnsweringLateLeavesTheNewerPage) {
  RunNested(
      "holders",
      [&] {
        TypeCode("999999");
        QCoro::waitFor(QueryHolderDetail(form, state, sites));
      },
      [&] {
        TypeCode("600000");
        QCoro::waitFor(QueryHolderDetail(form, state, sites));
      });
  EXPECT_TRUE(dialogs.messages.empty());
  const Text date = form.标签_明细日期.Caption();
  QCoro::waitFor(QueryHolderDetail(form, state, sites));
  EXPECT_EQ(form.标签_明细日期.Caption(), date) << "the newer page stayed";
}

}  // namespace
}  // namespace zembrin
