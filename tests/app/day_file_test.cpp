// What a text box shows of its day file: the diary lines through the real
// file and the real edit control, whatever the file's line ends, size or
// special bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/zandrek1.h"
#include "tests/app/app_fixture.h"
#include "win/base/win32.h"

namespace app_test {
namespace {

using namespace std::string_literals;

// Writes day files byte for byte, lets a new form read them in its create event, and compares what
// the memo controls then hold. The files must be on disk before RunCreateEvent, since that call
// does the first refresh; SpeedButton2Click steps a day forward and SpeedButton1Click a day back,
// each with a refresh of its own. Besides the text, the tests check a folder in a file's place, a
// file of 2 MB, the scroll position after filling, and that reading leaves the files untouched.
class DayFile : public DiaryTest {};

TEST_F(DayFile, TextBoxShowsTheDiaryLines) {
  struct ContentCase {
    const char* name;
    // A std::string, because some cases hold NUL bytes; their literals carry the s suffix, without
    // which the text would end at the first NUL.
    std::string bytes;
    // Lines are joined by CR LF with none after the last: "one\r\n\r\n" is the lines "one" and "",
    // so it shows as "one\r\n". A line of two dashes is still text, while one that begins with
    // three ends it.
    std::string shown;  // the text box's text
  };
  // clang-format off
  const ContentCase cases[] = {
      // 日記　ソ表能ｱｲｳ / 漢字: second bytes 0x5C and 0x40, half-width kana.
      {"Shift-JIS text", "\x93\xfa\x8b\x4c\x81\x40\x83\x5c\x95\x5c\x94\x5c\xb1\xb2\xb3\r\n\x8a\xbf\x8e\x9a",
       "\x93\xfa\x8b\x4c\x81\x40\x83\x5c\x95\x5c\x94\x5c\xb1\xb2\xb3\r\n\x8a\xbf\x8e\x9a"},
      {"CR LF lines", "one\r\ntwo\r\nthree", "one\r\ntwo\r\nthree"},
      {"CR LF at the end adds no line", "one\r\ntwo\r\n", "one\r\ntwo"},
      {"CR LF twice at the end adds one empty line", "one\r\n\r\n", "one\r\n"},
      {"CR-only lines", "one\rtwo\rthree\r", "one\r\ntwo\r\nthree"},
      {"LF-only file is one line", "one\ntwo\n---\nthree\n", "one\ntwo\n---\nthree\n"},
      {"LF-only file beginning with a comment", "//one\ntwo\n", ""},
      {"three dashes end the text", "before\r\n--\r\n---- rest\r\nafter", "before\r\n--"},
      {"empty lines before the end are shown", "a\r\n\r\n\r\n---\r\nb", "a\r\n\r\n"},
      {"first line ends the text", "---\r\ntext", ""},
      {"comment lines are skipped", "//comment\r\nshown\r\n //kept\r\n//again", "shown\r\n //kept"},
      {"Ctrl+Z ends the text", "a\r\nb\x1a" "c\r\nd", "a\r\nb"},
      {"NUL shows as a blank", "a\0b\r\n\0\r\nc"s, "a b\r\n \r\nc"},
      {"empty file", "", ""},
      // 日記 / 晴れ saved by another editor.
      {"UTF-8 without a mark", "\xe6\x97\xa5\xe8\xa8\x98\r\n//\xe6\x99\xb4\r\n\xe6\x99\xb4\xe3\x82\x8c\r\n---\r\nx",
       "\x93\xfa\x8b\x4c\r\n\x90\xb0\x82\xea"},
      {"UTF-16 with its mark", "\xff\xfe\xe5\x65\x18\x8a\r\0\n\0\x74\x66\x8c\x30"s, "\x93\xfa\x8b\x4c\r\n\x90\xb0\x82\xea"},
      {"UTF-8 mark and the end mark", "\xef\xbb\xbf---\r\n\xe6\x97\xa5", ""},
  };
  // clang-format on
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDay("20240305", c.bytes);
    // The same bytes go to two rows, so the second box is checked to read its file just as the
    // first does.
    WriteDay("20230305", c.bytes);
    TZandrekform form(Today({2024, 3, 5}));
    form.RunCreateEvent();
    EXPECT_EQ(form.Memo1->Text(), c.shown);
    EXPECT_EQ(form.Memo2->Text(), c.shown);
  }
}

TEST_F(DayFile, FolderNamedLikeADayFileIsNoFile) {
  // CreateDirectoryA makes only the last part of a path, so the parent folder comes first.
  ASSERT_TRUE(CreateDirectoryA((DataFolder() + "data").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(DayPath("20230305").c_str(), nullptr));
  WriteDay("20240305", "row one");
  WriteDay("20220305", "row three");

  TZandrekform form(Today({2024, 3, 5}));
  EXPECT_NO_THROW(form.RunCreateEvent());

  EXPECT_EQ(form.Memo1->Text(), "row one");
  EXPECT_EQ(form.Memo2->Text(), "");
  // Row three is filled, so the refresh passed over the folder and did not stop at row two.
  EXPECT_EQ(form.Memo3->Text(), "row three");
}

TEST_F(DayFile, LargeFileIsShownWhole) {
  // About 2 MB, far past the 32 KB an edit control takes by default.
  std::string file;
  std::string shown;
  // Each line takes 62 bytes with its CR LF, so the loop ends after 33826 lines, at 2097212 bytes;
  // shown is 2 bytes shorter, having no line end after its last line.
  for (int line = 0; file.size() < 2 * 1024 * 1024; ++line) {
    std::string text = "line " + std::to_string(line) + " ";
    // Pads each line to 60 characters; the number is short enough that nothing is cut off.
    text.resize(60, 'x');
    if (line > 0) shown += "\r\n";
    shown += text;
    file += text + "\r\n";
  }
  file += "---\r\nnot shown\r\n";
  WriteDay("20240305", file);

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();

  const std::string text = form.Memo1->Text();
  ASSERT_EQ(text.size(), shown.size());
  // Compared as a bool, so a mismatch does not print two texts of 2 MB.
  EXPECT_TRUE(text == shown);
}

TEST_F(DayFile, TextBoxShowsItsFirstLineAfterFilling) {
  std::string longDiary;
  // All six days are long, so the boxes can scroll both before and after the step.
  for (int line = 1; line <= 300; ++line) longDiary += "line " + std::to_string(line) + "\r\n";
  for (const char* stem : {"20240305", "20230305", "20220305", "20240306", "20230306", "20220306"})
    WriteDay(stem, longDiary);

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);

  auto expectAtStart = [&form](const char* when) {
    for (const RowControls& row : Rows(form)) {
      SCOPED_TRACE(std::string(when) + ", " + row.memo->Name());
      // Both start at 1, so a message that fills in nothing fails the checks for 0.
      DWORD start = 1;
      DWORD end = 1;
      SendMessageA(row.memo->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, 0u);
      EXPECT_EQ(end, 0u);
      EXPECT_EQ(SendMessageA(row.memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    }
  };
  expectAtStart("after the first refresh");

  // The reader scrolls every box to its end; the next day starts at the top.
  for (const RowControls& row : Rows(form)) {
    const auto length = static_cast<WPARAM>(GetWindowTextLengthA(row.memo->Handle()));
    SendMessageA(row.memo->Handle(), EM_SETSEL, length, static_cast<LPARAM>(length));
    // EM_SETSEL moves the caret without scrolling to it; this message brings it into view.
    SendMessageA(row.memo->Handle(), EM_SCROLLCARET, 0, 0);
    // Without a box that has really scrolled, the check after the step would prove nothing.
    ASSERT_GT(SendMessageA(row.memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  }
  form.SpeedButton2Click();
  expectAtStart("after a step");
}

TEST_F(DayFile, DayFilesAreNeverWritten) {
  struct Stamp {
    std::string bytes;
    // The write time catches a file rewritten with the same bytes, which the content alone would
    // not show.
    FILETIME written;
  };
  auto stampOf = [](const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return Stamp{test_support::ReadFileBytes(path), data.ftLastWriteTime};
  };
  // clang-format off
  const std::vector<std::string> files = {
      WriteDay("20240305", "a\r\nb\r\n---\r\nc"), WriteDay("20230305", "a\rb\x1a" "c"),
      WriteDay("20220305", "//x\r\ny\r\n"),     WriteDay("20240304", "a\nb"),
      WriteDay("20230304", ""),                   SettingsFileBesideProgram(),
  };
  // clang-format on
  std::vector<Stamp> before;
  // Taken before the form exists, so anything it does from its making onward would show.
  for (const std::string& file : files) before.push_back(stampOf(file));

  {
    // The form lives in its own block, so its destruction is over before the files are compared.
    TZandrekform form(Today({2024, 3, 5}));
    form.RunCreateEvent();
    // Back to 4 March and forward to 5 March, so files of both days are read.
    form.SpeedButton1Click();
    form.SpeedButton2Click();
  }

  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const Stamp after = stampOf(files[i]);
    EXPECT_EQ(after.bytes, before[i].bytes);
    EXPECT_EQ(CompareFileTime(&after.written, &before[i].written), 0);
  }
}

}  // namespace
}  // namespace app_test
