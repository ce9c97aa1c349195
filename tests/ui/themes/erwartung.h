#pragma once
// The published values of the Fluent theme, key by key, for the table tests: colour
// (light, dark) and the key whose very brush it is, or the size, flag or count.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui::test {

enum class Art : std::uint8_t { Farbe, Leer, Fehlt, Zahl, Ganz, Flag, Radius, Dicke, Geometrie };

struct Wert {
  std::array<double, 4> v{};
};
inline Wert Zahl(double x) { return {{x, 0, 0, 0}}; }
inline Wert Vier(double a, double b, double c, double d) { return {{a, b, c, d}}; }
// 1: the calendar glyph, 2: the clock glyph.
inline Wert Geometrie(int welche) { return {{double(welche), 0, 0, 0}}; }

struct Erwartung {
  const RessourcenSchluesselBasis* schluessel;
  std::u16string_view name;
  Art art;
  std::uint32_t hell, dunkel;  // #AARRGGBB
  const RessourcenSchluesselBasis* wie;  // the key whose very brush this is, or null
  Wert wert;
};

// Every key of the three holders, once.
const std::vector<Erwartung>& Erwartungen();

// The key names of each holder and value type, in declaration order.
struct Typliste {
  std::string halter, typ;
  std::vector<std::u16string_view> namen;
};
const std::vector<Typliste>& Typlisten();

}  // namespace ostrel::ui::test
