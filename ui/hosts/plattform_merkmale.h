#pragma once
// What a theme is chosen for: the system colours a host reports for high contrast, and
// the platform facts that the host choice reads at start-up.

#include <cstdint>
#include <optional>
#include <string>

#include "graphics/geometrie.h"

namespace ostrel::ui {

struct Systemfarben {
  graphics::Color Fenster;
  graphics::Color FensterText;
  graphics::Color Hervorhebung;
  graphics::Color HervorhebungText;
  graphics::Color Schaltflaeche;
  graphics::Color SchaltflaecheText;
  graphics::Color Verweis;
  graphics::Color TextAus;

  // Luminance of the window background below 128.
  bool get_IstDunkel() const noexcept;

  // IstDunkel follows from Fenster and takes no part in equality or the hash.
  friend bool operator==(const Systemfarben&, const Systemfarben&) noexcept = default;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

enum class Plattformart : std::uint8_t {
  Unbekannt = 0,
  Windows = 1,
  MacOS = 2,
  Linux = 3,
  Android = 5,
  IOS = 6,
  Browser = 7,
};

struct PlattformMerkmale {
  std::optional<std::string> Arbeitsumgebung;
  std::optional<std::string> Themenwunsch;
  Plattformart Plattform = Plattformart::MacOS;

  // Read from the environment at every call. The toolkit runs as on macOS wherever it
  // is built, so the platform is always MacOS; the two texts are recorded, not used.
  static PlattformMerkmale get_Aktuell();

  friend bool operator==(const PlattformMerkmale&, const PlattformMerkmale&) = default;
  std::string ToString() const;
};

}  // namespace ostrel::ui
