// The installer as a blind user meets it: its window runs on the macOS host on a private
// Xvfb, with the real engine and the demo source behind it, and a screen reader walks
// each page, presses its buttons and follows what the window reports. Each page's walk is
// compared with its committed transcript (rewritten with OSTREL_SOLLBILDER_ERNEUERN=1).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "installer/befehlszeile.h"
#include "installer/oberflaeche/hauptfenster.h"
#include "tests/installer/hilfen.h"
#include "tests/ui/hosts/macos/wachhund.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "base/text.h"
#include "ui/automation/automation_peer.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/hosts/fenster_verbindung.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/testing/bildschirmleser.h"
#include "ui/themes/fluent.h"
#include "tests/installer/wartequelle.h"
#include "update/quellen.h"
#include "ui/controls/peers/automation_peers.h"

namespace ostrel::installer::test {
namespace {

namespace pt = plattform::testing;
using namespace std::chrono_literals;

const bool server = (testen::Xvfb::Umgebung([] { plattform::appkit::SchliesseAnzeige(); }), true);

const std::string Transkripte = std::string(OSTREL_SOURCE_DIR) + "/tests/installer/barriere/transkripte/";

void Ersetze(std::string& s, const std::string& was, const std::string& durch) {
  if (was.empty()) return;
  for (std::size_t p = s.find(was); p != std::string::npos; p = s.find(was, p + durch.size()))
    s.replace(p, was.size(), durch);
}

// A page's walk against its committed transcript; the scratch paths written as names, and
// with `ohneStand` a progress bar's value, which depends on how far parallel fetches got.
void Vergleiche(const std::string& name, std::string text, const Heim& h, const std::string& quelle,
                bool ohneStand = false) {
  Ersetze(text, quelle, "<quelle>");
  Ersetze(text, h.Pfad(), "<heim>");
  if (ohneStand) text = std::regex_replace(text, std::regex("(AXProgressIndicator [^\n]*)Wert=[0-9]+"), "$1Wert=…");
  const std::string datei = Transkripte + name + ".txt";
  if (const char* e = std::getenv("OSTREL_SOLLBILDER_ERNEUERN"); e && std::string(e) == "1") {
    std::filesystem::create_directories(Transkripte);
    Schreibe(datei, text);
  }
  ASSERT_TRUE(Da(datei)) << datei;
  EXPECT_EQ(text, Lies(datei)) << name;
}

// Walks again until the walk holds an element of this role and name (bounded).
bool GeheBis(pt::Bildschirmleser& l, std::u16string_view rolle, std::optional<std::u16string_view> name,
             std::chrono::seconds frist = 60s) {
  const auto ende = std::chrono::steady_clock::now() + frist;
  for (;;) {
    l.Folge();
    l.Gehe();
    if (l.Finde(rolle, name)) return true;
    if (std::chrono::steady_clock::now() > ende) return false;
    std::this_thread::sleep_for(20ms);
  }
}
// The walk's transcript alone: the transcript emptied, one walk.
std::string Seite(pt::Bildschirmleser& l) {
  l.Folge();
  l.LeereProtokoll();
  l.Gehe();
  return l.Protokoll();
}

// A page as a reader arrives on it: the walk, then the focus. With `angesagt` the page
// was just shown (the transcript emptied before the step that led to it), and its focus
// must have been announced: the last focus announcement since then, which must name the
// element the reader finds focused. Without a focus the page would leave a keyboard user
// nowhere.
std::string Ankunft(pt::Bildschirmleser& l, bool angesagt = true) {
  std::string ansage, fokus;
  const bool da = l.WarteBis(
      [&] {
        for (const auto& z : l.Zeilen())
          if (z.rfind("Fokus: ", 0) == 0) ansage = z;
        const plattform::id f = l.Fokus();
        fokus = f ? "Fokus: " + l.Zeile(l.Lies(f)) : std::string();
        return !fokus.empty() && (!angesagt || ansage == fokus);
      },
      20s);
  EXPECT_TRUE(da) << "angesagt: " << ansage << "\nim Fokus: " << fokus << "\n" << l.Protokoll();
  std::string text = Seite(l);
  if (angesagt) text += "Angesagt: " + (ansage.empty() ? std::string("nichts") : ansage.substr(7)) + "\n";
  text += "Im " + (fokus.empty() ? std::string("Fokus: nichts") : fokus) + "\n";
  return text;
}

// Presses the element of this role and name of the last walk; answers what the press
// answered.
bool Druecke(pt::Bildschirmleser& l, std::u16string_view rolle, std::u16string_view name) {
  const auto e = l.Finde(rolle, name);
  EXPECT_TRUE(e) << Utf16ZuUtf8(name) << "\n" << Seite(l);
  if (!e) return false;
  l.LeereProtokoll();
  return l.Druecke(e->Objekt);
}
bool Enthaelt(const pt::Bildschirmleser& l, const std::string& teil) {
  const auto& z = l.Zeilen();
  return std::any_of(z.begin(), z.end(), [&](const std::string& s) { return s.find(teil) != std::string::npos; });
}

// The installer's window on the macOS host; the driver runs on its own thread and reads
// through the screen reader, whose steps run on the main thread.
void MitInstaller(Umgebung u, const std::function<void(pt::Bildschirmleser&, Hauptfenster&)>& treiber) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  ui::macos::MacHost host;
  ui::macos::wache::Wachhund wachhund(std::chrono::seconds(240));
  std::shared_ptr<Hauptfenster> f;
  std::thread faden;
  std::exception_ptr fehler;
  host.Starte([&] {
    f = std::make_shared<Hauptfenster>(std::move(u), false);
    f->Show(&host);
    Hauptfenster::StarteFreiGemeldet(f->LadeAsync());
    auto* mac = dynamic_cast<ui::macos::MacFenster*>(&f->get_Verbindung()->get_Fenster());
    ASSERT_NE(mac, nullptr);
    const auto fenster = reinterpret_cast<plattform::id>(mac->get_NSWindow());
    faden = std::thread([&, fenster] {
      try {
        pt::Bildschirmleser leser(fenster);
        treiber(leser, *f);
      } catch (...) {
        fehler = std::current_exception();
      }
      pt::Bildschirmleser::AufHauptthread([&] {
        if (!f->get_IstGeschlossen()) (void)f->Close();
      });
    });
  });
  if (faden.joinable()) faden.join();
  if (fehler) std::rethrow_exception(fehler);
}

class InstallerLeser : public ::testing::Test {
 protected:
  InstallerLeser() {
    ::setenv("HOME", h.Pfad().c_str(), 1);
    ui::Fluent::Installiere();
    ui::AutomationPeers::Installiere();
  }
  static Umgebung Eigene(const std::vector<std::string>& args) { return Umgebung::Eigene(Befehlszeile::Lies(args)); }
  // A home named after the case: the pages show paths below it, and a message holding the
  // log path wraps or not by the widths of a random name's letters.
  Heim h{std::string("ostrel-leser-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(InstallerLeser, SelectionProgressDoneAndStartThroughTheReader) {
  TempOrdner t;
  const std::string quelle = KopiereQuelle(t / "quelle");
  MitInstaller(Eigene({"--quelle", quelle}), [&](pt::Bildschirmleser& l, Hauptfenster& fenster) {
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Installieren"));
    // The first page may already be up when the reader first asks: its focus is read, not
    // announced.
    Vergleiche("auswahl", Ankunft(l, false), h, quelle);

    // The second tab through the reader: the press is taken and shows the components.
    EXPECT_TRUE(Druecke(l, u"AXRadioButton", u"Einzelne Komponenten"));
    ASSERT_TRUE(GeheBis(l, u"AXTextField", std::nullopt)) << Seite(l);
    Vergleiche("komponenten", Ankunft(l, false), h, quelle);
    EXPECT_TRUE(Druecke(l, u"AXRadioButton", u"Arbeitslasten"));
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Webentwicklung")) << Seite(l);

    // The base workload cannot be switched off: pressing its box is refused aloud.
    const auto kaesten = l.Alle(u"AXCheckBox");
    const auto basis = std::find_if(kaesten.begin(), kaesten.end(), [](const pt::Gelesen& g) { return !g.Aktiv; });
    ASSERT_NE(basis, kaesten.end());
    l.LeereProtokoll();
    l.Druecke(basis->Objekt);
    ASSERT_TRUE(l.WarteAuf(u"AXAnnouncementRequested"));
    EXPECT_TRUE(Enthaelt(l, "Umschalten ist nicht möglich: Das Element ist nicht aktiv.")) << l.Protokoll();

    // Installing: the bar's value and the status text are reported while it runs.
    const auto knopf = l.Finde(u"AXButton", u"Installieren");
    ASSERT_TRUE(knopf);
    l.LeereProtokoll();
    ASSERT_TRUE(l.Druecke(knopf->Objekt));
    EXPECT_TRUE(l.WarteAuf(u"AXValueChanged", 60s)) << l.Protokoll();
    EXPECT_TRUE(l.WarteAuf(u"AXTitleChanged", 60s)) << l.Protokoll();
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Starten"));
    ASSERT_TRUE(GeheBis(l, u"AXStaticText", u"Ostrel Studio 1.0.0.1 ist installiert."));
    Vergleiche("fertig", Ankunft(l), h, quelle);

    ASSERT_TRUE(Druecke(l, u"AXButton", u"Zurück"));
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Reparieren"));
    Vergleiche("start", Ankunft(l), h, quelle);

    ASSERT_TRUE(Druecke(l, u"AXButton", u"Ändern"));
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Ändern")) << Seite(l);
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Zurück")) << Seite(l);
    Vergleiche("aendern", Ankunft(l), h, quelle);
    ASSERT_TRUE(Druecke(l, u"AXButton", u"Zurück"));
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Entfernen"));

    // The removal question is a window of its own, read by a reader of its own.
    ASSERT_TRUE(Druecke(l, u"AXButton", u"Entfernen"));
    plattform::id frage = nullptr;
    const auto ende = std::chrono::steady_clock::now() + 20s;
    while (!frage && std::chrono::steady_clock::now() < ende) {
      pt::Bildschirmleser::AufHauptthread([&] {
        ui::Window* w = ui::MessageBox::Oberster(fenster);
        auto* v = w && w != &fenster ? w->get_Verbindung() : nullptr;
        if (auto* mac = v ? dynamic_cast<ui::macos::MacFenster*>(&v->get_Fenster()) : nullptr)
          frage = reinterpret_cast<plattform::id>(mac->get_NSWindow());
      });
      if (!frage) std::this_thread::sleep_for(20ms);
    }
    ASSERT_NE(frage, nullptr);
    {
      pt::Bildschirmleser q(frage);
      ASSERT_TRUE(GeheBis(q, u"AXButton", u"Nein"));
      Vergleiche("frage", Ankunft(q, false), h, quelle);
      ASSERT_TRUE(Druecke(q, u"AXButton", u"Nein"));
    }
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Entfernen"));
  });
}

TEST_F(InstallerLeser, AnUnreachableSourceShowsTheErrorPage) {
  TempOrdner t;
  const std::string quelle = t / "fehlt";
  MitInstaller(Eigene({"--quelle", quelle}), [&](pt::Bildschirmleser& l, Hauptfenster&) {
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Erneut versuchen"));
    Vergleiche("fehler", Ankunft(l, false), h, quelle);
  });
}

TEST_F(InstallerLeser, ADamagedPackageEndsWithItsMessage) {
  TempOrdner t;
  const std::string quelle = KopiereQuelle(t / "kaputt");
  BeschaedigeGroessteDatei(quelle);
  MitInstaller(Eigene({"--quelle", quelle}), [&](pt::Bildschirmleser& l, Hauptfenster&) {
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Installieren"));
    ASSERT_TRUE(Druecke(l, u"AXButton", u"Installieren"));
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Schliessen", 120s)) << Seite(l);
    ASSERT_TRUE(Enthaelt(l, "host/Ostrel.Studio.Host hat die falsche Prüfsumme – nicht ausgeführt.")) << Seite(l);
    Vergleiche("kaputt", Ankunft(l), h, quelle, true);
  });
}


TEST_F(InstallerLeser, TheProgressPageWhileTheFetchWaitsAndItsCancel) {
  const std::string quelle = DemoQuelle();
  auto schalter = std::make_shared<Wartequelle::Schalter>();
  Umgebung u = Eigene({"--quelle", quelle});
  u.Quelle = std::make_shared<const Quellenfabrik>(
      [quelle, schalter]() -> std::shared_ptr<update::IQuelle> { return std::make_shared<Wartequelle>(quelle, schalter); });
  MitInstaller(std::move(u), [&](pt::Bildschirmleser& l, Hauptfenster&) {
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Installieren"));
    schalter->sperren = true;
    ASSERT_TRUE(Druecke(l, u"AXButton", u"Installieren"));
    ASSERT_TRUE(GeheBis(l, u"AXProgressIndicator", std::nullopt, 20s)) << Seite(l);
    const auto ende = std::chrono::steady_clock::now() + 30s;
    while (!schalter->wartet && std::chrono::steady_clock::now() < ende) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(schalter->wartet);
    Vergleiche("fortschritt", Ankunft(l), h, quelle, true);
    ASSERT_TRUE(Druecke(l, u"AXButton", u"Abbrechen"));
    ASSERT_TRUE(GeheBis(l, u"AXButton", u"Zurück"));
    // Nothing was installed before: no previous installation that could stay.
    EXPECT_TRUE(Enthaelt(l, "Abgebrochen. (Protokoll: ")) << Seite(l);
    Vergleiche("abgebrochen", Ankunft(l), h, quelle, true);
  });
}

}  // namespace
}  // namespace ostrel::installer::test
