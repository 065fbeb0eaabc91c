/*
 * Checks message texts byte for byte in Shift-JIS. One function may add a full stop, one words an
 * I/O error code, and two build registry errors around a name. The tests run tables of inputs and
 * put the input in the trace, so that a failing row can be told.
 */
#include "core/message_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/texts.h"

namespace trinoke {
namespace {

// The last character decides: one that sorts after ".", 0x2E, gets a full stop. "/" is 0x2F and
// gets one, "%" is 0x25 and does not, and an empty message stays empty. A double-byte character
// counts as one code, so 0x81 0x2E gets one too.
TEST(MessageBoxTextTest, FullStopAfterCharactersSortingAfterIt) {
  struct Row {
    std::string message;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"", ""},
      {"a", "a."},
      {"Error", "Error."},
      {"/", "/."},  // 0x2F, just after "."
      {"ab:", "ab:."},
      {"~", "~."},
      {".", "."},
      {"Done.", "Done."},
      {"-", "-"},  // 0x2D, just before "."
      {")", ")"},
      {"x)", "x)"},
      {"100%", "100%"},
      {"!", "!"},
      {" ", " "},
      {"\n", "\n"},
      {"\x82\xf1", "\x82\xf1."},  // ん
      {"\x95\x5c", "\x95\x5c."},  // 表
      {"\xb1", "\xb1."},          // ｱ
      {"\x81\x42", "\x81\x42."},  // 。
      // Characters are walked from the start: here the "." is a second byte...
      {"\x81.", "\x81.."},
      // ...and here, after a whole double-byte character, a character of its own.
      {"\x81\x81.", "\x81\x81."},
      {"a\x81", "a\x81."},  // a lead byte with nothing after it
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.message));
    EXPECT_EQ(MessageBoxText(row.message), row.text);
  }
}

// Codes 2 to 5 have texts of their own. The others tested, 0 included, are shown in decimal and
// unsigned, so 0x80000000 gives 2147483648 and not a negative number.
TEST(InOutErrorMessageTest, NamesKnownCodesAndNumbersTheRest) {
  struct Row {
    std::uint32_t code;
    std::string message;
  };
  const std::vector<Row> rows = {
      {2, texts::kFileNotFound},
      {3, texts::kInvalidFileName},
      {4, texts::kTooManyOpenFiles},
      {5, texts::kAccessDenied},
      {0, "I/O \xb4\xd7\xb0 (0)"},
      {1, "I/O \xb4\xd7\xb0 (1)"},
      {6, "I/O \xb4\xd7\xb0 (6)"},
      {32, "I/O \xb4\xd7\xb0 (32)"},
      {0x80000000u, "I/O \xb4\xd7\xb0 (2147483648)"},
      {0xFFFFFFFFu, "I/O \xb4\xd7\xb0 (4294967295)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(InOutErrorMessage(row.code), row.message);
  }
}

TEST(RegistryErrorMessageTest, NameTakenAsPlainText) {
  struct Row {
    std::string name;
    std::string typeError;
    std::string readError;
  };
  const std::string typeTail = "' \x82\xcc\xc3\xde\xb0\xc0\x8c^\x82\xaa\x95s\x90\xb3\x82\xc5\x82\xb7";
  const std::string readTail = "' \x82\xcc\x8e\xe6\x93\xbe\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd";
  // A name must not be read as a format: "%d%n%s" comes out unchanged between the quotes, and an
  // empty name leaves the two quotes side by side.
  const std::vector<std::string> names = {
      "Color", "", "%s", "%d%n%s", "100%", "\x95\x5c\x8e\xa6",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_EQ(RegistryTypeErrorMessage(name), "'" + name + typeTail);
    EXPECT_EQ(RegistryReadErrorMessage(name), "'" + name + readTail);
  }
}

}  // namespace
}  // namespace trinoke
