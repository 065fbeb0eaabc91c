/*
 * Lets tests look at a window's UI Automation side from three directions. One calls the caught
 * element and its text pattern directly. Another sends a property question through the system's
 * client on a second thread while the calling thread pumps messages. The third replaces three
 * entries of the shared function table, so that events land in an EventRecorder. The recorder is
 * reached through one global pointer, so only one may live at a time.
 */
#include "tests/support/ui_automation.h"

#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/shared/caught_element.h"
#include "tests/support/message_pump.h"

namespace test_support {
namespace {

using win::ComPtr;
using win::uia::Functions;

// The replaced functions are plain function pointers without a context argument, so they find the
// live recorder here.
EventRecorder* recording = nullptr;

using Node = void*;

}  // namespace

ComPtr<IRawElementProviderSimple> ElementOf(HWND box) { return test_shared::CaughtElementOf(box); }

ComPtr<ITextProvider> TextPatternOf(IRawElementProviderSimple& element) {
  IUnknown* pattern = nullptr;
  // A provider may succeed and still give null for a pattern it does not support, so both are
  // checked.
  if (FAILED(element.GetPatternProvider(win::uia::kTextPattern, &pattern)) || pattern == nullptr) return {};
  // The returned pointer already carries a reference; adopting it releases that reference on every
  // way out.
  const auto owned = ComPtr<IUnknown>::Adopt(pattern);
  void* text = nullptr;
  if (FAILED(pattern->QueryInterface(win::uia::kITextProvider, &text))) return {};
  return ComPtr<ITextProvider>::Adopt(static_cast<ITextProvider*>(text));
}

namespace {

// Throws when the library or its functions are absent. A window without a node, or a failed
// question, gives the default value with type VT_EMPTY instead.
PropertyValue AskSystemClient(HWND window, PROPERTYID property) {
  HMODULE core = LoadLibraryExA("uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (core == nullptr) throw std::runtime_error("no UIAutomationCore.dll");
  auto* fromHandle = reinterpret_cast<HRESULT(WINAPI*)(HWND, Node*)>(
      reinterpret_cast<void*>(GetProcAddress(core, "UiaNodeFromHandle")));
  auto* getProperty = reinterpret_cast<HRESULT(WINAPI*)(Node, PROPERTYID, VARIANT*)>(
      reinterpret_cast<void*>(GetProcAddress(core, "UiaGetPropertyValue")));
  auto* release =
      reinterpret_cast<BOOL(WINAPI*)(Node)>(reinterpret_cast<void*>(GetProcAddress(core, "UiaNodeRelease")));
  if (fromHandle == nullptr || getProperty == nullptr || release == nullptr)
    throw std::runtime_error("UIAutomationCore.dll has no node functions");
  PropertyValue value;
  Node node = nullptr;
  if (FAILED(fromHandle(window, &node)) || node == nullptr) return value;
  VARIANT answer{};
  answer.vt = VT_EMPTY;
  if (SUCCEEDED(getProperty(node, property, &answer))) {
    value.type = answer.vt;
    if (answer.vt == VT_BSTR && answer.bstrVal != nullptr) {
      // A BSTR carries its own length, so text with embedded NULs is copied whole. The string
      // belongs to the caller and is freed after the copy.
      value.text.assign(answer.bstrVal, Functions().sysStringLen(answer.bstrVal));
      Functions().sysFreeString(answer.bstrVal);
    }
    if (answer.vt == VT_I4) value.number = answer.lVal;
    // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE rather than for 1.
    if (answer.vt == VT_BOOL) value.flag = answer.boolVal != VARIANT_FALSE;
    if (answer.vt == VT_UNKNOWN && answer.punkVal != nullptr) answer.punkVal->Release();
  }
  release(node);
  return value;
}

}  // namespace

PropertyValue SystemClientProperty(HWND window, PROPERTYID property) {
  // A screen reader asks from a thread of its own (in its own process);
  // the windows' thread answers the calls UI Automation brings to its
  // apartment while it dispatches its messages, so it is not the one to ask.
  struct Call {
    PropertyValue value;
    std::exception_ptr error;
    std::atomic<bool> done{false};
  };
  // Shared ownership keeps the result alive for a detached client that finishes after this
  // function has thrown.
  const auto call = std::make_shared<Call>();
  std::thread client([call, window, property] {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    try {
      call->value = AskSystemClient(window, property);
    } catch (...) {
      // An exception leaving the thread function would terminate the process, so it is carried
      // over and rethrown on the calling thread.
      call->error = std::current_exception();
    }
    // Only a successful CoInitializeEx may be balanced, and that includes S_FALSE.
    if (SUCCEEDED(com)) CoUninitialize();
    // Set last: once the waiting thread sees it, the value or the error is complete.
    call->done = true;
  });
  if (!PumpUntil([&] { return call->done.load(); })) {
    // A client that hangs is left behind rather than waited for forever.
    client.detach();
    throw std::runtime_error("the system's client did not answer in time");
  }
  client.join();
  if (call->error) std::rethrow_exception(call->error);
  return call->value;
}

// The table is copied into real_ before any entry changes. Entries that are not replaced, such as
// the string functions, keep working.
EventRecorder::EventRecorder(bool listening) : real_(Functions()), listening_(listening) {
  recording = this;
  auto& functions = Functions();
  functions.clientsAreListening = &Listening;
  functions.raiseAutomationEvent = &Raise;
  functions.raisePropertyChangedEvent = &RaisePropertyChanged;
}

EventRecorder::~EventRecorder() {
  auto& functions = Functions();
  functions.clientsAreListening = real_.clientsAreListening;
  functions.raiseAutomationEvent = real_.raiseAutomationEvent;
  functions.raisePropertyChangedEvent = real_.raisePropertyChangedEvent;
  // Cleared only after the real functions are back, because the replacements use the pointer
  // without checking it.
  recording = nullptr;
}

// A null element counts the events of every element with this id.
int EventRecorder::Count(int id, IRawElementProviderSimple* element) const {
  int count = 0;
  for (const Event& event : events_)
    if (event.id == id && (element == nullptr || event.element == element)) ++count;
  return count;
}

BOOL WINAPI EventRecorder::Listening() {
  // Questions are counted whichever answer is given.
  ++recording->questions_;
  return recording->listening_ ? TRUE : FALSE;
}

HRESULT WINAPI EventRecorder::Raise(IRawElementProviderSimple* element, EVENTID id) {
  if (recording->recording_) recording->events_.push_back({element, id, 0, {}});
  return S_OK;
}

HRESULT WINAPI EventRecorder::RaisePropertyChanged(IRawElementProviderSimple* element, PROPERTYID property, VARIANT,
                                                   VARIANT now) {
  if (!recording->recording_) return S_OK;
  std::wstring value;
  // The text is copied because the VARIANT belongs to the caller. A new value that is not a string
  // is recorded as empty text.
  if (now.vt == VT_BSTR && now.bstrVal != nullptr) value.assign(now.bstrVal, Functions().sysStringLen(now.bstrVal));
  // UIA_AutomationPropertyChangedEventId
  recording->events_.push_back({element, 20004, property, value});
  return S_OK;
}

// Converts in two passes, first for the length and then for the text: the two bytes 93 FA give one
// unit. Empty input returns early because MultiByteToWideChar rejects a length of 0.
std::wstring Utf16(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
  return wide;
}

}  // namespace test_support
