// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: every control under its design name, built and bound from the window design
// table (components/WindowDesign.cpp), whose rows name these members.
// The window and every control live from construction to destruction; nothing is created or
// destroyed in between.
#pragma once

#include <memory>
#include <string_view>

#include "components/Controls.h"
#include "components/FormEvents.h"
#include "components/UserDialogs.h"

namespace zembrin {

struct ControlDesign;

class MainForm {
 public:
  MainForm();  // builds every control; the window is not shown
  ~MainForm();
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  // Message boxes and the browser go through here; tests install a recorder.
  UserDialogs& Dialogs() const { return *dialogs_; }
  void SetDialogs(UserDialogs* dialogs);  // nullptr restores the real dialogs

  // What the window's events run; until set, they run nothing.
  void SetEvents(FormEvents events);
  void Show();
  // True once the user has closed the window: nothing should be shown to the user any more.
  bool Closed() const;

  WindowControl 窗口;

  // On the window.
  LabelControl 标签_股名显示;
  LabelControl 标签_代码显示;
  LabelControl 标签_现涨幅;
  LabelControl 标签_现价显示;
  LabelControl 标签_现价;
  LabelControl 标签_涨跌显示;
  LabelControl 标签_涨跌;
  RadioControl 单选框_历史;
  RadioControl 单选框_实时;
  EditControl 编辑框_股票代码;
  ComboControl 组合框1;
  ButtonControl 按钮_查询;
  LabelControl 标签_软件更新;
  LabelControl 标签_横线1;
  LabelControl 标签_左竖;
  LabelControl 标签_右竖;
  Control 外形框_滚动通告;
  HyperTextControl 简单超文本框_通告;
  Control 图形按钮_模拟;
  LabelControl 标签_软件使用;
  TabControl 高级选择夹1;
  LabelControl 标签_通道显示;
  LabelControl 标签_运行时间;
  LabelControl 标签_行情站号;
  LabelControl 标签_版权信息;
  LabelControl 标签_数据源;

  // Page 0: capital flow.
  Control 外形框_资金;
  GridControl 高级表格;

  // Page 1: sector flow.
  Control 外形框_板块;
  GridControl 高级表格_板块;
  ComboControl 组合框_板块类别;  // live source only
  ComboControl 组合框_板块周期;  // live source only

  // Page 2: stock clinic.
  Control 外形框_门诊;
  GridControl 高级表格_个股门诊;

  // Page 3: holder classes.
  BarChartControl 柱状图控件_明细;
  LabelControl 标签_明细;
  LabelControl 标签_明细日期;
  LabelControl 标签_百分率;
  LabelControl 标签_增减;
  LabelControl 标签_增减1;
  LabelControl 标签_增减2;
  LabelControl 标签_增减3;
  LabelControl 标签_增减4;
  LabelControl 标签_增减5;
  LabelControl 标签_增减6;
  LabelControl 标签_帐户类名;

  // Page 4: retail holder trend.
  LabelControl 标签_帐号;
  LabelControl 标签_横3;
  Control 外形框_帐号;
  GridControl 高级表格_帐号;
  LabelControl 透明标签_明细5;
  LabelControl 透明标签_明细4;
  LabelControl 透明标签_明细3;
  LabelControl 透明标签_明细2;
  LabelControl 透明标签_明细1;
  LabelControl 标签_帐户增减;

  // Page 5: net-flow trend.
  LabelControl 标签_净流趋势提示;
  LabelControl 标签_更新时间;
  LabelControl 标签_净流显示;
  LabelControl 标签1;
  LabelControl 标签2;
  LabelControl 标签3;
  LabelControl 标签4;
  LabelControl 标签5;
  LabelControl 标签6;
  Control 外形框_画线;
  GridControl 高级表格_净流;
  LabelControl 标签_横2;
  LabelControl 透明标签_最高;
  LabelControl 透明标签_中线;
  LabelControl 透明标签_最低;
  LabelControl 标签_成本显示1;
  LabelControl 标签_成本显示2;

  // Page 6: simulated trading account.
  LabelControl 标签_启动资金;
  LabelControl 标签_帐户备用;
  LabelControl 标签_刷新信息;
  LabelControl 标签_帐户资金;
  LabelControl 标签_市值;
  LabelControl 标签_盈亏额;
  LabelControl 标签_盈亏比;
  LabelControl 标签_余额;
  LabelControl 标签_交易横;
  Control 外形框_交易;
  GridControl 高级表格_交易;
  TimerControl 时钟1;

 private:
  struct Widgets;
  Control& BuildControl(const ControlDesign& row);
  void BindWindowAndTimer();
  void ConnectEvents();

  std::unique_ptr<Widgets> widgets_;  // owns the Qt objects behind the adapters
  std::unique_ptr<UserDialogs> realDialogs_;
  UserDialogs* dialogs_ = nullptr;
};

}  // namespace zembrin
