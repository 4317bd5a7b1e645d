// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/WindowDesign.h"

#include <array>
#include <type_traits>

#include "components/MainForm.h"
#include "zembrin/Version.h"

namespace zembrin {
namespace {

// Each kind sets the bit at its enum value, so a kind with value 3 adds 0b1000, and kinds 0 and 3
// together give 0b1001. Enum values must stay below the bit width of unsigned.
constexpr unsigned KindBits(std::initializer_list<ControlKind> kinds) {
  unsigned bits = 0;
  for (const ControlKind kind : kinds) bits |= 1U << static_cast<unsigned>(kind);
  return bits;
}

// The kinds of widget each adapter type can drive; a row whose member cannot drive its kind
// does not compile.
template <typename Adapter>
constexpr unsigned kKindsOf = 0;
// Adapter types without a specialization keep the mask 0 and can drive no kind, so any row that
// binds one fails the table check. Plain Control drives only frames and image buttons.
template <>
constexpr unsigned kKindsOf<Control> = KindBits({ControlKind::kFrame, ControlKind::kImageButton});
// All four label kinds go through LabelControl; they differ only in the widget MakeWidget builds.
template <>
constexpr unsigned kKindsOf<LabelControl> = KindBits({ControlKind::kLabel,
                                                      ControlKind::kTransparentLabel,
                                                      ControlKind::kLineLabel,
                                                      ControlKind::kShadedLabel});
template <>
constexpr unsigned kKindsOf<EditControl> = KindBits({ControlKind::kEdit});
template <>
constexpr unsigned kKindsOf<ComboControl> = KindBits({ControlKind::kCombo});
template <>
constexpr unsigned kKindsOf<RadioControl> = KindBits({ControlKind::kRadio});
template <>
constexpr unsigned kKindsOf<ButtonControl> = KindBits({ControlKind::kButton});
template <>
constexpr unsigned kKindsOf<TabControl> = KindBits({ControlKind::kTabs});
template <>
constexpr unsigned kKindsOf<HyperTextControl> = KindBits({ControlKind::kHyperText});
template <>
constexpr unsigned kKindsOf<BarChartControl> = KindBits({ControlKind::kBarChart});
template <>
constexpr unsigned kKindsOf<GridControl> = KindBits({ControlKind::kGrid});

// Templated on the member pointer, so each member gets its own function with no stored state. It
// overwrites the member with a new adapter of the member's own type wrapping the widget, and
// returns it as the Control base.
template <auto kMember>
Control& BindMember(MainForm& form, QWidget* widget) {
  // form.*kMember names the member itself, so the assignment below changes the form's member.
  auto& control = form.*kMember;
  control = std::remove_reference_t<decltype(control)>(widget);
  return control;
}

// The type of form.*kMember is a reference, so remove_cvref_t gives the adapter type whose mask
// the row is checked against.
template <auto kMember>
constexpr ControlBinding Bind{
    &BindMember<kMember>,
    kKindsOf<std::remove_cvref_t<decltype(std::declval<MainForm&>().*kMember)>>};

// "V1.26" from project() inside the window's captions, joined once at compile time.
template <const std::u8string_view&... kParts>
struct Joined {
  // Runs once at compile time. The array holds exactly the summed lengths with no terminator, and
  // is filled one part after another.
  static constexpr auto kChars = [] {
    // A fold over the parts' sizes gives the length, and {} zero-fills the array before the copy.
    std::array<char8_t, (kParts.size() + ...)> chars{};
    std::size_t at = 0;
    for (const std::u8string_view part : {kParts...}) {
      for (const char8_t c : part) chars[at++] = c;
    }
    return chars;
  }();
  // A view of the static array, so it stays valid for the whole program.
  static constexpr std::u8string_view kText{kChars.data(), kChars.size()};
};

// Ends in a space so the version tag follows it with no other separator.
constexpr std::u8string_view kProgramName = u8"Zembrin ";
// Begins with two spaces, which separate it from the version tag in kCopyright.
constexpr std::u8string_view kAuthors = u8"  作者: Zembrin 开发组  2007.09-2007.10";
// The window's caption: the 8 characters of kProgramName followed by the version tag.
constexpr std::u8string_view kCaption = Joined<kProgramName, kVersionTagU8>::kText;
// The caption of 标签_版权信息: the same text as kCaption followed by kAuthors.
constexpr std::u8string_view kCopyright = Joined<kProgramName, kVersionTagU8, kAuthors>::kText;

using K = ControlKind;
// One-letter aliases keep each table row on a single line.
constexpr auto L = TextAlign::kLeft;
constexpr auto C = TextAlign::kCentre;
constexpr Colour kRule = 0x000080;  // the dark red of every rule and frame line

// The default DesignFont, which most rows use.
constexpr DesignFont kDialog{};
constexpr DesignFont kKai24Bold{FontFace::kKai, 24, true};
constexpr DesignFont kSong16Bold{FontFace::kSong, 16, true};
constexpr DesignFont kSong12{FontFace::kSong, 12, false};
constexpr DesignFont kSong12Bold{FontFace::kSong, 12, true};

// The window sits at 50, 50 and measures 610 by 400 on black. The version tag is also the window's
// tag, which BindWindowAndTimer sets.
constexpr WindowDesignHead kWindow{kCaption, kVersionTagU8, {50, 50, 610, 400}, kBlack};

// Bottom to top within each container: the tab control lies under the rules, the notice frame
// and the simulate button that overlap its tab strip.
// clang-format off
constexpr std::array kControls = std::to_array<ControlDesign>({
    // The window.
    {u8"高级选择夹1", Bind<&MainForm::高级选择夹1>, K::kTabs, u8"", -1, {3, 62, 598, 286}, u8"", kNoColour, kBlack, kSong12Bold, L, u8""},
    {u8"标签_软件使用", Bind<&MainForm::标签_软件使用>, K::kLabel, u8"", -1, {530, 64, 64, 16}, u8"", 0x808080, kBlack, kDialog, L, u8""},
    {u8"标签_股名显示", Bind<&MainForm::标签_股名显示>, K::kLabel, u8"", -1, {16, 5, 101, 30}, u8"股票名称", 0x00FFFF, kBlack, kKai24Bold, C, u8""},
    {u8"标签_代码显示", Bind<&MainForm::标签_代码显示>, K::kLabel, u8"", -1, {31, 39, 70, 18}, u8"(000000)", 0xC0C0C0, kBlack, kSong16Bold, C, u8""},
    {u8"标签_现涨幅", Bind<&MainForm::标签_现涨幅>, K::kLabel, u8"", -1, {117, 14, 100, 34}, u8"- -", 0x00FFFF, kBlack, kKai24Bold, C, u8""},
    {u8"标签_现价显示", Bind<&MainForm::标签_现价显示>, K::kLabel, u8"", -1, {224, 10, 28, 20}, u8"现价", 0xC0C0C0, kBlack, kSong12, C, u8""},
    {u8"标签_现价", Bind<&MainForm::标签_现价>, K::kLabel, u8"", -1, {256, 10, 60, 20}, u8"- -", 0xFFFFFF, kBlack, kSong16Bold, C, u8""},
    {u8"标签_涨跌显示", Bind<&MainForm::标签_涨跌显示>, K::kLabel, u8"", -1, {224, 32, 28, 20}, u8"涨跌", 0xC0C0C0, kBlack, kSong12, C, u8""},
    {u8"标签_涨跌", Bind<&MainForm::标签_涨跌>, K::kLabel, u8"", -1, {256, 32, 60, 20}, u8"- -", 0x00FFFF, kBlack, kSong16Bold, C, u8""},
    {u8"单选框_历史", Bind<&MainForm::单选框_历史>, K::kRadio, u8"", -1, {371, 10, 68, 16}, u8"历史净流", 0xC0C0C0, kBlack, kDialog, L, u8""},
    {u8"单选框_实时", Bind<&MainForm::单选框_实时>, K::kRadio, u8"", -1, {450, 10, 68, 16}, u8"实时净流", 0xC0C0C0, kBlack, kDialog, L, u8""},
    {u8"编辑框_股票代码", Bind<&MainForm::编辑框_股票代码>, K::kEdit, u8"", -1, {372, 32, 70, 20}, u8"", 0x000000, 0xECECEC, kDialog, L, u8""},
    {u8"组合框1", Bind<&MainForm::组合框1>, K::kCombo, u8"", -1, {452, 32, 70, 20}, u8"", kNoColour, kNoColour, kDialog, L, u8""},
    {u8"按钮_查询", Bind<&MainForm::按钮_查询>, K::kButton, u8"", -1, {533, 32, 48, 20}, u8"查询", kNoColour, kNoColour, kDialog, C, u8"开"},
    {u8"标签_软件更新", Bind<&MainForm::标签_软件更新>, K::kLabel, u8"", -1, {532, 10, 54, 16}, u8"软件更新", 0xDBDB00, kBlack, kSong12Bold, L, u8""},
    {u8"标签_横线1", Bind<&MainForm::标签_横线1>, K::kLineLabel, u8"", -1, {3, 62, 597, 1}, u8"", kNoColour, kRule, kDialog, L, u8""},
    {u8"标签_左竖", Bind<&MainForm::标签_左竖>, K::kLineLabel, u8"", -1, {3, 63, 1, 22}, u8"", kNoColour, kRule, kDialog, L, u8""},
    {u8"标签_右竖", Bind<&MainForm::标签_右竖>, K::kLineLabel, u8"", -1, {600, 62, 1, 22}, u8"", kNoColour, kRule, kDialog, L, u8""},
    {u8"外形框_滚动通告", Bind<&MainForm::外形框_滚动通告>, K::kFrame, u8"", -1, {389, 65, 204, 16}, u8"", kNoColour, kBlack, kDialog, L, u8""},
    {u8"简单超文本框_通告", Bind<&MainForm::简单超文本框_通告>, K::kHyperText, u8"外形框_滚动通告", -1, {8, 2, 88, 16}, u8"", kNoColour, kNoColour, kDialog, L, u8""},
    {u8"图形按钮_模拟", Bind<&MainForm::图形按钮_模拟>, K::kImageButton, u8"", -1, {591, 73, 10, 10}, u8"", kNoColour, kNoColour, kDialog, L, u8"关"},
    {u8"标签_通道显示", Bind<&MainForm::标签_通道显示>, K::kLabel, u8"", -1, {17, 350, 78, 16}, u8"", 0x808000, kBlack, kDialog, L, u8""},
    {u8"标签_运行时间", Bind<&MainForm::标签_运行时间>, K::kLabel, u8"", -1, {104, 351, 99, 16}, u8"运行时间", 0xFFFFFF, kBlack, kDialog, L, u8""},
    {u8"标签_行情站号", Bind<&MainForm::标签_行情站号>, K::kLabel, u8"", -1, {109, 350, 78, 16}, u8"", 0x808000, kBlack, kDialog, L, u8""},
    {u8"标签_版权信息", Bind<&MainForm::标签_版权信息>, K::kLabel, u8"", -1, {265, 349, 335, 18}, kCopyright, 0x808080, kBlack, kDialog, C, u8""},
    // Which data the window reads; pressing it switches between the classic sites and the live
    // services. Between the quote station's words, which end by 187, and the copyright's
    // centred text, which starts near 280: its own place, touching neither.
    {u8"标签_数据源", Bind<&MainForm::标签_数据源>, K::kLabel, u8"", -1, {192, 350, 76, 16}, u8"数据源: 经典", 0x808000, kBlack, kDialog, L, u8""},

    // Page 0: capital flow.
    {u8"外形框_资金", Bind<&MainForm::外形框_资金>, K::kFrame, u8"", 0, {1, 22, 596, 264}, u8"", kNoColour, kRule, kDialog, L, u8""},
    {u8"高级表格", Bind<&MainForm::高级表格>, K::kGrid, u8"外形框_资金", 0, {-2, -2, 620, 270}, u8"", kNoColour, kBlack, kDialog, L, u8""},

    // Page 1: sector flow.
    {u8"外形框_板块", Bind<&MainForm::外形框_板块>, K::kFrame, u8"", 1, {1, 22, 596, 264}, u8"", kNoColour, kRule, kDialog, L, u8""},
    {u8"高级表格_板块", Bind<&MainForm::高级表格_板块>, K::kGrid, u8"外形框_板块", 1, {-2, -2, 620, 270}, u8"", kNoColour, kBlack, kDialog, L, u8""},
    // The live services rank three kinds of board over three periods; the classic board has
    // one list, so these are hidden until the live source is read (the frame then moves down).
    {u8"组合框_板块类别", Bind<&MainForm::组合框_板块类别>, K::kCombo, u8"", 1, {4, 24, 64, 20}, u8"", kNoColour, kNoColour, kDialog, L, u8""},
    {u8"组合框_板块周期", Bind<&MainForm::组合框_板块周期>, K::kCombo, u8"", 1, {72, 24, 64, 20}, u8"", kNoColour, kNoColour, kDialog, L, u8""},

    // Page 2: stock clinic.
    {u8"外形框_门诊", Bind<&MainForm::外形框_门诊>, K::kFrame, u8"", 2, {1, 21, 597, 264}, u8"", kNoColour, kRule, kDialog, L, u8""},
    {u8"高级表格_个股门诊", Bind<&MainForm::高级表格_个股门诊>, K::kGrid, u8"外形框_门诊", 2, {-2, -2, 620, 300}, u8"", kNoColour, kBlack, kDialog, L, u8""},

    // Page 3: holder classes.
    {u8"柱状图控件_明细", Bind<&MainForm::柱状图控件_明细>, K::kBarChart, u8"", 3, {37, 26, 536, 216}, u8"持仓明细", kNoColour, kBlack, kDialog, L, u8""},
    {u8"标签_明细", Bind<&MainForm::标签_明细>, K::kLabel, u8"", 3, {73, 30, 77, 16}, u8"帐户持仓明细 ", 0x00D8D8, kBlack, kDialog, L, u8""},
    {u8"标签_明细日期", Bind<&MainForm::标签_明细日期>, K::kLabel, u8"", 3, {157, 30, 224, 16}, u8"帐户持仓明细 ", 0x00FF00, kBlack, kDialog, L, u8""},
    {u8"标签_百分率", Bind<&MainForm::标签_百分率>, K::kLabel, u8"", 3, {37, 210, 36, 16}, u8"百分率", 0x00D8D8, kBlack, kDialog, L, u8""},
    {u8"标签_增减", Bind<&MainForm::标签_增减>, K::kLabel, u8"", 3, {37, 239, 36, 16}, u8"较前日", 0x00D8D8, kBlack, kDialog, L, u8""},
    {u8"标签_增减1", Bind<&MainForm::标签_增减1>, K::kLabel, u8"", 3, {83, 238, 46, 16}, u8" ", 0x000080, kBlack, kDialog, C, u8""},
    {u8"标签_增减2", Bind<&MainForm::标签_增减2>, K::kLabel, u8"", 3, {167, 238, 46, 16}, u8" ", 0x000080, kBlack, kDialog, C, u8""},
    {u8"标签_增减3", Bind<&MainForm::标签_增减3>, K::kLabel, u8"", 3, {251, 238, 46, 16}, u8" ", 0x000080, kBlack, kDialog, C, u8""},
    {u8"标签_增减4", Bind<&MainForm::标签_增减4>, K::kLabel, u8"", 3, {335, 238, 46, 16}, u8" ", 0x000080, kBlack, kDialog, C, u8""},
    {u8"标签_增减5", Bind<&MainForm::标签_增减5>, K::kLabel, u8"", 3, {419, 238, 46, 16}, u8" ", 0x000080, kBlack, kDialog, C, u8""},
    {u8"标签_增减6", Bind<&MainForm::标签_增减6>, K::kLabel, u8"", 3, {504, 238, 46, 16}, u8" ", 0x000080, kBlack, kDialog, C, u8""},
    {u8"标签_帐户类名", Bind<&MainForm::标签_帐户类名>, K::kLabel, u8"", 3, {90, 257, 465, 16}, u8"普  通        主  力        超大户        大  户        中  户        散  户", 0x00D8D8, kBlack, kDialog, L, u8""},

    // Page 4: retail holder trend. The rule lies over the frame's top edge.
    {u8"标签_帐号", Bind<&MainForm::标签_帐号>, K::kLabel, u8"", 4, {14, 24, 176, 16}, u8"", 0x00FFFF, kBlack, kDialog, L, u8""},
    {u8"外形框_帐号", Bind<&MainForm::外形框_帐号>, K::kFrame, u8"", 4, {1, 44, 596, 242}, u8"", kNoColour, kRule, kDialog, L, u8""},
    {u8"高级表格_帐号", Bind<&MainForm::高级表格_帐号>, K::kGrid, u8"外形框_帐号", 4, {-2, -2, 615, 308}, u8"", kNoColour, kBlack, kDialog, L, u8""},
    {u8"透明标签_明细5", Bind<&MainForm::透明标签_明细5>, K::kTransparentLabel, u8"外形框_帐号", 4, {1, 26, 48, 16}, u8" ", 0xC0C0C0, kNoColour, kDialog, L, u8""},
    {u8"透明标签_明细4", Bind<&MainForm::透明标签_明细4>, K::kTransparentLabel, u8"外形框_帐号", 4, {1, 69, 48, 16}, u8" ", 0xC0C0C0, kNoColour, kDialog, L, u8""},
    {u8"透明标签_明细3", Bind<&MainForm::透明标签_明细3>, K::kTransparentLabel, u8"外形框_帐号", 4, {1, 112, 48, 16}, u8" ", 0xC0C0C0, kNoColour, kDialog, L, u8""},
    {u8"透明标签_明细2", Bind<&MainForm::透明标签_明细2>, K::kTransparentLabel, u8"外形框_帐号", 4, {1, 155, 48, 16}, u8" ", 0xC0C0C0, kNoColour, kDialog, L, u8""},
    {u8"透明标签_明细1", Bind<&MainForm::透明标签_明细1>, K::kTransparentLabel, u8"外形框_帐号", 4, {1, 198, 48, 16}, u8" ", 0xC0C0C0, kNoColour, kDialog, L, u8""},
    {u8"标签_帐户增减", Bind<&MainForm::标签_帐户增减>, K::kLabel, u8"外形框_帐号", 4, {2, 223, 24, 16}, u8"", 0x00FFFF, kBlack, kDialog, L, u8""},
    {u8"标签_横3", Bind<&MainForm::标签_横3>, K::kLineLabel, u8"", 4, {0, 44, 597, 1}, u8"", kNoColour, kRule, kDialog, L, u8""},

    // Page 5: net-flow trend.
    {u8"标签_净流趋势提示", Bind<&MainForm::标签_净流趋势提示>, K::kLabel, u8"", 5, {14, 36, 156, 16}, u8"输入证券代码并点击查询按钮", 0x00FFFF, kBlack, kSong12, L, u8""},
    {u8"标签_更新时间", Bind<&MainForm::标签_更新时间>, K::kLabel, u8"", 5, {171, 36, 144, 16}, u8"", 0xC0C0C0, kBlack, kDialog, L, u8""},
    {u8"标签_净流显示", Bind<&MainForm::标签_净流显示>, K::kLabel, u8"", 5, {313, 24, 274, 16}, u8"  3日    5日     10日    20日    30日   60日", 0x00D8D8, kBlack, kDialog, L, u8""},
    {u8"标签1", Bind<&MainForm::标签1>, K::kLabel, u8"", 5, {313, 40, 44, 16}, u8"", 0xFFFFFF, kBlack, kDialog, C, u8""},
    {u8"标签2", Bind<&MainForm::标签2>, K::kLabel, u8"", 5, {359, 40, 44, 16}, u8"", 0xFFFFFF, kBlack, kDialog, C, u8""},
    {u8"标签3", Bind<&MainForm::标签3>, K::kLabel, u8"", 5, {405, 40, 44, 16}, u8"", 0xFFFFFF, kBlack, kDialog, C, u8""},
    {u8"标签4", Bind<&MainForm::标签4>, K::kLabel, u8"", 5, {451, 40, 44, 16}, u8"", 0xFFFFFF, kBlack, kDialog, C, u8""},
    {u8"标签5", Bind<&MainForm::标签5>, K::kLabel, u8"", 5, {497, 40, 44, 16}, u8"", 0xFFFFFF, kBlack, kDialog, C, u8""},
    {u8"标签6", Bind<&MainForm::标签6>, K::kLabel, u8"", 5, {543, 40, 44, 16}, u8"", 0xFFFFFF, kBlack, kDialog, C, u8""},
    {u8"外形框_画线", Bind<&MainForm::外形框_画线>, K::kFrame, u8"", 5, {1, 59, 596, 207}, u8"", kNoColour, kRule, kDialog, L, u8""},
    {u8"高级表格_净流", Bind<&MainForm::高级表格_净流>, K::kGrid, u8"外形框_画线", 5, {-2, -1, 600, 310}, u8"", kNoColour, kBlack, kDialog, L, u8""},
    {u8"标签_横2", Bind<&MainForm::标签_横2>, K::kLineLabel, u8"外形框_画线", 5, {-2, 0, 600, 1}, u8"", kNoColour, kRule, kDialog, L, u8""},
    {u8"透明标签_最高", Bind<&MainForm::透明标签_最高>, K::kTransparentLabel, u8"外形框_画线", 5, {-5, 27, 46, 16}, u8" ", 0x0000FF, kNoColour, kSong12, L, u8""},
    {u8"透明标签_中线", Bind<&MainForm::透明标签_中线>, K::kTransparentLabel, u8"外形框_画线", 5, {-5, 105, 41, 16}, u8"", 0xECECEC, kNoColour, kSong12, L, u8""},
    {u8"透明标签_最低", Bind<&MainForm::透明标签_最低>, K::kTransparentLabel, u8"外形框_画线", 5, {-5, 187, 46, 16}, u8" ", 0x00E080, kNoColour, kSong12, L, u8""},
    {u8"标签_成本显示1", Bind<&MainForm::标签_成本显示1>, K::kLabel, u8"", 5, {45, 268, 321, 16}, u8" ", 0x00AEAE, kBlack, kDialog, L, u8""},
    {u8"标签_成本显示2", Bind<&MainForm::标签_成本显示2>, K::kLabel, u8"", 5, {390, 268, 162, 16}, u8" ", 0x00AEAE, kBlack, kDialog, L, u8""},

    // Page 6: the simulated trading account. The rule lies over the frame's top edge.
    {u8"标签_启动资金", Bind<&MainForm::标签_启动资金>, K::kLabel, u8"", 6, {10, 27, 108, 16}, u8"启动资金:", 0xC0C0C0, kBlack, kDialog, L, u8""},
    {u8"标签_帐户备用", Bind<&MainForm::标签_帐户备用>, K::kLabel, u8"", 6, {129, 27, 400, 16}, u8"帐户状态:", 0x9B9B00, kBlack, kSong12, L, u8""},
    {u8"标签_刷新信息", Bind<&MainForm::标签_刷新信息>, K::kShadedLabel, u8"", 6, {532, 27, 54, 16}, u8"刷新信息", 0x00D8D8, kRule, kSong12Bold, L, u8"开"},
    {u8"标签_帐户资金", Bind<&MainForm::标签_帐户资金>, K::kLabel, u8"", 6, {10, 49, 108, 16}, u8"帐户资金:", 0x0000DD, kBlack, kDialog, L, u8""},
    {u8"标签_市值", Bind<&MainForm::标签_市值>, K::kLabel, u8"", 6, {129, 49, 108, 16}, u8"股票市值:", 0x0000DD, kBlack, kDialog, L, u8""},
    {u8"标签_盈亏额", Bind<&MainForm::标签_盈亏额>, K::kLabel, u8"", 6, {248, 49, 108, 16}, u8"盈亏金额:", 0x0000DD, kBlack, kDialog, L, u8""},
    {u8"标签_盈亏比", Bind<&MainForm::标签_盈亏比>, K::kLabel, u8"", 6, {367, 49, 108, 16}, u8"盈亏比例:", 0x0000DD, kBlack, kDialog, L, u8""},
    {u8"标签_余额", Bind<&MainForm::标签_余额>, K::kLabel, u8"", 6, {488, 49, 108, 16}, u8"帐户余额:", 0x0000DD, kBlack, kDialog, L, u8"开"},
    {u8"外形框_交易", Bind<&MainForm::外形框_交易>, K::kFrame, u8"", 6, {2, 69, 594, 216}, u8"", kNoColour, kRule, kDialog, L, u8""},
    {u8"高级表格_交易", Bind<&MainForm::高级表格_交易>, K::kGrid, u8"外形框_交易", 6, {-2, -1, 699, 283}, u8"", kNoColour, kBlack, kDialog, L, u8""},
    {u8"标签_交易横", Bind<&MainForm::标签_交易横>, K::kLineLabel, u8"", 6, {2, 69, 594, 1}, u8"", kNoColour, kRule, kDialog, L, u8""},
});

// One row per grid, keyed by its design name, holding the row height, column width, row and column
// counts, and line and text colours that MakeGrid applies. Names must match kControls rows
// exactly, which EveryGridHasItsDefaults checks.
constexpr std::array kGrids = std::to_array<GridDesign>({
    {u8"高级表格", 22, 60, 12, 10, 0x0000FF, 0x0000FF},
    {u8"高级表格_板块", 22, 60, 12, 10, 0x0000FF, 0x0000FF},
    {u8"高级表格_个股门诊", 38, 199, 7, 3, 0xF4E202, 0x0000FF},
    {u8"高级表格_帐号", 33, 30, 8, 20, 0x0000A6, 0x000000},
    {u8"高级表格_净流", 46, 60, 5, 10, 0x0000A6, 0x0000FF},
    {u8"高级表格_交易", 24, 106, 9, 7, 0x00D8D8, 0x808000},
});

// Each design name appears once, each member can drive its row's kind, and a container is named
// before the rows inside it, so the form never leaves a member without its widget or puts a
// control into a container not yet built. (A member bound by two rows is caught when the form is
// built: GCC cannot compare two functions' addresses in a constant expression under the
// sanitizers.) The index of the first row that breaks this, or the number of rows when none does.
constexpr std::size_t FirstMisboundRow() {
  // Every row is compared with all the rows before it, so the work grows with the square of the
  // table size, but it runs only at compile time.
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    const ControlDesign& row = kControls[i];
    // The row's kind must be one of its member's bits. 标签_刷新信息 is kShadedLabel bound to a
    // LabelControl, whose mask holds kShadedLabel, so it passes; bound to an EditControl it would
    // fail.
    bool fault = (row.member.kinds & (1U << static_cast<unsigned>(row.kind))) == 0;
    // A row with no container needs no earlier row.
    bool containerBefore = row.container.empty();
    for (std::size_t j = 0; j < i; ++j) {
      // A repeated name fails even with different members, since byName keeps one widget per name.
      fault = fault || kControls[j].name == row.name;
      // Only an earlier frame counts as a container; a container named later, or one naming a row
      // that is not a frame, fails. For example, 简单超文本框_通告 names 外形框_滚动通告, the frame just before
      // it.
      containerBefore = containerBefore ||
                        (kControls[j].name == row.container && kControls[j].kind == K::kFrame);
    }
    // The search stops at the first faulty row, so later faults surface one at a time.
    if (fault || !containerBefore) return i;
  }
  return kControls.size();
}
// Held in a constant so that the compiler's message shows the index of the faulty row.
constexpr std::size_t kFirstMisboundRow = FirstMisboundRow();
// Compares with the row count, the value that means no row is faulty.
static_assert(kFirstMisboundRow == kControls.size(),
              "the design row at kFirstMisboundRow (from 0) repeats a name, binds a member "
              "that cannot drive its kind or names a container not built before it");

// Every grid of the window has its row of defaults, so building one never needs a guess.
constexpr bool EveryGridHasItsDefaults() {
  // Rows of other kinds are skipped. A grid row with no kGrids entry of the same name fails, while
  // kGrids entries with no grid row are allowed.
  for (const ControlDesign& control : kControls) {
    if (control.kind != ControlKind::kGrid) continue;
    bool found = false;
    // If kGrids repeats a name, FindGridDesign takes the first entry.
    for (const GridDesign& grid : kGrids) found = found || grid.name == control.name;
    if (!found) return false;
  }
  return true;
}
// Fails the build when any grid row lacks its defaults, which lets MakeGrid dereference what
// FindGridDesign returns.
static_assert(EveryGridHasItsDefaults());

// Each item's value is its day count, which becomes the combo item's data.
constexpr std::array kDayRanges = std::to_array<ComboItemDesign>({
    {u8"3日流向", 3},
    {u8"5日流向", 5},
    {u8"10日流向", 10},
    {u8"20日流向", 20},
    {u8"30日流向", 30},
    {u8"60日流向", 60},
});

// Values are the item positions, 0 to 2; kBoardPeriods does the same.
constexpr std::array kBoardKinds = std::to_array<ComboItemDesign>({
    {u8"行业", 0},
    {u8"概念", 1},
    {u8"地域", 2},
});

constexpr std::array kBoardPeriods = std::to_array<ComboItemDesign>({
    {u8"今日", 0},
    {u8"5日", 1},
    {u8"10日", 2},
});

// HiddenAtStart reads this as each row is built; a name here that no row has hides nothing.
constexpr std::array kHiddenAtStart = std::to_array<std::u8string_view>({
    u8"组合框_板块类别",
    u8"组合框_板块周期",
});

// The order gives the page index that rows use as page, so the first entry is page 0. Each entry
// holds the caption, the tool tip and whether the page shows at start; only the last starts
// hidden.
constexpr std::array kTabPages = std::to_array<TabPageDesign>({
    {u8"资金查询", u8"资金净流向查询", true},
    {u8"板块资金", u8"板块资金", true},
    {u8"个股门诊", u8"机构个股评测查询", true},
    {u8"持仓明细", u8"超赢帐号持仓明细", true},
    {u8"散户帐号", u8"超赢散户帐号数趋势", true},
    {u8"净流趋势", u8"资金净流向趋势", true},
    {u8"模拟实盘", u8"盘中实时提示,不构成交易依据,否则责任自负!", false},
});

// Handed to the notice box's HyperTextWidget through NoticeStyleSheet.
constexpr std::u8string_view kNoticeStyleSheet =
    u8"body {font-size: 9pt; color:red; font-family:\"宋体\",Verdana}\n"
    u8"p {font-size: 9pt; color: black}\n"
    u8"h1 {font-size: 14pt}\n"
    u8"h2 {font-size: 13pt; color: #ff9900}\n"
    u8"h3 {font-size: 12pt; color: #ff9900}\n"
    u8"h4 {font-size: 10pt}\n"
    u8"h5 {font-size: 9pt; color: #ff9900}\n"
    u8"h6 {font-size: 65%; color: #626262}\n"
    u8"pre {font-size: 9pt; font-family: Courier; background-color: #fbedbb}\n"
    u8"code {color: #990000}\n"
    u8"a {color: #02e2f4; text-decoration: none}\n"
    u8"a:hover {color: #02e2f4; text-decoration: underline}\n"
    u8"sub {font-size: 65%}\n"
    u8"sup {font-size: 65%}\n"
    u8"big {font-size: 125%}\n"
    u8"small {font-size: 75%}\n"
    u8".comment {color: green}\n";

// clang-format on
}  // namespace

