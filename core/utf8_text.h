#pragma once

#include <cstddef>
#include <string_view>

namespace trinoke {

// What a lead byte starts: how many bytes in all (0: none, the byte is not
// UTF-8 where a character begins), and the range of the second byte that
// keeps the sequence from being overlong (E0, F0), a surrogate (ED) or above
// U+10FFFF (F4).
struct Utf8Sequence {
  unsigned length;
  unsigned char low;
  unsigned char high;
};

constexpr Utf8Sequence Utf8SequenceOf(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return {2, 0x80, 0xbf};
  if (lead >= 0xe0 && lead <= 0xef)
    return {3, static_cast<unsigned char>(lead == 0xe0 ? 0xa0 : 0x80),
            static_cast<unsigned char>(lead == 0xed ? 0x9f : 0xbf)};
  if (lead >= 0xf0 && lead <= 0xf4)
    return {4, static_cast<unsigned char>(lead == 0xf0 ? 0x90 : 0x80),
            static_cast<unsigned char>(lead == 0xf4 ? 0x8f : 0xbf)};
  return {0, 0, 0};  // a continuation byte without a lead, C0, C1 or F5-FF
}

// Whether the three bytes at `bytes` are a character with a lead of E1-EC
// or EE-EF and two continuation bytes: valid UTF-8 whatever the second
// byte (only E0 and ED narrow it), and nearly all of Japanese text, told in
// one test of the three. The caller sees that three bytes are there.
constexpr bool IsPlainThreeByteCharacter(const unsigned char* bytes) {
  const unsigned lead = bytes[0];
  const unsigned continuations = (bytes[1] ^ 0x80u) | (bytes[2] ^ 0x80u);  // both 80-BF: at most 3F
  return lead - 0xe1u <= 0xeu && lead != 0xedu && continuations <= 0x3fu;
}
// The code point of such a character.
constexpr char32_t PlainThreeByteCodePoint(const unsigned char* bytes) {
  return static_cast<char32_t>((bytes[0] & 0x0fu) << 12 | (bytes[1] & 0x3fu) << 6 | (bytes[2] & 0x3fu));
}

// Strict UTF-8, fed in pieces: no overlong forms, no surrogates, nothing
// above U+10FFFF, no C0, C1 or F5-FF lead bytes.
class Utf8Check {
 public:
  void Feed(std::string_view bytes);

  // No byte so far breaks the rules (the last sequence may still be open).
  bool ValidSoFar() const { return valid_; }
  // Valid, and the last sequence is complete.
  bool ValidWhole() const { return valid_ && needed_ == 0; }
  // A sequence of three or four bytes was seen.
  bool HasLongSequence() const { return longSequence_; }
  bool AsciiSoFar() const { return ascii_; }

 private:
  unsigned needed_ = 0;  // continuation bytes the open sequence still needs
  unsigned char low_ = 0x80;
  unsigned char high_ = 0xbf;  // the range of the next continuation byte
  bool valid_ = true;
  bool longSequence_ = false;
  bool ascii_ = true;
};

// Where the first byte that starts no valid sequence stands (a stray byte, a
// lead whose sequence is cut short or breaks the rules), the text's size for
// none. Taken the quick way of Utf8Check: whole runs of ASCII and of the
// three-byte characters of Japanese without decoding them.
std::size_t FirstInvalidUtf8(std::string_view text);

// UTF-8 to UTF-16 units for the text boxes, which show only the Basic
// Multilingual Plane: a character beyond U+FFFF becomes one "・" (U+30FB),
// and so does each longest run of bytes that starts a sequence but is not
// UTF-8 (a stray byte on its own). Writes at most one unit a byte and
// returns how many it wrote.
std::size_t DecodeUtf8(std::string_view utf8, char16_t* units);

}  // namespace trinoke
