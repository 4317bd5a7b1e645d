// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/KlineDays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pages/PageCell.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// A non-finite value gives empty text. A magnitude below 0.5e-8 prints as zero, so -1e-9 at two
// places reads "0.00", not "-0.00".
Text Places(double value, int places) {
  if (!std::isfinite(value)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, std::fabs(value) < 0.5e-8 ? 0.0 : value);
  return Text(text);
}

Text Price(double yuan) {
  return Places(yuan, 2);
}

const Text& NoFigure() {
  return Gbk(u8"--");
}

// Yuan as the live labels say 万元 amounts.
Text Amount(const std::optional<double>& yuan) {
  if (!yuan || !std::isfinite(*yuan)) return NoFigure();
  // The label style keeps whole 万 until the shown figure reaches 1亿. 123,456,789 yuan passes
  // 12345.6789万, which shows as 12346, so it turns to 1.2亿.
  return FigureText(*yuan / 10000.0, PageCell::Form::kWan, FigureWidth::kLabel);
}

// Lots as the quote screens say them: whole lots, then 万手 and 亿手 with two places.
Text Lots(const std::optional<double>& lots) {
  // A negative count is treated as missing. 123,456 lots gives 12.35万手.
  if (!lots || !std::isfinite(*lots) || *lots < 0) return NoFigure();
  if (*lots < 1e4) return JoinTexts(Places(*lots, 0), Gbk(u8"手"));
  if (*lots < 1e8) return JoinTexts(Places(*lots / 1e4, 2), Gbk(u8"万手"));
  return JoinTexts(Places(*lots / 1e8, 2), Gbk(u8"亿手"));
}

Text Change(const std::optional<double>& percent) {
  if (!percent || !std::isfinite(*percent)) return NoFigure();
  const Text shown = FigureText(*percent, PageCell::Form::kPercent);
  // The plus sign starts at 0.005, the first value that two places show as 0.01. So 0.004 reads
  // "0.00%" with no sign.
  return *percent >= 0.005 ? JoinTexts("+", shown) : shown;
}

// Used by the CSV, where a missing figure leaves its cell empty rather than showing "--".
Text Plain(const std::optional<double>& value, int places) {
  if (!value || !std::isfinite(*value)) return {};
  return Places(*value, places);
}

}  // namespace

KlineChart NewestDays(KlineChart chart, int days) {
  // Days are oldest first, so the excess is cut from the front: keeping 60 of 250 days drops the
  // first 190. A negative `days` counts as 0 and empties the chart.
  const auto excess = static_cast<std::ptrdiff_t>(chart.days.size()) - std::max(days, 0);
  if (excess > 0) chart.days.erase(chart.days.begin(), chart.days.begin() + excess);
  return chart;
}

std::vector<ChartDay> ChartDaysOf(std::span<const KlineDay> days) {
  std::vector<ChartDay> chart;
  chart.reserve(days.size());
  for (const KlineDay& day : days) chart.push_back(day.chart);
  return chart;
}

Text KlineInfoText(const KlineDay& day, Divergence mark) {
  const ChartDay& c = day.chart;
  Text text = JoinTexts(c.date, Gbk(u8"  开 "), Price(c.open), Gbk(u8"  高 "), Price(c.high),
                        Gbk(u8"  低 "), Price(c.low), Gbk(u8"  收 "), Price(c.close));
  text = JoinTexts(text, Gbk(u8"  涨跌 "), Change(day.changePercent), Gbk(u8"  量 "),
                   Lots(c.volume), Gbk(u8"  主力净流入 "), Amount(c.mainNet),
                   Gbk(u8"  超大单净额 "), Amount(day.superLargeNet));
  // Any divergence kind other than kNone adds the same word.
  if (mark != Divergence::kNone) text = JoinTexts(text, Gbk(u8"  背离"));
  return text;
}

Text MinuteInfoText(const IntradayChart& minutes) {
  // Only the last minute is told. Its main net is already the day's cumulative figure.
  if (minutes.minutes.empty()) return {};
  const IntradayMinute& last = minutes.minutes.back();
  const auto price = [](const std::optional<double>& yuan) {
    return yuan && std::isfinite(*yuan) ? Price(*yuan) : NoFigure();
  };
  return JoinTexts(minutes.day, " ", last.time, Gbk(u8"  价 "), price(last.price), Gbk(u8"  均价 "),
                   price(last.average), Gbk(u8"  主力净流入 "), Amount(last.mainNet));
}

std::vector<std::vector<Text>> KlineCsvRows(std::span<const KlineDay> days,
                                            std::span<const Divergence> marks) {
  std::vector<std::vector<Text>> rows;
  rows.reserve(days.size() + 1);
  rows.push_back({Gbk(u8"日期"), Gbk(u8"开盘"), Gbk(u8"最高"), Gbk(u8"最低"), Gbk(u8"收盘"),
                  Gbk(u8"涨跌幅(%)"), Gbk(u8"成交量(手)"), Gbk(u8"主力净流入(元)"),
                  Gbk(u8"超大单净额(元)"), Gbk(u8"背离")});
  for (std::size_t i = 0; i < days.size(); ++i) {
    const KlineDay& day = days[i];
    const ChartDay& c = day.chart;
    // `marks` may be shorter than `days`; days past its end are unmarked.
    const bool marked = i < marks.size() && marks[i] != Divergence::kNone;
    // Prices still go through Price, so a non-finite price also leaves its cell empty.
    rows.push_back({c.date, Price(c.open), Price(c.high), Price(c.low), Price(c.close),
                    Plain(day.changePercent, 2), Plain(c.volume, 0), Plain(c.mainNet, 0),
                    Plain(day.superLargeNet, 0), marked ? Gbk(u8"背离") : Text()});
  }
  return rows;
}

}  // namespace zembrin
