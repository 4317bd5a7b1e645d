// SPDX-License-Identifier: GPL-3.0-or-later
// The events of the main window that have handlers, as plain callbacks: the form raises them,
// the shell decides what they run.
#pragma once

#include <functional>

namespace zembrin {

class GridControl;

struct FormEvents {
  std::function<void()> closing;                 // the window is about to go away
  std::function<void()> noticeTick;              // 时钟1
  std::function<void()> historyClicked;          // 单选框_历史
  std::function<void()> realtimeClicked;         // 单选框_实时
  std::function<void(int keyCode)> codeKeyDown;  // 编辑框_股票代码; Enter (either key) is 13
  std::function<void()> queryClicked;            // 按钮_查询
  std::function<void()> tabPageChanged;          // 高级选择夹1, by the user
  std::function<void(GridControl& grid)> gridMouseMove;  // 高级表格, 高级表格_板块
  std::function<void()> refreshPressed;                  // 标签_刷新信息, left button
  std::function<void()> updatePressed;                   // 标签_软件更新, left button
  std::function<void()> simulateClicked;                 // 图形按钮_模拟
  std::function<void()> sourcePressed;                   // 标签_数据源, left button
  std::function<void()> boardChoiceChanged;  // 组合框_板块类别, 组合框_板块周期, by the user
};

// The key code that the code box reports for the Enter keys.
inline constexpr int kEnterKeyCode = 13;

}  // namespace zembrin
