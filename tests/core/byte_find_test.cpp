// The program's own byte scans against a plain reading, at every length,
// alignment and place around the 16- and 64-byte steps of the quick path.
#include "core/byte_find.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using trinoke::FindByte;
using trinoke::FindEitherByte;

const char* PlainFind(const char* begin, const char* end, char one, char other) {
  for (const char* at = begin; at < end; ++at)
    if (*at == one || *at == other) return at;
  return nullptr;
}

// Every span of a buffer of filler, with the sought bytes set at chosen
// places: the answer is the plain reading's, for each byte and pair.
TEST(ByteFindTest, FindsWhatAPlainReadingFindsAtEveryLengthAndAlignment) {
  const struct {
    const char* name;
    char one;
    char other;
    char filler;
  } rows[] = {
      {"a CR in letters", '\r', '\r', 'x'},
      {"Ctrl+Z or NUL in kanji bytes", '\x1a', '\0', '\x93'},
      {"a lead byte among trail bytes", '\x81', '\x81', '\x40'},
      {"the byte 0xFF beside 0x7F", '\xff', '\xff', '\x7f'},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (std::size_t length = 0; length <= 200; ++length) {
      // No sought byte, or one at each place, and the other of the pair
      // half the span away, before it or after it.
      for (std::size_t place = 0; place <= length + 1; ++place) {
        for (std::size_t shift = 0; shift < 16; shift += 5) {
          std::string buffer(shift + length + 16, row.filler);
          char* const begin = buffer.data() + shift;
          char* const end = begin + length;
          if (place < length) begin[place] = row.one;
          if (length > 0) begin[(place + length / 2) % length] = row.other;
          // A sought byte just past the end must not be found.
          *end = row.one;
          ASSERT_EQ(FindByte(begin, end, row.one), PlainFind(begin, end, row.one, row.one))
              << "length " << length << " place " << place << " shift " << shift;
          ASSERT_EQ(FindEitherByte(begin, end, row.one, row.other), PlainFind(begin, end, row.one, row.other))
              << "length " << length << " place " << place << " shift " << shift;
          ASSERT_EQ(FindEitherByte(begin, end, row.other, row.one), PlainFind(begin, end, row.other, row.one))
              << "length " << length << " place " << place << " shift " << shift;
        }
      }
    }
  }
}

// Long random runs, where the quick path takes 64 bytes a step: the first
// of scattered sought bytes, from random starts to random ends.
TEST(ByteFindTest, FindsTheFirstOfScatteredBytesInLongRuns) {
  std::mt19937 random(21);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string text(1 + random() % 5000, 'a');
    const std::size_t sought = random() % 4;
    for (std::size_t i = 0; i < sought; ++i) text[random() % text.size()] = i % 2 == 0 ? '\r' : '\n';
    std::size_t from = random() % text.size();
    std::size_t to = random() % (text.size() + 1);
    if (from > to) std::swap(from, to);
    const char* const begin = text.data() + from;
    const char* const end = text.data() + to;
    ASSERT_EQ(FindByte(begin, end, '\r'), PlainFind(begin, end, '\r', '\r')) << from << " to " << to;
    ASSERT_EQ(FindEitherByte(begin, end, '\r', '\n'), PlainFind(begin, end, '\r', '\n')) << from << " to " << to;
  }
}

TEST(ByteFindTest, AnEmptySpanHoldsNothingEvenWithoutData) {
  EXPECT_EQ(FindByte(nullptr, nullptr, '\r'), nullptr);
  EXPECT_EQ(FindEitherByte(nullptr, nullptr, '\x1a', '\0'), nullptr);
  const std::string text = "\r";
  EXPECT_EQ(FindByte(text.data(), text.data(), '\r'), nullptr);
}

}  // namespace
