// UTF-8 text as the text view reads it: grapheme clusters as its
// characters, for the caret, row breaks, widths and words.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/caret_walks.h"
#include "core/day_file_text.h"
#include "core/text_navigation.h"
#include "core/text_wrap.h"
#include "core/unicode_line_breaks.h"
#include "core/wrapped_text.h"
#include "tests/core/feedings.h"

namespace trinoke {
namespace {

constexpr TextEncoding kUtf8 = TextEncoding::kUtf8;

// ASCII 1 pixel a byte (the byte measure), any other code unit 2: a wide
// character is two, a surrogate pair four. A cluster measures as the sum
// of its units.
CharacterWidths Widths() {
  return CharacterWidths([](unsigned, std::span<int> out) { std::fill(out.begin(), out.end(), 1); }, 8,
                         [](std::u16string_view units, std::span<int> extents) {
                           int x = 0;
                           for (std::size_t i = 0; i < units.size() && i < extents.size(); ++i) extents[i] = x += 2;
                         });
}

// The starts of the characters of the text, walking forward.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at, text.size(), kUtf8)) starts.push_back(at);
  return starts;
}

TEST(Utf8ViewText, AClusterIsOneCharacter) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::size_t> starts;
  } cases[] = {
      {"kana and its combining sound mark", "\xe3\x81\x8b\xe3\x82\x99x", {0, 6}},
      {"thumb with a skin tone", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbbx", {0, 8}},
      {"heart with its emoji selector", "\xe2\x9d\xa4\xef\xb8\x8fx", {0, 6}},
      {"a flag of two regional indicators", "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5x", {0, 8}},
      {"kanji beyond the Basic Multilingual Plane", "\xf0\xa0\xae\xb7\xf0\xa9\xb8\xbd", {0, 4}},
      {"e with a combining acute", "e\xcc\x81x", {0, 3}},
      {"ASCII", "ab", {0, 1}},
      {"a byte that is no UTF-8 stands alone",
       "\xff"
       "a",
       {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharacterStarts(c.text), c.starts);
  }
}

TEST(Utf8ViewText, TheCaretStepsOverWholeClusters) {
  WrappedText wrapped;
  const std::string text = "a\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbb\xe3\x81\x8b\xe3\x82\x99\r\nb";  // a👍🏻か゛ / b
  wrapped.SetText(text, kUtf8);
  CharacterWidths widths = Widths();
  wrapped.SetLayout(&widths, 100, 2);
  const std::vector<std::size_t> stops = {0, 1, 9, 15, 17, 18};
  std::size_t at = 0;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    at = NextCharacter(wrapped, at);
    EXPECT_EQ(at, stops[i]) << "step " << i << " forward";
  }
  for (std::size_t i = stops.size() - 1; i > 0; --i) {
    at = PreviousCharacter(wrapped, at);
    EXPECT_EQ(at, stops[i - 1]) << "step " << i << " back";
  }
  EXPECT_EQ(SnapToCharacter(wrapped, 4), 1u) << "inside the thumb";
  EXPECT_EQ(SnapToCharacter(wrapped, 12), 9u) << "inside the sound mark";
}

