// The encoding of a day file, fed in pieces of a size the input chooses,
// against a plain reading of the rule: each UTF-8 sequence decoded by its bit
// pattern and its code point checked against the ranges Unicode allows. The
// units decoded from valid UTF-8 are checked against the same reading.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/day_file_encoding.h"
#include "core/utf8_text.h"

namespace {

// When valid is false, the other two members cover only what came before the first bad sequence,
// so they are compared only for valid input.
struct PlainUtf8 {
  bool valid = true;
  bool longSequence = false;
  std::u16string units;  // beyond U+FFFF: one U+30FB
};

// Stops at the first bad sequence. One cut off by the end of the bytes counts as bad too, while
// empty input is valid.
PlainUtf8 ReadUtf8Plainly(std::string_view bytes) {
  PlainUtf8 result;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if ((lead & 0x80) == 0) {
      length = 1;
      code = lead;
    } else if ((lead & 0xe0) == 0xc0) {
      length = 2;
      code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3;
      code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      length = 4;
      code = lead & 0x07;
    } else {
      result.valid = false;
      return result;
    }
    // Checked before the loop below, which reads up to bytes[i + length - 1].
    if (i + length > bytes.size()) {
      result.valid = false;
      return result;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xc0) != 0x80) {
        result.valid = false;
        return result;
      }
      code = code << 6 | (next & 0x3f);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 gives length 2
    // and code 0, below 0x80, so it is overlong; ED A0 80 gives 0xD800, a surrogate.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = code < smallest[length];
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    if (overlong || surrogate || code > 0x10ffff) {
      result.valid = false;
      return result;
    }
    if (length >= 3) result.longSequence = true;
    result.units += code > 0xffff ? u'\u30fb' : static_cast<char16_t>(code);
    i += length;
  }
  return result;
}

// A mark decides alone, whatever follows it. Without one, valid UTF-8 still needs a sequence of
// three or more bytes: C2 B1 by itself is valid but reads as kAnsi, as does plain ASCII.
trinoke::DayFileEncoding PlainEncoding(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xef\xbb\xbf") return trinoke::DayFileEncoding::kUtf8;
  if (bytes.substr(0, 2) == "\xff\xfe") return trinoke::DayFileEncoding::kUtf16LittleEndian;
  if (bytes.substr(0, 2) == "\xfe\xff") return trinoke::DayFileEncoding::kUtf16BigEndian;
  const PlainUtf8 utf8 = ReadUtf8Plainly(bytes);
  return utf8.valid && utf8.longSequence ? trinoke::DayFileEncoding::kUtf8 : trinoke::DayFileEncoding::kAnsi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte gives pieces of 1 to 17 bytes, so sequences and marks get split between calls
  // to Feed; it is not part of the text.
  const std::size_t piece = 1 + data[0] % 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  trinoke::Utf8Check check;
  trinoke::DayFileEncodingRule rule;
  std::optional<trinoke::DayFileEncoding> decidedEarly;
  for (std::size_t offset = 0; offset < bytes.size(); offset += piece) {
    check.Feed(bytes.substr(offset, piece));
    rule.Feed(bytes.substr(offset, piece));
    // The first answer is kept, since a decision made midway must still hold after Finish.
    if (!decidedEarly) decidedEarly = rule.Decided();
  }

  const PlainUtf8 plain = ReadUtf8Plainly(bytes);
  if (check.ValidWhole() != plain.valid) std::abort();
  if (plain.valid && check.HasLongSequence() != plain.longSequence) std::abort();
  const trinoke::DayFileEncoding encoding = rule.Finish();
  if (encoding != PlainEncoding(bytes)) std::abort();
  if (decidedEarly && *decidedEarly != encoding) std::abort();

  // One unit a byte is room enough, as no character gives more units than it has bytes. The count
  // is checked for invalid input too, and before units is read by it.
  std::vector<char16_t> units(bytes.size());
  const std::size_t count = trinoke::DecodeUtf8(bytes, units.data());
  if (count > bytes.size()) std::abort();
  if (plain.valid && std::u16string(units.data(), count) != plain.units) std::abort();
  return 0;
}
