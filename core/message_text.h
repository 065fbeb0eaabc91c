#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trinoke {

// The text of the error message box: a full stop is appended when the
// message is not empty and its last character sorts after "." in byte order
// (a double-byte character counts by its first byte).
std::string MessageBoxText(std::string_view message);

// The input/output error message for a system error code.
std::string InOutErrorMessage(std::uint32_t code);

// "'%s' のﾃﾞｰﾀ型が不正です" and "'%s' の取得に失敗しました" for a registry value.
std::string RegistryTypeErrorMessage(std::string_view valueName);
std::string RegistryReadErrorMessage(std::string_view valueName);

}  // namespace trinoke
