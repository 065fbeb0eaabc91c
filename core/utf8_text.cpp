#include "core/utf8_text.h"

#include <cstdint>
#include <cstring>

#include "core/processor_features.h"
#include "core/utf16_text.h"

#ifdef TRINOKE_AVX2
#include <immintrin.h>
#endif

namespace trinoke {
namespace {

// Japanese in UTF-8 is three bytes a character: such a character is taken
// whole without the general path.
bool PlainThreeByteCharacterBefore(const unsigned char* position, const unsigned char* end) {
  return end - position >= 3 && IsPlainThreeByteCharacter(position);
}

// Thirty-two and then eight bytes at a time while none has its top bit set:
// a file of ASCII is read to its end this way, beside the line rules.
const unsigned char* SkipAscii(const unsigned char* position, const unsigned char* end) {
  constexpr std::uint64_t kTopBits = 0x8080808080808080u;
  while (end - position >= 32) {
    std::uint64_t words[4] = {};
    std::memcpy(words, position, sizeof words);
    if (((words[0] | words[1] | words[2] | words[3]) & kTopBits) != 0) break;
    position += 32;
  }
  while (end - position >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, position, sizeof word);
    if ((word & kTopBits) != 0) break;
    position += 8;
  }
  while (position != end && *position < 0x80) ++position;
  return position;
}

#ifdef TRINOKE_SSE2
// A block of 64 bytes in four vectors, and a bit for each byte that passes
// a test of the vector's bytes.
using Block = __m128i[4];

template <typename Test>
std::uint64_t Bits(const Block& block, Test test) {
  const auto bits = [&test](__m128i bytes, int shift) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(test(bytes)))) << shift;
  };
  return bits(block[0], 0) | bits(block[1], 16) | bits(block[2], 32) | bits(block[3], 48);
}

// SSE2 compares bytes only as signed: 80-BF are -128 to -65, C0 -64, E0
// -32, F0 -16, F4 -12.
__m128i Below(__m128i bytes, int signedByte) {
  return _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(signedByte)));
}
__m128i Above(__m128i bytes, int signedByte) {
  return _mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(signedByte)));
}
__m128i Equal(__m128i bytes, int signedByte) {
  return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(signedByte)));
}

// What the leads whose first continuation byte has a narrower range ask of
// the byte after them, a bit a byte: after E0 A0-BF, after ED 80-9F, after
// F0 90-BF, after F4 80-8F.
struct NarrowLeads {
  std::uint64_t e0 = 0, ed = 0, f0 = 0, f4 = 0;
  bool Any() const { return (e0 | ed | f0 | f4) != 0; }
};

// Whether the bytes after the narrow leads (at, carried in from the block
// before) keep to their ranges.
bool KeepsNarrowRanges(const Block& block, std::uint64_t continuation, const NarrowLeads& at) {
  const std::uint64_t below90 = Bits(block, [](__m128i v) { return Below(v, -112); }) & continuation;
  const std::uint64_t belowA0 = Bits(block, [](__m128i v) { return Below(v, -96); }) & continuation;
  return (at.e0 & belowA0) == 0 && (at.ed & continuation & ~belowA0) == 0 && (at.f0 & below90) == 0 &&
         (at.f4 & continuation & ~below90) == 0;
}

