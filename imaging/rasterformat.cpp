/*
 * Gives a format's name from a table whose order must match the enumeration's values.
 */
#include "imaging/rasterformat.h"

#include <array>
#include <string_view>

namespace ostrel::imaging {

std::string NameVon(Rasterformat format) {
  static constexpr std::array<std::string_view, 16> namen = {
      "Jpeg", "Png",    "Tiff",     "Dng", "Gif", "WebP", "Ani",  "Heif",
      "JpegXl", "Jpeg2000", "Ico", "Psd", "Pnm", "Bmp",  "Icns", "Tga"};
  // The unsigned cast turns negative values into large ones, so one comparison covers both ends.
  const auto i = static_cast<std::uint32_t>(format);
  if (i < namen.size()) return std::string(namen[i]);
  return std::to_string(static_cast<std::int32_t>(format));
}

}  // namespace ostrel::imaging
