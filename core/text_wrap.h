#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace trinoke {

// A character of the text view: one byte, or a Shift-JIS lead byte together
// with the byte after it. Its code is the byte, or lead * 256 + trail.
std::size_t CharacterLength(std::string_view text, std::size_t offset, std::size_t end);
unsigned CharacterCode(std::string_view text, std::size_t offset, std::size_t length);

// Bytes shown as a blank, where a display line may break: the blank, the tab
// and the control bytes (a lone LF stays inside its line, as does a NUL).
constexpr bool IsBlankByte(unsigned char byte) { return byte <= 0x20 || byte == 0x7F; }
constexpr bool IsBlankCode(unsigned code) { return code <= 0x20 || code == 0x7F; }

// Advance widths in pixels of the characters of one font, asked of the
// measure function as a run of consecutive codes and kept: the single bytes
// all at once, the double-byte codes (lead * 256 + trail) sixteen at a time,
// since a day's text uses few of the thousands there are and each one asked
// costs the font a glyph. Control bytes take the width of a blank; a tab
// reaches the next tab stop.
class CharacterWidths {
 public:
  // Fills widths[i] with the width of the code firstCode + i.
  using Measure = std::function<void(unsigned firstCode, std::span<int> widths)>;
  static constexpr unsigned kDoubleByteRun = 16;

  CharacterWidths(Measure measure, int tabWidth);

  int Width(unsigned code) {
    const std::unique_ptr<Block>& block = blocks_[(code >> 8) & 0xFF];
    if (block && (block->measuredRuns & (1u << ((code & 0xFF) / kDoubleByteRun))) != 0)
      return block->widths[code & 0xFF];
    return Load(code);
  }
  // The width of the character when it starts at x (from the row's start).
  int Advance(unsigned code, int x) { return code == '\t' ? tabWidth_ - x % tabWidth_ : Width(code); }

  int TabWidth() const { return tabWidth_; }

 private:
  struct Block {
    std::array<int, 256> widths{};
    std::uint32_t measuredRuns = 0;  // bit r: codes r * 16 .. r * 16 + 15
  };
  int Load(unsigned code);

  Measure measure_;
  int tabWidth_;
  std::array<std::unique_ptr<Block>, 256> blocks_;
};

// Where the display line that starts at `from` ends, for the text line that
// ends at lineEnd, in a box maxWidth pixels wide. Breaks follow the rules
// of Japanese text (core/line_breaking.h): a display line ends at the last
// place where a break is allowed and all it holds fits; when the character
// that crosses the edge may not start a line, or the one before it may not
// end one, they move to the next line together with what follows that
// place. Blanks hang past the edge instead of starting the next line. With
// no allowed break, the line is cut at the last character that fits; it
// holds at least one character, and a double-byte character is never
// split. The cost is what the display line holds plus what follows it up
// to the character that crosses the edge: never more than a box's width
// of characters and the blanks among them.
std::size_t DisplayLineEnd(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                           CharacterWidths& widths);

// A character of a display line, where it is drawn.
struct PlacedCharacter {
  std::size_t offset;
  std::size_t length;
  unsigned code;
  int x;  // from the display line's left edge
  int width;
};

// The characters of the display line [from, to).
void PlaceCharacters(std::string_view text, std::size_t from, std::size_t to, CharacterWidths& widths,
                     std::vector<PlacedCharacter>& placed);
// Only those of its characters that start left of maxX: what a box that
// wide shows of it, at a cost that does not grow with the blanks hanging
// past its edge.
void PlaceCharacters(std::string_view text, std::size_t from, std::size_t to, CharacterWidths& widths,
                     std::vector<PlacedCharacter>& placed, int maxX);

}  // namespace trinoke
