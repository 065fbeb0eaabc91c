#include "core/character_count.h"

#include <bit>
#include <cstdint>

#include "core/processor_features.h"
#include "core/shift_jis.h"

namespace trinoke {
namespace {

constexpr std::size_t kBlock = 64;

// One bit a byte of a block of 64: its lead bytes, CRs and LFs.
struct BlockBits {
  std::uint64_t lead = 0;
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
};

BlockBits BitsOf(const char* bytes) {
  BlockBits bits;
#ifdef TRINOKE_SSE2
  // With the top bit flipped, signed bytes 1-31 are 0x81-0x9F and 96-124
  // are 0xE0-0xFC.
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i zero = _mm_setzero_si128();
  const __m128i lowEnd = _mm_set1_epi8(0x20);
  const __m128i highStart = _mm_set1_epi8(0x5F);
  const __m128i highEnd = _mm_set1_epi8(0x7D);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (std::size_t part = 0; part < 4; ++part) {
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const __m128i value = _mm_xor_si128(raw, flip);
    const __m128i low = _mm_and_si128(_mm_cmpgt_epi8(value, zero), _mm_cmplt_epi8(value, lowEnd));
    const __m128i high = _mm_and_si128(_mm_cmpgt_epi8(value, highStart), _mm_cmplt_epi8(value, highEnd));
    const auto shift = static_cast<unsigned>(16 * part);
    bits.lead |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, high)))) << shift;
    bits.cr |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(raw, cr)))) << shift;
    bits.lf |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(raw, lf)))) << shift;
  }
#else
  for (std::size_t i = 0; i < kBlock; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (IsShiftJisLeadByte(byte)) bits.lead |= bit;
    if (byte == '\r') bits.cr |= bit;
    if (byte == '\n') bits.lf |= bit;
  }
#endif
  return bits;
}

// What the count needs of the text read so far: the lead bytes, the runs
// of them that end on an odd length before a byte that pairs with the last
// (closed) or before a CR LF or the end of the text (the last stands
// alone), and the CR LFs.
struct Tally {
  std::uint64_t leads = 0;
  std::uint64_t closedOdd = 0;
  std::uint64_t openOdd = 0;
  std::uint64_t lineBreaks = 0;
};

// The places right after a run of lead bytes of odd length, for a block
// whose first byte follows such a run when oddBefore is 1; oddBefore
// becomes that of the next block. (The carries of the runs' starts added
// to the runs reach just past their ends.)
std::uint64_t AfterOddRuns(std::uint64_t lead, std::uint64_t& oddBefore) {
  constexpr std::uint64_t kEven = 0x5555555555555555u;
  constexpr std::uint64_t kOdd = ~kEven;
  const std::uint64_t runStarts = lead & ~(lead << 1);
  const std::uint64_t evenStartMask = kEven ^ oddBefore;
  const std::uint64_t evenStarts = runStarts & evenStartMask;
  const std::uint64_t oddStarts = runStarts & ~evenStartMask;
  const std::uint64_t evenCarries = lead + evenStarts;
  std::uint64_t oddCarries = lead + oddStarts;
  const bool oddAtEnd = oddCarries < lead;
  oddCarries |= oddBefore;
  oddBefore = oddAtEnd ? 1 : 0;
  const std::uint64_t evenStartOddEnd = evenCarries & ~lead & kOdd;
  const std::uint64_t oddStartEvenEnd = oddCarries & ~lead & kEven;
  return evenStartOddEnd | oddStartEvenEnd;
}

// The whole blocks of [at, to): where the next one starts.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline std::size_t
WholeBlocks(std::string_view text, std::size_t at, std::size_t to, Tally& tally, std::uint64_t& oddBefore) {
  const char* const bytes = text.data();
  for (; at + kBlock <= to; at += kBlock) {
    const BlockBits bits = BitsOf(bytes + at);
    // The CRs of CR LFs; the LF of the last byte's CR is in the next block.
    std::uint64_t lineBreaks = bits.cr & (bits.lf >> 1);
    if (at + kBlock < text.size() && bytes[at + kBlock] == '\n') lineBreaks |= bits.cr & (std::uint64_t{1} << 63);
    const std::uint64_t afterOdd = AfterOddRuns(bits.lead, oddBefore);
    tally.leads += static_cast<std::uint64_t>(std::popcount(bits.lead));
    tally.closedOdd += static_cast<std::uint64_t>(std::popcount(afterOdd));
    if (lineBreaks != 0) {
      tally.lineBreaks += static_cast<std::uint64_t>(std::popcount(lineBreaks));
      const std::uint64_t open = afterOdd & lineBreaks;
      if (open != 0) {
        tally.closedOdd -= static_cast<std::uint64_t>(std::popcount(open));
        tally.openOdd += static_cast<std::uint64_t>(std::popcount(open));
      }
    }
  }
  return at;
}

#ifdef TRINOKE_COUNTS_BITS
// The same with the processor's own bit count, which most have: counting
// bits by hand takes about half the time of a block.
__attribute__((target("popcnt"))) std::size_t WholeBlocksCountingBits(std::string_view text, std::size_t at,
                                                                      std::size_t to, Tally& tally,
                                                                      std::uint64_t& oddBefore) {
  return WholeBlocks(text, at, to, tally, oddBefore);
}
#endif

}  // namespace

std::size_t CountCharacters(std::string_view text, std::size_t from, std::size_t to) {
  if (to > text.size()) to = text.size();
  if (from >= to) return 0;
  const char* const bytes = text.data();
  Tally tally;
  std::uint64_t oddBefore = 0;
#ifdef TRINOKE_COUNTS_BITS
  std::size_t at = ProcessorCountsBits() ? WholeBlocksCountingBits(text, from, to, tally, oddBefore)
                                         : WholeBlocks(text, from, to, tally, oddBefore);
#else
  std::size_t at = WholeBlocks(text, from, to, tally, oddBefore);
#endif
  // The rest a byte at a time, from the same state.
  bool odd = oddBefore != 0;
  for (; at < to; ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (IsShiftJisLeadByte(byte)) {
      ++tally.leads;
      odd = !odd;
      continue;
    }
    const bool lineBreak = byte == '\r' && at + 1 < text.size() && bytes[at + 1] == '\n';
    if (odd) ++(lineBreak ? tally.openOdd : tally.closedOdd);
    odd = false;
    if (lineBreak) ++tally.lineBreaks;
  }
  // A run of odd length up to the end of the text: its last lead byte
  // stands alone.
  if (odd) ++tally.openOdd;
  // Each run of lead bytes pairs up, its last byte with the byte after it
  // when the run is odd and closed.
  const std::uint64_t doubles = (tally.leads + tally.closedOdd - tally.openOdd) / 2;
  return (to - from) - static_cast<std::size_t>(doubles) - static_cast<std::size_t>(tally.lineBreaks);
}

}  // namespace trinoke
