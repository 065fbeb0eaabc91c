#pragma once

// Comparisons of sixteen bytes at a time for the kernels that read text a
// block at a time (core/word_count.cpp, core/utf8_plain_characters.cpp,
// core/utf8_plain_words.cpp, core/ascii_words.cpp): each answers a mask of
// the bytes for which it holds, all ones or all zeros a byte.
#include <cstddef>
#include <cstdint>

#include "core/processor_features.h"

#ifdef TRINOKE_SSE2
namespace trinoke::byte_vectors {

inline __m128i Load(const char* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }
inline __m128i Eq(__m128i bytes, int value) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(value))); }
// first <= byte <= last, unsigned.
inline __m128i In(__m128i bytes, int first, int last) {
  const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(first)));
  return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(static_cast<char>(last - first))), shifted);
}
inline __m128i AtLeast(__m128i bytes, int value) {
  return _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(static_cast<char>(value))), bytes);
}
inline __m128i AtMost(__m128i bytes, int value) {
  return _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(static_cast<char>(value))), bytes);
}
inline __m128i Or(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
inline __m128i And(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
// a and not b.
inline __m128i AndNot(__m128i a, __m128i b) { return _mm_andnot_si128(b, a); }
inline __m128i AllOnes() { return _mm_set1_epi8(-1); }

// ASCII letters of either case (one of a-z with the case bit set) and
// digits.
inline __m128i AsciiAlphanumeric(__m128i bytes) {
  return Or(In(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z'), In(bytes, '0', '9'));
}
// What an ASCII word is made of: letters, digits and '_'.
inline __m128i AsciiWordBytes(__m128i bytes) { return Or(AsciiAlphanumeric(bytes), Eq(bytes, '_')); }

// Whether any byte of the mask is set.
inline bool Any(__m128i mask) { return _mm_movemask_epi8(mask) != 0; }
// A mask's sixteen bits, as part of 64 bytes read sixteen at a time.
inline std::uint64_t Bits(__m128i mask, std::size_t part) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(mask))) << (16 * part);
}

}  // namespace trinoke::byte_vectors
#endif
