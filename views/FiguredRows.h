// SPDX-License-Identifier: GPL-3.0-or-later
// The rows a designed grid's typed model keeps: per cell the text shown, its tooltip, the number
// it sorts by, and whether its figure falls (a bit per column, since a grid has few columns).
// A model answers its roles from here and keeps only its own look beside it.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zembrin {

template <int Columns>
struct FiguredRow {
  static_assert(Columns > 0 && Columns <= 16, "one bit per column in `falls`");
  static constexpr auto kColumns = static_cast<std::size_t>(Columns);

  std::array<QString, kColumns> texts;
  std::array<QString, kColumns> toolTips;
  std::array<std::optional<double>, kColumns> numbers;
  std::uint16_t falls = 0;

  void MarkFalling(int column) { falls |= static_cast<std::uint16_t>(1u << column); }
  bool Falls(int column) const { return ((falls >> column) & 1u) != 0; }
};

// `Row` is a FiguredRow or a record built on one.
template <typename Row>
class FiguredRows {
 public:
  explicit FiguredRows(int rows) : rows_(static_cast<std::size_t>(rows < 0 ? 0 : rows)) {}

  int Count() const { return static_cast<int>(rows_.size()); }
  bool Empty() const { return rows_.empty(); }
  // A row cut off is gone with all it showed; one added is empty.
  void Resize(int rows) { rows_.resize(static_cast<std::size_t>(rows < 0 ? 0 : rows)); }
  Row& operator[](int row) { return rows_[static_cast<std::size_t>(row)]; }
  Row& Front() { return rows_.front(); }
  auto begin() { return rows_.begin(); }
  auto end() { return rows_.end(); }

  // Null outside the grid's rows or the row's columns.
  const Row* At(int row, int column) const {
    if (row < 0 || column < 0 || row >= Count() || column >= static_cast<int>(Row::kColumns)) {
      return nullptr;
    }
    return &rows_[static_cast<std::size_t>(row)];
  }
  QString Text(int row, int column) const {
    const Row* at = At(row, column);
    return at ? at->texts[static_cast<std::size_t>(column)] : QString();
  }
  QString ToolTip(int row, int column) const {
    const Row* at = At(row, column);
    return at ? at->toolTips[static_cast<std::size_t>(column)] : QString();
  }
  std::optional<double> Number(int row, int column) const {
    const Row* at = At(row, column);
    return at ? at->numbers[static_cast<std::size_t>(column)] : std::nullopt;
  }
  bool Falls(int row, int column) const {
    const Row* at = At(row, column);
    return at != nullptr && at->Falls(column);
  }

 private:
  std::vector<Row> rows_;
};

}  // namespace zembrin
