#pragma once
// Colour schemes and kinds of project files that a plugin adds.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/liste.h"
#include "extensions/listen.h"

namespace ostrel::extensions {

struct FarbschemaBeitrag {
  std::string Id;
  std::string Titel;
  bool Dunkel = false;
  Tabelle<std::string, std::string> Farben = LeereTabelle<std::string, std::string>();

  bool operator==(const FarbschemaBeitrag&) const = default;
  std::string ToString() const;
};

struct ProjektdateiBeitrag {
  std::string Titel;
  Liste<std::string> Endungen = LeereListe<std::string>();

  bool operator==(const ProjektdateiBeitrag&) const = default;
  std::string ToString() const;
};

struct FarbschemaGrenzen {
  static constexpr std::array<std::string_view, 12> Namen = {
      "text", "textSekundaer", "textAus", "hintergrund", "flaeche", "leiste",
      "rand", "akzent", "textAufAkzent", "fehler", "warnung", "erfolg"};

  static bool IstName(std::string_view name);
  // "#RRGGBB" or "#AARRGGBB", hexadecimal digits of either case.
  static bool IstFarbe(std::optional<std::string_view> text);
};

}  // namespace ostrel::extensions
