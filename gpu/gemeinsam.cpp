/*
 * Prepares the numbers for drawing and filling textures: it turns rectangles into a block of
 * floats, checks texture sizes and formats, and clips a write region to its texture while finding
 * where the visible part starts in the caller's data. Nothing is kept between calls; results leave
 * through the parameters. Bad arguments throw, whereas a region with nothing to draw or write
 * returns false.
 */
#include "gpu/gemeinsam.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fehler.h"

namespace ostrel::gpu {

namespace {

BereichsFehler AusserhalbKante(const char* parameter, std::int32_t wert, std::int32_t grenze) {
  return BereichsFehler(parameter, std::to_string(wert),
                        std::string(parameter == std::string_view("breite") ? "Die Breite" : "Die Höhe") +
                            " muss zwischen 1 und " + std::to_string(grenze) + " liegen.");
}

// a × b + c, or false when it does not fit: with arbitrary strides the need itself can
// pass 2^63, and such a region is simply larger than any data.
bool MalPlus(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t& aus) noexcept {
  std::int64_t produkt;
  return !__builtin_mul_overflow(a, b, &produkt) && !__builtin_add_overflow(produkt, c, &aus);
}

}  // namespace

bool Gemeinsam::Werte(std::int32_t texturBreite, std::int32_t texturHoehe, std::int32_t zielBreite,
                      std::int32_t zielHoehe, bool nv12, std::span<float> werte, const GpuRechteck& quelle,
                      const GpuRechteck& ziel, float deckkraft) {
  // The negated comparison also catches a NaN opacity. These tests precede the buffer check, so an
  // empty draw returns false even with a short buffer and leaves it untouched.
  if (quelle.get_IstLeer() || ziel.get_IstLeer() || !(deckkraft > 0)) return false;
  if (texturBreite <= 0 || texturHoehe <= 0 || zielBreite <= 0 || zielHoehe <= 0) return false;
  if (werte.size() < WerteAnzahl) {
    throw BereichsFehler("werte", std::to_string(werte.size()), "Der Wertepuffer braucht 16 Einträge.");
  }
  const float zb = float(zielBreite), zh = float(zielHoehe), tb = float(texturBreite), th = float(texturHoehe);
  // Target edges become clip coordinates with y pointing up: in a target 200 wide, X 50 and width
  // 100 give -0.5 and 0.5. Source edges become fractions of the texture.
  const float block[WerteAnzahl] = {
      ziel.X / zb * 2 - 1, 1 - ziel.Y / zh * 2, (ziel.X + ziel.Breite) / zb * 2 - 1, 1 - (ziel.Y + ziel.Hoehe) / zh * 2,
      quelle.X / tb, quelle.Y / th, (quelle.X + quelle.Breite) / tb, (quelle.Y + quelle.Hoehe) / th,
      std::min(deckkraft, 1.0f), nv12 ? 1.0f : 0.0f, 0, 0,
      0, 0, 0, 0,
  };
  std::copy(std::begin(block), std::end(block), werte.begin());
  return true;
}

void Gemeinsam::PruefeGroesse(std::int32_t breite, std::int32_t hoehe, std::int32_t grenze, GpuFormat format) {
  if (breite < 1) throw AusserhalbKante("breite", breite, grenze);
  if (hoehe < 1) throw AusserhalbKante("hoehe", hoehe, grenze);
  if (breite > grenze) throw AusserhalbKante("breite", breite, grenze);
  if (hoehe > grenze) throw AusserhalbKante("hoehe", hoehe, grenze);
  // The low bit of the OR is set when either side is odd, so 640 × 361 is refused.
  if (format == GpuFormat::Nv12 && ((breite | hoehe) & 1) != 0) {
    throw BereichsFehler("breite", std::to_string(breite), MeldungNv12Groesse);
  }
  if (format != GpuFormat::Bgra && format != GpuFormat::Nv12) {
    throw BereichsFehler("format", std::to_string(std::int32_t(format)), "Unbekanntes Pixelformat.");
  }
}

bool Gemeinsam::Schreibbereich(std::int32_t texturBreite, std::int32_t texturHoehe, GpuFormat format,
                               std::int32_t& x, std::int32_t& y, std::int32_t& breite, std::int32_t& hoehe,
                               std::int64_t datenLaenge, std::int64_t zeilenlaenge, std::int64_t& erster,
                               std::int64_t& zweiter) {
  erster = 0;
  zweiter = 0;
  if (breite <= 0 || hoehe <= 0) return false;
  const bool nv12 = format == GpuFormat::Nv12;
  if (nv12 && ((x | y | breite | hoehe) & 1) != 0) throw ArgumentFehler(MeldungNv12Bereich, "daten");

  const std::int64_t pixelBytes = nv12 ? 1 : 4;
  const std::int64_t zeile = std::int64_t(breite) * pixelBytes;
  if (zeilenlaenge < zeile) throw ArgumentFehler(MeldungZeilenabstand, "zeilenlaenge");
  std::int64_t noetig;
  // The last row needs only its own bytes, not a full stride: BGRA 10 × 3 with stride 64 needs 64
  // × 2 + 40 = 168, NV12 4 × 4 with stride 8 needs 8 × 5 + 4 = 44.
  const bool passt = nv12 ? MalPlus(zeilenlaenge, std::int64_t(hoehe) / 2 + hoehe - 1, breite, noetig)
                          : MalPlus(zeilenlaenge, std::int64_t(hoehe) - 1, zeile, noetig);
  // passt is tested first, since noetig may be unset after an overflow.
  if (!passt || datenLaenge < noetig) throw ArgumentFehler(MeldungZuWenigDaten, "daten");

  const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(std::int64_t(x) + breite, texturBreite);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min<std::int64_t>(std::int64_t(y) + hoehe, texturHoehe);
  if (x0 >= x1 || y0 >= y1) return false;

  // Both offsets lie inside the need checked above, so they cannot overflow.
  erster = (x0 - x) * pixelBytes + (y0 - y) * zeilenlaenge;
  // The second plane follows all rows of the unclipped region and has one row per two pixel rows:
  // 4 × 4 at (-2, -2) with stride 8 gives erster 18 and zweiter 8 × 5 + 2 = 42.
  if (nv12) zweiter = zeilenlaenge * (hoehe + (y0 - y) / 2) + (x0 - x);
  // The caller's rectangle changes only on success, and only after both offsets have used its old
  // values.
  x = std::int32_t(x0);
  y = std::int32_t(y0);
  breite = std::int32_t(x1 - x0);
  hoehe = std::int32_t(y1 - y0);
  return true;
}

}  // namespace ostrel::gpu
