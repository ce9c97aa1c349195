#include "update/fassungsnummer.h"

#include <sys/utsname.h>

#include <array>
#include <cstdint>

#include "base/ascii.h"
#include "base/fehler.h"
#include "update/muster_intern.h"

namespace ostrel::update {

namespace {

// The four groups of a text that matched Muster, when each is ASCII digits only; a
// group of other decimal digits passes the pattern and fails here.
std::optional<std::array<std::int32_t, 4>> Gruppen(std::string_view text) {
  std::array<std::int32_t, 4> g{};
  std::size_t i = 0;
  for (int n = 0; n < 4; ++n) {
    if (n > 0) {
      if (i >= text.size() || text[i] != '.') return std::nullopt;
      ++i;
    }
    std::size_t anfang = i;
    std::int64_t wert = 0;
    while (i < text.size() && IstAsciiZiffer(text[i]) && i - anfang < 9) {
      wert = wert * 10 + (text[i] - '0');
      ++i;
    }
    if (i == anfang) return std::nullopt;
    g[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(wert);  // nine digits always fit
  }
  if (i != text.size()) return std::nullopt;
  return g;
}

}  // namespace

bool Fassungsnummer::Gueltig(std::string_view text) { return Muster().Passt(text) && Gruppen(text).has_value(); }

int Fassungsnummer::Vergleiche(std::string_view a, std::string_view b) {
  auto ga = Gueltig(a) ? Gruppen(a) : std::nullopt;
  auto gb = Gueltig(b) ? Gruppen(b) : std::nullopt;
  if (!ga) throw ArgumentFehler("„" + std::string(a) + "“ ist keine Fassungsnummer.", "a");
  if (!gb) throw ArgumentFehler("„" + std::string(b) + "“ ist keine Fassungsnummer.", "b");
  for (std::size_t i = 0; i < 4; ++i) {
    if ((*ga)[i] != (*gb)[i]) return (*ga)[i] < (*gb)[i] ? -1 : 1;
  }
  return 0;
}

const Fassungsnummer::Vergleicher& Fassungsnummer::get_Vergleicher() {
  static const Vergleicher vergleicher;
  return vergleicher;
}

bool Rid::IstBekannt(std::string_view rid) {
  for (auto b : Bekannte) {
    if (b == rid) return true;
  }
  return false;
}

std::string Rid::FuerMaschine(std::string_view maschine) {
  // Linux names 64-bit Arm "aarch64" (and "arm64" on some kernels); "armv8*" is an
  // Arm64 machine running a 32-bit personality.
  const bool arm64 = maschine == "aarch64" || maschine == "arm64" || maschine.starts_with("armv8") ||
                     maschine == "aarch64_be";
  return arm64 ? "osx-arm64" : "osx-x64";
}

const std::string& Rid::get_Eigene() {
  static const std::string eigene = [] {
    utsname u{};
    return FuerMaschine(uname(&u) == 0 ? std::string_view(u.machine) : std::string_view());
  }();
  return eigene;
}

}  // namespace ostrel::update
