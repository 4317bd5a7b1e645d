// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/NoticeMarkup.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zembrin {
namespace {

// The bound on a face name's length; longer names are dropped rather than cut.
constexpr std::size_t kMaxValueBytes = 64;
// The largest CSS size kept, used for both pt and px.
constexpr int kMaxFontPoints = 72;

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The first `limit` bytes, without the lead byte of a two-byte character cut in half.
std::string_view CutAt(std::string_view text, std::size_t limit) {
  // A byte of 0x81 or more is taken as the lead of a pair and steps over its follower too. With
  // limit 5 and "ab" followed by two pairs, end goes 0, 1, 2, 4; the next pair would reach 6, so
  // the cut falls at 4.
  if (text.size() <= limit) return text;
  std::size_t end = 0;
  while (end < limit) {
    const std::size_t step = static_cast<unsigned char>(text[end]) >= 0x81 ? 2 : 1;
    if (end + step > limit) break;
    end += step;
  }
  return text.substr(0, end);
}

// "#rgb", "#rrggbb" or a colour name of letters.
std::optional<std::string> ColourValue(std::string_view value) {
  value = Trimmed(value);
  // The 20-byte bound covers the longest "#rrggbb" and any colour name that is kept; longer values
  // are dropped.
  if (value.empty() || value.size() > 20) return std::nullopt;
  if (value.front() == '#') {
    const std::string_view digits = value.substr(1);
    if ((digits.size() == 3 || digits.size() == 6) &&
        std::all_of(digits.begin(), digits.end(), IsHexDigit)) {
      return std::string(value);
    }
    return std::nullopt;
  }
  // Names are lowered; a name holding a digit, space or '-' is dropped, since only letters pass.
  if (std::all_of(value.begin(), value.end(), IsAsciiLetter)) return Lower(value);
  return std::nullopt;
}

// The font element's size: 1 to 7, or a step of one digit up or down.
std::optional<std::string> FontSizeValue(std::string_view value) {
  value = Trimmed(value);
  const std::string_view digits =
      !value.empty() && (value.front() == '+' || value.front() == '-') ? value.substr(1) : value;
  // Exactly one digit after an optional sign: "+3" and "5" are kept, "10" and "+" are dropped.
  if (digits.size() != 1 || !IsDigit(digits.front())) return std::nullopt;
  return std::string(value);
}

// Face names: letters, digits, spaces, commas, '-', '_' and GBK characters; no quote, no '<'.
std::optional<std::string> FaceValue(std::string_view value) {
  value = Trimmed(value);
  if (value.empty() || value.size() > kMaxValueBytes) return std::nullopt;
  const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == ' ' || c == ',' || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
  });
  if (!plain) return std::nullopt;
  return std::string(value);
}

// A CSS font size: a whole number of pt or px up to a readable bound, or a percentage.
std::optional<std::string> CssFontSize(std::string_view value) {
  value = Trimmed(value);
  std::size_t digits = 0;
  while (digits < value.size() && IsDigit(value[digits])) ++digits;
  // At most three digits, so stoi cannot overflow or throw here. "12PT" becomes "12pt", "80px" is
  // dropped (over 72), and "150%" is kept.
  if (digits == 0 || digits > 3) return std::nullopt;
  const std::string unit = Lower(value.substr(digits));
  const int number = std::stoi(std::string(value.substr(0, digits)));
  if (number == 0) return std::nullopt;
  if ((unit == "pt" || unit == "px") && number <= kMaxFontPoints) {
    return std::string(value.substr(0, digits)) + unit;
  }
  if (unit == "%" && number <= 400) return std::string(value.substr(0, digits)) + unit;
  return std::nullopt;
}

