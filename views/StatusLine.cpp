// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/StatusLine.h"

#include "market/ChinaTime.h"
#include "sources/LiveFetch.h"
#include "text/Gbk.h"

namespace zembrin {

Text OfflineCaption(const StoredMark& mark) {
  return JoinTexts(Gbk(u8"离线 截至 "), mark.day);
}

Text FetchedAtTip(const StoredMark& mark) {
  if (!mark.fetchedAt) return {};
  return JoinTexts(Gbk(u8"数据获取于 "), DateTimeText(ChinaTimeAt(*mark.fetchedAt)));
}

Text StatusCaption(const StatusLine& status) {
  // Paused only while milliseconds remain; zero or negative means no pause.
  const bool paused = status.backOffLeft > 0;
  // A rest is shown in place of any pause, so a backoff count never appears beside a rest.
  if (status.restedUntil) {
    const Text rest = RestStatus(*status.restedUntil);
    if (!status.offline) return rest;
    return JoinTexts(OfflineCaption(*status.offline), Gbk(u8" · "), rest);
  }
  if (status.offline) {
    const Text offline = OfflineCaption(*status.offline);
    if (!paused) return offline;
    // Rounds milliseconds up: 6001 ms gives 7 and 1 ms gives 1, so a pause still running never
    // reads as 0 seconds.
    const LiveMillis seconds = (status.backOffLeft + 999) / 1000;
    return JoinTexts(offline, Gbk(u8" · 退避 "), NumberToText(static_cast<int>(seconds)),
                     Gbk(u8" 秒"));
  }
  return paused ? BackOffStatus(status.backOffLeft) : status.source;
}

void StatusView::Show(const StatusLine& status) {
  // Once the form is closed its labels are left alone.
  if (form_.Closed()) return;
  label_.SetCaption(StatusCaption(status));
  // The tooltip is cleared when online, so a fetch time from an earlier offline spell does not
  // linger.
  label_.SetToolTip(status.offline ? FetchedAtTip(*status.offline) : Text());
}

void StatusView::ShowSource(const Text& caption) {
  source_.SetCaption(caption);
}

}  // namespace zembrin
