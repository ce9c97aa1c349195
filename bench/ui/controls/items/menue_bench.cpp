// A context menu of 50 items (10 with gesture texts) beside Qt 5's QMenu with 50
// actions (offscreen) and GTK 3's GtkMenu with 50 items (under a private Xvfb), in the
// same run:
// - opening up to the first drawn frame: reopening a kept menu (its containers stay),
//   and a first opening of a new one; QMenu's popup() and grab(); for the first
//   opening also GtkMenu's gtk_menu_popup_at_pointer up to its first draw (a GtkMenu
//   shown again under Xvfb is often not mapped for seconds, so it has no reopening);
// - moving the keyboard focus down the items, one frame each; QMenu::setActiveAction
//   and grab().
#include <benchmark/benchmark.h>

// GTK first: Qt's keyword macros ("signals") would rewrite GTK's field names.
#include <gtk/gtk.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/gtk_bank.h"
#include "bench/qt_offscreen.h"
#include "base/text.h"
#include "ui/controls/border.h"
#include "ui/controls/items/menue.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"

using namespace ostrel::ui;

namespace {

constexpr int Anzahl = 50;

std::u16string Kopf(int i) { return ostrel::Utf8ZuUtf16("Eintrag Nummer " + std::to_string(i)); }

std::shared_ptr<ContextMenu> NeuesMenue() {
  auto menue = std::make_shared<ContextMenu>();
  menue->SetValue(Control::BackgroundProperty,
                  ostrel::graphics::BrushPtr(std::make_shared<ostrel::graphics::SolidColorBrush>(
                      ostrel::graphics::Color{255, 249, 249, 249})));
  for (int i = 0; i < Anzahl; ++i) {
    auto m = std::make_shared<MenuItem>();
    m->set_Header(Kopf(i));
    m->SetValue(Control::PaddingProperty, Thickness(8, 3, 8, 3));
    if (i % 5 == 0) m->SetValue(MenuItem::InputGestureTextProperty, std::u16string(u"Strg+Umschalt+K"));
    menue->get_Items().Add(Wert(m));
  }
  return menue;
}

struct Fenster {
  std::shared_ptr<Border> inhalt = std::make_shared<Border>();
  std::shared_ptr<Fensterwurzel> wurzel = std::make_shared<Fensterwurzel>(inhalt);
  std::unique_ptr<EingabeVerwaltung> eingabe = std::make_unique<EingabeVerwaltung>(wurzel);
  std::unique_ptr<Darstellung> darstellung = std::make_unique<Darstellung>(wurzel);
  std::int64_t zeit = 0;
  Fenster() {
    inhalt->SetValue(Border::BackgroundProperty,
                     ostrel::graphics::BrushPtr(std::make_shared<ostrel::graphics::SolidColorBrush>(
                         ostrel::graphics::Color{255, 255, 255, 255})));
    Bild();
  }
  ~Fenster() {
    darstellung.reset();
    eingabe.reset();
    wurzel->LoeseInhalt();
  }
  void Bild() {
    LayoutManager::Aktualisiere(wurzel.get(), 800, 1400);
    benchmark::DoNotOptimize(darstellung->Zeichne(800, 1400, 1).size());
  }
  void Taste(Key k) { eingabe->Verarbeite(EingabeEreignis::Taste(true, k, ModifierKeys::None, false, ++zeit, 0)); }
};

void BM_ContextMenu_Wiederoeffnen(benchmark::State& state) {
  Fenster f;
  auto menue = NeuesMenue();
  ContextMenuService::Oeffne(*menue, f.inhalt, PlacementMode::Absolute, 20, 20);
  f.Bild();
  menue->set_IsOpen(false);
  f.Bild();
  for (auto _ : state) {
    ContextMenuService::Oeffne(*menue, f.inhalt, PlacementMode::Absolute, 20, 20);
    f.Bild();
    state.PauseTiming();
    menue->set_IsOpen(false);
    f.Bild();
    state.ResumeTiming();
  }
}

void BM_ContextMenu_ErstesOeffnen(benchmark::State& state) {
  Fenster f;
  for (auto _ : state) {
    state.PauseTiming();
    auto menue = NeuesMenue();
    state.ResumeTiming();
    ContextMenuService::Oeffne(*menue, f.inhalt, PlacementMode::Absolute, 20, 20);
    f.Bild();
    state.PauseTiming();
    menue->set_IsOpen(false);
    f.Bild();
    menue.reset();
    state.ResumeTiming();
  }
}

void BM_ContextMenu_TasteRunter(benchmark::State& state) {
  Fenster f;
  auto menue = NeuesMenue();
  ContextMenuService::Oeffne(*menue, f.inhalt, PlacementMode::Absolute, 20, 20);
  f.Bild();
  for (auto _ : state) {
    f.Taste(Key::Down);
    f.Bild();
  }
  menue->set_IsOpen(false);
}

std::unique_ptr<QMenu> NeuesQMenu(std::vector<QAction*>& aktionen) {
  auto menue = std::make_unique<QMenu>();
  for (int i = 0; i < Anzahl; ++i) {
    QAction* a = menue->addAction(QString::fromStdString("Eintrag Nummer " + std::to_string(i)));
    if (i % 5 == 0) a->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    aktionen.push_back(a);
  }
  return menue;
}

void BM_QMenu_Wiederoeffnen(benchmark::State& state) {
  OffscreenQt();
  std::vector<QAction*> aktionen;
  auto menue = NeuesQMenu(aktionen);
  menue->popup(QPoint(20, 20));
  benchmark::DoNotOptimize(menue->grab().width());
  menue->hide();
  for (auto _ : state) {
    menue->popup(QPoint(20, 20));
    benchmark::DoNotOptimize(menue->grab().width());
    state.PauseTiming();
    menue->hide();
    state.ResumeTiming();
  }
}

void BM_QMenu_ErstesOeffnen(benchmark::State& state) {
  OffscreenQt();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<QAction*> aktionen;
    auto menue = NeuesQMenu(aktionen);
    state.ResumeTiming();
    menue->popup(QPoint(20, 20));
    benchmark::DoNotOptimize(menue->grab().width());
    state.PauseTiming();
    menue->hide();
    menue.reset();
    state.ResumeTiming();
  }
}

