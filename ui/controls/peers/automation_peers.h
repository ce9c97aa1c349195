#pragma once
// The fill of the per-type peer table.

namespace ostrel::ui {

// Fills the per-type peer table the controls' OnCreateAutomationPeer asks: called once
// by the toolkit's start and by test mains (a static library drops self-registering
// objects). Later calls do nothing.
struct AutomationPeers {
  static void Installiere();
};

}  // namespace ostrel::ui
