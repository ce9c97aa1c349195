/*
 * Intersects, hashes and prints pixel rectangles, and allocates the zeroed pixel array of a
 * surface once its size has been checked.
 */
#include "raster/pixel_flaeche.h"

#include <algorithm>

#include "base/druckform.h"
#include "base/fehler.h"

namespace ostrel::raster {

// Columns 0 to 9 and 6 to 15 meet in X = 6, Breite = 4. Rectangles that only touch count as empty,
// as does an input with a negative side. A non-empty result lies inside both inputs, so the casts
// back to 32 bits fit.
PixelRechteck PixelRechteck::Schnitt(const PixelRechteck& andere) const noexcept {
  const std::int64_t links = std::max(X, andere.X), oben = std::max(Y, andere.Y);
  const std::int64_t rechts = std::min(get_Rechts(), andere.get_Rechts());
  const std::int64_t unten = std::min(get_Unten(), andere.get_Unten());
  if (rechts > links && unten > oben)
    return {static_cast<std::int32_t>(links), static_cast<std::int32_t>(oben), static_cast<std::int32_t>(rechts - links),
            static_cast<std::int32_t>(unten - oben)};
  return {};
}

std::size_t PixelRechteck::Hash() const noexcept {
  std::size_t h = std::hash<std::int32_t>{}(X);
  for (std::int32_t w : {Y, Breite, Hoehe}) h = graphics::MischeHash(h, std::hash<std::int32_t>{}(w));
  return h;
}

std::string PixelRechteck::ToString() const {
  return Druckform("PixelRechteck")
      .Feld("X", X)
      .Feld("Y", Y)
      .Feld("Breite", Breite)
      .Feld("Hoehe", Hoehe)
      .Feld("Rechts", get_Rechts())
      .Feld("Unten", get_Unten())
      .Feld("IstLeer", get_IstLeer())
      .Fertig();
}

PixelFlaeche::PixelFlaeche(std::int32_t breite, std::int32_t hoehe) : breite_(breite), hoehe_(hoehe) {
  // Signs are tested before the product, since two negative sides would multiply to a positive
  // count; the product is taken in 64 bits so that it cannot overflow.
  if (breite < 0 || hoehe < 0 || std::int64_t(breite) * hoehe > HoechstensPixel)
    throw BereichsFehler("breite", std::to_string(breite) + " × " + std::to_string(hoehe),
                         "Unzulässige Flächengrösse " + std::to_string(breite) + " × " + std::to_string(hoehe) + ".");
  pixel_ = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(breite) *
                                                        static_cast<std::size_t>(hoehe));
}

}  // namespace ostrel::raster
