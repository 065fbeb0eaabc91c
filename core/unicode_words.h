#pragma once

#include <string_view>
#include <vector>

namespace trinoke {

// Where words part in text of any script: the word boundaries of UAX #29
// over code points, with one tailoring of our own on top, as the words of
// Shift-JIS text have it (core/text_navigation.h): a run of hiragana and a
// run of kanji (with 々 〆 〇) are one word each, as a run of katakana is
// by the rules themselves.
//
// Fills boundaries[i] for the place before text[i], i from 0 to
// text.size(): true where a word starts or ends. The two ends of the text
// are boundaries.
void WordBoundaries(std::u32string_view text, std::vector<bool>& boundaries);

// Whether the tailoring above can change an answer for the text: it holds
// a hiragana or a kanji. For the conformance test, which skips such cases
// by name.
bool HasJapaneseScriptRuns(std::u32string_view text);

}  // namespace trinoke
