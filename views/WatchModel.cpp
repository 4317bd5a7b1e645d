// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/WatchModel.h"

#include <QMimeData>
#include <QStringList>
#include <limits>
#include <unordered_map>

#include "components/DirectionColours.h"
#include "components/QtBridge.h"
#include "market/ChinaTime.h"

namespace zembrin {
namespace {

// Drags carry only row numbers under this type, so a drop is understood only when it comes from
// this model.
constexpr char kRowsMime[] = "application/x-zembrin-watch-rows";
constexpr std::u8string_view kHeadings[] = {
    u8"代码",
    u8"名称",
    u8"现价",
    u8"涨跌幅",
    u8"主力净流入 (万元)",
    u8"主力占比",
    u8"超大单净额 (万元)",
    u8"5日主力净额 (万元)",
    u8"更新时间",
};
// Keeps the headings in step with the Column enum; adding a column without a heading stops the
// build.
static_assert(std::size(kHeadings) == WatchModel::kColumnCount);

// Empty figures sort below every number, whichever way the column is ordered.
constexpr double kNoFigure = -std::numeric_limits<double>::max();

QString Fixed(double value) {
  return QString::number(value, 'f', 2);
}

// Only the six figure columns map to a quote field; code, name and time give nullopt.
Figure FigureOf(const WatchQuote& quote, int column) {
  switch (column) {
    case WatchModel::kPrice:
      return quote.price;
    case WatchModel::kChangePercent:
      return quote.changePercent;
    case WatchModel::kMainNet:
      return quote.mainNet;
    case WatchModel::kMainPercent:
      return quote.mainPercent;
    case WatchModel::kSuperLargeNet:
      return quote.superLargeNet;
    case WatchModel::kMainNet5Day:
      return quote.mainNet5Day;
    default:
      return std::nullopt;
  }
}

// The quote's own time when the quote has one, else the time the figures were received.
long long TimeOf(const WatchRow& row) {
  if (row.quote && row.quote->time) return *row.quote->time;
  return row.receivedAt;
}

}  // namespace

// A zero figure and a missing figure both take the unchanged colour.
Colour FigureDirectionColour(const Figure& figure) {
  if (!figure || *figure == 0) return kUnchangedColour;
  return *figure > 0 ? kRisingColour : kFallingColour;
}

QString WatchFigureText(const Figure& figure) {
  return figure ? Fixed(*figure) : QStringLiteral("--");
}

// Yuan are divided by 10000: 1234567 yuan gives "123.46".
QString WatchWanText(const Figure& yuan) {
  return yuan ? Fixed(*yuan / 10000.0) : QStringLiteral("--");
}

QString WatchPercentText(const Figure& percent) {
  return percent ? Fixed(*percent) + QLatin1Char('%') : QStringLiteral("--");
}

QString WatchTimeText(long long unixSeconds, long long now) {
  // A time of zero or below means none is known.
  if (unixSeconds <= 0) return QStringLiteral("--");
  const ChinaTime at = ChinaTimeAt(unixSeconds);
  const Text full = DateTimeText(at);
  // On the same China date as now, the first 11 characters (the date and its space) are dropped,
  // leaving the clock time.
  if (DateText(at) == DateText(ChinaTimeAt(now))) {
    return QString::fromLatin1(full.substr(11).c_str());
  }
  return QString::fromLatin1(full.c_str());
}

WatchModel::WatchModel(QObject* parent) : RowTableModel(kHeadings, parent) {}

// Old rows are moved into a map by code, so a code kept carries its quote, receipt time and state;
// a new code starts waiting with no quote; codes no longer listed are dropped.
void WatchModel::SetCodes(const std::vector<Text>& codes) {
  std::unordered_map<Text, WatchRow> kept;
  for (WatchRow& row : EditRows()) kept.emplace(row.code, std::move(row));
  std::vector<WatchRow> rows;
  rows.reserve(codes.size());
  for (const Text& code : codes) {
    if (auto found = kept.find(code); found != kept.end()) {
      rows.push_back(std::move(found->second));
    } else {
      rows.push_back(WatchRow{code, std::nullopt, 0, WatchRow::State::kWaiting});
    }
  }
  Reset(std::move(rows));
}

void WatchModel::Apply(const WatchBatch& batch, const std::vector<Text>& asked, long long now) {
  now_ = now;
  // The string_view keys point into batch and asked, which outlive both maps.
  std::unordered_map<std::string_view, const WatchQuote*> quoted;
  quoted.reserve(batch.quotes.size());
  for (const WatchQuote& quote : batch.quotes) quoted.emplace(quote.code, &quote);
  std::unordered_map<std::string_view, bool> wasAsked;
  wasAsked.reserve(asked.size());
  for (const Text& code : asked) wasAsked.emplace(code, true);
  // A code the service calls unknown is marked false even when it was asked, and it gets an entry
  // even when it was not asked.
  for (const Text& code : batch.unknown) wasAsked[code] = false;  // known not to be known
  for (WatchRow& row : EditRows()) {
    const auto asking = wasAsked.find(row.code);
    // Rows not asked in this refresh and not named unknown are left as they were.
    if (asking == wasAsked.end()) continue;
    if (const auto found = quoted.find(row.code); found != quoted.end()) {
      row.quote = *found->second;
      row.receivedAt = now;
      row.state = WatchRow::State::kFresh;
    } else if (!asking->second || (!row.quote && !batch.failed)) {
      row.state = WatchRow::State::kUnknown;
    } else if (row.quote) {
      row.state = WatchRow::State::kStale;
    }
    // A code never answered whose request failed is not known to be unknown: it keeps waiting.
  }
  ChangedAll();
}

long long WatchModel::NewestTime() const {
  long long newest = 0;
  for (const WatchRow& row : Rows()) {
    // Rows without a quote are skipped, so a list of only waiting or unknown rows gives 0.
    if (row.quote) newest = std::max(newest, TimeOf(row));
  }
  return newest;
}

QVariant WatchModel::Cell(const WatchRow& row, const QModelIndex& index, int role) const {
  switch (role) {
    case Qt::DisplayRole:
      return Display(row, index.column());
    case kSortRole:
      return SortValue(row, index.column());
    case Qt::ForegroundRole:
      return Foreground(row, index.column());
    case Qt::ToolTipRole:
      return ToolTip(row);
    case Qt::TextAlignmentRole:
      return Alignment(index.column() == kName);
    default:
      return {};
  }
}

QVariant WatchModel::Display(const WatchRow& row, int column) const {
  if (column == kCode) return QString::fromLatin1(row.code.c_str());
  const bool unknown = row.state == WatchRow::State::kUnknown || !row.quote;
  // A waiting row shows blank cells; an unknown row, or one without a quote, shows "--". A stale
  // row falls through and still shows its old figures.
  if (unknown) return row.state == WatchRow::State::kWaiting ? QString() : QStringLiteral("--");
  const WatchQuote& quote = *row.quote;
  switch (column) {
    case kName:
      return GbkToQString(quote.name);
    case kPrice:
      return WatchFigureText(quote.price);
    case kChangePercent:
    case kMainPercent:
      return WatchPercentText(FigureOf(quote, column));
    case kMainNet:
    case kSuperLargeNet:
    case kMainNet5Day:
      return WatchWanText(FigureOf(quote, column));
    case kTime:
      // Before any Apply, now_ is 0, so the receipt time stands in for today.
      return WatchTimeText(TimeOf(row), now_ ? now_ : row.receivedAt);
    default:
      return {};
  }
}

QVariant WatchModel::SortValue(const WatchRow& row, int column) const {
  if (column == kCode) return QString::fromLatin1(row.code.c_str());
  if (column == kName) return row.quote ? GbkToQString(row.quote->name) : QString();
  // Rows without a quote sort as time 0, below every quoted row.
  if (column == kTime) return static_cast<double>(row.quote ? TimeOf(row) : 0);
  // Unknown rows sort with the empty figures, matching the "--" they display, even if they still
  // hold an old quote.
  if (!row.quote || row.state == WatchRow::State::kUnknown) return kNoFigure;
  return FigureOf(*row.quote, column).value_or(kNoFigure);
}

QVariant WatchModel::Foreground(const WatchRow& row, int column) const {
  // Stale, unknown and waiting rows are all drawn in the unchanged colour, so only fresh figures
  // show a direction.
  if (!row.quote || row.state != WatchRow::State::kFresh) {
    return ColourToQColor(kUnchangedColour);
  }
  const Figure own = FigureOf(*row.quote, column);
  // A flow column goes by its own sign; the others by the day's change.
  const bool flow = column == kMainNet || column == kMainPercent || column == kSuperLargeNet ||
                    column == kMainNet5Day;
  // The code, name, price and time columns take the colour of the day's change.
  return ColourToQColor(FigureDirectionColour(flow ? own : row.quote->changePercent));
}

QVariant WatchModel::ToolTip(const WatchRow& row) const {
  switch (row.state) {
    case WatchRow::State::kUnknown:
      return Utf8ToQString(u8"数据源没有这个代码的行情");
    case WatchRow::State::kStale:
      return Utf8ToQString(u8"本次刷新未得到这个代码, 显示的是 ") +
             WatchTimeText(TimeOf(row), now_) + Utf8ToQString(u8" 的数据");
    default:
      return {};
  }
}

Qt::ItemFlags WatchModel::flags(const QModelIndex& index) const {
  // An invalid index is the space outside the rows; it accepts drops, so rows can be dropped after
  // the last one.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList WatchModel::mimeTypes() const {
  return {QString::fromLatin1(kRowsMime)};
}

// Only column-0 indexes are counted, so a row selected across all its columns is listed once: rows
// 3 and 5 give "3,5".
QMimeData* WatchModel::mimeData(const QModelIndexList& indexes) const {
  QStringList rows;
  for (const QModelIndex& index : indexes) {
    if (index.isValid() && index.column() == 0) rows << QString::number(index.row());
  }
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kRowsMime), rows.join(QLatin1Char(',')).toLatin1());
  return data;
}

