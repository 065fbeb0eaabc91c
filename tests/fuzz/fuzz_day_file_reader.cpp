// The whole reader of a day file (DayFileText: the encoding told from the
// bytes as they come, the conversion and the line rules), fed in pieces of
// random sizes (a few bytes or up to 70,000), against a plain reading of the whole file: its encoding
// decided from all of it, its characters decoded one by one, converted at
// once, and the line rules read byte by byte. The input may also make the
// reading fail after some pieces; then the text taken must be the plain
// reading of the bytes fed, without the line whose end was not read.
//
// Input: a byte choosing the mark put before the bytes and whether a run of
// letters goes first (so the text reaches the conversion's chunk ends), two
// bytes of that run's length, a seed for the piece sizes, the pieces after
// which the reading fails (0: never), then the bytes.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "core/day_file_text.h"
#include "tests/fuzz/plain_diary_text.h"

namespace {

using trinoke::DayFileEncoding;

// A code page of the conversion's shape: ASCII as it is, half-width katakana
// one byte, "・" for some characters, two bytes (never ASCII) for the rest.
class FuzzConversion final : public trinoke::CodePageConversion {
 public:
  std::size_t Utf16ToCodePage(std::u16string_view units, char* bytes) const override {
    std::size_t written = 0;
    for (const char16_t unit : units) {
      if (unit >= 0xd800 && unit <= 0xdfff) std::abort();  // a surrogate reached the code page
      if (unit < 0x80) {
        bytes[written++] = static_cast<char>(unit);
      } else if (unit >= 0xff61 && unit <= 0xff9f) {
        bytes[written++] = static_cast<char>(unit - 0xff61 + 0xa1);
      } else if (unit == 0x30fb || unit % 7 == 0) {
        bytes[written++] = '\x81';
        bytes[written++] = '\x45';
      } else {
        bytes[written++] = static_cast<char>(0x81 + unit % 29);
        bytes[written++] = static_cast<char>(0x40 + (unit / 29) % 0xbc);
      }
    }
    return written;
  }
};

// The well-formed UTF-8 sequences (Unicode's table 3-7): for each lead, the
// length and the range of the second byte; later bytes are 80-BF.
struct Form {
  unsigned char first, last;  // leads
  std::size_t length;
  unsigned char low, high;  // second byte
};
constexpr Form kForms[] = {
    {0xc2, 0xdf, 2, 0x80, 0xbf}, {0xe0, 0xe0, 3, 0xa0, 0xbf}, {0xe1, 0xec, 3, 0x80, 0xbf}, {0xed, 0xed, 3, 0x80, 0x9f},
    {0xee, 0xef, 3, 0x80, 0xbf}, {0xf0, 0xf0, 4, 0x90, 0xbf}, {0xf1, 0xf3, 4, 0x80, 0xbf}, {0xf4, 0xf4, 4, 0x80, 0x8f},
};

const Form* FormOf(unsigned char lead) {
  for (const Form& form : kForms)
    if (lead >= form.first && lead <= form.last) return &form;
  return nullptr;
}

bool Fits(const Form& form, std::size_t index, unsigned char byte) {
  return index == 1 ? byte >= form.low && byte <= form.high : byte >= 0x80 && byte <= 0xbf;
}

struct Utf8Reading {
  bool valid = true;  // a sequence cut off at the end counts as valid
  bool cutAtEnd = false;
  bool longSequence = false;
  std::u16string units;
};

// Each character by its form; each longest run of bytes that starts a
// sequence but is not one, and each character beyond U+FFFF, is one "・".
Utf8Reading ReadUtf8(std::string_view bytes) {
  Utf8Reading reading;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      reading.units += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    const Form* form = FormOf(lead);
    if (form == nullptr) {
      reading.valid = false;
      reading.units += u'\u30fb';
      ++i;
      continue;
    }
    if (form->length >= 3) reading.longSequence = true;
    std::uint32_t code = lead & (0x7fu >> form->length);
    std::size_t taken = 1;
    while (taken < form->length && i + taken < bytes.size() &&
           Fits(*form, taken, static_cast<unsigned char>(bytes[i + taken]))) {
      code = code << 6 | (static_cast<unsigned char>(bytes[i + taken]) & 0x3fu);
      ++taken;
    }
    if (taken < form->length) {
      if (i + taken == bytes.size())
        reading.cutAtEnd = true;
      else
        reading.valid = false;
    }
    reading.units += taken == form->length && code <= 0xffff ? static_cast<char16_t>(code) : u'\u30fb';
    i += taken;
  }
  return reading;
}

