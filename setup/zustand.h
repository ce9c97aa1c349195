#pragma once
// The installed state of the product, with which the installer decides between a first
// installation and a change and shows the installed size.

#include <cstdint>
#include <optional>
#include <string>

#include "base/druckform.h"
#include "setup/installationsort.h"
#include "update/modell.h"
#include "update/teilauswahl.h"

namespace ostrel::setup {

struct Zustand {
  std::optional<std::string> Aktiv;  // the active version, only when it is installed
  update::Teilauswahl Auswahl;       // the stored partial selection
  std::int64_t Bytes = 0;            // files of the active version's folder

  // Never fails for a missing or damaged store: that reads as nothing installed.
  static Zustand Lies(const Installationsort& ort, update::Paketpruefung pruefung);

  bool operator==(const Zustand&) const = default;
  std::string ToString() const {
    return Druckform("Zustand").Feld("Aktiv", Aktiv).Feld("Auswahl", Auswahl).Feld("Bytes", Bytes).Fertig();
  }
};

}  // namespace ostrel::setup
