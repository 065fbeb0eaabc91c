/*
 * Builds the strings shown for errors. Fixed messages come straight from the shared texts, while
 * those with a variable part go through Substitute, which fills one placeholder in a format. The
 * functions share no state, and each returns a new string.
 */
#include "core/message_text.h"

#include <charconv>

#include "core/shift_jis.h"
#include "core/texts.h"

namespace trinoke {
namespace {

// The argument is put in place of the first `placeholder` as plain bytes, so
// a "%" in a value name is shown as it is.
std::string Substitute(std::string_view format, std::string_view placeholder, std::string_view argument) {
  const std::size_t at = format.find(placeholder);
  if (at == std::string_view::npos) return std::string(format);
  std::string text;
  // The placeholder was found inside format, so the subtraction cannot wrap below zero.
  text.reserve(format.size() - placeholder.size() + argument.size());
  text.append(format.substr(0, at));
  text.append(argument);
  text.append(format.substr(at + placeholder.size()));
  return text;
}

}  // namespace

std::string MessageBoxText(std::string_view message) {
  std::string text(message);
  const std::size_t last = LastCharacterStart(message);
  // Where char is signed, a lead byte such as 0x81 would be negative without the cast and get no
  // full stop. "Done!" stays as it is, since "!" (0x21) sorts below "." (0x2E).
  if (last != std::string_view::npos && static_cast<unsigned char>(message[last]) > '.') {
    text += '.';
  }
  return text;
}

std::string InOutErrorMessage(std::uint32_t code) {
  switch (code) {
    case 2:
      return texts::kFileNotFound;
    case 3:
      return texts::kInvalidFileName;
    case 4:
      return texts::kTooManyOpenFiles;
    case 5:
      return texts::kAccessDenied;
    default: {
      char digits[16];  // 10 digits hold every 32-bit code
      const char* const end = std::to_chars(digits, digits + sizeof digits, code).ptr;
      // to_chars writes no terminating zero, so the length comes from its end pointer.
      return Substitute(texts::kInOutErrorFormat, "%u",
                        std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
  }
}

std::string RegistryTypeErrorMessage(std::string_view valueName) {
  return Substitute(texts::kRegistryTypeErrorFormat, "%s", valueName);
}

std::string RegistryReadErrorMessage(std::string_view valueName) {
  return Substitute(texts::kRegistryReadErrorFormat, "%s", valueName);
}

}  // namespace trinoke
