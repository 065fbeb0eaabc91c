#include "win/text_view/text_layout.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "win/base/scoped_calls.h"
#include "win/system/code_page_glyphs.h"

namespace win {

using trinoke::PlacedCharacter;
using trinoke::RowPosition;

bool TextLayout::Create() {
  measureDc_ = OwnedMemoryDc(CreateCompatibleDC(nullptr));
  return static_cast<bool>(measureDc_);
}

HGDIOBJ TextLayout::CurrentFont() const {
  return font_ != nullptr ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT);
}

bool TextLayout::Update(HWND window, bool fontChanged) {
  RECT client{};
  GetClientRect(window, &client);
  clientWidth_ = client.right;
  clientHeight_ = client.bottom;
  if (fontChanged) {
    TEXTMETRICW metrics{};
    if (measureDc_) {
      const SelectedObject font(measureDc_.Get(), CurrentFont());
      GetTextMetricsW(measureDc_.Get(), &metrics);
    }
    lineHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
    averageWidth_ = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
    // EDIT's tab stops: every 32 dialog units, which is eight average characters.
    clusterGlyphs_.Forget();
    widths_ = std::make_unique<trinoke::CharacterWidths>(
        [this](unsigned firstCode, std::span<int> widths) { MeasureRun(firstCode, widths); }, 8 * averageWidth_,
        [this](std::u16string_view units, std::span<int> extents) { MeasureUnits(units, extents); });
  }
  const int wrapWidth = std::max(1, clientWidth_ - leftMargin_ - rightMargin_);
  if (!fontChanged && wrapWidth == wrapWidth_) return false;
  wrapWidth_ = wrapWidth;
  // A display line of double-byte characters averages the same pixels a
  // byte as one of letters: half of a full-width character each.
  wrapped_.SetLayout(widths_.get(), wrapWidth_, averageWidth_);
  return true;
}

void TextLayout::MeasureRun(unsigned firstCode, std::span<int> widths) {
  std::array<wchar_t, 256> glyphs{};
  const std::size_t count = std::min(widths.size(), glyphs.size());
  for (std::size_t i = 0; i < count; ++i) glyphs[i] = GlyphOfCode(firstCode + static_cast<unsigned>(i));
  // The partial extents of one call give every advance width at once.
  std::array<INT, 256> extents{};
  SIZE size{};
  BOOL measured = FALSE;
  if (measureDc_) {
    // The font is in the DC only while it measures, so its owner may delete
    // it at any time.
    const SelectedObject font(measureDc_.Get(), CurrentFont());
    measured = GetTextExtentExPointW(measureDc_.Get(), glyphs.data(), static_cast<int>(count), 0, nullptr,
                                     extents.data(), &size);
  }
  if (!measured) {
    std::fill(widths.begin(), widths.end(), averageWidth_);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) widths[i] = extents[i] - (i > 0 ? extents[i - 1] : 0);
}

void TextLayout::ClusterPieces(std::u16string_view units, std::vector<GlyphPiece>& pieces) {
  pieces.clear();
  if (!measureDc_) return;
  const SelectedObject font(measureDc_.Get(), CurrentFont());
  clusterGlyphs_.Pieces(measureDc_.Get(), static_cast<HFONT>(CurrentFont()), units, pieces);
}

bool TextLayout::NeedsPieces(std::u16string_view units) {
  if (!measureDc_) return false;
  // Each row drawn asks this of every character but ASCII: under Wine the
  // selection of the font around the question costs more than the row's
  // drawing, and it is needed only while the font has not been asked.
  if (const std::optional<bool> known = clusterGlyphs_.KnownNeedsPieces(units)) return *known;
  const SelectedObject font(measureDc_.Get(), CurrentFont());
  return clusterGlyphs_.NeedsPieces(measureDc_.Get(), units);
}

void TextLayout::MeasureUnits(std::u16string_view units, std::span<int> extents) {
  std::fill(extents.begin(), extents.end(), averageWidth_);
  if (!measureDc_ || units.empty()) return;
  if (NeedsPieces(units)) {
    // Code point by code point, each as it is drawn.
    int x = 0;
    for (std::size_t i = 0; i < units.size() && i < extents.size(); ++i) {
      const std::size_t length = units[i] >= 0xd800 && units[i] <= 0xdbff && i + 1 < units.size() ? 2 : 1;
      ClusterPieces(units.substr(i, length), pieces_);
      for (const GlyphPiece& piece : pieces_) x += piece.advance;
      extents[i] = x;
      if (length == 2 && i + 1 < extents.size()) extents[++i] = x;
    }
    return;
  }
  std::vector<INT> partial(units.size());
  SIZE size{};
  const SelectedObject font(measureDc_.Get(), CurrentFont());
  if (!GetTextExtentExPointW(measureDc_.Get(), reinterpret_cast<const wchar_t*>(units.data()),
                             static_cast<int>(units.size()), 0, nullptr, partial.data(), &size))
    return;
  for (std::size_t i = 0; i < extents.size() && i < partial.size(); ++i) extents[i] = partial[i];
  // A cluster's width is the whole run's.
  if (!extents.empty()) extents.back() = std::max<int>(extents.back(), static_cast<int>(size.cx));
}

void TextLayout::UnitAdvances(std::u16string_view units, std::vector<INT>& advances) {
  std::vector<int> extents(units.size());
  MeasureUnits(units, extents);
  for (std::size_t i = 0; i < extents.size(); ++i)
    advances.push_back(std::max(0, extents[i] - (i > 0 ? extents[i - 1] : 0)));
}

const std::vector<PlacedCharacter>& TextLayout::PlaceRow(RowPosition row) {
  // Past the right edge nothing shows; what hangs there (blanks at a wrap)
  // may be long.
  trinoke::PlaceCharacters(wrapped_.Text(), wrapped_.RowStart(row), wrapped_.RowEnd(row), *widths_, placed_,
                           std::max(1, clientWidth_ - leftMargin_), wrapped_.Encoding());
  return placed_;
}

int TextLayout::XInRow(RowPosition row, std::size_t offset) {
  for (const PlacedCharacter& character : PlaceRow(row))
    if (character.offset >= offset) return character.x;
  return placed_.empty() ? 0 : placed_.back().x + placed_.back().width;
}

std::size_t TextLayout::OffsetAtX(RowPosition row, int x, bool& afterWrap) {
  afterWrap = false;
  for (const PlacedCharacter& character : PlaceRow(row))
    if (x < character.x + character.width / 2) return character.offset;
  // Past the end of a wrapped display line: its end, not the next one's start.
  afterWrap = !wrapped_.IsLastRowOfLine(row);
  return wrapped_.RowEnd(row);
}

std::size_t TextLayout::OffsetAtPoint(RowPosition top, POINT point, bool& afterWrap) {
  const int y = point.y - kTopMargin;
  const int rows = y >= 0 ? y / lineHeight_ : -((-y + lineHeight_ - 1) / lineHeight_);
  return OffsetAtX(wrapped_.Move(top, rows), point.x - leftMargin_, afterWrap);
}

}  // namespace win
