// SPDX-License-Identifier: GPL-3.0-or-later
// The window's actions as recorders: which the handlers run, in order, and an effect a test gives
// one of them (a page change, a tag the board load writes), as a nested handler would.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/WindowActions.h"

namespace zembrin::testing {

class RecordingActions : public WindowActions {
 public:
  RecordingActions() = default;
  RecordingActions(const RecordingActions&) = delete;
  RecordingActions& operator=(const RecordingActions&) = delete;

  QCoro::Task<> QueryCapitalFlow() override { return Query("QueryCapitalFlow"); }
  void SetupFlowGrids() override { Record("SetupFlowGrids"); }
  QCoro::Task<> QuerySectorFlow() override { return Query("QuerySectorFlow"); }
  QCoro::Task<> QueryStockClinic() override { return Query("QueryStockClinic"); }
  QCoro::Task<> QueryHolderDetail() override { return Query("QueryHolderDetail"); }
  QCoro::Task<> QueryRetailTrend() override { return Query("QueryRetailTrend"); }
  QCoro::Task<> DrawNetFlowTrend() override { return Query("DrawNetFlowTrend"); }
  QCoro::Task<> LoadAccountBoard() override { return Query("LoadAccountBoard"); }
  QCoro::Task<> CheckForUpdate() override { return Query("CheckForUpdate"); }
  void StartGraphics() override { Record("StartGraphics"); }
  void StopGraphics() override { Record("StopGraphics"); }
  void AttachCurvePainters() override { Record("AttachCurvePainters"); }
  void AbandonFetches() override { Record("AbandonFetches"); }
  void ToggleSource() override { Record("ToggleSource"); }
  void KeepBoardChoice() override { Record("KeepBoardChoice"); }

  std::vector<std::string> calls;
  std::map<std::string, std::function<void()>> effects;

 private:
  void Record(const std::string& name) {
    calls.push_back(name);
    const auto effect = effects.find(name);
    if (effect != effects.end()) effect->second();
  }
  QCoro::Task<> Query(std::string name) {
    Record(name);
    co_return;
  }
};

using Calls = std::vector<std::string>;

}  // namespace zembrin::testing
