#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/line_index.h"
#include "core/text_encoding.h"
#include "win/base/win32.h"

namespace win::uia {

// A run of the text, as byte offsets: [start, end).
struct TextSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const TextSpan&) const = default;
};

struct TextSelection {
  std::size_t anchor = 0;
  std::size_t caret = 0;
};

// How the text is drawn.
struct TextLooks {
  HFONT font = nullptr;
  COLORREF text = 0;
  COLORREF background = 0;
};

// A text box as assistive tools read it: the few questions the UI
// Automation providers ask of the view, and nothing of how it lays out or
// paints. The text is bytes in code page 932; offsets are byte offsets into
// it, and every offset the box gives back starts a character.
//
// Characters, words and paragraphs a reader steps by are the core's
// (core/reading_units.h), read from the text and its lines; only the rows
// are the view's, as it wraps them. The rows tile the text: the end of one
// is the start of the next, and a row that ends its line holds the line's
// CR LF.
class AccessibleText {
 public:
  virtual HWND AccessibleWindow() const = 0;
  virtual const std::string& AccessibleBytes() const = 0;
  // How the bytes stand for the text: code page 932, or UTF-8 for a day
  // that holds characters beyond it.
  virtual trinoke::TextEncoding AccessibleEncoding() const { return trinoke::TextEncoding::kShiftJis; }
  virtual const trinoke::LineIndex& AccessibleLines() const = 0;

  virtual TextSelection CurrentSelection() const = 0;
  // Selects from anchor to caret and scrolls the caret into view, as the
  // user's Shift+arrows do.
  virtual void SelectText(std::size_t anchor, std::size_t caret) = 0;
  // Scrolls so the span's first row is at the top, or its last row at the
  // bottom.
  virtual void ScrollSpanIntoView(TextSpan span, bool alignToTop) = 0;

  // The row as the box shows it after wrapping that holds offset, with the
  // line break after it when it is the last row of its line; the last row
  // at the end of the text.
  virtual TextSpan RowSpan(std::size_t offset) = 0;
  // From the start of a row by rows rows (backward when negative), laying
  // out only the lines passed over; the end of the text counts as a row
  // after the last when the last row is not empty. moved tells how many.
  virtual std::size_t MoveByRows(std::size_t rowStart, std::ptrdiff_t rows, std::ptrdiff_t& moved) = 0;

  // From the start of the first row in view to the end of the last.
  virtual TextSpan SpanInView() = 0;
  // In screen coordinates: the part of the span on each row in view, one
  // rectangle a row; for an empty span in view, a caret-sized box where the
  // caret would stand.
  virtual std::vector<RECT> ScreenRectangles(TextSpan span) = 0;
  // The offset nearest to a point on the screen, as a click there puts the
  // caret.
  virtual std::size_t OffsetAtScreenPoint(POINT point) = 0;

  virtual TextLooks Looks() = 0;

  // What the box is called for the user (bytes in code page 932, empty for
  // none), and the name of its control for tools that script it.
  virtual std::string AccessibleName() const = 0;
  virtual std::string AutomationId() const = 0;

 protected:
  ~AccessibleText() = default;
};

}  // namespace win::uia
