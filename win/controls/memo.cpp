/*
 * Shows read-only text through one of two backends chosen at compile time: a TextView that handles
 * the messages of a window of our own class, or the system's EDIT. Only the first sets view_, so
 * the methods that change the text test it and then call the view or send the matching edit
 * messages. Added text is first brought to the encoding the box holds. TMemoUpdate brackets
 * changes to several boxes, so that drawing resumes only when all are done.
 */
#include "win/controls/memo.h"

#include <string>

#include "win/text_view/code_page_view.h"
#include "win/text_view/text_view.h"

namespace win {

namespace {

// The benchmark's peer build shows the text boxes with the system's EDIT.
#ifdef TRINOKE_SYSTEM_EDIT
constexpr bool kSystemEdit = true;
#else
constexpr bool kSystemEdit = false;
#endif

}  // namespace

TMemo::TMemo(ControlParent& owner, const ControlDefinition& definition) : TControl(owner, definition) {
  if constexpr (kSystemEdit) {
    CreateSystemControl("EDIT", WS_EX_CLIENTEDGE,
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | TextView::kEditStyle | ES_LEFT,
                        DefinedBounds(), owner.Handle(), 0, definition.text);
    // The default limit of an edit control would silently drop the end of a
    // long diary; ask for the largest the control allows.
    SendMessageA(Handle(), EM_SETLIMITTEXT, 0, 0);
  } else {
    // The view must exist before the window does: messages sent during creation already reach
    // HandleMessage, which passes them on only if view_ is set.
    view_ = std::make_unique<TextView>();
    // The lambda looks at AccessibleName on each call, so the form may set it after construction;
    // until then the answer is an empty string.
    view_->SetAccessibleNames(Name(), [this] { return AccessibleName ? AccessibleName() : std::string(); });
    RegisterOwnClass(TextView::kClassName, TextView::kClassStyle, nullptr, nullptr);
    CreateOwnClassWindow(TextView::kClassName, WS_EX_CLIENTEDGE,
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | TextView::kEditStyle, DefinedBounds(),
                         owner.Handle(), definition.text);
  }
  SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
}

// Left to Window's destructor, the window would go after view_ and this class's HandleMessage were
// gone. WM_NCDESTROY clears the handle, so that destructor finds nothing to destroy a second time.
// The system's EDIT has no view to lose and is left to it.
TMemo::~TMemo() {
  // The view handles its window's last messages while it is still whole.
  if (view_ && Handle() != nullptr && IsWindow(Handle())) DestroyWindow(Handle());
}

const char* TMemo::WindowClassName() { return kSystemEdit ? "Edit" : TextView::kClassName; }

void TMemo::Clear() {
  if (view_) {
    view_->Clear();
    return;
  }
  SetWindowTextA(Handle(), "");
}

// The line break goes in front of the added text, and only if the box already holds some: "a"
// followed by "b" becomes "a", CR LF, "b", with no empty line at either end.
void TMemo::AppendLines(std::string crLfSeparatedLines, trinoke::TextEncoding encoding) {
  if (view_) {
    if (view_->Text().empty()) {
      view_->SetText(std::move(crLfSeparatedLines), encoding);
      return;
    }
    std::string more = "\r\n";
    if (encoding == view_->Encoding()) {
      more.append(crLfSeparatedLines);
    } else if (encoding == trinoke::TextEncoding::kShiftJis) {
      // The encodings differ and the new text is code page 932, so the box holds UTF-8; the branch
      // below is the reverse case.
      CodePageView::AppendUtf8OfForm(crLfSeparatedLines, more);
    } else {
      CodePageView::AppendForm(crLfSeparatedLines, more);
    }
    view_->Append(more);
    return;
  }
  // The system's ANSI EDIT holds the code page.
  if (encoding != trinoke::TextEncoding::kShiftJis) {
    std::string form;
    CodePageView::AppendForm(crLfSeparatedLines, form);
    crLfSeparatedLines = std::move(form);
  }
  const int length = GetWindowTextLengthA(Handle());
  if (length == 0) {
    SetWindowTextA(Handle(), crLfSeparatedLines.c_str());
    return;
  }
  std::string text = "\r\n";
  text.append(crLfSeparatedLines);
  // Equal start and end make an empty selection behind the last character, so EM_REPLACESEL
  // inserts there and overwrites nothing.
  SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
  SendMessageA(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemo::BeginUpdate() {
  if (view_) {
    view_->SetRedraw(false);
    return;
  }
  SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TMemo::EndUpdate() {
  if (view_) {
    view_->SetRedraw(true);
    return;
  }
  SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
  // The system's EDIT leaves the repainting to its owner.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// The boxes are held as plain pointers: each must be non-null and outlive this object.
TMemoUpdate::TMemoUpdate(std::initializer_list<TMemo*> memos) : memos_(memos) {
  for (TMemo* memo : memos_) memo->BeginUpdate();
}

TMemoUpdate::~TMemoUpdate() {
  for (TMemo* memo : memos_) memo->EndUpdate();
}

void TMemo::CaretToStart() {
  if (view_) {
    view_->CaretToStart();
    return;
  }
  SendMessageA(Handle(), EM_SETSEL, 0, 0);
  // Moving the selection does not scroll an edit control by itself.
  SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

bool TMemo::Reflect(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  // A read-only edit control, and the view after it, ask with
  // WM_CTLCOLORSTATIC.
  if (message != WM_CTLCOLORSTATIC && message != WM_CTLCOLOREDIT) return false;
  HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, ToColorRef(FontColor()));
  // The text background and the returned brush take the same colour, or the characters would stand
  // in boxes of another shade.
  SetBkColor(dc, ToColorRef(Color()));
  result = reinterpret_cast<LRESULT>(BackgroundBrush(dc));
  return true;
}

LRESULT TMemo::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (view_) return view_->HandleMessage(Handle(), message, wParam, lParam);
  return TControl::HandleMessage(message, wParam, lParam);
}

}  // namespace win
