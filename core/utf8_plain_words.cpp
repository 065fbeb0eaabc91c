#include "core/utf8_plain_words.h"

#include <algorithm>
#include <array>
#include <bit>

#include "core/ascii_words.h"
#include "core/byte_vectors.h"
#include "core/processor_features.h"
#include "core/text_navigation.h"
#include "core/utf8_plain_code_points.h"
#include "core/utf8_text.h"

namespace trinoke {
namespace {

constexpr std::uint8_t kPlainCode = 0x80;
// A plain code point the rules read on from: ASCII but blanks and control
// bytes, and the letters of ASCII words. Any unit before it ends there.
constexpr std::uint8_t kRulesReadOn = 0x40;
constexpr std::uint8_t kKindBits = 0x0f;

// A byte a code point of the Basic Multilingual Plane: its kind, and
// kPlainCode when it is plain (IsPlainCodePoint), with kRulesReadOn where
// the stretch ends at the latest.
class PlainWordCodes {
 public:
  PlainWordCodes() {
    for (char32_t code = 0; code < 0x10000; ++code) {
      const CharacterKind kind = KindOfCodePoint(code);
      const bool plain = IsPlainCodePoint(code);
      const bool readOn = kind == CharacterKind::AsciiWord || (code < 0x80 && kind != CharacterKind::Blank);
      codes_[code] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(kind) | (plain ? kPlainCode : 0) |
                                               (readOn ? kRulesReadOn : 0));
    }
  }
  std::uint8_t Of(char32_t code) const { return codes_[code]; }

 private:
  std::array<std::uint8_t, 0x10000> codes_{};
};

const PlainWordCodes& PlainWordTable() {
  static const PlainWordCodes codes;
  return codes;
}

// A word of ASCII letters, digits and '_' is read here when it is no
// longer than this, far from a piece of kLongestWord characters and from
// the 16 KB cells of long ASCII words.
constexpr std::size_t kShortAsciiWord = 256;

// The end of the short ASCII word at `at` when a blank or a tab follows it
// before limit, or the line ends after it; `at` when there is none.
std::size_t ShortAsciiWordEnd(const unsigned char* bytes, std::size_t at, std::size_t limit, bool lineEndsAtLimit) {
  std::size_t end = at;
  const std::size_t most = std::min(limit, at + kShortAsciiWord);
  while (end < most && ascii_word::StartsToken(bytes[end])) ++end;
  if (end == at) return at;
  if (end == limit) return lineEndsAtLimit ? end : at;
  return bytes[end] == ' ' || bytes[end] == '\t' ? end : at;
}

#ifdef TRINOKE_SSE2
constexpr std::size_t kWordWindow = 64;

// One bit a byte of 64: the ASCII letters, digits and '_', and the blanks ' '.
struct WordWindowBits {
  std::uint64_t letters = 0;
  std::uint64_t blanks = 0;
};

WordWindowBits WordWindowBitsOf(const unsigned char* bytes) {
  WordWindowBits bits;
  for (std::size_t part = 0; part < 4; ++part) {
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    bits.letters |= byte_vectors::Bits(byte_vectors::AsciiWordBytes(value), part);
    bits.blanks |= byte_vectors::Bits(byte_vectors::Eq(value, ' '), part);
  }
  return bits;
}

// The ASCII words from start, one that the stretch reads next, over windows
// of 64 bytes that hold ASCII letters, digits, '_' and ' ' alone, before
// limit: each a unit of its own with the blanks after it while no word is
// longer than kShortAsciiWord and no blanks more than a word holds. How many
// start from `start` on, and where the last of them starts, which the
// stretch reads next: English text is read 64 bytes at a time.
struct AsciiWordsSkimmed {
  std::uint64_t words = 0;
  std::size_t last = 0;
};

AsciiWordsSkimmed SkimAsciiWords(const unsigned char* bytes, std::size_t start, std::size_t limit) {
  AsciiWordsSkimmed skimmed{0, start};
  std::size_t letters = 0;  // of the run of letters that reaches the window
  std::size_t blanks = 0;   // of the run of blanks that does
  bool afterLetter = false;
  for (std::size_t at = start; limit - at >= kWordWindow; at += kWordWindow) {
    const WordWindowBits bits = WordWindowBitsOf(bytes + at);
    if ((bits.letters | bits.blanks) != ~std::uint64_t{0}) break;
    // The runs from the windows before, as long as they go on here.
    if (afterLetter)
      letters += static_cast<std::size_t>(std::countr_one(bits.letters));
    else
      blanks += static_cast<std::size_t>(std::countr_one(bits.blanks));
    if (letters > kShortAsciiWord || blanks > kLongestWord) break;
    const std::uint64_t starts = bits.letters & ~(bits.letters << 1 | (afterLetter ? 1 : 0));
    if (starts != 0) {
      skimmed.words += static_cast<std::uint64_t>(std::popcount(starts));
      skimmed.last = at + static_cast<std::size_t>(63 - std::countl_zero(starts));
    }
    // The run that reaches the window's end, shorter than the window unless
    // it fills it.
    const bool endsInLetter = (bits.letters >> 63) != 0;
    const auto tail = static_cast<std::size_t>(std::countl_one(endsInLetter ? bits.letters : bits.blanks));
    const bool goesOn = tail == kWordWindow && afterLetter == endsInLetter;  // the run from before fills it
    if (endsInLetter) {
      letters = goesOn ? letters : tail;
      blanks = 0;
    } else {
      blanks = goesOn ? blanks : tail;
      letters = 0;
    }
    afterLetter = endsInLetter;
  }
  return skimmed;
}
#endif

// The unit at a stretch's last start, as the walk reads on: its first run's
// kind and length, and the blanks after it.
struct OpenUnit {
  bool open = false;
  CharacterKind head = CharacterKind::Blank;
  std::size_t headLength = 0;
  bool inBlanks = false;
  std::size_t blanks = 0;

