#include "core/byte_pair_scan.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "core/processor_features.h"
#include "core/side_by_side.h"

namespace trinoke {
namespace {

bool Holds(std::string_view text, std::size_t start, const BytePair& pair) {
  const auto one = static_cast<unsigned char>(text[start + pair.offset]);
  const auto two = static_cast<unsigned char>(text[start + pair.offset + pair.distance]);
  return (one == pair.first[0] || one == pair.first[1]) && (two == pair.second[0] || two == pair.second[1]);
}

#ifdef TRINOKE_SSE2
// One bit for each of the 16 starts from start: whether the pair stands.
class Sixteen {
 public:
  explicit Sixteen(const BytePair& pair)
      : first0_(_mm_set1_epi8(static_cast<char>(pair.first[0]))),
        first1_(_mm_set1_epi8(static_cast<char>(pair.first[1]))),
        second0_(_mm_set1_epi8(static_cast<char>(pair.second[0]))),
        second1_(_mm_set1_epi8(static_cast<char>(pair.second[1]))),
        offset_(pair.offset),
        distance_(pair.distance),
        secondIsRarer_(pair.secondIsRarer) {}

  // Whether the rarer byte stands anywhere in the 64 starts from start:
  // most blocks of a text hold neither of its values.
  bool RarerIn64(const char* bytes, std::size_t start) const {
    const char* one = bytes + start + offset_ + (secondIsRarer_ ? distance_ : 0);
    const __m128i rare0 = secondIsRarer_ ? second0_ : first0_;
    const __m128i rare1 = secondIsRarer_ ? second1_ : first1_;
    __m128i any = _mm_setzero_si128();
    for (std::size_t part = 0; part < 4; ++part) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(one + 16 * part));
      any = _mm_or_si128(any, _mm_or_si128(_mm_cmpeq_epi8(a, rare0), _mm_cmpeq_epi8(a, rare1)));
    }
    return _mm_movemask_epi8(any) != 0;
  }

  unsigned At(const char* bytes, std::size_t start) const {
    const char* one = bytes + start + offset_;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(one));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(one + distance_));
    const __m128i firsts = _mm_or_si128(_mm_cmpeq_epi8(a, first0_), _mm_cmpeq_epi8(a, first1_));
    const __m128i seconds = _mm_or_si128(_mm_cmpeq_epi8(b, second0_), _mm_cmpeq_epi8(b, second1_));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firsts, seconds)));
  }

 private:
  __m128i first0_, first1_, second0_, second1_;
  std::size_t offset_;
  std::size_t distance_;
  bool secondIsRarer_;
};
#endif

std::size_t NextIn(std::string_view text, std::size_t from, std::size_t last, const BytePair& pair) {
  std::size_t start = from;
#ifdef TRINOKE_SSE2
  const Sixteen sixteen(pair);
  for (; start + 32 <= last + 1; start += 32) {
    if (start + 64 <= last + 1 && !sixteen.RarerIn64(text.data(), start)) {
      start += 32;
      continue;
    }
    const unsigned low = sixteen.At(text.data(), start);
    const unsigned high = sixteen.At(text.data(), start + 16);
    if ((low | high) == 0) continue;
    return start + static_cast<std::size_t>(std::countr_zero(low != 0 ? low : high)) + (low != 0 ? 0 : 16);
  }
#endif
  for (; start <= last; ++start)
    if (Holds(text, start, pair)) return start;
  return kNoPair;
}

std::size_t PreviousIn(std::string_view text, std::size_t first, std::size_t from, const BytePair& pair) {
  std::size_t start = from;  // the starts above it are all read
  if (start < first) return kNoPair;
#ifdef TRINOKE_SSE2
  const Sixteen sixteen(pair);
  while (start >= first + 31) {
    if (start >= first + 63 && !sixteen.RarerIn64(text.data(), start - 63)) {
      if (start - 63 == first) return kNoPair;
      start -= 64;
      continue;
    }
    const unsigned high = sixteen.At(text.data(), start - 15);
    if (high != 0) return start - 15 + static_cast<std::size_t>(std::bit_width(high)) - 1;
    const unsigned low = sixteen.At(text.data(), start - 31);
    if (low != 0) return start - 31 + static_cast<std::size_t>(std::bit_width(low)) - 1;
    if (start - 31 == first) return kNoPair;
    start -= 32;
  }
#endif
  for (;; --start) {
    if (Holds(text, start, pair)) return start;
    if (start == first) return kNoPair;
  }
}

// Starts scanned on the calling thread alone; a longer scan goes on in
// rounds shared among the threads of SideBySideThreads(), each part of a round as long
// as all that was scanned before it, so a pair found at some distance costs
// a few times what lies before it, a text without it is read at the speed
// of several processors rather than of one, and a whole day takes two
// rounds (a thread is slow to start under some systems: 2 ms under Wine).
constexpr std::size_t kAlone = std::size_t{16} << 20;

// Scans the parts of a round side by side: found[part] is what scan(part)
// finds, kNoPair for none.
template <class Scan>
void ScanParts(unsigned parts, std::vector<std::size_t>& found, const Scan& scan) {
  found.assign(parts, kNoPair);
  RunSideBySide(parts, [&found, &scan](std::size_t part) { found[part] = scan(static_cast<unsigned>(part)); });
}

}  // namespace

std::size_t NextPairStart(std::string_view text, std::size_t from, std::size_t last, const BytePair& pair) {
  if (from > last) return kNoPair;
  const unsigned threads = SideBySideThreads();
  std::vector<std::size_t> found;
  for (std::size_t start = from;;) {
    const unsigned parts = start == from ? 1 : threads;
    const std::size_t share = start == from ? kAlone : start - from;
    ScanParts(parts, found, [&](unsigned part) {
      const std::size_t begin = start + part * share;
      if (begin > last || begin < start) return kNoPair;
      return NextIn(text, begin, std::min(last, begin + share - 1), pair);
    });
    for (const std::size_t at : found)
      if (at != kNoPair) return at;
    if (last - start < parts * share) return kNoPair;
    start += parts * share;
  }
}

std::size_t PreviousPairStart(std::string_view text, std::size_t first, std::size_t from, const BytePair& pair) {
  if (from < first) return kNoPair;
  const unsigned threads = SideBySideThreads();
  std::vector<std::size_t> found;
  for (std::size_t end = from;;) {
    // Part p scans the share that ends p shares below end.
    const unsigned parts = end == from ? 1 : threads;
    const std::size_t share = end == from ? kAlone : from - end;
    ScanParts(parts, found, [&](unsigned part) {
      if (end - first < part * share) return kNoPair;
      const std::size_t top = end - part * share;
      return PreviousIn(text, top - first < share ? first : top - share + 1, top, pair);
    });
    for (const std::size_t at : found)
      if (at != kNoPair) return at;
    if (end - first < parts * share) return kNoPair;
    end -= parts * share;
  }
}

}  // namespace trinoke
