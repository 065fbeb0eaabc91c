#pragma once

#include <cstddef>
#include <vector>

#include "win/base/win32.h"
#include "win/text_view/cluster_glyphs.h"

namespace win {

// The pieces of the clusters along one run of a row, drawn with one text
// call for each font they use, however many clusters there are: under Wine
// each call costs far more than the glyphs it draws, so a row of emoji
// drawn a piece at a time repainted at several times the cost of a row of
// kana.
class GlyphRow {
 public:
  // The pieces of a cluster that starts at x.
  void Add(int x, const std::vector<GlyphPiece>& pieces);
  // Draws what was added at y, each glyph at its place, and forgets it.
  void Draw(HDC dc, int y, UINT options, const RECT* clip);

 private:
  // The pieces of one font (none: units in the font selected in the DC),
  // in the order they stand along the row.
  struct Run {
    HFONT font = nullptr;
    std::vector<wchar_t> codes;  // units, or glyph indices of the font
    std::vector<INT> places;
  };
  Run& RunOf(HFONT font);

  std::vector<Run> runs_;  // kept from row to row, to spare allocations
  std::size_t used_ = 0;
  std::vector<INT> advances_;
};

}  // namespace win
