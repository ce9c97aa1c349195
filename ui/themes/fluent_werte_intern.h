#pragma once
// The one lookup of the Fluent templates: every brush, size, flag, thickness and radius a
// template or value function reads goes through here, so a missing key never raises and
// the size rule is written once. The miss counter lets the tests see which keys a whole
// gallery of controls asked for without finding them.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "graphics/pinsel.h"
#include "ui/controls/control.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui::fluent {

// Misses by key name while a count is running (tests only; off it costs one load).
struct Fehlgriffe {
  static Fehlgriffe& Alle();
  std::atomic<bool> zaehlen{false};
  std::mutex sperre;
  std::map<std::u16string, std::int64_t> je;

  void Merke(const RessourcenSchluesselBasis& k);
};

template <class T>
bool Suche(const FrameworkElement& e, const Schluessel<T>& k, RessourcenWert<T>& wert) {
  if (e.TryFindResource(k, wert)) return true;
  if (Fehlgriffe::Alle().zaehlen.load(std::memory_order_relaxed)) Fehlgriffe::Alle().Merke(*k);
  return false;
}

// The brush of the key, or none.
inline graphics::BrushPtr Pinsel(const FrameworkElement& e, const PinselSchluessel& k) {
  graphics::BrushPtr p;
  return Suche(e, k, p) ? p : nullptr;
}

// The size rule: finite and not negative, capped at 1000; anything else the default.
double Groesse(double wert, double standard) noexcept;
inline double Groesse(const FrameworkElement& e, const Schluessel<double>& k, double standard) {
  double wert = 0;
  return Suche(e, k, wert) ? Groesse(wert, standard) : standard;
}

// The found size as it is (the input templates pass found values on unchecked).
inline double Roh(const FrameworkElement& e, const Schluessel<double>& k, double standard) {
  double wert = 0;
  return Suche(e, k, wert) ? wert : standard;
}

inline bool Flagge(const FrameworkElement& e, const Schluessel<bool>& k, bool standard) {
  bool wert = false;
  return Suche(e, k, wert) ? wert : standard;
}

}  // namespace ostrel::ui::fluent
