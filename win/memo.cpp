/*
 * Shows read-only text in the system's multi-line EDIT, driven by edit messages. The control holds
 * the only copy of the text, so appending asks it for its length and inserts at the end. Its
 * colours are supplied when the parent reflects the control's colour request.
 */
#include "win/memo.h"

#include <string>

#include "win/form.h"

namespace win {

TMemo::TMemo(TForm& owner, const ControlDefinition& definition) : TControl(owner, definition) {
  CreateSystemControl("EDIT", WS_EX_CLIENTEDGE,
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                          ES_LEFT,
                      DefinedBounds(), owner.Handle(), 0, definition.text);
  SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
  // The default limit of an edit control would silently drop the end of a
  // long diary; ask for the largest the control allows.
  SendMessageA(Handle(), EM_SETLIMITTEXT, 0, 0);
}

void TMemo::Clear() { SetWindowTextA(Handle(), ""); }

void TMemo::AppendLines(std::string_view crLfSeparatedLines) {
  const int length = GetWindowTextLengthA(Handle());
  if (length == 0) {
    // The copy supplies the terminating zero that a string_view may lack.
    const std::string text(crLfSeparatedLines);
    SetWindowTextA(Handle(), text.c_str());
    return;
  }
  // The break separates the new lines from the existing last one; an empty box took the branch
  // above and starts without one.
  std::string text = "\r\n";
  text.append(crLfSeparatedLines);
  // An empty selection at the end turns the replacement into an insertion.
  SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
  SendMessageA(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemo::CaretToStart() {
  SendMessageA(Handle(), EM_SETSEL, 0, 0);
  // EM_SETSEL moves the caret but does not bring it into view.
  SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

bool TMemo::Reflect(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  // A read-only edit control asks with WM_CTLCOLORSTATIC.
  if (message != WM_CTLCOLORSTATIC && message != WM_CTLCOLOREDIT) return false;
  HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, ToColorRef(FontColor()));
  SetBkColor(dc, ToColorRef(Color()));
  result = reinterpret_cast<LRESULT>(BackgroundBrush());
  return true;
}

}  // namespace win
