// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator the window starts for the classic source: when, where, never over a site the
// user set or a listener already there, and the line that says the figures are simulated.
#include <gtest/gtest.h>

#include <QLabel>
#include <QString>

#include <map>
#include <optional>
#include <string>

#include "components/MainForm.h"
#include "components/WindowDesign.h"
#include "shell/BundledSimulator.h"
#include "sim/SimServer.h"
#include "text/Gbk.h"
#include "web/HttpRequest.h"

namespace zembrin {
namespace {

const char* const kVariables[] = {"ZEMBRIN_SITE_A",  "ZEMBRIN_SITE_B",  "ZEMBRIN_SITE_C",
                                  "ZEMBRIN_QUOTE_1", "ZEMBRIN_QUOTE_2", "ZEMBRIN_BLOG",
                                  "ZEMBRIN_FORUM"};

// Every site variable set to `value`, then `changes` on top (an empty text: unset).
VariableLookup Environment(const std::string& value, std::map<std::string, std::string> changes) {
  std::map<std::string, std::string> set;
  for (const char* variable : kVariables) set[variable] = value;
  for (const auto& [variable, changed] : changes) set[variable] = changed;
  return [set](const char* name) -> std::optional<std::string> {
    const auto found = set.find(name);
    if (found == set.end() || found->second.empty()) return std::nullopt;
    return found->second;
  };
}

TEST(BundledSimulator, StartsOnlyForASiteLeftAtTheDefault) {
  const struct {
    const char* name;
    VariableLookup lookup;
    bool wanted;
  } rows[] = {
      {"nothing set", Environment("", {}), true},
      {"every site moved", Environment("quotes.example:80", {}), false},
      {"every site moved but the forum", Environment("quotes.example:80", {{"ZEMBRIN_FORUM", ""}}),
       true},
      {"one value refused, that site stays at the default",
       Environment("quotes.example:80", {{"ZEMBRIN_SITE_B", "host:abc"}}), true},
      {"the user names the default address himself", Environment("127.0.0.1:8650", {}), false},
      {"no environment at all", VariableLookup{}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadsDefaultSite(row.lookup), row.wanted);
  }
}

int FreePort() {
  sim::SimServer probe;
  const int port = probe.Start(0);
  probe.Stop();
  return port;
}

bool Answers(int port) {
  Request request;
  request.url = "http://127.0.0.1:" + std::to_string(port) + "/history/600000/5/1.html";
  const Reply reply = HttpRequest(request);
  return reply.error == FetchError::kNone && reply.status == 200 && !reply.body.empty();
}

TEST(BundledSimulator, ServesTheDefaultAddressOnlyWhenNothingElseDoes) {
  const int port = FreePort();
  ASSERT_GT(port, 0);
  {
    BundledSimulator unwanted(false, "127.0.0.1", port);
    EXPECT_FALSE(unwanted.Ensure());
    EXPECT_FALSE(Answers(port));
  }
  {
    BundledSimulator bundled(true, "127.0.0.1", port);
    EXPECT_TRUE(bundled.Ensure());
    EXPECT_TRUE(bundled.Ensure());  // once is enough: the same simulator goes on serving
    EXPECT_TRUE(bundled.Serving());
    EXPECT_TRUE(Answers(port));

    // A second window finds the first one's simulator there and leaves it be.
    BundledSimulator second(true, "127.0.0.1", port);
    EXPECT_FALSE(second.Ensure());
    EXPECT_FALSE(second.Serving());
    EXPECT_TRUE(Answers(port));
  }
  // Stopped with the window's process: nothing is left listening.
  EXPECT_FALSE(Answers(port));
}

QRect InWindow(QWidget* widget, QWidget* window) {
  return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

TEST(BundledSimulator, TheSignCoversNoDesignedControl) {
  MainForm form;
  EXPECT_EQ(SimulatedSign(form).Widget(), nullptr);
  ShowSimulatedSign(form, false);
  EXPECT_EQ(SimulatedSign(form).Widget(), nullptr);  // never shown, never made

  const Text status = form.标签_通道显示.Caption();
  const Text source = form.标签_数据源.Caption();
  ShowSimulatedSign(form, true);
  const LabelControl sign = SimulatedSign(form);
  ASSERT_NE(sign.Widget(), nullptr);
  EXPECT_TRUE(sign.Visible());
  EXPECT_EQ(sign.Caption(), SimulatedDataCaption());
  EXPECT_EQ(form.标签_通道显示.Caption(), status);
  EXPECT_EQ(form.标签_数据源.Caption(), source);

  QWidget* window = form.窗口.Widget();
  const QRect signRect = InWindow(sign.Widget(), window);
  EXPECT_TRUE(window->rect().contains(signRect));
  for (const ControlDesign& row : ControlDesigns()) {
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(row.name.data()),
                                           static_cast<qsizetype>(row.name.size()));
    QWidget* control = window->findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name.toStdString();
    if (control->parentWidget() != window) continue;  // its frame or the page control is checked
    EXPECT_FALSE(signRect.intersects(InWindow(control, window))) << name.toStdString();
  }
  // The sign's own text fits the band it has.
  EXPECT_LE(sign.Widget()->sizeHint().width(), signRect.width());

  ShowSimulatedSign(form, false);
  EXPECT_FALSE(SimulatedSign(form).Visible());
}

}  // namespace
}  // namespace zembrin
