#pragma once
// What the peer tests share: a peer by its element, and the message an action raises.

#include <exception>
#include <memory>
#include <string>

#include "ui/automation/automation_peer.h"

namespace ostrel::ui::test {

inline std::shared_ptr<AutomationPeer> Peer(UIElement* e) { return UIElementAutomationPeer::CreatePeerForElement(e); }

template <class F>
std::string Meldung(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(keine)";
}

}  // namespace ostrel::ui::test
