// Grid: the cell properties and the measure passes in their fixed order, so that
// auto tracks know their content before the star tracks share what is left.

#include "ui/layout/grid.h"

#include <algorithm>
#include <limits>

#include "base/fehler.h"

namespace ostrel::ui {

namespace {

constexpr double Unendlich = std::numeric_limits<double>::infinity();

}  // namespace

PropertyMetadata<std::int32_t> Grid::Zellwert(std::int32_t standard, std::int32_t mindestens) {
  return {.Standardwert = standard,
          .Geaendert = [](OstrelObject& o, const std::int32_t&, const std::int32_t&) { ZelleGeaendert(o); },
          .Pruefe = [mindestens](const std::int32_t& n) { return n >= mindestens; }};
}

void Grid::ZelleGeaendert(OstrelObject& kind) {
  auto* v = dynamic_cast<Visual*>(&kind);
  if (!v) return;
  if (auto* grid = dynamic_cast<Grid*>(v->get_VisualParent())) {
    grid->zellenGueltig_ = false;
    grid->InvalidateMeasure();
  }
}

OstrelProperty<std::int32_t>* const Grid::RowProperty =
    OstrelProperty<>::RegisterAttached<Grid, std::int32_t>(u"Row", Zellwert(0, 0));
OstrelProperty<std::int32_t>* const Grid::ColumnProperty =
    OstrelProperty<>::RegisterAttached<Grid, std::int32_t>(u"Column", Zellwert(0, 0));
OstrelProperty<std::int32_t>* const Grid::RowSpanProperty =
    OstrelProperty<>::RegisterAttached<Grid, std::int32_t>(u"RowSpan", Zellwert(1, 1));
OstrelProperty<std::int32_t>* const Grid::ColumnSpanProperty =
    OstrelProperty<>::RegisterAttached<Grid, std::int32_t>(u"ColumnSpan", Zellwert(1, 1));

// Its measure reads the children's sizes, their cells (whose changes mark the grid) and
// its own definitions; a child it measured twice (an auto row of a star column) keeps
// the grid measured on every change below it.
Grid::Grid() : zeilen_(*this), spalten_(*this) { MisstNachKindgroessen(); }
Grid::~Grid() = default;

std::int32_t Grid::Lies(const OstrelObject* element, const OstrelProperty<std::int32_t>* eigenschaft) {
  if (!element) throw NullArgumentFehler("element");
  return element->GetValue(eigenschaft);
}

Grid::Zellort Grid::Beschneide(const Zellort& roh) const noexcept {
  const std::int32_t spalten = spaltenAchse_.get_Anzahl();
  const std::int32_t zeilen = zeilenAchse_.get_Anzahl();
  Zellort z;
  z.Column = std::min(roh.Column, spalten - 1);
  z.Row = std::min(roh.Row, zeilen - 1);
  z.ColumnSpan = std::min(roh.ColumnSpan, spalten - z.Column);
  z.RowSpan = std::min(roh.RowSpan, zeilen - z.Row);
  return z;
}

Grid::Zellort Grid::Zelle(const UIElement& kind) const {
  return Beschneide({kind.GetValue(ColumnProperty), kind.GetValue(ColumnSpanProperty), kind.GetValue(RowProperty),
                 kind.GetValue(RowSpanProperty)});
}

std::int32_t Grid::Erfasse(const Kinderlauf& lauf) {
  // The same children as at the last reading and no cell property changed since: the
  // values read then still hold, and so do the clamped cells while the axes keep their
  // shape.
  const bool gelesen = zellenGueltig_ && zellenWechsel_ == get_KinderWechsel();
  if (gelesen && spaltenForm_ == spaltenAchse_.get_Form() && zeilenForm_ == zeilenAchse_.get_Form()) return erfasst_;
  const auto n = static_cast<std::size_t>(lauf.get_Count());
  if (eintraege_.size() < n) {
    eintraege_.resize(n);
    roh_.resize(n);
  }
  ohneStern_ = autoInSternzeile_ = nurSternspalte_ = inSternzeile_ = 0;
  spanneOhneStern_ = zeilenspanneNurSternspalte_ = 1;
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < lauf.get_Count(); ++i) {
    // The child read last time at this place is an element: known without reading the
    // child itself (one cache line less per child).
    UIElement* kind = gelesen && lauf.Roh(i) == eintraege_[static_cast<std::size_t>(k)].kind
                          ? eintraege_[static_cast<std::size_t>(k)].kind
                          : lauf.Element(i);
    if (!kind) continue;
    Eintrag& e = eintraege_[static_cast<std::size_t>(k)];
    Zellort& roh = roh_[static_cast<std::size_t>(k++)];
    if (!gelesen || e.kind != kind) {
      e.kind = kind;
      roh = {kind->GetValue(ColumnProperty), kind->GetValue(ColumnSpanProperty), kind->GetValue(RowProperty),
             kind->GetValue(RowSpanProperty)};
    }
    e.platz = i;
    e.zelle = Beschneide(roh);
    const Zellort& z = e.zelle;
    e.sternSpalte = spaltenAchse_.HatStern(z.Column, z.ColumnSpan);
    e.sternZeile = zeilenAchse_.HatStern(z.Row, z.RowSpan);
    e.einfach = z.ColumnSpan == 1 && z.RowSpan == 1 && !e.sternSpalte && !e.sternZeile;
    if (!e.sternSpalte && !e.sternZeile) {
      ++ohneStern_;
      spanneOhneStern_ = std::max({spanneOhneStern_, z.ColumnSpan, z.RowSpan});
    }
    if (z.ColumnSpan == 1 && !e.sternSpalte && e.sternZeile) ++autoInSternzeile_;
    if (e.sternSpalte && !e.sternZeile) {
      ++nurSternspalte_;
      zeilenspanneNurSternspalte_ = std::max(zeilenspanneNurSternspalte_, z.RowSpan);
    }
    if (e.sternZeile) ++inSternzeile_;
  }
  erfasst_ = k;
  zellenGueltig_ = true;
  zellenWechsel_ = get_KinderWechsel();
  spaltenForm_ = spaltenAchse_.get_Form();
  zeilenForm_ = zeilenAchse_.get_Form();
  return k;
}

