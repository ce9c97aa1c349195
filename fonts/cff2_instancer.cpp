/*
 * Computes the outlines of all glyphs of a CFF2 font at one position of its variation axes.
 * Instantiate normalizes the user's values, bends them through the font's avar table, derives the
 * blend scalars from them and runs each charstring with those scalars. A missing or overrunning
 * CFF2 table throws, whereas a missing or truncated avar table just ends the mapping.
 */
#include "fonts/cff2_instancer_intern.h"

#include <algorithm>
#include <cmath>

#include "base/druckform.h"
#include "base/fehler.h"
#include "fonts/cff2_charstring_interpreter_intern.h"
#include "fonts/cff2_tables_intern.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {

// Without a default label compilers can warn about a kind not handled here; "?" is left for values
// outside the enumeration.
std::string_view NameVon(Cff2PathKind art) {
  switch (art) {
    case Cff2PathKind::Move: return "Move";
    case Cff2PathKind::Line: return "Line";
    case Cff2PathKind::Curve: return "Curve";
    case Cff2PathKind::Close: return "Close";
  }
  return "?";
}

std::string Cff2PathCommand::ToString() const {
  return Druckform("Cff2PathCommand").Feld("Kind", Kind).Feld("Points", Points).Fertig();
}
std::string Cff2GlyphOutline::ToString() const { return Druckform("Cff2GlyphOutline").Feld("Commands", Commands).Fertig(); }
std::string Cff2InstanceResult::ToString() const {
  return Druckform("Cff2InstanceResult").Feld("Glyphs", Glyphs).Feld("Coordinates", Coordinates).Fertig();
}

double Cff2Instancer::F2Dot14(std::span<const std::uint8_t> bytes, std::int64_t length, std::int64_t position) {
  // The length is clamped to the bytes really there, so the view cannot reach past them. The
  // 16-bit value has 14 fraction bits: 16384 reads as 1.0 and 8192 as 0.5.
  const Lesezeiger z(bytes.first(static_cast<std::size_t>(std::clamp<std::int64_t>(length, 0, static_cast<std::int64_t>(bytes.size())))),
                     JenseitsDerSchriftdaten);
  return z.S16(position) / 16384.0;
}

double Cff2Instancer::NormalizeAxis(const VariationAxis& a, double value) {
  // Has to come before std::clamp, whose behaviour is undefined when the lower bound exceeds the
  // upper.
  if (a.Min > a.Max) throw ArgumentFehler("Die Achse " + a.Tag + " hat Min ueber Max.", "axis");
  const double v = std::clamp(value, a.Min, a.Max);
  // Each side of the default is scaled by its own width. On an axis 100, 400, 900 the value 250
  // gives -150 / 300 = -0.5, and 650 gives 250 / 500 = 0.5.
  if (v < a.Default) return a.Min == a.Default ? 0 : -(a.Default - v) / (a.Default - a.Min);
  if (v > a.Default) return a.Max == a.Default ? 0 : (v - a.Default) / (a.Max - a.Default);
  return 0;
}

// Needs as many entries in `to` as in `from`. With from -1, 0, 0.5, 1 and to -1, 0, 0.3, 1 the
// value 0.25 lies halfway between 0 and 0.5 and becomes 0.15. Below the first point the value
// stays as it is; above the last one it takes the last target.
double Cff2Instancer::PiecewiseMap(std::span<const double> from, std::span<const double> to, double value) {
  if (from.empty()) return value;
  for (std::size_t i = 0; i < from.size(); ++i) {
    // Also protects the division below: whoever gets past point i - 1 is more than 1e-9 above it,
    // and below point i, so the divisor is positive.
    if (std::fabs(value - from[i]) <= 1e-9) return to[i];
    if (value < from[i]) {
      if (i == 0) return value;
      return to[i - 1] + (value - from[i - 1]) / (from[i] - from[i - 1]) * (to[i] - to[i - 1]);
    }
  }
  return to.back();
}

