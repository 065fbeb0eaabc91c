// Finding what a screen reader asks for in a day: against a plain search at
// every character start, forward and backward, with and without letter
// case, inside parts of the text, and never on the second byte of a
// double-byte character.
#include "core/text_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/line_index.h"
#include "core/text_wrap.h"

namespace trinoke {
namespace {

// Every character start of [from, to), reading forward from the start.
std::vector<std::size_t> CharacterStarts(const std::string& text, const LineIndex& lines) {
  std::vector<std::size_t> starts;
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    const std::size_t end = lines.End(line);
    for (std::size_t at = lines.Start(line); at < end; at += CharacterLength(text, at, end)) starts.push_back(at);
    if (end < text.size()) {
      starts.push_back(end);
      starts.push_back(end + 1);  // a needle may hold a lone CR or LF
    }
  }
  return starts;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether a character of one byte starts at offset (a letter there may
// match in either case).
bool IsSingleByte(const std::vector<std::size_t>& starts, std::size_t size, std::size_t offset) {
  return std::binary_search(starts.begin(), starts.end(), offset) &&
         (offset + 1 == size || std::binary_search(starts.begin(), starts.end(), offset + 1));
}

// A plain search: the needle's bytes at a character start, in the range,
// ending on a character's end; letters compared by their single bytes only.
std::optional<TextRange> Plain(const std::string& text, const LineIndex& lines, std::size_t from, std::size_t to,
                               const std::string& needle, bool backward, bool ignoreCase) {
  const std::vector<std::size_t> starts = CharacterStarts(text, lines);
  std::optional<TextRange> found;
  for (const std::size_t at : starts) {
    if (at < from || at + needle.size() > to) continue;
    bool same = true;
    for (std::size_t i = 0; i < needle.size() && same; ++i) {
      const char a = text[at + i];
      const char b = needle[i];
      same = a == b || (ignoreCase && Upper(a) == Upper(b) && IsSingleByte(starts, text.size(), at + i));
    }
    const std::size_t end = at + needle.size();
    const bool endsCharacter = end == text.size() || std::binary_search(starts.begin(), starts.end(), end);
    if (same && endsCharacter) {
      found = TextRange{at, end};
      if (!backward) break;
    }
  }
  return found;
}

TEST(TextSearchTest, FindsWhatAPlainSearchAtEachCharacterFinds) {
  // 晴れ, ア (its second byte is "A"), 亜 (both bytes lead-range), ａ Ａ
  const std::string text =
      "\x90\xb0\x82\xea walk Walk \x83\x41 A\r\n\x88\x9f\x88\x9f\x88\x9f\r\n\r\nwalk\x90\xb0\x82\xea \x82\x81\x82\x60";
  LineIndex lines;
  lines.Assign(text);
  const std::vector<std::string> needles = {
      "\x90\xb0\x82\xea", "walk",     "WALK", "A",    "\x41 ",     "\x9f\x88",
      "\x88\x9f\x88\x9f", "\r\n",     "\r",   "\n\r", "k\r\n\x88", "\r\n\r\nwalk",
      "nothing",          "\x82\x60",
  };
  for (const std::string& needle : needles) {
    for (const bool backward : {false, true}) {
      for (const bool ignoreCase : {false, true}) {
        for (const std::size_t from : {std::size_t{0}, std::size_t{4}, std::size_t{21}}) {
          SCOPED_TRACE("needle of " + std::to_string(needle.size()) + " bytes at " + std::to_string(needle[0]) +
                       (backward ? ", backward" : ", forward") + (ignoreCase ? ", any case" : "") + ", from " +
                       std::to_string(from));
          const std::size_t to = text.size() - (from == 4 ? 3 : 0);
          const std::optional<TextRange> expected = Plain(text, lines, from, to, needle, backward, ignoreCase);
          if (needle == "\x82\x60" && ignoreCase) continue;  // full-width letters fold too: checked below
          EXPECT_EQ(FindCharacters(text, lines, from, to, needle, backward, ignoreCase), expected);
        }
      }
    }
  }
  // Ａ is found as ａ when letter case does not count.
  const std::optional<TextRange> wide = FindCharacters(text, lines, 0, text.size(), "\x82\x60", false, true);
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(wide->start, text.size() - 4);
}

TEST(TextSearchTest, ALongNeedleInOneLetterRepeatedIsFoundAtItsOnlyPlace) {
  // The case a plain search spends needle times text on.
  std::string text(20000, 'a');
  text[15000] = 'b';
  const std::string needle = std::string(5000, 'a') + "b";
  LineIndex lines;
  lines.Assign(text);
  EXPECT_EQ(FindCharacters(text, lines, 0, text.size(), needle, false, false), (TextRange{10000, 15001}));
  EXPECT_EQ(FindCharacters(text, lines, 0, text.size(), needle, true, false), (TextRange{10000, 15001}));
  EXPECT_EQ(FindCharacters(text, lines, 0, 15000, needle, false, false), std::nullopt);
  EXPECT_EQ(FindCharacters(text, lines, 0, text.size(), "", false, false), std::nullopt);
}

// Days where the search looks ahead for two of the needle's bytes before
// it reads characters: trail bytes that look like lead bytes and like
// letters, long runs of lead bytes and of one letter, lead bytes alone
// before line breaks, and needles cut from the day itself, in other case
// and with a byte changed.
TEST(TextSearchTest, FindsWhatAPlainSearchFindsInDaysOfHardShiftJis) {
  static const char* const kPieces[] = {"a",  "Walk ", " ",    "\x88\x9f", "\x83\x41", "\x88",   "\r\n",
                                        "\r", "\n",    "\x9f", "\xe0",     "\x88\r\n", "diary.", "b"};
  std::mt19937 random(5);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> run(0, 30);
  for (int day = 0; day < 8; ++day) {
    std::string text;
    while (text.size() < 3000) {
      const int kind = run(random);
      if (kind == 0)
        text.append(static_cast<std::size_t>(run(random)) * 20, '\x88');
      else if (kind == 1)
        text.append(static_cast<std::size_t>(run(random)) * 20, 'a');
      else
        text += kPieces[piece(random)];
    }
    LineIndex lines;
    lines.Assign(text);
    const std::vector<std::size_t> starts = CharacterStarts(text, lines);
    std::uniform_int_distribution<std::size_t> pick(0, starts.size() - 1);
    std::uniform_int_distribution<std::size_t> size(1, 40);
    for (int search = 0; search < 24; ++search) {
      const std::size_t at = starts[pick(random)];
      std::string needle = text.substr(at, size(random));
      if (search % 4 == 1)
        for (char& c : needle) c = Upper(c);
      if (search % 4 == 2) needle[needle.size() / 2] = 'b';
      std::size_t from = starts[pick(random)];
      std::size_t to = starts[pick(random)];
      if (search % 3 == 0) from = 0, to = text.size();
      if (from > to) std::swap(from, to);
      for (const bool backward : {false, true}) {
        for (const bool ignoreCase : {false, true}) {
          SCOPED_TRACE("day " + std::to_string(day) + ", needle from " + std::to_string(at) + " of " +
                       std::to_string(needle.size()) + " bytes, " + std::to_string(from) + " to " + std::to_string(to) +
                       (backward ? ", backward" : ", forward") + (ignoreCase ? ", any case" : ""));
          ASSERT_EQ(FindCharacters(text, lines, from, to, needle, backward, ignoreCase),
                    Plain(text, lines, from, to, needle, backward, ignoreCase));
        }
      }
    }
  }
}

// A search through megabytes goes on in rounds of parts scanned side by
// side: whichever part holds it, the match is found, at the edges of the
// parts too (forward 16 MB alone, then parts of 16 MB; backward the same
// down from the end), and a needle nowhere is nowhere.
TEST(TextSearchTest, FindsTheOnlyMatchInADayOfMegabytesWhereverItStands) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  std::string text;
  while (text.size() < 50 * kMegabyte) text += "walk in the park \x93\xfa\x8bL\r\n";  // 日記
  text += "the end";
  LineIndex lines;
  lines.Assign(text);
  const std::size_t top = text.size() - 5;  // the last place a match can start
  struct Place {
    std::size_t at;
    bool backward;
  };
  const Place places[] = {
      {kMegabyte, false},
      {16 * kMegabyte - 1, false},
      {16 * kMegabyte, false},
      {32 * kMegabyte, false},
      {48 * kMegabyte + 3, false},
      {top, true},
      {top - 16 * kMegabyte + 1, true},
      {top - 16 * kMegabyte, true},
      {top - 32 * kMegabyte + 1, true},
      {top - 32 * kMegabyte, true},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(std::to_string(place.at) + (place.backward ? ", backward" : ", forward"));
    // After a single-byte character, so a character starts there; the
    // text put back afterwards.
    const std::string before = text.substr(place.at - 1, 6);
    text.replace(place.at - 1, 6, " diary");
    lines.Assign(text);
    ASSERT_EQ(FindCharacters(text, lines, 0, text.size(), "DIARY", place.backward, true),
              (TextRange{place.at, place.at + 5}));
    text.replace(place.at - 1, 6, before);
  }
  lines.Assign(text);
  EXPECT_EQ(FindCharacters(text, lines, 0, text.size(), "nowhere", false, false), std::nullopt);
  EXPECT_EQ(FindCharacters(text, lines, 0, text.size(), "nowhere", true, true), std::nullopt);
}

}  // namespace
}  // namespace trinoke