graphics::Size Grid::MeasureOverride(double width, double height) {
  Achse& sp = spaltenAchse_;
  Achse& ze = zeilenAchse_;
  sp.Bereite(spalten_, width == Unendlich);
  ze.Bereite(zeilen_, height == Unendlich);
  Kinderlauf lauf(*this);
  const std::int32_t n = Erfasse(lauf);
  const auto alle = [&](std::int32_t gruppe, auto&& f) {
    if (gruppe == 0) return;
    for (std::int32_t i = 0; i < n; ++i) f(eintraege_[static_cast<std::size_t>(i)]);
  };
  // The desired size after measuring the child (a clean child with the same
  // constraint is not touched) and the one measured before. The axes' Platz is a
  // constraint as Measure keeps it already.
  const auto miss = [&](const Eintrag& e, double w, double h) -> const graphics::Size& {
    return lauf.MissVorgegeben(e.platz, w, h)->Wunsch;
  };
  const auto wunsch = [&](const Eintrag& e) -> const graphics::Size& { return lauf.Stand(e.platz)->Wunsch; };
  const auto platz = [&](const Eintrag& e) -> const graphics::Size& {
    const Zellort& z = e.zelle;
    return miss(e, sp.Platz(z.Column, z.ColumnSpan), ze.Platz(z.Row, z.RowSpan));
  };

  // Neither a star column nor a star row: their cells are known without sharing. Each
  // run of clean children in single cells is sized without a call (Saubere); the
  // child that ends a run goes the general way, the next run starts after it.
  if (ohneStern_ > 0) {
    for (std::int32_t i = Saubere(lauf.get_Spiegel(), 0, n); i < n; i = Saubere(lauf.get_Spiegel(), i + 1, n)) {
      const Eintrag& e = eintraege_[static_cast<std::size_t>(i)];
      if (e.sternSpalte || e.sternZeile) continue;
      const Zellort z = e.zelle;  // a copy: the child's measure may run code that grows the table
      const graphics::Size& w = platz(e);
      if (z.ColumnSpan == 1) sp.Erweitere(z.Column, 1, w.Width);
      if (z.RowSpan == 1) ze.Erweitere(z.Row, 1, w.Height);
    }
  }
  for (std::int32_t s = 2; s <= spanneOhneStern_; ++s) {
    alle(ohneStern_, [&](const Eintrag& e) {
      if (e.sternSpalte || e.sternZeile) return;
      const Zellort& z = e.zelle;
      if (z.ColumnSpan != s && z.RowSpan != s) return;
      const graphics::Size& w = wunsch(e);
      if (z.ColumnSpan == s) sp.Erweitere(z.Column, s, w.Width);
      if (z.RowSpan == s) ze.Erweitere(z.Row, s, w.Height);
    });
  }
  // Auto columns learn the width of content in star rows before star columns share.
  if (width != Unendlich) {
    alle(autoInSternzeile_, [&](const Eintrag& e) {
      const Zellort& z = e.zelle;
      if (z.ColumnSpan != 1 || e.sternSpalte || !e.sternZeile) return;
      sp.Erweitere(z.Column, 1, miss(e, sp.Platz(z.Column, 1), Unendlich).Width);
    });
  }
  if (!sp.get_Unendlich()) sp.Verteile(width);

  alle(nurSternspalte_, [&](const Eintrag& e) {
    if (!e.sternSpalte || e.sternZeile) return;
    const Zellort z = e.zelle;
    const graphics::Size& w = platz(e);
    if (z.ColumnSpan == 1) sp.Erweitere(z.Column, 1, w.Width);
    if (z.RowSpan == 1) ze.Erweitere(z.Row, 1, w.Height);
  });
  for (std::int32_t s = 2; s <= zeilenspanneNurSternspalte_; ++s) {
    alle(nurSternspalte_, [&](const Eintrag& e) {
      if (!e.sternSpalte || e.sternZeile || e.zelle.RowSpan != s) return;
      ze.Erweitere(e.zelle.Row, s, wunsch(e).Height);
    });
  }
  if (!ze.get_Unendlich()) ze.Verteile(height);

  alle(inSternzeile_, [&](const Eintrag& e) {
    if (!e.sternZeile) return;
    const Zellort z = e.zelle;
    const bool sternSpalte = e.sternSpalte;
    const graphics::Size& w = platz(e);
    if (z.ColumnSpan == 1 || !sternSpalte) sp.Erweitere(z.Column, z.ColumnSpan, w.Width);
    if (z.RowSpan == 1) ze.Erweitere(z.Row, 1, w.Height);
  });
  return {sp.SchliesseMessenAb(), ze.SchliesseMessenAb()};
}

