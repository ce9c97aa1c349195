// Buttons beside Qt 5 (offscreen) and GTK 3 (under a private Xvfb that the fixture
// starts and stops by its pid), in the same run:
// - 1,000 buttons with distinct captions created and laid out in a stack panel, against
//   1,000 QPushButtons in a QVBoxLayout (adjustSize) and 1,000 GtkButtons in a
//   vertical GtkBox (preferred size); ours and Qt's also alternating call by call, with
//   ours' allocations per button;
// - one frame after a hover change in an 800 × 600 headless window of 100 buttons whose
//   template colours the face while the pointer is over it, the pointer moving on to
//   the next button each frame, against enter and leave events sent to two
//   QPushButtons and grab() of their rectangles. The frame counts heap allocations;
//   the pair runs both alternating call by call.

#include <benchmark/benchmark.h>

// GTK first: Qt's keyword macros ("signals") would rewrite GTK's field names.
#include <gtk/gtk.h>

#include <QApplication>
#include <QEnterEvent>
#include <QPixmap>
#include <QPushButton>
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
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/uniform_grid.h"

namespace {

using namespace ostrel::ui;
namespace graphics = ostrel::graphics;

constexpr int Anzahl = 1000;

graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

// A button face as a theme draws it: a framed border around the content, lighter while
// the pointer is over it.
const ControlTemplatePtr& Knopfgesicht() {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<ButtonBase>([](ButtonBase&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        static const auto rahmen = Farbe(120, 120, 120), flaeche = Farbe(230, 230, 230), hell = Farbe(200, 225, 250);
        auto rand = std::make_shared<Border>();
        rand->SetValue(Border::BorderBrushProperty, rahmen);
        rand->SetValue(Border::BorderThicknessProperty, Thickness(1));
        rand->SetValue(Border::CornerRadiusProperty, CornerRadius(4));
        rand->SetValue(Border::PaddingProperty, Thickness(8, 4, 8, 4));
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, [](Control& c) {
          return c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property()) ? hell : flaeche;
        }, nullptr, {UIElement::IsPointerOverPropertyKey->get_Property()});
        rand->set_Child(ContentControl::Darsteller(&k));
        return rand;
      });
  return vorlage;
}

std::vector<std::string> Beschriftungen() {
  std::vector<std::string> t;
  for (int i = 0; i < Anzahl; ++i) t.push_back("Knopf " + std::to_string(i));
  return t;
}

// 1,000 buttons built, laid out and dropped again (the drop counts: Qt's side frees its
// widgets too); returns the allocations.
long UnsereKnoepfe(const std::vector<std::u16string>& texte) {
  const long vorher = zuteilungen.load();
  auto panel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<Button>> knoepfe;
  knoepfe.reserve(Anzahl);
  for (int i = 0; i < Anzahl; ++i) {
    auto b = std::make_shared<Button>();
    b->SetValue(Control::TemplateProperty, Knopfgesicht());
    b->set_Content(texte[static_cast<std::size_t>(i)]);
    panel->get_Children().Add(b.get());
    knoepfe.push_back(std::move(b));
  }
  panel->Measure(400, 1e9);
  panel->Arrange(0, 0, 400, panel->get_Wunschgroesse().Height);
  benchmark::DoNotOptimize(panel->get_Wunschgroesse());
  return zuteilungen.load() - vorher;
}

void QtKnoepfe(const std::vector<QString>& texte) {
  QWidget fenster;
  auto* layout = new QVBoxLayout(&fenster);
  for (int i = 0; i < Anzahl; ++i) layout->addWidget(new QPushButton(texte[static_cast<std::size_t>(i)]));
  fenster.adjustSize();
  benchmark::DoNotOptimize(fenster.height());
}

std::vector<std::u16string> UnsereTexte() {
  std::vector<std::u16string> texte;
  for (const auto& t : Beschriftungen()) texte.push_back(ostrel::Utf8ZuUtf16(t));
  return texte;
}
std::vector<QString> QtTexte() {
  std::vector<QString> texte;
  for (const auto& t : Beschriftungen()) texte.push_back(QString::fromStdString(t));
  return texte;
}

