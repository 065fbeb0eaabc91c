#include "core/ascii_words.h"

namespace trinoke {

using ascii_word::Of;

static_assert(Of(0) == 0, "the limit reads as a byte of no class");

std::size_t AsciiTokenReader::RunEnd(std::size_t from, ascii_word::Classes classes) const {
  while ((Of(At(from)) & classes) != 0) ++from;
  return from;
}

bool AsciiTokenReader::Follows(std::size_t at, std::string_view what) const {
  for (std::size_t k = 0; k < what.size(); ++k) {
    unsigned char c = At(at + k);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(what[k])) return false;
  }
  return true;
}

std::size_t AsciiTokenReader::AddressEnd(std::size_t start) {
  constexpr ascii_word::Classes kAlphanumeric = ascii_word::kLetter | ascii_word::kDigit;
  // Every start inside one run of scheme characters ends the run at the
  // same place, so one that is not followed by "://" rules out the rest.
  if ((Of(At(start)) & ascii_word::kLetter) != 0 && start >= noSchemeBefore_) {
    const std::size_t schemeEnd = RunEnd(start, ascii_word::kSchemeCharacter);
    if (Follows(schemeEnd, "://") && (Of(At(schemeEnd + 3)) & ascii_word::kLinkCharacter) != 0) return LinkEnd(start);
    noSchemeBefore_ = schemeEnd;
  }
  if (Follows(start, "www.") && (Of(At(start + 4)) & kAlphanumeric) != 0) return LinkEnd(start);
  // An e-mail address: its local part, '@', and a host name of at least
  // two labels; the same holds for every start inside one local part.
  if (start >= noMailBefore_) {
    const std::size_t localEnd = RunEnd(start, ascii_word::kLocalPartCharacter);
    if (At(localEnd) == '@' && (Of(At(localEnd + 1)) & kAlphanumeric) != 0) {
      std::size_t end = RunEnd(localEnd + 1, ascii_word::kDomainCharacter);
      bool dotted = false;
      while (At(end) == '.' && (Of(At(end + 1)) & kAlphanumeric) != 0) {
        end = RunEnd(end + 1, ascii_word::kDomainCharacter);
        dotted = true;
      }
      if (dotted) return end;
    }
    noMailBefore_ = localEnd;
  }
  return 0;
}

std::size_t AsciiTokenReader::LinkEnd(std::size_t start) const {
  std::size_t end = RunEnd(start, ascii_word::kLinkCharacter);
  long open = 0;
  for (std::size_t i = start; i < end; ++i) open += At(i) == '(' ? 1 : At(i) == ')' ? -1 : 0;
  // A full stop, a comma or a closing bracket after an address belong to
  // the sentence around it, as a reader takes them.
  while (end > start) {
    const unsigned char last = At(end - 1);
    if ((Of(last) & ascii_word::kLinkTrailer) != 0) {
      --end;
    } else if (last == ')' && open < 0) {
      --end;
      ++open;
    } else {
      break;
    }
  }
  return end;
}

std::size_t AsciiTokenReader::WordEnd(std::size_t start) const {
  constexpr ascii_word::Classes kJoined = ascii_word::kLetter | ascii_word::kDigit | ascii_word::kConnector;
  ascii_word::Classes previous = Of(At(start));
  std::size_t i = start + 1;
  for (;;) {
    const ascii_word::Classes next = Of(At(i));
    if ((next & kJoined) != 0) {
      previous = next;
      ++i;
      continue;
    }
    // A mark between two letters or two digits (WB6/7, WB11/12).
    const ascii_word::Classes after = Of(At(i + 1));
    const bool betweenLetters = (previous & after & ascii_word::kLetter) != 0 && (next & ascii_word::kMidLetter) != 0;
    const bool betweenDigits = (previous & after & ascii_word::kDigit) != 0 && (next & ascii_word::kMidNum) != 0;
    if (!betweenLetters && !betweenDigits) break;
    previous = after;
    i += 2;
  }
  return i;
}

AsciiToken AsciiTokenReader::TokenAt(std::size_t start) {
  if (const std::size_t end = AddressEnd(start); end > start) return {end, true};
  return {WordEnd(start), false};
}

}  // namespace trinoke
