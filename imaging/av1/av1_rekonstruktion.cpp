// The seam the HEIF reader calls: one item's OBUs to a frame, and the frame to RGBA.
// Kept alone in its object so that a test can link a decoder of its own instead.
#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "imaging/av1/av1_rekonstruktion.h"
#include "imaging/av1/av1_rekonstruktor.h"

namespace ostrel::imaging {

std::optional<Av1DecodedFrame> Av1Reconstruction::Decode(Av1Bytes daten, std::string& grund) {
  // Run turns damaged and unsupported streams into the reason; other kinds pass.
  return Av1FrameReconstructor::Run(daten, grund);
}

Av1Lumagewichte Av1LumagewichteVon(int matrixCoefficients) noexcept {
  switch (matrixCoefficients) {
    case 1: return {0.2126, 0.0722};
    case 7: return {0.212, 0.087};
    case 9:
    case 10: return {0.2627, 0.0593};
    default: return {};
  }
}

namespace {

template <class T>
std::vector<T> Wandle(const Av1DecodedFrame& f, int m) {
  const std::int64_t anzahl = std::int64_t{4} * f.Width * f.Height;
  if (f.Width < 0 || f.Height < 0 || anzahl > std::numeric_limits<std::int32_t>::max())
    throw BereichsFehler("frame", std::to_string(f.Width) + "x" + std::to_string(f.Height),
                         "AV1: der Rahmen ist fuer ein Bild zu gross.");
  std::vector<T> aus(static_cast<std::size_t>(anzahl));
  const int b = f.BitDepth;
  const double s = static_cast<double>(m) / ((1 << b) - 1);
  const Av1Lumagewichte gewichte = Av1LumagewichteVon(f.MatrixCoefficients);
  const double kr = gewichte.Kr, kb = gewichte.Kb;
  const double kg = 1 - kr - kb;
  const bool farbe = !f.Monochrome && f.Planes.size() >= 3;
  auto rund = [m](double v) {
    const double r = std::round(v);  // halves away from zero
    if (!(r > 0)) return 0;
    if (r >= m) return m;
    return static_cast<int>(r);
  };
  const double mitte = static_cast<double>(1 << (b - 1));
  const Av1FramePlane& Y = *f.Planes.at(0);
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x) {
      const double yraw = Y.At(x, y);
      double r, g, bl;
      if (!farbe) {
        r = g = bl = yraw * s;
      } else if (f.MatrixCoefficients == 0) {
        r = f.Planes[2]->At(x, y) * s;
        g = yraw * s;
        bl = f.Planes[1]->At(x, y) * s;
      } else {
        const int cx = x >> f.SubsamplingX, cy = y >> f.SubsamplingY;
        double yy = yraw * s;
        double cb = (f.Planes[1]->At(cx, cy) - mitte) * s, cr = (f.Planes[2]->At(cx, cy) - mitte) * s;
        if (!f.FullRangeColor) {
          yy = (yy - m * 16.0 / 255) * 255 / 219;
          cb = cb * 1.1383928571428572;
          cr = cr * 1.1383928571428572;
        }
        r = yy + 2 * (1 - kr) * cr;
        bl = yy + 2 * (1 - kb) * cb;
        g = yy - (2 * (1 - kr) * kr / kg) * cr - (2 * (1 - kb) * kb / kg) * cb;
      }
      const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(f.Width) + static_cast<std::size_t>(x)) * 4;
      aus[o] = static_cast<T>(rund(r));
      aus[o + 1] = static_cast<T>(rund(g));
      aus[o + 2] = static_cast<T>(rund(bl));
      aus[o + 3] = static_cast<T>(m);
    }
  return aus;
}

}  // namespace

std::vector<std::uint8_t> Av1Reconstruction::ToRgba(const Av1DecodedFrame& frame) {
  if (frame.Planes.empty() || !frame.Planes[0]) throw NullArgumentFehler("frame", "AV1: der Rahmen hat keine Ebenen.");
  return Wandle<std::uint8_t>(frame, 255);
}

std::vector<std::uint16_t> Av1Reconstruction::ToRgba64(const Av1DecodedFrame& frame) {
  if (frame.Planes.empty() || !frame.Planes[0]) throw NullArgumentFehler("frame", "AV1: der Rahmen hat keine Ebenen.");
  return Wandle<std::uint16_t>(frame, 65535);
}

}  // namespace ostrel::imaging
