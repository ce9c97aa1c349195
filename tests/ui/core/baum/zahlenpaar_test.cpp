// The paired arithmetic of a moved child's arrange against the scalar rules it stands
// for, bit for bit, over the values where rounding is delicate (ties, signed zeros, the
// edge at 2^52, infinities and NaN), and the collecting visual's join of reports.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "graphics/geometrie.h"
#include "ui/core/ui_element.h"
#include "ui/core/visual_intern.h"
#include "ui/core/zahlenpaar.h"

namespace ostrel::ui::test {
namespace {

using graphics::Rect;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const std::vector<double> Werte = {0.0,  -0.0, 0.3,  -0.3, 0.5,  -0.5, 0.49999999999999994, 1.5, 2.5, -2.5, 20.0,
                                   21.000000000000004, 4503599627370495.5, -4503599627370495.5, 4503599627370496.0,
                                   9007199254740993.0, 1e300, -1e300, Inf, -Inf, NaN,
                                   std::numeric_limits<double>::denorm_min(), 1.7976931348623157e308,
                                   // the edges of the whole-number shortcut
                                   2147483647.0, 2147483647.5, 2147483648.0, -2147483648.0, -2147483648.5,
                                   -2147483649.0};

// Equal bits, or both NaN (which NaN a sum makes is the machine's business).
bool Gleich(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}
bool Gleich(const Rect& a, const Rect& b) {
  return Gleich(a.X, b.X) && Gleich(a.Y, b.Y) && Gleich(a.Width, b.Width) && Gleich(a.Height, b.Height);
}

// The rules as written: each edge rounded half away from zero like std::round, the
// size the difference of the rounded edges, 0 where it is negative or not finite.
Rect RundeNachRegel(double x, double y, double w, double h) {
  const double x2 = std::round(x), y2 = std::round(y);
  double w2 = std::round(x + w) - x2, h2 = std::round(y + h) - y2;
  if (!std::isfinite(w2) || w2 < 0) w2 = 0;
  if (!std::isfinite(h2) || h2 < 0) h2 = 0;
  return {x2, y2, w2, h2};
}

TEST(Zahlenpaar, RoundingAtScaleOneIsTheRuleBitForBit) {
  for (const double x : Werte)
    for (const double w : Werte) {
      // The second lane with other values, so that lanes cannot borrow from each other.
      const double y = -x, h = w * 0.5;
      const Rect soll = RundeNachRegel(x, y, w, h);
      const Rect ist = UIElement::Runde(x, y, w, h, true, 1);
      EXPECT_TRUE(Gleich(ist, soll)) << x << " " << w << ": " << ist.ToString() << " statt " << soll.ToString();
    }
}

// A collecting visual's join: finite reports as edges, the others the careful way.
TEST(Zahlenpaar, TheCollectionJoinsWhatTheReportsCover) {
  struct Fall {
    const char* name;
    std::vector<Rect> berichte;
    Rect erwartet;
  };
  for (const Fall& f : std::vector<Fall>{
           {"one", {{1, 2, 3, 4}}, {1, 2, 3, 4}},
           {"apart", {{0, 0, 10, 10}, {20, 5, 2, 2}}, {0, 0, 22, 10}},
           {"inside", {{0, 0, 10, 10}, {2, 2, 1, 1}}, {0, 0, 10, 10}},
           {"empties are left out", {{0, 0, 0, 5}, {3, 3, 2, 2}, {9, 9, 4, -1}}, {3, 3, 2, 2}},
           {"signed zeros as Rect::Union", {{0.0, 0.0, 1, 1}, {-0.0, -0.0, 1, 1}}, {-0.0, -0.0, 1, 1}},
           {"fractions", {{0.1, 0.2, 0.3, 0.4}, {0.25, -0.5, 0.125, 2}}, {0.1, -0.5, (0.1 + 0.3) - 0.1, (-0.5 + 2) - -0.5}},
           {"not finite the careful way", {{0, 0, 10, 10}, {-Inf, 0, 1, 1}}, Rect{0, 0, 10, 10}.Union({-Inf, 0, 1, 1})},
           {"nothing", {}, {}},
       }) {
    detail::Sammlung s;
    for (const Rect& r : f.berichte) detail::Sammle(s, r);
    EXPECT_EQ(s.get_Voll(), !f.erwartet.IsEmpty() || std::isnan(f.erwartet.Width)) << f.name;
    const Rect ist = s.Nimm();
    EXPECT_TRUE(Gleich(ist, f.erwartet)) << f.name << ": " << ist.ToString();
    EXPECT_FALSE(s.get_Voll()) << f.name;
  }
  // A move's two reports at once give what the two reports one by one give.
  for (const Rect& aus : std::vector<Rect>{{0, 0, 20, 20}, {-1.5, 2.25, 3, 0.5}, {0, 0, 0, 0}}) {
    detail::Sammlung einzeln, gepaart;
    detail::Sammle(einzeln, {5, 5, 1, 1});
    detail::Sammle(gepaart, {5, 5, 1, 1});
    detail::Sammle(einzeln, {aus.X + 40, aus.Y + 60, aus.Width, aus.Height});
    detail::Sammle(einzeln, {aus.X + 41, aus.Y + 60, aus.Width, aus.Height});
    if (!aus.IsEmpty()) {
      EXPECT_TRUE(detail::SammleVerschoben(gepaart, aus, 40, 60, 41, 60));
    }
    EXPECT_TRUE(Gleich(gepaart.Nimm(), einzeln.Nimm())) << aus.ToString();
  }
  detail::Sammlung s;
  EXPECT_FALSE(detail::SammleVerschoben(s, {0, 0, 1, 1}, 0, 0, Inf, 0));
  EXPECT_FALSE(s.get_Voll());
}

TEST(Zahlenpaar, ComparisonSeparatesNaNFromInequality) {
  using zahlenpaar::Vergleich;
  struct Fall {
    double a0, a1, b0, b1;
    Vergleich erwartet;
  };
  for (const Fall& f : std::vector<Fall>{{1, 2, 1, 2, Vergleich::Gleich},
                                         {0.0, -0.0, -0.0, 0.0, Vergleich::Gleich},
                                         {1, 2, 1, 3, Vergleich::Anders},
                                         {1, 2, 0, 2, Vergleich::Anders},
                                         {NaN, 2, NaN, 2, Vergleich::NaN},
                                         {1, 2, 1, NaN, Vergleich::NaN},
                                         {Inf, -Inf, Inf, -Inf, Vergleich::Gleich}})
    EXPECT_EQ(zahlenpaar::Vergleiche(f.a0, f.a1, f.b0, f.b1), f.erwartet) << f.a0 << " " << f.a1 << " " << f.b0 << " "
                                                                          << f.b1;
}

}  // namespace
}  // namespace ostrel::ui::test
