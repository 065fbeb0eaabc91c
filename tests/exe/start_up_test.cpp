#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "win/win32.h"

namespace {

TEST(StartUp, ExeIsBuilt) {
  EXPECT_TRUE(test_support::PathExists(test_support::WinePathOf(TRINOKE_EXE_PATH)));
}

}  // namespace
