/*
 * Pins down how Shift-JIS bytes are grouped into characters, where 0x5C is a backslash on its own
 * but may also be the second byte of a kanji or katakana. The first test fixes which bytes open a
 * pair; the other two depend on that pairing to find the last character and the last real
 * backslash. Each walks a table and traces the row, so a failure shows its input.
 */
#include "core/shift_jis.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace trinoke {
namespace {

TEST(ShiftJisTest, LeadBytesAtTheRangeEdges) {
  struct Row {
    unsigned char byte;
    bool lead;
  };
  const std::vector<Row> rows = {
      {0x00, false}, {0x5C, false}, {0x7F, false}, {0x80, false}, {0x81, true},  {0x9F, true},  {0xA0, false},
      {0xB1, false}, {0xDF, false}, {0xE0, true},  {0xFC, true},  {0xFD, false}, {0xFF, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.byte));
    EXPECT_EQ(IsShiftJisLeadByte(row.byte), row.lead);
  }
}

TEST(ShiftJisTest, LastCharacterStart) {
  struct Row {
    std::string text;
    std::size_t start;
  };
  // Pairs are counted from the front: three 0x81 bytes are a pair and a lone byte at 2, four are
  // two pairs, the last again at 2.
  const std::vector<Row> rows = {
      {"", std::string::npos},
      {"a", 0},
      {"ab", 1},
      {"\x82\xa0", 0},
      {"a\x82\xa0", 1},
      {"\x82\xa0"
       "a",
       2},
      {"\x95\x5c", 0},
      {"\xb1\xb2", 1},  // half-width katakana are single bytes
      {"\x82", 0},      // a lead byte with nothing after it
      {"a\x82", 1},
      {"\x81\x81\x81", 2},
      {"\x81\x81\x81\x81", 2},
      {"\xe0\x40\xfc\x40", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.text));
    EXPECT_EQ(LastCharacterStart(row.text), row.start);
  }
}

TEST(ShiftJisTest, FolderOfPath) {
  struct Row {
    std::string path;
    std::string folder;
  };
  // The folder keeps its closing backslash and is empty when the path has none. In the xソ.exe row
  // 0x5C belongs to ソ, so the cut falls after "C:\".
  const std::vector<Row> rows = {
      {"C:\\a\\b.exe", "C:\\a\\"},
      {"C:\\b.exe", "C:\\"},
      {"C:\\a\\b\\", "C:\\a\\b\\"},
      {"\\\\server\\share\\x.exe", "\\\\server\\share\\"},
      {"b.exe", ""},
      {"", ""},
      {"\\", "\\"},
      {"C:\\\x95\x5c\\Zandrek.exe", "C:\\\x95\x5c\\"},  // folder 表
      {"C:\\x\x83\x5c.exe", "C:\\"},                    // file xソ.exe
      {"C:\\\x83\x5c\x83\x5c", "C:\\"},
      {"C:\\\x95\x5c\x95\x5c\\x", "C:\\\x95\x5c\x95\x5c\\"},
      {"\x83\\", ""},                      // ソ alone
      {"\xb1\\a", "\xb1\\"},               // ｱ is a single byte
      {"a\\\x83", "a\\"},                  // a lead byte at the end
      {"\x81\x81\\\x81\\", "\x81\x81\\"},  // the last 0x5C is a second byte
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.path));
    EXPECT_EQ(FolderOfPath(row.path), row.folder);
  }
}

}  // namespace
}  // namespace trinoke
