#pragma once
// What the focused text element asks of the host's text input: whether input is active,
// whether an input method may compose, where the caret is, and which on-screen keyboard
// fits. A record beside the other input records, because both the input manager and
// the hosts read it. The default value means that no text input is active.

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/geometrie.h"

namespace ostrel::ui {

enum class Tastaturart : std::uint8_t {
  Text = 0, Keine = 1, Ziffern = 2, Zahl = 3, Dezimalzahl = 4, Telefon = 5, EMail = 6, Url = 7, Suche = 8,
};
std::string_view NameVon(Tastaturart art);

// The action key of an on-screen keyboard.
enum class Eingabeaktion : std::uint8_t { Standard = 0, Fertig = 1, Weiter = 2, Los = 3, Suchen = 4, Senden = 5 };
std::string_view NameVon(Eingabeaktion aktion);

struct TexteingabeZustand {
  bool Aktiv = false;
  bool ImeErlaubt = false;
  graphics::Rect Caret;  // root coordinates
  Tastaturart Tastatur = Tastaturart::Text;
  Eingabeaktion Aktion = Eingabeaktion::Standard;
  bool Mehrzeilig = false;
  bool Kennwort = false;

  // Rect compares NaN equal to NaN.
  friend bool operator==(const TexteingabeZustand&, const TexteingabeZustand&) noexcept = default;
  std::string ToString() const;
};

}  // namespace ostrel::ui