bool WatchModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int /*column*/,
                              const QModelIndex& parent) {
  if (data == nullptr || action == Qt::IgnoreAction) return false;
  const QByteArray bytes = data->data(QString::fromLatin1(kRowsMime));
  if (bytes.isEmpty()) return false;
  std::vector<std::size_t> rows;
  for (const QByteArray& part : bytes.split(',')) {
    bool ok = false;
    const int at = part.toInt(&ok);
    // Parts that are not numbers or are out of range are skipped; duplicates are kept.
    if (ok && at >= 0 && at < rowCount()) rows.push_back(static_cast<std::size_t>(at));
  }
  if (rows.empty()) return false;
  // A drop between rows gives row; a drop onto a row goes before that row; anywhere else goes to
  // the end. The result is clamped to 0..rowCount().
  int before = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount());
  before = std::clamp(before, 0, rowCount());
  // Told after the view has finished with the drop: the move resets the model under it.
  QMetaObject::invokeMethod(
      this,
      [this, rows = std::move(rows), before] {
        // Without a handler the drop is still accepted, but nothing moves.
        if (moveHandler_) moveHandler_(rows, static_cast<std::size_t>(before));
      },
      Qt::QueuedConnection);
  return true;
}

// The rows move by the list, never by the view's own copy-then-remove: a copy is the only
// action offered, so the view never removes the dragged rows itself.
Qt::DropActions WatchModel::supportedDropActions() const {
  return Qt::CopyAction;
}

// Drags offer only a copy, matching the drop side, so the view never removes the dragged rows
// itself.
Qt::DropActions WatchModel::supportedDragActions() const {
  return Qt::CopyAction;
}

}  // namespace zembrin
