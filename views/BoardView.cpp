// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/BoardView.h"

#include <algorithm>
#include <climits>

#include "components/DirectionColours.h"
#include "pages/AccountPost.h"

namespace zembrin {
namespace {

// The notice's width is estimated at 6 pixels for each unit of its text length.
constexpr int kPixelsPerNoticeByte = 6;
// Two frame geometries: the wide one while the trading page is hidden, and the narrow one beside
// its tab.
constexpr int kNoticeFrameLeft = 389;
constexpr int kNoticeFrameWidth = 204;
constexpr int kNarrowNoticeFrameLeft = 454;
constexpr int kNarrowNoticeFrameWidth = 138;

// Any amount IsGain does not accept gets the falling colour.
Colour GainColour(std::string_view amount) {
  return IsGain(amount) ? kRisingColour : kFallingColour;
}

}  // namespace

BoardView::BoardView(MainForm& form)
    : notice_(form.简单超文本框_通告),
      noticeFrame_(form.外形框_滚动通告),
      tabs_(form.高级选择夹1),
      startingFunds_(form.标签_启动资金),
      accountFunds_(form.标签_帐户资金),
      marketValue_(form.标签_市值),
      gainAmount_(form.标签_盈亏额),
      gainRatio_(form.标签_盈亏比),
      balance_(form.标签_余额),
      spare_(form.标签_帐户备用),
      trades_(form) {}

void BoardView::ShowNotice(std::string_view notice) {
  notice_.SetContent(TextToBytes(notice));
  // Worked in long long and clamped to INT_MAX, so a very long notice cannot overflow the int
  // width; 40 bytes give 240 pixels.
  const long long width =
      static_cast<long long>(kPixelsPerNoticeByte) * TextLength(BytesToText(notice_.Content()));
  notice_.SetWidth(static_cast<int>(std::min<long long>(width, INT_MAX)));
}

void BoardView::ScrollNotice() {
  notice_.SetLeft(notice_.Left() - 1);
  // The text has left when its right edge reaches 0, and equality is met because each step moves
  // one pixel. A 240-pixel notice runs down to left -240, then restarts at the frame's width.
  if (notice_.Left() + notice_.Width() == 0) notice_.SetLeft(noticeFrame_.Width());
}

void BoardView::ShowAccount(const AccountSummary& summary, const std::vector<TextArray>& trades) {
  startingFunds_.SetCaption(summary.startingFunds);
  accountFunds_.SetCaption(summary.accountFunds);
  marketValue_.SetCaption(summary.marketValue);
  // The colours are set before the captions they apply to.
  gainAmount_.SetTextColour(GainColour(summary.gainAmount));
  gainRatio_.SetTextColour(GainColour(summary.gainRatio));
  gainAmount_.SetCaption(summary.gainAmount);
  gainRatio_.SetCaption(summary.gainRatio);
  balance_.SetCaption(summary.balance);
  spare_.SetCaption(summary.spare);
  trades_.Show(trades);
}

void BoardView::ShowTradingPage() {
  tabs_.SetPageHidden(kTradingPage, false);
  noticeFrame_.SetLeft(kNarrowNoticeFrameLeft);
  noticeFrame_.SetWidth(kNarrowNoticeFrameWidth);
  tabs_.SetCurrentPage(kTradingPage);
}

void BoardView::HideTradingPage() {
  tabs_.SetPageHidden(kTradingPage, true);
  noticeFrame_.SetLeft(kNoticeFrameLeft);
  noticeFrame_.SetWidth(kNoticeFrameWidth);
}

}  // namespace zembrin
