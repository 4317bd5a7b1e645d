// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as data: one row per control, naming the MainForm member it binds to, from
// which the form builds every widget and binds every adapter. Within one container, later rows
// lie above earlier ones.
#pragma once

#include <span>
#include <string_view>

#include "components/Controls.h"

class QWidget;

namespace zembrin {

class MainForm;

enum class ControlKind {
  kLabel,
  kTransparentLabel,  // drawn without a background over what lies beneath
  kLineLabel,         // a rule: a label one pixel high or wide, all background
  kShadedLabel,       // a label on a shaded background
  kFrame,             // an outlined container that clips its children
  kEdit,
  kCombo,
  kRadio,
  kButton,
  kImageButton,
  kTabs,
  kHyperText,
  kBarChart,
  kGrid,
};

enum class FontFace { kDefault, kKai, kSong };

struct DesignFont {
  FontFace face = FontFace::kDefault;
  int pixelHeight = 12;
  bool bold = false;
};

struct DesignRect {
  int left, top, width, height;
};

inline constexpr Colour kNoColour = 0xFFFFFFFFu;
inline constexpr Colour kBlack = 0x000000u;

// Which member of the form a row binds to, and the kinds its adapter can drive. Made by Bind.
struct ControlBinding {
  Control& (*bind)(MainForm& form, QWidget* widget);  // gives the member its widget
  unsigned kinds;                                     // bit (1 << kind) per kind it can drive
};

struct ControlDesign {
  std::u8string_view name;
  ControlBinding member;
  ControlKind kind;
  std::u8string_view container;  // a frame's name; empty: the window or the page below
  int page;                      // page of the tab control, -1 when not on it
  DesignRect rect;               // relative to the container
  std::u8string_view caption;
  Colour text;  // kNoColour: the kind's own
  Colour back;  // background; for frames the line colour; kNoColour: none
  DesignFont font;
  TextAlign align;
  std::u8string_view tag;
};

struct WindowDesignHead {
  std::u8string_view caption;
  std::u8string_view tag;
  DesignRect rect;
  Colour back;
};

struct GridDesign {
  std::u8string_view name;
  int rowHeight;
  int columnWidth;
  int rows;
  int columns;
  Colour line;
  Colour text;
};

struct ComboItemDesign {
  std::u8string_view text;
  int value;
};

struct TabPageDesign {
  std::u8string_view caption;
  std::u8string_view toolTip;
  bool visibleAtStart;
};

struct TimerDesign {
  std::u8string_view name;
  int periodMs;
};

const WindowDesignHead& MainWindowDesign();
std::span<const ControlDesign> ControlDesigns();
std::span<const ComboItemDesign> DayRangeItems();  // the items of 组合框1
int DayRangeItemAtStart();
std::span<const TabPageDesign> TabPageDesigns();  // the pages of 高级选择夹1
// The board choice of the live sector page: the kinds of board (组合框_板块类别) and the days
// (组合框_板块周期), each value the index of its item.
std::span<const ComboItemDesign> BoardKindItems();
std::span<const ComboItemDesign> BoardPeriodItems();
// The items a combo box is built with, and the one selected at start.
std::span<const ComboItemDesign> ComboItemsOf(std::u8string_view name);
int ComboItemAtStart(std::u8string_view name);
// Controls that only one source shows: built hidden, so the classic window stays as designed.
bool HiddenAtStart(std::u8string_view name);
DesignFont TabCaptionFont();
TimerDesign NoticeTimerDesign();
std::u8string_view NoticeStyleSheet();

// nullptr when the design has no control of that name.
const ControlDesign* FindControlDesign(std::u8string_view name);
const GridDesign* FindGridDesign(std::u8string_view name);

}  // namespace zembrin