// Works in place, axis by axis. If the table breaks off, the axes already mapped keep their new
// values and the others stay unmapped.
void Cff2Instancer::ApplyAvar(const TrueTypeFont& font, std::vector<double>& coordinates) {
  std::int32_t avar = 0, laenge = 0;
  if (!font.TryGetTable("avar", avar, laenge) || avar < 0) return;
  const Lesezeiger z(font.Data().Bytes(), JenseitsDerSchriftdaten);
  if (!z.Enthaelt(avar, 8)) return;
  const std::size_t achsen = z.U16(std::int64_t{avar} + 6);
  std::int64_t pos = std::int64_t{avar} + 8;
  for (std::size_t j = 0; j < achsen && j < coordinates.size(); ++j) {
    if (!z.Enthaelt(pos, 2)) return;
    const std::int64_t paare = z.U16(pos);
    // The axis records vary in length, so they can only be walked in order; the loop below leaves
    // pos at the next record.
    pos += 2;
    if (!z.Enthaelt(pos, 4 * paare)) return;
    std::vector<double> von, nach;
    for (std::int64_t i = 0; i < paare; ++i, pos += 4) {
      von.push_back(z.S16(pos) / 16384.0);
      nach.push_back(z.S16(pos + 2) / 16384.0);
    }
    coordinates[j] = PiecewiseMap(von, nach, coordinates[j]);
  }
}

// Yields one coordinate per axis in the font's order, because avar matches them by index. An axis
// the user does not name takes its default, and tags unknown to the font are ignored.
std::vector<double> Cff2Instancer::NormalizeCoords(const TrueTypeFont& font, const std::vector<VariationAxis>& axes,
                                                   const VariableFont::UserCoords& userCoords) {
  std::vector<double> k;
  for (const VariationAxis& a : axes) {
    const auto it = userCoords.find(a.Tag);
    k.push_back(NormalizeAxis(a, it == userCoords.end() ? a.Default : it->second));
  }
  ApplyAvar(font, k);
  return k;
}

Cff2InstanceResult Cff2Instancer::Instantiate(std::shared_ptr<const TrueTypeFont> font,
                                              const VariableFont::UserCoords& userCoords) {
  if (!font) throw NullArgumentFehler("font");
  std::int32_t offset = 0, laenge = 0;
  if (!font->TryGetTable("CFF2", offset, laenge) || offset < 0) throw BeschaedigteDaten("Keine CFF2-Tabelle.");
  const auto daten = font->Data().Bytes();
  // The sum is formed in 64 bits, so large 32-bit values cannot wrap around and pass the test.
  if (laenge < 0 || std::int64_t{offset} + laenge > static_cast<std::int64_t>(daten.size()))
    throw BeschaedigteDaten("CFF2-Tabelle jenseits der Datei.");
  // The interpreters below only view this copy, the parsed tables and the scalars, so all of them
  // have to live until the loop is done.
  const std::vector<std::uint8_t> tabelle(daten.begin() + offset, daten.begin() + offset + laenge);
  const auto achsen = VariableFont::Axes(*font);
  // The font's own axis with its minimum above its maximum is damage, not a bad argument.
  for (const VariationAxis& a : achsen)
    if (a.Min > a.Max) throw BeschaedigteDaten("Die Achse " + a.Tag + " hat Min ueber Max.");
  auto koordinaten = NormalizeCoords(*font, achsen, userCoords);
  const Cff2Tables tabellen = Cff2Tables::Parse(tabelle);
  const auto skalare = Cff2VarStore::ComputeScalars(tabellen.VarStore, koordinaten);
  std::vector<Cff2GlyphOutline> glyphen;
  glyphen.reserve(tabellen.CharStrings.size());
  for (std::size_t g = 0; g < tabellen.CharStrings.size(); ++g)
    glyphen.push_back(Cff2CharstringInterpreter(tabelle, tabellen, skalare).Run(static_cast<std::int32_t>(g)));
  // The coordinates returned are the normalized ones after avar, not the user's values.
  return {MacheListe(std::move(glyphen)), MacheListe(std::move(koordinaten))};
}

}  // namespace ostrel::fonts
