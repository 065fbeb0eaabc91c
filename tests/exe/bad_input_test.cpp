// Bad input of every kind through the real program: it shows what it can,
// reports what it must, stays responsive, and the next step of the day works.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "tests/exe/program_driver.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/temp_folder.h"
#include "win/base/win32.h"

namespace {

using exe_test::Day;
using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::TextOf;
using exe_test::WaitUntil;

// Prepares the sandbox for a case.
using Setup = std::function<void(const Sandbox&, const Day& today)>;

// One row of the table below. The setup runs after the sandbox exists and before the program
// starts. The message is compared byte for byte at the start, and whether it is set also decides
// what the next step must bring: the same box again, or the next day's date.
struct Case {
  const char* name;
  Setup setup;
  // The message box text the start must show, or nullptr for none.
  const char* message;
  // What Memo1 must hold after the start: its length, or -1 to leave it.
  long long memo1Length;
};

// Appends whole copies until at least the wanted size is reached, so no line or double-byte
// character is cut and the result can be longer than asked. The 31-byte diary line repeated to
// 67108864 bytes gives 2164803 copies, 67108893 bytes. The reserve covers that overshoot. The text
// must not be empty, or the loop would not end.
std::string Repeat(std::string_view text, std::size_t bytes) {
  std::string out;
  out.reserve(bytes + text.size());
  while (out.size() < bytes) out += text;
  return out;
}

// The bytes move into the returned function, so the case table owns them; the date that picks the
// file is given only when the case runs.
Setup DayFile(std::string bytes) {
  return [bytes = std::move(bytes)](const Sandbox& sandbox, const Day& today) { sandbox.WriteDayFile(today, bytes); };
}

// Stores exactly the bytes given, with no terminator added: a string value that should end in a
// zero byte must carry it in the data. The name is kept as a pointer, so it has to outlive the
// case, as a literal does.
Setup TodayValue(const char* name, DWORD type, std::string data) {
  return [=](const Sandbox&, const Day&) {
    test_support::SetTodayValue(name, type, data.data(), static_cast<DWORD>(data.size()));
  };
}

Setup SettingsFile(std::string bytes) {
  return [bytes = std::move(bytes)](const Sandbox& sandbox, const Day&) {
    test_support::WriteFileBytes(sandbox.ProgramFolder() + "Kestova.ini", bytes);
  };
}

// The seed is fixed and the standard defines this generator's output, so each run writes the same
// bytes and a failure can be repeated.
std::string RandomBytes(std::size_t count) {
  std::mt19937 random(20261220);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Puts the little-endian byte order mark first, then follows each character with a zero byte, so
// 'D' becomes 44 00. That is right for ASCII only; a double-byte character in the path would come
// out as two wrong ones.
std::string Utf16Settings(const std::string& dataPath) {
  const std::string text = "[Option]\r\nDataPath=" + dataPath + "\r\n";
  std::string bytes = "\xff\xfe";
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Shift-JIS bytes, compared as they are. The '^' and the 's' are second bytes of double-byte
// characters, not text of their own.
constexpr char kTypeError[] =
    "'FormColor' \x82\xcc\xc3\xde\xb0\xc0\x8c^\x82\xaa\x95s\x90\xb3\x82\xc5\x82\xb7.";  // ...のﾃﾞｰﾀ型が不正です.
constexpr char kDiaryLine[] = "\x93\xfa\x8b\x4c";                                       // 日記

// The buffer starts zeroed, so a box without that control gives an empty string; text beyond 1023
// bytes is cut.
std::string BoxText(HWND box) {
  char text[1024] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message box's text control
  return text;
}

// WM_NULL does nothing, but the window's thread has to take it, so an answer proves that its
// message loop runs. A hung window, or one silent for five seconds, gives false.
bool Responsive(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

TEST(BadInput, TheProgramShowsWhatItCanAndCarriesOn) {
  const std::string sixteenMegabyteLine(16u << 20, 'x');
  const std::string sixtyFourMegabytes =
      Repeat("\x93\xfa\x8b\x4c\x82\xcd\x90\xb0\x82\xea typical diary line\r\n", 64u << 20);
  // Lengths are counted in bytes as Memo1 reports them. The ten bytes with NULs inside must all
  // count. Of 1000 CRs the last line end goes and the other 999 each become CR LF, hence 999 * 2.
  // Settings cases expect 0 because they write no day file for today.
  const Case cases[] = {
      // Every line is shown; only the last line end goes.
      {"a 64 MB day file", DayFile(sixtyFourMegabytes), nullptr, static_cast<long long>(sixtyFourMegabytes.size()) - 2},
      {"one 16 MB line", DayFile(sixteenMegabyteLine), nullptr, 16 << 20},
      {"NUL bytes inside lines", DayFile(std::string("ab\0cd\r\nef\0", 10)), nullptr, 10},
      {"a Shift-JIS lead byte as the last byte", DayFile("abc\x93"), nullptr, -1},
      {"invalid double-byte pairs", DayFile("\x81\x20\xff\xfe\x85\x40\r\nnext"), nullptr, -1},
      {"only Ctrl+Z", DayFile("\x1a"), nullptr, 0},
      {"only CRs", DayFile(std::string(1000, '\r')), nullptr, 999 * 2},
      {"1 MB of random bytes", DayFile(RandomBytes(1u << 20)), nullptr, -1},
      {"a folder where the day file should be",
       [](const Sandbox& sandbox, const Day& today) { CreateDirectoryA(sandbox.DayFilePath(today).c_str(), nullptr); },
       nullptr, 0},
      {"FormColor as REG_DWORD", TodayValue("FormColor", REG_DWORD, std::string("\xff\0\0\0", 4)), kTypeError, -1},
      {"FormColor as REG_QWORD", TodayValue("FormColor", REG_QWORD, std::string(8, '\x01')), kTypeError, -1},
      {"FormColor as REG_MULTI_SZ", TodayValue("FormColor", REG_MULTI_SZ, std::string("255\0\0", 5)), kTypeError, -1},
      {"FormColor as REG_BINARY", TodayValue("FormColor", REG_BINARY, "\x01\x02"), kTypeError, -1},
      {"FormColor as REG_NONE with data", TodayValue("FormColor", REG_NONE, "\x01"), kTypeError, -1},
      {"a 1 MB string value", TodayValue("FormColor", REG_SZ, std::string(1u << 20, '7') + '\0'), nullptr, -1},
      {"a string value with a zero byte inside", TodayValue("FormColor", REG_SZ, std::string("255\0junk\0", 9)),
       nullptr, -1},
      {"Kestova.ini as a folder",
       [](const Sandbox& sandbox, const Day&) {
         const std::string ini = sandbox.ProgramFolder() + "Kestova.ini";
         // A directory cannot be created while a file has its name, so any settings file there has
         // to go first.
         DeleteFileA(ini.c_str());
         CreateDirectoryA(ini.c_str(), nullptr);
       },
       nullptr, 0},
      {"a 5000-character DataPath", SettingsFile("[Option]\r\nDataPath=C:\\" + std::string(5000, 'd') + "\\\r\n"),
       nullptr, 0},
      {"a DataPath on a drive that does not exist", SettingsFile("[Option]\r\nDataPath=Q:\\nowhere\\\r\n"), nullptr, 0},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Day today = exe_test::Today();
    // Declared before the program, so it is destroyed after it: the folder outlasts the process
    // that uses it. Each case gets a new one.
    Sandbox sandbox;
    sandbox.WriteDayFile(exe_test::YearsEarlier(today, 1), kDiaryLine);
    c.setup(sandbox, today);

    Program program(sandbox);
    if (c.message != nullptr) {
      HWND box = nullptr;
      // The box can be found before it is on screen, so the wait also asks for it to be visible
      // before its text is read.
      ASSERT_TRUE(WaitUntil([&] { return (box = program.FindMessageBox()) != nullptr && IsWindowVisible(box); }));
      EXPECT_EQ(BoxText(box), c.message);
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    const MainWindow main(program, program.ShownMainWindow());
    // For a case without a message, this is the check that the start reported nothing.
    EXPECT_EQ(program.FindMessageBox(), nullptr);
    EXPECT_TRUE(Responsive(main.window));
    if (c.memo1Length >= 0) {
      EXPECT_EQ(SendMessageA(main.memo1, WM_GETTEXTLENGTH, 0, 0), c.memo1Length);
    }

    // The next step works: the dates move on and the program still answers.
    exe_test::ClickAt(exe_test::CentreOnScreen(main.next));
    if (c.message != nullptr) {
      // The value is still bad: the same report comes with every step.
      HWND box = nullptr;
      ASSERT_TRUE(WaitUntil([&] { return (box = program.FindMessageBox()) != nullptr && IsWindowVisible(box); }));
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      // The post returns before the box has closed, so its going is waited for. The date is not
      // checked on this path.
      ASSERT_TRUE(WaitUntil([&] { return program.FindMessageBox() == nullptr; }));
    } else {
      ASSERT_TRUE(WaitUntil([&] { return TextOf(main.d1) == exe_test::DateText(exe_test::AddDays(today, 1)); }));
    }
    EXPECT_TRUE(Responsive(main.window));
    EXPECT_TRUE(program.IsRunning());
  }
}

TEST(BadInput, ASettingsFileInUtf16IsReadAsTheSystemReadsIt) {
  const Day today = exe_test::Today();
  Sandbox sandbox;
  const std::string day = sandbox.WriteDayFile(today, kDiaryLine);
  // Cuts the path before its last "data\", since DataPath names the folder that holds the data
  // folder: X\data\file becomes X\.
  const std::string dataPath = day.substr(0, day.rfind("data\\"));
  test_support::WriteFileBytes(sandbox.ProgramFolder() + "Kestova.ini", Utf16Settings(dataPath));
  Program program(sandbox);
  const MainWindow main(program, program.ShownMainWindow());
  EXPECT_EQ(TextOf(main.memo1), kDiaryLine);
}

}  // namespace