void BM_Button_StackPanel(benchmark::State& state) {
  const auto texte = UnsereTexte();
  long zuteilungenImLauf = 0;
  for (auto _ : state) zuteilungenImLauf += UnsereKnoepfe(texte);
  state.SetItemsProcessed(state.iterations() * Anzahl);
  state.counters["zuteilungen_je_knopf"] =
      static_cast<double>(zuteilungenImLauf) / static_cast<double>(state.iterations() * Anzahl);
}

void BM_QPushButton_QVBoxLayout(benchmark::State& state) {
  OffscreenQt();
  const auto texte = QtTexte();
  for (auto _ : state) QtKnoepfe(texte);
  state.SetItemsProcessed(state.iterations() * Anzahl);
}

// The same two alternating call by call, with ours' allocations per button.
void BM_Knoepfe_Paar(benchmark::State& state) {
  OffscreenQt();
  const auto unsere = UnsereTexte();
  const auto qt = QtTexte();
  long zuteilungenImLauf = 0, laeufe = 0;
  ostrel::bank::Paarweise(
      state, "1,000 Buttons in a StackPanel / QPushButtons in a QVBoxLayout",
      [&] {
        zuteilungenImLauf += UnsereKnoepfe(unsere);
        ++laeufe;
      },
      [&] { QtKnoepfe(qt); });
  state.counters["zuteilungen_je_knopf"] =
      static_cast<double>(zuteilungenImLauf) / static_cast<double>(std::max(1L, laeufe) * Anzahl);
}

BENCHMARK_DEFINE_F(GtkBank, GtkButton_GtkBox)(benchmark::State& state) {
  if (!bereit_) {
    state.SkipWithError("Xvfb oder GTK nicht verfügbar");
    return;
  }
  const auto texte = Beschriftungen();
  for (auto _ : state) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    g_object_ref_sink(box);
    for (int i = 0; i < Anzahl; ++i)
      gtk_box_pack_start(GTK_BOX(box), gtk_button_new_with_label(texte[static_cast<std::size_t>(i)].c_str()), FALSE,
                         FALSE, 0);
    GtkRequisition mindest, natuerlich;
    gtk_widget_get_preferred_size(box, &mindest, &natuerlich);
    benchmark::DoNotOptimize(natuerlich.height);
    gtk_widget_destroy(box);
    g_object_unref(box);
  }
  state.SetItemsProcessed(state.iterations() * Anzahl);
}
BENCHMARK_REGISTER_F(GtkBank, GtkButton_GtkBox)->Unit(benchmark::kMillisecond);

// 100 buttons of 80 × 60 in a 10 × 10 grid of an 800 × 600 window.
struct Schwebefenster {
  std::shared_ptr<UniformGrid> gitter = std::make_shared<UniformGrid>();
  std::vector<std::shared_ptr<Button>> knoepfe;
  std::shared_ptr<Fensterwurzel> wurzel;
  std::unique_ptr<EingabeVerwaltung> eingabe;
  std::unique_ptr<Darstellung> darstellung;
  std::int64_t zeit = 0;
  Schwebefenster() {
    gitter->SetValue(UniformGrid::RowsProperty, 10);
    gitter->SetValue(UniformGrid::ColumnsProperty, 10);
    for (int i = 0; i < 100; ++i) {
      auto b = std::make_shared<Button>();
      b->SetValue(Control::TemplateProperty, Knopfgesicht());
      b->set_Content(ostrel::Utf8ZuUtf16("K" + std::to_string(i)));
      gitter->get_Children().Add(b.get());
      knoepfe.push_back(std::move(b));
    }
    wurzel = std::make_shared<Fensterwurzel>(gitter);
    eingabe = std::make_unique<EingabeVerwaltung>(wurzel);
    darstellung = std::make_unique<Darstellung>(wurzel);
    Bild(0);
  }
  ~Schwebefenster() {
    darstellung.reset();
    eingabe.reset();
    wurzel->LoeseInhalt();
  }
  // Warm: every button hovered twice, as the measured frames hover them in turn, so the
  // renderer's and the rasteriser's kept buffers have their sizes before the first.
  void Waerme() {
    for (int i = 1; i <= 200; ++i) Bild(i % 100);
  }
  // Moves the pointer over button i, lays out and draws the frame.
  void Bild(int i) {
    const double x = (i % 10) * 80 + 40, y = (i / 10) * 60 + 30;
    eingabe->Verarbeite(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 1, ZeigerArt::Maus, ZeigerTasten::Keine,
                                                ZeigerTasten::Keine, ModifierKeys::None, ++zeit, x, y, 0.5f));
    LayoutManager::Aktualisiere(wurzel.get(), 800, 600);
    benchmark::DoNotOptimize(darstellung->Zeichne(800, 600, 1).size());
  }
};

