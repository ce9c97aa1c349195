/*
 * Gives a blend mode its name by using the enum value as a table index, so the table must keep the
 * enum's order.
 */
#include "graphics/mischmodus.h"

#include <iterator>

namespace ostrel::graphics {

std::string_view NameVon(BlendMode modus) noexcept {
  static constexpr std::string_view namen[] = {"Normal",     "Multiply",   "Screen",    "Overlay",
                                               "Darken",     "Lighten",    "ColorDodge", "ColorBurn",
                                               "HardLight",  "SoftLight",  "Difference", "Exclusion",
                                               "Hue",        "Saturation", "Color",      "Luminosity"};
  const auto i = static_cast<std::size_t>(modus);
  // A value cast from 16 or above gives "?".
  return i < std::size(namen) ? namen[i] : std::string_view("?");
}

}  // namespace ostrel::graphics
