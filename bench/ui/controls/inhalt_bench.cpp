// Content controls beside Qt 5 in the same run (offscreen): 1,000 bordered content
// controls with distinct texts created and laid out in a stack panel against 1,000
// QLabels with a box frame in a QVBoxLayout (adjustSize); and 1,000 unchanged rounded
// borders with a ring re-recorded against the same rounded rectangles and rings
// recorded straight into a reusable list. The redraws count heap allocations.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/zuteilungen.h"
#include "text/schriftbibliothek.h"
#include "ui/controls/border.h"
#include "ui/controls/content_control.h"
#include "ui/layout/stack_panel.h"

namespace {

using namespace ostrel::ui;
namespace graphics = ostrel::graphics;

constexpr int Anzahl = 1000;

// Each call makes a new opaque brush (alpha 255), so callers that want to share one must keep the
// pointer.
graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

// A border with a 1-unit frame around the content presenter.
const ControlTemplatePtr& Umrandet() {
  // Built on the first call and then shared by all controls, so the first round alone pays for
  // making the template. The black brush inside is made anew whenever the factory runs.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<ContentControl>([](ContentControl&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        rand->SetValue(Border::BorderBrushProperty, Farbe(0, 0, 0));
        rand->SetValue(Border::BorderThicknessProperty, Thickness(1));
        rand->set_Child(ContentControl::Darsteller(&k));
        return rand;
      });
  return vorlage;
}

void BM_ContentControls_StackPanel(benchmark::State& state) {
  std::vector<std::u16string> texte;
  // Made before the loop, so building the 1,000 strings is neither timed nor counted.
  for (int i = 0; i < Anzahl; ++i) texte.push_back(u"Eintrag " + ostrel::Utf8ZuUtf16(std::to_string(i)));
  long zuteilungenImLauf = 0;
  for (auto _ : state) {
    const long vorher = zuteilungen.load();
    auto panel = std::make_shared<StackPanel>();
    // The panel is handed raw pointers; this vector holds the controls until the round ends. Their
    // teardown runs inside the loop body and so belongs to the measured time, as the deletion of
    // the labels does on the Qt side.
    std::vector<std::shared_ptr<ContentControl>> controls;
    controls.reserve(Anzahl);
    for (int i = 0; i < Anzahl; ++i) {
      auto c = std::make_shared<ContentControl>();
      c->SetValue(Control::TemplateProperty, Umrandet());
      c->set_Content(texte[static_cast<std::size_t>(i)]);
      panel->get_Children().Add(c.get());
      controls.push_back(std::move(c));
    }
    // A height of 1e9 leaves the stack practically unbounded, so the desired height is the full
    // sum of the rows, and Arrange then gives the panel just that height.
    panel->Measure(400, 1e9);
    panel->Arrange(0, 0, 400, panel->get_Wunschgroesse().Height);
    benchmark::DoNotOptimize(panel->get_Wunschgroesse());
    zuteilungenImLauf += zuteilungen.load() - vorher;
  }
  // Heap allocations per control, the teardown of the previous round included.
  state.counters["zuteilungen_je"] = static_cast<double>(zuteilungenImLauf) / static_cast<double>(state.iterations() * Anzahl);
  state.SetItemsProcessed(state.iterations() * Anzahl);
}

void BM_QLabel_QVBoxLayout(benchmark::State& state) {
  std::vector<QString> texte;
  for (int i = 0; i < Anzahl; ++i) texte.push_back(QString("Eintrag %1").arg(i));
  for (auto _ : state) {
    QWidget fenster;
    // Passing the window installs the layout on it. addWidget makes each label a child of that
    // window, which deletes them all at the end of the round, so the bare new needs no delete.
    auto* layout = new QVBoxLayout(&fenster);
    for (int i = 0; i < Anzahl; ++i) {
      auto* l = new QLabel(texte[static_cast<std::size_t>(i)]);
      l->setFrameShape(QFrame::Box);
      l->setFrameShadow(QFrame::Plain);
      layout->addWidget(l);
    }
    // Sizes the window from its layout's size hint, which needs the hint of every label; nothing
    // is shown or painted.
    fenster.adjustSize();
    benchmark::DoNotOptimize(fenster.height());
  }
  state.SetItemsProcessed(state.iterations() * Anzahl);
}

