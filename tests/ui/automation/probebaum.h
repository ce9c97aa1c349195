#pragma once
// A stand-in for a window's accessibility tree: registers on a root and counts the
// changes it hears; a tree that throws on its request stands for a failing subscriber.

#include <cstdint>
#include <stdexcept>

#include "ui/core/automation_daten.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui::test {

struct Probebaum final : IAutomationsBeobachter {
  bool aktiv = true;
  bool wirft = false;
  std::int32_t meldungen = 0;
  bool get_IstAktiv() const noexcept override { return aktiv; }
  void MarkiereUndFordereAn() override {
    ++meldungen;
    if (wirft) throw std::runtime_error("Anfrage gescheitert");
  }
};

// Counts the tree as active for the life of the object and registers it on the root.
struct Angemeldet {
  Fensterwurzel& wurzel;
  explicit Angemeldet(Fensterwurzel& w, IAutomationsBeobachter& baum) : wurzel(w) {
    AutomationBeobachtung::Zaehle(1);
    wurzel.set_Beobachter(&baum);
  }
  ~Angemeldet() {
    wurzel.set_Beobachter(nullptr);
    AutomationBeobachtung::Zaehle(-1);
  }
};

}  // namespace ostrel::ui::test
