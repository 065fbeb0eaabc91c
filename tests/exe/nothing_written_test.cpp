// A whole session of use, errors included, changes nothing on disk or in the
// registry: the diary, the settings file and the program stay as they were,
// and the registry holds only the family key the program may create.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/exe/program_driver.h"
#include "tests/support/registry_fixture.h"
#include "win/base/win32.h"

namespace {

using exe_test::Day;
using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::TextOf;
using exe_test::WaitUntil;

// Every key and value below the key, as a text that compares whole.
void ExportKey(HKEY parent, const std::string& path, std::string& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  out += "[" + path + "]\n";
  for (DWORD index = 0;; ++index) {
    char name[16384];
    DWORD nameLength = sizeof name;
    DWORD type = 0;
    BYTE data[65536];
    DWORD dataLength = sizeof data;
    if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS) break;
    out += std::string(name, nameLength) + " " + std::to_string(type) + " " +
           std::string(reinterpret_cast<char*>(data), dataLength) + "\n";
  }
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD nameLength = sizeof name;
    if (RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    ExportKey(parent, path + "\\" + std::string(name, nameLength), out);
  }
  RegCloseKey(key);
}

std::string ExportVellorin() {
  std::string out;
  ExportKey(HKEY_CURRENT_USER, "Software\\Vellorin", out);
  return out;
}

std::string AppDataVellorin() {
  char folder[MAX_PATH] = {};
  GetEnvironmentVariableA("APPDATA", folder, MAX_PATH);
  return std::string(folder) + "\\Vellorin";
}

struct Closing {
  const char* name;
  std::function<void(const MainWindow&)> close;
};

TEST(NothingWritten, ASessionOfStepsErrorsAndClosingChangesNothing) {
  const Closing closings[] = {
      {"the close button clicked",
       [](const MainWindow& main) { exe_test::ClickAt(exe_test::CentreOnScreen(main.close)); }},
      {"Alt+C", [](const MainWindow&) { exe_test::PressKey('C', exe_test::kAlt); }},
      {"Esc on the close button",
       [](const MainWindow&) {
         for (int i = 0; i < 3; ++i) exe_test::PressKey(VK_TAB);  // from Memo1 to the button
         exe_test::PressKey(VK_ESCAPE);
       }},
      {"the window's own close command",
       [](const MainWindow& main) { PostMessageA(main.window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Closing& closing : closings) {
    SCOPED_TRACE(closing.name);
    const Day today = exe_test::Today();
    Sandbox sandbox;
    for (int offset = -30; offset <= 30; ++offset)
      for (int years = 0; years < 3; ++years)
        sandbox.WriteDayFile(exe_test::YearsEarlier(exe_test::AddDays(today, offset), years),
                             "\x93\xfa\x8b\x4c\r\n// note\r\n---\r\nafter\r\n");
    // The family key exists with settings of the user's own: the program
    // must leave them exactly as they are.
    test_support::SetTodayString("FormColor", "$C0FFC0");
    test_support::SetTodayString("WallFile", "C:\\nowhere.bmp");
    const std::string registryBefore = ExportVellorin();
    const auto filesBefore = exe_test::SnapshotFolder(sandbox.Root());
    test_support::RemoveTree(AppDataVellorin());

    Program program(sandbox);
    const MainWindow main(program, program.ShownMainWindow());
    program.Activate();
    Day shown = today;
    for (int step = 0; step < 50; ++step) {
      const bool forward = (step / 5) % 2 == 0;
      // Every tenth step meets a value of the wrong type: the box comes,
      // and the session goes on after it.
      const bool badValue = step % 10 == 7;
      if (badValue) test_support::SetTodayValue("DateFColor", REG_DWORD, "\x01\0\0\0", 4);
      exe_test::ClickAt(exe_test::CentreOnScreen(forward ? main.next : main.previous));
      shown = exe_test::AddDays(shown, forward ? 1 : -1);
      if (badValue) {
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = program.FindMessageBox()) != nullptr && IsWindowVisible(box); }));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return program.FindMessageBox() == nullptr; }));
        HKEY todayKey = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, test_support::kTodayKey, 0, KEY_SET_VALUE, &todayKey),
                  ERROR_SUCCESS);
        RegDeleteValueA(todayKey, "DateFColor");
        RegCloseKey(todayKey);
        program.Activate();
      } else {
        ASSERT_TRUE(WaitUntil([&] { return TextOf(main.d1) == exe_test::DateText(shown); })) << "step " << step;
      }
    }
    closing.close(main);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);

    EXPECT_EQ(exe_test::SnapshotFolder(sandbox.Root()), filesBefore);
    EXPECT_EQ(ExportVellorin(), registryBefore);
    EXPECT_FALSE(test_support::PathExists(AppDataVellorin()));
  }
}

}  // namespace
