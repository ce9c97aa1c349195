#pragma once
// The version store: the installed versions of one product side by side under one
// root, with the state files "stand.json" and "teilauswahl.json".
//
//   stand.json, teilauswahl.json      store state (written through "<name>.neu")
//   fassungen/<V>/                    an installed version (it holds the main program)
//   fassungen/<V>/.ostrel-manifest.json   the version's whole manifest
//   fassungen/<V>.teil/flach/         staging of a new version
//   fassungen/<V>.ergaenzen/0, 1, …   staging of supplemented files
//   <program>.alt-<8 hex>             a locked program moved aside while replaced
//
// The store is not synchronised: it is changed only while the caller holds the
// product's single-instance lock (update/einzig.h).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/aufgabe.h"
#include "base/druckform.h"
#include "base/liste.h"
#include "base/resultat.h"
#include "base/sicher_schreiben.h"
#include "update/auftrag.h"
#include "update/modell.h"
#include "update/paketpruefung.h"
#include "update/teilauswahl.h"

namespace ostrel::update {

// Fetches the content-addressed file of a SHA-256 into a target file; true when the
// file was written completely.
using Holen = std::function<Aufgabe<bool>(std::string sha256, std::string ziel, std::stop_token abbruch)>;

struct AblageVorgaben {
  std::string Ort;
  std::string Rid;
  std::string Hauptprogramm;
  Paketpruefung Pruefung;
  std::optional<std::vector<std::string>> Pflicht;
  std::optional<std::vector<std::string>> Programme;
  bool GanzerOrdner = true;
  std::vector<std::string> FesteOrte;
  std::optional<std::string> Starter;
  std::int32_t Hoechstens = 3;

  // The check is a function and has no equality; two settings are equal when their
  // values are and both have a check or both lack one.
  bool operator==(const AblageVorgaben& o) const {
    return Ort == o.Ort && Rid == o.Rid && Hauptprogramm == o.Hauptprogramm &&
           static_cast<bool>(Pruefung) == static_cast<bool>(o.Pruefung) && Pflicht == o.Pflicht &&
           Programme == o.Programme && GanzerOrdner == o.GanzerOrdner && FesteOrte == o.FesteOrte &&
           Starter == o.Starter && Hoechstens == o.Hoechstens;
  }
  std::string ToString() const;
};

// Where installed copies of a content may lie: by SHA-256, the candidate paths with the
// length their manifest gives, in the order they are tried.
struct Fundort {
  std::string Pfad;
  std::int64_t Groesse = 0;
};
using Fundorte = std::unordered_map<std::string, std::vector<Fundort>>;

// An installed version's folder and the file list its manifest gives for the platform.
struct InstallierteDateien {
  std::string Ordner;
  Liste<ManifestDatei> Dateien;
};

// What the package check of a version found: the manifest and the platform's file list.
struct ManifestPruefung {
  Fassungsmanifest Manifest;
  Liste<ManifestDatei> Dateien;
};

// Folder moves into the store are the only thing retried.
constexpr int VerschiebeVersuche = 60;
constexpr std::chrono::milliseconds VerschiebePause{1000};

class Ablage {
 public:
  explicit Ablage(AblageVorgaben vorgaben);

  const AblageVorgaben& Vorgaben() const { return vorgaben_; }
  const std::string& Wurzel() const { return wurzel_; }
  std::string get_Fassungen() const;
  std::string get_StandDatei() const;
  std::string get_TeilauswahlDatei() const;
  std::vector<std::string> get_Pflicht() const;
  // A program's file name on the store's platform (".exe" on "win-…").
  std::string Datei(std::string_view name) const;
  std::string FassungsOrdner(std::string_view fassung) const;

  // ----- State files -----
  // A missing "stand.json" is the empty state. A damaged one is not silently turned
  // into the empty state (that would lose the previous and locked versions once the
  // empty state is written back): it is kept aside as "stand.json.defekt-<8 hex>" and
  // an EAFehler names it.
  Stand LiesStand() const;
  void SchreibeStand(const Stand& s) const;
  Teilauswahl LiesTeilauswahl() const;
  void SchreibeTeilauswahl(const Teilauswahl& t) const;

