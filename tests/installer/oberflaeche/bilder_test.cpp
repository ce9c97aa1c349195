// Every page as the user sees it at 1100 × 720, compared with golden frames. The home
// lies at a fixed path, since the pages show the store, the log and the install folder.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "installer/oberflaeche/seiten_intern.h"
#include "tests/installer/oberflaeche/bank.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/tool_tip.h"
#include "ui/hosts/fenster_verbindung.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/input/fensterwurzel.h"
#include "update/quellen.h"

namespace ostrel::installer::test {
namespace {

using setup::Fortschritt;

// A folder source that answers the version question only once released, so the question
// page stays on screen until the test has drawn it (the missing folder fails at once).
struct HaltendeQuelle final : update::BlockierendeQuelle {
  HaltendeQuelle(std::string ordner, std::shared_ptr<std::atomic<bool>> frei)
      : innen(std::move(ordner)), frei_(std::move(frei)) {}
  update::ZielAntwort Ziel(const std::string& rid, const std::stop_token& abbruch) override {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!*frei_ && !abbruch.stop_requested() && std::chrono::steady_clock::now() < ende)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return innen.Ziel(rid, abbruch);
  }
  bool Holen(const std::string& relativ, const std::string& ziel, const std::stop_token& abbruch,
             std::optional<std::int64_t> hoechstens) override {
    return innen.Holen(relativ, ziel, abbruch, hoechstens);
  }
  update::OrdnerQuelle innen;
  std::shared_ptr<std::atomic<bool>> frei_;
};

// A fixed home below the shared temporary folder, emptied before and after.
class FesteHeimat {
 public:
  explicit FesteHeimat(const std::string& name) : pfad_("/tmp/ostrel-seitenbild-" + name) {
    std::filesystem::remove_all(pfad_);
    std::filesystem::create_directories(pfad_);
    ::setenv("HOME", pfad_.c_str(), 1);
  }
  ~FesteHeimat() {
    std::error_code f;
    std::filesystem::remove_all(pfad_, f);
  }
  const std::string& Pfad() const { return pfad_; }

