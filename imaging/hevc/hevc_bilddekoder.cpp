// The entry of the intra decoder and the RGBA conversions of its pictures. Kept alone in
// its object so that a test can link a decoder of its own instead.
#include "imaging/hevc/hevc_bilddekoder.h"

#include <algorithm>
#include <cmath>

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
  const std::int32_t u = cb - 128, v = cr - 128;
  auto k = [](std::int32_t x) { return static_cast<std::uint8_t>(std::clamp(x, 0, 255)); };
  return {k(y + ((91881 * v) >> 16)), k(y - ((22554 * u + 46802 * v) >> 16)), k(y + ((116130 * u) >> 16))};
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

namespace hevc_intern {

void RgbaZeileSkalar(const Farbzeile& z, std::uint8_t* aus) noexcept {
  const int s = z.Tiefe - 8;
  for (int x = 0; x < z.Breite; ++x, aus += 4) {
    const int y8 = s == 0 ? z.Y[x] : std::min((z.Y[x] + (1 << (s - 1))) >> s, 255);
    const int c = z.Halb ? x >> 1 : x;
    aus[0] = static_cast<std::uint8_t>(std::clamp(y8 + z.Dr[c], 0, 255));
    aus[1] = static_cast<std::uint8_t>(std::clamp(y8 - z.Dg[c], 0, 255));
    aus[2] = static_cast<std::uint8_t>(std::clamp(y8 + z.Db[c], 0, 255));
    aus[3] = 255;
  }
}

void RgbaZeile(const Farbzeile& z, std::uint8_t* aus) noexcept {
  int fertig = 0;
  if (MitVektoren()) fertig = RgbaZeileAvx2(z, aus);
  if (fertig == z.Breite) return;
  Farbzeile rest = z;
  rest.Y += fertig;
  const int c = z.Halb ? fertig >> 1 : fertig;  // whole steps of 16 pixels: even
  rest.Dr += c;
  rest.Dg += c;
  rest.Db += c;
  rest.Breite -= fertig;
  RgbaZeileSkalar(rest, aus + static_cast<std::size_t>(fertig) * 4);
}

}  // namespace hevc_intern

// The chroma terms of YuvToRgb depend on the chroma sample alone: they are made once per
// chroma row and added to each pixel's luma.
std::vector<std::uint8_t> HevcPictureDecoder::Picture::ToRgba() const {
  std::vector<std::uint8_t> aus(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
  const std::int32_t cw = ChromaWidth(), ch = ChromaHeight();
  const bool farbe = cw > 0 && ch > 0;
  const bool halb = farbe && cw != Width;
  // positions a row reaches: x >> 1 may be cw for an odd width, which takes cw - 1
  const std::size_t stellen = static_cast<std::size_t>(farbe ? cw : Width) + 1;
  std::vector<std::int16_t> versatz(3 * stellen, 0);
  hevc_intern::Farbzeile z{nullptr, versatz.data(), versatz.data() + stellen, versatz.data() + 2 * stellen, Width, BitDepth, halb};
  std::int32_t letzte = -1;
  for (std::int32_t y = 0; y < Height; ++y) {
    if (farbe) {
      const std::int32_t cy = std::min(ch == Height ? y : y >> 1, ch - 1);
      if (cy != letzte) {
        letzte = cy;
        const std::uint16_t* u = Cb.data() + static_cast<std::size_t>(cy) * static_cast<std::size_t>(cw);
        const std::uint16_t* v = Cr.data() + static_cast<std::size_t>(cy) * static_cast<std::size_t>(cw);
        for (std::int32_t cx = 0; cx < cw; ++cx) {
          const std::int32_t cb = Auf8(u[cx]) - 128, cr = Auf8(v[cx]) - 128;
          versatz[static_cast<std::size_t>(cx)] = static_cast<std::int16_t>((91881 * cr) >> 16);
          versatz[stellen + static_cast<std::size_t>(cx)] = static_cast<std::int16_t>((22554 * cb + 46802 * cr) >> 16);
          versatz[2 * stellen + static_cast<std::size_t>(cx)] = static_cast<std::int16_t>((116130 * cb) >> 16);
        }
        for (std::size_t k = 0; k < 3; ++k) versatz[k * stellen + static_cast<std::size_t>(cw)] = versatz[k * stellen + static_cast<std::size_t>(cw) - 1];
      }
    }
    z.Y = Y.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width);
    hevc_intern::RgbaZeile(z, aus.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) * 4);
  }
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
