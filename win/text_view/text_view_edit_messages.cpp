// The text view's answers to the messages of a read-only multi-line EDIT,
// for the program, its tests and tools that read edit controls by their
// messages. Display-line numbers are exact, as EDIT's are.
#include <algorithm>
#include <climits>
#include <cstring>

#include "win/text_view/text_view.h"

namespace win {

LRESULT TextView::LineFromCharacter(WPARAM offset) {
  const auto asked = static_cast<INT_PTR>(offset);
  // A negative offset asks for the row where the selection starts, whichever end the caret is at.
  const std::size_t at = asked < 0 ? std::min(anchor_, caret_) : static_cast<std::size_t>(asked);
  return static_cast<LRESULT>(wrapped_.ExactIndex(wrapped_.RowOf(at)));
}

LRESULT TextView::LineIndex(WPARAM line) {
  const auto asked = static_cast<INT_PTR>(line);
  RowPosition row;
  if (asked < 0) {
    // A negative number asks for the caret's own row, which at a wrap point may be the one before
    // the row its offset starts.
    row = CaretRow();
  } else if (!wrapped_.AtExactIndex(static_cast<std::size_t>(asked), row)) {
    return -1;
  }
  return static_cast<LRESULT>(wrapped_.RowStart(row));
}

// Takes a character offset, not a line number, and measures the display line that holds it,
// without its line break.
LRESULT TextView::LineLength(WPARAM offset) {
  const auto asked = static_cast<INT_PTR>(offset);
  const RowPosition row = wrapped_.RowOf(asked < 0 ? caret_ : static_cast<std::size_t>(asked));
  return static_cast<LRESULT>(wrapped_.RowEnd(row) - wrapped_.RowStart(row));
}

LRESULT TextView::GetLine(WPARAM line, LPARAM buffer) {
  auto* target = reinterpret_cast<char*>(buffer);
  if (target == nullptr) return 0;
  WORD size = 0;
  // The caller puts the buffer's size in its first WORD. It must be read before the text
  // overwrites it, and is copied out because the buffer need not be aligned.
  std::memcpy(&size, target, sizeof size);
  RowPosition row;
  if (!wrapped_.AtExactIndex(static_cast<std::size_t>(line), row)) return 0;
  const std::size_t start = wrapped_.RowStart(row);
  // Cut to the caller's size: a row of 12 bytes with a size of 5 copies 5. No ending zero is
  // written, so the caller has to use the returned length.
  const std::size_t length = std::min<std::size_t>(wrapped_.RowEnd(row) - start, size);
  std::memcpy(target, wrapped_.Text().data() + start, length);
  return static_cast<LRESULT>(length);
}

LRESULT TextView::PositionFromCharacter(WPARAM offset) {
  const std::size_t at = std::min(static_cast<std::size_t>(offset), Length());
  const RowPosition row = wrapped_.RowOf(at);
  const auto rows =
      static_cast<std::ptrdiff_t>(wrapped_.ExactIndex(row)) - static_cast<std::ptrdiff_t>(wrapped_.ExactIndex(top_));
  // The answer has 16 bits for y. A row 3000 rows down at 16 pixels each, about 48000, would wrap
  // round to a negative place above the view, so it stops at the limit instead.
  const auto y = static_cast<int>(std::clamp<std::ptrdiff_t>(kTopMargin + rows * lineHeight_, SHRT_MIN, SHRT_MAX));
  const int x = leftMargin_ + XInRow(row, at);
  // Going through DWORD keeps a negative y from spreading its sign into the upper half of a 64-bit
  // result.
  return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
}

LRESULT TextView::CharacterFromPosition(LPARAM point) {
  bool afterWrap = false;
  // The casts to short keep the sign, so a point above or left of the view is not read as one far
  // below or right.
  const std::size_t offset =
      OffsetAtPoint({static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))}, afterWrap);
  const std::size_t line = wrapped_.ExactIndex(wrapped_.RowOf(offset));
  // Both numbers keep only their low 16 bits: offset 70000 is returned as 4464.
  return static_cast<LRESULT>(
      static_cast<DWORD>(MAKELONG(static_cast<WORD>(offset & 0xFFFF), static_cast<WORD>(line & 0xFFFF))));
}

