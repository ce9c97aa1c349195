// Decoded pictures as images, cropping and alpha.
#include <algorithm>

#include "imaging/heif/heif_bild_intern.h"

namespace ostrel::imaging {

namespace {
// Copies the top left w x h pixels row by row. Source rows are `breite` pixels apart and target
// rows `w`, with four elements per pixel, so one template serves 8-bit and 16-bit data. It needs w
// <= breite and h within the source rows; AusHevc ensures both by taking the minimum first.
template <class T>
std::vector<T> Zuschneiden(const std::vector<T>& rgba, std::int32_t breite, std::int32_t w, std::int32_t h) {
  std::vector<T> aus(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (std::int32_t y = 0; y < h; ++y) {
    const auto von = rgba.begin() + static_cast<std::ptrdiff_t>(y) * breite * 4;
    std::copy_n(von, static_cast<std::size_t>(w) * 4, aus.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
  }
  return aus;
}
}  // namespace

Dekodiert AusHevc(const HevcPictureDecoder::Picture& bild, std::int32_t w, std::int32_t h) {
  // A size of zero or less on either side means no cropping. One smaller side is enough to crop:
  // coded 1920x1088 with 1920x1080 gives 1920x1080, and a larger w or h never enlarges the
  // picture.
  const bool schneiden = w > 0 && h > 0 && (w < bild.Width || h < bild.Height);
  const std::int32_t zw = schneiden ? std::min(w, bild.Width) : bild.Width;
  const std::int32_t zh = schneiden ? std::min(h, bild.Height) : bild.Height;
  Dekodiert d;
  std::vector<std::uint8_t> rgba = bild.ToRgba();
  if (schneiden) rgba = Zuschneiden(rgba, bild.Width, zw, zh);
  d.Bild = std::make_shared<const RgbaImage>(zw, zh, std::move(rgba));
  if (bild.BitDepth > 8) {
    std::vector<std::uint16_t> rgba64 = bild.ToRgba64();
    // Cropped to the same zw x zh as the 8-bit image, so both images of a result agree in size.
    if (schneiden) rgba64 = Zuschneiden(rgba64, bild.Width, zw, zh);
    d.Bild64 = std::make_shared<const Rgba64Image>(zw, zh, std::move(rgba64));
  }
  return d;
}

std::shared_ptr<const RgbaImage> ApplyAlphaAuxiliary(const RgbaImage& bild, const RgbaImage& alpha) {
  // Equal dimensions are what let one index address both pixel buffers below.
  if (bild.get_Width() != alpha.get_Width() || bild.get_Height() != alpha.get_Height()) {
    return std::make_shared<const RgbaImage>(bild);
  }
  std::vector<std::uint8_t> rgba = bild.get_Rgba();
  const auto& a = alpha.get_Rgba();
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    // The weights add up to 1000, so a grey pixel keeps its value: 200 in all three channels gives
    // 200000 / 1000 = 200.
    const int y = (299 * a[i] + 587 * a[i + 1] + 114 * a[i + 2]) / 1000;
    rgba[i + 3] = static_cast<std::uint8_t>(std::clamp(y, 0, 255));
  }
  return std::make_shared<const RgbaImage>(bild.get_Width(), bild.get_Height(), std::move(rgba));
}

std::shared_ptr<const Rgba64Image> ApplyAlphaAuxiliary64(const Rgba64Image& bild, const Rgba64Image& alpha) {
  if (bild.get_Width() != alpha.get_Width() || bild.get_Height() != alpha.get_Height()) {
    return std::make_shared<const Rgba64Image>(bild);
  }
  std::vector<std::uint16_t> rgba = bild.get_Rgba();
  const auto& a = alpha.get_Rgba();
  // Takes the first channel unweighted, which equals the luma as long as the alpha picture is
  // grey.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) rgba[i + 3] = a[i];
  return std::make_shared<const Rgba64Image>(bild.get_Width(), bild.get_Height(), std::move(rgba));
}

}  // namespace ostrel::imaging
