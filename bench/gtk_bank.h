#pragma once
// GTK 3 as a benchmark anchor needs a display: a private Xvfb for the run, stopped at
// the end by its pid. A benchmark on this fixture skips when either is missing.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

#include "ui/platform/testing/xvfb.h"

class GtkBank : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    static ostrel::plattform::testing::Xvfb xvfb;
    static bool bereit = [] {
      const std::string fehler = xvfb.Starte(1024, 768);
      if (!fehler.empty()) return false;
      std::atexit([] { xvfb.Stoppe(); });
      return static_cast<bool>(gtk_init_check(nullptr, nullptr));
    }();
    bereit_ = bereit;
  }
  bool bereit_ = false;
};
