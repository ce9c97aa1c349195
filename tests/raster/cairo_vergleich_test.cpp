// Differential test against cairo's image surface (pixman underneath), whose ARGB32 word
// is ours: fills, strokes, opaque-stop gradients, images, clips, opacity groups and
// every blend mode, each drawn by both. Every pixel whose exact coverage is 0 or 1 by
// every shape of the scene must agree within ±2/255 per channel. Cairo samples edge
// coverage on a sub-pixel grid and draws round joins and caps as true arcs where we
// use chords within 0.1 pixel, so pixels on and next to an edge are left to the exact
// coverage test against shapely.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "raster/abflacher_intern.h"
#include "raster/rasterisierer.h"
#include "tests/raster/hilfe.h"

namespace ostrel::raster {
namespace {

using namespace test;

constexpr int Seite = 64;

// One picture described twice: befehle drives our rasteriser, the callback draws the same with
// cairo onto a sheet already painted white. Shapes, colours and order must be kept equal on both
// sides by hand, or the comparison measures the difference between the two descriptions.
struct Szene {
  std::string name;
  std::vector<DrawingCommand> befehle;
  // Every geometry whose edges make pixels not comparable, in device space, with the
  // pen when the shape is stroked.
  std::vector<std::pair<GeometryPtr, PenPtr>> raender;
  // Runs after Szenen has returned, so the lambdas stored here capture by copy; the copied shared
  // pointers keep the geometry alive.
  std::function<void(cairo_t*)> cairo;
};

// Replays the verbs while i walks the points: one for a move or line, two for a quadratic, three
// for a cubic, none for Close. Replaces whatever path the context held.
void Pfad(cairo_t* c, const PathGeometry& g) {
  cairo_new_path(c);
  const auto v = g.get_Verbs();
  const auto p = g.get_Points();
  std::size_t i = 0;
  for (PathVerb verb : v) {
    switch (verb) {
      case PathVerb::MoveTo: cairo_move_to(c, p[i].X, p[i].Y); i += 1; break;
      case PathVerb::LineTo: cairo_line_to(c, p[i].X, p[i].Y); i += 1; break;
      // Cairo has no quadratic curve, so it is raised to the identical cubic, whose controls lie
      // two thirds of the way from each end to q. From (0, 0) over (3, 3) to (6, 0) they are (2,
      // 2) and (4, 2).
      case PathVerb::QuadraticTo: {
        double x0, y0;
        // Asked of cairo and not read from p[i - 1], because after Close the current point is the
        // start of the closed figure.
        cairo_get_current_point(c, &x0, &y0);
        const Point q = p[i], e = p[i + 1];
        cairo_curve_to(c, x0 + 2.0 / 3 * (q.X - x0), y0 + 2.0 / 3 * (q.Y - y0), e.X + 2.0 / 3 * (q.X - e.X),
                       e.Y + 2.0 / 3 * (q.Y - e.Y), e.X, e.Y);
        i += 2;
        break;
      }
      case PathVerb::CubicTo: cairo_curve_to(c, p[i].X, p[i].Y, p[i + 1].X, p[i + 1].Y, p[i + 2].X, p[i + 2].Y); i += 3; break;
      case PathVerb::Close: cairo_close_path(c); break;
    }
  }
}

void Quelle(cairo_t* c, Color f) { cairo_set_source_rgba(c, f.R / 255.0, f.G / 255.0, f.B / 255.0, f.A / 255.0); }

void Fuellen(cairo_t* c, const GeometryPtr& g, Color f) {
  Pfad(c, *g);
  cairo_set_fill_rule(c, g->get_FillRule() == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  Quelle(c, f);
  cairo_fill(c);
}

// Takes the colour as an argument and ignores the brush in the pen, so that Rand can draw any pen
// in opaque white; callers must repeat the pen's colour. Widths and dashes are in cairo's user
// units, which equal pixels here because the callers set no transform.
void Ziehen(cairo_t* c, const GeometryPtr& g, const Pen& stift, Color f) {
  Pfad(c, *g);
  cairo_set_line_width(c, stift.get_Thickness());
  cairo_set_line_join(c, stift.get_LineJoin() == PenLineJoin::Miter   ? CAIRO_LINE_JOIN_MITER
                         : stift.get_LineJoin() == PenLineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                      : CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(c, stift.get_LineCap() == PenLineCap::Flat     ? CAIRO_LINE_CAP_BUTT
                        : stift.get_LineCap() == PenLineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                    : CAIRO_LINE_CAP_ROUND);
  cairo_set_miter_limit(c, stift.get_MiterLimit());
  std::vector<double> d;
  // Pen dashes count in line widths, cairo's in user units: {3, 2} with offset 0.5 at width 3
  // becomes 9, 6 and 1.5. An empty list passes count 0, which switches off dashes left from an
  // earlier call.
  for (double v : stift.get_DashArray()) d.push_back(v * stift.get_Thickness());
  cairo_set_dash(c, d.data(), static_cast<int>(d.size()), stift.get_DashOffset() * stift.get_Thickness());
  Quelle(c, f);
  cairo_stroke(c);
}

std::vector<Szene> Szenen() {
  std::vector<Szene> s;
  const Color rot{255, 220, 30, 40}, blau{160, 20, 60, 230}, gruen{255, 30, 170, 60};
  {
    const auto a = Kasten(5.25, 6.5, 40.75, 30.25);
    const auto b = PathGeometry::Ellipse(38, 38, 22, 17);
    // The five points cross into a pentagram whose centre is wound twice: EvenOdd leaves it empty,
    // Nonzero fills it.
    const auto stern = Polygon({{32, 2}, {44, 60}, {4, 22}, {60, 22}, {20, 60}}, FillRule::EvenOdd);
    const auto stern2 = Polygon({{32, 2}, {44, 60}, {4, 22}, {60, 22}, {20, 60}}, FillRule::Nonzero);
    Szene z{"fuellungen", {}, {}, {}};
    z.befehle = {Fuellung(Farbe(rot.A, rot.R, rot.G, rot.B), a), Fuellung(Farbe(blau.A, blau.R, blau.G, blau.B), b),
                 Fuellung(Farbe(gruen.A, gruen.R, gruen.G, gruen.B), stern)};
    z.raender = {{a, nullptr}, {b, nullptr}, {stern, nullptr}};
    z.cairo = [=](cairo_t* c) { Fuellen(c, a, rot); Fuellen(c, b, blau); Fuellen(c, stern, gruen); };
    s.push_back(z);
    Szene n{"nonzero", {Fuellung(Farbe(blau.A, blau.R, blau.G, blau.B), stern2)}, {{stern2, nullptr}},
            [=](cairo_t* c) { Fuellen(c, stern2, blau); }};
    s.push_back(n);
  }
  {
    const auto linie = PathBuilder().MoveTo(8, 50).LineTo(20, 10).LineTo(34, 48).LineTo(56, 12).Build(FillRule::Nonzero);
    const auto ring = PathGeometry::Ellipse(32, 32, 20, 14);
    const auto p1 = std::make_shared<const Pen>(Farbe(255, 20, 40, 120), 6, PenLineJoin::Miter, PenLineCap::Square);
    const auto p2 = std::make_shared<const Pen>(Farbe(200, 200, 40, 20), 3, PenLineJoin::Round, PenLineCap::Round, 10,
                                                std::vector<double>{3, 2}, 0.5);
    const auto p3 = std::make_shared<const Pen>(Farbe(255, 20, 140, 40), 5, PenLineJoin::Bevel, PenLineCap::Flat);
    const auto l2 = PathBuilder().MoveTo(6, 58).LineTo(30, 58).LineTo(30, 40).Build(FillRule::Nonzero);
    Szene z{"striche", {Fuellung(nullptr, linie, p1), Fuellung(nullptr, ring, p2), Fuellung(nullptr, l2, p3)},
            {{linie, p1}, {ring, p2}, {l2, p3}}, [=](cairo_t* c) {
              Ziehen(c, linie, *p1, {255, 20, 40, 120});
              Ziehen(c, ring, *p2, {200, 200, 40, 20});
              Ziehen(c, l2, *p3, {255, 20, 140, 40});
            }};
    s.push_back(z);
  }
  {
    const std::vector<GradientStop> stops = {{0, {255, 250, 30, 30}}, {0.5, {255, 240, 220, 20}}, {1, {255, 20, 60, 240}}};
    // Edges on whole pixels leave no pixel partly covered, so this scene lists no raender and the
    // whole sheet is compared.
    const auto ganz = Kasten(0, 0, 64, 32);
    Szene z{"verlaeufe",
            {Fuellung(std::make_shared<const LinearGradientBrush>(stops, Point{4, 4}, Point{60, 20}), ganz),
             Fuellung(std::make_shared<const RadialGradientBrush>(stops, Point{20, 48}, Point{20, 48}, 14, 14), Kasten(0, 32, 32, 64)),
             Fuellung(std::make_shared<const RadialGradientBrush>(stops, Point{48, 48}, Point{42, 44}, 15, 15, 0.2), Kasten(32, 32, 64, 64))},
            {},
            [=](cairo_t* c) {
              auto stoppe = [&](cairo_pattern_t* p) {
                for (const auto& st : stops)
                  cairo_pattern_add_color_stop_rgba(p, st.Offset, st.Color.R / 255.0, st.Color.G / 255.0,
                                                    st.Color.B / 255.0, 1);
                cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
                cairo_set_source(c, p);
                cairo_pattern_destroy(p);
              };
              stoppe(cairo_pattern_create_linear(4, 4, 60, 20));
              cairo_rectangle(c, 0, 0, 64, 32);
              cairo_fill(c);
              stoppe(cairo_pattern_create_radial(20, 48, 0, 20, 48, 14));
              cairo_rectangle(c, 0, 32, 32, 32);
              cairo_fill(c);
              // The start radius is 0.2 * 15 = 3 around the origin (42, 44). The start circle lies
              // wholly inside the outer one, as about 7.2 + 3 is less than 15, so the pair gives
              // each pixel a position.
              stoppe(cairo_pattern_create_radial(42, 44, 3, 48, 48, 15));
              cairo_rectangle(c, 32, 32, 32, 32);
              cairo_fill(c);
            }};
    s.push_back(z);
  }
  {
    std::vector<std::uint32_t> px(8 * 8);
    // Words are premultiplied: in 0x80402010 no colour byte exceeds alpha 0x80. For the opaque
    // ones i * 4 reaches at most 252 and 255 - i * 3 falls no lower than 66, so neither spills
    // into a neighbouring byte.
    for (int i = 0; i < 64; ++i)
      px[i] = (i % 5 == 0) ? 0x80402010u : 0xFF000000u | static_cast<std::uint32_t>(i * 4) << 16 | (255 - i * 3) << 8 | 90;
    const auto bild = BitmapSource::Create(8, 8, px, 96, 96);
    Szene z{"bilder",
            {Bild(bild, {3, 5, 8, 8}, BitmapScalingMode::NearestNeighbor),
             Bild(bild, {16, 4, 40, 40}, BitmapScalingMode::Linear),
             Bild(bild, {4, 48, 8, 8}, BitmapScalingMode::Linear)},
            {},
            [=](cairo_t* c) {
              cairo_surface_t* q = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
              // Direct access to the pixels must be framed by a flush before and mark_dirty after,
              // or cairo may go on with stale data.
              cairo_surface_flush(q);
              // The stride is in bytes and may exceed the row, so rows are copied singly; 8 pixels
              // are 32 bytes.
              const int stride = cairo_image_surface_get_stride(q);
              for (int y = 0; y < 8; ++y)
                std::memcpy(cairo_image_surface_get_data(q) + y * stride, px.data() + y * 8, 32);
              cairo_surface_mark_dirty(q);
              // The clip is set before translate and scale, in sheet coordinates; afterwards one
              // user unit is one image pixel, enlarged 5 times for w = 40. Save and restore keep
              // clip and scale away from the next picture.
              auto male = [&](double x, double y, double w, cairo_filter_t f) {
                cairo_save(c);
                cairo_rectangle(c, x, y, w, w);
                cairo_clip(c);
                cairo_translate(c, x, y);
                cairo_scale(c, w / 8, w / 8);
                cairo_set_source_surface(c, q, 0, 0);
                // The filter belongs to the pattern that cairo_set_source_surface has just made,
                // so it is set after that call. PAD repeats the border pixels, where the default
                // would blend them with transparency.
                cairo_pattern_set_filter(cairo_get_source(c), f);
                cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);
                cairo_paint(c);
                cairo_restore(c);
              };
              male(3, 5, 8, CAIRO_FILTER_NEAREST);
              male(16, 4, 40, CAIRO_FILTER_BILINEAR);
              male(4, 48, 8, CAIRO_FILTER_BILINEAR);
              cairo_surface_destroy(q);
            }};
    z.raender = {{Kasten(16, 4, 56, 44), nullptr}};
    s.push_back(z);
  }
  {
    const auto kreis = PathGeometry::Ellipse(32, 32, 26, 26);
    const Matrix dreh{0.8, 0.6, -0.6, 0.8, 30, 2};
    const auto quadrat = Kasten(0, 0, 30, 30);
    std::vector<Point> ecken;
    // raender wants device space, so the corners are moved here: (30, 0) becomes x = 0.8 * 30 + 30
    // = 54 and y = 0.6 * 30 + 2 = 20.
    for (auto p : {Point{0, 0}, Point{30, 0}, Point{30, 30}, Point{0, 30}}) ecken.push_back(dreh.Transform(p.X, p.Y));
    const auto gedreht = Polygon({ecken[0], ecken[1], ecken[2], ecken[3]});
    // The fill is far larger than both clips, so only their edges show and only they are listed.
    // Each of the three pushes has its Pop.
    Szene z{"clips",
            {Clip(kreis), Verschiebe(dreh), Clip(quadrat), Fuellung(Farbe(255, 30, 90, 200), Kasten(-99, -99, 99, 99)),
             Pop(), Pop(), Pop()},
            {{kreis, nullptr}, {gedreht, nullptr}},
            [=](cairo_t* c) {
              Pfad(c, *kreis);
              cairo_clip(c);
              cairo_save(c);
              cairo_matrix_t m{dreh.M11, dreh.M12, dreh.M21, dreh.M22, dreh.OffsetX, dreh.OffsetY};
              cairo_transform(c, &m);
              Pfad(c, *quadrat);
              // The path is not part of the saved state: its points were transformed when added
              // and survive the restore. The clip has to come afterwards, since one set before
              // would be undone here.
              cairo_restore(c);
              cairo_clip(c);
              Quelle(c, {255, 30, 90, 200});
              cairo_paint(c);
            }};
    s.push_back(z);
  }
  {
    // The boxes overlap from 24 to 40. As a group, blue hides red there before the 0.5 is applied,
    // and the red channel over white becomes (20 + 255) / 2 = 137.5; each box at 0.5 by itself
    // would give about 124.
    const auto a = Kasten(6, 6, 40, 40), b = Kasten(24, 24, 58, 58);
    Szene z{"deckkraft",
            {Schiebe(DrawingCommandKind::PushOpacity, 0.5), Fuellung(Farbe(255, 200, 20, 20), a),
             Fuellung(Farbe(255, 20, 20, 200), b), Pop()},
            {},
            [=](cairo_t* c) {
              cairo_push_group(c);
              Fuellen(c, a, {255, 200, 20, 20});
              Fuellen(c, b, {255, 20, 20, 200});
              cairo_pop_group_to_source(c);
              cairo_paint_with_alpha(c, 0.5);
            }};
    s.push_back(z);
  }
  // ops[m] is paired with static_cast<BlendMode>(m), so the entries must keep the order of that
  // enum.
  const cairo_operator_t ops[16] = {CAIRO_OPERATOR_OVER,        CAIRO_OPERATOR_MULTIPLY,   CAIRO_OPERATOR_SCREEN,
                                    CAIRO_OPERATOR_OVERLAY,     CAIRO_OPERATOR_DARKEN,     CAIRO_OPERATOR_LIGHTEN,
                                    CAIRO_OPERATOR_COLOR_DODGE, CAIRO_OPERATOR_COLOR_BURN, CAIRO_OPERATOR_HARD_LIGHT,
                                    CAIRO_OPERATOR_SOFT_LIGHT,  CAIRO_OPERATOR_DIFFERENCE, CAIRO_OPERATOR_EXCLUSION,
                                    CAIRO_OPERATOR_HSL_HUE,     CAIRO_OPERATOR_HSL_SATURATION, CAIRO_OPERATOR_HSL_COLOR,
                                    CAIRO_OPERATOR_HSL_LUMINOSITY};
  // Solid bands as backdrop: the blend functions are judged apart from gradient
  // rounding, which steep modes such as ColorBurn would magnify beyond ±2.
  const Color baender[4] = {{255, 20, 120, 220}, {255, 161, 97, 40}, {255, 250, 210, 40}, {255, 90, 90, 90}};
  for (int m = 0; m < 16; ++m) {
    const auto oben = Kasten(8, 8, 56, 40), unten = Kasten(8, 24, 56, 56);
    Szene z{"mischmodus_" + std::string(NameVon(static_cast<BlendMode>(m))), {}, {}, {}};
    for (int b = 0; b < 4; ++b)
      z.befehle.push_back(Fuellung(Farbe(255, baender[b].R, baender[b].G, baender[b].B), Kasten(b * 16, 0, b * 16 + 16, 64)));
    z.befehle.push_back(Fuellung(Farbe(128, 255, 255, 255), Kasten(0, 44, 64, 64)));
    // The two shapes overlap from y 24 to 40 and are first composed with each other; the mode then
    // acts once, on the group as a whole.
    z.befehle.push_back(Schiebe(DrawingCommandKind::PushBlendMode, 1, static_cast<BlendMode>(m)));
    z.befehle.push_back(Fuellung(Farbe(255, 230, 40, 90), oben));
    z.befehle.push_back(Fuellung(Farbe(170, 40, 200, 120), unten));
    z.befehle.push_back(Pop());
    z.cairo = [=](cairo_t* c) {
      for (int b = 0; b < 4; ++b) Fuellen(c, Kasten(b * 16, 0, b * 16 + 16, 64), baender[b]);
      Fuellen(c, Kasten(0, 44, 64, 64), {128, 255, 255, 255});
      cairo_push_group(c);
      Fuellen(c, oben, {255, 230, 40, 90});
      Fuellen(c, unten, {170, 40, 200, 120});
      cairo_pop_group_to_source(c);
      // Set only after the group is popped: set before the push, it would be inherited by the
      // fills inside the group as well.
      cairo_set_operator(c, ops[m]);
      cairo_paint(c);
    };
    s.push_back(z);
  }
  return s;
}

// Pixels that any listed shape covers partly, in our drawing or in cairo's, and their
// neighbours. Both count: where stroke pieces overlap inside an edge pixel we add their
// areas (the rule applies to the mean winding) and may show full coverage where the
// exact coverage, and cairo's, is partial.
std::vector<bool> Rand(const Szene& z) {
  std::vector<bool> rand(Seite * Seite, false);
  Rasterisierer r;
  auto markiere = [&](std::uint32_t a, int x, int y) {
    // Only values strictly between the two count, so an edge that coincides with pixel borders
    // marks nothing.
    if (a == 0 || a == 255) return;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int u = x + dx, v = y + dy;
        if (u >= 0 && v >= 0 && u < Seite && v < Seite) rand[v * Seite + u] = true;
      }
  };
  // Each shape is drawn alone in opaque white, so the alpha is its coverage and no other shape
  // hides its edges.
  for (const auto& [g, stift] : z.raender) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Seite, Seite);
    cairo_t* c = cairo_create(s);
    if (stift)
      Ziehen(c, g, *stift, {255, 255, 255, 255});
    else
      Fuellen(c, g, {255, 255, 255, 255});
    cairo_destroy(c);
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < Seite; ++y)
      for (int x = 0; x < Seite; ++x) {
        // ARGB32 is a word in native byte order, so it is copied whole and alpha taken by
        // shifting; memcpy avoids reading the byte buffer through a wider pointer.
        std::uint32_t w;
        std::memcpy(&w, cairo_image_surface_get_data(s) + y * stride + x * 4, 4);
        markiere(w >> 24, x, y);
      }
    cairo_surface_destroy(s);
    PixelFlaeche f(Seite, Seite);
    // Same outline in opaque white: with a pen of alpha 200 the fully covered inside would show
    // 200, count as partial and be left out of the comparison.
    PenPtr weiss = stift ? std::make_shared<const Pen>(Farbe(255, 255, 255, 255), stift->get_Thickness(),
                                                       stift->get_LineJoin(), stift->get_LineCap(),
                                                       stift->get_MiterLimit(), stift->get_DashArray(),
                                                       stift->get_DashOffset())
                         : nullptr;
    r.Zeichne(*Liste({Fuellung(stift ? nullptr : Farbe(255, 255, 255, 255), g, weiss)}), f, f.get_Gesamt(), 1);
    for (int y = 0; y < Seite; ++y)
      for (int x = 0; x < Seite; ++x) markiere(f.get_Pixel()[y * Seite + x] >> 24, x, y);
  }
  return rand;
}

