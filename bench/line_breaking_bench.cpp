// Laying out text into display lines, as the text view does it row by row:
// Japanese prose, English prose, and the days that once made the layout
// slow (one 16 MB line without a break, 2 MB of blanks, 1 MB of Japanese
// without a blank). The box is 528 pixels wide, as the program's boxes are.
#include <benchmark/benchmark.h>

#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/native_bench_main.h"
#include "bench/random_lines.h"
#include "core/line_index.h"
#include "core/long_line_rows.h"
#include "core/side_by_side.h"
#include "core/text_wrap.h"

namespace {

constexpr int kBoxWidth = 528;

void MeasureFont(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) widths[i] = firstCode + i < 256 ? 6 : 12;
}

// Japanese sentences with their punctuation, brackets and a few ASCII words,
// in paragraphs of four, eight, twelve or sixteen sentences.
std::string JapaneseProse(std::size_t bytes) {
  static const char* const kSentences[] = {
      "\x8d\xa1\x93\xfa\x82\xcd\x90\xb0\x82\xea\x81\x42",                                  // 今日は晴れ。
      "\x90\x7d\x8f\x91\x8a\xd9\x82\xc5\x96\x7b\x82\xf0\x8e\xd8\x82\xe8\x82\xbd\x81\x42",  // 図書館で本を借りた。
      "\x81\x75\x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4\x81\x76\x82\xc6\x8c\xbe\x82\xed\x82\xea\x82\xbd\x81\x42",
      "PC \x82\xc5\x93\xfa\x8b\x4c\x82\xf0\x8f\x91\x82\xa2\x82\xbd\x81\x42",  // PC で日記を書いた。
      "\x96\xf1\x33\x95\xaa\x33\x30\x95\x62\x82\xc5Zandrek.exe\x82\xaa\x8f\x6f\x97\x88\x8f\xe3\x82\xaa\x82\xe9\x81\x42",
      ("\x83\x52\x81\x5b\x83\x68\x82\xf0\x83\x65\x83\x58\x83\x67\x82\xb5\x82\xbd\x82\xaa\x81\x41\x82\xdc\x82\xbe"
       "\x81\x63\x81\x63"),  // コードをテストしたが、まだ……
  };
  return bench_text::RandomLines(kSentences, 7, bytes, [](std::mt19937& random) { return (1 + random() % 4) * 4; });
}

std::string EnglishProse(std::size_t bytes) {
  static const char* const kWords[] = {"the ",       "diary ", "of ",     "a ",   "day, ",
                                       "written ",   "at ",    "night. ", "see ", "http://example.com/path?x=1&y=2 ",
                                       "well-known "};
  return bench_text::RandomLines(kWords, 11, bytes, [](std::mt19937& random) { return 20 + random() % 80; });
}

std::string Repeated(std::string_view piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

void LayOutEverything(benchmark::State& state, const std::string& text) {
  trinoke::LineIndex lines;
  lines.Assign(text);
  std::size_t rows = 0;
  for (auto _ : state) {
    trinoke::CharacterWidths widths(MeasureFont, 48);
    rows = 0;
    for (std::size_t line = 0; line < lines.Count(); ++line) {
      const std::size_t end = lines.End(line);
      std::size_t from = lines.Start(line);
      do {
        from = trinoke::DisplayLineEnd(text, from, end, kBoxWidth, widths);
        ++rows;
      } while (from < end);
    }
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Register(const char* name, const std::string& text) {
  benchmark::RegisterBenchmark((std::string("layout/") + name).c_str(), [text](benchmark::State& s) {
    LayOutEverything(s, text);
  })->Unit(benchmark::kMillisecond);
}

// One long line's rows found by the threads side by side (the first move
// to the end of a day that is one line), against one thread.
void LayOutLongLine(benchmark::State& state, const std::string& line, trinoke::TextEncoding encoding,
                    std::size_t parts) {
  std::size_t rows = 0;
  for (auto _ : state) {
    trinoke::CharacterWidths widths(MeasureFont, 48);
    rows = trinoke::LongLineRowStarts(line, 0, line.size(), kBoxWidth, widths, encoding, parts).size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}

void RegisterLongLine(const char* name, const std::string& line,
                      trinoke::TextEncoding encoding = trinoke::TextEncoding::kShiftJis) {
  for (const std::size_t parts : {std::size_t{1}, std::size_t{trinoke::SideBySideThreads()}}) {
    const std::string title = std::string("long_line/") + name +
                              (encoding == trinoke::TextEncoding::kUtf8 ? "_utf8" : "") +
                              "/threads:" + std::to_string(parts);
    benchmark::RegisterBenchmark(
        title.c_str(),
        [line, encoding, parts](benchmark::State& state) { LayOutLongLine(state, line, encoding, parts); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

// Words of random lengths, as prose has them; the same few words over and
// over, whose rows a share started elsewhere may never meet; one letter.
std::string RandomWords(std::size_t bytes) {
  std::mt19937 random(5);
  std::string text;
  while (text.size() < bytes) {
    text.append(1 + random() % 10, static_cast<char>('a' + random() % 26));
    text += ' ';
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunNativeBenchmarks(argc, argv, [](bool shortRun) {
    const std::size_t scale = shortRun ? 64 : 1;
    Register("japanese_prose_1MB", JapaneseProse((1u << 20) / scale));
    Register("english_prose_1MB", EnglishProse((1u << 20) / scale));
    Register("one_16MB_line_without_a_break", std::string((16u << 20) / scale, 'a'));
    Register("2MB_of_blanks", std::string((2u << 20) / scale, ' '));
    Register("1MB_of_japanese_without_a_blank", Repeated("\x82\xa0\x82\xa2\x82\xa4\x81\x42", (1u << 20) / scale));
    RegisterLongLine("64MB_of_random_words", RandomWords((64u << 20) / scale));
    RegisterLongLine("64MB_of_walk_in_the_park", Repeated("walk in the park ", (64u << 20) / scale));
    RegisterLongLine("64MB_of_one_letter", std::string((64u << 20) / scale, 'a'));
    // ASCII is the same bytes in UTF-8, laid out by the Unicode rules.
    RegisterLongLine("64MB_of_random_words", RandomWords((64u << 20) / scale), trinoke::TextEncoding::kUtf8);
    RegisterLongLine("64MB_of_walk_in_the_park", Repeated("walk in the park ", (64u << 20) / scale),
                     trinoke::TextEncoding::kUtf8);
    RegisterLongLine("64MB_of_one_letter", std::string((64u << 20) / scale, 'a'), trinoke::TextEncoding::kUtf8);
  });
}
