// SPDX-License-Identifier: GPL-3.0-or-later
// Which source a start-up reads: the command line before the environment before the saved
// choice, a value that names no source passed over, and live when nothing is chosen.
#include <gtest/gtest.h>

#include "shell/DataSource.h"

namespace zembrin {
namespace {

struct ChoiceRow {
  const char* name;
  DataSourceChoices choices;
  DataSource expected;
};

const ChoiceRow kChoiceRows[] = {
    {"nothing set: the first start reads real figures", {}, DataSource::kLive},
    {"saved live", {std::nullopt, std::nullopt, "live"}, DataSource::kLive},
    {"saved classic", {std::nullopt, std::nullopt, "classic"}, DataSource::kClassic},
    {"environment over saved", {std::nullopt, "classic", "live"}, DataSource::kClassic},
    {"command line over both", {"live", "classic", "classic"}, DataSource::kLive},
    {"typo on the command line", {"lvie", "classic", std::nullopt}, DataSource::kClassic},
    {"empty environment", {std::nullopt, "", "classic"}, DataSource::kClassic},
    {"case matters", {"CLASSIC", std::nullopt, std::nullopt}, DataSource::kLive},
};

TEST(DataSource, TheFirstChoiceThatNamesASourceWins) {
  for (const ChoiceRow& row : kChoiceRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChooseDataSource(row.choices), row.expected);
  }
}

TEST(DataSource, NamesReadBack) {
  for (const DataSource source : {DataSource::kClassic, DataSource::kLive}) {
    EXPECT_EQ(ParseDataSource(DataSourceName(source)), source);
  }
}

}  // namespace
}  // namespace zembrin
