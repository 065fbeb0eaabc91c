/*
 * Each message of the window is offered to the EM_ answers first, then to the switch, and what
 * neither settles goes to DefWindowProcA. A change of text reaches the model first; then the top
 * row is set through the scroller, the surface is marked for drawing and the screen readers are
 * told. Row positions hold for one wrapping of one text, so a top that must outlast a new width or
 * an edit is carried across as a byte offset.
 */
#include "win/text_view/text_view.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/utf8_characters.h"
#include "win/base/scoped_calls.h"
#include "win/system/clipboard.h"

namespace win {

TextView::TextView() = default;

TextView::~TextView() { Destroy(); }

// ---- text --------------------------------------------------------------

void TextView::SetText(std::string text, trinoke::TextEncoding encoding) {
  NewTextShown(model_.SetText(std::move(text), encoding));
}

void TextView::Clear() { NewTextShown(model_.Clear()); }

void TextView::NewTextShown(bool caretMoved) {
  // The old top may name a row that the new text lacks, so it is reset before ScrollTo measures
  // from it. With the top already set, ScrollTo sees no move and draws nothing, which is why
  // Redraw follows.
  scroller_.SetTop({});
  ScrollTo(Top());
  surface_.Redraw();
  accessible_.TextChanged();
  if (caretMoved) accessible_.SelectionChanged();
}

void TextView::Append(std::string_view more) {
  // The display lines before the end stay as they were, and so does the top.
  model_.Append(more);
  // Not a wasted call: even with the same top, ScrollTo sets the bar for the longer text and
  // places the caret.
  ScrollTo(Top());
  surface_.Redraw();
  accessible_.TextChanged();
}

void TextView::ReplaceSelection(std::string_view text) {
  const std::size_t start = model_.Selection().Start();
  // A selection that starts at the end is empty, so there is nothing to remove and appending is
  // enough.
  if (start == Length()) {
    Append(text);
  } else {
    // Taken before the edit, while the top row still exists. The text may come out shorter: a top
    // at byte 900 in a text now 500 bytes long becomes the row of byte 500.
    const std::size_t topOffset = Wrapped().RowStart(Top());
    model_.ReplaceSelection(text);
    scroller_.SetTop(Wrapped().RowOf(std::min(topOffset, Length())));
    accessible_.TextChanged();
  }
  // An empty selection behind the new text: start 10 and 4 bytes give 14 for both ends. This also
  // does the drawing that the replacing branch leaves out.
  Select(start + text.size(), start + text.size());
  ScrollCaretIntoView();
}

void TextView::CaretToStart() {
  Select(0, 0);
  ScrollCaretIntoView();
}

void TextView::SetRedraw(bool on) {
  // Drawing has to be on before UpdateScrollBar, which returns at once while it is off. The answer
  // is kept because SetDrawing clears the missed mark as it reports it.
  const bool missed = surface_.SetDrawing(on);
  accessible_.Hold(!on);
  if (!on) return;
  // Under Wine each drawing of a scroll bar costs milliseconds: the bar is
  // set once, and only when what it shows has changed meanwhile.
  scroller_.UpdateScrollBar();
  if (missed) surface_.Redraw();
}

// ---- caret and selection -------------------------------------------------

void TextView::Select(std::size_t anchor, std::size_t caret, bool afterWrap) {
  ShowSelection(model_.Select(anchor, caret, afterWrap));
}

void TextView::StepVertically(std::size_t anchor, std::size_t caret, bool afterWrap, int goalX) {
  ShowSelection(model_.StepVertically(anchor, caret, afterWrap, goalX));
}

void TextView::ShowSelection(bool moved) {
  surface_.Redraw();
  UpdateCaret();
  if (moved) accessible_.SelectionChanged();
}

void TextView::ScrollCaretIntoView() {
  const RowPosition row = CaretRow();
  if (row < Top()) {
    ScrollTo(row);
    return;
  }
  // With 10 rows to a page and the top at row 5, the bottom is row 14. A caret on row 20 makes row
  // 11 the top, so the caret stands on the last row shown. A caret already in view keeps the top.
  const RowPosition bottom = Wrapped().Move(Top(), PageRows() - 1);
  ScrollTo(row > bottom ? Wrapped().Move(row, -(PageRows() - 1)) : Top());
}

void TextView::UpdateCaret() {
  // The system has one caret for a thread's windows, so it is made only while this view has the
  // focus, and given up when the focus goes.
  if (!surface_.Focused() || !surface_.Created()) return;
  if (!surface_.MakeCaret(layout_.LineHeight())) return;
  const RowPosition row = CaretRow();
  int index = 0;
  if (scroller_.RowInView(row, index)) {
    // At the end of a full row the caret could fall outside the window: in a client 200 pixels
    // wide it stops at 199. The inner max gives 0, not -1, when the width is 0.
    const int x = std::min(layout_.LeftMargin() + XInRow(row, model_.Selection().Caret()),
                           std::max(0, layout_.ClientWidth() - 1));
    surface_.ShowCaretAt(x, kTopMargin + index * layout_.LineHeight());
  } else {
    surface_.HideCaret();
  }
}

void TextView::CopySelection() {
  const CaretSelection& selection = model_.Selection();
  if (selection.Empty()) return;
  const std::string_view selected =
      std::string_view(model_.Text()).substr(selection.Start(), selection.End() - selection.Start());
  if (model_.Encoding() == trinoke::TextEncoding::kShiftJis) {
    PutTextOnClipboard(surface_.Window(), selected);
    return;
  }
  // Other text is offered in two forms, UTF-16 and code page bytes. The cast below holds because
  // wchar_t is a 16-bit unit on Windows.
  std::u16string units;
  trinoke::AppendUtf16Of(selected, units);
  std::string codePage;
  CodePageView::AppendForm(selected, codePage);
  PutTextOnClipboard(surface_.Window(), std::wstring_view(reinterpret_cast<const wchar_t*>(units.data()), units.size()),
                     codePage);
}

// ---- font, layout and painting ---------------------------------------------

void TextView::Create() {
  // UpdateScrollBar skips figures it believes are shown, so without this a new window with the
  // same figures as the last would never get its bar set.
  scroller_.ForgetBar();
  layout_.Create();
  // Must come before SetFont, whose UpdateLayout does nothing until the view counts as created.
  surface_.SetCreated(true);
  // A view without WM_SETFONT shows the system font, as EDIT does.
  SetFont(nullptr);
}

void TextView::Destroy() {
  // Runs for WM_DESTROY and again from the destructor. At WM_DESTROY the surface still has its
  // window, which is detached only at WM_NCDESTROY.
  input_.EndDrag();
  surface_.DestroyCaret();
  layout_.Destroy();
  surface_.SetCreated(false);
}

void TextView::SetFont(HFONT font) {
  layout_.SetFont(font);
  UpdateLayout(true);
}

void TextView::UpdateLayout(bool fontChanged) {
  if (!surface_.Created()) return;
  // Where the top display line starts, asked before the old widths go.
  const std::size_t topOffset = Wrapped().RowStart(Top());
  // The same byte may be on row 10 at one width and row 20 at a narrower one, so the top is looked
  // up anew and the reader keeps their place.
  if (layout_.Update(surface_.Window(), fontChanged)) scroller_.SetTop(Wrapped().RowOf(topOffset));
  // A caret of the new line height.
  if (fontChanged) surface_.DestroyCaret();
  ScrollTo(Top());
  surface_.Redraw();
}

void TextView::Paint(HDC target, const RECT& area) {
  // The selection shows while the view has the focus, as EDIT's does.
  const CaretSelection& selection = model_.Selection();
  const bool shown = surface_.Focused();
  painter_.Paint(surface_.Window(), target, area, Top(), shown ? selection.Start() : 0, shown ? selection.End() : 0);
}

// ---- the window procedure --------------------------------------------------

LRESULT TextView::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  if (editMessages_.Handle(message, wParam, lParam, answer)) return answer;
  switch (message) {
    case WM_NCCREATE: {
      surface_.Attach(window);
      // The text lives here, not in the window's own caption, which would
      // hold a second copy of a long text.
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // Only the copy loses its name; the original is still needed for SetText below.
      CREATESTRUCTA withoutText = *create;
      withoutText.lpszName = "";
      const LRESULT result = DefWindowProcA(window, message, wParam, reinterpret_cast<LPARAM>(&withoutText));
      // A name can be a small integer in place of a pointer, which must not be read as a string.
      // The bar and caret wait for WM_CREATE, as both check Created.
      if (create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) SetText(create->lpszName);
      return result;
    }
    case WM_CREATE:
      Create();
      // A view that cannot measure its text cannot lay it out: the window is
      // not made, and its owner reports that.
      return layout_.MeasureDc() != nullptr ? 0 : -1;
    case WM_DESTROY:
      accessible_.WindowDestroyed(window);
      Destroy();
      return 0;
    case WM_NCDESTROY:
      // The last message a window gets: from here Redraw and ScrollTo find no window and do
      // nothing.
      surface_.Detach();
      break;

    case WM_GETOBJECT: {
      LRESULT result = 0;
      if (accessible_.AnswerGetObject(window, wParam, lParam, result)) return result;
      break;
    }
    case WM_SETREDRAW:
      SetRedraw(wParam != FALSE);
      return 0;
    case WM_SETTEXT:
      SetText(lParam != 0 ? std::string(reinterpret_cast<const char*>(lParam)) : std::string());
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const std::string& text = model_.CodePageText();
      // The size given counts the closing zero: a buffer of 10 takes at most 9 bytes of text. A
      // size of 0 has already returned, as subtracting 1 would wrap to a huge count.
      const std::size_t copied = std::min<std::size_t>(text.size(), wParam - 1);
      std::memcpy(buffer, text.data(), copied);
      buffer[copied] = '\0';
      return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(model_.CodePageText().size());
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam));
      if (LOWORD(lParam) != 0) UpdateWindow(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(layout_.Font());
    case WM_SIZE:
      UpdateLayout(false);
      return 0;

    case WM_ERASEBKGND:
      // Nonzero says the background is dealt with, so the old pixels stay until WM_PAINT and the
      // text does not flicker.
      return 1;
    case WM_PAINT: {
      const PaintScope paint(window);
      if (paint.Dc() != nullptr) Paint(paint.Dc(), paint.Area());
      return 0;
    }
    case WM_PRINTCLIENT: {
      // The caller's DC brings no update area, so the whole client area is painted.
      RECT client{};
      GetClientRect(window, &client);
      Paint(reinterpret_cast<HDC>(wParam), client);
      return 0;
    }
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      surface_.Redraw();
      return 0;

    case WM_SETFOCUS:
      // The flag comes first, as UpdateCaret returns without it; the redraw brings up the
      // selection, which is painted only with the focus.
      surface_.SetFocused(true);
      UpdateCaret();
      surface_.Redraw();
      return 0;
    case WM_KILLFOCUS:
      surface_.SetFocused(false);
      input_.EndDrag();
      surface_.DestroyCaret();
      surface_.Redraw();
      return 0;
    case WM_GETDLGCODE:
      // In a dialog the arrows and characters then come here, while Tab still moves on to the next
      // control.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      input_.OnKeyDown(wParam);
      return 0;
    case WM_CHAR:
      return 0;  // read-only
    case WM_COPY:
      CopySelection();
      return 0;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return 0;

    case WM_SETCURSOR:
      // Over the scroll bar the default procedure chooses the cursor.
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_IBEAM)));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      input_.OnButtonDown({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                          (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      input_.OnDoubleClick({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_MOUSEMOVE:
      // Positions are signed: during a capture the pointer can be left of or above the client
      // area, and -5 read without the cast to short would be 65531.
      input_.OnMouseMove({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_LBUTTONUP:
      input_.OnButtonUp();
      return 0;
    case WM_CAPTURECHANGED:
      // This also arrives when the view itself releases the capture, so EndDrag can be called with
      // no drag left.
      input_.EndDrag();
      return 0;
    case WM_TIMER:
      if (wParam == TextScroller::kDragScrollTimer) input_.OnDragScrollTimer();
      return 0;
    case WM_CONTEXTMENU:
      input_.OnContextMenu(lParam);
      return 0;
    case WM_MOUSEWHEEL:
      input_.OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_VSCROLL:
      scroller_.OnVerticalScroll(wParam);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace win
