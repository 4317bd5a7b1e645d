// SPDX-License-Identifier: GPL-3.0-or-later
// The notice's allow-list: the look a post asks for stays, everything else goes, its words stay.
#include <gtest/gtest.h>

#include <string>

#include "text/Gbk.h"
#include "text/NoticeMarkup.h"

namespace zembrin {
namespace {

// One row of the allow-list table: `markup` goes through SanitizeNoticeMarkup and must come back
// byte for byte as `kept`, while `name` labels the row in a failure through SCOPED_TRACE.
struct MarkupCase {
  const char* name;
  std::string markup;
  std::string kept;
};

// The rows set out the rules. Tag and attribute names come back in lower case, and kept attribute
// values are requoted with double quotes. The named colour Red comes back as "red", while
// "#FF0000" keeps its capitals. An attribute or style property that fails its check goes, but its
// element stays. Elements off the list lose their tags and keep their text. Unclosed kept elements
// are closed in reverse order. A lone '<' becomes &lt; while '>' passes as it is.
const MarkupCase kMarkupCases[] = {
    {"plain text", "today", "today"},
    {"emphasis", "<b>a</b><i>b</i><u>c</u>", "<b>a</b><i>b</i><u>c</u>"},
    {"tag names in capitals", "<B>a</B><FONT COLOR=Red>b</FONT>",
     "<b>a</b><font color=\"red\">b</font>"},
    {"font attributes", "<font color='#FF0000' size=+1 face=\"Verdana, Arial\">x</font>",
     "<font color=\"#FF0000\" size=\"+1\" face=\"Verdana, Arial\">x</font>"},
    {"font with a bad colour and size", "<font color=\"red;x:y\" size=12>x</font>",
     "<font>x</font>"},
    {"font with an event handler", "<font onmouseover=\"go()\" color=blue>x</font>",
     "<font color=\"blue\">x</font>"},
    {"span style keeps colour and size",
     "<span style=\"color:#0f0; font-size: 12pt; background:url(/etc/x.png)\">x</span>",
     "<span style=\"color:#0f0;font-size:12pt;\">x</span>"},
    {"p style without anything kept", "<p style=\"position:fixed\">x</p>", "<p>x</p>"},
    {"font size too large", "<span style=\"font-size:900pt\">x</span>", "<span>x</span>"},
    {"line break, every spelling", "a<br>b<BR/>c<br />d", "a<br>b<br>c<br>d"},
    {"image dropped", "25<img src=/some/file.png>%", "25%"},
    {"image from /dev/zero dropped", "<img src=\"/dev/zero\">", ""},
    {"link dropped, its words kept", "<a href=\"file:///etc/passwd\">see</a>", "see"},
    {"table dropped, its cells kept", "<table><tr><td>x</td></tr></table>", "x"},
    {"style element's text kept", "<style>p{}</style>", "p{}"},
    {"script element's text kept as text", "<script>alert(1)</script>", "alert(1)"},
    {"comment dropped", "a<!-- <img src=x> -->b", "ab"},
    {"declaration dropped", "<!DOCTYPE html><?xml x?>a", "a"},
    {"unclosed element closed", "<b>a<i>b", "<b>a<i>b</i></b>"},
    {"overlapping elements closed in order", "<b><i>x</b>y</i>", "<b><i>x</i></b>y"},
    {"closing tag without an opening one", "x</font></b>", "x"},
    {"lone angle bracket", "1 < 2 > 0", "1 &lt; 2 > 0"},
    {"tag cut off at the end", "a<font color=red", "a"},
    {"quoted angle bracket inside a tag", "<font face=\"a>b\">x</font>", "<font>x</font>"},
    {"self-closed container", "<b/>x", "x"},
    {"entities pass as written", "&lt;img src=x&gt;&amp;", "&lt;img src=x&gt;&amp;"},
    {"GBK text kept", Gbk(u8"<font color=red>今日提示</font>"),
     Gbk(u8"<font color=\"red\">今日提示</font>")},
};

TEST(NoticeMarkup, OnlyTheAllowedLookIsKept) {
  for (const MarkupCase& row : kMarkupCases) {
    SCOPED_TRACE(row.name);
    // Each row is checked on its own, so one failing row does not hide the others; the trace names
    // the row in the failure.
    EXPECT_EQ(SanitizeNoticeMarkup(row.markup), row.kept);
  }
}

// Builds `depth` copies of `open`, then `inside`, then `depth` copies of `close`; with "<b>",
// "</b>", 2 and "x" the result is "<b><b>x</b></b>", and a depth of 0 or below gives `inside`
// alone.
std::string Nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inside) {
  std::string markup;
  for (int i = 0; i < depth; ++i) markup += open;
  markup += inside;
  for (int i = 0; i < depth; ++i) markup += close;
  return markup;
}

// Table tags are dropped rather than kept, so a deep table nest leaves only its text: twenty
// levels of three tags each still come back as "deep".
TEST(NoticeMarkup, TwentyNestedTablesLeaveTheirText) {
  const std::string post = Nested("<table><tr><td>", "</td></tr></table>", 20, "deep");
  EXPECT_EQ(SanitizeNoticeMarkup(post), "deep");
}

// Twenty kept font elements come back as exactly kNoticeDepth of them around the text, so the
// elements past the depth lose their tags but the text inside them stays.
TEST(NoticeMarkup, NestingStopsAtTheDepth) {
  const std::string post = Nested("<font color=red>", "</font>", 20, "deep");
  EXPECT_EQ(SanitizeNoticeMarkup(post),
            Nested("<font color=\"red\">", "</font>", kNoticeDepth, "deep"));
}

TEST(NoticeMarkup, MarkupBeyondTheCapIsCut) {
  // A plain run of kNoticeMarkupBytes + 100 bytes is cut to exactly kNoticeMarkupBytes bytes.
  const std::string post(kNoticeMarkupBytes + 100, 'x');
  EXPECT_EQ(SanitizeNoticeMarkup(post).size(), kNoticeMarkupBytes);
  // A two-byte character across the cap is not cut in half.
  const std::string gbk = std::string(kNoticeMarkupBytes - 1, 'x') + Gbk(u8"今");
  // The input is kNoticeMarkupBytes + 1 bytes long, and the two-byte character sits in bytes
  // kNoticeMarkupBytes and kNoticeMarkupBytes + 1. Keeping kNoticeMarkupBytes bytes would leave
  // its lead byte alone, so the whole character goes and kNoticeMarkupBytes - 1 bytes remain.
  EXPECT_EQ(SanitizeNoticeMarkup(gbk), std::string(kNoticeMarkupBytes - 1, 'x'));
  // Kept elements are closed even when the cap cuts their closing tags off.
  const std::string cut = "<b>" + std::string(kNoticeMarkupBytes, 'y') + "</b>";
  const std::string kept = SanitizeNoticeMarkup(cut);
  // The input's own "</b>" lies past the cap, so the last four bytes can be "</b>" only if the
  // sanitizer appends the closer after cutting.
  EXPECT_EQ(kept.substr(kept.size() - 4), "</b>");
}

}  // namespace
}  // namespace zembrin
