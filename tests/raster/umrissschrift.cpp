/*
 * Reads a line-based outline text into two tables, character to glyph id and glyph id to outline
 * with advance, then answers lookups and lays out text from them. The constructor fills both
 * tables; the other methods only read them. Outlines and advances stay in font units, and Setze
 * alone scales, by em / upem_.
 */
#include "tests/raster/umrissschrift.h"

#include <fstream>
#include <sstream>

#include "base/fehler.h"
#include "graphics/pfadbauer.h"

namespace ostrel::raster::test {

Umrissschrift::Umrissschrift(const std::string& pfad) {
  std::ifstream ein(pfad);
  if (!ein) throw UngueltigeDaten("Umrisse nicht lesbar: " + pfad);
  std::string zeile;
  graphics::PathBuilder b;
  std::uint32_t id = 0;
  Glyphe g;
  bool leer = true;
  while (std::getline(ein, zeile)) {
    std::istringstream s(zeile);
    std::string art;
    s >> art;
    double a = 0, c = 0, d = 0, e = 0;
    if (art == "upem") {
      s >> upem_;
    } else if (art == "g") {
      std::uint32_t code = 0;
      s >> id >> code >> g.Vorschub;
      zeichen_[code] = id;
      // A new builder per glyph keeps the previous glyph's segments out of this outline.
      b = graphics::PathBuilder();
      leer = true;
    } else if (art == "M") {
      s >> a >> c;
      b.MoveTo(a, c);
      leer = false;
    } else if (art == "L") {
      s >> a >> c;
      b.LineTo(a, c);
    } else if (art == "Q") {
      s >> a >> c >> d >> e;
      b.QuadraticTo(a, c, d, e);
    } else if (art == "Z") {
      if (b.get_Offen()) b.Close();
    } else if (art == "e") {
      // A glyph without an M line, such as a space, stores a null outline but keeps its advance:
      // TryGetGlyphOutline returns false, yet Setze still moves the pen.
      g.Umriss = leer ? nullptr : b.Build(graphics::FillRule::Nonzero);
      glyphen_[id] = g;
    }
  }
}

bool Umrissschrift::TryGetGlyphOutline(std::uint32_t glyph, graphics::GeometryPtr& umriss) const {
  const auto it = glyphen_.find(glyph);
  umriss = it == glyphen_.end() ? nullptr : it->second.Umriss;
  return umriss != nullptr;
}

double Umrissschrift::Vorschub(std::uint32_t glyph) const {
  const auto it = glyphen_.find(glyph);
  return it == glyphen_.end() ? 0 : it->second.Vorschub;
}

void Umrissschrift::Setze(std::u32string_view text, double em, std::vector<std::uint32_t>& ids,
                          std::vector<graphics::Point>& lagen) const {
  ids.clear();
  lagen.clear();
  double x = 0;
  for (char32_t z : text) {
    const auto it = zeichen_.find(z);
    // An unmapped character becomes glyph 0.
    const std::uint32_t id = it == zeichen_.end() ? 0 : it->second;
    ids.push_back(id);
    lagen.push_back({x, 0});
    // An advance of 600 at em 10 and 1000 units moves the pen by 6.
    x += Vorschub(id) * em / upem_;
  }
}

std::string DejaVuUmrisse() { return std::string(OSTREL_BINARY_DIR) + "/tests/raster/dejavu_umrisse.txt"; }

}  // namespace ostrel::raster::test
