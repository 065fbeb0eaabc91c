// The one holder of Windows objects and the scope objects of paired calls:
// every way out gives back what was taken, and a fault made on purpose looks
// to the code like the system's own failure.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/exceptions.h"
#include "core/texts.h"
#include "win/base/color.h"
#include "win/base/fault_injection.h"
#include "win/base/handle.h"
#include "win/base/scoped_calls.h"
#include "win/base/win32.h"
#include "win/controls/application.h"
#include "win/controls/control.h"
#include "win/controls/form.h"

#include <objbase.h>

namespace {

namespace texts = trinoke::texts;
using win::HandleKind;
using win::LiveHandles;

// Faults armed by a test never outlive it.
class HandleTest : public ::testing::Test {
 protected:
  ~HandleTest() override {
    for (auto point : {win::FaultPoint::GdiObject, win::FaultPoint::Window}) win::faults::Arm(point, 0);
  }
};

TEST_F(HandleTest, GivesItsObjectBackOnceWhereverItGoes) {
  const long before = LiveHandles(HandleKind::GdiObject);
  HBRUSH raw = nullptr;
  {
    win::OwnedBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
    ASSERT_TRUE(brush);
    raw = brush.Get();
    EXPECT_EQ(LiveHandles(HandleKind::GdiObject), before + 1);

    win::OwnedBrush moved(std::move(brush));
    EXPECT_FALSE(brush);
    EXPECT_EQ(moved.Get(), raw);
    win::OwnedBrush assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Get(), raw);
    EXPECT_EQ(LiveHandles(HandleKind::GdiObject), before + 1);
    EXPECT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_BRUSH));
  }
  EXPECT_EQ(LiveHandles(HandleKind::GdiObject), before);
  EXPECT_EQ(GetObjectType(raw), 0u) << "the brush is still there";

  // Assigning over a holder gives its old object back first.
  win::OwnedBrush first(CreateSolidBrush(RGB(4, 5, 6)));
  HBRUSH firstRaw = first.Get();
  first = win::OwnedBrush(CreateSolidBrush(RGB(7, 8, 9)));
  EXPECT_EQ(GetObjectType(firstRaw), 0u);
  EXPECT_EQ(LiveHandles(HandleKind::GdiObject), before + 1);
  EXPECT_TRUE(first.Close());
  EXPECT_FALSE(first);
  EXPECT_EQ(LiveHandles(HandleKind::GdiObject), before);
}

