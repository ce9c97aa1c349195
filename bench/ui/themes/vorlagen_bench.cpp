// A sheet of 1,000 Fluent-styled controls (250 buttons, 150 check boxes, 100 radio
// buttons, 100 switches, 200 text fields, 100 sliders, 100 progress bars), 1280 wide and
// as tall as the wrap panel needs for all of them: styled, first measure, arrange, drawn
// and rasterised; and the same sheet switched to the dark theme and drawn again. The
// anchors get the same geometry and count: every widget gets the rectangle our wrap panel
// arranged for its control (taken once, before the rounds), in a window of the same size;
// "gezeichnet" and "anker_gezeichnet" count the controls wholly inside the picture on
// each side (a GTK widget whose minimum size exceeds its rectangle grows past it). Pairs, alternating call by call (bench/paarung.h):
//   Bogen_Qt              beside Qt 5 widgets under an application style sheet, shown and
//                         grabbed offscreen
//   Dunkel_QtPalette      beside QApplication::setPalette (dark, no style sheet) plus a
//                         grab (Qt 5 has no switch: a check box stands in)
//   Dunkel_QtRegeln       beside the style sheet swapped for the same rules in dark
//                         colours plus a grab
//   Bogen_Gtk, Dunkel_Gtk beside GTK 3 (under a private Xvfb): the same widgets in a
//                         GtkFixed of an offscreen window, drawn into an image surface,
//                         and switched by "gtk-application-prefer-dark-theme"
// Every dark pair switches both sides the same way in a round (light to dark, then back).
// Figures of 30 December 2026 (1280 x 2400, all 1,000 drawn on our and Qt's side, 971 on
// GTK's; 7 repetitions; ratio ours / anchor, median of the per-round ratios; 15 cores
// shared, load 39 to 48): Bogen_Qt 1.70x (29 rounds), Dunkel_QtPalette 3.03x (71),
// Dunkel_QtRegeln 0.75x (43), Bogen_Gtk 0.11x (22), Dunkel_Gtk 0.05x (78).
// Since a switch marks only what read a changed resource (31 December 2026, 7
// repetitions, load 16 to 15): Dunkel_QtPalette 1.75x (78 rounds; 2.11x before on the
// same load), Dunkel_QtRegeln 0.64x (99; 0.74x before).
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/paarung.h"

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
constexpr int Breite = 1280;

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

// The sheet's height: what the wrap panel needs at the width for all its controls.
int Hoehe() {
  static const int h = [] {
    Fluent::Installiere();
    auto tafel = Bogen();
    tafel->Measure(Breite, std::numeric_limits<double>::infinity());
    return static_cast<int>(std::ceil(tafel->get_Wunschgroesse().Height));
  }();
  return h;
}

// Where the wrap panel puts each control (its arranged rectangle, the control's own
// minimum sizes included), taken once: the anchors' widgets get the same rectangles.
struct Platz {
  int x, y, w, h;
};
const std::vector<Platz>& Plaetze() {
  static const std::vector<Platz> p = [] {
    auto tafel = Bogen();
    tafel->Measure(Breite, Hoehe());
    tafel->Arrange(0, 0, Breite, Hoehe());
    std::vector<Platz> aus;
    const auto& kinder = tafel->get_Children();
    for (std::int32_t i = 0; i < kinder.get_Count(); ++i) {
      const auto& l = kinder.get_Item(i)->get_Lage();
      aus.push_back({int(std::lround(l.X)), int(std::lround(l.Y)), int(std::lround(l.Width)), int(std::lround(l.Height))});
    }
    return aus;
  }();
  return p;
}

// How many of the sheet's controls lie wholly inside the picture.
int UnserDrinnen(WrapPanel& tafel) {
  int drinnen = 0;
  const auto& kinder = tafel.get_Children();
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) {
    const auto& l = kinder.get_Item(i)->get_Lage();
    if (l.X >= 0 && l.Y >= 0 && l.X + l.Width <= Breite && l.Y + l.Height <= Hoehe()) ++drinnen;
  }
  return drinnen;
}

void Zeichne(WrapPanel& tafel, raster::PixelFlaeche& bild, raster::Rasterisierer& r) {
  tafel.Measure(Breite, Hoehe());
  tafel.Arrange(0, 0, Breite, Hoehe());
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  tafel.Zeichne(&dc);
  r.Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
}

