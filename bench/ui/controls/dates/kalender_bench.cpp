// Paging a month view forward, one whole frame each (the calendar's update, layout, the
// drawing recorded and rasterised into a 300 × 300 surface), beside Qt 5's
// QCalendarWidget::showNextMonth followed by repaint() (offscreen) in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCalendarWidget>

#include "bench/qt_offscreen.h"
#include "bench/zuteilungen.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/dates/calendar.h"
#include "ui/themes/fluent.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

// Allocations are counted around Blaettere alone, while the time covers the whole frame with
// layout, recording and rasterising. The count is assigned, not summed, so the counter shows the
// last page turn.
void BM_Calendar_Blaettern(benchmark::State& state) {
  Fluent::Installiere();
  auto k = std::make_shared<Calendar>();
  k->SetValue(Control::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  k->SetValue(Control::FontSizeProperty, 13.0);
  k->SetValue(Calendar::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
  k->set_DisplayDate(DateTime(2000, 1, 1));
  test::Fensterbank bank(k, 300, 300);
  raster::PixelFlaeche bild(300, 300);
  raster::Rasterisierer r;
  long zuteilungenImLauf = 0;
  for (auto _ : state) {
    // Starting from January 2000, 7,901 × 12 = 94,812 page turns reach year 9901. The jump back is
    // left out of the time, and the Qt side turns back at the same year, so both page through the
    // same span.
    if (k->get_DisplayDate().get_Year() > 9900) {
      state.PauseTiming();
      k->set_DisplayDate(DateTime(2000, 1, 1));
      state.ResumeTiming();
    }
    const long vorher = zuteilungen.load();
    k->Blaettere(1);
    zuteilungenImLauf = zuteilungen.load() - vorher;
    bank.Layout();
    graphics::DrawingContext dc;
    k->Zeichne(&dc);
    r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
    benchmark::DoNotOptimize(bild.get_Pixel().data());
  }
  state.counters["zuteilungen_blaettern"] = static_cast<double>(zuteilungenImLauf);
}
BENCHMARK(BM_Calendar_Blaettern)->Unit(benchmark::kMicrosecond);

void BM_QCalendarWidget_Blaettern(benchmark::State& state) {
  // Comes before the widget, since Qt needs a QApplication before any QWidget and BENCHMARK_MAIN
  // makes none.
  OffscreenQt();
  QCalendarWidget w;
  w.setLocale(QLocale(QLocale::German));
  w.resize(300, 300);
  w.setSelectedDate(QDate(2000, 1, 1));
  w.show();
  QApplication::processEvents();
  for (auto _ : state) {
    if (w.yearShown() > 9900) {
      state.PauseTiming();
      w.setCurrentPage(2000, 1);
      state.ResumeTiming();
    }
    w.showNextMonth();
    // repaint() paints at once. An update() would only post an event, and no event loop runs
    // between the rounds to deliver it.
    w.repaint();
  }
}
BENCHMARK(BM_QCalendarWidget_Blaettern)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
