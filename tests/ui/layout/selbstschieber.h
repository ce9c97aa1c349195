#pragma once
// A content that scrolls itself, as the list controls' virtualizing panel will: rows
// of a fixed height, an offset it clamps to its extent, a children offset for its layer.

#include <algorithm>

#include "ui/core/framework_element.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui::test {

class Selbstschieber : public FrameworkElement, public IVerschiebendeKinder {
  OSTREL_KLASSE(Selbstschieber, FrameworkElement)

 public:
  Selbstschieber(int zeilen, double hoehe) : zeilen_(zeilen), hoehe_(hoehe) {}
  graphics::Size angeboten{-1, -1};
  graphics::Point versatz;
  bool ebeneMoeglich = true;

  graphics::Point get_KinderVersatz() const override { return versatz; }
  bool get_EbeneMoeglich() const override { return ebeneMoeglich; }
  graphics::Point get_Offset() const override { return offset_; }
  void set_Offset(graphics::Point p) override {
    const double y = std::clamp(p.Y, 0.0, std::max(zeilen_ * hoehe_ - sicht_, 0.0));
    if (y == offset_.Y) return;
    offset_ = {0, y};
    InvalidateMeasure();
  }
  graphics::Size get_Extent() const override { return {breite_, zeilen_ * hoehe_}; }
  // Sets the offset without clamping, as a panel between its passes may hold.
  void SetzeRoh(graphics::Point p) { offset_ = p; }

  graphics::Size MeasureOverride(double w, double h) override {
    angeboten = {w, h};
    return {w, std::min(h, zeilen_ * hoehe_)};
  }
  graphics::Size ArrangeOverride(double w, double h) override {
    breite_ = w;
    sicht_ = h;
    return {w, h};
  }

 private:
  int zeilen_;
  double hoehe_;
  double breite_ = 0, sicht_ = 0;
  graphics::Point offset_;
};

}  // namespace ostrel::ui::test