TEST_F(HandleTest, OwnsWhatACallHandsOutThroughAPointer) {
  const long before = LiveHandles(HandleKind::RegistryKey);
  {
    win::OwnedKey key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    EXPECT_TRUE(key);
    EXPECT_EQ(LiveHandles(HandleKind::RegistryKey), before + 1);
    // A call that fails leaves the holder empty and counts nothing.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\no such key of trinoke", 0, KEY_READ, key.Out()),
              ERROR_SUCCESS);
    EXPECT_FALSE(key);
    EXPECT_EQ(LiveHandles(HandleKind::RegistryKey), before);
  }
  {
    win::OwnedFile file(
        CreateFileA("C:\\no such folder of trinoke\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(file) << "a file that cannot be opened is INVALID_HANDLE_VALUE, not null";
  }
  EXPECT_EQ(LiveHandles(HandleKind::File), 0);
}

// Release hands the object over (the clipboard takes its data that way):
// the holder forgets it, counts it no more and does not give it back, while
// a holder that goes without Release gives its object back.
TEST_F(HandleTest, ReleaseHandsTheObjectOverAndTheHolderForgetsIt) {
  const auto check = [](const char* name, HandleKind kind, auto make, auto alive, auto giveBack) {
    SCOPED_TRACE(name);
    const long before = LiveHandles(kind);
    decltype(make()) kept = make();
    auto keptRaw = kept.Get();
    decltype(make()) handed = make();
    ASSERT_TRUE(kept && handed);
    EXPECT_EQ(LiveHandles(kind), before + 2);
    const auto raw = handed.Release();
    EXPECT_FALSE(handed);
    EXPECT_EQ(handed.Release(), decltype(raw){}) << "an empty holder has nothing to hand over";
    EXPECT_EQ(LiveHandles(kind), before + 1);
    kept.Reset();
    handed = decltype(make())();
    EXPECT_FALSE(alive(keptRaw)) << "the holder did not give its object back";
    EXPECT_TRUE(alive(raw)) << "the holder gave back what it had handed over";
    EXPECT_EQ(LiveHandles(kind), before);
    EXPECT_TRUE(giveBack(raw));
  };
  check(
      "clipboard memory", HandleKind::GlobalMemory,
      [] { return win::OwnedGlobalMemory(GlobalAlloc(GMEM_MOVEABLE, 16)); },
      [](HGLOBAL memory) {
        if (GlobalLock(memory) == nullptr) return false;
        GlobalUnlock(memory);
        return true;
      },
      [](HGLOBAL memory) { return GlobalFree(memory) == nullptr; });
  check(
      "menu", HandleKind::Menu, [] { return win::OwnedMenu(CreatePopupMenu()); },
      [](HMENU menu) { return IsMenu(menu) != FALSE; }, [](HMENU menu) { return DestroyMenu(menu) != FALSE; });
}

// A file holder has one empty value, INVALID_HANDLE_VALUE: a null handle,
// given to it or left in it by a call, is no file either, so it is neither
// counted nor closed.
TEST_F(HandleTest, AFileHolderTakesANullHandleForNoFile) {
  const long before = LiveHandles(HandleKind::File);
  for (const HANDLE none : {INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
    SCOPED_TRACE(none == nullptr ? "null" : "INVALID_HANDLE_VALUE");
    win::OwnedFile given(none);
    EXPECT_FALSE(given);
    EXPECT_EQ(given.Get(), INVALID_HANDLE_VALUE);
    win::OwnedFile left;
    const auto leave = [none](HANDLE* out) {
      *out = none;
      return true;
    };
    ASSERT_TRUE(leave(left.Out()));
    EXPECT_FALSE(left);
    EXPECT_EQ(left.Get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(LiveHandles(HandleKind::File), before);
    SetLastError(ERROR_SUCCESS);
    EXPECT_TRUE(given.Close());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "CloseHandle was called on no file";
  }
  EXPECT_EQ(LiveHandles(HandleKind::File), before);
}

TEST_F(HandleTest, AnArmedFaultLooksLikeTheSystemsOwnFailure) {
  const long before = LiveHandles(HandleKind::GdiObject);
  win::faults::Arm(win::FaultPoint::GdiObject, 2);
  win::OwnedBrush first(CreateSolidBrush(RGB(1, 1, 1)));
  win::OwnedBrush second(CreateSolidBrush(RGB(2, 2, 2)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  win::OwnedBrush third(CreateSolidBrush(RGB(3, 3, 3)));
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(third) << "a fault strikes once";
  EXPECT_TRUE(win::faults::Struck());
  EXPECT_EQ(LiveHandles(HandleKind::GdiObject), before + 2);
}

TEST_F(HandleTest, ABrushThatCannotBeMadeStillPaintsItsColour) {
  HDC screen = GetDC(nullptr);
  win::OwnedMemoryDc dc(CreateCompatibleDC(screen));
  win::OwnedBitmap bitmap(CreateCompatibleBitmap(screen, 8, 8));
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(dc && bitmap);
  const win::SelectedObject selected(dc.Get(), bitmap.Get());
  const long before = LiveHandles(HandleKind::GdiObject);

  win::SolidBrush brush;
  win::faults::Arm(win::FaultPoint::GdiObject, 1);
  const RECT area{0, 0, 8, 8};
  FillRect(dc.Get(), &area, brush.Get(0x0000FF, dc.Get()));
  EXPECT_TRUE(win::faults::Struck());
  EXPECT_EQ(GetPixel(dc.Get(), 3, 3), RGB(255, 0, 0));
  EXPECT_EQ(LiveHandles(HandleKind::GdiObject), before);
  // The next time the brush is made after all.
  FillRect(dc.Get(), &area, brush.Get(0x00FF00, dc.Get()));
  EXPECT_EQ(GetPixel(dc.Get(), 3, 3), RGB(0, 255, 0));
  EXPECT_EQ(LiveHandles(HandleKind::GdiObject), before + 1);
}

// A form with a control of each kind, each with a font of its own.
const win::FontSpec kOwnFont{texts::kTitleFontFace, SHIFTJIS_CHARSET, 13, trinoke::clGreen};
// clang-format off
const std::array<win::ControlDefinition, 4> kControls{{
  {win::ControlKind::Label,       "Label1",  10, 10,  40, 13, "label",  &kOwnFont, {}, -1},
  {win::ControlKind::SpeedButton, "Tool1",   10, 30,  25, 25, "tool",   &kOwnFont, {}, -1},
  {win::ControlKind::Memo,        "Memo1",   10, 60, 200, 60, "memo",   &kOwnFont, {},  0},
  {win::ControlKind::Button,      "Button1", 10, 130, 80, 25, "button", &kOwnFont, {},  1},
}};
const win::FormDefinition kDefinition{
    "Handle test", 0, 0, 300, 200,
    win::FontSpec{texts::kWindowFontFace, SHIFTJIS_CHARSET, 12, trinoke::clWindowText},
    trinoke::clBtnFace, 0, kControls,
};
// clang-format on

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

int ThreadWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

TEST_F(HandleTest, AFormWhoseWindowOrFontCannotBeMadeRaisesAndLeavesNothing) {
  long windowCalls = 0;
  long gdiCalls = 0;
  {
    const long windowsAtStart = win::faults::Calls(win::FaultPoint::Window);
    const long gdiAtStart = win::faults::Calls(win::FaultPoint::GdiObject);
    win::TForm form(kDefinition);
    windowCalls = win::faults::Calls(win::FaultPoint::Window) - windowsAtStart;
    gdiCalls = win::faults::Calls(win::FaultPoint::GdiObject) - gdiAtStart;
  }
  // Counted after a first form: the system may keep windows of its own
  // for the thread from then on.
  const int windowsBefore = ThreadWindows();
  const long gdiBefore = LiveHandles(HandleKind::GdiObject);
  // The form and each control make a window; the form and each control
  // make a font, and the text box the DC it measures its text with.
  ASSERT_EQ(windowCalls, 5);
  ASSERT_EQ(gdiCalls, 6);
  struct Sweep {
    win::FaultPoint point;
    long calls;
    const char* message;
  };
  for (const Sweep& sweep : {Sweep{win::FaultPoint::Window, windowCalls, texts::kWindowNotCreated},
                             Sweep{win::FaultPoint::GdiObject, gdiCalls, texts::kFontNotMade}}) {
    for (long nth = 1; nth <= sweep.calls; ++nth) {
      SCOPED_TRACE(std::string(sweep.message) + ", call " + std::to_string(nth));
      win::faults::Arm(sweep.point, nth);
      try {
        win::TForm form(kDefinition);
        ADD_FAILURE() << "no error";
      } catch (const trinoke::Exception& error) {
        // A text box without its measuring DC is a window that was not made.
        if (error.Message() != texts::kWindowNotCreated) {
          EXPECT_EQ(error.Message(), sweep.message);
        }
      }
      EXPECT_TRUE(win::faults::Struck());
      EXPECT_EQ(ThreadWindows(), windowsBefore);
      EXPECT_EQ(LiveHandles(HandleKind::GdiObject), gdiBefore);
    }
  }
}

TEST_F(HandleTest, AControlTheDefinitionLacksIsAnError) {
  win::TForm form(kDefinition);
  try {
    form.Component<win::TControl>("Memo2");
    ADD_FAILURE() << "no error";
  } catch (const trinoke::Exception& error) {
    EXPECT_EQ(error.Message(), texts::kMissingControl);
  }
}

// A window whose painting fails, before or after it has begun to paint.
class FailingPaint : public win::Window {
 public:
  explicit FailingPaint(bool afterBeginPaint) : afterBeginPaint_(afterBeginPaint) {
    RegisterOwnClass("TrinokeFailingPaint", 0, nullptr, nullptr);
    CreateOwnClassWindow("TrinokeFailingPaint", 0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, "");
  }
  int paints = 0;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return Window::HandleMessage(message, wParam, lParam);
    ++paints;
    if (!afterBeginPaint_) throw std::runtime_error("before");
    const win::PaintScope paint(Handle());
    throw std::runtime_error("after");
  }

 private:
  bool afterBeginPaint_;
};

TEST_F(HandleTest, APaintThatFailsIsReportedOnceAndNotAskedForAgain) {
  for (const bool afterBeginPaint : {false, true}) {
    SCOPED_TRACE(afterBeginPaint ? "after BeginPaint" : "before BeginPaint");
    std::vector<std::string> boxes;
    win::Application.OnException = [&boxes](const std::string& text) { boxes.push_back(text); };
    {
      FailingPaint window(afterBeginPaint);
      UpdateWindow(window.Handle());
      // A paint left invalid would come back at once: a bounded pump shows
      // that without hanging.
      MSG message;
      for (int i = 0; i < 50 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&message);
      EXPECT_EQ(window.paints, 1);
      RECT invalid{};
      EXPECT_FALSE(GetUpdateRect(window.Handle(), &invalid, FALSE));
      // A new request to paint is a new paint, which may fail again.
      InvalidateRect(window.Handle(), nullptr, FALSE);
      UpdateWindow(window.Handle());
      EXPECT_EQ(window.paints, 2);
    }
    win::Application.OnException = nullptr;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], afterBeginPaint ? "after." : "before.");
  }
}

TEST_F(HandleTest, TheClipboardIsClosedOnEveryWayOut) {
  const win::TForm form(kDefinition);
  try {
    const win::ClipboardScope clipboard(form.Handle());
    ASSERT_TRUE(clipboard.IsOpen());
    EXPECT_EQ(GetOpenClipboardWindow(), form.Handle());
    throw std::runtime_error("copying failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
}

TEST_F(HandleTest, ComIsEndedForTheThreadWithItsScope) {
  // A thread of its own, which nothing else has initialised COM for.
  HRESULT inside = E_FAIL;
  HRESULT afterwards = E_FAIL;
  std::thread([&] {
    {
      const win::ComScope com;
      EXPECT_TRUE(com.Usable());
      inside = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      if (SUCCEEDED(inside)) CoUninitialize();
    }
    afterwards = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(afterwards)) CoUninitialize();
  }).join();
  EXPECT_EQ(inside, S_FALSE) << "COM was not initialised inside the scope";
  EXPECT_EQ(afterwards, S_OK) << "COM was left initialised after the scope";
}

}  // namespace
