/*
 * Answers the messages of an edit control by translating between the sender's numbers and the
 * model's rows and offsets. Handle is the way in: it answers the simple messages itself, leaves
 * the longer ones to the other methods, and passes changes on to the commands, the scroller or the
 * layout. Character offsets from senders go through FromCodePage and offsets in answers through
 * ToCodePage, so that senders count in code page bytes. Nothing is kept here between messages; the
 * objects referred to must outlive this one.
 */
#include "win/text_view/text_edit_messages.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "core/caret_walks.h"

namespace win {

using trinoke::RowPosition;

LRESULT EditMessages::LineFromCharacter(WPARAM offset) {
  // WPARAM is unsigned, so it is read as signed to recognise -1, which asks for the line where the
  // selection starts.
  const auto asked = static_cast<INT_PTR>(offset);
  const std::size_t at = asked < 0 ? model_.Selection().Start() : model_.FromCodePage(static_cast<std::size_t>(asked));
  trinoke::WrappedText& wrapped = model_.Wrapped();
  return static_cast<LRESULT>(wrapped.ExactIndex(wrapped.RowOf(at)));
}

LRESULT EditMessages::LineIndex(WPARAM line) {
  const auto asked = static_cast<INT_PTR>(line);
  trinoke::WrappedText& wrapped = model_.Wrapped();
  RowPosition row;
  // Here -1 asks for the caret's row, while a number past the last row answers -1.
  if (asked < 0) {
    row = model_.CaretRow();
  } else if (!wrapped.AtExactIndex(static_cast<std::size_t>(asked), row)) {
    return -1;
  }
  return static_cast<LRESULT>(model_.ToCodePage(wrapped.RowStart(row)));
}

LRESULT EditMessages::LineLength(WPARAM offset) {
  const auto asked = static_cast<INT_PTR>(offset);
  trinoke::WrappedText& wrapped = model_.Wrapped();
  const RowPosition row =
      wrapped.RowOf(asked < 0 ? model_.Selection().Caret() : model_.FromCodePage(static_cast<std::size_t>(asked)));
  // Subtracting two places in the form gives the length in code page bytes: a row of three kana, 9
  // bytes in UTF-8, answers 6.
  return static_cast<LRESULT>(model_.ToCodePage(wrapped.RowEnd(row)) - model_.ToCodePage(wrapped.RowStart(row)));
}

LRESULT EditMessages::GetLine(WPARAM line, LPARAM buffer) {
  auto* target = reinterpret_cast<char*>(buffer);
  if (target == nullptr) return 0;
  WORD size = 0;
  // The sender puts the buffer's size in its first WORD, which must be read before the text
  // overwrites it. Copying it out asks no alignment of the buffer.
  std::memcpy(&size, target, sizeof size);
  trinoke::WrappedText& wrapped = model_.Wrapped();
  RowPosition row;
  if (!wrapped.AtExactIndex(static_cast<std::size_t>(line), row)) return 0;
  const std::size_t start = wrapped.RowStart(row);
  std::string_view bytes = std::string_view(wrapped.Text()).substr(start, wrapped.RowEnd(row) - start);
  std::string form;
  // Text already in Shift_JIS is copied as it stands. Otherwise bytes points into form, which is
  // why form is declared outside this block.
  if (model_.Encoding() != trinoke::TextEncoding::kShiftJis) {
    CodePageView::AppendForm(bytes, form);
    bytes = form;
  }
  // No terminating null is added; the sender relies on the count returned.
  const std::size_t length = std::min<std::size_t>(bytes.size(), size);
  std::memcpy(target, bytes.data(), length);
  return static_cast<LRESULT>(length);
}

LRESULT EditMessages::PositionFromCharacter(WPARAM offset) {
  trinoke::WrappedText& wrapped = model_.Wrapped();
  // An offset past the end is answered with the place of the text's end.
  const std::size_t at = std::min(model_.FromCodePage(static_cast<std::size_t>(offset)), model_.Length());
  const RowPosition row = wrapped.RowOf(at);
  // Counted from the top visible row and signed, since the row may be above it: row 7 with the top
  // at 10 gives -3.
  const auto rows = static_cast<std::ptrdiff_t>(wrapped.ExactIndex(row)) -
                    static_cast<std::ptrdiff_t>(wrapped.ExactIndex(scroller_.Top()));
  // The answer has only 16 bits for y, so without the clamp a row far away would wrap round and
  // seem to be near the window.
  const auto y = static_cast<int>(
      std::clamp<std::ptrdiff_t>(TextLayout::kTopMargin + rows * layout_.LineHeight(), SHRT_MIN, SHRT_MAX));
  const int x = layout_.LeftMargin() + layout_.XInRow(row, at);
  return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
}

LRESULT EditMessages::CharacterFromPosition(LPARAM point) {
  bool afterWrap = false;
  // The coordinates are signed 16-bit values, so 0xFFFF is -1, a point just outside the left or
  // top edge.
  const std::size_t offset = layout_.OffsetAtPoint(
      scroller_.Top(), {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))}, afterWrap);
  trinoke::WrappedText& wrapped = model_.Wrapped();
  const std::size_t line = wrapped.ExactIndex(wrapped.RowOf(offset));
  const std::size_t answer = model_.ToCodePage(offset);
  // Both halves keep only their low 16 bits, so offset 70000 is answered as 4464.
  return static_cast<LRESULT>(
      static_cast<DWORD>(MAKELONG(static_cast<WORD>(answer & 0xFFFF), static_cast<WORD>(line & 0xFFFF))));
}

