#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "tests/support/registry_fixture.h"
#include "win/reg_ini_file.h"

namespace {

using test_support::CleanRegistry;

TEST(RegIniFile, CreatesTheFamilyKeyWhenAbsent) {
  CleanRegistry clean;
  ASSERT_FALSE(test_support::KeyExists(test_support::kFamilyKey));
  {
    win::TRegIniFile registry(test_support::kFamilyKey);
    EXPECT_EQ(registry.ReadString("Today", "FormColor", "fallback"), "fallback");
  }
  EXPECT_TRUE(test_support::KeyExists(test_support::kFamilyKey));
  EXPECT_FALSE(test_support::KeyExists(test_support::kTodayKey));
}

}  // namespace
