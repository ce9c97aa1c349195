#pragma once
// The image formats the library knows; the format dispatcher switches on it. The values
// are fixed: callers store and compare them.

#include <cstdint>
#include <string>

namespace ostrel::imaging {

enum class Rasterformat : std::int32_t {
  Jpeg = 0,
  Png = 1,
  Tiff = 2,
  Dng = 3,
  Gif = 4,
  WebP = 5,
  Ani = 6,
  Heif = 7,
  JpegXl = 8,
  Jpeg2000 = 9,
  Ico = 10,
  Psd = 11,
  Pnm = 12,
  Bmp = 13,
  Icns = 14,
  Tga = 15,
};

// Member name for the printable form; a value outside the enumeration prints its number.
std::string NameVon(Rasterformat format);

}  // namespace ostrel::imaging
