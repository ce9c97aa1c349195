#pragma once
// The variation settings text of a text element ("wght" 700, wdth 80 — as CSS
// font-variation-settings) as a map from axis tag to value, for Schrift::Instanz.

#include <memory>
#include <string_view>

#include "text/schrift.h"

namespace ostrel::text {

class Schriftvariationen {
 public:
  // Pieces read from one text; the rest is ignored.
  static constexpr int HoechstensStuecke = 64;

  using Werte = std::shared_ptr<const Schrift::Achsenwerte>;

  // Never fails: unreadable pieces are skipped. Nothing read gives the shared empty map.
  static Werte Lies(std::u16string_view text);
  static const Werte& Leer();
};

}  // namespace ostrel::text
