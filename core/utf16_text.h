#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace trinoke {

// What the text boxes show for a character their code page (932) has no
// form for: "・" (U+30FB, 81 45 in Shift-JIS). It keeps the place of the
// character, so the rest of the line stays where it was.
inline constexpr char16_t kNoFormCharacter = u'\u30fb';
// The same in Shift-JIS.
inline constexpr char kNoFormCharacterShiftJis[] = "\x81\x45";

// Turns UTF-16 units into characters of the Basic Multilingual Plane, in
// place: a surrogate pair (a character beyond U+FFFF, which code page 932
// has none of) and a lone surrogate each become one kNoFormCharacter.
// Returns the new number of units.
std::size_t ReplaceSurrogates(char16_t* units, std::size_t count);

// The units of a UTF-16 file in either byte order, from bytes that arrive in
// pieces of any size: an odd byte, or a high surrogate at the end of a piece,
// waits for the next piece. The units given out hold no surrogates.
class Utf16FileDecoder {
 public:
  // keepPairs: the units keep their surrogate pairs (and any lone
  // surrogate) as they are, for text held in all of Unicode.
  explicit Utf16FileDecoder(bool bigEndian, bool keepPairs = false) : bigEndian_(bigEndian), keepPairs_(keepPairs) {}

  // Appends the units of the bytes.
  void Feed(std::string_view bytes, std::u16string& units);
  // The file has ended: a high surrogate without its pair and an odd last
  // byte are each shown as kNoFormCharacter.
  void Finish(std::u16string& units);

 private:
  char16_t Unit(unsigned char first, unsigned char second) const;

  bool bigEndian_;
  bool keepPairs_;
  std::optional<unsigned char> oddByte_;
  std::optional<char16_t> highSurrogate_;
};

}  // namespace trinoke
