// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PageEntries.h"

#include <utility>

#include "queries/CapitalFlow.h"
#include "queries/HolderDetail.h"
#include "queries/NetFlowTrend.h"
#include "queries/RetailTrend.h"
#include "queries/SectorFlow.h"
#include "queries/StockClinic.h"
#include "shell/Handlers.h"

namespace zembrin {

// Each page entry calls chosen() when it runs, not when it is bound, and shares views, so a source
// switch reaches the next query.
void BindPageEntries(EntryPoints& entries, MainForm& form, std::shared_ptr<PageViews> views,
                     QueryState& state, ChosenSource chosen) {
  MainForm* f = &form;
  QueryState* q = &state;
  const auto page = [views, q, chosen = std::move(chosen)](
                        QCoro::Task<> (*query)(PageViews&, QueryState&, MarketSource&)) {
    return [views, q, chosen, query] { return query(*views, *q, chosen()); };
  };
  entries.QueryCapitalFlow = page(&QueryCapitalFlow);
  entries.QuerySectorFlow = page(&QuerySectorFlow);
  entries.QueryStockClinic = page(&QueryStockClinic);
  entries.QueryHolderDetail = page(&QueryHolderDetail);
  entries.QueryRetailTrend = page(&QueryRetailTrend);
  const EntryPoints* table = &entries;
  // The handler goes through a pointer to entries, so it uses the table as it stands when the
  // chart calls it back.
  entries.DrawNetFlowTrend = [views, f, q, table] {
    return DrawNetFlowTrend(*views, *q, [f, q, table] { return OnQueryClicked(*f, *q, *table); });
  };
}

}  // namespace zembrin
