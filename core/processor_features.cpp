#include "core/processor_features.h"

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

}  // namespace trinoke
