// The sizing of one grid axis: preparing the tracks, growing them for children,
// sharing a length among star tracks, positions.

#include "ui/layout/grid_achse.h"

#include <algorithm>
#include <limits>

#include "base/druckform.h"
#include "base/fehler.h"
#include "ui/layout/layout_regeln.h"

namespace ostrel::ui {

namespace {
constexpr double Unendlich = std::numeric_limits<double>::infinity();
}  // namespace

// Room for one track to start with, matching the initial anzahl_ of 1, so the accessors have an
// entry 0 to read before the first Bereite.
GridAchse::GridAchse() : spuren_(new Spur[1]), platzEins_(new double[1]), strecken_(new Strecke[1]), platz_(1) {}

void GridAchse::WirfKlemme(double lo, double hi) {
  throw BereichsFehler("lo", ZahlText(lo),
                       "Die Untergrenze " + ZahlText(lo) + " liegt über der Obergrenze " + ZahlText(hi) + ".");
}

void GridAchse::Bereite(const DefinitionListe& definitionen, bool unendlich) {
  const std::int32_t n = definitionen.get_Count();
  // The shape changes before the step that may raise, so that a failed preparation
  // cannot leave a change unnoticed.
  if (anzahl_ != std::max(n, 1) || unendlich_ != unendlich) ++form_;
  anzahl_ = std::max(n, 1);
  // Fresh arrays hold default tracks, which count as star, so the warStern test below says nothing
  // about the old ones. That does no harm: growing implies a changed count, for which form_ has
  // already moved.
  if (platz_ < anzahl_) {
    const auto n = static_cast<std::size_t>(anzahl_);
    spuren_.reset(new Spur[n]);
    platzEins_.reset(new double[n]);
    strecken_.reset(new Strecke[n]);
    platz_ = anzahl_;
  }
  unendlich_ = unendlich;
  for (std::int32_t i = 0; i < anzahl_; ++i) {
    Spur& s = spuren_[i];
    const bool warStern = s.Einheit == GridUnitType::Star;
    // Without definitions the axis acts as one star track of weight 1 and no upper limit, so a
    // cell index of 0 is valid.
    if (n == 0) {
      s.Einheit = GridUnitType::Star;
      s.Wert = GridLength::Pruefe("gewicht", 1.0);
      s.Min = 0;
      s.Max = Unendlich;
    } else {
      const DefinitionBase& d = definitionen.Definition(static_cast<std::size_t>(i));
      s.Einheit = d.get_Length().GridUnitType;
      s.Wert = d.get_Length().Value;
      s.Min = d.get_MinLength();
      // Min wins over a smaller Max: 50 and 30 give 50 to 50. Klemme would raise on the crossed
      // limits.
      s.Max = std::max(d.get_MaxLength(), s.Min);
    }
    if (warStern != (s.Einheit == GridUnitType::Star)) ++form_;
    s.SternWunsch = 0;
    s.Untergrenze = s.Min;
    // Pixel tracks have their size from here on (200 with Max 150 gives 150). The others start at
    // Min, to be grown by Erweitere or set by Verteile.
    s.Groesse = s.Einheit == GridUnitType::Pixel ? Klemme(s.Wert, s.Min, s.Max) : s.Min;
    s.Fest = false;
    platzEins_[i] = PlatzEins(i);
  }
}

double GridAchse::PlatzEins(std::int32_t i) const noexcept {
  return Kinderlauf::Vorgabe(WieAuto(i) ? Unendlich : SaettigeSumme(0, spuren_[i].Groesse));
}

// A single auto-like track leaves the whole span unconstrained; otherwise the sizes add up, 100
// and 50 giving 150.
double GridAchse::PlatzSpanne(std::int32_t erste, std::int32_t anzahl) const noexcept {
  for (std::int32_t i = erste; i < erste + anzahl; ++i)
    if (WieAuto(i)) return Unendlich;
  return Kinderlauf::Vorgabe(Summe(erste, anzahl));
}

// Spreads what the span lacks evenly over its auto-like tracks below Max, in rounds, as a track
// reaching Max passes its remainder on. Two tracks of 10, the first with Max 30, and a need of
// 100: 80 is lacking, 40 each; the first stops at 30, the second reaches 50. The remaining 20 goes
// to the second, 70. A span already large enough is left as it is.
void GridAchse::ErweitereSpanne(std::int32_t erste, std::int32_t anzahl, double gewuenscht) {
  double rest = gewuenscht - Summe(erste, anzahl);
  for (std::int32_t runde = 0; runde < anzahl && rest > 0; ++runde) {
    std::int32_t n = 0;
    for (std::int32_t i = erste; i < erste + anzahl; ++i)
      if (WieAuto(i) && spuren_[i].Groesse < spuren_[i].Max) ++n;
    // With each auto-like track at Max the remainder is dropped; going on would divide by zero.
    if (n == 0) break;
    const double anteil = rest / n;
    for (std::int32_t i = erste; i < erste + anzahl; ++i) {
      Spur& s = spuren_[i];
      if (!WieAuto(i) || !(s.Groesse < s.Max)) continue;
      const double neu = std::min(SaettigeSumme(s.Groesse, anteil), s.Max);
      rest -= neu - s.Groesse;
      s.Groesse = neu;
    }
  }
}

// The rounds return from several places, so the refresh of platzEins_ sits out here, where it
// follows each of those exits.
void GridAchse::Verteile(double laenge) {
  VerteileRunden(laenge);
  for (std::int32_t i = 0; i < anzahl_; ++i)
    if (spuren_[i].Einheit == GridUnitType::Star) platzEins_[i] = PlatzEins(i);
}

// Shares by weight, clamps, then fixes the tracks whose limit caused the larger total deviation
// and shares again among the rest. Length 300, two stars of weight 1, the first at least 200:
// shares of 150 give 200 and 150, 50 too much, so the first is fixed and the second gets 100. A
// round that does not return fixes at least one track, which bounds the count of rounds.
void GridAchse::VerteileRunden(double laenge) {
  for (std::int32_t i = 0; i < anzahl_; ++i) spuren_[i].Fest = spuren_[i].Einheit != GridUnitType::Star;
  for (std::int32_t runde = 0; runde <= anzahl_; ++runde) {
    double fest = 0, gewichte = 0;
    for (std::int32_t i = 0; i < anzahl_; ++i) {
      if (spuren_[i].Fest)
        fest = SaettigeSumme(fest, spuren_[i].Groesse);
      else
        gewichte = SaettigeSumme(gewichte, spuren_[i].Wert);
    }
    const double rest = std::max(laenge - fest, 0.0);
    // Weights that are all 0 give shares of 0 instead of 0/0. Dividing before multiplying keeps a
    // large weight from overflowing.
    auto anteil = [&](const Spur& s) { return gewichte > 0 ? s.Wert / gewichte * rest : 0.0; };
    double ueber = 0, unter = 0;
    for (std::int32_t i = 0; i < anzahl_; ++i) {
      Spur& s = spuren_[i];
      if (s.Fest) continue;
      const double a = anteil(s);
      s.Groesse = Klemme(a, s.Untergrenze, s.Max);
      if (s.Groesse > a)
        ueber = SaettigeSumme(ueber, s.Groesse - a);
      else
        unter = SaettigeSumme(unter, a - s.Groesse);
    }
    const double differenz = ueber - unter;
    if (differenz == 0) return;
    bool fixiert = false;
    for (std::int32_t i = 0; i < anzahl_; ++i) {
      Spur& s = spuren_[i];
      if (s.Fest) continue;
      const double a = anteil(s);
      // One side is fixed per round: with too much handed out, the tracks held up by their lower
      // limit, otherwise those held down by Max. The other side may come free once the shares
      // change.
      if (differenz > 0 ? s.Groesse > a : s.Groesse < a) s.Fest = fixiert = true;
    }
    if (!fixiert) return;
  }
}

// Gives the length the axis asks for. With a finite length a star track counts with its children's
// wish, not its share: a wish of 80 in a share of 500 adds 80.
double GridAchse::SchliesseMessenAb() {
  double summe = 0;
  for (std::int32_t i = 0; i < anzahl_; ++i) {
    Spur& s = spuren_[i];
    if (s.Einheit != GridUnitType::Star || unendlich_) {
      summe = SaettigeSumme(summe, s.Groesse);
      // Kept for Ordne, which uses it as the lower limit, since Verteile overwrites Groesse.
      if (s.Einheit == GridUnitType::Star) s.SternWunsch = s.Groesse;
    } else {
      summe = SaettigeSumme(summe, Klemme(s.SternWunsch, s.Min, s.Max));
    }
  }
  return summe;
}

// Needs SchliesseMessenAb first: star tracks measured without a limit do not shrink below the
// content size it stored, so a wish of 80 stays 80 even in a length of 50.
void GridAchse::Ordne(double laenge) {
  for (std::int32_t i = 0; i < anzahl_; ++i) {
    Spur& s = spuren_[i];
    s.Untergrenze = s.Einheit == GridUnitType::Star && unendlich_ ? std::max(s.Min, s.SternWunsch) : s.Min;
  }
  Verteile(laenge);
  double p = 0;
  for (std::int32_t i = 0; i < anzahl_; ++i) {
    // Sizes of 100, 50 and 30 start at 0, 100 and 150.
    strecken_[i] = {p, SaettigeSumme(0, spuren_[i].Groesse)};
    p = SaettigeSumme(p, spuren_[i].Groesse);
  }
}

void GridAchse::Schreibe(DefinitionListe& definitionen) const {
  // The implicit track of an axis without definitions has nowhere to be written.
  const std::int32_t n = std::min(definitionen.get_Count(), anzahl_);
  for (std::int32_t i = 0; i < n; ++i) {
    DefinitionBase& d = definitionen.Definition(static_cast<std::size_t>(i));
    d.set_ActualLength(spuren_[i].Groesse);
    d.set_Offset(strecken_[i].Anfang);
  }
}

}  // namespace ostrel::ui
