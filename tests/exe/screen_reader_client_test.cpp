// The running program as a real UI Automation client (CUIAutomation) in
// another process reads it, as a screen reader does: each box found from its
// window with its name, control type, automation id, keyboard focus and
// place on the screen, every call of its provider on the windows' thread,
// one selection event for a caret move and one text event for a step to
// another day, and the text pattern where the client has one. A system
// without a working cross-process client (Wine 8) skips with the reason.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/texts.h"
#include "tests/exe/program_driver.h"
#include "tests/support/automation_client.h"
#include "tests/support/ui_automation.h"
#include "win/base/win32.h"
#include "win/uia/call_threads.h"

namespace {

namespace client = test_support::client;
namespace texts = trinoke::texts;
namespace uia = win::uia;
using exe_test::Day;
using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::WaitUntil;

template <typename Interface>
using Com = win::ComPtr<Interface>;

long ProviderCalls(HWND box, bool elsewhere) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(box, WM_GETOBJECT, elsewhere ? 1 : 0, static_cast<LPARAM>(uia::kProviderCallsObjectId),
                           SMTO_ABORTIFHUNG, 5000, &answer))
    return -1;
  return static_cast<long>(answer);
}

std::wstring StringOf(BSTR text) {
  std::wstring result = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return result;
}

// Counts the events the client delivers, on whichever thread it delivers
// them.
class EventCounter final : public client::EventHandler {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, uia::kIUnknown) && !IsEqualGUID(iid, client::kIUIAutomationEventHandler))
      return E_NOINTERFACE;
    *object = static_cast<client::EventHandler*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references_); }
  HRESULT STDMETHODCALLTYPE HandleAutomationEvent(client::Element*, EVENTID event) override {
    if (event == uia::kTextSelectionChangedEvent) ++selections;
    if (event == uia::kTextChangedEvent) ++texts;
    return S_OK;
  }

  std::atomic<int> selections{0};
  std::atomic<int> texts{0};

 private:
  // Lives on the test's stack, after the handlers are removed.
  std::atomic<long> references_{1};
};

// Says which call of the system's client comes next: a call that never
// returns (seen once under Wine 10 on a loaded machine) then names itself in
// the output of the test that hangs.
void Announce(const char* call) {
  std::printf("[ client   ] %s\n", call);
  std::fflush(stdout);
}

// The client, in a multi-threaded apartment as UI Automation clients are
// meant to be; absent where the system has none that works across
// processes.
class ClientTest : public testing::Test {
 protected:
  void SetUp() override {
    com_ = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    void* automation = nullptr;
    const HRESULT made =
        CoCreateInstance(client::kCUIAutomation, nullptr, CLSCTX_INPROC_SERVER, client::kIUIAutomation, &automation);
    if (FAILED(made) || automation == nullptr)
      GTEST_SKIP() << "the system has no UI Automation client (CoCreateInstance(CUIAutomation): 0x" << std::hex
                   << static_cast<unsigned long>(made) << ")";
    automation_ = Com<client::Automation>::Adopt(static_cast<client::Automation*>(automation));

    const Day today = exe_test::Today();
    if (today.IsLeapDay()) GTEST_SKIP() << exe_test::kNoEarlierDayOnLeapDay;
    sandbox_.WriteDayFile(today, "walk in the park");
    sandbox_.WriteDayFile(exe_test::YearsEarlier(today, 1), "\x89J in the park");  // 雨 in the park
    program_ = std::make_unique<Program>(sandbox_);
    main_ = std::make_unique<MainWindow>(*program_, program_->ShownMainWindow());
    program_->Activate();
    ASSERT_TRUE(program_->FocusComesTo(main_->memo1));

    client::Element* element = nullptr;
    Announce("ElementFromHandle");
    const HRESULT found = automation_->ElementFromHandle(main_->memo1, &element);
    if (FAILED(found) || element == nullptr)
      GTEST_SKIP() << "the system's UI Automation client finds no element across processes "
                      "(ElementFromHandle: 0x"
                   << std::hex << static_cast<unsigned long>(found) << ")";
    memo1_ = Com<client::Element>::Adopt(element);
    VARIANT probe{};
    Announce("GetCurrentPropertyValueEx");
    const HRESULT asked = memo1_->GetCurrentPropertyValueEx(uia::kNameProperty, FALSE, &probe);
    const bool named = SUCCEEDED(asked) && probe.vt == VT_BSTR;
    VariantClear(&probe);
    if (!named)
      GTEST_SKIP() << "the system's UI Automation client reads no property across processes "
                      "(GetCurrentPropertyValueEx: 0x"
                   << std::hex << static_cast<unsigned long>(asked) << ")";
  }

