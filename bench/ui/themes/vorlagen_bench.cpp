// A 1280 × 1000 sheet of 1,000 Fluent-styled controls (250 buttons, 150 check boxes, 100
// radio buttons, 100 switches, 200 text fields, 100 sliders, 100 progress bars): styled,
// first measure, arrange, drawn and rasterised; and the same
// sheet switched to the dark theme and drawn again. Anchor in the same run: the same
// Qt 5 widgets under an application style sheet, shown and grabbed offscreen, and
// QApplication::setPalette (dark) plus a grab (Qt 5 has no switch: a check box stands in),
// and the style sheet swapped for the same rules in dark colours plus a grab;
// beside both, GTK 3 (under a private Xvfb): the same widgets in an offscreen window,
// shown and drawn into an image surface, and the window switched by
// "gtk-application-prefer-dark-theme" and drawn again.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graphics/zeichenkontext.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "ui/controls/button.h"
#include "ui/controls/range_base.h"
#include "ui/controls/slider.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/toggle_switch.h"
#include "ui/controls/toggle_button.h"
#include "ui/layout/wrap_panel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_vorlagen.h"

// GTK before Qt: Qt's "signals" keyword would rename a field of GLib's headers.
#include "bench/gtk_bank.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "bench/qt_offscreen.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

constexpr int Knoepfe = 250, Kaestchen = 150, Kreise = 100, Schalter = 100, Felder = 200, Regler = 100, Balken = 100;
constexpr int Breite = 1280, Hoehe = 1000;

std::shared_ptr<WrapPanel> Bogen() {
  const FluentTabelle& t = FluentVorlagen::Tabelle();
  auto tafel = std::make_shared<WrapPanel>();
  std::vector<std::shared_ptr<Control>> alle;
  const auto neu = [&](std::shared_ptr<Control> c, const StylePtr& stil, double w, double h) {
    c->SetValue(FrameworkElement::StyleProperty, stil);
    c->SetValue(FrameworkElement::WidthProperty, w);
    c->SetValue(FrameworkElement::HeightProperty, h);
    c->SetValue(FrameworkElement::MarginProperty, Thickness(4));
    tafel->get_Children().Add(c.get());
  };
  for (int i = 0; i < Knoepfe; ++i) neu(std::make_shared<Button>(), i % 2 ? t.ButtonStil : t.ButtonBaseStil, 64, 32);
  for (int i = 0; i < Kaestchen; ++i) {
    auto c = std::make_shared<CheckBox>();
    c->set_IsChecked(i % 3 == 0 ? std::optional<bool>() : std::optional<bool>(i % 3 == 1));
    neu(c, t.CheckBoxStil, 24, 24);
  }
  for (int i = 0; i < Kreise; ++i) {
    auto c = std::make_shared<RadioButton>();
    c->set_IsChecked(i % 2 == 0);
    neu(c, t.RadioButtonStil, 24, 24);
  }
  const FluentEingabeTabelle& e = FluentEingabe::Tabelle();
  for (int i = 0; i < Schalter; ++i) {
    auto c = std::make_shared<ToggleSwitch>();
    c->set_IsChecked(i % 2 == 0);
    neu(c, e.KippschalterStil, 44, 24);
  }
  for (int i = 0; i < Felder; ++i) neu(std::make_shared<TextBox>(), e.FeldStil, 120, 32);
  for (int i = 0; i < Regler; ++i) {
    auto c = std::make_shared<Slider>();
    c->SetValue(RangeBase::ValueProperty, (i % 10) * 10.0);
    neu(c, e.ReglerStil, 120, 32);
  }
  for (int i = 0; i < Balken; ++i) {
    auto c = std::make_shared<ProgressBar>();
    c->SetValue(RangeBase::ValueProperty, (i % 10) * 10.0);
    neu(c, e.BalkenStil, 120, 8);
  }
  return tafel;
}

void Zeichne(WrapPanel& tafel, raster::PixelFlaeche& bild, raster::Rasterisierer& r) {
  tafel.Measure(Breite, Hoehe);
  tafel.Arrange(0, 0, Breite, Hoehe);
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  tafel.Zeichne(&dc);
  r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
}

void BM_Ostrel_ErstesBild(benchmark::State& state) {
  Fluent::Installiere();
  raster::PixelFlaeche bild(Breite, Hoehe);
  raster::Rasterisierer r;
  for (auto _ : state) {
    auto tafel = Bogen();
    Zeichne(*tafel, bild, r);
    benchmark::DoNotOptimize(bild.get_Pixel().data());
  }
}
BENCHMARK(BM_Ostrel_ErstesBild)->Unit(benchmark::kMillisecond);

