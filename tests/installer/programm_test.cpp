// The executable as a user runs it: exit codes, standard output, standard error and the
// log, against folder and HTTPS sources signed with this build's demo root, and the
// full cycle install, update, repair, change and removal.

#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "setup/installationsort.h"
#include "tests/installer/hilfen.h"
#include "update/fassungsnummer.h"

namespace ostrel::installer::test {
namespace {

const std::string ErsteZeile =
    "Installiere Ostrel Studio 1.0.0.1 mit ostrel.git, ostrel.sprachserver, ostrel.suche, ostrel.typescript, "
    "ostrel.web-werkzeuge.";
const std::set<std::string> VorgabePlugins = {"ostrel.git", "ostrel.sprachserver", "ostrel.suche",
                                              "ostrel.typescript", "ostrel.web-werkzeuge"};

// Standard output and the log carry the same texts in the same order.
void PruefeEcho(const Heim& h, const Lauf& l) {
  EXPECT_EQ(h.Protokolltexte(), l.Zeilen());
}

// The progress lines between the first and the last line.
void PruefeFortschritt(const std::vector<std::string>& zeilen) {
  static const std::regex form(R"(^Dateien laden und prüfen … \d+,\d (MB|GB) von \d+,\d (MB|GB)$)");
  ASSERT_GE(zeilen.size(), 3u);
  for (std::size_t i = 1; i + 1 < zeilen.size(); ++i) EXPECT_TRUE(std::regex_match(zeilen[i], form)) << zeilen[i];
  EXPECT_LE(zeilen.size(), 13u);  // one line per tenth at most
}

TEST(Programm, PrintsTheUsageTextForEveryInvalidCommandLine) {
  const std::vector<std::vector<std::string>> faelle = {
      {"--foo"}, {"--still", "--aendern"}, {"--ohne-pruefung"}, {"--still", "--ohne-pruefung"}, {"--Still"},
      {"--still=1"}, {"-still"}, {"still"}, {""}, {"--still", "--quelle"}, {"--aktualisieren"},
      {"--still", "--entfernen", "--aktualisieren"}, {"--arbeitslasten", "web"}};
  for (const auto& args : faelle) {
    Heim h;
    const Lauf l = h.Installer(args);
    EXPECT_EQ(l.code, 2) << args.front();
    EXPECT_EQ(l.aus, Gebrauch + "\n");
    EXPECT_EQ(l.fehler, "");
    EXPECT_EQ(h.Protokolltexte(), std::vector<std::string>{Gebrauch});
    EXPECT_TRUE(h.Unberuehrt());
  }
}

TEST(Programm, AWindowRunWithoutADisplaySaysSoInGermanAndShowsTheWindowOnTheHeadlessHost) {
  // No DISPLAY (the child's environment is HOME and PATH only) and one that names no
  // server: the run does not wait, and says what to do rather than naming the macOS
  // library the platform layer could not load.
  const std::string rat = " DISPLAY setzen oder mit --still ohne Fenster laufen.\n";
  const std::vector<std::pair<std::vector<std::string>, std::string>> faelle = {
      {{}, "Keine X-Anzeige: DISPLAY ist nicht gesetzt." + rat},
      {{"DISPLAY=:987"}, "Keine X-Anzeige: „:987“ antwortet nicht." + rat},
  };
  for (const auto& [zusatz, meldung] : faelle) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--aendern"}, {"--quelle", "/q", "--desktop"}}) {
      Heim h;
      const Lauf l = h.Installer(args, zusatz);
      EXPECT_EQ(l.code, 1);
      EXPECT_EQ(l.aus, "");
      EXPECT_EQ(l.fehler, meldung);
      EXPECT_FALSE(Da(h.Basis()));  // no log in a window run
    }
  }
  // Forced onto the window-less host, the window run shows the main window and ends
  // when the host returns (it has no event loop); a window run writes nothing.
  Heim h;
  TempOrdner leer;
  const Lauf l = h.Installer({"--quelle", leer / "fehlt"}, {"OSTREL_UI_HOST= HEADLESS "});
  EXPECT_EQ(l.code, 0) << l.fehler;
  EXPECT_EQ(l.fehler, "");
  EXPECT_TRUE(h.Unberuehrt());
  EXPECT_FALSE(Da(h.Protokoll()));
}