  void TearDown() override {
    if (automation_) {
      Announce("RemoveAllEventHandlers");
      automation_->RemoveAllEventHandlers();
    }
    memo1_ = {};
    automation_ = {};
    if (SUCCEEDED(com_)) CoUninitialize();
  }

  Com<client::Element> ElementOf(HWND box) const {
    client::Element* element = nullptr;
    Announce("ElementFromHandle");
    EXPECT_EQ(automation_->ElementFromHandle(box, &element), S_OK);
    return Com<client::Element>::Adopt(element);
  }

  // Outlive the client's handlers, which TearDown removes.
  EventCounter first_;
  EventCounter second_;
  Sandbox sandbox_{exe_test::Build::Instrumented};
  std::unique_ptr<Program> program_;
  std::unique_ptr<MainWindow> main_;
  HRESULT com_ = E_FAIL;
  Com<client::Automation> automation_;
  Com<client::Element> memo1_;
};

TEST_F(ClientTest, EachBoxIsReadOnTheWindowsThreadWithItsNameTypeIdFocusAndPlace) {
  const Day today = exe_test::Today();
  struct Row {
    const char* name;
    HWND memo;
    const char* title;
    Day day;
    const char* id;
    bool focused;
  };
  const Row rows[] = {
      {"today", main_->memo1, texts::kToday, today, "Memo1", true},
      {"last year", main_->memo2, texts::kLastYear, exe_test::YearsEarlier(today, 1), "Memo2", false},
      {"the year before", main_->memo3, texts::kYearBeforeLast, exe_test::YearsEarlier(today, 2), "Memo3", false},
  };
  const long callsBefore = ProviderCalls(main_->memo1, false);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Com<client::Element> element = ElementOf(row.memo);
    ASSERT_TRUE(element);
    VARIANT value{};
    ASSERT_EQ(element->GetCurrentPropertyValueEx(uia::kNameProperty, FALSE, &value), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_TRUE(StringOf(value.bstrVal) ==
                test_support::Utf16(std::string(row.title) + " " + exe_test::DateText(row.day) + " " +
                                    exe_test::WeekdayName(row.day)));
    value = {};
    ASSERT_EQ(element->GetCurrentPropertyValueEx(uia::kControlTypeProperty, FALSE, &value), S_OK);
    ASSERT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, uia::kDocumentControlType);
    value = {};
    ASSERT_EQ(element->GetCurrentPropertyValueEx(uia::kAutomationIdProperty, FALSE, &value), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_TRUE(StringOf(value.bstrVal) == test_support::Utf16(row.id));
    value = {};
    ASSERT_EQ(element->GetCurrentPropertyValueEx(uia::kHasKeyboardFocusProperty, FALSE, &value), S_OK);
    ASSERT_EQ(value.vt, VT_BOOL);
    EXPECT_EQ(value.boolVal != VARIANT_FALSE, row.focused);
    // The place on the screen, from the host window's own provider.
    value = {};
    ASSERT_EQ(element->GetCurrentPropertyValueEx(client::kBoundingRectangleProperty, FALSE, &value), S_OK);
    ASSERT_EQ(value.vt, VT_ARRAY | VT_R8);
    double* bounds = nullptr;
    ASSERT_EQ(SafeArrayAccessData(value.parray, reinterpret_cast<void**>(&bounds)), S_OK);
    RECT window{};
    GetWindowRect(row.memo, &window);
    EXPECT_EQ(static_cast<LONG>(bounds[0]), window.left);
    EXPECT_EQ(static_cast<LONG>(bounds[1]), window.top);
    EXPECT_EQ(static_cast<LONG>(bounds[2]), window.right - window.left);
    EXPECT_EQ(static_cast<LONG>(bounds[3]), window.bottom - window.top);
    SafeArrayUnaccessData(value.parray);
    VariantClear(&value);
  }
  const long calls = ProviderCalls(main_->memo1, false);
  EXPECT_GT(calls, callsBefore) << "the client's questions reached the providers";
  EXPECT_EQ(ProviderCalls(main_->memo1, true), 0) << "calls on another thread than the windows', of " << calls;
}

