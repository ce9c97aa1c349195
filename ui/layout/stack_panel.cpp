// StackPanel: measure along an unbounded main axis, arrange in order.

#include "ui/layout/stack_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "ui/layout/layout_regeln.h"

namespace ostrel::ui {

namespace {

// Stacks children along one axis: measure sums their desired sizes on the main axis and takes the
// largest on the cross axis, and arrange walks them in the same order with a running position.
// Both passes skip collapsed children, so these take neither room nor a gap. Changing the
// orientation or the spacing invalidates measure.
template <class T>
void Messen(OstrelObject& o, const T&, const T&) {
  static_cast<UIElement&>(o).InvalidateMeasure();
}

}  // namespace

OstrelProperty<Orientation>* const StackPanel::OrientationProperty =
    OstrelProperty<>::Register<StackPanel, Orientation>(
        u"Orientation", {.Standardwert = Orientation::Vertical,
                         .Geaendert = Messen<Orientation>,
                         .Pruefe = [](const Orientation& o) { return static_cast<std::uint8_t>(o) < 2; }});
OstrelProperty<double>* const StackPanel::SpacingProperty = OstrelProperty<>::Register<StackPanel, double>(
    u"Spacing", {.Standardwert = 0.0,
                 .Geaendert = Messen<double>,
                 .Pruefe = [](const double& w) { return std::isfinite(w) && w >= 0; }});

// The loops are written once for each orientation (a std::bool_constant), so a child
// costs no test of it.
graphics::Size StackPanel::MeasureOverride(double width, double height) {
  const auto messe = [&](auto senkrecht) -> graphics::Size {
    constexpr double Unendlich = std::numeric_limits<double>::infinity();
    // Only the cross axis passes on the panel's own limit; along the main axis a child may ask for
    // as much as it wants.
    const double mw = senkrecht ? Kinderlauf::Vorgabe(width) : Unendlich;
    const double mh = senkrecht ? Unendlich : Kinderlauf::Vorgabe(height);
    struct Summen {
      double haupt = 0;
      double quer = 0;
      std::int32_t gezaehlt = 0;
    };
    Kinderlauf lauf(*this);
    Summen z = lauf.MissAlle(mw, mh, Summen{}, [senkrecht](Summen& z, const Spiegeleintrag& s) {
      if (s.Eingeklappt) return;
      const graphics::Size& w = s.Wunsch;
      ++z.gezaehlt;
      z.haupt += senkrecht ? w.Height : w.Width;
      z.quer = std::max(z.quer, senkrecht ? w.Width : w.Height);
    });
    // Gaps lie only between counted children. Heights 20, 30 and 10 with spacing 5 give 60 + 2 · 5
    // = 70; no child or a single one adds no gap.
    if (z.gezaehlt > 1) z.haupt += GetValue(SpacingProperty) * (z.gezaehlt - 1);
    return senkrecht ? graphics::Size{z.quer, z.haupt} : graphics::Size{z.haupt, z.quer};
  };
  if (GetValue(OrientationProperty) == Orientation::Vertical) return messe(std::true_type{});
  return messe(std::false_type{});
}

graphics::Size StackPanel::ArrangeOverride(double width, double height) {
  const bool vertikal = GetValue(OrientationProperty) == Orientation::Vertical;
  const double abstand = GetValue(SpacingProperty);
  const auto ordne = [&](auto senkrecht) {
    // Start of the next child on the main axis. Heights 20, 30 and 10 with spacing 5 are placed at
    // 0, 25 and 60.
    double p = 0;
    Kinderlauf lauf(*this);
    const std::int32_t n = lauf.get_Count();
    for (std::int32_t i = 0; i < n; ++i) {
      const Spiegeleintrag* s = lauf.Stand(i);
      if (!s) continue;
      UIElement& kind = lauf.Kind(i);
      if (s->Eingeklappt) {
        // A collapsed child is still handled, but p does not move, so its neighbours stay one gap
        // apart.
        OrdneWeg(kind);
        continue;
      }
      // The step reads the desired size again: the arrange may have measured the child.
      if (senkrecht) {
        // The child gets the panel's full width but only its own desired height, even if that runs
        // past the panel's end.
        kind.Arrange(0, p, width, s->Wunsch.Height);
        p += lauf.Wunsch(i).Height + abstand;
      } else {
        kind.Arrange(p, 0, s->Wunsch.Width, height);
        p += lauf.Wunsch(i).Width + abstand;
      }
    }
  };
  if (vertikal)
    ordne(std::true_type{});
  else
    ordne(std::false_type{});
  return {width, height};
}

}  // namespace ostrel::ui
