// Thousands of refreshes leave nothing behind: no GDI or USER objects, no
// kernel handles (a day file is open only during its own fill), no memory.
#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/support/live_objects.h"
#include "tests/support/wine_detection.h"

namespace app_test {
namespace {

// Wine reports no GDI, USER or handle counts (they read 0 there) but does
// report committed memory; the heap's busy bytes are counted directly, and
// the program's holders count their live objects. On Windows every figure is
// real.
struct ResourceUse {
  DWORD gdiObjects;
  DWORD userObjects;
  DWORD handles;
  SIZE_T committedBytes;
  SIZE_T heapBytes;
  test_support::LiveObjects live;
};

ResourceUse Measure() {
  ResourceUse use{};
  HANDLE self = GetCurrentProcess();
  use.gdiObjects = GetGuiResources(self, GR_GDIOBJECTS);
  use.userObjects = GetGuiResources(self, GR_USEROBJECTS);
  GetProcessHandleCount(self, &use.handles);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(self, &memory, sizeof memory);
  use.committedBytes = memory.PagefileUsage;
  use.heapBytes = test_support::BusyHeapBytes();
  use.live = test_support::CountLiveObjects();
  return use;
}

// Only a file that no one holds open can be opened without sharing.
bool NobodyHoldsOpen(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// A thousand by default, as CI runs it; TRINOKE_SOAK_STEPS sets another
// count (the README's soak runs ten thousand).
int StepCount() {
  char text[32] = {};
  if (GetEnvironmentVariableA("TRINOKE_SOAK_STEPS", text, sizeof text) > 0) return std::atoi(text);
  return 1000;
}

class ResourceUseTest : public DiaryTest {};

TEST_F(ResourceUseTest, ThousandsOfRefreshesLeaveNothingBehind) {
  // Every row has a day file and every colour changes at every step, so each
  // refresh opens files, makes brushes and resizes labels.
  std::vector<std::string> dayFiles;
  for (const char* day : {"20240305", "20240306", "20230305", "20230306", "20220305", "20220306"})
    dayFiles.push_back(WriteDay(day, "\x93\xfa\x8b\x4c\r\n// comment\r\nline two\r\n---\r\nhidden\r\n"));
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);

  auto step = [&form](int i) {
    test_support::SetTodayString("FormColor", i % 2 ? "$FF0000" : "$00FF00");
    test_support::SetTodayString("DataBColor", i % 2 ? "$FFFF00" : "$00FFFF");
    test_support::SetTodayString("TransparentTitle", i % 2 ? "1" : "0");
    // Forward from the 5th to the 6th and back: both have their files.
    if (i % 2 == 0)
      form.SpeedButton2Click();
    else
      form.SpeedButton1Click();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  };
  // Warm up: caches of the system and the C++ runtime settle first.
  for (int i = 0; i < 50; ++i) step(i);
  const ResourceUse before = Measure();
  const DWORD start = GetTickCount();
  const int kSteps = StepCount();
  for (int i = 0; i < kSteps; ++i) step(i);
  const DWORD elapsed = GetTickCount() - start;
  const ResourceUse after = Measure();

  std::printf(
      "%d refreshes in %lu ms; GDI objects %lu -> %lu, USER objects %lu -> %lu, handles %lu -> %lu, "
      "committed %zu -> %zu KB, heap %zu -> %zu bytes\n",
      kSteps, static_cast<unsigned long>(elapsed), before.gdiObjects, after.gdiObjects, before.userObjects,
      after.userObjects, before.handles, after.handles, before.committedBytes / 1024, after.committedBytes / 1024,
      before.heapBytes, after.heapBytes);
  // The program's own count of the Windows objects it holds, kind by kind:
  // real everywhere, Wine included.
  EXPECT_EQ(after.live, before.live);
  // A leak of a few bytes a refresh would show over thousands of them; the
  // slack is for the heap's own bookkeeping.
  EXPECT_LT(after.heapBytes, before.heapBytes + 64 * 1024);
  EXPECT_LT(after.committedBytes, before.committedBytes + 1024 * 1024);
  for (const std::string& path : dayFiles) EXPECT_TRUE(NobodyHoldsOpen(path)) << path;
  EXPECT_EQ(form.Memo1->Text(), "\x93\xfa\x8b\x4c\r\nline two");

  if (test_support::RunningUnderWine())
    GTEST_SKIP() << "GDI, USER and handle counts read 0 under Wine: they are checked on Windows";
  EXPECT_LE(after.gdiObjects, before.gdiObjects);
  EXPECT_LE(after.userObjects, before.userObjects);
  EXPECT_LE(after.handles, before.handles);
}

}  // namespace
}  // namespace app_test
