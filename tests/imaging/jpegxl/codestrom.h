#pragma once
// Byte-built codestreams for the frame loop's tests: an 8-bit RGB image that is not XYB
// encoded, and modular frames whose single section decodes every sample as 0 with the
// fewest bits the format allows (a one-leaf tree and one-symbol prefix codes).

#include <cstdint>
#include <vector>

#include "tests/imaging/jpegxl/testhilfe.h"

namespace ostrel::imaging::jxltest {

inline void Groesse(BitSchreiber& w, std::uint32_t breite, std::uint32_t hoehe) {
  w.Schreibe(0, 1);
  w.Schreibe(3, 2);
  w.Schreibe(hoehe - 1, 30);
  w.Schreibe(0, 3);
  w.Schreibe(3, 2);
  w.Schreibe(breite - 1, 30);
}

// zusatz: the types of the extra channels (8 bits, no shift, no name each).
inline void Bildkopf(BitSchreiber& w, std::uint32_t breite, std::uint32_t hoehe,
                     const std::vector<std::uint32_t>& zusatz = {}) {
  w.Schreibe(0xFF, 8);
  w.Schreibe(0x0A, 8);
  Groesse(w, breite, hoehe);
  w.Schreibe(0, 1);  // metadata not all default
  w.Schreibe(0, 1);  // no extra fields
  w.Schreibe(0, 1);  // integer samples
  w.Schreibe(0, 2);  // 8 bits
  w.Schreibe(0, 1);
  if (zusatz.empty()) {
    w.Schreibe(0, 2);
  } else {
    w.Schreibe(3, 2);
    w.Schreibe(static_cast<std::uint32_t>(zusatz.size()) - 1, 12);
  }
  for (std::uint32_t art : zusatz) {
    w.Schreibe(0, 1);
    w.Schreibe(art < 2 ? art : 2, 2);  // Enum: Val(0), Val(1), BitsOffset(4, 2)
    if (art >= 2) w.Schreibe(art - 2, 4);
    w.Schreibe(0, 1);
    w.Schreibe(0, 2);  // 8 bits
    w.Schreibe(0, 2);  // no shift
    w.Schreibe(0, 2);  // no name
    if (art == 0) w.Schreibe(0, 1);  // not associated
  }
  w.Schreibe(0, 1);  // not XYB
  w.Schreibe(1, 1);  // default colour encoding
  w.Schreibe(0, 2);  // extensions
  w.Schreibe(1, 1);  // default transform data
  w.Fuelle();
}

// art 0 regular, 2 reference only.
// flags: 0, or 1..16 (a U64 of selector 1).
inline void Rahmen(BitSchreiber& w, std::uint32_t art, bool letzter, std::uint32_t flags = 0,
                   std::uint32_t zusatz = 0) {
  w.Schreibe(0, 1);
  w.Schreibe(art, 2);
  w.Schreibe(1, 1);  // modular
  if (flags == 0) {
    w.Schreibe(0, 2);
  } else {
    w.Schreibe(1, 2);
    w.Schreibe(flags - 1, 4);
  }
  w.Schreibe(0, 1);  // no YCbCr
  w.Schreibe(0, 2);  // upsampling 1
  for (std::uint32_t i = 0; i < zusatz; ++i) w.Schreibe(0, 2);
  w.Schreibe(1, 2);  // group size 256
  if (art != 2) w.Schreibe(0, 2);  // one pass
  w.Schreibe(0, 1);  // no crop
  if (art == 0) {
    for (std::uint32_t i = 0; i <= zusatz; ++i) w.Schreibe(0, 2);  // replace
    w.Schreibe(letzter, 1);
  }
  if (!letzter) w.Schreibe(0, 2);  // reference slot 0
  if (art == 2 || !letzter) w.Schreibe(0, 1);  // saved after the colour transform
  w.Schreibe(0, 2);  // no name
  w.Schreibe(0, 1);  // loop filter not default
  w.Schreibe(0, 1);  // no Gaborish
  w.Schreibe(0, 2);  // no EPF
  w.Schreibe(0, 2);  // loop filter extensions
  w.Schreibe(0, 2);  // frame extensions
  // Table of contents: one section of 3 bytes.
  w.Schreibe(0, 1);
  w.Fuelle();
  w.Schreibe(0, 2);
  w.Schreibe(3, 10);
  w.Fuelle();
  BitSchreiber s;
  s.Schreibe(1, 1);   // default LF factors
  s.Schreibe(0, 1);   // no global tree
  s.Schreibe(0, 1);   // own tree
  s.Schreibe(1, 1);   // default weighted predictor
  s.Schreibe(0, 2);   // no transforms
  s.Schreibe(0, 1);   // tree code: no LZ77
  s.Schreibe(1, 1);   // simple context map
  s.Schreibe(0, 2);   // all in cluster 0
  s.Schreibe(1, 1);   // prefix codes
  s.Schreibe(15, 4);  // split exponent 15
  s.Schreibe(0, 1);   // alphabet of 1
  s.Schreibe(0, 1);   // sample code: no LZ77
  s.Schreibe(1, 1);   // prefix codes
  s.Schreibe(15, 4);
  s.Schreibe(0, 1);
  s.Fuelle();
  std::vector<std::uint8_t> b = s.Bytes();
  b.resize(3, 0);
  for (std::uint8_t x : b) w.Schreibe(x, 8);
}

}  // namespace ostrel::imaging::jxltest
