#pragma once
// The probability estimation states of the JPEG arithmetic (QM) decoder; the values are
// generated into qm_tabelle.cpp.

#include <cstdint>

namespace ostrel::imaging {

struct QmZustand {
  std::uint16_t Qe;
  std::uint8_t NaechsterLps;
  std::uint8_t NaechsterMps;
  std::uint8_t WechseltMps;
};

// States 0..112 of the standard and 113, the fixed half estimate of sign decisions.
constexpr int QmZustaende = 114;
constexpr int QmFesterZustand = 113;
extern const QmZustand QmTabelle[QmZustaende];

}  // namespace ostrel::imaging