// The headless host returns at once, while the window's first load still runs on the
// pool: the process must end without tearing down what that load uses. Many runs at once
// make the overlap likely (it crashed about one run in fifteen under load).
TEST(Programm, AWindowRunEndingWhileItsLoadRunsEndsCleanly) {
  TempOrdner leer;
  std::vector<std::unique_ptr<Heim>> heime;
  std::vector<std::unique_ptr<Laufend>> laeufe;
  for (int i = 0; i < 24; ++i) {
    heime.push_back(std::make_unique<Heim>());
    laeufe.push_back(std::make_unique<Laufend>(Programm, std::vector<std::string>{"--quelle", leer / "fehlt"},
                                               heime.back()->Pfad(),
                                               std::vector<std::string>{"OSTREL_UI_HOST=headless"}));
  }
  for (auto& lauf : laeufe) {
    const Lauf l = lauf->Warte();
    EXPECT_EQ(l.code, 0) << l.fehler;
    EXPECT_EQ(l.fehler, "");
  }
}

TEST(Programm, ASourceWithoutContentEndsWithCodeOneAndOneLine) {
  TempOrdner leer;
  Heim h;
  Lauf l = h.Installer({"--still", "--quelle", leer / "fehlt"});
  EXPECT_EQ(l.code, 1);
  EXPECT_EQ(l.aus, "Die Quelle ist nicht erreichbar.\n");
  PruefeEcho(h, l);
  EXPECT_EQ(h.Protokolltexte().size(), 1u);

  Schreibe(leer / "ziel.json", R"({"fassung": "2.0.0.1"})");
  Heim h2;
  l = h2.Installer({"--still", "--aktualisieren", "--quelle", leer.Pfad()});
  EXPECT_EQ(l.code, 1);
  EXPECT_EQ(l.aus, "Die Quelle nennt keine Fassung für " + update::Rid::get_Eigene() + ".\n");
  EXPECT_TRUE(h2.Unberuehrt());
}

TEST(Programm, InstallsTheDefaultChoiceFromAFolderSource) {
  Heim h;
  const Lauf l = h.Installer({"--still", "--desktop", "--quelle", DemoQuelle()});
  ASSERT_EQ(l.code, 0) << l.aus << l.fehler;
  const auto z = l.Zeilen();
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z.front(), ErsteZeile);
  EXPECT_EQ(z.back(), "Ostrel Studio 1.0.0.1 ist installiert.");
  PruefeFortschritt(z);
  PruefeEcho(h, l);
  EXPECT_EQ(h.Plugins("1.0.0.1"), VorgabePlugins);
  EXPECT_TRUE(Da(h.Fassung("1.0.0.1") + "/Ostrel.Studio.App"));
  EXPECT_TRUE(Da(h.Fassung("1.0.0.1") + "/host/Ostrel.Studio.Host"));
  EXPECT_TRUE(setup::test::IstAusfuehrbar(h.Basis() + "/ostrel"));
  EXPECT_TRUE(Da(h.Basis() + "/installer/ostrel-studio-installer"));
  EXPECT_TRUE(Da(h.Basis() + "/verknuepfungen/studio.desktop"));
  // The load's cache folder went with its content.
  ASSERT_TRUE(Da(h.Cache()));
  EXPECT_TRUE(std::filesystem::is_empty(h.Cache()));
}

