#pragma once

#include <cstddef>
#include <random>
#include <span>
#include <string>

namespace bench_text {

// Lines of words (or sentences) drawn at random from a list, CR LF after
// each, until the text is at least bytes long; wordsInLine draws how many a
// line has. The same seed gives the same text at every run, so the figures
// of one run compare with those of the next.
template <typename WordsInLine>
std::string RandomLines(std::span<const char* const> words, unsigned seed, std::size_t bytes, WordsInLine wordsInLine) {
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < bytes) {
    const std::size_t count = wordsInLine(random);
    for (std::size_t i = 0; i < count; ++i) text += words[random() % words.size()];
    text += "\r\n";
  }
  return text;
}

}  // namespace bench_text
