// The diary text of a day file, fed in pieces of a size the input chooses,
// against a byte-by-byte reading of the line rules.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/diary_text.h"

namespace {

std::string PlainDiaryText(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool stopped = false;
  // Returns false once the text has ended.
  auto endLine = [&](const std::string& text) {
    if (text.rfind("---", 0) == 0) return false;
    if (text.rfind("//", 0) != 0) lines.push_back(text);
    return true;
  };
  std::size_t i = 0;
  while (i < bytes.size() && !stopped) {
    const char c = bytes[i];
    if (c == '\x1a') {
      if (!line.empty()) endLine(line);
      stopped = true;
      break;
    }
    if (c == '\r') {
      if (!endLine(line)) stopped = true;
      line.clear();
      ++i;
      if (i < bytes.size() && bytes[i] == '\n') ++i;
      continue;
    }
    line += c;
    ++i;
  }
  if (!stopped && !line.empty()) endLine(line);

  std::string text;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (n > 0) text += "\r\n";
    for (char c : lines[n]) text += c == '\0' ? ' ' : c;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  trinoke::DiaryTextBuilder builder;
  for (std::size_t offset = 0; offset < bytes.size(); offset += piece) {
    if (!builder.Feed(bytes.substr(offset, piece))) break;
  }
  builder.Finish();

  if (builder.Text() != PlainDiaryText(bytes)) std::abort();
  return 0;
}
