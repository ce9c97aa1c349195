/*
 * Derives the paths, the store settings and the lock name of one installation from Basis and Rid.
 * No path is stored: the getters join it anew at each call, so a changed Basis moves the store,
 * the starter, the installer and the logs together. Ablage builds on get_Ort and Sperren on
 * SperrName, and both hand the object they make to the caller.
 */
#include "setup/installationsort.h"

#include <filesystem>

#include "base/benutzerordner.h"
#include "base/liste.h"
#include "base/text.h"
#include "base/dateien.h"
#include "base/sha256.h"
#include "update/fassungsnummer.h"

namespace ostrel::setup {

namespace {

// Parts after the first must be relative: operator/= with an absolute part drops everything joined
// before it.
std::string Pfad(std::initializer_list<std::string_view> teile) {
  std::filesystem::path p;
  for (auto t : teile) p /= std::filesystem::path(std::string(t));
  return p.string();
}

// The ordinal, case-sensitive "win-" test: "Win-x64" or a three-letter identifier get
// no extension.
std::string MitEndung(std::string pfad, const std::string& rid) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (rid.rfind("win-", 0) == 0) pfad += ".exe";
  return pfad;
}

const std::vector<std::string>& PflichtProgramme() {
  static const std::vector<std::string> pflicht = {"Ostrel.Studio.App", "host/Ostrel.Studio.Host"};
  return pflicht;
}

}  // namespace

Installationsort Installationsort::Eigener() {
  return {OstrelBasisordner(), update::Rid::get_Eigene()};
}

std::string Installationsort::get_Ort() const { return Pfad({Basis, "produkte", "studio"}); }
std::string Installationsort::get_StarterPfad() const { return MitEndung(Pfad({Basis, "ostrel"}), Rid); }
std::string Installationsort::get_InstallerPfad() const {
  return MitEndung(Pfad({Basis, "installer", "ostrel-studio-installer"}), Rid);
}
std::string Installationsort::get_Protokoll() const { return Pfad({Basis, "protokoll", "installer.log"}); }
std::string Installationsort::get_StarterProtokoll() const { return Pfad({Basis, "protokoll", "starter.log"}); }

std::unique_ptr<update::Ablage> Installationsort::Ablage(update::Paketpruefung pruefung) const {
  update::AblageVorgaben v;
  v.Ort = get_Ort();
  v.Rid = Rid;
  v.Hauptprogramm = "Ostrel.Studio.App";
  v.Pruefung = std::move(pruefung);
  v.Pflicht = PflichtProgramme();
  v.GanzerOrdner = true;
  v.Hoechstens = 3;
  return std::make_unique<update::Ablage>(std::move(v));
}

std::string Installationsort::SperrName() const {
  const std::string voll = VollerPfad(Basis);
  // The steps and their order are part of the lock's name. Hashing before upper-casing, or another
  // cut than 12 digits, would give a name the starter does not compute, and the two programs would
  // stop excluding each other.
  const std::string hash = Sha256Text(GrossInvariant(voll));
  return "Ostrel.Starter.studio." + hash.substr(0, 12);
}

std::unique_ptr<update::Einzig> Installationsort::Sperren() const { return update::Einzig::Versuche(SperrName()); }

std::string Installationsort::ToString() const {
  return Druckform("Installationsort")
      .Feld("Basis", Basis)
      .Feld("Rid", Rid)
      .Feld("Ort", get_Ort())
      .Feld("StarterPfad", get_StarterPfad())
      .Feld("InstallerPfad", get_InstallerPfad())
      .Feld("Protokoll", get_Protokoll())
      .Fertig();
}

}  // namespace ostrel::setup