// Only "color" and "font-size" declarations survive, written anew.
std::string StyleValue(std::string_view style) {
  std::string kept;
  while (!style.empty()) {
    // min turns npos into the end, so a last declaration with no ';' is still read, and the
    // remove_prefix below empties the style.
    const std::size_t end = std::min(style.find(';'), style.size());
    const std::string_view declaration = style.substr(0, end);
    style.remove_prefix(std::min(end + 1, style.size()));
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string property = Lower(Trimmed(declaration.substr(0, colon)));
    const std::string_view value = declaration.substr(colon + 1);
    std::optional<std::string> good;
    // Any other property is dropped. "Color: Red; margin:0; font-size:9pt" becomes
    // "color:red;font-size:9pt;".
    if (property == "color") good = ColourValue(value);
    if (property == "font-size") good = CssFontSize(value);
    if (good) kept += property + ":" + *good + ";";
  }
  return kept;
}

struct Attribute {
  std::string name;  // lower case
  std::string value;
};

struct Tag {
  bool closing = false;
  bool selfClosing = false;
  std::string name;  // lower case
  std::vector<Attribute> attributes;
};

// The text from just after '<' up to the '>' that ends the tag, outside quotes.
std::optional<std::size_t> TagEnd(std::string_view text, std::size_t from) {
  // While a quote is open, '>' does not end the tag, so a value such as "a>b" stays inside it. A
  // quote that never closes means the tag has no end.
  char quote = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::nullopt;
}

std::vector<Attribute> ParseAttributes(std::string_view body) {
  std::vector<Attribute> attributes;
  std::size_t i = 0;
  const auto skipSpaces = [&] {
    while (i < body.size() && IsSpace(body[i])) ++i;
  };
  while (true) {
    skipSpaces();
    const std::size_t nameStart = i;
    while (i < body.size() && !IsSpace(body[i]) && body[i] != '=' && body[i] != '/') ++i;
    if (i == nameStart) {
      if (i >= body.size()) break;
      // Stepping over one character guarantees progress when the name would otherwise be empty.
      ++i;  // a stray '/' or '='
      continue;
    }
    Attribute attribute{Lower(body.substr(nameStart, i - nameStart)), {}};
    skipSpaces();
    if (i < body.size() && body[i] == '=') {
      ++i;
      skipSpaces();
      if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        const char quote = body[i++];
        // A quote that never closes takes the value to the end of the body.
        const std::size_t close = std::min(body.find(quote, i), body.size());
        attribute.value = body.substr(i, close - i);
        i = std::min(close + 1, body.size());
      } else {
        const std::size_t valueStart = i;
        while (i < body.size() && !IsSpace(body[i])) ++i;
        attribute.value = body.substr(valueStart, i - valueStart);
      }
    }
    attributes.push_back(std::move(attribute));
  }
  return attributes;
}

// `inside` is what lies between '<' and '>'.
Tag ParseTag(std::string_view inside) {
  Tag tag;
  if (!inside.empty() && inside.front() == '/') {
    tag.closing = true;
    inside.remove_prefix(1);
  }
  std::size_t nameEnd = 0;
  // Names are letters and digits only, so "h1" is one name and whatever follows goes to the
  // attributes.
  while (nameEnd < inside.size() && (IsAsciiLetter(inside[nameEnd]) || IsDigit(inside[nameEnd]))) {
    ++nameEnd;
  }
  tag.name = Lower(inside.substr(0, nameEnd));
  const std::string_view rest = inside.substr(nameEnd);
  // A trailing '/' such as "<b/>" marks the tag as self-closing; Apply then drops it.
  tag.selfClosing = !Trimmed(rest).empty() && Trimmed(rest).back() == '/';
  // Attributes on a closing tag are never read.
  if (!tag.closing) tag.attributes = ParseAttributes(rest);
  return tag;
}

bool IsContainer(const std::string& name) {
  return name == "font" || name == "b" || name == "i" || name == "u" || name == "span" ||
         name == "p";
}

