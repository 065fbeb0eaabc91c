#include "core/utf8_search.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "core/reading_units.h"

namespace trinoke {
namespace {

unsigned char Folded(char byte, bool ignoreCase) {
  const auto value = static_cast<unsigned char>(byte);
  return ignoreCase && value >= 'A' && value <= 'Z' ? static_cast<unsigned char>(value + ('a' - 'A')) : value;
}

struct FoldedHash {
  bool ignoreCase;
  std::size_t operator()(char byte) const { return Folded(byte, ignoreCase); }
};

struct FoldedEqual {
  bool ignoreCase;
  bool operator()(char a, char b) const { return Folded(a, ignoreCase) == Folded(b, ignoreCase); }
};

bool StartsCluster(std::string_view text, const LineIndex& lines, std::size_t at) {
  return at >= text.size() || UnitStart(text, lines, ReadingUnit::Character, at, TextEncoding::kUtf8) == at;
}

}  // namespace

std::optional<TextRange> FindUtf8(std::string_view text, const LineIndex& lines, std::size_t from, std::size_t to,
                                  std::string_view needle, bool backward, bool ignoreCase) {
  to = std::min(to, text.size());
  if (needle.empty() || from > to || to - from < needle.size()) return std::nullopt;
  const std::string_view window = text.substr(from, to - from);
  const FoldedHash hash{ignoreCase};
  const FoldedEqual equal{ignoreCase};
  // Boyer-Moore-Horspool over the bytes; a match that cuts a cluster is
  // passed over and the search goes on past its first byte.
  if (!backward) {
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end(), hash, equal);
    for (auto at = window.begin();;) {
      const auto match = searcher(at, window.end()).first;
      if (match == window.end()) return std::nullopt;
      const std::size_t start = from + static_cast<std::size_t>(match - window.begin());
      if (StartsCluster(text, lines, start) && StartsCluster(text, lines, start + needle.size()))
        return TextRange{start, start + needle.size()};
      at = match + 1;
    }
  }
  const std::boyer_moore_horspool_searcher searcher(needle.rbegin(), needle.rend(), hash, equal);
  for (auto at = window.rbegin();;) {
    const auto match = searcher(at, window.rend()).first;
    if (match == window.rend()) return std::nullopt;
    const std::size_t end = from + static_cast<std::size_t>(window.rend() - match);
    const std::size_t start = end - needle.size();
    if (StartsCluster(text, lines, start) && StartsCluster(text, lines, end)) return TextRange{start, end};
    at = match + 1;
  }
}

}  // namespace trinoke
