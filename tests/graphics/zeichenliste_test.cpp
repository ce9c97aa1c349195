/*
 * Records commands through a DrawingContext and checks the DrawingList that Close returns: which
 * commands it holds, what it shares or copies, and which bounds it reports. One context often
 * serves several recordings in a row, because a successful Close leaves it empty for the next.
 * Geometries, brushes, glyph runs and typefaces can change after they were recorded, so in several
 * tests the order of recording, changing and reading again is the very thing checked. A few tests
 * call the static box helpers of DrawingList directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "graphics/zeichenkontext.h"
#include "graphics/zeichenliste.h"
#include "tests/graphics/erwarte.h"
#include "tests/graphics/testschrift.h"

namespace ostrel::graphics {
namespace {

using test::ErwarteFehler;
using test::FremdeSchrift;
using test::Testschrift;
using enum DrawingCommandKind;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

const BrushPtr Rot = std::make_shared<const SolidColorBrush>(Color{255, 255, 0, 0});

// Joins are mitered and caps flat for every pen, so the bounds tests vary only the thickness and
// the miter limit.
PenPtr Stift(double dicke, double gehrung = 10) {
  return std::make_shared<const Pen>(Rot, dicke, PenLineJoin::Miter, PenLineCap::Flat, gehrung);
}

std::vector<DrawingCommandKind> Arten(const DrawingList& l) {
  std::vector<DrawingCommandKind> arten;
  for (const DrawingCommand& c : l.get_Commands()) arten.push_back(c.Kind);
  return arten;
}

// For boxes that went through scaling or division, where the last bits may differ from the decimal
// numbers in the test. Boxes that come out exactly are compared with EXPECT_EQ instead.
void ErwarteRechteck(const Rect& ist, const Rect& soll) {
  EXPECT_NEAR(ist.X, soll.X, 1e-9);
  EXPECT_NEAR(ist.Y, soll.Y, 1e-9);
  EXPECT_NEAR(ist.Width, soll.Width, 1e-9);
  EXPECT_NEAR(ist.Height, soll.Height, 1e-9);
}

TEST(Zeichenliste, CloseRefusesOpenPushesAndKeepsTheRecording) {
  DrawingContext dc;
  dc.Open(DrawingList::CreateReusable());
  dc.PushOpacity(0.5);
  // The refused Close must leave the recording as it was: after the missing Pop the second Close
  // delivers both commands. That Close also ends the nesting, so a further Pop has nothing to
  // match.
  ErwarteFehler<UngueltigeOperation>([&] { dc.Close(); }, "1 Push ohne passendes Pop.");
  dc.Pop();
  const DrawingListPtr l = dc.Close();
  EXPECT_EQ(Arten(*l), (std::vector{PushOpacity, Pop}));
  ErwarteFehler<UngueltigeOperation>([&] { dc.Pop(); }, "Pop ohne vorheriges Push.");
}

TEST(Zeichenliste, OpenChecksTheListAndThatTheContextIsIdle) {
  DrawingContext dc;
  ErwarteFehler<NullArgumentFehler>([&] { dc.Open(nullptr); }, "Der Wert darf nicht fehlen. (Parameter „reusable“)",
                                    "reusable");
  // A list made from finished commands is not open to recording again. The refusals up to here
  // must also leave the context idle, because the next lines start a plain recording on it.
  const DrawingListPtr fest = std::make_shared<DrawingList>(std::vector<DrawingCommand>{});
  ErwarteFehler<ArgumentFehler>([&] { dc.Open(fest); },
                                "Nur eine Liste aus DrawingList.CreateReusable ist wiederverwendbar.", "reusable");
  const char* laeuft = "Die laufende Aufnahme ist noch nicht mit Close abgeschlossen.";
  dc.PushOpacity(1);  // a plain recording with a push
  ErwarteFehler<UngueltigeOperation>([&] { dc.Open(DrawingList::CreateReusable()); }, laeuft);
  dc.Pop();
  // The push is balanced again, but two commands are waiting. An open push is thus not the only
  // sign of a running recording; recorded commands count as well.
  ErwarteFehler<UngueltigeOperation>([&] { dc.Open(DrawingList::CreateReusable()); }, laeuft);  // commands
  dc.Close();
  dc.Open(DrawingList::CreateReusable());
  // Here neither a push nor a command exists. The open list alone makes the context busy.
  ErwarteFehler<UngueltigeOperation>([&] { dc.Open(DrawingList::CreateReusable()); }, laeuft);  // open list
}

TEST(Zeichenliste, OpacityIsClampedAndEmptyPaintsRecordNothing) {
  DrawingContext dc;
  // NaN and -2 are recorded as 0 and 7 as 1. The pushes are still recorded, so each one needs its
  // Pop.
  dc.PushOpacity(NaN);
  dc.PushOpacity(7);
  dc.PushOpacity(-2);
  dc.Pop();
  dc.Pop();
  dc.Pop();
  dc.DrawRectangle(nullptr, nullptr, {0, 0, 1, 1});
  dc.DrawRoundedRectangle(nullptr, nullptr, {0, 0, 1, 1}, 1, 1);
  dc.DrawLine(nullptr, {0, 0}, {1, 1});
  dc.DrawGeometry(nullptr, nullptr, PathGeometry::Rectangle({0, 0, 1, 1}));
  // A missing geometry is an error even though brush and pen are missing too, so the argument
  // check comes before the shortcut for having nothing to paint with.
  ErwarteFehler<NullArgumentFehler>([&] { dc.DrawGeometry(nullptr, nullptr, nullptr); },
                                    "Der Wert darf nicht fehlen. (Parameter „geometry“)", "geometry");
  // Both arguments are missing and the brush is the one named, which fixes the order of the
  // checks.
  ErwarteFehler<NullArgumentFehler>([&] { dc.DrawGlyphRun(nullptr, nullptr); },
                                    "Der Wert darf nicht fehlen. (Parameter „brush“)", "brush");
  ErwarteFehler<NullArgumentFehler>([&] { dc.DrawGlyphRun(Rot, nullptr); },
                                    "Der Wert darf nicht fehlen. (Parameter „glyphRun“)", "glyphRun");
  ErwarteFehler<NullArgumentFehler>([&] { dc.PushClip(GeometryPtr{}); },
                                    "Der Wert darf nicht fehlen. (Parameter „clip“)", "clip");
  const DrawingListPtr l = dc.Close();
  // Three pushes and three pops. Neither the draws without paint nor the refused calls have left a
  // command behind.
  ASSERT_EQ(l->get_Commands().size(), 6u);
  EXPECT_EQ(l->get_Commands()[0].Opacity, 0);
  EXPECT_EQ(l->get_Commands()[1].Opacity, 1);
  EXPECT_EQ(l->get_Commands()[2].Opacity, 0);
  EXPECT_FALSE(l->get_Wiederverwendbar());
}

TEST(Zeichenliste, PoolSlotsAreReusedByIdentityAndReplacedOnAnotherForm) {
  DrawingContext dc;
  const DrawingListPtr l = DrawingList::CreateReusable();
  dc.Open(l);
  dc.DrawRectangle(Rot, nullptr, {0, 0, 10, 10});
  EXPECT_EQ(dc.Close(), l);
  // Holding the pointer shows the reuse: the second recording rewrites this same object in place,
  // so erste then reports the new rectangle. Whoever keeps a geometry from a reusable list sees it
  // change with the next recording.
  const GeometryPtr erste = l->get_Commands()[0].Geometry;
  dc.Open(l);
  dc.DrawRectangle(Rot, nullptr, {5, 5, 1, 1});
  dc.Close();
  EXPECT_EQ(l->get_Commands()[0].Geometry, erste);
  EXPECT_EQ(erste->get_Bounds(), (Rect{5, 5, 1, 1}));
  EXPECT_EQ(l->get_Version(), 2);
  dc.Open(l);
  // A line cannot live in a slot that holds a rectangle, so the slot receives a new geometry. Its
  // command carries no brush, because a line is only stroked.
  dc.DrawLine(Stift(1), {0, 0}, {3, 0});
  dc.Close();
  EXPECT_NE(l->get_Commands()[0].Geometry, erste);
  EXPECT_TRUE(l->get_Commands()[0].Geometry->IstForm(Form::Linie));
  EXPECT_EQ(l->get_Commands()[0].Brush, nullptr);
  // Rounded rectangles with radii that clamp to 0 take the rectangle slot.
  dc.Open(l);
  // The horizontal radius is 0, which already makes the corners square although the vertical one
  // is 4.
  dc.DrawRoundedRectangle(Rot, nullptr, {0, 0, 10, 10}, 0, 4);
  dc.DrawRoundedRectangle(Rot, nullptr, {0, 0, 10, 10}, 40, 4);
  dc.Close();
  EXPECT_TRUE(l->get_Commands()[0].Geometry->IstForm(Form::Rechteck));
  EXPECT_TRUE(l->get_Commands()[1].Geometry->IstForm(Form::RundesRechteck));
  // The radius 40 is clamped to half the width, 10 / 2 = 5, so the outline starts at x = 0 + 5 on
  // the top edge.
  EXPECT_EQ(l->get_Commands()[1].Geometry->get_Points()[0], (Point{5, 0}));
}

TEST(Zeichenliste, AReusableListShowsItsOldCommandsUntilClose) {
  DrawingContext dc;
  const DrawingListPtr l = DrawingList::CreateReusable();
  dc.Open(l);
  dc.PushOpacity(0.5);
  dc.Pop();
  dc.PushOpacity(0.5);
  dc.Pop();
  dc.Close();
  dc.Open(l);
  dc.DrawRectangle(Rot, nullptr, {0, 0, 1, 1});
  // The new rectangle is already recorded, yet the list still shows the four commands of the last
  // Close. Readers see the new content only once Close has swapped it in.
  EXPECT_EQ(l->get_Commands().size(), 4u);
  dc.Close();
  EXPECT_EQ(Arten(*l), (std::vector{DrawGeometry}));
  ErwarteFehler<ArgumentFehler>(
      [&] {
        // The list is opened inside the lambda, and the error comes from DrawDrawing. The
        // recording stays open afterwards, so the DrawVerweis checks run against the same open
        // list and the last Close still succeeds.
        dc.Open(l);
        dc.DrawDrawing(l);
      },
      "Eine Liste kann nicht in sich selbst gezeichnet werden.", "drawing");
  ErwarteFehler<ArgumentFehler>([&] { dc.DrawVerweis(l); }, "Eine Liste kann nicht in sich selbst gezeichnet werden.",
                                "drawing");
  ErwarteFehler<NullArgumentFehler>([&] { dc.DrawVerweis(nullptr); },
                                    "Der Wert darf nicht fehlen. (Parameter „drawing“)", "drawing");
  dc.Close();
}

TEST(Zeichenliste, APlainListHoldsCopiesOfOwnGeometriesAndScratchBrushes) {
  DrawingContext dc;
  const auto eigene = PathGeometry::Eigene(Form::Rechteck);
  eigene->AlsRechteck({0, 0, 10, 10});
  const auto kratz = std::make_shared<SolidColorBrush>(Color{255, 1, 2, 3}, true);
  dc.DrawGeometry(kratz, nullptr, eigene);
  dc.DrawGeometry(Rot, nullptr, eigene);
  const DrawingListPtr l = dc.Close();
  // Both sources change after Close. The list must keep the old 10 × 10 box and the old colour, so
  // it has to have copied them, and the copies must no longer be changeable. Without the copies a
  // finished list would alter its picture with every reuse of the scratch objects.
  eigene->AlsRechteck({0, 0, 100, 100});
  kratz->SetzeColor({255, 9, 9, 9});
  EXPECT_EQ(l->Grenzen(), (Rect{0, 0, 10, 10}));
  EXPECT_NE(l->get_Commands()[0].Geometry, eigene);
  EXPECT_FALSE(l->get_Commands()[0].Geometry->get_Veraenderlich());
  const auto* kopie = dynamic_cast<const SolidColorBrush*>(l->get_Commands()[0].Brush.get());
  ASSERT_NE(kopie, nullptr);
  EXPECT_NE(kopie, kratz.get());
  EXPECT_EQ(kopie->get_Color(), (Color{255, 1, 2, 3}));
  EXPECT_FALSE(kopie->get_Veraenderlich());
  EXPECT_EQ(l->get_Commands()[1].Brush, Rot);  // ordinary brushes stay shared
}

TEST(Zeichenliste, BoundsOfFilledAndStrokedGeometries) {
  struct Fall {
    const char* name;
    BrushPtr brush;
    PenPtr pen;
    Matrix transform;
    Rect erwartet;
  };
  // The growth on each side is half the thickness times a miter factor. Stift(2, 10) gives 1 × 10,
  // so the box from 0 to 10 reaches from -10 to 20, which is 30 wide. With limit 1 the factor is
  // √2 and not 1.
  const double w2 = std::sqrt(2.0);
  const Fall faelle[] = {
      {"filled", Rot, nullptr, Matrix::Identity, {0, 0, 10, 10}},
      {"miter limit 10", nullptr, Stift(2, 10), Matrix::Identity, {-10, -10, 30, 30}},
      {"miter limit 1", nullptr, Stift(2, 1), Matrix::Identity, {-w2, -w2, 10 + 2 * w2, 10 + 2 * w2}},
      // Local growth √2 × 2 (√1 / 0.5), then scaled by (2, 0.5).
      {"scaled", nullptr, Stift(2, 1), Matrix::CreateScale(2, 0.5),
       {-2 * w2 * 2, -2 * w2 * 0.5, (10 + 4 * w2) * 2, (10 + 4 * w2) * 0.5}},
      {"stroked, determinant 0", nullptr, Stift(2), Matrix{1, 0, 0, 0, 0, 0}, DrawingList::Unbegrenzt},
      {"filled, determinant 0", Rot, nullptr, Matrix{1, 0, 0, 0, 0, 0}, {}},
      {"zero-width pen without brush", nullptr, Stift(0), Matrix::Identity, {}},
      {"zero-width pen with brush", Rot, Stift(0), Matrix::Identity, {0, 0, 10, 10}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    DrawingContext dc;
    // The transform is recorded around the shape, so the expected boxes are in the coordinates of
    // the list. With determinant 0 the stroke growth is infinite and the result is Unbegrenzt,
    // while the filled box collapses to zero height and is left out.
    dc.PushTransform(f.transform);
    dc.DrawRectangle(f.brush, f.pen, {0, 0, 10, 10});
    dc.Pop();
    ErwarteRechteck(dc.Close()->Grenzen(), f.erwartet);
  }
}

TEST(Zeichenliste, ZeroAreaBoxesJoinOnlyWithAPenAndPushesAloneHaveZeroBounds) {
  DrawingContext dc;
  // A horizontal line has a box of height 0. With a pen, even one of thickness 0, it still joins:
  // (0, 5) to (10, 5) and (20, 7) to (30, 7) give 30 × 2 from (0, 5). The line without a pen would
  // have stretched the box to x = 60 and y = 50.
  dc.DrawGeometry(Rot, Stift(0), PathGeometry::Linie(0, 5, 10, 5));
  dc.DrawGeometry(Rot, Stift(0), PathGeometry::Linie(20, 7, 30, 7));
  dc.DrawGeometry(Rot, nullptr, PathGeometry::Linie(50, 50, 60, 50));  // no pen: left out
  EXPECT_EQ(dc.Close()->Grenzen(), (Rect{0, 5, 30, 2}));
  dc.PushClip(Rect{0, 0, 5, 5});
  dc.PushOpacity(0.5);
  dc.Pop();
  dc.Pop();
  EXPECT_EQ(dc.Close()->Grenzen(), (Rect{}));
  EXPECT_EQ(DrawingList::Empty()->Grenzen(), (Rect{}));
  // A clip does not shrink the bounds; an extra Pop is harmless to the walk.
  std::vector<DrawingCommand> befehle(3);
  // Built by hand, because DrawingContext refuses a Pop without a Push. The walk has to survive
  // the unmatched Pop at the start and the VerweisEnde without a beginning, and still find the
  // rectangle between them.
  befehle[0].Kind = Pop;
  befehle[1].Kind = DrawGeometry;
  befehle[1].Geometry = PathGeometry::Rectangle({1, 1, 2, 2});
  befehle[1].Brush = Rot;
  befehle[2].Kind = VerweisEnde;
  EXPECT_EQ(DrawingList::Berechne(befehle), (Rect{1, 1, 2, 2}));
}

TEST(Zeichenliste, GlyphRunBoundsFollowTheTypeface) {
  const auto schrift = std::make_shared<Testschrift>(2000);
  auto grenzen = [](const TypefacePtr& t, std::uint32_t glyph) {
    const std::uint32_t ids[] = {glyph};
    // The glyph is shifted by 10 in x, and the run has size 20 with its baseline at y = 100. For
    // the box at 2000 units per em, x is 10 + 100 × 0.01 = 11 and the top is 100 - 700 × 0.01 =
    // 93.
    const Point lagen[] = {{10, 0}};
    DrawingContext dc;
    dc.DrawGlyphRun(Rot, std::make_shared<const GlyphRun>(t, ids, lagen, 20, 0, 100));
    return dc.Close()->Grenzen();
  };
  // Box (100, 0)–(600, 700) at 20 / 2000 per unit, y flipped onto the baseline at 100.
  ErwarteRechteck(grenzen(schrift, Testschrift::Kasten), {11, 93, 5, 7});
  // Any other typeface counts 1000 units per em.
  ErwarteRechteck(grenzen(std::make_shared<const FremdeSchrift>(), 0), {12, 86, 10, 14});
  EXPECT_EQ(grenzen(schrift, Testschrift::Leer), (Rect{}));
  // A colour bitmap has no outline to measure, so the run counts as unbounded and not as empty.
  EXPECT_EQ(grenzen(schrift, Testschrift::Bildglyphe), DrawingList::Unbegrenzt);
  // Layers: (0, 0)–(800, 800) and (1200, 200)–(1400, 400), both joined.
  ErwarteRechteck(grenzen(schrift, Testschrift::Ebenen), {10, 92, 14, 8});
  // Zero units per em would make the scale a division by zero. Such a run has empty bounds.
  schrift->set_EinheitenJeEm(0);
  EXPECT_EQ(grenzen(schrift, Testschrift::Kasten), (Rect{}));
  // An internal run that was never filled draws nothing.
  DrawingContext dc;
  dc.DrawGlyphRun(Rot, std::make_shared<const GlyphRun>(4));
  EXPECT_EQ(dc.Close()->Grenzen(), (Rect{}));
}

TEST(Zeichenliste, ARefilledInternalRunChangesTheListsThatRecordedIt) {
  const auto schrift = std::make_shared<const Testschrift>();
  auto lauf = std::make_shared<GlyphRun>(4);
  DrawingContext dc;
  dc.DrawGlyphRun(Rot, lauf);
  const DrawingListPtr l = dc.Close();
  EXPECT_EQ(l->Grenzen(), (Rect{}));
  const std::uint32_t ids[] = {Testschrift::Kasten};
  const Point lagen[] = {{0, 0}};
  // The list holds the run itself, unlike a changeable geometry, which a plain list copies.
  // Refilling it after Close therefore shows through the finished list, whose run now counts one
  // glyph.
  lauf->Setze(schrift, ids, lagen, 10, 0, 0);
  EXPECT_EQ(l->get_Commands()[0].GlyphRun->get_Count(), 1);
}

// A list recorded again over the same runs takes their glyphs' box from the walk before;
// what it takes must be what a fresh walk finds: under each transform, after a run is
// refilled in place, after the typeface's units change, and joined with other shapes.
TEST(Zeichenliste, KeptRunBoundsEqualAFreshWalk) {
  const auto schrift = std::make_shared<Testschrift>(1000);
  const auto fremd = std::make_shared<const FremdeSchrift>();
  const std::uint32_t gemischt[] = {Testschrift::Kasten, Testschrift::Leer, Testschrift::Ebenen, Testschrift::Kasten};
  // Uneven fractions make rounding visible. The comparison below uses EXPECT_EQ and not
  // ErwarteRechteck, so a kept box that was rounded along another path than the fresh one can show
  // up.
  const Point lagen[] = {{0.3, 0}, {7.1, 0.2}, {13.7, -0.4}, {29.9, 1.3}};
  const std::uint32_t bild[] = {Testschrift::Kasten, Testschrift::Bildglyphe};
  const std::uint32_t fremde[] = {0, 5};
  const auto oeffentlich = std::make_shared<const GlyphRun>(schrift, gemischt, lagen, 13.3, 4.25, 17.75);
  const auto mitBild = std::make_shared<const GlyphRun>(schrift, bild, std::span(lagen, 2), 9, 1, 2);
  const auto fremdLauf = std::make_shared<const GlyphRun>(fremd, fremde, std::span(lagen, 2), 11.1, -3.3, 40.4);
  const auto intern = std::make_shared<GlyphRun>(8);
  intern->Setze(schrift, gemischt, lagen, 10.7, 0.5, 30.25);
  struct Umgebung {
    const char* name;
    Matrix t;
  };
  // The large offset costs low digits, the negative scale turns top and bottom around, and the
  // rotation makes the box of a rotated box larger than the box of the rotated glyphs. A kept box
  // may not simply be moved through any of these.
  const Umgebung umgebungen[] = {
      {"ohne", Matrix::Identity},
      {"verschoben", Matrix::CreateTranslation(0.1, 1e6 + 0.3)},
      {"skaliert", Matrix{1.75, 0, 0, -2.5, 3.1, 9.9}},
      {"gedreht", Matrix{0.8, 0.6, -0.6, 0.8, 40.25, -12.7}},
  };
  // The list's bounds of the run alone under t, and those of a fresh walk.
  const auto liste = [](const GlyphRunPtr& lauf, const Matrix& t) {
    // Each call records with a new context, so whatever is remembered from one call to the next
    // must hang on the run or its typeface.
    DrawingContext dc;
    dc.PushTransform(t);
    dc.DrawGlyphRun(Rot, lauf);
    dc.Pop();
    return dc.Close()->Grenzen();
  };
  const auto frisch = [](const GlyphRunPtr& lauf, const Matrix& t) {
    Rect r;
    // Laufgrenzen returns false for a run without finite bounds, here the one with the bitmap
    // glyph. That becomes Unbegrenzt, the value the list reports.
    return DrawingList::Laufgrenzen(*lauf, t, r) ? r : DrawingList::Unbegrenzt;
  };
  const auto pruefe = [&](const char* wann) {
    // The second round meets boxes kept by the first, and each change of surroundings meets one
    // kept under another transform. A single pass with one transform would never read a kept box
    // that could be out of date.
    for (const GlyphRunPtr& lauf : {GlyphRunPtr(oeffentlich), GlyphRunPtr(mitBild), GlyphRunPtr(fremdLauf),
                                    GlyphRunPtr(intern)})
      for (int runde = 0; runde < 2; ++runde)
        for (const Umgebung& u : umgebungen) EXPECT_EQ(liste(lauf, u.t), frisch(lauf, u.t)) << wann << ", " << u.name;
  };
  pruefe("zuerst");
  EXPECT_EQ(liste(mitBild, Matrix::Identity), DrawingList::Unbegrenzt);
  // One unit is 11.1 / 1000 = 0.0111. The left edge is -3.3 + 0.3 + 1.11 = -1.89 and the top 40.4
  // - 7.77 = 32.63. The second glyph sets the right edge at 10.46 and, 0.2 lower, the bottom at
  // 40.6.
  ErwarteRechteck(liste(fremdLauf, Matrix::Identity), {-1.89, 32.63, 12.35, 7.97});
  // Refilled in place at the same address: another glyph somewhere else.
  const Rect vorher = liste(intern, Matrix::Identity);
  const std::uint32_t eine[] = {Testschrift::Kasten};
  const Point weit[] = {{500, 500}};
  // The address stays the same while glyphs and positions change, so a box kept by address alone
  // would now be wrong.
  intern->Setze(schrift, eine, weit, 10, 0, 0);
  pruefe("neu gefüllt");
  EXPECT_NE(liste(intern, Matrix::Identity), vorher);
  ErwarteRechteck(liste(intern, Matrix::Identity), {501, 493, 5, 7});
  // The run itself is not touched here, only its typeface. A kept box therefore has to depend on
  // the units as well: at 2000 per em the box shrinks from 5 × 7 to 2.5 × 3.5.
  schrift->set_EinheitenJeEm(2000);
  pruefe("andere Einheiten");
  ErwarteRechteck(liste(intern, Matrix::Identity), {500.5, 496.5, 2.5, 3.5});
  // Joined with a shape before and after: the kept box is the glyphs' share of the union.
  for (int runde = 0; runde < 2; ++runde) {
    // The units are still 2000, so the glyph covers x 500.5 to 503 and y 496.5 to 500. The first
    // rectangle sets the left edge and the bottom at 500.2, the second the right edge at 504.1 and
    // the top.
    DrawingContext dc;
    dc.DrawRectangle(Rot, nullptr, {490.125, 499.5, 3.3, 0.7});
    dc.DrawGlyphRun(Rot, intern);
    dc.DrawRectangle(Rot, nullptr, {503, 480.25, 1.1, 2.2});
    ErwarteRechteck(dc.Close()->Grenzen(), {490.125, 480.25, 13.975, 19.95});
  }
}

// Stands in for the chooser of animation frames. It returns one fixed bitmap whatever it is asked
// about and counts the calls, so a test can tell whether it was consulted at all.
class Wahl final : public IBildfolgenWahl {
 public:
  explicit Wahl(BitmapPtr bild) : bild_(std::move(bild)) {}
  ImagePtr Waehle(const BitmapPtr&) override {
    ++aufrufe;
    return bild_;
  }
  int aufrufe = 0;

 private:
  BitmapPtr bild_;
};

TEST(Zeichenliste, DrawImageDropsDegenerateRectanglesAndUnmirrorsPictures) {
  const BitmapPtr bild = BitmapSource::Create(1, 1, std::vector<std::uint32_t>(1), 96, 96);
  DrawingContext dc;
  ErwarteFehler<NullArgumentFehler>([&] { dc.DrawImage(nullptr, {}, BitmapScalingMode::Linear); },
                                    "Der Wert darf nicht fehlen. (Parameter „imageSource“)", "imageSource");
  ErwarteFehler<BereichsFehler>([&] { dc.DrawImage(bild, {0, 0, 1, 1}, static_cast<BitmapScalingMode>(4)); },
                                "Unbekannte Skalierungsart.", "scalingMode");
  // Empty, infinite or NaN rectangles are dropped without an error, unlike a missing image or an
  // unknown scaling mode, which throw.
  for (const Rect& r : {Rect{0, 0, 0, 5}, Rect{Inf, 0, 5, 5}, Rect{0, 0, 5, NaN}, Rect{0, 0, Inf, 5}})
    dc.DrawImage(bild, r, BitmapScalingMode::Linear);
  EXPECT_TRUE(dc.Close()->get_Commands().empty());

  dc.set_Gespiegelt(true);
  EXPECT_TRUE(dc.get_IstGespiegelt());
  dc.DrawImage(bild, {10, 20, 30, 40}, BitmapScalingMode::HighQuality);
  const DrawingListPtr l = dc.Close();
  EXPECT_FALSE(dc.get_Gespiegelt());  // Close resets it
  ASSERT_EQ(Arten(*l), (std::vector{PushTransform, DrawImage, Pop}));
  // The added flip is x → 2 × 10 + 30 - x = 50 - x, a reflection about the middle of the
  // rectangle. It cancels the mirroring of the surroundings for the picture while its place stays
  // the same.
  EXPECT_EQ(l->get_Commands()[0].Transform, (Matrix{-1, 0, 0, 1, 50, 0}));
  // The image transform maps the unit square onto the target: scale by 30 and 40, then move by
  // (10, 20).
  EXPECT_EQ(l->get_Commands()[1].Transform, (Matrix{30, 0, 0, 40, 10, 20}));
  EXPECT_EQ(l->get_Commands()[1].Scaling, BitmapScalingMode::HighQuality);
  EXPECT_EQ(l->get_Commands()[1].Geometry->get_Bounds(), (Rect{10, 20, 30, 40}));
  // The mirror transform does not count in the image's bounds: it maps x to 50 − x.
  EXPECT_EQ(l->Grenzen(), (Rect{10, 20, 30, 40}));
}

TEST(Zeichenliste, MirroringFollowsPushedTransformsWithNegativeDeterminants) {
  DrawingContext dc;
  // The sign of the accumulated determinant decides. It goes -1, then -1 × 4 = -4, then -4 × -1 =
  // 4, so two flips cancel each other, and every Pop brings back the state from before its push.
  dc.PushTransform({-1, 0, 0, 1, 0, 0});
  EXPECT_TRUE(dc.get_IstGespiegelt());
  dc.PushTransform({2, 0, 0, 2, 0, 0});
  dc.PushTransform({1, 0, 0, -1, 0, 0});
  EXPECT_FALSE(dc.get_IstGespiegelt());
  dc.Pop();
  EXPECT_TRUE(dc.get_IstGespiegelt());
  dc.Pop();
  dc.Pop();
  EXPECT_FALSE(dc.get_IstGespiegelt());
  dc.Close();
}

TEST(Zeichenliste, AnimatedBitmapsAskTheChooserStillOnesDoNot) {
  const BitmapPtr a = BitmapSource::Create(1, 1, std::vector<std::uint32_t>(1, 1), 96, 96);
  const BitmapPtr b = BitmapSource::Create(1, 1, std::vector<std::uint32_t>(1, 2), 96, 96);
  const Zeitspanne d = Zeitspanne::AusMillisekunden(50);
  const BitmapPtr folge = BitmapSource::CreateAnimated(MacheListe<BitmapFrame>({{a, d}, {b, d}}), 0);
  const BitmapPtr einzeln = BitmapSource::CreateAnimated(MacheListe<BitmapFrame>({{a, d}}), 0);
  // The context keeps only a plain pointer to the chooser. wahl is declared before dc and so
  // outlives it.
  Wahl wahl(b);
  DrawingContext dc;
  EXPECT_EQ(dc.Jetzt(folge), folge);  // no chooser
  dc.set_Bildfolgenwahl(&wahl);
  dc.DrawImage(folge, {0, 0, 1, 1}, BitmapScalingMode::Unspecified);
  dc.DrawImage(einzeln, {0, 0, 1, 1}, BitmapScalingMode::Unspecified);
  const DrawingListPtr l = dc.Close();
  EXPECT_EQ(l->get_Commands()[0].Image, b);
  EXPECT_EQ(l->get_Commands()[1].Image, einzeln);
  // Two images were drawn but only the one with two frames asked. A sequence of a single frame has
  // nothing to choose and is recorded as it is.
  EXPECT_EQ(wahl.aufrufe, 1);
  EXPECT_EQ(dc.get_Bildfolgenwahl(), &wahl);  // left to whoever set it
}

TEST(Zeichenliste, ReferenceModeBracketsCopiedLists) {
  DrawingContext dc;
  dc.PushOpacity(0.5);
  dc.DrawRectangle(Rot, nullptr, {0, 0, 1, 1});
  dc.Pop();
  const DrawingListPtr drei = dc.Close();
  dc.set_Verweismodus(true);
  dc.DrawVerweis(drei);
  // An empty list leaves nothing behind, not even a pair of brackets, which is why five commands
  // come out and not seven.
  dc.DrawVerweis(DrawingList::Empty());
  const DrawingListPtr l = dc.Close();
  EXPECT_EQ(Arten(*l), (std::vector{VerweisAnfang, PushOpacity, DrawGeometry, Pop, VerweisEnde}));
  EXPECT_EQ(l->get_Commands()[0].Verweis, drei);
  // The commands between the brackets equal those of the source list, shifted by one because of
  // VerweisAnfang. The bracket also names the source itself.
  EXPECT_EQ(l->get_Commands()[2], drei->get_Commands()[1]);
  dc.set_Verweismodus(false);
  dc.DrawVerweis(drei);
  EXPECT_EQ(dc.Close()->get_Commands().size(), 3u);
}

TEST(Zeichenliste, StretchFactorAndBoxHelpers) {
  EXPECT_EQ(DrawingList::Streckungsverhaeltnis(Matrix::Identity), 1);
  EXPECT_NEAR(DrawingList::Streckungsverhaeltnis(Matrix::CreateScale(2, 0.5)), 2, 1e-12);
  EXPECT_EQ(DrawingList::Streckungsverhaeltnis({1, 0, 0, 0, 0, 0}), Inf);
  // The squares of 1e300 overflow to infinity. The result is then infinite, as for a transform
  // with determinant 0.
  EXPECT_EQ(DrawingList::Streckungsverhaeltnis({1e300, 0, 0, 1e300, 0, 0}), Inf);
  Rect box;
  EXPECT_FALSE(DrawingList::Lege({NaN, 0, 0, 1, 0, 0}, {0, 0, 1, 1}, box));
  // A quarter turn maps (x, y) to (-y, x), so the 2 × 1 box covers x from -1 to 0 and y from 0 to
  // 2. The NaN transform before it is refused with false, so box may be used only after true.
  ASSERT_TRUE(DrawingList::Lege({0, 1, -1, 0, 0, 0}, {0, 0, 2, 1}, box));
  EXPECT_EQ(box, (Rect{-1, 0, 1, 2}));
  // Vereinige lets a box of size zero count as a point. Leaving out empty boxes is up to the walk
  // that calls it.
  EXPECT_EQ(DrawingList::Vereinige({0, 0, 0, 0}, {5, 5, 1, 1}), (Rect{0, 0, 6, 6}));
  EXPECT_EQ(DrawingList::Weite({0, 0, 1, 1}, 2), (Rect{-2, -2, 5, 5}));
  EXPECT_EQ(DrawingList::Unbegrenzt, (Rect{-1e15, -1e15, 2e15, 2e15}));
}

TEST(Zeichenliste, CommandsCompareFieldByFieldAndPrintTypeNames) {
  DrawingCommand a;
  a.Kind = DrawGeometry;
  a.Geometry = PathGeometry::Rectangle({0, 0, 1, 1});
  a.Brush = Rot;
  DrawingCommand b = a;
  EXPECT_EQ(a, b);
  // Verweis does not appear in the printed text, so two commands can print alike and still be
  // unequal.
  b.Verweis = DrawingList::Empty();
  EXPECT_NE(a, b);  // not printed, but compared
  EXPECT_EQ(a.ToString(),
            "DrawingCommand { Kind = DrawGeometry, Geometry = PathGeometry, Brush = SolidColorBrush, Pen = , "
            "Transform = Matrix { M11 = 1, M12 = 0, M21 = 0, M22 = 1, OffsetX = 0, OffsetY = 0, IsIdentity = True, "
            "Determinant = 1 }, Opacity = 1, GlyphRun = , Image = , Scaling = Unspecified, Blend = Normal, Mask =  }");
  EXPECT_EQ(static_cast<int>(VerweisAnfang), 200);
  EXPECT_EQ(static_cast<int>(VerweisEnde), 201);
}

}  // namespace
}  // namespace ostrel::graphics
