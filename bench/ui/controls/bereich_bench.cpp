// Sliders beside Qt 5 (offscreen) and GTK 3 (under a private Xvfb that the fixture
// starts and stops by its pid), in the same run:
// - 1,000 sliders with a tick bar created and laid out in a stack panel, against
//   1,000 QSliders with ticks in a QVBoxLayout (adjustSize) and 1,000 GtkScales with
//   eleven marks in a vertical GtkBox (preferred size); ours and Qt's also alternating
//   call by call, with ours' allocations per slider;
// - one frame of a slider thumb drag (one pointer move, layout and the dirty regions
//   drawn) in a 400 × 40 window, against QSlider::setSliderPosition and grab() of the
//   slider. The frame counts heap allocations.

#include <benchmark/benchmark.h>

// GTK first: Qt's keyword macros ("signals") would rewrite GTK's field names.
#include <gtk/gtk.h>

#include <QApplication>
#include <QPixmap>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/gtk_bank.h"
#include "bench/paarung.h"
#include "bench/qt_offscreen.h"
#include "bench/zuteilungen.h"
#include "ui/controls/slider.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/stack_panel.h"

namespace {

using namespace ostrel::ui;
namespace graphics = ostrel::graphics;

constexpr int Anzahl = 1000;

// 1,000 sliders built, laid out and dropped again; returns the allocations.
long UnsereRegler() {
  const long vorher = zuteilungen.load();
  auto panel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<Slider>> regler;
  regler.reserve(Anzahl);
  for (int i = 0; i < Anzahl; ++i) {
    auto s = std::make_shared<Slider>();
    s->SetValue(Slider::TickPlacementProperty, TickPlacement::BottomRight);
    s->SetValue(RangeBase::ValueProperty, static_cast<double>(i % 11));
    panel->get_Children().Add(s.get());
    regler.push_back(std::move(s));
  }
  panel->Measure(400, 1e9);
  panel->Arrange(0, 0, 400, panel->get_Wunschgroesse().Height);
  benchmark::DoNotOptimize(panel->get_Wunschgroesse());
  return zuteilungen.load() - vorher;
}

void QtRegler() {
  QWidget fenster;
  auto* layout = new QVBoxLayout(&fenster);
  for (int i = 0; i < Anzahl; ++i) {
    auto* s = new QSlider(Qt::Horizontal);
    s->setRange(0, 10);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(1);
    s->setValue(i % 11);
    layout->addWidget(s);
  }
  fenster.adjustSize();
  benchmark::DoNotOptimize(fenster.height());
}

void BM_Slider_StackPanel(benchmark::State& state) {
  long zuteilungenImLauf = 0;
  for (auto _ : state) zuteilungenImLauf += UnsereRegler();
  state.SetItemsProcessed(state.iterations() * Anzahl);
  state.counters["zuteilungen_je_regler"] =
      static_cast<double>(zuteilungenImLauf) / static_cast<double>(state.iterations() * Anzahl);
}

void BM_QSlider_QVBoxLayout(benchmark::State& state) {
  OffscreenQt();
  for (auto _ : state) QtRegler();
  state.SetItemsProcessed(state.iterations() * Anzahl);
}

// The same two alternating call by call, with ours' allocations per slider.
void BM_Regler_Paar(benchmark::State& state) {
  OffscreenQt();
  long zuteilungenImLauf = 0, laeufe = 0;
  ostrel::bank::Paarweise(
      state, "1,000 Sliders in a StackPanel / QSliders in a QVBoxLayout",
      [&] {
        zuteilungenImLauf += UnsereRegler();
        ++laeufe;
      },
      [&] { QtRegler(); });
  state.counters["zuteilungen_je_regler"] =
      static_cast<double>(zuteilungenImLauf) / static_cast<double>(std::max(1L, laeufe) * Anzahl);
}

BENCHMARK_DEFINE_F(GtkBank, GtkScale_GtkBox)(benchmark::State& state) {
  if (!bereit_) {
    state.SkipWithError("Xvfb oder GTK nicht verfügbar");
    return;
  }
  for (auto _ : state) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    g_object_ref_sink(box);
    for (int i = 0; i < Anzahl; ++i) {
      GtkWidget* s = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 10, 1);
      gtk_scale_set_draw_value(GTK_SCALE(s), FALSE);
      for (int m = 0; m <= 10; ++m) gtk_scale_add_mark(GTK_SCALE(s), m, GTK_POS_BOTTOM, nullptr);
      gtk_range_set_value(GTK_RANGE(s), i % 11);
      gtk_box_pack_start(GTK_BOX(box), s, FALSE, FALSE, 0);
    }
    GtkRequisition mindest, natuerlich;
    gtk_widget_get_preferred_size(box, &mindest, &natuerlich);
    benchmark::DoNotOptimize(natuerlich.height);
    gtk_widget_destroy(box);
    g_object_unref(box);
  }
  state.SetItemsProcessed(state.iterations() * Anzahl);
}
BENCHMARK_REGISTER_F(GtkBank, GtkScale_GtkBox)->Unit(benchmark::kMillisecond);

