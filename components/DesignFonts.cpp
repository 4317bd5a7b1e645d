// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/DesignFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace zembrin {
namespace {

// Turns a design font into a QFont and teaches Qt which installed CJK faces stand for the design's
// Windows face names. Each face kind maps to an ordered list of families that setFamilies tries in
// turn. A height of 0 or less becomes 12 pixels, so a design font with pixelHeight 0 still renders
// at 12 px.
QStringList KaiFaces() {
  return {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL KaitiM GB"),
          QStringLiteral("Noto Serif CJK SC")};
}

QStringList SongFaces() {
  return {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
          QStringLiteral("AR PL SungtiL GB")};
}

QStringList FacesFor(FontFace face) {
  switch (face) {
    case FontFace::kKai:
      return KaiFaces();
    case FontFace::kSong:
    case FontFace::kDefault:  // the Chinese dialog font is a Song face too
      return SongFaces();
  }
  // Reached only for a value outside the three listed enumerators, which then gets the Song list.
  return SongFaces();
}

}  // namespace

QFont DesignQFont(const DesignFont& font) {
  QFont qfont;
  qfont.setFamilies(FacesFor(font.face));
  qfont.setPixelSize(font.pixelHeight > 0 ? font.pixelHeight : 12);
  qfont.setBold(font.bold);
  return qfont;
}

void InstallDesignFontSubstitutions() {
  // Substitutions are process-wide, so a font request naming 宋体 or SimSun anywhere in the program
  // resolves to these faces.
  QFont::insertSubstitutions(QStringLiteral("宋体"), SongFaces());
  QFont::insertSubstitutions(QStringLiteral("SimSun"), SongFaces());
  QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), KaiFaces());
}

}  // namespace zembrin
