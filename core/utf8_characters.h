#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trinoke {

// A code point of UTF-8 text and the bytes it takes.
struct Utf8CodePoint {
  char32_t value = 0;
  std::size_t length = 1;
};

// What a byte that starts no valid sequence stands for: one U+FFFD a byte.
inline constexpr char32_t kReplacementCharacter = 0xfffd;

// The code point that starts at offset, reading no byte at or past end.
Utf8CodePoint CodePointAt(std::string_view text, std::size_t offset, std::size_t end);

// The bytes of the grapheme cluster that starts at offset, which ends at
// end at the latest: at least one byte.
std::size_t ClusterLength(std::string_view text, std::size_t offset, std::size_t end);

void AppendUtf8(char32_t codePoint, std::string& text);
void AppendUtf16(char32_t codePoint, std::u16string& units);

// The UTF-16 units of UTF-8 text, appended; a byte that starts no valid
// sequence as U+FFFD.
void AppendUtf16Of(std::string_view utf8, std::u16string& units);

// UTF-8 text as it may be held: each byte that starts no valid sequence
// replaced by "・" (U+30FB), as the text boxes have always shown such a
// byte. True when the text had any.
bool ReplaceInvalidUtf8(std::string& text);

// UTF-16 units (a pair as the character beyond the Basic Multilingual Plane
// it stands for, a lone surrogate as "・") appended as UTF-8.
void AppendUtf8Of(std::u16string_view units, std::string& text);
// The same written to bytes, which have room for kMostUtf8BytesPerUnit a
// unit (a pair takes four for its two); returns how many were written. A
// whole UTF-16 day goes through here, into room kept from piece to piece.
inline constexpr std::size_t kMostUtf8BytesPerUnit = 3;
std::size_t WriteUtf8Of(std::u16string_view units, char* bytes);

}  // namespace trinoke
