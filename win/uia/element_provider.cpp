#include "win/uia/element_provider.h"

#include "win/uia/com_values.h"
#include "win/uia/system_functions.h"
#include "win/uia/text_provider.h"

namespace win::uia {

ElementProvider::ElementProvider(AccessibleText& text)
    : ComObject(kIRawElementProviderSimple),
      text_(&text),
      window_(text.AccessibleWindow()),
      windowThread_(GetWindowThreadProcessId(window_, nullptr)) {}

void ElementProvider::Disconnect() { text_ = nullptr; }

AccessibleText& ElementProvider::Text() const {
  if (text_ == nullptr || !IsWindow(window_)) throw ElementNotAvailable();
  return *text_;
}

HRESULT ElementProvider::get_ProviderOptions(ProviderOptions* options) {
  return Guarded(windowThread_, [&] {
    if (options == nullptr) return E_POINTER;
    // With COM threading, a provider made on a single-threaded apartment's
    // thread (the windows' thread is one, from the application's start) is
    // called only on that thread, where the box's text and layout may be
    // read; without it UI Automation may call on any thread.
    // https://learn.microsoft.com/windows/win32/api/uiautomationcore/ne-uiautomationcore-provideroptions
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
    return S_OK;
  });
}

HRESULT ElementProvider::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
  return Guarded(windowThread_, [&] {
    if (provider == nullptr) return E_POINTER;
    *provider = nullptr;
    Text();
    if (pattern == kTextPattern) *provider = new TextProvider(*this);
    return S_OK;
  });
}

HRESULT ElementProvider::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  return Guarded(windowThread_, [&] {
    if (value == nullptr) return E_POINTER;
    value->vt = VT_EMPTY;
    AccessibleText& text = Text();
    // What is not answered here (bounds, class, enabled, process) the host
    // window's own provider gives.
    switch (property) {
      case kControlTypeProperty:
        SetInt(*value, kDocumentControlType);
        break;
      case kNameProperty: {
        const std::string name = text.AccessibleName();
        if (!name.empty()) SetString(*value, WideFromCodePage(name));
        break;
      }
      case kAutomationIdProperty:
        SetString(*value, WideFromCodePage(text.AutomationId()));
        break;
      case kHasKeyboardFocusProperty:
        SetBool(*value, GetFocus() == window_);
        break;
      case kIsKeyboardFocusableProperty:
        SetBool(*value, IsWindowEnabled(window_) != FALSE);
        break;
      case kIsPasswordProperty:
        SetBool(*value, false);
        break;
      case kIsControlElementProperty:
      case kIsContentElementProperty:
      case kIsTextPatternAvailableProperty:
        SetBool(*value, true);
        break;
      default:
        break;
    }
    return S_OK;
  });
}

HRESULT ElementProvider::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  return Guarded(windowThread_, [&] {
    if (host == nullptr) return E_POINTER;
    *host = nullptr;
    Text();
    const auto fromWindow = Functions().hostProviderFromHwnd;
    return fromWindow != nullptr ? fromWindow(window_, host) : E_FAIL;
  });
}

}  // namespace win::uia