void BM_Button_SchwebeBild(benchmark::State& state) {
  Schwebefenster f;
  f.Waerme();
  int i = 0;
  long zuteilungenImLauf = 0;
  for (auto _ : state) {
    const long vorher = zuteilungen.load();
    f.Bild(i);
    zuteilungenImLauf += zuteilungen.load() - vorher;
    i = (i + 1) % 100;
  }
  state.counters["zuteilungen_je_bild"] =
      static_cast<double>(zuteilungenImLauf) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// Two QPushButtons side by side; each call moves the pointer from one to the other (a
// leave and an enter) and grabs both rectangles.
struct QtSchwebe {
  QWidget fenster;
  QPushButton* ueber;
  QPushButton* weg;
  QtSchwebe() {
    OffscreenQt();
    fenster.resize(800, 600);
    ueber = new QPushButton("K0", &fenster);
    weg = new QPushButton("K1", &fenster);
    ueber->setGeometry(0, 0, 80, 60);
    weg->setGeometry(80, 0, 80, 60);
    fenster.show();
  }
  void Bild() {
    std::swap(ueber, weg);
    QEvent verlassen(QEvent::Leave);
    QApplication::sendEvent(weg, &verlassen);
    QEnterEvent betreten(QPointF(40, 30), QPointF(40, 30), QPointF(40, 30));
    QApplication::sendEvent(ueber, &betreten);
    benchmark::DoNotOptimize(weg->grab(QRect(0, 0, 80, 60)).cacheKey());
    benchmark::DoNotOptimize(ueber->grab(QRect(0, 0, 80, 60)).cacheKey());
  }
};

void BM_QPushButton_SchwebeGrab(benchmark::State& state) {
  OffscreenQt();
  QtSchwebe q;
  for (auto _ : state) q.Bild();
}

// The same two sides alternating call by call (bench/paarung.h): a hover frame of ours
// against Qt's enter, leave and two grabs, with ours' allocations per frame.
void BM_Schwebebild_Paar(benchmark::State& state) {
  OffscreenQt();
  Schwebefenster f;
  f.Waerme();
  QtSchwebe q;
  int i = 0;
  long zuteilungenImLauf = 0, bilder = 0;
  ostrel::bank::Paarweise(
      state, "Button hover frame / QPushButton enter+grab",
      [&] {
        const long vorher = zuteilungen.load();
        f.Bild(i);
        zuteilungenImLauf += zuteilungen.load() - vorher;
        ++bilder;
        i = (i + 1) % 100;
      },
      [&] { q.Bild(); });
  state.counters["zuteilungen_je_bild"] = static_cast<double>(zuteilungenImLauf) / static_cast<double>(std::max(1L, bilder));
}

BENCHMARK(BM_Button_StackPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPushButton_QVBoxLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Knoepfe_Paar)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Button_SchwebeBild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPushButton_SchwebeGrab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Schwebebild_Paar)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

OSTREL_PAAR_MAIN()
