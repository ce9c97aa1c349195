#pragma once
// Rebuilds the glyf and loca tables from the transformed glyf stream of WOFF 2.0.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "fonts/leseverstoss.h"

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
    // The window's start is not checked against the table either: a window that lies
    // beyond it fails on its first read, not before.
    Reader(std::span<const std::uint8_t> table, std::int64_t start, std::int64_t end)
        : bytes_(table, JenseitsDerSchriftdaten), position_(start), ende_(end) {}
    std::uint8_t Byte() { return bytes_.U8(Weiter(1)); }
    std::span<const std::uint8_t> Bytes(std::int64_t n) { return bytes_.Teil(Weiter(n), n); }
    std::int16_t S16() { return bytes_.S16(Weiter(2)); }
    std::uint16_t Read255();
    // What can still be read: the window's rest, but never more than the table holds
    // (window sizes come from the header and are not checked against the table).
    std::int64_t Rest() const { return std::min(ende_, bytes_.Groesse()) - position_; }

   private:
    // Checks n against the window, advances and answers where the n bytes start; the
    // table's own bounds are the cursor's check.
    std::int64_t Weiter(std::int64_t n);
    Lesezeiger bytes_;
    std::int64_t position_;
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
