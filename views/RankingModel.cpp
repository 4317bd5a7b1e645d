// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/RankingModel.h"

#include <algorithm>

#include "components/DirectionColours.h"
#include "components/QtBridge.h"
#include "views/WatchModel.h"

namespace zembrin {
namespace {

// The captions must follow the Column enum's order; the static_assert checks only that their count
// matches.
constexpr std::u8string_view kHeadings[] = {
    u8"序号",
    u8"代码",
    u8"名称",
    u8"现价",
    u8"涨跌幅",
    u8"主力净流入 (万元)",
    u8"主力占比",
    u8"超大单净额 (万元)",
    u8"大单净额 (万元)",
    u8"中单净额 (万元)",
    u8"小单净额 (万元)",
};
static_assert(std::size(kHeadings) == RankingModel::kColumnCount);

// Rank, code, name and any column outside the enum have no number: they give nullopt, which
// becomes an empty text and an empty sort value.
Figure FigureOf(const live::RankedStock& stock, int column) {
  switch (column) {
    case RankingModel::kPrice:
      return stock.price;
    case RankingModel::kChangePercent:
      return stock.changePercent;
    case RankingModel::kMainNet:
      return stock.mainNet;
    case RankingModel::kMainPercent:
      return stock.mainPercent;
    case RankingModel::kSuperLargeNet:
      return stock.superLargeNet;
    case RankingModel::kLargeNet:
      return stock.largeNet;
    case RankingModel::kMediumNet:
      return stock.mediumNet;
    case RankingModel::kSmallNet:
      return stock.smallNet;
    default:
      return std::nullopt;
  }
}

// The live screens' units: prices two places, amounts in 万元, shares in per cent; "-" stays
// an empty cell rather than the watchlist's "--", so that a row the service left blank looks it.
QString FigureText(const live::RankedStock& stock, int column) {
  // A figure the service left blank gives an empty QString, not a placeholder.
  const Figure figure = FigureOf(stock, column);
  if (!figure) return {};
  // Price uses the plain figure text, the two per-cent columns the per-cent text, and every flow
  // amount the 万元 text.
  switch (column) {
    case RankingModel::kPrice:
      return WatchFigureText(figure);
    case RankingModel::kChangePercent:
    case RankingModel::kMainPercent:
      return WatchPercentText(figure);
    default:
      return WatchWanText(figure);
  }
}

}  // namespace

RankingModel::RankingModel(QObject* parent) : RowTableModel(kHeadings, parent) {}

void RankingModel::Apply(const live::StockRanking& ranking) {
  beginResetModel();  // the texts change with the rows
  // Rows past live::kMaxRankingRows are dropped from the end, so the service's first rows are kept
  // in its order.
  const std::size_t count =
      std::min(ranking.rows.size(), static_cast<std::size_t>(live::kMaxRankingRows));
  std::vector<live::RankedStock>& rows = EditRows();
  rows.assign(ranking.rows.begin(), ranking.rows.begin() + static_cast<std::ptrdiff_t>(count));
  // texts_ keeps one entry per kept row, and all texts are built here once, so Cell only indexes
  // them; texts_ and the rows must stay the same length.
  texts_.assign(count, {});
  for (std::size_t at = 0; at < count; ++at) {
    const live::RankedStock& stock = rows[at];
    auto& texts = texts_[at];
    // The rank is the 1-based place in the service's order; sorting through the proxy moves it
    // with its row rather than renumbering it.
    texts[kRank] = QString::number(at + 1);
    texts[kCode] = QString::fromLatin1(stock.code.c_str());
    texts[kName] = GbkToQString(stock.name);
    for (int column = kPrice; column < kColumnCount; ++column) {
      texts[static_cast<std::size_t>(column)] = FigureText(stock, column);
    }
  }
  endResetModel();
}

long long RankingModel::NewestTime() const {
  long long newest = 0;
  // A row without a stamp counts as 0, so no rows, or only unstamped ones, give 0.
  for (const live::RankedStock& stock : Rows()) newest = std::max(newest, stock.time.value_or(0));
  return newest;
}

QVariant RankingModel::Cell(const live::RankedStock& stock, const QModelIndex& index,
                            int role) const {
  const auto row = static_cast<std::size_t>(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return texts_[row][static_cast<std::size_t>(column)];
    case kSortRole:
      // Rank sorts by its place, code and name by their text, and the figures by number; a missing
      // figure gives an invalid QVariant, which RankingSortProxy places last.
      if (column == kRank) return index.row() + 1;
      if (column == kCode || column == kName) return texts_[row][static_cast<std::size_t>(column)];
      if (const Figure figure = FigureOf(stock, column)) return *figure;
      return {};
    case Qt::ForegroundRole: {
      if (column == kRank || column == kCode) return ColourToQColor(kUnchangedColour);
      // A flow column goes by its own sign; the name and the price by the change.
      const bool own = column >= kChangePercent;
      return ColourToQColor(
          FigureDirectionColour(own ? FigureOf(stock, column) : stock.changePercent));
    }
    case Qt::TextAlignmentRole:
      // Only the name is left-aligned; every other column is right-aligned.
      return Alignment(column == kName);
    default:
      return {};
  }
}

bool RankingSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const QVariant a = left.data(sortRole());
  const QVariant b = right.data(sortRole());
  // Qt sorts a descending column by this order reversed: an empty cell is then the least.
  const bool descending = sortOrder() == Qt::DescendingOrder;
  // Example: number a against empty b. Ascending returns true, so the number comes first.
  // Descending returns false, and Qt's reversal also puts the empty cell after the number. Two
  // empty cells compare equal.
  if (!a.isValid() || !b.isValid()) {
    if (!a.isValid() && !b.isValid()) return false;
    return a.isValid() ? !descending : descending;
  }
  return QSortFilterProxyModel::lessThan(left, right);
}

}  // namespace zembrin
