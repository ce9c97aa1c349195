#include "setup/installationsort.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "base/text.h"
#include "tests/setup/hilfen.h"
#include "base/dateien.h"
#include "base/sha256.h"

namespace ostrel::setup {
namespace {

using test::Starter;

TEST(InstallationsortTest, DerivesThePathsOfAPlatform) {
  struct Fall {
    std::string rid;
    std::string endung;
  };
  // Just the lower-case prefix "win-" brings ".exe": "Win-x64" and a bare "win" get the plain
  // names.
  for (const Fall& f : std::vector<Fall>{{"osx-arm64", ""}, {"osx-x64", ""}, {"win-x64", ".exe"}, {"Win-x64", ""}, {"win", ""}}) {
    SCOPED_TRACE(f.rid);
    const Installationsort o{"/b", f.rid};
    EXPECT_EQ(o.get_Ort(), "/b/produkte/studio");
    EXPECT_EQ(o.get_StarterPfad(), "/b/ostrel" + f.endung);
    EXPECT_EQ(o.get_InstallerPfad(), "/b/installer/ostrel-studio-installer" + f.endung);
    EXPECT_EQ(o.get_Protokoll(), "/b/protokoll/installer.log");
    EXPECT_EQ(o.get_StarterProtokoll(), "/b/protokoll/starter.log");
  }
  EXPECT_EQ((Installationsort{"/b", "osx-arm64"}).ToString(),
            "Installationsort { Basis = /b, Rid = osx-arm64, Ort = /b/produkte/studio, StarterPfad = /b/ostrel, "
            "InstallerPfad = /b/installer/ostrel-studio-installer, Protokoll = /b/protokoll/installer.log }");
}

TEST(InstallationsortTest, TheCurrentUsersLocationLiesInTheHomeFolder) {
  const Installationsort o = Installationsort::Eigener();
  EXPECT_TRUE(o.Basis.ends_with("/Library/Application Support/Ostrel")) << o.Basis;
  EXPECT_EQ(o.Rid, update::Rid::get_Eigene());
}

TEST(InstallationsortTest, LetterCaseSeparatesLocationsButNotTheirLock) {
  // Equality compares Basis letter by letter, while the lock name hashes its upper-cased form, so
  // two spellings of one folder cannot be held side by side.
  const Installationsort a{"/Users/Ada/Ostrel", "osx-arm64"}, b{"/users/ada/ostrel", "osx-arm64"};
  EXPECT_EQ(a, (Installationsort{"/Users/Ada/Ostrel", "osx-arm64"}));
  EXPECT_NE(a, b);
  EXPECT_EQ(a.SperrName(), b.SperrName());
  // "Ostrel.Starter.studio." and the first 12 hex digits of SHA-256 of the upper-cased full path.
  EXPECT_EQ(a.SperrName(), "Ostrel.Starter.studio." + Sha256Text("/USERS/ADA/OSTREL").substr(0, 12));
  // A relative base is resolved against the working folder first.
  const Installationsort r{"rel/ort", "osx-arm64"};
  EXPECT_EQ(r.SperrName(), "Ostrel.Starter.studio." +
                               Sha256Text(GrossInvariant(VollerPfad("rel/ort"))).substr(0, 12));
}

TEST(InstallationsortTest, OneHolderAtATimeAcrossProcesses) {
  test::TempOrdner tmp;
  const Installationsort o{tmp / "basis", "osx-arm64"};
  auto erste = o.Sperren();
  ASSERT_NE(erste, nullptr);
  EXPECT_EQ(o.Sperren(), nullptr);
  // Another spelling and another Rid still meet the same lock, since SperrName depends on neither.
  EXPECT_EQ((Installationsort{tmp / "BASIS", "osx-x64"}).Sperren(), nullptr);
  // The stand-in starter takes the same lock from the same base folder: it is refused.
  const std::string basis = "OSTREL_STARTER_BASIS=" + o.Basis;
  const pid_t kind = ::fork();
  if (kind == 0) {
    // This list replaces the whole environment, so the child learns its base folder from nothing
    // else.
    char* env[] = {const_cast<char*>(basis.c_str()), nullptr};
    ::execle(Starter.c_str(), Starter.c_str(), "--starte", "studio", nullptr, env);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(kind, &status, 0);
  // 3 is the starter's refusal; 127 would mean that it could not be executed at all. The lock must
  // stay held until waitpid has returned.
  EXPECT_EQ(WEXITSTATUS(status), 3);
  erste->Dispose();
  EXPECT_NE(o.Sperren(), nullptr);
}

TEST(InstallationsortTest, EachCallBuildsAFreshStoreWithTheProductsSettings) {
  const Installationsort o{"/b", "osx-arm64"};
  auto a = o.Ablage(test::TestPruefung());
  auto b = o.Ablage(test::TestPruefung());
  // Both stores are alive here, so different addresses prove two objects.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->Vorgaben(), b->Vorgaben());
  const update::AblageVorgaben& v = a->Vorgaben();
  EXPECT_EQ(v.Ort, "/b/produkte/studio");
  EXPECT_EQ(v.Rid, "osx-arm64");
  EXPECT_EQ(v.Hauptprogramm, "Ostrel.Studio.App");
  EXPECT_EQ(v.Pflicht, (std::vector<std::string>{"Ostrel.Studio.App", "host/Ostrel.Studio.Host"}));
  EXPECT_TRUE(v.GanzerOrdner);
  EXPECT_TRUE(v.FesteOrte.empty());
  EXPECT_EQ(v.Hoechstens, 3);
  EXPECT_FALSE(v.Programme);
  EXPECT_FALSE(v.Starter);
}

}  // namespace
}  // namespace ostrel::setup
