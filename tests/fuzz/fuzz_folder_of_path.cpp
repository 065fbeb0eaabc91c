// The folder part of a program path, cut at the last backslash that is a
// character of its own, against a reading that first splits the path into
// its Shift-JIS characters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/shift_jis.h"

namespace {

std::string PlainFolderOf(std::string_view path) {
  std::vector<std::string_view> characters;
  for (std::size_t i = 0; i < path.size();) {
    const auto byte = static_cast<unsigned char>(path[i]);
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    const std::size_t length = lead && i + 1 < path.size() ? 2 : 1;
    characters.push_back(path.substr(i, length));
    i += length;
  }
  std::string folder;
  std::string sinceLastBackslash;
  for (std::string_view character : characters) {
    sinceLastBackslash += character;
    if (character == "\\") {
      folder += sinceLastBackslash;
      sinceLastBackslash.clear();
    }
  }
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  if (trinoke::FolderOfPath(path) != PlainFolderOf(path)) std::abort();
  return 0;
}
