/*
 * Tells the kernels which instructions they may use. Each processor query runs once and keeps its
 * answer in a local static, while the SSE2 switch is read afresh on each call and so can change at
 * run time.
 */
#include "core/processor_features.h"

#include <atomic>

#ifdef TRINOKE_COUNTS_BITS
#include <cpuid.h>
#endif

namespace trinoke {

bool ProcessorCountsBits() {
#ifdef TRINOKE_COUNTS_BITS
  static const bool counts = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & bit_POPCNT) != 0;
  }();
  return counts;
#else
  return false;
#endif
}

bool ProcessorHasAvx2() {
#ifdef TRINOKE_AVX2
  static const bool has = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // AVX, and the system saving its registers (OSXSAVE, then XCR0's SSE
    // and AVX state bits), before AVX2 itself.
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return false;
    unsigned low = 0, high = 0;
    // xgetbv raises an invalid-opcode fault unless OSXSAVE is set, so it must come after the check
    // above.
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 0x6u) != 0x6u) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_AVX2) != 0;
  }();
  return has;
#else
  return false;
#endif
}

namespace {

std::atomic<bool>& Sse2Only() {
  static std::atomic<bool> only{false};
  return only;
}

}  // namespace

// Relaxed order is enough, as the flag publishes no other data.
bool ReadsBlocksWithAvx2() { return ProcessorHasAvx2() && !Sse2Only().load(std::memory_order_relaxed); }

void ReadBlocksWithSse2Only(bool only) { Sse2Only().store(only, std::memory_order_relaxed); }

}  // namespace trinoke