bool EditMessages::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Set first, so each message that returns true without touching the result answers 0.
  result = 0;
  switch (message) {
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(model_.ToCodePage(model_.Selection().Start()));
      const auto end = static_cast<DWORD>(model_.ToCodePage(model_.Selection().End()));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
      // The packed answer is given only when both places fit in 16 bits; otherwise it is -1, and
      // the DWORDs written above hold the full values.
      result = start > 0xFFFF || end > 0xFFFF ? -1 : static_cast<LRESULT>(MAKELONG(start, end));
      return true;
    }
    case EM_SETSEL: {
      const auto start = static_cast<int>(wParam);
      const auto end = static_cast<int>(lParam);
      if (start < 0) {
        const std::size_t caret = model_.Selection().Caret();
        commands_.Select(caret, caret);  // only the selection goes; the caret stays
      } else {
        trinoke::WrappedText& wrapped = model_.Wrapped();
        // Both ends are snapped so that neither lies inside a character. The start becomes the
        // anchor and the end the caret, so 0 and -1 select the whole text with the caret at its
        // end.
        const std::size_t anchor =
            trinoke::SnapToCharacter(wrapped, model_.FromCodePage(static_cast<std::size_t>(start)));
        commands_.Select(
            anchor, end < 0 ? model_.Length()
                            : trinoke::SnapToCharacter(wrapped, model_.FromCodePage(static_cast<std::size_t>(end))));
      }
      return true;
    }
    case EM_SCROLLCARET:
      commands_.ScrollCaretIntoView();
      result = TRUE;
      return true;
    case EM_REPLACESEL:
      // The sender's bytes are brought into the model's encoding first; a null text is ignored.
      if (lParam != 0) commands_.ReplaceSelection(model_.InEncoding(reinterpret_cast<const char*>(lParam)));
      return true;
    case EM_GETFIRSTVISIBLELINE:
      result = static_cast<LRESULT>(model_.Wrapped().ExactIndex(scroller_.Top()));
      return true;
    case EM_GETLINECOUNT:
      result = static_cast<LRESULT>(model_.Wrapped().ExactRows());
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
      // Only the line count in lParam is used. Reading it as a signed int lets a negative count
      // scroll up.
      scroller_.ScrollBy(static_cast<std::ptrdiff_t>(static_cast<int>(lParam)));
      result = TRUE;
      return true;
    case EM_SCROLL: {
      trinoke::WrappedText& wrapped = model_.Wrapped();
      // The top row is read before and after, so the answer is the number of rows really moved,
      // which can be fewer than asked near either end. Going from 10 to 7 gives -3, the low word
      // 0xFFFD, with TRUE in the high word.
      const std::size_t before = wrapped.ExactIndex(scroller_.Top());
      scroller_.OnVerticalScroll(LOWORD(wParam));  // EM_SCROLL has no thumb position
      const auto moved =
          static_cast<std::ptrdiff_t>(wrapped.ExactIndex(scroller_.Top())) - static_cast<std::ptrdiff_t>(before);
      result = static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(moved), TRUE)));
      return true;
    }
    case EM_GETRECT:
      // The right edge comes from the wrap width rather than the right margin, so the rectangle
      // matches where rows break.
      if (lParam != 0)
        *reinterpret_cast<RECT*>(lParam) = {layout_.LeftMargin(), TextLayout::kTopMargin,
                                            layout_.LeftMargin() + layout_.WrapWidth(), layout_.ClientHeight()};
      return true;
    case EM_SETMARGINS: {
      int left = layout_.LeftMargin();
      int right = layout_.RightMargin();
      // The flags in wParam choose the sides, and a side that isn't chosen, or is given as
      // EC_USEFONTINFO, keeps its margin. With both flags, 0x00080004 sets left to 4 and right to
      // 8.
      if ((wParam & EC_LEFTMARGIN) != 0 && LOWORD(lParam) != EC_USEFONTINFO) left = LOWORD(lParam);
      if ((wParam & EC_RIGHTMARGIN) != 0 && HIWORD(lParam) != EC_USEFONTINFO) right = HIWORD(lParam);
      layout_.SetMargins(left, right);
      // This must follow SetMargins, as the rows depend on the new width.
      commands_.LayOutAgain();
      return true;
    }
    case EM_GETMARGINS:
      result = static_cast<LRESULT>(static_cast<DWORD>(
          MAKELONG(static_cast<WORD>(layout_.LeftMargin()), static_cast<WORD>(layout_.RightMargin()))));
      return true;
    case EM_GETLIMITTEXT:
      result = 0x7FFFFFFE;
      return true;
    case EM_SETREADONLY:
      result = TRUE;  // always read-only
      return true;
    // These are accepted and answer 0, so a sender asking whether the text was modified or can be
    // undone is told no.
    case EM_SETLIMITTEXT:  // no limit to take
    case EM_SETMODIFY:
    case EM_EMPTYUNDOBUFFER:
    case EM_GETMODIFY:
    case EM_CANUNDO:
    case EM_UNDO:
      return true;
    default:
      // The result is 0 here too, so the caller must go by the return value to tell an unhandled
      // message from an answer of 0.
      return false;
  }
}

}  // namespace win
