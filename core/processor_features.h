#pragma once

// The kernels' builds: SSE2 wherever the compiler targets it (every x86-64
// Windows has it), and the bit count built for the processors that have it
// (asked at run time with ProcessorCountsBits), and AVX2 the same way
// (ProcessorHasAvx2).
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TRINOKE_SSE2 1
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TRINOKE_COUNTS_BITS 1
#define TRINOKE_AVX2 1
#endif

namespace trinoke {

// Whether the processor counts the bits of a word in one instruction
// (POPCNT), for the kernels built to use it where it is there. False where
// it cannot be asked.
bool ProcessorCountsBits();

// Whether the processor has AVX2 and the system keeps its registers from
// thread to thread, for the kernels built to use it. False where it cannot
// be asked.
bool ProcessorHasAvx2();

// Whether the kernels built for AVX2 read their blocks with it: the
// processor has it, and the tests have not asked for SSE2 alone.
bool ReadsBlocksWithAvx2();
// For the tests: every kernel reads its blocks with SSE2 alone while only is
// true, so that both readings can be held to the rules on one processor.
void ReadBlocksWithSse2Only(bool only);

}  // namespace trinoke
