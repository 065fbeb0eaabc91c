#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace trinoke {

// Reads an integer stored as text in a settings value:
// - a text longer than two characters beginning "0x" or "0X" has those two
//   characters read as "$";
// - leading blanks (byte 32 only) are skipped;
// - then a decimal number in -2147483647..2147483647 with an optional sign
//   directly before the first digit, or "$" and one or more hex digits whose
//   value fits in 32 bits, read as an unsigned 32-bit pattern;
// - the number must end the text.
// Anything else gives no value.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

std::int32_t IntegerTextOr(std::string_view text, std::int32_t fallback);

}  // namespace trinoke
