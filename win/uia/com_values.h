#pragma once

#include <span>
#include <string>
#include <string_view>

#include "win/uia/automation_types.h"

namespace win::uia {

// The values the providers hand to clients, made with the OLE Automation
// functions of SystemFunctions. Each throws std::bad_alloc when the system
// has no room (or no such function), so a provider reports E_OUTOFMEMORY.

// The text of bytes in code page 932.
std::wstring WideFromCodePage(std::string_view bytes);
std::wstring WideFromUtf8(std::string_view bytes);

BSTR NewString(std::wstring_view text);
// An array of interface pointers (each one referenced by the array).
SAFEARRAY* NewUnknownArray(std::span<IUnknown* const> objects);
SAFEARRAY* NewDoubleArray(std::span<const double> values);

void SetBool(VARIANT& variant, bool value);
void SetInt(VARIANT& variant, int value);
void SetDouble(VARIANT& variant, double value);
void SetString(VARIANT& variant, std::wstring_view text);
// The reserved value that says an attribute is not supported, or empty
// where the system has none.
void SetNotSupported(VARIANT& variant);

}  // namespace win::uia
