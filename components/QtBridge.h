// SPDX-License-Identifier: GPL-3.0-or-later
// The one crossing between the program's GBK texts and 0x00BBGGRR colours and what Qt shows.
#pragma once

#include <QColor>
#include <QString>
#include <string_view>

#include "components/Controls.h"
#include "text/Text.h"

namespace zembrin {

QString GbkToQString(std::string_view gbk);
Text QStringToGbk(const QString& text);
// Design-table literals are UTF-8 source text.
QString Utf8ToQString(std::u8string_view utf8);

QColor ColourToQColor(Colour colour);
Colour QColorToColour(const QColor& colour);

}  // namespace zembrin
