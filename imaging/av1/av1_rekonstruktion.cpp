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

// Halves away from zero, clamped to 0..m: round(v) > 0 exactly when v >= 0.5 and
// round(v) >= m exactly when v >= m - 0.5 (both representable), and between them the
// truncation and its exact remainder decide, so no libm call is needed.
inline int Rund(double v, int m) noexcept {
  if (!(v >= 0.5)) return 0;
  if (v >= m - 0.5) return m;
  const int i = static_cast<int>(v);
  return i + (v - i >= 0.5 ? 1 : 0);
}

// The conversion's terms, each the formula's own sub-expression in its own order, so
// that a term taken from a table is the same double the formula computes in place.
struct Formel {
  double s, kr, kb, kg, mitte;
  int m;
  bool voll;
  double Luma(double yraw) const {
    double yy = yraw * s;
    if (!voll) yy = (yy - m * 16.0 / 255) * 255 / 219;
    return yy;
  }
  double Chroma(double c) const {
    double v = (c - mitte) * s;
    if (!voll) v = v * 1.1383928571428572;
    return v;
  }
  double Rot(double cr) const { return 2 * (1 - kr) * cr; }
  double Blau(double cb) const { return 2 * (1 - kb) * cb; }
  double GruenCr(double cr) const { return (2 * (1 - kr) * kr / kg) * cr; }
  double GruenCb(double cb) const { return (2 * (1 - kb) * kb / kg) * cb; }
};

// A sample outside 0..2^b - 1 (a frame built by hand) takes the formula in place.
template <class T>
void Pixel(const Formel& fo, bool farbe, int mc, double yraw, double u, double v, T* o) {
  double r, g, bl;
  if (!farbe) {
    r = g = bl = yraw * fo.s;
  } else if (mc == 0) {
    r = v * fo.s;
    g = yraw * fo.s;
    bl = u * fo.s;
  } else {
    const double yy = fo.Luma(yraw), cb = fo.Chroma(u), cr = fo.Chroma(v);
    r = yy + fo.Rot(cr);
    bl = yy + fo.Blau(cb);
    g = yy - fo.GruenCr(cr) - fo.GruenCb(cb);
  }
  o[0] = static_cast<T>(Rund(r, fo.m));
  o[1] = static_cast<T>(Rund(g, fo.m));
  o[2] = static_cast<T>(Rund(bl, fo.m));
  o[3] = static_cast<T>(fo.m);
}

// The formula's constants for the frame's form, writing samples up to m.
Formel FormelFuer(const Av1DecodedFrame& f, int m) {
  const Av1Lumagewichte gewichte = Av1LumagewichteVon(f.MatrixCoefficients);
  Formel fo;
  fo.s = static_cast<double>(m) / ((1 << f.BitDepth) - 1);
  fo.kr = gewichte.Kr;
  fo.kb = gewichte.Kb;
  fo.kg = 1 - fo.kr - fo.kb;
  fo.mitte = static_cast<double>(1 << (f.BitDepth - 1));
  fo.m = m;
  fo.voll = f.FullRangeColor;
  return fo;
}

template <class T>
std::vector<T> Ausgabe(const Av1DecodedFrame& f) {
  const std::int64_t anzahl = std::int64_t{4} * f.Width * f.Height;
  if (f.Width < 0 || f.Height < 0 || anzahl > std::numeric_limits<std::int32_t>::max())
    throw BereichsFehler("frame", std::to_string(f.Width) + "x" + std::to_string(f.Height),
                         "AV1: der Rahmen ist fuer ein Bild zu gross.");
  return std::vector<T>(static_cast<std::size_t>(anzahl));
}

// The rows read through pointers: per sample value the terms the formula forms of it
// (the luma term, and for each chroma value its shares of red, green and blue), a
// sample outside the depth through the formula in place. S is the planes' sample type.
template <class S, class T>
void Tabellenweg(const Av1DecodedFrame& f, const Formel& fo, bool farbe, int sx, int sy, const Av1FremdeEbenen<S>& e,
                 T* aus) {
  const int b = f.BitDepth, m = fo.m, mc = f.MatrixCoefficients, w = f.Width, h = f.Height;
  const std::size_t werte = std::size_t{1} << b;
  std::vector<double> tY(werte), tR(werte), tB(werte), tGr(werte), tGb(werte);
  for (std::size_t i = 0; i < werte; ++i) {
    const double d = static_cast<double>(i);
    if (!farbe || mc == 0) {
      tY[i] = d * fo.s;
    } else {
      tY[i] = fo.Luma(d);
      const double c = fo.Chroma(d);
      tR[i] = fo.Rot(c);
      tB[i] = fo.Blau(c);
      tGr[i] = fo.GruenCr(c);
      tGb[i] = fo.GruenCb(c);
    }
  }
  const auto grenze = static_cast<std::uint32_t>(werte);
  for (int y = 0; y < h; ++y) {
    const S* zy = e.Daten[0] + static_cast<std::ptrdiff_t>(y) * e.Schritt[0];
    const S* zu = farbe ? e.Daten[1] + static_cast<std::ptrdiff_t>(y >> sy) * e.Schritt[1] : nullptr;
    const S* zv = farbe ? e.Daten[2] + static_cast<std::ptrdiff_t>(y >> sy) * e.Schritt[2] : nullptr;
    T* o = aus + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
    for (int x = 0; x < w; ++x, o += 4) {
      const std::int32_t yr = zy[x];
      const std::int32_t ur = farbe ? zu[x >> sx] : 0, vr = farbe ? zv[x >> sx] : 0;
      if (static_cast<std::uint32_t>(yr) >= grenze || static_cast<std::uint32_t>(ur) >= grenze ||
          static_cast<std::uint32_t>(vr) >= grenze) {
        Pixel(fo, farbe, mc, yr, ur, vr, o);
        continue;
      }
      double r, g, bl;
      if (!farbe) {
        r = g = bl = tY[static_cast<std::size_t>(yr)];
      } else if (mc == 0) {
        r = tY[static_cast<std::size_t>(vr)];
        g = tY[static_cast<std::size_t>(yr)];
        bl = tY[static_cast<std::size_t>(ur)];
      } else {
        const double yy = tY[static_cast<std::size_t>(yr)];
        r = yy + tR[static_cast<std::size_t>(vr)];
        bl = yy + tB[static_cast<std::size_t>(ur)];
        g = yy - tGr[static_cast<std::size_t>(vr)] - tGb[static_cast<std::size_t>(ur)];
      }
      o[0] = static_cast<T>(Rund(r, m));
      o[1] = static_cast<T>(Rund(g, m));
      o[2] = static_cast<T>(Rund(bl, m));
      o[3] = static_cast<T>(m);
    }
  }
}

