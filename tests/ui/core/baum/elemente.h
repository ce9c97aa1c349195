#pragma once
// Test elements for the element tree: a framework element whose drawing, hit test
// and measure can be replaced per test, a plain visual that is no UIElement, and tree
// builders.

#include <functional>
#include <memory>
#include <vector>

#include "graphics/pinsel.h"
#include "ui/core/framework_element.h"
#include "ui/core/visual_intern.h"

namespace ostrel::ui::test {

class Element : public FrameworkElement {
  OSTREL_KLASSE(Element, FrameworkElement)

 public:
  std::function<void(DrawingContext&)> zeichne;
  std::function<bool(double, double)> treffe;
  std::function<graphics::Size(double, double)> miss;
  std::function<graphics::Size(double, double)> ordne;
  std::function<void(Visual&)> entfernt;
  int gezeichnet = 0;
  int gemessen = 0;
  int angeordnet = 0;
  bool ungespiegelt = false;

  void OnRender(DrawingContext& k) override {
    ++gezeichnet;
    if (zeichne) zeichne(k);
  }
  bool HitTestCore(double x, double y) override { return treffe ? treffe(x, y) : Visual::HitTestCore(x, y); }
  graphics::Size MeasureOverride(double w, double h) override {
    ++gemessen;
    return miss ? miss(w, h) : FrameworkElement::MeasureOverride(w, h);
  }
  graphics::Size ArrangeOverride(double w, double h) override {
    ++angeordnet;
    return ordne ? ordne(w, h) : FrameworkElement::ArrangeOverride(w, h);
  }
  bool get_BleibtUngespiegelt() const override { return ungespiegelt; }
  void KindEntfernt(Visual& kind) override {
    if (entfernt) entfernt(kind);
    UIElement::KindEntfernt(kind);
  }
};

class Unterklasse : public Element {
  OSTREL_KLASSE(Unterklasse, Element)
};

// A visual that takes part in drawing but not in layout or routing.
class Schlicht : public Visual {
  OSTREL_KLASSE(Schlicht, Visual)

 public:
  bool rtl = false;
  bool get_DarstellungRechtsNachLinks() const override { return rtl; }
  void KindEntfernt(Visual&) override {}
};

template <class T = Element>
std::shared_ptr<T> Neu() {
  return std::make_shared<T>();
}

// A chain of n elements; [0] is the root.
inline std::vector<std::shared_ptr<Element>> Kette(int n) {
  std::vector<std::shared_ptr<Element>> k;
  for (int i = 0; i < n; ++i) {
    k.push_back(Neu());
    if (i > 0) k[static_cast<std::size_t>(i - 1)]->AddVisualChild(k.back().get());
  }
  return k;
}

inline graphics::BrushPtr Farbe(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
}

}  // namespace ostrel::ui::test
