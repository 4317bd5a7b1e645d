// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/StatusLine.h"

#include "components/MainForm.h"
#include "queries/LiveFetch.h"
#include "queries/StoredLive.h"
#include "text/Gbk.h"

namespace zembrin {

Text StatusCaption(const StatusLine& status) {
  const bool paused = status.backOffLeft > 0;
  if (status.offline) {
    const Text offline = OfflineCaption(*status.offline);
    if (!paused) return offline;
    // Rounds the remaining milliseconds up: 6001 ms shows as 7 seconds, and 1 ms as 1.
    const LiveMillis seconds = (status.backOffLeft + 999) / 1000;
    return JoinTexts(offline, Gbk(u8" · 退避 "), NumberToText(static_cast<int>(seconds)),
                     Gbk(u8" 秒"));
  }
  // Without an offline mark, a running pause replaces the source name.
  return paused ? BackOffStatus(status.backOffLeft) : status.source;
}

void ShowStatus(MainForm& form, const StatusLine& status) {
  // A closed form is left untouched.
  if (form.Closed()) return;
  form.标签_通道显示.SetCaption(StatusCaption(status));
  // The tooltip is cleared when not offline, so no earlier fetch time stays on it.
  form.标签_通道显示.SetToolTip(status.offline ? FetchedAtTip(*status.offline) : Text());
}

}  // namespace zembrin
