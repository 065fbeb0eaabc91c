/*
 * Compares variants by type and then by content, and frees the string or interface reference that
 * an owned variant still holds when it is destroyed.
 */
#include "win/uia/variants.h"

#include <string_view>

#include "win/uia/system_functions.h"

namespace win::uia {

bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  switch (a.vt) {
    case VT_BOOL:
      // Nonzero counts as true, so 1 equals VARIANT_TRUE (-1).
      return (a.boolVal != VARIANT_FALSE) == (b.boolVal != VARIANT_FALSE);
    case VT_I4:
      return a.lVal == b.lVal;
    case VT_R8:
      return a.dblVal == b.dblVal;
    case VT_BSTR: {
      const auto length = Functions().sysStringLen;
      // Without two strings and a length function, only identical pointers are equal.
      if (a.bstrVal == nullptr || b.bstrVal == nullptr || length == nullptr) return a.bstrVal == b.bstrVal;
      return std::wstring_view(a.bstrVal, length(a.bstrVal)) == std::wstring_view(b.bstrVal, length(b.bstrVal));
    }
    default:
      return false;
  }
}

OwnedVariant::~OwnedVariant() {
  if (value.vt == VT_BSTR && Functions().sysFreeString != nullptr) Functions().sysFreeString(value.bstrVal);
  if (value.vt == VT_UNKNOWN && value.punkVal != nullptr) value.punkVal->Release();
}

}  // namespace win::uia
