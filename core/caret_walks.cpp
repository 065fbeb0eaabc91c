/*
 * Moves a caret through wrapped text by byte offset, one character or one word at a time.
 * Character boundaries are found by reading forward from the start of a display row, because in
 * Shift-JIS the second byte of a character can look like a first one. Line ends are handled before
 * any character is measured. The word walks read from WordBoundaryBefore, and at a line's edge the
 * next and previous ones hand over to the character walks.
 */
#include "core/caret_walks.h"

#include <algorithm>

namespace trinoke {

std::size_t SnapToCharacter(WrappedText& wrapped, std::size_t offset) {
  offset = std::min(offset, wrapped.Text().size());
  const LineIndex& lines = wrapped.Lines();
  const std::size_t line = lines.LineOf(offset);
  const std::size_t lineEnd = lines.End(line);
  if (offset >= lineEnd) return lineEnd;  // inside CR LF: before it
  const RowPosition row = wrapped.RowOf(offset);
  const std::string& text = wrapped.Text();
  const std::size_t end = wrapped.RowEnd(row);
  std::size_t at = wrapped.RowStart(row);
  while (at < end) {
    const std::size_t next = at + CharacterLength(text, at, lineEnd, wrapped.Encoding());
    // The first character that ends past offset holds it: with characters starting at 4 and 6,
    // offset 5 gives 4.
    if (offset < next) return at;
    at = next;
  }
  return offset;
}

std::size_t PreviousCharacter(WrappedText& wrapped, std::size_t offset) {
  if (offset == 0) return 0;
  const LineIndex& lines = wrapped.Lines();
  const std::size_t line = lines.LineOf(offset);
  // Offset 0 has already returned, so there is a line before this one, and going to its end steps
  // over the whole CR LF.
  if (offset == lines.Start(line)) return lines.End(line - 1);
  RowPosition row = wrapped.RowOf(offset);
  // At a row's start the character before is in the row above; without this step the loop would
  // not run and offset would come back unchanged.
  if (offset == wrapped.RowStart(row) && row.row > 0) --row.row;
  const std::string& text = wrapped.Text();
  const std::size_t lineEnd = lines.End(line);
  std::size_t previous = wrapped.RowStart(row);
  for (std::size_t at = previous; at < offset; at += CharacterLength(text, at, lineEnd, wrapped.Encoding()))
    previous = at;
  return previous;
}

std::size_t NextCharacter(WrappedText& wrapped, std::size_t offset) {
  const LineIndex& lines = wrapped.Lines();
  const std::size_t line = lines.LineOf(offset);
  if (offset >= lines.End(line)) return line + 1 < lines.Count() ? lines.Start(line + 1) : wrapped.Text().size();
  return offset + CharacterLength(wrapped.Text(), offset, lines.End(line), wrapped.Encoding());
}

// The word rules of text_navigation read forward from a known character
// boundary within the text line; a row start some rows back is one.
std::size_t WordBoundaryBefore(WrappedText& wrapped, std::size_t offset) {
  RowPosition row = wrapped.RowOf(offset);
  // From row 40 reading starts at row 8, from row 20 at row 0.
  row.row = row.row > kWordRows ? row.row - kWordRows : 0;
  return wrapped.RowStart(row);
}

TextRange WordAround(WrappedText& wrapped, std::size_t offset) {
  const std::size_t lineEnd = wrapped.Lines().End(wrapped.Lines().LineOf(offset));
  const TextRange word =
      WordAt(wrapped.Text(), WordBoundaryBefore(wrapped, offset), lineEnd, offset, wrapped.Encoding());
  if (word.start == word.end) return {offset, offset};
  return word;
}

std::size_t NextWordStart(WrappedText& wrapped, std::size_t offset) {
  const LineIndex& lines = wrapped.Lines();
  const std::size_t lineEnd = lines.End(lines.LineOf(offset));
  // At the end of a line Ctrl+Right goes on to the next one.
  if (offset >= lineEnd) return NextCharacter(wrapped, offset);
  return NextWordStart(wrapped.Text(), WordBoundaryBefore(wrapped, offset), lineEnd, offset, wrapped.Encoding());
}

std::size_t PreviousWordStart(WrappedText& wrapped, std::size_t offset) {
  const LineIndex& lines = wrapped.Lines();
  const std::size_t line = lines.LineOf(offset);
  // At the start of a line Ctrl+Left goes back to the end of the one before.
  if (offset <= lines.Start(line)) return PreviousCharacter(wrapped, offset);
  // Offset is past the line's start here, so offset - 1 is still in this line, and the rows are
  // counted back from the one holding the byte before the caret.
  return PreviousWordStart(wrapped.Text(), WordBoundaryBefore(wrapped, offset - 1), lines.End(line), offset,
                           wrapped.Encoding());
}

}  // namespace trinoke
