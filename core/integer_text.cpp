#include "core/integer_text.h"

#include <cstddef>

namespace trinoke {
namespace {

constexpr std::uint64_t kMaxDecimal = 2147483647;
constexpr std::uint64_t kMaxPattern = 0xFFFFFFFF;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The digits after "$": at least one, and nothing else up to the end.
std::optional<std::int32_t> ParseHexDigits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // Checked after every digit, so the value never exceeds 36 bits.
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > kMaxPattern) return std::nullopt;
  }
  // The bits are taken as they are: "$FFFFFFFF" is -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    // Checked after every digit, so the value stays far below 2^64.
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > kMaxDecimal) return std::nullopt;
  }
  const auto magnitude = static_cast<std::int32_t>(value);
  return negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
  // "0x" stands for "$" only in front of something; with the "$" there are
  // no blanks left to skip.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHexDigits(text.substr(2));
  }
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && text[i] == '$') return ParseHexDigits(text.substr(i + 1));
  return ParseDecimal(text.substr(i));
}

std::int32_t IntegerTextOr(std::string_view text, std::int32_t fallback) {
  return ParseIntegerText(text).value_or(fallback);
}

}  // namespace trinoke
