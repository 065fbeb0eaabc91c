#pragma once

#include <cstddef>

namespace trinoke {

// Turns mouse-wheel deltas into rows to scroll. A notch is 120 units and
// scrolls the rows the system setting asks for; a precision touchpad sends a
// notch in many small deltas, so the units are kept until they add up to a
// row (every 120 / rows-per-notch of them), and a turn of direction starts
// afresh, as the system's own controls do.
class WheelSteps {
 public:
  static constexpr int kNotch = 120;

  // The rows to scroll for this delta, positive towards the end of the text
  // (a wheel turned towards the user sends a negative delta). rowsPerNotch
  // is the system's setting (SPI_GETWHEELSCROLLLINES); 0 scrolls nothing.
  std::ptrdiff_t Rows(int delta, unsigned rowsPerNotch);
  void Reset() { rest_ = 0; }

 private:
  long long rest_ = 0;  // units times rows per notch not yet scrolled
};

}  // namespace trinoke
