/*
 * Supplies the names of the text input enums and the printed form of the record that carries them.
 */
#include "ui/core/texteingabe_zustand.h"

#include "base/druckform.h"

namespace ostrel::ui {

std::string_view NameVon(Tastaturart art) {
  // Looked up by enumerator value, so the order must follow the enum; a value beyond the table
  // gives an empty view.
  static constexpr std::string_view namen[] = {"Text",    "Keine", "Ziffern", "Zahl", "Dezimalzahl",
                                               "Telefon", "EMail", "Url",     "Suche"};
  return std::size_t(art) < std::size(namen) ? namen[std::size_t(art)] : std::string_view{};
}

std::string_view NameVon(Eingabeaktion aktion) {
  // In enumerator order as well: Weiter = 2 finds the third entry.
  static constexpr std::string_view namen[] = {"Standard", "Fertig", "Weiter", "Los", "Suchen", "Senden"};
  return std::size_t(aktion) < std::size(namen) ? namen[std::size_t(aktion)] : std::string_view{};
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
