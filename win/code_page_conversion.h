#pragma once

#include "core/day_file_text.h"

namespace win {

// The system's own conversions between Unicode and code page 932, the code
// page the text boxes show. Nothing is mapped to a look-alike (no best fit:
// a "¥" never turns into a "\"); a character the code page has no form for
// becomes "・". A failure of the system raises EInOutError with its code.
class SystemCodePageConversion final : public trinoke::CodePageConversion {
 public:
  std::size_t Utf8ToUtf16(std::string_view utf8, char16_t* units) const override;
  std::size_t Utf16ToCodePage(std::u16string_view units, char* bytes) const override;
};

}  // namespace win