  void Start(CharacterKind kind, std::size_t length) { *this = {true, kind, length, false, 0}; }
};

// A run of count blanks from `from`: the open unit takes as many as it has
// room for (after its head, or in it when its head is blanks), and the rest
// are units of up to kLongestWord blanks each, as the walk takes them one
// at a time.
void TakeBlanks(std::size_t from, std::size_t count, OpenUnit& unit, PlainWords& run) {
  std::size_t room = 0;
  if (unit.open)
    room = kLongestWord - (unit.inBlanks ? unit.blanks : unit.head == CharacterKind::Blank ? unit.headLength : 0);
  if (count <= room) {
    if (unit.head == CharacterKind::Blank && !unit.inBlanks) {
      unit.headLength += count;
    } else {
      unit.inBlanks = true;
      unit.blanks += count;
    }
    return;
  }
  const std::size_t rest = count - room;
  const std::size_t units = (rest + kLongestWord - 1) / kLongestWord;
  run.before += unit.open ? units : units - 1;
  run.last = from + room + (units - 1) * kLongestWord;
  unit.Start(CharacterKind::Blank, rest - (units - 1) * kLongestWord);
}

}  // namespace

PlainWords SkipPlainWords(std::string_view text, std::size_t at, std::size_t limit, bool lineEndsAtLimit) {
  const PlainWordCodes& table = PlainWordTable();
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  PlainWords run{at, 0};
  OpenUnit unit;
  const auto startUnit = [&](std::size_t where, CharacterKind kind, std::size_t length) {
    if (unit.open) ++run.before;
    run.last = where;
    unit.Start(kind, length);
  };
  for (std::size_t next = at; next < limit;) {
    // Japanese text: three-byte code points of kanji, kana, full-width
    // letters and punctuation, whose kinds change every few characters, are
    // read without a branch on their kinds (which no processor foretells).
    if (limit - next >= 3) {
      // The unit's state in registers while the loop runs.
      bool open = unit.open && !unit.inBlanks;
      CharacterKind head = unit.head;
      std::size_t headLength = unit.headLength;
      std::uint64_t before = run.before;
      std::size_t last = run.last;
      const std::size_t start = next;
      while (limit - next >= 3) {
        if (!IsPlainThreeByteCharacter(bytes + next)) break;
        const std::uint8_t entry = table.Of(PlainThreeByteCodePoint(bytes + next));
        const auto kind = static_cast<CharacterKind>(entry & kKindBits);
        if ((entry & kPlainCode) == 0 || kind == CharacterKind::Blank) break;
        const bool joins = open & (kind == head) & (kind != CharacterKind::Punctuation) & (headLength < kLongestWord);
        before += static_cast<std::uint64_t>((unit.open | (next != start)) & !joins);
        last = joins ? last : next;
        headLength = joins ? headLength + 1 : 1;
        head = kind;
        open = true;
        next += 3;
      }
      if (next != start) {
        unit = {true, head, headLength, false, 0};
        run.before = before;
        run.last = last;
      }
    }
    if (next >= limit) break;
    if (bytes[next] == ' ' && limit - next > 1 && bytes[next + 1] == ' ') {
      const std::size_t end = SpaceRunEnd(bytes, next, limit);
      TakeBlanks(next, end - next, unit, run);
      next = end;
      continue;
    }
    const ShortCodePoint code = ShortCodePointAt(bytes, next, limit);
    if (code.length == 0) return run;
    const std::uint8_t entry = table.Of(code.value);
    if ((entry & kPlainCode) == 0) return run;
    if ((entry & kRulesReadOn) != 0) {
#ifdef TRINOKE_SSE2
      // The units of English words but the last pass 64 bytes at a time.
      const AsciiWordsSkimmed skimmed = SkimAsciiWords(bytes, next, limit);
      if (skimmed.words > 1) {
        startUnit(next, CharacterKind::AsciiWord, 0);
        run.before += skimmed.words - 2;
        next = skimmed.last;
      }
#endif
      // A unit of another kind starts here. A short word of ASCII letters,
      // digits and '_' before a blank is a token of those alone (a link, an
      // address, a number with its marks or a word with an apostrophe needs
      // a mark in it): a unit of its own, and its blanks after it. Any
      // other the rules read.
      const std::size_t wordEnd = ShortAsciiWordEnd(bytes, next, limit, lineEndsAtLimit);
      startUnit(next, CharacterKind::AsciiWord, wordEnd - next);
      if (wordEnd == next) return run;
      next = wordEnd;
      continue;
    }
    const auto kind = static_cast<CharacterKind>(entry & kKindBits);
    if (kind == CharacterKind::Blank && unit.open) {
      TakeBlanks(next, 1, unit, run);
    } else if (unit.open && !unit.inBlanks && unit.head != CharacterKind::Punctuation && kind == unit.head &&
               unit.headLength < kLongestWord) {
      ++unit.headLength;
    } else {
      startUnit(next, kind, 1);
    }
    next += code.length;
  }
  // Read to the limit: what the unit at last holds goes on to there.
  run.reachesLimit = unit.open;
  return run;
}

}  // namespace trinoke
