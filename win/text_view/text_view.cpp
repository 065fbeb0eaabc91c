#include "win/text_view/text_view.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "win/base/scoped_calls.h"
#include "win/system/code_page_glyphs.h"

namespace win {

TextView::TextView() = default;

TextView::~TextView() { Destroy(); }

// ---- text --------------------------------------------------------------

void TextView::SetText(std::string text) {
  const bool caretMoved = anchor_ != 0 || caret_ != 0;
  wrapped_.SetText(std::move(text));
  anchor_ = caret_ = 0;
  caretAfterWrap_ = false;
  goalX_ = -1;
  top_ = {};
  ScrollTo(top_);
  Redraw();
  accessible_.TextChanged();
  if (caretMoved) accessible_.SelectionChanged();
}

void TextView::Append(std::string_view more) {
  // The display lines before the end stay as they were, and so does the top.
  wrapped_.Append(more);
  ScrollTo(top_);
  Redraw();
  accessible_.TextChanged();
}

void TextView::ReplaceSelection(std::string_view text) {
  const std::size_t start = std::min(anchor_, caret_);
  const std::size_t end = std::max(anchor_, caret_);
  if (start == Length()) {
    Append(text);
  } else {
    const std::size_t topOffset = wrapped_.RowStart(top_);
    std::string whole = wrapped_.Text().substr(0, start);
    whole.append(text);
    whole.append(wrapped_.Text(), end);
    wrapped_.SetText(std::move(whole));
    top_ = wrapped_.RowOf(std::min(topOffset, Length()));
    accessible_.TextChanged();
  }
  Select(start + text.size(), start + text.size());
  ScrollCaretIntoView();
}

void TextView::CaretToStart() {
  goalX_ = -1;
  Select(0, 0);
  ScrollCaretIntoView();
}

void TextView::Redraw() {
  if (!redrawOn_) {
    redrawMissed_ = true;
    return;
  }
  if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

void TextView::SetRedraw(bool on) {
  redrawOn_ = on;
  accessible_.Hold(!on);
  if (!on) return;
  // Under Wine each drawing of a scroll bar costs milliseconds: the bar is
  // set once, and only when what it shows has changed meanwhile.
  UpdateScrollBar();
  if (redrawMissed_) {
    redrawMissed_ = false;
    Redraw();
  }
}

// ---- font and layout ---------------------------------------------------

void TextView::Create() {
  shownMaximum_ = shownPosition_ = -1;
  measureDc_ = OwnedMemoryDc(CreateCompatibleDC(nullptr));
  created_ = true;
  // A view without WM_SETFONT shows the system font, as EDIT does.
  SetFont(nullptr);
}

void TextView::Destroy() {
  EndDrag();
  if (caretCreated_) {
    DestroyCaret();
    caretCreated_ = caretShown_ = false;
  }
  measureDc_.Reset();
  created_ = false;
}

void TextView::SetFont(HFONT font) {
  font_ = font;
  UpdateLayout(true);
}

HGDIOBJ TextView::CurrentFont() const {
  return font_ != nullptr ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT);
}

void TextView::UpdateLayout(bool fontChanged) {
  if (!created_) return;
  RECT client{};
  GetClientRect(window_, &client);
  clientWidth_ = client.right;
  clientHeight_ = client.bottom;
  // Where the top display line starts, asked before the old widths go.
  const std::size_t topOffset = wrapped_.RowStart(top_);
  if (fontChanged) {
    TEXTMETRICW metrics{};
    if (measureDc_) {
      const SelectedObject font(measureDc_.Get(), CurrentFont());
      GetTextMetricsW(measureDc_.Get(), &metrics);
    }
    lineHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
    averageWidth_ = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
    // EDIT's tab stops: every 32 dialog units, which is eight average characters.
    widths_ = std::make_unique<trinoke::CharacterWidths>(
        [this](unsigned firstCode, std::span<int> widths) { MeasureRun(firstCode, widths); }, 8 * averageWidth_);
  }
  const int wrapWidth = std::max(1, clientWidth_ - leftMargin_ - rightMargin_);
  if (fontChanged || wrapWidth != wrapWidth_) {
    wrapWidth_ = wrapWidth;
    // A display line of double-byte characters averages the same pixels a
    // byte as one of letters: half of a full-width character each.
    wrapped_.SetLayout(widths_.get(), wrapWidth_, averageWidth_);
    top_ = wrapped_.RowOf(topOffset);
  }
  if (fontChanged && caretCreated_) {
    // A caret of the new line height.
    DestroyCaret();
    caretCreated_ = caretShown_ = false;
  }
  ScrollTo(top_);
  Redraw();
}

void TextView::MeasureRun(unsigned firstCode, std::span<int> widths) {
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

// ---- the window procedure --------------------------------------------------

LRESULT TextView::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  if (HandleEditMessage(message, wParam, lParam, answer)) return answer;
  switch (message) {
    case WM_NCCREATE: {
      window_ = window;
      // The text lives here, not in the window's own caption, which would
      // hold a second copy of a long text.
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      CREATESTRUCTA withoutText = *create;
      withoutText.lpszName = "";
      const LRESULT result = DefWindowProcA(window, message, wParam, reinterpret_cast<LPARAM>(&withoutText));
      if (create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) SetText(create->lpszName);
      return result;
    }
    case WM_CREATE:
      Create();
      // A view that cannot measure its text cannot lay it out: the window is
      // not made, and its owner reports that.
      return measureDc_ ? 0 : -1;
    case WM_DESTROY:
      accessible_.WindowDestroyed(window);
      Destroy();
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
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
      const std::size_t copied = std::min<std::size_t>(Length(), wParam - 1);
      std::memcpy(buffer, wrapped_.Text().data(), copied);
      buffer[copied] = '\0';
      return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Length());
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam));
      if (LOWORD(lParam) != 0) UpdateWindow(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
      UpdateLayout(false);
      return 0;

    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      const PaintScope paint(window);
      if (paint.Dc() != nullptr) Paint(paint.Dc(), paint.Area());
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client{};
      GetClientRect(window, &client);
      Paint(reinterpret_cast<HDC>(wParam), client);
      return 0;
    }
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
      Redraw();
      return 0;

    case WM_SETFOCUS:
      focused_ = true;
      UpdateCaret();
      Redraw();
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      EndDrag();
      if (caretCreated_) {
        DestroyCaret();
        caretCreated_ = caretShown_ = false;
      }
      Redraw();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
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
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_IBEAM)));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      OnButtonDown({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}, (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp();
      return 0;
    case WM_CAPTURECHANGED:
      EndDrag();
      return 0;
    case WM_TIMER:
      if (wParam == kDragScrollTimer) OnDragScrollTimer();
      return 0;
    case WM_CONTEXTMENU:
      OnContextMenu(lParam);
      return 0;
    case WM_MOUSEWHEEL:
      OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_VSCROLL:
      OnVerticalScroll(wParam);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace win
