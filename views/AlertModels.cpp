// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/AlertModels.h"

#include <QColor>
#include <algorithm>

#include "alerts/AlertText.h"
#include "alerts/Threshold.h"
#include "components/DirectionColours.h"
#include "components/QtBridge.h"
#include "views/WatchModel.h"

namespace zembrin {
namespace {

// Column captions in the order of AlertRuleModel::Column; the static_assert below checks only
// their count, so a caption moved here must also move in the enum.
constexpr std::u8string_view kRuleHeadings[] = {u8"代码", u8"名称", u8"条件",
                                                u8"阈值", u8"状态", u8"最近触发"};
static_assert(std::size(kRuleHeadings) == AlertRuleModel::kColumnCount);
// Captions in the order of AlertLogModel::Column, checked by count only, as the rules' captions
// are.
constexpr std::u8string_view kLogHeadings[] = {u8"时间", u8"代码", u8"名称", u8"条件", u8"数值"};
static_assert(std::size(kLogHeadings) == AlertLogModel::kColumnCount);

// A row the page marks in place of a notification: the designed grids' dark red.
const QColor kMarkedBackground(0x80, 0x00, 0x00);

// The line crossed or resting after a crossing reads as rising; a rule that cannot be checked
// as muted; one watching in the headers' yellow.
Colour StateColour(alerts::AlertState state) {
  switch (state) {
    case alerts::AlertState::kMet:
    case alerts::AlertState::kResting:
      return kRisingColour;
    case alerts::AlertState::kWatching:
      return kHeadingColour;
    // Every state not named above, kWaiting among them, is drawn in the unchanged colour.
    default:
      return kUnchangedColour;
  }
}

// A price-unit figure is a level rather than a change, so it keeps the heading colour whatever its
// sign. Any other figure is coloured by sign: 0 unchanged, +1.5 rising, -0.3 falling.
Colour FigureColour(const alerts::AlertEvent& event) {
  if (alerts::UnitOf(event.kind) == alerts::ThresholdUnit::kPrice) return kHeadingColour;
  if (event.figure == 0) return kUnchangedColour;
  return event.figure > 0 ? kRisingColour : kFallingColour;
}

// Texts shared by the display role and by the sort role's fallback. The code goes through Latin-1,
// the other texts are converted from GBK, and an unknown column gives an empty QVariant.
QVariant LogText(const alerts::AlertEvent& event, int column) {
  switch (column) {
    case AlertLogModel::kTime:
      return GbkToQString(alerts::ChinaClockText(event.at));
    case AlertLogModel::kCode:
      return QString::fromLatin1(event.code.c_str());
    case AlertLogModel::kName:
      return GbkToQString(event.name);
    case AlertLogModel::kCondition:
      return GbkToQString(alerts::RuleText(event.kind, event.threshold));
    case AlertLogModel::kFigure:
      return GbkToQString(alerts::FigureText(event.kind, event.figure));
    default:
      return {};
  }
}

// Only the ids are compared, in order, and the four-iterator std::equal also needs equal lengths.
// For example, rows [3,7] against [3,7] with new states is true, while [3,7] against [7,3] or [3]
// is false.
bool SameRules(const std::vector<AlertRuleRow>& a, const std::vector<AlertRuleRow>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const AlertRuleRow& x, const AlertRuleRow& y) { return x.rule.id == y.rule.id; });
}

}  // namespace

AlertRuleModel::AlertRuleModel(QObject* parent) : RowTableModel(kRuleHeadings, parent) {}

void AlertRuleModel::SetRows(std::vector<AlertRuleRow> rows, long long now) {
  // Stored before any change is signalled, so that the views' repaint already writes the times
  // against the new clock.
  now_ = now;
  if (SameRules(Rows(), rows)) {
    // The same rules in the same order: the rows are swapped under the model and every cell is
    // announced changed, so no row is removed and the grid's selection stays.
    EditRows() = std::move(rows);
    ChangedAll();
    return;
  }
  // Any other change rebuilds the grid, and its selection is lost.
  Reset(std::move(rows));
}

