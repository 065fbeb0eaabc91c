/*
 * Makes the system's push button, reads its accelerator from the caption once, at construction,
 * and turns the click notification the form reflects into OnClick.
 */
#include "win/controls/button.h"

#include <cctype>
#include <string_view>

#include "core/shift_jis.h"

namespace win {
namespace {

// In "A&&B&c" the doubled "&" is passed over as a literal one and the result is 'C'; an "&" at the
// very end marks nothing.
char AcceleratorOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (trinoke::IsShiftJisLeadByte(static_cast<unsigned char>(text[i]))) {
      // The second byte of a double-byte character can look like "&".
      ++i;
      continue;
    }
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

}  // namespace

TButton::TButton(ControlParent& owner, const ControlDefinition& definition)
    : TControl(owner, definition), accelerator_(AcceleratorOf(definition.text)) {
  CreateSystemControl("BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, DefinedBounds(), owner.Handle(),
                      0, definition.text);
  SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
}

void TButton::Click() {
  if (OnClick) OnClick();
}

bool TButton::Reflect(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  // Anything else returns false, so the form goes on to its default handling.
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
  Click();
  result = 0;
  return true;
}

}  // namespace win
