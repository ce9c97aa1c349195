// The seam the HEIF reader calls: one item's OBUs to a frame, and the frame to RGBA.
// Kept alone in its object so that a test can link a decoder of its own instead.
#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "imaging/av1/av1_rekonstruktion.h"
#include "imaging/av1/av1_rekonstruktor.h"

namespace ostrel::imaging {

// Converts decoded AV1 frames to four-channel pixels at 8 or 16 bits per channel, and hands raw
// OBU bytes to the frame reconstructor. Both pixel routes allocate through Ausgabe, which refuses
// oversized frames, and describe the colour through FarbeVon, so a frame's own planes and planes
// held elsewhere follow the same rules. Own planes go through Wandle, which picks a whole-picture
// pass or a pixel-by-pixel one; the others go through WandleFremde.
std::optional<Av1DecodedFrame> Av1Reconstruction::Decode(Av1Bytes daten, std::string& grund) {
  // Run turns damaged and unsupported streams into the reason; other kinds pass.
  return Av1FrameReconstructor::Run(daten, grund);
}

namespace {

// Codes without a case of their own take the BT.601 matrix, among them 2, the value a fresh
// Av1DecodedFrame starts with.
Farbmatrix MatrixVon(int matrixCoefficients) noexcept {
  switch (matrixCoefficients) {
    case 0: return Farbmatrix::Identitaet;
    case 1: return Farbmatrix::Bt709;
    case 7: return Farbmatrix::Smpte240;
    case 9:
    case 10: return Farbmatrix::Bt2020;
    default: return Farbmatrix::Bt601;
  }
}

}  // namespace

Av1Lumagewichte Av1LumagewichteVon(int matrixCoefficients) noexcept {
  return Farbstufe::GewichteVon(MatrixVon(matrixCoefficients));
}

namespace {

template <class T>
std::vector<T> Ausgabe(const Av1DecodedFrame& f) {
  // The limit counts entries, not bytes: 32768 x 16384 needs 2147483648, one more than allowed,
  // and throws. Negative sides are tested on their own, since two of them would multiply to a
  // positive count.
  const std::int64_t anzahl = std::int64_t{4} * f.Width * f.Height;
  if (f.Width < 0 || f.Height < 0 || anzahl > std::numeric_limits<std::int32_t>::max())
    throw BereichsFehler("frame", std::to_string(f.Width) + "x" + std::to_string(f.Height),
                         "AV1: der Rahmen ist fuer ein Bild zu gross.");
  return std::vector<T>(static_cast<std::size_t>(anzahl));
}

// The frame's colour description as the conversion reads it: colour planes only with
// three of them, and no subsampling for RGB in the planes.
Farbbeschreibung FarbeVon(const Av1DecodedFrame& f, std::size_t ebenen) {
  const bool farbe = !f.Monochrome && ebenen >= 3;
  const int mc = f.MatrixCoefficients;
  const int sx = farbe && mc != 0 ? f.SubsamplingX : 0, sy = farbe && mc != 0 ? f.SubsamplingY : 0;
  Farbbeschreibung d;
  d.Formel = Farbformel::Av1;
  d.Matrix = MatrixVon(mc);
  d.Bereich = f.FullRangeColor ? Farbbereich::Voll : Farbbereich::Begrenzt;
  d.Lage = sx ? (sy ? Chromalage::HalbeBreiteUndHoehe : Chromalage::HalbeBreite)
              : (sy ? Chromalage::HalbeHoehe : Chromalage::JederBildpunkt);
  d.Tiefe = f.BitDepth;
  d.Grau = !farbe;
  return d;
}

template <class T>
std::vector<T> Wandle(const Av1DecodedFrame& f) {
  std::vector<T> aus = Ausgabe<T>(f);
  const int b = f.BitDepth;
  const Farbbeschreibung farbe = FarbeVon(f, f.Planes.size());
  const bool bunt = !farbe.Grau;
  // Read back from Lage rather than from the frame, so the shifts agree with the description and
  // are 0 for grey and for RGB.
  const int sx = farbe.Lage == Chromalage::HalbeBreite || farbe.Lage == Chromalage::HalbeBreiteUndHoehe ? 1 : 0;
  const int sy = farbe.Lage == Chromalage::HalbeHoehe || farbe.Lage == Chromalage::HalbeBreiteUndHoehe ? 1 : 0;
  const Av1FramePlane& Y = *f.Planes.at(0);
  const Av1FramePlane* U = bunt ? f.Planes[1].get() : nullptr;
  const Av1FramePlane* V = bunt ? f.Planes[2].get() : nullptr;
  const int w = f.Width, h = f.Height;
  // Rows read through pointers when every plane holds the picture's part, else through
  // the clamped At.
  auto haelt = [&](const Av1FramePlane* e, int ex, int ey) {
    // The fast pass takes one sample type from Y for all planes, so their widths must agree. Rows
    // not yet backed have no memory behind the pointer, whereas At reads them as 0.
    return e != nullptr && ex <= e->Width() && ey <= e->Height() && e->AchtBit() == Y.AchtBit() &&
           e->BackedRows() >= e->Height();
  };
  // The chroma size rounds up: with w = 5 and sx = 1 the last column 4 reads chroma column 2, so
  // ((5 - 1) >> 1) + 1 = 3 columns are needed.
  const bool direkt = w > 0 && h > 0 && haelt(&Y, w, h) &&
                      (!bunt || (haelt(U, ((w - 1) >> sx) + 1, ((h - 1) >> sy) + 1) &&
                                 haelt(V, ((w - 1) >> sx) + 1, ((h - 1) >> sy) + 1)));
  if (!direkt || b < 1 || b > 16) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double u = bunt ? U->At(x >> sx, y >> sy) : 0, v = bunt ? V->At(x >> sx, y >> sy) : 0;
        Farbstufe::Pixel(farbe, Y.At(x, y), u, v,
                         aus.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                       static_cast<std::size_t>(x)) * 4);
      }
    return aus;
  }
  Av1MitProben(Y, [&]<class S>(S) {
    Farbebenen<S> e;
    e.Daten[0] = Y.Proben<S>().data();
    // The step is the plane's width, not the picture's: the reconstructor sizes its planes in
    // whole 4x4 units, so they may be wider than w.
    e.Schritt[0] = Y.Width();
    if (bunt) {
      e.Daten[1] = U->Proben<S>().data();
      e.Schritt[1] = U->Width();
      e.Daten[2] = V->Proben<S>().data();
      e.Schritt[2] = V->Width();
    }
    Farbstufe::Bild(farbe, e, w, h, aus.data());
  });
  return aus;
}

