/*
 * Runs one glyph's charstring by giving the shared Type 2 core the rules of CFF2. Run chooses the
 * glyph's local subroutines and starts the core with a Regeln object, whose methods write path
 * commands and blend state back into the interpreter. At the end Run closes the last contour and
 * hands the commands over.
 */
#include "fonts/cff2_charstring_interpreter_intern.h"

#include <tuple>

#include "base/fehler.h"
#include "fonts/saettigend_intern.h"
#include "fonts/type2_kern_intern.h"

namespace ostrel::fonts {

struct Cff2CharstringInterpreter::Regeln {
  static constexpr Type2Eigenheiten Art{.HoechsteTiefe = Cff2CharstringInterpreter::HoechsteTiefe,
                                        .HoechsteOperationen = Cff2CharstringInterpreter::HoechsteOperationen,
                                        .HoechsteOperanden = Cff2CharstringInterpreter::HoechsteOperanden,
                                        .MitBlend = true, .RlinecurveBrauchtKurve = true};
  static constexpr Type2Meldungen Meldung{.Jenseits = "CFF2: CharString jenseits der Tabelle.",
                                          .ZuVieleOperationen = "CFF2: zu viele CharString-Operationen.",
                                          .ZuVieleOperanden = "CFF2: zu viele Operanden auf dem Stapel.",
                                          .RcurvelineOhneLinie = "CFF2: rcurveline ohne Linie.",
                                          .RlinecurveOhneKurve = "CFF2: rlinecurve ohne Kurve."};

  // The rules keep no state of their own; they work on the interpreter, which must outlive them.
  Cff2CharstringInterpreter& i;

  // Closes the contour before it, so that each later Move follows a Close.
  void Anfang(double x, double y) {
    i.CloseContour();
    i.open_ = true;
    i.commands_.push_back({Cff2PathKind::Move, MacheListe<std::pair<double, double>>({{x, y}})});
  }
  void Linie(double x, double y) {
    i.commands_.push_back({Cff2PathKind::Line, MacheListe<std::pair<double, double>>({{x, y}})});
  }
  // The first point is dropped, as a Curve command stores just the two control points and the end
  // point.
  void Kurve(double, double, double x1, double y1, double x2, double y2, double x3, double y3) {
    i.commands_.push_back(
        {Cff2PathKind::Curve, MacheListe<std::pair<double, double>>({{x1, y1}, {x2, y2}, {x3, y3}})});
  }
  // Null when the glyph's font dictionary has no local list; SubrBias treats that as an empty list
  // and SubrEintrag as not found.
  const Cff2Tables::Index* Subrs(bool global) const { return global ? &i.tables_.GlobalSubrs : i.local_; }
  std::int64_t SubrBias(bool global) const {
    const auto* subrs = Subrs(global);
    return Type2Bias(subrs ? subrs->size() : 0);
  }
  bool SubrEintrag(bool global, std::int64_t index, std::int64_t& offset, std::int64_t& laenge) const {
    const auto* subrs = Subrs(global);
    if (!subrs || index >= static_cast<std::int64_t>(subrs->size())) return false;
    std::tie(offset, laenge) = (*subrs)[static_cast<std::size_t>(index)];
    return true;
  }
  // CFF2 has no endchar operator, so there is nothing to do; Run closes the contour.
  void Endchar(Type2Stand&, int) {}
  // Selects the scalars for the blends that follow. An index outside the list clears the
  // selection, and Blend then adds no deltas; an empty stack changes nothing.
  void Vsindex(Type2Stand& s) {
    if (s.Stapel.empty()) return;
    const std::int64_t v = SaettigendGanz(s.Stapel.back());
    i.current_ = v >= 0 && v < static_cast<std::int64_t>(i.scalars_.size()) ? &i.scalars_[static_cast<std::size_t>(v)]
                                                                           : nullptr;
  }
  void Blend(Type2Stand& s) { i.Blend(s); }
};

// Tables and scalars are held by reference and the bytes as a span, so all three must outlive the
// interpreter. The first scalar list applies until a vsindex selects another.
Cff2CharstringInterpreter::Cff2CharstringInterpreter(std::span<const std::uint8_t> table, const Cff2Tables& tables,
                                                     const std::vector<std::vector<double>>& scalars)
    : table_(table), tables_(tables), scalars_(scalars) {
  if (!scalars_.empty()) current_ = &scalars_[0];
}

// The open_ test makes repeated calls harmless and keeps a glyph without any contour free of
// commands.
void Cff2CharstringInterpreter::CloseContour() {
  if (!open_) return;
  commands_.push_back({Cff2PathKind::Close, MacheListe<std::pair<double, double>>()});
  open_ = false;
}

Cff2GlyphOutline Cff2CharstringInterpreter::Run(std::int32_t glyph) {
  const std::size_t g = static_cast<std::size_t>(glyph);
  // A glyph beyond FdSelect falls back to dictionary 0.
  const std::size_t fd = g < tables_.FdSelect.size() ? static_cast<std::size_t>(tables_.FdSelect[g]) : 0;
  local_ = fd < tables_.LocalSubrs.size() ? &tables_.LocalSubrs[fd] : nullptr;
  const auto [offset, laenge] = tables_.CharStrings.at(g);
  Type2Stand stand;
  Regeln regeln{*this};
  Type2Kern<Regeln>::Lauf(regeln, stand, table_, offset, laenge, 0);
  CloseContour();
  // Moves the commands out, and the vsindex selection is not reset either, so each glyph needs a
  // fresh interpreter.
  return {MacheListe(std::move(commands_))};
}

// The stack holds n defaults, then k deltas for each of them, then n. With one scalar of 0.5, the
// operands 10 20 4 6 2 become 12 23: 10 + 4 * 0.5 and 20 + 6 * 0.5.
void Cff2CharstringInterpreter::Blend(Type2Stand& s) {
  auto& stack = s.Stapel;
  if (stack.empty()) return;
  const std::int64_t n = SaettigendGanz(stack.back());
  stack.pop_back();
  if (n <= 0) return;
  const std::int64_t k = current_ ? static_cast<std::int64_t>(current_->size()) : 0;
  const std::int64_t vorhanden = static_cast<std::int64_t>(stack.size());
  // The order matters: n comes from the font and may be huge, and the first test caps it at the
  // stack size before it is multiplied. With too few operands only the count is removed.
  if (n > vorhanden || n * (k + 1) > vorhanden) return;
  const std::int64_t basis = vorhanden - n * (k + 1);
  std::vector<double> werte(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    double v = stack[static_cast<std::size_t>(basis + i)];
    for (std::int64_t j = 0; j < k; ++j)
      v += stack[static_cast<std::size_t>(basis + n + i * k + j)] * (*current_)[static_cast<std::size_t>(j)];
    werte[static_cast<std::size_t>(i)] = v;
  }
  // Operands below basis belong to the operator that follows and stay in place beneath the
  // results.
  stack.resize(static_cast<std::size_t>(basis));
  stack.insert(stack.end(), werte.begin(), werte.end());
}

}  // namespace ostrel::fonts
