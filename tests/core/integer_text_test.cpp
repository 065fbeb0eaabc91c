/*
 * Runs a table of setting texts through ParseIntegerText and IntegerTextOr. The first must give
 * the row's value or nothing, and the second the same value or the fallback passed to it, so the
 * two can't come to differ on what counts as a number.
 */
#include "core/integer_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trinoke {
namespace {

using namespace std::string_literals;

// The int32 whose bits are `pattern`, as a stored colour value reads back.
constexpr std::int32_t Bits(std::uint32_t pattern) { return static_cast<std::int32_t>(pattern); }

TEST(IntegerTextTest, ReadsSettingsValues) {
  struct Row {
    std::string text;
    // Nothing where the text must be refused as a whole; no part of it is read as a number.
    std::optional<std::int32_t> value;
  };
  // Decimal values reach 2147483647 either side of zero, so -2147483648 is refused although an
  // int32 could hold it. Hexadecimal fills all 32 bits, so $FFFFFFFF is -1. Leading zeros don't
  // count towards overflow: $0FFFFFFFF is read, $100000000 is not. Blanks may come before a
  // decimal or "$" number but not before "0x".
  const std::vector<Row> rows = {
      // Decimal.
      {"255", 255},
      {"0", 0},
      {"-0", 0},
      {"007", 7},
      {"00000000000000000001", 1},
      {"+5", 5},
      {"-5", -5},
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"-00000000002147483647", -2147483647},
      {"-2147483633", Bits(0x8000000F)},
      {"2147483648", std::nullopt},
      {"-2147483648", std::nullopt},
      {"4294967295", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"- 5", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"5-", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"1e3", std::nullopt},
      {"12a", std::nullopt},
      {"\x82\x54", std::nullopt},  // full-width 5

      // "$" and "0x" hexadecimal, read as a 32-bit pattern.
      {"$FF", 255},
      {"$ff", 255},
      {"$fF", 255},
      {"$0", 0},
      {"$0000000FF", 255},
      {"$7fffffff", 2147483647},
      {"$80000000", Bits(0x80000000)},
      {"$FFFFFFFF", -1},
      {"$0FFFFFFFF", -1},
      {"$100000000", std::nullopt},
      {"$FFFFFFFFFFFFFFFFFFFF", std::nullopt},
      {"$", std::nullopt},
      {"$G", std::nullopt},
      {"$-5", std::nullopt},
      {"$+5", std::nullopt},
      {"-$5", std::nullopt},
      {"$ 5", std::nullopt},
      {"$$5", std::nullopt},
      {"0xFF", 255},
      {"0X1a", 26},
      {"0x0", 0},
      {"0x8000000F", Bits(0x8000000F)},
      {"0xFFFFFFFF", -1},
      {"0x100000000", std::nullopt},
      {"0x", std::nullopt},
      {"0X", std::nullopt},
      {"0xG", std::nullopt},
      {"0x-5", std::nullopt},
      {"0x 5", std::nullopt},
      {"0x$5", std::nullopt},
      {"ff", std::nullopt},
      {"x5", std::nullopt},

      // Leading blanks, and nothing else, before the number.
      {" 16711680", 16711680},
      {"  -5", -5},
      {" +5", 5},
      {" $FF", 255},
      {" 0xFF", std::nullopt},
      {"\t5", std::nullopt},
      {"16711680 ", std::nullopt},
      {"$FF ", std::nullopt},
      {"0xFF ", std::nullopt},
      {"5\0"s, std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
  };
  // No row has this value, so a refused text can't pass by being parsed to the same number.
  constexpr std::int32_t kFallback = 0x5A5A5A5A;
  for (const Row& row : rows) {
    // Prints the text with its control bytes escaped, so rows with a tab or a NUL can be told
    // apart in a failure.
    SCOPED_TRACE(testing::PrintToString(row.text));
    EXPECT_EQ(ParseIntegerText(row.text), row.value);
    EXPECT_EQ(IntegerTextOr(row.text, kFallback), row.value.value_or(kFallback));
  }
}

}  // namespace
}  // namespace trinoke
