// The accessibility snapshot of the window that the automation benchmarks read
// (bench/ui/automation/baeume.h), each beside its Qt 5 anchor on the same widget tree,
// alternating call by call (bench/paarung.h):
// - a build that reads every peer again (peers existing), beside Qt's walk of role,
//   name, description, state and rectangle of every QAccessibleInterface;
// - the update after one name change, as a frame that drew brings it up to date,
//   beside Qt's NameChanged event and a client's read of that one interface;
// - the first snapshot, peers made on the way (activation), beside Qt's first walk.
// The first two count the allocations of our side per call. And what a frame that
// drew costs the tree while nothing it shows changed: the allocations per frame
// (counted by bench/zuteilungen.cpp), without an anchor, for the window above and for
// one of a text box, a list and a scroll viewer.
// The groups have no role, so the root and 10,000 leaves would make 10,001 nodes: the
// snapshot stops at its limit of 10,000 and reports that once (handled here).

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/paarung.h"
#include "bench/ui/automation/baeume.h"
#include "bench/zuteilungen.h"
#include "ui/automation/automation_peer.h"
#include "ui/core/anwendung.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/text/text_box.h"
#include "ui/hosts/barrierebaum.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/controls/peers/automation_peers.h"

namespace {

using namespace ostrel::ui;
using Uhr = std::chrono::steady_clock;

struct Fenster {
  ostrel::bank::OstrelBaum baum;
  std::shared_ptr<Barrierebaum> barriere;
  ostrel::Abo gekuerzt = Anwendung::add_UnhandledException([](UnbehandelteAusnahmeEventArgs& e) { e.Handled = true; });
  Fenster() {
    AutomationPeers::Installiere();
    barriere = std::make_shared<Barrierebaum>(baum.wurzel);
  }
  ~Fenster() { barriere->Deaktiviere(); }
};

void BM_Schnappschuss(benchmark::State& state) {
  long gezaehlt = 0, runden = 0;  // allocations of our side
  Fenster f;
  f.barriere->Aktiviere();
  auto qt = ostrel::bank::QtBaum();
  ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(qt.get()));
  ostrel::bank::Paarweise(
      state, "Schnappschuss, alles gelesen (11.111)",
      [&] {
        const long z0 = zuteilungen.load();
        f.barriere->set_Veraendert(true);
        benchmark::DoNotOptimize(f.barriere->Aktualisiere());
        gezaehlt += zuteilungen.load() - z0;
        ++runden;
      },
      [&] { benchmark::DoNotOptimize(ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(qt.get()))); });
  state.counters["Knoten"] = static_cast<double>(f.barriere->get_Stand()->get_Knoten().size());
  state.counters["Zuteilungen"] = static_cast<double>(gezaehlt) / static_cast<double>(std::max(runden, 1L));
}
BENCHMARK(BM_Schnappschuss)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_NamensUpdate(benchmark::State& state) {
  long gezaehlt = 0, runden = 0;  // allocations of our side
  Fenster f;
  f.barriere->Aktiviere();
  AutomationDaten& d = AutomationDaten::Von(f.baum.alle[5].get());
  auto qt = ostrel::bank::QtBaum();
  QPushButton* knopf = qt->findChildren<QPushButton*>().at(2);
  ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(qt.get()));
  const std::u16string namen[2] = {u"Weiter", u"Zurück"};
  const QString qtNamen[2] = {"Weiter", "Zurück"};
  int i = 0, j = 0;
  ostrel::bank::Paarweise(
      state, "Namensänderung und Update (11.111)",
      [&] {
        const long z0 = zuteilungen.load();
        d.set_Name(namen[++i & 1]);
        f.barriere->MeldeGezeichnet();
        benchmark::DoNotOptimize(f.barriere->Aktualisiere());
        gezaehlt += zuteilungen.load() - z0;
        ++runden;
      },
      [&] {
        knopf->setText(qtNamen[++j & 1]);
        QAccessibleEvent e(knopf, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(knopf);
        const QRect r = a->rect();
        benchmark::DoNotOptimize(static_cast<double>(a->role()) + a->text(QAccessible::Name).size() + r.x() +
                                 (a->state().focusable ? 1 : 0));
      });
  state.counters["Knoten"] = static_cast<double>(f.barriere->get_Stand()->get_Knoten().size());
  state.counters["Zuteilungen"] = static_cast<double>(gezaehlt) / static_cast<double>(std::max(runden, 1L));
}
BENCHMARK(BM_NamensUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ErsterSchnappschuss(benchmark::State& state) {
  ostrel::bank::Paarweise(
      state, "Erster Schnappschuss, Peers gemacht (11.111)",
      [] {
        auto f = std::make_unique<Fenster>();
        const auto t0 = Uhr::now();
        f->barriere->Aktiviere();
        const double s = std::chrono::duration<double>(Uhr::now() - t0).count();
        f.reset();
        return s;
      },
      [] {
        auto qt = ostrel::bank::QtBaum();
        const auto t0 = Uhr::now();
        benchmark::DoNotOptimize(ostrel::bank::LiesQt(QAccessible::queryAccessibleInterface(qt.get())));
        const double s = std::chrono::duration<double>(Uhr::now() - t0).count();
        qt.reset();
        return s;
      });
}
BENCHMARK(BM_ErsterSchnappschuss)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// A frame that drew while nothing the tree shows changed: the update walks the window
// and keeps the snapshot.
void BM_UnveraendertesBild(benchmark::State& state) {
  Fenster f;
  f.barriere->Aktiviere();
  f.barriere->MeldeGezeichnet();
  f.barriere->Aktualisiere();
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    f.barriere->MeldeGezeichnet();
    benchmark::DoNotOptimize(f.barriere->Aktualisiere());
  }
  state.counters["Zuteilungen"] =
      benchmark::Counter(static_cast<double>(zuteilungen.load() - vorher), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UnveraendertesBild)->Unit(benchmark::kMillisecond);

// The same for a window of a named text box, a list of 100 rows and a scroll viewer (the
// list and the viewer given roles by their data): their peers report what they show, so
// such a frame reads none of them.
void BM_UnveraendertesBildMitFeldern(benchmark::State& state) {
  AutomationPeers::Installiere();
  auto spalte = std::make_shared<StackPanel>();
  auto box = std::make_shared<TextBox>();
  box->set_Text(u"Ostrel Studio");
  // A field without a name of its own takes its label's, which reports nothing to it,
  // and is read on every frame.
  AutomationDaten::Von(box.get()).set_Name(u"Zielordner");
  auto liste = std::make_shared<ListBox>();
  std::vector<Wert> zeilen;
  for (int n = 0; n < 100; ++n) zeilen.emplace_back(std::u16string(u"Zeile ") + static_cast<char16_t>(u'0' + n % 10));
  liste->set_ItemsSource(std::make_shared<BeobachtbareListe>(std::move(zeilen)));
  AutomationDaten::Von(liste.get()).set_Rolle(AutomationRolle::Liste);
  auto viewer = std::make_shared<ScrollViewer>();
  auto inhalt = std::make_shared<StackPanel>();
  inhalt->SetValue(FrameworkElement::HeightProperty, 2000.0);
  viewer->set_Content(inhalt.get());
  viewer->SetValue(FrameworkElement::HeightProperty, 100.0);
  AutomationDaten::Von(viewer.get()).set_Rolle(AutomationRolle::Bildlaufbereich);
  for (UIElement* e : std::initializer_list<UIElement*>{box.get(), liste.get(), viewer.get()})
    spalte->get_Children().Add(e);
  auto wurzel = std::make_shared<Fensterwurzel>(spalte);
  LayoutManager::Aktualisiere(wurzel.get(), 400, 600);
  auto barriere = std::make_shared<Barrierebaum>(wurzel);
  barriere->Aktiviere();
  barriere->MeldeGezeichnet();
  barriere->Aktualisiere();
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    barriere->MeldeGezeichnet();
    benchmark::DoNotOptimize(barriere->Aktualisiere());
  }
  state.counters["Zuteilungen"] =
      benchmark::Counter(static_cast<double>(zuteilungen.load() - vorher), benchmark::Counter::kAvgIterations);
  state.counters["Knoten"] = static_cast<double>(barriere->get_Stand()->get_Knoten().size());
  barriere->Deaktiviere();
  wurzel->LoeseInhalt();
}
BENCHMARK(BM_UnveraendertesBildMitFeldern)->Unit(benchmark::kMicrosecond);

}  // namespace
