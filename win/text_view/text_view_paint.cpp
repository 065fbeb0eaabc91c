// The text view's painting: whole display lines, off screen, in the colours
// the parent gives.
#include <algorithm>

#include "win/base/handle.h"
#include "win/base/scoped_calls.h"
#include "win/system/code_page_glyphs.h"
#include "win/text_view/text_view.h"

namespace win {

HBRUSH TextView::AskParentForColors(HDC dc) {
  HWND parent = GetParent(window_);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_3DFACE));
  auto* brush = parent != nullptr
                    ? reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                            reinterpret_cast<LPARAM>(window_)))
                    : nullptr;
  return brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE);
}

void TextView::Paint(HDC target, const RECT& area) {
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right <= 0 || client.bottom <= 0 || area.right <= area.left || area.bottom <= area.top) return;
  // Drawn off screen and copied in one go, so scrolling does not flicker;
  // straight onto the screen when the system cannot give the bitmap.
  const OwnedMemoryDc memory(CreateCompatibleDC(target));
  const OwnedBitmap bitmap(memory ? CreateCompatibleBitmap(target, client.right, client.bottom) : nullptr);
  HDC drawing = bitmap ? memory.Get() : target;
  const SelectedObject bitmapInDc(bitmap ? memory.Get() : nullptr, bitmap.Get());
  const SelectedObject font(drawing, CurrentFont());

  HBRUSH background = AskParentForColors(drawing);
  const COLORREF textColor = IsWindowEnabled(window_) ? GetTextColor(drawing) : GetSysColor(COLOR_GRAYTEXT);
  FillRect(drawing, &area, background);
  const int oldMode = SetBkMode(drawing, TRANSPARENT);

  // The selection shows while the view has the focus, as EDIT's does.
  std::size_t selectionStart = std::min(anchor_, caret_);
  std::size_t selectionEnd = std::max(anchor_, caret_);
  if (!focused_) selectionStart = selectionEnd = 0;

  // Whole rows only: under the last one that fits the background shows.
  // Of those, only the rows the area touches are drawn: a scroll by a row
  // draws one row.
  RowPosition row = top_;
  for (int i = 0; i < PageRows(); ++i) {
    const int y = kTopMargin + i * lineHeight_;
    if (y >= area.bottom) break;
    if (y + lineHeight_ > area.top) PaintRow(drawing, row, y, client.right, selectionStart, selectionEnd, textColor);
    std::ptrdiff_t moved = 0;
    row = wrapped_.Move(row, 1, &moved);
    if (moved == 0) break;
  }

  SetBkMode(drawing, oldMode);
  if (bitmap)
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, drawing, area.left, area.top,
           SRCCOPY);
}

void TextView::PaintRow(HDC dc, RowPosition row, int y, int right, std::size_t selectionStart, std::size_t selectionEnd,
                        COLORREF textColor) {
  const std::vector<trinoke::PlacedCharacter>& placed = PlaceRow(row);
  if (placed.empty()) return;
  drawText_.clear();
  drawWidths_.clear();
  for (const trinoke::PlacedCharacter& character : placed) {
    drawText_.push_back(GlyphOfCode(character.code));
    drawWidths_.push_back(character.width);
  }
  // Three runs: before, inside and after the selection.
  std::size_t first = 0;
  while (first < placed.size() && placed[first].offset < selectionStart) ++first;
  std::size_t last = first;
  while (last < placed.size() && placed[last].offset < selectionEnd) ++last;
  const RECT clip{0, y, right, y + lineHeight_};
  auto draw = [&](std::size_t from, std::size_t to, COLORREF color) {
    if (from >= to) return;
    SetTextColor(dc, color);
    ExtTextOutW(dc, leftMargin_ + placed[from].x, y, ETO_CLIPPED, &clip, drawText_.data() + from,
                static_cast<UINT>(to - from), drawWidths_.data() + from);
  };
  draw(0, first, textColor);
  if (first < last) {
    const RECT highlight{leftMargin_ + placed[first].x, y, leftMargin_ + placed[last - 1].x + placed[last - 1].width,
                         y + lineHeight_};
    FillRect(dc, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
    draw(first, last, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  draw(last, placed.size(), textColor);
}

}  // namespace win
