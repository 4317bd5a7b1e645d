// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/HolderView.h"

#include <cstddef>

#include "components/DirectionColours.h"
#include "text/Gbk.h"

namespace zembrin {

HolderView::HolderView(MainForm& form)
    : messages_(form),
      chart_(form.柱状图控件_明细),
      changes_{&form.标签_增减1, &form.标签_增减2, &form.标签_增减3,
               &form.标签_增减4, &form.标签_增减5, &form.标签_增减6},
      date_(form.标签_明细日期),
      classNames_(form.标签_帐户类名),
      detail_(form.标签_明细) {}

// The date and class captions are written before the completeness check, so they show even when
// the table has no figures.
void HolderView::Show(const HolderBarsTable& table) {
  date_.SetCaption(table.dateCaption);
  date_.SetToolTip(table.dateNote);
  classNames_.SetCaption(
      Gbk(u8"普  通        主  力        超大户        大  户        中  户        散  户"));
  if (!table.complete) {
    ShowNoFigures(table);
    return;
  }
  // The classes first, then the derived ordinary holders in bar 0.
  for (const int b : {1, 2, 3, 4, 5, 0}) {
    const HolderBarsTable::Bar& bar = table.bars[static_cast<std::size_t>(b)];
    chart_.SetCurrentBar(b);
    chart_.SetBarValue(bar.value);
    chart_.SetBarCaption(bar.caption);
  }
  // Change label i follows bar i, including bar 0 for the derived ordinary holders. Its colour
  // comes from the sign of its text.
  for (std::size_t i = 0; i < changes_.size(); ++i) {
    changes_[i]->SetCaption(table.bars[i].change);
    changes_[i]->SetTextColour(SignColourOf(table.bars[i].change));
  }
}

// Every bar drops to zero. Captions and change labels are cleared only when the table asks for it;
// otherwise they keep what they showed.
void HolderView::ShowNoFigures(const HolderBarsTable& table) {
  for (int b = 0; b < kHolderBars; ++b) {
    chart_.SetCurrentBar(b);
    chart_.SetBarValue(0);
    if (table.dropCaptionsWithoutFigures) chart_.SetBarCaption({});
  }
  if (table.dropCaptionsWithoutFigures) {
    for (LabelControl* label : changes_) label->SetCaption({});
  }
  const Text& sorry = Gbk(u8"抱歉 暂无超赢数据提供!");
  // Only a site that lacks the code gets the detail caption and a message box. In every case the
  // date caption is replaced by the apology text.
  if (table.siteLacksCode) {
    detail_.SetCaption(Gbk(u8"无此超赢数据"));
    messages_.Show(sorry);
  }
  date_.SetCaption(sorry);
}

}  // namespace zembrin
