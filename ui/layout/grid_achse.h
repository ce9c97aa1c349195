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
    double Position = 0;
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
  double Platz(std::int32_t erste, std::int32_t anzahl) const noexcept {
    for (std::int32_t i = erste; i < erste + anzahl; ++i)
      if (WieAuto(i)) return std::numeric_limits<double>::infinity();
    return Summe(erste, anzahl);
  }
  // A child spanning the tracks needs gewuenscht.
  void Erweitere(std::int32_t erste, std::int32_t anzahl, double gewuenscht) {
    if (anzahl != 1) return ErweitereSpanne(erste, anzahl, gewuenscht);
    Spur& s = spuren_[erste];
    if (s.Einheit == GridUnitType::Star) s.SternWunsch = std::max(s.SternWunsch, gewuenscht);
    if (WieAuto(erste)) s.Groesse = Klemme(std::max(s.Groesse, gewuenscht), s.Min, s.Max);
  }
  // Shares laenge among the star tracks.
  void Verteile(double laenge);
  double SchliesseMessenAb();
  void Ordne(double laenge);
  void Schreibe(DefinitionListe& definitionen) const;

  std::int32_t get_Anzahl() const noexcept { return anzahl_; }
  // Changes whenever a preparation changes what clamping a cell and the star tests
  // depend on: the count of tracks, which of them are star tracks, an infinite length.
  std::uint64_t get_Form() const noexcept { return form_; }
  bool get_Unendlich() const noexcept { return unendlich_; }
  // The length of the track array (it only grows).
  std::int32_t get_Platzfuer() const noexcept { return platz_; }
  Spur& operator[](std::int32_t i) noexcept { return spuren_[i]; }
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
  [[noreturn]] static void WirfKlemme(double lo, double hi);
  void ErweitereSpanne(std::int32_t erste, std::int32_t anzahl, double gewuenscht);

  std::unique_ptr<Spur[]> spuren_;
  std::int32_t platz_ = 0;
  std::int32_t anzahl_ = 1;
  bool unendlich_ = false;
  std::uint64_t form_ = 1;
};

}  // namespace ostrel::ui
