#include "core/ascii_rows.h"

#include <array>
#include <bit>
#include <cstdint>

#include "core/byte_vectors.h"
#include "core/processor_features.h"
#include "core/utf8_plain_code_points.h"

namespace trinoke {
namespace {

// Whether a byte is an ASCII letter or digit, or the blank ' ': between
// those the break rules allow a row to end only after blanks (UAX #14
// LB7, LB18, LB23, LB28 and LB25), and each is a cluster of its own when
// an ASCII byte follows it.
constexpr bool IsLetterDigitOrSpace(unsigned char byte) {
  return byte == ' ' || (byte >= '0' && byte <= '9') || ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
}

// The same as a table a row reads a byte at a time: 0 for any other byte.
enum RowByte : unsigned char { kOtherByte, kLetterOrDigitByte, kSpaceByte };
constexpr std::array<RowByte, 256> kRowBytes = [] {
  std::array<RowByte, 256> kinds{};
  for (unsigned byte = 0; byte < kinds.size(); ++byte)
    if (IsLetterDigitOrSpace(static_cast<unsigned char>(byte)))
      kinds.at(byte) = byte == ' ' ? kSpaceByte : kLetterOrDigitByte;
  return kinds;
}();

}  // namespace

std::optional<std::size_t> AsciiWordsRowEnd(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                                            CharacterWidths& widths, TextEncoding encoding) {
  if (from >= lineEnd) return std::nullopt;
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const int* const singles = widths.SingleByteWidths();
  // Letters, digits and spaces that fit pass sixteen at a time, then one
  // at a time with one test a byte, which a row of words or of one letter
  // fails only once: at its edge. Where the row last broke is told after,
  // from the last space passed.
  std::size_t i = from;
  int x = 0;
  std::size_t lastSpace = lineEnd;  // none yet
#if TRINOKE_SSE2
  const int uniform = widths.AsciiWordsWidth();
  // Sixteen bytes at a time while they are all such bytes and fit.
  while (lineEnd - i >= 16) {
    const __m128i chunk = byte_vectors::Load(reinterpret_cast<const char*>(bytes + i));
    const __m128i spaces = byte_vectors::Eq(chunk, ' ');
    if (_mm_movemask_epi8(byte_vectors::Or(byte_vectors::AsciiAlphanumeric(chunk), spaces)) != 0xFFFF) break;
    // In a font of fixed pitch the sixteen take sixteen times one width;
    // otherwise four sums side by side, each width a load of its own.
    std::int64_t half = 8 * std::int64_t{uniform};
    std::int64_t width = 2 * half;
    if (uniform < 0) {
      const unsigned char* const at = bytes + i;
      std::int64_t even = 0;
      std::int64_t odd = 0;
      std::int64_t evenHigh = 0;
      std::int64_t oddHigh = 0;
      for (std::size_t k = 0; k < 8; k += 2) {
        even += singles[at[k]];
        odd += singles[at[k + 1]];
        evenHigh += singles[at[k + 8]];
        oddHigh += singles[at[k + 9]];
      }
      half = even + odd;
      width = half + evenHigh + oddHigh;
    }
    const auto spaceBits = static_cast<unsigned>(_mm_movemask_epi8(spaces));
    if (width > maxWidth - x) {
      // The edge is in these sixteen: their first eight may still fit.
      if (half <= maxWidth - x) {
        if ((spaceBits & 0xFF) != 0) lastSpace = i + static_cast<std::size_t>(std::bit_width(spaceBits & 0xFF)) - 1;
        x += static_cast<int>(half);
        i += 8;
      }
      break;
    }
    if (spaceBits != 0) lastSpace = i + static_cast<std::size_t>(std::bit_width(spaceBits)) - 1;
    x += static_cast<int>(width);
    i += 16;
  }
#endif
  for (; i < lineEnd; ++i) {
    const unsigned char byte = bytes[i];
    const int width = singles[byte];
    if ((kRowBytes[byte] == kOtherByte) | (width > maxWidth - x)) break;
    lastSpace = byte == ' ' ? i : lastSpace;
    x += width;
  }
  bool afterBlank = i > from && bytes[i - 1] == ' ';
  // the last row start after blanks
  std::size_t lastBreak = !afterBlank && lastSpace != lineEnd ? lastSpace + 1 : from;
  // A byte that a mark (or anything but ASCII) follows is left to the rules.
  // A letter's own test waits for its row to end there: before that, the
  // next byte is read in its turn and ends the reading anyway.
  const bool utf8 = encoding == TextEncoding::kUtf8;
  const auto joined = [bytes, lineEnd, utf8](std::size_t at) {
    return utf8 && at + 1 < lineEnd && bytes[at + 1] >= 0x80;
  };
  for (; i < lineEnd; ++i) {
    const unsigned char byte = bytes[i];
    const RowByte kind = kRowBytes[byte];
    if (kind == kOtherByte) return std::nullopt;
    if (kind == kSpaceByte) {
      if (joined(i)) return std::nullopt;
      if (x > maxWidth) {
        // In Shift-JIS every blank byte hangs alike; in UTF-8 a tab or a
        // control byte among the spaces has its own class, for the rules.
        ++i;
        while (i < lineEnd) {
          if (const std::size_t spaces = SpaceRunEnd(bytes, i, lineEnd); spaces > i)
            i = spaces;
          else if (!utf8 && IsBlankByte(bytes[i]))
            ++i;
          else
            break;
        }
        // The row ends after them when a letter or a digit comes next; a
        // closing bracket, a full stop or anything else that may not start
        // a row pushes its word out with it, as the rules read, and a mark
        // that joins the last blank is theirs to read.
        if (i < lineEnd && kRowBytes[bytes[i]] != kLetterOrDigitByte) return std::nullopt;
        return i;
      }
      x += singles[byte];  // a blank, not a tab: no tab stop to reach
      afterBlank = true;
      continue;
    }
    const int width = singles[byte];
    if (width > maxWidth - x && i > from) {
      if (joined(i)) return std::nullopt;
      return afterBlank ? i : lastBreak > from ? lastBreak : i;
    }
    if (afterBlank) lastBreak = i;
    x += width;
    afterBlank = false;
  }
  return lineEnd;
}

}  // namespace trinoke
