// The accessibility snapshot of the window that the automation benchmarks read, in the
// same run as their Qt 5 walk (BM_Baum_Qt, BM_BaumWieder_Qt: QAccessibleInterface role,
// name, state and rectangle of the same 11,111-widget tree):
// - a full rebuild of the snapshot of 11,111 elements in groups of ten (10,000 leaf
//   buttons and text blocks; their template parts are elements too), peers existing,
//   as every frame that drew with a client listening does;
// - an update after one name change: the rebuild, the diff and the one event;
// - the first snapshot, peers made on the way (activation).
// The groups have no role, so the root and 10,000 leaves would make 10,001 nodes: the
// snapshot stops at its limit of 10,000 and reports that once (handled here).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/automation/automation_peer.h"
#include "ui/core/anwendung.h"
#include "ui/controls/button.h"
#include "ui/controls/text/text_block.h"
#include "ui/hosts/barrierebaum.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/stack_panel.h"

namespace {

using namespace ostrel::ui;

// 1 + 10 + 100 + 1,000 groups and 10,000 leaves, the leaves alternating.
std::shared_ptr<UIElement> Gruppe(int ebene, std::vector<std::shared_ptr<UIElement>>& alle, int& nummer) {
  if (ebene == 4) {
    const std::u16string text = u"Eintrag " + std::u16string(1, static_cast<char16_t>(u'0' + nummer % 10));
    std::shared_ptr<UIElement> blatt;
    if (nummer++ % 2) {
      auto b = std::make_shared<Button>();
      b->set_Content(Wert(text));
      blatt = b;
    } else {
      auto t = std::make_shared<TextBlock>();
      t->set_Text(text);
      blatt = t;
    }
    alle.push_back(blatt);
    return blatt;
  }
  auto g = std::make_shared<StackPanel>();
  alle.push_back(g);
  for (int i = 0; i < 10; ++i) g->get_Children().Add(Gruppe(ebene + 1, alle, nummer).get());
  return g;
}

struct Fenster {
  std::vector<std::shared_ptr<UIElement>> alle;
  std::shared_ptr<Fensterwurzel> wurzel;
  std::shared_ptr<Barrierebaum> baum;
  ostrel::Abo gekuerzt = Anwendung::add_UnhandledException([](UnbehandelteAusnahmeEventArgs& e) { e.Handled = true; });
  Fenster() {
    AutomationPeers::Installiere();
    int nummer = 0;
    wurzel = std::make_shared<Fensterwurzel>(Gruppe(0, alle, nummer));
    LayoutManager::Aktualisiere(wurzel.get(), 800, 600);
    baum = std::make_shared<Barrierebaum>(wurzel);
  }
  ~Fenster() {
    baum->Deaktiviere();
    wurzel->LoeseInhalt();
  }
};

void Zaehle(benchmark::State& state, const Fenster& f) {
  state.counters["Knoten"] = static_cast<double>(f.baum->get_Stand()->get_Knoten().size());
  state.SetItemsProcessed(state.iterations() * 11111);
}

void BM_Schnappschuss_Ostrel(benchmark::State& state) {
  Fenster f;
  f.baum->Aktiviere();
  for (auto _ : state) {
    f.baum->set_Veraendert(true);
    benchmark::DoNotOptimize(f.baum->Aktualisiere());
  }
  Zaehle(state, f);
}
BENCHMARK(BM_Schnappschuss_Ostrel)->Unit(benchmark::kMillisecond);

void BM_NamensUpdate_Ostrel(benchmark::State& state) {
  Fenster f;
  f.baum->Aktiviere();
  AutomationDaten& d = AutomationDaten::Von(f.alle[5].get());
  const std::u16string namen[2] = {u"Weiter", u"Zurück"};
  int i = 0;
  for (auto _ : state) {
    d.set_Name(namen[++i & 1]);
    benchmark::DoNotOptimize(f.baum->Aktualisiere());
  }
  Zaehle(state, f);
}
BENCHMARK(BM_NamensUpdate_Ostrel)->Unit(benchmark::kMillisecond);

void BM_ErsterSchnappschuss_Ostrel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<Fenster>();
    state.ResumeTiming();
    f->baum->Aktiviere();
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 11111);
}
BENCHMARK(BM_ErsterSchnappschuss_Ostrel)->Unit(benchmark::kMillisecond);

}  // namespace
