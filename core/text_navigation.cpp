#include "core/text_navigation.h"

#include <algorithm>

#include "core/ascii_words.h"
#include "core/text_wrap.h"
#include "core/unicode_tables.h"
#include "core/utf8_characters.h"

namespace trinoke {
namespace {

bool InRange(unsigned code, unsigned first, unsigned last) { return code >= first && code <= last; }

CharacterKind KindOfSingleByte(unsigned byte) {
  if (IsBlankCode(byte)) return CharacterKind::Blank;
  if (InRange(byte, '0', '9') || InRange(byte, 'A', 'Z') || InRange(byte, 'a', 'z') || byte == '_')
    return CharacterKind::AsciiWord;
  // ｡｢｣､･ (0xA1-0xA5) are punctuation.
  if (InRange(byte, 0xA6, 0xDF)) return CharacterKind::HalfWidthKatakana;
  return CharacterKind::Punctuation;
}

// A character of a text line: where it starts, its length and its kind.
struct Character {
  std::size_t offset;
  std::size_t length;
  CharacterKind kind;
};

Character CharacterAt(std::string_view text, std::size_t offset, std::size_t lineEnd, TextEncoding encoding) {
  const std::size_t length = CharacterLength(text, offset, lineEnd, encoding);
  if (encoding == TextEncoding::kUtf8)
    return {offset, length, KindOfCodePoint(CodePointAt(text, offset, lineEnd).value)};
  return {offset, length, KindOf(CharacterCode(text, offset, length))};
}

// The character that holds offset, walking forward from boundary.
std::size_t CharacterStart(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset,
                           TextEncoding encoding) {
  std::size_t at = boundary;
  while (at < lineEnd) {
    const std::size_t next = at + CharacterLength(text, at, lineEnd, encoding);
    if (next > offset) break;
    at = next;
  }
  return at;
}

// Past count characters from offset, or at lineEnd.
std::size_t Advance(std::string_view text, std::size_t offset, std::size_t lineEnd, std::size_t count,
                    TextEncoding encoding) {
  for (std::size_t n = 0; n < count && offset < lineEnd; ++n)
    offset += CharacterLength(text, offset, lineEnd, encoding);
  return offset;
}

// Past at most kLongestWord characters of the given kind from offset.
std::size_t SkipRun(std::string_view text, std::size_t offset, std::size_t lineEnd, CharacterKind kind,
                    TextEncoding encoding) {
  for (std::size_t n = 0; n < kLongestWord && offset < lineEnd; ++n) {
    const Character character = CharacterAt(text, offset, lineEnd, encoding);
    if (character.kind != kind) break;
    offset += character.length;
  }
  return offset;
}

// A word of a text line: an ASCII token, a run of one kind of character,
// or a single punctuation mark.
struct Word {
  std::size_t start;
  std::size_t end;
  CharacterKind kind;
  bool link;
};

// The words of a text line in order from a place that starts one, read no
// further than limit (a character boundary).
class WordReader {
 public:
  WordReader(std::string_view text, std::size_t from, std::size_t lineEnd, std::size_t limit, TextEncoding encoding)
      : text_(text), at_(from), lineEnd_(lineEnd), limit_(limit), encoding_(encoding), tokens_(text, limit) {}

  bool Done() const { return at_ >= limit_; }

  Word Next() {
    const Character first = CharacterAt(text_, at_, lineEnd_, encoding_);
    Word word{at_, at_ + first.length, first.kind, false};
    if (first.kind == CharacterKind::AsciiWord) {
      if (IsAscii(at_)) {
        const AsciiToken token = tokens_.TokenAt(at_);
        word.end = ClusterEnd(token.end);
        word.link = token.link;
      }
      // Latin letters beyond ASCII are letters of the word they stand in:
      // "café", "naïve" and "Émile" are one word each, as are the ASCII
      // letters after such a letter.
      while (encoding_ == TextEncoding::kUtf8 && !word.link && word.end < limit_) {
        const Character next = CharacterAt(text_, word.end, lineEnd_, encoding_);
        if (next.kind != CharacterKind::AsciiWord) break;
        if (IsAscii(word.end)) {
          if (IsAscii(word.end - 1)) break;  // the token reader ended a word there
          const AsciiToken token = tokens_.TokenAt(word.end);
          if (token.link) break;
          word.end = ClusterEnd(token.end);
        } else {
          word.end += next.length;
        }
      }
    } else if (first.kind != CharacterKind::Punctuation) {
      while (word.end < limit_) {
        const Character next = CharacterAt(text_, word.end, lineEnd_, encoding_);
        if (next.kind != first.kind) break;
        word.end += next.length;
      }
    }
    at_ = word.end;
    if (word.end >= limit_) reachedLimit_ = true;
    return word;
  }

