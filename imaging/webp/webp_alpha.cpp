// ALPH: the alpha plane of a lossy image, stored raw or as the green channel of a
// lossless stream, and predicted from its neighbours by one of three filters.

#include "imaging/webp/webp_alpha_intern.h"

#include <exception>
#include <string>

#include "base/fehler.h"
#include "imaging/webp/vp8l_intern.h"

namespace ostrel::imaging::webp {
namespace {

enum : int { Roh = 0, Verlustfrei = 1 };
enum : int { KeinFilter = 0, Waagrecht = 1, Senkrecht = 2, Gradient = 3 };

// Predictions are undone in raster order, so each uses already restored neighbours. In
// every filter the first pixel is predicted from 0, the rest of row 0 from the left and
// the rest of column 0 from above.
void HebeFilterAuf(std::vector<std::uint8_t>& a, std::int32_t w, std::int32_t h, int filter) {
  if (filter == KeinFilter) return;
  for (std::int32_t x = 1; x < w; ++x) a[x] = static_cast<std::uint8_t>(a[x] + a[x - 1]);
  for (std::int32_t y = 1; y < h; ++y) {
    std::uint8_t* z = a.data() + std::int64_t{y} * w;
    const std::uint8_t* o = z - w;
    z[0] = static_cast<std::uint8_t>(z[0] + o[0]);
    for (std::int32_t x = 1; x < w; ++x) {
      int vorhersage;
      if (filter == Waagrecht) {
        vorhersage = z[x - 1];
      } else if (filter == Senkrecht) {
        vorhersage = o[x];
      } else {
        const int g = z[x - 1] + o[x] - o[x - 1];
        vorhersage = g < 0 ? 0 : g > 255 ? 255 : g;
      }
      z[x] = static_cast<std::uint8_t>(z[x] + vorhersage);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> DekodiereAlpha(Bytes alph, std::int32_t breite, std::int32_t hoehe) {
  if (alph.empty()) throw BeschaedigteDaten("WebP: ALPH-Chunk ohne Kopfbyte.");
  const int kompression = alph[0] & 3;
  const int filter = (alph[0] >> 2) & 3;
  // Bits 4 and 5 only tell how the encoder reduced the levels; nothing to undo.
  const Bytes daten = alph.subspan(1);
  const std::size_t anzahl = static_cast<std::size_t>(std::int64_t{breite} * hoehe);
  std::vector<std::uint8_t> a;
  if (kompression == Roh) {
    if (daten.size() < anzahl)
      throw BeschaedigteDaten("WebP: ALPH-Chunk abgeschnitten (" + std::to_string(daten.size()) + " von " +
                            std::to_string(anzahl) + " Bytes).");
    a.assign(daten.begin(), daten.begin() + static_cast<std::ptrdiff_t>(anzahl));
  } else if (kompression == Verlustfrei) {
    vp8l::ArgbWoerter argb;
    try {
      argb = vp8l::DekodiereArgb(daten, breite, hoehe);
    } catch (const Fehler& f) {
      std::throw_with_nested(BeschaedigteDaten("WebP: ALPH-Daten beschaedigt: " + f.Meldung()));
    }
    a.resize(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i) a[i] = static_cast<std::uint8_t>(argb[i] >> 8);
  } else {
    throw NichtUnterstuetzt("WebP: ALPH-Kompression " + std::to_string(kompression) + " wird nicht unterstuetzt.");
  }
  HebeFilterAuf(a, breite, hoehe, filter);
  return a;
}

}  // namespace ostrel::imaging::webp
