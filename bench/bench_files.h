#pragma once

// What the Windows benchmarks share about files: the day files they write,
// the folders they make and remove, and the result a child process leaves
// for its parent.
#include <cstddef>
#include <string>
#include <string_view>

namespace bench {

// The folder of this program, with its last "\".
std::string ProgramFolder();

void WriteBytes(const std::string& path, std::string_view bytes);
// The whole file, or nothing when it cannot be read.
std::string ReadBytes(const std::string& path);
// The folder, its files and the folders within, with its last "\".
void RemoveTree(const std::string& folder);

// Shift-JIS text that is neither a comment nor the end mark: "日記" and
// ASCII, so a wrap may fall anywhere but inside a double-byte character.
std::string LineOfLength(std::size_t length);
// Lines of that text of the given length, CR LF included, up to the total.
std::string LinesOfTotal(std::size_t total, std::size_t lineLength);

}  // namespace bench
