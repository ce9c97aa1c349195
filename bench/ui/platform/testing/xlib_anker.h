#pragma once
// The anchor of the window benchmarks: what a plain Xlib program does when one region of
// its 1280×800 window changed — paint the region into its buffer and XPutImage it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace ostrel::bank {

inline void XlibPutImageDesBereichs(benchmark::State& state, int breite, int hoehe, int x0, int y0, int seite) {
  Display* d = XOpenDisplay(nullptr);
  int s = DefaultScreen(d);
  Window w = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, static_cast<unsigned>(breite),
                                 static_cast<unsigned>(hoehe), 0, 0, 0);
  XMapWindow(d, w);
  XSync(d, False);
  std::vector<std::uint32_t> puffer(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe), 0xFFF0F0F0u);
  XImage* b = XCreateImage(d, DefaultVisual(d, s), 24, ZPixmap, 0, reinterpret_cast<char*>(puffer.data()),
                           static_cast<unsigned>(breite), static_cast<unsigned>(hoehe), 32, breite * 4);
  GC gc = DefaultGC(d, s);
  std::uint32_t n = 0;
  for (auto _ : state) {
    const std::uint32_t farbe = 0xFF000000u | (++n * 0x10101u);
    for (int y = y0; y < y0 + seite; ++y)
      for (int x = x0; x < x0 + seite; ++x) puffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(breite) + static_cast<std::size_t>(x)] = farbe;
    XPutImage(d, w, gc, b, x0, y0, x0, y0, static_cast<unsigned>(seite), static_cast<unsigned>(seite));
    XSync(d, False);
  }
  b->data = nullptr;
  XDestroyImage(b);
  XDestroyWindow(d, w);
  XCloseDisplay(d);
}

}  // namespace ostrel::bank
