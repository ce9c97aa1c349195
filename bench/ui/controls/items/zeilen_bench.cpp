// Check boxes and list rows built, laid out and drawn once, beside Qt 5 (offscreen),
// ours and Qt's alternating call by call in one process (bench/paarung.h):
// - 1,000 check boxes with distinct captions in a 10 × 100 grid of 100 × 20 cells,
//   laid out and drawn as one 1,000 × 2,000 frame, against 1,000 QCheckBoxes in a
//   QGridLayout of the same size, activated and grab()bed;
// - a ListBox of 1,000 text rows laid out and drawn in an 800 × 600 frame, against a
//   QListWidget of 1,000 items of the same size, laid out and grab()bed. Both draw only
//   the rows in view: the list box realises only those, QListWidget paints only those.
// Each side counts its heap allocations (operator new, Qt's included) per control.

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "bench/paarung.h"
#include "bench/qt_offscreen.h"
#include "bench/zuteilungen.h"
#include "ui/controls/border.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/toggle_button.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/uniform_grid.h"

namespace {

using namespace ostrel::ui;
namespace graphics = ostrel::graphics;

constexpr int Anzahl = 1000;
constexpr int Spalten = 10, Reihen = Anzahl / Spalten;
constexpr int Zellbreite = 100, Zellhoehe = 20;
constexpr int Gitterbreite = Spalten * Zellbreite, Gitterhoehe = Reihen * Zellhoehe;

graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

// A check box as a theme draws it: a framed 14 × 14 box, filled while checked, beside
// the caption.
const ControlTemplatePtr& Kaestchengesicht() {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<ToggleButton>([](ToggleButton&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        static const auto rahmen = Farbe(90, 90, 90), leer = Farbe(255, 255, 255), voll = Farbe(0, 95, 184);
        auto reihe = std::make_shared<StackPanel>();
        reihe->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
        auto kasten = std::make_shared<Border>();
        kasten->SetValue(FrameworkElement::WidthProperty, 14.0);
        kasten->SetValue(FrameworkElement::HeightProperty, 14.0);
        kasten->SetValue(FrameworkElement::MarginProperty, Thickness(2, 3, 4, 3));
        kasten->SetValue(Border::BorderBrushProperty, rahmen);
        kasten->SetValue(Border::BorderThicknessProperty, Thickness(1));
        kasten->SetValue(Border::CornerRadiusProperty, CornerRadius(2));
        k.Binde<graphics::BrushPtr>(kasten.get(), Border::BackgroundProperty, [](Control& c) {
          return c.GetValue(ToggleButton::IsCheckedProperty).value_or(false) ? voll : leer;
        }, nullptr, {ToggleButton::IsCheckedProperty});
        reihe->get_Children().Add(kasten.get());
        reihe->get_Children().Add(ContentControl::Darsteller(&k).get());
        return reihe;
      });
  return vorlage;
}

std::vector<std::string> Beschriftungen(const char* vor) {
  std::vector<std::string> t;
  for (int i = 0; i < Anzahl; ++i) t.push_back(vor + std::to_string(i));
  return t;
}
std::vector<std::u16string> UnsereTexte(const char* vor) {
  std::vector<std::u16string> texte;
  for (const auto& t : Beschriftungen(vor)) texte.push_back(ostrel::Utf8ZuUtf16(t));
  return texte;
}
std::vector<QString> QtTexte(const char* vor) {
  std::vector<QString> texte;
  for (const auto& t : Beschriftungen(vor)) texte.push_back(QString::fromStdString(t));
  return texte;
}

// Lays the window out at its size, draws one frame and drops the tree again (Qt's side
// frees its widgets too).
void ZeichneEinmal(const std::shared_ptr<UIElement>& inhalt, double breite, double hoehe) {
  auto wurzel = std::make_shared<Fensterwurzel>(inhalt);
  {
    Darstellung darstellung(wurzel);
    LayoutManager::Aktualisiere(wurzel.get(), breite, hoehe);
    benchmark::DoNotOptimize(darstellung.Zeichne(breite, hoehe, 1).data());
  }
  wurzel->LoeseInhalt();
}

// ----- 1,000 check boxes

long UnsereKaestchen(const std::vector<std::u16string>& texte) {
  const long vorher = zuteilungen.load();
  auto gitter = std::make_shared<UniformGrid>();
  gitter->SetValue(UniformGrid::RowsProperty, Reihen);
  gitter->SetValue(UniformGrid::ColumnsProperty, Spalten);
  std::vector<std::shared_ptr<CheckBox>> kaestchen;
  kaestchen.reserve(Anzahl);
  for (int i = 0; i < Anzahl; ++i) {
    auto c = std::make_shared<CheckBox>();
    c->SetValue(Control::TemplateProperty, Kaestchengesicht());
    c->set_Content(texte[static_cast<std::size_t>(i)]);
    if (i % 3 == 0) c->set_IsChecked(true);
    gitter->get_Children().Add(c.get());
    kaestchen.push_back(std::move(c));
  }
  ZeichneEinmal(gitter, Gitterbreite, Gitterhoehe);
  return zuteilungen.load() - vorher;
}

long QtKaestchen(const std::vector<QString>& texte) {
  const long vorher = zuteilungen.load();
  {
    QWidget fenster;
    auto* gitter = new QGridLayout(&fenster);
    gitter->setContentsMargins(0, 0, 0, 0);
    gitter->setSpacing(0);
    for (int i = 0; i < Anzahl; ++i) {
      auto* c = new QCheckBox(texte[static_cast<std::size_t>(i)]);
      if (i % 3 == 0) c->setChecked(true);
      gitter->addWidget(c, i / Spalten, i % Spalten);
    }
    fenster.resize(Gitterbreite, Gitterhoehe);
    gitter->activate();
    benchmark::DoNotOptimize(fenster.grab().cacheKey());
  }
  return zuteilungen.load() - vorher;
}

void BM_Kaestchen_Paar(benchmark::State& state) {
  OffscreenQt();
  const auto unsere = UnsereTexte("Kästchen ");
  const auto qt = QtTexte("Kästchen ");
  long unsereZ = 0, qtZ = 0, laeufe = 0, qtLaeufe = 0;
  ostrel::bank::Paarweise(
      state, "1,000 CheckBoxes grid+frame / QCheckBoxes grab",
      [&] {
        unsereZ += UnsereKaestchen(unsere);
        ++laeufe;
      },
      [&] {
        qtZ += QtKaestchen(qt);
        ++qtLaeufe;
      });
  state.counters["zuteilungen_je_kaestchen"] = static_cast<double>(unsereZ) / static_cast<double>(std::max(1L, laeufe) * Anzahl);
  state.counters["qt_zuteilungen_je_kaestchen"] =
      static_cast<double>(qtZ) / static_cast<double>(std::max(1L, qtLaeufe) * Anzahl);
}

// ----- a list of 1,000 rows

long UnsereListe(const std::vector<std::u16string>& texte) {
  const long vorher = zuteilungen.load();
  auto liste = std::make_shared<ListBox>();
  for (const auto& t : texte) liste->get_Items().Add(Wert(t));
  ZeichneEinmal(liste, 800, 600);
  return zuteilungen.load() - vorher;
}

long QtListe(const std::vector<QString>& texte) {
  const long vorher = zuteilungen.load();
  {
    QListWidget liste;
    for (const auto& t : texte) liste.addItem(t);
    liste.resize(800, 600);
    liste.doItemsLayout();
    benchmark::DoNotOptimize(liste.grab().cacheKey());
  }
  return zuteilungen.load() - vorher;
}

void BM_Listenzeilen_Paar(benchmark::State& state) {
  OffscreenQt();
  const auto unsere = UnsereTexte("Zeile ");
  const auto qt = QtTexte("Zeile ");
  long unsereZ = 0, qtZ = 0, laeufe = 0, qtLaeufe = 0;
  ostrel::bank::Paarweise(
      state, "ListBox of 1,000 rows frame / QListWidget grab",
      [&] {
        unsereZ += UnsereListe(unsere);
        ++laeufe;
      },
      [&] {
        qtZ += QtListe(qt);
        ++qtLaeufe;
      });
  state.counters["zuteilungen_je_zeile"] = static_cast<double>(unsereZ) / static_cast<double>(std::max(1L, laeufe) * Anzahl);
  state.counters["qt_zuteilungen_je_zeile"] = static_cast<double>(qtZ) / static_cast<double>(std::max(1L, qtLaeufe) * Anzahl);
}

BENCHMARK(BM_Kaestchen_Paar)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Listenzeilen_Paar)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

OSTREL_PAAR_MAIN()
