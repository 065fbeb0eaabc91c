// The units a screen reader steps by, against a plain walk from the start
// of the text: every offset's unit, every unit's end, and moves by small,
// exact and huge counts both ways, on texts where Shift-JIS is hard to read
// backward.
#include "core/reading_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/character_count.h"
#include "core/line_index.h"
#include "core/text_navigation.h"
#include "core/text_wrap.h"
#include "core/word_count.h"
#include "tests/core/block_reading.h"
#include "tests/core/shift_jis_text.h"

namespace trinoke {
namespace {

// The unit starts of the whole text, found by reading it forward from its
// start one character at a time; with pieces, which of the word starts are
// those of a long word's pieces.
std::vector<std::size_t> StartsFromTheFront(const std::string& text, const LineIndex& lines, ReadingUnit unit,
                                            std::vector<bool>* pieces = nullptr) {
  std::vector<std::size_t> starts;
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    const std::size_t start = lines.Start(line);
    const std::size_t end = lines.End(line);
    if (unit == ReadingUnit::Paragraph) {
      if (start < text.size()) starts.push_back(start);
      continue;
    }
    CharacterKind previous = CharacterKind::Blank;
    std::size_t word = start;  // where the word being read started
    std::size_t before = start;
    for (std::size_t at = start; at < end;) {
      const std::size_t length = CharacterLength(text, at, end);
      const CharacterKind kind = KindOf(CharacterCode(text, at, length));
      const bool startsWord = at == start || StartsWord(previous, kind);
      if (startsWord) word = at;
      // A long word's pieces: the first character at or after a multiple,
      // more than a piece after the word's start.
      const std::size_t multiple = at / kWordPiece * kWordPiece;
      const bool startsPiece = at > start && before < multiple && word + kWordPiece < multiple;
      if (unit == ReadingUnit::Character || startsWord || startsPiece) {
        starts.push_back(at);
        if (pieces != nullptr) pieces->push_back(!startsWord);
      }
      previous = kind;
      before = at;
      at += length;
    }
    if (end < text.size()) {
      starts.push_back(end);  // the CR LF
      if (pieces != nullptr) pieces->push_back(false);
    }
  }
  return starts;
}

struct Case {
  const char* name;
  std::string text;
};

std::vector<Case> Cases() {
  return {
      {"empty", ""},
      // 今日は晴れ。 散歩した。 / walk in the park / / ﾆｯｷ diary / 明日
      {"a Japanese day",
       "\x8d\xa1\x93\xfa\x82\xcd\x90\xb0\x82\xea\x81\x42 \x8eU\x95\xe0\x82\xb5\x82\xbd\x81\x42\r\nwalk in the "
       "park\r\n\r\n\t\xc6\xaf\xb7 diary\r\n\x96\xbe\x93\xfa"},
      {"a last line break", "\x89J\r\n"},  // 雨
      {"empty lines only", "\r\n\r\n\r\n"},
      {"lone CR, lone LF and control bytes", "a\nb\rc\td\x01 e"},
      // Trail bytes in the lead byte range: read backward, every byte may
      // start a character.
      {"lead-range bytes throughout", "\x88\x9f\x88\x9f\x82\xe0\x82\xe0\x88\x9f abc\x88\x9f\x88"},
      {"a lead byte alone at the end of its line", "ab\x88\r\n\x88\x9f\x88"},
      // Read with the byte after them, these would go on the kanji before.
      {"a kanji's lead byte alone before a line break and at the end", "\x88\x9f\x89\r\n\x88\x9f\x89"},
      {"hanging blanks", "word" + std::string(300, ' ') + "\r\n" + std::string(50, ' ')},
      {"one letter repeated", std::string(500, 'a')},
      // Words longer than a piece, in single and double bytes, beside short
      // ones across the multiples.
      {"long hanging blanks", "x" + std::string(3 * kWordPiece + 100, ' ') + "word word" + std::string(9000, ' ')},
      {"a long run of one letter", "ab " + std::string(2 * kWordPiece + 7, 'a') + " b"},
      {"a long run of kanji", "\x82\xa0" + test::Times("\x88\x9f", kWordPiece + 300) + " end"},
      {"short words over the multiples", test::Times("walk in the park ", 1000)},
      {"punctuation marks", test::ShiftJis("「あ」、。！？...")},
  };
}

const ReadingUnit kUnits[] = {ReadingUnit::Character, ReadingUnit::Word, ReadingUnit::Paragraph};
const char* NameOf(ReadingUnit unit) {
  return unit == ReadingUnit::Character ? "characters" : unit == ReadingUnit::Word ? "words" : "paragraphs";
}

TEST(ReadingUnitsTest, EveryOffsetIsInTheUnitAWalkFromTheFrontFinds) {
  for (const Case& c : Cases()) {
    LineIndex lines;
    lines.Assign(c.text);
    for (const ReadingUnit unit : kUnits) {
      SCOPED_TRACE(std::string(c.name) + ", " + NameOf(unit));
      const std::vector<std::size_t> starts = StartsFromTheFront(c.text, lines, unit);
      for (std::size_t offset = 0; offset <= c.text.size() + 1; ++offset) {
        // In a long text, a sample and every offset near the multiples.
        const std::size_t nearMultiple = std::min(offset % kWordPiece, kWordPiece - offset % kWordPiece);
        if (c.text.size() > kWordPiece && offset % 11 != 0 && nearMultiple > 16) continue;
        const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
        const std::size_t expected = offset >= c.text.size() ? c.text.size() : *(after - 1);
        ASSERT_EQ(UnitStart(c.text, lines, unit, offset), expected) << "offset " << offset;
      }
      for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t next = i + 1 < starts.size() ? starts[i + 1] : c.text.size();
        ASSERT_EQ(UnitEnd(c.text, lines, unit, starts[i]), next) << "unit at " << starts[i];
      }
      EXPECT_EQ(UnitEnd(c.text, lines, unit, c.text.size()), c.text.size());
    }
  }
}