std::int32_t Grid::Saubere(const Spiegeleintrag* spiegel, std::int32_t i, std::int32_t n) {
  if (!spiegel) return i;
  Achse& sp = spaltenAchse_;
  Achse& ze = zeilenAchse_;
  for (; i < n; ++i) {
    const Eintrag& e = eintraege_[static_cast<std::size_t>(i)];
    if (!e.einfach) {
      if (e.sternSpalte || e.sternZeile) continue;  // not of this step
      return i;
    }
    const Zellort& z = e.zelle;
    const Spiegeleintrag& s = spiegel[e.platz];
    if (!Kinderlauf::Haelt(s, sp.Platz(z.Column, 1), ze.Platz(z.Row, 1))) return i;
    sp.Erweitere(z.Column, 1, s.Wunsch.Width);
    ze.Erweitere(z.Row, 1, s.Wunsch.Height);
  }
  return n;
}

inline void Grid::OrdneAn(UIElement& kind, const Zellort& z) {
  const Achse& sp = spaltenAchse_;
  const Achse& ze = zeilenAchse_;
  kind.Arrange(sp.Anfang(z.Column), ze.Anfang(z.Row), sp.Laenge(z.Column, z.ColumnSpan), ze.Laenge(z.Row, z.RowSpan));
}

graphics::Size Grid::ArrangeOverride(double width, double height) {
  Achse& sp = spaltenAchse_;
  Achse& ze = zeilenAchse_;
  sp.Ordne(width);
  ze.Ordne(height);
  sp.Schreibe(spalten_);
  ze.Schreibe(zeilen_);
  // The cells of the last measure serve while the children are the ones it read: a
  // cell property change or a child added or removed invalidates the measure, which
  // runs again before this arrange. Entry k is taken for the k-th element only while
  // it holds that very child, so a measure a child's arrange may start in between
  // cannot hand a child the cell of another.
  Kinderlauf lauf(*this);
  const bool passend = zellenWechsel_ == get_KinderWechsel() && spaltenForm_ == sp.get_Form() &&
                       zeilenForm_ == ze.get_Form();
  const std::int32_t anzahl = lauf.get_Count();
  std::size_t k = 0;
  for (std::int32_t i = 0; i < anzahl; ++i) {
    if (passend && k < static_cast<std::size_t>(erfasst_) && lauf.Roh(i) == eintraege_[k].kind) [[likely]] {
      const Eintrag& e = eintraege_[k++];
      OrdneAn(*e.kind, e.zelle);
      continue;
    }
    UIElement* kind = lauf.Element(i);
    if (!kind) continue;
    ++k;
    OrdneAn(*kind, Zelle(*kind));
  }
  return {width, height};
}

}  // namespace ostrel::ui
