#include "core/byte_find.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/processor_features.h"

namespace trinoke {
namespace {

// Compares byte by byte: the short ends of a scan, and the whole of it
// where there is no SSE2.
const char* FindPlain(const char* begin, const char* end, char one, char other) {
  for (const char* at = begin; at != end; ++at)
    if (*at == one || *at == other) return at;
  return nullptr;
}

#ifdef TRINOKE_SSE2
// The bytes of 16 that are one or other, a bit each.
unsigned Matches16(const char* at, __m128i one, __m128i other) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, one), _mm_cmpeq_epi8(bytes, other))));
}

const char* FindVector(const char* begin, const char* end, char oneByte, char otherByte) {
  const __m128i one = _mm_set1_epi8(oneByte);
  const __m128i other = _mm_set1_epi8(otherByte);
  const char* at = begin;
  // Most line ends come within a few dozen bytes: 16 at a time first, then
  // 64 a step, where one test of all four tells whether to look closer.
  for (int first = 0; first < 4 && end - at >= 16; ++first, at += 16)
    if (const unsigned found = Matches16(at, one, other)) return at + std::countr_zero(found);
  while (end - at >= 64) {
    const unsigned a = Matches16(at, one, other);
    const unsigned b = Matches16(at + 16, one, other);
    const unsigned c = Matches16(at + 32, one, other);
    const unsigned d = Matches16(at + 48, one, other);
    if ((a | b | c | d) != 0) {
      const std::uint64_t all = a | b << 16 | static_cast<std::uint64_t>(c) << 32 | static_cast<std::uint64_t>(d) << 48;
      return at + std::countr_zero(all);
    }
    at += 64;
  }
  for (; end - at >= 16; at += 16)
    if (const unsigned found = Matches16(at, one, other)) return at + std::countr_zero(found);
  // The last few bytes of a scan of 16 or more are read in the 16 that end
  // it: those before `at` are known to match neither.
  if (at != end && end - begin >= 16) {
    const unsigned found = Matches16(end - 16, one, other);
    return found != 0 ? end - 16 + std::countr_zero(found) : nullptr;
  }
  return FindPlain(at, end, oneByte, otherByte);
}
#endif

}  // namespace

const char* FindEitherByte(const char* begin, const char* end, char one, char other) {
  if (begin == nullptr || begin >= end) return nullptr;  // an empty view may have no data pointer
#ifdef TRINOKE_SSE2
  return FindVector(begin, end, one, other);
#else
  return FindPlain(begin, end, one, other);
#endif
}

const char* FindByte(const char* begin, const char* end, char byte) {
  if (begin == nullptr || begin >= end) return nullptr;
#ifdef TRINOKE_SSE2
  return FindVector(begin, end, byte, byte);
#else
  // Elsewhere the C library's own is the quick one.
  return static_cast<const char*>(std::memchr(begin, byte, static_cast<std::size_t>(end - begin)));
#endif
}

}  // namespace trinoke
