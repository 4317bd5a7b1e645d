// SPDX-License-Identifier: GPL-3.0-or-later
// The price-and-flow page of the workspace, bound: the chart of the stock the main window shows
// (it follows each query the main window starts), its day range and today's minutes, the label
// of the day under the crosshair, and the chart's CSV and picture. Under the classic source it
// says that it needs the live source and offers the switch.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "components/MainForm.h"
#include "shell/WindowActions.h"
#include "text/Text.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace zembrin {

class KlineChartWidget;
class LiveSourceNeeded;
class QueryFollowers;
class Settings;
class SourceSwitch;

inline constexpr std::u8string_view kKlinePageCaption = u8"K线资金";

class KlinePage {
 public:
  // Builds on `page`, which owns the controls. Everything handed in outlives the page; the
  // chart reads the source `source` serves, as each fetch starts, and only the live one has
  // charts. It shows the code of each query the main window's query button starts, as
  // `followers` tell it. `now` (unix seconds, the system clock when empty) says whether the
  // market trades, for the minutes' refresh.
  KlinePage(QWidget* page, MainForm& form, QueryFollowers& followers, WindowActions& actions,
            SourceSwitch& source, Settings* settings, std::function<long long()> now = {});
  ~KlinePage();
  KlinePage(const KlinePage&) = delete;
  KlinePage& operator=(const KlinePage&) = delete;

  // The stock the page shows, or is about to: the code of the main window's last query.
  const Text& Code() const;
  KlineChartWidget& Chart();
  QComboBox* DayChoice() const;         // 组合框_K线天数
  QComboBox* AdjustChoice() const;      // 组合框_复权: 前复权 (the default) or 不复权
  QRadioButton* DaysChoice() const;     // 单选框_日K
  QRadioButton* MinutesChoice() const;  // 单选框_分时
  QLabel* Info() const;                 // 标签_K线信息
  LiveSourceNeeded* Notice() const;

  // What the page is made of; shared with a fetch under way, which may outlive the page.
  struct Parts;

 private:
  std::shared_ptr<Parts> parts_;
};

}  // namespace zembrin
