// SPDX-License-Identifier: GPL-3.0-or-later
// What a workspace page that only the live services can answer shows while the classic source
// is chosen: a line saying so and a button that switches the main window's source. The page puts
// it above its own controls and shows it, or not, as the source changes.
#pragma once

#include <QWidget>
#include <functional>
#include <string_view>

class QPushButton;

namespace zembrin {

inline constexpr std::u8string_view kLiveSourceNeeded =
    u8"此页需要实时数据源: 经典数据源没有这些数据。";
inline constexpr std::u8string_view kSwitchToLive = u8"切换到实时数据源";

class LiveSourceNeeded : public QWidget {
 public:
  // `switchToLive` is what the button does; it outlives the widget.
  LiveSourceNeeded(QWidget* parent, std::function<void()> switchToLive);

  QPushButton* Button() const { return button_; }

 private:
  QPushButton* button_;
};

}  // namespace zembrin