// Ours: the first picture of a new sheet.
struct UnserBogen {
  raster::PixelFlaeche bild{Breite, Hoehe()};
  raster::Rasterisierer r;
  void operator()() {
    auto tafel = Bogen();
    Zeichne(*tafel, bild, r);
    benchmark::DoNotOptimize(bild.get_Pixel().data());
  }
};

// Ours: one sheet switched between the light and the dark theme, each switch drawn.
struct UnserDunkel {
  ThemePtr dunkel = Fluent::Standardtheme(true);
  raster::PixelFlaeche bild{Breite, Hoehe()};
  raster::Rasterisierer r;
  std::shared_ptr<WrapPanel> tafel = Bogen();
  bool an = false;
  UnserDunkel() { Zeichne(*tafel, bild, r); }
  void operator()() {
    an = !an;
    tafel->SetValue(FrameworkElement::ThemeProperty, an ? dunkel : ThemePtr());
    Zeichne(*tafel, bild, r);
    benchmark::DoNotOptimize(bild.get_Pixel().data());
  }
};

void Zaehle(benchmark::State& state, WrapPanel& tafel) {
  state.counters["gezeichnet"] = UnserDrinnen(tafel);
  state.counters["hoehe"] = Hoehe();
}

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
  w->resize(Breite, Hoehe());
  std::size_t n = 0;
  const auto setze = [&](QWidget* k) {
    const Platz& p = Plaetze()[n++];
    k->setParent(w.get());
    k->setGeometry(p.x, p.y, p.w, p.h);
  };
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

// How many of the Qt sheet's widgets lie wholly inside its window once shown.
int QtDrinnen(QWidget& w) {
  int n = 0;
  for (QObject* o : w.children())
    if (auto* k = qobject_cast<QWidget*>(o); k && w.rect().contains(k->geometry())) ++n;
  return n;
}

QPalette DunklePalette() {
  QPalette dunkel;
  dunkel.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dunkel.setColor(QPalette::WindowText, Qt::white);
  dunkel.setColor(QPalette::Button, QColor(0x2d, 0x2d, 0x2d));
  dunkel.setColor(QPalette::ButtonText, Qt::white);
  dunkel.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
  return dunkel;
}

void BM_Bogen_Qt(benchmark::State& state) {
  QApplication& app = OffscreenQt();
  app.setStyleSheet(Regeln);
  Fluent::Installiere();
  UnserBogen unser;
  int qtDrinnen = 0;
  ostrel::bank::Paarweise(state, "Bogen_Qt", unser, [&] {
    auto w = QtBogen();
    w->show();
    QPixmap p = w->grab();
    benchmark::DoNotOptimize(p.cacheKey());
    qtDrinnen = QtDrinnen(*w);
  });
  app.setStyleSheet("");
  auto tafel = Bogen();
  Zeichne(*tafel, unser.bild, unser.r);
  Zaehle(state, *tafel);
  state.counters["anker_gezeichnet"] = qtDrinnen;
}
BENCHMARK(BM_Bogen_Qt)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Dunkel_QtPalette(benchmark::State& state) {
  QApplication& app = OffscreenQt();
  Fluent::Installiere();
  UnserDunkel unser;
  auto w = QtBogen();
  w->show();
  (void)w->grab();
  const QPalette hell = app.palette(), dunkel = DunklePalette();
  bool an = false;
  ostrel::bank::Paarweise(state, "Dunkel_QtPalette", unser, [&] {
    an = !an;
    QApplication::setPalette(an ? dunkel : hell);
    QPixmap p = w->grab();
    benchmark::DoNotOptimize(p.cacheKey());
  });
  QApplication::setPalette(hell);
  Zaehle(state, *unser.tafel);
  state.counters["anker_gezeichnet"] = QtDrinnen(*w);
}
BENCHMARK(BM_Dunkel_QtPalette)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Dunkel_QtRegeln(benchmark::State& state) {
  QApplication& app = OffscreenQt();
  app.setStyleSheet(Regeln);
  Fluent::Installiere();
  UnserDunkel unser;
  auto w = QtBogen();
  w->show();
  (void)w->grab();
  bool an = false;
  ostrel::bank::Paarweise(state, "Dunkel_QtRegeln", unser, [&] {
    an = !an;
    app.setStyleSheet(an ? DunkleRegeln : Regeln);
    QPixmap p = w->grab();
    benchmark::DoNotOptimize(p.cacheKey());
  });
  app.setStyleSheet("");
  Zaehle(state, *unser.tafel);
  state.counters["anker_gezeichnet"] = QtDrinnen(*w);
}
BENCHMARK(BM_Dunkel_QtRegeln)->UseManualTime()->Unit(benchmark::kMillisecond);

