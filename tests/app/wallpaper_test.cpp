// The background picture: decoded by the system from any of the formats it
// knows, tiled from the top-left corner, and decoded again only when its
// file changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/picture_files.h"
#include "tests/support/pixel_canvas.h"
#include "tests/support/temp_folder.h"
#include "win/base/win32.h"
#include "win/system/wallpaper.h"

namespace {

using test_support::Picture;

// What Paint puts into an area of the given size, read back pixel by pixel.
Picture Painted(const win::Wallpaper& wallpaper, int width, int height, bool& painted) {
  const test_support::PixelCanvas canvas(width, height);
  const RECT area{0, 0, width, height};
  // Black first, so that pixels Paint leaves alone have a known colour.
  FillRect(canvas.Dc(), &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  painted = wallpaper.Paint(canvas.Dc(), area);
  return canvas.Read();
}

::testing::AssertionResult TilesThePicture(const win::Wallpaper& wallpaper, const Picture& picture) {
  // Not a multiple of the picture's size in either direction.
  const int width = 3 * picture.width + 5;
  // A 12 by 9 picture gives an area of 41 by 25: three whole tiles and 5 columns of a fourth
  // across, two whole tiles and 7 rows of a third down. The cut tiles test the clipping at the
  // right and bottom edges.
  const int height = 2 * picture.height + 7;
  bool painted = false;
  const Picture area = Painted(wallpaper, width, height, painted);
  if (!painted) return ::testing::AssertionFailure() << "Paint drew nothing";
  // The remainders give the tile's own pixel: with a 12 by 9 picture, (40, 24) must equal the
  // picture's (4, 6). The first mismatch ends the search.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (area.At(x, y) != picture.At(x % picture.width, y % picture.height))
        return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is not the picture's";
  return ::testing::AssertionSuccess();
}

using test_support::kPictureKinds;
using Kind = test_support::PictureKind;

// Writing again with the same folder and kind reuses the path, which the reload test needs.
std::string Write(const test_support::TempFolder& folder, const Kind& kind, const Picture& picture) {
  const std::string path = folder.Path() + kind.fileName;
  EXPECT_TRUE(test_support::WritePictureOfKind(path, kind, picture));
  return path;
}

// Returns void because ASSERT_NE needs that; a failed assertion leaves only this function, not the
// calling test.
void SetLastWrite(const std::string& path, int hoursAhead) {
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time{};
  time.LowPart = now.dwLowDateTime;
  time.HighPart = now.dwHighDateTime;
  // FILETIME counts units of 100 nanoseconds, so an hour is 3600 times 10,000,000 of them. Adding
  // in 64 bits carries from the low half into the high half.
  time.QuadPart += static_cast<ULONGLONG>(hoursAhead) * 36000000000ULL;
  FILETIME written{time.LowPart, time.HighPart};
  // The null pointers leave the creation and access times as they are.
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
}

TEST(Wallpaper, EachFormatTheSystemDecodesIsTiledFromTheCorner) {
  const Picture source = test_support::CellPicture(12, 9, 4);
  for (const Kind& kind : kPictureKinds) {
    SCOPED_TRACE(kind.name);
    const test_support::TempFolder folder("wallpaper");
    const std::string path = Write(folder, kind, source);
    // JPEG loses detail, so the tiles are compared with the decoded file instead of the source;
    // for the other formats the two must be identical.
    const Picture decoded = test_support::DecodePictureFile(path);
    ASSERT_EQ(decoded.width, source.width);
    ASSERT_EQ(decoded.height, source.height);
    if (kind.container != &GUID_ContainerFormatJpeg) {
      EXPECT_EQ(decoded.pixels, source.pixels);
    }
    win::Wallpaper wallpaper;
    EXPECT_FALSE(wallpaper.HasPicture());
    EXPECT_TRUE(wallpaper.Load(path));
    EXPECT_TRUE(wallpaper.HasPicture());
    EXPECT_TRUE(TilesThePicture(wallpaper, decoded));
  }
}

TEST(Wallpaper, AFileThatIsNoPictureIsNoPictureAndRaisesNothing) {
  std::string noise;
  // Unsigned arithmetic wraps, so the bytes look irregular yet are the same in each run; index 1,
  // for example, gives 187.
  for (unsigned i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 2654435761u) >> 13));
  struct Row {
    const char* name;
    const char* fileName;
    std::string bytes;
    bool write;
  };
  // The PNG entry passes its length because of the zero bytes inside: 8 bytes of signature, 4 of
  // chunk length and 4 of chunk type make 16. The second entry has a bitmap's first two letters,
  // so a look at those alone would accept it.
  const Row rows[] = {
      {"random bytes named .png", "noise.png", noise, true},
      {"random bytes named .bmp", "noise.bmp", "BM" + noise, true},
      {"a PNG cut after its header", "cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), true},
      {"an empty file", "empty.jpg", "", true},
      {"no file", "missing.gif", "", false},
      {"a folder", "folder.bmp", "", false},
  };
  const Picture source = test_support::CellPicture(12, 9, 4);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const test_support::TempFolder folder("wallpaper");
    const std::string good = Write(folder, kPictureKinds[0], source);
    const std::string path = folder.Path() + row.fileName;
    if (row.write) test_support::WriteFileBytes(path, row.bytes);
    if (std::string(row.fileName) == "folder.bmp") folder.MakeFolder(row.fileName);

    win::Wallpaper wallpaper;
    // A good picture is loaded first, so the failed load has something to drop.
    ASSERT_TRUE(wallpaper.Load(good));
    const unsigned withPicture = wallpaper.Generation();
    bool loaded = true;
    EXPECT_NO_THROW(loaded = wallpaper.Load(path));
    EXPECT_FALSE(loaded);
    // The picture before is not kept in force.
    EXPECT_FALSE(wallpaper.HasPicture());
    EXPECT_NE(wallpaper.Generation(), withPicture);
    bool painted = true;
    const Picture area = Painted(wallpaper, 10, 10, painted);
    EXPECT_FALSE(painted);
    EXPECT_EQ(area.At(5, 5), RGB(0, 0, 0)) << "nothing drawn";
  }
}

