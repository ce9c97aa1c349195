/*
 * Gives the two enumerations and the state struct a printable form for output.
 */
#include "ui/input/texteingabe_zustand.h"

#include "base/druckform.h"

namespace ostrel::ui {

std::string_view NameVon(Tastaturart t) noexcept {
  // Indexed by the enumerator's value, so the order must follow the enumeration: Url is 7 and
  // finds the eighth entry. A new enumerator needs its name at the same position.
  static constexpr std::string_view namen[] = {"Text",        "Keine",   "Ziffern", "Zahl", "Dezimalzahl",
                                               "Telefon",     "EMail",   "Url",     "Suche"};
  const auto i = static_cast<std::size_t>(t);
  // A value cast from outside the enumeration, such as 9, gives an empty view instead of reading
  // past the table.
  return i < std::size(namen) ? namen[i] : std::string_view();
}

std::string_view NameVon(Eingabeaktion a) noexcept {
  static constexpr std::string_view namen[] = {"Standard", "Fertig", "Weiter", "Los", "Suchen", "Senden"};
  const auto i = static_cast<std::size_t>(a);
  return i < std::size(namen) ? namen[i] : std::string_view();
}

std::string TexteingabeZustand::ToString() const {
  return Druckform("TexteingabeZustand")
      .Feld("Aktiv", Aktiv)
      .Feld("ImeErlaubt", ImeErlaubt)
      .Feld("Caret", Caret)
      .Feld("Tastatur", Tastatur)
      .Feld("Aktion", Aktion)
      .Feld("Mehrzeilig", Mehrzeilig)
      .Feld("Kennwort", Kennwort)
      .Fertig();
}

}  // namespace ostrel::ui
