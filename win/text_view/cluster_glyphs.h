#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/base/handle.h"
#include "win/base/win32.h"

namespace win {

// One code point of a cluster as it is drawn: a character of the Basic
// Multilingual Plane as text in the box's font (the system links the fonts
// behind it), or a glyph of a font that has the character.
struct GlyphPiece {
  wchar_t unit = 0;      // when font is none
  HFONT font = nullptr;  // a glyph of this font
  WORD glyph = 0;
  int advance = 0;
};

// Clusters the wide text calls do not draw whole: characters beyond the
// Basic Multilingual Plane, which the system's text calls under Wine take
// as two missing glyphs, are looked up in the cmap of the box's font and
// then of the emoji and symbol fonts behind it, and drawn by glyph; the
// variation selectors and the zero-width joiner are drawn as nothing.
class ClusterGlyphs {
 public:
  // Whether the units need the pieces rather than the text calls: a
  // character beyond the Basic Multilingual Plane, an invisible one, or one
  // the box's font (selected in the DC) lacks.
  bool NeedsPieces(HDC dc, std::u16string_view units);
  // The same answer when it needs no font asked: the units are ASCII, the
  // Japanese fonts' own or asked before, or need the pieces whatever the
  // font. Nothing when the font must be asked.
  std::optional<bool> KnownNeedsPieces(std::u16string_view units) const;
  // The pieces of the units, measured with the DC (the box's font selected
  // in it); a character no font has is its missing glyph.
  void Pieces(HDC dc, HFONT boxFont, std::u16string_view units, std::vector<GlyphPiece>& pieces);
  // A new box font: the fallback fonts are made again for it.
  void Forget();

 private:
  // Code point ranges of a font's cmap (format 12) and their first glyphs.
  struct Group {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t glyph;
  };
  WORD GlyphOf(HDC dc, HFONT font, char32_t codePoint);
  const std::vector<Group>& GroupsOf(HDC dc, HFONT font);
  void MakeFallbacks(HFONT boxFont);
  void MeasurePieces(HDC dc, HFONT boxFont, std::u16string_view units, std::vector<GlyphPiece>& pieces);

  bool Lacks(HDC dc, wchar_t unit);

  std::vector<std::uint8_t> lacks_;  // of each unit: 0 not asked, 1 the font has it, 2 it lacks it
  HFONT fallbacksFor_ = nullptr;
  std::vector<OwnedFont> fallbacks_;
  std::map<HFONT, std::vector<Group>> groups_;
  // The pieces of each cluster drawn so far, so that a repaint asks no
  // font again: a box of emoji repaints at the cost of drawing them.
  std::map<std::u16string, std::vector<GlyphPiece>, std::less<>> piecesOf_;
};

}  // namespace win
