#pragma once
// The program's own embedded files besides the starter and the root certificate: the
// fonts TeX Gyre Heros, Termes and Cursor (regular, OpenType, under the GUST Font
// License), the hyphenation patterns for German, US English and French (the hyphen
// library's .dic files), and the program icon (ICNS, 16 to 1024 pixels). An executable
// carries them by linking ostrel_resources; the build takes the fonts and patterns from
// the installed Debian packages (fonts-texgyre, hyphen-de, hyphen-en-us, hyphen-fr) and
// draws the icon from resources/programmsymbol.pfade.
//
// Nothing in the installer reads the fonts or the patterns: they travel with the program
// as files, unused. The bytes live in the executable's read-only data for the whole
// process.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace ostrel::resources {

enum class Schrift { Heros, Termes, Cursor };
enum class Trennsprache { De, EnUs, Fr };

class Programmressourcen {
 public:
  Programmressourcen() = delete;

  static constexpr std::string_view ProgrammsymbolName = "Ostrel.Ressourcen.ostrel.icns";
  // BereichsFehler for a value outside the enumeration.
  static std::string_view Name(Schrift schrift);
  static std::string_view Name(Trennsprache sprache);
  // Every name above, fonts, patterns and icon, in that order.
  static std::span<const std::string_view> Namen() noexcept;

  // The bytes of one resource. UngueltigeOperation „Die Ressource „<name>“ fehlt im
  // Programm.“ when the executable does not carry it (it was linked without this library).
  static std::span<const std::byte> Lies(std::string_view name);
  static std::span<const std::byte> Lies(Schrift schrift) { return Lies(Name(schrift)); }
  static std::span<const std::byte> Lies(Trennsprache sprache) { return Lies(Name(sprache)); }
  static std::span<const std::byte> Programmsymbol() { return Lies(ProgrammsymbolName); }
};

}  // namespace ostrel::resources
