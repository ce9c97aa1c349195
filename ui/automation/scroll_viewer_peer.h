#pragma once
// The scroll viewer's peer, the toolkit's one scroll provider: position and visible
// share in percent per axis, steps and jumps to a percentage. Lists hand it out as
// their own scroll pattern.

#include "ui/automation/automation_peer.h"

namespace ostrel::ui {

class ScrollViewer;

class ScrollViewerAutomationPeer : public UIElementAutomationPeer, public IScrollProvider {
  OSTREL_KLASSE(ScrollViewerAutomationPeer, UIElementAutomationPeer)

 public:
  static constexpr const char* KeinBildlauf = "In dieser Richtung gibt es keinen Bildlauf.";
  static constexpr const char* ProzentBereich = "Erlaubt ist 0 bis 100.";
  // The step of SmallIncrement and SmallDecrement, in device-independent units.
  static constexpr double Kleinschritt = 48;

  explicit ScrollViewerAutomationPeer(ScrollViewer* viewer);

  IMuster* GetPattern(PatternInterface art) override;

  double get_HorizontalScrollPercent() const override;
  double get_VerticalScrollPercent() const override;
  double get_HorizontalViewSize() const override;
  double get_VerticalViewSize() const override;
  bool get_HorizontallyScrollable() const override;
  bool get_VerticallyScrollable() const override;
  void Scroll(ScrollAmount horizontal, ScrollAmount vertical) override;
  void SetScrollPercent(double horizontal, double vertical) override;

 private:
  const ScrollViewer* Viewer() const noexcept;
};

}  // namespace ostrel::ui
