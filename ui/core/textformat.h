#pragma once
// Composite formatting of content values: "{index[,width][:format]}" items in a text,
// "{{" and "}}" for single braces. Numbers take the standard formats N, F, D, E, G, P
// and X with an optional precision (0 to 99), in the separators of a culture (by its
// language: "de", "fr", "it" write a decimal comma; every other language writes the
// point). D and X apply only to integers; any other value ignores its format and shows
// its string form. What cannot be applied (a broken item, an index without value, a
// format the value does not take, a width or result beyond the limits) is a
// FormatFehler, which callers catch to fall back to the plain string form.
//
// Rounding is half away from zero on the exact decimal value of the double.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/core/wert.h"

namespace ostrel::ui {

class Textformat {
 public:
  static constexpr std::int32_t HoechsteBreite = 10'000;
  static constexpr std::int32_t HoechsteGenauigkeit = 99;
  static constexpr std::int32_t HoechsterIndex = 999'999;
  static constexpr std::size_t HoechsteLaenge = 1'048'576;

  // A format without "{" is a plain format for one value and becomes "{0:" + format + "}";
  // one with "{" is composite already and comes back unchanged.
  static std::u16string Zusammengesetzt(std::u16string_view format);

  // The composite format applied to the values in the culture ("de-DE", "en", "").
  static std::u16string Formatiere(std::u16string_view kultur, std::u16string_view format,
                                   std::span<const Wert> werte);
  // One value in one standard format ("N2", "" for its default form).
  static std::u16string FormatiereWert(std::u16string_view kultur, const Wert& wert, std::u16string_view format);
};

}  // namespace ostrel::ui
