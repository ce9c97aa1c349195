#include "fonts/lesezeiger.h"

#include "base/fehler.h"

namespace ostrel::fonts {

// Out of line so that the inline reads stay small and the throw stays cold.
void Lesezeiger::Verstoss() const {
  if (art_ == Leseverstoss::Bereich)
    throw BereichsFehler("offset", std::nullopt, "Lesezugriff jenseits der Schriftdaten.");
  throw UngueltigeDaten("sfnt: Lesezugriff jenseits der Datei.");
}

}  // namespace ostrel::fonts