 private:
  std::string pfad_;
};

class Seitenbilder : public Seitenbank {
 protected:
  // Starts an operation whose one report is 3.2 of 8 MB and which ends with `e` once
  // `weiter` is set, and waits until its progress page shows the report.
  void Halte(Hauptfenster& f, const std::string& titel, std::atomic<bool>& weiter, setup::Ergebnis e) {
    weiter = false;
    Hauptfenster::StarteFreiGemeldet(seite::Verwirf(f.FuehreAusAsync(
        titel, [&weiter, e](setup::Vorgaenge&, IFortschritt<Fortschritt>* p, std::stop_token) {
          return [](IFortschritt<Fortschritt>* p, std::atomic<bool>* w, setup::Ergebnis e) -> Aufgabe<setup::Ergebnis> {
            co_await AufPool();
            p->Melde(Fortschritt{3'355'443, 8'388'608, "Dateien laden und prüfen …"});
            while (!*w) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            co_return e;
          }(p, &weiter, e);
        })));
    ASSERT_TRUE(Bis([&] {
      auto* p = Seite<FortschrittSeite>(f);
      return p && !p->get_Balken().GetValue(ui::ProgressBar::IsIndeterminateProperty);
    }));
  }
  // Installs the source silently into `heim`, releases 1.1.0.1 in it and opens a window
  // on it, loaded: the start page that offers the update.
  std::shared_ptr<Hauptfenster> StartMitNeuerer(const std::string& quelle, const std::string& heim) {
    const Lauf l = Starte(Programm, {"--still", "--quelle", quelle}, heim);
    EXPECT_EQ(l.code, 0) << l.aus;
    Freigabe(quelle, "1.1.0.1");
    auto f = Oeffne(Eigene({"--quelle", quelle}));
    Lade(*f);
    return f;
  }
  void Vergleiche(ui::Window& f, const std::string& name) {
    Bild(f);
    EXPECT_TRUE(ui::test::GezeigtWieSollbild(Nativ(f), "installer/oberflaeche/" + name)) << name;
  }
};

TEST_F(Seitenbilder, QuestionErrorAndSelection) {
  FesteHeimat heimat("auswahl");
  TempOrdner t;
  // The update server's pages, with a held folder standing in for it.
  Umgebung u = Eigene({});
  auto frei = std::make_shared<std::atomic<bool>>(false);
  const std::string ordner = t / "fehlt";
  u.Quelle = std::make_shared<const Quellenfabrik>(
      [ordner, frei]() -> std::shared_ptr<update::IQuelle> { return std::make_shared<HaltendeQuelle>(ordner, frei); });
  auto f = Oeffne(u);
  ASSERT_EQ(Nativ(*f).get_Groesse().Width, 1100);
  ASSERT_EQ(Nativ(*f).get_Groesse().Height, 720);
  Hauptfenster::StarteFreiGemeldet(f->LadeAsync());
  Vergleiche(*f, "frage");
  *frei = true;
  ASSERT_TRUE(Bis([&] { return Seite<FehlerSeite>(*f) != nullptr; }));
  Vergleiche(*f, "fehlerseite");

  KopiereQuelle(t / "fehlt");
  KlickeKnopf(*f, u"Erneut versuchen");
  ASSERT_TRUE(Bis([&] { return Seite<AuswahlSeite>(*f) != nullptr; }));
  AuswahlSeite* s = Seite<AuswahlSeite>(*f);
  Klicke(*f, *s->get_Karten().at("mobil"));
  Vergleiche(*f, "auswahl_arbeitslasten");
  KlickeText(*f, u"Einzelne Komponenten");
  Vergleiche(*f, "auswahl_komponenten");
  // The locked plugin's reason, after the pointer rested on it (the check box is
  // disabled, so the pointer's events go to the list around it).
  ui::UIElement& gesperrt = *s->get_KomponentenKaesten().at("ostrel.geraete");
  ASSERT_FALSE(gesperrt.GetValue(ui::UIElement::IsEnabledProperty));
  const graphics::Point p = gesperrt.get_LokalZuWurzel().Transform(30, gesperrt.get_Lage().Height / 2);
  Nativ(*f).SendeEingabe(ui::EingabeEreignis::Zeiger(ui::EingabeArt::ZeigerBewegt, 1, ui::ZeigerArt::Maus,
                                                     ui::ZeigerTasten::Keine, ui::ZeigerTasten::Keine,
                                                     ui::ModifierKeys::None, zeit += 16, p.X, p.Y, 0.5f));
  auto* dienst = ui::ToolTipService::Von(&f->get_Verbindung()->get_Bindung().get_Fensterwurzel());
  ASSERT_NE(dienst, nullptr);
  for (int i = 0; i < 40 && !dienst->get_Gezeigt(); ++i) {
    Nativ(*f).Takte(zeit += 16);
    Laufe();
  }
  ASSERT_NE(dienst->get_Gezeigt(), nullptr);
  EXPECT_EQ(dienst->get_Ziel(), &gesperrt);
  EXPECT_EQ(dienst->get_EigenerToolTip().get_Content(), ui::Wert(u"Gebraucht von Android, iOS"));
  Vergleiche(*f, "auswahl_gesperrt_tipp");
  // Moving off it (to the details column) ends the tooltip.
  Nativ(*f).SendeEingabe(ui::EingabeEreignis::Zeiger(ui::EingabeArt::ZeigerBewegt, 1, ui::ZeigerArt::Maus,
                                                     ui::ZeigerTasten::Keine, ui::ZeigerTasten::Keine,
                                                     ui::ModifierKeys::None, zeit += 16, 900, p.Y, 0.5f));
  Laufe();
  EXPECT_EQ(dienst->get_Gezeigt(), nullptr);
  Klicke(*f, *s->get_Suchfeld());
  Tippe(*f, u"werk");
  Vergleiche(*f, "auswahl_suche");
}

TEST_F(Seitenbilder, StartPagesProgressAndTheRemovalQuestion) {
  FesteHeimat heimat("start");
  TempOrdner t;
  const std::string quelle = KopiereQuelle(t / "quelle");
  auto f = StartMitNeuerer(quelle, heimat.Pfad());
  ASSERT_TRUE(Seite<StartSeite>(*f));
  Vergleiche(*f, "start_neuer");

  KlickeKnopf(*f, u"Entfernen");
  ui::Meldungsfenster* m = nullptr;
  ASSERT_TRUE(Bis([&] { return (m = dynamic_cast<ui::Meldungsfenster*>(ui::MessageBox::Oberster(*f))) != nullptr; }));
  Nativ(*m).SetzeGroesse(1100, 720);
  Vergleiche(*m, "entfernen_frage");
  KlickeKnopf(*m, ui::Meldungskarte::Beschriftung(ui::MessageBoxResult::No));
  ASSERT_TRUE(Bis([&] { return ui::MessageBox::Oberster(*f) == f.get(); }));

  // A running operation, then its success and a failure.
  std::atomic<bool> weiter{false};
  const auto scheitere = [&](const std::string& fehler) {
    Halte(*f, "Aktualisieren auf 1.1.0.1", weiter, setup::Ergebnis::Fehler(fehler));
    if (HasFatalFailure()) return;
    weiter = true;
    ASSERT_TRUE(Ende(*f));
  };
  Halte(*f, "Aktualisieren auf 1.1.0.1", weiter, setup::Ergebnis::Erfolg("Ostrel Studio 1.1.0.1 ist aktualisiert."));
  if (HasFatalFailure()) return;
  Vergleiche(*f, "fortschritt");
  weiter = true;
  ASSERT_TRUE(Ende(*f));
  Vergleiche(*f, "fertig");
  scheitere("Abgebrochen. Die bisherige Installation bleibt.");
  if (HasFatalFailure()) return;
  Vergleiche(*f, "gescheitert");
  // An engine message naming a deep file, then the log's path: wider than the window,
  // so the status wraps inside the page's margin instead of running off its edge.
  scheitere("plugins/ostrel.web-werkzeuge/sprachdienste/typescript/lib/ostrel-typescript-sprachdienst.wasm "
            "hat die falsche Prüfsumme.");
  if (HasFatalFailure()) return;
  Vergleiche(*f, "gescheitert_lang");

  // The source gone: the start page with its error line.
  std::filesystem::remove_all(quelle);
  Lade(*f);
  ASSERT_TRUE(Seite<StartSeite>(*f));
  Vergleiche(*f, "start_quellfehler");
}

// The selection, progress and start pages at the window's minimum, at its opening size
// and on a full-HD screen: nothing lies over anything else, nothing runs off the edge,
// long lines wrap. The selection carries a workload whose components another needs, so
// the details column has its longest "(für …)" lines.
TEST_F(Seitenbilder, SelectionProgressAndStartAtEverySize) {
  struct Groesse {
    double breite, hoehe;
    const char* name;
  };
  const std::vector<Groesse> groessen = {
      {Hauptfenster::Mindestbreite, Hauptfenster::Mindesthoehe, "klein"},
      {Hauptfenster::Breite, Hauptfenster::Hoehe, "mittel"},
      {1920, 1080, "voll"},
  };
  FesteHeimat heimat("groessen");
  TempOrdner t;
  const std::string quelle = KopiereQuelle(t / "quelle");
  auto f = Oeffne(Eigene({"--quelle", quelle}));
  const auto inJederGroesse = [&](Hauptfenster& w, const std::string& seite) {
    for (const Groesse& g : groessen) {
      Nativ(w).SetzeGroesse(g.breite, g.hoehe);
      ASSERT_EQ(Nativ(w).get_Groesse(), (graphics::Size{g.breite, g.hoehe}));
      Vergleiche(w, seite + "_" + g.name);
    }
    Nativ(w).SetzeGroesse(Hauptfenster::Breite, Hauptfenster::Hoehe);
    Bild(w);
  };

  Lade(*f);
  AuswahlSeite* s = Seite<AuswahlSeite>(*f);
  ASSERT_TRUE(s);
  Klicke(*f, *s->get_Karten().at("mobil"));
  inJederGroesse(*f, "auswahl");
  KlickeText(*f, u"Einzelne Komponenten");
  inJederGroesse(*f, "komponenten");

  std::atomic<bool> weiter{false};
  Halte(*f, "Ostrel Studio 1.0.0.1 installieren", weiter, setup::Ergebnis::Fehler("Abgebrochen."));
  if (HasFatalFailure()) return;
  inJederGroesse(*f, "fortschritt");
  weiter = true;
  ASSERT_TRUE(Ende(*f));

  auto g = StartMitNeuerer(quelle, heimat.Pfad());
  ASSERT_TRUE(Seite<StartSeite>(*g));
  inJederGroesse(*g, "start");
}

}  // namespace
}  // namespace ostrel::installer::test
