/*
 * Keeps a picture file as a bitmap and a pattern brush, and tiles that brush over the areas it is
 * asked to paint. Loading checks the file's attributes first and decodes only if the name, size or
 * write time differs from what is held. Decoding goes through WIC, with the system functions
 * looked up at run time. The generation counter moves whenever a brush is dropped or a new one is
 * ready, so a changed value means a different picture state.
 */
#include "win/wallpaper.h"

#include <vector>

#include <wincodec.h>

#include "win/com_ptr.h"
#include "win/system_function.h"

namespace win {
namespace {

std::wstring Widen(const std::string& text) {
  // The first call only measures; the length is explicit, so no terminator is counted or written.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Decodes the first frame of a picture file into a 32-bit DIB section, or
// nullptr when the system has no decoder for it.
HBITMAP DecodePicture(const std::string& fileName, int& width, int& height) {
  // COM and the imaging codecs are loaded with the first picture: a window
  // without one never needs them.
  static auto* const initialise = SystemFunction<HRESULT WINAPI(LPVOID, DWORD)>("ole32.dll", "CoInitializeEx");
  static auto* const uninitialise = SystemFunction<void WINAPI()>("ole32.dll", "CoUninitialize");
  static auto* const createInstance =
      SystemFunction<HRESULT WINAPI(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*)>("ole32.dll", "CoCreateInstance");
  static auto* const convert =
      SystemFunction<HRESULT WINAPI(REFWICPixelFormatGUID, IWICBitmapSource*, IWICBitmapSource**)>(
          "windowscodecs.dll", "WICConvertBitmapSource");
  if (initialise == nullptr || uninitialise == nullptr || createInstance == nullptr || convert == nullptr)
    return nullptr;

  const HRESULT initialised = initialise(nullptr, COINIT_APARTMENTTHREADED);
  HBITMAP bitmap = nullptr;
  {
    // This inner scope releases the COM pointers before uninitialise runs below; releasing them
    // afterwards would call into COM after its shutdown.
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> converted;
    UINT frameWidth = 0;
    UINT frameHeight = 0;
    // Each step needs the pointer filled by the one before, so the chain stops at the first
    // failure. The 16384 limit keeps the byte count within a UINT: 16384 * 4 * 16384 is
    // 1073741824.
    if (SUCCEEDED(createInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                 reinterpret_cast<void**>(factory.Out()))) &&
        SUCCEEDED(factory->CreateDecoderFromFilename(Widen(fileName).c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, decoder.Out())) &&
        SUCCEEDED(decoder->GetFrame(0, frame.Out())) &&
        SUCCEEDED(convert(GUID_WICPixelFormat32bppBGR, frame.Get(), converted.Out())) &&
        SUCCEEDED(converted->GetSize(&frameWidth, &frameHeight)) && frameWidth > 0 && frameHeight > 0 &&
        frameWidth <= 16384 && frameHeight <= 16384) {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      info.bmiHeader.biWidth = static_cast<LONG>(frameWidth);
      info.bmiHeader.biHeight = -static_cast<LONG>(frameHeight);  // top-down rows, as WIC gives them
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      void* bits = nullptr;
      HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      const UINT stride = frameWidth * 4;
      if (section != nullptr &&
          SUCCEEDED(converted->CopyPixels(nullptr, stride, stride * frameHeight, static_cast<BYTE*>(bits)))) {
        bitmap = section;
        width = static_cast<int>(frameWidth);
        height = static_cast<int>(frameHeight);
      } else if (section != nullptr) {
        // The section has no owner yet when copying fails, so it is deleted here; on success it
        // passes to the caller.
        DeleteObject(section);
      }
    }
  }
  // Only a successful initialise is balanced, which includes S_FALSE for a thread that already had
  // COM in this mode.
  if (SUCCEEDED(initialised)) uninitialise();
  return bitmap;
}

}  // namespace

Wallpaper::~Wallpaper() { Clear(); }

void Wallpaper::Clear() {
  // Counted only when a brush existed, so clearing an empty wallpaper changes nothing.
  if (brush_ != nullptr) ++generation_;
  if (brush_ != nullptr) DeleteObject(brush_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  brush_ = nullptr;
  bitmap_ = nullptr;
  width_ = height_ = 0;
  fileName_.clear();
}

bool Wallpaper::Load(const std::string& fileName) {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (!GetFileAttributesExA(fileName.c_str(), GetFileExInfoStandard, &attributes)) {
    Clear();
    return false;
  }
  // Joins the halves: high 1 and low 5 give 4294967301.
  const ULONGLONG size = (static_cast<ULONGLONG>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
  if (bitmap_ != nullptr && fileName == fileName_ && size == size_ &&
      CompareFileTime(&attributes.ftLastWriteTime, &written_) == 0)
    return true;

  Clear();
  int width = 0;
  int height = 0;
  HBITMAP bitmap = DecodePicture(fileName, width, height);
  if (bitmap == nullptr) return false;
  bitmap_ = bitmap;
  // A pattern brush tiles a picture of any size in one fill.
  brush_ = CreatePatternBrush(bitmap);
  // The bitmap is already stored in the member, so Clear frees it too.
  if (brush_ == nullptr) {
    Clear();
    return false;
  }
  width_ = width;
  height_ = height;
  fileName_ = fileName;
  written_ = attributes.ftLastWriteTime;
  size_ = size;
  ++generation_;
  return true;
}

bool Wallpaper::Paint(HDC dc, const RECT& area) const {
  if (brush_ == nullptr) return false;
  // Anchors the tiles at the device origin rather than at the area's corner, so areas painted
  // separately join without a seam.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  FillRect(dc, &area, brush_);
  return true;
}

}  // namespace win
