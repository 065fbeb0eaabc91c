// Wheel deltas as rows: whole notches, the small deltas of a touchpad, and a
// turn of direction.
#include "core/wheel_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Deltas go down as negative and up as positive, while rows count the other way: down is positive.
struct WheelCase {
  const char* name;
  unsigned rowsPerNotch;
  std::vector<int> deltas;
  std::vector<std::ptrdiff_t> rows;  // after each delta
};

TEST(WheelSteps, DeltasAddUpToRows) {
  // A row is due per 120 of delta times rows per notch. At three rows, 30 units make 90, no row;
  // after the turn 90 starts afresh and the next 30 reach 180, one row up.
  const WheelCase cases[] = {
      {"a notch down, three rows", 3, {-120}, {3}},
      {"a notch up", 3, {120}, {-3}},
      {"two notches at once", 3, {-240}, {6}},
      {"touchpad: 40 units is a row at three a notch", 3, {-40, -40, -40}, {1, 1, 1}},
      {"touchpad: 20 units wait for the next 20", 3, {-20, -20, -20, -20}, {0, 1, 0, 1}},
      {"one row a notch: 30 units four times", 1, {-30, -30, -30, -30}, {0, 0, 0, 1}},
      {"a turn of direction forgets the rest", 3, {-30, 30, 30}, {0, 0, -1}},
      {"after the turn, a whole row up", 3, {-30, 40}, {0, -1}},
      {"rows per notch 0: never", 0, {-120, -120}, {0, 0}},
      {"a page a notch (the caller's rows)", 9, {-120, -60}, {9, 4}},
      {"many rows a notch and a tiny delta", 100, {-1, -1}, {0, 1}},
  };
  for (const WheelCase& test : cases) {
    SCOPED_TRACE(test.name);
    // A new object for each case, as units left over from one would shift the next one's rows.
    trinoke::WheelSteps wheel;
    // Unequal lists end the test here, before the loop could read past rows.
    ASSERT_EQ(test.deltas.size(), test.rows.size());
    for (std::size_t i = 0; i < test.deltas.size(); ++i)
      EXPECT_EQ(wheel.Rows(test.deltas[i], test.rowsPerNotch), test.rows[i]) << "delta " << i;
  }
}

}  // namespace
