#pragma once
// The error kinds the font object and the font library turn into empty results or
// messages. Each caller names the kinds it absorbs; everything else passes through, and
// so does ObjektEntsorgt: a disposed mapping is not damage in the font.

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

// The kinds of the font object's guards: damaged glyph data, axes, shaping.
inline constexpr unsigned Glyphenfehler = DatenFehler | ArgumentFehlerArt | BereichFehlerArt | OperationFehler |
                                          UeberlaufFehler;
inline constexpr unsigned Tabellenfehler = DatenFehler | ArgumentFehlerArt | BereichFehlerArt;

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

// f's result, or ersatz() when f raises one of the kinds.
template <class F, class G>
auto Schonend(unsigned arten, F&& f, G&& ersatz) -> decltype(f()) {
  try {
    return f();
  } catch (const std::exception& e) {
    if (!GehoertZu(e, arten)) throw;
  }
  return ersatz();
}

}  // namespace ostrel::text