// Sixty-four bytes at a time, from a place where a sequence starts, as far
// as every byte is strict UTF-8: each continuation byte must be one that a
// lead before it asks for and each byte a lead asks for a continuation byte
// (in the narrower range after E0, ED, F0 and F4), and no byte may be C0,
// C1 or F5-FF. What a block's last leads ask of the next block is carried
// into it. Returns where a sequence starts at or before the first block
// that breaks a rule or the last one that is not whole, for the byte by
// byte reading to go on from; every byte before it is valid.
const unsigned char* SkipValidBlocks(const unsigned char* position, const unsigned char* end, bool& nonAsciiSeen,
                                     bool& longSequenceSeen) {
  std::uint64_t asked = 0;  // continuation bytes the last block's leads ask of this one
  NarrowLeads carried;      // the narrow leads that ended the last block
  while (end - position >= 64) {
    const auto* const vectors = reinterpret_cast<const __m128i*>(position);
    const Block block = {_mm_loadu_si128(vectors), _mm_loadu_si128(vectors + 1), _mm_loadu_si128(vectors + 2),
                         _mm_loadu_si128(vectors + 3)};
    const std::uint64_t nonAscii = Bits(block, [](__m128i v) { return v; });
    if ((nonAscii | asked) == 0) {
      position += 64;
      continue;
    }
    const std::uint64_t continuation = Bits(block, [](__m128i v) { return Below(v, -64); });
    const std::uint64_t stray =
        Bits(block,
             [](__m128i v) { return _mm_or_si128(_mm_andnot_si128(Below(v, -64), Below(v, -62)), Above(v, -12)); }) &
        nonAscii;
    const std::uint64_t leads = nonAscii & ~continuation;
    const std::uint64_t longLeads = Bits(block, [](__m128i v) { return Above(v, -33); }) & nonAscii;      // E0-FF
    const std::uint64_t fourByteLeads = Bits(block, [](__m128i v) { return Above(v, -17); }) & nonAscii;  // F0-FF
    const std::uint64_t wanted = leads << 1 | longLeads << 2 | fourByteLeads << 3 | asked;
    if (stray != 0 || wanted != continuation) break;
    NarrowLeads narrow;
    const std::uint64_t e0OrEd = Bits(block, [](__m128i v) { return _mm_or_si128(Equal(v, -32), Equal(v, -19)); });
    if ((e0OrEd | fourByteLeads) != 0) {
      narrow.e0 = Bits(block, [](__m128i v) { return Equal(v, -32); });
      narrow.ed = e0OrEd & ~narrow.e0;
      narrow.f4 = Bits(block, [](__m128i v) { return Equal(v, -12); });
      narrow.f0 = fourByteLeads & ~narrow.f4 & Bits(block, [](__m128i v) { return Equal(v, -16); });
    }
    if (narrow.Any() || carried.Any()) {
      const NarrowLeads at{narrow.e0 << 1 | carried.e0, narrow.ed << 1 | carried.ed, narrow.f0 << 1 | carried.f0,
                           narrow.f4 << 1 | carried.f4};
      if (!KeepsNarrowRanges(block, continuation, at)) break;
    }
    nonAsciiSeen = true;
    longSequenceSeen = longSequenceSeen || longLeads != 0;
    asked = leads >> 63 | longLeads >> 62 | fourByteLeads >> 61;
    carried = {narrow.e0 >> 63, narrow.ed >> 63, narrow.f0 >> 63, narrow.f4 >> 63};
    position += 64;
  }
  // A sequence the last valid block began and left open starts again with
  // its lead, at most three bytes back, for the reading byte by byte.
  if (asked != 0) {
    do --position;
    while ((*position & 0xc0) == 0x80);
  }
  return position;
}
#else
const unsigned char* SkipValidBlocks(const unsigned char* position, const unsigned char*, bool&, bool&) {
  return position;
}
#endif

#ifdef TRINOKE_AVX2
// The same thirty-two bytes at a time by the byte pairs' classes (Keiser and
// Lemire's lookup of a byte's high nibble, its low nibble and the next
// byte's high nibble): each pair of bytes is looked up in three tables of
// sixteen entries, a bit a rule, whose AND says what rule the pair breaks; a byte that two
// or three bytes back asks for must be a continuation byte, and only then
// may a continuation byte follow one.
namespace lookup {

constexpr std::uint8_t kTooShort = 1 << 0;      // a lead, then ASCII or a lead
constexpr std::uint8_t kTooLong = 1 << 1;       // ASCII, then a continuation byte
constexpr std::uint8_t kOverlong3 = 1 << 2;     // E0 80-9F
constexpr std::uint8_t kTooLarge = 1 << 3;      // F4 90-BF, F5-FF 90-BF
constexpr std::uint8_t kSurrogate = 1 << 4;     // ED A0-BF
constexpr std::uint8_t kOverlong2 = 1 << 5;     // C0 and C1, then a continuation byte
constexpr std::uint8_t kTooLarge1000 = 1 << 6;  // F5-FF 80-8F
constexpr std::uint8_t kOverlong4 = 1 << 6;     // F0 80-8F
constexpr std::uint8_t kTwoContinuations = 1 << 7;
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;  // whatever the low nibble

__attribute__((target("avx2"))) __m256i Table(std::uint8_t e0, std::uint8_t e1, std::uint8_t e2, std::uint8_t e3,
                                              std::uint8_t e4, std::uint8_t e5, std::uint8_t e6, std::uint8_t e7,
                                              std::uint8_t e8, std::uint8_t e9, std::uint8_t e10, std::uint8_t e11,
                                              std::uint8_t e12, std::uint8_t e13, std::uint8_t e14, std::uint8_t e15) {
  const auto c = [](std::uint8_t v) { return static_cast<char>(v); };
  return _mm256_setr_epi8(c(e0), c(e1), c(e2), c(e3), c(e4), c(e5), c(e6), c(e7), c(e8), c(e9), c(e10), c(e11), c(e12),
                          c(e13), c(e14), c(e15), c(e0), c(e1), c(e2), c(e3), c(e4), c(e5), c(e6), c(e7), c(e8), c(e9),
                          c(e10), c(e11), c(e12), c(e13), c(e14), c(e15));
}

// The bytes n places back: the last n of the block before, then these.
template <int n>
__attribute__((target("avx2"))) __m256i Back(__m256i bytes, __m256i before) {
  return _mm256_alignr_epi8(bytes, _mm256_permute2x128_si256(before, bytes, 0x21), 16 - n);
}

__attribute__((target("avx2"))) __m256i HighNibbles(__m256i bytes) {
  return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0f));
}

