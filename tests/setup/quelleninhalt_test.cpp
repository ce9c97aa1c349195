// Loading a version's content from generated sources: every refusal with its text, the
// private cache folder, and what a good load returns.

#include "setup/quelleninhalt.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "tests/setup/hilfen.h"
#include "base/dateien.h"
#include "base/sha256.h"

namespace ostrel::setup {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A folder source whose fetches of chosen files are slowed down, fail, throw or cancel,
// so that the files of a load complete in another order than the list's.
class LaunischeQuelle final : public update::IQuelle {
 public:
  // The tests fill this by position, so the order of the fields matters: {300, true} is a miss
  // after 300 ms, and {0, false, true} throws at once.
  struct Verhalten {
    int verzoegerung = 0;  // ms before the fetch
    bool scheitert = false;
    bool wirft = false;
    std::stop_source* stopp = nullptr;  // cancelled when this file is asked for
  };
  explicit LaunischeQuelle(std::string ordner) : innen_(std::move(ordner)) {}
  // Passed through unchanged, so the disturbances touch file fetches and never the question which
  // version is current.
  Aufgabe<update::ZielAntwort> ZielAsync(std::string rid, std::stop_token abbruch) override {
    return innen_.ZielAsync(std::move(rid), abbruch);
  }
  // Plays the file's behaviour in a fixed order: cancel, wait, throw, miss, and otherwise the real
  // fetch. A path without an entry goes straight to the folder source. The texts are taken by
  // value because the coroutine still needs them after its waits.
  Aufgabe<bool> HolenAsync(std::string relativ, std::string ziel, std::stop_token abbruch,
                           std::optional<std::int64_t> hoechstens) override {
    const auto it = je.find(relativ);
    const Verhalten v = it == je.end() ? Verhalten{} : it->second;
    // Cancelling comes before the wait, so fetches that are already waiting are the ones
    // interrupted.
    if (v.stopp) v.stopp->request_stop();
    // The wait gets the load's token, which lets a cancelled load end without sitting out the
    // delay.
    if (v.verzoegerung > 0) co_await Verzoegerung(std::chrono::milliseconds(v.verzoegerung), abbruch);
    // The two ways to fail read differently: a thrown error's text becomes the load's message,
    // while false becomes "… liess sich nicht laden."
    if (v.wirft) throw EAFehler("Die Platte ist voll.");
    if (v.scheitert) co_return false;
    co_return co_await innen_.HolenAsync(std::move(relativ), std::move(ziel), abbruch, hoechstens);
  }
  std::map<std::string, Verhalten> je;  // by the relative path asked for, set before the load

 private:
  update::OrdnerQuelle innen_;
};

class QuelleninhaltTest : public ::testing::Test {
 protected:
  // The tree most tests start from: b needs a, and the workload "web" lists b. The nested
  // erweiterung.json holds no JSON, so a load that took it for a plugin manifest would fail.
  Baum Standard(const std::string& name = "baum") {
    Baum b(tmp / name);
    b.Lasten(R"({"arbeitslasten": [{"id": "web", "name": "Web", "vorgewaehlt": true, "plugins": ["b"]}]})")
        .Erweiterung({"a", {}})
        .Erweiterung({"b", {"a"}})
        .Datei("erweiterungen/a/docs/erweiterung.json", "keine Erweiterung");
    return b;
  }
  std::shared_ptr<update::IQuelle> Ordner() { return std::make_shared<update::OrdnerQuelle>(quelle); }
  // Absent when the load succeeds. Lade uses a new cache folder each time, so a test may call this
  // repeatedly while it changes the source.
  std::optional<std::string> Fehler() { return Lade(Ordner(), tmp.Pfad()).second; }
  // The source stores single files under "dateien/" by the hash of their content, so the hash of a
  // file in the tree gives its place in the source.
  std::string Sha(const std::string& pfad) { return Sha256Text(Lies(pfad)); }