  // Whether a word read so far came to the limit: read with a later limit,
  // it might have read on.
  bool ReachedLimit() const { return reachedLimit_ || tokens_.ReachedLimit(); }

  bool IsAscii(std::size_t at) const { return static_cast<unsigned char>(text_[at]) < 0x80; }

  // Where the cluster that holds the end of a token ends: a mark that joins
  // the token's last letter (e + U+0301) belongs to it.
  std::size_t ClusterEnd(std::size_t tokenEnd) const {
    if (encoding_ != TextEncoding::kUtf8) return tokenEnd;
    std::size_t end = at_;
    while (end < tokenEnd) end += CharacterLength(text_, end, lineEnd_, encoding_);
    return end;
  }

  // The word that holds the character at `at`, which lies before limit.
  Word Holding(std::size_t at) {
    Word word = Next();
    while (word.end <= at) word = Next();
    return word;
  }

 private:
  std::string_view text_;
  std::size_t at_;
  std::size_t lineEnd_;
  std::size_t limit_;
  TextEncoding encoding_;
  AsciiTokenReader tokens_;
  bool reachedLimit_ = false;
};

// Where a run of '/' in a link ends, after `at`: Ctrl+arrows stop there.
bool IsLinkStop(std::string_view text, const Word& word, std::size_t at) {
  return word.link && at > word.start && at < word.end && text[at - 1] == '/' && text[at] != '/';
}

}  // namespace

// Between two characters alone: a run goes on while the kind stays the same,
// and punctuation marks are words of one character each. The ASCII tokens
// (links, numbers with their points) need the text around them, which the
// word reader above reads.
bool StartsWord(CharacterKind before, CharacterKind next) {
  const bool continues = next == before && before != CharacterKind::Punctuation;
  return next != CharacterKind::Blank && !continues;
}

CharacterKind KindOf(unsigned code) {
  if (code <= 0xFF) return KindOfSingleByte(code);
  switch (code) {
    case 0x8140:  // the full-width blank
      return CharacterKind::Blank;
    case 0x8157:  // 仝
    case 0x8158:  // 々
    case 0x8159:  // 〆
    case 0x815A:  // 〇
      return CharacterKind::Kanji;
    case 0x8154:  // ゝ
    case 0x8155:  // ゞ
      return CharacterKind::Hiragana;
    case 0x8152:  // ヽ
    case 0x8153:  // ヾ
    case 0x815B:  // ー
      return CharacterKind::Katakana;
    default:
      break;
  }
  if (InRange(code, 0x824F, 0x8258) || InRange(code, 0x8260, 0x8279) || InRange(code, 0x8281, 0x829A) ||
      InRange(code, 0x839F, 0x83B6) || InRange(code, 0x83BF, 0x83D6) || InRange(code, 0x8440, 0x8460) ||
      InRange(code, 0x8470, 0x8491))
    return code == 0x847F ? CharacterKind::Punctuation : CharacterKind::FullWidthAlphanumeric;
  if (InRange(code, 0x829F, 0x82F1)) return CharacterKind::Hiragana;
  if (InRange(code, 0x8340, 0x8396)) return code == 0x837F ? CharacterKind::Punctuation : CharacterKind::Katakana;
  // The two levels of JIS kanji, the extension kanji of the code page and
  // the user-defined characters, which are mostly kanji too; the symbols at
  // the start of 0xFA and the end of 0xEE are not.
  if (InRange(code, 0x8840, 0x9FFC) || InRange(code, 0xE040, 0xEEEE) || InRange(code, 0xF040, 0xF9FC) ||
      InRange(code, 0xFA5C, 0xFCFC))
    return CharacterKind::Kanji;
  return CharacterKind::Punctuation;
}

CharacterKind KindOfCodePoint(char32_t codePoint) {
  if (codePoint < 0x80) return KindOfSingleByte(static_cast<unsigned>(codePoint));
  const unicode::CharacterProperties& properties = unicode::PropertiesOf(codePoint);
  if (codePoint == 0x3000 || codePoint == 0xa0 || properties.word == unicode::WordBreak::kWSegSpace)
    return CharacterKind::Blank;
  const auto code = static_cast<unsigned>(codePoint);
  if (code == 0x3005 || code == 0x3006 || code == 0x3007 || InRange(code, 0x3400, 0x4dbf) ||
      InRange(code, 0x4e00, 0x9fff) || InRange(code, 0xf900, 0xfaff) || InRange(code, 0x20000, 0x3ffff))
    return CharacterKind::Kanji;
  if (InRange(code, 0x3041, 0x309f)) return CharacterKind::Hiragana;
  if (InRange(code, 0x30a0, 0x30ff) || InRange(code, 0x31f0, 0x31ff))
    return code == 0x30fb ? CharacterKind::Punctuation : CharacterKind::Katakana;
  if (InRange(code, 0xff66, 0xff9f)) return CharacterKind::HalfWidthKatakana;
  // Latin letters with their accents go with the ASCII ones (without × and ÷).
  if (properties.word == unicode::WordBreak::kALetter &&
      ((InRange(code, 0xc0, 0x24f) && code != 0xd7 && code != 0xf7) || InRange(code, 0x1e00, 0x1eff)))
    return CharacterKind::AsciiWord;
  if (properties.word == unicode::WordBreak::kALetter || properties.word == unicode::WordBreak::kNumeric ||
      properties.word == unicode::WordBreak::kHebrewLetter)
    return CharacterKind::FullWidthAlphanumeric;
  return CharacterKind::Punctuation;
}

TextRange WordAt(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset,
                 TextEncoding encoding) {
  lineEnd = std::min(lineEnd, text.size());
  offset = std::min(offset, lineEnd);
  boundary = std::min(boundary, offset);
  const std::size_t at = CharacterStart(text, boundary, lineEnd, offset, encoding);
  if (at >= lineEnd) return {offset, offset};
  WordReader words(text, boundary, lineEnd, Advance(text, at, lineEnd, kLongestWord + 1, encoding), encoding);
  const Word word = words.Holding(at);
  // At most kLongestWord characters before the one at offset.
  std::size_t start = word.start;
  std::size_t before = 0;
  for (std::size_t i = start; i < at; i += CharacterLength(text, i, lineEnd, encoding)) ++before;
  if (before > kLongestWord) start = Advance(text, start, lineEnd, before - kLongestWord, encoding);
  const std::size_t end = word.kind == CharacterKind::AsciiWord
                              ? SkipRun(text, word.end, lineEnd, CharacterKind::Blank, encoding)
                              : word.end;
  return {start, end};
}

std::size_t NextWordStart(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset,
                          TextEncoding encoding) {
  lineEnd = std::min(lineEnd, text.size());
  offset = std::min(offset, lineEnd);
  boundary = std::min(boundary, offset);
  const std::size_t at = CharacterStart(text, boundary, lineEnd, offset, encoding);
  if (at >= lineEnd) return lineEnd;
  // The word is read no further than kLongestWord characters from at, a
  // limit found by walking that many. As many bytes come no further: read
  // up to them first, and up to the characters only when the reading came
  // to the bytes' limit, so a step costs what it reads, not 4,096
  // characters.
  const std::size_t quickLimit = std::min(lineEnd, at + kLongestWord);
  WordReader quick(text, boundary, lineEnd, quickLimit, encoding);
  Word word = quick.Holding(at);
  if (quick.ReachedLimit() && quickLimit < lineEnd) {
    WordReader words(text, boundary, lineEnd, Advance(text, at, lineEnd, kLongestWord, encoding), encoding);
    word = words.Holding(at);
  }
  if (word.kind == CharacterKind::Blank) return word.end;
  for (std::size_t i = at + 1; i < word.end; ++i)
    if (IsLinkStop(text, word, i)) return i;
  return SkipRun(text, word.end, lineEnd, CharacterKind::Blank, encoding);
}

std::size_t PreviousWordStart(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset,
                              TextEncoding encoding) {
  lineEnd = std::min(lineEnd, text.size());
  offset = std::min(offset, lineEnd);
  boundary = std::min(boundary, offset);
  const std::size_t at = CharacterStart(text, boundary, lineEnd, offset, encoding);
  // The last place before offset where a word starts that is no blank, or
  // a stop inside a link.
  std::size_t wordStart = boundary;
  WordReader words(text, boundary, lineEnd, Advance(text, at, lineEnd, kLongestWord, encoding), encoding);
  while (!words.Done()) {
    const Word word = words.Next();
    if (word.start >= offset) break;
    if (word.kind == CharacterKind::Blank) continue;
    wordStart = word.start;
    for (std::size_t i = word.start + 1; i < word.end && i < offset; ++i)
      if (IsLinkStop(text, word, i)) wordStart = i;
  }
  return wordStart;
}

}  // namespace trinoke
