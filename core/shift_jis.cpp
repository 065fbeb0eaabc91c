#include "core/shift_jis.h"

namespace trinoke {

std::size_t LastCharacterStart(std::string_view text) {
  std::size_t last = std::string_view::npos;
  std::size_t i = 0;
  while (i < text.size()) {
    last = i;
    // A lead byte as the very last byte has no partner and stands alone.
    const bool doubleByte = IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    i += doubleByte ? 2 : 1;
  }
  return last;
}

std::string FolderOfPath(std::string_view path) {
  std::size_t folderEnd = 0;  // one past the last "\" of its own
  std::size_t i = 0;
  while (i < path.size()) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (IsShiftJisLeadByte(byte) && i + 1 < path.size()) {
      // The second byte may be 0x5C, which is part of the character here.
      i += 2;
      continue;
    }
    if (byte == '\\') folderEnd = i + 1;
    ++i;
  }
  return std::string(path.substr(0, folderEnd));
}

}  // namespace trinoke
