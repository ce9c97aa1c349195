/*
 * Flattens the paint graph of a COLR table with a nonzero version into an ordered list of layers,
 * each a glyph with a fill, a transform and a blend mode. Layers fills a Context with palette,
 * list offsets and, for given coordinates, the variation store; Walk then descends from the
 * glyph's root paint and appends to Output. Transforms above a glyph paint gather in Walk and go
 * into the layer, while those between the glyph paint and its colour gather in TryResolveFill and
 * are worked into the fill. The Context must be complete before Walk starts.
 */
#include "fonts/color_font_v1.h"

#include <cmath>
#include <numbers>

#include "base/druckform.h"
#include "base/fehler.h"
#include "fonts/item_variation_store.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {
namespace {

bool Gleich(double a, double b) { return a == b || (a != a && b != b); }

ColorV1Affine Verschiebung(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
ColorV1Affine Skalierung(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

// Child offsets are 24 bits wide and big-endian: bytes 0x01, 0x02, 0x03 give 0x010203.
std::uint32_t U24(const Lesezeiger& z, std::int64_t p) { return std::uint32_t{z.U8(p)} << 16 | z.U16(p + 1); }

}  // namespace

// The square root of the area factor: scales of 2 and 8 give 4. The absolute value keeps a
// mirroring transform from asking for the root of a negative number.
double ColorV1Affine::MeanScale() const { return std::sqrt(std::fabs(XX * YY - XY * YX)); }
bool ColorV1Affine::operator==(const ColorV1Affine& o) const {
  return Gleich(XX, o.XX) && Gleich(YX, o.YX) && Gleich(XY, o.XY) && Gleich(YY, o.YY) && Gleich(Dx, o.Dx) &&
         Gleich(Dy, o.Dy);
}
std::string ColorV1Affine::ToString() const {
  return Druckform("ColorV1Affine").Feld("XX", XX).Feld("YX", YX).Feld("XY", XY).Feld("YY", YY).Feld("Dx", Dx)
      .Feld("Dy", Dy).Fertig();
}
bool ColorV1Stop::operator==(const ColorV1Stop& o) const {
  return Gleich(Offset, o.Offset) && Gleich(R, o.R) && Gleich(G, o.G) && Gleich(B, o.B) && Gleich(A, o.A);
}
std::string ColorV1Stop::ToString() const {
  return Druckform("ColorV1Stop").Feld("Offset", Offset).Feld("R", R).Feld("G", G).Feld("B", B).Feld("A", A).Fertig();
}

// The value indexes the table, so the names must stay in the enum's order; a value beyond the end
// prints as "?".
std::string_view NameVon(ColorV1FillKind k) {
  constexpr std::string_view n[] = {"Solid", "LinearGradient", "RadialGradient", "SweepGradient"};
  return static_cast<std::size_t>(k) < 4 ? n[static_cast<std::size_t>(k)] : "?";
}
std::string_view NameVon(ColorV1Extend e) {
  constexpr std::string_view n[] = {"Pad", "Repeat", "Reflect"};
  return static_cast<std::size_t>(e) < 3 ? n[static_cast<std::size_t>(e)] : "?";
}
std::string_view NameVon(ColorV1CompositeMode m) {
  constexpr std::string_view n[] = {"Clear", "Src", "Dest", "SrcOver", "DestOver", "SrcIn", "DestIn", "SrcOut",
                                    "DestOut", "SrcAtop", "DestAtop", "Xor", "Plus", "Screen", "Overlay", "Darken",
                                    "Lighten", "ColorDodge", "ColorBurn", "HardLight", "SoftLight", "Difference",
                                    "Exclusion", "Multiply", "Hue", "Saturation", "Color", "Luminosity"};
  return static_cast<std::size_t>(m) < 28 ? n[static_cast<std::size_t>(m)] : "?";
}

ColorV1Fill ColorV1Fill::Solid(double r, double g, double b, double a) {
  ColorV1Fill f;
  f.R = r;
  f.G = g;
  f.B = b;
  f.A = a;
  return f;
}

// A sweep keeps its start and end angle, in degrees, in X1 and Y1; its centre is in X0 and Y0.
ColorV1Fill ColorV1Fill::Sweep(Liste<ColorV1Stop> stops, ColorV1Extend extend, double cx, double cy, double start,
                               double end) {
  ColorV1Fill f;
  f.Kind = ColorV1FillKind::SweepGradient;
  f.A = 1;
  f.X0 = cx;
  f.Y0 = cy;
  f.X1 = start;
  f.Y1 = end;
  f.Stops = std::move(stops);
  f.Extend = extend;
  return f;
}

bool ColorV1Fill::operator==(const ColorV1Fill& o) const {
  return Kind == o.Kind && Gleich(R, o.R) && Gleich(G, o.G) && Gleich(B, o.B) && Gleich(A, o.A) && Gleich(X0, o.X0) &&
         Gleich(Y0, o.Y0) && Gleich(X1, o.X1) && Gleich(Y1, o.Y1) && Gleich(X2, o.X2) && Gleich(Y2, o.Y2) &&
         Gleich(R0, o.R0) && Gleich(R1, o.R1) && Stops == o.Stops && Extend == o.Extend;
}
std::string ColorV1Fill::ToString() const {
  return Druckform("ColorV1Fill").Feld("Kind", Kind).Feld("R", R).Feld("G", G).Feld("B", B).Feld("A", A)
      .Feld("X0", X0).Feld("Y0", Y0).Feld("X1", X1).Feld("Y1", Y1).Feld("X2", X2).Feld("Y2", Y2).Feld("R0", R0)
      .Feld("R1", R1).Feld("Stops", Stops).Feld("Extend", Extend).Fertig();
}
std::string ColorV1Layer::ToString() const {
  return Druckform("ColorV1Layer").Feld("GlyphId", GlyphId).Feld("Fill", Fill).Feld("Transform", Transform)
      .Feld("BlendMode", BlendMode).Fertig();
}

double ColorFontV1::Context::Delta(std::uint32_t varIndexBase, std::uint32_t k) const {
  // 0xFFFFFFFF marks a value that does not vary. With no store, as in a call without coordinates,
  // each delta is 0.
  if (!Store || varIndexBase == 0xFFFFFFFFu) return 0;
  // Added in 64 bits so that a sum past 32 bits yields no delta instead of wrapping: 0xFFFFFFFE
  // with k = 2 would otherwise name entry 0.
  const std::uint64_t index = std::uint64_t{varIndexBase} + k;
  if (index > 0xFFFFFFFFu) return 0;
  return Store->Delta(static_cast<std::uint32_t>(index), Coordinates);
}

// b acts first, then a: a scale of 2 as a and a shift by 10 as b give Dx 20, the other way round
// 10. Walk and TryResolveFill therefore pass the outer transform as a.
ColorV1Affine ColorFontV1::Compose(const ColorV1Affine& a, const ColorV1Affine& b) {
  return {a.XX * b.XX + a.XY * b.YX, a.YX * b.XX + a.YY * b.YX, a.XX * b.XY + a.XY * b.YY,
          a.YX * b.XY + a.YY * b.YY, a.XX * b.Dx + a.XY * b.Dy + a.Dx, a.YX * b.Dx + a.YY * b.Dy + a.Dy};
}
// The angle counts half turns: 0.5 is 90 degrees and gives XX 0, YX 1, XY -1 and YY 0, up to
// rounding.
ColorV1Affine ColorFontV1::Rotate(double a) {
  const double c = std::cos(std::numbers::pi * a), s = std::sin(std::numbers::pi * a);
  return {c, s, -s, c, 0, 0};
}
ColorV1Affine ColorFontV1::Skew(double ax, double ay) {
  return {1, std::tan(std::numbers::pi * ay), -std::tan(std::numbers::pi * ax), 1, 0, 0};
}
ColorV1Affine ColorFontV1::AroundCenter(const ColorV1Affine& m, double cx, double cy) {
  // Moves the centre to the origin, applies m and moves back, so the centre stays put: doubling
  // about (100, 0) gives Dx -100, and x = 100 maps to 200 - 100.
  return Compose(Compose(Verschiebung(cx, cy), m), Verschiebung(-cx, -cy));
}

bool ColorFontV1::IsColorV1(const TrueTypeFont& font) {
  std::int32_t colr = 0, laenge = 0;
  if (!font.TryGetTable("COLR", colr, laenge) || colr < 0 || laenge < 2) return false;
  return Lesezeiger(font.Data().Bytes(), JenseitsDerSchriftdaten).U16(colr) != 0;
}

std::int64_t ColorFontV1::FindBaseGlyphPaint(const Context& c, std::int32_t glyph) {
  const Lesezeiger z(c.Data, JenseitsDerSchriftdaten);
  // The search halves the range, so it relies on records sorted by glyph. An empty list gives hi =
  // -1 and skips the loop.
  std::int64_t lo = 0, hi = std::int64_t{z.U32(c.BaseGlyphList)} - 1;
  while (lo <= hi) {
    const std::int64_t mitte = (lo + hi) / 2;
    const std::int64_t satz = c.BaseGlyphList + 4 + 6 * mitte;
    const std::int32_t g = z.U16(satz);
    if (g == glyph) return c.BaseGlyphList + z.U32(satz + 2);
    if (g < glyph) lo = mitte + 1;
    else hi = mitte - 1;
  }
  return -1;
}

// The child and the local transform of a transform paint (formats 12 to 31), variable or not.
bool ColorFontV1::TryReadTransform(const Context& c, std::int64_t p, std::int64_t& kind, ColorV1Affine& t) {
  const Lesezeiger z(c.Data, JenseitsDerSchriftdaten);
  const std::uint8_t format = z.U8(p);
  if (format < 12 || format > 31) return false;
  kind = p + U24(z, p + 1);
  // An odd format is the variable twin of the even one before it, with a delta base added after
  // the fields.
  const bool var = format % 2 == 1;
  auto f2 = [&](std::int64_t o) { return z.S16(p + o) / 16384.0; };
  auto fw = [&](std::int64_t o) { return double(z.S16(p + o)); };
  auto d = [&](std::int64_t basisOffset, std::uint32_t k, double teiler) {
    // Deltas come in the raw units of their field and so take its divisor, 16384 for 2.14 numbers
    // and 1 for font units: a delta of 8192 adds 0.5 to a scale. A static paint has no base, so
    // none is read.
    return var ? c.Delta(z.U32(p + basisOffset), k) / teiler : 0.0;
  };
  switch (format) {
    case 12: case 13: {
      // The matrix lies apart from the paint: six 16.16 numbers in 24 bytes, where 65536 is 1.0,
      // followed in the variable form by the delta base.
      const std::int64_t a = p + U24(z, p + 4);
      double w[6];
      for (int i = 0; i < 6; ++i) w[i] = z.S32(a + 4 * i) / 65536.0;
      if (var) {
        const std::uint32_t basis = z.U32(a + 24);
        for (std::uint32_t i = 0; i < 6; ++i) w[i] += c.Delta(basis, i) / 65536.0;
      }
      t = {w[0], w[1], w[2], w[3], w[4], w[5]};
      return true;
    }
    case 14: case 15:
      t = Verschiebung(fw(4) + d(8, 0, 1), fw(6) + d(8, 1, 1));
      return true;
    case 16: case 17:
      t = Skalierung(f2(4) + d(8, 0, 16384), f2(6) + d(8, 1, 16384));
      return true;
    case 18: case 19:
      t = AroundCenter(Skalierung(f2(4) + d(12, 0, 16384), f2(6) + d(12, 1, 16384)), fw(8) + d(12, 2, 1),
                       fw(10) + d(12, 3, 1));
      return true;
    case 20: case 21: {
      const double s = f2(4) + d(6, 0, 16384);
      t = Skalierung(s, s);
      return true;
    }
    case 22: case 23: {
      const double s = f2(4) + d(10, 0, 16384);
      t = AroundCenter(Skalierung(s, s), fw(6) + d(10, 1, 1), fw(8) + d(10, 2, 1));
      return true;
    }
    case 24: case 25:
      t = Rotate(f2(4) + d(6, 0, 16384));
      return true;
    case 26: case 27:
      t = AroundCenter(Rotate(f2(4) + d(10, 0, 16384)), fw(6) + d(10, 1, 1), fw(8) + d(10, 2, 1));
      return true;
    case 28: case 29:
      t = Skew(f2(4) + d(8, 0, 16384), f2(6) + d(8, 1, 16384));
      return true;
    default:  // 30, 31
      t = AroundCenter(Skew(f2(4) + d(12, 0, 16384), f2(6) + d(12, 1, 16384)), fw(8) + d(12, 2, 1),
                       fw(10) + d(12, 3, 1));
      return true;
  }
}

Liste<ColorV1Stop> ColorFontV1::ReadColorLine(const Context& c, std::int64_t at, bool variabel, ColorV1Extend& extend) {
  const Lesezeiger z(c.Data, JenseitsDerSchriftdaten);
  const std::uint8_t e = z.U8(at);
  extend = e == 1 ? ColorV1Extend::Repeat : e == 2 ? ColorV1Extend::Reflect : ColorV1Extend::Pad;
  const std::int64_t anzahl = z.U16(at + 1);
  const std::int64_t groesse = variabel ? 10 : 6;
  // The slice itself is not used: asking for it makes a stop count that overruns the data fail
  // before memory is reserved and stops are read.
  z.Teil(at + 3, anzahl * groesse);
  std::vector<ColorV1Stop> stops;
  stops.reserve(static_cast<std::size_t>(anzahl));
  for (std::int64_t i = 0; i < anzahl; ++i) {
    const std::int64_t s = at + 3 + i * groesse;
    double offset = z.S16(s) / 16384.0, alpha = z.S16(s + 4) / 16384.0;
    if (variabel) {
      const std::uint32_t basis = z.U32(s + 6);
      offset += c.Delta(basis, 0) / 16384.0;
      alpha += c.Delta(basis, 1) / 16384.0;
    }
    const std::size_t index = z.U16(s + 2);
    if (index < c.Palette.size()) {
      const ColorLayer& p = c.Palette[index];
      stops.push_back({offset, p.R, p.G, p.B, p.A * alpha});
    } else {
      // A palette holds at most 65535 colours, so the foreground marker 0xFFFF always ends up
      // here: black with the stop's own alpha.
      stops.push_back({offset, 0, 0, 0, alpha});
    }
  }
  return MacheListe(std::move(stops));
}

bool ColorFontV1::TryResolveFill(Context& c, std::int64_t p, const ColorV1Affine& f, int depth, ColorV1Fill& aus) {
  // A chain of transforms may point back at itself; the depth limit ends it without a fill.
  if (depth > HoechsteTiefe || p < 0) return false;
  const Lesezeiger z(c.Data, JenseitsDerSchriftdaten);
  const std::uint8_t format = z.U8(p);
  const bool var = format % 2 == 1;
  auto fw = [&](std::int64_t o) { return double(z.S16(p + o)); };
  auto uw = [&](std::int64_t o) { return double(z.U16(p + o)); };
  switch (format) {
    case 2: case 3: {
      const std::size_t index = z.U16(p + 1);
      double alpha = z.S16(p + 3) / 16384.0;
      if (var) alpha += c.Delta(z.U32(p + 5), 0) / 16384.0;
      if (index < c.Palette.size()) {
        const ColorLayer& e = c.Palette[index];
        // Palette alpha and paint alpha multiply: 0.5 and 0.5 give 0.25.
        aus = ColorV1Fill::Solid(e.R, e.G, e.B, e.A * alpha);
      } else {
        aus = ColorV1Fill::Solid(0, 0, 0, alpha);
      }
      return true;
    }
    // Linear and radial gradients: a colour line and six coordinates at p + 4 with
    // their deltas' base at p + 16; a radial one's third and sixth are unsigned radii.
    case 4: case 5: case 6: case 7: {
      const bool radial = format >= 6;
      double w[6];
      for (int i = 0; i < 6; ++i) w[i] = radial && i % 3 == 2 ? uw(4 + 2 * i) : fw(4 + 2 * i);
      if (var) {
        const std::uint32_t basis = z.U32(p + 16);
        for (std::uint32_t i = 0; i < 6; ++i) w[i] += c.Delta(basis, i);
      }
      ColorV1Fill g;
      g.Kind = radial ? ColorV1FillKind::RadialGradient : ColorV1FillKind::LinearGradient;
      g.A = 1;
      g.Stops = ReadColorLine(c, p + U24(z, p + 1), var, g.Extend);
      std::tie(g.X0, g.Y0) = f.Apply(w[0], w[1]);
      if (radial) {
        std::tie(g.X1, g.Y1) = f.Apply(w[3], w[4]);
        // A fill holds one radius per circle, so MeanScale serves as the single factor: under
        // scales of 2 and 8 a radius of 10 becomes 40.
        g.R0 = w[2] * f.MeanScale();
        g.R1 = w[5] * f.MeanScale();
      } else {
        std::tie(g.X1, g.Y1) = f.Apply(w[2], w[3]);
        std::tie(g.X2, g.Y2) = f.Apply(w[4], w[5]);
      }
      aus = g;
      return true;
    }
    case 8: case 9: {
      double cx = fw(4), cy = fw(6), start = z.S16(p + 8) / 16384.0, end = z.S16(p + 10) / 16384.0;
      if (var) {
        const std::uint32_t basis = z.U32(p + 12);
        cx += c.Delta(basis, 0);
        cy += c.Delta(basis, 1);
        start += c.Delta(basis, 2) / 16384.0;
        end += c.Delta(basis, 3) / 16384.0;
      }
      ColorV1Extend extend;
      auto stops = ReadColorLine(c, p + U24(z, p + 1), var, extend);
      const auto [mx, my] = f.Apply(cx, cy);
      // Angles are stored as half turns less one: raw -16384 is -1.0 and gives 0 degrees, 0 gives
      // 180 and 16384 gives 360.
      aus = ColorV1Fill::Sweep(std::move(stops), extend, mx, my, (start + 1) * 180, (end + 1) * 180);
      return true;
    }
    default: {
      std::int64_t kind = 0;
      ColorV1Affine t;
      if (!TryReadTransform(c, p, kind, t)) return false;  // layers, glyphs, composites: no fill
      // The child's coordinates pass through t first and then through f, so t goes in as the
      // second argument.
      return TryResolveFill(c, kind, Compose(f, t), depth + 1, aus);
    }
  }
}

void ColorFontV1::Walk(Context& c, std::int64_t p, const ColorV1Affine& m, int depth, ColorV1CompositeMode mode) {
  if (depth > HoechsteTiefe || p < 0) return;
  // The depth limit alone would not bound the work, since a layer paint can branch into 255
  // children at each level. The budget counts visits over the whole walk and is not given back on
  // return.
  if (c.Budget <= 0) return;
  --c.Budget;
  const Lesezeiger z(c.Data, JenseitsDerSchriftdaten);
  const std::uint8_t format = z.U8(p);
  switch (format) {
    case 1: {
      if (c.LayerList < 0) return;
      const std::int64_t anzahl = z.U8(p + 1), erst = z.U32(p + 2);
      for (std::int64_t i = 0; i < anzahl; ++i)
        Walk(c, c.LayerList + z.U32(c.LayerList + 4 + 4 * (erst + i)), m, depth + 1, mode);
      return;
    }
    case 10: {
      // The fill starts from the identity and not from m, because the layer carries m as its own
      // transform. If no colour can be resolved, the glyph adds no layer.
      ColorV1Fill fill;
      if (TryResolveFill(c, p + U24(z, p + 1), ColorV1Affine::get_Identity(), 0, fill))
        c.Output->push_back({z.U16(p + 4), fill, m, mode});
      return;
    }
    case 11: {
      // The other glyph's root paint is walked in place with the current transform and mode; a
      // glyph without one adds nothing.
      const std::int64_t ziel = FindBaseGlyphPaint(c, z.U16(p + 1));
      if (ziel >= 0) Walk(c, ziel, m, depth + 1, mode);
      return;
    }
    case 32:
      // The backdrop goes first because Output runs from bottom to top. It keeps the mode in
      // force, while the source's layers take the mode byte at p + 4.
      Walk(c, p + U24(z, p + 5), m, depth + 1, mode);
      Walk(c, p + U24(z, p + 1), m, depth + 1, static_cast<ColorV1CompositeMode>(z.U8(p + 4)));
      return;
    default: {
      std::int64_t kind = 0;
      ColorV1Affine t;
      if (TryReadTransform(c, p, kind, t)) Walk(c, kind, Compose(m, t), depth + 1, mode);
      return;
    }
  }
}

std::vector<ColorV1Layer> ColorFontV1::Layers(const TrueTypeFont& font, std::int32_t glyph, std::int32_t paletteIndex,
                                              std::span<const double> coordinates) {
  std::vector<ColorV1Layer> aus;
  std::int32_t colr = 0, laenge = 0, cpal = 0, cpalLaenge = 0;
  if (!font.TryGetTable("COLR", colr, laenge) || colr < 0 || laenge < 2) return aus;
  if (!font.TryGetTable("CPAL", cpal, cpalLaenge) || cpal < 0) return aus;
  Context c;
  c.Data = font.Data().Bytes();
  // Walk writes straight into aus, so layers appended before a read past the data survive the
  // catch below and are returned.
  c.Output = &aus;
  const Lesezeiger z(c.Data, JenseitsDerSchriftdaten);
  // Reading past the data ends the walk quietly; a store its reader refuses (invalid
  // data) is reported.
  try {
    if (z.U16(colr) == 0) return aus;
    c.Palette = ColorFont::ReadPalette(c.Data, cpal, paletteIndex);
    const std::uint32_t basisListe = z.U32(std::int64_t{colr} + 14);
    if (basisListe == 0) return aus;
    c.BaseGlyphList = std::int64_t{colr} + basisListe;
    const std::int64_t paint = FindBaseGlyphPaint(c, glyph);
    if (paint < 0) return aus;
    const std::uint32_t ebenen = z.U32(std::int64_t{colr} + 18);
    c.LayerList = ebenen ? std::int64_t{colr} + ebenen : -1;
    // 34 bytes is the header up to the end of the two variation offsets at 26 and 30. Without
    // coordinates no store is parsed, and the paints keep their default values.
    if (laenge >= 34 && !coordinates.empty()) {
      const std::uint32_t karte = z.U32(std::int64_t{colr} + 26), speicher = z.U32(std::int64_t{colr} + 30);
      if (speicher != 0)
        c.Store = std::make_shared<const ItemVariationStore>(ItemVariationStore::Parse(
            c.Data, std::int64_t{colr} + speicher, karte ? std::int64_t{colr} + karte : 0));
      c.Coordinates.assign(coordinates.begin(), coordinates.end());
    }
    Walk(c, paint, ColorV1Affine::get_Identity(), 0, ColorV1CompositeMode::SrcOver);
  } catch (const BeschaedigterBereich&) {
  }
  return aus;
}

}  // namespace ostrel::fonts
