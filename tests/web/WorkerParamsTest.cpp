/*
 * Checks the field record from web/WorkerParams.h. Fields written one after another come back in
 * the same order after Rewind, even when they hold zero or high bytes. Reads past the last field,
 * or on a record never written, give empty values. A text field ends at its first zero byte.
 * Writing after Rewind replaces everything that was there, and Clear leaves nothing to read.
 */
#include <gtest/gtest.h>

#include <string>

#include "web/WorkerParams.h"

namespace zembrin {
namespace {

using namespace std::string_literals;

TEST(WorkerParams, FieldsComeBackInOrderByteForByte) {
  // The "s" suffix keeps the embedded zero bytes, so this field's length counts them; ReadBytes
  // must return all of them, unlike a text field.
  const Bytes body = "\xd7\xca\x00\xff\x00 tail"s;
  WorkerParams record;
  record.WriteText("Ostrel_OK");
  record.WriteText("");
  record.WriteBytes(body);
  record.WriteText("\xb9\xc9\xc3\xf1");
  record.Rewind();
  EXPECT_EQ(record.ReadText(), "Ostrel_OK");
  EXPECT_EQ(record.ReadText(), "");
  EXPECT_EQ(record.ReadBytes(), body);
  EXPECT_EQ(record.ReadText(), "\xb9\xc9\xc3\xf1");
  EXPECT_TRUE(record.AtEnd());
}

TEST(WorkerParams, ReadingPastTheLastFieldGivesEmptyValues) {
  WorkerParams record;
  record.WriteText("only");
  record.Rewind();
  EXPECT_EQ(record.ReadText(), "only");
  EXPECT_EQ(record.ReadText(), "");
  EXPECT_EQ(record.ReadBytes(), "");
  WorkerParams empty;
  EXPECT_EQ(empty.ReadText(), "");
}

TEST(WorkerParams, ATextEndsAtItsFirstZeroByte) {
  WorkerParams record;
  // Built with "s" so that the zero byte reaches WriteText; only "head" is expected back, and the
  // next field must still read as "next".
  record.WriteText("head\0tail"s);
  record.WriteText("next");
  record.Rewind();
  EXPECT_EQ(record.ReadText(), "head");
  EXPECT_EQ(record.ReadText(), "next");
}

TEST(WorkerParams, WritingAfterRewindReplacesTheWholeContent) {
  WorkerParams record;
  for (const char* field : {"Ostrel", "url", "method", "proxy"}) record.WriteText(field);
  record.Rewind();
  record.WriteText("Ostrel_OK");
  record.Rewind();
  EXPECT_EQ(record.ReadText(), "Ostrel_OK");
  EXPECT_TRUE(record.AtEnd());
  EXPECT_EQ(record.ReadText(), "");
}

TEST(WorkerParams, ClearLeavesNothingToRead) {
  WorkerParams record;
  record.WriteText("Ostrel");
  record.Clear();
  EXPECT_TRUE(record.AtEnd());
  EXPECT_EQ(record.ReadText(), "");
}

}  // namespace
}  // namespace zembrin
