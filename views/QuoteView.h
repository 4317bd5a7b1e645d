// SPDX-License-Identifier: GPL-3.0-or-later
// The quote strip: the stock's name and code, its price, change and change in per cent, and
// the station that answered.
#pragma once

#include "components/MainForm.h"
#include "pages/QuoteAnswer.h"
#include "text/Gbk.h"
#include "text/Text.h"

namespace zembrin {

// The strip as it stands, from the captions the window starts with; a station answer that
// lacks a value leaves it as it was.
struct QuoteValues {
  Text name = Gbk(u8"股票名称");
  Text price = "- -";
  Text change = "- -";
  Text percent = "- -";
  Text reference;  // station 2's reference price, the base of its change
};

class QuoteView {
 public:
  explicit QuoteView(MainForm& form);

  void ShowCode(const Text& code);  // "(600000)"
  // The station's answer merged into `shown`, then shown; the station named.
  void Show(const StationQuote& quote, QuoteValues& shown);
  // Name, price, change and per cent, the last three in the colour of the change's direction.
  void Show(const QuoteValues& quote);

 private:
  LabelControl& name_;
  LabelControl& code_;
  LabelControl& price_;
  LabelControl& change_;
  LabelControl& percent_;
  LabelControl& station_;
};

}  // namespace zembrin