TEST(ReadingUnitsTest, MovesGoAsFarAsTheCountAndStopAtTheEndsOfTheText) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
  for (const Case& c : Cases()) {
    LineIndex lines;
    lines.Assign(c.text);
    for (const ReadingUnit unit : kUnits) {
      SCOPED_TRACE(std::string(c.name) + ", " + NameOf(unit));
      // The places a move can stop: every unit start and the end.
      std::vector<std::size_t> places = StartsFromTheFront(c.text, lines, unit);
      places.push_back(c.text.size());
      const auto last = static_cast<std::int64_t>(places.size()) - 1;
      // Every place in a short text, a sample in a long one.
      const std::int64_t step = last > 400 ? 37 : 1;
      for (std::int64_t from = 0; from <= last; from += (from + step > last && from < last ? last - from : step)) {
        for (const std::int64_t count :
             {std::int64_t{0}, std::int64_t{1}, std::int64_t{2}, std::int64_t{-1}, std::int64_t{-3}, std::int64_t{100},
              std::int64_t{-100}, last - from, -from,
              -static_cast<std::int64_t>(places[static_cast<std::size_t>(from)]), kMost, kLeast}) {
          const std::int64_t to = std::clamp<std::int64_t>(
              count > 0 ? (count > last - from ? last : from + count) : (count < -from ? 0 : from + count), 0, last);
          std::int64_t moved = 12345;
          const std::size_t at = MoveByUnits(c.text, lines, unit, places[static_cast<std::size_t>(from)], count, moved);
          ASSERT_EQ(at, places[static_cast<std::size_t>(to)]) << "from " << from << " by " << count;
          ASSERT_EQ(moved, to - from) << "from " << from << " by " << count;
        }
      }
    }
  }
}

TEST(ReadingUnitsTest, WordsStartWhereCtrlRightStops) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Ctrl+Right reads a long run in other pieces.
    if (c.text.size() > kWordPiece) continue;
    LineIndex lines;
    lines.Assign(c.text);
    for (std::size_t line = 0; line < lines.Count(); ++line) {
      const std::size_t start = lines.Start(line);
      const std::size_t end = lines.End(line);
      std::size_t at = start;
      while (at < end) {
        const std::size_t next = NextWordStart(c.text, start, end, at);
        ASSERT_EQ(UnitEnd(c.text, lines, ReadingUnit::Word, at), next) << "from " << at;
        at = next;
      }
    }
  }
}