// The opening tag as the notice writes it, attributes checked one by one.
std::string OpeningTag(const Tag& tag) {
  std::string out = "<" + tag.name;
  for (const Attribute& attribute : tag.attributes) {
    std::optional<std::string> value;
    if (tag.name == "font") {
      if (attribute.name == "color") value = ColourValue(attribute.value);
      if (attribute.name == "size") value = FontSizeValue(attribute.value);
      if (attribute.name == "face") value = FaceValue(attribute.value);
    } else if ((tag.name == "span" || tag.name == "p") && attribute.name == "style") {
      std::string style = StyleValue(attribute.value);
      if (!style.empty()) value = std::move(style);
    }
    // None of the checked values can hold a double quote, so each one stays inside the quotes
    // written here.
    if (value) out += " " + attribute.name + "=\"" + *value + "\"";
  }
  return out + ">";
}

// Copies text as it stands and rebuilds the allowed tags. open_ holds the containers opened so
// far, innermost last, so every closing tag in out_ matches an opening tag.
class Sanitizer {
 public:
  std::string Run(std::string_view markup) {
    std::size_t i = 0;
    while (i < markup.size()) {
      const std::size_t open = markup.find('<', i);
      // min turns npos into the end, so the text after the last '<' is copied too.
      out_ += markup.substr(i, std::min(open, markup.size()) - i);
      if (open == std::string_view::npos) break;
      i = Markup(markup, open);
    }
    while (!open_.empty()) Close();
    return std::move(out_);
  }

 private:
  // Handles what starts at the '<' at `at`; returns where the text goes on.
  std::size_t Markup(std::string_view markup, std::size_t at) {
    const std::string_view rest = markup.substr(at);
    // Comments are dropped; a comment that never ends drops the rest of the text.
    if (rest.substr(0, 4) == "<!--") {
      const std::size_t end = markup.find("-->", at + 4);
      return end == std::string_view::npos ? markup.size() : end + 3;
    }
    const char next = rest.size() > 1 ? rest[1] : '\0';
    // A '<' that cannot start a tag, as in "a < b", is written as "&lt;".
    const bool startsTag = IsAsciiLetter(next) || next == '/' || next == '!' || next == '?';
    if (!startsTag) {
      out_ += "&lt;";
      return at + 1;
    }
    const std::optional<std::size_t> end = TagEnd(markup, at + 1);
    if (!end) return markup.size();  // a tag cut off by the end of the post shows nothing
    // Declarations and processing instructions such as "<!DOCTYPE ...>" are skipped without being
    // applied.
    if (next != '!' && next != '?') Apply(ParseTag(markup.substr(at + 1, *end - at - 1)));
    return *end + 1;
  }

  void Apply(const Tag& tag) {
    if (tag.name == "br") {
      // "<br>" is kept, and any closing "</br>" is dropped.
      if (!tag.closing) out_ += "<br>";
      return;
    }
    // Tags that are not containers are dropped, while the text around them is still copied.
    if (!IsContainer(tag.name)) return;
    if (tag.closing) {
      // A closing tag closes the innermost open container with its name and everything opened
      // inside it. With open_ = font, b, i, "</b>" gives closes = 2 and writes "</i></b>". A
      // closing tag with no open match is dropped.
      const auto found = std::find(open_.rbegin(), open_.rend(), tag.name);
      if (found == open_.rend()) return;
      const auto closes = std::distance(open_.rbegin(), found) + 1;
      for (auto n = closes; n > 0; --n) Close();
      return;
    }
    // Opening tags past kNoticeDepth levels are dropped, together with their attributes.
    if (tag.selfClosing || static_cast<int>(open_.size()) >= kNoticeDepth) return;
    out_ += OpeningTag(tag);
    open_.push_back(tag.name);
  }

  // Callers call this only when open_ is not empty.
  void Close() {
    out_ += "</" + open_.back() + ">";
    open_.pop_back();
  }

  std::string out_;
  std::vector<std::string> open_;
};

}  // namespace

std::string SanitizeNoticeMarkup(std::string_view markup) {
  // The cut comes first, so a tag split by the limit has no '>' and Markup drops it together with
  // the rest of the text.
  return Sanitizer().Run(CutAt(markup, kNoticeMarkupBytes));
}

}  // namespace zembrin
