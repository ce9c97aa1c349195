#pragma once
// Some JPEG scans legitimately decode on from zero bits or bytes once their data ends
// (arithmetic scans, and lossless scans as raw tiles need): a short input may claim
// and fill a frame of 64 million samples. That costs seconds, not a fault. The JPEG
// targets lower the pixel limit the decoders keep, once for the process, so a larger
// claim still reaches the decoder's own refusal in its frame header, before it
// allocates. The DNG target skips such tiles instead: its raw planes have their own
// cap, above any lowered pixel limit, which developing them then checks.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "imaging/jpeg/bildgrenze.h"

namespace ostrel::fuzz {

// Both paths of the DCT target decode each input, the bit-serial one bit by bit: a
// million samples is what one input may cost.
constexpr std::int64_t HoechstensNullgefuellteProben = 1'000'000;

// Sets the limit for the process, from the target's libFuzzer start. The DCT decoder
// counts pixels (of up to four components), the lossless one samples.
inline void SenkeBildpunktgrenze(int komponentenJePunkt) {
  imaging::SetzeBildpunktgrenze(HoechstensNullgefuellteProben / komponentenJePunkt);
}

// True when any frame header with one of `codes` claims more samples than the budget.
inline bool GrosserRahmen(const std::uint8_t* d, std::size_t n, std::initializer_list<int> codes) {
  for (std::size_t i = 0; i + 9 < n; ++i) {
    if (d[i] != 0xFF) continue;
    for (int c : codes)
      if (d[i + 1] == c) {
        const std::int64_t y = d[i + 5] << 8 | d[i + 6], x = d[i + 7] << 8 | d[i + 8];
        if (x * y * d[i + 9] > HoechstensNullgefuellteProben) return true;
      }
  }
  return false;
}

}  // namespace ostrel::fuzz
