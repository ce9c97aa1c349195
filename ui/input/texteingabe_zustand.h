#pragma once
// What the focused text control reports so that the host can place its input method
// and choose the on-screen keyboard. The default value means no text input is active.

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/geometrie.h"

namespace ostrel::ui {

enum class Tastaturart : std::uint8_t {
  Text = 0, Keine = 1, Ziffern = 2, Zahl = 3, Dezimalzahl = 4, Telefon = 5, EMail = 6, Url = 7, Suche = 8,
};
// The action key of an on-screen keyboard.
enum class Eingabeaktion : std::uint8_t { Standard = 0, Fertig = 1, Weiter = 2, Los = 3, Suchen = 4, Senden = 5 };
std::string_view NameVon(Tastaturart t) noexcept;
std::string_view NameVon(Eingabeaktion a) noexcept;

struct TexteingabeZustand {
  bool Aktiv = false;
  bool ImeErlaubt = false;
  graphics::Rect Caret;  // root coordinates
  Tastaturart Tastatur = Tastaturart::Text;
  Eingabeaktion Aktion = Eingabeaktion::Standard;
  bool Mehrzeilig = false;
  bool Kennwort = false;

  // Doubles compare equal also when both are NaN (Rect's equality).
  friend bool operator==(const TexteingabeZustand&, const TexteingabeZustand&) = default;
  std::string ToString() const;
};

}  // namespace ostrel::ui
