#include "core/wheel_steps.h"

namespace trinoke {

std::ptrdiff_t WheelSteps::Rows(int delta, unsigned rowsPerNotch) {
  if (rowsPerNotch == 0 || delta == 0) return 0;
  if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
  // In units of 1 / (120 * rowsPerNotch) of a notch, a row is exactly 120.
  rest_ += static_cast<long long>(delta) * rowsPerNotch;
  const long long rows = rest_ / kNotch;
  rest_ -= rows * kNotch;
  return static_cast<std::ptrdiff_t>(-rows);
}

}  // namespace trinoke
