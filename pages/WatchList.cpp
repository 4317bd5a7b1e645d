// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/WatchList.h"

#include <algorithm>
#include <set>

#include "market/Exchange.h"

namespace zembrin {
namespace {

// Strips spaces, tabs, CR, LF and the UTF-8 byte-order mark from both ends. Each of the mark's
// three bytes counts as a blank on its own, because find_first_not_of treats kBlanks as a set of
// bytes. A text that is blank throughout gives an empty view.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\xEF\xBB\xBF";  // a UTF-8 mark opens some files
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // The length runs from the first kept byte to the last kept byte, inclusive. For " ab\r\n",
  // first is 1 and last is 2, so substr(1, 2) gives "ab".
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// Only an 8-character text is read as a two-letter prefix plus a code; any other length goes to
// ListedExchangeOf as it is. For "SZ000001", the prefix is lower-cased to "sz" and matched against
// each exchange's prefix, and "000001" must then belong to that same exchange.
std::optional<Text> NormalWatchCode(std::string_view text) {
  text = Trimmed(text);
  std::optional<Exchange> named;
  if (text.size() == 8) {
    const Text prefix = LowerAscii(text.substr(0, 2));
    for (const Exchange exchange : {Exchange::kShanghai, Exchange::kShenzhen, Exchange::kBeijing}) {
      if (prefix == ExchangePrefix(exchange)) named = exchange;
    }
    // An 8-character text whose first two characters name no exchange is refused outright.
    if (!named) return std::nullopt;
    text.remove_prefix(2);
  }
  const std::optional<Exchange> exchange = ListedExchangeOf(text);
  if (!exchange || (named && *named != *exchange)) return std::nullopt;
  return Text(text);
}

Text PrefixedWatchCode(std::string_view code) {
  const std::optional<Exchange> exchange = ExchangeOf(code);
  if (!exchange) return {};
  return JoinTexts(ExchangePrefix(*exchange), code);
}

// A linear search with exact comparison, so callers must pass the normalised form.
bool WatchList::Contains(std::string_view code) const {
  return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

// The checks run in this order, so a repeated code on a full list reports kPresent, not kFull.
WatchList::Added WatchList::Add(std::string_view code) {
  const std::optional<Text> normal = NormalWatchCode(code);
  if (!normal) return Added::kBadCode;
  if (Contains(*normal)) return Added::kPresent;
  if (codes_.size() >= kMaxWatchedCodes) return Added::kFull;
  codes_.push_back(*normal);
  return Added::kAdded;
}

// Putting the positions in a set makes repeats count once, and an out-of-range position never
// equals an index. For a,b,c,d and positions {2,0,2,9}, the list keeps b,d in order.
void WatchList::RemoveAt(std::span<const std::size_t> positions) {
  const std::set<std::size_t> gone(positions.begin(), positions.end());
  std::vector<Text> kept;
  kept.reserve(codes_.size());
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    if (!gone.contains(i)) kept.push_back(std::move(codes_[i]));
  }
  codes_ = std::move(kept);
}

// For a,b,c,d, positions {3,0} and before 2: moved becomes a,d and rest becomes b,c, with insertAt
// 1 taken when i reaches 2, so the result is b,a,d,c. The moved codes keep list order, not the
// order of `positions`.
void WatchList::Move(std::span<const std::size_t> positions, std::size_t before) {
  std::set<std::size_t> moving;
  for (const std::size_t at : positions) {
    if (at < codes_.size()) moving.insert(at);
  }
  if (moving.empty()) return;
  std::vector<Text> moved, rest;
  std::size_t insertAt = 0;
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    if (i == before) insertAt = rest.size();
    (moving.contains(i) ? moved : rest).push_back(std::move(codes_[i]));
  }
  // A `before` at or past the end appends the moved codes after everything else.
  if (before >= codes_.size()) insertAt = rest.size();
  rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(insertAt), moved.begin(), moved.end());
  codes_ = std::move(rest);
}

// Going through Add drops bad and repeated codes while the loop goes on; the first kFull ends it,
// so the list keeps the earliest codes.
void WatchList::Replace(std::span<const Text> codes) {
  codes_.clear();
  for (const Text& code : codes) {
    if (Add(code) == Added::kFull) break;
  }
}

}  // namespace zembrin