// Where rules are broken in a block of thirty-two bytes, given the block
// before it: a byte set for each.
__attribute__((target("avx2"))) __m256i BrokenRules(__m256i bytes, __m256i before) {
  const __m256i firstHigh =
      Table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoContinuations,
            kTwoContinuations, kTwoContinuations, kTwoContinuations, kTooShort | kOverlong2, kTooShort,
            kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
  const __m256i firstLow =
      Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
            kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
            kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
            kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
            kCarry | kTooLarge | kTooLarge1000 | kSurrogate, kCarry | kTooLarge | kTooLarge1000,
            kCarry | kTooLarge | kTooLarge1000);
  constexpr std::uint8_t kAnyContinuation = kTooLong | kOverlong2 | kTwoContinuations;
  const __m256i secondHigh =
      Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
            kAnyContinuation | kOverlong3 | kTooLarge1000 | kOverlong4, kAnyContinuation | kOverlong3 | kTooLarge,
            kAnyContinuation | kSurrogate | kTooLarge, kAnyContinuation | kSurrogate | kTooLarge, kTooShort, kTooShort,
            kTooShort, kTooShort);
  const __m256i one = Back<1>(bytes, before);
  const __m256i pairs =
      _mm256_and_si256(_mm256_and_si256(_mm256_shuffle_epi8(firstHigh, HighNibbles(one)),
                                        _mm256_shuffle_epi8(firstLow, _mm256_and_si256(one, _mm256_set1_epi8(0x0f)))),
                       _mm256_shuffle_epi8(secondHigh, HighNibbles(bytes)));
  // A third byte (two after E0-EF) or a fourth (three after F0-F7) must be
  // a continuation byte following one: the pair's kTwoContinuations.
  const __m256i third = _mm256_subs_epu8(Back<2>(bytes, before), _mm256_set1_epi8(0x60));   // E0 and up: 80 and up
  const __m256i fourth = _mm256_subs_epu8(Back<3>(bytes, before), _mm256_set1_epi8(0x70));  // F0 and up: 80 and up
  const __m256i asked = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
  return _mm256_xor_si256(asked, pairs);
}

}  // namespace lookup

__attribute__((target("avx2"))) const unsigned char* SkipValidBlocksAvx2(const unsigned char* position,
                                                                         const unsigned char* end, bool& nonAsciiSeen,
                                                                         bool& longSequenceSeen) {
  const unsigned char* const start = position;
  __m256i before = _mm256_setzero_si256();  // a sequence starts at `position`: as if after ASCII
  __m256i seen = _mm256_setzero_si256();
  __m256i highest = _mm256_setzero_si256();
  while (end - position >= 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(position));
    const __m256i broken = lookup::BrokenRules(bytes, before);
    if (_mm256_testz_si256(broken, broken) == 0) break;
    seen = _mm256_or_si256(seen, bytes);
    highest = _mm256_max_epu8(highest, bytes);
    before = bytes;
    position += 32;
  }
  if (_mm256_movemask_epi8(seen) != 0) nonAsciiSeen = true;
  const __m256i e0 = _mm256_set1_epi8(static_cast<char>(0xe0));
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(highest, e0), highest)) != 0) longSequenceSeen = true;
  // A sequence the last valid block began and left open starts again with
  // its lead, at most three bytes back, for the reading byte by byte; so does
  // a byte that is no lead at all (C0, C1, F5-FF), which only the byte after
  // it shows to be wrong.
  const auto passed = static_cast<std::size_t>(position - start);
  for (std::size_t back = 1; back <= 3 && back <= passed; ++back) {
    const unsigned char byte = *(position - back);
    if ((byte & 0xc0) == 0x80) continue;
    const unsigned length = Utf8SequenceOf(byte).length;
    if (byte >= 0xc0 && (length == 0 || length > back)) position -= back;
    break;
  }
  return position;
}
#endif