TEST(CairoVergleich, InnenGleichBisAufZwei) {
  for (const Szene& z : Szenen()) {
    PixelFlaeche unser(Seite, Seite);
    Fuelle(unser, 0xFFFFFFFF);
    Rasterisierer r;
    r.Zeichne(*Liste(z.befehle), unser, unser.get_Gesamt(), 1);

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Seite, Seite);
    cairo_t* c = cairo_create(s);
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_paint(c);
    z.cairo(c);
    // s keeps the surface alive after the context is gone; the flush completes pending drawing
    // before its memory is read.
    cairo_destroy(c);
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<std::uint32_t> ihr(Seite * Seite);
    for (int y = 0; y < Seite; ++y)
      std::memcpy(ihr.data() + y * Seite, cairo_image_surface_get_data(s) + y * stride, Seite * 4);
    cairo_surface_destroy(s);

    const auto rand = Rand(z);
    int verglichen = 0, abweichend = 0;
    for (int i = 0; i < Seite * Seite; ++i) {
      if (rand[i]) continue;
      ++verglichen;
      const std::uint32_t a = unser.get_Pixel()[i], b = ihr[i];
      int d = 0;
      // The shift binds tighter than the mask, and the cast to int comes before the subtraction,
      // which would wrap in unsigned. d ends as the largest difference of the four bytes.
      for (int k = 0; k < 32; k += 8) d = std::max(d, std::abs(int(a >> k & 255) - int(b >> k & 255)));
      // The increment runs only when d > 2, so all deviations are counted while no more than the
      // first three per scene are printed.
      if (d > 2 && ++abweichend <= 3)
        ADD_FAILURE() << z.name << " Pixel " << i % Seite << "," << i / Seite << std::hex << " unser " << a
                      << " cairo " << b;
    }
    EXPECT_EQ(abweichend, 0) << z.name;
    // More than 1365 of the 4096 pixels must be left, or a scene whose edges mask nearly
    // everything would pass without testing anything.
    EXPECT_GT(verglichen, Seite * Seite / 3) << z.name;
    Png("cairo_" + z.name + "_unser", unser);
    PixelFlaeche bild(Seite, Seite);
    std::copy(ihr.begin(), ihr.end(), bild.get_Pixel().begin());
    Png("cairo_" + z.name + "_cairo", bild);
  }
}