  // ----- Versions and files -----
  Liste<std::string> Installiert() const;
  std::map<std::string, std::string> LokaleDateien() const;
  Aufgabe<std::string> ShaAsync(std::string pfad, std::stop_token abbruch) const;
  Aufgabe<bool> GleichAsync(std::string pfad, ManifestDatei eintrag, std::stop_token abbruch) const;
  // True when the installed file is missing or differs from `d`; an I/O error counts as
  // damage.
  static Aufgabe<bool> BeschaedigtAsync(std::string pfad, const ManifestDatei& d, std::stop_token abbruch);
  // Copies an installed file `von` to `nach` and checks the copy against `eintrag` in
  // one pass over its bytes: true when the copy holds the entry's content; absent, with
  // nothing written, when no regular file of the entry's length is at `von`; false for
  // an I/O error or a mismatch (`nach` may then hold anything and is the caller's to
  // overwrite).
  Aufgabe<std::optional<bool>> UebernimmAsync(std::string von, std::string nach, ManifestDatei eintrag,
                                              std::stop_token abbruch) const;
  bool TryKopiere(const std::string& von, const std::string& nach) const;
  // Puts a copy of `von` in place of the program `nach` through the fresh temporary
  // "<nach>.neu", renamed over it; a target that cannot be replaced is moved aside as
  // "<nach>.alt-<8 hex>". The result is executable.
  void Ersetze(const std::string& von, const std::string& nach) const;
  // The same for a temporary the caller has written beside `nach`.
  void SetzeEin(FrischeDatei& neu, const std::string& nach) const;
  void Ausfuehrbar(const std::string& pfad) const;
  void Weg(const std::string& pfad) const;
  void TryWeg(const std::string& pfad) const;
  void ResteWeg() const;
  Aufgabe<void> VerschiebeAsync(std::string von, std::string nach, int versuche, std::chrono::milliseconds pause,
                                std::stop_token abbruch) const;

  // ----- Installing and supplementing -----
  // The manifest and file list, or the German text of the first rule the package breaks.
  Aufgabe<Resultat<ManifestPruefung>> PruefeManifestAsync(std::string paket, FassungsAuftrag a,
                                                std::stop_token abbruch) const;
  Aufgabe<std::optional<std::string>> AufnehmenEinzelnAsync(std::string paket, FassungsAuftrag a,
                                                            Holen holen, std::stop_token abbruch,
                                                            IFortschritt<std::int64_t>* fortschritt = nullptr) const;
  Aufgabe<std::optional<std::string>> ErgaenzenAsync(std::string paket, FassungsAuftrag a, Holen holen,
                                                     IFortschritt<std::int64_t>* fortschritt,
                                                     std::stop_token abbruch) const;

  // ----- Checking, excluding, activating, cleaning up -----
  Aufgabe<std::optional<Liste<ManifestDatei>>> PruefenAsync(std::string fassung,
                                                             std::stop_token abbruch) const;
  void Ausschliessen(const std::string& fassung) const;
  void EntferneAusgeschlossene(const std::string& ordner, const Teilauswahl& t) const;
  void Aktivieren(const std::string& fassung) const;
  void Aufraeumen(const Stand& s) const;

  // Files handled at once by installing, supplementing and checking. The order of the
  // results stays that of the manifest.
  static std::size_t Gleichzeitig();

 private:
  std::optional<Fassungsmanifest> LiesInstalliertesManifest(const std::string& fassung) const;
  // Removes (TryWeg) the files, or with `ordnerStattDateien` the folders, directly in
  // `ordner` whose name `passt`; an unreadable folder removes nothing.
  void WegWo(const std::string& ordner, bool ordnerStattDateien, bool (*passt)(std::string_view name)) const;
  // The file names (through Datei) of the main program, the starter when `mitStarter`
  // and it is set, the required and the further programs.
  std::vector<std::string> Programmdateien(bool mitStarter) const;
  // The folder and the platform's file list of every installed version that has a
  // readable manifest, oldest version first. `bekannt` (optional) is the manifest just
  // written for the installed version `bekannteFassung`, taken instead of reading the
  // file back.
  std::vector<InstallierteDateien> InstallierteListen(const std::string& bekannteFassung = {},
                                                      const Fassungsmanifest* bekannt = nullptr) const;
  // For each hash of `gesucht`, every installed place listed with it, in the order
  // LokaleDateien looks at them, without touching the files: the first place that turns
  // out to hold a file of the right length is LokaleDateien's answer. Its length is
  // proven by the copy that opens it, so a large update costs no extra look-up per file.
  static Fundorte LokaleFundorte(const std::vector<ManifestDatei>& gesucht,
                                 const std::vector<InstallierteDateien>& installiert);
  // The entries of `dateien` that `t` does not exclude and whose file in `ordner` is
  // missing or differs, in list order.
  Aufgabe<Liste<ManifestDatei>> PruefeDateienAsync(std::string ordner, Liste<ManifestDatei> dateien, Teilauswahl t,
                                                   std::stop_token abbruch) const;
  void EntferneVersion(const std::string& ordner) const;

  AblageVorgaben vorgaben_;
  std::string wurzel_;
};

// Reads the manifest out of a signed package: the manifest, or the German text of why not.
struct Fassungsbau {
  static constexpr std::int64_t HoechstensManifest = 64LL * 1024 * 1024;
  static Resultat<Fassungsmanifest> LiesManifest(const std::string& paket);
};

}  // namespace ostrel::update
