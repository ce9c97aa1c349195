// The entry of the intra decoder and the RGBA conversions of its pictures. Kept alone in
// its object so that a test can link a decoder of its own instead.
#include "imaging/hevc/hevc_bilddekoder.h"

#include <algorithm>
#include <cmath>

#include "imaging/color/farbstufe.h"
#include "imaging/hevc/hevc_intra_intern.h"
#include "imaging/hevc/hevc_vektor_intern.h"

namespace ostrel::imaging {

HevcPictureDecoder::Picture HevcPictureDecoder::DecodePicture(HevcBytes spsNal, HevcBytes ppsNal, HevcBytes sliceNal) {
  return hevc_intern::DecodeIntraPicture(spsNal, ppsNal, sliceNal);
}

std::int32_t HevcPictureDecoder::Picture::Auf8(std::int32_t v) const noexcept {
  if (BitDepth <= 8) return v;
  return std::min((v + (1 << (BitDepth - 9))) >> (BitDepth - 8), 255);
}

std::array<std::uint8_t, 3> HevcPictureDecoder::YuvToRgb(std::int32_t y, std::int32_t cb, std::int32_t cr) noexcept {
  std::array<std::uint8_t, 3> rgb;
  Farbstufe::HevcPixel(y, cb, cr, rgb.data());
  return rgb;
}

namespace {
// The chroma sample of pixel (x, y): nearest, no interpolation.
std::size_t ChromaIndex(const HevcPictureDecoder::Picture& p, std::int32_t x, std::int32_t y, std::int32_t cw, std::int32_t ch) {
  const std::int32_t cx = std::min(cw == p.Width ? x : x >> 1, cw - 1);
  const std::int32_t cy = std::min(ch == p.Height ? y : y >> 1, ch - 1);
  return static_cast<std::size_t>(cy) * static_cast<std::size_t>(cw) + static_cast<std::size_t>(cx);
}
}  // namespace

std::int32_t HevcPictureDecoder::Picture::ChromaWidth() const noexcept {
  if (ChromaFormatIdc == 0 || Cb.empty()) return 0;
  return ChromaFormatIdc == 3 ? Width : Width / 2;
}

std::int32_t HevcPictureDecoder::Picture::ChromaHeight() const noexcept {
  if (ChromaFormatIdc == 0 || Cb.empty()) return 0;
  return ChromaFormatIdc == 1 ? Height / 2 : Height;
}

std::vector<std::uint8_t> HevcPictureDecoder::Picture::ToRgba() const {
  std::vector<std::uint8_t> aus(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
  const Farbbeschreibung farbe{Farbformel::Hevc, Farbmatrix::Bt601, Farbbereich::Voll,
                               ChromaFormatIdc == 3 ? Chromalage::JederBildpunkt : Chromalage::HalbeBreite, BitDepth};
  Ebenen16 ebenen;
  ebenen.Y = Y.data();
  ebenen.Cb = Cb.data();
  ebenen.Cr = Cr.data();
  ebenen.Breite = Width;
  ebenen.Hoehe = Height;
  ebenen.ChromaBreite = ChromaWidth();
  ebenen.ChromaHoehe = ChromaHeight();
  Farbstufe::Bild(farbe, ebenen, aus.data(), hevc_intern::MitVektoren());
  return aus;
}

std::vector<std::uint16_t> HevcPictureDecoder::Picture::ToRgba64() const {
  std::vector<std::uint16_t> aus(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
  const std::int32_t cw = ChromaWidth(), ch = ChromaHeight();
  const double hoechst = static_cast<double>((1 << BitDepth) - 1), mitte = static_cast<double>(1 << (BitDepth - 1));
  auto k = [&](double v) {
    const double s = std::round(v * 65535.0 / hoechst);  // halves away from zero
    return static_cast<std::uint16_t>(std::clamp(s, 0.0, 65535.0));
  };
  for (std::int32_t y = 0; y < Height; ++y) {
    for (std::int32_t x = 0; x < Width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
      const double l = Y[i];
      std::uint16_t* o = aus.data() + i * 4;
      if (cw > 0 && ch > 0) {
        const std::size_t c = ChromaIndex(*this, x, y, cw, ch);
        const double u = Cb[c] - mitte, v = Cr[c] - mitte;
        o[0] = k(l + 1.402 * v);
        o[1] = k(l - 0.344136 * u - 0.714136 * v);
        o[2] = k(l + 1.772 * u);
      } else {
        o[0] = o[1] = o[2] = k(l);
      }
      o[3] = 65535;
    }
  }
  return aus;
}

}  // namespace ostrel::imaging
