#include "core/utf8_text.h"

#include <cstdint>
#include <cstring>

#include "core/processor_features.h"
#include "core/utf16_text.h"

namespace trinoke {
namespace {

// Japanese in UTF-8 is three bytes a character, with leads E1-EC and EE-EF
// whose second byte may be any continuation byte: such a character is taken
// whole without the general path, in one test of its three bytes.
bool IsPlainThreeByteCharacter(const unsigned char* position, const unsigned char* end) {
  if (end - position < 3) return false;
  const unsigned lead = position[0];
  const unsigned continuations = (position[1] ^ 0x80u) | (position[2] ^ 0x80u);  // both 80-BF: at most 3F
  return lead - 0xe1u <= 0xeu && lead != 0xedu && continuations <= 0x3fu;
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
// The bytes of one block of 64 that the rules tell apart, a bit a byte.
struct BlockBytes {
  std::uint64_t nonAscii = 0;
  std::uint64_t continuation = 0;         // 80-BF
  std::uint64_t lowContinuation = 0;      // 80-9F
  std::uint64_t fourBitContinuation = 0;  // 80-8F
  std::uint64_t twoByteLead = 0;          // C2-DF
  std::uint64_t threeByteLead = 0;        // E0-EF
  std::uint64_t fourByteLead = 0;         // F0-F4
  std::uint64_t leadE0 = 0, leadED = 0, leadF0 = 0, leadF4 = 0;
  bool special = false;  // any of E0, ED, F0 and F4
};

// The bytes from first to last as one unsigned range, for SSE2, which
// compares bytes only as signed.
__m128i InRange(__m128i bytes, unsigned char first, unsigned char last) {
  const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(first)));
  return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(last - first))), offset);
}

std::uint64_t Bits(__m128i mask, int shift) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(mask))) << shift;
}

// The ranges after E0, ED, F0 and F4 are told only when the block has such
// a lead or the block before ended with one (specialBefore).
BlockBytes ClassifyBlock(const unsigned char* block, bool specialBefore) {
  BlockBytes bytes;
  __m128i special = _mm_setzero_si128();
  __m128i vectors[4];
  for (int part = 0; part < 4; ++part) {
    vectors[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
    bytes.nonAscii |= Bits(vectors[part], 16 * part);
  }
  if (bytes.nonAscii == 0) return bytes;
  for (int part = 0; part < 4; ++part) {
    const __m128i v = vectors[part];
    const int shift = 16 * part;
    bytes.continuation |= Bits(_mm_cmplt_epi8(v, _mm_set1_epi8(-64)), shift);
    bytes.twoByteLead |= Bits(InRange(v, 0xc2, 0xdf), shift);
    bytes.threeByteLead |= Bits(InRange(v, 0xe0, 0xef), shift);
    bytes.fourByteLead |= Bits(InRange(v, 0xf0, 0xf4), shift);
    special = _mm_or_si128(
        special,
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(-32)), _mm_cmpeq_epi8(v, _mm_set1_epi8(-19))),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(-16)), _mm_cmpeq_epi8(v, _mm_set1_epi8(-12)))));
  }
  bytes.special = _mm_movemask_epi8(special) != 0;
  if (!bytes.special && !specialBefore) return bytes;
  for (int part = 0; part < 4; ++part) {
    const __m128i v = vectors[part];
    const int shift = 16 * part;
    bytes.lowContinuation |= Bits(InRange(v, 0x80, 0x9f), shift);
    bytes.fourBitContinuation |= Bits(InRange(v, 0x80, 0x8f), shift);
    bytes.leadE0 |= Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(-32)), shift);
    bytes.leadED |= Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(-19)), shift);
    bytes.leadF0 |= Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(-16)), shift);
    bytes.leadF4 |= Bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(-12)), shift);
  }
  return bytes;
}

// Sixty-four bytes at a time, from a place where a sequence starts, as far
// as every byte is strict UTF-8: each continuation byte must be one that a
// lead before it asks for and each byte a lead asks for a continuation byte
// (in the narrower range after E0, ED, F0 and F4), and no byte may be C0,
// C1 or F5-FF. What a block's last leads ask of the next block is carried
// into it. Returns where a sequence starts at or before the first block
// that breaks a rule or the last one that is not whole, for the byte by
// byte reading to go on from; every byte before it is valid.
const unsigned char* SkipValidBlocks(const unsigned char* position, const unsigned char* end, bool& nonAscii,
                                     bool& longSequence) {
  std::uint64_t asked = 0;  // continuation bytes the last block's leads ask of this one
  std::uint64_t afterE0 = 0, afterED = 0, afterF0 = 0, afterF4 = 0;
  while (end - position >= 64) {
    const bool specialBefore = (afterE0 | afterED | afterF0 | afterF4) != 0;
    const BlockBytes bytes = ClassifyBlock(position, specialBefore);
    if (bytes.nonAscii == 0 && asked == 0) {
      position += 64;
      continue;
    }
    const std::uint64_t leads = bytes.twoByteLead | bytes.threeByteLead | bytes.fourByteLead;
    const std::uint64_t longLeads = bytes.threeByteLead | bytes.fourByteLead;
    const std::uint64_t wanted = leads << 1 | longLeads << 2 | bytes.fourByteLead << 3 | asked;
    const std::uint64_t stray = bytes.nonAscii & ~(bytes.continuation | leads);
    if (stray != 0 || wanted != bytes.continuation) break;
    std::uint64_t nextAfterE0 = 0, nextAfterED = 0, nextAfterF0 = 0, nextAfterF4 = 0;
    if (bytes.special || specialBefore) {
      const std::uint64_t highContinuation = bytes.continuation & ~bytes.lowContinuation;
      const std::uint64_t wideContinuation = bytes.continuation & ~bytes.fourBitContinuation;
      if (((bytes.leadE0 << 1 | afterE0) & bytes.lowContinuation) != 0 ||
          ((bytes.leadED << 1 | afterED) & highContinuation) != 0 ||
          ((bytes.leadF0 << 1 | afterF0) & bytes.fourBitContinuation) != 0 ||
          ((bytes.leadF4 << 1 | afterF4) & wideContinuation) != 0)
        break;
      nextAfterE0 = bytes.leadE0 >> 63;
      nextAfterED = bytes.leadED >> 63;
      nextAfterF0 = bytes.leadF0 >> 63;
      nextAfterF4 = bytes.leadF4 >> 63;
    }
    nonAscii = true;
    longSequence = longSequence || longLeads != 0;
    asked = leads >> 63 | longLeads >> 62 | bytes.fourByteLead >> 61;
    afterE0 = nextAfterE0;
    afterED = nextAfterED;
    afterF0 = nextAfterF0;
    afterF4 = nextAfterF4;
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
    position = SkipValidBlocks(position, end, nonAscii, longSequence_);
    if (nonAscii) ascii_ = false;
    if (position == end) return;
    if (IsPlainThreeByteCharacter(position, end)) {
      ascii_ = false;
      longSequence_ = true;
      do position += 3;
      while (IsPlainThreeByteCharacter(position, end));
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
    position = SkipValidBlocks(position, end, nonAscii, longSequence);
    while (IsPlainThreeByteCharacter(position, end)) position += 3;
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
    for (; IsPlainThreeByteCharacter(position, end); position += 3)
      *out++ = static_cast<char16_t>((position[0] & 0x0f) << 12 | (position[1] & 0x3f) << 6 | (position[2] & 0x3f));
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
