// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/Threshold.h"

#include <charconv>
#include <cmath>

#include "text/Gbk.h"

namespace zembrin::alerts {
namespace {

// Reads a typed GBK threshold into a value in the kind's unit, or into a reason for the dialog,
// and writes thresholds and figures back as text. ReadThreshold narrows full-width characters,
// trims spaces, and splits a leading number from its unit text. It then hands the split to the
// reader for the kind's unit, which checks the unit text and the bounds. Decimals underlies all
// the writing: it prints a fixed number of places and drops trailing zeros.
constexpr double kWan = 1e4;
constexpr double kYi = 1e8;
// More digits than any threshold needs; a longer run is pasted junk.
constexpr std::size_t kMaxDigits = 16;

// Full-width forms of what a number is written with (GBK A3xx) become ASCII; other double-byte
// characters are kept whole, so that a unit such as 万 is never split.
Text Narrowed(std::string_view typed) {
  Text narrow;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const auto lead = static_cast<unsigned char>(typed[i]);
    if (lead < 0x81 || i + 1 == typed.size()) {
      narrow += typed[i];
      continue;
    }
    const auto trail = static_cast<unsigned char>(typed[i + 1]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      narrow += static_cast<char>(trail - 0x80);  // A3B0 '０' -> '0', A3A5 '％' -> '%'
    } else if (lead == 0xA1 && trail == 0xA1) {
      narrow += ' ';  // the ideographic space
    } else {
      narrow.append(typed.substr(i, 2));
    }
    ++i;
  }
  return narrow;
}

struct Split {
  std::optional<double> number;
  std::string_view unit;
};

// A sign, digits with at most one point, then whatever follows as the unit. No exponent, no
// "inf" or "nan", no thousands separators.
Split SplitNumber(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const std::size_t start = at;
  std::size_t digits = 0;
  bool point = false;
  while (at < text.size()) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++at;
  }
  if (digits == 0 || digits > kMaxDigits) return {std::nullopt, text.substr(at)};
  double value = 0;
  const std::string_view number = text.substr(start, at - start);
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::fixed);
  if (error != std::errc() || end != number.data() + number.size()) return {std::nullopt, {}};
  return {negative ? -value : value,
          TrimSpaces(text.substr(at)).empty() ? std::string_view() : text.substr(at)};
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

const Text& AskFor(ThresholdUnit unit) {
  switch (unit) {
    case ThresholdUnit::kPrice:
      return Gbk(u8"请输入价格, 如 12.50");
    case ThresholdUnit::kPercent:
      return Gbk(u8"请输入百分数, 如 5 或 5%");
    case ThresholdUnit::kAmount:
    case ThresholdUnit::kNone:
      break;
  }
  return Gbk(u8"请输入带单位 万 或 亿 的金额, 如 1000万 或 1.5亿");
}

ThresholdReading Refused(const Text& reason) {
  return {std::nullopt, reason};
}

// split.number is present, since ReadThreshold refuses a split without one. Zero and negative
// prices are refused; 100000 is accepted and 100000.01 is not.
ThresholdReading ReadPrice(const Split& split) {
  if (!split.unit.empty() && Trimmed(split.unit) != Gbk(u8"元")) {
    return Refused(AskFor(ThresholdUnit::kPrice));
  }
  if (*split.number <= 0) return Refused(Gbk(u8"价格须大于 0"));
  if (*split.number > kMaxPrice) return Refused(Gbk(u8"价格超出范围 (最高 100000)"));
  return {*split.number, {}};
}

ThresholdReading ReadPercent(const Split& split) {
  if (!split.unit.empty() && Trimmed(split.unit) != "%") {
    return Refused(AskFor(ThresholdUnit::kPercent));
  }
  // The range is open below and closed above: -100 is refused, while 1000 is accepted.
  if (*split.number <= kMinChangePercent || *split.number > kMaxChangePercent) {
    return Refused(Gbk(u8"涨幅须大于 -100% 且不超过 1000%"));
  }
  return {*split.number, {}};
}

