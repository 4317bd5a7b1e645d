// SPDX-License-Identifier: GPL-3.0-or-later
// The design's Windows faces mapped to installed CJK faces: 楷体_GB2312 to a Kai face, 宋体 to a
// Song/Ming face. Heights are pixel heights, as the design gives them.
#pragma once

#include <QFont>

#include "components/WindowDesign.h"

namespace zembrin {

QFont DesignQFont(const DesignFont& font);

// Lets markup that names 宋体 or 楷体_GB2312 (the notice's style sheet) find the same faces.
void InstallDesignFontSubstitutions();

}  // namespace zembrin
