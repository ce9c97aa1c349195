#pragma once
// The partial selection "teilauswahl.json": relative paths inside a version that the
// user chose to leave out. An entry excludes itself and everything below it.

#include <optional>
#include <string>
#include <string_view>

#include "base/druckform.h"
#include "base/liste.h"

namespace ostrel::update {

struct Teilauswahl {
  // Most entries a selection may hold after reading.
  static constexpr std::size_t HoechstensEintraege = 512;

  Liste<std::string> Ohne;

  bool operator==(const Teilauswahl&) const = default;
  std::string ToString() const { return Druckform("Teilauswahl").Feld("Ohne", Ohne).Fertig(); }

  // The empty selection, one shared instance.
  static const Teilauswahl& get_Leer();

  // The selection, or absent with the German message of the first fault in `fehler`.
  static std::optional<Teilauswahl> Lies(std::optional<std::string_view> text, std::optional<std::string>& fehler);

  // True when the path equals an entry or lies below one, ignoring case.
  bool Ausgeschlossen(std::string_view pfad) const;

  // Compact {"ohne":[…]}, entries in ordinal order.
  std::string ZuJson() const;
};

}  // namespace ostrel::update
