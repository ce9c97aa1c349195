// Percentages of the scroll viewer: offset over the scrollable length and viewport over
// the extent, each axis on its own.

#include "ui/automation/scroll_viewer_peer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui {

namespace {

struct Achse {
  double offset, viewport, extent;
  bool erlaubt;
  bool Scrollbar() const noexcept { return erlaubt && extent > viewport; }
  double Prozent() const noexcept {
    if (!Scrollbar()) return -1;
    return std::clamp(offset * 100 / (extent - viewport), 0.0, 100.0);
  }
  double Sicht() const noexcept {
    if (!(extent > 0)) return 100;
    return std::clamp(viewport * 100 / extent, 0.0, 100.0);
  }
  double Schritt(ScrollAmount a) const noexcept {
    switch (a) {
      case ScrollAmount::LargeDecrement: return -viewport;
      case ScrollAmount::SmallDecrement: return -ScrollViewerAutomationPeer::Kleinschritt;
      case ScrollAmount::LargeIncrement: return viewport;
      case ScrollAmount::SmallIncrement: return ScrollViewerAutomationPeer::Kleinschritt;
      default: return 0;
    }
  }
  // The offset for a percentage; −1 keeps the current one.
  double Ziel(double p) const {
    if (p == -1) return offset;
    if (!Scrollbar()) throw UngueltigeOperation(ScrollViewerAutomationPeer::KeinBildlauf);
    if (!std::isfinite(p) || p < 0 || p > 100)
      throw BereichsFehler("prozent", ZahlImText(p), ScrollViewerAutomationPeer::ProzentBereich);
    return (extent - viewport) * p / 100;
  }
};

Achse Waagrecht(const ScrollViewer& v) {
  return {v.get_Offset().X, v.get_Viewport().Width, v.get_Extent().Width,
          v.GetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty) != ScrollBarVisibility::Disabled};
}
Achse Senkrecht(const ScrollViewer& v) {
  return {v.get_Offset().Y, v.get_Viewport().Height, v.get_Extent().Height,
          v.GetValue(ScrollViewer::VerticalScrollBarVisibilityProperty) != ScrollBarVisibility::Disabled};
}

// What a viewer that has gone answers: it scrolls in no direction.
constexpr Achse Leer{0, 0, 0, false};

}  // namespace

ScrollViewerAutomationPeer::ScrollViewerAutomationPeer(ScrollViewer* viewer) : UIElementAutomationPeer(viewer) {
  // Offset, extent and viewport are no properties: the viewer raises ScrollChanged at
  // the arrange that changed one of them, and that tells an active accessibility tree
  // to read this node again, so the tree need not read it on every frame.
  viewer->AddHandler(
      ScrollViewer::ScrollChangedEvent, [](UIElement& e, ScrollChangedEventArgs&) { AutomationBeobachtung::Beruehrt(e); },
      true);
}

const ScrollViewer* ScrollViewerAutomationPeer::Viewer() const noexcept {
  return static_cast<const ScrollViewer*>(get_Owner());
}

IMuster* ScrollViewerAutomationPeer::GetPattern(PatternInterface art) {
  if (art == PatternInterface::Scroll) return static_cast<IScrollProvider*>(this);
  return UIElementAutomationPeer::GetPattern(art);
}

#define OSTREL_ACHSE(f) (Viewer() ? f(*Viewer()) : Leer)
double ScrollViewerAutomationPeer::get_HorizontalScrollPercent() const { return OSTREL_ACHSE(Waagrecht).Prozent(); }
double ScrollViewerAutomationPeer::get_VerticalScrollPercent() const { return OSTREL_ACHSE(Senkrecht).Prozent(); }
double ScrollViewerAutomationPeer::get_HorizontalViewSize() const { return OSTREL_ACHSE(Waagrecht).Sicht(); }
double ScrollViewerAutomationPeer::get_VerticalViewSize() const { return OSTREL_ACHSE(Senkrecht).Sicht(); }
bool ScrollViewerAutomationPeer::get_HorizontallyScrollable() const { return OSTREL_ACHSE(Waagrecht).Scrollbar(); }
bool ScrollViewerAutomationPeer::get_VerticallyScrollable() const { return OSTREL_ACHSE(Senkrecht).Scrollbar(); }
#undef OSTREL_ACHSE

void ScrollViewerAutomationPeer::Scroll(ScrollAmount horizontal, ScrollAmount vertical) {
  auto& v = static_cast<ScrollViewer&>(LebenderOwner());
  ElementNotEnabledException::WennInaktiv(&v, Aktionsverb::Bildlauf);
  const Achse h = Waagrecht(v), s = Senkrecht(v);
  if ((horizontal != ScrollAmount::NoAmount && !h.Scrollbar()) || (vertical != ScrollAmount::NoAmount && !s.Scrollbar()))
    throw UngueltigeOperation(KeinBildlauf);
  v.ScrolleUm(h.Schritt(horizontal), s.Schritt(vertical));
}

void ScrollViewerAutomationPeer::SetScrollPercent(double horizontal, double vertical) {
  auto& v = static_cast<ScrollViewer&>(LebenderOwner());
  ElementNotEnabledException::WennInaktiv(&v, Aktionsverb::Bildlauf);
  const double x = Waagrecht(v).Ziel(horizontal);
  const double y = Senkrecht(v).Ziel(vertical);
  v.ScrolleZu(x, y);
}

}  // namespace ostrel::ui
