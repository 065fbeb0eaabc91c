#include "core/text_wrap.h"

#include <utility>

#include "core/shift_jis.h"

namespace trinoke {

std::size_t CharacterLength(std::string_view text, std::size_t offset, std::size_t end) {
  // A lead byte as the last byte of its line has no partner and stands alone.
  return IsShiftJisLeadByte(static_cast<unsigned char>(text[offset])) && offset + 1 < end ? 2 : 1;
}

unsigned CharacterCode(std::string_view text, std::size_t offset, std::size_t length) {
  const auto first = static_cast<unsigned char>(text[offset]);
  if (length == 1) return first;
  return (static_cast<unsigned>(first) << 8) | static_cast<unsigned char>(text[offset + 1]);
}

CharacterWidths::CharacterWidths(Measure measure, int tabWidth)
    : measure_(std::move(measure)), tabWidth_(tabWidth > 0 ? tabWidth : 1) {}

int CharacterWidths::Load(unsigned code) {
  const unsigned index = (code >> 8) & 0xFF;
  std::unique_ptr<Block>& block = blocks_[index];
  if (!block) block = std::make_unique<Block>();
  // The single bytes are one run: the control bytes borrow the blank's width.
  const unsigned first = index == 0 ? 0 : (code & 0xFF) / kDoubleByteRun * kDoubleByteRun;
  const unsigned count = index == 0 ? 256 : kDoubleByteRun;
  const std::span<int> run(block->widths.data() + first, count);
  measure_((index << 8) | first, run);
  for (int& width : run)
    if (width < 0) width = 0;
  if (index == 0) {
    for (unsigned byte = 0; byte < 0x20; ++byte) block->widths[byte] = block->widths[' '];
    block->widths[0x7F] = block->widths[' '];
    block->measuredRuns = ~std::uint32_t{0};
  } else {
    block->measuredRuns |= 1u << (first / kDoubleByteRun);
  }
  return block->widths[code & 0xFF];
}

std::size_t DisplayLineEnd(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                           CharacterWidths& widths) {
  int x = 0;
  std::size_t afterBlank = 0;  // 0: no blank yet (a display line never ends at offset 0)
  std::size_t i = from;
  while (i < lineEnd) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsBlankByte(byte)) {
      // Blanks hang past the right edge, but a box width at the most: a
      // day of millions of blanks (a file of zeros) would otherwise be one
      // display line, measured whole at every paint.
      if (x >= 2 * maxWidth && i > from) return i;
      x += widths.Advance(byte, x);
      ++i;
      afterBlank = i;
      continue;
    }
    const std::size_t length = CharacterLength(text, i, lineEnd);
    const int width = widths.Width(length == 1 ? byte : CharacterCode(text, i, length));
    if (x + width > maxWidth && i > from) return afterBlank != 0 ? afterBlank : i;
    x += width;
    i += length;
  }
  return lineEnd;
}

void PlaceCharacters(std::string_view text, std::size_t from, std::size_t to, CharacterWidths& widths,
                     std::vector<PlacedCharacter>& placed) {
  placed.clear();
  int x = 0;
  std::size_t i = from;
  while (i < to) {
    const std::size_t length = CharacterLength(text, i, to);
    const unsigned code = CharacterCode(text, i, length);
    const int width = widths.Advance(code, x);
    placed.push_back({i, length, code, x, width});
    x += width;
    i += length;
  }
}

}  // namespace trinoke
