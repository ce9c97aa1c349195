#pragma once
// When an on-screen keyboard must appear, change or go for the current text-input
// state. A hide is only marked pending: the next active state updates the shown
// keyboard instead of hiding and showing it again.

#include "ui/input/texteingabe_zustand.h"

namespace ostrel::ui {

class Tastaturplan {
 public:
  static constexpr int Nichts = 0;
  static constexpr int Zeigen = 1;
  static constexpr int Aktualisieren = 2;

  static bool WillTastatur(const TexteingabeZustand& zustand) noexcept {
    return zustand.Aktiv && zustand.Tastatur != Tastaturart::Keine;
  }
  // Nichts, Zeigen or Aktualisieren.
  int Melde(const TexteingabeZustand& zustand) noexcept;
  // The window hid or closed: nothing is shown any more.
  void Zuruecksetzen() noexcept {
    gezeigt_ = false;
    verbergenAusstehend_ = false;
  }

  bool get_Gezeigt() const noexcept { return gezeigt_; }
  bool get_VerbergenAusstehend() const noexcept { return verbergenAusstehend_; }
  const TexteingabeZustand& get_Letzter() const noexcept { return letzter_; }

 private:
  bool gezeigt_ = false;
  bool verbergenAusstehend_ = false;
  TexteingabeZustand gezeigterZustand_;
  TexteingabeZustand letzter_;
};

}  // namespace ostrel::ui
