/*
 * Makes pictures of flat coloured cells, writes them as BMP by hand or through the Windows Imaging
 * Component, and decodes files back into the same form. Pixels travel as COLORREF values, rows top
 * to bottom, and each writer or reader converts them to or from its own byte order. kCellColours
 * is shared by the cell maker and the GIF writer, which uses it as the palette.
 */
#include "tests/support/picture_files.h"

#include <cstdint>

#include "tests/support/temp_folder.h"
#include "win/base/handle.h"
#include "win/base/wide_text.h"

namespace test_support {
namespace {

// The order counts: a colour's place is also its index in the GIF palette.
const COLORREF kCellColours[] = {
    RGB(200, 40, 160), RGB(40, 180, 200), RGB(230, 200, 30), RGB(90, 30, 120), RGB(250, 120, 60), RGB(60, 90, 40),
};

template <typename Interface>
using Com = win::ComPtr<Interface>;

// COM stays initialised for the thread from the first use on.
bool Factory(Com<IWICImagingFactory>& factory) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return SUCCEEDED(
      CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory, factory.Out()));
}

// Lowest byte first: 54 in 4 bytes becomes 36 00 00 00 in hexadecimal.
void PutLittleEndian(std::string& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

Picture CellPicture(int width, int height, int cellSize) {
  Picture picture{width, height, {}};
  // Rounded up so a cut-off last cell counts. With width 10 and cellSize 4 there are 3 columns,
  // and pixel (9, 5) lies in cell 1 * 3 + 2 = 5, the sixth colour. Cells past the end of the list
  // begin it again.
  const int columns = (width + cellSize - 1) / cellSize;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int cell = (y / cellSize) * columns + x / cellSize;
      picture.pixels.push_back(kCellColours[static_cast<std::size_t>(cell) % std::size(kCellColours)]);
    }
  return picture;
}

std::string BmpBytes(const Picture& picture) {
  // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and one of padding, 16 in
  // all.
  const int rowBytes = (picture.width * 3 + 3) / 4 * 4;
  const auto imageBytes = static_cast<std::uint32_t>(rowBytes * picture.height);
  std::string bytes = "BM";
  // The headers come to 54 bytes, 14 for the file and 40 for the image, so the pixels start there.
  PutLittleEndian(bytes, 54 + imageBytes, 4);
  PutLittleEndian(bytes, 0, 4);
  PutLittleEndian(bytes, 54, 4);
  PutLittleEndian(bytes, 40, 4);
  PutLittleEndian(bytes, static_cast<std::uint32_t>(picture.width), 4);
  PutLittleEndian(bytes, static_cast<std::uint32_t>(picture.height), 4);  // bottom-up rows
  PutLittleEndian(bytes, 1, 2);
  PutLittleEndian(bytes, 24, 2);
  PutLittleEndian(bytes, BI_RGB, 4);
  PutLittleEndian(bytes, imageBytes, 4);
  PutLittleEndian(bytes, 2835, 4);
  PutLittleEndian(bytes, 2835, 4);
  PutLittleEndian(bytes, 0, 4);
  PutLittleEndian(bytes, 0, 4);
  // A positive height means the last row is stored first; each pixel is blue, green, red.
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const COLORREF colour = picture.At(x, y);
      bytes.push_back(static_cast<char>(GetBValue(colour)));
      bytes.push_back(static_cast<char>(GetGValue(colour)));
      bytes.push_back(static_cast<char>(GetRValue(colour)));
    }
    bytes.append(static_cast<std::size_t>(rowBytes - picture.width * 3), '\0');
  }
  return bytes;
}

bool WriteEncodedPicture(const std::string& path, const Picture& picture, const GUID& container) {
  Com<IWICImagingFactory> factory;
  Com<IWICStream> stream;
  Com<IWICBitmapEncoder> encoder;
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> properties;
  // The chain stops at the first failure, so no later call uses a pointer that was left empty.
  if (!Factory(factory) || FAILED(factory->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromFilename(win::Widen(path).c_str(), GENERIC_WRITE)) ||
      FAILED(factory->CreateEncoder(container, nullptr, encoder.Out())) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.Out(), properties.Out())) || FAILED(frame->Initialize(properties.Get())) ||
      FAILED(frame->SetSize(static_cast<UINT>(picture.width), static_cast<UINT>(picture.height))))
    return false;

  const bool indexed = IsEqualGUID(container, GUID_ContainerFormatGif);
  WICPixelFormatGUID format = indexed ? GUID_WICPixelFormat8bppIndexed : GUID_WICPixelFormat24bppBGR;
  // The encoder may put the nearest format it supports in place of the one asked for, so the
  // 24-bit branch checks it again before writing.
  if (FAILED(frame->SetPixelFormat(&format))) return false;
  std::vector<BYTE> bits;
  UINT stride = 0;
  if (indexed) {
    std::vector<WICColor> colours;
    // WICColor is 0xAARRGGBB, opaque here, while a COLORREF keeps red lowest.
    for (COLORREF colour : kCellColours)
      colours.push_back(0xFF000000u | (static_cast<WICColor>(GetRValue(colour)) << 16) |
                        (static_cast<WICColor>(GetGValue(colour)) << 8) | GetBValue(colour));
    Com<IWICPalette> palette;
    if (FAILED(factory->CreatePalette(palette.Out())) ||
        FAILED(palette->InitializeCustom(colours.data(), static_cast<UINT>(colours.size()))) ||
        FAILED(frame->SetPalette(palette.Get())))
      return false;
    stride = static_cast<UINT>(picture.width);
    for (COLORREF colour : picture.pixels) {
      // Each pixel must be one of kCellColours, as CellPicture makes them; the search relies on
      // finding it.
      std::size_t index = 0;
      while (kCellColours[index] != colour) ++index;
      bits.push_back(static_cast<BYTE>(index));
    }
  } else {
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) return false;
    stride = static_cast<UINT>(picture.width * 3);
    for (COLORREF colour : picture.pixels) {
      bits.push_back(GetBValue(colour));
      bits.push_back(GetGValue(colour));
      bits.push_back(GetRValue(colour));
    }
  }
  // The frame is committed before the encoder, which then completes the file.
  return SUCCEEDED(frame->WritePixels(static_cast<UINT>(picture.height), stride, static_cast<UINT>(bits.size()),
                                      bits.data())) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

Picture DecodePictureFile(const std::string& path) {
  Com<IWICImagingFactory> factory;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  Com<IWICBitmapSource> converted;
  UINT width = 0;
  UINT height = 0;
  if (!Factory(factory) ||
      FAILED(factory->CreateDecoderFromFilename(win::Widen(path).c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())) ||
      FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.Get(), converted.Out())) ||
      FAILED(converted->GetSize(&width, &height)))
    return {};
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * height);
  if (FAILED(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(bits.size() * 4),
                                   reinterpret_cast<BYTE*>(bits.data()))))
    return {};
  Picture picture{static_cast<int>(width), static_cast<int>(height), {}};
  // Read as a little-endian number a pixel is 0x00RRGGBB, its top byte unused: 0x00C828A0 becomes
  // RGB(200, 40, 160).
  for (std::uint32_t pixel : bits)
    picture.pixels.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
  return picture;
}

bool WritePictureOfKind(const std::string& path, const PictureKind& kind, const Picture& picture) {
  if (kind.container != nullptr) return WriteEncodedPicture(path, picture, *kind.container);
  WriteFileBytes(path, BmpBytes(picture));
  return true;
}

}  // namespace test_support
