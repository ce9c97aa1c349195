// A frame of the macOS host's window on a private Xvfb, as the toolkit presents it: a
// 1280×800 surface whose one 100×100 region changed, through MacFenster::ZeigeBereiche
// (CPU path: bitmap, image, layer contents, the put of the changed rectangle, as the
// event wait does it before waiting) until the server has it, beside a plain Xlib program's XPutImage of the same region in the same
// run; the same frame through the Metal presenter on the platform's CPU device; and the
// time from a key press to the toolkit's KeyDown handler.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "raster/pixel_flaeche.h"
#include "ui/core/ereignis_args.h"
#include "ui/core/framework_element.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/hosts/macos/objc.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/appkit/fenster.h"
#include "bench/ui/platform/testing/xlib_anker.h"
#include "bench/ui/platform/testing/xvfb_bank.h"
#include "ui/platform/testing/xvfb.h"
// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace ostrel;
using namespace ostrel::ui;
using namespace ostrel::ui::macos;

constexpr int Breite = 1280, Hoehe = 800, Seite = 100, X0 = 600, Y0 = 350;

void Male(std::uint32_t* p, std::uint32_t farbe) {
  for (int y = Y0; y < Y0 + Seite; ++y)
    for (int x = X0; x < X0 + Seite; ++x) p[y * Breite + x] = farbe;
}

// One pass of the event wait: the window's layer is put to the server there.
void Pumpe() {
  Handle app = ObjC::Id(ObjC::Klasse("NSApplication"), ObjC::Sel("sharedApplication"));
  ObjC::Pool pool;
  Handle e = ObjC::IdEreignis(app, ObjC::Sel("nextEventMatchingMask:untilDate:inMode:dequeue:"), ~std::uint64_t{0},
                              ObjC::IdDouble(ObjC::Klasse("NSDate"), ObjC::Sel("dateWithTimeIntervalSinceNow:"), 0),
                              ObjC::Laufmodus("NSDefaultRunLoopMode"), true);
  if (e) ObjC::V(app, ObjC::Sel("sendEvent:"), e);
}

void Frame(benchmark::State& state, const char* gpu) {
  setenv("OSTREL_UI_GPU", gpu, 1);
  MacHost::Bereite();
  MacHost host;
  ObjC::Pool pool;
  auto fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Bank", Breite, Hoehe});
  fenster->Zeige();
  for (int i = 0; i < 20; ++i) Pumpe();
  auto flaeche = std::make_shared<raster::PixelFlaeche>(Breite, Hoehe);
  auto* p = flaeche->get_Pixel().data();
  std::fill(p, p + Breite * Hoehe, 0xFFF0F0F0u);
  const raster::PixelRechteck alles[] = {flaeche->get_Gesamt()};
  fenster->ZeigeBereiche(alles, flaeche);
  Pumpe();
  Display* d = static_cast<Display*>(plattform::appkit::Anzeige());
  const raster::PixelRechteck bereich[] = {{X0, Y0, Seite, Seite}};
  const Handle app = ObjC::Id(ObjC::Klasse("NSApplication"), ObjC::Sel("sharedApplication"));
  std::uint32_t n = 0;
  for (auto _ : state) {
    Male(p, 0xFF000000u | (++n * 0x10101u));
    fenster->ZeigeBereiche(bereich, flaeche);
    // What the event wait does before it waits: put the changed layers.
    ObjC::V(app, ObjC::Sel("updateWindows"));
    XSync(d, False);
  }
  state.counters["gpu"] = fenster->get_GpuZeigt() ? 1 : 0;
  fenster->Dispose();
  Pumpe();
}
void BM_MacFensterBildMitGeaendertemBereich(benchmark::State& state) { Frame(state, "software"); }
BENCHMARK(BM_MacFensterBildMitGeaendertemBereich)->Unit(benchmark::kMicrosecond);
void BM_MacFensterBildMetalAufDerCpu(benchmark::State& state) { Frame(state, "metal"); }
BENCHMARK(BM_MacFensterBildMetalAufDerCpu)->Unit(benchmark::kMicrosecond);

// From the key press leaving XTest to the toolkit's KeyDown handler of the focused
// element (X, AppKit, the host window, the input manager, the routed event); the counters
// are the median and the 99th percentile of all presses of the run, in microseconds.
class Ziel : public FrameworkElement {
  OSTREL_KLASSE(Ziel, FrameworkElement)
};
void BM_TasteBisKeyDownHandler(benchmark::State& state) {
  setenv("OSTREL_UI_GPU", "software", 1);
  MacHost::Bereite();
  MacHost host;
  ObjC::Pool pool;
  auto fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Tasten", 200, 100});
  auto ziel = std::make_shared<Ziel>();
  ziel->SetValue(UIElement::FocusableProperty, true);
  bool gesehen = false;
  ziel->AddHandler(UIElement::KeyDownEvent, [&](UIElement&, KeyEventArgs&) { gesehen = true; });
  Fensterbindung bindung(*fenster, ziel);
  fenster->Zeige();
  for (int i = 0; i < 20; ++i) Pumpe();
  bindung.get_Eingabe().Fokussiere(ziel.get());
  Display* x = XOpenDisplay(nullptr);
  const KeyCode a = XKeysymToKeycode(x, XK_a);
  std::vector<double> zeiten;
  for (auto _ : state) {
    gesehen = false;
    const auto start = std::chrono::steady_clock::now();
    XTestFakeKeyEvent(x, a, True, CurrentTime);
    XFlush(x);
    const auto ende = start + std::chrono::seconds(5);
    while (!gesehen && std::chrono::steady_clock::now() < ende) Pumpe();
    zeiten.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    XTestFakeKeyEvent(x, a, False, CurrentTime);
    XSync(x, False);
    for (int i = 0; i < 3; ++i) Pumpe();
    state.ResumeTiming();
  }
  std::sort(zeiten.begin(), zeiten.end());
  if (!zeiten.empty()) {
    state.counters["median_us"] = zeiten[zeiten.size() / 2];
    state.counters["p99_us"] = zeiten[std::min(zeiten.size() - 1, zeiten.size() * 99 / 100)];
  }
  XCloseDisplay(x);
  fenster->Dispose();
  Pumpe();
}
BENCHMARK(BM_TasteBisKeyDownHandler)->Unit(benchmark::kMicrosecond);

// The anchor: what a plain Xlib program does for the same change.
void BM_XlibPutImageDesBereichs(benchmark::State& state) { ostrel::bank::XlibPutImageDesBereichs(state, Breite, Hoehe, X0, Y0, Seite); }
BENCHMARK(BM_XlibPutImageDesBereichs)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return ostrel::bank::MitXvfb(argc, argv, true); }
