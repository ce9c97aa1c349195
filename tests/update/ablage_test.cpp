// The version store: state files, installed versions, installing, supplementing,
// checking, excluding, activating and cleaning up.

#include "update/ablage.h"

#include <gtest/gtest.h>

#include <type_traits>

#include <atomic>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "base/fehler.h"
#include "tests/update/fassung_bau.h"
#include "tests/update/vorgaben.h"
#include "update/quellen.h"
#include "update/stand.h"

namespace ostrel::update {
namespace {

using namespace test;


// Runs the version store against real temporary folders: a package is built into a folder source,
// installed or supplemented from it, and judged by the returned text, the files on disk and the
// number of fetches. Installing and supplementing return nullopt on success and a message on
// refusal, while cancellation is thrown as Abgebrochen. The fetcher counts into geholt, so tests
// reset it after their setup, and a count of zero then shows that the bytes came from files
// already installed. The temporary folder has to stay the first member, because the source and the
// store take their paths from it while being initialised.
struct Umgebung {
  TempOrdner t;
  std::string quelle = t / "quelle";
  Ablage ablage{ProduktVorgaben(t / "ablage")};
  OrdnerQuelle q{quelle};
  // Atomic because the fetches of one run may overlap on several threads.
  std::atomic<int> geholt{0};
  // A stop request cannot be taken back: once a test has requested it, later calls through this
  // Umgebung get a token that is already stopped.
  std::stop_source stopp;

