// The data path of the settings file: a plain prefix of every day file name,
// read afresh at each refresh.
#include <gtest/gtest.h>

#include <string>

#include "app/zandrek1.h"
#include "tests/app/app_fixture.h"
#include "win/base/win32.h"

namespace app_test {
namespace {

using test_support::TempFolder;

// Makes a folder the current one for a while.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) {
    GetCurrentDirectoryA(MAX_PATH, saved_);
    changed_ = SetCurrentDirectoryA(folder.c_str()) != FALSE;
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  ~CurrentFolder() { SetCurrentDirectoryA(saved_); }
  bool Changed() const { return changed_; }

 private:
  char saved_[MAX_PATH + 1] = {};
  bool changed_ = false;
};

class DataPathTest : public DiaryTest {};

TEST_F(DataPathTest, AbsentEntryMeansTheSettingsFolder) {
  struct AbsentCase {
    const char* name;
    const char* settings;
  };
  const AbsentCase cases[] = {
      {"empty file", ""},
      {"no Option section", "[Other]\r\nDataPath=C:\\Elsewhere\\\r\n"},
      {"no DataPath key", "[Option]\r\nDataPathX=C:\\Elsewhere\\\r\n"},
  };
  // The settings file lies next to the program, so that is the settings
  // folder, and the day files lie in its "data" folder.
  const std::string dayFile = ProgramFolder() + "data\\20240305.dat";
  CreateDirectoryA((ProgramFolder() + "data").c_str(), nullptr);
  test_support::WriteFileBytes(dayFile, "beside the program");
  for (const AbsentCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettingsFile(c.settings);
    TZandrekform form(Today({2024, 3, 5}));
    form.RunCreateEvent();
    EXPECT_EQ(DataPath, ProgramFolder());
    EXPECT_EQ(form.Memo1->Text(), "beside the program");
  }
}

TEST_F(DataPathTest, IsJoinedToTheDayFileNameWithoutSeparator) {
  // "...\Diary" without its "\" puts the day files in "...\Diarydata\".
  const std::string diary = DataFolder() + "Diary";
  WriteSettingsFile(SettingsFileText(diary));
  WriteDay("20240305", "not this one");
  const std::string joined = DataFolder() + "Diarydata\\20240305.dat";
  CreateDirectoryA((DataFolder() + "Diarydata").c_str(), nullptr);
  test_support::WriteFileBytes(joined, "plainly joined");
  CreateDirectoryA(diary.c_str(), nullptr);
  CreateDirectoryA((diary + "\\data").c_str(), nullptr);
  test_support::WriteFileBytes(diary + "\\data\\20240305.dat", "with a separator");

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();

  EXPECT_EQ(DataPath, diary);
  EXPECT_EQ(form.Memo1->Text(), "plainly joined");
}

TEST_F(DataPathTest, EmptyValueLooksInTheCurrentFolder) {
  WriteSettingsFile(SettingsFileText(""));
  WriteDay("20240305", "relative to the current folder");

  // A decoy next to the program: the empty path is relative to the current
  // folder, not to the program's.
  CreateDirectoryA((ProgramFolder() + "data").c_str(), nullptr);
  test_support::WriteFileBytes(ProgramFolder() + "data\\20240305.dat", "beside the program");

  CurrentFolder current(DataFolder());
  ASSERT_TRUE(current.Changed());
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();

  EXPECT_EQ(DataPath, "");
  EXPECT_EQ(form.Memo1->Text(), "relative to the current folder");
}

TEST_F(DataPathTest, LongValueIsCutAt1023Characters) {
  std::string value = DataFolder();
  while (value.size() < 1100) value += "abcdefghij";
  WriteSettingsFile(SettingsFileText(value));

  TZandrekform form(Today({2024, 3, 5}));
  EXPECT_NO_THROW(form.RunCreateEvent());

  EXPECT_EQ(DataPath, value.substr(0, 1023));
  EXPECT_EQ(form.Memo1->Text(), "");
}

TEST_F(DataPathTest, ShiftJisFolderNameIsUsedAsItStands) {
  // 日記表\ : the second byte of 表 is "\" (0x5C).
  const std::string folder = DataFolder() + "\x93\xfa\x8b\x4c\x95\x5c\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((folder + "data").c_str(), nullptr));
  test_support::WriteFileBytes(folder + "data\\20240305.dat", "in a Japanese folder");
  WriteSettingsFile(SettingsFileText(folder));

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();

  EXPECT_EQ(DataPath, folder);
  EXPECT_EQ(form.Memo1->Text(), "in a Japanese folder");
}

TEST_F(DataPathTest, ChangedValueTakesEffectAtTheNextStep) {
  TempFolder other("trinoke-other");
  WriteDay("20240305", "first folder, day 5");
  WriteDay("20240306", "first folder, day 6");
  other.Write("data\\20240305.dat", "second folder, day 5");
  other.Write("data\\20240306.dat", "second folder, day 6");

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  EXPECT_EQ(form.Memo1->Text(), "first folder, day 5");

  WriteSettingsFile(SettingsFileText(other.Path()));
  EXPECT_EQ(form.Memo1->Text(), "first folder, day 5");
  EXPECT_EQ(DataPath, DataFolder());
  form.SpeedButton2Click();
  EXPECT_EQ(DataPath, other.Path());
  EXPECT_EQ(form.Memo1->Text(), "second folder, day 6");
}

}  // namespace
}  // namespace app_test
