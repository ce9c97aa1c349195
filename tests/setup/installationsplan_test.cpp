/*
 * Splits the files of a version's manifest into shell and plugins, and plans which plugin folders
 * an installation leaves out. The tests share one small manifest whose paths sit on the edges of
 * the folder rule, so that byte sums show where each file was counted.
 */
#include "setup/installationsplan.h"

#include <gtest/gtest.h>

namespace ostrel::setup {
namespace {

update::ManifestDatei D(std::string pfad, std::int64_t groesse) { return {std::move(pfad), std::string(64, 'a'), groesse}; }

// The files are entered for osx-arm64 alone; asking for osx-x64 therefore exercises the case of a
// platform the manifest lacks.
update::Fassungsmanifest M(std::vector<update::ManifestDatei> dateien) {
  return {"studio", "1.0.0.1", std::nullopt,
          MacheTabelle<std::string, update::RidInhalt>({{"osx-arm64", {MacheListe(std::move(dateien)), std::nullopt}}})};
}

const update::Fassungsmanifest Beispiel = M({D("Ostrel.Studio.App", 100), D("erweiterungen/b/b.dll", 20),
                                            D("erweiterungen/a/a.dll", 5), D("erweiterungen/a/sub/x", 7),
                                            D("erweiterungen/c", 1), D("erweiterungen//y", 2), D("Erweiterungen/a/z", 4)});

TEST(InstallationsplanTest, FindsThePluginOfAPath) {
  EXPECT_EQ(Installationsplan::PluginVon("erweiterungen/a/x"), "a");
  EXPECT_EQ(Installationsplan::PluginVon("erweiterungen/abc/d/e"), "abc");
  // A plugin path needs the exact prefix, a non-empty folder name and something below that folder.
  for (const char* p : {"erweiterungen/a", "erweiterungen//x", "erweiterungen/", "Erweiterungen/a/x", "lib/a/x", ""}) {
    EXPECT_EQ(Installationsplan::PluginVon(p), std::nullopt) << p;
  }
  EXPECT_EQ(Installationsplan::Ordner("a"), "erweiterungen/a");
}

TEST(PlatzbedarfTest, SplitsTheBytesIntoShellAndPlugins) {
  const Platzbedarf p = Platzbedarf::Je(Beispiel, "osx-arm64");
  // Besides the program, the shell takes the file directly in "erweiterungen", the one with an
  // empty folder name and the one with a capital E: 107 bytes.
  EXPECT_EQ(p.Schale, 100 + 1 + 2 + 4);
  EXPECT_EQ(*p.JePlugin, (std::vector<std::pair<std::string, std::int64_t>>{{"a", 12}, {"b", 20}}));
  // A repeated id is charged once, and an unknown id adds nothing.
  EXPECT_EQ(p.Fuer(std::vector<std::string>{"a", "a"}), 107 + 12);
  EXPECT_EQ(p.Fuer(std::vector<std::string>{"fremd"}), 107);
  const Platzbedarf leer = Platzbedarf::Je(Beispiel, "osx-x64");
  EXPECT_EQ(leer.Schale, 0);
  EXPECT_TRUE(leer.JePlugin->empty());
}

TEST(InstallationsplanTest, ExcludesTheFoldersOfUnchosenPlugins) {
  const Installationsplan alle = Installationsplan::Erzeuge(Beispiel, "osx-arm64", {"a", "b"});
  EXPECT_TRUE(alle.Ausschluss.Ohne->empty());
  EXPECT_EQ(alle.Bytes, 139);
  EXPECT_EQ(alle.Dateien, 7);

  const Installationsplan keins = Installationsplan::Erzeuge(Beispiel, "osx-arm64", {});
  EXPECT_EQ(*keins.Ausschluss.Ohne, (std::vector<std::string>{"erweiterungen/a", "erweiterungen/b"}));
  // "Erweiterungen/a/z" lies below "erweiterungen/a" when letter case is ignored.
  EXPECT_EQ(keins.Bytes, 100 + 1 + 2);
  EXPECT_EQ(keins.Dateien, 3);

  // Without files for the platform there is no folder to exclude, even though "b" was not chosen.
  const Installationsplan nichts = Installationsplan::Erzeuge(Beispiel, "osx-x64", {"a"});
  EXPECT_TRUE(nichts.Ausschluss.Ohne->empty());
  EXPECT_EQ(nichts.Bytes, 0);
  EXPECT_EQ(nichts.Dateien, 0);
}

}  // namespace
}  // namespace ostrel::setup
