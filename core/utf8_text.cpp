#include "core/utf8_text.h"

#include <cstdint>
#include <cstring>

#include "core/utf16_text.h"

namespace trinoke {
namespace {

// Japanese in UTF-8 is three bytes a character, with leads E1-EC and EE-EF
// whose second byte may be any continuation byte: such a character is taken
// whole without the general path, in one test of its three bytes.
bool IsPlainThreeByteCharacter(const unsigned char* position, const unsigned char* end) {
  if (end - position < 3) return false;
  const unsigned lead = position[0];
  const unsigned continuations = (position[1] ^ 0x80u) | (position[2] ^ 0x80u);  // both 80-BF: at most 3F
  return lead - 0xe1u <= 0xeu && lead != 0xedu && continuations <= 0x3fu;
}

// Thirty-two and then eight bytes at a time while none has its top bit set:
// a file of ASCII is read to its end this way, beside the line rules.
const unsigned char* SkipAscii(const unsigned char* position, const unsigned char* end) {
  constexpr std::uint64_t kTopBits = 0x8080808080808080u;
  while (end - position >= 32) {
    std::uint64_t words[4] = {};
    std::memcpy(words, position, sizeof words);
    if (((words[0] | words[1] | words[2] | words[3]) & kTopBits) != 0) break;
    position += 32;
  }
  while (end - position >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, position, sizeof word);
    if ((word & kTopBits) != 0) break;
    position += 8;
  }
  while (position != end && *position < 0x80) ++position;
  return position;
}

}  // namespace

void Utf8Check::Feed(std::string_view bytes) {
  if (!valid_ || bytes.empty()) return;
  const auto* position = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = position + bytes.size();
  while (position != end) {
    if (needed_ > 0) {
      const unsigned char byte = *position++;
      if (byte < low_ || byte > high_) {
        valid_ = false;
        return;
      }
      low_ = 0x80;
      high_ = 0xbf;
      --needed_;
      continue;
    }
    if (IsPlainThreeByteCharacter(position, end)) {
      ascii_ = false;
      longSequence_ = true;
      do position += 3;
      while (IsPlainThreeByteCharacter(position, end));
    }
    position = SkipAscii(position, end);
    if (position == end) return;
    ascii_ = false;
    const Utf8Sequence sequence = Utf8SequenceOf(*position++);
    if (sequence.length == 0) {
      valid_ = false;
      return;
    }
    needed_ = sequence.length - 1;
    low_ = sequence.low;
    high_ = sequence.high;
    if (sequence.length >= 3) longSequence_ = true;
  }
}

std::size_t FirstInvalidUtf8(std::string_view text) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = begin + text.size();
  const auto* position = begin;
  while (position != end) {
    while (IsPlainThreeByteCharacter(position, end)) position += 3;
    position = SkipAscii(position, end);
    if (position == end) break;
    const Utf8Sequence sequence = Utf8SequenceOf(*position);
    const auto at = static_cast<std::size_t>(position - begin);
    if (sequence.length == 0 || static_cast<std::size_t>(end - position) < sequence.length) return at;
    unsigned char low = sequence.low;
    unsigned char high = sequence.high;
    for (std::size_t i = 1; i < sequence.length; ++i) {
      if (position[i] < low || position[i] > high) return at;
      low = 0x80;
      high = 0xbf;
    }
    position += sequence.length;
  }
  return text.size();
}

std::size_t DecodeUtf8(std::string_view utf8, char16_t* units) {
  const auto* position = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = position + utf8.size();
  char16_t* out = units;
  while (position != end) {
    for (; IsPlainThreeByteCharacter(position, end); position += 3)
      *out++ = static_cast<char16_t>((position[0] & 0x0f) << 12 | (position[1] & 0x3f) << 6 | (position[2] & 0x3f));
    if (position == end) break;
    const unsigned char lead = *position;
    if (lead < 0x80) {
      *out++ = lead;
      ++position;
      continue;
    }
    const Utf8Sequence sequence = Utf8SequenceOf(lead);
    char32_t code = lead & (0x7f >> sequence.length);
    unsigned taken = 1;
    unsigned char low = sequence.low;
    unsigned char high = sequence.high;
    while (taken < sequence.length && position + taken != end && position[taken] >= low && position[taken] <= high) {
      code = code << 6 | (position[taken] & 0x3f);
      low = 0x80;
      high = 0xbf;
      ++taken;
    }
    position += taken;
    const bool whole = taken == sequence.length;
    *out++ = whole && code <= 0xffff ? static_cast<char16_t>(code) : kNoFormCharacter;
  }
  return static_cast<std::size_t>(out - units);
}

}  // namespace trinoke
