// The window tests' main: a private X server for the whole program, the platform layer
// of our own registered in strict mode (an unknown selector ends the test), windows
// presented on the CPU path the window tests compare against the headless rendering.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/ui/platform/appkit/xvfb.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/appkit/fenster.h"

int main(int argc, char** argv) {
  ostrel::testen::Xvfb::Umgebung([] { ostrel::plattform::appkit::SchliesseAnzeige(); });
  ostrel::plattform::objc::SetzeStreng(true);
  ostrel::plattform::RegistrierePlattform();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
