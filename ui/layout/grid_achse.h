#pragma once
// One axis of the grid's sizing: the tracks of a measure and the following arrange.
// Every comparison is the exact one of the rules, without tolerances, so results are
// the same on every machine.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "ui/layout/definitionen.h"
#include "ui/layout/layout_regeln.h"

namespace ostrel::ui {

class GridAchse {
 public:
  struct Spur {
    GridUnitType Einheit = GridUnitType::Star;
    double Wert = 1;
    double Min = 0;
    double Max = 0;
    double Groesse = 0;
    double SternWunsch = 0;
    double Untergrenze = 0;
    bool Fest = false;
  };

  GridAchse();

  // Rebuilds the tracks from the definitions at the start of a measure.
  void Bereite(const DefinitionListe& definitionen, bool unendlich);
  // Inline, as the grid asks them for every child on every pass.
  bool WieAuto(std::int32_t i) const noexcept {
    switch (spuren_[i].Einheit) {
      case GridUnitType::Auto: return true;
      case GridUnitType::Star: return unendlich_;
      case GridUnitType::Pixel: return false;
    }
    return false;
  }
  bool HatStern(std::int32_t erste, std::int32_t anzahl) const noexcept {
    if (unendlich_) return false;
    for (std::int32_t i = erste; i < erste + anzahl; ++i)
      if (spuren_[i].Einheit == GridUnitType::Star) return true;
    return false;
  }
  double Summe(std::int32_t erste, std::int32_t anzahl) const noexcept {
    double s = 0;
    for (std::int32_t i = erste; i < erste + anzahl; ++i) s = SaettigeSumme(s, spuren_[i].Groesse);
    return s;
  }
  // The length a child spanning the tracks is measured with, as Measure keeps a
  // constraint (Kinderlauf::Vorgabe), so the grid can compare it with the mirror as it is.
  double Platz(std::int32_t erste, std::int32_t anzahl) const noexcept {
    return anzahl == 1 ? platzEins_[erste] : PlatzSpanne(erste, anzahl);
  }
  // A child spanning the tracks needs gewuenscht.
  void Erweitere(std::int32_t erste, std::int32_t anzahl, double gewuenscht) {
    if (anzahl != 1) return ErweitereSpanne(erste, anzahl, gewuenscht);
    Spur& s = spuren_[erste];
    // Auto first, the common case: one test to the growing step, which is for the
    // auto-like tracks (WieAuto).
    if (s.Einheit != GridUnitType::Auto) {
      if (s.Einheit != GridUnitType::Star) return;
      s.SternWunsch = std::max(s.SternWunsch, gewuenscht);
      if (!unendlich_) return;
    }
    s.Groesse = Klemme(std::max(s.Groesse, gewuenscht), s.Min, s.Max);
  }
  // Shares laenge among the star tracks.
  void Verteile(double laenge);
  double SchliesseMessenAb();
  void Ordne(double laenge);
  void Schreibe(DefinitionListe& definitionen) const;
  // After Ordne: where track i starts and the length of a span starting there (Summe).
  double Anfang(std::int32_t i) const noexcept { return strecken_[i].Anfang; }
  double Laenge(std::int32_t erste, std::int32_t anzahl) const noexcept {
    return anzahl == 1 ? strecken_[erste].Laenge : Summe(erste, anzahl);
  }

  std::int32_t get_Anzahl() const noexcept { return anzahl_; }
  // Changes whenever a preparation changes what clamping a cell and the star tests
  // depend on: the count of tracks, which of them are star tracks, an infinite length.
  std::uint64_t get_Form() const noexcept { return form_; }
  bool get_Unendlich() const noexcept { return unendlich_; }
  // The length of the track array (it only grows).
  std::int32_t get_Platzfuer() const noexcept { return platz_; }
  const Spur& operator[](std::int32_t i) const noexcept { return spuren_[i]; }

  // clamp(x, lo, hi); lo > hi is a range error.
  static double Klemme(double x, double lo, double hi) {
    if (lo > hi) [[unlikely]]
      WirfKlemme(lo, hi);
    if (x < lo) return lo;
    if (x > hi) return hi;
    return x;
  }

 private:
  // A track's start and its length as a span of one, side by side for the arrange.
  struct Strecke {
    double Anfang = 0;
    double Laenge = 0;
  };

  [[noreturn]] static void WirfKlemme(double lo, double hi);
  void ErweitereSpanne(std::int32_t erste, std::int32_t anzahl, double gewuenscht);
  double PlatzSpanne(std::int32_t erste, std::int32_t anzahl) const noexcept;
  double PlatzEins(std::int32_t i) const noexcept;
  void VerteileRunden(double laenge);

  std::unique_ptr<Spur[]> spuren_;
  // Platz(i, 1) of every track, kept by each step that changes a size it depends on:
  // the preparation and the sharing. Growing for children changes only auto-like
  // tracks, whose Platz is infinite whatever their size.
  std::unique_ptr<double[]> platzEins_;
  std::unique_ptr<Strecke[]> strecken_;
  std::int32_t platz_ = 0;
  std::int32_t anzahl_ = 1;
  bool unendlich_ = false;
  std::uint64_t form_ = 1;
};

}  // namespace ostrel::ui
