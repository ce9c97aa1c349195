#pragma once
// The main of a benchmark that needs a display: the platform registered, a private Xvfb
// started (its message and exit code 1 when it does not start), the benchmarks run, the
// display closed and the server stopped.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "ui/platform/appkit/appkit.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/testing/xvfb.h"

namespace ostrel::bank {

inline int MitXvfb(int argc, char** argv, bool streng) {
  if (streng) plattform::objc::SetzeStreng(true);
  plattform::RegistrierePlattform();
  plattform::testing::Xvfb server;
  if (auto fehler = server.Starte(1280, 1024); !fehler.empty()) {
    std::fprintf(stderr, "%s\n", fehler.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  plattform::appkit::SchliesseAnzeige();
  server.Stoppe();
  return 0;
}

}  // namespace ostrel::bank
