/*
 * Compares each reported text-input state with the one the keyboard was last shown for and answers
 * with the step to take.
 */
#include "ui/hosts/tastaturplan.h"

namespace ostrel::ui {

int Tastaturplan::Melde(const TexteingabeZustand& zustand) noexcept {
  letzter_ = zustand;
  if (!WillTastatur(zustand)) {
    if (gezeigt_) verbergenAusstehend_ = true;
    return Nichts;
  }
  const bool warAusstehend = verbergenAusstehend_;
  verbergenAusstehend_ = false;
  const TexteingabeZustand alt = gezeigterZustand_;
  gezeigterZustand_ = zustand;
  if (!gezeigt_) {
    gezeigt_ = true;
    return Zeigen;
  }
  const bool anders = alt.Tastatur != zustand.Tastatur || alt.Aktion != zustand.Aktion ||
                      alt.Mehrzeilig != zustand.Mehrzeilig || alt.Kennwort != zustand.Kennwort ||
                      alt.ImeErlaubt != zustand.ImeErlaubt;
  // Active, inactive, then the same active state again yields Zeigen, Nichts, Aktualisieren: the
  // pending hide alone forces the update.
  return warAusstehend || anders ? Aktualisieren : Nichts;
}

}  // namespace ostrel::ui
