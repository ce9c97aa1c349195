/*
 * Exercises the plugin choice from its parts up to the whole. First comes the closure over
 * dependencies, then reading plugin manifests into a sorted catalogue, and last Komponentenwahl,
 * which combines chosen workloads with changes made by hand. A choice starts either from the
 * preselected workloads or from the folders a stored installation left out. After each change the
 * effective plugins are computed anew, and listeners are told.
 */
#include "setup/komponentenwahl.h"

#include <gtest/gtest.h>

#include "tests/setup/hilfen.h"

namespace ostrel::setup {
namespace {

PluginEintrag P(std::string id, std::vector<std::string> abh = {}) {
  return {id, "Plugin " + id, "", "1.0", MacheListe(std::move(abh))};
}
Arbeitslast L(std::string id, std::vector<std::string> plugins, bool vor = false) {
  return {id, "Last " + id, "", vor, MacheListe(std::move(plugins))};
}

// a needs b, b needs c and c needs a again, while d needs a plugin that is not in the catalogue.
const Liste<PluginEintrag> Ring = MacheListe<PluginEintrag>({P("a", {"b"}), P("b", {"c"}), P("c", {"a"}), P("d", {"zz"})});

TEST(AuswahlTest, ClosesOverDependenciesAndEndsInCycles) {
  EXPECT_EQ(Auswahl::Schliesse(std::vector<std::string>{"a"}, Ring), (IdMenge{"a", "b", "c"}));
  // Although the ring leads back to a, a plugin is not listed among its own needs.
  EXPECT_EQ(Auswahl::Braucht("a", Ring), (IdMenge{"b", "c"}));
  // An unknown start yields nothing, and an unknown need is left out without losing the plugin
  // that asks for it.
  EXPECT_EQ(Auswahl::Schliesse(std::vector<std::string>{"x"}, Ring), IdMenge{});
  EXPECT_EQ(Auswahl::Schliesse(std::vector<std::string>{"d"}, Ring), IdMenge{"d"});
  EXPECT_EQ(Auswahl::Braucht("x", Ring), IdMenge{});
  EXPECT_THROW(Auswahl::Schliesse(std::vector<std::string>{"a"}, nullptr), NullArgumentFehler);
}

TEST(PluginKatalogTest, TakesUsableManifestsSortedAndReportsTheRest) {
  test::TempOrdner tmp;
  // Writes one manifest and returns its folder, which is what Lies expects; the folder's last name
  // must fit the plugin's id.
  auto manifest = [&](const std::string& ordner, const std::string& json) {
    test::Schreibe(tmp / (ordner + "/erweiterung.json"), json);
    return tmp / ordner;
  };
  const std::string b = manifest("x/b", R"({"id": "b", "name": "B", "version": "2", "einstieg": "b.dll",
      "beschreibung": "Be", "abhaengigkeiten": {"z": ">=1", "a": ">=1"}, "kategorien": [5]})");
  const std::string a = manifest("x/a", R"({"id": "a", "name": "A", "version": "1", "einstieg": "a.dll"})");
  const std::string kaputt = manifest("x/k", R"({"id": "k"})");
  // The folder name fits the id here, so the repeated id is the sole reason for refusal. The entry
  // read first stays: the catalogue keeps "A", not "A2".
  const std::string zweimal = manifest("y/a", R"({"id": "a", "name": "A2", "version": "1", "einstieg": "a.dll"})");
  // The id is lower-cased before it is compared, as the message shows with „gross“, so a folder
  // spelled like the manifest's own id is still refused.
  const std::string fall = manifest("x/Gross", R"({"id": "Gross", "name": "G", "version": "1", "einstieg": "g.dll"})");

