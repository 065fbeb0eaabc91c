#pragma once

#include "win/base/com_ptr.h"
#include "win/base/win32.h"
#include "win/uia/automation_types.h"
#include "win/uia/system_functions.h"

namespace test_shared {

namespace detail {
inline IRawElementProviderSimple* caught = nullptr;

// Stands in for UiaReturnRawElementProvider: keeps the element a window
// hands out instead of passing it to the system.
inline LRESULT WINAPI Catch(HWND, WPARAM, LPARAM, IRawElementProviderSimple* element) {
  if (element == nullptr) return 0;
  element->AddRef();
  caught = element;
  return 1;
}
}  // namespace detail

// The UI Automation element a window hands out for WM_GETOBJECT, caught on
// its way to the system, so a test or a benchmark can call it directly
// (Wine's client side answers properties but not the text pattern). Empty
// when the window hands out none, as the system's EDIT does not.
inline win::ComPtr<IRawElementProviderSimple> CaughtElementOf(HWND window) {
  auto& functions = win::uia::Functions();
  const auto real = functions.returnRawElementProvider;
  functions.returnRawElementProvider = &detail::Catch;
  detail::caught = nullptr;
  SendMessageA(window, WM_GETOBJECT, 0, static_cast<LPARAM>(win::uia::kRootObjectId));
  functions.returnRawElementProvider = real;
  IRawElementProviderSimple* element = detail::caught;
  detail::caught = nullptr;
  return win::ComPtr<IRawElementProviderSimple>::Adopt(element);
}

}  // namespace test_shared
