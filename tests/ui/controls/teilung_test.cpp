// The split container's template and layout through a window, its grid splitter
// moving SplitterDistance within the minimum sizes; and the docked Splitter.
#include <gtest/gtest.h>

#include <memory>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/split_container.h"
#include "ui/core/cursor.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Tests two ways of dividing an area with a movable bar. Teilbank puts a split container into a
// 400 by 200 window; its template holds a grid splitter, and dragging that writes
// SplitterDistance, from which the next layout places both panels. Dockbank puts a Splitter beside
// a docked neighbour, whose Width it changes directly. Pointer positions are window coordinates,
// so the tests run a layout after a move before they grab the bar at its new place.
struct Teilbank {
  std::shared_ptr<SplitContainer> behaelter = std::make_shared<SplitContainer>();
  std::shared_ptr<Feld> eins = NeuesFeld("eins");
  std::shared_ptr<Feld> zwei = NeuesFeld("zwei");
  std::unique_ptr<Fensterbank> bank;
  Teilbank() {
    // The pointer is converted to the base type first, so that the value holds a UIElement and not
    // a Feld.
    behaelter->SetValue(SplitContainer::Panel1Property, Wert(std::shared_ptr<UIElement>(eins)));
    behaelter->SetValue(SplitContainer::Panel2Property, Wert(std::shared_ptr<UIElement>(zwei)));
    bank = std::make_unique<Fensterbank>(behaelter, 400, 200);
    bank->Layout();
  }
};

TEST(SplitContainer, VorlageUndPruefung) {
  SplitContainer c;
  // Measuring is enough to build the template; no window is needed. Before this call the parts
  // looked up below are not there to find.
  c.Measure(100, 100);
  auto* raster = c.get_Vorlagenwurzel().get();
  ASSERT_EQ(raster, c.GetTemplateChild<Grid>(u"PART_Raster").get());
  // The child order is fixed: the two presenters, then the splitter. The count is asserted because
  // the next lines index into it.
  ASSERT_EQ(raster->get_Kinderzahl(), 3);
  EXPECT_EQ(raster->GetVisualChild(0), c.GetTemplateChild<ContentPresenter>(u"PART_Bereich1").get());
  EXPECT_EQ(raster->GetVisualChild(1), c.GetTemplateChild<ContentPresenter>(u"PART_Bereich2").get());
  EXPECT_EQ(raster->GetVisualChild(2), c.GetTemplateChild<GridSplitter>(u"PART_Teiler").get());
  EXPECT_EQ(c.get_Teiler()->GetValue(FrameworkElement::HorizontalAlignmentProperty), HorizontalAlignment::Stretch);
  EXPECT_FALSE(c.GetValue(UIElement::FocusableProperty));
  EXPECT_THROW(c.SetValue(SplitContainer::SplitterDistanceProperty, -1.0), ArgumentFehler);
  EXPECT_THROW(c.SetValue(SplitContainer::FixedPanelProperty, static_cast<FixedPanel>(3)), ArgumentFehler);
  Splitter s;
  s.SetValue(Splitter::SplitterWidthProperty, 1000.0);
  // The upper limit of 1000 is itself allowed; anything above it is refused.
  EXPECT_THROW(s.SetValue(Splitter::SplitterWidthProperty, 1000.5), ArgumentFehler);
  EXPECT_THROW(s.SetValue(Splitter::KeyboardIncrementProperty, 0.0), ArgumentFehler);
  EXPECT_TRUE(s.GetValue(UIElement::FocusableProperty));
}

