// A screen reader's search in a UTF-8 day finds whole clusters only, the
// first one forward and the last one backward, inside the range searched:
// in a hand-made day, and in random days against a plain look at every
// place, with needles that begin and end at cluster edges and inside them.
#include "core/utf8_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "core/line_index.h"
#include "core/utf8_characters.h"

namespace trinoke {
namespace {

TEST(Utf8SearchTest, FindsWholeClustersInTheRangeEitherWay) {
  // "café e" + U+0301 " 🍣 Sushi 🍣 sushi"
  const std::string text = "caf\xc3\xa9 e\xcc\x81 \xf0\x9f\x8d\xa3 Sushi\r\n\xf0\x9f\x8d\xa3 sushi";
  LineIndex lines;
  lines.Assign(text);
  const std::size_t secondSushi = text.rfind("sushi");
  const struct {
    const char* name;
    std::string needle;
    bool backward;
    bool ignoreCase;
    std::size_t from;
    std::size_t to;
    std::optional<TextRange> found;
  } cases[] = {
      {"the first emoji reading forward", "\xf0\x9f\x8d\xa3", false, false, 0, text.size(), TextRange{10, 14}},
      {"the last emoji reading backward", "\xf0\x9f\x8d\xa3", true, false, 0, text.size(),
       TextRange{text.rfind("\xf0\x9f\x8d\xa3"), text.rfind("\xf0\x9f\x8d\xa3") + 4}},
      {"case kept apart", "sushi", false, false, 0, text.size(), TextRange{secondSushi, secondSushi + 5}},
      {"case ignored", "sushi", false, true, 0, text.size(), TextRange{15, 20}},
      {"a base letter without its combining mark is no match", "e", false, false, 0, text.size(), std::nullopt},
      {"the base letter with its mark is", "e\xcc\x81", false, false, 0, text.size(), TextRange{6, 9}},
      {"across the line break", "Sushi\r\n\xf0\x9f\x8d\xa3", false, false, 0, text.size(), TextRange{15, 15 + 11}},
      {"nothing outside the range", "caf", false, false, 1, text.size(), std::nullopt},
      {"the range's end bounds a backward search", "sushi", true, true, 0, secondSushi + 4, TextRange{15, 20}},
      {"nowhere", "tempura", false, true, 0, text.size(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindUtf8(text, lines, c.from, c.to, c.needle, c.backward, c.ignoreCase), c.found);
  }
  // A match that cuts a cluster at its start, overlapping one that does not
  // (a mark after a tab starts a cluster of its own).
  const std::string marks = "e\xcc\x81\t\xcc\x81\t\xcc\x81";
  LineIndex markLines;
  markLines.Assign(marks);
  EXPECT_EQ(FindUtf8(marks, markLines, 0, marks.size(), "\xcc\x81\t\xcc\x81", false, false), (TextRange{4, 9}))
      << "the match overlapping one passed over";

  // One match in a long day, found backward wherever it stands, also where
  // one stretch the backward search reads meets the one before it (64 KB
  // from the end).
  std::string far(100000, 'x');
  LineIndex farLines;
  farLines.Assign(far);
  for (std::size_t at = far.size() - 65536 - 8; at < far.size() - 65536 + 8; ++at) {
    std::string day = far;
    day.replace(at, 2, "ab");
    EXPECT_EQ(FindUtf8(day, farLines, 0, day.size(), "ab", true, false), (TextRange{at, at + 2})) << "at " << at;
  }
}

// Where the characters start, read from the front: the clusters of each
// line and each CR LF.
std::vector<bool> SearchedCharacterStarts(const std::string& text, const LineIndex& lines) {
  std::vector<bool> starts(text.size() + 1, false);
  starts[text.size()] = true;
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    const std::size_t end = lines.End(line);
    for (std::size_t at = lines.Start(line); at < end; at += ClusterLength(text, at, end)) starts[at] = true;
    if (end < text.size()) starts[end] = true;
  }
  return starts;
}

std::optional<TextRange> PlainFind(const std::string& text, const std::vector<bool>& starts, std::size_t from,
                                   std::size_t to, const std::string& needle, bool backward, bool ignoreCase) {
  const auto same = [ignoreCase](char a, char b) {
    const auto fold = [ignoreCase](char c) {
      return ignoreCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return fold(a) == fold(b);
  };
  std::optional<TextRange> found;
  for (std::size_t at = from; at + needle.size() <= to; ++at) {
    if (!starts[at] || !starts[at + needle.size()]) continue;
    if (!std::equal(needle.begin(), needle.end(), text.begin() + static_cast<std::ptrdiff_t>(at), same)) continue;
    found = TextRange{at, at + needle.size()};
    if (!backward) break;
  }
  return found;
}

TEST(Utf8SearchTest, RandomDaysFindWhatAPlainLookAtEveryPlaceFinds) {
  const char* const kPieces[] = {
      "a",
      "A",
      "ab",
      "aab",
      " ",
      "\r\n",
      "\r",
      "\n",
      "e",
      "e\xcc\x81",
      "\xcc\x81",
      "\xe3\x81\x8b",
      "\xe3\x81\x8b\xe3\x82\x99",  // か, か with its mark
      "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9",
      "\xf0\x9f\x91\xa8",
      "\xe2\x80\x8d",  // a ZWJ pair
      "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5",
      "\xf0\x9f\x87\xaf",  // flags
  };
  const struct {
    const char* name;
    unsigned seed;
    std::size_t bytes;
    std::size_t needleBytes;
  } cases[] = {
      {"short days, short needles", 11, 300, 6},
      {"a day past the first part a backward search reads", 12, 140000, 12},
      {"long needles of a few letters", 13, 70000, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(c.seed);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string text;
    while (text.size() < c.bytes) text += c.needleBytes > 100 ? kPieces[piece(random) % 4] : kPieces[piece(random)];
    LineIndex lines;
    lines.Assign(text);
    const std::vector<bool> starts = SearchedCharacterStarts(text, lines);
    std::uniform_int_distribution<std::size_t> place(0, text.size());
    std::uniform_int_distribution<std::size_t> length(1, c.needleBytes);
    for (int round = 0; round < (c.bytes > 1000 ? 20 : 60); ++round) {
      // A needle from the day itself, which may cut a cluster at either end,
      // in a range that may cut one too.
      const std::size_t at = place(random) % (text.size() - c.needleBytes);
      std::string needle = text.substr(at, length(random));
      if (round % 3 == 0)
        std::transform(needle.begin(), needle.end(), needle.begin(),
                       [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; });
      std::size_t from = round % 2 == 0 ? 0 : place(random);
      std::size_t to = round % 4 < 2 ? text.size() : place(random);
      if (from > to) std::swap(from, to);
      for (const bool backward : {false, true}) {
        for (const bool ignoreCase : {false, true}) {
          SCOPED_TRACE(::testing::Message() << "round " << round << (backward ? " backward" : " forward")
                                            << (ignoreCase ? " ignoring case" : ""));
          ASSERT_EQ(FindUtf8(text, lines, from, to, needle, backward, ignoreCase),
                    PlainFind(text, starts, from, to, needle, backward, ignoreCase));
        }
      }
    }
  }
}

// Every day of up to seven letters of three, every needle of up to three
// of them, in either direction and case: a match at either end of the day,
// one right after a place that almost matched, overlapping ones.
TEST(Utf8SearchTest, EveryShortDayOfThreeLettersFindsWhatAPlainLookFinds) {
  const std::string letters = "abE";
  const auto spelled = [&letters](std::size_t number, std::size_t length) {
    std::string word;
    for (std::size_t i = 0; i < length; ++i, number /= letters.size()) word += letters[number % letters.size()];
    return word;
  };
  std::vector<std::string> needles;
  for (std::size_t length = 1, count = 3; length <= 3; ++length, count *= 3)
    for (std::size_t number = 0; number < count; ++number) needles.push_back(spelled(number, length));
  for (std::size_t length = 1, count = 3; length <= 7; ++length, count *= 3) {
    for (std::size_t number = 0; number < count; ++number) {
      const std::string text = spelled(number, length);
      LineIndex lines;
      lines.Assign(text);
      const std::vector<bool> starts = SearchedCharacterStarts(text, lines);
      for (const std::string& needle : needles)
        for (const bool backward : {false, true})
          for (const bool ignoreCase : {false, true})
            ASSERT_EQ(FindUtf8(text, lines, 0, text.size(), needle, backward, ignoreCase),
                      PlainFind(text, starts, 0, text.size(), needle, backward, ignoreCase))
                << needle << " in " << text << (backward ? " backward" : "") << (ignoreCase ? " ignoring case" : "");
    }
  }
}

}  // namespace
}  // namespace trinoke
