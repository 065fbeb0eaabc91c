#pragma once

#include <string>

#include "win/base/handle.h"

namespace win {

// A picture drawn tiled as a window's background. Any picture format the
// system decodes (BMP, JPEG, PNG, GIF) will do; one that cannot be decoded is
// no picture. A picture is decoded once and kept while its file is unchanged.
class Wallpaper {
 public:
  Wallpaper() = default;
  Wallpaper(const Wallpaper&) = delete;
  Wallpaper& operator=(const Wallpaper&) = delete;

  // Returns whether a picture is now in force.
  bool Load(const std::string& fileName);
  void Clear();
  bool HasPicture() const { return static_cast<bool>(brush_); }
  // Changes whenever the picture in force changes, so a window repaints its
  // background only then.
  unsigned Generation() const { return generation_; }

  // Tiles the picture over the area; false when there is none.
  bool Paint(HDC dc, const RECT& area) const;

 private:
  OwnedBitmap bitmap_;
  OwnedBrush brush_;
  std::string fileName_;
  FILETIME written_{};
  ULONGLONG size_ = 0;
  unsigned generation_ = 0;
};

}  // namespace win
