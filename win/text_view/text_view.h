#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_wrap.h"
#include "core/wheel_steps.h"
#include "core/wrapped_text.h"
#include "win/base/handle.h"
#include "win/base/win32.h"
#include "win/uia/accessible_text.h"
#include "win/uia/accessible_text_host.h"

namespace win {

// A read-only, word-wrapped, multi-line text view with a vertical scroll
// bar: the program's own stand-in for a read-only EDIT control, whose layout
// of a long line costs time that grows with the square of its length. The
// view indexes its text once and lays out and paints only what is shown, so
// a diary of any size shows at once.
//
// It answers the messages of a read-only multi-line EDIT that the program,
// its tests and screen readers use (WM_SETTEXT, WM_GETTEXT, EM_SETSEL,
// EM_SCROLLCARET, EM_GETFIRSTVISIBLELINE, EM_GETLINECOUNT, ...) and asks its
// parent for its colours with WM_CTLCOLORSTATIC, as a read-only EDIT does.
// Text is bytes in code page 932; lines are separated by CR LF, and a lone
// CR, LF or other control byte shows as a blank inside its line. Display
// lines break by the rules of Japanese text (core/text_wrap.h); it shows
// whole display lines only.
//
// The object is the body of a window procedure: its owner creates a window
// of class kClassName (registered with kClassStyle) and hands it every
// message of that window.
//
// The code is split by concern: text_view.cpp (text, font, messages),
// text_view_scrolling.cpp, text_view_caret.cpp (caret, selection and the
// moves of both), text_view_input.cpp (keys and mouse),
// text_view_paint.cpp and text_view_edit_messages.cpp (EDIT's EM_ answers).
//
// Screen readers read it through UI Automation: it answers WM_GETOBJECT
// with a text provider (win/uia/) that asks it the questions of
// uia::AccessibleText (text_view_accessible.cpp).
class TextView final : public uia::AccessibleText {
 public:
  static constexpr char kClassName[] = "TrinokeTextView";
  static constexpr UINT kClassStyle = CS_DBLCLKS;
  // The style bits of a read-only multi-line EDIT, which tools that read edit
  // controls by their style look for.
  static constexpr DWORD kEditStyle = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;

  TextView();
  TextView(const TextView&) = delete;
  TextView& operator=(const TextView&) = delete;
  ~TextView();

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // What WM_SETTEXT and EM_REPLACESEL at the end do, without the copies that
  // a message makes of a long text.
  void SetText(std::string text);
  void Append(std::string_view more);
  const std::string& Text() const { return wrapped_.Text(); }
  // WM_SETREDRAW: while off, neither the text nor the scroll bar is drawn.
  void SetRedraw(bool on);
  // The caret to the start of the text, which shows the first line.
  void CaretToStart();

  // What assistive tools call the box: its control's name, and a name its
  // owner gives (the row and day it shows), asked when a tool wants it.
  void SetAccessibleNames(std::string automationId, std::function<std::string()> name);

  // uia::AccessibleText (text_view_accessible.cpp)
  HWND AccessibleWindow() const override { return window_; }
  const std::string& AccessibleBytes() const override { return wrapped_.Text(); }
  uia::TextSelection CurrentSelection() const override { return {anchor_, caret_}; }
  void SelectText(std::size_t anchor, std::size_t caret) override;
  void ScrollSpanIntoView(uia::TextSpan span, bool alignToTop) override;
  uia::TextSpan CharacterSpan(std::size_t offset) override;
  uia::TextSpan WordSpan(std::size_t offset) override;
  uia::TextSpan RowSpan(std::size_t offset) override;
  uia::TextSpan ParagraphSpan(std::size_t offset) override;
  uia::TextSpan SpanInView() override;
  std::vector<RECT> ScreenRectangles(uia::TextSpan span) override;
  std::size_t OffsetAtScreenPoint(POINT point) override;
  uia::TextLooks Looks() override;
  std::string AccessibleName() const override;
  std::string AutomationId() const override { return automationId_; }

 private:
  using RowPosition = trinoke::RowPosition;
  static constexpr int kTopMargin = 1;
  static constexpr UINT_PTR kDragScrollTimer = 1;

  // text_view.cpp
  void Create();
  void Destroy();
  void SetFont(HFONT font);
  HGDIOBJ CurrentFont() const;
  void UpdateLayout(bool fontChanged);
  void MeasureRun(unsigned firstCode, std::span<int> widths);
  void ReplaceSelection(std::string_view text);
  void Redraw();
  std::size_t Length() const { return wrapped_.Text().size(); }

