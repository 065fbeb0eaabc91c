// Integer text of a settings value against a plain reading of its rules with
// a wide accumulator.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/integer_text.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Yields nullopt for text that is not wholly a number in range; only leading spaces are skipped,
// so a trailing one fails as a non-digit.
std::optional<std::int32_t> PlainIntegerText(std::string text) {
  // Done before the spaces are skipped, so "0x1F" becomes "$1F", while " 0x1F" stays decimal and
  // fails at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string rest = text.substr(i);
  if (rest.empty()) return std::nullopt;

  if (rest[0] == '$') {
    if (rest.size() == 1) return std::nullopt;
    unsigned __int128 value = 0;
    for (std::size_t k = 1; k < rest.size(); ++k) {
      const int digit = HexDigit(rest[k]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(digit);
      // Checked after each digit, so the accumulator cannot overflow however long the text is.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // The upper half wraps to negatives: "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }

  std::size_t k = 0;
  bool negative = false;
  if (rest[0] == '+' || rest[0] == '-') {
    negative = rest[0] == '-';
    k = 1;
  }
  if (k == rest.size()) return std::nullopt;
  __int128 value = 0;
  for (; k < rest.size(); ++k) {
    if (rest[k] < '0' || rest[k] > '9') return std::nullopt;
    value = value * 10 + (rest[k] - '0');
    // The bound is on the magnitude, before the sign, so "-2147483647" passes and "-2147483648"
    // gives nullopt.
    if (value > 2147483647) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The optionals also differ when just one of them is empty.
  if (trinoke::ParseIntegerText(text) != PlainIntegerText(text)) std::abort();
  return 0;
}
