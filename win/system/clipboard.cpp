#include "win/system/clipboard.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>

#include "core/shift_jis.h"
#include "win/base/fault_injection.h"
#include "win/base/handle.h"
#include "win/base/scoped_calls.h"

namespace win {
namespace {

// Bytes copied into memory the clipboard can take; empty when the memory
// cannot be had.
OwnedGlobalMemory MemoryHolding(const void* data, std::size_t bytes) {
  OwnedGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) return memory;
  void* target = faults::Strike(FaultPoint::Clipboard) ? nullptr : GlobalLock(memory.Get());
  if (target == nullptr) return OwnedGlobalMemory();
  std::memcpy(target, data, bytes);
  GlobalUnlock(memory.Get());
  return memory;
}

struct Format {
  UINT format;
  OwnedGlobalMemory memory;
};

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
  const LCID japanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT);

  // Every format's memory is had before the clipboard is touched: a copy
  // that cannot be whole leaves the clipboard as it was.
  std::array<Format, 3> formats{{
      {CF_TEXT, MemoryHolding(bytes.c_str(), bytes.size() + 1)},
      {CF_UNICODETEXT, MemoryHolding(unicode.c_str(), (unicode.size() + 1) * sizeof(wchar_t))},
      {CF_LOCALE, MemoryHolding(&japanese, sizeof japanese)},
  }};
  for (const Format& format : formats)
    if (!format.memory) return;

  const ClipboardScope clipboard(owner);
  if (!clipboard.IsOpen()) return;
  EmptyClipboard();
  for (Format& format : formats) {
    const bool taken =
        !faults::Strike(FaultPoint::Clipboard) && SetClipboardData(format.format, format.memory.Get()) != nullptr;
    if (!taken) {
      // Part of a copy would be read as all of it (or, without its locale,
      // in another code page): none of it stays.
      EmptyClipboard();
      return;
    }
    static_cast<void>(format.memory.Release());
  }
}

}  // namespace win
