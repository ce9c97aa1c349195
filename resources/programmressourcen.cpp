/*
 * Maps the font and hyphenation enumerations to resource names by their position in one array, and
 * fetches the embedded bytes for a name. The order of Alle must therefore follow both
 * enumerations, fonts first, then languages.
 */
#include "resources/programmressourcen.h"

#include <string>

#include "base/fehler.h"
#include "base/ressourcen.h"

namespace ostrel::resources {

namespace {

// The names resources/CMakeLists.txt registers; the tests look each one up.
constexpr std::array<std::string_view, 7> Alle = {
    "Ostrel.Ressourcen.texgyreheros-regular.otf",
    "Ostrel.Ressourcen.texgyretermes-regular.otf",
    "Ostrel.Ressourcen.texgyrecursor-regular.otf",
    "Ostrel.Ressourcen.hyph_de_DE.dic",
    "Ostrel.Ressourcen.hyph_en_US.dic",
    "Ostrel.Ressourcen.hyph_fr.dic",
    Programmressourcen::ProgrammsymbolName,
};
// Equals the number of fonts in front; another font shifts it and the counts passed by Name.
constexpr std::size_t ErsteTrennung = 3;

template <class E>
std::string_view Eintrag(E wert, std::size_t anfang, std::size_t anzahl, const char* parameter) {
  // A negative value becomes a huge index here, so the single comparison below rejects it as well.
  // Fr is 2 and lands on 3 + 2 = 5, the French patterns.
  const auto i = static_cast<std::size_t>(wert);
  if (i >= anzahl)
    throw BereichsFehler(parameter, std::to_string(static_cast<int>(wert)),
                         "Den Wert " + std::to_string(static_cast<int>(wert)) + " gibt es nicht. (Parameter „" +
                             parameter + "“)");
  return Alle[anfang + i];
}

}  // namespace

std::string_view Programmressourcen::Name(Schrift schrift) { return Eintrag(schrift, 0, 3, "schrift"); }

std::string_view Programmressourcen::Name(Trennsprache sprache) {
  return Eintrag(sprache, ErsteTrennung, 3, "sprache");
}

std::span<const std::string_view> Programmressourcen::Namen() noexcept { return Alle; }

std::span<const std::byte> Programmressourcen::Lies(std::string_view name) {
  const auto bytes = Ressourcen::Finde(name);
  if (!bytes) throw UngueltigeOperation("Die Ressource „" + std::string(name) + "“ fehlt im Programm.");
  return *bytes;
}

}  // namespace ostrel::resources
