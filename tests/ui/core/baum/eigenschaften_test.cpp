// Properties on random input: dirty regions against pixman's exact region, and hit
// testing, extents and the recorded commands against plain recursive references.

#include <gtest/gtest.h>
#include <pixman.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cmath>
#include <vector>

#include "tests/ui/core/baum/elemente.h"
#include "ui/core/schmutzbereiche.h"

namespace ostrel::ui::test {
namespace {

using graphics::DrawingCommand;

// Holds three rules against arbitrary reports: at most eight areas are kept, no two kept areas are
// still worth merging, and no reported pixel is lost.
RC_GTEST_PROP(Eigenschaften, SchmutzbereicheDeckenAllesMitHoechstensAcht, ()) {
  // The upper bounds are exclusive, so widths and heights run from -5 to 79 and include empty and
  // negative rectangles.
  const auto berichte = *rc::gen::container<std::vector<std::array<int, 4>>>(
      rc::gen::apply([](int x, int y, int w, int h) { return std::array<int, 4>{x, y, w, h}; },
                     rc::gen::inRange(-50, 300), rc::gen::inRange(-50, 300), rc::gen::inRange(-5, 80),
                     rc::gen::inRange(-5, 80)));
  Schmutzbereiche s(Schmutzbereiche::FuerWurzeln);
  pixman_region32_t alle, behalten;
  pixman_region32_init(&alle);
  pixman_region32_init(&behalten);
  for (const auto& b : berichte) {
    s.Melde(b[0], b[1], b[2], b[3]);
    // Melde gets every report, but the reference takes only those with an area. pixman expects
    // unsigned sizes, so a width of -5 would turn into a huge one.
    if (b[2] > 0 && b[3] > 0) pixman_region32_union_rect(&alle, &alle, b[0], b[1], b[2], b[3]);
  }
  RC_ASSERT(s.get_Anzahl() <= 8);
  const auto kept = s.get_Bereiche();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // Checks each pair in both orders, so the result does not depend on Lohnt being symmetric.
    for (std::size_t j = 0; j < kept.size(); ++j) RC_ASSERT(i == j || !Schmutzbereiche::Lohnt(kept[i], kept[j]));
    // Unions of integer rectangles stay integer.
    pixman_region32_union_rect(&behalten, &behalten, static_cast<int>(kept[i].X), static_cast<int>(kept[i].Y),
                               static_cast<unsigned>(kept[i].Width), static_cast<unsigned>(kept[i].Height));
  }
  pixman_region32_t rest;
  pixman_region32_init(&rest);
  // Only the missing part counts. Kept areas may cover more than was reported: 0 to 10 and 20 to
  // 30 merged into 0 to 30 leaves nothing over here.
  pixman_region32_subtract(&rest, &alle, &behalten);
  // The answer is stored first and asserted last, because a failing RC_ASSERT throws and would
  // skip the release of the three regions.
  const bool leer = !pixman_region32_not_empty(&rest);
  pixman_region32_fini(&rest);
  pixman_region32_fini(&alle);
  pixman_region32_fini(&behalten);
  RC_ASSERT(leer);
}

// ----- random trees -----------------------------------------------------------------

struct Knotenplan {
  int eltern;  // index of an earlier node
  int x, y, w, h;
  int transform;  // 0 none, 1 translation, 2 scale 2, 3 scale 0, 4 mirror-x
  bool rtl, sichtbar, trefferbar, randClip, zeichnet;
  int deckung;  // 0: 0, 1: 0.5, else 1
};

// Plain integers are drawn and then turned into flags, so that hidden and untouchable nodes stay
// the exception: one value in five for each. For the opacity, one value in six gives 0 and one
// gives 0.5.
rc::Gen<Knotenplan> PlanGen() {
  return rc::gen::apply(
      [](int e, int x, int y, int w, int h, int t, bool rtl, int sicht, int treff, bool clip, bool zeichnet, int d) {
        return Knotenplan{e, x, y, w, h, t, rtl, sicht != 0, treff != 0, clip, zeichnet, d};
      },
      rc::gen::inRange(0, 1000), rc::gen::inRange(-20, 60), rc::gen::inRange(-20, 60), rc::gen::inRange(0, 60),
      rc::gen::inRange(0, 60), rc::gen::inRange(0, 5), rc::gen::arbitrary<bool>(), rc::gen::inRange(0, 5),
      rc::gen::inRange(0, 5), rc::gen::arbitrary<bool>(), rc::gen::arbitrary<bool>(), rc::gen::inRange(0, 6));
}

// Returns the owners in plan order with the root at index 0. A parent is always an earlier node,
// so the result is a single tree without cycles.
std::vector<std::shared_ptr<Element>> Baue(const std::vector<Knotenplan>& plan) {
  std::vector<std::shared_ptr<Element>> k;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const auto& p = plan[i];
    auto e = Neu();
    e->SetzeLage(p.x, p.y, p.w, p.h);
    // Indexed by the plan's transform number. The scale with factor 0 cannot be inverted, and the
    // last matrix maps x to 10 - x.
    static const Matrix transforme[] = {Matrix::Identity, Matrix::CreateTranslation(3, -4), Matrix::CreateScale(2, 2),
                                        Matrix::CreateScale(0, 1), Matrix{-1, 0, 0, 1, 10, 0}};
    e->SetValue(Visual::RenderTransformProperty, transforme[p.transform]);
    e->SetValue(FrameworkElement::FlowDirectionProperty, p.rtl ? FlowDirection::RightToLeft : FlowDirection::LeftToRight);
    if (!p.sichtbar) e->SetValue(Visual::VisibilityProperty, Visibility::Hidden);
    e->SetValue(Visual::IsHitTestVisibleProperty, p.trefferbar);
    e->SetValue(Visual::ClipToBoundsProperty, p.randClip);
    e->SetValue(Visual::OpacityProperty, p.deckung == 0 ? 0.0 : p.deckung == 1 ? 0.5 : 1.0);
    if (p.zeichnet) {
      const double w = p.w, h = p.h;
      // The rectangle deliberately leaves the box: for w = 20 and h = 30 it spans x from -5 to 25
      // and y from -5 to 10. The sizes are captured by value because the function outlives this
      // pass of the loop.
      e->zeichne = [w, h](DrawingContext& k) { k.DrawRectangle(Farbe(1, 2, 3), nullptr, {-5, -5, w + 10, h / 2}); };
    }
    // The modulo brings the drawn number into the range of existing nodes: 7 at node 3 gives
    // parent 1. The root is skipped, which also avoids a division by zero.
    if (i > 0) k[static_cast<std::size_t>(p.eltern % static_cast<int>(i))]->AddVisualChild(e.get());
    k.push_back(std::move(e));
  }
  return k;
}