void BM_QMenu_SetActiveAction(benchmark::State& state) {
  OffscreenQt();
  std::vector<QAction*> aktionen;
  auto menue = NeuesQMenu(aktionen);
  menue->popup(QPoint(20, 20));
  benchmark::DoNotOptimize(menue->grab().width());
  std::size_t i = 0;
  for (auto _ : state) {
    menue->setActiveAction(aktionen[i++ % aktionen.size()]);
    benchmark::DoNotOptimize(menue->grab().width());
  }
  menue->hide();
}

// 50 items, every fifth with an accelerator shown (Ctrl+Shift+K).
GtkWidget* NeuesGtkMenu(GtkAccelGroup* tasten) {
  GtkWidget* menue = gtk_menu_new();
  gtk_menu_set_accel_group(GTK_MENU(menue), tasten);
  for (int i = 0; i < Anzahl; ++i) {
    GtkWidget* m = gtk_menu_item_new_with_label(("Eintrag Nummer " + std::to_string(i)).c_str());
    if (i % 5 == 0)
      gtk_widget_add_accelerator(m, "activate", tasten, GDK_KEY_K,
                                 static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK), GTK_ACCEL_VISIBLE);
    gtk_menu_shell_append(GTK_MENU_SHELL(menue), m);
  }
  gtk_widget_show_all(menue);
  return menue;
}

void Leere() {
  while (gtk_events_pending()) gtk_main_iteration();
}

// A shown window and a button press in it: GTK opens a menu at the pointer only for a
// trigger event on a window of its own.
struct GtkAusloeser {
  GtkWidget* fenster = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GdkEvent* druck = nullptr;
  GtkAusloeser() {
    gtk_window_set_default_size(GTK_WINDOW(fenster), 800, 600);
    gtk_widget_show_all(fenster);
    Leere();
    druck = gdk_event_new(GDK_BUTTON_PRESS);
    druck->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(fenster)));
    druck->button.x = druck->button.y = 20;
    druck->button.button = 3;
    druck->button.time = GDK_CURRENT_TIME;
    GdkSeat* sitz = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(druck, gdk_seat_get_pointer(sitz));
  }
  ~GtkAusloeser() {
    gdk_event_free(druck);
    gtk_widget_destroy(fenster);
    Leere();
  }
};

// Opens at the pointer and runs GTK's loop until the menu has drawn its first frame;
// a menu shown again is not exposed anew by the server, so once it is mapped and laid
// out it is drawn into an image instead. Bounded, so a display that never maps the
// menu cannot hang the run; false when it was not mapped.
gboolean Gezeichnet(GtkWidget*, cairo_t*, gpointer merker) {
  *static_cast<bool*>(merker) = true;
  return FALSE;
}

bool ZeigeGtk(GtkWidget* menue, const GtkAusloeser& ausloeser) {
  bool gezeichnet = false;
  const gulong abo = g_signal_connect(menue, "draw", G_CALLBACK(Gezeichnet), &gezeichnet);
  gtk_menu_popup_at_pointer(GTK_MENU(menue), ausloeser.druck);
  const gint64 ende = g_get_monotonic_time() + 2'000'000;
  while (!gezeichnet && g_get_monotonic_time() < ende) {
    if (!gtk_main_iteration_do(FALSE) && gtk_widget_get_mapped(menue) && !gtk_events_pending()) break;
  }
  g_signal_handler_disconnect(menue, abo);
  if (!gezeichnet && gtk_widget_get_mapped(menue)) {
    GtkAllocation a;
    gtk_widget_get_allocation(menue, &a);
    cairo_surface_t* bild =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(a.width, 1), std::max(a.height, 1));
    cairo_t* cr = cairo_create(bild);
    gtk_widget_draw(menue, cr);
    cairo_destroy(cr);
    cairo_surface_destroy(bild);
    gezeichnet = true;
  }
  return gezeichnet;
}

}  // namespace

BENCHMARK_DEFINE_F(GtkBank, GtkMenu_ErstesOeffnen)(benchmark::State& state) {
  if (!bereit_) {
    state.SkipWithError("kein Xvfb oder GTK");
    return;
  }
  GtkAusloeser ausloeser;
  GtkAccelGroup* tasten = gtk_accel_group_new();
  double verpasst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GtkWidget* menue = NeuesGtkMenu(tasten);
    state.ResumeTiming();
    verpasst += ZeigeGtk(menue, ausloeser) ? 0 : 1;
    state.PauseTiming();
    gtk_menu_popdown(GTK_MENU(menue));
    gtk_widget_destroy(menue);
    Leere();
    state.ResumeTiming();
  }
  // Openings GTK did not map within 2 s (they would count their wait).
  state.counters["Verpasst"] = verpasst;
  g_object_unref(tasten);
}

BENCHMARK(BM_ContextMenu_Wiederoeffnen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenu_Wiederoeffnen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContextMenu_ErstesOeffnen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenu_ErstesOeffnen)->Unit(benchmark::kMicrosecond);
BENCHMARK_REGISTER_F(GtkBank, GtkMenu_ErstesOeffnen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContextMenu_TasteRunter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QMenu_SetActiveAction)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