GtkWidget* GtkBogen() {
  GtkWidget* fenster = gtk_offscreen_window_new();
  gtk_window_set_default_size(GTK_WINDOW(fenster), Breite, Hoehe());
  GtkWidget* feste = gtk_fixed_new();
  gtk_widget_set_size_request(feste, Breite, Hoehe());
  gtk_container_add(GTK_CONTAINER(fenster), feste);
  std::size_t n = 0;
  const auto setze = [&](GtkWidget* k) {
    const Platz& p = Plaetze()[n++];
    gtk_widget_set_size_request(k, p.w, p.h);
    gtk_fixed_put(GTK_FIXED(feste), k, p.x, p.y);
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

// How many of the GTK sheet's widgets lie wholly inside the picture (a widget's minimum
// size can exceed the size asked for), and the window's height.
int GtkDrinnen(GtkWidget* fenster) {
  GtkWidget* feste = gtk_bin_get_child(GTK_BIN(fenster));
  GList* kinder = gtk_container_get_children(GTK_CONTAINER(feste));
  int n = 0;
  for (GList* k = kinder; k; k = k->next) {
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(k->data), &a);
    if (a.x >= 0 && a.y >= 0 && a.x + a.width <= Breite && a.y + a.height <= Hoehe()) ++n;
  }
  g_list_free(kinder);
  return n;
}

BENCHMARK_DEFINE_F(GtkBank, Bogen_Gtk)(benchmark::State& state) {
  if (!bereit_) {
    state.SkipWithError("Xvfb oder GTK nicht verfügbar");
    return;
  }
  Fluent::Installiere();
  UnserBogen unser;
  cairo_surface_t* bild = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Breite, Hoehe());
  int drinnen = 0;
  ostrel::bank::Paarweise(state, "Bogen_Gtk", unser, [&] {
    GtkWidget* fenster = GtkBogen();
    gtk_widget_show_all(fenster);
    GtkZeichne(fenster, bild);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(bild));
    drinnen = GtkDrinnen(fenster);
    gtk_widget_destroy(fenster);
  });
  cairo_surface_destroy(bild);
  auto tafel = Bogen();
  Zeichne(*tafel, unser.bild, unser.r);
  Zaehle(state, *tafel);
  state.counters["anker_gezeichnet"] = drinnen;
}
BENCHMARK_REGISTER_F(GtkBank, Bogen_Gtk)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(GtkBank, Dunkel_Gtk)(benchmark::State& state) {
  if (!bereit_) {
    state.SkipWithError("Xvfb oder GTK nicht verfügbar");
    return;
  }
  Fluent::Installiere();
  UnserDunkel unser;
  cairo_surface_t* bild = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Breite, Hoehe());
  GtkWidget* fenster = GtkBogen();
  gtk_widget_show_all(fenster);
  GtkZeichne(fenster, bild);
  GtkSettings* einstellungen = gtk_settings_get_default();
  gboolean an = FALSE;
  ostrel::bank::Paarweise(state, "Dunkel_Gtk", unser, [&] {
    an = !an;
    g_object_set(einstellungen, "gtk-application-prefer-dark-theme", an, nullptr);
    GtkZeichne(fenster, bild);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(bild));
  });
  g_object_set(einstellungen, "gtk-application-prefer-dark-theme", FALSE, nullptr);
  Zaehle(state, *unser.tafel);
  state.counters["anker_gezeichnet"] = GtkDrinnen(fenster);
  gtk_widget_destroy(fenster);
  cairo_surface_destroy(bild);
}
BENCHMARK_REGISTER_F(GtkBank, Dunkel_Gtk)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
OSTREL_PAAR_MAIN()
