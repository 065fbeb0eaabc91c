#include "core/text_navigation.h"

#include <algorithm>

#include "core/text_wrap.h"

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

Character CharacterAt(std::string_view text, std::size_t offset, std::size_t lineEnd) {
  const std::size_t length = CharacterLength(text, offset, lineEnd);
  return {offset, length, KindOf(CharacterCode(text, offset, length))};
}

// A run goes on while the kind stays the same; punctuation marks are words
// of one character each.
bool Continues(CharacterKind run, CharacterKind next) { return next == run && run != CharacterKind::Punctuation; }

// The character that holds offset, walking forward from boundary.
std::size_t CharacterStart(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset) {
  std::size_t at = boundary;
  while (at < lineEnd) {
    const std::size_t next = at + CharacterLength(text, at, lineEnd);
    if (next > offset) break;
    at = next;
  }
  return at;
}

// Past at most kLongestWord characters of the given kind from offset.
std::size_t SkipRun(std::string_view text, std::size_t offset, std::size_t lineEnd, CharacterKind kind) {
  for (std::size_t n = 0; n < kLongestWord && offset < lineEnd; ++n) {
    const Character character = CharacterAt(text, offset, lineEnd);
    if (character.kind != kind) break;
    offset += character.length;
  }
  return offset;
}

}  // namespace

bool StartsWord(CharacterKind before, CharacterKind next) {
  return next != CharacterKind::Blank && !Continues(before, next);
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

TextRange WordAt(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset) {
  lineEnd = std::min(lineEnd, text.size());
  offset = std::min(offset, lineEnd);
  boundary = std::min(boundary, offset);
  // Walking to offset, keep the start of the run so far, never more than
  // kLongestWord characters behind.
  std::size_t runStart = boundary;
  std::size_t runLength = 0;
  CharacterKind runKind = CharacterKind::Punctuation;
  std::size_t at = boundary;
  while (at < lineEnd) {
    const Character character = CharacterAt(text, at, lineEnd);
    if (at + character.length > offset) break;
    if (runLength > 0 && Continues(runKind, character.kind)) {
      if (++runLength > kLongestWord) {
        runStart += CharacterLength(text, runStart, lineEnd);
        --runLength;
      }
    } else {
      runStart = at;
      runLength = 1;
      runKind = character.kind;
    }
    at += character.length;
  }
  if (at >= lineEnd) return {offset, offset};
  const Character word = CharacterAt(text, at, lineEnd);
  const std::size_t start = runLength > 0 && Continues(runKind, word.kind) ? runStart : at;
  std::size_t end = at + word.length;
  if (word.kind != CharacterKind::Punctuation) end = SkipRun(text, end, lineEnd, word.kind);
  if (word.kind == CharacterKind::AsciiWord) end = SkipRun(text, end, lineEnd, CharacterKind::Blank);
  return {start, end};
}

std::size_t NextWordStart(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset) {
  lineEnd = std::min(lineEnd, text.size());
  offset = std::min(offset, lineEnd);
  std::size_t at = CharacterStart(text, std::min(boundary, offset), lineEnd, offset);
  if (at >= lineEnd) return lineEnd;
  const Character word = CharacterAt(text, at, lineEnd);
  if (word.kind == CharacterKind::Punctuation)
    at += word.length;
  else if (word.kind != CharacterKind::Blank)
    at = SkipRun(text, at, lineEnd, word.kind);
  return SkipRun(text, at, lineEnd, CharacterKind::Blank);
}

std::size_t PreviousWordStart(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset) {
  lineEnd = std::min(lineEnd, text.size());
  offset = std::min(offset, lineEnd);
  boundary = std::min(boundary, offset);
  // The last place before offset where a word starts: a character that is
  // no blank and does not go on the run before it.
  std::size_t wordStart = boundary;
  CharacterKind previous = CharacterKind::Blank;
  for (std::size_t at = boundary; at < offset && at < lineEnd;) {
    const Character character = CharacterAt(text, at, lineEnd);
    if (character.kind != CharacterKind::Blank && (at == boundary || StartsWord(previous, character.kind)))
      wordStart = at;
    previous = character.kind;
    at += character.length;
  }
  return wordStart;
}

}  // namespace trinoke