TEST(Programm, RefusesAnUnknownWorkloadOrPluginBeforeAnythingChanges) {
  struct Fall {
    std::vector<std::string> args;
    std::string zeile;
  };
  const Fall faelle[] = {
      {{"--arbeitslasten", "web,spiele"}, "Unbekannte Arbeitslast „spiele“."},
      {{"--arbeitslasten", "Web"}, "Unbekannte Arbeitslast „Web“."},
      {{"--plugins", "ostrel.git,ostrel.fehlt"}, "Unbekanntes Plugin „ostrel.fehlt“."},
      {{"--plugins", "Ostrel.Git"}, "Unbekanntes Plugin „Ostrel.Git“."},
  };
  for (const auto& f : faelle) {
    Heim h;
    std::vector<std::string> args = {"--still", "--quelle", DemoQuelle()};
    args.insert(args.end(), f.args.begin(), f.args.end());
    const Lauf l = h.Installer(args);
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(l.aus, f.zeile + "\n");
    PruefeEcho(h, l);
    EXPECT_TRUE(h.Unberuehrt());
    EXPECT_TRUE(std::filesystem::is_empty(h.Cache()));
  }
}

TEST(Programm, ChoosesNamedWorkloadsAndPluginsOverTheBase) {
  struct Fall {
    std::vector<std::string> args;
    std::set<std::string> plugins;
  };
  const Fall faelle[] = {
      {{"--arbeitslasten", "grundausstattung"}, {"ostrel.git", "ostrel.suche"}},
      {{"--arbeitslasten", " mobil ,"}, {"ostrel.git", "ostrel.suche", "ostrel.android", "ostrel.ios", "ostrel.geraete"}},
      {{"--plugins", "ostrel.tabellen,ostrel.tabellen"}, {"ostrel.git", "ostrel.sprachserver", "ostrel.suche",
                                                          "ostrel.typescript", "ostrel.web-werkzeuge", "ostrel.tabellen"}},
  };
  for (const auto& f : faelle) {
    Heim h;
    std::vector<std::string> args = {"--still", "--quelle", DemoQuelle()};
    args.insert(args.end(), f.args.begin(), f.args.end());
    const Lauf l = h.Installer(args);
    ASSERT_EQ(l.code, 0) << l.aus;
    EXPECT_EQ(h.Plugins("1.0.0.1"), f.plugins);
    std::string liste;
    for (const auto& p : f.plugins) liste += (liste.empty() ? "" : ", ") + p;
    EXPECT_EQ(l.Zeilen().front(), "Installiere Ostrel Studio 1.0.0.1 mit " + liste + ".");
  }
}

TEST(Programm, AnEmptyPluginSetIsNamedAsNothing) {
  TempOrdner t;
  Baum b(t / "baum");
  b.Lasten(R"({"arbeitslasten": [{"id": "kern", "name": "Kern", "vorgewaehlt": true, "plugins": []},
                                  {"id": "extra", "name": "Extra", "vorgewaehlt": true, "plugins": ["ostrel.extra"]}]})");
  b.Erweiterung(Plugin("ostrel.extra"));
  BaueDemoQuelle(b, t / "quelle", "1.0.0.1");
  Heim h;
  const Lauf l = h.Installer({"--still", "--arbeitslasten", "kern", "--quelle", t / "quelle"});
  ASSERT_EQ(l.code, 0) << l.aus;
  EXPECT_EQ(l.Zeilen().front(), "Installiere Ostrel Studio 1.0.0.1 mit .");
  EXPECT_TRUE(h.Plugins("1.0.0.1").empty());
}

TEST(Programm, RemovalNeedsTheStarterAndAClosedProduct) {
  Heim h;
  Lauf l = h.Installer({"--still", "--entfernen", "--quelle", "/gibt/es/nicht"});
  EXPECT_EQ(l.code, 1);
  EXPECT_EQ(l.aus, "Der Starter fehlt (" + h.Basis() + "/ostrel).\n");
  PruefeEcho(h, l);

  ASSERT_EQ(h.Installer({"--still", "--quelle", DemoQuelle()}).code, 0);
  {
    // The IDE holds the product lock while it runs; it takes it below the same home as
    // the installer, whatever else its session sets.
    update::test::Umgebungswerte werte{{"HOME", h.Pfad().c_str()}};
    const setup::Installationsort ort{h.Basis(), update::Rid::get_Eigene()};
    auto sperre = ort.Sperren();
    ASSERT_TRUE(sperre);
    l = h.Installer({"--still", "--entfernen"});
    EXPECT_EQ(l.code, 3);
    EXPECT_EQ(l.aus, "Ostrel Studio läuft. Bitte zuerst schliessen.\n");
    l = h.Installer({"--still", "--reparieren", "--quelle", DemoQuelle()});
    EXPECT_EQ(l.code, 3);
    EXPECT_EQ(l.Zeilen().back(), "Ostrel Studio läuft. Bitte zuerst schliessen.");
  }
  EXPECT_TRUE(Da(h.Fassung("1.0.0.1")));
}

