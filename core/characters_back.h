#pragma once

#include <cstddef>
#include <string_view>

#include "core/shift_jis.h"

namespace trinoke {

// Steps back over the characters of one line from a character start, each
// byte read once however far it goes. Shift-JIS is read backward only as
// far as a byte that cannot be a lead byte, which ends a character; inside a
// run of lead-range bytes every character is two of them, so a run is
// found once and then stepped through.
class CharactersBack {
 public:
  CharactersBack(std::string_view text, std::size_t lineStart, std::size_t at)
      : text_(text), lineStart_(lineStart), at_(at) {}

  std::size_t At() const { return at_; }
  bool AtLineStart() const { return at_ <= lineStart_; }

  // To the start of the character before; not at the line's start.
  std::size_t Previous() {
    if (pairsFrom_ != kNone && at_ >= pairsFrom_ + 2) {
      at_ -= 2;
      return at_;
    }
    std::size_t run = at_ - 1;
    while (run > lineStart_ && IsLead(run - 1)) --run;
    // From run the bytes before at_ - 1 pair up: at_ - 1 ends a pair when
    // an odd number of them lies before it.
    at_ = (at_ - 1 - run) % 2 == 1 ? at_ - 2 : at_ - 1;
    pairsFrom_ = run;
    return at_;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  bool IsLead(std::size_t offset) const { return IsShiftJisLeadByte(static_cast<unsigned char>(text_[offset])); }

  std::string_view text_;
  std::size_t lineStart_;
  std::size_t at_;
  std::size_t pairsFrom_ = kNone;  // [pairsFrom_, at_) holds double-byte characters only
};

}  // namespace trinoke
