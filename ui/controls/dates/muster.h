#pragma once
// The pattern language of the date controls ("dd.MM.yyyy", "h:mm tt"): the tokenizer
// that cuts a pattern into fields and literal text, and the rule for two-digit years.
// Formatting with a pattern is Kalenderformat::Formatiere (kalenderformat.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"

namespace ostrel::ui {

class Musterzerleger {
 public:
  struct Token {
    bool IstFeld = false;
    char16_t Buchstabe = 0;  // fields only
    std::int32_t Lauf = 0;   // fields only
    std::int32_t Anfang = 0;  // the whole token in the pattern
    std::int32_t Ende = 0;
    std::int32_t TextAnfang = 0;  // literal text to copy, quotes and escapes excluded
    std::int32_t TextEnde = 0;
  };

  // False at the end of the pattern; otherwise the next token, and `position` moves
  // past it. In whole-year mode a run of "y" of any length is one field.
  static bool Naechster(std::u16string_view muster, std::int32_t& position, bool ganzesJahr, Token& token) noexcept;
  // One of "d", "M", "y", "H", "h", "m", "s", "t".
  static constexpr bool IstFeld(char16_t c) {
    return c == u'd' || c == u'M' || c == u'y' || c == u'H' || c == u'h' || c == u'm' || c == u's' || c == u't';
  }
  // The longest run that forms one field: 4 for "M" and "d", 5 for "y", else 2.
  static constexpr std::int32_t MaxLauf(char16_t c) { return c == u'M' || c == u'd' ? 4 : c == u'y' ? 5 : 2; }
};

class Kalenderformat;

class Datumsleser {
 public:
  enum class Fehler : std::uint8_t { Keiner = 0, Unlesbar = 1, Ausserhalb = 2, Gesperrt = 3 };
  struct Ergebnis {
    std::optional<DateTime> Datum;  // none for an empty text, or when Fehler is set
    Datumsleser::Fehler Fehler = Fehler::Keiner;
    // The default text of the failure in the current language ("" without one):
    // "Das Datum ist nicht lesbar.", "Das Datum liegt ausserhalb des erlaubten
    // Bereichs.", "Dieses Datum ist nicht wählbar.".
    std::u16string Meldung() const;
  };
  static constexpr std::size_t HoechsteLaenge = 256;

  // Reads a typed date by the pattern's order of day, month and year (fields the pattern
  // lacks follow in that order): numbers and month names of the format (full or short,
  // ignoring case and a trailing dot) separated by anything else; weekday names are
  // passed over. A year of one or two digits goes through ZweistelligesJahr, a missing
  // year is today's; a single run of six or eight digits is cut two, two and the rest.
  // None when the text is not such a date (or longer than 256 characters).
  static std::optional<DateTime> Lies(std::u16string_view text, const Kalenderformat& format,
                                      std::u16string_view muster, const DateTime& heute);
  // Lies, then the range and the blocked days; an empty text is no date and no failure.
  static Ergebnis Pruefe(std::u16string_view text, const Kalenderformat& format, std::u16string_view muster,
                         const DateTime& heute, std::optional<DateTime> minimum, std::optional<DateTime> maximum,
                         const std::function<bool(const DateTime&)>& gesperrt);

  // The full year of a typed year of at most two digits (0..99): the year in the window
  // from 80 years before today to 20 years after, decided to the day.
  static std::int32_t ZweistelligesJahr(std::int32_t zweistellig, std::int32_t tag, std::int32_t monat,
                                        const DateTime& heute) noexcept;
};

}  // namespace ostrel::ui
