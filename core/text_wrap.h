#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/shift_jis.h"
#include "core/text_encoding.h"
#include "core/utf8_characters.h"

namespace trinoke {

// A character of the text view: one byte, or a Shift-JIS lead byte together
// with the byte after it. Its code is the byte, or lead * 256 + trail.
// Inline: every layout loop reads its characters through them.
inline std::size_t CharacterLength(std::string_view text, std::size_t offset, std::size_t end) {
  // A lead byte as the last byte of its line has no partner and stands alone.
  return IsShiftJisLeadByte(static_cast<unsigned char>(text[offset])) && offset + 1 < end ? 2 : 1;
}
inline unsigned CharacterCode(std::string_view text, std::size_t offset, std::size_t length) {
  const auto first = static_cast<unsigned char>(text[offset]);
  if (length == 1) return first;
  return (static_cast<unsigned>(first) << 8) | static_cast<unsigned char>(text[offset + 1]);
}

// The same in text of either encoding: in UTF-8 a character is a grapheme
// cluster, and its code is its first code point.
inline std::size_t CharacterLength(std::string_view text, std::size_t offset, std::size_t end, TextEncoding encoding) {
  return encoding == TextEncoding::kShiftJis ? CharacterLength(text, offset, end) : ClusterLength(text, offset, end);
}
inline unsigned CharacterCode(std::string_view text, std::size_t offset, std::size_t length, TextEncoding encoding) {
  return encoding == TextEncoding::kShiftJis ? CharacterCode(text, offset, length)
                                             : static_cast<unsigned>(CodePointAt(text, offset, offset + length).value);
}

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
//
// Several threads may ask one set of widths at once (a whole day laid out
// side by side): a width once measured is read without a lock, and the
// measure functions are called one at a time, by whichever thread asks
// first, so they need not be safe to call from two threads together.
class CharacterWidths {
 public:
  // Fills widths[i] with the width of the code firstCode + i.
  using Measure = std::function<void(unsigned firstCode, std::span<int> widths)>;
  // Widths in text of all of Unicode: fills extents[i] with the width of
  // units [0, i] drawn as one run (the partial extents of one call).
  using MeasureUnits = std::function<void(std::u16string_view units, std::span<int> extents)>;
  static constexpr unsigned kDoubleByteRun = 16;

  // Without a measure for Unicode, a cluster beyond the single bytes takes
  // the width of a wide character (0x8140).
  CharacterWidths(Measure measure, int tabWidth, MeasureUnits measureUnits = {});
  CharacterWidths(const CharacterWidths&) = delete;
  CharacterWidths& operator=(const CharacterWidths&) = delete;

  int Width(unsigned code) {
    if (const int* width = Measured(blocks_[(code >> 8) & 0xFF], code)) return *width;
    return Load(code);
  }
  // The widths of the 256 single bytes, measured all at once.
  const int* SingleByteWidths() {
    Width(0);
    return blocks_[0].load(std::memory_order_acquire)->widths.data();
  }
  // The one width that every ASCII letter and digit and the blank take, as
  // in a font of fixed pitch, or -1 where they differ.
  int AsciiWordsWidth() {
    SingleByteWidths();
    return asciiWordsWidth_.load(std::memory_order_relaxed);
  }
  // The width of the character when it starts at x (from the row's start).
  int Advance(unsigned code, int x) { return code == '\t' ? tabWidth_ - x % tabWidth_ : Width(code); }

  // Measures every double-byte code at once, a call of the measure function
  // for each lead byte, and keeps the most pixels any byte of Shift-JIS text
  // but a tab can take: a single byte's width or half a double-byte
  // character's, rounded up. Worth its cost only before a whole large day
  // is laid out.
  void MeasureEveryDoubleByte();
  // That most, or -1 before MeasureEveryDoubleByte: a line of n bytes
  // without a tab is at most n times it wide.
  int WidestShiftJisByte() const { return widestShiftJisByte_.load(std::memory_order_acquire); }

  // The width of a grapheme cluster of UTF-8 text: a character of the
  // Basic Multilingual Plane alone is asked sixteen code points at a time
  // and kept as the double-byte codes are, any other cluster as a whole.
  // ASCII takes the widths of the single bytes.
  int ClusterWidth(std::string_view cluster);
  // The width of a cluster of one code point of the Basic Multilingual
  // Plane, U+0080 and above (no surrogate), as ClusterWidth has it.
  int CodePointWidth(char32_t codePoint) {
    const auto code = static_cast<unsigned>(codePoint);
    if (const int* width = Measured(codePointBlocks_[code >> 8], code)) return *width;
    return LoadCodePoint(codePoint);
  }
  // The same, starting at x: a tab reaches the next tab stop.
  int ClusterAdvance(std::string_view cluster, int x) {
    return cluster.size() == 1 ? Advance(static_cast<unsigned char>(cluster[0]), x) : ClusterWidth(cluster);
  }

 private:
  // A run's widths are written before its bit is set, and read only once
  // it is: a reader that sees the bit sees the widths.
  struct Block {
    std::array<int, 256> widths{};
    std::atomic<std::uint32_t> measuredRuns{0};  // bit r: codes r * 16 .. r * 16 + 15
  };
  using BlockTable = std::array<std::atomic<Block*>, 256>;

  static const int* Measured(const std::atomic<Block*>& slot, unsigned code) {
    const Block* block = slot.load(std::memory_order_acquire);
    if (block == nullptr ||
        (block->measuredRuns.load(std::memory_order_acquire) & (1u << ((code & 0xFF) / kDoubleByteRun))) == 0)
      return nullptr;
    return &block->widths[code & 0xFF];
  }
  // The block of the slot, made when it has none; with measuring_ held.
  Block& BlockOf(std::atomic<Block*>& slot);
  int Load(unsigned code);
  int LoadCodePoint(char32_t codePoint);

  Measure measure_;
  int tabWidth_;
  MeasureUnits measureUnits_;
  // Held while a measure function runs and while the blocks or the
  // clusters' widths change.
  std::mutex measuring_;
  std::vector<std::unique_ptr<Block>> ownedBlocks_;
  BlockTable blocks_{};
  BlockTable codePointBlocks_{};  // U+0100 to U+FFFF
  std::unordered_map<std::string, int> clusterWidths_;
  std::atomic<int> widestShiftJisByte_{-1};
  std::atomic<int> asciiWordsWidth_{-1};
  std::u16string units_;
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
//
// In UTF-8 text the characters are grapheme clusters, which no row splits,
// and the breaks are those of core/unicode_line_breaks.h.
std::size_t DisplayLineEnd(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                           CharacterWidths& widths, TextEncoding encoding = TextEncoding::kShiftJis);
// The same in Shift-JIS text read by the rules alone, a character at a
// time, without the quicker reading of rows of ASCII words
// (core/ascii_rows.h): what that reading is held to.
std::size_t ShiftJisDisplayLineEndByTheRules(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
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
                     std::vector<PlacedCharacter>& placed, int maxX, TextEncoding encoding = TextEncoding::kShiftJis);
void PlaceCharacters(std::string_view text, std::size_t from, std::size_t to, CharacterWidths& widths,
                     std::vector<PlacedCharacter>& placed, TextEncoding encoding);

}  // namespace trinoke
