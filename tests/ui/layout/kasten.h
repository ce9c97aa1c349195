#pragma once
// Test children of the panels: an element of a fixed desired size that records what
// it was offered, a bare visual, and grid definitions.

#include <memory>

#include "ui/core/framework_element.h"
#include "ui/layout/definitionen.h"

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

// A row or column definition added to a grid's collection.
template <class D, class C>
std::shared_ptr<D> Definiere(C& sammlung, const GridLength& laenge, double min, double max) {
  auto d = std::make_shared<D>();
  d->set_Length(laenge);
  d->set_MinLength(min);
  d->set_MaxLength(max);
  sammlung.Add(d);
  return d;
}

inline std::shared_ptr<Kasten> Box(double w, double h, bool eingeklappt = false) {
  auto k = std::make_shared<Kasten>(w, h);
  if (eingeklappt) k->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  return k;
}

}  // namespace ostrel::ui::test
