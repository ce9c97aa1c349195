/*
 * Serves updates from a local folder with blocking file access. Ziel reads the newest version from
 * "ziel.json" and then that version's order for the platform; Holen copies a single file out of
 * the folder. File errors become result values here, so a caller sees them as "not answered" or
 * false.
 */
#include "base/fehler.h"
#include "base/dateien.h"
#include "update/quellen.h"

namespace ostrel::update {

namespace {
// The two documents of a folder source are small; a larger file is not a document.
constexpr std::size_t HoechstensDokument = 1024 * 1024;
}  // namespace

ZielAntwort OrdnerQuelle::Ziel(const std::string& rid, const std::stop_token& abbruch) {
  try {
    const std::string ziel = Verbinde(ordner_, "ziel.json");
    // An existing folder without "ziel.json" has answered that it offers nothing; a missing folder
    // counts as unreachable.
    if (!IstDatei(ziel)) return {std::nullopt, IstOrdner(ordner_)};
    WirfWennAbgebrochen(abbruch);
    const auto fassung = Quellaufbau::LiesZiel(LiesTextDatei(ziel, HoechstensDokument));
    if (!fassung) return {std::nullopt, true};
    const std::string angaben = Verbinde(ordner_, Quellaufbau::Angaben(*fassung, rid));
    if (!IstDatei(angaben)) return {std::nullopt, true};
    WirfWennAbgebrochen(abbruch);
    return {Quellaufbau::LiesAuftrag(*fassung, LiesTextDatei(angaben, HoechstensDokument)), true};
  } catch (const EAFehler&) {
    // A read error means not answered, whereas a document that was read but is malformed counts as
    // answered without an order.
    return {std::nullopt, false};
  }
}

bool OrdnerQuelle::Holen(const std::string& relativ, const std::string& ziel, const std::stop_token& abbruch,
                         std::optional<std::int64_t> hoechstens) {
  // Checked before the path is joined to the folder, so "../x" is refused without touching the
  // disk.
  if (!Quellaufbau::Relativ(relativ)) return false;
  const std::string quelle = Verbinde(ordner_, relativ);
  if (!IstDatei(quelle)) return false;
  try {
    KopiereDatei(quelle, ziel, true, abbruch, hoechstens);
    return true;
  } catch (const EAFehler&) {
    return false;
  }
}

}  // namespace ostrel::update
