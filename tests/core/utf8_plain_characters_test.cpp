// The plain stretches a count of characters skips: their characters are
// the clusters the rules read there, whatever joins at their ends, however
// the 64-byte windows fall, and wherever the line ends.
#include "core/utf8_plain_characters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/utf8_characters.h"
#include "core/utf8_plain_code_points.h"
#include "tests/core/block_reading.h"

namespace trinoke {
namespace {

// The cluster starts from at to limit as the rules read them, and each CR
// LF a character of its own, as a screen reader steps a line's end.
std::vector<std::size_t> ClusterStarts(const std::string& text, std::size_t at, std::size_t limit) {
  std::vector<std::size_t> starts;
  while (at < limit) {
    starts.push_back(at);
    at += text[at] == '\r' && at + 1 < limit && text[at + 1] == '\n' ? 2 : ClusterLength(text, at, limit);
  }
  return starts;
}

// A stretch must end at a cluster start with the clusters before it
// counted, and stop no sooner than the first code point that is not plain.
void ExpectTheRulesClusters(const std::string& text, std::size_t at, std::size_t limit) {
  const PlainCharacters run = SkipPlainCharacters(text, at, limit);
  const std::vector<std::size_t> starts = ClusterStarts(text, at, limit);
  ASSERT_GE(run.last, at);
  ASSERT_TRUE(run.last == at || run.last < limit) << "from " << at;
  std::size_t index = 0;
  while (index < starts.size() && starts[index] < run.last) ++index;
  ASSERT_TRUE(run.last == at || (index < starts.size() && starts[index] == run.last))
      << "from " << at << ": " << run.last << " starts no cluster";
  ASSERT_EQ(run.before, index) << "from " << at << " to " << run.last;
  // Read to the limit: no cluster starts after last before it.
  if (run.reachesLimit) {
    ASSERT_EQ(index + 1, starts.size()) << "from " << at << ": " << run.last << " is not the last";
  }
}

TEST(Utf8PlainCharactersTest, StretchesCountTheClustersTheRulesRead) {
  struct StretchCase {
    const char* name;
    std::string text;
    std::size_t last;  // where the stretch from 0 stops, to the whole text
  };
  const std::string kana = "\xe3\x81\x8b";  // か
  const StretchCase cases[] = {
      {"ASCII to the limit", std::string(200, 'a'), 199},
      {"a lone CR and a lone LF are characters", "abc\rd\nef", 7},
      {"a CR LF is one", "abc\r\ndef", 7},
      {"the LF of a CR LF whose CR ends a window of 64 bytes",
       std::string(63, 'a') + "\r\n" +
           [&kana] {
             std::string run;
             for (int i = 0; i < 64; ++i) run += kana;
             return run;
           }(),
       65 + 63 * 3},
      {"the LF of a CR LF that ends a window, before a window of ASCII",
       std::string(63, 'a') + "\r\n" + std::string(100, 'b'), 164},
      {"tabs and other control bytes are characters",
       "a\tb\x01"
       "c",
       4},
      {"a combining mark: the stretch stops before its base",
       "abcde\xcc\x81"
       "f",
       4},
      {"the voiced sound mark after kana", kana + kana + "\xe3\x82\x99", 3},
      {"an emoji",
       "ab\xe2\x98\x80"
       "c",
       1},
      {"a regional indicator", "ab\xf0\x9f\x87\xaf", 1},
      {"a Hangul jamo", "ab\xe1\x84\x80", 1},
      {"a prepended sign",
       "ab\xd8\x80"
       "c",
       1},
      {"a spacing mark", "ab\xe0\xa4\x83", 1},
      {"a surrogate's bytes", "ab\xed\xa0\x80", 1},
      {"a lone continuation byte",
       "ab\x80"
       "c",
       1},
      {"a lead without its continuations",
       "ab\xe3\x81"
       "c",
       1},
      {"kanji, kana and punctuation", "\xe4\xbb\x8a\xe6\x97\xa5\xe3\x81\xaf\xe3\x80\x82", 9},
      {"Latin letters of two bytes", "caf\xc3\xa9s", 5},
  };
  for (const bool sse2Only : {false, true}) {
    const BlockReading reading(sse2Only);
    for (const StretchCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (sse2Only ? ", SSE2" : ", widest vectors"));
      EXPECT_EQ(SkipPlainCharacters(c.text, 0, c.text.size()).last, c.last);
      ExpectTheRulesClusters(c.text, 0, c.text.size());
    }
  }
}

TEST(Utf8PlainCharactersTest, RandomTextsFromEveryPlaceAndToEveryLimit) {
  // Pieces of every kind, so that the windows of 64 bytes cut sequences, meet
  // what joins and end at limits inside and outside them.
  const char* const kPieces[] = {
      "a",
      "walk ",
      "\t",
      "\r",
      "\n",
      "\r\n",
      "\xe3\x81\x8b",
      "\xe3\x82\x99",
      "\xe4\xbb\x8a",
      "\xe3\x80\x82",
      "\xe3\x80\xaa",
      "\xe3\x80\xbd",
      "\xc3\xa9",
      "\xcc\x81",
      "\xe2\x80\x8d",
      "\xe2\x98\x80",
      "\xf0\x9f\x91\x8d",
      "\xf0\xa0\xae\xb7",
      "\xe1\x84\x80\xe1\x85\xa1",
      "\xea\xb0\x80",
      "\xd8\x80",
      "\xef\xbd\x9e",
      "\xef\xb8\x8f",
      "\xff",
      "\x80",
      "\xe3\x81",
      "\xed\x9f\xbf",
      "\xe0\xa4\x83",
  };
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> plainly(0, 9);
  for (int round = 0; round < 40; ++round) {
    const BlockReading reading(round % 2 == 1);
    std::string text;
    while (text.size() < 600) {
      // Mostly plain text, so that stretches run over several windows.
      if (plainly(random) < 8)
        text += round % 2 == 0 ? "\xe4\xbb\x8a\xe6\x97\xa5\xe3\x81\xaf" : "diary ";
      else
        text += kPieces[piece(random)];
    }
    // Only from cluster starts, as the walk calls it.
    const std::vector<std::size_t> starts = ClusterStarts(text, 0, text.size());
    for (std::size_t at = 0; at < text.size(); at += 1 + at % 5) {
      if (!std::binary_search(starts.begin(), starts.end(), at)) continue;
      const std::size_t limits[] = {text.size(), at + 1, at + 63, at + 64, at + 65, at + 130, at + 200};
      for (std::size_t limit : limits) {
        if (limit > text.size()) continue;
        SCOPED_TRACE(testing::Message() << "round " << round << ", limit " << limit
                                        << (round % 2 == 1 ? ", SSE2" : ", widest vectors"));
        ExpectTheRulesClusters(text, at, limit);
      }
    }
  }
}

// Kana, Japanese punctuation and enclosed signs are told plain or not by the
// bytes after their lead, a window at a time: every code point of the lead
// E3 at every place of a window, amid kana, is read as the rules read it,
// and the stretch goes past it just when it is plain.
TEST(Utf8PlainCharactersTest, EveryCodePointOfJapanesePunctuationAndKanaAsTheRulesReadIt) {
  const std::string kana = "\xe3\x81\x8b";  // か
  for (const bool sse2Only : {false, true}) {
    const BlockReading reading(sse2Only);
    for (char32_t code = 0x3000; code < 0x4000; ++code) {
      std::string text(code % 67, 'a');
      for (int i = 0; i < 3; ++i) text += kana;
      AppendUtf8(code, text);
      for (int i = 0; i < 50; ++i) text += kana;
      SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(code));
      ExpectTheRulesClusters(text, 0, text.size());
      EXPECT_EQ(SkipPlainCharacters(text, 0, text.size()).reachesLimit, IsPlainCodePoint(code))
          << (sse2Only ? "SSE2" : "widest vectors");
    }
  }
}

}  // namespace
}  // namespace trinoke
