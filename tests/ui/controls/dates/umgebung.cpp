// The test main's one start: the theme's seams, as the toolkit's start fills them.
#include <gtest/gtest.h>

#include "ui/themes/fluent.h"

namespace {

struct Umgebung : ::testing::Environment {
  void SetUp() override {
    ostrel::ui::Fluent::Installiere();
  }
};

[[maybe_unused]] ::testing::Environment* const umgebung = ::testing::AddGlobalTestEnvironment(new Umgebung);

}  // namespace
