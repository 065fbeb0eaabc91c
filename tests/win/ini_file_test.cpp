// TIniFile over the system's profile-string service and real files.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"
#include "win/base/win32.h"
#include "win/system/ini_file.h"

namespace {

using test_support::TempFolder;

// Sections and keys match in any case, and blanks around a value are dropped. A key that is
// present but has nothing after its equals sign gives an empty string, while a missing key or
// section gives the fallback.
TEST(IniFile, ReadsAValueOrTheFallback) {
  TempFolder folder("trinoke-ini");
  const std::string file = folder.Write("Kestova.ini",
                                        "[Other]\r\nDataPath=C:\\Other\\\r\n"
                                        "[Option]\r\nDataPath=C:\\Diary\\\r\nEmpty=\r\n"
                                        // 日記表\ : the second byte of 表 is "\".
                                        "Japanese=C:\\\x93\xfa\x8b\x4c\x95\x5c\\\r\n"
                                        "Spaced =  C:\\Spaced\\  \r\n");
  const win::TIniFile ini(file);
  struct ValueCase {
    const char* section;
    const char* key;
    std::string expected;
  };
  const ValueCase cases[] = {
      {"Option", "DataPath", "C:\\Diary\\"},
      {"option", "datapath", "C:\\Diary\\"},
      {"Option", "Empty", ""},
      {"Option", "Japanese", "C:\\\x93\xfa\x8b\x4c\x95\x5c\\"},
      {"Option", "Spaced", "C:\\Spaced\\"},
      {"Option", "Absent", "fallback"},
      {"Absent", "DataPath", "fallback"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "fallback"), c.expected);
  }
  // A file that does not exist is no error either: the read ends in the fallback.
  EXPECT_EQ(win::TIniFile(folder.Path() + "Absent.ini").ReadString("Option", "DataPath", "fallback"), "fallback");
}

TEST(IniFile, LongValueIsCutAt1023Characters) {
  TempFolder folder("trinoke-ini");
  std::string value;
  // The letters run through the alphabet over and over, so text that was shifted or had a piece
  // left out would not equal the expected prefix.
  for (int i = 0; value.size() < 1500; ++i) value += static_cast<char>('a' + i % 26);
  const std::string file = folder.Write("Kestova.ini", "[Option]\r\nDataPath=" + value + "\r\n");
  EXPECT_EQ(win::TIniFile(file).ReadString("Option", "DataPath", ""), value.substr(0, 1023));

  const std::string fits = value.substr(0, 1023);
  // The boundary itself: a value of exactly 1023 characters comes back whole.
  const std::string exact = folder.Write("Exact.ini", "[Option]\r\nDataPath=" + fits + "\r\n");
  EXPECT_EQ(win::TIniFile(exact).ReadString("Option", "DataPath", ""), fits);
}

TEST(IniFile, ReadingLeavesTheFileAsItWas) {
  TempFolder folder("trinoke-ini");
  const std::string text = "; comment\r\n[Option]\r\nDataPath=C:\\Diary\\\r\n";
  const std::string file = folder.Write("Kestova.ini", text);
  WIN32_FILE_ATTRIBUTE_DATA before{};
  GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &before);

  const win::TIniFile ini(file);
  // One read finds its value, one lacks the key and one lacks the section.
  ini.ReadString("Option", "DataPath", "");
  ini.ReadString("Option", "Absent", "fallback");
  ini.ReadString("Absent", "Absent", "fallback");

  WIN32_FILE_ATTRIBUTE_DATA after{};
  GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &after);
  // The bytes alone would not show a rewrite with the same contents, so the time of the last write
  // is compared as well.
  EXPECT_EQ(test_support::ReadFileBytes(file), text);
  EXPECT_EQ(CompareFileTime(&after.ftLastWriteTime, &before.ftLastWriteTime), 0);
}

}  // namespace
