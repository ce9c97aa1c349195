// Band, resolution and precinct geometry of a tile-component on the reference grid, and
// the five progression orders. Sizes and parities follow from absolute coordinates, so
// a tile that starts at an odd column splits its columns as the encoder did.
#include <algorithm>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/jpeg2000/jpeg2000_intern.h"

namespace ostrel::imaging {

// Computes where the bands, resolutions and precincts of a tile-component lie and lists its
// packets in the order the codestream stores them. Rectangles come first: the resolution and band
// edges are the tile-component's edges divided by powers of two, and the precinct grids are laid
// over the resolutions. The progression then works on those grids alone, either by counting
// precinct indices or by walking reference-grid positions and mapping them back to indices.
// Packets go to a callback, whose false return ends the enumeration. Nothing is kept between
// calls, so the same resolution list has to be passed along from step to step.
std::int64_t Jpeg2000Geometry::AbTeilen(std::int64_t a, std::int32_t s) { return a >> s; }

std::int64_t Jpeg2000Geometry::AufTeilen(std::int64_t a, std::int32_t s) { return -((-a) >> s); }

// Both edges are rounded up, so neighbouring tiles that share an edge also share it at every
// resolution, without gap or overlap. Columns 5 to 12 (exclusive) become 3 to 6 one level down; r
// equal to levels gives the rectangle back unchanged.
Jpeg2000Rect Jpeg2000Geometry::Aufloesung(const Jpeg2000Rect& tc, std::int32_t levels, std::int32_t r) {
  const std::int32_t s = levels - r;
  return {AufTeilen(tc.X0, s), AufTeilen(tc.Y0, s), AufTeilen(tc.X1, s), AufTeilen(tc.Y1, s)};
}

// The position in the result is part of the contract: LL is at 0 and resolution r occupies 3r - 2
// to 3r. TileComponentState::Precinct computes its band indices from that.
std::vector<Jpeg2000Band> Jpeg2000Geometry::Subbands(const Jpeg2000Rect& tc, std::int32_t levels) {
  if (tc.Breite() <= 0 || tc.Hoehe() <= 0)
    throw BereichsFehler("width", std::nullopt, "Der Wert liegt ausserhalb des erlaubten Bereichs.");
  // Has to come before the reserve, where a negative count would turn into a huge unsigned size.
  if (levels < 0)
    throw BereichsFehler("levels", std::nullopt, "Der Wert liegt ausserhalb des erlaubten Bereichs.");
  std::vector<Jpeg2000Band> b;
  b.reserve(static_cast<std::size_t>(3 * levels + 1));
  b.push_back({0, Jpeg2000Subband::LL, Aufloesung(tc, levels, 0)});
  for (std::int32_t r = 1; r <= levels; ++r) {
    // Resolution r is split off after nb halvings, so resolution 1 has the largest nb, equal to
    // levels.
    const std::int32_t nb = levels - r + 1;
    const std::int64_t halb = std::int64_t(1) << (nb - 1);
    for (const auto o : {Jpeg2000Subband::HL, Jpeg2000Subband::LH, Jpeg2000Subband::HH}) {
      // Bands that are high-pass horizontally (HL, HH) are shifted by half a step, which makes
      // them take the odd columns. With one level and columns 5 to 12, HL runs from ceil(4/2) = 2
      // to ceil(11/2) = 6, four columns, and LL from 3 to 6, three columns: together the seven of
      // the tile. At X0 = 0 the numerator goes negative, which AufTeilen handles.
      const std::int64_t xo = o != Jpeg2000Subband::LH ? halb : 0;
      const std::int64_t yo = o != Jpeg2000Subband::HL ? halb : 0;
      b.push_back({r, o,
                   {AufTeilen(tc.X0 - xo, nb), AufTeilen(tc.Y0 - yo, nb), AufTeilen(tc.X1 - xo, nb),
                    AufTeilen(tc.Y1 - yo, nb)}});
    }
  }
  return b;
}

// Puts the tile at the origin, where an odd size gives the extra sample to the low band: width 5
// with one level yields 3 columns in LL and 2 in HL.
std::vector<Jpeg2000Band> Jpeg2000Geometry::Subbands(std::int32_t width, std::int32_t height, std::int32_t levels) {
  if (width <= 0 || height <= 0)
    throw BereichsFehler("width", std::nullopt, "Der Wert liegt ausserhalb des erlaubten Bereichs.");
  return Subbands(Jpeg2000Rect{0, 0, width, height}, levels);
}

std::vector<Jpeg2000Resolution> Jpeg2000Precincts::Resolutions(const Jpeg2000Rect& tc, std::int32_t levels,
                                                                const Liste<std::int32_t>& exponents) {
  std::vector<Jpeg2000Resolution> res(static_cast<std::size_t>(levels + 1));
  for (std::int32_t r = 0; r <= levels; ++r) {
    auto& a = res[static_cast<std::size_t>(r)];
    a.Bereich = Jpeg2000Geometry::Aufloesung(tc, levels, r);
    if (exponents && !exponents->empty()) {
      // Entry r belongs to resolution r, so a non-empty list has to reach index levels. The low
      // four bits are the horizontal exponent, the next four the vertical one: 0x87 means PPx 7
      // and PPy 8. Without a list both stay at 15.
      const std::int32_t e = (*exponents)[static_cast<std::size_t>(r)];
      a.PPx = e & 0x0F;
      a.PPy = (e >> 4) & 0x0F;
    }
    // An empty resolution keeps Quer and Runter at 0, which is how the progression code recognises
    // that it has no packets.
    if (a.Bereich.Leer()) continue;
    // The precinct grid is anchored at coordinate 0, not at the resolution's corner. With X0 =
    // 200, X1 = 300 and PPx = 7 the first column is 1 and the end is 3, so two precincts lie
    // across, both cut by the edges.
    a.ErstesX = Jpeg2000Geometry::AbTeilen(a.Bereich.X0, a.PPx);
    a.ErstesY = Jpeg2000Geometry::AbTeilen(a.Bereich.Y0, a.PPy);
    a.Quer = Jpeg2000Geometry::AufTeilen(a.Bereich.X1, a.PPx) - a.ErstesX;
    a.Runter = Jpeg2000Geometry::AufTeilen(a.Bereich.Y1, a.PPy) - a.ErstesY;
  }
  return res;
}

namespace {

// The positions of one axis at which resolution r starts a precinct: the tile's first
// coordinate when the resolution's first precinct starts inside the tile's first
// column of the grid, then the multiples of the precinct step inside the tile.
struct Achse {
  std::int64_t schritt = 0, anfang = 0, ende = 0;
  bool mitAnfang = false;
  // Returns -1 when the axis has no position in the tile. For a start of 5, an end of 40 and a
  // step of 16 the positions are 5, 16, 32 with mitAnfang and 16, 32 without. Coordinates must not
  // be negative, since -1 is the end mark and the division truncates.
  std::int64_t Erste() const {
    if (mitAnfang || anfang % schritt == 0) return anfang;
    const std::int64_t v = (anfang / schritt + 1) * schritt;
    return v < ende ? v : -1;
  }
  // The result is strictly greater than cur, which is what lets the walk in Stellen advance. Any
  // cur before the tile yields the first position.
  std::int64_t Nach(std::int64_t cur) const {
    if (cur < anfang) return Erste();
    const std::int64_t v = (cur / schritt + 1) * schritt;
    return v < ende ? v : -1;
  }
  bool Hat(std::int64_t v) const {
    return v >= anfang && v < ende && ((v == anfang && mitAnfang) || v % schritt == 0);
  }
};

Achse AchseX(const Jpeg2000Resolution& a, std::int32_t levels, std::int32_t r, const Jpeg2000Rect& t) {
  // One precinct step at resolution r covers 2^(PPx + levels - r) columns of the reference grid.
  // The cap at 62 keeps the shift within a signed 64-bit value.
  const std::int32_t s = std::min(a.PPx + levels - r, 62);
  // The flag is set when the resolution begins in the middle of a precinct: with X0 = 100 and PPx
  // = 7, 100 & 127 is not zero, so that cut precinct is visited at the tile's first column.
  return {std::int64_t(1) << s, t.X0, t.X1, (a.Bereich.X0 & ((std::int64_t(1) << a.PPx) - 1)) != 0};
}

Achse AchseY(const Jpeg2000Resolution& a, std::int32_t levels, std::int32_t r, const Jpeg2000Rect& t) {
  const std::int32_t s = std::min(a.PPy + levels - r, 62);
  return {std::int64_t(1) << s, t.Y0, t.Y1, (a.Bereich.Y0 & ((std::int64_t(1) << a.PPy) - 1)) != 0};
}

bool Belegt(const Jpeg2000Resolution& a) { return a.Quer > 0 && a.Runter > 0; }

}  // namespace

// Leaves `precinct` untouched when it returns false, so callers may read it only after true.
bool Jpeg2000Progression::TryBereich(std::int32_t r, std::int64_t x, std::int64_t y, std::int32_t levels,
                                     const Jpeg2000Rect& tile, const std::vector<Jpeg2000Resolution>& res,
                                     std::int64_t& precinct) {
  const auto& a = res[static_cast<std::size_t>(r)];
  if (!Belegt(a) || !AchseX(a, levels, r, tile).Hat(x) || !AchseY(a, levels, r, tile).Hat(y)) return false;
  const std::int32_t s = levels - r;
  // Goes from the reference grid to the resolution (rounding up), then to the precinct column
  // (rounding down), then makes it relative to the first one. For s = 1, PPx = 7 and ErstesX = 0,
  // x = 512 becomes 256 and then column 2.
  const std::int64_t px = Jpeg2000Geometry::AbTeilen(Jpeg2000Geometry::AufTeilen(x, s), a.PPx) - a.ErstesX;
  const std::int64_t py = Jpeg2000Geometry::AbTeilen(Jpeg2000Geometry::AufTeilen(y, s), a.PPy) - a.ErstesY;
  if (px < 0 || px >= a.Quer || py < 0 || py >= a.Runter) return false;
  precinct = px + a.Quer * py;
  return true;
}

void Jpeg2000Progression::Stellen(std::int32_t levels, const Jpeg2000Rect& tile,
                                  const std::vector<Jpeg2000Resolution>& res,
                                  const std::function<bool(std::int64_t, std::int64_t)>& stelle) {
  // Both lists are filled in step, so the same index means the same resolution in each; the column
  // choice below depends on it.
  std::vector<Achse> xs, ys;
  for (std::int32_t r = 0; r <= levels; ++r) {
    const auto& a = res[static_cast<std::size_t>(r)];
    if (!Belegt(a)) continue;
    xs.push_back(AchseX(a, levels, r, tile));
    ys.push_back(AchseY(a, levels, r, tile));
  }
  // Gives the nearest position after cur over several axes, or -1 when none has one left. A
  // position shared by several resolutions thus comes up once, and an empty list ends the walk at
  // once.
  auto kleinste = [](const std::vector<const Achse*>& achsen, std::int64_t cur) {
    std::int64_t best = -1;
    for (const Achse* a : achsen) {
      const std::int64_t v = a->Nach(cur);
      if (v >= 0 && (best < 0 || v < best)) best = v;
    }
    return best;
  };
  // The pointers are taken after xs and ys are complete, because a later push_back could move the
  // elements.
  std::vector<const Achse*> alleY;
  for (const auto& a : ys) alleY.push_back(&a);
  // Rows only visit the columns of resolutions that have a precinct row there, so every
  // visited position yields a packet and the walk stays bounded by the packets.
  for (std::int64_t y = kleinste(alleY, tile.Y0 - 1); y >= 0; y = kleinste(alleY, y)) {
    std::vector<const Achse*> spalten;
    for (std::size_t i = 0; i < ys.size(); ++i)
      if (ys[i].Hat(y)) spalten.push_back(&xs[i]);
    for (std::int64_t x = kleinste(spalten, tile.X0 - 1); x >= 0; x = kleinste(spalten, x))
      if (!stelle(x, y)) return;
  }
}

void Jpeg2000Progression::Order(std::int32_t progression, std::int32_t layers, std::int32_t levels,
                                std::int32_t components, const Jpeg2000Rect& tile,
                                const std::vector<Jpeg2000Resolution>& res,
                                const std::function<bool(const Jpeg2000Packet&)>& weiter) {
  // Zero for an empty resolution, so the index loops pass over it without a special case.
  auto anzahl = [&](std::int32_t r) {
    const auto& a = res[static_cast<std::size_t>(r)];
    return a.Quer * a.Runter;
  };
  switch (progression) {
    // For two layers, two resolutions, and one component and precinct each, this order gives
    // (layer, resolution) as 0,0 then 0,1 then 1,0 then 1,1, while RLCP gives 0,0 then 1,0 then
    // 0,1 then 1,1.
    case 0:  // LRCP
      for (std::int32_t l = 0; l < layers; ++l)
        for (std::int32_t r = 0; r <= levels; ++r)
          for (std::int32_t c = 0; c < components; ++c)
            for (std::int64_t p = 0; p < anzahl(r); ++p)
              if (!weiter({l, r, c, p})) return;
      return;
    case 1:  // RLCP
      for (std::int32_t r = 0; r <= levels; ++r)
        for (std::int32_t l = 0; l < layers; ++l)
          for (std::int32_t c = 0; c < components; ++c)
            for (std::int64_t p = 0; p < anzahl(r); ++p)
              if (!weiter({l, r, c, p})) return;
      return;
    case 2:  // RPCL: with one grid for all components the positions run in raster order
      for (std::int32_t r = 0; r <= levels; ++r)
        for (std::int64_t p = 0; p < anzahl(r); ++p)
          for (std::int32_t c = 0; c < components; ++c)
            for (std::int32_t l = 0; l < layers; ++l)
              if (!weiter({l, r, c, p})) return;
      return;
    case 3: {  // PCRL
      // Carries the callback's refusal out of the nested loops; returning it from the lambda also
      // ends the position walk.
      bool fort = true;
      Stellen(levels, tile, res, [&](std::int64_t x, std::int64_t y) {
        for (std::int32_t c = 0; c < components && fort; ++c)
          for (std::int32_t r = 0; r <= levels && fort; ++r) {
            std::int64_t p;
            if (!TryBereich(r, x, y, levels, tile, res, p)) continue;
            for (std::int32_t l = 0; l < layers && fort; ++l) fort = weiter({l, r, c, p});
          }
        return fort;
      });
      return;
    }
    case 4: {  // CPRL
      // Declared outside the component loop, so a stop within one component's walk also keeps the
      // next component from starting.
      bool fort = true;
      for (std::int32_t c = 0; c < components && fort; ++c)
        Stellen(levels, tile, res, [&](std::int64_t x, std::int64_t y) {
          for (std::int32_t r = 0; r <= levels && fort; ++r) {
            std::int64_t p;
            if (!TryBereich(r, x, y, levels, tile, res, p)) continue;
            for (std::int32_t l = 0; l < layers && fort; ++l) fort = weiter({l, r, c, p});
          }
          return fort;
        });
      return;
    }
    default:
      throw NichtUnterstuetzt("JPEG 2000: unbekannter Progressionsverlauf " + std::to_string(progression) + ".");
  }
}

std::string Jpeg2000Rect::ToString() const {
  return Druckform("Jpeg2000Rect").Feld("X0", X0).Feld("Y0", Y0).Feld("X1", X1).Feld("Y1", Y1).Fertig();
}

std::string Jpeg2000Band::ToString() const {
  // The names follow the numeric values of Jpeg2000Subband; the mask keeps the index within the
  // four entries.
  static constexpr const char* namen[] = {"LL", "HL", "LH", "HH"};
  return Druckform("Jpeg2000Band")
      .Feld("Resolution", Resolution)
      .Feld("Orientation", namen[static_cast<int>(Orientation) & 3])
      .Feld("Bereich", Bereich)
      .Fertig();
}

std::string Jpeg2000Packet::ToString() const {
  return Druckform("Jpeg2000Packet")
      .Feld("Layer", Layer)
      .Feld("Resolution", Resolution)
      .Feld("Component", Component)
      .Feld("Precinct", Precinct)
      .Fertig();
}

}  // namespace ostrel::imaging