  const auto e = PluginKatalog::Lies({b, a, kaputt, zweimal, fall});
  ASSERT_EQ(e.Katalog->size(), 2u);
  EXPECT_EQ((*e.Katalog)[0].ToString(), (PluginEintrag{"a", "A", "", "1", MacheListe<std::string>()}).ToString());
  EXPECT_EQ((*e.Katalog)[1].ToString(),
            (PluginEintrag{"b", "B", "Be", "2", MacheListe<std::string>({"a", "z"})}).ToString());
  // A lower bound, since one unusable manifest may produce several messages. The two refusals of
  // readable manifests are therefore counted from the end.
  ASSERT_GE(e.Fehler->size(), 3u);
  // The unusable manifest's messages come first, in folder order; warnings of usable ones are dropped.
  EXPECT_TRUE((*e.Fehler)[0].starts_with(kaputt + "/erweiterung.json: ")) << (*e.Fehler)[0];
  EXPECT_EQ(e.Fehler->end()[-2], zweimal + ": das Plugin a gibt es zweimal.");
  EXPECT_EQ(e.Fehler->back(), fall + ": Der Ordner „Gross“ passt nicht zur Kennung „gross“ des Plugins.");
}

class KomponentenwahlTest : public ::testing::Test {
 protected:
  // html pulls in css and werkzeug pulls in basis. "fremd", which two workloads list, is in no
  // catalogue entry.
  const Liste<PluginEintrag> katalog =
      MacheListe<PluginEintrag>({P("basis"), P("css"), P("html", {"css"}), P("sql"), P("werkzeug", {"basis"})});
  const Liste<Arbeitslast> lasten = MacheListe<Arbeitslast>(
      {L("grundausstattung", {"basis"}), L("web", {"html", "fremd"}, true), L("daten", {"sql"}), L("leer", {"fremd"})});
};

TEST_F(KomponentenwahlTest, TheDefaultTakesPreselectedAndFixedWorkloads) {
  auto w = Komponentenwahl::Vorgabe(lasten, katalog);
  EXPECT_EQ(w->get_GewaehlteLasten(), (IdMenge{"grundausstattung", "web"}));
  // css is in no workload; it comes in as a need of html. The unknown "fremd" is dropped.
  EXPECT_EQ(w->get_Plugins(), (IdMenge{"basis", "css", "html"}));
  EXPECT_TRUE(w->IstFest("grundausstattung"));
  EXPECT_FALSE(w->IstFest("web"));
}

TEST_F(KomponentenwahlTest, WithoutWorkloadsOneMadeUpWorkloadHoldsEverything) {
  auto w = Komponentenwahl::Vorgabe(MacheListe<Arbeitslast>(), katalog);
  ASSERT_EQ(w->get_Lasten()->size(), 1u);
  EXPECT_EQ((*w->get_Lasten())[0].ToString(),
            "Arbeitslast { Id = alle, Name = Alle Komponenten, Beschreibung = Alle Plugins dieser Fassung., "
            "Vorgewaehlt = True, Plugins = [basis, css, html, sql, werkzeug] }");
  EXPECT_EQ(w->get_Plugins().size(), 5u);
  // Being fixed depends on the workload being present, not on its name alone.
  EXPECT_FALSE(w->IstFest("grundausstattung"));
}

TEST_F(KomponentenwahlTest, TheFixedWorkloadCannotBeDeselected) {
  auto w = Komponentenwahl::Vorgabe(lasten, katalog);
  int ereignisse = 0;
  auto abo = w->add_Geaendert([&](const Komponentenwahl& s) {
    EXPECT_EQ(&s, w.get());
    ++ereignisse;
  });
  // Neither a refused nor an unknown change raises the event.
  w->Waehle("grundausstattung", false);
  w->Waehle("gibtsnicht", true);
  EXPECT_EQ(ereignisse, 0);
  EXPECT_TRUE(w->get_GewaehlteLasten().count("grundausstattung"));
  w->Waehle("web", true);  // no change, still recomputed and raised
  EXPECT_EQ(ereignisse, 1);
}

TEST_F(KomponentenwahlTest, WorkloadsClearHandChangesOfTheirPlugins) {
  auto w = Komponentenwahl::Vorgabe(lasten, katalog);
  // Added by hand while "daten" is not chosen, so the plugin has two reasons to stay once the
  // workload is chosen as well.
  w->SetzePlugin("sql", true);
  EXPECT_TRUE(w->get_Plugins().count("sql"));
  w->Waehle("daten", true);
  w->Waehle("daten", false);  // drops the hand-added sql too
  EXPECT_FALSE(w->get_Plugins().count("sql"));
  w->SetzePlugin("html", false);
  EXPECT_FALSE(w->get_Plugins().count("html"));
  w->Waehle("web", true);  // brings back the hand-removed html
  EXPECT_TRUE(w->get_Plugins().count("html"));
  w->SetzePlugin("gibtsnicht", true);
  EXPECT_FALSE(w->get_Plugins().count("gibtsnicht"));
}

TEST_F(KomponentenwahlTest, ANeededPluginStaysAndIsLocked) {
  auto w = Komponentenwahl::Vorgabe(lasten, katalog);
  // The removal is noted, but the closure runs after it and html still needs css, so the plugin
  // remains and shows as locked.
  w->SetzePlugin("css", false);
  EXPECT_TRUE(w->get_Plugins().count("css"));
  EXPECT_EQ(w->Stand("css").ToString(), "PluginStand { Installiert = True, Gesperrt = True, GebrauchtVon = [html] }");
  const PluginStand sql = w->Stand("sql");
  EXPECT_FALSE(sql.Installiert);
  EXPECT_FALSE(sql.Gesperrt);
  EXPECT_TRUE(sql.GebrauchtVon->empty());
}

TEST_F(KomponentenwahlTest, AStoredSelectionGivesTheInstalledPluginsBack) {
  // The stored selection names the folders left out, so everything else in the catalogue counts as
  // installed.
  update::Teilauswahl t{MacheListe<std::string>({"erweiterungen/html", "erweiterungen/sql"})};
  auto w = Komponentenwahl::AusTeilauswahl(lasten, katalog, t);
  // "web" lost html; "leer" lists only unknown plugins and counts as chosen.
  EXPECT_EQ(w->get_GewaehlteLasten(), (IdMenge{"grundausstattung", "leer"}));
  // No workload lists werkzeug. It was installed, though, so restoring must keep it along with
  // basis, which it needs.
  EXPECT_EQ(w->get_Plugins(), (IdMenge{"basis", "css", "werkzeug"}));
}

// A workload without plugins says nothing about an installation, so restoring never
// chooses it, whatever is installed; one that lists only unknown plugins is chosen.
TEST_F(KomponentenwahlTest, RestoringNeverChoosesAWorkloadWithoutPlugins) {
  // "ohne" is preselected on purpose: the preselection is for a first installation and must not
  // leak into a restored choice.
  const auto mitLeeren = MacheListe<Arbeitslast>(
      {L("grundausstattung", {"basis"}), L("ohne", {}, true), L("web", {"html", "fremd"}), L("leer", {"fremd"})});
  struct Fall {
    const char* was;
    std::vector<std::string> ausgeschlossen;
    IdMenge gewaehlt;
  } faelle[] = {
      {"everything installed", {}, {"grundausstattung", "leer", "web"}},
      {"html excluded", {"erweiterungen/html"}, {"grundausstattung", "leer"}},
      {"every plugin excluded",
       {"erweiterungen/basis", "erweiterungen/css", "erweiterungen/html", "erweiterungen/sql",
        "erweiterungen/werkzeug"},
       {"grundausstattung", "leer"}},
  };
  // In the last case even basis is excluded, yet "grundausstattung" stays chosen because it is
  // fixed. For "web" the known html decides and the unknown "fremd" is ignored.
  for (const auto& f : faelle) {
    update::Teilauswahl t{MacheListe<std::string>(f.ausgeschlossen)};
    auto w = Komponentenwahl::AusTeilauswahl(mitLeeren, katalog, t);
    EXPECT_EQ(w->get_GewaehlteLasten(), f.gewaehlt) << f.was;
  }
}

TEST_F(KomponentenwahlTest, MissingListsAreRefused) {
  // A null list is an error, unlike an empty one, which leads to the made-up workload "alle".
  EXPECT_THROW(Komponentenwahl::Vorgabe(nullptr, katalog), NullArgumentFehler);
  EXPECT_THROW(Komponentenwahl::Vorgabe(lasten, nullptr), NullArgumentFehler);
}

}  // namespace
}  // namespace ostrel::setup
