#include "base/lesezeiger.h"

#include <optional>
#include <string>

#include "base/fehler.h"

namespace ostrel {

// Out of line so that the inline reads stay small and the throw stays cold.
void Leseverstoss::Wirf() const {
  if (art_ == Art::Bereich) throw BeschaedigterBereich(std::string(parameter_), std::nullopt, std::string(meldung_));
  throw BeschaedigteDaten(std::string(meldung_));
}

}  // namespace ostrel
