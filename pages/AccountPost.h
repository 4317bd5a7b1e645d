// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the account section of a bulletin post: pure functions from page text to records and
// fields, apart from the window so that they can be tested and fuzzed on their own.
#pragma once

#include <optional>
#include <string_view>

#include "text/Text.h"

namespace zembrin {

inline constexpr int kShownTrades = 5;  // the trade grid has room for five columns of trades
inline constexpr int kRecordFields = 9;

struct AccountPost {
  TextArray header;   // fields of the header record, the notice (field 2) with real tags
  TextArray records;  // every record, the header record first
};

// True when the blog's answer cannot carry the post: nothing came, or the account is unknown.
bool PostUnusable(std::string_view pageText);

// The section between the account markers with paragraph tags gone and "&nbsp;" as a blank.
Text AccountSection(std::string_view pageText);

// Nothing when the page has no account section or the section is empty.
std::optional<AccountPost> ParseAccountPost(std::string_view pageText);

// Field `number` (from 1) of a record; the empty text when the record is shorter.
Text FieldAt(const TextArray& fields, int number);

// The fields of trade k (from 1) of the records; nothing when the post carries no such trade.
std::optional<TextArray> TradeFields(const TextArray& records, int k);

bool IsGain(std::string_view amount);

}  // namespace zembrin
