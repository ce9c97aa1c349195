/*
 * Presents bounded numbers to automation clients as range values that can be read and, where
 * allowed, written. Getters are lenient and answer 0 or read-only when the control is gone, while
 * SetValue throws. A write goes from the owner check through the enabled guard and the bounds
 * check to the control. The splitter peer adds moving by coordinates on top of the same position,
 * and the thumb peer forwards to the slider it belongs to.
 */
#pragma once
// The peers of controls that hold a number between bounds: range controls (sliders,
// scroll bars), the progress bar, the grid splitter (its value is its position
// between its two tracks) and each thumb of a range slider.

#include "ui/automation/automation_peer.h"

namespace ostrel::ui {

class RangeBase;
class ProgressBar;
class GridSplitter;
class BereichsGriff;

// Serves any RangeBase control through its properties; ProgressBar narrows it to reading.
class RangeBaseAutomationPeer : public UIElementAutomationPeer, public IRangeValueProvider {
  OSTREL_KLASSE(RangeBaseAutomationPeer, UIElementAutomationPeer)

 public:
  explicit RangeBaseAutomationPeer(RangeBase* control);
  IMuster* GetPattern(PatternInterface art) override;
  double get_Value() const override;
  double get_Minimum() const override;
  double get_Maximum() const override;
  double get_SmallChange() const override;
  double get_LargeChange() const override;
  bool get_IsReadOnly() const override;
  void SetValue(double wert) override;
};

class ProgressBarAutomationPeer : public RangeBaseAutomationPeer {
  OSTREL_KLASSE(ProgressBarAutomationPeer, RangeBaseAutomationPeer)

 public:
  static constexpr const char* NichtSetzbar = "Ein Fortschrittsbalken lässt sich nicht setzen.";
  explicit ProgressBarAutomationPeer(ProgressBar* bar);
  // No range pattern while the bar is indeterminate.
  IMuster* GetPattern(PatternInterface art) override;
  // Fixed to true even for an enabled bar, matching SetValue, which refuses any value.
  bool get_IsReadOnly() const override { return true; }
  void SetValue(double wert) override;
};

// Two patterns drive one position: SetValue takes it directly, Move derives it from a place on
// screen.
class GridSplitterAutomationPeer : public UIElementAutomationPeer, public IRangeValueProvider, public ITransformProvider {
  OSTREL_KLASSE(GridSplitterAutomationPeer, UIElementAutomationPeer)

 public:
  // Starts with a space because it is appended to the verb of the refused action.
  static constexpr const char* KeineSpuren = " ist nicht möglich: Der Teiler hat keine Spuren zu verschieben.";
  static constexpr const char* LageEndlich = "Die Lage muss endlich sein.";

  explicit GridSplitterAutomationPeer(GridSplitter* splitter);
  IMuster* GetPattern(PatternInterface art) override;
  std::u16string GetName() const override;
  AutomationOrientation GetOrientation() const override;
  double get_Value() const override;
  double get_Minimum() const override;
  double get_Maximum() const override;
  double get_SmallChange() const override;
  double get_LargeChange() const override;
  bool get_IsReadOnly() const override;
  void SetValue(double wert) override;
  // x and y in window-root coordinates.
  void Move(double x, double y) override;

 private:
  // A default object means "nothing to move"; its numbers count only while beweglich is true.
  struct Bereich {
    bool beweglich = false;
    double position = 0, minimum = 0, maximum = 0;
  };
  // Hides the free function Lies of the .cpp inside this class; calls to that one must be
  // qualified.
  Bereich Lies() const;
};

// The element is the thumb, but its numbers and enabled state come from the slider.
class BereichsGriffAutomationPeer : public UIElementAutomationPeer, public IRangeValueProvider {
  OSTREL_KLASSE(BereichsGriffAutomationPeer, UIElementAutomationPeer)

 public:
  explicit BereichsGriffAutomationPeer(BereichsGriff* griff);
  IMuster* GetPattern(PatternInterface art) override;
  AutomationRolle GetRolle() const override;
  std::u16string GetName() const override;
  double get_Value() const override;
  double get_Minimum() const override;
  double get_Maximum() const override;
  double get_SmallChange() const override;
  double get_LargeChange() const override;
  bool get_IsReadOnly() const override;
  void SetValue(double wert) override;

 private:
  // The owner with its concrete type, not owned. Check get_Owner() or LebenderOwner() before using
  // it.
  BereichsGriff* griff_;
};

}  // namespace ostrel::ui
