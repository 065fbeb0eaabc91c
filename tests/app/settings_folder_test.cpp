// Where the settings file is looked for: next to the program when it lies
// there, else in the per-user folder below the application-data folder,
// which is created when missing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/inipath.h"
#include "app/zandrek1.h"
#include "tests/app/app_fixture.h"
#include "win/base/win32.h"

namespace app_test {
namespace {

using test_support::PathExists;
using test_support::TempFolder;
using test_support::WriteFileBytes;

// Runs the form and GetIniPath against different layouts of the program folder and the per-user
// folder, and checks which folder is chosen, what gets created and where day files are then read.
// The tests plant a settings file, a folder or a plain file first and only then create the form,
// because the lookup happens during its create event. DataPath is shared global state that the
// form's refresh sets.
bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all its bits set, so the directory bit alone would take a missing
  // path for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder must end in a backslash, since the wildcard is appended directly. A failed search
// gives an empty set.
std::set<std::string> EntriesOf(const std::string& folder) {
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.insert(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

class SettingsFolder : public ::testing::Test {
 protected:
  CleanSettings clean_;
  TempFolder data_{"trinoke-settings"};
};

TEST_F(SettingsFolder, SettingsFileNextToTheProgramKeepsEverythingThere) {
  WriteFileBytes(SettingsFileBesideProgram(), SettingsFileText(data_.Path()));
  data_.Write("data\\20240305.dat", "portable diary");
  // Taken before the first lookup, so that anything the lookup or the form adds shows as a
  // difference at the end.
  const std::set<std::string> before = EntriesOf(ApplicationDataFolder());

  EXPECT_EQ(GetIniPath(), ProgramFolder());
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();

  EXPECT_EQ(DataPath, data_.Path());
  EXPECT_EQ(form.Memo1->Text(), "portable diary");
  EXPECT_FALSE(PathExists(VellorinFolder()));
  EXPECT_EQ(EntriesOf(ApplicationDataFolder()), before);
}

TEST_F(SettingsFolder, WithoutSettingsFileThePerUserFoldersAreCreatedAndHoldTheData) {
  ASSERT_FALSE(PathExists(VellorinFolder()));

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();

  EXPECT_TRUE(IsFolder(VellorinFolder()));
  EXPECT_TRUE(IsFolder(PerUserSettingsFolder()));
  EXPECT_EQ(DataPath, PerUserSettingsFolder());
  EXPECT_EQ(GetIniPath(), PerUserSettingsFolder());

  // The default data path is where the next refresh looks for day files.
  WriteFileBytes(PerUserSettingsFolder() + "Kestova.ini", "[Other]\r\nKey=1\r\n");
  CreateDirectoryA((PerUserSettingsFolder() + "data").c_str(), nullptr);
  WriteFileBytes(PerUserSettingsFolder() + "data\\20240306.dat", "per-user diary");
  // The step goes to the 6th, whose file was just written. The settings file now present has only
  // an unrelated section, so the data path must stay the default.
  form.SpeedButton2Click();
  EXPECT_EQ(DataPath, PerUserSettingsFolder());
  EXPECT_EQ(form.Memo1->Text(), "per-user diary");
}

TEST_F(SettingsFolder, SettingsFileInThePerUserFolderIsRead) {
  // CreateDirectoryA makes one level at a time, so the parent comes first.
  CreateDirectoryA(VellorinFolder().c_str(), nullptr);
  CreateDirectoryA(PerUserSettingsFolder().c_str(), nullptr);
  WriteFileBytes(PerUserSettingsFolder() + "Kestova.ini", SettingsFileText(data_.Path()));
  data_.Write("data\\20240305.dat", "diary elsewhere");

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();

  EXPECT_EQ(DataPath, data_.Path());
  EXPECT_EQ(form.Memo1->Text(), "diary elsewhere");
}

TEST_F(SettingsFolder, FolderNamedLikeTheSettingsFileDoesNotCount) {
  // A check for mere existence would accept this folder and choose the program's folder.
  ASSERT_TRUE(CreateDirectoryA(SettingsFileBesideProgram().c_str(), nullptr));

  EXPECT_EQ(GetIniPath(), PerUserSettingsFolder());
  EXPECT_TRUE(IsFolder(PerUserSettingsFolder()));
}

TEST_F(SettingsFolder, FileInPlaceOfTheVellorinFolderGivesDefaultsAndNoError) {
  // With a file of that name in the way, neither folder level can be created; the path is still
  // returned, and the form must open with an empty diary.
  WriteFileBytes(VellorinFolder(), "not a folder");

  EXPECT_EQ(GetIniPath(), PerUserSettingsFolder());
  TZandrekform form(Today({2024, 3, 5}));
  EXPECT_NO_THROW(form.RunCreateEvent());

  EXPECT_EQ(DataPath, PerUserSettingsFolder());
  EXPECT_FALSE(IsFolder(VellorinFolder()));
  // The obstructing file must be neither replaced nor changed.
  EXPECT_EQ(test_support::ReadFileBytes(VellorinFolder()), "not a folder");
  EXPECT_EQ(form.d1->Caption(), DateCaption("2024", "03", "05"));
  EXPECT_EQ(form.Memo1->Text(), "");
}

}  // namespace
}  // namespace app_test