// Opacity plays no part, so a fully transparent visual can still be hit.
bool SichtbarFuerTreffer(Visual& v) {
  return v.GetValue(Visual::VisibilityProperty) == Visibility::Visible && v.GetValue(Visual::IsHitTestVisibleProperty);
}

// Takes the point in the parent's coordinates and carries it down through the inverse transforms.
// A visual whose transform cannot be inverted is skipped together with its subtree.
Visual* TrefferReferenz(Visual& v, double x, double y) {
  if (!SichtbarFuerTreffer(v)) return nullptr;
  Matrix inv;
  if (!v.get_LokalZuEltern().TryInvert(inv)) return nullptr;
  const auto p = inv.Transform(x, y);
  // The point is already local here, so the clip is the box at the origin. Outside it the children
  // are cut off too.
  if (v.GetValue(Visual::ClipToBoundsProperty) && !Rect{0, 0, v.get_Lage().Width, v.get_Lage().Height}.Contains(p.X, p.Y))
    return nullptr;
  // Later children are drawn over earlier ones, so they are asked first; the visual's own drawing
  // lies below its children and comes last.
  for (int i = v.get_Kinderzahl() - 1; i >= 0; --i)
    if (Visual* t = TrefferReferenz(*v.GetVisualChild(i), p.X, p.Y)) return t;
  return v.HitTestCore(p.X, p.Y) ? &v : nullptr;
}

// Computes both extents in the visual's own coordinates. ClipToBounds and opacity are not
// considered, and the visual itself is not checked for visibility, only its children are.
void AusdehnungReferenz(Visual& v, Rect& layout, Rect& gezeichnet) {
  layout = v.get_Zeichenbereich();
  gezeichnet = layout;
  // Relies on an earlier drawing pass: asking with the mirroring used last returns the existing
  // list.
  auto liste = v.EigeneZeichnung(v.get_ZuletztGespiegelt());  // already recorded: returns the list
  gezeichnet = Visual::VereinigeGrenzen(gezeichnet, liste->Grenzen());
  for (int i = 0; i < v.get_Kinderzahl(); ++i) {
    Visual& k = *v.GetVisualChild(i);
    if (k.GetValue(Visual::VisibilityProperty) != Visibility::Visible) continue;
    Rect l, g;
    AusdehnungReferenz(k, l, g);
    // The child's result is in its own coordinates and has to be brought into this visual's before
    // the union.
    layout = layout.Union(Visual::Transformiere(k.get_LokalZuEltern(), l));
    gezeichnet = Visual::VereinigeGrenzen(gezeichnet, Visual::Transformiere(k.get_LokalZuEltern(), g));
  }
}

