#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/caret_walks.h"
#include "core/wrapped_text.h"
#include "win/base/win32.h"
#include "win/text_view/text_commands.h"
#include "win/text_view/text_edit_messages.h"
#include "win/text_view/text_input.h"
#include "win/text_view/text_layout.h"
#include "win/text_view/text_model.h"
#include "win/text_view/text_painter.h"
#include "win/text_view/text_scroller.h"
#include "win/text_view/text_surface.h"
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
// It owns the parts of the view, each with its own state: the model (text_model.h: the text, its display lines,
// the caret and the selection), the layout (text_layout.h: font, margins,
// where characters stand), the surface (text_surface.h: the window, its
// drawing hold and the system caret), the scroller (text_scroller.h), the
// painter (text_painter.h), the input (text_input.h: keys, mouse, wheel)
// and EDIT's EM_ answers (text_edit_messages.h). It routes each message to
// its part, and what changes the caret or the text goes through its
// TextCommands, which show the change everywhere at once. The caret's walks
// over the text are the core's (core/caret_walks.h).
//
// Screen readers read it through UI Automation: it answers WM_GETOBJECT
// with a text provider (win/uia/) that asks it the questions of
// uia::AccessibleText (text_view_accessible.cpp).
class TextView final : public uia::AccessibleText, private TextCommands {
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
  void SetText(std::string text, trinoke::TextEncoding encoding = trinoke::TextEncoding::kShiftJis);
  // The empty text: the text goes whatever else fails after it.
  void Clear();
  void Append(std::string_view more);
  const std::string& Text() const { return model_.Text(); }
  trinoke::TextEncoding Encoding() const { return model_.Encoding(); }
  // WM_SETREDRAW: while off, neither the text nor the scroll bar is drawn.
  void SetRedraw(bool on);
  // The caret to the start of the text, which shows the first line.
  void CaretToStart();

  // What assistive tools call the box: its control's name, and a name its
  // owner gives (the row and day it shows), asked when a tool wants it.
  void SetAccessibleNames(std::string automationId, std::function<std::string()> name);

  // uia::AccessibleText (text_view_accessible.cpp)
  HWND AccessibleWindow() const override { return surface_.Window(); }
  const std::string& AccessibleBytes() const override { return model_.Text(); }
  trinoke::TextEncoding AccessibleEncoding() const override { return model_.Encoding(); }
  uia::TextSelection CurrentSelection() const override {
    return {model_.Selection().Anchor(), model_.Selection().Caret()};
  }
  void SelectText(std::size_t anchor, std::size_t caret) override;
  void ScrollSpanIntoView(uia::TextSpan span, bool alignToTop) override;
  const trinoke::LineIndex& AccessibleLines() const override { return model_.Lines(); }
  uia::TextSpan RowSpan(std::size_t offset) override;
  std::size_t MoveByRows(std::size_t rowStart, std::ptrdiff_t rows, std::ptrdiff_t& moved) override;
  uia::TextSpan SpanInView() override;
  std::vector<RECT> ScreenRectangles(uia::TextSpan span) override;
  std::size_t OffsetAtScreenPoint(POINT point) override;
  uia::TextLooks Looks() override;
  std::string AccessibleName() const override;
  std::string AutomationId() const override { return automationId_; }

 private:
  using RowPosition = trinoke::RowPosition;
  static constexpr int kTopMargin = TextLayout::kTopMargin;

  void Create();
  void Destroy();
  // After the text was replaced: the top, the scroll bar, the drawing and
  // the screen readers follow.
  void NewTextShown(bool caretMoved);
  void SetFont(HFONT font);
  void UpdateLayout(bool fontChanged);
  void UpdateCaret();
  void Paint(HDC target, const RECT& area);

  // TextCommands
  void Select(std::size_t anchor, std::size_t caret, bool afterWrap = false) override;
  void StepVertically(std::size_t anchor, std::size_t caret, bool afterWrap, int goalX) override;
  void ScrollCaretIntoView() override;
  void CopySelection() override;
  void ReplaceSelection(std::string_view text) override;
  void LayOutAgain() override { UpdateLayout(false); }
  // A caret or selection changed: drawn, the caret placed, readers told.
  void ShowSelection(bool moved);

  // What the screen readers' answers read of the parts.
  trinoke::WrappedText& Wrapped() { return model_.Wrapped(); }
  std::size_t Length() const { return model_.Length(); }
  RowPosition Top() const { return scroller_.Top(); }
  void ScrollTo(RowPosition top) { scroller_.ScrollTo(top); }
  int PageRows() const { return layout_.PageRows(); }
  RowPosition CaretRow() { return model_.CaretRow(); }
  int XInRow(RowPosition row, std::size_t offset) { return layout_.XInRow(row, offset); }
  std::size_t OffsetAtPoint(POINT point, bool& afterWrap) {
    return layout_.OffsetAtPoint(scroller_.Top(), point, afterWrap);
  }
  std::size_t SnapToCharacter(std::size_t offset) { return trinoke::SnapToCharacter(Wrapped(), offset); }
  std::size_t NextCharacter(std::size_t offset) { return trinoke::NextCharacter(Wrapped(), offset); }
  std::size_t NextWordStart(std::size_t offset) { return trinoke::NextWordStart(Wrapped(), offset); }
  std::size_t PreviousWordStart(std::size_t offset) { return trinoke::PreviousWordStart(Wrapped(), offset); }

  TextModel model_;
  TextLayout layout_{model_.Wrapped()};
  TextSurface surface_;
  TextScroller scroller_{model_.Wrapped(), layout_, surface_, [this] { UpdateCaret(); }};
  TextPainter painter_{model_.Wrapped(), layout_};
  TextInput input_{model_, layout_, scroller_, surface_, *this};
  EditMessages editMessages_{model_, layout_, scroller_, *this};

  std::string automationId_;
  std::function<std::string()> accessibleName_;
  uia::AccessibleTextHost accessible_{*this};
};

}  // namespace win
