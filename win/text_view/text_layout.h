#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/text_wrap.h"
#include "core/wrapped_text.h"
#include "win/base/handle.h"
#include "win/base/win32.h"
#include "win/text_view/cluster_glyphs.h"

namespace win {

// Where the text view's text stands in its window: the font and what it
// measures (the line height and every character's width), the margins and
// the client area, how many whole display lines show, and where each
// character of a display line is drawn.
class TextLayout {
 public:
  static constexpr int kTopMargin = 1;

  explicit TextLayout(trinoke::WrappedText& wrapped) : wrapped_(wrapped) {}

  // The DC the text is measured with; false when it cannot be made.
  bool Create();
  void Destroy() { measureDc_.Reset(); }
  HDC MeasureDc() const { return measureDc_.Get(); }

  void SetFont(HFONT font) { font_ = font; }
  // The font given, or none for the system font.
  HFONT Font() const { return font_; }
  HGDIOBJ CurrentFont() const;

  // The window's client area read again, and with a new font its metrics
  // and widths; the text is laid out again when the font or the width of
  // its lines changed, which this tells.
  bool Update(HWND window, bool fontChanged);
  // EM_SETMARGINS; Update lays out for them.
  void SetMargins(int left, int right) {
    leftMargin_ = left;
    rightMargin_ = right;
  }

  int LineHeight() const { return lineHeight_; }
  int LeftMargin() const { return leftMargin_; }
  int RightMargin() const { return rightMargin_; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  int WrapWidth() const { return wrapWidth_; }
  // Whole display lines only: a row that would be cut at the bottom edge is
  // not shown, as EDIT leaves a blank strip under its last whole line.
  int PageRows() const { return std::max(1, (clientHeight_ - kTopMargin) / lineHeight_); }

  // The characters of the display line, placed only as far as the view can
  // show them: a row of megabytes of hanging blanks costs what shows.
  const std::vector<trinoke::PlacedCharacter>& PlaceRow(trinoke::RowPosition row);
  // From the row's left edge.
  int XInRow(trinoke::RowPosition row, std::size_t offset);
  std::size_t OffsetAtX(trinoke::RowPosition row, int x, bool& afterWrap);
  // A point of the client area, with top the display line at the top.
  std::size_t OffsetAtPoint(trinoke::RowPosition top, POINT point, bool& afterWrap);
  // The advance of each unit of a run of UTF-16 text, the way its width
  // was measured: what drawing it unit by unit takes.
  void UnitAdvances(std::u16string_view units, std::vector<INT>& advances);
  // How a cluster that the wide text calls do not draw whole is drawn.
  void ClusterPieces(std::u16string_view units, std::vector<GlyphPiece>& pieces);
  bool NeedsPieces(std::u16string_view units);

 private:
  void MeasureRun(unsigned firstCode, std::span<int> widths);
  void MeasureUnits(std::u16string_view units, std::span<int> extents);

  trinoke::WrappedText& wrapped_;
  HFONT font_ = nullptr;
  OwnedMemoryDc measureDc_;
  int lineHeight_ = 16;
  int averageWidth_ = 8;
  int leftMargin_ = 2;
  int rightMargin_ = 2;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int wrapWidth_ = 0;
  std::unique_ptr<trinoke::CharacterWidths> widths_;
  ClusterGlyphs clusterGlyphs_;
  std::vector<GlyphPiece> pieces_;
  std::vector<trinoke::PlacedCharacter> placed_;
};

}  // namespace win
