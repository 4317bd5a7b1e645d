// SPDX-License-Identifier: GPL-3.0-or-later
// Which source a start-up reads: the command line before the environment before the saved
// choice, a value that names no source passed over.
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
    {"nothing set", {}, DataSource::kClassic},
    {"saved live", {std::nullopt, std::nullopt, "live"}, DataSource::kLive},
    {"environment over saved", {std::nullopt, "classic", "live"}, DataSource::kClassic},
    {"command line over both", {"live", "classic", "classic"}, DataSource::kLive},
    {"typo on the command line", {"lvie", "live", std::nullopt}, DataSource::kLive},
    {"empty environment", {std::nullopt, "", "live"}, DataSource::kLive},
    {"case matters", {"LIVE", std::nullopt, std::nullopt}, DataSource::kClassic},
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
