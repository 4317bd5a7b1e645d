// SPDX-License-Identifier: GPL-3.0-or-later
// An entry table that records which entries the handlers run, in order, and lets a test give an
// entry an effect (a page change, a tag the board load writes) as a nested handler would.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/EntryPoints.h"

namespace zembrin::testing {

// Fills every query entry and every plain entry of an `EntryPoints` with a recorder. Each run
// appends the entry's name to `calls`, and then runs the effect stored under that name, if there
// is one.
class RecordedEntries {
 public:
  RecordedEntries() {
    // Query entries return tasks, so each recorder is wrapped in a coroutine. The coroutine
    // records the call and then completes at once.
    const std::pair<QueryEntry EntryPoints::*, const char*> queries[] = {
        {&EntryPoints::QueryCapitalFlow, "QueryCapitalFlow"},
        {&EntryPoints::QuerySectorFlow, "QuerySectorFlow"},
        {&EntryPoints::QueryStockClinic, "QueryStockClinic"},
        {&EntryPoints::QueryHolderDetail, "QueryHolderDetail"},
        {&EntryPoints::QueryRetailTrend, "QueryRetailTrend"},
        {&EntryPoints::DrawNetFlowTrend, "DrawNetFlowTrend"},
        {&EntryPoints::LoadAccountBoard, "LoadAccountBoard"},
        {&EntryPoints::CheckForUpdate, "CheckForUpdate"},
    };
    const std::pair<std::function<void()> EntryPoints::*, const char*> others[] = {
        {&EntryPoints::SetupFlowGrids, "SetupFlowGrids"},
        {&EntryPoints::StartGraphics, "StartGraphics"},
        {&EntryPoints::StopGraphics, "StopGraphics"},
        {&EntryPoints::AttachCurvePainters, "AttachCurvePainters"},
        {&EntryPoints::AbandonFetches, "AbandonFetches"},
        {&EntryPoints::KeepBoardChoice, "KeepBoardChoice"},
    };
    for (const auto& [entry, name] : queries) {
      entries.*entry = [record = Recorder(name)]() -> QCoro::Task<> {
        record();
        co_return;
      };
    }
    // The plain entries take the recorder as it is.
    for (const auto& [entry, name] : others) entries.*entry = Recorder(name);
  }
  // The recorders capture `this`, so a copy would record into the original's `calls` and
  // `effects`. Copying is therefore deleted.
  RecordedEntries(const RecordedEntries&) = delete;
  RecordedEntries& operator=(const RecordedEntries&) = delete;

  EntryPoints entries;
  std::vector<std::string> calls;
  std::map<std::string, std::function<void()>> effects;

 private:
  // The effect is looked up on every call, so effects a test adds after construction still take
  // part.
  std::function<void()> Recorder(std::string name) {
    return [this, name] {
      calls.push_back(name);
      const auto effect = effects.find(name);
      if (effect != effects.end()) effect->second();
    };
  }
};

using Calls = std::vector<std::string>;

}  // namespace zembrin::testing