// 1,000 borders, each with two brushes of its own, measured and arranged once at 120 × 32. They
// belong to no panel, and the loops that use them change no property, so every round records the
// same picture.
struct Raender {
  std::vector<std::shared_ptr<Border>> b;
  Raender() {
    for (int i = 0; i < Anzahl; ++i) {
      auto r = std::make_shared<Border>();
      r->SetValue(Border::BackgroundProperty, Farbe(240, 240, 240));
      r->SetValue(Border::BorderBrushProperty, Farbe(20, 20, 20));
      r->SetValue(Border::CornerRadiusProperty, CornerRadius(6));
      r->SetValue(Border::BorderThicknessProperty, Thickness(1));
      r->Measure(120, 32);
      r->Arrange(0, 0, 120, 32);
      b.push_back(std::move(r));
    }
  }
};

void BM_Border_Neuaufnahme(benchmark::State& state) {
  Raender r;
  const auto liste = graphics::DrawingList::CreateReusable();
  graphics::DrawingContext dc;
  long zuteilungenImLauf = 0;
  for (auto _ : state) {
    const long vorher = zuteilungen.load();
    dc.Open(liste);
    for (int i = 0; i < Anzahl; ++i) {
      // Rows lie 34 units apart, 32 for the border and 2 of gap: border 0 at y = 0, border 999 at
      // y = 33,966. The Pop after each row is needed, or the translations would add up from row to
      // row.
      dc.PushTransform(graphics::Matrix::CreateTranslation(0, i * 34.0));
      r.b[static_cast<std::size_t>(i)]->OnRender(dc);
      dc.Pop();
    }
    benchmark::DoNotOptimize(dc.Close());
    if (state.iterations() > 3) zuteilungenImLauf += zuteilungen.load() - vorher;
  }
  state.counters["zuteilungen"] = static_cast<double>(zuteilungenImLauf);
  state.SetItemsProcessed(state.iterations() * Anzahl);
}

void BM_DrawingList_RundeRechtecke(benchmark::State& state) {
  Raender r;
  // The same outlines, made once: what a straight recording would hand the list.
  std::vector<graphics::GeometryPtr> flaechen, ringe;
  for (auto& b : r.b) {
    // Taken after Raender has arranged its borders, so the outlines have their final 120 × 32
    // size. The loop below then records finished geometry without calling OnRender.
    flaechen.push_back(b->Flaeche()->Kopie());
    ringe.push_back(b->Ring()->Kopie());
  }
  // Two brushes serve all rows here, whereas each border in Raender holds its own pair.
  const auto hinter = Farbe(240, 240, 240), rand = Farbe(20, 20, 20);
  const auto liste = graphics::DrawingList::CreateReusable();
  graphics::DrawingContext dc;
  long zuteilungenImLauf = 0;
  for (auto _ : state) {
    const long vorher = zuteilungen.load();
    dc.Open(liste);
    for (int i = 0; i < Anzahl; ++i) {
      dc.PushTransform(graphics::Matrix::CreateTranslation(0, i * 34.0));
      // The surface goes first and the ring over it. Both are fills with a null pen: the 1-unit
      // frame is a filled ring shape, not a stroked line.
      dc.DrawGeometry(hinter, nullptr, flaechen[static_cast<std::size_t>(i)]);
      dc.DrawGeometry(rand, nullptr, ringe[static_cast<std::size_t>(i)]);
      dc.Pop();
    }
    benchmark::DoNotOptimize(dc.Close());
    if (state.iterations() > 3) zuteilungenImLauf += zuteilungen.load() - vorher;
  }
  state.counters["zuteilungen"] = static_cast<double>(zuteilungenImLauf);
  state.SetItemsProcessed(state.iterations() * Anzahl);
}

BENCHMARK(BM_ContentControls_StackPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QLabel_QVBoxLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Border_Neuaufnahme)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawingList_RundeRechtecke)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to precede the QApplication, which picks its platform when constructed. The final 0 keeps
  // a value already set in the environment, so another platform can be chosen from outside.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QApplication keeps references to this count and array, so they must outlive it; as locals
  // declared earlier they do. The separate list also keeps the benchmark flags in argv away from
  // Qt.
  int qargc = 1;
  char name[] = "inhalt_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  // The font scan happens once per process in both toolkits; not inside the figures.
  (void)ostrel::text::Schriftbibliothek::Prozessweit();
  // adjustSize measures the text, which makes Qt load its font before the first timed round.
  QLabel warm("warm");
  warm.adjustSize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
