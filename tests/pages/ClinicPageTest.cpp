// SPDX-License-Identifier: GPL-3.0-or-later
// The clinic page: its cells, taken one by one with their markup.
#include <gtest/gtest.h>

#include "pages/ClinicPage.h"
#include "tests/support/Fixtures.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using testing::ReadFixture;

TEST(ClinicPage, CellsAreTakenOneByOneWithTheirMarkup) {
  const TextArray texts = ClinicCellTexts(ReadFixture("clinic_600000.html"));
  ASSERT_EQ(CountOf(texts), 15);
  EXPECT_EQ(texts[0], Gbk(u8"最新主力成本 10.25 元，股价在成本之上"));
  EXPECT_EQ(texts[2], Gbk(u8"<font color=\"red\">今日放量异动</font>"));
  EXPECT_EQ(texts[4], Gbk(u8"以上为技术面"));
  EXPECT_EQ(texts[14], Gbk(u8"震荡"));
  EXPECT_EQ(ClinicCellTexts("<td>a</td><td>b</td>"), (TextArray{"a", "b"}));
}

}  // namespace
}  // namespace zembrin
