/*
 * Checks the headless host's run of a start function and the bookkeeping of its windows. The host
 * tests look at which dispatcher the thread has during and after Starte; the window tests change
 * size, state, insets or position and compare the reported changes with the calls made. Reports
 * follow real changes, so repeated or ineffective calls must leave no trace in the list.
 */
#include "ui/hosts/headless/headless_host.h"

#include <gtest/gtest.h>

#include "tests/ui/core/hilfen.h"

#include <thread>

#include "base/fehler.h"
#include "ui/core/dispatcher.h"

namespace ostrel::ui {
namespace {

// Every test runs on a fresh thread so that the thread's dispatcher and context start
// out empty whatever an earlier test left behind.
using test::AufEigenemThread;

// Each run posts its successor, so the queue never empties and only the limit on passes lets
// Starte return. One job runs per pass, hence as many runs as passes.
TEST(HeadlessHost, DrainStopsAfterAThousandPassesOfSelfPostingWork) {
  AufEigenemThread([] {
    HeadlessHost host;
    int laeufe = 0;
    // Refers to itself by reference, so the variable must outlive the whole drain; the posted
    // copies still point back to it.
    std::function<void()> weiter = [&] {
      ++laeufe;
      Dispatcher::get_Aktuell()->Post(DispatcherPrioritaet::Normal, weiter);
    };
    host.Starte([&] { Dispatcher::get_Aktuell()->Post(DispatcherPrioritaet::Normal, weiter); });
    EXPECT_EQ(laeufe, HeadlessHost::HoechstensDurchlaeufe);
    EXPECT_EQ(Dispatcher::get_Aktuell(), nullptr);  // its own dispatcher is gone
  });
}

// The host disposes of a dispatcher only if it made it, so this one survives and the test has to
// dispose of it.
TEST(HeadlessHost, KeepsADispatcherTheThreadAlreadyHad) {
  AufEigenemThread([] {
    auto d = Dispatcher::Erzeuge();
    HeadlessHost host;
    host.Starte([] {});
    EXPECT_EQ(Dispatcher::get_Aktuell(), d.get());
    EXPECT_FALSE(d->get_Beendet());
    d->Dispose();
  });
}

TEST(HeadlessHost, ExceptionOfTheStartLeavesAfterCleaningUp) {
  AufEigenemThread([] {
    HeadlessHost host;
    EXPECT_THROW(host.Starte([] { throw UngueltigeOperation("x"); }), UngueltigeOperation);
    EXPECT_EQ(Dispatcher::get_Aktuell(), nullptr);
    EXPECT_THROW(host.Starte(nullptr), NullArgumentFehler);
  });
}

// Member order matters: the window comes from the host, and the subscription, which writes into
// arten through this, is declared last and so ends first. The captured this also forbids copying
// or moving the object.
struct Fensterfall {
  HeadlessHost host;
  std::shared_ptr<HeadlessFenster> f = host.ErzeugeHeadlessFenster(FensterOptionen{});
  std::vector<FensterAenderungsArt> arten;
  Abo abo = f->Geaendert.Abonniere([this](const FensterAenderung& a) { arten.push_back(a.Art); });
};

TEST(HeadlessFenster, SizeFollowsTheMinimumAndTheClampingRules) {
  Fensterfall w;
  // 0.5 is raised to 1, and NaN gives the height 600.
  w.f->SetzeGroesse(0.5, std::nan(""));
  EXPECT_EQ(w.f->get_Groesse(), (graphics::Size{1, 600}));
  w.f->SetzeMindestgroesse(300, 200);  // below the minimum: resized
  EXPECT_EQ(w.f->get_Groesse(), (graphics::Size{300, 600}));
  w.f->SetzeGroesse(0.5, std::nan(""));
  EXPECT_EQ(w.f->get_Groesse(), (graphics::Size{300, 600}));

  HeadlessHost fest;
  // A fixed size wins over any minimum: 640 × 480 stays although 1000 × 1000 is demanded.
  fest.FesteGroesse = graphics::Size{640, 480};
  auto g = fest.ErzeugeHeadlessFenster(FensterOptionen{});
  g->SetzeMindestgroesse(1000, 1000);
  EXPECT_EQ(g->get_Groesse(), (graphics::Size{640, 480}));
}

TEST(HeadlessFenster, StateChangesAndActivationAreReportedOnce) {
  Fensterfall w;
  w.f->SetzeZustand(WindowState::Normal);  // current state: nothing
  w.f->SetzeZustand(WindowState::Maximized);
  w.f->SetzeZustand(static_cast<WindowState>(7));  // unknown: ignored
  w.f->Aktiviere();
  w.f->Aktiviere();
  // Five calls leave two reports, one for each real change.
  EXPECT_EQ(w.arten, (std::vector{FensterAenderungsArt::Maximiert, FensterAenderungsArt::Aktiviert}));
  EXPECT_EQ(w.f->get_Zustand(), WindowState::Maximized);
}

TEST(HeadlessFenster, CloseRequestsCanBeCancelled) {
  Fensterfall w;
  bool abbrechen = true;
  // Reads abbrechen by reference, so one handler first refuses and later allows the closing.
  Abo abo = w.f->SchliessenAngefragt.Abonniere([&](SchliessenArgs& a) { a.Cancel = abbrechen; });
  EXPECT_FALSE(w.f->FrageSchliessen());
  EXPECT_EQ(w.host.get_Fenster().size(), 1u);
  abbrechen = false;
  EXPECT_TRUE(w.f->FrageSchliessen());
  EXPECT_TRUE(w.host.get_Fenster().empty());
  EXPECT_EQ(w.arten, (std::vector{FensterAenderungsArt::Geschlossen}));
  w.f->Dispose();  // already closed: nothing more
  w.f->SetzeZustand(WindowState::Minimized);
  EXPECT_EQ(w.arten.size(), 1u);
}

TEST(HeadlessFenster, InsetsAreClampedAndReportedWhenTheyChange) {
  Fensterfall w;
  w.f->SetzeGroesse(100, 15);
  // Resizing reports too, so the list is emptied before the insets are counted.
  w.arten.clear();
  Einzuege e;
  double roh[8] = {30, 10, 80, 10, 0, 0, 0, 0};
  std::copy(roh, roh + 8, e.Werte);
  w.f->SetzeEinzuege(e);
  w.f->SetzeEinzuege(e);
  EXPECT_EQ(w.arten, (std::vector{FensterAenderungsArt::Einzuege}));
  // Left 30 and right 80 do not fit into a width of 100, so the right inset is cut to 100 - 30 =
  // 70.
  EXPECT_EQ(w.f->get_Einzuege().Werte[2], 70);
  // At width 200 the requested 80 fits again, so the window must have kept the unclamped insets.
  w.f->SetzeGroesse(200, 100);  // the clamped insets change with the size
  EXPECT_EQ(w.arten.back(), FensterAenderungsArt::Einzuege);
}

TEST(HeadlessFenster, ClipboardLockAndPositions) {
  Fensterfall w;
  EXPECT_TRUE(w.f->SchreibeText(u"a"));
  EXPECT_EQ(w.f->LeseText(), u"a");
  w.f->AblageGesperrt = true;
  EXPECT_FALSE(w.f->SchreibeText(u"b"));
  EXPECT_EQ(w.f->LeseText(), std::nullopt);
  w.f->SetzeLage(5, 6);
  w.f->SetzeLage(5, 6);
  // The counter counts calls, while the report comes only when the position changes.
  EXPECT_EQ(w.f->get_AnzahlSetzeLage(), 2);
  EXPECT_EQ(w.arten, (std::vector{FensterAenderungsArt::Lage}));
}

}  // namespace
}  // namespace ostrel::ui