  // The count goes up before the fetch is tried, so a failed fetch counts as well. The callable
  // holds this and must not outlive the Umgebung; the helpers below keep to that by waiting for
  // the end of the run.
  Holen Holer() {
    return [this](std::string sha, std::string ziel, std::stop_token ab) -> Aufgabe<bool> {
      ++geholt;
      return q.HolenAsync("dateien/" + sha, std::move(ziel), ab);
    };
  }
  std::optional<std::string> Aufnehmen(const TestFassung& f) {
    return WarteAuf(ablage.AufnehmenEinzelnAsync(f.paket, f.auftrag, Holer(), stopp.get_token()));
  }
  std::optional<std::string> Ergaenzen(const TestFassung& f) {
    return WarteAuf(ablage.ErgaenzenAsync(f.paket, f.auftrag, Holer(), nullptr, stopp.get_token()));
  }
  // The result has two levels. No value means that the version could not be checked, for instance
  // without a manifest; an empty list means that it was checked and no file deviates.
  std::optional<Liste<ManifestDatei>> Pruefen(const std::string& v) {
    return WarteAuf(ablage.PruefenAsync(v, stopp.get_token()));
  }
};

TEST(Ablage, InstallsAVersionThroughTheStagingFolder) {
  Umgebung u;
  const auto f = BaueFassung(u.quelle, "1.0.0.1", Dateien(20, "a"));
  EXPECT_EQ(u.Aufnehmen(f), std::nullopt);
  EXPECT_EQ(*u.ablage.Installiert(), std::vector<std::string>{"1.0.0.1"});
  const auto p = u.Pruefen("1.0.0.1");
  ASSERT_TRUE(p);
  EXPECT_TRUE((*p)->empty());
  EXPECT_FALSE(Da(u.ablage.FassungsOrdner("1.0.0.1") + ".teil"));
  struct stat st {};
  ASSERT_EQ(::stat((u.ablage.FassungsOrdner("1.0.0.1") + "/Ostrel.Studio.App").c_str(), &st), 0);
  // The owner must be able to read, write and execute the main program. The mask leaves the bits
  // for group and others open.
  EXPECT_EQ(st.st_mode & 0700, 0700u);
  // The manifest is kept inside the version folder. Pruefen gets nothing but a version number, so
  // it depends on this file.
  EXPECT_TRUE(Da(u.ablage.FassungsOrdner("1.0.0.1") + "/.ostrel-manifest.json"));
}

TEST(Ablage, NewVersionWithUnchangedFilesFetchesNothing) {
  Umgebung u;
  auto dateien = Dateien(20, "a");
  ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.1", dateien)), std::nullopt);
  u.geholt = 0;
  EXPECT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.2", dateien)), std::nullopt);
  // The source holds these 20 files too, so the installed result would look the same after
  // fetching. The counter alone shows that they were taken from 1.0.0.1.
  EXPECT_EQ(u.geholt, 0);
}

TEST(Ablage, CopiedFileThatFailsItsCheckIsFetchedInstead) {
  // Install and supplement both fall back to the source, so a changed installed file
  // never ends an update.
  Umgebung u;
  auto dateien = Dateien(5, "a");
  ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.1", dateien)), std::nullopt);
  const std::string beschaedigt = u.ablage.FassungsOrdner("1.0.0.1") + "/" + dateien[3].pfad;
  std::string inhalt = Lies(beschaedigt);
  // One flipped bit leaves the length as it was. The file therefore still counts as a local place
  // for its hash, and the change shows up only when the copy is hashed. With another length it
  // would be passed over before any copying.
  inhalt[0] ^= 1;
  Schreibe(beschaedigt, inhalt);
  u.geholt = 0;
  EXPECT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.2", dateien)), std::nullopt);
  EXPECT_EQ(u.geholt, 1);
  EXPECT_TRUE((*u.Pruefen("1.0.0.2"))->empty());
}

TEST(Ablage, LocalFilesComeFromTheOldestVersionWhoseFileHasTheRightLength) {
  Umgebung u;
  auto dateien = Dateien(6, "a");
  ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.1", dateien)), std::nullopt);
  ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.2", dateien)), std::nullopt);
  const std::string sha = Sha256Text(dateien[3].inhalt);
  const std::string alt = u.ablage.FassungsOrdner("1.0.0.1") + "/" + dateien[3].pfad;
  const std::string neu = u.ablage.FassungsOrdner("1.0.0.2") + "/" + dateien[3].pfad;
  EXPECT_EQ(u.ablage.LokaleDateien().at(sha), alt);
  // The four bytes no longer have the length the manifest gives, so the same hash now leads to the
  // copy in 1.0.0.2. The content is not hashed for this answer, as the next test shows with a file
  // of equal length.
  Schreibe(alt, "kurz");
  EXPECT_EQ(u.ablage.LokaleDateien().at(sha), neu);
  // Installing and supplementing look up only the files they need, with the same answer.
  u.geholt = 0;
  EXPECT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.3", dateien)), std::nullopt);
  EXPECT_EQ(u.geholt, 0);
  std::filesystem::remove(neu);
  EXPECT_EQ(u.Ergaenzen(BaueFassung(u.quelle, "1.0.0.2", dateien)), std::nullopt);
  EXPECT_EQ(u.geholt, 0);
  EXPECT_EQ(Lies(neu), dateien[3].inhalt);
}

TEST(Ablage, OnlyTheFirstPlaceOfTheRightLengthIsCopiedAndAMismatchThereIsFetched) {
  // The oldest version's file has the right length but other bytes: it is the one
  // copied, and its failed check fetches the file instead of trying the newer copy.
  Umgebung u;
  auto dateien = Dateien(4, "a");
  ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.1", dateien)), std::nullopt);
  ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.2", dateien)), std::nullopt);
  const auto pfad = [&](const char* fassung) { return u.ablage.FassungsOrdner(fassung) + "/" + dateien[2].pfad; };
  Schreibe(pfad("1.0.0.1"), std::string(dateien[2].inhalt.size(), '?'));
  u.geholt = 0;
  EXPECT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.3", dateien)), std::nullopt);
  EXPECT_EQ(u.geholt, 1);
  EXPECT_EQ(Lies(pfad("1.0.0.3")), dateien[2].inhalt);
}

TEST(Ablage, FailedFetchLeavesNoTrace) {
  Umgebung u;
  auto dateien = Dateien(6, "a");
  const auto f = BaueFassung(u.quelle, "1.0.0.1", dateien);
  // The source stores files under the hash of their content. Removing this one makes a single
  // fetch fail while package and manifest stay valid.
  std::filesystem::remove(u.quelle + "/dateien/" + Sha256Text(dateien[2].inhalt));
  EXPECT_EQ(u.Aufnehmen(f), "Fassung 1.0.0.1: " + dateien[2].pfad + " liess sich nicht laden.");
  EXPECT_FALSE(Da(u.ablage.FassungsOrdner("1.0.0.1")));
  EXPECT_FALSE(Da(u.ablage.FassungsOrdner("1.0.0.1") + ".teil"));
  // No state file existed before the install, and a failed install must not create one.
  EXPECT_FALSE(Da(u.ablage.get_StandDatei()));
}

TEST(Ablage, WrongContentFromTheSourceIsRefused) {
  Umgebung u;
  auto dateien = Dateien(4, "a");
  const auto f = BaueFassung(u.quelle, "1.0.0.1", dateien);
  // The longer content lies under the name of the expected hash, so the fetch itself succeeds and
  // the refusal has to come from the check that follows it.
  Schreibe(u.quelle + "/dateien/" + Sha256Text(dateien[3].inhalt), dateien[3].inhalt + "x");
  EXPECT_EQ(u.Aufnehmen(f), "Fassung 1.0.0.1: " + dateien[3].pfad + " hat die falsche Prüfsumme – nicht ausgeführt.");
  EXPECT_TRUE(u.ablage.Installiert()->empty());
}

TEST(Ablage, PackageAndManifestChecksReportTheirMessages) {
  struct Fall {
    std::string manifest;  // empty: generated
    std::string fassung;
    std::string erwartet;
  } faelle[] = {
      {"", "1.0.0", "Ungültige Fassung 1.0.0."},
      {ManifestJson("1.0.0.9", Dateien(3, "a")), "1.0.0.1", "Manifest nennt Fassung 1.0.0.9 statt 1.0.0.1."},
      {ManifestJson("1.0.0.1", Dateien(3, "a"), "osx-x64"), "1.0.0.1", "Fassung 1.0.0.1 gibt es nicht für osx-arm64."},
      {ManifestJson("1.0.0.1", {{"Ostrel.Studio.App", "x"}}), "1.0.0.1", "Fassung 1.0.0.1: host/Ostrel.Studio.Host fehlt."},
      {"[]", "1.0.0.1", ""},  // prefix checked below
  };
  for (const auto& f : faelle) {
    Umgebung u;
    // The case that orders 1.0.0 still gets a package built for 1.0.0.1. The bad number is put
    // into the order afterwards, so it is the order that is refused, with an otherwise good
    // package.
    const auto tf = BaueFassung(u.quelle, f.fassung == "1.0.0" ? "1.0.0.1" : f.fassung, Dateien(3, "a"), f.manifest);
    auto a = tf.auftrag;
    a.Fassung = f.fassung;
    const auto r = WarteAuf(u.ablage.AufnehmenEinzelnAsync(tf.paket, a, u.Holer(), u.stopp.get_token()));
    ASSERT_TRUE(r) << f.erwartet;
    if (f.erwartet.empty()) {
      // With 0 as the start, rfind can match at the very beginning only, which makes this a prefix
      // test. What follows the colon is left open.
      EXPECT_EQ(r->rfind("Manifest 1.0.0.1: Manifest ist kein gültiges JSON: ", 0), 0u) << *r;
    } else {
      EXPECT_EQ(*r, f.erwartet);
    }
  }
  Umgebung u;
  auto tf = BaueFassung(u.quelle, "1.0.0.1", Dateien(3, "a"));
  tf.auftrag.Sha256 = std::string(64, '0');
  EXPECT_EQ(u.Aufnehmen(tf), "Manifest 1.0.0.1: Prüfsumme stimmt nicht.");
  Umgebung w;
  auto g = BaueFassung(w.quelle, "1.0.0.1", Dateien(3, "a"));
  test::SchreibeZip(g.paket, {{"anderes.json", "{}"}});
  // The order must carry the hash of the rewritten package. Otherwise the checksum would already
  // be wrong, and the missing manifest.json could not be told apart from the case before.
  g.auftrag.Sha256 = Sha256Text(Lies(g.paket));
  EXPECT_EQ(w.Aufnehmen(g), "Manifest 1.0.0.1: manifest.json fehlt im Paket.");
}

TEST(Ablage, PackageCheckTextIsReported) {
  TempOrdner t;
  auto v = ProduktVorgaben(t / "ablage");
  v.Pruefung = [](const std::string&, const FassungsAuftrag&, const std::string&, const std::string&) {
    return std::optional<std::string>("Signatur ungültig (Test) – nicht ausgeführt.");
  };
  Ablage ablage(v);
  OrdnerQuelle q(t / "quelle");
  const auto f = BaueFassung(t / "quelle", "1.0.0.1", Dateien(3, "a"));
  const auto r = WarteAuf(ablage.AufnehmenEinzelnAsync(
      f.paket, f.auftrag, [&](std::string s, std::string z, std::stop_token ab) { return q.HolenAsync("dateien/" + s, z, ab); },
      {}));
  EXPECT_EQ(r, "Manifest 1.0.0.1: Signatur ungültig (Test) – nicht ausgeführt.");
}

TEST(Ablage, ExcludedEntriesAreNeitherFetchedNorCheckedButProgramsCannotBeExcluded) {
  Umgebung u;
  auto dateien = Dateien(12, "a");
  // Written before the install, because the selection takes part in deciding which files the
  // version gets. The check afterwards has to apply it too, or it would report lib/3 as missing.
  u.ablage.SchreibeTeilauswahl(Teilauswahl{MacheListe<std::string>({"lib/3"})});
  ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.1", dateien)), std::nullopt);
  EXPECT_FALSE(Da(u.ablage.FassungsOrdner("1.0.0.1") + "/lib/3"));
  EXPECT_TRUE((*u.Pruefen("1.0.0.1"))->empty());
  // An entry that names a folder covers the files below it, so host also hits the program
  // host/Ostrel.Studio.Host. A version may not lack that one, and the whole install is refused.
  u.ablage.SchreibeTeilauswahl(Teilauswahl{MacheListe<std::string>({"host"})});
  EXPECT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.2", dateien)),
            "Fassung 1.0.0.2: host/Ostrel.Studio.Host ist in der Teilauswahl ausgeschlossen.");
}

TEST(Ablage, SupplementingFetchesOnlyWhatIsMissingOrDamaged) {
  Umgebung u;
  auto dateien = Dateien(10, "a");
  const auto f = BaueFassung(u.quelle, "1.0.0.1", dateien);
  ASSERT_EQ(u.Aufnehmen(f), std::nullopt);
  const std::string ordner = u.ablage.FassungsOrdner("1.0.0.1");
  std::filesystem::remove(ordner + "/" + dateien[4].pfad);
  std::string inhalt = Lies(ordner + "/" + dateien[5].pfad);
  // The second kind of damage: the length stays the same, so comparing sizes would miss it and the
  // bytes have to be hashed.
  inhalt.back() ^= 1;
  Schreibe(ordner + "/" + dateien[5].pfad, inhalt);
  const auto p = u.Pruefen("1.0.0.1");
  ASSERT_TRUE(p);
  ASSERT_EQ((*p)->size(), 2u);
  EXPECT_EQ((**p)[0].Pfad, dateien[4].pfad);
  u.geholt = 0;
  EXPECT_EQ(u.Ergaenzen(f), std::nullopt);
  // Neither file can be repaired locally: one is gone, the other exists only in its damaged form,
  // and no second version is installed. That makes two fetches.
  EXPECT_EQ(u.geholt, 2);
  EXPECT_TRUE((*u.Pruefen("1.0.0.1"))->empty());
  EXPECT_FALSE(Da(ordner + ".ergaenzen"));
  u.geholt = 0;
  // Supplementing a complete version is allowed and does nothing, so it can be repeated at will.
  EXPECT_EQ(u.Ergaenzen(f), std::nullopt);
  EXPECT_EQ(u.geholt, 0);
  // The package is valid, but supplementing repairs an installed version and does not install one.
  const auto g = BaueFassung(u.quelle, "1.0.0.2", dateien);
  EXPECT_EQ(u.Ergaenzen(g), "Fassung 1.0.0.2 ist nicht installiert.");
}

// The installed files are checked while the package is still being checked; what that
// early check finds must count only once the package has passed, and what it could not
// cover (a manifest that changed, or none to read) is checked against the new one.
TEST(Ablage, SupplementingAnswersFromTheNewManifestWhateverTheEarlyCheckSaw) {
  struct Fall {
    const char* name;
    // Changes the installed version (files and manifest) before the supplement.
    std::function<void(Umgebung&, const std::string& ordner, const std::vector<TestDatei>&)> vorher;
    std::function<std::vector<TestDatei>(std::vector<TestDatei>)> neu;  // the package's files
    bool paketFalsch;  // the order names another SHA-256 than the package has
    std::optional<std::string> erwartet;  // with "{P}" for the first changed file's path
    // Fetches that were started, including one that fails.
    int geholt;
  };
  const auto ohne = [](Umgebung&, const std::string&, const std::vector<TestDatei>&) {};
  const auto gleich = [](std::vector<TestDatei> d) { return d; };
  // Two cases use this and differ only in whether the package passes. The same two missing files
  // lead to no fetch with the refused package and to two with the good one, so the early findings
  // are not acted on too soon.
  const auto entferneZwei = [](Umgebung&, const std::string& ordner, const std::vector<TestDatei>& d) {
    std::filesystem::remove(ordner + "/" + d[3].pfad);
    std::filesystem::remove(ordner + "/" + d[7].pfad);
  };
  const std::vector<Fall> faelle = {
      {"a refused package fetches and stages nothing", entferneZwei, gleich, true,
       "Manifest 1.0.0.1: Prüfsumme stimmt nicht.", 0},
      {"damage found early is repaired", entferneZwei, gleich, false, std::nullopt, 2},
      {"a staging folder left by a crash is cleared first, its stale files never used",
       [](Umgebung&, const std::string& ordner, const std::vector<TestDatei>& d) {
         std::filesystem::remove(ordner + "/" + d[3].pfad);
         // The nested folder makes the clearing recursive work: removing just the files directly
         // below the staging folder would leave it behind.
         std::filesystem::create_directories(ordner + ".ergaenzen/tief/er");
         Schreibe(ordner + ".ergaenzen/0", "alt");
         Schreibe(ordner + ".ergaenzen/tief/er/x", "alt");
       },
       gleich, false, std::nullopt, 1},
      {"a changed and an added entry are checked against the new manifest", ohne,
       [](std::vector<TestDatei> d) {
         // The path stays while the content changes, so a check against the installed manifest
         // finds this file in order although the new one demands other bytes. Together with the
         // added file this makes two fetches, since neither content is installed anywhere.
         d[4].inhalt += " geaendert";
         d.push_back({"lib/neu/dazu.dat", "dazu"});
         return d;
       },
       false, std::nullopt, 2},
      {"without a readable installed manifest everything is checked",
       [](Umgebung&, const std::string& ordner, const std::vector<TestDatei>& d) {
         // Without the old manifest nothing is known to be good beforehand. The 12 files are
         // checked against the package's manifest, 11 pass, and the removed one is fetched.
         Schreibe(ordner + "/.ostrel-manifest.json", "{kaputt");
         std::filesystem::remove(ordner + "/" + d[5].pfad);
       },
       gleich, false, std::nullopt, 1},
      {"a damaged file whose fetch fails names that file",
       [](Umgebung& u, const std::string& ordner, const std::vector<TestDatei>& d) {
         std::filesystem::remove(ordner + "/" + d[6].pfad);
         // Gone from the version and from the source alike, so the repair has nowhere to take it
         // from. The attempt still counts, hence the expected 1.
         std::filesystem::remove(u.quelle + "/dateien/" + Sha256Text(d[6].inhalt));
       },
       gleich, false, "Fassung 1.0.0.1: {P} liess sich nicht laden.", 1},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Umgebung u;
    const auto dateien = Dateien(12, "a");
    ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.1", dateien)), std::nullopt);
    const std::string ordner = u.ablage.FassungsOrdner("1.0.0.1");
    const auto neu = fall.neu(dateien);
    // Build the package before calling vorher. Building puts the files into the source, so in the
    // other order the file that the last case deletes there would be back and its fetch would
    // succeed.
    auto f = BaueFassung(u.quelle, "1.0.0.1", neu);
    fall.vorher(u, ordner, dateien);
    if (fall.paketFalsch) f.auftrag.Sha256 = Sha256Text("anders");
    u.geholt = 0;
    std::optional<std::string> erwartet = fall.erwartet;
    if (erwartet) {
      // The table is set up before dateien exists, so the path is filled in here. The 3 is the
      // length of "{P}", and index 6 has to match the file that the failing case removes; change
      // both together.
      if (const auto p = erwartet->find("{P}"); p != std::string::npos) erwartet->replace(p, 3, dateien[6].pfad);
    }
    EXPECT_EQ(u.Ergaenzen(f), erwartet);
    EXPECT_EQ(u.geholt, fall.geholt);
    // Holds for success, refusal and failed fetch alike.
    EXPECT_FALSE(Da(ordner + ".ergaenzen"));
    if (!erwartet) {
      const auto p = u.Pruefen("1.0.0.1");
      ASSERT_TRUE(p);
      EXPECT_TRUE((*p)->empty());
      // Pruefen judges by the manifest in the version folder. Had the supplement left the old
      // manifest and the old files in place, it would still find nothing wrong, so the bytes are
      // also compared with the package's own files.
      for (const TestDatei& d : neu) EXPECT_EQ(Lies(ordner + "/" + d.pfad), d.inhalt) << d.pfad;
    }
  }
}

TEST(Ablage, SupplementNeitherRereadsADamagedFileNorSkipsPastItToAnotherCopy) {
  // The oldest place of the right length is the version's own damaged file: the copy
  // that would be taken from it fails, so the file is fetched, not copied from the
  // newer version, without the damaged file being read a second time.
  Umgebung u;
  auto dateien = Dateien(5, "a");
  ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.1", dateien)), std::nullopt);
  ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.2", dateien)), std::nullopt);
  const std::string eigen = u.ablage.FassungsOrdner("1.0.0.1") + "/" + dateien[3].pfad;
  Schreibe(eigen, std::string(dateien[3].inhalt.size(), '?'));
  u.geholt = 0;
  EXPECT_EQ(u.Ergaenzen(BaueFassung(u.quelle, "1.0.0.1", dateien)), std::nullopt);
  EXPECT_EQ(u.geholt, 1);
  EXPECT_EQ(Lies(eigen), dateien[3].inhalt);
}

TEST(Ablage, CancelledSupplementRaisesAndLeavesNoStagingFolder) {
  Umgebung u;
  const auto dateien = Dateien(40, "a");
  const auto f = BaueFassung(u.quelle, "1.0.0.1", dateien);
  ASSERT_EQ(u.Aufnehmen(f), std::nullopt);
  const std::string ordner = u.ablage.FassungsOrdner("1.0.0.1");
  // Removes the entries 2, 5, 8 and so on up to 38, 13 files in all. That is well above the three
  // fetches needed to trigger the stop.
  for (int i = 2; i < 40; i += 3) std::filesystem::remove(ordner + "/" + dateien[i].pfad);
  // The third fetch cancels the run: the fetches still under way and the checks end.
  u.geholt = 0;
  const Holen holen = [&u](std::string sha, std::string ziel, std::stop_token ab) -> Aufgabe<bool> {
    // The increment gives every fetch a number of its own even when several overlap, so exactly
    // one of them sees 3 and requests the stop.
    if (++u.geholt == 3) u.stopp.request_stop();
    return u.q.HolenAsync("dateien/" + sha, std::move(ziel), ab);
  };
  EXPECT_THROW(WarteAuf(u.ablage.ErgaenzenAsync(f.paket, f.auftrag, holen, nullptr, u.stopp.get_token())),
               Abgebrochen);
  EXPECT_FALSE(Da(ordner + ".ergaenzen"));
  // Nothing that was fetched reached the version folder.
  for (int i = 2; i < 40; i += 3) EXPECT_FALSE(Da(ordner + "/" + dateien[i].pfad)) << i;
}

TEST(Ablage, CheckingReportsWhatIsNoRegularFileWithoutWaitingOnIt) {
  Umgebung u;
  auto dateien = Dateien(5, "a");
  ASSERT_EQ(u.Aufnehmen(BaueFassung(u.quelle, "1.0.0.1", dateien)), std::nullopt);
  const std::string ordner = u.ablage.FassungsOrdner("1.0.0.1");
  std::filesystem::remove(ordner + "/" + dateien[2].pfad);
  ASSERT_EQ(::mkfifo((ordner + "/" + dateien[2].pfad).c_str(), 0600), 0);  // opening it to read would block
  std::filesystem::remove(ordner + "/" + dateien[3].pfad);
  // A folder in place of a file. Like the pipe, it exists under the expected name, so testing for
  // existence alone would not report it.
  std::filesystem::create_directory(ordner + "/" + dateien[3].pfad);
  const auto p = u.Pruefen("1.0.0.1");
  ASSERT_TRUE(p);
  ASSERT_EQ((*p)->size(), 2u);
  EXPECT_EQ((**p)[0].Pfad, dateien[2].pfad);
  EXPECT_EQ((**p)[1].Pfad, dateien[3].pfad);
  const ManifestDatei rohr{dateien[2].pfad, Sha256Text(dateien[2].inhalt), 0};
  // The comparison of a single file has to refuse the pipe as well. Nothing ever writes to it, so
  // a blocking open would hang the test rather than fail it.
  EXPECT_FALSE(WarteAuf(u.ablage.GleichAsync(ordner + "/" + dateien[2].pfad, rohr, {})));
}

TEST(Ablage, CheckingWithoutUsableManifestGivesAbsent) {
  Umgebung u;
  // First a proper version number that is not installed, then a text that is no version number.
  // Both give no value instead of an exception.
  EXPECT_FALSE(u.Pruefen("1.0.0.1"));
  EXPECT_FALSE(u.Pruefen("kein"));
  // A missing version cannot be passed at all.
  static_assert(!std::is_invocable_v<decltype(&Ablage::PruefenAsync), const Ablage&, std::nullopt_t, std::stop_token>);
}

TEST(Ablage, ListsOnlyFoldersThatAreVersionsWithTheMainProgram) {
  Umgebung u;
  const std::string f = u.ablage.get_Fassungen();
  EXPECT_TRUE(u.ablage.Installiert()->empty());
  EXPECT_TRUE(u.ablage.LokaleDateien().empty());
  Schreibe(f + "/1.10.0.0/Ostrel.Studio.App", "x");
  Schreibe(f + "/1.9.0.0/Ostrel.Studio.App", "x");
  // Three folders that must not be listed: a version without the main program, the main program
  // under a name that is no version, and a staging folder.
  Schreibe(f + "/1.2.3.4/anderes", "x");
  Schreibe(f + "/abc/Ostrel.Studio.App", "x");
  Schreibe(f + "/1.2.3.5.teil/flach/Ostrel.Studio.App", "x");
  EXPECT_EQ(*u.ablage.Installiert(), (std::vector<std::string>{"1.9.0.0", "1.10.0.0"}));
  auto w = ProduktVorgaben(u.t / "ablage");
  // Same root, other platform. The main program is now expected with the ending .exe, which none
  // of these folders contains, so the list becomes empty.
  w.Rid = "win-x64";
  EXPECT_EQ(Ablage(w).Datei("Ostrel.Studio.App"), "Ostrel.Studio.App.exe");
  EXPECT_TRUE(Ablage(w).Installiert()->empty());
}

TEST(Ablage, StateFileRoundTripsAndBlankOrMissingIsEmpty) {
  Umgebung u;
  EXPECT_EQ(u.ablage.LiesStand(), Stand::get_Leer());
  Schreibe(u.ablage.get_StandDatei(), "   \n");
  EXPECT_EQ(u.ablage.LiesStand(), Stand::get_Leer());
  const Stand s = Fassungswechsel::Umgeschaltet(Stand::get_Leer(), "1.0.0.1", Zeitpunkt::JetztUtc());
  u.ablage.SchreibeStand(s);
  EXPECT_EQ(u.ablage.LiesStand().Aktiv, "1.0.0.1");
  EXPECT_FALSE(Da(u.ablage.get_StandDatei() + ".neu"));
  // A half-written sibling of a crash changes nothing.
  Schreibe(u.ablage.get_StandDatei() + ".neu", "{\"akt");
  EXPECT_EQ(u.ablage.LiesStand().Aktiv, "1.0.0.1");
  // Checked while compiling: a missing state cannot be passed for writing.
  static_assert(!std::is_invocable_v<decltype(&Ablage::SchreibeStand), const Ablage&, std::nullopt_t>);
}

TEST(Ablage, DamagedStateFileIsKeptAsideAndReportedNotTurnedIntoTheEmptyState) {
  Umgebung u;
  // This is well-formed JSON, but aktiv is a number where a version text belongs, so damage means
  // more than a syntax error. Answering with the empty state would lose the previous version and
  // the list under gesperrt.
  const std::string damaged = R"({"aktiv": 5, "vorher": "1.0.0.1", "gesperrt": ["1.0.0.1"]})";
  Schreibe(u.ablage.get_StandDatei(), damaged);
  try {
    u.ablage.LiesStand();
    ADD_FAILURE();
  } catch (const EAFehler& e) {
    EXPECT_NE(e.Meldung().find("ist beschädigt"), std::string::npos) << e.Meldung();
  }
  std::string aside;
  // The name of the copy goes on after the prefix with a part the test does not know, so it is
  // searched for by its beginning.
  for (const auto& e : std::filesystem::directory_iterator(u.ablage.Wurzel()))
    if (e.path().filename().string().rfind("stand.json.defekt-", 0) == 0) aside = e.path().string();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(Lies(aside), damaged);
}

TEST(Ablage, ReplaceMovesALockedTargetAsideAndBackWhenTheCopyFails) {
  Umgebung u;
  std::filesystem::create_directories(u.ablage.Wurzel());
  const std::string neu = u.t / "neu", ziel = u.ablage.Wurzel() + "/prog";
  Schreibe(neu, "neu");
  Schreibe(ziel, "alt");
  u.ablage.Ersetze(neu, ziel);
  EXPECT_EQ(Lies(ziel), "neu");
  // A source that cannot be read: the target stays the old file.
  EXPECT_THROW(u.ablage.Ersetze(u.t / "fehlt", ziel), EAFehler);
  EXPECT_EQ(Lies(ziel), "neu");
  // Neither the replacement that worked nor the one that failed may leave an old file lying beside
  // the target.
  int beiseite = 0;
  for (const auto& e : std::filesystem::directory_iterator(u.ablage.Wurzel()))
    if (e.path().filename().string().find(".alt-") != std::string::npos) ++beiseite;
  EXPECT_EQ(beiseite, 0);
  // Planted by hand, because a completed Ersetze leaves nothing of this kind. ResteWeg has to
  // clear what an interrupted one left.
  Schreibe(u.ablage.Wurzel() + "/prog.alt-0123abcd", "x");
  u.ablage.ResteWeg();
  EXPECT_FALSE(Da(u.ablage.Wurzel() + "/prog.alt-0123abcd"));
}

TEST(Ablage, ReplaceRenamesAFreshCopyOverLinksAtTheTargetAndItsTemporary) {
  Umgebung u;
  std::filesystem::create_directories(u.ablage.Wurzel());
  const std::string neu = u.t / "neu", ziel = u.ablage.Wurzel() + "/prog", draussen = u.t / "draussen";
  Schreibe(neu, "neu");
  Schreibe(draussen, "bleibt");
  ::chmod(draussen.c_str(), 0640);
  // The target and its temporary name both point to a file outside the store. Writing through
  // either link would overwrite that file, and setting permissions through it would change its
  // mode, which is why content and 0640 are both compared below.
  std::filesystem::create_symlink(draussen, ziel);
  std::filesystem::create_symlink(draussen, ziel + ".neu");
  u.ablage.Ersetze(neu, ziel);
  EXPECT_EQ(Lies(draussen), "bleibt");
  struct stat st {};
  ASSERT_EQ(::stat(draussen.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // This has to be lstat: stat would follow a link still in place and report the regular file
  // behind it.
  ASSERT_EQ(::lstat(ziel.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0700, 0700u);
  EXPECT_EQ(Lies(ziel), "neu");
  EXPECT_FALSE(Da(ziel + ".neu"));
  // A regular program it replaces gives its permission bits to the new one.
  ::chmod(ziel.c_str(), 0750);
  Schreibe(neu, "neuer");
  u.ablage.Ersetze(neu, ziel);
  ASSERT_EQ(::lstat(ziel.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  EXPECT_EQ(Lies(ziel), "neuer");
}

TEST(Ablage, ActivationNeedsTheMainProgram) {
  Umgebung u;
  try {
    // Aktivieren throws for a version that is not installed, while Ergaenzen returns the same
    // wording as its result.
    u.ablage.Aktivieren("1.0.0.1");
    ADD_FAILURE();
  } catch (const EAFehler& e) {
    EXPECT_EQ(e.Meldung(), "Fassung 1.0.0.1 ist nicht installiert.");
  }
}

TEST(Ablage, CleanUpSweepsStagingAndKeepsProtectedVersions) {
  Umgebung u;
  for (int i = 1; i <= 5; ++i) Schreibe(u.ablage.FassungsOrdner("1.0.0." + std::to_string(i)) + "/Ostrel.Studio.App", "x");
  Schreibe(u.ablage.FassungsOrdner("1.0.0.9.teil") + "/flach/x", "x");
  Stand s = Stand::get_Leer();
  s.Aktiv = "1.0.0.1";
  s.Vorher = "1.0.0.5";
  u.ablage.Aufraeumen(s);
  EXPECT_EQ(*u.ablage.Installiert(), (std::vector<std::string>{"1.0.0.1", "1.0.0.4", "1.0.0.5"}));
  EXPECT_FALSE(Da(u.ablage.FassungsOrdner("1.0.0.9.teil")));
  // Looks at the names of all remaining folders, so a remnant under another name with .teil in it
  // fails the test too.
  for (const auto& e : std::filesystem::directory_iterator(u.ablage.get_Fassungen()))
    EXPECT_EQ(e.path().filename().string().find(".teil"), std::string::npos) << e.path();
}

TEST(Ablage, ExcludingRemovesSelectedPathsOfOneVersion) {
  Umgebung u;
  Schreibe(u.ablage.FassungsOrdner("1.0.0.1") + "/erweiterungen/a/x", "x");
  Schreibe(u.ablage.FassungsOrdner("1.0.0.2") + "/erweiterungen/a/x", "x");
  // The second entry exists in neither version; excluding has to pass over it without an error.
  u.ablage.SchreibeTeilauswahl(Teilauswahl{MacheListe<std::string>({"erweiterungen/a", "fehlt"})});
  u.ablage.Ausschliessen(std::string("1.0.0.1"));
  EXPECT_FALSE(Da(u.ablage.FassungsOrdner("1.0.0.1") + "/erweiterungen/a"));
  EXPECT_TRUE(Da(u.ablage.FassungsOrdner("1.0.0.2") + "/erweiterungen/a/x"));
}

TEST(Ablage, FolderMoveIsRetriedAndCancellable) {
  Umgebung u;
  std::filesystem::create_directories(u.t / "von");
  EXPECT_THROW(WarteAuf(u.ablage.VerschiebeAsync(u.t / "fehlt", u.t / "nach", 3, std::chrono::milliseconds(1), {})), EAFehler);
  std::stop_source s;
  s.request_stop();
  // The source is missing as before, but the token is already stopped, so the result must be
  // Abgebrochen and not EAFehler. If the stop were ignored, 60 attempts a second apart would take
  // about a minute.
  EXPECT_THROW(WarteAuf(u.ablage.VerschiebeAsync(u.t / "fehlt", u.t / "nach", 60, std::chrono::milliseconds(1000), s.get_token())),
               Abgebrochen);
  // One attempt is enough when the source exists. It gets an empty token, since the one from s
  // stays stopped.
  WarteAuf(u.ablage.VerschiebeAsync(u.t / "von", u.t / "nach", 1, std::chrono::milliseconds(1), {}));
  EXPECT_TRUE(Da(u.t / "nach"));
}

}  // namespace
}  // namespace ostrel::update
