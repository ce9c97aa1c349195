// The test main of the macOS host's tests: the platform layer registers itself with the
// loader by one call, in strict mode, so an unknown selector ends the test. Windows
// present through Metal without remembering the choice in the user's store.

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/platform/appkit/appkit.h"

int main(int argc, char** argv) {
  setenv("OSTREL_UI_GPU", "metal", 0);
  ostrel::plattform::objc::SetzeStreng(true);
  ostrel::plattform::RegistrierePlattform();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
