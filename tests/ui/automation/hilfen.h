#pragma once
// What the peer tests share: a peer by its element, and the message an action raises.

#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "ui/automation/automation_peer.h"

namespace ostrel::ui::test {

inline std::shared_ptr<AutomationPeer> Peer(UIElement* e) { return UIElementAutomationPeer::CreatePeerForElement(e); }

// The peer's own class. `typeid(*p)` on a shared pointer evaluates a call inside typeid,
// which clang rightly warns about; the reference is taken first.
template <class P>
const std::type_info& ArtVon(const std::shared_ptr<P>& p) {
  const P& peer = *p;
  return typeid(peer);
}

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
