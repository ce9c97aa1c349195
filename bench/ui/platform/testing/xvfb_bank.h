#pragma once
// The main of a benchmark that needs a display: the platform registered, a private Xvfb
// started (its message and exit code 1 when it does not start; `breite` x `hoehe`), the
// benchmarks run, the table of paired rounds printed (bench/paarung.h), the display
// closed and the server stopped.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/paarung.h"

#include "ui/platform/appkit/appkit.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/testing/xvfb.h"

namespace ostrel::bank {

inline int MitXvfb(int argc, char** argv, bool streng, int breite = 1280, int hoehe = 1024) {
  if (streng) plattform::objc::SetzeStreng(true);
  plattform::RegistrierePlattform();
  plattform::testing::Xvfb server;
  if (auto fehler = server.Starte(breite, hoehe); !fehler.empty()) {
    std::fprintf(stderr, "%s\n", fehler.c_str());
    return 1;
  }
  std::printf("load before the run: %s\n", Last().c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Paartabelle();
  plattform::appkit::SchliesseAnzeige();
  server.Stoppe();
  return 0;
}

}  // namespace ostrel::bank
