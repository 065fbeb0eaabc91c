#include "core/utf8_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8_characters.h"
#include "tests/core/block_reading.h"

namespace trinoke {
namespace {

TEST(DecodeUtf8, GivesTheUnitsTheTextBoxesCanShow) {
  struct DecodeCase {
    const char* name;
    std::string utf8;
    std::u16string units;
  };
  const DecodeCase cases[] = {
      {"ASCII", "a\r\n", u"a\r\n"},
      {"two-byte characters", "\xc2\xa5\xdf\xbf", u"\u00a5\u07ff"},
      {"three-byte characters", "\xe6\x97\xa5\xe0\xa0\x80\xed\x9f\xbf\xef\xbf\xbf", u"\u65e5\u0800\ud7ff\uffff"},
      {"half-width katakana", "\xef\xbd\xb1", u"\uff71"},
      {"a character beyond U+FFFF is one dot",
       "a\xf0\x9f\x98\x80"
       "b",
       u"a\u30fb"
       "b"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       u"a\u30fb"
       "b"},
      {"a cut three-byte character is one dot",
       "\xe6\x97"
       "a",
       u"\u30fb"
       "a"},
      {"a cut character at the end", "a\xe6\x97", u"a\u30fb"},
      {"overlong form: each byte a dot", "\xc0\xaf", u"\u30fb\u30fb"},
      {"overlong three-byte form: the lead, then the rest", "\xe0\x80\xaf", u"\u30fb\u30fb\u30fb"},
      {"surrogate: each byte a dot", "\xed\xa0\x80", u"\u30fb\u30fb\u30fb"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", u"\u30fb\u30fb\u30fb\u30fb"},
      {"F5 and FF", "\xf5\xff", u"\u30fb\u30fb"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char16_t> units(c.utf8.size());
    const std::size_t count = DecodeUtf8(c.utf8, units.data());
    EXPECT_EQ(std::u16string(units.data(), count), c.units);
  }
}

// The text a day keeps, read plainly: every byte that starts no valid
// sequence becomes "・", the rest stays as it is.
std::string PlainlyReplaced(std::string_view text) {
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8CodePoint point = CodePointAt(text, at, text.size());
    if (point.value == kReplacementCharacter && point.length == 1)
      kept += "\xe3\x83\xbb";
    else
      kept.append(text.substr(at, point.length));
    at += point.length;
  }
  return kept;
}

// The quick runs of the day's check (eight ASCII bytes at a time, whole
// three-byte characters) must find the same bytes as the lead-byte rule:
// the edges of each run, the three-byte leads whose second byte is
// limited (E0, ED), sequences cut at the end.
TEST(ReplaceInvalidUtf8, KeepsWhatTheLeadByteRuleKeepsAndReplacesTheRest) {
  const std::string pieces[] = {"a",
                                "abcdefgh",
                                "\xe6\x97\xa5",
                                "\xe0\xa0\x80",
                                "\xe0\x80\x80",
                                "\xed\x9f\xbf",
                                "\xed\xa0\x80",
                                "\xef\xbf\xbf",
                                "\xef\xbf",
                                "\xe6",
                                "\xc2\xa5",
                                "\xf0\x9f\x98\x8a",
                                "\xf4\x90\x80\x80",
                                "\x80",
                                "\xff",
                                "\r\n"};
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245 + 12345, seed >> 16; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const unsigned count = next() % 24;
    for (unsigned i = 0; i < count; ++i) text += pieces[next() % std::size(pieces)];
    SCOPED_TRACE(testing::PrintToString(text));
    std::string replaced = text;
    const bool any = ReplaceInvalidUtf8(replaced);
    const std::string expected = PlainlyReplaced(text);
    EXPECT_EQ(replaced, expected);
    EXPECT_EQ(any, expected != text);
    if (HasFailure()) break;
  }
}

// Where a plain reading by lead bytes meets the first byte that starts no
// valid sequence.
std::size_t PlainFirstInvalid(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8CodePoint point = CodePointAt(text, at, text.size());
    if (point.value == kReplacementCharacter && point.length == 1) return at;
    at += point.length;
  }
  return text.size();
}

// Long texts are checked sixty-four bytes at a time, with what a block's
// last leads ask of the next carried over: each kind of sequence, valid or
// not, is put at every place of the first blocks' edges, inside runs of
// ASCII and of kana, and the check, whole and split at the edge, must find
// what the lead-byte rule finds.
TEST(FirstInvalidUtf8, LongTextsAreReadInBlocksAsTheLeadByteRuleReadsThem) {
  const struct {
    const char* name;
    std::string bytes;
  } sequences[] = {
      {"kana", "\xe3\x81\x82"},
      {"yen sign", "\xc2\xa5"},
      {"emoji", "\xf0\x9f\x98\x8a"},
      {"E0 at its lowest", "\xe0\xa0\x80"},
      {"E0 overlong", "\xe0\x9f\xbf"},
      {"ED at its highest", "\xed\x9f\xbf"},
      {"ED surrogate", "\xed\xa0\x80"},
      {"F0 at its lowest", "\xf0\x90\x80\x80"},
      {"F0 overlong", "\xf0\x8f\xbf\xbf"},
      {"F4 at its highest", "\xf4\x8f\xbf\xbf"},
      {"F4 above U+10FFFF", "\xf4\x90\x80\x80"},
      {"C0 overlong", "\xc0\xaf"},
      {"F5", "\xf5\x80\x80\x80"},
      {"a stray continuation byte", "\x80"},
      {"a kana cut short", "\xe3\x81"},
      {"a lead before ASCII",
       "\xe3"
       "a"},
      {"an emoji missing its last byte", "\xf0\x9f\x98"},
  };
  const std::string kana = "\xe3\x81\x82";
  for (const bool sse2Only : {false, true}) {
    const BlockReading reading(sse2Only);
    for (const auto& sequence : sequences) {
      for (const bool inKana : {false, true}) {
        for (std::size_t place = 0; place < 140; ++place) {
          SCOPED_TRACE(std::string(sequence.name) + (inKana ? " among kana" : " among ASCII") + " at byte " +
                       std::to_string(place) + (sse2Only ? ", SSE2" : ", widest vectors"));
          std::string text;
          while (text.size() < place) text += inKana && place - text.size() >= 3 ? kana : "x";
          text += sequence.bytes;
          while (text.size() < 260) text += inKana ? kana : "y";
          const std::size_t expected = PlainFirstInvalid(text);
          EXPECT_EQ(FirstInvalidUtf8(text), expected);
          const bool valid = expected == text.size();
          for (const std::size_t split : {std::size_t{0}, std::size_t{1}, place, place + 2, std::size_t{64}}) {
            Utf8Check check;
            check.Feed(std::string_view(text).substr(0, split));
            check.Feed(std::string_view(text).substr(split));
            EXPECT_EQ(check.ValidWhole(), valid) << "split at " << split;
            if (valid) {
              EXPECT_FALSE(check.AsciiSoFar()) << "split at " << split;
              EXPECT_EQ(check.HasLongSequence(), inKana || static_cast<unsigned char>(sequence.bytes[0]) >= 0xe0)
                  << "split at " << split;
            }
          }
          if (HasFailure()) return;
        }
      }
    }
  }
}

// A text cut at any place inside its blocks: valid so far, but not whole
// while a sequence is open at the end.
TEST(Utf8Check, ASequenceOpenAtTheEndOfAPieceIsCarriedIntoTheNext) {
  std::string text;
  while (text.size() < 300)
    text +=
        "\xe6\x97\xa5\xf0\x9f\x98\x8a"
        "ab\xc2\xa5";
  for (const bool sse2Only : {false, true}) {
    const BlockReading reading(sse2Only);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + (sse2Only ? ", SSE2" : ", widest vectors"));
      Utf8Check check;
      check.Feed(std::string_view(text).substr(0, cut));
      EXPECT_TRUE(check.ValidSoFar());
      EXPECT_EQ(check.ValidWhole(), PlainFirstInvalid(text.substr(0, cut)) == cut);
      check.Feed(std::string_view(text).substr(cut));
      EXPECT_TRUE(check.ValidWhole());
      if (HasFailure()) return;
    }
  }
}

