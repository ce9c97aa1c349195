// AppKit's window side on a private Xvfb: a frame of a 1280×800 window whose one 100×100
// region changed, from the toolkit's bitmap to the server (image of the context, the
// changed rectangle named to the layer, layer contents, the put of that rectangle), beside a plain Xlib program's XPutImage of the same
// region; and the time from an XTest key press to the view's keyDown:, median and 99th
// percentile.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ui/platform/appkit/appkit.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/foundation/exporte.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/objc/senden.h"
#include "bench/ui/platform/testing/xlib_anker.h"
#include "bench/ui/platform/testing/xvfb_bank.h"
#include "ui/platform/testing/xvfb.h"

namespace {

using namespace ostrel::plattform;
using namespace ostrel::plattform::objc;
using Uhr = std::chrono::steady_clock;

constexpr int Breite = 1280, Hoehe = 800, Seite = 100;

struct R {
  double x, y, b, h;
};
struct Pool {
  void* t = ostrel_objc_autoreleasePoolPush();
  ~Pool() { ostrel_objc_autoreleasePoolPop(t); }
};
id App() { return Sende<id>(Klasse("NSApplication"), "sharedApplication"); }

void Pumpe(double sekunden) {
  Pool p;
  id e = Sende<id>(App(), "nextEventMatchingMask:untilDate:inMode:dequeue:", ~std::uint64_t{0},
                   Sende<id>(Klasse("NSDate"), "dateWithTimeIntervalSinceNow:", sekunden), static_cast<id>(nullptr),
                   true);
  if (e) Sende<void>(App(), "sendEvent:", e);
}

bool gedrueckt = false;
void Taste(id, SEL, id) { gedrueckt = true; }
BOOL Ja(id, SEL) { return true; }

struct AppKitFenster {
  id fenster, ansicht;
  AppKitFenster() {
    static Class k = [] {
      Class c = NeueKlasse("BenchAnsicht", "NSView", false);
      Methode(c, "keyDown:", &Taste, "v@:@");
      Methode(c, "acceptsFirstResponder", &Ja, "B@:");
      Fertig(c);
      return c;
    }();
    fenster = Sende<id>(Sende<id>(Klasse("NSWindow"), "alloc"), "initWithContentRect:styleMask:backing:defer:",
                        R{0, 0, Breite, Hoehe}, std::uint64_t{15}, std::uint64_t{2}, false);
    Sende<void>(fenster, "setReleasedWhenClosed:", false);
    ansicht = Sende<id>(Sende<id>(reinterpret_cast<id>(k), "alloc"), "initWithFrame:", R{0, 0, Breite, Hoehe});
    Sende<void>(ansicht, "setWantsLayer:", true);
    Sende<void>(fenster, "setContentView:", ansicht);
    Sende<void>(fenster, "makeKeyAndOrderFront:", static_cast<id>(nullptr));
    auto ende = Uhr::now() + std::chrono::seconds(10);
    while (!Sende<BOOL>(fenster, "isKeyWindow") && Uhr::now() < ende) Pumpe(0.05);
  }
  ~AppKitFenster() {
    Sende<void>(fenster, "close");
    Gib(ansicht);
    Gib(fenster);
    Pumpe(0);
  }
};

void Male(std::uint32_t* p, int x0, int y0, std::uint32_t farbe) {
  for (int y = y0; y < y0 + Seite; ++y)
    for (int x = x0; x < x0 + Seite; ++x) p[y * Breite + x] = farbe;
}

void BM_AppKitBildMitGeaendertemBereich(benchmark::State& state) {
  AppKitFenster f;
  Display* d = static_cast<Display*>(appkit::Anzeige());
  void* raum = ostrel_CGColorSpaceCreateDeviceRGB();
  void* k = ostrel_CGBitmapContextCreate(nullptr, Breite, Hoehe, 8, Breite * 4, static_cast<id>(raum), 8194);
  auto* p = static_cast<std::uint32_t*>(ostrel_CGBitmapContextGetData(static_cast<id>(k)));
  std::fill(p, p + Breite * Hoehe, 0xFFF0F0F0u);
  id ebene = Sende<id>(f.ansicht, "layer");
  std::uint32_t n = 0;
  for (auto _ : state) {
    Pool pool;
    // Asked each frame: the previous image may hold the buffer it gave.
    p = static_cast<std::uint32_t*>(ostrel_CGBitmapContextGetData(static_cast<id>(k)));
    Male(p, 600, 350, 0xFF000000u | (++n * 0x10101u));
    Sende<void>(ebene, "setNeedsDisplayInRect:", R{600, 350, Seite, Seite});
    void* bild = ostrel_CGBitmapContextCreateImage(static_cast<id>(k));
    Sende<void>(ebene, "setContents:", static_cast<id>(bild));
    ostrel_CGImageRelease(static_cast<id>(bild));
    Sende<void>(App(), "updateWindows");
    XSync(d, False);
  }
  Sende<void>(ebene, "setContents:", static_cast<id>(nullptr));
  ostrel_CGContextRelease(static_cast<id>(k));
  ostrel_CGColorSpaceRelease(static_cast<id>(raum));
}
BENCHMARK(BM_AppKitBildMitGeaendertemBereich)->Unit(benchmark::kMicrosecond);

// The anchor: what a plain Xlib program does for the same change.
void BM_XlibPutImageDesBereichs(benchmark::State& state) { ostrel::bank::XlibPutImageDesBereichs(state, Breite, Hoehe, 600, 350, Seite); }
BENCHMARK(BM_XlibPutImageDesBereichs)->Unit(benchmark::kMicrosecond);

// From the key press leaving XTest to the view's keyDown: running; the counters are the
// median and the 99th percentile of all presses of the run, in microseconds.
void BM_TasteBisKeyDown(benchmark::State& state) {
  AppKitFenster f;
  Display* x = XOpenDisplay(nullptr);
  KeyCode a = XKeysymToKeycode(x, XK_a);
  std::vector<double> zeiten;
  for (auto _ : state) {
    gedrueckt = false;
    auto start = Uhr::now();
    XTestFakeKeyEvent(x, a, True, CurrentTime);
    XFlush(x);
    auto ende = start + std::chrono::seconds(5);
    while (!gedrueckt && Uhr::now() < ende) Pumpe(1);
    zeiten.push_back(std::chrono::duration<double, std::micro>(Uhr::now() - start).count());
    state.PauseTiming();
    XTestFakeKeyEvent(x, a, False, CurrentTime);
    XSync(x, False);
    Pumpe(0);
    state.ResumeTiming();
  }
  std::sort(zeiten.begin(), zeiten.end());
  if (!zeiten.empty()) {
    state.counters["median_us"] = zeiten[zeiten.size() / 2];
    state.counters["p99_us"] = zeiten[std::min(zeiten.size() - 1, zeiten.size() * 99 / 100)];
  }
  XCloseDisplay(x);
}
BENCHMARK(BM_TasteBisKeyDown)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return ostrel::bank::MitXvfb(argc, argv, false); }