// The unit is required: "1000万" is 1e7 yuan and "1.5亿" is 1.5e8, while a bare "5000" leaves scale
// at 0 and is refused. The bound is tested after scaling, so "10000亿" passes and "10001亿" does
// not.
ThresholdReading ReadAmount(const Split& split) {
  const std::string_view unit = Trimmed(split.unit);
  double scale = 0;
  if (unit == Gbk(u8"万") || unit == Gbk(u8"万元")) scale = kWan;
  if (unit == Gbk(u8"亿") || unit == Gbk(u8"亿元")) scale = kYi;
  if (scale == 0) return Refused(AskFor(ThresholdUnit::kAmount));
  const double yuan = *split.number * scale;
  if (std::fabs(yuan) > kMaxAmountYuan) return Refused(Gbk(u8"金额超出范围 (最多 10000亿)"));
  return {yuan, {}};
}

// `value` with at most `places` decimals and at least `keep` of them, trailing zeros dropped.
Text Decimals(double value, int places, int keep) {
  if (std::fabs(value) < 0.5 * std::pow(10.0, -places)) value = 0;  // never "-0.00"
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
  if (error != std::errc()) return "0";
  Text text(buffer, end);
  const std::size_t point = text.find('.');
  if (point != Text::npos) {
    std::size_t last = text.size();
    while (last > point + 1 + static_cast<std::size_t>(keep) && text[last - 1] == '0') --last;
    if (last == point + 1) --last;
    text.resize(last);
  }
  return text;
}

}  // namespace

ThresholdReading ReadThreshold(AlertKind kind, std::string_view typed) {
  const ThresholdUnit unit = UnitOf(kind);
  if (unit == ThresholdUnit::kNone) return {0.0, {}};
  const Text narrow = Narrowed(typed);
  const std::string_view text = Trimmed(narrow);
  const Split split = SplitNumber(text);
  if (!split.number) return Refused(AskFor(unit));
  switch (unit) {
    case ThresholdUnit::kPrice:
      return ReadPrice(split);
    case ThresholdUnit::kPercent:
      return ReadPercent(split);
    case ThresholdUnit::kAmount:
    case ThresholdUnit::kNone:
      break;
  }
  return ReadAmount(split);
}

Text ThresholdText(AlertKind kind, double value) {
  switch (UnitOf(kind)) {
    case ThresholdUnit::kPrice:
      return Decimals(value, 3, 2);
    case ThresholdUnit::kPercent:
      return Decimals(value, 2, 0) + "%";
    case ThresholdUnit::kNone:
      return {};
    case ThresholdUnit::kAmount:
      break;
  }
  // 亿 when it says the amount exactly in a few places, else 万 (to the yuan).
  const double yi = value / kYi;
  // 1.5e8 gives yi 1.5 and yi*1e4 of 15000, which is whole, so it shows as "1.5亿". 123456000 gives
  // 12345.6, which is not whole, so it shows as "12345.6万". 5e7 is under one 亿, so it shows as
  // "5000万".
  if (std::fabs(yi) >= 1 && std::fabs(yi * 1e4 - std::round(yi * 1e4)) < 1e-6) {
    return Decimals(yi, 4, 0) + Gbk(u8"亿");
  }
  return Decimals(value / kWan, 4, 0) + Gbk(u8"万");
}

Text FigureText(AlertKind kind, double value) {
  switch (UnitOf(kind)) {
    case ThresholdUnit::kPrice:
      return Decimals(value, 2, 2);
    case ThresholdUnit::kPercent:
      return Decimals(value, 2, 2) + "%";
    case ThresholdUnit::kAmount:
    case ThresholdUnit::kNone:
      break;
  }
  // Always two places: 123456789 shows as "1.23亿" and 352000 as "35.20万".
  if (std::fabs(value) >= kYi) return Decimals(value / kYi, 2, 2) + Gbk(u8"亿");
  return Decimals(value / kWan, 2, 2) + Gbk(u8"万");
}

bool IsSaneThreshold(AlertKind kind, double value) {
  // Non-finite values are refused first, which also covers an "inf" or "nan" that from_chars can
  // read from a rules line. The bounds match the readers', tested on the stored value with amounts
  // in yuan; a change of sign is sane only at 0.
  if (!std::isfinite(value)) return false;
  switch (UnitOf(kind)) {
    case ThresholdUnit::kPrice:
      return value > 0 && value <= kMaxPrice;
    case ThresholdUnit::kPercent:
      return value > kMinChangePercent && value <= kMaxChangePercent;
    case ThresholdUnit::kAmount:
      return std::fabs(value) <= kMaxAmountYuan;
    case ThresholdUnit::kNone:
      break;
  }
  return value == 0;
}

}  // namespace zembrin::alerts
