/*
 * Checks that an EInOutError keeps its code, gives the same message through Message and what, and
 * can be caught as an Exception.
 */
#include "core/exceptions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/message_text.h"
#include "core/texts.h"

namespace trinoke {
namespace {

TEST(EInOutErrorTest, CarriesCodeAndItsMessage) {
  const EInOutError known(2);
  EXPECT_EQ(known.ErrorCode(), 2u);
  EXPECT_EQ(known.Message(), texts::kFileNotFound);
  EXPECT_EQ(std::string(known.what()), texts::kFileNotFound);

  // A code without a text of its own gets a general message with the number in it.
  const EInOutError other(1392);
  EXPECT_EQ(other.ErrorCode(), 1392u);
  EXPECT_EQ(other.Message(), "I/O \xb4\xd7\xb0 (1392)");

  // Caught as the program's error like every other.
  try {
    throw EInOutError(5);
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), texts::kAccessDenied);
  }
}

}  // namespace
}  // namespace trinoke