TEST_F(ClientTest, ACaretMoveIsOneSelectionEventAndAStepIsOneTextEventPerBox) {
  EventCounter& first = first_;
  EventCounter& second = second_;
  const Com<client::Element> memo2 = ElementOf(main_->memo2);
  ASSERT_TRUE(memo2);
  for (const EVENTID event : {uia::kTextSelectionChangedEvent, uia::kTextChangedEvent}) {
    Announce("AddAutomationEventHandler (the first box)");
    ASSERT_EQ(automation_->AddAutomationEventHandler(event, memo1_.Get(), client::kTreeScopeElement, nullptr, &first),
              S_OK);
    Announce("AddAutomationEventHandler (the second box)");
    ASSERT_EQ(automation_->AddAutomationEventHandler(event, memo2.Get(), client::kTreeScopeElement, nullptr, &second),
              S_OK);
  }
  exe_test::PressKey(VK_RIGHT);
  ASSERT_TRUE(WaitUntil([&] { return first.selections >= 1; })) << "no selection event for Right";
  exe_test::PressKey(VK_RIGHT);
  ASSERT_TRUE(WaitUntil([&] { return first.selections >= 2; })) << "no selection event for the second Right";
  EXPECT_EQ(first.selections, 2) << "one event a caret move";
  EXPECT_EQ(second.selections, 0) << "the other box's caret stayed";
  EXPECT_EQ(first.texts, 0);

  // A step to the next day: each box's text changes once, after it is in
  // place (the event's handler can read it).
  exe_test::ClickAt(exe_test::CentreOnScreen(main_->next));
  ASSERT_TRUE(WaitUntil([&] { return first.texts >= 1 && second.texts >= 1; })) << "no text events for a step";
  exe_test::ClickAt(exe_test::CentreOnScreen(main_->previous));
  ASSERT_TRUE(WaitUntil([&] { return first.texts >= 2 && second.texts >= 2; })) << "no text events for a step back";
  EXPECT_EQ(first.texts, 2) << "one event a step";
  EXPECT_EQ(second.texts, 2) << "one event a step";
  Announce("RemoveAllEventHandlers");
  automation_->RemoveAllEventHandlers();
  EXPECT_EQ(ProviderCalls(main_->memo1, true), 0) << "calls on another thread than the windows'";
}

TEST_F(ClientTest, TheTextPatternReadsTheDayWhereTheClientHasIt) {
  IUnknown* pattern = nullptr;
  const HRESULT got = memo1_->GetCurrentPattern(uia::kTextPattern, &pattern);
  if (FAILED(got) || pattern == nullptr)
    GTEST_SKIP() << "the system's UI Automation client has no text pattern (GetCurrentPattern: 0x" << std::hex
                 << static_cast<unsigned long>(got) << ")";
  void* text = nullptr;
  const HRESULT asked = pattern->QueryInterface(client::kIUIAutomationTextPattern, &text);
  pattern->Release();
  ASSERT_EQ(asked, S_OK);
  const auto textPattern = Com<client::TextPattern>::Adopt(static_cast<client::TextPattern*>(text));

  client::TextRange* document = nullptr;
  ASSERT_EQ(textPattern->get_DocumentRange(&document), S_OK);
  const auto whole = Com<client::TextRange>::Adopt(document);
  BSTR all = nullptr;
  ASSERT_EQ(whole->GetText(-1, &all), S_OK);
  EXPECT_TRUE(StringOf(all) == L"walk in the park");

  client::TextRangeArray* selection = nullptr;
  ASSERT_EQ(textPattern->GetSelection(&selection), S_OK);
  const auto ranges = Com<client::TextRangeArray>::Adopt(selection);
  int count = 0;
  ASSERT_EQ(ranges->get_Length(&count), S_OK);
  EXPECT_EQ(count, 1);

  client::TextRange* atPoint = nullptr;
  const POINT centre = exe_test::CentreOnScreen(main_->memo1);
  ASSERT_EQ(textPattern->RangeFromPoint(centre, &atPoint), S_OK);
  ASSERT_NE(atPoint, nullptr);
  atPoint->Release();

  // A word, then a row, read from the start.
  client::TextRange* caret = nullptr;
  ASSERT_EQ(ranges->GetElement(0, &caret), S_OK);
  const auto word = Com<client::TextRange>::Adopt(caret);
  ASSERT_EQ(word->ExpandToEnclosingUnit(TextUnit_Word), S_OK);
  BSTR first = nullptr;
  ASSERT_EQ(word->GetText(-1, &first), S_OK);
  EXPECT_TRUE(StringOf(first) == L"walk ");
  int moved = 0;
  ASSERT_EQ(word->Move(TextUnit_Word, 1, &moved), S_OK);
  EXPECT_EQ(moved, 1);
  BSTR second = nullptr;
  ASSERT_EQ(word->GetText(-1, &second), S_OK);
  EXPECT_TRUE(StringOf(second) == L"in ");
  // Back by a row from inside the only one: the row itself.
  ASSERT_EQ(word->Move(TextUnit_Line, -1, &moved), S_OK);
  EXPECT_EQ(moved, 0);
  BSTR row = nullptr;
  ASSERT_EQ(word->GetText(-1, &row), S_OK);
  EXPECT_TRUE(StringOf(row) == L"walk in the park");
  EXPECT_EQ(ProviderCalls(main_->memo1, true), 0) << "calls on another thread than the windows'";
}

}  // namespace
