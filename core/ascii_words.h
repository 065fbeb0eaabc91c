#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trinoke {

// What an ASCII character means for the words of double-click and
// Ctrl+arrows. A word of ASCII text is a token: letters, digits and '_'
// (the word boundaries of Unicode's UAX #29, rules WB5-WB13b), holding a
// '.' or an apostrophe between two letters ("don't", "example.com") or two
// digits ("3.14"), a ':' between two letters and a ',' or ';' between two
// digits ("1,000"); and a link is one token as a whole: an address with
// a scheme ("https://...") or starting "www.", or an e-mail address.
namespace ascii_word {

using Classes = std::uint16_t;
constexpr Classes kLetter = 1 << 0;
constexpr Classes kDigit = 1 << 1;
constexpr Classes kConnector = 1 << 2;  // '_' joins anything beside it
constexpr Classes kMidLetter = 1 << 3;  // between two letters
constexpr Classes kMidNum = 1 << 4;     // between two digits
constexpr Classes kSchemeCharacter = 1 << 5;
constexpr Classes kLocalPartCharacter = 1 << 6;  // of an e-mail address before its '@'
constexpr Classes kDomainCharacter = 1 << 7;     // of a host name's labels
constexpr Classes kLinkCharacter = 1 << 8;       // what an address may hold
constexpr Classes kLinkTrailer = 1 << 9;         // what ends a sentence, not the address before it

namespace detail {

constexpr std::array<Classes, 128> Table() {
  std::array<Classes, 128> table{};
  constexpr Classes kAlphanumeric = kSchemeCharacter | kLocalPartCharacter | kDomainCharacter | kLinkCharacter;
  for (unsigned c = 'A'; c <= 'Z'; ++c) table[c] = kLetter | kAlphanumeric;
  for (unsigned c = 'a'; c <= 'z'; ++c) table[c] = kLetter | kAlphanumeric;
  for (unsigned c = '0'; c <= '9'; ++c) table[c] = kDigit | kAlphanumeric;
  table['_'] = kConnector | kLocalPartCharacter | kLinkCharacter;
  table['.'] = kMidLetter | kMidNum | kSchemeCharacter | kLocalPartCharacter | kLinkCharacter | kLinkTrailer;
  table['\''] = kMidLetter | kMidNum | kLinkCharacter | kLinkTrailer;
  table[':'] = kMidLetter | kLinkCharacter | kLinkTrailer;
  table[','] = kMidNum | kLinkCharacter | kLinkTrailer;
  table[';'] = kMidNum | kLinkCharacter | kLinkTrailer;
  table['+'] = kSchemeCharacter | kLocalPartCharacter | kLinkCharacter;
  table['-'] = kSchemeCharacter | kLocalPartCharacter | kDomainCharacter | kLinkCharacter;
  table['%'] = kLocalPartCharacter | kLinkCharacter;
  for (const char c : {'/', '?', '#', '[', ']', '@', '$', '&', '(', '*', '=', '~'})
    table[static_cast<unsigned char>(c)] = kLinkCharacter;
  table['!'] = kLinkCharacter | kLinkTrailer;
  table[')'] = kLinkCharacter;  // a trailer only when it closes nothing of the address
  return table;
}

inline constexpr std::array<Classes, 128> kTable = Table();

}  // namespace detail

// The classes of a byte; none for a byte that is no ASCII character.
constexpr Classes Of(unsigned char byte) { return byte < 128 ? detail::kTable[byte] : Classes{0}; }

// Whether a token starts with the byte: a letter, a digit or '_'.
constexpr bool StartsToken(unsigned char byte) { return (Of(byte) & (kLetter | kDigit | kConnector)) != 0; }

}  // namespace ascii_word

struct AsciiToken {
  std::size_t end = 0;
  bool link = false;  // an address: Ctrl+arrows stop after each run of '/' in it
};

// Finds the tokens of ASCII text one after the other. It reads nothing at
// or past `limit`, and remembers from token to token where no link can
// start, so a line of many short tokens costs one reading.
class AsciiTokenReader {
 public:
  AsciiTokenReader(std::string_view text, std::size_t limit) : text_(text), limit_(limit) {}

  // The token that starts at `start` (a byte for which StartsToken holds).
  AsciiToken TokenAt(std::size_t start);
  // Whether a token read so far came to the limit: read with a later limit,
  // it might have read on.
  bool ReachedLimit() const { return reachedLimit_; }

 private:
  // Past the limit the text reads as NUL, which belongs to no class.
  unsigned char At(std::size_t i) const {
    if (i < limit_) return static_cast<unsigned char>(text_[i]);
    reachedLimit_ = true;
    return 0;
  }
  std::size_t RunEnd(std::size_t from, ascii_word::Classes classes) const;
  bool Follows(std::size_t at, std::string_view what) const;
  std::size_t AddressEnd(std::size_t start);  // 0 when no address starts there
  std::size_t LinkEnd(std::size_t start) const;
  std::size_t WordEnd(std::size_t start) const;

  std::string_view text_;
  std::size_t limit_;
  std::size_t noSchemeBefore_ = 0;
  std::size_t noMailBefore_ = 0;
  mutable bool reachedLimit_ = false;
};

}  // namespace trinoke
