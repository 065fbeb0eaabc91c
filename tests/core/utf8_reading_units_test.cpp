// A screen reader's characters and words in a UTF-8 day are the view's
// grapheme clusters and words: every offset's unit, the units tiling the
// text, and moves by any count both ways, against the list of unit starts
// read from the front by Ctrl+Right's own rule; in hand-made texts and in
// random ones of clusters, emoji sequences, links, line breaks and lines
// long enough to hold several of the tally's 64 KB blocks.
#include "core/reading_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/ascii_words.h"
#include "core/line_index.h"
#include "core/text_navigation.h"
#include "core/utf8_characters.h"

namespace trinoke {
namespace {

// Each word found by Ctrl+Right's rule from the line's start, as the view
// reads it. With `quick`, from the last unit start that follows a byte no
// ASCII token holds (a blank, a byte beyond ASCII), where the words read the
// same as from the line's start: a long line costs its units, not their
// square.
std::vector<std::size_t> StartsFromTheFront(const std::string& text, const LineIndex& lines, ReadingUnit unit,
                                            bool quick = false) {
  std::vector<std::size_t> starts;
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    const std::size_t start = lines.Start(line);
    const std::size_t end = lines.End(line);
    std::size_t boundary = start;
    for (std::size_t at = start; at < end;) {
      starts.push_back(at);
      if (quick && at > start && ascii_word::Of(static_cast<unsigned char>(text[at - 1])) == 0) boundary = at;
      at = unit == ReadingUnit::Character ? at + ClusterLength(text, at, end)
                                          : NextWordStart(text, boundary, end, at, TextEncoding::kUtf8);
    }
    if (line + 1 < lines.Count()) starts.push_back(end);  // the CR LF
  }
  return starts;
}

struct Utf8Case {
  const char* name;
  std::string text;
};

TEST(Utf8ReadingUnitsTest, ClustersAndWordsTileTheTextAndMovesGoThroughThemInTurn) {
  const Utf8Case cases[] = {
      {"kana with a combining mark", "\xE3\x81\x8B\xE3\x82\x99\xE3\x81\x8D\r\n\xE3\x81\x8F"},
      {"emoji with a modifier and a ZWJ family",
       "ok \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBB \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!"},
      {"flags and a character beyond the BMP",
       "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\xA0\xAE\xB7\xE9\x87\x8E\xE5\xAE\xB6"},
      {"English words, a link and empty lines", "don't stop 3.14\r\n\r\nsee https://example.com/a/b now\r\n"},
      {"Japanese prose",
       "\xE4\xBB\x8A\xE6\x97\xA5\xE3\x81\xAF\xE6\x99\xB4\xE3\x82\x8C\xE3\x80\x82\xE6\x98\x8E\xE6\x97\xA5"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineIndex lines;
    lines.Assign(c.text);
    for (ReadingUnit unit : {ReadingUnit::Character, ReadingUnit::Word}) {
      SCOPED_TRACE(unit == ReadingUnit::Character ? "characters" : "words");
      const std::vector<std::size_t> starts = StartsFromTheFront(c.text, lines, unit);
      std::size_t expected = 0;
      std::size_t next = 0;
      for (std::size_t offset = 0; offset < c.text.size(); ++offset) {
        while (next < starts.size() && starts[next] <= offset) expected = starts[next++];
        ASSERT_EQ(UnitStart(c.text, lines, unit, offset, TextEncoding::kUtf8), expected) << "offset " << offset;
      }
      EXPECT_EQ(UnitStart(c.text, lines, unit, c.text.size(), TextEncoding::kUtf8), c.text.size());
      for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : c.text.size();
        ASSERT_EQ(UnitEnd(c.text, lines, unit, starts[i], TextEncoding::kUtf8), end) << "unit at " << starts[i];
      }

      // Every place a move may start from: the unit starts and the end.
      std::vector<std::size_t> places = starts;
      places.push_back(c.text.size());
      const auto last = static_cast<std::int64_t>(places.size()) - 1;
      for (std::int64_t from = 0; from <= last; ++from) {
        for (std::int64_t count :
             {std::int64_t{1}, std::int64_t{-1}, std::int64_t{2}, std::int64_t{-3}, last, -last,
              std::int64_t{std::numeric_limits<int>::max()}, std::int64_t{std::numeric_limits<int>::min()}}) {
          const std::int64_t to = std::clamp<std::int64_t>(from + count, 0, last);
          std::int64_t moved = 0;
          const std::size_t at = MoveByUnits(c.text, lines, unit, places[static_cast<std::size_t>(from)], count, moved,
                                             TextEncoding::kUtf8);
          ASSERT_EQ(at, places[static_cast<std::size_t>(to)]) << "from " << from << " by " << count;
          ASSERT_EQ(moved, to - from) << "from " << from << " by " << count;
        }
      }
    }
  }
}

// A day of random pieces: the clusters that join across code points, the
// blanks and line breaks, words and links, and runs longer than a word may be.
std::string RandomDay(std::mt19937& random, std::size_t bytes, bool longRuns) {
  static const char* const kPieces[] = {
      "a",
      "walk ",
      "don't ",
      "3.14 ",
      " ",
      "   ",
      "\t",
      "\r\n",
      "\r\n\r\n",
      "\r",
      "\n",
      "e\xcc\x81",  // e and a combining acute
      "\xcc\x81",   // the mark alone
      "\xe3\x81\x8b",
      "\xe3\x82\x99",  // か and the voiced sound mark
      "\xe4\xbb\x8a\xe6\x97\xa5",
      "\xe3\x80\x82",
      "\xe3\x83\xbc",                                                              // 今日 。 ー
      "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",  // a ZWJ family
      "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbb",                                          // thumbs up, light skin
      "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5",
      "\xf0\x9f\x87\xaf",  // a flag, a lone indicator
      "\xe2\x80\x8d",      // a ZWJ alone
      "https://example.com/a/b ",
      "www.example.jp/x ",
      "mail@example.com ",
      "caf\xc3\xa9 ",
      "\xff",  // no UTF-8
  };
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<std::size_t> runLength(1, 9000);
  std::string text;
  while (text.size() < bytes) {
    if (longRuns && percent(random) == 0) {
      const char* const kRuns[] = {"a", " ", "\xe3\x81\x8b", "\xcc\x81"};
      const std::string run = kRuns[static_cast<std::size_t>(percent(random)) % std::size(kRuns)];
      for (std::size_t n = runLength(random); n > 0; --n) text += run;
    } else {
      text += kPieces[piece(random)];
    }
  }
  return text;
}

struct RandomCase {
  const char* name;
  unsigned seed;
  std::size_t bytes;
  bool longRuns;
  bool oneLine;  // its line breaks taken out
};

TEST(Utf8ReadingUnitsTest, RandomDaysStepAndMoveAsTheirUnitsReadFromTheFront) {
  const RandomCase cases[] = {
      {"short days of every piece", 1, 600, false, false},
      {"a day of short lines over several blocks", 2, 70000, false, false},
      {"one line of every piece over several blocks", 3, 70000, false, true},
      {"one line with runs longer than a word", 4, 90000, true, true},
      {"lines with runs longer than a word", 5, 60000, true, false},
  };
  for (const RandomCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(c.seed);
    std::string text = RandomDay(random, c.bytes, c.longRuns);
    if (c.oneLine) std::replace(text.begin(), text.end(), '\r', ' ');
    const bool quick = c.bytes > 1000;
    for (ReadingUnit unit : {ReadingUnit::Character, ReadingUnit::Word}) {
      SCOPED_TRACE(unit == ReadingUnit::Character ? "characters" : "words");
      LineIndex lines;
      lines.Assign(text);
      std::vector<std::size_t> places = StartsFromTheFront(text, lines, unit, quick);
      if (!quick) {
        ASSERT_EQ(StartsFromTheFront(text, lines, unit, true), places) << "the quick reading of the front";
      }
      places.push_back(text.size());
      const auto last = static_cast<std::int64_t>(places.size()) - 1;
      // A long move first, before any walk has found a checkpoint, and then
      // the moves from a spread of places, near and far.
      std::int64_t moved = 0;
      ASSERT_EQ(MoveByUnits(text, lines, unit, 0, std::numeric_limits<int>::max(), moved, TextEncoding::kUtf8),
                text.size());
      ASSERT_EQ(moved, last);
      std::uniform_int_distribution<std::int64_t> pick(0, last);
      for (int round = 0; round < (quick ? 25 : 300); ++round) {
        const std::int64_t from = round < 2 ? (round == 0 ? 0 : last) : pick(random);
        for (std::int64_t count :
             {std::int64_t{1}, std::int64_t{-1}, std::int64_t{3}, std::int64_t{-2}, std::int64_t{256},
              std::int64_t{-256}, std::int64_t{257}, std::int64_t{-257}, std::int64_t{5000}, std::int64_t{-5000}, last,
              -last, std::int64_t{std::numeric_limits<int>::max()}, std::int64_t{std::numeric_limits<int>::min()}}) {
          const std::int64_t to = std::clamp<std::int64_t>(from + count, 0, last);
          const std::size_t at =
              MoveByUnits(text, lines, unit, places[static_cast<std::size_t>(from)], count, moved, TextEncoding::kUtf8);
          ASSERT_EQ(at, places[static_cast<std::size_t>(to)]) << "from unit " << from << " by " << count;
          ASSERT_EQ(moved, to - from) << "from unit " << from << " by " << count;
        }
        if (from < last) {
          const auto index = static_cast<std::size_t>(from);
          ASSERT_EQ(UnitEnd(text, lines, unit, places[index], TextEncoding::kUtf8), places[index + 1])
              << "unit " << from;
          for (std::size_t offset = places[index]; offset < places[index + 1] && offset < places[index] + 8; ++offset)
            ASSERT_EQ(UnitStart(text, lines, unit, offset, TextEncoding::kUtf8), places[index]) << "offset " << offset;
        }
      }
      // The units in turn (in a long day one in 37), each from the one
      // before, over a text whose checkpoints are known by now, and in a
      // fresh one.
      for (const bool fresh : {false, true}) {
        LineIndex freshLines;
        freshLines.Assign(text);
        const LineIndex& asked = fresh ? freshLines : lines;
        for (std::size_t i = 0; i + 1 < places.size(); i += quick ? 37 : 1) {
          std::int64_t one = 0;
          ASSERT_EQ(MoveByUnits(text, asked, unit, places[i], 1, one, TextEncoding::kUtf8), places[i + 1])
              << "unit " << i << (fresh ? " of a fresh text" : "");
        }
      }
    }
  }
}

// A first count over more than 4 MB is shared among threads, each walking
// from a place where the rules start afresh: each checkpoint it keeps is the
// last unit start at or before its block's boundary (one each 16 KB), with
// the units before it, as read from the front; moves from anywhere, which
// walk on from those checkpoints, land where the front reading says. The day
// is short lines but for a line of 100 KB where the shares of two or of four
// threads begin, so a share starts inside a line there and at a line start
// elsewhere. (The lines are short because the front reading of words costs
// 4,096 characters a word in a long line.)
TEST(Utf8ReadingUnitsTest, AFirstCountOfALongDaySharedAmongThreadsKeepsTheCheckpointsOfOneWalk) {
  constexpr std::size_t kBlock = std::size_t{1} << 14;
  std::mt19937 random(6);
  std::string text;
  for (const std::size_t longLineAt : {1'040'000, 2'120'000, 3'220'000}) {
    text += RandomDay(random, longLineAt - text.size(), true) + "\r\n";
    std::string longLine = RandomDay(random, 100'000, true);
    std::replace(longLine.begin(), longLine.end(), '\r', ' ');
    text += longLine + "\r\n";
  }
  text += RandomDay(random, 4'400'000 - text.size(), true);
  for (ReadingUnit unit : {ReadingUnit::Character, ReadingUnit::Word}) {
    SCOPED_TRACE(unit == ReadingUnit::Character ? "characters" : "words");
    LineIndex lines;
    lines.Assign(text);
    std::vector<std::size_t> places = StartsFromTheFront(text, lines, unit, true);
    places.push_back(text.size());
    const auto last = static_cast<std::int64_t>(places.size()) - 1;
    std::int64_t moved = 0;
    ASSERT_EQ(MoveByUnits(text, lines, unit, 0, std::numeric_limits<int>::max(), moved, TextEncoding::kUtf8),
              text.size());
    ASSERT_EQ(moved, last);

    const auto& points = lines.Tally().utf8Points[unit == ReadingUnit::Character ? 0 : 1];
    ASSERT_EQ(points.size(), (text.size() - 1) / kBlock + 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto after = std::upper_bound(places.begin(), places.end(), i * kBlock);
      const auto expected = static_cast<std::size_t>(after - places.begin()) - 1;
      ASSERT_EQ(points[i].at, places[expected]) << "checkpoint " << i;
      ASSERT_EQ(points[i].before, expected) << "checkpoint " << i;
    }
    std::uniform_int_distribution<std::int64_t> pick(0, last);
    for (int round = 0; round < 50; ++round) {
      const std::int64_t from = pick(random);
      for (const std::int64_t count : {std::int64_t{1}, std::int64_t{-1}, std::int64_t{300}, std::int64_t{-5000}}) {
        const std::int64_t to = std::clamp<std::int64_t>(from + count, 0, last);
        ASSERT_EQ(
            MoveByUnits(text, lines, unit, places[static_cast<std::size_t>(from)], count, moved, TextEncoding::kUtf8),
            places[static_cast<std::size_t>(to)])
            << "from unit " << from << " by " << count;
      }
    }
  }
}

TEST(Utf8ReadingUnitsTest, LongRunsComeInPiecesOfTheLongestWord) {
  // Runs of one letter, of blanks after a word, of kana and of one cluster's
  // marks, each against the pieces Ctrl+Right steps them by.
  const Utf8Case cases[] = {
      {"a letter", std::string(3 * kLongestWord + 17, 'a')},
      // Four characters in six bytes: runs of ASCII letters, the last of
      // each joined by a combining mark.
      {"a Latin word with marks",
       [] {
         std::string word;
         for (std::size_t i = 0; i < kLongestWord / 2 + 7; ++i) word += "cafe\xcc\x81";
         return word + " ok";
       }()},
      {"blanks after a word", "walk" + std::string(2 * kLongestWord + 5, ' ') + "on"},
      {"kana",
       [] {
         std::string kana;
         for (std::size_t i = 0; i < 2 * kLongestWord + 3; ++i) kana += "\xe3\x81\x8b";
         return kana + " \xe4\xbb\x8a";
       }()},
      {"one cluster of marks", "e" +
                                   [] {
                                     std::string marks;
                                     for (std::size_t i = 0; i < 3 * kLongestWord; ++i) marks += "\xcc\x81";
                                     return marks;
                                   }() +
                                   " ok"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineIndex lines;
    lines.Assign(c.text);
    for (ReadingUnit unit : {ReadingUnit::Character, ReadingUnit::Word}) {
      SCOPED_TRACE(unit == ReadingUnit::Character ? "characters" : "words");
      const std::vector<std::size_t> starts = StartsFromTheFront(c.text, lines, unit);
      if (starts.size() > 100) continue;  // a run of characters has no pieces
      std::size_t at = 0;
      for (std::size_t i = 0; i < starts.size(); ++i) {
        ASSERT_EQ(at, starts[i]) << "unit " << i;
        std::int64_t moved = 0;
        at = MoveByUnits(c.text, lines, unit, at, 1, moved, TextEncoding::kUtf8);
      }
      EXPECT_EQ(at, c.text.size());
    }
  }
}

}  // namespace
}  // namespace trinoke