// Everything below a folder, as paths relative to it, sorted.
std::set<std::string> Baumliste(const std::string& ordner) {
  std::set<std::string> s;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ordner))
    s.insert(std::filesystem::relative(e.path(), ordner).string());
  return s;
}

TEST(Programm, RemovalLeavesNothingOfTheProductButTheLogs) {
  struct Fall {
    const char* name;
    bool vonDerKopie;  // removal run by the installer copy that the install left, as a user would
  };
  for (const Fall& fall : {Fall{"vom Build", false}, Fall{"von der Kopie", true}}) {
    SCOPED_TRACE(fall.name);
    Heim h;
    ASSERT_EQ(h.Installer({"--still", "--desktop", "--quelle", DemoQuelle()}).code, 0);
    const std::string kopie = h.Basis() + "/installer/ostrel-studio-installer";
    ASSERT_TRUE(Da(kopie));
    ASSERT_TRUE(Da(h.Basis() + "/ostrel"));
    ASSERT_TRUE(Da(h.Basis() + "/verknuepfungen/studio.desktop"));
    // What replacing a program in use leaves beside it goes with it.
    Schreibe(h.Basis() + "/ostrel.alt-0a1b2c3d", "alt");
    Schreibe(kopie + ".neu", "halb");

    const Lauf l = fall.vonDerKopie ? Starte(kopie, {"--still", "--entfernen"}, h.Pfad())
                                    : h.Installer({"--still", "--entfernen"});
    ASSERT_EQ(l.code, 0) << l.aus << l.fehler;
    EXPECT_EQ(l.aus, "Ostrel Studio ist entfernt.\n");
    EXPECT_EQ(Baumliste(h.Basis()),
              (std::set<std::string>{"protokoll", "protokoll/installer.log", "protokoll/starter.log"}));
    // Both logs keep the removal's lines.
    EXPECT_EQ(h.Protokolltexte().back(), "Ostrel Studio ist entfernt.");
    const auto starter = Zeilen(h.Basis() + "/protokoll/starter.log");
    ASSERT_FALSE(starter.empty());
    EXPECT_TRUE(starter.back().ends_with(" --entferne studio: Code 0")) << starter.back();
  }
  // What is not the product's stays, and so does the folder that holds it.
  Heim h;
  ASSERT_EQ(h.Installer({"--still", "--quelle", DemoQuelle()}).code, 0);
  Schreibe(h.Basis() + "/verknuepfungen/eigene.desktop", "von Hand");
  Schreibe(h.Basis() + "/installer/notizen.txt", "von Hand");
  ASSERT_EQ(h.Installer({"--still", "--entfernen"}).code, 0);
  EXPECT_EQ(Baumliste(h.Basis()),
            (std::set<std::string>{"installer", "installer/notizen.txt", "protokoll", "protokoll/installer.log",
                                   "protokoll/starter.log", "verknuepfungen", "verknuepfungen/eigene.desktop"}));
}

TEST(Programm, PassesTheStarterFailureOnWithItsLog) {
  Heim h;
  const Lauf l = h.Installer({"--still", "--quelle", DemoQuelle()}, {"OSTREL_STARTER_CODE_INSTALLIERE=5"});
  EXPECT_EQ(l.code, 1);
  EXPECT_EQ(l.Zeilen().back(), "Der Starter meldet Fehler 5 bei „--installiere studio“ (Protokoll: " + h.Basis() +
                                   "/protokoll/starter.log).");
  PruefeEcho(h, l);
}

