/*
 * Checks the reader that turns path text into a geometry, from accepted commands and number forms
 * to the exact wording and position of its errors. Test text is written as UTF-8 and converted by
 * Lies, because the parser takes UTF-16 and counts its positions in those units.
 * PathGeometry::Parse reports a fault by throwing FormatFehler, while Pfadleser::Lies returns null
 * and fills a string. Tables cover commands and errors, and a random run compares number reading
 * with std::from_chars.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "graphics/pfad.h"
#include "graphics/pfadleser.h"
#include "tests/graphics/erwarte.h"

namespace ostrel::graphics {
namespace {

using test::ErwarteFehler;
using enum PathVerb;

// A char literal with the bytes of an emoji becomes a surrogate pair here, so a position in an
// error message can be smaller than the byte offset in the literal.
EigeneGeometriePtr Lies(std::string_view text) { return PathGeometry::Parse(Utf8ZuUtf16(text)); }
std::vector<PathVerb> Verben(const PathGeometry& g) { return {g.get_Verbs().begin(), g.get_Verbs().end()}; }
std::vector<Point> Punkte(const PathGeometry& g) { return {g.get_Points().begin(), g.get_Points().end()}; }

TEST(Pfadleser, ReadsCommandsAndTheFillRulePrefix) {
  struct Fall {
    const char* text;
    std::vector<PathVerb> verben;
    std::vector<Point> punkte;
    FillRule regel;
  };
  // Further pairs after M are lines, and after m they are relative: "m5 5 5 5" goes to (5, 5),
  // then to (10, 10). A sign or a second dot starts a new number, so "M1.5.5" reads 1.5 and 0.5. T
  // mirrors the last control point at the current point: (1, 1) at (2, 0) gives (3, -1), and that
  // at (4, 0) gives (5, 1). Without a curve before it, T uses the current point as control point.
  const Fall faelle[] = {
      {"M0 0L10 0 10 10Z", {MoveTo, LineTo, LineTo, Close}, {{0, 0}, {10, 0}, {10, 10}}, FillRule::Nonzero},
      {"F0 M0 0 L1 1", {MoveTo, LineTo}, {{0, 0}, {1, 1}}, FillRule::EvenOdd},
      {" f 1 M0,0 l1,1", {MoveTo, LineTo}, {{0, 0}, {1, 1}}, FillRule::Nonzero},
      {"M0 0 10 10", {MoveTo, LineTo}, {{0, 0}, {10, 10}}, FillRule::Nonzero},
      {"m5 5 5 5", {MoveTo, LineTo}, {{5, 5}, {10, 10}}, FillRule::Nonzero},
      // The second figure starts at the first one's start without an explicit M.
      {"M0 0 L1 1 Z L2 2", {MoveTo, LineTo, Close, MoveTo, LineTo}, {{0, 0}, {1, 1}, {0, 0}, {2, 2}},
       FillRule::Nonzero},
      {"M1 1 h2 v3 H0 V-1", {MoveTo, LineTo, LineTo, LineTo, LineTo}, {{1, 1}, {3, 1}, {3, 4}, {0, 4}, {0, -1}},
       FillRule::Nonzero},
      {"M1e2 0", {MoveTo}, {{100, 0}}, FillRule::Nonzero},
      {"M1.5.5", {MoveTo}, {{1.5, 0.5}}, FillRule::Nonzero},
      {"M.5 5.", {MoveTo}, {{0.5, 5}}, FillRule::Nonzero},
      {"M-1-2+3+4", {MoveTo, LineTo}, {{-1, -2}, {3, 4}}, FillRule::Nonzero},
      // An underflow reads 0; only overflow is refused.
      {"M1e-400 -2E-999", {MoveTo}, {{0, 0}}, FillRule::Nonzero},
      {"M0 0 Q1 1 2 0 T4 0", {MoveTo, QuadraticTo, QuadraticTo}, {{0, 0}, {1, 1}, {2, 0}, {3, -1}, {4, 0}},
       FillRule::Nonzero},
      // A T after a T mirrors the control point the first T made.
      {"M0 0 Q1 1 2 0 T4 0 T6 0", {MoveTo, QuadraticTo, QuadraticTo, QuadraticTo},
       {{0, 0}, {1, 1}, {2, 0}, {3, -1}, {4, 0}, {5, 1}, {6, 0}}, FillRule::Nonzero},
      {"M0 0 T2 0", {MoveTo, QuadraticTo}, {{0, 0}, {0, 0}, {2, 0}}, FillRule::Nonzero},
      {"", {}, {}, FillRule::Nonzero},
      {" \t\r\n\f", {}, {}, FillRule::Nonzero},
  };
  for (const Fall& f : faelle) {
    // Adds the path text to a failure message, since the three checks below do not name their row.
    SCOPED_TRACE(f.text);
    const auto g = Lies(f.text);
    EXPECT_EQ(Verben(*g), f.verben);
    EXPECT_EQ(Punkte(*g), f.punkte);
    EXPECT_EQ(g->get_FillRule(), f.regel);
  }
}

TEST(Pfadleser, SmoothCurvesReflectTheLastControlPointOfEachGroup) {
  const auto g = Lies("M0 0 C0 1 1 1 1 0 S2 -1 2 0");
  ASSERT_EQ(Verben(*g), (std::vector{MoveTo, CubicTo, CubicTo}));
  // Index 4 is the first control point of the second curve: (1, 1) mirrored at (1, 0) gives (1,
  // -1).
  EXPECT_EQ(g->get_Points()[4], (Point{1, -1}));
  // The second group of one S reflects the first group's second control point.
  const auto s = Lies("M0 0 S1 1 2 0 3 1 4 0");
  EXPECT_EQ(s->get_Points()[1], (Point{0, 0}));  // no C or S before: the current point
  // (1, 1) mirrored at the first group's end (2, 0) gives (3, -1).
  EXPECT_EQ(s->get_Points()[4], (Point{3, -1}));
}

TEST(Pfadleser, ArcsBecomeCubicPiecesEndingExactlyAtTheEndPoint) {
  // A chord of 10 with radius 5 is a half circle around (5, 0), split into two cubics that meet at
  // (5, -5). The meeting point comes from trigonometry and gets a tolerance; the end point has to
  // match exactly, so that rounding does not shift whatever follows the arc.
  const auto halb = Lies("M0 0 A5 5 0 0 1 10 0");
  ASSERT_EQ(Verben(*halb), (std::vector{MoveTo, CubicTo, CubicTo}));
  EXPECT_EQ(halb->get_Points()[6], (Point{10, 0}));
  EXPECT_NEAR(halb->get_Points()[3].X, 5, 1e-12);
  EXPECT_NEAR(halb->get_Points()[3].Y, -5, 1e-12);
  // A radius of 0 leaves a straight line, and an arc that ends where it starts adds nothing.
  EXPECT_EQ(Verben(*Lies("M0 0 A0 5 0 0 1 10 0")), (std::vector{MoveTo, LineTo}));
  EXPECT_EQ(Verben(*Lies("M3 4 A5 5 0 0 1 3 4")), (std::vector{MoveTo}));
  // Flags need no separator: angle 0, then "11" is large-arc 1 and sweep 1.
  const auto dicht = Lies("M0 0 a5 5 0 11 10 0");
  EXPECT_EQ(dicht->get_Points().back(), (Point{10, 0}));
  // Radii too small for the chord are scaled up; negative radii count by their size.
  EXPECT_EQ(Lies("M0 0 A-1 1 0 0 0 10 0")->get_Points().back(), (Point{10, 0}));
}

TEST(Pfadleser, ErrorsNameTheFirstFaultAndItsPosition) {
  struct Fall {
    const char* text;
    const char* meldung;
  };
  // Positions count from 0. A refused character is reported where it stands: "#" in "M0 0#" at 4.
  // For an unknown letter the position lies behind it and the blanks after it: the "e" in "M1 2e
  // L3 4" stands at 4 but is reported at 6. That "e" is no exponent, as no digits follow. In the
  // last row the mirrored point is 2 * -1e308 - 1e308 = -3e308, beyond the range of double, and 43
  // is the length of the text.
  const Fall faelle[] = {
      {"F2 M0 0", "Nach F muss 0 oder 1 stehen; Stelle 1."},
      {"F", "Nach F muss 0 oder 1 stehen; Stelle 1."},
      {"L10 10", "Der Pfad muss mit M beginnen; Stelle 1."},
      {"M0 0 Z Z", "Z ohne offene Teilfigur; Stelle 8."},
      {"M0 0 X", "Unbekannter Befehl „X“; Stelle 6."},
      {"M0 0#", "Befehl erwartet, nicht „#“; Stelle 4."},
      {"M0 0 Z 5", "Befehl erwartet, nicht „5“; Stelle 7."},
      {"M0 0ä", "Befehl erwartet, nicht „ä“; Stelle 4."},
      {"M0 0 \xF0\x9F\x98\x80", "Befehl erwartet, nicht „\xF0\x9F\x98\x80“; Stelle 5."},
      {"M1 2e L3 4", "Unbekannter Befehl „e“; Stelle 6."},
      {"M0 0 L1e400 0", "Zahl ausserhalb des Bereichs; Stelle 6."},
      {"M0 0 L-1.8e308 0", "Zahl ausserhalb des Bereichs; Stelle 6."},
      {"M10,Z", "Nach dem Komma fehlt eine Zahl; Stelle 4."},
      {"M0 0 L", "Zahl erwartet; Stelle 6."},
      {"M0 0 L-. 1", "Zahl erwartet; Stelle 6."},
      {"M0 0 A1 1 0 2 0 1 1", "Bogenflagge 0 oder 1 erwartet; Stelle 12."},
      {"M1e308 0 l1e308 0", "Koordinate wird zu gross (nicht endlich); Stelle 10."},
      // A reflected control point overflows: found only in the built result, at the end.
      {"M0 0 C1e308 0 1e308 0 -1e308 0 S1e308 0 1 1",
       "Koordinate wird zu gross (nicht endlich); Stelle 43."},
  };
  for (const Fall& f : faelle)
    ErwarteFehler<FormatFehler>([&] { Lies(f.text); }, f.meldung);
}

TEST(Pfadleser, TheLengthLimitCountsUtf16UnitsAndIsCheckedFirst) {
  std::u16string text = u"M0 0";
  // Padding with blanks keeps the path valid at exactly the limit. The "#" added next would be an
  // error of its own, so the length message shows which check comes first.
  text.resize(Pfadleser::HoechstensZeichen, u' ');
  EXPECT_NO_THROW(PathGeometry::Parse(text));
  text.push_back(u'#');
  ErwarteFehler<FormatFehler>([&] { PathGeometry::Parse(text); },
                              "Pfad zu lang (1000001 Zeichen, erlaubt 1000000); Stelle 0.");
  // Positions count UTF-16 units: the emoji before the error takes two.
  ErwarteFehler<FormatFehler>([] { Lies("M0 0 \xF0\x9F\x98\x80 X"); },
                              "Befehl erwartet, nicht „\xF0\x9F\x98\x80“; Stelle 5.");
  std::string fehler;
  EXPECT_EQ(Pfadleser::Lies(u"M0 0 \U0001F600", fehler), nullptr);
  EXPECT_EQ(fehler, "Befehl erwartet, nicht „\xF0\x9F\x98\x80“; Stelle 5.");
  // Success is judged by the pointer; the string still held the earlier message when this call
  // began.
  EXPECT_NE(Pfadleser::Lies(u"M 0 0 L 1 1 ", fehler), nullptr);
}

TEST(Pfadleser, NumbersReadExactlyAsFromCharsReadsThem) {
  // Short numbers take an exact fast path, long ones from_chars: both must agree with it.
  std::mt19937_64 zufall(12);
  // Up to 24 digits go beyond the 17 that a double can need, so both short and long numbers occur.
  // With exponents from -30 to 30 no value can overflow.
  std::uniform_int_distribution<int> stellen(1, 24), exponent(-30, 30), art(0, 3);
  for (int i = 0; i < 20000; ++i) {
    std::string zahl;
    const int n = stellen(zufall);
    for (int k = 0; k < n; ++k) zahl += static_cast<char>('0' + zufall() % 10);
    // The dot may land in front of the first digit or behind the last, so forms such as ".5" and
    // "5." are drawn too. The exponent has its own draw and can come with or without a dot.
    if (art(zufall) > 0) zahl.insert(zufall() % (zahl.size() + 1), ".");
    if (art(zufall) == 0) zahl += "e" + std::to_string(exponent(zufall));
    if (zahl == ".") zahl = "0.5";
    double erwartet = 0;
    std::from_chars(zahl.data(), zahl.data() + zahl.size(), erwartet);
    const auto g = Lies("M" + zahl + " -" + zahl);
    // Compared with == and not with a tolerance: a difference in the last bit is a failure. The
    // second number also checks the sign.
    EXPECT_EQ(g->get_Points()[0].X, erwartet) << zahl;
    EXPECT_EQ(g->get_Points()[0].Y, -erwartet) << zahl;
  }
}

}  // namespace
}  // namespace ostrel::graphics
