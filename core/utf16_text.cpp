/*
 * Decodes UTF-16 bytes that arrive in pieces, and can put a placeholder where surrogates stood.
 * Feed first puts back what the piece before left over, then decodes whole units, then holds back
 * a last odd byte or high surrogate, so that a pair is judged with both halves at hand. Finish
 * gives out what is still held, so it has to follow the last Feed.
 */
#include "core/utf16_text.h"

#include <algorithm>

namespace trinoke {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

}  // namespace

std::size_t ReplaceSurrogates(char16_t* units, std::size_t count) {
  // Most text has no surrogate at all: one plain search tells.
  const char16_t* const first =
      std::find_if(units, units + count, [](char16_t unit) { return (unit & 0xf800) == 0xd800; });
  // The units before the first surrogate stay where they are. From there written never passes
  // read, so no unit is overwritten before it is read.
  std::size_t written = static_cast<std::size_t>(first - units);
  for (std::size_t read = written; read < count; ++read) {
    char16_t unit = units[read];
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      if (IsHighSurrogate(unit) && read + 1 < count && IsLowSurrogate(units[read + 1])) ++read;
      unit = kNoFormCharacter;
    }
    units[written++] = unit;
  }
  return written;
}

char16_t Utf16FileDecoder::Unit(unsigned char first, unsigned char second) const {
  return bigEndian_ ? static_cast<char16_t>(first << 8 | second) : static_cast<char16_t>(second << 8 | first);
}

void Utf16FileDecoder::Feed(std::string_view bytes, std::u16string& units) {
  if (bytes.empty()) return;
  const std::size_t start = units.size();
  const auto* position = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = position + bytes.size();
  // The held surrogate goes in before the odd byte's unit, as in the file. Big-endian D8 3D DE
  // holds both D83D and DE; a next piece of 00 then gives D83D DE00, a whole pair.
  if (highSurrogate_) {
    units.push_back(*highSurrogate_);
    highSurrogate_.reset();
  }
  if (oddByte_) {
    units.push_back(Unit(*oddByte_, *position++));
    oddByte_.reset();
  }
  const std::size_t whole = units.size();
  units.resize(whole + static_cast<std::size_t>(end - position) / 2);
  for (char16_t* unit = units.data() + whole; end - position >= 2; position += 2)
    *unit++ = Unit(position[0], position[1]);
  if (position != end) oddByte_ = *position;
  // A pair split between two pieces is put together with the next piece.
  if (units.size() > start && IsHighSurrogate(units.back())) {
    highSurrogate_ = units.back();
    units.pop_back();
  }
  if (!keepPairs_) units.resize(start + ReplaceSurrogates(units.data() + start, units.size() - start));
}

void Utf16FileDecoder::Finish(std::u16string& units) {
  if (highSurrogate_) units.push_back(keepPairs_ ? *highSurrogate_ : kNoFormCharacter);
  if (oddByte_) units.push_back(kNoFormCharacter);
  highSurrogate_.reset();
  oddByte_.reset();
}

}  // namespace trinoke