TEST(Programm, AnEscapingErrorIsLoggedWithItsKindAndGivesCodeOne) {
  struct Fall {
    std::string quelle;
    std::string text;
  };
  const Fall faelle[] = {
      {"http://", "ArgumentFehler: "},
      {"http://beispiel.example/starter/", "ArgumentFehler: Nur https (http nur lokal)."},
  };
  for (const auto& f : faelle) {
    Heim h;
    const Lauf l = h.Installer({"--still", "--quelle", f.quelle});
    EXPECT_EQ(l.code, 1) << f.quelle;
    ASSERT_EQ(l.Zeilen().size(), 1u) << l.aus;
    EXPECT_TRUE(l.Zeilen()[0].starts_with(f.text)) << l.aus;
    PruefeEcho(h, l);
    EXPECT_TRUE(h.Unberuehrt());
  }
  // The log folder cannot be made: the error still reaches standard output.
  Heim h;
  Schreibe(h.Basis() + "/protokoll", "eine Datei");
  const Lauf l = h.Installer({"--still", "--quelle", DemoQuelle()});
  EXPECT_EQ(l.code, 1);
  EXPECT_TRUE(l.aus.starts_with("EAFehler: ")) << l.aus;
}

TEST(Programm, AppendsToTheLogAcrossRuns) {
  Heim h;
  ASSERT_EQ(h.Installer({"--x"}).code, 2);
  ASSERT_EQ(h.Installer({"--still", "--entfernen"}).code, 1);
  EXPECT_EQ(h.Protokolltexte(),
            (std::vector<std::string>{Gebrauch, "Der Starter fehlt (" + h.Basis() + "/ostrel)."}));
}

TEST(Programm, InstallsFromAnHttpsSourceOnLoopback) {
  TempOrdner web;
  KopiereQuelle(web / "starter");
  setup::test::HttpsDienst dienst(web.Pfad());
  const std::string adresse = "https://127.0.0.1:" + std::to_string(dienst.get_Port()) + "/starter/";
  Heim h;
  Lauf l = Starte(ProgrammTestCa, {"--still", "--quelle", adresse}, h.Pfad(), {"OSTREL_TEST_CA=" + dienst.get_CaDatei()});
  ASSERT_EQ(l.code, 0) << l.aus << l.fehler;
  EXPECT_EQ(l.Zeilen().front(), ErsteZeile);
  EXPECT_EQ(l.Zeilen().back(), "Ostrel Studio 1.0.0.1 ist installiert.");
  EXPECT_EQ(h.Plugins("1.0.0.1"), VorgabePlugins);
  PruefeEcho(h, l);

  // The product trusts only the system's roots: the test server is not reachable for it.
  Heim h2;
  l = h2.Installer({"--still", "--quelle", adresse});
  EXPECT_EQ(l.code, 1);
  EXPECT_EQ(l.aus, "Die Quelle ist nicht erreichbar.\n");
  EXPECT_TRUE(h2.Unberuehrt());
  // Nor does the test setting reach the product build.
  Heim h3;
  l = h3.Installer({"--still", "--quelle", adresse}, {"OSTREL_TEST_CA=" + dienst.get_CaDatei()});
  EXPECT_EQ(l.code, 1);
}

TEST(Programm, RefusesASourceSignedByAnotherRoot) {
  TempOrdner t;
  Baum b(t / "baum");
  setup::test::BaueQuelle(b, t / "quelle", "1.0.0.1");  // the test PKI, which the product does not trust
  Heim h;
  const Lauf l = h.Installer({"--still", "--quelle", t / "quelle"});
  EXPECT_EQ(l.code, 1);
  EXPECT_TRUE(l.aus.starts_with("Manifest 1.0.0.1: Signatur ungültig (")) << l.aus;
  EXPECT_TRUE(h.Unberuehrt());
}

