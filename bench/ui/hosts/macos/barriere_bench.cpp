// A screen reader's full walk of a window of about 1,000 elements through the macOS
// host's accessibility bridge (every attribute of every element, text plain and
// attributed, as the test client reads it), beside Qt 5's walk of the same 1,000 widgets
// (offscreen) through QAccessibleInterface, reading role, name, description, value,
// state, rectangle and children, alternating call by call (bench/paarung.h). The tree:
// 100 groups of nine leaves, buttons and text blocks by turns.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/paarung.h"
#include "bench/qt_offscreen.h"
#include "ui/automation/automation_peer.h"
#include "ui/controls/button.h"
#include "ui/controls/text/text_block.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/hosts/macos/objc.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/stack_panel.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/testing/bildschirmleser.h"
#include "bench/ui/platform/testing/xvfb_bank.h"
#include "ui/platform/testing/xvfb.h"
#include "ui/controls/peers/automation_peers.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;
using namespace ostrel::ui::macos;

constexpr int Gruppen = 100, Blaetter = 9;

std::u16string Beschriftung(int n) { return u"Eintrag " + std::u16string(1, static_cast<char16_t>(u'0' + n % 10)); }

std::shared_ptr<StackPanel> BaueOstrel(std::vector<std::shared_ptr<UIElement>>& alle) {
  auto wurzel = std::make_shared<StackPanel>();
  int n = 0;
  for (int g = 0; g < Gruppen; ++g) {
    auto gruppe = std::make_shared<StackPanel>();
    for (int b = 0; b < Blaetter; ++b, ++n) {
      std::shared_ptr<UIElement> blatt;
      if (n % 2) {
        auto k = std::make_shared<Button>();
        k->set_Content(Wert(Beschriftung(n)));
        blatt = k;
      } else {
        auto t = std::make_shared<TextBlock>();
        t->set_Text(Beschriftung(n));
        blatt = t;
      }
      gruppe->get_Children().Add(blatt.get());
      alle.push_back(std::move(blatt));
    }
    wurzel->get_Children().Add(gruppe.get());
    alle.push_back(std::move(gruppe));
  }
  return wurzel;
}

QWidget* BaueQt() {
  auto* wurzel = new QWidget;
  auto* aussen = new QVBoxLayout(wurzel);
  int n = 0;
  for (int g = 0; g < Gruppen; ++g) {
    auto* gruppe = new QWidget;
    auto* innen = new QVBoxLayout(gruppe);
    for (int b = 0; b < Blaetter; ++b, ++n) {
      const QString text = QString("Eintrag %1").arg(n % 10);
      if (n % 2) innen->addWidget(new QPushButton(text));
      else innen->addWidget(new QLabel(text));
    }
    aussen->addWidget(gruppe);
  }
  return wurzel;
}

// What a screen reader asks of each interface, depth first; the count of visited ones.
std::int64_t GeheQt(QAccessibleInterface* a, double& summe) {
  if (!a) return 0;
  summe += static_cast<double>(a->role()) + a->text(QAccessible::Name).size() +
           a->text(QAccessible::Description).size() + a->text(QAccessible::Value).size() +
           a->text(QAccessible::Help).size() + (a->state().focusable ? 1 : 0) + (a->state().disabled ? 1 : 0);
  const QRect r = a->rect();
  summe += r.x() + r.y() + r.width() + r.height();
  std::int64_t besucht = 1;
  for (int i = 0, n = a->childCount(); i < n; ++i) besucht += GeheQt(a->child(i), summe);
  return besucht;
}

// Both walks in one benchmark, alternating call by call (bench/paarung.h).
void BM_LesergangDurchDieBruecke(benchmark::State& state) {
  setenv("OSTREL_UI_GPU", "software", 1);
  AutomationPeers::Installiere();
  MacHost::Bereite();
  MacHost host;
  ObjC::Pool pool;
  auto fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Leser", 800, 600});
  std::vector<std::shared_ptr<UIElement>> alle;
  Fensterbindung bindung(*fenster, BaueOstrel(alle));
  LayoutManager::Aktualisiere(&bindung.get_Fensterwurzel(), 800, 600);
  OffscreenQt();
  auto qt = std::unique_ptr<QWidget>(BaueQt());
  qt->resize(800, 600);
  qt->layout()->activate();
  std::int64_t qtBesucht = 0;
  {
    plattform::testing::Bildschirmleser leser(reinterpret_cast<plattform::id>(fenster->get_NSWindow()));
    leser.Gehe();  // switches the tree on, makes the elements
    ostrel::bank::Paarweise(
        state, "Lesergang durch die Brücke (1.000)",
        [&] {
          leser.LeereProtokoll();
          benchmark::DoNotOptimize(leser.Gehe().size());
        },
        [&] {
          double summe = 0;
          qtBesucht = GeheQt(QAccessible::queryAccessibleInterface(qt.get()), summe);
          benchmark::DoNotOptimize(summe);
        });
    state.counters["Elemente"] = static_cast<double>(leser.Elemente().size());
    state.counters["QtElemente"] = static_cast<double>(qtBesucht);
  }
  bindung.Dispose();
  fenster->Dispose();
}
BENCHMARK(BM_LesergangDurchDieBruecke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) { return ostrel::bank::MitXvfb(argc, argv, true); }
