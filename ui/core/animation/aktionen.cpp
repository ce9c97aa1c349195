/*
 * Runs a style's actions through to the end even if some throw, leaving the raise to the closing
 * Wirf, and looks actions up by name, first match winning; both loops skip null entries.
 */
#include "ui/core/animation/aktionen_intern.h"

#include "ui/core/erster_fehler.h"

namespace ostrel::ui::Aktionen {

void Fuehre(Liste aktionen, const AktionsKontext& kontext) {
  ErsterFehler fehler;
  for (const TriggerActionPtr& aktion : aktionen) {
    if (aktion) fehler.GemeldeterSchritt([&] { aktion->Fuehre(kontext); });
  }
  fehler.Wirf();
}

TriggerActionPtr Finde(std::u16string_view anfrage, std::span<const Liste> listen) {
  if (anfrage.empty()) return nullptr;
  for (const Liste& liste : listen) {
    for (const TriggerActionPtr& aktion : liste) {
      if (aktion && aktion->get_Name() == anfrage) return aktion;
    }
  }
  return nullptr;
}

}  // namespace ostrel::ui::Aktionen