void BM_Ostrel_DunkelBild(benchmark::State& state) {
  Fluent::Installiere();
  const ThemePtr dunkel = Fluent::Standardtheme(true);
  raster::PixelFlaeche bild(Breite, Hoehe);
  raster::Rasterisierer r;
  auto tafel = Bogen();
  Zeichne(*tafel, bild, r);
  bool an = false;
  for (auto _ : state) {
    an = !an;
    tafel->SetValue(FrameworkElement::ThemeProperty, an ? dunkel : ThemePtr());
    Zeichne(*tafel, bild, r);
    benchmark::DoNotOptimize(bild.get_Pixel().data());
  }
}
BENCHMARK(BM_Ostrel_DunkelBild)->Unit(benchmark::kMillisecond);

const char* const Regeln =
    "QPushButton { background: #fbfbfb; border: 1px solid #e5e5e5; border-radius: 4px; min-height: 32px; }"
    "QPushButton:hover { background: #f6f6f6; }"
    "QCheckBox::indicator, QRadioButton::indicator { width: 20px; height: 20px; }"
    "QLineEdit { background: #ffffff; border: 1px solid #e5e5e5; border-bottom: 1px solid #868686;"
    " border-radius: 4px; min-height: 32px; }"
    "QSlider::groove:horizontal { height: 4px; background: #868686; border-radius: 2px; }"
    "QSlider::handle:horizontal { width: 20px; margin: -8px 0; background: #ffffff; border: 1px solid #e5e5e5;"
    " border-radius: 10px; }"
    "QProgressBar { max-height: 3px; background: #868686; border: none; }"
    "QProgressBar::chunk { background: #005fb8; border-radius: 1px; }";

// The same rules in the dark theme's colours.
const char* const DunkleRegeln =
    "QWidget { background: #202020; color: #ffffff; }"
    "QPushButton { background: #2d2d2d; border: 1px solid #303030; border-radius: 4px; min-height: 32px; }"
    "QPushButton:hover { background: #323232; }"
    "QCheckBox::indicator, QRadioButton::indicator { width: 20px; height: 20px; }"
    "QLineEdit { background: #2d2d2d; border: 1px solid #303030; border-bottom: 1px solid #9a9a9a;"
    " border-radius: 4px; min-height: 32px; }"
    "QSlider::groove:horizontal { height: 4px; background: #9a9a9a; border-radius: 2px; }"
    "QSlider::handle:horizontal { width: 20px; margin: -8px 0; background: #454545; border: 1px solid #303030;"
    " border-radius: 10px; }"
    "QProgressBar { max-height: 3px; background: #9a9a9a; border: none; }"
    "QProgressBar::chunk { background: #60cdff; border-radius: 1px; }";

std::unique_ptr<QWidget> QtBogen() {
  auto w = std::make_unique<QWidget>();
  w->resize(Breite, Hoehe);
  auto* raster = new QGridLayout(w.get());
  int n = 0;
  const auto setze = [&](QWidget* k) { raster->addWidget(k, n / 25, n % 25); ++n; };
  for (int i = 0; i < Knoepfe; ++i) setze(new QPushButton());
  for (int i = 0; i < Kaestchen; ++i) {
    auto* c = new QCheckBox();
    c->setTristate(true);
    c->setCheckState(i % 3 == 0 ? Qt::PartiallyChecked : i % 3 == 1 ? Qt::Checked : Qt::Unchecked);
    setze(c);
  }
  for (int i = 0; i < Kreise; ++i) {
    auto* c = new QRadioButton();
    c->setAutoExclusive(false);
    c->setChecked(i % 2 == 0);
    setze(c);
  }
  for (int i = 0; i < Schalter; ++i) {
    auto* c = new QCheckBox();
    c->setChecked(i % 2 == 0);
    setze(c);
  }
  for (int i = 0; i < Felder; ++i) setze(new QLineEdit());
  for (int i = 0; i < Regler; ++i) {
    auto* c = new QSlider(Qt::Horizontal);
    c->setValue((i % 10) * 10);
    setze(c);
  }
  for (int i = 0; i < Balken; ++i) {
    auto* c = new QProgressBar();
    c->setValue((i % 10) * 10);
    setze(c);
  }
  return w;
}

void BM_Qt_ErstesBild(benchmark::State& state) {
  QApplication& app = OffscreenQt();
  app.setStyleSheet(Regeln);
  for (auto _ : state) {
    auto w = QtBogen();
    w->show();
    QPixmap p = w->grab();
    benchmark::DoNotOptimize(p.cacheKey());
  }
  app.setStyleSheet("");
}
BENCHMARK(BM_Qt_ErstesBild)->Unit(benchmark::kMillisecond);

void BM_Qt_DunkelBild(benchmark::State& state) {
  QApplication& app = OffscreenQt();
  auto w = QtBogen();
  w->show();
  (void)w->grab();
  const QPalette hell = app.palette();
  QPalette dunkel;
  dunkel.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dunkel.setColor(QPalette::WindowText, Qt::white);
  dunkel.setColor(QPalette::Button, QColor(0x2d, 0x2d, 0x2d));
  dunkel.setColor(QPalette::ButtonText, Qt::white);
  dunkel.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
  bool an = false;
  for (auto _ : state) {
    an = !an;
    QApplication::setPalette(an ? dunkel : hell);
    QPixmap p = w->grab();
    benchmark::DoNotOptimize(p.cacheKey());
  }
  QApplication::setPalette(hell);
}
BENCHMARK(BM_Qt_DunkelBild)->Unit(benchmark::kMillisecond);

