// SPDX-License-Identifier: GPL-3.0-or-later
// The status line under the flow grid (标签_通道显示): the one place that writes it.
#pragma once

#include "queries/QueryState.h"
#include "text/Text.h"

namespace zembrin {

class MainForm;

// "离线 截至 2026-12-11 · 退避 7 秒" when both apply; the offline mark, the pause
// ("实时源 退避 7 秒") or the source alone otherwise.
Text StatusCaption(const StatusLine& status);

// The caption, and the time the stored figures were fetched as its tooltip while offline.
void ShowStatus(MainForm& form, const StatusLine& status);

}  // namespace zembrin
