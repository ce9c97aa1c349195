#pragma once
// Rebuilds the glyf and loca tables from the transformed glyf stream of WOFF 2.0.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "fonts/lesezeiger.h"

namespace ostrel::fonts {

class Woff2GlyfTransform {
 public:
  static constexpr std::int64_t KopfGroesse = 36;
  static constexpr std::int64_t KurzesLocaBis = 131'072;  // from here on, 32-bit loca offsets
  static constexpr std::size_t HoechstensGlyfBytes = 134'217'728;  // "WOFF2: entpackte sfnt-Datei zu gross."

  // A cursor over one sub-stream [start, end) of the transformed table. Reading past the
  // end raises "WOFF2: Teilstrom zu kurz."; reading past the table itself is a read
  // beyond the data (reported as a malformed file by the unpacker).
  class Reader {
   public:
    Reader(std::span<const std::uint8_t> table, std::int64_t start, std::int64_t end)
        : bytes_(table, Leseverstoss::Bereich), ende_(end) {
      bytes_.Setze(start);
    }
    std::uint8_t Byte() {
      Pruefe(1);
      return bytes_.LiesU8();
    }
    std::span<const std::uint8_t> Bytes(std::int64_t n) {
      Pruefe(n);
      return bytes_.LiesTeil(n);
    }
    std::int16_t S16() {
      Pruefe(2);
      return bytes_.LiesS16();
    }
    std::uint16_t Read255();
    // What can still be read: the window's rest, but never more than the table holds
    // (window sizes come from the header and are not checked against the table).
    std::int64_t Rest() const { return std::min(ende_, bytes_.Groesse()) - bytes_.Position(); }

   private:
    void Pruefe(std::int64_t n) const;
    Lesezeiger bytes_;
    std::int64_t ende_;
  };

  struct Ergebnis {
    std::vector<std::uint8_t> Glyf;
    std::vector<std::uint8_t> Loca;
    int LocaFormat = 0;  // 0 short, 1 long
  };

  static Ergebnis Rebuild(std::span<const std::uint8_t> transformed);
};

}  // namespace ostrel::fonts
