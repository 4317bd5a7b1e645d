// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BundledSimulator.h"

#include <QLabel>
#include <QPalette>
#include <QString>

#include "sim/SimServer.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// The data sites' variables (README, "Data sites").
constexpr const char* kSiteVariables[] = {"ZEMBRIN_SITE_A",  "ZEMBRIN_SITE_B",  "ZEMBRIN_SITE_C",
                                          "ZEMBRIN_QUOTE_1", "ZEMBRIN_QUOTE_2", "ZEMBRIN_BLOG",
                                          "ZEMBRIN_FORUM"};

// Under the status row (349-367) of a 400-pixel window, from the status line's left edge.
constexpr int kSignLeft = 17;
constexpr int kSignTop = 374;
constexpr int kSignWidth = 420;
constexpr int kSignHeight = 16;
constexpr Colour kSignColour = 0x40A0FF;  // amber, 0x00BBGGRR

QString SignName() {
  return QStringLiteral("标签_模拟数据");
}

}  // namespace

bool ReadsDefaultSite(const VariableLookup& lookup) {
  for (const char* variable : kSiteVariables) {
    const std::optional<std::string> value = lookup ? lookup(variable) : std::nullopt;
    if (!value || value->empty() || !ParseHostSetting(*value)) return true;
  }
  return false;
}

BundledSimulator::BundledSimulator(bool wanted, std::string host, int port)
    : wanted_(wanted), host_(std::move(host)), port_(port) {}

BundledSimulator::~BundledSimulator() = default;

bool BundledSimulator::Ensure() {
  if (server_ || !wanted_) return Serving();
  auto server = std::make_unique<sim::SimServer>();
  // The port is bound without sharing: a listener already there makes the start fail, and
  // whatever listens keeps answering.
  if (server->Start(port_, host_) < 0) return false;
  server_ = std::move(server);
  return true;
}

const Text& SimulatedDataCaption() {
  return Gbk(u8"模拟数据: 经典数据站由本程序内置的模拟器提供");
}

LabelControl SimulatedSign(MainForm& form) {
  QWidget* window = form.窗口.Widget();
  return LabelControl(window != nullptr ? window->findChild<QLabel*>(SignName()) : nullptr);
}

void ShowSimulatedSign(MainForm& form, bool shown) {
  QWidget* window = form.窗口.Widget();
  if (window == nullptr || form.Closed()) return;
  LabelControl sign = SimulatedSign(form);
  if (sign.Widget() == nullptr) {
    if (!shown) return;
    auto* label = new QLabel(window);
    label->setObjectName(SignName());
    label->setAccessibleDescription(SignName());
    label->setGeometry(kSignLeft, kSignTop, kSignWidth, kSignHeight);
    sign = LabelControl(label);
    sign.SetCaption(SimulatedDataCaption());
    sign.SetTextColour(kSignColour);
    label->setAccessibleName(label->text());
  }
  sign.SetVisible(shown);
}

}  // namespace zembrin
