// Windows beside Qt 5 in the same run (offscreen): a message box shown over a shown
// owner up to its first presented frame and answered Yes, beside a QMessageBox with Yes
// and No shown, grabbed and finished; and a focus change in a window of 10,000
// elements (the default-button search and the highlight walk) beside a plain
// depth-first walk of the same tree, with the allocations of the focus change.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/zuteilungen.h"
#include "text/schriftbibliothek.h"
#include "ui/controls/border.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/core/dispatcher.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/layout/stack_panel.h"
#include "ui/themes/fluent.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

constexpr const char16_t* Text = u"Soll Ostrel Studio mit allen Komponenten entfernt werden?";

void Laufe(Dispatcher& d) {
  for (int i = 0; i < 8 && d.get_Anzahl() > 0; ++i) d.Abarbeiten();
}

void BM_MessageBox_ZeigenBildJa(benchmark::State& state) {
  Fluent::Installiere();
  auto dispatcher = Dispatcher::get_Aktuell() ? Dispatcher::get_Aktuell()->get_Geteilt() : Dispatcher::Erzeuge();
  HeadlessHost host;
  auto owner = std::make_shared<Window>();
  owner->SetValue(FrameworkElement::WidthProperty, 640.0);
  owner->SetValue(FrameworkElement::HeightProperty, 480.0);
  owner->Show(&host);
  for (auto _ : state) {
    auto aufgabe = MessageBox::ZeigeAsync(owner.get(), Text, u"Ostrel Studio", MessageBoxButton::YesNo,
                                          MessageBoxImage::Question);
    auto fenster = std::static_pointer_cast<Meldungsfenster>(MessageBox::Oberster(*owner)->shared_from_this());
    auto nativ = std::static_pointer_cast<HeadlessFenster>(host.get_Fenster().back());
    for (std::int64_t t = 16; nativ->get_AnzahlZeigeBereiche() == 0 && nativ->Takte(t); t += 16) {
    }
    benchmark::DoNotOptimize(nativ->get_GezeigteFlaeche().get());
    fenster->get_Karte()->get_Standardknopf()->OnClick();
    Laufe(*dispatcher);
  }
  owner->Close();
  Laufe(*dispatcher);
}

void BM_QMessageBox_ZeigenGrabDone(benchmark::State& state) {
  QWidget owner;
  owner.resize(640, 480);
  owner.show();
  for (auto _ : state) {
    QMessageBox box(QMessageBox::Question, "Ostrel Studio", QString::fromUtf16(Text), QMessageBox::Yes | QMessageBox::No,
                    &owner);
    box.show();
    QPixmap bild = box.grab();
    benchmark::DoNotOptimize(bild.cacheKey());
    box.done(QMessageBox::Yes);
  }
}

struct Baum {
  std::shared_ptr<Window> fenster = std::make_shared<Window>();
  std::vector<std::shared_ptr<UIElement>> halt;
  Baum() {
    // 100 panels of 99 borders, a default button at the end: 10,000 elements.
    auto wurzel = std::make_shared<StackPanel>();
    halt.push_back(wurzel);
    for (int i = 0; i < 100; ++i) {
      auto p = std::make_shared<StackPanel>();
      halt.push_back(p);
      wurzel->get_Children().Add(p.get());
      for (int j = 0; j < 98; ++j) {
        auto b = std::make_shared<Border>();
        halt.push_back(b);
        p->get_Children().Add(b.get());
      }
    }
    auto ok = std::make_shared<Button>();
    ok->SetValue(Button::IsDefaultProperty, true);
    halt.push_back(ok);
    wurzel->get_Children().Add(ok.get());
    fenster->set_Content(Wert(wurzel));
    fenster->Measure(800, 600);
  }
};

std::int64_t Zaehle(const Visual& v) {
  std::int64_t n = 1;
  for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i) n += Zaehle(*v.GetVisualChild(i));
  return n;
}

void BM_Fokuswechsel_10000(benchmark::State& state) {
  Baum b;
  state.counters["Elemente"] = static_cast<double>(Zaehle(*b.fenster));
  Window::AktualisiereStandard(*b.fenster);
  const long vorher = zuteilungen.load();
  for (auto _ : state) Window::AktualisiereStandard(*b.fenster);
  state.counters["Zuteilungen"] =
      benchmark::Counter(static_cast<double>(zuteilungen.load() - vorher), benchmark::Counter::kAvgIterations);
}

void BM_Tiefensuche_10000(benchmark::State& state) {
  Baum b;
  for (auto _ : state) benchmark::DoNotOptimize(Zaehle(*b.fenster));
}

BENCHMARK(BM_MessageBox_ZeigenBildJa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMessageBox_ZeigenGrabDone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fokuswechsel_10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tiefensuche_10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qargc = 1;
  char name[] = "meldung_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  // The font scan happens once per process in both toolkits; not inside the figures.
  (void)ostrel::text::Schriftbibliothek::Prozessweit();
  {
    QMessageBox warm(QMessageBox::Question, "warm", "warm", QMessageBox::Yes);
    warm.show();
    (void)warm.grab();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
