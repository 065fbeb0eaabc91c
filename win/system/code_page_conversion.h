#pragma once

#include "core/day_file_text.h"

namespace win {

// The system's own conversion from Unicode to code page 932, the code page
// the text boxes show. Nothing is mapped to a look-alike (no best fit: a "¥"
// never turns into a "\"); a character the code page has no form for
// becomes "・". A failure of the system raises EInOutError with its code.
class SystemCodePageConversion final : public trinoke::CodePageConversion {
 public:
  std::size_t Utf16ToCodePage(std::u16string_view units, char* bytes) const override;
};

// What the system's WideCharToMultiByte itself gives for the units, for
// comparison.
std::string SystemWideCharToMultiByte(std::u16string_view units);

}  // namespace win