// Random texts of every kind of sequence, valid or not, and of runs of ASCII
// and kana: both readings find what the lead-byte rule finds, whole and fed
// in random pieces.
TEST(Utf8Check, RandomTextsAreReadAsTheLeadByteRuleReadsThem) {
  static const char* const kPieces[] = {"a",
                                        "abcdefghijklmnop",
                                        "\xe3\x81\x82",
                                        "\xe6\x97\xa5\xe8\xa8\x98",
                                        "\xc2\xa5",
                                        "\xf0\x9f\x98\x8a",
                                        "\xe0\xa0\x80",
                                        "\xe0\x9f\xbf",
                                        "\xed\x9f\xbf",
                                        "\xed\xa0\x80",
                                        "\xf0\x90\x80\x80",
                                        "\xf0\x8f\xbf\xbf",
                                        "\xf4\x8f\xbf\xbf",
                                        "\xf4\x90\x80\x80",
                                        "\xc0\xaf",
                                        "\xc1\xbf",
                                        "\xf5\x80\x80\x80",
                                        "\xff",
                                        "\x80",
                                        "\xbf",
                                        "\xe3\x81",
                                        "\xe0\xa0",
                                        "\xf0\x9f\x98",
                                        "\xdf",
                                        "\xef\xbf\xbf",
                                        "\xf8\x88\x80\x80\x80"};
  std::mt19937 random(29);
  for (const bool sse2Only : {false, true}) {
    const BlockReading reading(sse2Only);
    for (int round = 0; round < 4000; ++round) {
      std::string text;
      const std::size_t length = random() % 400;
      // Mostly valid text, so the first fault falls anywhere in it.
      while (text.size() < length) {
        const std::size_t pick = random() % 600;
        text += kPieces[pick < std::size(kPieces) ? pick : pick % 4];
      }
      SCOPED_TRACE(std::string(sse2Only ? "SSE2" : "widest vectors") + ", round " + std::to_string(round));
      const std::size_t expected = PlainFirstInvalid(text);
      ASSERT_EQ(FirstInvalidUtf8(text), expected);
      Utf8Check check;
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t piece = 1 + random() % 100;
        check.Feed(std::string_view(text).substr(at, piece));
        at += piece;
      }
      ASSERT_EQ(check.ValidWhole(), expected == text.size());
    }
  }
}

}  // namespace
}  // namespace trinoke