// Days of several blocks of the tally, made of the pieces that make
// Shift-JIS hard to count: trail bytes in the lead byte range, lead bytes
// alone before a line break and at the end, lone CRs and LFs, long runs.
std::string RandomDay(std::mt19937& random, std::size_t bytes) {
  static const char* const kPieces[] = {"a",
                                        "walk ",
                                        " ",
                                        "\x88\x9f",
                                        "\x82\xa0",
                                        "\x88",
                                        "\x81\x40",
                                        "\r\n",
                                        "\r",
                                        "\n",
                                        "\x9f",
                                        "\xe0",
                                        "\xfc\xfc",
                                        "\xb1",
                                        "\x88\r\n",
                                        "\t",
                                        "diary.",
                                        "12.5",
                                        "\x83\x41\x83\x8b"};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> runs(0, 40);
  std::string text;
  while (text.size() < bytes) {
    const int run = runs(random);
    if (run == 0) {
      text.append(static_cast<std::size_t>(runs(random)) * 300, '\x88');  // a long run of lead bytes
    } else if (run == 1) {
      text.append(static_cast<std::size_t>(runs(random)) * 400, ' ');
    } else if (run == 2) {
      text.append(static_cast<std::size_t>(runs(random)) * 400, 'a');
    } else {
      text += kPieces[piece(random)];
    }
  }
  return text;
}

// The places a move can stop, as a plain walk from the front finds them.
std::vector<std::size_t> Places(const std::string& text, const LineIndex& lines, ReadingUnit unit) {
  std::vector<std::size_t> places = StartsFromTheFront(text, lines, unit);
  places.push_back(text.size());
  return places;
}

TEST(ReadingUnitsTest, CharactersCountedABlockAtATimeAreThoseAWalkFinds) {
  std::mt19937 random(21);
  for (int round = 0; round < 40; ++round) {
    const std::string text = RandomDay(random, 64 + static_cast<std::size_t>(round) * 97);
    LineIndex lines;
    lines.Assign(text);
    const std::vector<std::size_t> starts = Places(text, lines, ReadingUnit::Character);
    SCOPED_TRACE("day " + std::to_string(round) + " of " + std::to_string(text.size()) + " bytes");
    std::uniform_int_distribution<std::size_t> pick(0, starts.size() - 1);
    for (int cut = 0; cut < 300; ++cut) {
      std::size_t from = pick(random);
      std::size_t to = pick(random);
      if (from > to) std::swap(from, to);
      ASSERT_EQ(CountCharacters(text, starts[from], starts[to]), to - from)
          << "from " << starts[from] << " to " << starts[to];
    }
    ASSERT_EQ(CountCharacters(text, 0, text.size()), starts.size() - 1);
  }
}

// Pieces of words of every kind, beside each other and long runs of them.
std::string RandomWords(std::mt19937& random, std::size_t bytes) {
  static const char* const kPieces[] = {"a",
                                        "walk ",
                                        " ",
                                        "\x88\x9f",
                                        "\x82\xa0",
                                        "\x82\xa0\x82\xa2",
                                        "\x83\x41\x83\x8b",
                                        "\x83\x7f",
                                        "\x82\x60",
                                        "\x84\x40",
                                        "\x84\x7f",
                                        "\x81\x40",
                                        "\x81\x58",
                                        "\x81\x5b",
                                        "\x81\x54",
                                        "\x81\x42",
                                        "\xb1\xb2",
                                        "\xa1",
                                        "\x88",
                                        "\r\n",
                                        "\r",
                                        "\n",
                                        "\x88\r\n",
                                        "\t",
                                        "12",
                                        "_",
                                        "\xfa\x40",
                                        "\xfa\x5c",
                                        "\xee\xef",
                                        "\x9f\xfd",
                                        "\x88\x3f",
                                        "\xe0\x40",
                                        "\xfc\xfc",
                                        "\x85\x40",
                                        "\x7f"};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> runs(0, 60);
  std::string text;
  while (text.size() < bytes) {
    const int run = runs(random);
    if (run == 0) {
      text += test::Times(kPieces[piece(random)], static_cast<std::size_t>(runs(random)) * 200);
    } else if (run <= 2) {
      text.append(static_cast<std::size_t>(runs(random)) * 300, run == 1 ? ' ' : 'a');
    } else {
      text += kPieces[piece(random)];
    }
  }
  return text;
}

