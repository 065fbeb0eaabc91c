/*
 * Turns text, numbers and object pointers into the strings, arrays and variants that COM callers
 * receive. Arrays share one path, which allocates a vector and then fills it by index, while text
 * is widened to UTF-16 before it becomes a BSTR. The allocators return a complete value or throw
 * std::bad_alloc, and what they return belongs to the caller.
 */
#include "win/uia/com_values.h"

#include <climits>
#include <new>

#include "core/shift_jis.h"
#include "core/utf8_characters.h"
#include "win/base/fault_injection.h"
#include "win/uia/system_functions.h"

namespace win::uia {
namespace {

SAFEARRAY* NewVector(VARTYPE type, std::size_t count) {
  const SystemFunctions& functions = Functions();
  // Indexes are LONG and start at 0, so a larger count could not be addressed. A count of 0 still
  // makes an array, an empty one rather than null.
  if (functions.safeArrayCreateVector == nullptr || count > LONG_MAX) throw std::bad_alloc();
  SAFEARRAY* array = faults::Strike(FaultPoint::ComArray)
                         ? nullptr
                         : functions.safeArrayCreateVector(type, 0, static_cast<ULONG>(count));
  if (array == nullptr) throw std::bad_alloc();
  return array;
}

// Fills an array element by element; the array goes again when a put fails.
template <typename Value, typename Put>
SAFEARRAY* FillVector(VARTYPE type, std::span<Value> values, Put put) {
  SAFEARRAY* array = NewVector(type, values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    auto index = static_cast<LONG>(i);
    if (FAILED(put(array, &index, values[i]))) {
      Functions().safeArrayDestroy(array);
      throw std::bad_alloc();
    }
  }
  return array;
}

}  // namespace

std::wstring WideFromCodePage(std::string_view bytes) {
  // MultiByteToWideChar fails on a size of 0, so empty text is answered first.
  if (bytes.empty()) return {};
  if (bytes.size() > INT_MAX) throw std::bad_alloc();
  const int size = static_cast<int>(bytes.size());
  // The first call only measures. The size is explicit, so no terminator is needed or counted: the
  // bytes 82 A0 give a length of 1.
  const int length = MultiByteToWideChar(trinoke::kShiftJisCodePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(trinoke::kShiftJisCodePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

std::wstring WideFromUtf8(std::string_view bytes) {
  std::u16string units;
  trinoke::AppendUtf16Of(bytes, units);
  return {units.begin(), units.end()};
}

BSTR NewString(std::wstring_view text) {
  const SystemFunctions& functions = Functions();
  // A BSTR keeps its length in bytes in 32 bits, two for each unit: 2147483647 units make
  // 4294967294 bytes, which still fits.
  if (functions.sysAllocStringLen == nullptr || text.size() > UINT_MAX / 2) throw std::bad_alloc();
  BSTR string = faults::Strike(FaultPoint::ComString)
                    ? nullptr
                    : functions.sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (string == nullptr) throw std::bad_alloc();
  return string;
}

SAFEARRAY* NewUnknownArray(std::span<IUnknown* const> objects) {
  return FillVector(VT_UNKNOWN, objects, [](SAFEARRAY* array, LONG* index, IUnknown* object) {
    // For VT_UNKNOWN the pointer itself is passed, not its address as for a double. The array adds
    // its own reference, so the caller keeps and releases its own.
    return Functions().safeArrayPutElement(array, index, object);
  });
}

SAFEARRAY* NewDoubleArray(std::span<const double> values) {
  return FillVector(VT_R8, values, [](SAFEARRAY* array, LONG* index, double value) {
    return Functions().safeArrayPutElement(array, index, &value);
  });
}

void SetBool(VARIANT& variant, bool value) {
  variant.vt = VT_BOOL;
  variant.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetInt(VARIANT& variant, int value) {
  variant.vt = VT_I4;
  variant.lVal = value;
}

void SetDouble(VARIANT& variant, double value) {
  variant.vt = VT_R8;
  variant.dblVal = value;
}

void SetString(VARIANT& variant, std::wstring_view text) {
  // NewString may throw, so the type is set after it; otherwise the variant would claim a string
  // it does not hold.
  variant.bstrVal = NewString(text);
  variant.vt = VT_BSTR;
}

void SetNotSupported(VARIANT& variant) {
  variant.vt = VT_EMPTY;
  IUnknown* notSupported = nullptr;
  const auto reserved = Functions().reservedNotSupportedValue;
  if (reserved != nullptr && SUCCEEDED(reserved(&notSupported)) && notSupported != nullptr) {
    variant.vt = VT_UNKNOWN;
    // The reference received from the system passes to the variant, and clearing that releases it.
    variant.punkVal = notSupported;
  }
}

}  // namespace win::uia
