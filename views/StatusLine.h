// SPDX-License-Identifier: GPL-3.0-or-later
// The status line under the flow grid (标签_通道显示): the one place that writes it.
#pragma once

#include <cstdint>
#include <optional>

#include "components/MainForm.h"
#include "pages/SourceNote.h"
#include "text/Text.h"

namespace zembrin {

// What the status line says. Every state that applies is shown at once, so that a host's pause
// never hides that the figures on screen are old.
struct StatusLine {
  Text source;                           // "当前数据站 ②", "实时数据源" or nothing
  std::optional<StoredMark> offline;     // stored figures stand in for a failed service
  std::int64_t backOffLeft = 0;          // ms a live host stays paused, as last told
  std::optional<long long> restedUntil;  // unix second a resting live host is asked again
};

// "离线 截至 2026-12-11".
Text OfflineCaption(const StoredMark& mark);
// "数据获取于 2026-12-11 15:03:09" (China time); empty when the time is not known.
Text FetchedAtTip(const StoredMark& mark);

// The offline mark first whenever stored figures stand in, then what keeps the live source
// away: a resting host ("离线 截至 2026-12-11 · 实时源 暂停至 11:42"), else a pause
// ("离线 截至 2026-12-11 · 退避 7 秒"). Without the mark: the rest ("实时源 暂停至 11:42"), the
// pause ("实时源 退避 7 秒") or the source alone.
Text StatusCaption(const StatusLine& status);

class StatusView {
 public:
  explicit StatusView(MainForm& form)
      : form_(form), label_(form.标签_通道显示), source_(form.标签_数据源) {}
  // The caption, and the time the stored figures were fetched as its tooltip while offline.
  void Show(const StatusLine& status);
  // Which data the window reads, on the label that switches it.
  void ShowSource(const Text& caption);

 private:
  const MainForm& form_;
  LabelControl& label_;
  LabelControl& source_;
};

}  // namespace zembrin
