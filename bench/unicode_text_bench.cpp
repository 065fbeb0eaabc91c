// What it costs to lay out a UTF-8 day from its own bytes, decoding as the
// layout goes, against holding it as UTF-16 (converted once) and laying
// out from the units: the conversion, the bytes held, and one pass of the
// per-character work of a layout (the code point, its cluster, its width
// and its line-break class) over each. Beside them the decoding alone and
// the UAX #14 rules over whole lines, for the share each takes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/native_bench_main.h"
#include "bench/random_lines.h"
#include "core/grapheme_clusters.h"
#include "core/unicode_line_breaks.h"
#include "core/unicode_tables.h"

namespace {

// Diary sentences of today's editors: kana and kanji with the JIS forms
// code page 932 lacks, emoji, characters beyond the BMP, a few ASCII words.
std::string JapaneseDiary(std::size_t bytes) {
  static const char* const kSentences[] = {
      "10時〜12時に会議。",
      "気温は−5℃、風が強い——",
      "明日は晴れ☀かな♡",
      "寿司🍣を食べた😊",
      "𠮷野家で𩸽を見た。",
      "PC で日記を書いた。",
      "「ありがとう」と言われた👍🏻",
      "か\u3099ぎを❤️なくした……",
  };
  return bench_text::RandomLines(kSentences, 7, bytes, [](std::mt19937& random) { return (1 + random() % 4) * 4; });
}

std::string EnglishDiary(std::size_t bytes) {
  static const char* const kWords[] = {"the ",     "diary ", "of ",     "a ",   "day, ",
                                       "written ", "at ",    "night. ", "see ", "https://example.com/path?x=1&y=2 ",
                                       "don't "};
  return bench_text::RandomLines(kWords, 11, bytes, [](std::mt19937& random) { return 20 + random() % 80; });
}

// Valid UTF-8 only (the texts above), one code point from `at`.
char32_t NextFromUtf8(std::string_view text, std::size_t& at) {
  const auto first = static_cast<unsigned char>(text[at]);
  if (first < 0x80) {
    ++at;
    return first;
  }
  const std::size_t length = first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
  char32_t c = first & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  at += length;
  return c;
}

char32_t NextFromUtf16(std::u16string_view units, std::size_t& at) {
  const char16_t first = units[at++];
  if (first >= 0xD800 && first < 0xDC00 && at < units.size())
    return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (units[at++] - 0xDC00);
  return first;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextFromUtf8(text, at);
    if (c >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(c));
    }
  }
  return units;
}

// The per-character work of a layout: a cluster boundary, a width and a
// line-break class for each code point.
struct LayoutWork {
  trinoke::GraphemeBreaker clusters;
  std::uint64_t sum = 0;
  void Take(char32_t c) {
    const bool boundary = clusters.BreaksBefore(c);
    const trinoke::unicode::CharacterProperties& properties = trinoke::unicode::PropertiesOf(c);
    const bool wide = properties.width == trinoke::unicode::EastAsianWidth::kW ||
                      properties.width == trinoke::unicode::EastAsianWidth::kF ||
                      properties.width == trinoke::unicode::EastAsianWidth::kA;
    sum += (boundary ? 1u : 0u) + (wide ? 2u : 1u) + static_cast<unsigned>(properties.lineBreak);
  }
};

void Convert(benchmark::State& state, const std::string& text) {
  std::size_t units = 0;
  for (auto _ : state) {
    const std::u16string held = ToUtf16(text);
    units = held.size();
    benchmark::DoNotOptimize(held.data());
  }
  state.counters["utf8_bytes"] = static_cast<double>(text.size());
  state.counters["utf16_bytes"] = static_cast<double>(units * 2);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void LayOutUtf8(benchmark::State& state, const std::string& text, bool work) {
  for (auto _ : state) {
    LayoutWork layout;
    std::uint64_t codes = 0;
    for (std::size_t at = 0; at < text.size();) {
      const char32_t c = NextFromUtf8(text, at);
      if (work)
        layout.Take(c);
      else
        codes += c;
    }
    benchmark::DoNotOptimize(layout.sum + codes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void LayOutUtf16(benchmark::State& state, const std::u16string& units, std::size_t utf8Bytes, bool work) {
  for (auto _ : state) {
    LayoutWork layout;
    std::uint64_t codes = 0;
    for (std::size_t at = 0; at < units.size();) {
      const char32_t c = NextFromUtf16(units, at);
      if (work)
        layout.Take(c);
      else
        codes += c;
    }
    benchmark::DoNotOptimize(layout.sum + codes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8Bytes));
}

// The UAX #14 rules over each text line, decoded to code points.
void LineBreakRules(benchmark::State& state, const std::string& text) {
  std::u32string line;
  std::vector<trinoke::LineBreakOpportunity> opportunities;
  for (auto _ : state) {
    std::size_t allowed = 0;
    for (std::size_t at = 0; at < text.size();) {
      line.clear();
      while (at < text.size() && text[at] != '\r') line.push_back(NextFromUtf8(text, at));
      at += 2;
      trinoke::LineBreakOpportunities(line, opportunities);
      for (const trinoke::LineBreakOpportunity o : opportunities)
        allowed += o == trinoke::LineBreakOpportunity::kAllowed ? 1 : 0;
    }
    benchmark::DoNotOptimize(allowed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Register(const std::string& name, const std::string& text) {
  const std::u16string units = ToUtf16(text);
  const auto add = [&name](const char* what, auto function) {
    benchmark::RegisterBenchmark((name + "/" + what).c_str(), function)->Unit(benchmark::kMillisecond);
  };
  add("convert_to_utf16_once", [text](benchmark::State& s) { Convert(s, text); });
  add("layout_decoding_utf8", [text](benchmark::State& s) { LayOutUtf8(s, text, true); });
  add("layout_from_utf16", [units, size = text.size()](benchmark::State& s) { LayOutUtf16(s, units, size, true); });
  add("decode_utf8_alone", [text](benchmark::State& s) { LayOutUtf8(s, text, false); });
  add("decode_utf16_alone", [units, size = text.size()](benchmark::State& s) { LayOutUtf16(s, units, size, false); });
  add("uax14_rules_by_line", [text](benchmark::State& s) { LineBreakRules(s, text); });
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunNativeBenchmarks(argc, argv, [](bool shortRun) {
    const std::size_t scale = shortRun ? 64 : 1;
    Register("japanese_diary_4MB", JapaneseDiary((4u << 20) / scale));
    Register("english_diary_4MB", EnglishDiary((4u << 20) / scale));
  });
}
