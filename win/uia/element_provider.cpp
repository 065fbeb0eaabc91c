#include "win/uia/element_provider.h"

#include "win/uia/com_values.h"
#include "win/uia/system_functions.h"
#include "win/uia/text_provider.h"

namespace win::uia {

ElementProvider::ElementProvider(AccessibleText& text)
    : ComObject(kIRawElementProviderSimple), text_(&text), window_(text.AccessibleWindow()) {}

void ElementProvider::Disconnect() { text_ = nullptr; }

AccessibleText& ElementProvider::Text() const {
  if (text_ == nullptr || !IsWindow(window_)) throw ElementNotAvailable();
  return *text_;
}

HRESULT ElementProvider::get_ProviderOptions(ProviderOptions* options) {
  if (options == nullptr) return E_POINTER;
  // Answered by the window's own thread, where the box lives.
  *options = ProviderOptions_ServerSideProvider;
  return S_OK;
}

HRESULT ElementProvider::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
  return Guarded([&] {
    if (provider == nullptr) return E_POINTER;
    *provider = nullptr;
    Text();
    if (pattern == kTextPattern) *provider = new TextProvider(*this);
    return S_OK;
  });
}

HRESULT ElementProvider::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  return Guarded([&] {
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
  return Guarded([&] {
    if (host == nullptr) return E_POINTER;
    *host = nullptr;
    Text();
    const auto fromWindow = Functions().hostProviderFromHwnd;
    return fromWindow != nullptr ? fromWindow(window_, host) : E_FAIL;
  });
}

}  // namespace win::uia