// Words counted a block at a time against a walk from the front, from and
// to any two of its word starts, on days with long words cut in pieces,
// with each reading of the blocks.
TEST(ReadingUnitsTest, WordsCountedABlockAtATimeAreThoseAWalkFinds) {
  for (const bool sse2Only : {false, true}) {
    const BlockReading reading(sse2Only);
    SCOPED_TRACE(sse2Only ? "SSE2" : "widest vectors");
    for (const Case& day : Cases()) {
      SCOPED_TRACE(day.name);
      LineIndex lines;
      lines.Assign(day.text);
      std::vector<bool> pieces;
      std::vector<std::size_t> starts = StartsFromTheFront(day.text, lines, ReadingUnit::Word, &pieces);
      starts.push_back(day.text.size());
      pieces.push_back(false);
      const std::size_t step = starts.size() / 50 + 1;
      for (std::size_t from = 0; from < starts.size(); from += step)
        for (std::size_t to = from; to < starts.size(); ++to)
          ASSERT_EQ(CountWords(day.text, starts[from], starts[to], !pieces[from]), to - from)
              << "from " << starts[from] << " to " << starts[to];
    }
    std::mt19937 random(22);
    for (int round = 0; round < 60; ++round) {
      const std::size_t bytes = 64 + static_cast<std::size_t>(round) * (round < 40 ? 97 : 997);
      const std::string text = round % 3 == 0 ? RandomDay(random, bytes) : RandomWords(random, bytes);
      LineIndex lines;
      lines.Assign(text);
      std::vector<bool> pieces;
      std::vector<std::size_t> starts = StartsFromTheFront(text, lines, ReadingUnit::Word, &pieces);
      starts.push_back(text.size());
      pieces.push_back(false);
      SCOPED_TRACE("day " + std::to_string(round) + " of " + std::to_string(text.size()) + " bytes");
      std::uniform_int_distribution<std::size_t> pick(0, starts.size() - 1);
      for (int cut = 0; cut < 300; ++cut) {
        std::size_t from = cut == 0 ? 0 : pick(random);
        std::size_t to = cut == 0 ? starts.size() - 1 : pick(random);
        if (from > to) std::swap(from, to);
        ASSERT_EQ(CountWords(text, starts[from], starts[to], !pieces[from]), to - from)
            << "from " << starts[from] << " to " << starts[to];
      }
    }
  }
}