const unsigned char* SkipValidBlocksWidest(const unsigned char* position, const unsigned char* end, bool& nonAsciiSeen,
                                           bool& longSequenceSeen) {
#ifdef TRINOKE_AVX2
  if (ReadsBlocksWithAvx2()) return SkipValidBlocksAvx2(position, end, nonAsciiSeen, longSequenceSeen);
#endif
  return SkipValidBlocks(position, end, nonAsciiSeen, longSequenceSeen);
}

}  // namespace

void Utf8Check::Feed(std::string_view bytes) {
  if (!valid_ || bytes.empty()) return;
  const auto* position = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = position + bytes.size();
  while (position != end) {
    if (needed_ > 0) {
      const unsigned char byte = *position++;
      if (byte < low_ || byte > high_) {
        valid_ = false;
        return;
      }
      low_ = 0x80;
      high_ = 0xbf;
      --needed_;
      continue;
    }
    bool nonAscii = false;
    position = SkipValidBlocksWidest(position, end, nonAscii, longSequence_);
    if (nonAscii) ascii_ = false;
    if (position == end) return;
    if (PlainThreeByteCharacterBefore(position, end)) {
      ascii_ = false;
      longSequence_ = true;
      do position += 3;
      while (PlainThreeByteCharacterBefore(position, end));
    }
    position = SkipAscii(position, end);
    if (position == end) return;
    ascii_ = false;
    const Utf8Sequence sequence = Utf8SequenceOf(*position++);
    if (sequence.length == 0) {
      valid_ = false;
      return;
    }
    needed_ = sequence.length - 1;
    low_ = sequence.low;
    high_ = sequence.high;
    if (sequence.length >= 3) longSequence_ = true;
  }
}

std::size_t FirstInvalidUtf8(std::string_view text) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = begin + text.size();
  const auto* position = begin;
  bool nonAscii = false;
  bool longSequence = false;
  while (position != end) {
    position = SkipValidBlocksWidest(position, end, nonAscii, longSequence);
    while (PlainThreeByteCharacterBefore(position, end)) position += 3;
    position = SkipAscii(position, end);
    if (position == end) break;
    const Utf8Sequence sequence = Utf8SequenceOf(*position);
    const auto at = static_cast<std::size_t>(position - begin);
    if (sequence.length == 0 || static_cast<std::size_t>(end - position) < sequence.length) return at;
    unsigned char low = sequence.low;
    unsigned char high = sequence.high;
    for (std::size_t i = 1; i < sequence.length; ++i) {
      if (position[i] < low || position[i] > high) return at;
      low = 0x80;
      high = 0xbf;
    }
    position += sequence.length;
  }
  return text.size();
}

std::size_t DecodeUtf8(std::string_view utf8, char16_t* units) {
  const auto* position = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = position + utf8.size();
  char16_t* out = units;
  while (position != end) {
    for (; PlainThreeByteCharacterBefore(position, end); position += 3)
      *out++ = static_cast<char16_t>(PlainThreeByteCodePoint(position));
    if (position == end) break;
    const unsigned char lead = *position;
    if (lead < 0x80) {
      *out++ = lead;
      ++position;
      continue;
    }
    const Utf8Sequence sequence = Utf8SequenceOf(lead);
    char32_t code = lead & (0x7f >> sequence.length);
    unsigned taken = 1;
    unsigned char low = sequence.low;
    unsigned char high = sequence.high;
    while (taken < sequence.length && position + taken != end && position[taken] >= low && position[taken] <= high) {
      code = code << 6 | (position[taken] & 0x3f);
      low = 0x80;
      high = 0xbf;
      ++taken;
    }
    position += taken;
    const bool whole = taken == sequence.length;
    *out++ = whole && code <= 0xffff ? static_cast<char16_t>(code) : kNoFormCharacter;
  }
  return static_cast<std::size_t>(out - units);
}

}  // namespace trinoke
