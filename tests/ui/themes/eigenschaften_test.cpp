// Random inputs: sequences of colour pairs and heights into the shading cache return the
// same brush exactly when a model 4-slot round-robin cache holds the entry; glyphs of
// random size and form record an outline whose bounds are the grid points scaled by the
// smaller side / 20 and centred.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <vector>

#include "graphics/zeichenkontext.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_rand.h"

namespace ostrel::ui {
namespace {

using graphics::Color;

RC_GTEST_PROP(FluentRandEigenschaft, VerlaufWieEinRingpuffer, ()) {
  const Color farben[] = {{255, 200, 200, 200}, {255, 20, 20, 20}, {128, 0, 95, 184}};
  const auto schritte = *rc::gen::container<std::vector<std::tuple<int, int, int>>>(
      rc::gen::tuple(rc::gen::inRange(0, 3), rc::gen::inRange(0, 3), rc::gen::inRange(1, 7)));
  FluentRand rand;
  struct Platz {
    std::tuple<int, int, int> eintrag;
    const graphics::Brush* pinsel;
  };
  std::array<std::optional<Platz>, 4> modell;
  std::size_t naechster = 0;
  std::vector<graphics::BrushPtr> gesehen;  // kept alive, so no address comes back
  for (const auto& s : schritte) {
    const auto [o, u, h] = s;
    const auto& p = rand.Verlauf(farben[o], farben[u], 10.0 * h);
    const auto treffer = std::find_if(modell.begin(), modell.end(), [&](const auto& m) { return m && m->eintrag == s; });
    if (treffer != modell.end()) {
      RC_ASSERT(p.get() == (*treffer)->pinsel);
    } else {
      for (const auto& alt : gesehen) RC_ASSERT(alt.get() != p.get());
      modell[naechster] = Platz{s, p.get()};
      naechster = (naechster + 1) % 4;
    }
    gesehen.push_back(p);
  }
}

RC_GTEST_PROP(FluentGlypheEigenschaft, UmrissSkaliertUndZentriert, ()) {
  const auto form = static_cast<GlyphenForm>(*rc::gen::inRange(1, 7));
  // Whole units: layout rounds sizes to device pixels.
  const double w = *rc::gen::inRange(1, 401), h = *rc::gen::inRange(1, 401);
  const std::vector<std::pair<double, double>> punkte[] = {
      {{5.5, 10.5}, {8.5, 13.5}, {14.5, 6.5}}, {{6, 10}, {14, 10}},
      {{10, 7.5}, {14, 12.5}, {6, 12.5}},      {{10, 12.5}, {6, 7.5}, {14, 7.5}},
      {{7.5, 10}, {12.5, 6}, {12.5, 14}},      {{12.5, 10}, {7.5, 14}, {7.5, 6}}};
  auto g = std::make_shared<FluentGlyphe>();
  g->Measure(w, h);
  g->Arrange(0, 0, w, h);
  g->SetValue(FluentGlyphe::FormProperty, form);
  g->SetValue(FluentGlyphe::FuellungProperty, Fluent::Pinsel(0xFF000000));
  graphics::DrawingContext dc;
  dc.Open(graphics::DrawingList::CreateReusable());
  g->OnRender(dc);
  const auto liste = dc.Close();
  RC_ASSERT(liste->get_Commands().size() == 1u);
  const auto grenzen = liste->get_Commands()[0].Geometry->get_Bounds();
  const double s = std::min(w, h) / 20, ox = (w - 20 * s) / 2, oy = (h - 20 * s) / 2;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (auto [x, y] : punkte[static_cast<std::size_t>(form) - 1]) {
    x0 = std::min(x0, ox + x * s);
    x1 = std::max(x1, ox + x * s);
    y0 = std::min(y0, oy + y * s);
    y1 = std::max(y1, oy + y * s);
  }
  RC_ASSERT(std::abs(grenzen.X - x0) < 1e-9);
  RC_ASSERT(std::abs(grenzen.Y - y0) < 1e-9);
  RC_ASSERT(std::abs(grenzen.X + grenzen.Width - x1) < 1e-9);
  RC_ASSERT(std::abs(grenzen.Y + grenzen.Height - y1) < 1e-9);
}

}  // namespace
}  // namespace ostrel::ui
