#pragma once
// The private X server of one test program, as a GoogleTest environment: started before
// the first test (DISPLAY names it), stopped by its pid after the last.
//
// Call Xvfb::Umgebung() from a static initialiser of the test program.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>

#include "ui/platform/testing/xvfb.h"

namespace ostrel::testen {

class Xvfb : public ::testing::Environment {
 public:
  // Registered once; `vorEnde` runs before the server stops (close the connection there).
  static Xvfb* Umgebung(std::function<void()> vorEnde = {}) {
    static Xvfb* x = [&] {
      auto* e = new Xvfb;
      e->vorEnde_ = std::move(vorEnde);
      ::testing::AddGlobalTestEnvironment(e);
      return e;
    }();
    return x;
  }
  void SetUp() override { ASSERT_EQ(server_.Starte(), ""); }
  void TearDown() override {
    if (vorEnde_) vorEnde_();
    server_.Stoppe();
  }

 private:
  plattform::testing::Xvfb server_;
  std::function<void()> vorEnde_;
};

// The output of a shell command run against the test's server (DISPLAY is set).
inline std::string Befehl(const std::string& befehl) {
  std::string aus;
  if (FILE* f = popen((befehl + " 2>&1").c_str(), "r")) {
    std::array<char, 4096> b;
    std::size_t n;
    while ((n = fread(b.data(), 1, b.size(), f)) > 0) aus.append(b.data(), n);
    pclose(f);
  }
  return aus;
}

}  // namespace ostrel::testen