TEST(Programm, RunsTheFullCycleOnTheDemoSource) {
  TempOrdner t;
  const std::string quelle = KopiereQuelle(t / "quelle");
  Heim h;
  const std::string stand = h.Basis() + "/produkte/studio/stand.json";

  // Install 1.0 with the default choice.
  Lauf l = h.Installer({"--still", "--quelle", quelle});
  ASSERT_EQ(l.code, 0) << l.aus;
  EXPECT_NE(Lies(stand).find("\"1.0.0.1\""), std::string::npos);

  // 1.1 is published; the update keeps the choice and takes the base's new plugin.
  Freigabe(quelle, "1.1.0.1");
  l = h.Installer({"--still", "--aktualisieren", "--arbeitslasten", "daten", "--desktop", "--quelle", quelle});
  ASSERT_EQ(l.code, 0) << l.aus;
  EXPECT_EQ(l.Zeilen().back(), "Ostrel Studio 1.1.0.1 ist aktualisiert.");
  PruefeFortschritt(l.Zeilen());
  std::set<std::string> erwartet = VorgabePlugins;
  erwartet.insert("ostrel.ki-assistent");
  EXPECT_EQ(h.Plugins("1.1.0.1"), erwartet);
  EXPECT_NE(Lies(stand).find("\"aktiv\": \"1.1.0.1\""), std::string::npos) << Lies(stand);
  EXPECT_FALSE(Da(h.Basis() + "/verknuepfungen/studio.desktop"));  // the update ignores --desktop

  // Repair brings back a lost and a damaged file.
  const std::string kern = h.Fassung("1.1.0.1") + "/lib/libostrel-kern.dylib";
  const std::string host = h.Fassung("1.1.0.1") + "/host/Ostrel.Studio.Host";
  const std::string kernVorher = Lies(kern), hostVorher = Lies(host);
  std::filesystem::remove(kern);
  Schreibe(host, "kaputt");
  l = h.Installer({"--still", "--reparieren", "--quelle", quelle});
  ASSERT_EQ(l.code, 0) << l.aus;
  EXPECT_EQ(l.Zeilen().back(), "Ostrel Studio 1.1.0.1 ist repariert.");
  EXPECT_EQ(Lies(kern), kernVorher);
  EXPECT_EQ(Lies(host), hostVorher);
  EXPECT_EQ(h.Plugins("1.1.0.1"), erwartet);

  // Change: other workloads and one more plugin; plugins no longer chosen go.
  l = h.Installer({"--still", "--arbeitslasten", "daten", "--plugins", "ostrel.ios", "--quelle", quelle});
  ASSERT_EQ(l.code, 0) << l.aus;
  EXPECT_EQ(l.Zeilen().front(),
            "Installiere Ostrel Studio 1.1.0.1 mit ostrel.datenbank-werkzeuge, ostrel.geraete, ostrel.git, ostrel.ios, "
            "ostrel.ki-assistent, ostrel.sprachserver, ostrel.sql-sprachen, ostrel.suche, ostrel.tabellen.");
  EXPECT_EQ(l.Zeilen().back(), "Ostrel Studio 1.1.0.1 ist installiert.");
  EXPECT_EQ(h.Plugins("1.1.0.1"),
            (std::set<std::string>{"ostrel.datenbank-werkzeuge", "ostrel.geraete", "ostrel.git", "ostrel.ios",
                                   "ostrel.ki-assistent", "ostrel.sprachserver", "ostrel.sql-sprachen", "ostrel.suche",
                                   "ostrel.tabellen"}));

  // Remove.
  l = h.Installer({"--still", "--entfernen"});
  ASSERT_EQ(l.code, 0) << l.aus;
  EXPECT_EQ(l.aus, "Ostrel Studio ist entfernt.\n");
  EXPECT_FALSE(Da(h.Basis() + "/produkte/studio"));

  // The log holds every run's lines in order, each stamped.
  const auto texte = h.Protokolltexte();
  ASSERT_FALSE(texte.empty());
  EXPECT_EQ(texte.front(), ErsteZeile);
  EXPECT_EQ(texte.back(), "Ostrel Studio ist entfernt.");
  EXPECT_TRUE(std::filesystem::is_empty(h.Cache()));
}

}  // namespace
}  // namespace ostrel::installer::test
