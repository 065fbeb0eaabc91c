#include "win/system/wallpaper.h"

#include <wincodec.h>

#include "win/base/handle.h"
#include "win/base/scoped_calls.h"
#include "win/base/system_function.h"
#include "win/base/wide_text.h"

namespace win {
namespace {

// Decodes the first frame of a picture file into a 32-bit DIB section; none
// when the system has no decoder for it or cannot make the bitmap.
OwnedBitmap DecodePicture(const std::string& fileName) {
  static auto* const createInstance =
      SystemFunction<HRESULT WINAPI(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*)>("ole32.dll", "CoCreateInstance");
  static auto* const convert =
      SystemFunction<HRESULT WINAPI(REFWICPixelFormatGUID, IWICBitmapSource*, IWICBitmapSource**)>(
          "windowscodecs.dll", "WICConvertBitmapSource");
  if (createInstance == nullptr || convert == nullptr) return OwnedBitmap();

  // COM and the imaging codecs are loaded with the first picture: a window
  // without one never needs them. The scope comes first, so COM is ended
  // only after the objects below are released.
  const ComScope com;
  if (!com.Usable()) return OwnedBitmap();
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICBitmapSource> converted;
  UINT width = 0;
  UINT height = 0;
  if (FAILED(createInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                            factory.Out())) ||
      FAILED(factory->CreateDecoderFromFilename(Widen(fileName).c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())) ||
      FAILED(convert(GUID_WICPixelFormat32bppBGR, frame.Get(), converted.Out())) ||
      FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0 || width > 16384 || height > 16384)
    return OwnedBitmap();

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down rows, as WIC gives them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  OwnedBitmap section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const UINT stride = width * 4;
  if (!section || FAILED(converted->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits))))
    return OwnedBitmap();
  return section;
}

}  // namespace

void Wallpaper::Clear() {
  if (brush_) ++generation_;
  brush_.Reset();
  bitmap_.Reset();
  fileName_.clear();
}

bool Wallpaper::Load(const std::string& fileName) {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (!GetFileAttributesExA(fileName.c_str(), GetFileExInfoStandard, &attributes)) {
    Clear();
    return false;
  }
  const ULONGLONG size = (static_cast<ULONGLONG>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
  if (bitmap_ && fileName == fileName_ && size == size_ && CompareFileTime(&attributes.ftLastWriteTime, &written_) == 0)
    return true;

  Clear();
  OwnedBitmap bitmap = DecodePicture(fileName);
  if (!bitmap) return false;
  // A pattern brush tiles a picture of any size in one fill.
  OwnedBrush brush(CreatePatternBrush(bitmap.Get()));
  if (!brush) return false;
  bitmap_ = std::move(bitmap);
  brush_ = std::move(brush);
  fileName_ = fileName;
  written_ = attributes.ftLastWriteTime;
  size_ = size;
  ++generation_;
  return true;
}

bool Wallpaper::Paint(HDC dc, const RECT& area) const {
  if (!brush_) return false;
  SetBrushOrgEx(dc, 0, 0, nullptr);
  FillRect(dc, &area, brush_.Get());
  return true;
}

}  // namespace win
