// Accessibility beside Qt 5 (offscreen, accessibility inactive), in the same run:
// - a change notice while no client listens (the notice alone, and a name change that
//   stores and notifies), against QAccessible::updateAccessibility of a NameChanged
//   event;
// - peers made and every value the tree builder reads (role, name, help text, state,
//   position and size of set, orientation, live setting, the rectangle in window
//   coordinates) for 11,111 elements in groups of ten (10,000 leaf buttons and text
//   blocks), against queryAccessibleInterface and role, name, state and rectangle of
//   the same QWidget tree. Each run reads a freshly built tree; building is not timed.
//   The same reads again once the peers exist, beside Qt's second walk.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "bench/qt_offscreen.h"
#include "ui/automation/automation_peer.h"
#include "ui/controls/button.h"
#include "ui/controls/text/text_block.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/stack_panel.h"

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

constexpr int Ebenen = 4;  // 1 + 10 + 100 + 1,000 + 10,000 = 11,111

std::shared_ptr<UIElement> Baue(int ebene, std::vector<std::shared_ptr<UIElement>>& alle, int& nummer) {
  if (ebene == Ebenen) {
    std::shared_ptr<UIElement> blatt;
    const std::u16string text = u"Eintrag " + std::u16string(1, static_cast<char16_t>(u'0' + nummer % 10));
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
  auto gruppe = std::make_shared<StackPanel>();
  alle.push_back(gruppe);
  for (int i = 0; i < 10; ++i) gruppe->get_Children().Add(Baue(ebene + 1, alle, nummer).get());
  return gruppe;
}

struct OstrelBaum {
  std::vector<std::shared_ptr<UIElement>> alle;
  std::shared_ptr<Fensterwurzel> wurzel;
  OstrelBaum() {
    int nummer = 0;
    auto inhalt = Baue(0, alle, nummer);
    wurzel = std::make_shared<Fensterwurzel>(inhalt);
    LayoutManager::Aktualisiere(wurzel.get(), 800, 600);
  }
  ~OstrelBaum() { wurzel->LoeseInhalt(); }
};

// Depth first from the root through every visual child, as the builder walks: the
// buttons' template parts are elements too, so the tree holds more than the 11,111
// widgets Qt's has (counted in besucht).
std::int64_t besucht = 0;
double Lies(UIElement& e) {
  ++besucht;
  auto peer = UIElementAutomationPeer::CreatePeerForElement(&e);
  double summe = static_cast<double>(peer->GetRolle()) + static_cast<double>(peer->GetZustand()) +
                 static_cast<double>(peer->GetName().size() + peer->GetHelpText().size()) + peer->GetPositionInSet() +
                 peer->GetSizeOfSet() + static_cast<double>(peer->GetOrientation()) +
                 static_cast<double>(peer->GetLiveSetting());
  const Rect r = Visual::Transformiere(e.get_LokalZuWurzel(), Rect{0, 0, e.get_Lage().Width, e.get_Lage().Height});
  summe += r.X + r.Width;
  for (std::int32_t i = 0; i < e.get_Kinderzahl(); ++i)
    if (Visual* k = e.GetVisualChild(i); k && k->get_IstElement()) summe += Lies(*static_cast<UIElement*>(k));
  return summe;
}

void BM_Baum_Ostrel(benchmark::State& state) {
  AutomationPeers::Installiere();
  for (auto _ : state) {
    state.PauseTiming();
    auto baum = std::make_unique<OstrelBaum>();
    state.ResumeTiming();
    besucht = 0;
    benchmark::DoNotOptimize(Lies(*baum->wurzel));
    state.PauseTiming();
    baum.reset();
    state.ResumeTiming();
  }
  state.counters["Elemente"] = static_cast<double>(besucht);
  state.SetItemsProcessed(state.iterations() * besucht);
}
BENCHMARK(BM_Baum_Ostrel)->Unit(benchmark::kMillisecond);

// The same reads once the peers exist (the builder's later updates).
void BM_BaumWieder_Ostrel(benchmark::State& state) {
  AutomationPeers::Installiere();
  OstrelBaum baum;
  Lies(*baum.wurzel);
  for (auto _ : state) {
    besucht = 0;
    benchmark::DoNotOptimize(Lies(*baum.wurzel));
  }
  state.counters["Elemente"] = static_cast<double>(besucht);
  state.SetItemsProcessed(state.iterations() * besucht);
}
BENCHMARK(BM_BaumWieder_Ostrel)->Unit(benchmark::kMillisecond);

QWidget* BaueQt(int ebene, int& nummer) {
  if (ebene == Ebenen) {
    const QString text = QString("Eintrag %1").arg(nummer % 10);
    if (nummer++ % 2) return new QPushButton(text);
    return new QLabel(text);
  }
  auto* gruppe = new QWidget;
  auto* layout = new QVBoxLayout(gruppe);
  for (int i = 0; i < 10; ++i) layout->addWidget(BaueQt(ebene + 1, nummer));
  return gruppe;
}

double LiesQt(QAccessibleInterface* a) {
  if (!a) return 0;
  double summe = static_cast<double>(a->role()) + static_cast<double>(a->text(QAccessible::Name).size()) +
                 static_cast<double>(a->text(QAccessible::Description).size()) + (a->state().focusable ? 1 : 0);
  const QRect r = a->rect();
  summe += r.x() + r.width();
  const int n = a->childCount();
  for (int i = 0; i < n; ++i) summe += LiesQt(a->child(i));
  return summe;
}

void BM_Baum_Qt(benchmark::State& state) {
  OffscreenQt();
  for (auto _ : state) {
    state.PauseTiming();
    int nummer = 0;
    auto fenster = std::unique_ptr<QWidget>(BaueQt(0, nummer));
    fenster->resize(800, 600);
    fenster->layout()->activate();
    state.ResumeTiming();
    benchmark::DoNotOptimize(LiesQt(QAccessible::queryAccessibleInterface(fenster.get())));
    state.PauseTiming();
    fenster.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 11111);
}
BENCHMARK(BM_Baum_Qt)->Unit(benchmark::kMillisecond);

void BM_BaumWieder_Qt(benchmark::State& state) {
  OffscreenQt();
  int nummer = 0;
  auto fenster = std::unique_ptr<QWidget>(BaueQt(0, nummer));
  fenster->resize(800, 600);
  fenster->layout()->activate();
  LiesQt(QAccessible::queryAccessibleInterface(fenster.get()));
  for (auto _ : state) benchmark::DoNotOptimize(LiesQt(QAccessible::queryAccessibleInterface(fenster.get())));
  state.SetItemsProcessed(state.iterations() * 11111);
}
BENCHMARK(BM_BaumWieder_Qt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
