#pragma once

// The line rules of a day file read byte by byte, as plainly as they can be
// said, for the fuzz targets to hold the product against.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trinoke::fuzz {

// The diary text of the bytes, lines joined by CR LF and NUL shown as a
// blank. When the file has not ended (its reading failed after these
// bytes), a line whose end was not read is left out. lineCount, when
// given, receives the number of lines shown.
inline std::string PlainDiaryText(std::string_view bytes, bool fileEnded = true, std::size_t* lineCount = nullptr) {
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
  if (!stopped && !line.empty() && fileEnded) endLine(line);

  if (lineCount != nullptr) *lineCount = lines.size();
  std::string text;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (n > 0) text += "\r\n";
    for (char c : lines[n]) text += c == '\0' ? ' ' : c;
  }
  return text;
}

}  // namespace trinoke::fuzz