TEST(Utf8ViewText, RowsNeverSplitAClusterAndKeepTheJapaneseRules) {
  const struct {
    const char* name;
    std::string line;
    int width;
    std::size_t firstRowEnd;
  } cases[] = {
      // ああ is 4 pixels, the thumb with its tone 8: it does not fit in 10
      // and moves to the next row whole.
      {"an emoji with its modifier moves whole", "\xe3\x81\x82\xe3\x81\x82\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbb", 10, 6},
      {"a kana and its sound mark move whole", "\xe3\x81\x82\xe3\x81\x8b\xe3\x82\x99", 5, 3},
      {"a cluster wider than the box has a row of its own",
       "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbb"
       "a",
       3, 8},
      // 30％: ％ never starts a row after its number, which moves with it.
      {"a unit stays with its number", "ab 30\xef\xbc\x85", 6, 3},
      // あ―― (each 2 pixels): the two-em dash is never split.
      {"the two-em dash stays whole", "\xe3\x81\x82\xe2\x80\x95\xe2\x80\x95", 4, 3},
      // 。 may not start a row: it takes the character before it along.
      {"a full stop never starts a row", "\xe3\x81\x82\xe3\x81\x84\xe3\x80\x82", 4, 3},
      {"blanks hang past the edge", "ab   cd", 2, 5},
      // A closing bracket or a full stop may not start a row after blanks
      // either: the word before the blanks goes with it.
      {"a bracket after hanging blanks takes the word along", "ab cd  )", 5, 3},
      {"a full stop after a blank takes the word along", "ab cd \xe3\x80\x82", 5, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterWidths widths = Widths();
    EXPECT_EQ(DisplayLineEnd(c.line, 0, c.line.size(), c.width, widths, kUtf8), c.firstRowEnd);
  }
}

// Where a row ends, plainly: each cluster and its width asked anew, and
// the whole break rules over the row's code points from its start to 16
// past the cluster that crosses the edge.
std::size_t PlainRowEnd(std::string_view line, std::size_t from, int maxWidth, CharacterWidths& widths) {
  // The last cluster start in (from, limit] before which the rules allow a
  // row to end, reading them to 16 code points past `ahead`; none is from.
  const auto lastBreak = [&](std::size_t limit, std::size_t ahead) -> std::size_t {
    std::vector<std::size_t> starts;
    for (std::size_t at = from; at <= limit; at += ClusterLength(line, at, line.size())) starts.push_back(at);
    std::u32string points;
    std::vector<std::size_t> offsets;
    for (std::size_t at = from, after = 0; at < line.size() && (at <= ahead || after++ < 16);) {
      const Utf8CodePoint point = CodePointAt(line, at, line.size());
      points.push_back(point.value);
      offsets.push_back(at);
      at += point.length;
    }
    std::vector<LineBreakOpportunity> opportunities;
    LineBreakOpportunities(points, opportunities);
    for (std::size_t k = offsets.size(); k-- > 1;)
      if (offsets[k] <= limit && std::binary_search(starts.begin(), starts.end(), offsets[k]) &&
          opportunities[k] != LineBreakOpportunity::kNone)
        return offsets[k];
    return from;
  };
  int x = 0;
  for (std::size_t i = from; i < line.size();) {
    const std::size_t length = ClusterLength(line, i, line.size());
    if (IsBlankByte(static_cast<unsigned char>(line[i]))) {
      if (x > maxWidth) {
        // Blanks hang; the row ends after them where the rules allow, else
        // at the last place before them they allow.
        const std::size_t crossing = i;
        while (i < line.size() && IsBlankByte(static_cast<unsigned char>(line[i])))
          i += ClusterLength(line, i, line.size());
        if (i == line.size() || lastBreak(i, i) == i) return i;
        const std::size_t last = lastBreak(crossing, crossing);
        return last > from ? last : i;
      }
      x += widths.ClusterAdvance(line.substr(i, length), x);
      i += length;
      continue;
    }
    const int width = widths.ClusterWidth(line.substr(i, length));
    if (width > maxWidth - x && i > from) {
      const std::size_t last = lastBreak(i, i);
      return last > from ? last : i;
    }
    x += width;
    i += length;
  }
  return line.size();
}

// The layout reads a row once and answers most break places from the
// classes of their neighbours: it must cut every row where the plain
// reading does, over random lines of every kind of character the rules and
// the clusters treat apart, in boxes of many widths.
TEST(Utf8ViewText, RowsEndWhereAPlainReadingEndsThem) {
  const std::vector<std::string> pieces = {
      "a",
      "Z",
      "7",
      " ",
      "  ",
      "\t",
      "\xe6\xbc\xa2",
      "\xe3\x81\x82",
      "\xe3\x81\x81",
      "\xe3\x83\xbc",
      "\xe3\x80\x82",
      "\xe3\x80\x81",
      "\xe3\x80\x8c",
      "\xe3\x80\x8d",
      "\xef\xbc\x81",
      "\xe2\x80\xa6",
      "(",
      ")",
      "-",
      "/",
      ".",
      ",",
      "%",
      "$",
      "&",
      "=",
      "\xef\xbc\x85",
      "\xe2\x80\x9c",
      "\xe2\x80\x9d",
      "\xe3\x82\x99",
      "\xcc\x81",
      "\xe2\x80\x8b",
      "\xc2\xa0",
      "\xe2\x80\x8d",
      "\xe3\x80\x80",
      "\xf0\x9f\x98\x8a",
      "\xf0\x9f\x8f\xbb",
      "\xf0\x9f\x87\xaf",
      "\xf0\xa0\xae\xb7",
      "\xe0\xb8\x81",
      "\xea\xb0\x80",
      "\xe2\x80\x95",
      "\xff",
      "\xe3\x81",
  };
  unsigned seed = 99;
  const auto next = [&seed](std::size_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (int n = 0; n < 6000; ++n) {
    std::string line;
    if (n % 2 == 0) {
      for (std::size_t count = 1 + next(60); count > 0; --count) line += pieces[next(pieces.size())];
    } else {
      // English words and long runs of one letter, which the layout reads
      // without the rules' tables, with now and then another piece.
      for (std::size_t count = 1 + next(12); count > 0; --count) {
        const std::size_t roll = next(20);
        line += roll == 0 ? pieces[next(pieces.size())] : std::string(1 + next(roll < 4 ? 40 : 6), "aZ7 "[roll % 4]);
      }
    }
    const int maxWidth = static_cast<int>(1 + next(24));
    CharacterWidths plainWidths = Widths();
    CharacterWidths widths = Widths();
    for (std::size_t from = 0; from < line.size();) {
      const std::size_t expected = PlainRowEnd(line, from, maxWidth, plainWidths);
      const std::size_t end = DisplayLineEnd(line, from, line.size(), maxWidth, widths, kUtf8);
      if (end != expected) {
        ADD_FAILURE() << "line " << n << ", box " << maxWidth << ", row at " << from << ": " << end << " for "
                      << expected;
        return;
      }
      from = end;
    }
  }
}

TEST(Utf8ViewText, ClusterWidthsAreMeasuredWhole) {
  CharacterWidths widths = Widths();
  EXPECT_EQ(widths.ClusterWidth("a"), 1);
  EXPECT_EQ(widths.ClusterWidth("\xe3\x81\x82"), 2) << "あ";
  EXPECT_EQ(widths.ClusterWidth("\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbb"), 8) << "👍🏻: four units";
  EXPECT_EQ(widths.ClusterAdvance("\t", 3), 5) << "a tab reaches the next stop";
  std::vector<PlacedCharacter> placed;
  const std::string row =
      "a\xf0\x9f\x98\x8a"
      "b";  // a😊b
  PlaceCharacters(row, 0, row.size(), widths, placed, kUtf8);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[1].offset, 1u);
  EXPECT_EQ(placed[1].length, 4u);
  EXPECT_EQ(placed[1].code, 0x1f60au);
  EXPECT_EQ(placed[2].x, 5);
}

TEST(Utf8ViewText, WordsOfJapaneseEmojiAndAsciiTokens) {
  const struct {
    const char* name;
    std::string line;
    std::size_t offset;
    TextRange word;
  } cases[] = {
      // 日本語のテキスト: a run of kanji, of hiragana, of katakana.
      {"a run of kanji", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x86\xe3\x82\xad", 3, {0, 9}},
      {"a run of katakana", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x86\xe3\x82\xad", 12, {12, 18}},
      {"an emoji is a word of its own", "\xf0\x9f\x98\x8a\xf0\x9f\x98\x8a", 4, {4, 8}},
      {"a link is one token", "see https://example.com/a ok", 10, {4, 26}},
      {"an apostrophe inside a word", "don't \xe3\x81\x82", 1, {0, 6}},
      {"an accented letter inside a word", "un caf\xc3\xa9 noir", 4, {3, 9}},
      {"an accented letter in the middle", "na\xc3\xafve it", 0, {0, 7}},
      {"an accented letter first", "\xc3\x89mile ok", 3, {0, 7}},
      {"the next word after an accented one stays apart", "caf\xc3\xa9 au", 7, {6, 8}},
      {"a sign between letters stays a word of its own",
       "a\xc3\x97"
       "b",
       1,
       {1, 3}},
      {"kanji beyond the Basic Multilingual Plane join the run",
       "\xf0\xa0\xae\xb7\xe9\x87\x8e\xe5\xae\xb6",
       0,
       {0, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WordAt(c.line, 0, c.line.size(), c.offset, kUtf8), c.word);
  }
}

// A code page conversion that marks each unit, for the days kept in UTF-8.
class MarkingConversion final : public CodePageConversion {
 public:
  std::size_t Utf16ToCodePage(std::u16string_view units, char* bytes) const override {
    for (std::size_t i = 0; i < units.size(); ++i) bytes[i] = '?';
    return units.size();
  }
};

TEST(Utf8ViewText, ADayInAllOfUnicodeKeepsItsCharactersAsUtf8) {
  const MarkingConversion conversion;
  const struct {
    const char* name;
    std::string file;
    std::string text;
    TextEncoding encoding;
  } cases[] = {
      {"UTF-8 without a mark", "\xe6\x97\xa5\xf0\x9f\x98\x8a\r\n//c\r\nx", "\xe6\x97\xa5\xf0\x9f\x98\x8a\r\nx", kUtf8},
      {"UTF-16 with a surrogate pair", std::string("\xff\xfe\xe5\x65\x3d\xd8\x0a\xde\r\0\n\0x\0", 14),
       "\xe6\x97\xa5\xf0\x9f\x98\x8a\r\nx", kUtf8},
      {"UTF-16 with a lone surrogate", std::string("\xff\xfe\x3d\xd8x\0", 6), "\xe3\x83\xbbx", kUtf8},
      {"UTF-16 of one, two, three and four UTF-8 bytes, and a lone low surrogate",
       std::string("\xff\xfe"
                   "a\0\xe9\0\xff\x07\x00\x08\x42\x30\xff\xff\xff\xdb\xff\xdf\x00\xdc",
                   20),
       "a\xc3\xa9\xdf\xbf\xe0\xa0\x80\xe3\x81\x82\xef\xbf\xbf\xf4\x8f\xbf\xbf\xe3\x83\xbb", kUtf8},
      {"UTF-8 without a mark, cut at its end mark, lines of CR alone", "\xe6\x97\xa5\r\xc3\xa9\r\x1a\xe6\x97\xa5",
       "\xe6\x97\xa5\r\n\xc3\xa9", kUtf8},
      {"UTF-8 with its mark and a stray byte",
       "\xef\xbb\xbf"
       "a\xff"
       "b",
       "a\xe3\x83\xbb"
       "b",
       kUtf8},
      {"Shift-JIS stays as it is", "\x93\xfa\x8b\x4c", "\x93\xfa\x8b\x4c", TextEncoding::kShiftJis},
  };
  for (const auto& c : cases) {
    for (const test::Feeding& feeding : test::kFeedings) {
      SCOPED_TRACE(std::string(c.name) + ", fed " + feeding.name);
      DayFileText day(conversion, DayTextForm::kAllOfUnicode);
      const std::size_t step = test::PieceSize(feeding, c.file.size());
      for (std::size_t at = 0; at < c.file.size(); at += step) {
        day.Feed(std::string_view(c.file).substr(at, step));
        if (feeding.emptyFeedsBetween) day.Feed({});
      }
      day.Finish();
      EXPECT_EQ(day.TextEncodingOfText(), c.encoding);
      EXPECT_EQ(day.TakeText(), c.text);
    }
  }
}

}  // namespace
}  // namespace trinoke
