// Accessibility beside Qt 5 (offscreen, accessibility inactive), in the same run:
// - a change notice while no client listens (the notice alone, and a name change that
//   stores and notifies), against QAccessible::updateAccessibility of a NameChanged
//   event;
// - peers made and every value the tree builder reads (role, name, help text, state,
//   position and size of set, orientation, live setting, the patterns, the rectangle in
//   window coordinates, all in one call per peer) for 11,111 elements in groups of ten
//   (10,000 leaf buttons and text blocks, bench/ui/automation/baeume.h), against queryAccessibleInterface and role,
//   name, state and rectangle of the same QWidget tree, alternating call by call
//   (bench/paarung.h). Each round reads a freshly built tree; building is not timed.
//   The same reads again once the peers exist, beside Qt's second walk.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/paarung.h"
#include "bench/qt_offscreen.h"
#include "bench/ui/automation/baeume.h"
#include "ui/automation/automation_peer.h"
#include "ui/controls/button.h"
#include "ui/controls/text/text_block.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/stack_panel.h"
#include "ui/controls/peers/automation_peers.h"

namespace {

using namespace ostrel::ui;

// ----- the change notice ------------------------------------------------------------

void BM_Meldung_Ostrel(benchmark::State& state) {
  auto inhalt = std::make_shared<StackPanel>();
  auto knopf = std::make_shared<Button>();
  inhalt->get_Children().Add(knopf.get());
  auto wurzel = std::make_shared<Fensterwurzel>(inhalt);
  for (auto _ : state) {
    AutomationBeobachtung::Geaendert(knopf.get());
    benchmark::ClobberMemory();
  }
  wurzel->LoeseInhalt();
}
BENCHMARK(BM_Meldung_Ostrel);

void BM_Namensaenderung_Ostrel(benchmark::State& state) {
  auto inhalt = std::make_shared<StackPanel>();
  auto knopf = std::make_shared<Button>();
  inhalt->get_Children().Add(knopf.get());
  auto wurzel = std::make_shared<Fensterwurzel>(inhalt);
  AutomationDaten& d = AutomationDaten::Von(knopf.get());
  const std::u16string namen[2] = {u"Weiter", u"Zurück"};
  int i = 0;
  for (auto _ : state) d.set_Name(namen[++i & 1]);
  wurzel->LoeseInhalt();
}
BENCHMARK(BM_Namensaenderung_Ostrel);

void BM_Meldung_Qt(benchmark::State& state) {
  OffscreenQt();
  QWidget fenster;
  auto* knopf = new QPushButton("Weiter", &fenster);
  for (auto _ : state) {
    QAccessibleEvent e(knopf, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
    benchmark::ClobberMemory();
  }
  if (QAccessible::isActive()) state.SkipWithError("Qt-Barrierefreiheit ist aktiv");
}
BENCHMARK(BM_Meldung_Qt);

// ----- reading a tree ---------------------------------------------------------------

using ostrel::bank::OstrelBaum;
using Uhr = std::chrono::steady_clock;

double Sekunden(Uhr::time_point t0) { return std::chrono::duration<double>(Uhr::now() - t0).count(); }

// Depth first from the root through every visual child, as the builder walks: the
// buttons' template parts are elements too, so the tree holds more than the 11,111
// widgets Qt's has (counted in besucht). Each peer answers in one call into one kept
// record (its typed reads: role, names, state, place in a set, orientation, live
// setting, patterns and the rectangle in window coordinates).
std::int64_t besucht = 0;
PeerAntwort antwort;
double Lies(UIElement& e) {
  ++besucht;
  // As the builder reads: through the element's own reference where the peer exists,
  // made (and kept by the element) where it does not.
  AutomationPeer* peer = e.get_AutomationPeer().get();
  if (!peer) peer = UIElementAutomationPeer::CreatePeerForElement(&e).get();
  peer->Beantworte(antwort);
  const PeerAntwort& a = antwort;
  double summe = static_cast<double>(a.Rolle) + static_cast<double>(a.Zustand) +
                 static_cast<double>(a.Name.size() + a.Hilfetext.size()) + a.PositionImSatz + a.GroesseDesSatzes +
                 static_cast<double>(a.Ausrichtung) + static_cast<double>(a.Live) + a.Rechteck.X + a.Rechteck.Width;
  for (std::int32_t i = 0; i < e.get_Kinderzahl(); ++i)
    if (Visual* k = e.GetVisualChild(i); k && k->get_IstElement()) summe += Lies(*static_cast<UIElement*>(k));
  return summe;
}

// Peers made on the way, beside Qt's first walk (its interfaces made on the way).
void BM_Baum(benchmark::State& state) {
  AutomationPeers::Installiere();
  ostrel::bank::Paarweise(
      state, "Peers gemacht und gelesen (11.111)",
      [] {
        auto baum = std::make_unique<OstrelBaum>();
        besucht = 0;
        const auto t0 = Uhr::now();
        benchmark::DoNotOptimize(Lies(*baum->wurzel));
        const double s = Sekunden(t0);
        baum.reset();
        return s;
      },
      [] {
        auto fenster = ostrel::bank::QtBaum();
        const auto t0 = Uhr::now();
        benchmark::DoNotOptimize(ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(fenster.get())));
        const double s = Sekunden(t0);
        fenster.reset();
        return s;
      });
  state.counters["Elemente"] = static_cast<double>(besucht);
}
BENCHMARK(BM_Baum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// The same reads once the peers exist (the builder's later reads), beside Qt's second walk.
void BM_BaumWieder(benchmark::State& state) {
  AutomationPeers::Installiere();
  OstrelBaum baum;
  Lies(*baum.wurzel);
  auto fenster = ostrel::bank::QtBaum();
  ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(fenster.get()));
  ostrel::bank::Paarweise(
      state, "Peers und Lesen (11.111)",
      [&] {
        besucht = 0;
        benchmark::DoNotOptimize(Lies(*baum.wurzel));
      },
      [&] { benchmark::DoNotOptimize(ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(fenster.get()))); });
  state.counters["Elemente"] = static_cast<double>(besucht);
}
BENCHMARK(BM_BaumWieder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

OSTREL_PAAR_MAIN();
