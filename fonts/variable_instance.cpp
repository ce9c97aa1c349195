// Variable-font instancing: a static copy of a variable font at given axis values. glyf
// fonts are moved point by point through gvar; CFF2 fonts go to the CFF2 instancer.

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/fehler.h"
#include "fonts/cff2_instancer_intern.h"
#include "fonts/cff2_static_font_builder_intern.h"
#include "fonts/glyf_reader_intern.h"
#include "fonts/gvar_reader_intern.h"
#include "fonts/leseverstoss.h"
#include "fonts/mutable_glyph_intern.h"
#include "fonts/truetype_font.h"
#include "fonts/variable_font.h"

namespace ostrel::fonts {
namespace {

constexpr const char* Beschaedigt = "Die Variationsdaten (glyf/gvar) der Schrift sind abgeschnitten oder beschaedigt.";

// A negative offset counts as an absent table, because the callers use the offset as the base of
// their read positions.
bool Hat(const TrueTypeFont& font, const char* tag, std::int32_t& offset) {
  std::int32_t laenge = 0;
  return font.TryGetTable(tag, offset, laenge) && offset >= 0;
}

}  // namespace

// One object serves a whole recursion of VisitPoints, so Besuche adds up over all branches and not
// just along one path. Glyphen is a reference: the vector must outlive this struct.
struct VariableFont::Besuch {
  const std::vector<MutableGlyph>& Glyphen;
  std::int64_t Besuche = 0;
};

// The first point sets all four bounds. Without that case the initial zeros would act as a point,
// and a lone point at (100, 200) would give XMin 0 instead of 100.
void VariableFont::BoundsAccumulator::Add(double x, double y) {
  points_.emplace_back(x, y);
  if (!any_) {
    XMin = XMax = x;
    YMin = YMax = y;
    any_ = true;
    return;
  }
  XMin = std::min(XMin, x);
  XMax = std::max(XMax, x);
  YMin = std::min(YMin, y);
  YMax = std::max(YMax, y);
}

// Maps a user value to -1..1 with the default at 0, each side scaled by its own width. For an axis
// 100/400/900, 650 gives 250/500 = 0.5 and 250 gives -150/300 = -0.5.
double VariableFont::Normalize(const VariationAxis& axis, double value) {
  // Has to come before std::clamp, whose behaviour is undefined when the lower bound lies above
  // the upper one.
  if (axis.Min > axis.Max) throw ArgumentFehler("Die Achse " + axis.Tag + " hat Min ueber Max.", "axis");
  const double v = std::clamp(value, axis.Min, axis.Max);
  // Returning here also keeps the divisions below from a zero width: when Default equals Min or
  // Max, the clamped value cannot lie beyond it on that side.
  if (v == axis.Default) return 0;
  if (v < axis.Default) return -(axis.Default - v) / (axis.Default - axis.Min);
  return (v - axis.Default) / (axis.Max - axis.Default);
}

std::vector<std::vector<std::pair<double, double>>> VariableFont::AvarSegments(const TrueTypeFont& font) {
  std::vector<std::vector<std::pair<double, double>>> karten;
  std::int32_t avar = 0;
  if (!Hat(font, "avar", avar)) return karten;
  const Lesezeiger z(font.Data().Bytes(), JenseitsDerSchriftdaten);
  const std::int32_t achsen = z.U16(std::int64_t{avar} + 6);
  std::int64_t pos = std::int64_t{avar} + 8;
  for (std::int32_t a = 0; a < achsen; ++a) {
    const std::int32_t paare = z.U16(pos);
    pos += 2;
    // The result is dropped. The call asks for the whole map at once, before memory is reserved
    // for its pairs.
    z.Teil(pos, 4 * std::int64_t{paare});
    std::vector<std::pair<double, double>> karte;
    karte.reserve(static_cast<std::size_t>(paare));
    for (std::int32_t i = 0; i < paare; ++i, pos += 4) karte.emplace_back(z.S16(pos) / 16384.0, z.S16(pos + 2) / 16384.0);
    karten.push_back(std::move(karte));
  }
  return karten;
}

// Interpolates linearly between neighbouring pairs and holds the end targets outside them. With
// (0, 0), (0.5, 0.7), (1, 1) the value 0.75 gives 0.7 + 0.25 * 0.3 / 0.5 = 0.85. The map must not
// be empty, since front() is read at once; ApplyAvar passes maps of two or more pairs.
double VariableFont::RemapSegment(std::span<const std::pair<double, double>> map, double value) {
  if (value <= map.front().first) return map.front().second;
  if (value >= map.back().first) return map.back().second;
  for (std::size_t i = 1; i < map.size(); ++i) {
    if (value > map[i].first) continue;
    const auto [f0, t0] = map[i - 1];
    const auto [f1, t1] = map[i];
    if (f1 == f0) return t1;
    return t0 + (value - f0) * (t1 - t0) / (f1 - f0);
  }
  return map.back().second;
}

// Maps and coordinates are matched by position, so the coordinates must be in fvar order. An axis
// without a map, or with fewer than two pairs, keeps its value.
void VariableFont::ApplyAvar(const TrueTypeFont& font, std::vector<double>& coordinates) {
  const auto karten = AvarSegments(font);
  for (std::size_t i = 0; i < karten.size() && i < coordinates.size(); ++i)
    if (karten[i].size() > 1) coordinates[i] = RemapSegment(karten[i], coordinates[i]);
}

std::vector<std::uint8_t> VariableFont::Instantiate(std::shared_ptr<const TrueTypeFont> font,
                                                    const UserCoords& userCoords) {
  if (!font) throw NullArgumentFehler("font");
  font = font->AsStandalone();
  std::int32_t cff2 = 0;
  // Stands outside the try block, so errors of the CFF2 path reach the caller unchanged.
  if (Hat(*font, "CFF2", cff2)) return Cff2StaticFontBuilder::Build(*font, Cff2Instancer::Instantiate(font, userCoords));
  try {
    return InstantiateCore(font, userCoords);
  } catch (const BeschaedigterBereich&) {
    // The glyf path's reads past the data become damaged data, keeping the cause; a
    // range error of the code itself stays what it is.
    std::throw_with_nested(BeschaedigteDaten(Beschaedigt));
  }
}

// Adds the points of a glyph to acc after mapping them with m: x' = m[0]x + m[1]y + m[4], y' =
// m[2]x + m[3]y + m[5]. A glyph number out of range or a level below HoechsteTiefe adds nothing,
// which also ends a composite that contains itself.
void VariableFont::VisitPoints(Besuch& besuch, std::int32_t glyph, BoundsAccumulator& acc, int depth,
                               const double (&m)[6]) {
  if (glyph < 0 || glyph >= static_cast<std::int32_t>(besuch.Glyphen.size()) || depth > HoechsteTiefe) return;
  if (++besuch.Besuche > HoechsteKomponentenBesuche) throw BeschaedigteDaten(Beschaedigt);
  const MutableGlyph& g = besuch.Glyphen[static_cast<std::size_t>(glyph)];
  if (g.Kind() == MutableGlyph::Art::Leer) return;
  const auto x = g.X(), y = g.Y();
  if (g.Kind() == MutableGlyph::Art::Einfach) {
    for (std::int32_t i = 0; i < g.PointCount(); ++i) {
      const double px = x[static_cast<std::size_t>(i)], py = y[static_cast<std::size_t>(i)];
      acc.Add(m[0] * px + m[1] * py + m[4], m[2] * px + m[3] * py + m[5]);
    }
    return;
  }
  // Points of the components placed so far, in order; a later component can be attached to one of
  // them by index.
  std::vector<std::pair<double, double>> beigetragen;
  for (const MutableGlyph::Component& c : g.Components()) {
    // Product of m and the component's matrix, which maps x to A*x + C*y and y to B*x + D*y. The
    // offset goes through m alone: under a parent scaled by 2, Ex = 10 moves the component by 20
    // and its own scale does not change that.
    double k[6] = {m[0] * c.A + m[1] * c.B, m[0] * c.C + m[1] * c.D, m[2] * c.A + m[3] * c.B,
                   m[2] * c.C + m[3] * c.D, m[4], m[5]};
    if (c.IsXy) {
      k[4] = m[0] * c.Ex + m[1] * c.Ey + m[4];
      k[5] = m[2] * c.Ex + m[3] * c.Ey + m[5];
    }
    // The child's points are collected apart, because the shift for point matching is known only
    // once they have been computed.
    BoundsAccumulator kind;
    VisitPoints(besuch, c.GlyphIndex, kind, depth + 1, k);
    double sx = 0, sy = 0;
    if (!c.IsXy) {
      // Here Ex and Ey are point indexes, not distances. The mask turns a byte held as -56 into
      // index 200.
      const std::int64_t eltern = c.ArgsAreWords ? c.Ex : (c.Ex & 0xFF), eigen = c.ArgsAreWords ? c.Ey : (c.Ey & 0xFF);
      if (eltern >= 0 && eltern < static_cast<std::int64_t>(beigetragen.size()) && eigen >= 0 &&
          eigen < static_cast<std::int64_t>(kind.Points().size())) {
        // Both points are already in the coordinates of acc, so their difference is the shift: 300
        // in the parent and 50 in the child move the child by 250. With an index out of range the
        // shift stays 0.
        sx = beigetragen[static_cast<std::size_t>(eltern)].first - kind.Points()[static_cast<std::size_t>(eigen)].first;
        sy = beigetragen[static_cast<std::size_t>(eltern)].second - kind.Points()[static_cast<std::size_t>(eigen)].second;
      }
    }
    for (const auto& [px, py] : kind.Points()) {
      acc.Add(px + sx, py + sy);
      beigetragen.emplace_back(px + sx, py + sy);
    }
  }
}

std::vector<std::uint8_t> VariableFont::InstantiateCore(std::shared_ptr<const TrueTypeFont> font,
                                                        const UserCoords& userCoords) {
  const auto achsen = Axes(*font);
  std::int32_t gvar = 0, glyf = 0;
  if (achsen.empty() || !Hat(*font, "gvar", gvar) || !Hat(*font, "glyf", glyf))
    throw BeschaedigteDaten("Keine instanzierbare Variable Font (fvar/gvar/glyf noetig).");
  // An axis of the font's own whose minimum lies above its maximum is damage in the font,
  // not a bad argument (Normalize refuses such an axis given by a caller).
  for (const VariationAxis& a : achsen)
    if (a.Min > a.Max) throw BeschaedigteDaten("Die Achse " + a.Tag + " hat Min ueber Max.");
  std::vector<double> koordinaten;
  for (const VariationAxis& a : achsen) {
    const auto it = userCoords.find(a.Tag);
    // An axis the caller does not name gets its default and so the coordinate 0. The list keeps
    // the order of fvar, which ApplyAvar relies on.
    koordinaten.push_back(Normalize(a, it == userCoords.end() ? a.Default : it->second));
  }
  ApplyAvar(*font, koordinaten);
  // Rounds after avar, because interpolation leaves the F2Dot14 grid again: 0.3 becomes
  // 4915/16384, about 0.29999.
  for (double& c : koordinaten) c = std::nearbyint(c * 16384) / 16384;  // halves to even
  const GlyfReader leser(font);
  const GvarReader deltas(font->Data().Bytes(), gvar, static_cast<std::int32_t>(achsen.size()), leser.NumGlyphs());
  const std::int32_t n = leser.NumGlyphs();
  std::vector<MutableGlyph> glyphen;
  glyphen.reserve(static_cast<std::size_t>(n));
  std::vector<std::int32_t> vorschuebe(static_cast<std::size_t>(n));
  std::vector<std::int16_t> seitenlagen(static_cast<std::size_t>(n));
  std::vector<double> dx, dy;
  for (std::int32_t g = 0; g < n; ++g) {
    MutableGlyph glyph = leser.Read(g);
    // The bearing from the font is the fallback for glyphs without outline points of their own.
    const std::int32_t lsb = leser.LeftSideBearing(g);
    deltas.ComputeDeltas(g, koordinaten, glyph, dx, dy);
    glyph.ApplyDeltas(dx, dy);
    const auto x = glyph.X();
    // The last four coordinates are the phantom points, read after the deltas have moved them. The
    // distance of the first two is the new advance width: -10 and 610 give 620.
    const std::int32_t p1 = x[x.size() - 4], p2 = x[x.size() - 3];
    vorschuebe[static_cast<std::size_t>(g)] = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{p2} - p1, INT32_MIN, INT32_MAX));
    std::int64_t seite = lsb;
    if (glyph.Kind() == MutableGlyph::Art::Einfach && glyph.PointCount() > 0)
      seite = std::int64_t{MutableGlyph::Min(x, glyph.PointCount())} - p1;
    seitenlagen[static_cast<std::size_t>(g)] = static_cast<std::int16_t>(seite);
    glyphen.push_back(std::move(glyph));
  }
  // A second pass, because a component may refer to a higher glyph number; all glyphs have to be
  // moved before bounds are collected.
  for (std::int32_t g = 0; g < n; ++g) {
    MutableGlyph& glyph = glyphen[static_cast<std::size_t>(g)];
    if (glyph.Kind() != MutableGlyph::Art::Zusammengesetzt) continue;
    Besuch besuch{glyphen};  // the visit budget holds per composite
    BoundsAccumulator acc;
    VisitPoints(besuch, g, acc, 0, {1, 0, 0, 1, 0, 0});
    // A composite that yields no points keeps its bounds and the bearing from the first pass.
    if (!acc.Any()) continue;
    // Rounds halves upwards, 2.5 to 3 and -2.5 to -2, unlike the rounding of the coordinates
    // above.
    auto runde = [](double v) { return static_cast<std::int32_t>(std::floor(v + 0.5)); };
    glyph.SetBounds(runde(acc.XMin), runde(acc.YMin), runde(acc.XMax), runde(acc.YMax));
    const auto x = glyph.X();
    seitenlagen[static_cast<std::size_t>(g)] = static_cast<std::int16_t>(runde(acc.XMin) - x[x.size() - 4]);
  }
  std::vector<std::vector<std::uint8_t>> kodiert;
  kodiert.reserve(glyphen.size());
  // Encoding waits until the composites have their new bounds. The three lists passed to Rebuild
  // share the glyph number as index.
  for (const MutableGlyph& g : glyphen) kodiert.push_back(g.Encode());
  return leser.Rebuild(kodiert, vorschuebe, seitenlagen);
}

}  // namespace ostrel::fonts