// Writes the expected commands depth first: transform, opacity and clip where needed, then the own
// drawing, the children, and one pop per push. Opacity 0 drops the whole subtree.
void BefehleReferenz(Visual& v, bool gespiegelt, std::vector<DrawingCommand>& aus) {
  if (v.GetValue(Visual::VisibilityProperty) != Visibility::Visible || v.GetValue(Visual::OpacityProperty) <= 0) return;
  const Matrix m = v.get_LokalZuEltern();
  // gespiegelt is the state of the parent on screen. Two mirrorings cancel: a mirrored visual
  // under a mirrored parent gives false.
  const bool eigen = gespiegelt != v.get_Gespiegelt();
  int pushes = 0;
  // The returned reference points into aus and holds only until the next command is added, so
  // callers fill in their field at once.
  auto neu = [&](graphics::DrawingCommandKind art) -> DrawingCommand& {
    aus.emplace_back();
    aus.back().Kind = art;
    return aus.back();
  };
  if (!m.get_IsIdentity()) {
    neu(graphics::DrawingCommandKind::PushTransform).Transform = m;
    ++pushes;
  }
  if (v.GetValue(Visual::OpacityProperty) < 1) {
    neu(graphics::DrawingCommandKind::PushOpacity).Opacity = v.GetValue(Visual::OpacityProperty);
    ++pushes;
  }
  if (v.GetValue(Visual::ClipToBoundsProperty)) {
    neu(graphics::DrawingCommandKind::PushClip);
    ++pushes;
  }
  for (const auto& b : v.EigeneZeichnung(eigen)->get_Commands()) aus.push_back(b);
  for (int i = 0; i < v.get_Kinderzahl(); ++i) BefehleReferenz(*v.GetVisualChild(i), eigen, aus);
  for (int i = 0; i < pushes; ++i) neu(graphics::DrawingCommandKind::Pop);
}

RC_GTEST_PROP(Eigenschaften, ZufaelligeBaeumeWieDieRekursiveReferenz, ()) {
  // The filter leaves trees of 1 to 40 nodes, since the test needs a root at index 0.
  const auto plan = *rc::gen::suchThat(rc::gen::container<std::vector<Knotenplan>>(PlanGen()),
                                       [](const auto& p) { return !p.empty() && p.size() <= 40; });
  auto k = Baue(plan);
  Visual& wurzel = *k[0];

  DrawingContext kontext;
  kontext.Open(DrawingList::CreateReusable());
  // Drawing comes before the extents, because the reference for those reads the lists recorded
  // here.
  wurzel.Zeichne(&kontext);
  const auto liste = kontext.Close();
  std::vector<DrawingCommand> erwartet;
  BefehleReferenz(wurzel, false, erwartet);
  const auto befehle = liste->get_Commands();
  // Equal lengths are established first, as the loop uses one index for both lists.
  RC_ASSERT(befehle.size() == erwartet.size());
  for (std::size_t i = 0; i < befehle.size(); ++i) {
    RC_ASSERT(befehle[i].Kind == erwartet[i].Kind);
    RC_ASSERT(befehle[i].Transform == erwartet[i].Transform);
    // The reference leaves the geometry of its clip commands unset, so for those only kind and
    // transform are compared.
    if (befehle[i].Kind != graphics::DrawingCommandKind::PushClip) RC_ASSERT(befehle[i].Geometry == erwartet[i].Geometry);
  }

  Rect layout, gezeichnet;
  AusdehnungReferenz(wurzel, layout, gezeichnet);
  const auto a = wurzel.Ausdehnungen();
  RC_ASSERT(a.Layout == layout);
  RC_ASSERT(a.Gezeichnet == gezeichnet);
  RC_ASSERT(wurzel.Ausdehnungen().Layout == layout);  // now from the cache

  for (int i = 0; i < 40; ++i) {
    // The points run from -39.5 to 159.5. The added half keeps them off the integer edges of
    // untransformed boxes, where the result would hang on which side counts as inside.
    const double x = *rc::gen::inRange(-40, 160) + 0.5, y = *rc::gen::inRange(-40, 160) + 0.5;
    RC_ASSERT(wurzel.HitTest(x, y).get() == TrefferReferenz(wurzel, x, y));
  }
}

}  // namespace
}  // namespace ostrel::ui::test