// Returns a reference to a static constant that lives for the whole program.
const WindowDesignHead& MainWindowDesign() {
  return kWindow;
}
// This span and the ones below view static arrays, so they never dangle.
std::span<const ControlDesign> ControlDesigns() {
  return kControls;
}
// Gives the same list and start as ComboItemsOf and ComboItemAtStart give for a day-range combo.
std::span<const ComboItemDesign> DayRangeItems() {
  return kDayRanges;
}
int DayRangeItemAtStart() {
  // Index 1 is the second item: 5日流向, value 5.
  return 1;
}
std::span<const ComboItemDesign> BoardKindItems() {
  return kBoardKinds;
}
std::span<const ComboItemDesign> BoardPeriodItems() {
  return kBoardPeriods;
}
// Names are compared exactly, and any other name, 组合框1 included, gets the day ranges.
std::span<const ComboItemDesign> ComboItemsOf(std::u8string_view name) {
  if (name == u8"组合框_板块类别") return kBoardKinds;
  if (name == u8"组合框_板块周期") return kBoardPeriods;
  return kDayRanges;
}
int ComboItemAtStart(std::u8string_view name) {
  // The day-range list is told apart by its data pointer rather than by name: 组合框1 starts at index
  // 1, and the two board combos start at 0.
  return ComboItemsOf(name).data() == kDayRanges.data() ? DayRangeItemAtStart() : 0;
}
// A linear scan over the two names, exact match only.
bool HiddenAtStart(std::u8string_view name) {
  for (const std::u8string_view hidden : kHiddenAtStart) {
    if (hidden == name) return true;
  }
  return false;
}
std::span<const TabPageDesign> TabPageDesigns() {
  // In the order MakeTabs adds them.
  return kTabPages;
}
DesignFont TabCaptionFont() {
  // The same font as the 高级选择夹1 row.
  return kSong12Bold;
}
TimerDesign NoticeTimerDesign() {
  // Named 时钟1, like the member it is bound to, and firing every 25 ms.
  return {u8"时钟1", 25};
}
std::u8string_view NoticeStyleSheet() {
  return kNoticeStyleSheet;
}

const ControlDesign* FindControlDesign(std::u8string_view name) {
  // The table check makes names unique, so the first match is the only one; nullptr when there is
  // none.
  for (const ControlDesign& row : kControls) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const GridDesign* FindGridDesign(std::u8string_view name) {
  // nullptr when the name is absent; for the grid rows of kControls it never is, by
  // EveryGridHasItsDefaults.
  for (const GridDesign& row : kGrids) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace zembrin
