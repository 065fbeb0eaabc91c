#pragma once

// The comparisons of core/byte_vectors.h thirty-two bytes at a time, for the
// kernels built for the processors that have AVX2 (ProcessorHasAvx2): each
// is compiled for AVX2 alone and may be called only from such a kernel.
#include <cstddef>
#include <cstdint>

#include "core/processor_features.h"

#ifdef TRINOKE_AVX2
#include <immintrin.h>

namespace trinoke::byte_vectors_avx2 {

#define TRINOKE_AVX2_VECTORS __attribute__((target("avx2"), always_inline)) inline

TRINOKE_AVX2_VECTORS __m256i Load(const char* bytes) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}
TRINOKE_AVX2_VECTORS __m256i Eq(__m256i bytes, int value) {
  return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(value)));
}
// first <= byte <= last, unsigned.
TRINOKE_AVX2_VECTORS __m256i In(__m256i bytes, int first, int last) {
  const __m256i shifted = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(first)));
  return _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, _mm256_set1_epi8(static_cast<char>(last - first))), shifted);
}
TRINOKE_AVX2_VECTORS __m256i AtLeast(__m256i bytes, int value) {
  return _mm256_cmpeq_epi8(_mm256_max_epu8(bytes, _mm256_set1_epi8(static_cast<char>(value))), bytes);
}
TRINOKE_AVX2_VECTORS __m256i AtMost(__m256i bytes, int value) {
  return _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(static_cast<char>(value))), bytes);
}
TRINOKE_AVX2_VECTORS __m256i Or(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
TRINOKE_AVX2_VECTORS __m256i And(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
// a and not b.
TRINOKE_AVX2_VECTORS __m256i AndNot(__m256i a, __m256i b) { return _mm256_andnot_si256(b, a); }
TRINOKE_AVX2_VECTORS __m256i AllOnes() { return _mm256_set1_epi8(-1); }

// ASCII letters of either case (one of a-z with the case bit set) and
// digits.
TRINOKE_AVX2_VECTORS __m256i AsciiAlphanumeric(__m256i bytes) {
  return Or(In(_mm256_or_si256(bytes, _mm256_set1_epi8(0x20)), 'a', 'z'), In(bytes, '0', '9'));
}
// What an ASCII word is made of: letters, digits and '_'.
TRINOKE_AVX2_VECTORS __m256i AsciiWordBytes(__m256i bytes) { return Or(AsciiAlphanumeric(bytes), Eq(bytes, '_')); }

// Whether any byte of the mask is set.
TRINOKE_AVX2_VECTORS bool Any(__m256i mask) { return _mm256_movemask_epi8(mask) != 0; }
// A mask's thirty-two bits, as part of 64 bytes read thirty-two at a time.
TRINOKE_AVX2_VECTORS std::uint64_t Bits(__m256i mask, std::size_t part) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(mask))) << (32 * part);
}

#undef TRINOKE_AVX2_VECTORS

}  // namespace trinoke::byte_vectors_avx2
#endif