// Every pair of bytes read as a character, beside a character of each kind
// before and after it, each on its own line: the kinds the count reads from
// the bytes are those of KindOf, with each reading of the blocks.
TEST(ReadingUnitsTest, WordsCountedABlockAtATimeKnowTheKindOfEveryCode) {
  static const char* const kBeside[] = {"\x88\x9f", "\x82\xa0", "\x83\x41", "\x82\x60", "\xb1",
                                        "a",        " ",        "!",        "\x81\x40"};
  std::string text;
  for (unsigned code = 0; code < 0x10000; ++code) {
    const std::string character{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    text += character + character;
    for (const char* beside : kBeside) text += std::string(beside) + character;
    text += "\r\n";
  }
  LineIndex lines;
  lines.Assign(text);
  const std::vector<std::size_t> starts = StartsFromTheFront(text, lines, ReadingUnit::Word);
  for (const bool sse2Only : {false, true}) {
    const BlockReading reading(sse2Only);
    SCOPED_TRACE(sse2Only ? "SSE2" : "widest vectors");
    ASSERT_EQ(CountWords(text, 0, text.size(), true), starts.size());
    // Lines are word starts: each line's count on its own, from the walk's
    // starts between them.
    for (std::size_t line = 0; line + 1 < lines.Count(); ++line) {
      const std::size_t from = lines.Start(line);
      const std::size_t to = lines.Start(line + 1);
      const auto first = std::lower_bound(starts.begin(), starts.end(), from);
      const auto last = std::lower_bound(starts.begin(), starts.end(), to);
      ASSERT_EQ(CountWords(text, from, to, true), static_cast<std::size_t>(last - first))
          << "the line at " << from << ", bytes " << std::hex
          << static_cast<unsigned>(static_cast<unsigned char>(text[from])) << " "
          << static_cast<unsigned>(static_cast<unsigned char>(text[from + 1]));
    }
  }
}

// Long moves are counted from checkpoints a block apart, filled in as they
// are asked for and kept while the text grows by appends of any size.
TEST(ReadingUnitsTest, LongMovesCountedFromTheCheckpointsAreThoseOfAWalk) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
  std::mt19937 random(7);
  for (int day = 0; day < 2; ++day) {
    // Day 0: a kanji after a kanji cut after its lead byte right at a
    // checkpoint: a word starts there until the trail byte comes.
    std::string whole = test::Times("ab ", UnitTally::kTallyBlock / 3);
    whole.resize(UnitTally::kTallyBlock - 2, ' ');
    whole += "\x88\x9f\x88\x9f end";
    if (day > 0) whole = RandomDay(random, 3 * UnitTally::kTallyBlock + 1234);
    // The day appended in pieces of random sizes, with long moves asked in
    // between so the tally is filled part way and then kept.
    std::string text;
    LineIndex lines;
    lines.Assign(text);
    std::uniform_int_distribution<std::size_t> chunk(1, UnitTally::kTallyBlock + 5000);
    while (text.size() < whole.size()) {
      const std::size_t oldSize = text.size();
      text.append(whole, oldSize, day == 0 && oldSize == 0 ? UnitTally::kTallyBlock + 1 : chunk(random));
      lines.Extend(text, oldSize);
      for (const ReadingUnit unit : {ReadingUnit::Character, ReadingUnit::Word}) {
        std::int64_t moved = 0;
        MoveByUnits(text, lines, unit, 0, kMost, moved);
        MoveByUnits(text, lines, unit, text.size(), kLeast, moved);
      }
    }
    for (const ReadingUnit unit : {ReadingUnit::Character, ReadingUnit::Word}) {
      SCOPED_TRACE("day " + std::to_string(day) + ", " + NameOf(unit));
      const std::vector<std::size_t> places = Places(text, lines, unit);
      const auto last = static_cast<std::int64_t>(places.size()) - 1;
      std::uniform_int_distribution<std::int64_t> pick(0, last);
      for (int sample = 0; sample < 30; ++sample) {
        const std::int64_t from = sample == 0 ? 0 : sample == 1 ? last : pick(random);
        const std::int64_t other = pick(random);
        for (const std::int64_t count :
             {std::int64_t{257}, std::int64_t{-257}, std::int64_t{70000}, std::int64_t{-70000}, other - from,
              last - from, -from, last - from + 1, -from - 1, kMost, kLeast}) {
          if (count == 0) continue;
          const std::int64_t to =
              std::clamp<std::int64_t>(from + std::clamp<std::int64_t>(count, -last, last), 0, last);
          std::int64_t moved = 0;
          const std::size_t at = MoveByUnits(text, lines, unit, places[static_cast<std::size_t>(from)], count, moved);
          ASSERT_EQ(at, places[static_cast<std::size_t>(to)]) << "from " << from << " by " << count;
          ASSERT_EQ(moved, to - from) << "from " << from << " by " << count;
        }
      }
    }
  }
}

// A first count over many blocks is shared out among threads, each counting
// a run of blocks: the whole day's count and moves into its middle are
// those of the walk.
TEST(ReadingUnitsTest, ADayOfManyBlocksIsCountedAsTheWalkCountsIt) {
  std::mt19937 random(64);
  const std::string text = RandomWords(random, 100 * UnitTally::kTallyBlock + 333);
  for (const ReadingUnit unit : {ReadingUnit::Character, ReadingUnit::Word}) {
    SCOPED_TRACE(NameOf(unit));
    LineIndex lines;
    lines.Assign(text);
    const std::vector<std::size_t> places = Places(text, lines, unit);
    const auto last = static_cast<std::int64_t>(places.size()) - 1;
    std::int64_t moved = 0;
    ASSERT_EQ(MoveByUnits(text, lines, unit, 0, std::numeric_limits<std::int64_t>::max(), moved), text.size());
    ASSERT_EQ(moved, last);
    std::uniform_int_distribution<std::int64_t> pick(0, last);
    for (int sample = 0; sample < 20; ++sample) {
      const std::int64_t from = pick(random);
      const std::int64_t to = pick(random);
      if (from == to) continue;
      ASSERT_EQ(MoveByUnits(text, lines, unit, places[static_cast<std::size_t>(from)], to - from, moved),
                places[static_cast<std::size_t>(to)])
          << "from " << from << " to " << to;
      ASSERT_EQ(moved, to - from);
    }
  }
}

}  // namespace
}  // namespace trinoke
