/*
 * Builds the large diary texts from a fixed table: a day is either one unbroken line or many equal
 * lines.
 */
#include "tests/shared/huge_days.h"

namespace test_texts {

namespace {

const HugeDay kHugeDays[] = {
    {"16 MB single line", 16u << 20, true, false, false},
    {"64 MB in 98-byte lines", 64u << 20, false, false, false},
    {"1 MB in 98-byte lines", 1u << 20, false, true, true},
    {"100 KB single line", 100u << 10, true, true, true},
};

}  // namespace

std::span<const HugeDay> HugeDays() { return kHugeDays; }

std::string TextOf(const HugeDay& day) {
  std::string text;
  // The last append passes day.bytes by less than 98 bytes, so the 100 extra avoid a reallocation.
  text.reserve(day.bytes + 100);
  if (day.singleLine) {
    while (text.size() < day.bytes)
      text +=
          "\x93\xfa\x8bL\x82\xf0\x8f\x91\x82\xad"
          "abcdefgh";  // 日記を書く
  } else {
    for (int line = 0; text.size() < day.bytes; ++line) {
      if (line > 0) text += "\r\n";
      std::string one = "line " + std::to_string(line) + " \x93\xfa\x8bL ";
      // Padded with x to 96 bytes; the CR LF makes 98.
      one.resize(96, 'x');
      text += one;
    }
  }
  return text;
}

}  // namespace test_texts
