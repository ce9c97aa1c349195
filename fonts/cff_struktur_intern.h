#pragma once
// What the CFF and the CFF2 reader share of their tables' structures: the words of a
// DICT and the INDEX. Both formats encode them alike; what differs is what a reader does
// with a word (the CFF reader fails on a cut or unknown word and reads reals, the CFF2
// reader stops at a cut word and skips the rest) and an INDEX's count width and words.

#include <cstdint>
#include <utility>
#include <vector>

#include "base/lesezeiger.h"

namespace ostrel::fonts {

struct CffDictWort {
  enum class Art : std::uint8_t {
    Operator,       // Byte 0..27; Zweites the escaped operator's second byte after 12, else -1
    Zahl,           // Wert
    Real,           // the nibbles in [Anfang + 1, Ende); Beendet when an F nibble ended them
    Fremd,          // 31 or 255: one byte that is neither
    Abgeschnitten,  // the word runs past the end (or past the bytes)
  };
  Art Art = Art::Fremd;
  std::int32_t Byte = 0;
  std::int32_t Zweites = -1;
  double Wert = 0;
  bool Beendet = false;
  std::int64_t Anfang = 0;
  std::int64_t Ende = 0;  // the position after the word
};

// The word at `pos` (< `ende`) of a DICT that ends at `ende`. Reads go through `z`, so a
// DICT said to reach past the bytes raises the cursor's error where it does.
CffDictWort LiesCffDictWort(const Lesezeiger& z, std::int64_t pos, std::int64_t ende);

struct CffIndexRegeln {
  int ZaehlerBytes = 2;             // 2 in CFF, 4 in CFF2
  bool OffsetAbEins = false;        // an object offset below 1 is damaged even inside the bytes
  const char* KopfJenseits = nullptr;
  const char* OhneOffSize = nullptr;
  const char* UngueltigeOffSize = nullptr;
  const char* OffsetsJenseits = nullptr;
  const char* ObjektJenseits = nullptr;
};

// The objects (offset, length) of the INDEX at `position` into `objekte`; `ende` is the
// position after it. Every failure is invalid data with the rules' message.
template <class Zahl>
void LiesCffIndex(const Lesezeiger& z, std::int64_t position, const CffIndexRegeln& regeln,
                  std::vector<std::pair<Zahl, Zahl>>& objekte, std::int64_t& ende);

}  // namespace ostrel::fonts
