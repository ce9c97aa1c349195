#pragma once
// Test children of the panels: an element of a fixed desired size that records what
// it was offered, and a bare visual.

#include <memory>

#include "ui/core/framework_element.h"

namespace ostrel::ui::test {

class Kasten : public FrameworkElement {
  OSTREL_KLASSE(Kasten, FrameworkElement)

 public:
  Kasten(double w, double h) : groesse{w, h} {}
  graphics::Size groesse;
  graphics::Size angeboten{-1, -1};
  int gemessen = 0;

  graphics::Size MeasureOverride(double w, double h) override {
    ++gemessen;
    angeboten = {w, h};
    return groesse;
  }
};

class Blank : public Visual {
  OSTREL_KLASSE(Blank, Visual)

 public:
  bool get_DarstellungRechtsNachLinks() const override { return false; }
  void KindEntfernt(Visual&) override {}
};

inline std::shared_ptr<Kasten> Box(double w, double h, bool eingeklappt = false) {
  auto k = std::make_shared<Kasten>(w, h);
  if (eingeklappt) k->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  return k;
}

}  // namespace ostrel::ui::test
