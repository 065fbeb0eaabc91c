#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/wrapped_text.h"
#include "win/base/win32.h"
#include "win/text_view/cluster_glyphs.h"
#include "win/text_view/glyph_row.h"
#include "win/text_view/text_layout.h"

namespace win {

// How the text view draws: the whole display lines in view, in the colours
// its parent gives, the selection in the system's highlight, off screen and
// copied in one go.
class TextPainter {
 public:
  TextPainter(trinoke::WrappedText& wrapped, TextLayout& layout) : wrapped_(wrapped), layout_(layout) {}

  // Draws what lies in area (client coordinates) of window, from the
  // display line top down, with [selectionStart, selectionEnd) selected.
  void Paint(HWND window, HDC target, const RECT& area, trinoke::RowPosition top, std::size_t selectionStart,
             std::size_t selectionEnd);

  // The parent's colours in dc, as a read-only EDIT asks for them
  // (WM_CTLCOLORSTATIC), and the background brush.
  static HBRUSH AskParentForColors(HWND window, HDC dc);

 private:
  void PaintRow(HDC dc, trinoke::RowPosition row, int y, int right, std::size_t selectionStart,
                std::size_t selectionEnd, COLORREF textColor);

  trinoke::WrappedText& wrapped_;
  TextLayout& layout_;
  // A row's glyphs and advance widths, kept to spare an allocation a row.
  std::vector<wchar_t> drawText_;
  std::vector<INT> drawWidths_;
  std::vector<std::size_t> unitStarts_;  // where each character's units start
  std::u16string units_;
  // The clusters drawn piece by piece over the row, and where.
  struct PiecesAt {
    int x;
    std::vector<GlyphPiece> pieces;
  };
  std::vector<PiecesAt> piecesAt_;
  std::vector<std::size_t> piecesIndex_;  // the character each is
  GlyphRow glyphRow_;
};

}  // namespace win
