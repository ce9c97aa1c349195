#include "setup/zustand.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/fehler.h"

namespace ostrel::setup {

namespace {

// All files below the folder, hidden ones included; links are not followed. Any I/O or
// access error gives 0, as a size that cannot be read.
std::int64_t Groesse(const std::filesystem::path& ordner) {
  namespace fs = std::filesystem;
  std::error_code f;
  std::int64_t summe = 0;
  fs::recursive_directory_iterator it(ordner, fs::directory_options::none, f), ende;
  for (; !f && it != ende; it.increment(f)) {
    const auto st = it->symlink_status(f);
    if (f) return 0;
    if (!fs::is_regular_file(st)) continue;
    const auto n = it->file_size(f);
    if (f) return 0;
    summe += static_cast<std::int64_t>(n);
  }
  return f ? 0 : summe;
}

}  // namespace

Zustand Zustand::Lies(const Installationsort& ort, update::Paketpruefung pruefung) {
  auto ablage = ort.Ablage(std::move(pruefung));
  Zustand z;
  std::optional<update::Stand> stand;
  try {
    stand = ablage->LiesStand();
  } catch (const EAFehler&) {
    // A state that cannot be read shows nothing as installed; the store has kept the
    // damaged file aside.
  }
  if (stand && stand->Aktiv) {
    const auto installiert = ablage->Installiert();
    if (std::find(installiert->begin(), installiert->end(), *stand->Aktiv) != installiert->end()) z.Aktiv = stand->Aktiv;
  }
  if (z.Aktiv) z.Bytes = Groesse(std::filesystem::path(ort.get_Ort()) / "fassungen" / *z.Aktiv);
  z.Auswahl = ablage->LiesTeilauswahl();
  return z;
}

}  // namespace ostrel::setup
