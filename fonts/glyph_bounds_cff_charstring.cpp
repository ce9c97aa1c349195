// The rules of GlyphBoundsReader's Type 2 charstrings (the core is type2_kern_intern.h).
// Every malformed construct fails the glyph (an invalid-data error caught by the
// request), except what Type 2 readers have always let pass: unused stack leftovers and
// unknown operators.
//
// Not the CFF2 instancer's rules (cff2_charstring_interpreter.cpp): these drop the width
// operand on the first stem or moveto, know seac, allow only 10 levels and keep no
// blend state.

#include <tuple>

#include "base/fehler.h"
#include "fonts/glyph_bounds_intern.h"
#include "fonts/saettigend_intern.h"
#include "fonts/truetype_font.h"
#include "fonts/type2_kern_intern.h"

namespace ostrel::fonts {

// The callbacks and settings with which Type2Kern runs a charstring for bounds. Interpret makes
// one per run; it holds references only, so it must not outlive the accumulator or the state it
// was given.
struct GlyphBoundsReader::CffRegeln {
  // The stack is not limited to Type 2's 48 entries.
  static constexpr Type2Eigenheiten Art{.HoechsteTiefe = GlyphBoundsReader::HoechsteTiefe,
                                        .HoechsteOperationen = GlyphBoundsReader::HoechsteOperationen,
                                        .Streng = true, .MitBreite = true, .LinieAusDenLetzten = true,
                                        .ErsterBeiUngerade = true};
  static constexpr Type2Meldungen Meldung{.Jenseits = "CFF: Zugriff jenseits der Tabelle.",
                                          .ZuVieleOperationen = "CFF: zu viele CharString-Operationen.",
                                          .ZuTief = "CFF: CharString-Rekursion zu tief.",
                                          .AusserhalbDerTabelle = "CFF: CharString ausserhalb der Tabelle.",
                                          .RcurvelineOhneLinie = "CFF: rcurveline ohne Linie.",
                                          .MovetoOhneOperanden = "CFF: moveto ohne Operanden.",
                                          .CallsubrOhneIndex = "CFF: callsubr ohne Index.",
                                          .SubrIndexAusserhalb = "CFF: Subroutinen-Index ausserhalb.",
                                          .HintmaskJenseits = "CFF: hintmask jenseits des CharStrings."};

  const GlyphBoundsReader& leser;
  BoundsAccumulator& acc;
  const CharStringState& zustand;

  // Every point goes to the accumulator; the sink is optional and gets the path as well when one
  // is set.
  void Anfang(double x, double y) {
    acc.Point(x, y);
    if (acc.Sink()) acc.Sink()->MoveTo(x, y);
  }
  void Linie(double x, double y) {
    acc.Point(x, y);
    if (acc.Sink()) acc.Sink()->LineTo(x, y);
  }
  // The start point is passed along because the extent of a cubic depends on all four of its
  // points.
  void Kurve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
    acc.Cubic(x0, y0, x1, y1, x2, y2, x3, y3);
  }
  std::int64_t SubrBias(bool global) const { return global ? leser.cff_->GlobalBias : zustand.LocalBias; }
  // The index addresses the INDEX directly and must not be negative. One past the end returns
  // false and leaves offset and laenge untouched.
  bool SubrEintrag(bool global, std::int64_t index, std::int64_t& offset, std::int64_t& laenge) const {
    const Index& subrs = global ? leser.cff_->GlobalSubrs : *zustand.LocalSubrs;
    if (index >= static_cast<std::int64_t>(subrs.Eintraege.size())) return false;
    std::tie(offset, laenge) = subrs.Eintraege[static_cast<std::size_t>(index)];
    return true;
  }
  // Four or more operands left at endchar mean the accented-character form; with fewer, the glyph
  // simply ends.
  void Endchar(Type2Stand& s, int tiefe) {
    if (s.Stapel.size() >= 4) leser.Seac(s, acc, tiefe);
  }
};

