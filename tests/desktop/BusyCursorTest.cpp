// SPDX-License-Identifier: GPL-3.0-or-later
// The busy cursor while a query waits for its pages: shown from the first wait, kept through
// nested waits, gone once the last one ends, whether its page came or not.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <httplib.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "queries/CapitalFlow.h"
#include "shell/BusyCursor.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/WindowQueries.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

// What the application's override cursor is at a moment of the test.
std::string CursorNow() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  if (cursor == nullptr) return "none";
  return cursor->shape() == Qt::BusyCursor ? "busy" : "other";
}

class BusyCursorTest : public testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    form.单选框_历史.SetSelected(true);
  }
  void TearDown() override {
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
    FormWithSimulator::TearDown();
  }

  // Notes the cursor at the first event dispatched from now on: inside the next wait, which the
  // test makes slow, since a fetch whose answer is already there returns without a wait.
  void NoteCursorInsideTheWait(const char* when) {
    QTimer::singleShot(0, &timers,
                       [this, when] { seen.push_back(std::string(when) + ": " + CursorNow()); });
  }

  Text Url(const std::string& path) const { return "http://" + simulator.HostPort() + path; }

  std::vector<std::string> seen;
  // The context of the test's timers: one that has not fired by the end of its test is dropped
  // with the fixture, never run in a later test of the same process.
  QObject timers;
};

using Seen = std::vector<std::string>;

// A data site that answers every request late and with nothing: a failed fetch that waits.
class SlowEmptySite {
 public:
  Text HostPort() const { return server_.HostPort(); }

 private:
  testing::LoopbackServer server_{[](httplib::Server& server) {
    server.Get(".*", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      response.set_content("", "text/html");
    });
  }};
};

TEST_F(BusyCursorTest, AQueryShowsTheBusyCursorWhileItWaitsForASlowPage) {
  const BusyCursor busy;
  ASSERT_TRUE(simulator.SetFault("history", "delay", 400));
  TypeCode("600519");
  NoteCursorInsideTheWait("waiting");
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_EQ(seen, (Seen{"waiting: busy"}));
  EXPECT_EQ(CursorNow(), "none");
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"贵州茅台")) << "the query went on to the quote";
}

// Notes the cursor as each message box comes up.
class CursorAtMessages : public testing::RecordingDialogs {
 public:
  MessageAnswer ShowMessage(std::string_view text, std::string_view title,
                            MessageButtons buttons) override {
    cursors.push_back(CursorNow());
    return RecordingDialogs::ShowMessage(text, title, buttons);
  }
  std::vector<std::string> cursors;
};

TEST_F(BusyCursorTest, AQueryWhoseFetchFailsRemovesTheCursorBeforeItsMessage) {
  const BusyCursor busy;
  const SlowEmptySite failing;
  CursorAtMessages watching;
  form.SetDialogs(&watching);
  sites.siteA = failing.HostPort();
  TypeCode("600519");
  NoteCursorInsideTheWait("waiting");
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_EQ(seen, (Seen{"waiting: busy"}));
  EXPECT_EQ(CursorNow(), "none");
  form.SetDialogs(&dialogs);
  ASSERT_EQ(watching.messages.size(), 1U);
  EXPECT_EQ(watching.messages[0].text, Gbk(u8"数据链接失败,请稍后重试"));
  EXPECT_EQ(watching.cursors, (Seen{"none"}));
}

TEST_F(BusyCursorTest, FetchesThatFailAtOnceLeaveTheCursorToTheNextWait) {
  const BusyCursor busy;
  for (const char* kind : {"reset", "empty"}) {
    SCOPED_TRACE(kind);
    simulator.ClearFaults();
    ASSERT_TRUE(simulator.SetFault("history", kind));
    EXPECT_TRUE(QCoro::waitFor(FetchPage(Url("/history/600519/5/1.html"))).empty());
    EXPECT_EQ(CursorNow(), "none");
  }
  // Had a quick failure left its wait open, the cursor would stay after this one.
  ASSERT_TRUE(simulator.SetFault("history", "delay", 300, 1));
  NoteCursorInsideTheWait("next wait");
  EXPECT_FALSE(QCoro::waitFor(FetchPage(Url("/history/600519/5/1.html"))).empty());
  EXPECT_EQ(seen, (Seen{"next wait: busy"}));
  EXPECT_EQ(CursorNow(), "none");
}

TEST_F(BusyCursorTest, AFetchThatTimesOutRemovesTheCursor) {
  const BusyCursor busy;
  form.时钟1.Timer()->stop();  // its ticks are window events, which keep a wait from timing out
  ASSERT_TRUE(simulator.SetFault("history", "delay", 2500));
  FetchOptions options;
  options.timeoutSeconds = 1;
  NoteCursorInsideTheWait("waiting");
  EXPECT_TRUE(QCoro::waitFor(FetchPage(Url("/history/600519/5/1.html"), options)).empty());
  EXPECT_EQ(seen, (Seen{"waiting: busy"}));
  EXPECT_EQ(CursorNow(), "none");
}

TEST_F(BusyCursorTest, ANestedFetchKeepsTheCursorUntilTheOuterOneEnds) {
  const BusyCursor busy;
  ASSERT_TRUE(simulator.SetFault("history", "delay", 400, 1));
  ASSERT_TRUE(simulator.SetFault("board", "delay", 200, 1));
  QTimer::singleShot(0, &timers, [this] {
    seen.push_back("outer waiting: " + CursorNow());
    NoteCursorInsideTheWait("inner waiting");
    EXPECT_FALSE(QCoro::waitFor(FetchPage(Url("/board.html"))).empty());
    seen.push_back("inner done: " + CursorNow());
  });
  EXPECT_FALSE(QCoro::waitFor(FetchPage(Url("/history/600519/5/1.html"))).empty());
  seen.push_back("outer done: " + CursorNow());
  EXPECT_EQ(seen, (Seen{"outer waiting: busy", "inner waiting: busy", "inner done: busy",
                        "outer done: none"}));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one cursor set, one restored";
}

TEST_F(BusyCursorTest, TheCursorLeavesWithTheBusyCursorObject) {
  auto busy = std::make_unique<BusyCursor>();
  ASSERT_TRUE(simulator.SetFault("history", "delay", 300, 1));
  QTimer::singleShot(0, &timers, [this, &busy] {
    seen.push_back("waiting: " + CursorNow());
    busy.reset();
    seen.push_back("removed: " + CursorNow());
  });
  QCoro::waitFor(FetchPage(Url("/history/600519/5/1.html")));
  EXPECT_EQ(seen, (Seen{"waiting: busy", "removed: none"}));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the late end restored nothing more";

  ASSERT_TRUE(simulator.SetFault("history", "delay", 300, 1));
  NoteCursorInsideTheWait("after removal");
  QCoro::waitFor(FetchPage(Url("/history/600519/5/1.html")));
  EXPECT_EQ(seen.back(), "after removal: none");
}

}  // namespace
}  // namespace zembrin
