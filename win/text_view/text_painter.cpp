#include "win/text_view/text_painter.h"

#include <algorithm>

#include "core/utf8_characters.h"
#include "win/base/handle.h"
#include "win/base/scoped_calls.h"
#include "win/system/code_page_glyphs.h"

namespace win {

HBRUSH TextPainter::AskParentForColors(HWND window, HDC dc) {
  HWND parent = GetParent(window);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_3DFACE));
  auto* brush = parent != nullptr
                    ? reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                            reinterpret_cast<LPARAM>(window)))
                    : nullptr;
  return brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE);
}

void TextPainter::Paint(HWND window, HDC target, const RECT& area, trinoke::RowPosition top, std::size_t selectionStart,
                        std::size_t selectionEnd) {
  RECT client{};
  GetClientRect(window, &client);
  if (client.right <= 0 || client.bottom <= 0 || area.right <= area.left || area.bottom <= area.top) return;
  // Drawn off screen and copied in one go, so scrolling does not flicker;
  // straight onto the screen when the system cannot give the bitmap.
  const OwnedMemoryDc memory(CreateCompatibleDC(target));
  const OwnedBitmap bitmap(memory ? CreateCompatibleBitmap(target, client.right, client.bottom) : nullptr);
  HDC drawing = bitmap ? memory.Get() : target;
  const SelectedObject bitmapInDc(bitmap ? memory.Get() : nullptr, bitmap.Get());
  const SelectedObject font(drawing, layout_.CurrentFont());

  HBRUSH background = AskParentForColors(window, drawing);
  const COLORREF textColor = IsWindowEnabled(window) ? GetTextColor(drawing) : GetSysColor(COLOR_GRAYTEXT);
  FillRect(drawing, &area, background);
  const int oldMode = SetBkMode(drawing, TRANSPARENT);

  // Whole rows only: under the last one that fits the background shows.
  // Of those, only the rows the area touches are drawn: a scroll by a row
  // draws one row.
  const int lineHeight = layout_.LineHeight();
  trinoke::RowPosition row = top;
  for (int i = 0; i < layout_.PageRows(); ++i) {
    const int y = TextLayout::kTopMargin + i * lineHeight;
    if (y >= area.bottom) break;
    if (y + lineHeight > area.top) PaintRow(drawing, row, y, client.right, selectionStart, selectionEnd, textColor);
    std::ptrdiff_t moved = 0;
    row = wrapped_.Move(row, 1, &moved);
    if (moved == 0) break;
  }

  SetBkMode(drawing, oldMode);
  if (bitmap)
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, drawing, area.left, area.top,
           SRCCOPY);
}

void TextPainter::PaintRow(HDC dc, trinoke::RowPosition row, int y, int right, std::size_t selectionStart,
                           std::size_t selectionEnd, COLORREF textColor) {
  const std::vector<trinoke::PlacedCharacter>& placed = layout_.PlaceRow(row);
  if (placed.empty()) return;
  drawText_.clear();
  drawWidths_.clear();
  unitStarts_.clear();
  piecesAt_.clear();
  piecesIndex_.clear();
  if (wrapped_.Encoding() == trinoke::TextEncoding::kShiftJis) {
    for (const trinoke::PlacedCharacter& character : placed) {
      unitStarts_.push_back(drawText_.size());
      drawText_.push_back(GlyphOfCode(character.code));
      drawWidths_.push_back(character.width);
    }
  } else {
    // A cluster of several units (a base and its marks, a surrogate pair,
    // an emoji sequence) is drawn unit by unit, each as far on as it
    // measured; a blank or a tab as a blank.
    const std::string_view text = wrapped_.Text();
    for (const trinoke::PlacedCharacter& character : placed) {
      unitStarts_.push_back(drawText_.size());
      units_.clear();
      if (character.code < 0x20 || character.code == 0x7f)
        units_.push_back(u' ');
      else
        trinoke::AppendUtf16Of(text.substr(character.offset, character.length), units_);
      if (!(units_.size() == 1 && units_[0] < 0x80) && layout_.NeedsPieces(units_)) {
        // A blank holds its place in the run; the pieces go over it.
        drawText_.push_back(L' ');
        drawWidths_.push_back(character.width);
        piecesAt_.push_back({character.x, {}});
        layout_.ClusterPieces(units_, piecesAt_.back().pieces);
        piecesIndex_.push_back(unitStarts_.size() - 1);
        continue;
      }
      for (const char16_t unit : units_) drawText_.push_back(static_cast<wchar_t>(unit));
      if (units_.size() == 1) {
        drawWidths_.push_back(character.width);
        continue;
      }
      const std::size_t first = drawWidths_.size();
      layout_.UnitAdvances(units_, drawWidths_);
      // What the row gave the cluster, whatever the units add up to.
      int sum = 0;
      for (std::size_t i = first; i + 1 < drawWidths_.size(); ++i) sum += drawWidths_[i];
      drawWidths_.back() = std::max(0, character.width - sum);
    }
  }
  unitStarts_.push_back(drawText_.size());
  // Three runs: before, inside and after the selection.
  std::size_t first = 0;
  while (first < placed.size() && placed[first].offset < selectionStart) ++first;
  std::size_t last = first;
  while (last < placed.size() && placed[last].offset < selectionEnd) ++last;
  const int lineHeight = layout_.LineHeight();
  const int left = layout_.LeftMargin();
  const RECT clip{0, y, right, y + lineHeight};
  auto draw = [&](std::size_t from, std::size_t to, COLORREF color) {
    if (from >= to) return;
    SetTextColor(dc, color);
    const std::size_t unit = unitStarts_[from];
    ExtTextOutW(dc, left + placed[from].x, y, ETO_CLIPPED, &clip, drawText_.data() + unit,
                static_cast<UINT>(unitStarts_[to] - unit), drawWidths_.data() + unit);
    for (std::size_t i = 0; i < piecesAt_.size(); ++i)
      if (piecesIndex_[i] >= from && piecesIndex_[i] < to) glyphRow_.Add(left + piecesAt_[i].x, piecesAt_[i].pieces);
    glyphRow_.Draw(dc, y, ETO_CLIPPED, &clip);
  };
  draw(0, first, textColor);
  if (first < last) {
    const RECT highlight{left + placed[first].x, y, left + placed[last - 1].x + placed[last - 1].width, y + lineHeight};
    FillRect(dc, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
    draw(first, last, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  draw(last, placed.size(), textColor);
}

}  // namespace win