  // text_view_scrolling.cpp
  int PageRows() const;
  RowPosition ClampTop(RowPosition top);
  RowPosition LastPageTop();
  void ScrollTo(RowPosition top);
  void ScrollBy(std::ptrdiff_t rows);
  // Whether to is at most limit rows after (or before) from; rows tells how
  // many, negative when before.
  bool RowsBetween(RowPosition from, RowPosition to, int limit, int& rows);
  // Moves what shows by rows and draws only the rows that come into view.
  void ScrollShownRows(int rows);
  void UpdateScrollBar();
  void OnVerticalScroll(WPARAM request);
  void OnThumb(WORD request, int position);
  void OnMouseWheel(int delta);

  // text_view_caret.cpp
  std::size_t SnapToCharacter(std::size_t offset);
  std::size_t PreviousCharacter(std::size_t offset);
  std::size_t NextCharacter(std::size_t offset);
  std::size_t PreviousWordStart(std::size_t offset);
  std::size_t NextWordStart(std::size_t offset);
  void WordAround(std::size_t offset, std::size_t& start, std::size_t& end);
  // A character boundary some display lines before offset in its text line,
  // from where the word rules may read.
  std::size_t WordBoundaryBefore(std::size_t offset);
  // The characters of the display line, placed only as far as the view can
  // show them: a row of megabytes of hanging blanks costs what shows.
  const std::vector<trinoke::PlacedCharacter>& PlaceRow(RowPosition row);
  RowPosition CaretRow();
  int XInRow(RowPosition row, std::size_t offset);
  std::size_t OffsetAtX(RowPosition row, int x, bool& afterWrap);
  std::size_t OffsetAtPoint(POINT point, bool& afterWrap);
  // Rows from the top of the view to row, when row shows whole in the view.
  bool RowInView(RowPosition row, int& index);
  void Select(std::size_t anchor, std::size_t caret, bool afterWrap = false);
  void ScrollCaretIntoView();
  void UpdateCaret();
  void MoveCaret(WPARAM key, bool shift, bool control);

  // text_view_input.cpp
  void OnKeyDown(WPARAM key);
  void OnButtonDown(POINT point, bool shift);
  void OnMouseMove(POINT point);
  void OnButtonUp();
  void EndDrag();
  void OnDragScrollTimer();
  // Where a drag puts the selection's end: the pointer's place, held to the
  // rows in view.
  void ExtendDragTo(POINT point);
  void OnDoubleClick(POINT point);
  void OnContextMenu(LPARAM lParam);
  void CopySelection();

  // text_view_paint.cpp
  // Draws what lies in area (client coordinates) of the view.
  void Paint(HDC target, const RECT& area);
  HBRUSH AskParentForColors(HDC dc);
  void PaintRow(HDC dc, RowPosition row, int y, int right, std::size_t selectionStart, std::size_t selectionEnd,
                COLORREF textColor);

  // text_view_edit_messages.cpp: EDIT's answers; false for other messages.
  bool HandleEditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  LRESULT LineFromCharacter(WPARAM offset);
  LRESULT LineIndex(WPARAM line);
  LRESULT LineLength(WPARAM offset);
  LRESULT GetLine(WPARAM line, LPARAM buffer);
  LRESULT PositionFromCharacter(WPARAM offset);
  LRESULT CharacterFromPosition(LPARAM point);

  HWND window_ = nullptr;
  bool created_ = false;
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
  trinoke::WrappedText wrapped_;

  RowPosition top_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  // The caret at a wrap point shows at the end of the display line before
  // (after End, or a click past a wrapped line's end) rather than at the
  // start of the next.
  bool caretAfterWrap_ = false;
  int goalX_ = -1;  // where Up and Down aim, kept while they repeat
  bool focused_ = false;
  bool caretCreated_ = false;
  bool caretShown_ = false;

  bool dragging_ = false;
  bool dragTimerOn_ = false;
  UINT dragTimerInterval_ = 0;
  POINT dragPoint_{};  // where the pointer was last seen while dragging

  trinoke::WheelSteps wheel_;
  bool tracking_ = false;  // the user drags the scroll bar's thumb
  int shownMaximum_ = -1;  // what the scroll bar shows
  UINT shownPage_ = 0;
  int shownPosition_ = -1;
  // While drawing is off, a box that is emptied and filled again shows only
  // the result.
  bool redrawOn_ = true;
  bool redrawMissed_ = false;

  std::vector<trinoke::PlacedCharacter> placed_;
  std::vector<wchar_t> drawText_;
  std::vector<INT> drawWidths_;

  std::string automationId_;
  std::function<std::string()> accessibleName_;
  uia::AccessibleTextHost accessible_{*this};
};

}  // namespace win