  // Must be declared before quelle, whose initial value is built from it.
  TempOrdner tmp;
  std::string quelle = tmp / "quelle";
};

TEST_F(QuelleninhaltTest, LoadsOrderPackageManifestWorkloadsAndCatalogue) {
  BaueQuelle(Standard(), quelle, "1.0.0.1");
  // The folder is only named here; LadeAsync creates it itself and refuses one that exists.
  const std::string ordner = tmp / "zwischen";
  auto [inhalt, fehler] = Zerlegt(WarteAuf(Quelleninhalt::LadeAsync(Ordner(), Rid(), TestPruefung(), ordner, {})));
  ASSERT_FALSE(fehler) << *fehler;
  ASSERT_TRUE(inhalt);
  EXPECT_EQ(inhalt->Fassung, "1.0.0.1");
  EXPECT_EQ(inhalt->Auftrag.Url, "fassungen/1.0.0.1/manifest.zip");
  EXPECT_EQ(inhalt->ManifestZip, ordner + "/manifest.zip");
  // The package stays in the cache folder after the load and still matches the order's hash.
  EXPECT_EQ(Sha(inhalt->ManifestZip), inhalt->Auftrag.Sha256);
  EXPECT_EQ(inhalt->Manifest.Fassung, "1.0.0.1");
  ASSERT_EQ(inhalt->Lasten->size(), 1u);
  EXPECT_EQ((*inhalt->Lasten)[0].Id, "web");
  ASSERT_EQ(inhalt->Katalog->size(), 2u);
  EXPECT_EQ((*inhalt->Katalog)[0].ToString(),
            "PluginEintrag { Id = a, Name = Plugin a, Beschreibung = Das Plugin a., Fassung = 1.0.0, Abhaengigkeiten = [] }");
  EXPECT_EQ((*inhalt->Katalog)[1].Id, "b");
  EXPECT_EQ(*(*inhalt->Katalog)[1].Abhaengigkeiten, std::vector<std::string>{"a"});

  // Only the files of the choice were fetched; a nested erweiterung.json is no plugin.
  EXPECT_TRUE(Da(ordner + "/dateien/installer/arbeitslasten.json"));
  EXPECT_TRUE(Da(ordner + "/dateien/erweiterungen/a/erweiterung.json"));
  EXPECT_FALSE(Da(ordner + "/dateien/erweiterungen/a/docs"));
  EXPECT_FALSE(Da(ordner + "/dateien/erweiterungen/a/a.dll"));
  struct stat st {};
  // lstat looks at the entry itself, so a link to a private folder would not pass for one.
  ASSERT_EQ(::lstat(ordner.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(QuelleninhaltTest, ABrokenSourceIsRefusedWithItsText) {
  struct Fall {
    const char* name;
    const char* schalter;
    // Some messages carry a reason in the middle that is not fixed here, so beginning and end are
    // compared. An empty end fits any text.
    std::string anfang;
    std::string ende;
  };
  const std::vector<Fall> faelle = {
      {"manipuliert", "--manipuliert", "Manifest 1.0.0.1: Signatur ungültig (", ") – nicht ausgeführt."},
      {"falsche SHA-256", "--falsche-sha", "Manifest 1.0.0.1: Prüfsumme stimmt nicht.", ""},
      {"unsigniert", "--unsigniert", "Manifest 1.0.0.1: Signatur ungültig (Das Paket ist nicht signiert.) – nicht ausgeführt.", ""},
      {"Pfad aus der Fassung", "--fremdpfad ../draussen.txt", "Manifest 1.0.0.1: ", "unsicherer Pfad „../draussen.txt“."},
      {"ohne Einzeldateien", "--ohne-einzeldateien", "Die Fassung 1.0.0.1 liegt nicht als Einzeldateien vor.", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The source is built anew for each case, so nothing from the previous switch remains in it.
    fs::remove_all(quelle);
    BaueQuelle(Standard(), quelle, "1.0.0.1", f.schalter);
    const auto [inhalt, fehler] = Lade(Ordner(), tmp.Pfad());
    EXPECT_FALSE(inhalt);
    ASSERT_TRUE(fehler);
    EXPECT_TRUE(fehler->starts_with(f.anfang)) << *fehler;
    EXPECT_TRUE(fehler->ends_with(f.ende)) << *fehler;
  }
}

TEST_F(QuelleninhaltTest, TellsANamelessSourceFromAnUnreachableOne) {
  // An empty folder is a source that can be reached but names no version; a folder that does not
  // exist is an unreachable one.
  fs::create_directories(quelle);
  EXPECT_EQ(Fehler(), "Die Quelle nennt keine Fassung für " + Rid() + ".");
  EXPECT_EQ(Lade(std::make_shared<update::OrdnerQuelle>(tmp / "fehlt"), tmp.Pfad()).second,
            "Die Quelle ist nicht erreichbar.");
}

TEST_F(QuelleninhaltTest, AnUpperCaseOrderHashStillMatches) {
  BaueQuelle(Standard(), quelle, "1.0.0.1");
  const std::string order = quelle + "/fassungen/1.0.0.1/" + Rid() + ".json";
  const std::string sha = Sha(quelle + "/fassungen/1.0.0.1/manifest.zip");
  std::string gross;
  for (char c : sha) gross += static_cast<char>(std::toupper(c));
  // Replaces the order the builder wrote. Apart from the letter case the hash is the right one, so
  // a refusal could only come from comparing letters exactly.
  Schreibe(order, R"({"datei": "manifest.zip", "sha256": ")" + gross + R"(", "einzeldateien": true})");
  EXPECT_EQ(Fehler(), std::nullopt);
}

TEST_F(QuelleninhaltTest, AVersionWithoutWorkloadsLoadsWithNone) {
  Baum b(tmp / "baum");
  // The tree has no installer/arbeitslasten.json. That file is optional, and its absence gives an
  // empty list rather than an error or null.
  b.Erweiterung({"a", {}});
  BaueQuelle(b, quelle, "1.0.0.1");
  auto [inhalt, fehler] = Lade(Ordner(), tmp.Pfad());
  ASSERT_TRUE(inhalt) << *fehler;
  EXPECT_TRUE(inhalt->Lasten->empty());
  EXPECT_EQ(inhalt->Katalog->size(), 1u);
}

TEST_F(QuelleninhaltTest, AShortPluginManifestHasTheWrongChecksum) {
  BaueQuelle(Standard(), quelle, "1.0.0.1");
  const std::string datei = quelle + "/dateien/" + Sha(tmp / "baum/erweiterungen/b/erweiterung.json");
  std::string inhalt = Lies(datei);
  // One byte less keeps the file fetchable but changes its hash, so the checksum is what fails.
  // Removing the file afterwards gives the other message, that it could not be loaded.
  Schreibe(datei, inhalt.substr(0, inhalt.size() - 1));
  EXPECT_EQ(Fehler(), "erweiterungen/b/erweiterung.json hat die falsche Prüfsumme.");
  fs::remove(datei);
  EXPECT_EQ(Fehler(), "erweiterungen/b/erweiterung.json liess sich nicht laden.");
}

TEST_F(QuelleninhaltTest, FaultyWorkloadsOrPluginManifestsFailTheLoad) {
  Baum b = Standard();
  // Two separate faults, a capital letter in an id and a missing name. Both have to be reported,
  // joined by a blank, each with the file's path in front.
  b.Lasten(R"({"arbeitslasten": [{"id": "Web", "name": "Web"}, {"id": "x"}]})");
  BaueQuelle(b, quelle, "1.0.0.1");
  // The message contains the path inside the cache folder, so the test chooses the folder itself
  // instead of using Lade.
  const std::string ordner = tmp / "zwischen";
  const std::string datei = ordner + "/dateien/installer/arbeitslasten.json";
  EXPECT_EQ(Zerlegt(WarteAuf(Quelleninhalt::LadeAsync(Ordner(), Rid(), TestPruefung(), ordner, {}))).second,
            datei + ": „Web“ ist keine gültige Kennung einer Arbeitslast (a–z, 0–9, -, höchstens 40). " + datei +
                ": Die Arbeitslast „x“ braucht einen Namen (höchstens 60 Zeichen).");
}

TEST_F(QuelleninhaltTest, TheFirstFailureInListOrderWinsAlthoughLaterFilesFailSooner) {
  // The list: erweiterungen/a … erweiterungen/h, then installer/arbeitslasten.json.
  Baum b(tmp / "baum");
  for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h"}) b.Erweiterung({id, {}});
  b.Lasten(R"({"arbeitslasten": [{"id": "Web", "name": "Web"}]})");
  BaueQuelle(b, quelle, "1.0.0.1");
  // The path under which the load asks for a plugin's manifest, used as key for the behaviours
  // below.
  auto holen = [&](const std::string& id) { return "dateien/" + Sha(tmp / ("baum/erweiterungen/" + id + "/erweiterung.json")); };
  const std::string lastenFehler = "„Web“ ist keine gültige Kennung einer Arbeitslast (a–z, 0–9, -, höchstens 40).";
  struct Fall {
    const char* name;
    std::map<std::string, LaunischeQuelle::Verhalten> je;
    std::string erwartet;  // the whole text, or its end for the workloads message
  };
  // In the first case c throws and f misses at once, while a misses only after 300 ms; a still
  // wins because it comes first in the list. The last case delays good files, so that the faulty
  // workloads file, last in the list, is ready before them.
  const std::vector<Fall> faelle = {
      {"slow early miss before a quick later error",
       {{"a", {300, true}}, {"c", {0, false, true}}, {"f", {0, true}}},
       "erweiterungen/a/erweiterung.json liess sich nicht laden."},
      {"an error before a later miss", {{"b", {100, false, true}}, {"e", {0, true}}}, "Die Platte ist voll."},
      {"a miss before a faulty workloads file", {{"h", {200, true}}}, "erweiterungen/h/erweiterung.json liess sich nicht laden."},
      {"only the workloads file is faulty", {{"a", {200}}, {"d", {100}}}, lastenFehler},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // A new source per case, so no behaviour carries over from the one before.
    auto q = std::make_shared<LaunischeQuelle>(quelle);
    for (const auto& [id, v] : f.je) q->je[holen(id)] = v;
    const auto [inhalt, fehler] = Lade(q, tmp.Pfad());
    EXPECT_FALSE(inhalt);
    ASSERT_TRUE(fehler);
    EXPECT_TRUE(fehler->ends_with(f.erwartet)) << *fehler;
  }
}

TEST_F(QuelleninhaltTest, CatalogueAndMessagesKeepTheFolderOrderWhateverOrderTheFetchesEnd) {
  Baum b(tmp / "baum");
  std::vector<std::string> ids;
  for (int i = 0; i < 24; ++i) {
    char id[8];
    // Two digits make the order of the names equal to the order of the numbers, p00 to p23; "p2"
    // would otherwise sort after "p10".
    std::snprintf(id, sizeof id, "p%02d", i);
    ids.push_back(id);
  }
  for (const auto& id : ids) b.Erweiterung({id, {}});
  BaueQuelle(b, quelle, "1.0.0.1");
  auto q = std::make_shared<LaunischeQuelle>(quelle);
  // Earlier files take longer, so they complete last.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // 5 * (24 - i) ms: p00 waits 120 ms and p23 just 5 ms, which turns the order of completion
    // round.
    q->je["dateien/" + Sha(tmp / ("baum/erweiterungen/" + ids[i] + "/erweiterung.json"))] = {
        static_cast<int>(5 * (ids.size() - i))};
  }
  auto [inhalt, fehler] = Lade(q, tmp.Pfad());
  ASSERT_TRUE(inhalt) << *fehler;
  std::vector<std::string> katalog;
  for (const auto& e : *inhalt->Katalog) katalog.push_back(e.Id);
  // ids was filled in ascending order, so equality shows that the catalogue follows the folders
  // and not the arrival of the files.
  EXPECT_EQ(katalog, ids);

  // Three unusable manifests: their messages come in folder order.
  for (const char* id : {"p03", "p11", "p20"}) b.Datei(std::string("erweiterungen/") + id + "/erweiterung.json", "{kaputt");
  fs::remove_all(quelle);
  BaueQuelle(b, quelle, "1.0.0.2");
  auto q2 = std::make_shared<LaunischeQuelle>(quelle);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Keys are computed again because the content changed. The three broken manifests share one
    // text and so one hash and one entry, which ends up with p20's delay of 5 * (24 - 20) = 20 ms.
    q2->je["dateien/" + Sha(tmp / ("baum/erweiterungen/" + ids[i] + "/erweiterung.json"))] = {
        static_cast<int>(5 * (ids.size() - i))};
  }
  const auto f = Lade(q2, tmp.Pfad()).second;
  ASSERT_TRUE(f);
  const auto p03 = f->find("erweiterungen/p03/erweiterung.json: "), p11 = f->find("erweiterungen/p11/erweiterung.json: "),
             p20 = f->find("erweiterungen/p20/erweiterung.json: ");
  // Checking p20 alone is enough: npos is the largest value, so a missing p03 or p11 would fail
  // one of the comparisons below.
  ASSERT_NE(p20, std::string::npos) << *f;
  EXPECT_LT(p03, p11) << *f;
  EXPECT_LT(p11, p20) << *f;
}

TEST_F(QuelleninhaltTest, CancellingWhileThePluginManifestsArriveEndsTheLoadAsCancelled) {
  Baum b(tmp / "baum");
  for (const char* id : {"a", "b", "c", "d", "e", "f"}) b.Erweiterung({id, {}});
  BaueQuelle(b, quelle, "1.0.0.1");
  std::stop_source stopp;
  auto q = std::make_shared<LaunischeQuelle>(quelle);
  // Each manifest would take five seconds, long enough that the load is still busy when the cancel
  // arrives.
  for (const char* id : {"a", "b", "c", "d", "e", "f"})
    q->je["dateien/" + Sha(tmp / (std::string("baum/erweiterungen/") + id + "/erweiterung.json"))] = {5000};
  // Replaces d's delay: asking for d cancels the whole load at once, while other fetches may be
  // waiting.
  q->je["dateien/" + Sha(tmp / "baum/erweiterungen/d/erweiterung.json")] = {0, false, false, &stopp};
  // Cancelling surfaces as an exception and not as an error text in the result.
  EXPECT_THROW(Lade(q, tmp.Pfad(), stopp.get_token()), Abgebrochen);
}

TEST_F(QuelleninhaltTest, APluginFolderThatIsNotItsIdIsRefused) {
  Baum b(tmp / "baum");
  // Folder and id differ only in the capital letter, which would go unnoticed on a disk that
  // ignores letter case.
  b.Erweiterung({"werkzeug", {}, "Werkzeug"});
  BaueQuelle(b, quelle, "1.0.0.1");
  const auto f = Fehler();
  ASSERT_TRUE(f);
  // Only the end is compared, because the text begins with the cache folder, whose name changes
  // with each call of Lade.
  EXPECT_TRUE(f->ends_with("/dateien/erweiterungen/Werkzeug: Der Ordner „Werkzeug“ passt nicht zur Kennung „werkzeug“ des Plugins."))
      << *f;
}

TEST_F(QuelleninhaltTest, AManifestOfAnotherVersionIsNotOffered) {
  BaueQuelle(Standard(), quelle, "1.0.0.2");
  fs::copy(quelle + "/fassungen/1.0.0.2", quelle + "/fassungen/1.0.0.3");
  Schreibe(quelle + "/ziel.json", R"({"fassung": "1.0.0.3"})");
  EXPECT_EQ(Fehler(), "Die Fassung 1.0.0.3 gibt es nicht für " + Rid() + ".");
}

TEST_F(QuelleninhaltTest, TheCacheFolderMustBeNew) {
  BaueQuelle(Standard(), quelle, "1.0.0.1");
  const std::string da = tmp / "da";
  // Even an empty folder counts as existing: the load has to create its folder itself to know that
  // nobody else prepared it.
  fs::create_directories(da);
  EXPECT_EQ(Zerlegt(WarteAuf(Quelleninhalt::LadeAsync(Ordner(), Rid(), TestPruefung(), da, {}))).second,
            "Der Zwischenordner „" + da + "“ besteht schon – nicht ausgeführt.");
  // A link planted at the folder's place is refused, not followed.
  const std::string link = tmp / "link";
  fs::create_directory_symlink(da, link);
  EXPECT_EQ(Zerlegt(WarteAuf(Quelleninhalt::LadeAsync(Ordner(), Rid(), TestPruefung(), link, {}))).second,
            "Der Zwischenordner „" + link + "“ besteht schon – nicht ausgeführt.");
  // The refused link was not written through either.
  EXPECT_TRUE(fs::is_empty(da));
}

TEST_F(QuelleninhaltTest, NewCacheFoldersAreUnguessableAndPrivate) {
  ::setenv("TMPDIR", (tmp / "eigen").c_str(), 1);
  // "eigen" does not exist yet, so the call also has to cope with a missing TMPDIR folder.
  const std::string a = Quelleninhalt::NeuerZwischenordner(), b = Quelleninhalt::NeuerZwischenordner();
  ::unsetenv("TMPDIR");
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path(), fs::path(tmp / "eigen/ostrel-studio-installer"));
  // Just the last part of the path is random; the parent has a fixed name, which is why its owner
  // and mode matter.
  EXPECT_EQ(fs::path(a).filename().string().size(), 32u);
  struct stat st {};
  ASSERT_EQ(::lstat((tmp / "eigen/ostrel-studio-installer").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Someone else's (or an open) parent folder is refused.
  ::chmod((tmp / "eigen/ostrel-studio-installer").c_str(), 0777);
  ::setenv("TMPDIR", (tmp / "eigen").c_str(), 1);
  // Refused by an exception, because no path can be returned that others could not reach.
  EXPECT_THROW(Quelleninhalt::NeuerZwischenordner(), ZugriffVerweigert);
  ::unsetenv("TMPDIR");
}

TEST_F(QuelleninhaltTest, ASharedTemporaryFolderGivesWayToTheUsersOwnFolders) {
  // Like /tmp: open to everyone. Another user could make our folder there first.
  const fs::path geteilt = tmp / "geteilt", laufzeit = tmp / "laufzeit", zwischen = tmp / "zwischen";
  fs::create_directories(geteilt);
  ::chmod(geteilt.c_str(), 01777);
  fs::create_directories(laufzeit);
  ::chmod(laufzeit.c_str(), 0700);
  ::setenv("TMPDIR", geteilt.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", laufzeit.c_str(), 1);
  ::setenv("XDG_CACHE_HOME", zwischen.c_str(), 1);
  // The shared TMPDIR is passed over, and the runtime folder comes before the cache folder
  // although both are set.
  const std::string zur_laufzeit = Quelleninhalt::NeuerZwischenordner();
  ::unsetenv("XDG_RUNTIME_DIR");
  // With the runtime folder gone the cache folder is next. "zwischen" was never created here, so
  // its absence does not rule it out.
  const std::string im_zwischenspeicher = Quelleninhalt::NeuerZwischenordner();
  ::unsetenv("TMPDIR");
  ::unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(fs::path(zur_laufzeit).parent_path(), laufzeit / "ostrel-studio-installer");
  EXPECT_EQ(fs::path(im_zwischenspeicher).parent_path(), zwischen / "ostrel-studio-installer");
  // Nothing may be left in the shared folder, not even from an attempt that was given up.
  EXPECT_FALSE(fs::exists(geteilt / "ostrel-studio-installer"));
}

TEST_F(QuelleninhaltTest, CancellingEndsTheLoadAsCancelled) {
  BaueQuelle(Standard(), quelle, "1.0.0.1");
  std::stop_source stopp;
  // Stopped before the load begins, which covers the check at the start; the test with the slow
  // manifests covers a cancel on the way.
  stopp.request_stop();
  EXPECT_THROW(Lade(Ordner(), tmp.Pfad(), stopp.get_token()), Abgebrochen);
}

TEST_F(QuelleninhaltTest, MissingArgumentsAreRefused) {
  // Call and wait stand in one expression, so the test holds whether the error is thrown at the
  // call or when the task is awaited.
  EXPECT_THROW((void)WarteAuf(Quelleninhalt::LadeAsync(nullptr, Rid(), TestPruefung(), tmp / "x", {})), NullArgumentFehler);
  EXPECT_THROW((void)WarteAuf(Quelleninhalt::LadeAsync(Ordner(), Rid(), nullptr, tmp / "x", {})), NullArgumentFehler);
}

}  // namespace
}  // namespace ostrel::setup
