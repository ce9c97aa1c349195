#pragma once
// What every image decoder's fuzz target checks: only the library's own error kinds may
// escape (a bad_alloc or anything else is a finding), and every image that comes back
// has exactly width x height x 4 bytes.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/fehler.h"
#include "imaging/bild.h"

namespace ostrel::imaging::fuzz {

inline void Pruefe(bool bedingung) {
  if (!bedingung) std::abort();
}

inline void PruefeBild(const RgbaImage& bild) {
  Pruefe(bild.get_Width() > 0 && bild.get_Height() > 0);
  Pruefe(bild.get_Rgba().size() == std::size_t(bild.get_Width()) * std::size_t(bild.get_Height()) * 4);
}

template <class Fn>
void Versuche(const std::uint8_t* daten, std::size_t groesse, Fn&& dekodiere) {
  try {
    dekodiere(std::span<const std::uint8_t>(daten, groesse));
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  } catch (const ArgumentFehler&) {
  } catch (const Ueberlauf&) {
  }
}

}  // namespace ostrel::imaging::fuzz
