/*
 * Throws the usage errors of Resultat out of line, so the template header needs no base/fehler.h.
 */
#include "base/resultat.h"

#include "base/fehler.h"

namespace ostrel::detail {

void WirfKeinWert(const std::string& meldung) {
  throw UngueltigeOperation("Das Resultat hat keinen Wert: " + meldung);
}

void WirfKeineMeldung() { throw UngueltigeOperation("Das Resultat ist gelungen und hat keine Meldung."); }

}  // namespace ostrel::detail