TEST(Wallpaper, APictureIsDecodedAgainOnlyWhenItsFileChanges) {
  const Picture first = test_support::CellPicture(12, 9, 4);
  Picture second = first;  // same size, so only the time tells the change
  // Red takes the old blue, green the old red and blue the old green: RGB(10, 20, 30) becomes
  // RGB(30, 10, 20).
  for (COLORREF& pixel : second.pixels) pixel = RGB(GetBValue(pixel), GetRValue(pixel), GetGValue(pixel));
  const Picture larger = test_support::CellPicture(16, 9, 4);
  // The tiles are compared with the source pixels directly, so both kinds used here must decode
  // without loss.
  for (const Kind& kind : {kPictureKinds[0], kPictureKinds[1]}) {
    SCOPED_TRACE(kind.name);
    const test_support::TempFolder folder("wallpaper");
    const std::string path = Write(folder, kind, first);
    win::Wallpaper wallpaper;
    ASSERT_TRUE(wallpaper.Load(path));
    const unsigned loaded = wallpaper.Generation();
    // Generation stands for the decoding: it must hold still for an unchanged file and move
    // whenever the picture is replaced or dropped.
    EXPECT_TRUE(wallpaper.Load(path));
    EXPECT_EQ(wallpaper.Generation(), loaded) << "decoded again though the file is unchanged";
    EXPECT_TRUE(TilesThePicture(wallpaper, first));

    {
      SCOPED_TRACE("same size, later time");
      Write(folder, kind, second);
      // Two writes in quick succession may carry the same time, so the new one is set an hour
      // ahead.
      SetLastWrite(path, 1);
      EXPECT_TRUE(wallpaper.Load(path));
      EXPECT_NE(wallpaper.Generation(), loaded);
      EXPECT_TRUE(TilesThePicture(wallpaper, second));
    }
    {
      SCOPED_TRACE("other size");
      const unsigned before = wallpaper.Generation();
      Write(folder, kind, larger);
      SetLastWrite(path, 1);  // the same time as before: the size tells
      EXPECT_TRUE(wallpaper.Load(path));
      EXPECT_NE(wallpaper.Generation(), before);
      EXPECT_TRUE(TilesThePicture(wallpaper, larger));
    }
    {
      SCOPED_TRACE("another file of the same picture");
      const unsigned before = wallpaper.Generation();
      const std::string other = folder.Path() + "copy" + kind.fileName;
      // CopyFileA carries over the last-write time, and the size is equal too, so only the path
      // tells the files apart.
      ASSERT_TRUE(CopyFileA(path.c_str(), other.c_str(), FALSE));
      EXPECT_TRUE(wallpaper.Load(other));
      EXPECT_NE(wallpaper.Generation(), before);
      EXPECT_TRUE(TilesThePicture(wallpaper, larger));
    }
    {
      SCOPED_TRACE("cleared");
      const unsigned before = wallpaper.Generation();
      wallpaper.Clear();
      EXPECT_FALSE(wallpaper.HasPicture());
      EXPECT_NE(wallpaper.Generation(), before);
      const unsigned cleared = wallpaper.Generation();
      // The first Clear drops a picture and moves the number; this one finds none and must leave
      // it.
      wallpaper.Clear();
      EXPECT_EQ(wallpaper.Generation(), cleared) << "no picture to no picture is no change";
    }
  }
}

}  // namespace
