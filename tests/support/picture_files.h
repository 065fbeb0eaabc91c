#pragma once

#include <string>
#include <vector>

#include "win/base/win32.h"

#include <wincodec.h>

namespace test_support {

// A small picture of a few flat cells, each colour far from the window,
// label and text colours the tests use, so a pixel tells which it shows.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;  // rows top to bottom

  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// width x height pixels in cells of cellSize, cell colours from a fixed list.
Picture CellPicture(int width, int height, int cellSize);

// An uncompressed 24-bit BMP file, written byte by byte.
std::string BmpBytes(const Picture& picture);
// Written with the system's own encoder for the container (PNG, JPEG, GIF);
// false when the system has none.
bool WriteEncodedPicture(const std::string& path, const Picture& picture, const GUID& container);
// The first frame as the system's decoder gives it; empty when it cannot.
Picture DecodePictureFile(const std::string& path);

// A picture file of each kind the system decodes, written by the tests.
struct PictureKind {
  const char* name;
  const char* fileName;
  const GUID* container;  // nullptr: a BMP written byte by byte
};

inline const PictureKind kPictureKinds[] = {
    {"BMP", "wall.bmp", nullptr},
    {"PNG", "wall.png", &GUID_ContainerFormatPng},
    {"JPEG", "wall.jpg", &GUID_ContainerFormatJpeg},
    {"GIF", "wall.gif", &GUID_ContainerFormatGif},
};

// Writes the picture as a file of that kind; false when the system cannot.
bool WritePictureOfKind(const std::string& path, const PictureKind& kind, const Picture& picture);

}  // namespace test_support
