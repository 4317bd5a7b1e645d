#include "bulletin/AccountBoard.h"

#include <algorithm>
#include <climits>

#include "bulletin/AccountPost.h"
#include "bulletin/BulletinAddresses.h"
#include "components/DirectionColours.h"
#include "components/TagFlag.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

constexpr int kPixelsPerNoticeByte = 6;

Text FetchText(const Text& url) {
  return BytesToText(FetchPage(url));
}

// The blog may answer with nothing or with its unknown-account page; the forum thread carries a
// copy of the post for those times.
Text FetchAccountPage(const SiteSettings& sites) {
  Text page = FetchText(AccountPostUrl(sites));
  if (PostUnusable(page)) page = FetchText(ForumPageUrl(sites));
  return page;
}

// The notice timer needs the width to know when the text has left the frame; it is taken from
// what the box holds, not from what was handed to it.
void ShowScrollingNotice(MainForm& form, std::string_view notice) {
  HyperTextControl& box = form.简单超文本框_通告;
  box.SetContent(TextToBytes(notice));
  const long long width =
      static_cast<long long>(kPixelsPerNoticeByte) * TextLength(BytesToText(box.Content()));
  box.SetWidth(static_cast<int>(std::min<long long>(width, INT_MAX)));
}

Colour GainColour(std::string_view amount) {
  return IsGain(amount) ? kRisingColour : kFallingColour;
}

void FillTrades(GridControl& grid, const TextArray& records) {
  for (int k = 1; k <= kShownTrades; ++k) {
    const std::optional<TextArray> trade = TradeFields(records, k);
    if (!trade) return;
    for (int f = 1; f <= kRecordFields; ++f) grid.SetCellText(f - 1, k, FieldAt(*trade, f));
  }
}

}  // namespace

void LoadAccountBoard(MainForm& form, const SiteSettings& sites) {
  const std::optional<AccountPost> post = ParseAccountPost(FetchAccountPage(sites));
  if (!post) return;
  ShowScrollingNotice(form, FieldAt(post->header, 2));
  if (CompareTexts(FieldAt(post->header, 1), TagOn()) != 0) {
    form.标签_刷新信息.SetTag(TagOff());
    return;
  }
  form.标签_刷新信息.SetTag(TagOn());
  FillAccountBoard(form, post->header, post->records);
}

void FillAccountBoard(MainForm& form, const TextArray& header, const TextArray& records) {
  form.标签_启动资金.SetCaption(FieldAt(header, 3));
  form.标签_帐户资金.SetCaption(FieldAt(header, 4));
  form.标签_市值.SetCaption(FieldAt(header, 5));
  form.标签_盈亏额.SetTextColour(GainColour(FieldAt(header, 6)));
  form.标签_盈亏比.SetTextColour(GainColour(FieldAt(header, 7)));
  form.标签_盈亏额.SetCaption(FieldAt(header, 6));
  form.标签_盈亏比.SetCaption(FieldAt(header, 7));
  form.标签_余额.SetCaption(FieldAt(header, 8));
  form.标签_帐户备用.SetCaption(FieldAt(header, 9));
  FillTrades(form.高级表格_交易, records);
}

}  // namespace zembrin
