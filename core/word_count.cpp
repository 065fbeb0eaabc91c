#include "core/word_count.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/byte_vectors.h"
#include "core/byte_vectors_avx2.h"
#include "core/processor_features.h"
#include "core/reading_units.h"
#include "core/shift_jis.h"
#include "core/text_navigation.h"

namespace trinoke {
namespace {

constexpr std::size_t kWordBlock = 64;
// Bytes of a block read: the block, the next byte (a double-byte
// character's trail, an LF after a CR) and the two after it (a CR LF after
// a lead byte), rounded up to whole vectors.
constexpr std::size_t kRead = kWordBlock + 16;

constexpr std::uint64_t kEvenBytes = 0x5555555555555555u;
constexpr std::uint64_t kOddBytes = ~kEvenBytes;

// One bit a byte of a block of 64: what the byte is, and what kind of
// character it starts read as a single byte and, with the byte after it,
// as a double-byte character. The kinds that never go on a word
// (punctuation) need no bits.
struct ByteClasses {
  std::uint64_t lead = 0;
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
  std::uint64_t singleBlank = 0;
  std::uint64_t asciiWord = 0;
  std::uint64_t halfWidthKatakana = 0;
  std::uint64_t doubleBlank = 0;
  std::uint64_t kanji = 0;
  std::uint64_t hiragana = 0;
  std::uint64_t katakana = 0;
  std::uint64_t fullWidth = 0;
};

#ifdef TRINOKE_SSE2
// The kinds of KindOf, compared sixteen bytes at a time.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline ByteClasses
ClassesOf(const char* bytes) {
  using namespace byte_vectors;
  using Vector = __m128i;
  constexpr std::size_t kWidth = 16;
  ByteClasses classes;
  for (std::size_t part = 0; part < kWordBlock / kWidth; ++part) {
#include "core/word_block_classes.inc"
  }
  return classes;
}

#ifdef TRINOKE_AVX2
// The same thirty-two bytes at a time, for the processors that have AVX2:
// about half the vector work of a block of Japanese text.
__attribute__((target("avx2"))) ByteClasses ClassesOfWithAvx2(const char* bytes) {
  using namespace byte_vectors_avx2;
  using Vector = __m256i;
  constexpr std::size_t kWidth = 32;
  ByteClasses classes;
  for (std::size_t part = 0; part < kWordBlock / kWidth; ++part) {
#include "core/word_block_classes.inc"
  }
  return classes;
}
#endif
#else
ByteClasses ClassesOf(const char* bytes) {
  ByteClasses classes;
  for (std::size_t i = 0; i < kWordBlock; ++i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    const std::uint64_t bit = std::uint64_t{1} << i;
    const CharacterKind single = KindOf(first);
    if (first == '\r') classes.cr |= bit;
    if (first == '\n') classes.lf |= bit;
    if (single == CharacterKind::Blank) classes.singleBlank |= bit;
    if (single == CharacterKind::AsciiWord) classes.asciiWord |= bit;
    if (single == CharacterKind::HalfWidthKatakana) classes.halfWidthKatakana |= bit;
    if (!IsShiftJisLeadByte(first)) continue;
    classes.lead |= bit;
    switch (KindOf((unsigned{first} << 8) | second)) {
      case CharacterKind::Blank:
        classes.doubleBlank |= bit;
        break;
      case CharacterKind::Kanji:
        classes.kanji |= bit;
        break;
      case CharacterKind::Hiragana:
        classes.hiragana |= bit;
        break;
      case CharacterKind::Katakana:
        classes.katakana |= bit;
        break;
      case CharacterKind::FullWidthAlphanumeric:
        classes.fullWidth |= bit;
        break;
      default:
        break;
    }
  }
  return classes;
}
#endif

// What one block hands the next: about its last byte.
struct Carry {
  std::uint64_t trail = 0;      // the next block's first byte is a trail byte
  std::uint64_t lineFeed = 0;   // ... is the LF of a CR LF
  std::uint64_t lineStart = 0;  // ... starts a line
  // The kind of the character of the last byte and, when that is a lead
  // byte, of the next block's first byte, in the planes of KindPlanes.
  std::array<std::uint64_t, 3> trailKind{};
  std::array<std::uint64_t, 3> lastKind{};
};

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline std::size_t
Count(std::string_view text, std::size_t from, std::size_t to, bool fromStartsWord, std::size_t every,
      std::vector<WordMark>* marks, ByteClasses (*classesOf)(const char*) = ClassesOf) {
  const std::size_t size = text.size();
  to = std::min(to, size);
  if (from >= to) return 0;
  std::size_t count = 0;
  // Where the word being read started, as far as pieces need it: long
  // before, when from starts a piece.
  std::size_t wordStart = fromStartsWord ? from : 0;
  std::size_t lastUnit = from;  // the last word or piece counted
  Carry carry;
  alignas(16) char copy[kRead + 16];
  for (std::size_t block = from / kWordBlock * kWordBlock; block < to; block += kWordBlock) {
    const char* bytes = text.data() + block;
    if (size - block < kRead) {
      // Past the end of the text: bytes that are nothing.
      std::memset(copy, 0, sizeof copy);
      std::memcpy(copy, bytes, size - block);
      bytes = copy;
    }
    const ByteClasses classes = classesOf(bytes);
    const std::uint64_t fromOn = block < from ? ~std::uint64_t{0} << (from - block) : ~std::uint64_t{0};
    const std::uint64_t beforeTo = to - block < kWordBlock ? (std::uint64_t{1} << (to - block)) - 1 : ~std::uint64_t{0};

    // The CRs of CR LFs, and where a CR LF comes next.
    std::uint64_t lineBreaks = classes.cr & (classes.lf >> 1);
    if (bytes[kWordBlock] == '\n') lineBreaks |= classes.cr & (std::uint64_t{1} << 63);
    lineBreaks &= fromOn;
    std::uint64_t beforeBreak = lineBreaks >> 1;
    if (bytes[kWordBlock] == '\r' && bytes[kWordBlock + 1] == '\n') beforeBreak |= std::uint64_t{1} << 63;
    const std::uint64_t lineFeeds = (lineBreaks << 1) | carry.lineFeed;

    // Characters: in a run of lead bytes every other byte starts one,
    // from the run's start; a lead byte starts a double-byte character
    // unless a CR LF or the end of the text comes after it.
    const std::uint64_t lead = classes.lead & fromOn & ~carry.trail;
    const std::uint64_t runStarts = lead & ~(lead << 1);
    const std::uint64_t evenRuns = lead & ~(lead + (runStarts & kEvenBytes));
    const std::uint64_t leadStarts = (evenRuns & kEvenBytes) | (lead & ~evenRuns & kOddBytes);
    std::uint64_t doubles = leadStarts & ~beforeBreak;
    if (size - block <= kWordBlock) doubles &= ~(std::uint64_t{1} << (size - 1 - block));
    const std::uint64_t trails = (doubles << 1) | carry.trail;
    const std::uint64_t starts = ~trails & ~lineFeeds & fromOn;
    const std::uint64_t singles = starts & ~doubles;

    // A word starts at a character that is no blank and does not go on
    // the run of the one before it, at each line's start and at each CR LF.
    // The kinds as a number of three bits, one mask a bit: 0 punctuation
    // (and no character), 1 blank, 2 ASCII word, 3 half-width katakana,
    // 4 kanji, 5 hiragana, 6 katakana, 7 full-width alphanumeric. A
    // character goes on the run before it when the numbers are the same
    // and 2 or more; a double-byte character's trail byte holds its number
    // too, so the character before a start is always the byte before it.
    const std::uint64_t blanks = (classes.singleBlank & singles) | (classes.doubleBlank & doubles);
    const std::uint64_t asciiWord = classes.asciiWord & singles;
    const std::uint64_t halfWidth = classes.halfWidthKatakana & singles;
    const std::uint64_t hiragana = classes.hiragana & doubles;
    const std::uint64_t katakana = classes.katakana & doubles;
    const std::uint64_t fullWidth = classes.fullWidth & doubles;
    const std::array<std::uint64_t, 3> planes{
        blanks | halfWidth | hiragana | fullWidth,
        asciiWord | halfWidth | katakana | fullWidth,
        (classes.kanji & doubles) | hiragana | katakana | fullWidth,
    };
    std::uint64_t differs = 0;
    for (std::size_t plane = 0; plane < 3; ++plane) {
      const std::uint64_t whole = planes[plane] | ((planes[plane] & doubles) << 1) | carry.trailKind[plane];
      differs |= planes[plane] ^ ((whole << 1) | carry.lastKind[plane]);
      carry.trailKind[plane] = (planes[plane] & doubles) >> 63;
      carry.lastKind[plane] = whole >> 63;
    }
    const std::uint64_t goesOn = ~differs & (planes[1] | planes[2]);
    const std::uint64_t lineStarts = starts & ((lineFeeds << 1) | carry.lineStart);
    const std::uint64_t words = ((starts & ~blanks & ~goesOn) | lineBreaks | lineStarts) & beforeTo;

    // A piece of a long word starts at the first character at or after a
    // multiple of kWordPiece, when no word started in the kWordPiece bytes
    // before it: the block's first or second byte.
    std::uint64_t pieces = 0;
    if (block % kWordPiece == 0 && block > from && block > wordStart + kWordPiece) {
      const std::uint64_t first = (starts & 1) != 0 ? 1 : 2;
      if ((words & first) == 0) pieces = first & starts & beforeTo;
    }
    const std::uint64_t fromBit = block <= from ? std::uint64_t{1} << (from - block) : 0;
    const std::uint64_t units = words | pieces | fromBit;
    if (marks != nullptr && block % every == 0 && block > from) {
      if ((units & 1) != 0)
        marks->push_back({block, block, count});
      else
        marks->push_back({block, lastUnit, count - 1});
    }
    count += static_cast<std::size_t>(std::popcount(units));
    if (units != 0) lastUnit = block + 63 - static_cast<std::size_t>(std::countl_zero(units));
    const std::uint64_t later = words & ~fromBit;
    if (later != 0) wordStart = block + 63 - static_cast<std::size_t>(std::countl_zero(later));

    carry.trail = doubles >> 63;
    carry.lineFeed = lineBreaks >> 63;
    carry.lineStart = lineFeeds >> 63;
  }
  return count;
}

#ifdef TRINOKE_COUNTS_BITS
// The same with the processor's own bit count, which most have.
__attribute__((target("popcnt"))) std::size_t CountCountingBits(std::string_view text, std::size_t from, std::size_t to,
                                                                bool fromStartsWord, std::size_t every,
                                                                std::vector<WordMark>* marks) {
  return Count(text, from, to, fromStartsWord, every, marks);
}
#endif

#ifdef TRINOKE_AVX2
// And with AVX2, which every processor that has it pairs with the bit count.
__attribute__((target("avx2,popcnt"))) std::size_t CountWithAvx2(std::string_view text, std::size_t from,
                                                                 std::size_t to, bool fromStartsWord, std::size_t every,
                                                                 std::vector<WordMark>* marks) {
  return Count(text, from, to, fromStartsWord, every, marks, ClassesOfWithAvx2);
}
#endif

}  // namespace

std::size_t CountWords(std::string_view text, std::size_t from, std::size_t to, bool fromStartsWord, std::size_t every,
                       std::vector<WordMark>* marks) {
  if (every == 0) marks = nullptr;
#ifdef TRINOKE_AVX2
  if (ReadsBlocksWithAvx2() && ProcessorCountsBits())
    return CountWithAvx2(text, from, to, fromStartsWord, every, marks);
#endif
#ifdef TRINOKE_COUNTS_BITS
  if (ProcessorCountsBits()) return CountCountingBits(text, from, to, fromStartsWord, every, marks);
#endif
  return Count(text, from, to, fromStartsWord, every, marks);
}

}  // namespace trinoke