// Pairs of bytes in the byte order; a surrogate pair or a lone surrogate is
// one "・". A last odd byte is a "・" when the file has ended; before, it and
// a high surrogate at the end wait for what follows.
std::u16string ReadUtf16(std::string_view bytes, bool bigEndian, bool fileEnded) {
  std::u16string raw;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    raw += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  const bool oddByte = bytes.size() % 2 != 0;
  if (!fileEnded && !oddByte && !raw.empty() && raw.back() >= 0xd800 && raw.back() <= 0xdbff) raw.pop_back();
  std::u16string units;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char16_t unit = raw[i];
    if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < raw.size() && raw[i + 1] >= 0xdc00 && raw[i + 1] <= 0xdfff) {
      units += u'\u30fb';
      ++i;
    } else {
      units += unit >= 0xd800 && unit <= 0xdfff ? u'\u30fb' : unit;
    }
  }
  if (oddByte && fileEnded) units += u'\u30fb';
  return units;
}

std::string Converted(const std::u16string& units) {
  std::string bytes(2 * units.size(), '\0');
  bytes.resize(FuzzConversion().Utf16ToCodePage(units, bytes.data()));
  return bytes;
}

struct PlainReading {
  std::string text;
  std::size_t lines = 0;
  DayFileEncoding encoding = DayFileEncoding::kAnsi;
};

PlainReading ReadPlainly(std::string_view file, bool fileEnded) {
  PlainReading reading;
  // Before three bytes have come they may still be a mark: nothing is shown.
  if (!fileEnded && file.size() < 3) return reading;
  std::string_view content = file;
  if (file.starts_with("\xef\xbb\xbf")) {
    reading.encoding = DayFileEncoding::kUtf8;
    content.remove_prefix(3);
  } else if (file.starts_with("\xff\xfe")) {
    reading.encoding = DayFileEncoding::kUtf16LittleEndian;
    content.remove_prefix(2);
  } else if (file.starts_with("\xfe\xff")) {
    reading.encoding = DayFileEncoding::kUtf16BigEndian;
    content.remove_prefix(2);
  } else {
    const Utf8Reading utf8 = ReadUtf8(file);
    const bool valid = utf8.valid && (!utf8.cutAtEnd || !fileEnded);
    if (valid && utf8.longSequence) reading.encoding = DayFileEncoding::kUtf8;
  }
  std::string bytes;
  switch (reading.encoding) {
    case DayFileEncoding::kAnsi:
      bytes = content;
      break;
    case DayFileEncoding::kUtf8:
      bytes = Converted(ReadUtf8(content).units);
      break;
    case DayFileEncoding::kUtf16LittleEndian:
    case DayFileEncoding::kUtf16BigEndian:
      bytes = Converted(ReadUtf16(content, reading.encoding == DayFileEncoding::kUtf16BigEndian, fileEnded));
      break;
  }
  reading.text = trinoke::fuzz::PlainDiaryText(bytes, fileEnded, &reading.lines);
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const std::uint8_t shape = data[0];
  // The letters bring what follows to the conversion's first chunk end
  // (32,768 bytes) or some way past it.
  const std::size_t letters = (shape & 4) != 0 ? 32600 + (std::size_t{data[1]} << 8 | data[2]) % 400 : 0;
  std::minstd_rand random(data[3]);
  const std::size_t failAfter = data[4];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);

  std::string file;
  const bool utf16 = (shape & 3) >= 2;
  const bool bigEndian = (shape & 3) == 3;
  if ((shape & 3) == 1) file = "\xef\xbb\xbf";
  if ((shape & 3) == 2) file = "\xff\xfe";
  if ((shape & 3) == 3) file = "\xfe\xff";
  for (std::size_t i = 0; i < letters; ++i) {
    if (utf16 && bigEndian) file += '\0';
    file += 'a';
    if (utf16 && !bigEndian) file += '\0';
  }
  file += rest;

  const FuzzConversion conversion;
  trinoke::DayFileText text(conversion);
  const bool largePieces = (shape & 8) != 0;
  std::size_t fed = 0;
  std::size_t pieces = 0;
  bool more = true;
  while (more && fed < file.size() && (failAfter == 0 || pieces < failAfter)) {
    const std::size_t piece = 1 + random() % (largePieces ? 70000 : 17);
    more = text.Feed(std::string_view(file).substr(fed, piece));
    fed = std::min(file.size(), fed + piece);
    ++pieces;
  }
  const bool fileEnded = failAfter == 0 || fed == file.size() || !more;
  if (fileEnded) text.Finish();
  const std::size_t lines = text.LineCount();
  const DayFileEncoding encoding = text.Encoding();
  const std::string shown = text.TakeText();

  // Once the product stops asking, the rest cannot change the text; the
  // encoding is told only when the whole file was read.
  const PlainReading plain =
      ReadPlainly(fileEnded ? std::string_view(file) : std::string_view(file).substr(0, fed), fileEnded);
  if (shown != plain.text || lines != plain.lines) std::abort();
  if (fed == file.size() && encoding != plain.encoding) std::abort();
  return 0;
}