template <class S>
std::vector<std::uint8_t> WandleFremde(const Av1DecodedFrame& f, const Av1FremdeEbenen<S>& e) {
  // There is no pixel-by-pixel fallback here as in Wandle, so other depths are refused before Bild
  // sees them.
  if (f.BitDepth < 1 || f.BitDepth > 16)
    throw BereichsFehler("form", std::to_string(f.BitDepth), "AV1: die Bittiefe liegt ausserhalb von 1 bis 16.");
  std::vector<std::uint8_t> aus = Ausgabe<std::uint8_t>(f);
  // Colour needs both chroma pointers; with either missing, the count of 1 makes FarbeVon describe
  // a grey picture.
  const Farbbeschreibung farbe = FarbeVon(f, e.Daten[1] && e.Daten[2] ? 3 : 1);
  if (f.Width > 0 && f.Height > 0) {
    if (!e.Daten[0]) throw NullArgumentFehler("ebenen", "AV1: die Luma-Ebene fehlt.");
    Farbstufe::Bild(farbe, e, f.Width, f.Height, aus.data());
  }
  return aus;
}

}  // namespace

std::vector<std::uint8_t> Av1Reconstruction::ToRgba(const Av1DecodedFrame& frame) {
  if (frame.Planes.empty() || !frame.Planes[0]) throw NullArgumentFehler("frame", "AV1: der Rahmen hat keine Ebenen.");
  return Wandle<std::uint8_t>(frame);
}

std::vector<std::uint16_t> Av1Reconstruction::ToRgba64(const Av1DecodedFrame& frame) {
  if (frame.Planes.empty() || !frame.Planes[0]) throw NullArgumentFehler("frame", "AV1: der Rahmen hat keine Ebenen.");
  return Wandle<std::uint16_t>(frame);
}

std::vector<std::uint8_t> Av1Reconstruction::ToRgba(const Av1DecodedFrame& form, const Av1FremdeEbenen<std::uint8_t>& ebenen) {
  return WandleFremde(form, ebenen);
}

std::vector<std::uint8_t> Av1Reconstruction::ToRgba(const Av1DecodedFrame& form, const Av1FremdeEbenen<std::uint16_t>& ebenen) {
  return WandleFremde(form, ebenen);
}

}  // namespace ostrel::imaging
