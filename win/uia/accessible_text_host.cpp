#include "win/uia/accessible_text_host.h"

#include <new>

#include "win/uia/call_threads.h"
#include "win/uia/com_values.h"
#include "win/uia/element_provider.h"
#include "win/uia/provider_apartment.h"
#include "win/uia/system_functions.h"

namespace win::uia {

AccessibleTextHost::AccessibleTextHost(AccessibleText& text) : text_(text) {}

AccessibleTextHost::~AccessibleTextHost() { Disconnect(); }

bool AccessibleTextHost::AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result) {
#ifdef TRINOKE_INSTRUMENTED
  if (static_cast<LONG>(lParam) == kProviderCallsObjectId) {
    const ProviderCalls calls = CountedProviderCalls();
    result = wParam == 0 ? calls.calls : calls.elsewhere;
    return true;
  }
#endif
  // The object id comes as a 32-bit value, however wide LPARAM is.
  if (static_cast<LONG>(lParam) != kRootObjectId) return false;
  const SystemFunctions& functions = Functions();
  if (!functions.CanProvide()) return false;
  if (element_ == nullptr) {
    // Calls come on the windows' thread only in its apartment.
    EnterProviderApartment();
    // Without room for it the system answers for the window as it can.
    element_ = new (std::nothrow) ElementProvider(text_);
    if (element_ == nullptr) return false;
  }
  result = functions.returnRawElementProvider(window, wParam, lParam, element_);
  return true;
}

void AccessibleTextHost::SelectionChanged() {
  if (element_ != nullptr) Raise(kTextSelectionChangedEvent);
}

void AccessibleTextHost::TextChanged() {
  if (element_ == nullptr) return;
  if (held_) {
    textChangedWhileHeld_ = true;
    return;
  }
  Raise(kTextChangedEvent);
  // The name tells the row's day, which a refresh has changed with the text.
  const SystemFunctions& functions = Functions();
  if (functions.raisePropertyChangedEvent == nullptr || functions.clientsAreListening == nullptr ||
      !functions.clientsAreListening())
    return;
  VARIANT before{};
  before.vt = VT_EMPTY;
  VARIANT now{};
  now.vt = VT_EMPTY;
  try {
    const std::string name = text_.AccessibleName();
    if (!name.empty()) SetString(now, WideFromCodePage(name));
  } catch (...) {
    // Telling the name is a courtesy; a box that cannot say it stays quiet.
  }
  functions.raisePropertyChangedEvent(element_, kNameProperty, before, now);
  if (now.vt == VT_BSTR) functions.sysFreeString(now.bstrVal);
}

void AccessibleTextHost::Hold(bool held) {
  held_ = held;
  if (held_ || !textChangedWhileHeld_) return;
  textChangedWhileHeld_ = false;
  TextChanged();
}

void AccessibleTextHost::WindowDestroyed(HWND window) {
  if (element_ == nullptr) return;
  // Lets UI Automation release what it holds for the window.
  // https://learn.microsoft.com/windows/win32/api/uiautomationcoreapi/nf-uiautomationcoreapi-uiareturnrawelementprovider
  const SystemFunctions& functions = Functions();
  if (functions.returnRawElementProvider != nullptr) functions.returnRawElementProvider(window, 0, 0, nullptr);
  Disconnect();
}

void AccessibleTextHost::Raise(int event) {
  const SystemFunctions& functions = Functions();
  if (functions.raiseAutomationEvent == nullptr || functions.clientsAreListening == nullptr ||
      !functions.clientsAreListening())
    return;
  functions.raiseAutomationEvent(element_, event);
}

void AccessibleTextHost::Disconnect() {
  if (element_ == nullptr) return;
  element_->Disconnect();
  if (Functions().disconnectProvider != nullptr) Functions().disconnectProvider(element_);
  element_->Release();
  element_ = nullptr;
  textChangedWhileHeld_ = false;
}

}  // namespace win::uia