// The starting values show in the numbers: distance 50, splitter 4, and the remaining 346 of 400
// for the second panel.
TEST(SplitContainer, LegtBereicheAus) {
  Teilbank t;
  EXPECT_EQ(t.eins->get_LokalZuWurzel().Transform(0, 0), (graphics::Point{0, 0}));
  EXPECT_EQ(t.eins->get_Lage().Width, 50);
  EXPECT_EQ(t.behaelter->get_Teiler()->get_LokalZuWurzel().Transform(0, 0).X, 50);
  EXPECT_EQ(t.behaelter->get_Teiler()->get_Lage().Width, 4);
  EXPECT_EQ(t.zwei->get_LokalZuWurzel().Transform(0, 0).X, 54);
  EXPECT_EQ(t.zwei->get_Lage().Width, 346);
  t.behaelter->SetValue(SplitContainer::SplitterDistanceProperty, 10.0);  // below Panel1MinSize
  t.bank->Layout();
  EXPECT_EQ(t.eins->get_Lage().Width, 25);
  // Horizontal refers to the bar: the panels now lie one above the other, the distance is a
  // height, and the second starts at 80 + 4 = 84.
  t.behaelter->SetValue(SplitContainer::OrientationProperty, ui::Orientation::Horizontal);
  t.behaelter->SetValue(SplitContainer::SplitterDistanceProperty, 80.0);
  t.bank->Layout();
  EXPECT_EQ(t.eins->get_Lage().Height, 80);
  EXPECT_EQ(t.eins->get_Lage().Width, 400);
  EXPECT_EQ(t.zwei->get_LokalZuWurzel().Transform(0, 0).Y, 84);
  // With the first panel collapsed the bar goes too, so the second gets all 200 and not 196.
  t.behaelter->SetValue(SplitContainer::Panel1CollapsedProperty, true);
  t.bank->Layout();
  EXPECT_EQ(t.zwei->get_Lage().Height, 200);
  EXPECT_EQ(t.behaelter->get_Teiler()->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
}

TEST(SplitContainer, TeilerSetztAbstand) {
  Teilbank t;
  // The bar covers 50 to 54, so 52 is its middle. Moving to 152 adds 100 to the distance of 50.
  t.bank->Druecke(52, 100);
  t.bank->Bewege(152, 100, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  t.bank->Lasse(152, 100);
  t.bank->Layout();
  EXPECT_EQ(t.behaelter->GetValue(SplitContainer::SplitterDistanceProperty), 150);
  EXPECT_EQ(t.eins->get_Lage().Width, 150);
  // Panel2MinSize holds the far end: 400 − 4 − 25.
  t.bank->Druecke(152, 100);
  // Asks for 150 + 400 = 550 and gets the clamped 371. The bar then lies at 371 to 375, which is
  // why the next press is at 373.
  t.bank->Bewege(552, 100, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  t.bank->Lasse(552, 100);
  t.bank->Layout();
  EXPECT_EQ(t.behaelter->GetValue(SplitContainer::SplitterDistanceProperty), 371);
  // Fixed: no move.
  t.behaelter->SetValue(SplitContainer::IsSplitterFixedProperty, true);
  t.bank->Layout();
  t.bank->Druecke(373, 100);
  t.bank->Bewege(300, 100, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  t.bank->Lasse(300, 100);
  // The press hits the bar and the pointer moves 73 to the left, so an unchanged distance comes
  // from the fixed setting and not from a miss.
  EXPECT_EQ(t.behaelter->GetValue(SplitContainer::SplitterDistanceProperty), 371);
}

TEST(SplitContainer, FesterZweiterBereich) {
  Teilbank t;
  // The distance of 50 is still measured from the near side, so at the original size nothing
  // moves.
  t.behaelter->SetValue(SplitContainer::FixedPanelProperty, FixedPanel::Panel2);
  t.bank->Layout();
  EXPECT_EQ(t.zwei->get_Lage().Width, 346);
  // Widens the window on the next layout. The second panel keeps its 346 and the first takes the
  // whole gain: 500 - 4 - 346 = 150.
  t.bank->breite = 500;
  t.bank->Layout();
  EXPECT_EQ(t.zwei->get_Lage().Width, 346);
  EXPECT_EQ(t.eins->get_Lage().Width, 150);
}

// A dock panel of 300 × 100: a 100 wide neighbour docked left, the splitter, the rest.
struct Dockbank {
  std::shared_ptr<DockPanel> tafel = std::make_shared<DockPanel>();
  std::shared_ptr<Feld> links = NeuesFeld("links");
  std::shared_ptr<Splitter> teiler = std::make_shared<Splitter>();
  std::shared_ptr<Feld> rest = NeuesFeld("rest");
  std::unique_ptr<Fensterbank> bank;
  Dockbank() {
    // An explicit width, because this is the value the splitter rewrites and the tests read back.
    links->SetValue(FrameworkElement::WidthProperty, 100.0);
    // The casts give the list a single element type; the two pointers have different classes.
    for (auto* e : {static_cast<UIElement*>(links.get()), static_cast<UIElement*>(teiler.get())})
      DockPanel::SetDock(e, Dock::Left);
    // Order matters: the splitter must follow the element it resizes, and the last child gets the
    // space left over.
    tafel->get_Children().Add(links.get());
    tafel->get_Children().Add(teiler.get());
    tafel->get_Children().Add(rest.get());
    bank = std::make_unique<Fensterbank>(tafel, 300, 100);
    bank->Layout();
  }
};

TEST(Splitter, ZiehenUndTasten) {
  Dockbank d;
  EXPECT_EQ(d.teiler->get_Lage().Width, 3);
  // The neighbour is the element docked just before the bar, not the one filling the rest.
  EXPECT_EQ(d.teiler->Nachbar(), d.links.get());
  d.bank->Bewege(101, 50);
  EXPECT_EQ(d.bank->eingabe.get_Cursor(), Cursors::SizeWE());
  d.bank->Druecke(101, 50);
  d.bank->Bewege(141, 50, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  // The width is written during the drag, before release and without a layout in between.
  EXPECT_EQ(d.links->GetValue(FrameworkElement::WidthProperty), 140);
  d.bank->Bewege(501, 50, 1, ZeigerArt::Maus, ZeigerTasten::Links);  // MinExtra: 300 − 3 − 25
  EXPECT_EQ(d.links->GetValue(FrameworkElement::WidthProperty), 272);
  d.bank->Bewege(-200, 50, 1, ZeigerArt::Maus, ZeigerTasten::Links);  // MinSize
  // Far outside the window on the left the width stops at 25 instead of going negative.
  EXPECT_EQ(d.links->GetValue(FrameworkElement::WidthProperty), 25);
  d.bank->Lasse(-200, 50);
  d.bank->Layout();
  d.bank->eingabe.Fokussiere(d.teiler.get());
  d.bank->Taste(Key::Right);
  EXPECT_EQ(d.links->GetValue(FrameworkElement::WidthProperty), 35);
  d.bank->Layout();
  // The keys move by 10. Going from 35 back to 25 lands exactly on the minimum, which is still
  // allowed.
  d.bank->Taste(Key::Left);
  EXPECT_EQ(d.links->GetValue(FrameworkElement::WidthProperty), 25);
}

}  // namespace
}  // namespace ostrel::ui
