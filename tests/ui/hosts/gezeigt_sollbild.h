#pragma once
// Compares what a headless window presented last with a golden picture (see
// tests/graphics/sollbild.h). Test support only.

#include <gtest/gtest.h>

#include <string>

#include "tests/graphics/sollbild.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::ui::test {

// name: "<folder below tests>/<file stem>", as for GleichSollbild; fails when nothing was
// presented.
inline ::testing::AssertionResult GezeigtWieSollbild(const HeadlessFenster& fenster, const std::string& name) {
  const auto& flaeche = fenster.get_GezeigteFlaeche();
  if (!flaeche) return ::testing::AssertionFailure() << "Sollbild " << name << ": das Fenster zeigte nichts";
  return graphics::test::GleichSollbild(name, flaeche->get_Breite(), flaeche->get_Hoehe(), flaeche->get_Pixel());
}

}  // namespace ostrel::ui::test
