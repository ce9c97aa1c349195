// The test main of the macOS host's tests: the platform layer registers itself with the
// loader by one call, in strict mode, so an unknown selector ends the test.

#include <gtest/gtest.h>

#include "ui/platform/appkit/appkit.h"

int main(int argc, char** argv) {
  ostrel::plattform::objc::SetzeStreng(true);
  ostrel::plattform::RegistrierePlattform();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
