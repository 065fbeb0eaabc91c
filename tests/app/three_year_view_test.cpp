#include <gtest/gtest.h>

#include "app/zandrek1.h"
#include "core/texts.h"
#include "tests/support/registry_fixture.h"

namespace {

TEST(ThreeYearView, ShowsTheDatesOfTheDayAndTheTwoYearsBefore) {
  test_support::CleanRegistry clean;
  TZandrekform form([] { return trinoke::CalendarDate{2024, 3, 5}; });
  form.RunCreateEvent();
  EXPECT_EQ(form.d1->Caption(), "2024\x94N03\x8c\x8e" "05\x93\xfa");
  EXPECT_EQ(form.d2->Caption(), "2023\x94N03\x8c\x8e" "05\x93\xfa");
  EXPECT_EQ(form.d3->Caption(), "2022\x94N03\x8c\x8e" "05\x93\xfa");
}

}  // namespace
