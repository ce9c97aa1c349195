// The run environment: the size text, the choice of source, the shared factories, and
// the private cache folder of each load.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base/fehler.h"
#include "installer/befehlszeile.h"
#include "installer/einstieg.h"
#include "ui/core/anwendung.h"
#include "installer/umgebung.h"
#include "tests/installer/hilfen.h"

namespace ostrel::installer {
namespace {

using test::Da;
using test::TempOrdner;

TEST(Groesse, FormatsMegabytesAndGigabytesWithOneDecimalAndComma) {
  const std::pair<std::int64_t, std::string> faelle[] = {
      {0, "0,0 MB"},
      {1'572'864, "1,5 MB"},
      {1'073'741'823, "1024,0 MB"},
      {1'073'741'824, "1,0 GB"},
      {5'905'580'032, "5,5 GB"},
      {1'048'575, "1,0 MB"},
      {104'857, "0,1 MB"},
      {52'428, "0,0 MB"},  // 0.04999… stays below the half
      {52'429, "0,1 MB"},  // 0.0500002 rounds away from zero
      {262'144, "0,3 MB"},  // 0.25: a tie rounds away from zero, not to even
      {157'286, "0,1 MB"},  // 0.1499996…
      {1'048'576LL * 1000, "1000,0 MB"},
      {1'073'741'824LL * 2048, "2048,0 GB"},
      {INT64_MAX, "8589934592,0 GB"},
  };
  for (const auto& [bytes, text] : faelle) EXPECT_EQ(Umgebung::Groesse(bytes), text) << bytes;
}

// Makes an environment as the program would, with HOME pointed at a scratch folder.
class UmgebungTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("HOME", heim_.Pfad().c_str(), 1);
    ::unsetenv("TMPDIR");
    ::unsetenv("XDG_CACHE_HOME");
  }
  Umgebung Mit(std::vector<std::string> args) { return Umgebung::Eigene(Befehlszeile::Lies(args)); }
  TempOrdner heim_;
};

TEST_F(UmgebungTest, PlacesTheProductBelowTheHomeFolder) {
  const Umgebung u = Mit({"--still"});
  EXPECT_EQ(u.Ort.Basis, heim_.Pfad() + "/Library/Application Support/Ostrel");
  EXPECT_EQ(u.Ort.get_Protokoll(), u.Ort.Basis + "/protokoll/installer.log");
  EXPECT_FALSE(u.EigenerPfad.empty());
  // Built without the "starter" resource: operations use the installed starter.
  EXPECT_EQ(u.StarterInhalt, nullptr);
  // Eigene touches no file.
  EXPECT_FALSE(Da(u.Ort.Basis));
}

TEST_F(UmgebungTest, ChoosesTheKindOfSourceByTheTextOfQuelle) {
  struct Fall {
    std::string quelle;
    bool https;  // else a folder source
  };
  const Fall faelle[] = {
      {"https://127.0.0.1:1/starter/", true},
      {"HTTPS://127.0.0.1:1/", true},
      {"Http://127.0.0.1:1/", true},
      {"https:/", false},   // seven characters: a folder
      {"http:/a", false},   // the plain scheme with one slash: a folder
      {"relativ/quelle", false},
      {"", false},
  };
  for (const auto& f : faelle) {
    const Umgebung u = Mit({"--still", "--quelle", f.quelle});
    auto q = (*u.Quelle)();
    EXPECT_EQ(dynamic_cast<update::HttpsQuelle*>(q.get()) != nullptr, f.https) << f.quelle;
    EXPECT_EQ(dynamic_cast<update::OrdnerQuelle*>(q.get()) != nullptr, !f.https) << f.quelle;
    // The pages name the source by the same choice.
    EXPECT_EQ(u.Quellangabe, f.quelle);
    EXPECT_EQ(u.Adresse(), f.https ? std::optional(f.quelle) : std::nullopt) << f.quelle;
    q->Dispose();
  }
  EXPECT_EQ(Mit({"--still"}).Adresse(), Umgebung::StandardAdresse());
}

TEST_F(UmgebungTest, ABadAddressFailsOnlyWhenTheFactoryIsCalled) {
  for (const std::string adresse : {"http://", "http://beispiel.example/"}) {
    const Umgebung u = Mit({"--still", "--quelle", adresse});  // no error yet
    EXPECT_THROW((*u.Quelle)(), ArgumentFehler) << adresse;
    EXPECT_THROW((void)WarteAuf(u.LadeInhaltAsync({})), ArgumentFehler) << adresse;
  }
}

TEST_F(UmgebungTest, SharesTheDefaultFactoryAndTheCheckAcrossEnvironments) {
  const Umgebung a = Mit({"--still"}), b = Mit({"--still", "--reparieren"});
  EXPECT_EQ(a.Quelle, b.Quelle);
  EXPECT_EQ(a.Pruefung, b.Pruefung);
  EXPECT_NE(a, b);  // the starter call is compared by identity
  Umgebung c = a;
  EXPECT_EQ(c, a);
  const Umgebung d = Mit({"--still", "--quelle", "/q"}), e = Mit({"--still", "--quelle", "/q"});
  EXPECT_NE(d.Quelle, e.Quelle);
  auto q = (*a.Quelle)();
  EXPECT_NE((*a.Quelle)(), q);  // a new source for every load and operation
  ASSERT_NE(dynamic_cast<update::HttpsQuelle*>(q.get()), nullptr);
  EXPECT_EQ(dynamic_cast<update::HttpsQuelle&>(*q).Basis(), OSTREL_UPDATE_ADRESSE);
  EXPECT_EQ(Umgebung::StandardAdresse(), OSTREL_UPDATE_ADRESSE);
  EXPECT_TRUE(Umgebung::StandardAdresse().ends_with("/starter/"));
  q->Dispose();
  EXPECT_NE(a.ToString().find("Umgebung { Ort = Installationsort { Basis = " + heim_.Pfad()), std::string::npos);
}

TEST(OstrelKennung, SetsTheIdentityOnceAndKeepsAnEarlierOne) {
  ASSERT_FALSE(ui::Anwendung::get_Kennung());  // nothing here sets it before
  OstrelKennung::Setze();
  EXPECT_EQ(ui::Anwendung::get_Kennung(), OSTREL_INSTALLER_KENNUNG);
  EXPECT_FALSE(ui::Anwendung::SetzeKennung("example.anderes"));
  OstrelKennung::Setze();
  EXPECT_EQ(ui::Anwendung::get_Kennung(), OSTREL_INSTALLER_KENNUNG);
}

TEST_F(UmgebungTest, RefusesAnAbsentOrder) {
  try {
    Umgebung::Eigene(nullptr);
    FAIL();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "a");
  }
}

TEST_F(UmgebungTest, KeepsEachLoadInAPrivateCacheFolderThatGoesWithItsContent) {
  const Umgebung u = Mit({"--still", "--quelle", test::DemoQuelle()});
  const std::string cache = heim_.Pfad() + "/.cache/ostrel-studio-installer";
  auto a = WarteAuf(u.LadeInhaltAsync({}));
  auto b = WarteAuf(u.LadeInhaltAsync({}));
  ASSERT_TRUE(a) << a.Meldung();
  ASSERT_TRUE(b);
  EXPECT_EQ((*a)->Fassung, "1.0.0.1");
  const std::filesystem::path ordnerA = std::filesystem::path((*a)->ManifestZip).parent_path();
  const std::filesystem::path ordnerB = std::filesystem::path((*b)->ManifestZip).parent_path();
  EXPECT_NE(ordnerA, ordnerB);
  EXPECT_EQ(ordnerA.parent_path(), cache);
  EXPECT_EQ(ordnerB.parent_path(), cache);
  // 128 random bits in the name, and nobody else may look inside.
  EXPECT_EQ(ordnerA.filename().string().size(), 32u);
  for (const auto& o : {std::filesystem::path(cache), ordnerA}) {
    struct stat st {};
    ASSERT_EQ(::lstat(o.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << o;
  }
  EXPECT_TRUE(Da((*a)->ManifestZip));
  a->reset();
  EXPECT_FALSE(Da(ordnerA));
  EXPECT_TRUE(Da(ordnerB));
  b->reset();
  EXPECT_FALSE(Da(ordnerB));
}

TEST_F(UmgebungTest, RemovesTheCacheFolderOfAFailedLoadAtOnce) {
  TempOrdner leer;
  test::Schreibe(leer / "ziel.json", R"({"fassung": "9.9.9.9"})");
  const Umgebung u = Mit({"--still", "--quelle", leer.Pfad()});
  const auto e = WarteAuf(u.LadeInhaltAsync({}));
  ASSERT_FALSE(e);
  EXPECT_EQ(e.Meldung(), "Die Quelle nennt keine Fassung für " + u.Ort.Rid + ".");
  const std::string cache = heim_.Pfad() + "/.cache/ostrel-studio-installer";
  EXPECT_TRUE(!Da(cache) || std::filesystem::is_empty(cache));
}

}  // namespace
}  // namespace ostrel::installer