// The sheet under the light style sheet switched to the dark rules and grabbed, and back.
void BM_Qt_DunkleRegelnBild(benchmark::State& state) {
  QApplication& app = OffscreenQt();
  app.setStyleSheet(Regeln);
  auto w = QtBogen();
  w->show();
  (void)w->grab();
  bool an = false;
  for (auto _ : state) {
    an = !an;
    app.setStyleSheet(an ? DunkleRegeln : Regeln);
    QPixmap p = w->grab();
    benchmark::DoNotOptimize(p.cacheKey());
  }
  app.setStyleSheet("");
}
BENCHMARK(BM_Qt_DunkleRegelnBild)->Unit(benchmark::kMillisecond);

GtkWidget* GtkBogen() {
  GtkWidget* fenster = gtk_offscreen_window_new();
  gtk_window_set_default_size(GTK_WINDOW(fenster), Breite, Hoehe);
  GtkWidget* raster = gtk_grid_new();
  gtk_container_add(GTK_CONTAINER(fenster), raster);
  int n = 0;
  const auto setze = [&](GtkWidget* k) {
    gtk_grid_attach(GTK_GRID(raster), k, n % 25, n / 25, 1, 1);
    ++n;
  };
  for (int i = 0; i < Knoepfe; ++i) setze(gtk_button_new());
  for (int i = 0; i < Kaestchen; ++i) {
    GtkWidget* c = gtk_check_button_new();
    if (i % 3 == 0) gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(c), TRUE);
    else gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c), i % 3 == 1);
    setze(c);
  }
  for (int i = 0; i < Kreise; ++i) {
    GtkWidget* c = gtk_radio_button_new(nullptr);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c), i % 2 == 0);
    setze(c);
  }
  for (int i = 0; i < Schalter; ++i) {
    GtkWidget* c = gtk_switch_new();
    gtk_switch_set_active(GTK_SWITCH(c), i % 2 == 0);
    setze(c);
  }
  for (int i = 0; i < Felder; ++i) setze(gtk_entry_new());
  for (int i = 0; i < Regler; ++i) {
    GtkWidget* c = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
    gtk_scale_set_draw_value(GTK_SCALE(c), FALSE);
    gtk_range_set_value(GTK_RANGE(c), (i % 10) * 10.0);
    setze(c);
  }
  for (int i = 0; i < Balken; ++i) {
    GtkWidget* c = gtk_progress_bar_new();
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(c), (i % 10) / 10.0);
    setze(c);
  }
  return fenster;
}

// Lets GTK validate styles and lay out what the last change asked for, then draws the
// whole window into an image surface.
void GtkZeichne(GtkWidget* fenster, cairo_surface_t* bild) {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  cairo_t* cr = cairo_create(bild);
  gtk_widget_draw(fenster, cr);
  cairo_destroy(cr);
  cairo_surface_flush(bild);
}

BENCHMARK_DEFINE_F(GtkBank, Gtk_ErstesBild)(benchmark::State& state) {
  if (!bereit_) {
    state.SkipWithError("Xvfb oder GTK nicht verfügbar");
    return;
  }
  cairo_surface_t* bild = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Breite, Hoehe);
  for (auto _ : state) {
    GtkWidget* fenster = GtkBogen();
    gtk_widget_show_all(fenster);
    GtkZeichne(fenster, bild);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(bild));
    gtk_widget_destroy(fenster);
  }
  cairo_surface_destroy(bild);
}
BENCHMARK_REGISTER_F(GtkBank, Gtk_ErstesBild)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(GtkBank, Gtk_DunkelBild)(benchmark::State& state) {
  if (!bereit_) {
    state.SkipWithError("Xvfb oder GTK nicht verfügbar");
    return;
  }
  cairo_surface_t* bild = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Breite, Hoehe);
  GtkWidget* fenster = GtkBogen();
  gtk_widget_show_all(fenster);
  GtkZeichne(fenster, bild);
  GtkSettings* einstellungen = gtk_settings_get_default();
  gboolean an = FALSE;
  for (auto _ : state) {
    an = !an;
    g_object_set(einstellungen, "gtk-application-prefer-dark-theme", an, nullptr);
    GtkZeichne(fenster, bild);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(bild));
  }
  g_object_set(einstellungen, "gtk-application-prefer-dark-theme", FALSE, nullptr);
  gtk_widget_destroy(fenster);
  cairo_surface_destroy(bild);
}
BENCHMARK_REGISTER_F(GtkBank, Gtk_DunkelBild)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
