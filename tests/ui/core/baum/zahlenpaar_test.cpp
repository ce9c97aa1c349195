// The paired arithmetic of a moved child's arrange against the scalar rules it stands
// for, bit for bit, over the values where rounding and joining are delicate: ties,
// signed zeros, the edge at 2^52, infinities and NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "graphics/geometrie.h"
#include "ui/core/ui_element.h"
#include "ui/core/zahlenpaar.h"

namespace ostrel::ui::test {
namespace {

using graphics::Rect;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const std::vector<double> Werte = {0.0,  -0.0, 0.3,  -0.3, 0.5,  -0.5, 0.49999999999999994, 1.5, 2.5, -2.5, 20.0,
                                   21.000000000000004, 4503599627370495.5, -4503599627370495.5, 4503599627370496.0,
                                   9007199254740993.0, 1e300, -1e300, Inf, -Inf, NaN,
                                   std::numeric_limits<double>::denorm_min(), 1.7976931348623157e308};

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

// The join as written: an empty side gives the other; minimum and maximum propagate NaN.
Rect VereinigeNachRegel(const Rect& a, const Rect& b) {
  if (!(a.Width > 0 && a.Height > 0)) return b;
  if (!(b.Width > 0 && b.Height > 0)) return a;
  const auto kleiner = [](double p, double q) { return (p != p || q != q) ? NaN : (p < q ? p : q); };
  const auto groesser = [](double p, double q) { return (p != p || q != q) ? NaN : (p > q ? p : q); };
  const double l = kleiner(a.X, b.X), t = kleiner(a.Y, b.Y);
  const double r = groesser(a.X + a.Width, b.X + b.Width), u = groesser(a.Y + a.Height, b.Y + b.Height);
  return {l, t, r - l, u - t};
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

TEST(Zahlenpaar, UnionIsTheRuleBitForBit) {
  std::vector<Rect> rechtecke = {{0, 0, 10, 10},  {5, -3, 2, 20},   {-0.0, 0.0, 1, 1}, {0.0, -0.0, 1, 1},
                                 {0, 0, 0, 5},    {3, 3, -1, 4},    {1, 1, NaN, 1},    {NaN, 0, 1, 1},
                                 {0, NaN, 1, 1},  {-Inf, 0, 1, 1},  {0, 0, Inf, 1},    {1e308, 1e308, 1e308, 1e308},
                                 {0.1, 0.2, 0.3, 0.7}, {2.5, 7.25, 1e-300, 3}};
  for (const Rect& a : rechtecke)
    for (const Rect& b : rechtecke) {
      const Rect soll = VereinigeNachRegel(a, b);
      EXPECT_TRUE(Gleich(a.Union(b), soll)) << a.ToString() << " ∪ " << b.ToString();
      Rect gepaart = a;
      if (zahlenpaar::Vereinige(gepaart, b)) {
        EXPECT_TRUE(Gleich(gepaart, soll)) << a.ToString() << " ∪ " << b.ToString() << ": " << gepaart.ToString();
      } else {
        // Only edges that are not all finite may be left to the scalar join.
        const auto endlich = [](const Rect& r) {
          return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.X + r.Width) &&
                 std::isfinite(r.Y + r.Height);
        };
        EXPECT_FALSE(endlich(a) && endlich(b)) << a.ToString() << " ∪ " << b.ToString();
      }
    }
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
