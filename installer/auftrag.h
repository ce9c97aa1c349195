#pragma once
// The order a run carries out, parsed once from the command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/druckform.h"
#include "base/liste.h"

namespace ostrel::installer {

// The run kind; the values are fixed (0 to 6).
enum class Art : std::uint8_t {
  Fenster = 0,
  Aendern = 1,
  StillInstallieren = 2,
  StillAktualisieren = 3,
  StillReparieren = 4,
  StillEntfernen = 5,
  Falsch = 6,
};
std::string_view NameVon(Art art);

// The lists compare by identity, like every list of a record.
struct Auftrag {
  installer::Art Art = Art::Falsch;
  Liste<std::string> Arbeitslasten = MacheListe<std::string>();
  Liste<std::string> Plugins = MacheListe<std::string>();
  bool Desktop = false;
  std::optional<std::string> Quelle;

  // The one invalid order: every fault of the command line yields this same object, so
  // two invalid orders are equal.
  static const Auftrag& Ungueltig();

  bool operator==(const Auftrag&) const = default;
  std::string ToString() const;
};

}  // namespace ostrel::installer
