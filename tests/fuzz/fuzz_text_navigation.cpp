// Words for double-click and Ctrl+arrows in random Shift-JIS lines, from a
// random offset and a random boundary before it: every answer lies between
// characters, within [boundary, line end]; the word at an offset holds its
// character; Ctrl+Right moves forward and Ctrl+Left back; and a boundary
// at the start of a word of the whole line only cuts off what lies before
// it, as a line of fewer characters than the longest word shows. (From
// inside an ASCII token the rules cannot see what joins it before the
// boundary, so there the answers may differ.)
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/text_navigation.h"

namespace {

std::vector<bool> CharacterStarts(std::string_view text) {
  std::vector<bool> starts(text.size() + 1, false);
  for (std::size_t i = 0; i < text.size();) {
    starts[i] = true;
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    i += lead && i + 1 < text.size() ? 2 : 1;
  }
  starts[text.size()] = true;
  return starts;
}

std::size_t StartOf(const std::vector<bool>& starts, std::size_t offset) {
  while (!starts[offset]) --offset;
  return offset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > 2048) return 0;
  const std::string_view line(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::vector<bool> starts = CharacterStarts(line);
  const std::size_t offset = (data[0] * 256u + data[1]) % (line.size() + 1);
  const std::size_t boundary = StartOf(starts, (data[2] * 256u + data[3]) % (offset + 1));
  const std::size_t at = StartOf(starts, offset);
  const std::size_t end = line.size();

  const bool boundaryStartsAWord = boundary == 0 || trinoke::WordAt(line, 0, end, boundary).start == boundary;

  const trinoke::TextRange word = trinoke::WordAt(line, boundary, end, offset);
  const trinoke::TextRange whole = trinoke::WordAt(line, 0, end, offset);
  if (!starts[word.start] || !starts[word.end] || word.start < boundary || word.end > end) std::abort();
  if (at < end ? !(word.start <= at && at < word.end) : word.start != word.end) std::abort();
  if (boundaryStartsAWord && (word.end != whole.end || word.start != (whole.start > boundary ? whole.start : boundary)))
    std::abort();

  const std::size_t next = trinoke::NextWordStart(line, boundary, end, offset);
  if (!starts[next] || next > end || (at < end ? next <= at : next != end)) std::abort();
  if (boundaryStartsAWord && next != trinoke::NextWordStart(line, 0, end, offset)) std::abort();

  const std::size_t previous = trinoke::PreviousWordStart(line, boundary, end, offset);
  const std::size_t previousWhole = trinoke::PreviousWordStart(line, 0, end, offset);
  if (!starts[previous] || previous < boundary || (previous > boundary && previous >= offset)) std::abort();
  if (boundaryStartsAWord && previous != (previousWhole > boundary ? previousWhole : boundary)) std::abort();
  return 0;
}