// A closed convex stroke is one ring, filled as cairo fills its stroke, so edge pixels
// too must agree: within one level, given the same polygon (cairo cuts curves where
// ours are not cut). Cairo samples each pixel in fifteen rows, so where an edge runs
// nearly level it may be up to half a row's worth apart (8 levels); there a case allows
// more, and fewer than 1 % of the sheet may be more than one level apart.
TEST(CairoVergleich, RaenderBisAufEineStufe) {
  struct Fall {
    const char* name;
    GeometryPtr g;
    double breite;
    PenLineJoin verbindung;
    int hoechstens;
  };
  // The last number is the largest difference allowed, in levels of 255. The square has only
  // axis-parallel edges; its 2 wide stroke around 10.5 runs from 9.5 to 11.5, and it gets the
  // tightest limit, 1.
  const Fall faelle[] = {
      {"halbe Pixel, 1 breit", PathGeometry::RoundedRectangle({8.5, 8.5, 40, 24}, 6, 6), 1, PenLineJoin::Miter, 2},
      {"ganze Pixel, 2 breit, rund", PathGeometry::RoundedRectangle({6, 6, 50, 22}, 8, 8), 2, PenLineJoin::Round, 2},
      {"3 breit, Fase", PathGeometry::RoundedRectangle({7.5, 9.5, 47, 40}, 5, 9), 3, PenLineJoin::Bevel, 2},
      {"Ellipse, 1.5 breit", PathGeometry::Ellipse(32.2, 31.7, 22.4, 15.3), 1.5, PenLineJoin::Miter, 4},
      {"Quadrat gegen den Uhrzeiger", Polygon({{10.5, 10.5}, {10.5, 50.5}, {50.5, 50.5}, {50.5, 10.5}}), 2,
       PenLineJoin::Miter, 1},
      {"Viertelpixel, 2.5 breit, rund", PathGeometry::RoundedRectangle({5.25, 6.75, 50.5, 21.5}, 8, 8), 2.5,
       PenLineJoin::Round, 8},
  };
  const Color fuellung{255, 120, 200, 90}, rand{255, 20, 30, 160};
  for (const Fall& fall : faelle) {
    Konturen k;
    ASSERT_TRUE(Abflacher::Flache(*fall.g, Matrix{}, k));
    PathBuilder b;
    for (std::int32_t i = 0; i < k.get_Punktzahl(); ++i)
      if (i == 0)
        b.MoveTo(k.X()[i], k.Y()[i]);
      else
        b.LineTo(k.X()[i], k.Y()[i]);
    b.Close();
    const GeometryPtr g = b.Build(FillRule::Nonzero);
    const auto stift = std::make_shared<const Pen>(Farbe(rand.A, rand.R, rand.G, rand.B), fall.breite, fall.verbindung);
    PixelFlaeche unser(Seite, Seite);
    Fuelle(unser, 0xFFFFFFFF);
    Rasterisierer r;
    // One command with brush and pen fills first and strokes on top, so cairo is given the fill
    // before the stroke.
    r.Zeichne(*Liste({Fuellung(Farbe(fuellung.A, fuellung.R, fuellung.G, fuellung.B), g, stift)}), unser,
              unser.get_Gesamt(), 1);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Seite, Seite);
    cairo_t* c = cairo_create(s);
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_paint(c);
    Fuellen(c, g, fuellung);
    Ziehen(c, g, *stift, rand);
    cairo_destroy(c);
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    PixelFlaeche ihr(Seite, Seite);
    for (int y = 0; y < Seite; ++y)
      std::memcpy(ihr.get_Pixel().data() + y * Seite, cairo_image_surface_get_data(s) + y * stride, Seite * 4);
    cairo_surface_destroy(s);
    int hoechstens = 0, mehrAlsEins = 0;
    for (int i = 0; i < Seite * Seite; ++i) {
      const std::uint32_t a = unser.get_Pixel()[i], w = ihr.get_Pixel()[i];
      int d = 0;
      for (int sh = 0; sh < 32; sh += 8) d = std::max(d, std::abs(int(a >> sh & 255) - int(w >> sh & 255)));
      if (d > hoechstens) hoechstens = d;
      if (d > 1) ++mehrAlsEins;
      // hoechstens already includes d here, so a pixel is printed only when it reaches a new or
      // equal maximum: for differences 3, 5, 4 with limit 2 the 4 is left out, though it still
      // counts in mehrAlsEins.
      if (d > fall.hoechstens && d == hoechstens)
        ADD_FAILURE() << fall.name << " Pixel " << i % Seite << "," << i / Seite << std::hex << " unser " << a
                      << " cairo " << w;
    }
    EXPECT_LE(hoechstens, fall.hoechstens) << fall.name;
    // The case that allows 8 levels is exempt from the share. For the others the integer division
    // gives 40, so at most 39 pixels may differ by more than one level.
    if (fall.hoechstens < 8) {
      EXPECT_LT(mehrAlsEins, Seite * Seite / 100) << fall.name;
    }
    std::string datei = std::string("rand_") + fall.name;
    // "3 breit, Fase" becomes rand_3_breit__Fase. The cast is needed because isalnum is undefined
    // for negative char values.
    for (char& z : datei)
      if (!std::isalnum(static_cast<unsigned char>(z))) z = '_';
    Png(datei + "_unser", unser);
    Png(datei + "_cairo", ihr);
  }
}

}  // namespace
}  // namespace ostrel::raster
