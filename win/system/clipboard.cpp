#include "win/system/clipboard.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "core/shift_jis.h"
#include "win/base/handle.h"
#include "win/base/scoped_calls.h"

namespace win {
namespace {

// Puts bytes on the clipboard as one format; the clipboard owns them once
// it has taken them.
void PutFormat(UINT format, const void* data, std::size_t bytes) {
  OwnedGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) return;
  void* target = GlobalLock(memory.Get());
  if (target == nullptr) return;
  std::memcpy(target, data, bytes);
  GlobalUnlock(memory.Get());
  if (SetClipboardData(format, memory.Get()) != nullptr) static_cast<void>(memory.Release());
}

}  // namespace

void PutTextOnClipboard(HWND owner, std::string_view codePageText) {
  // The conversion comes first: it may throw, and the clipboard is not
  // emptied for nothing.
  const int length = static_cast<int>(std::min<std::size_t>(codePageText.size(), INT_MAX));
  std::wstring unicode;
  const int wide = MultiByteToWideChar(trinoke::kShiftJisCodePage, 0, codePageText.data(), length, nullptr, 0);
  if (wide > 0) {
    unicode.resize(static_cast<std::size_t>(wide));
    MultiByteToWideChar(trinoke::kShiftJisCodePage, 0, codePageText.data(), length, unicode.data(), wide);
  }
  PutTextOnClipboard(owner, unicode, codePageText);
}

void PutTextOnClipboard(HWND owner, std::wstring_view unicodeText, std::string_view codePageText) {
  const std::string bytes(codePageText);
  const std::wstring unicode(unicodeText);

  const ClipboardScope clipboard(owner);
  if (!clipboard.IsOpen()) return;
  EmptyClipboard();
  PutFormat(CF_TEXT, bytes.c_str(), bytes.size() + 1);
  if (!unicode.empty()) PutFormat(CF_UNICODETEXT, unicode.c_str(), (unicode.size() + 1) * sizeof(wchar_t));
  const LCID japanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT);
  PutFormat(CF_LOCALE, &japanese, sizeof japanese);
}

}  // namespace win