// The state points into cff_ and must not outlive it. Name-keyed fonts have one set of local
// subroutines; in CID-keyed fonts FDSelect picks the set for each glyph.
GlyphBoundsReader::CharStringState GlyphBoundsReader::NeuerZustand(std::int32_t glyph) const {
  CharStringState s;
  if (!cff_->Cid) {
    s.LocalSubrs = &cff_->LocalSubrs;
    s.LocalBias = cff_->LocalBias;
    return s;
  }
  // Static, so that LocalSubrs still points at a valid, empty INDEX after the return when the font
  // dictionary number is out of range.
  static const Index leer;
  s.LocalSubrs = &leer;
  // Type 2's bias for fewer than 1240 subroutines, which fits the empty INDEX.
  s.LocalBias = 107;
  const std::size_t fd = static_cast<std::size_t>(glyph) < cff_->FdSelect.size() ? cff_->FdSelect[static_cast<std::size_t>(glyph)] : 0;
  if (fd < cff_->FdSubrs.size()) {
    s.LocalSubrs = &cff_->FdSubrs[fd];
    s.LocalBias = cff_->FdBias[fd];
  }
  return s;
}

// False means damaged data, an unknown glyph or no points at all, as for a space. A negative glyph
// turns into a huge unsigned number and fails the first test. Points gathered before an error stay
// in acc, so its content is not usable after false.
bool GlyphBoundsReader::TryGetCffExactBounds(std::int32_t glyph, BoundsAccumulator& acc) const {
  if (static_cast<std::size_t>(glyph) >= cff_->CharStrings.Eintraege.size()) return false;
  try {
    CharStringState s = NeuerZustand(glyph);
    const auto [offset, laenge] = cff_->CharStrings.Eintraege[static_cast<std::size_t>(glyph)];
    Interpret(offset, laenge, acc, s, 0);
  } catch (const UngueltigeDaten&) {
    return false;
  }
  return acc.HasPoints();
}

// Offset and length count within cff_->Bytes. The running position lives in s.Lauf, which lets
// Seac set a starting point before the call.
void GlyphBoundsReader::Interpret(std::int32_t offset, std::int32_t length, BoundsAccumulator& acc,
                                  CharStringState& s, int depth) const {
  CffRegeln regeln{*this, acc, s};
  Type2Kern<CffRegeln>::Lauf(regeln, s.Lauf, cff_->Bytes, offset, length, depth);
}

void GlyphBoundsReader::Seac(const Type2Stand& s, BoundsAccumulator& acc, int depth) const {
  const std::size_t n = s.Stapel.size();
  // Counted from the top of the stack, so extra values lower down do no harm. Endchar has made
  // sure that there are four.
  const double adx = s.Stapel[n - 4], ady = s.Stapel[n - 3];
  const std::int64_t bchar = SaettigendGanz(s.Stapel[n - 2]), achar = SaettigendGanz(s.Stapel[n - 1]);
  // CID-keyed fonts and those with a predefined charset other than 0 have no table; the components
  // are then left out without failing the glyph.
  if (!cff_->StandardGids) return;
  auto glyphVon = [&](std::int64_t code) {
    // Codes outside the table map to glyph 0, which the loop skips.
    return code >= 0 && code <= 255 ? (*cff_->StandardGids)[static_cast<std::size_t>(code)] : 0;
  };
  const std::int32_t anzahl = static_cast<std::int32_t>(cff_->CharStrings.Eintraege.size());
  const std::int32_t teile[2] = {glyphVon(bchar), glyphVon(achar)};
  for (int i = 0; i < 2; ++i) {
    const std::int32_t g = teile[i];
    if (g <= 0 || g >= anzahl) continue;
    // Each component gets a fresh state, so the base's end position does not carry over. Only the
    // accent is shifted: with adx 120 and ady 200 it starts from (120, 200).
    CharStringState teil = NeuerZustand(g);
    if (i == 1) {
      teil.Lauf.X = adx;
      teil.Lauf.Y = ady;
    }
    const auto [offset, laenge] = cff_->CharStrings.Eintraege[static_cast<std::size_t>(g)];
    // The raised depth counts against the core's limit, so components that refer to each other
    // cannot recurse forever.
    Interpret(offset, laenge, acc, teil, depth + 1);
  }
}

}  // namespace ostrel::fonts
