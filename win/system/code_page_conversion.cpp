#include "win/system/code_page_conversion.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "core/exceptions.h"
#include "core/jis_alternative_forms.h"
#include "core/shift_jis.h"
#include "core/utf16_text.h"
#include "win/base/win32.h"

namespace win {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units are the system's wide characters");

// The system's form of every character of the Basic Multilingual Plane,
// asked of WideCharToMultiByte once, in one call, on the first day file that
// needs it. Code page 932 has no shift states: a character's form never
// depends on its neighbours, so looking the forms up gives the very bytes
// the system gives for the text, and a day of megabytes does not pay the
// system's per-character cost again (under Wine the no-best-fit conversion
// takes 4 ns a character). 128 KB.
class CodePageForms {
 public:
  CodePageForms() : forms_(0x10000) {
    std::u16string units(0x10000, u'\0');
    for (std::size_t unit = 0; unit < units.size(); ++unit) units[unit] = static_cast<char16_t>(unit);
    // A surrogate alone has no form; the text given here never holds one.
    for (char16_t unit = 0xd800; unit <= 0xdfff; ++unit) units[unit] = trinoke::kNoFormCharacter;
    const std::string bytes = SystemWideCharToMultiByte(units);
    // Each form is a lead byte and a trail byte, or one byte.
    std::size_t at = 0;
    for (std::size_t unit = 0; unit < units.size(); ++unit) {
      if (at >= bytes.size()) throw trinoke::EInOutError(ERROR_INVALID_DATA);
      const auto first = static_cast<unsigned char>(bytes[at++]);
      if (IsDBCSLeadByteEx(trinoke::kShiftJisCodePage, first) && at < bytes.size())
        forms_[unit] = static_cast<std::uint16_t>(first << 8 | static_cast<unsigned char>(bytes[at++]));
      else
        forms_[unit] = first;
    }
    if (at != bytes.size()) throw trinoke::EInOutError(ERROR_INVALID_DATA);
    // The system knows these characters only under their code page 932 code
    // points; where it has no form of its own for the JIS one, the
    // character takes the form it has in code page 932.
    const std::uint16_t noForm = forms_[trinoke::kNoFormCharacter];
    for (const trinoke::JisAlternativeForm& alternative : trinoke::kJisAlternativeForms)
      if (forms_[alternative.character] == noForm)
        forms_[alternative.character] = forms_[alternative.codePageCharacter];
  }

  // One byte when below 0x100, else the lead byte above the trail byte.
  std::uint16_t Form(char16_t unit) const { return forms_[unit]; }

 private:
  std::vector<std::uint16_t> forms_;
};

int CheckedLength(std::size_t length) {
  if (length > INT_MAX) throw trinoke::EInOutError(ERROR_INVALID_PARAMETER);
  return static_cast<int>(length);
}

}  // namespace

std::string SystemWideCharToMultiByte(std::u16string_view units) {
  if (units.empty()) return {};
  const int length = CheckedLength(units.size());
  std::string bytes(2 * units.size(), '\0');
  // https://learn.microsoft.com/windows/win32/api/stringapiset/nf-stringapiset-widechartomultibyte:
  // WC_NO_BEST_FIT_CHARS turns a character without a form of its own into
  // the default character instead of a similar-looking one.
  const int written = WideCharToMultiByte(trinoke::kShiftJisCodePage, WC_NO_BEST_FIT_CHARS,
                                          reinterpret_cast<const wchar_t*>(units.data()), length, bytes.data(),
                                          CheckedLength(bytes.size()), trinoke::kNoFormCharacterShiftJis, nullptr);
  if (written <= 0) throw trinoke::EInOutError(GetLastError());
  bytes.resize(static_cast<std::size_t>(written));
  return bytes;
}

std::size_t SystemCodePageConversion::Utf16ToCodePage(std::u16string_view units, char* bytes) const {
  static const CodePageForms forms;
  char* out = bytes;
  for (const char16_t unit : units) {
    const std::uint16_t form = forms.Form(unit);
    if (form > 0xff) *out++ = static_cast<char>(form >> 8);
    *out++ = static_cast<char>(form & 0xff);
  }
  return static_cast<std::size_t>(out - bytes);
}

}  // namespace win
