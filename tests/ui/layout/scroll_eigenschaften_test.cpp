// Property of random scrolling: after each arrange the offset lies in the scrollable
// range, and the reported changes add up to the last reported state.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "tests/ui/layout/kasten.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui::test {
namespace {

// Runs one viewer through 1 to 39 random steps: scroll to, scroll by, a new viewer size, a new
// content size, or bring into view. Each step ends in a measure and an arrange, and the range
// check reads the extent and viewport of that same pass. Meanwhile the handler sums the reported
// changes and keeps the last reported values, which are compared once the loop is done.
RC_GTEST_PROP(ScrollEigenschaft, OffsetStaysInRangeAndChangesAddUp, ()) {
  auto v = std::make_shared<ScrollViewer>();
  // inRange leaves out its upper bound, so the cast value is 0 to 3.
  v->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty,
              static_cast<ScrollBarVisibility>(*rc::gen::inRange(0, 4)));
  v->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty,
              static_cast<ScrollBarVisibility>(*rc::gen::inRange(0, 4)));
  auto inhalt = Box(*rc::gen::inRange(0, 2000), *rc::gen::inRange(0, 2000));
  v->set_Content(inhalt.get());
  // Both arrays may start at zero because the first report's changes equal its values.
  double summe[6] = {0, 0, 0, 0, 0, 0};
  double letzte[6] = {0, 0, 0, 0, 0, 0};
  v->AddHandler(ScrollViewer::ScrollChangedEvent, [&](UIElement&, ScrollChangedEventArgs& e) {
    const double c[6] = {e.HorizontalChange,  e.VerticalChange,      e.ExtentWidthChange,
                         e.ExtentHeightChange, e.ViewportWidthChange, e.ViewportHeightChange};
    const double w[6] = {e.HorizontalOffset, e.VerticalOffset, e.ExtentWidth,
                         e.ExtentHeight,     e.ViewportWidth,  e.ViewportHeight};
    // The two arrays must list their six quantities in the same order, since sum and last value
    // are compared by index.
    for (int i = 0; i < 6; ++i) {
      summe[i] += c[i];
      letzte[i] = w[i];
    }
  });
  double w = 300, h = 200;
  const int schritte = *rc::gen::inRange(1, 40);
  for (int s = 0; s < schritte; ++s) {
    switch (*rc::gen::inRange(0, 5)) {
      case 0: {
        const bool nanX = *rc::gen::arbitrary<bool>();
        // A NaN leaves the horizontal offset as it is.
        v->ScrolleZu(nanX ? std::numeric_limits<double>::quiet_NaN() : *rc::gen::inRange(-500, 3000),
                     *rc::gen::inRange(-500, 3000));
        break;
      }
      case 1: v->ScrolleUm(*rc::gen::inRange(-300, 300), *rc::gen::inRange(-300, 300)); break;
      case 2:
        // Zero is possible, and the size stays in force for later steps.
        w = *rc::gen::inRange(0, 800);
        h = *rc::gen::inRange(0, 800);
        break;
      case 3:
        inhalt->groesse = {static_cast<double>(*rc::gen::inRange(0, 2000)),
                           static_cast<double>(*rc::gen::inRange(0, 2000))};
        inhalt->InvalidateMeasure();
        break;
      case 4: v->ScrollIntoView(*rc::gen::inRange(0, 2000), *rc::gen::inRange(0, 2000), 50, 50); break;
    }
    v->Measure(w, h);
    v->Arrange(0, 0, w, h);
    const graphics::Point o = v->get_Offset();
    RC_ASSERT(o.X >= 0);
    RC_ASSERT(o.Y >= 0);
    // The max leaves 0 as the one valid offset when nothing overflows.
    RC_ASSERT(o.X <= std::max(v->get_Extent().Width - v->get_Viewport().Width, 0.0));
    RC_ASSERT(o.Y <= std::max(v->get_Extent().Height - v->get_Viewport().Height, 0.0));
  }
  // Integer-valued inputs: the sums are exact.
  for (int i = 0; i < 6; ++i) RC_ASSERT(summe[i] == letzte[i]);
}

}  // namespace
}  // namespace ostrel::ui::test
