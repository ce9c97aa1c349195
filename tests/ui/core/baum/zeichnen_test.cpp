// The drawing pass, extents, dirty regions and hit testing.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "base/fehler.h"
#include "tests/ui/core/baum/elemente.h"
#include "tests/ui/core/baum/flaechen.h"
#include "tests/ui/core/hilfen.h"
#include "ui/core/schmutzbereiche.h"

namespace ostrel::ui::test {
namespace {

using graphics::DrawingCommandKind;

// The drawing starts at 0,0 in the box's own space, so where it appears depends only on the place
// given by SetzeLage and the transforms above it. The lambda copies the brush and the size, so it
// does not depend on the arguments staying alive.
std::shared_ptr<Element> Kasten(double x, double y, double w, double h, graphics::BrushPtr farbe) {
  auto e = Neu();
  e->SetzeLage(x, y, w, h);
  e->zeichne = [farbe, w, h](DrawingContext& k) { k.DrawRectangle(farbe, nullptr, {0, 0, w, h}); };
  return e;
}

// Reduces a list to the order of its commands. Tests compare that order and the nesting of pushes
// and pops without having to spell out geometries or matrices.
std::vector<DrawingCommandKind> Arten(const DrawingList& l) {
  std::vector<DrawingCommandKind> a;
  for (const auto& b : l.get_Commands()) a.push_back(b.Kind);
  return a;
}

// Each call records into a fresh context and list. Whatever a second call does without raising the
// gezeichnet counter must therefore come from drawings the visuals kept themselves.
graphics::DrawingListPtr Zeichnung(Visual& v) {
  DrawingContext k;
  k.Open(DrawingList::CreateReusable());
  v.Zeichne(&k);
  return k.Close();
}

TEST(Zeichnen, ReihenfolgeTransformeUndWiederverwendung) {
  auto wurzel = Kasten(0, 0, 200, 100, Farbe(230, 230, 230));
  auto links = Kasten(10, 10, 80, 80, Farbe(200, 40, 40));
  auto rechts = Kasten(110, 10, 80, 80, Farbe(40, 40, 200));
  auto oben = Kasten(20, 20, 40, 40, Farbe(40, 160, 40));
  wurzel->AddVisualChild(links.get());
  wurzel->AddVisualChild(rechts.get());
  rechts->AddVisualChild(oben.get());
  rechts->SetValue(Visual::OpacityProperty, 0.5);
  auto liste = Zeichnung(*wurzel);
  // The root lies at 0,0 and pushes no transform, while each offset child pushes one. rechts
  // pushes its transform first and its opacity inside that, and its child oben is drawn within
  // both. Hence the three pops at the end: oben's transform, then rechts' opacity, then rechts'
  // transform.
  EXPECT_EQ(Arten(*liste), (std::vector<DrawingCommandKind>{
                               DrawingCommandKind::DrawGeometry,                                     // wurzel
                               DrawingCommandKind::PushTransform, DrawingCommandKind::DrawGeometry,  // links
                               DrawingCommandKind::Pop, DrawingCommandKind::PushTransform,           // rechts
                               DrawingCommandKind::PushOpacity, DrawingCommandKind::DrawGeometry,
                               DrawingCommandKind::PushTransform, DrawingCommandKind::DrawGeometry,  // oben
                               DrawingCommandKind::Pop, DrawingCommandKind::Pop, DrawingCommandKind::Pop}));
  Leinwand l(200, 100);
  l.Male(*liste);
  EXPECT_TRUE(l.Schreibe("baum_zeichnen.png"));
  // Drawn again: nothing is recorded again until a visual is invalidated.
  Zeichnung(*wurzel);
  EXPECT_EQ(links->gezeichnet, 1);
  // Only the invalidated visual records again: links goes from 1 to 2, while its sibling rechts
  // stays at 1 although it is part of the same pass.
  links->InvalidateVisual();
  Zeichnung(*wurzel);
  EXPECT_EQ(links->gezeichnet, 2);
  EXPECT_EQ(rechts->gezeichnet, 1);
  // Hidden or transparent: nothing drawn, nothing pushed.
  for (auto setze : {+[](Element& e) { e.SetValue(Visual::OpacityProperty, 0.0); },
                     +[](Element& e) { e.SetValue(Visual::VisibilityProperty, Visibility::Hidden); }}) {
    auto w = Kasten(0, 0, 10, 10, Farbe(1, 2, 3));
    auto k = Kasten(1, 1, 5, 5, Farbe(1, 2, 3));
    w->AddVisualChild(k.get());
    setze(*k);
    // w itself lies at 0,0 and yields one DrawGeometry. A push and pop pair around the suppressed
    // child would lengthen the list, so a single entry proves both that nothing was drawn and that
    // nothing was pushed.
    EXPECT_EQ(Arten(*Zeichnung(*w)), (std::vector<DrawingCommandKind>{DrawingCommandKind::DrawGeometry}));
  }
}

TEST(Zeichnen, GespiegeltGezeichnet) {
  auto wurzel = Kasten(0, 0, 200, 60, Farbe(230, 230, 230));
  wurzel->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  auto kind = Kasten(10, 10, 50, 40, Farbe(200, 40, 40));
  wurzel->AddVisualChild(kind.get());
  Leinwand l(200, 60);
  // The root is mirrored against the screen: the host maps it back; here the list is
  // painted as it is, so the child appears at the right.
  l.Male(*Zeichnung(*wurzel));
  EXPECT_TRUE(l.Schreibe("baum_gespiegelt.png"));
  EXPECT_TRUE(wurzel->get_ZuletztGespiegelt());
  EXPECT_FALSE(kind->get_ZuletztGespiegelt());  // inherits the direction: not mirrored against its parent
  // The child's matrix stands on the left and applies first: local (5, 5) moves by the offset 10
  // to (15, 15). The root's mirror over its width of 200 then maps x to 200 - 15 = 185.
  const auto p = (kind->get_LokalZuEltern() * wurzel->get_LokalZuEltern()).Transform(5, 5);
  EXPECT_DOUBLE_EQ(p.X, 200 - 15);
}

// A visual asked for its own drawing while it is recording must not start recording again, which
// would recurse without end. It hands out the last finished drawing instead, or the shared empty
// list if there is none yet.
TEST(Zeichnen, EigeneZeichnungWaehrendOnRender) {
  auto e = Neu();
  e->SetzeLage(0, 0, 10, 10);
  std::shared_ptr<const DrawingList> innen;
  e->zeichne = [&](DrawingContext& k) {
    innen = e->EigeneZeichnung(false);
    k.DrawRectangle(Farbe(1, 1, 1), nullptr, {0, 0, 10, 10});
  };
  auto erste = e->EigeneZeichnung(false);
  EXPECT_EQ(innen, DrawingList::Empty());
  // Without the invalidation the callback would not run a second time and innen would keep the
  // empty list.
  e->InvalidateVisual();
  e->EigeneZeichnung(false);
  // Both sides are shared pointers, so this compares identity: during the second recording the
  // first list itself is still the valid one, and it is replaced only once the new one is
  // complete.
  EXPECT_EQ(innen, erste);
}

// An exception out of OnRender crosses several levels that have already pushed a transform and
// entered the walk. Each level has to undo its own share on the way out, because the depth and
// stack counters outlive the call and would falsify later passes.
TEST(Zeichnen, WerfendesOnRenderStelltStapelUndTiefeWiederHer) {
  Meldungen meldungen;
  auto k = Kette(4);
  for (auto& e : k) e->SetzeLage(1, 1, 10, 10);
  k[2]->zeichne = [](DrawingContext&) { throw std::runtime_error("OnRender"); };
  // The same context stays open for the failing and the succeeding pass, so a push left over from
  // the first would still be there in the second.
  DrawingContext ziel;
  ziel.Open(DrawingList::CreateReusable());
  EXPECT_THROW(k[0]->Zeichne(&ziel), std::runtime_error);
  EXPECT_EQ(Visual::get_Zeichentiefe(), 0);
  EXPECT_EQ(Visual::get_Stapelhoehe(), 0);
  EXPECT_EQ(ziel.get_Tiefe(), 0);  // every push popped
  // A recording that broke off is not kept as a valid drawing.
  EXPECT_FALSE(k[2]->get_HatGueltigeZeichnung());
  k[2]->zeichne = nullptr;
  k[2]->InvalidateVisual();
  EXPECT_NO_THROW(k[0]->Zeichne(&ziel));
  // The counter includes the attempt that threw: one failed and one good recording make 2.
  EXPECT_EQ(k[2]->gezeichnet, 2);
  EXPECT_THROW(k[0]->Zeichne(nullptr), NullArgumentFehler);
}

// Exercises chains of 1023 and 1024 visuals, where drawing, hit testing and extents must all still
// get to the last one. All boxes coincide at 0,0 with size 1, so the point (0.5, 0.5) lies in each
// of them and the deepest has to win.
TEST(Zeichnen, TiefeGrenze) {
  for (const int n : {1023, 1024}) {
    auto k = Kette(n);
    for (auto& e : k) e->SetzeLage(0, 0, 1, 1);
    Zeichnung(*k[0]);
    EXPECT_EQ(k.back()->gezeichnet, 1) << n;
    EXPECT_EQ(k[0]->HitTest(0.5, 0.5).get(), k.back().get()) << n;
    EXPECT_TRUE(k[0]->Ausdehnungen().Vollstaendig);
  }
}

TEST(Zeichnen, KullingUeberspringtUnsichtbareTeilbaeume) {
  auto wurzel = Kasten(0, 0, 1000, 1000, Farbe(9, 9, 9));
  auto nah = Kasten(0, 0, 10, 10, Farbe(9, 9, 9));
  auto fern = Kasten(500, 500, 10, 10, Farbe(9, 9, 9));
  wurzel->AddVisualChild(nah.get());
  wurzel->AddVisualChild(fern.get());
  // This pass has no view restriction. It gives fern a drawing before the restricted pass, so that
  // the pass below can judge it by known extents.
  Zeichnung(*wurzel);  // every visual has a drawing now
  const Rect sicht[] = {{0, 0, 100, 100}};
  // The counter is static and carries over from earlier passes, so only the difference means
  // anything.
  const auto vorher = Visual::get_Uebersprungen();
  DrawingContext k;
  k.Open(DrawingList::CreateReusable());
  wurzel->Zeichne(&k, sicht, 1);
  // The view covers 0 to 100 and fern begins at 500, so its subtree is the one skipped.
  EXPECT_EQ(Visual::get_Uebersprungen() - vorher, 1);
  // Touching edges count as meeting.
  const Rect kante[] = {{510, 510, 5, 5}};
  // fern spans 500 to 510 and the view begins at exactly 510. It is drawn because a shared edge
  // counts, which leaves nah as the second skip in total.
  wurzel->Zeichne(&k, kante, 1);
  EXPECT_EQ(Visual::get_Uebersprungen() - vorher, 2);  // only nah skipped
}

TEST(Zeichnen, Ausdehnungen) {
  auto wurzel = Kasten(0, 0, 100, 100, Farbe(9, 9, 9));
  auto kind = Neu();
  kind->SetzeLage(90, 90, 30, 30);
  kind->zeichne = [](DrawingContext& k) { k.DrawRectangle(Farbe(1, 1, 1), nullptr, {-20, 0, 10, 10}); };
  wurzel->AddVisualChild(kind.get());
  Zeichnung(*wurzel);
  const auto a = wurzel->Ausdehnungen();
  // The child's box runs from 90 to 90 + 30 = 120 and sticks out of the root, so the joined layout
  // extent grows from 100 to 120 in both directions.
  EXPECT_EQ(a.Layout, (Rect{0, 0, 120, 120}));
  EXPECT_EQ(a.Gezeichnet, (Rect{0, 0, 120, 120}));  // -20 + 90 = 70: inside
  EXPECT_TRUE(wurzel->get_AusdehnungGueltig());
  kind->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  // A change in the child must also void the extent cached by its ancestor, or the root would go
  // on reporting 120 for a child that no longer takes part.
  EXPECT_FALSE(wurzel->get_AusdehnungGueltig());
  EXPECT_EQ(wurzel->Ausdehnungen().Layout, (Rect{0, 0, 100, 100}));
  // On a foreign thread the result is computed, never cached.
  wurzel->VerwirfAusdehnung();
  AufEigenemThread([&] { EXPECT_EQ(wurzel->Ausdehnungen().Layout, (Rect{0, 0, 100, 100})); });
  EXPECT_FALSE(wurzel->get_AusdehnungGueltig());
  // The three joins separate the kinds of empty. A default rectangle contributes nothing. A zero
  // width still counts as a place: 1 to 5 across and 1 to 8 down give size 4 by 7. A negative
  // width is ignored altogether.
  EXPECT_EQ(Visual::VereinigeGrenzen({}, {5, 5, 0, 3}), (Rect{5, 5, 0, 3}));
  EXPECT_EQ(Visual::VereinigeGrenzen({1, 1, 1, 1}, {5, 5, 0, 3}), (Rect{1, 1, 4, 7}));
  EXPECT_EQ(Visual::VereinigeGrenzen({1, 1, 1, 1}, {5, 5, -1, 3}), (Rect{1, 1, 1, 1}));
}

// ----- dirty regions --------------------------------------------------------------

TEST(Schmutz, BildAnforderungUndBereiche) {
  auto wurzel = Kasten(0, 0, 400, 400, Farbe(9, 9, 9));
  auto kind = Neu();
  wurzel->AddVisualChild(kind.get());
  int bilder = 0;
  // Held in a shared pointer because the same pointer is handed in again below to remove the
  // callback.
  auto rueckruf = std::make_shared<const std::function<void()>>([&] { ++bilder; });
  wurzel->add_BildAngefordert(rueckruf);
  // Takes away what building the tree has already reported, so that the rectangles and the count
  // below come only from the reports made here.
  wurzel->NimmSchmutzBereich();
  kind->MeldeFlaeche(Matrix::Identity, {10, 10, 0, 50});  // zero width: nothing
  EXPECT_EQ(bilder, 0);
  EXPECT_TRUE(wurzel->get_Schmutzbereich().IsEmpty());
  kind->MeldeFlaeche(Matrix::Identity, {10, 10, 20, 20});
  kind->MeldeFlaeche(Matrix::Identity, {300, 300, 5, 5});
  // Two reports but one request: after the first, no further frame is asked for until the dirty
  // area has been taken.
  EXPECT_EQ(bilder, 1);
  // Switched on while dirty: seeded with the accumulated rectangle.
  wurzel->set_SammeltSchmutzbereiche(true);
  // The hull of both reports runs from 10 to 305 in each direction, hence the size 295.
  EXPECT_EQ(wurzel->get_SchmutzBereiche(), (std::vector<Rect>{{10, 10, 295, 295}}));
  EXPECT_EQ(wurzel->NimmSchmutzBereich(), (Rect{10, 10, 295, 295}));
  EXPECT_TRUE(wurzel->get_SchmutzBereiche().empty());
  kind->MeldeFlaeche(Matrix::Identity, {0, 0, 10, 10});
  kind->MeldeFlaeche(Matrix::Identity, {5, 0, 10, 10});      // overlapping: worth merging
  kind->MeldeFlaeche(Matrix::Identity, {200, 200, 10, 10});  // far: stays apart
  // The hull of the overlapping pair is 15 by 10, area 150, less than the 200 of the two apart.
  // Joining the far one would cover a large area nobody reported, so it stays separate.
  EXPECT_EQ(wurzel->get_SchmutzBereiche(), (std::vector<Rect>{{0, 0, 15, 10}, {200, 200, 10, 10}}));
  EXPECT_EQ(bilder, 2);
  wurzel->remove_BildAngefordert(rueckruf);
  // Needed before the next report: with an area still pending no request would be due anyway, and
  // the unchanged count would prove nothing about the removal.
  wurzel->NimmSchmutzBereich();
  kind->MeldeFlaeche(Matrix::Identity, {0, 0, 10, 10});
  EXPECT_EQ(bilder, 2);
  // Attaching a root clears its dirty state.
  auto neu = Neu();
  // Until it is attached, neu is a root of its own and collects its own dirty area. As a child it
  // must not keep one.
  neu->MeldeFlaeche(Matrix::Identity, {0, 0, 10, 10});
  EXPECT_FALSE(neu->get_Schmutzbereich().IsEmpty());
  wurzel->AddVisualChild(neu.get());
  EXPECT_TRUE(neu->get_Schmutzbereich().IsEmpty());
}

TEST(Schmutz, NeunterBereichVerschmilztMitDemKleinstenWachstum) {
  Schmutzbereiche s(8);
  // Tiles 10 wide at every 100 leave gaps of 90, so none merge and all eight places are filled.
  for (int i = 0; i < 8; ++i) s.Melde(i * 100.0, 0, 10, 10);
  ASSERT_EQ(s.get_Anzahl(), 8);
  // The last tile ends at 710, so the hull with the newcomer spans 700 to 722. Its area of 220 is
  // only 20 more than the two tiles of 100 together.
  s.Melde(712, 0, 10, 10);  // next to the last: it grows least
  ASSERT_EQ(s.get_Anzahl(), 8);
  EXPECT_EQ(s.get_Bereiche()[7], (Rect{700, 0, 22, 10}));
  // A ninth that makes one region swallow its neighbours.
  Schmutzbereiche t(3);
  t.Melde(0, 0, 10, 10);
  t.Melde(20, 0, 10, 10);
  t.Melde(100, 0, 10, 10);
  // Afterwards the hull spans 0 to 30, and the region at 100 remains as the second, so the count
  // falls to 2 although the limit is 3.
  t.Melde(0, 0, 30, 10);  // covers the first two: they merge into one
  EXPECT_EQ(t.get_Anzahl(), 2);
  EXPECT_EQ(t.get_Bereiche()[0], (Rect{0, 0, 30, 10}));
  // Caught by hand rather than with EXPECT_THROW so that the parameter name can be checked as
  // well. ADD_FAILURE covers the case that nothing is thrown.
  try {
    Schmutzbereiche falsch(0);
    ADD_FAILURE();
  } catch (const BereichsFehler& e) {
    EXPECT_EQ(e.Parameter(), "hoechstzahl");
  }
}

// A full set merges the pair, old or new, that adds the least area; the total area
// kept never grows by more than that pair's gap.
TEST(Schmutz, VolleMengeVerschmilztDasNaechstePaar) {
  struct Fall {
    const char* name;
    std::int32_t hoechstzahl;
    std::vector<Rect> meldungen;
    std::vector<Rect> soll;
  };
  // In the first case joining the old pair gives a hull of 22 by 10, area 220 against 200, so 20
  // is added, while 300 with 500 would add 1900. The merged pair stays in the earlier place and
  // the newcomer takes the freed one. In the third case the two small regions add 40 - 32 = 8. In
  // the fourth the hull of the first and third reaches x 25, into the region starting at 20, so
  // all three end as one.
  const std::vector<Fall> faelle = {
      {"two old neighbours merge, the new one far away stays apart", 3,
       {{0, 0, 10, 10}, {12, 0, 10, 10}, {500, 0, 10, 10}, {300, 0, 10, 10}},
       {{0, 0, 22, 10}, {300, 0, 10, 10}, {500, 0, 10, 10}}},
      {"the new one beside an old one joins it", 3,
       {{0, 0, 10, 10}, {200, 0, 10, 10}, {400, 0, 10, 10}, {412, 0, 10, 10}},
       {{0, 0, 10, 10}, {200, 0, 10, 10}, {400, 0, 22, 10}}},
      // A large region beside a small new one grew least under the old rule, and then
      // covered everything between.
      {"a large region does not take a small one from afar", 3,
       {{0, 0, 300, 300}, {400, 0, 4, 4}, {406, 0, 4, 4}, {0, 500, 4, 4}},
       {{0, 0, 300, 300}, {400, 0, 10, 4}, {0, 500, 4, 4}}},
      {"a merge whose hull reaches another region swallows it", 3,
       {{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 5, 20, 10}, {600, 0, 10, 10}},
       {{0, 0, 30, 15}, {600, 0, 10, 10}}},
      {"one place: everything is one hull", 1,
       {{0, 0, 10, 10}, {100, 100, 10, 10}},
       {{0, 0, 110, 110}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Schmutzbereiche s(f.hoechstzahl);
    for (const Rect& r : f.meldungen) s.Melde(r);
    // Compared as vectors, so the order of the regions counts as well as their content.
    EXPECT_EQ(std::vector<Rect>(s.get_Bereiche().begin(), s.get_Bereiche().end()), f.soll);
  }
}

TEST(Schmutz, TransformWechselMeldetDieGespiegelteAlteFlaeche) {
  auto wurzel = Kasten(0, 0, 400, 100, Farbe(9, 9, 9));
  auto spiegel = Neu();
  spiegel->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  wurzel->AddVisualChild(spiegel.get());
  spiegel->SetzeLage(100, 0, 100, 100);
  auto ueber = Neu();  // overflows the mirrored box to its left (x -50 in its own space)
  spiegel->AddVisualChild(ueber.get());
  // Same direction as its parent, so it is not mirrored a second time and its x of -50 to 0 counts
  // directly in the parent's space.
  ueber->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  ueber->SetzeLage(-50, 0, 50, 100);
  wurzel->set_SammeltSchmutzbereiche(true);
  // Clears the reports made by placing the elements, so that the first region read below stems
  // from the transform change.
  wurzel->NimmSchmutzBereich();
  spiegel->SetValue(Visual::RenderTransformProperty, Matrix::CreateTranslation(0, 300));
  // Drawn with the mirror: the subtree covered x 100 … 250 (the overflow lands right
  // of the box); that is the old area reported.
  const auto b = wurzel->get_SchmutzBereiche();
  ASSERT_FALSE(b.empty());
  // The mirror over the width 100 turns -50 to 0 into 100 to 150, and the box offset of 100 makes
  // that 200 to 250. Together with the box at 100 to 200 the width is 150. The y of 0 shows that
  // this is the place before the shift by 300.
  EXPECT_EQ(b[0], (Rect{100, 0, 150, 100}));
}

// ----- hit testing ----------------------------------------------------------------

TEST(Treffer, Randfaelle) {
  auto wurzel = Kasten(0, 0, 100, 100, Farbe(9, 9, 9));
  auto kind = Kasten(10, 10, 20, 20, Farbe(9, 9, 9));
  wurzel->AddVisualChild(kind.get());
  struct Fall {
    const char* name;
    std::function<void(Element&)> setze;
    double x, y;
    bool trifftKind;
  };
  // The child spans 10 to 30, so both edge cases probe exactly 30: right and lower edges are
  // outside. The clip is in the child's own space, where (15, 15) is (5, 5) and beyond its size of
  // 2. Scale 0 is probed at (10, 10), the point the child shrinks to, and the transform has no
  // inverse. Opacity 0 hides a visual from drawing but not from hits.
  const Fall faelle[] = {
      {"innen", [](Element&) {}, 15, 15, true},
      {"rechte Kante", [](Element&) {}, 30, 15, false},
      {"untere Kante", [](Element&) {}, 15, 30, false},
      {"verborgen", [](Element& e) { e.SetValue(Visual::VisibilityProperty, Visibility::Hidden); }, 15, 15, false},
      {"nicht trefferbar", [](Element& e) { e.SetValue(Visual::IsHitTestVisibleProperty, false); }, 15, 15, false},
      {"durchsichtig", [](Element& e) { e.SetValue(Visual::OpacityProperty, 0.0); }, 15, 15, true},
      {"ausser Clip",
       [](Element& e) { e.SetValue(Visual::ClipProperty, GeometryPtr(graphics::PathGeometry::Rectangle({0, 0, 2, 2}))); },
       15, 15, false},
      {"Skalierung 0", [](Element& e) { e.SetValue(Visual::RenderTransformProperty, Matrix::CreateScale(0, 0)); }, 10,
       10, false},
  };
  for (const auto& f : faelle) {
    // All cases share one child, so each starts by putting back the defaults that an earlier case
    // may have changed.
    kind->ClearValue(Visual::VisibilityProperty);
    kind->ClearValue(Visual::IsHitTestVisibleProperty);
    kind->ClearValue(Visual::OpacityProperty);
    kind->ClearValue(Visual::ClipProperty);
    kind->ClearValue(Visual::RenderTransformProperty);
    f.setze(*kind);
    // A miss on the child is not a miss altogether: the root covers 0 to 100 and is hit behind it.
    EXPECT_EQ(wurzel->HitTest(f.x, f.y).get(), f.trifftKind ? kind.get() : wurzel.get()) << f.name;
  }
  // Coordinates that are not finite hit nothing, not even the root, and neither does a point
  // outside it.
  EXPECT_EQ(wurzel->HitTest(std::numeric_limits<double>::quiet_NaN(), 1), nullptr);
  EXPECT_EQ(wurzel->HitTest(1, std::numeric_limits<double>::infinity()), nullptr);
  EXPECT_EQ(wurzel->HitTest(150, 1), nullptr);
}

TEST(Treffer, WerfenderSelbsttest) {
  Meldungen meldungen;
  auto wurzel = Kasten(0, 0, 100, 100, Farbe(9, 9, 9));
  auto kind = Kasten(0, 0, 50, 50, Farbe(9, 9, 9));
  wurzel->AddVisualChild(kind.get());
  kind->treffe = [](double, double) -> bool { throw std::runtime_error("HitTestCore"); };
  EXPECT_THROW(wurzel->HitTest(5, 5).get(), std::runtime_error);
  // The exception leaves through the root's level as well, yet it is reported only once.
  EXPECT_EQ(meldungen.gesehen.size(), 1u);
  EXPECT_EQ(Visual::get_Stapelhoehe(), 0);
  meldungen.markiere = true;
  EXPECT_EQ(wurzel->HitTest(5, 5).get(), wurzel.get());  // handled: no hit, the walk goes on
}

// ----- walks that change the tree (run under ASan) ---------------------------------

TEST(Umbau, OnRenderEntferntUndVerwirftGeschwister) {
  auto wurzel = Kasten(0, 0, 100, 100, Farbe(9, 9, 9));
  std::vector<std::shared_ptr<Element>> kinder;
  for (int i = 0; i < 6; ++i) {
    kinder.push_back(Kasten(i * 10.0, 0, 10, 10, Farbe(9, 9, 9)));
    wurzel->AddVisualChild(kinder.back().get());
  }
  // Watches the last sibling without owning it, to show below that nothing still holds it after
  // the pass.
  std::weak_ptr<Element> letzter = kinder.back();
  kinder[1]->zeichne = [&](DrawingContext&) {
    // Removes itself and every later sibling, and drops the last owners.
    while (wurzel->get_Kinderzahl() > 1) wurzel->RemoveVisualChild(wurzel->GetVisualChild(1));
    // Drops the owner of the very element whose callback is running. The walk has to hold that
    // element until its OnRender returns, and must not touch the removed siblings through stale
    // pointers.
    kinder.resize(1);
  };
  Zeichnung(*wurzel);
  EXPECT_TRUE(letzter.expired());
  EXPECT_EQ(wurzel->get_Kinderzahl(), 1);
  EXPECT_EQ(Visual::get_Stapelhoehe(), 0);
}

// The self-test tears down the branch being searched. Children are tried from the last added to
// the first, so blatt is asked before zweites, and mitte itself only after both.
TEST(Umbau, SelbsttestEntferntSichUndDenElternteil) {
  auto wurzel = Kasten(0, 0, 100, 100, Farbe(9, 9, 9));
  auto mitte = Kasten(0, 0, 100, 100, Farbe(9, 9, 9));
  auto blatt = Kasten(0, 0, 50, 50, Farbe(9, 9, 9));
  auto zweites = Kasten(60, 0, 10, 10, Farbe(9, 9, 9));
  wurzel->AddVisualChild(mitte.get());
  mitte->AddVisualChild(zweites.get());
  mitte->AddVisualChild(blatt.get());
  std::weak_ptr<Element> schwach = mitte;
  blatt->treffe = [&](double, double) {
    mitte->RemoveVisualChild(blatt.get());
    // From here on the walk is working in a branch that no longer belongs to the root, and the
    // resets below give up the test's own references to it.
    wurzel->RemoveVisualChild(mitte.get());
    mitte.reset();
    blatt.reset();
    zweites.reset();
    return false;
  };
  // The self-test detached the middle; it was still the topmost visual under the point
  // when tested, and the result keeps it alive.
  auto treffer = wurzel->HitTest(5, 5);
  EXPECT_FALSE(schwach.expired());
  EXPECT_EQ(treffer.get(), schwach.lock().get());
  EXPECT_EQ(treffer->get_VisualParent(), nullptr);
  // The hit result was the last owner: once it is given up, the middle element goes.
  treffer.reset();
  EXPECT_TRUE(schwach.expired());
}

TEST(Umbau, HandlerEntferntDieRoute) {
  auto wurzel = Neu();
  auto mitte = Neu();
  auto blatt = Neu();
  wurzel->AddVisualChild(mitte.get());
  mitte->AddVisualChild(blatt.get());
  std::weak_ptr<Element> schwach = mitte;
  int wurzelGesehen = 0;
  blatt->AddHandler(UIElement::ZurueckEvent, [&](UIElement&, RoutedEventArgs&) {
    wurzel->RemoveVisualChild(mitte.get());
    mitte.reset();
    blatt.reset();  // the route keeps them until the raise ends
  });
  wurzel->AddHandler(UIElement::ZurueckEvent, [&](UIElement&, RoutedEventArgs&) { ++wurzelGesehen; });
  std::weak_ptr<Element> blattSchwach = blatt;
  {
    // The handler resets blatt while the event is still being raised on it, so the raiser is held
    // separately. The block ends this hold before the checks that both elements are gone.
    auto halten = blatt;  // the raiser
    RoutedEventArgs a(UIElement::ZurueckEvent);
    halten->RaiseEvent(&a);
    EXPECT_FALSE(blattSchwach.expired());
  }
  EXPECT_EQ(wurzelGesehen, 1);  // the route was built before the handler ran
  EXPECT_TRUE(schwach.expired());
  EXPECT_TRUE(blattSchwach.expired());
}

}  // namespace
}  // namespace ostrel::ui::test
