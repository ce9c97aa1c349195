/*
 * Checks how an outline collector turns drawing calls into a path geometry. A figure is opened by
 * MoveTo and ended by Close, by the next MoveTo or by Baue, and segments count only while one is
 * open. The tests read the verbs back to see where closes were added.
 */
#include "text/umriss_sammler.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/fehler.h"

namespace ostrel::text {
namespace {

using graphics::FillRule;
using graphics::PathVerb;
using enum graphics::PathVerb;

std::vector<PathVerb> Verben(const graphics::PathGeometry& g) { return {g.get_Verbs().begin(), g.get_Verbs().end()}; }

TEST(UmrissSammler, MoveToClosesTheOpenFigureAndBaueTheLast) {
  UmrissSammler s;
  EXPECT_FALSE(s.get_HatInhalt());
  s.MoveTo(0, 0);
  s.LineTo(10, 0);
  s.QuadraticTo(10, 10, 0, 10);
  s.MoveTo(20, 20);
  s.CubicTo(21, 20, 22, 21, 22, 22);
  EXPECT_TRUE(s.get_Offen());
  EXPECT_TRUE(s.get_HatInhalt());
  const auto g = s.Baue();
  EXPECT_FALSE(s.get_Offen());
  // The first Close comes from the second MoveTo, the last from Baue.
  EXPECT_EQ(Verben(*g), (std::vector{MoveTo, LineTo, QuadraticTo, Close, MoveTo, CubicTo, Close}));
  EXPECT_EQ(g->get_FillRule(), FillRule::Nonzero);
  // One point per MoveTo and LineTo, two for the quadratic, three for the cubic: 1 + 1 + 2 + 1 + 3
  // = 8. Close adds none.
  EXPECT_EQ(g->get_Points().size(), 8u);
  // Building again closes nothing more.
  EXPECT_EQ(Verben(*s.Baue()), Verben(*g));
}

TEST(UmrissSammler, AnEmptyCollectorBuildsAnEmptyGeometryAndSegmentsOutsideAFigureAreIgnored) {
  UmrissSammler s;
  s.LineTo(1, 1);
  s.QuadraticTo(1, 2, 3, 4);
  s.CubicTo(1, 2, 3, 4, 5, 6);
  s.Close();
  EXPECT_FALSE(s.get_HatInhalt());
  EXPECT_TRUE(s.Baue()->get_Verbs().empty());
  s.MoveTo(1, 1);
  s.LineTo(2, 1);
  s.Close();
  EXPECT_FALSE(s.get_Offen());
  s.LineTo(2, 2);  // after Close: no figure is open
  s.Close();       // nothing open: nothing happens
  EXPECT_EQ(Verben(*s.Baue()), (std::vector{MoveTo, LineTo, Close}));
}

}  // namespace
}  // namespace ostrel::text
