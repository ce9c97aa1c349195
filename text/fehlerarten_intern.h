#pragma once
// The error kinds the font library reports as messages when a file or a face cannot be
// taken in (Schriftbibliothek). Each caller names the kinds it reports; everything else
// passes through, and so does ObjektEntsorgt: a disposed mapping is not damage in the
// font. Damage met while reading a face already taken in is absorbed by the one guard
// of base/schonend.h, not by these lists.

#include <exception>
#include <stdexcept>

#include "base/fehler.h"

namespace ostrel::text {

enum Fehlerart : unsigned {
  DatenFehler = 1,          // UngueltigeDaten (FormatFehler, JsonFehler …)
  ArgumentFehlerArt = 2,    // ArgumentFehler (also BereichsFehler, NullArgumentFehler)
  BereichFehlerArt = 4,     // BereichsFehler, std::out_of_range
  OperationFehler = 8,      // UngueltigeOperation
  UeberlaufFehler = 16,     // Ueberlauf, std::overflow_error, std::length_error
  NichtUnterstuetztFehler = 32,
  EAFehlerArt = 64,         // EAFehler (ZugriffVerweigert …)
};

inline bool GehoertZu(const std::exception& e, unsigned arten) noexcept {
  if (dynamic_cast<const ObjektEntsorgt*>(&e)) return false;
  if ((arten & DatenFehler) && dynamic_cast<const UngueltigeDaten*>(&e)) return true;
  if ((arten & ArgumentFehlerArt) && dynamic_cast<const ArgumentFehler*>(&e)) return true;
  if ((arten & BereichFehlerArt) &&
      (dynamic_cast<const BereichsFehler*>(&e) || dynamic_cast<const std::out_of_range*>(&e)))
    return true;
  if ((arten & OperationFehler) && dynamic_cast<const UngueltigeOperation*>(&e)) return true;
  if ((arten & UeberlaufFehler) && (dynamic_cast<const Ueberlauf*>(&e) || dynamic_cast<const std::overflow_error*>(&e) ||
                                    dynamic_cast<const std::length_error*>(&e)))
    return true;
  if ((arten & NichtUnterstuetztFehler) && dynamic_cast<const NichtUnterstuetzt*>(&e)) return true;
  if ((arten & EAFehlerArt) && dynamic_cast<const EAFehler*>(&e)) return true;
  return false;
}

}  // namespace ostrel::text