// Whether the frame's form has colour planes, and their subsampling as the conversion
// reads it (none for RGB in the planes).
struct Farbigkeit {
  bool farbe;
  int sx, sy;
};
Farbigkeit FarbigkeitVon(const Av1DecodedFrame& f, std::size_t ebenen) {
  const bool farbe = !f.Monochrome && ebenen >= 3;
  const int mc = f.MatrixCoefficients;
  return {farbe, farbe && mc != 0 ? f.SubsamplingX : 0, farbe && mc != 0 ? f.SubsamplingY : 0};
}

template <class T>
std::vector<T> Wandle(const Av1DecodedFrame& f, int m) {
  std::vector<T> aus = Ausgabe<T>(f);
  const int b = f.BitDepth;
  const Formel fo = FormelFuer(f, m);
  const auto [farbe, sx, sy] = FarbigkeitVon(f, f.Planes.size());
  const int mc = f.MatrixCoefficients;
  const Av1FramePlane& Y = *f.Planes.at(0);
  const Av1FramePlane* U = farbe ? f.Planes[1].get() : nullptr;
  const Av1FramePlane* V = farbe ? f.Planes[2].get() : nullptr;
  const int w = f.Width, h = f.Height;
  // Rows read through pointers when every plane holds the picture's part, else through
  // the clamped At.
  auto haelt = [&](const Av1FramePlane* e, int ex, int ey) {
    return e != nullptr && ex <= e->Width() && ey <= e->Height() && e->AchtBit() == Y.AchtBit() &&
           e->BackedRows() >= e->Height();
  };
  const bool direkt = w > 0 && h > 0 && haelt(&Y, w, h) &&
                      (!farbe || (haelt(U, ((w - 1) >> sx) + 1, ((h - 1) >> sy) + 1) &&
                                  haelt(V, ((w - 1) >> sx) + 1, ((h - 1) >> sy) + 1)));
  if (!direkt || b < 1 || b > 16) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double u = farbe ? U->At(x >> sx, y >> sy) : 0, v = farbe ? V->At(x >> sx, y >> sy) : 0;
        Pixel(fo, farbe, mc, Y.At(x, y), u, v, aus.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                                              static_cast<std::size_t>(x)) * 4);
      }
    return aus;
  }
  // The bindings copied in: a lambda may not name them directly before C++20's last revision.
  Av1MitProben(Y, [&, farbe = farbe, sx = sx, sy = sy]<class S>(S) {
    Av1FremdeEbenen<S> e;
    e.Daten[0] = Y.Proben<S>().data();
    e.Schritt[0] = Y.Width();
    if (farbe) {
      e.Daten[1] = U->Proben<S>().data();
      e.Schritt[1] = U->Width();
      e.Daten[2] = V->Proben<S>().data();
      e.Schritt[2] = V->Width();
    }
    Tabellenweg(f, fo, farbe, sx, sy, e, aus.data());
  });
  return aus;
}

template <class S>
std::vector<std::uint8_t> WandleFremde(const Av1DecodedFrame& f, const Av1FremdeEbenen<S>& e) {
  if (f.BitDepth < 1 || f.BitDepth > 16)
    throw BereichsFehler("form", std::to_string(f.BitDepth), "AV1: die Bittiefe liegt ausserhalb von 1 bis 16.");
  std::vector<std::uint8_t> aus = Ausgabe<std::uint8_t>(f);
  const auto [farbe, sx, sy] = FarbigkeitVon(f, e.Daten[1] && e.Daten[2] ? 3 : 1);
  if (f.Width > 0 && f.Height > 0) {
    if (!e.Daten[0]) throw NullArgumentFehler("ebenen", "AV1: die Luma-Ebene fehlt.");
    Tabellenweg(f, FormelFuer(f, 255), farbe, sx, sy, e, aus.data());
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

std::vector<std::uint8_t> Av1Reconstruction::ToRgba(const Av1DecodedFrame& form, const Av1FremdeEbenen<std::uint8_t>& ebenen) {
  return WandleFremde(form, ebenen);
}

std::vector<std::uint8_t> Av1Reconstruction::ToRgba(const Av1DecodedFrame& form, const Av1FremdeEbenen<std::uint16_t>& ebenen) {
  return WandleFremde(form, ebenen);
}

}  // namespace ostrel::imaging
