// The plain stretches a count of words skips: the units they pass are the
// words Ctrl+Right steps, from every unit start and to every limit, in
// lines of kanji, kana, punctuation, blanks and the letters of other
// scripts, with runs longer than a word may be and what ends a stretch
// (ASCII words, marks, emoji, broken bytes) between them.
#include "core/utf8_plain_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/ascii_words.h"
#include "core/text_navigation.h"

namespace trinoke {
namespace {

// The word starts of one line, as Ctrl+Right goes from its start: from the
// last word start after a byte no ASCII token holds, where the words read
// the same as from the line's start (a long line costs its words, not
// their square).
std::vector<std::size_t> WordStarts(const std::string& line) {
  std::vector<std::size_t> starts;
  std::size_t boundary = 0;
  for (std::size_t at = 0; at < line.size(); at = NextWordStart(line, boundary, line.size(), at, TextEncoding::kUtf8)) {
    starts.push_back(at);
    if (at > 0 && ascii_word::Of(static_cast<unsigned char>(line[at - 1])) == 0) boundary = at;
  }
  return starts;
}

void ExpectCtrlRightWords(const std::string& line, const std::vector<std::size_t>& starts, std::size_t from,
                          std::size_t limit) {
  const PlainWords run = SkipPlainWords(line, starts[from], limit, limit == line.size());
  const auto last = std::lower_bound(starts.begin(), starts.end(), run.last);
  ASSERT_TRUE(last != starts.end() && *last == run.last)
      << "from " << starts[from] << ": " << run.last << " starts no word";
  ASSERT_TRUE(run.last == starts[from] || run.last < limit);
  ASSERT_EQ(run.before, static_cast<std::size_t>(last - starts.begin()) - from) << "from " << starts[from];
  // Read to the limit: no word starts after last before it.
  if (run.reachesLimit) {
    ASSERT_TRUE(last + 1 == starts.end() || *(last + 1) >= limit)
        << "from " << starts[from] << ": " << run.last << " is not the last word before " << limit;
  }
}

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(Utf8PlainWordsTest, StretchesStepAsCtrlRightDoes) {
  const std::string kana = "\xe3\x81\x8b";       // か
  const std::string kanji = "\xe4\xbb\x8a";      // 今
  const std::string katakana = "\xe3\x82\xab";   // カ
  const std::string fullStop = "\xe3\x80\x82";   // 。
  const std::string wideBlank = "\xe3\x80\x80";  // the full-width blank
  const std::string greek = "\xce\xb1\xce\xb2";  // αβ
  struct WordsCase {
    const char* name;
    std::string line;
    std::size_t units;  // the units the stretch from the start passes
  };
  const WordsCase cases[] = {
      {"runs of kinds with blanks after them", kanji + kanji + kana + " " + katakana + wideBlank + fullStop + kana, 4},
      {"punctuation marks are a word each", fullStop + fullStop + " " + fullStop + kana, 3},
      {"blanks at the start are a word", "  " + wideBlank + kana + kana + greek, 2},
      {"ASCII words before blanks are words of their own", kana + "walk in the park " + kana, 5},
      {"an ASCII word with no blank after it ends the stretch where it starts", kana + kana + "diary" + kana, 1},
      {"unless the line ends after it", kana + kana + " diary", 1},
      {"and so do ASCII punctuation and tokens with marks", kana + " " + "." + kana + " 3.14 " + kana, 1},
      {"a long ASCII word is read by the rules", kana + std::string(300, 'a') + " " + kana, 1},
      {"a voiced sound mark ends it before its kana's word", kanji + kana + kana + "\xe3\x82\x99" + kana, 1},
      {"an emoji ends it", kana + kanji + "\xe2\x98\x80", 1},
      {"a run longer than a word comes in pieces", Repeated(kana, 2 * kLongestWord + 5) + kanji, 3},
      {"blanks longer than a word after a word", kanji + std::string(kLongestWord + 3, ' ') + kana, 2},
      {"blanks longer than a word at the start", std::string(2 * kLongestWord + 1, ' ') + kana, 3},
      {"a line of blanks hung after a word", "walk" + std::string(3 * kLongestWord + 7, ' ') + kana, 4},
      {"as many blanks as a word holds", kanji + std::string(kLongestWord, ' ') + kana, 1},
      {"and no more in the line", kanji + std::string(kLongestWord, ' '), 0},
      {"and after a word of another kind's blanks", kana + wideBlank + std::string(kLongestWord, ' ') + kana, 2},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::size_t> starts = WordStarts(c.line);
    EXPECT_EQ(SkipPlainWords(c.line, 0, c.line.size(), true).before, c.units);
    for (std::size_t from = 0; from < starts.size(); ++from) ExpectCtrlRightWords(c.line, starts, from, c.line.size());
  }
}

TEST(Utf8PlainWordsTest, RandomLinesFromEveryWordAndToEveryLimit) {
  const char* const kPieces[] = {
      "\xe3\x81\x8b",
      "\xe3\x81\x8b\xe3\x81\x8d",
      "\xe4\xbb\x8a\xe6\x97\xa5",
      "\xe3\x82\xab",
      "\xe3\x80\x82",
      "\xe3\x80\x80",
      " ",
      "\t",
      "\xe3\x83\xbb",
      "\xef\xbd\xb1",
      "\xef\xbc\xa1",
      "\xce\xb1",
      "\xc3\xa9",
      "\xc2\xa0",
      "walk",
      ".",
      "\xe3\x82\x99",
      "\xcc\x81",
      "\xe2\x98\x80",
      "\xf0\xa0\xae\xb7",
      "\xff",
      "\xe3\x81",
      "\xe3\x80\x85",
      "\xe3\x83\xbc",
      "walk ",
      "a_b\t",
      "don't ",
      "3.14 ",
      "1,000 ",
      "www.example.jp/x ",
      "mail@example.com ",
      "https://example.com/a/b ",
      "caf\xc3\xa9 ",
      "x",
  };
  std::mt19937 random(23);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int round = 0; round < 12; ++round) {
    std::string line;
    while (line.size() < 30000) {
      const int roll = percent(random);
      if (roll == 0)  // a run of one kind longer than a word
        line += Repeated(kPieces[piece(random) % 6], kLongestWord + 1 + static_cast<std::size_t>(percent(random)));
      else if (roll == 1)  // blanks, about as many as a word may hold
        line += std::string(kLongestWord / 2 + 40 * static_cast<std::size_t>(percent(random)), ' ');
      else if (roll < 70)  // mostly what a stretch passes
        line += kPieces[piece(random) % 14];
      else
        line += kPieces[piece(random)];
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    const std::vector<std::size_t> starts = WordStarts(line);
    for (std::size_t from = 0; from < starts.size(); from += 1 + from % 7) {
      const std::size_t at = starts[from];
      // To the end of the line from some, so the stretches run on over long
      // runs and far into it.
      for (const std::size_t limit : {from % 16 == 0 ? line.size() : at, at + 1, at + 3, at + 40, at + 9000}) {
        if (limit > line.size() || limit == at) continue;
        ExpectCtrlRightWords(line, starts, from, limit);
      }
    }
  }
}

// English words and blanks, which a stretch reads 64 bytes at a time: words
// about as long as a stretch takes, blanks about as many as a word holds,
// and now and then a byte that ends such a reading.
TEST(Utf8PlainWordsTest, EnglishLinesFromEveryWordAndToEveryLimit) {
  const char* const kBreakers[] = {".", ",", "\t", "\xc3\xa9", "\xe3\x81\x8b", "don't"};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> percent(0, 99);
  const auto between = [&random](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  for (int round = 0; round < 8; ++round) {
    std::string line;
    while (line.size() < 40000) {
      const int roll = percent(random);
      const std::size_t letters = roll < 1   ? between(kLongestWord - 8, kLongestWord + 8)
                                  : roll < 4 ? between(250, 262)
                                  : roll < 7 ? between(60, 70)
                                             : between(1, 12);
      for (std::size_t i = 0; i < letters; ++i) line += "aZ7_"[between(0, 3)];
      if (percent(random) < 2) line += kBreakers[between(0, std::size(kBreakers) - 1)];
      const int blanks = percent(random);
      line += std::string(blanks < 2   ? between(kLongestWord - 8, kLongestWord + 8)
                          : blanks < 5 ? between(60, 200)
                                       : between(1, 3),
                          ' ');
    }
    if (round % 2 == 1)
      line.resize(line.size() - 1 - static_cast<std::size_t>(percent(random)));  // ends in a word, maybe
    SCOPED_TRACE(testing::Message() << "round " << round);
    const std::vector<std::size_t> starts = WordStarts(line);
    for (std::size_t from = 0; from < starts.size(); from += 1 + from % 5) {
      const std::size_t at = starts[from];
      for (const std::size_t limit : {line.size(), at + 1, at + 63, at + 64, at + 65, at + 300, at + 5000}) {
        if (limit > line.size() || limit == at) continue;
        ExpectCtrlRightWords(line, starts, from, limit);
      }
    }
  }
}

}  // namespace
}  // namespace trinoke
