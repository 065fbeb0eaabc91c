#include "win/code_page_conversion.h"

#include <climits>

#include "core/exceptions.h"
#include "win/win32.h"

namespace win {
namespace {

// The text boxes draw code page 932 whatever the system's ANSI code page.
constexpr UINT kTextBoxCodePage = 932;
constexpr char kNoFormCharacter[] = "\x81\x45";  // ・

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units are the system's wide characters");

int CheckedLength(std::size_t length) {
  if (length > INT_MAX) throw trinoke::EInOutError(ERROR_INVALID_PARAMETER);
  return static_cast<int>(length);
}

}  // namespace

std::size_t SystemCodePageConversion::Utf16ToCodePage(std::u16string_view units, char* bytes) const {
  if (units.empty()) return 0;
  const int length = CheckedLength(units.size());
  // https://learn.microsoft.com/windows/win32/api/stringapiset/nf-stringapiset-widechartomultibyte:
  // WC_NO_BEST_FIT_CHARS turns a character without a form of its own into
  // the default character instead of a similar-looking one.
  const int written =
      WideCharToMultiByte(kTextBoxCodePage, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(units.data()),
                          length, bytes, CheckedLength(2 * units.size()), kNoFormCharacter, nullptr);
  if (written <= 0) throw trinoke::EInOutError(GetLastError());
  return static_cast<std::size_t>(written);
}

}  // namespace win
