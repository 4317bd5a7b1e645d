// SPDX-License-Identifier: GPL-3.0-or-later
// The rules as the settings keep them: written and read back unchanged, and a hand-edited line
// that is no sane rule dropped.
#include <gtest/gtest.h>

#include "alerts/RulesText.h"

namespace zembrin::alerts {
namespace {

TEST(RulesText, ReadsBackWhatItWrote) {
  const std::vector<AlertRule> rules = {
      {1, "600519", AlertKind::kPriceAbove, 1805.25, true, 0},
      {2, "000001", AlertKind::kChangeBelow, -3.5, false, 1796956500},
      {7, "300750", AlertKind::kMainNetTurns, 0, true, 0},
      {9, "920001", AlertKind::kMainNet5DayBelow, -123456789.01, true, 42},
      {12, "600000", AlertKind::kMainNetAbove, 0.1 + 0.2, true, 0},  // no decimal form
  };
  const Text text = RulesText(rules);
  EXPECT_EQ(text.substr(0, text.find('\n')), "1,600519,0,1805.25,1,0");
  EXPECT_EQ(ReadRulesText(text), rules);
}

TEST(RulesText, DropsWhatIsNoSaneRule) {
  const struct {
    const char* name;
    const char* line;
  } cases[] = {
      {"too few fields", "1,600519,0,10,1"},
      {"too many fields", "1,600519,0,10,1,0,9"},
      {"no id", "0,600519,0,10,1,0"},
      {"not a code", "1,60051,0,10,1,0"},
      {"a kind past the list", "1,600519,9,10,1,0"},
      {"a price of nothing", "1,600519,0,0,1,0"},
      {"not a number", "1,600519,0,nan,1,0"},
      {"an amount past all reason", "1,600519,4,1e13,1,0"},
      {"a turn with a line", "1,600519,6,5,1,0"},
      {"enabled neither 1 nor 0", "1,600519,0,10,yes,0"},
      {"a time before 1970", "1,600519,0,10,1,-5"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(ReadRulesText(row.line).empty());
    // The good lines around a bad one still count, CRLF or not.
    const std::vector<AlertRule> kept =
        ReadRulesText(std::string("1,600519,0,10,1,0\r\n") + row.line + "\n2,000001,1,9,0,0");
    EXPECT_EQ(kept.size(), 2u);
  }
  std::string many;
  for (std::size_t i = 1; i <= kMaxAlertRules + 10; ++i) {
    many += std::to_string(i) + ",600519,0,10,1,0\n";
  }
  EXPECT_EQ(ReadRulesText(many).size(), kMaxAlertRules);
}

}  // namespace
}  // namespace zembrin::alerts
