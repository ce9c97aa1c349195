// The list helpers of the peer families.

#include "ui/controls/peers/listenhilfe.h"

#include "ui/automation/automation_peer.h"
#include "ui/automation/scroll_viewer_peer.h"
#include "ui/controls/items/selector.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {

std::u16string Listenhilfe::Kopfname(const Wert& kopf) {
  if (kopf.get_Art() == Wert::Art::Text) return *kopf.get_Text();
  // The const_cast is needed because peers are created for non-const elements; only the name is
  // read.
  if (const auto* e = kopf.Als<UIElement>())
    return UIElementAutomationPeer::CreatePeerForElement(const_cast<UIElement*>(e))->GetName();
  return {};
}

// Looks exactly one step up: the viewer must be the host's direct visual parent, or the result is
// null.
IScrollProvider* Listenhilfe::Bildlauf(const Selector& selector) {
  Panel* host = selector.get_ItemsHost();
  if (!host) return nullptr;
  auto* viewer = dynamic_cast<ScrollViewer*>(host->get_VisualParent());
  if (!viewer) return nullptr;
  auto peer = UIElementAutomationPeer::CreatePeerForElement(viewer);
  // A viewer with a different kind of peer counts as having no scroll provider.
  if (!dynamic_cast<ScrollViewerAutomationPeer*>(peer.get())) return nullptr;
  return Muster<IScrollProvider>(peer->GetPattern(PatternInterface::Scroll));
}

}  // namespace ostrel::ui
