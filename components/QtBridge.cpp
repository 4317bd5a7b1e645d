// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/QtBridge.h"

#include "text/Gbk.h"

namespace zembrin {

// GBK goes through a UTF-8 string, the form QString reads directly.
QString GbkToQString(std::string_view gbk) {
  const std::string utf8 = GbkToUtf8(gbk);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text QStringToGbk(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToGbk(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString Utf8ToQString(std::u8string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Colour keeps red in the low byte: 0x123456 gives red 0x56, green 0x34 and blue 0x12. The top
// byte is ignored.
QColor ColourToQColor(Colour colour) {
  return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                static_cast<int>((colour >> 16) & 0xFFu));
}

// The inverse of ColourToQColor: alpha is dropped and the top byte stays zero.
Colour QColorToColour(const QColor& colour) {
  return static_cast<Colour>(colour.red()) | (static_cast<Colour>(colour.green()) << 8) |
         (static_cast<Colour>(colour.blue()) << 16);
}

}  // namespace zembrin