// Returns whether the message was answered here. The result is 0 unless a case sets it, which is
// the whole answer for several of them.
bool TextView::HandleEditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(std::min(anchor_, caret_));
      const auto end = static_cast<DWORD>(std::max(anchor_, caret_));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      // The packed result has 16 bits for each end, so a larger offset gives -1; the pointers
      // above receive 32 bits.
      result = start > 0xFFFF || end > 0xFFFF ? -1 : static_cast<LRESULT>(MAKELONG(start, end));
      return true;
    }
    case EM_SETSEL: {
      // Read as int, so that -1 is seen as negative even when it arrives as 0xFFFFFFFF in a 64-bit
      // parameter.
      const auto start = static_cast<int>(wParam);
      const auto end = static_cast<int>(lParam);
      goalX_ = -1;
      if (start < 0) {
        Select(caret_, caret_);  // only the selection goes; the caret stays
      } else {
        const std::size_t anchor = SnapToCharacter(static_cast<std::size_t>(start));
        // A negative end means the end of the text: 0 and -1 select everything. Nothing scrolls
        // here; that is left to EM_SCROLLCARET.
        Select(anchor, end < 0 ? Length() : SnapToCharacter(static_cast<std::size_t>(end)));
      }
      return true;
    }
    case EM_SCROLLCARET:
      ScrollCaretIntoView();
      result = TRUE;
      return true;
    case EM_REPLACESEL:
      if (lParam != 0) ReplaceSelection(reinterpret_cast<const char*>(lParam));
      return true;
    case EM_GETFIRSTVISIBLELINE:
      result = static_cast<LRESULT>(wrapped_.ExactIndex(top_));
      return true;
    case EM_GETLINECOUNT:
      result = static_cast<LRESULT>(wrapped_.ExactRows());
      return true;
    case EM_LINEFROMCHAR:
      result = LineFromCharacter(wParam);
      return true;
    case EM_LINEINDEX:
      result = LineIndex(wParam);
      return true;
    case EM_LINELENGTH:
      result = LineLength(wParam);
      return true;
    case EM_GETLINE:
      result = GetLine(wParam, lParam);
      return true;
    case EM_POSFROMCHAR:
      result = PositionFromCharacter(wParam);
      return true;
    case EM_CHARFROMPOS:
      result = CharacterFromPosition(lParam);
      return true;
    case EM_LINESCROLL:
      // Only the vertical count is used; the horizontal one in wParam is ignored.
      ScrollBy(static_cast<std::ptrdiff_t>(static_cast<int>(lParam)));
      result = TRUE;
      return true;
    case EM_SCROLL: {
      const std::size_t before = wrapped_.ExactIndex(top_);
      OnVerticalScroll(LOWORD(wParam));  // EM_SCROLL has no thumb position
      // Measured rather than assumed, as the scroll stops at the ends of the text: a page down
      // with two rows left reports 2. Moves upward come out as a negative 16-bit number.
      const auto moved = static_cast<std::ptrdiff_t>(wrapped_.ExactIndex(top_)) - static_cast<std::ptrdiff_t>(before);
      result = static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(moved), TRUE)));
      return true;
    }
    case EM_GETRECT:
      if (lParam != 0)
        *reinterpret_cast<RECT*>(lParam) = {leftMargin_, kTopMargin, leftMargin_ + wrapWidth_, clientHeight_};
      return true;
    case EM_SETMARGINS:
      // A margin given as EC_USEFONTINFO, or whose flag is not set, keeps its present width.
      if ((wParam & EC_LEFTMARGIN) != 0 && LOWORD(lParam) != EC_USEFONTINFO) leftMargin_ = LOWORD(lParam);
      if ((wParam & EC_RIGHTMARGIN) != 0 && HIWORD(lParam) != EC_USEFONTINFO) rightMargin_ = HIWORD(lParam);
      UpdateLayout(false);
      return true;
    case EM_GETMARGINS:
      result = static_cast<LRESULT>(
          static_cast<DWORD>(MAKELONG(static_cast<WORD>(leftMargin_), static_cast<WORD>(rightMargin_))));
      return true;
    case EM_GETLIMITTEXT:
      result = 0x7FFFFFFE;
      return true;
    case EM_SETREADONLY:
      result = TRUE;  // always read-only
      return true;
    // These count as answered with 0, so a program asking hears that nothing was modified and
    // nothing can be undone.
    case EM_SETLIMITTEXT:  // no limit to take
    case EM_SETMODIFY:
    case EM_EMPTYUNDOBUFFER:
    case EM_GETMODIFY:
    case EM_CANUNDO:
    case EM_UNDO:
      return true;
    default:
      return false;
  }
}

}  // namespace win