// One slider 0 … 100 of 400 × 40 with ticks both sides; its thumb is held and moved.
struct Ziehfenster {
  std::shared_ptr<Slider> regler = std::make_shared<Slider>();
  std::shared_ptr<Fensterwurzel> wurzel;
  std::unique_ptr<EingabeVerwaltung> eingabe;
  std::unique_ptr<Darstellung> darstellung;
  std::int64_t zeit = 0;
  int schritt = 0;
  Ziehfenster() {
    regler->SetValue(RangeBase::MaximumProperty, 100.0);
    regler->SetValue(Slider::TickFrequencyProperty, 10.0);
    regler->SetValue(Slider::TickPlacementProperty, TickPlacement::Both);
    regler->SetValue(TextElement::ForegroundProperty,
                     graphics::BrushPtr(std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0, 95, 184})));
    wurzel = std::make_shared<Fensterwurzel>(regler);
    eingabe = std::make_unique<EingabeVerwaltung>(wurzel);
    darstellung = std::make_unique<Darstellung>(wurzel);
    LayoutManager::Aktualisiere(wurzel.get(), 400, 40);
    (void)darstellung->Zeichne(400, 40, 1);
    Zeiger(EingabeArt::ZeigerGedrueckt, 6, ZeigerTasten::Links);
  }
  ~Ziehfenster() {
    Zeiger(EingabeArt::ZeigerLosgelassen, 6, ZeigerTasten::Keine);
    darstellung.reset();
    eingabe.reset();
    wurzel->LoeseInhalt();
  }
  void Zeiger(EingabeArt art, double x, ZeigerTasten tasten) {
    eingabe->Verarbeite(EingabeEreignis::Zeiger(art, 1, ZeigerArt::Maus, tasten, ZeigerTasten::Links,
                                                ModifierKeys::None, ++zeit, x, 20, 0.5f));
  }
  // Warm: the thumb over the whole track twice, as the measured frames move it.
  void Waerme() {
    for (int i = 0; i < 760; ++i) Bild();
  }
  void Bild() {
    schritt = (schritt + 1) % 380;
    Zeiger(EingabeArt::ZeigerBewegt, 6 + schritt, ZeigerTasten::Links);
    LayoutManager::Aktualisiere(wurzel.get(), 400, 40);
    benchmark::DoNotOptimize(darstellung->Zeichne(400, 40, 1).size());
  }
};

void BM_Slider_ZiehBild(benchmark::State& state) {
  Ziehfenster f;
  f.Waerme();
  long zuteilungenImLauf = 0;
  for (auto _ : state) {
    const long vorher = zuteilungen.load();
    f.Bild();
    zuteilungenImLauf += zuteilungen.load() - vorher;
  }
  state.counters["zuteilungen_je_bild"] =
      static_cast<double>(zuteilungenImLauf) /
      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// A QSlider like ours; each call moves it one step and grabs it.
struct QtZieh {
  QSlider s{Qt::Horizontal};
  int i = 0;
  QtZieh() {
    OffscreenQt();
    s.setRange(0, 100);
    s.setTickPosition(QSlider::TicksBothSides);
    s.setTickInterval(10);
    s.resize(400, 40);
    s.show();
  }
  void Bild() {
    i = (i + 1) % 101;
    s.setSliderPosition(i);
    benchmark::DoNotOptimize(s.grab().cacheKey());
  }
};

void BM_QSlider_ZiehGrab(benchmark::State& state) {
  OffscreenQt();
  QtZieh q;
  for (auto _ : state) q.Bild();
}

// Both drag frames alternating call by call (bench/paarung.h), with ours' allocations.
void BM_Ziehbild_Paar(benchmark::State& state) {
  OffscreenQt();
  Ziehfenster f;
  f.Waerme();
  QtZieh q;
  long zuteilungenImLauf = 0, bilder = 0;
  ostrel::bank::Paarweise(
      state, "Slider thumb drag frame / QSlider position+grab",
      [&] {
        const long vorher = zuteilungen.load();
        f.Bild();
        zuteilungenImLauf += zuteilungen.load() - vorher;
        ++bilder;
      },
      [&] { q.Bild(); });
  state.counters["zuteilungen_je_bild"] = static_cast<double>(zuteilungenImLauf) / static_cast<double>(std::max(1L, bilder));
}

BENCHMARK(BM_Slider_StackPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSlider_QVBoxLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regler_Paar)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Slider_ZiehBild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QSlider_ZiehGrab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ziehbild_Paar)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

OSTREL_PAAR_MAIN()
