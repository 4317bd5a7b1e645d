// SPDX-License-Identifier: GPL-3.0-or-later
// A page that follows the main window's queries may stop following while it is told (it closes
// on the code it was given): the others are still told, one that was dropped is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "queries/QueryFollowers.h"

namespace zembrin {
namespace {

TEST(QueryFollowers, AFollowerDroppedWhileTellingIsNotToldAndTheRestAre) {
  QueryFollowers followers;
  std::vector<std::string> told;
  int third = -1;
  const int first = followers.Follow([&](const Text& code) { told.push_back("first " + code); });
  int second = -1;
  second = followers.Follow([&](const Text& code) {
    told.push_back("second " + code);
    followers.Unfollow(second);  // itself, while it runs
    followers.Unfollow(third);   // and one not told yet
  });
  third = followers.Follow([&](const Text& code) { told.push_back("third " + code); });
  followers.Follow([&](const Text& code) { told.push_back("fourth " + code); });

  followers.Tell("600519");
  followers.Unfollow(first);
  followers.Tell("000001");

  EXPECT_EQ(told, (std::vector<std::string>{"first 600519", "second 600519", "fourth 600519",
                                            "fourth 000001"}));
}

}  // namespace
}  // namespace zembrin
