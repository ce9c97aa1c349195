// The date peers' test main: the theme's seams and the peer table, as the toolkit's start fills them.
#include <gtest/gtest.h>

#include "ui/automation/automation_peer.h"
#include "ui/themes/fluent.h"
#include "ui/controls/peers/automation_peers.h"

namespace {

struct Umgebung : ::testing::Environment {
  void SetUp() override {
    ostrel::ui::Fluent::Installiere();
    ostrel::ui::AutomationPeers::Installiere();
  }
};

[[maybe_unused]] ::testing::Environment* const umgebung = ::testing::AddGlobalTestEnvironment(new Umgebung);

}  // namespace