QVariant AlertRuleModel::Cell(const AlertRuleRow& row, const QModelIndex& index, int role) const {
  switch (role) {
    case Qt::DisplayRole:
      return Display(row, index.column());
    case kSortRole:
      return SortValue(row, index.column());
    case kIdRole:
      return static_cast<qlonglong>(row.rule.id);
    case Qt::ForegroundRole:
      // The state column is coloured by state; every other column takes the heading colour while
      // the rule is enabled and the muted colour once it is switched off.
      return ColourToQColor(index.column() == kState
                                ? StateColour(row.state)
                                : (row.rule.enabled ? kHeadingColour : kUnchangedColour));
    case Qt::BackgroundRole:
      // An unmarked row returns an empty QVariant, leaving the view's own background.
      return row.marked ? QVariant(kMarkedBackground) : QVariant();
    case Qt::TextAlignmentRole:
      return Alignment(index.column() != kThreshold && index.column() != kLastFired);
    default:
      return {};
  }
}

QVariant AlertRuleModel::Display(const AlertRuleRow& row, int column) const {
  const alerts::AlertRule& rule = row.rule;
  switch (column) {
    case kCode:
      return QString::fromLatin1(rule.code.c_str());
    case kName:
      return GbkToQString(row.name);
    case kCondition:
      return GbkToQString(alerts::KindName(rule.kind));
    case kThreshold:
      return GbkToQString(alerts::ThresholdText(rule.kind, rule.threshold));
    case kState:
      return GbkToQString(alerts::StateText(row.state));
    case kLastFired:
      // A rule that never fired (lastFired 0) shows "--". Before any SetRows has given a clock
      // (now_ 0), the firing time is used as its own reference.
      return rule.lastFired > 0 ? WatchTimeText(rule.lastFired, now_ ? now_ : rule.lastFired)
                                : QStringLiteral("--");
    default:
      return {};
  }
}

// Numbers for the proxy: the threshold by value, the condition by its PositionOf place, the state
// by its enum value, and the last firing by its seconds, so never-fired rules (0) come first when
// ascending. Other columns sort by their display text.
QVariant AlertRuleModel::SortValue(const AlertRuleRow& row, int column) const {
  switch (column) {
    case kThreshold:
      return row.rule.threshold;
    case kCondition:
      return alerts::PositionOf(row.rule.kind);
    case kState:
      return static_cast<int>(row.state);
    case kLastFired:
      return static_cast<qlonglong>(row.rule.lastFired);
    default:
      return Display(row, column);
  }
}

AlertLogModel::AlertLogModel(QObject* parent) : RowTableModel(kLogHeadings, parent) {}

void AlertLogModel::SetRows(std::vector<AlertLogRow> rows) {
  // Turns the kept oldest-first order into newest first, e.g. [a,b,c] is held as [c,b,a].
  std::reverse(rows.begin(), rows.end());
  Reset(std::move(rows));
}

void AlertLogModel::Append(std::vector<AlertLogRow> rows) {
  // An empty batch returns before beginInsertRows, whose range would otherwise be 0 to -1.
  if (rows.empty()) return;
  // The batch is reversed and inserted at the front, so with [c,b,a] kept, appending [d,e] gives
  // [e,d,c,b,a]. The begin/end pair lets the proxy and the grid keep their rows.
  std::reverse(rows.begin(), rows.end());
  beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
  std::vector<AlertLogRow>& kept = EditRows();
  kept.insert(kept.begin(), std::make_move_iterator(rows.begin()),
              std::make_move_iterator(rows.end()));
  endInsertRows();
}

QVariant AlertLogModel::Cell(const AlertLogRow& row, const QModelIndex& index, int role) const {
  const alerts::AlertEvent& event = row.event;
  switch (role) {
    case Qt::DisplayRole:
      return LogText(event, index.column());
    case kSortRole:
      // Time sorts by its unix seconds and the figure numerically; the other columns sort by their
      // text.
      if (index.column() == kTime) return static_cast<qlonglong>(event.at);
      if (index.column() == kFigure) return event.figure;
      return LogText(event, index.column());
    case Qt::ForegroundRole:
      return ColourToQColor(index.column() == kFigure ? FigureColour(event) : kHeadingColour);
    case Qt::TextAlignmentRole:
      return Alignment(index.column() != kFigure);
    default:
      return {};
  }
}

}  // namespace zembrin
