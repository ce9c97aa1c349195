// Dirty areas of a layout pass: a panel joins its children's reports and sends them up
// once when its arrange ends. Whatever is joined, every child's old and new place must
// still reach the root, also when the pass changes how the panel maps to its root or
// is left by an error.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/pfad.h"
#include "tests/ui/layout/kasten.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui::test {
namespace {

using graphics::Rect;

// A box that may run code in its arrange (after placing nothing of its own).
class Ansager : public Kasten {
  OSTREL_KLASSE(Ansager, Kasten)

 public:
  using Kasten::Kasten;
  std::function<void()> beimAnordnen;
  graphics::Size ArrangeOverride(double w, double h) override {
    if (beimAnordnen) beimAnordnen();
    return {w, h};
  }
};

Rect InWurzel(const Visual& v) {
  const Rect& l = v.get_Lage();
  return Visual::Transformiere(v.get_LokalZuWurzel(), {0, 0, l.Width, l.Height});
}

// Every whole pixel of r lies in one of the regions.
bool Gedeckt(const std::vector<Rect>& bereiche, const Rect& r) {
  for (double y = r.Y + 0.5; y < r.Bottom(); ++y)
    for (double x = r.X + 0.5; x < r.Right(); ++x) {
      bool drin = false;
      for (const Rect& b : bereiche) drin = drin || b.Contains(x, y);
      if (!drin) return false;
    }
  return true;
}

// A root stack holding a 15 high spacer and an inner stack 10 wide with boxes 40, 20
// and 20 wide and 10 high, left-aligned, so they overflow it (vertical, or horizontal
// when quer); the inner stack collects its boxes' reports.
struct Baum {
  std::shared_ptr<StackPanel> wurzel = std::make_shared<StackPanel>();
  std::shared_ptr<Kasten> abstand = std::make_shared<Kasten>(40, 15);
  std::shared_ptr<StackPanel> innen = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<Ansager>> kinder;

  explicit Baum(bool quer) {
    if (quer) innen->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
    innen->SetValue(FrameworkElement::WidthProperty, 10.0);
    innen->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    wurzel->get_Children().Add(abstand.get());
    wurzel->get_Children().Add(innen.get());
    for (const double breite : {40.0, 20.0, 20.0}) {
      kinder.push_back(std::make_shared<Ansager>(breite, 10));
      kinder.back()->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
      innen->get_Children().Add(kinder.back().get());
    }
    Lege();
    wurzel->set_SammeltSchmutzbereiche(true);
    wurzel->NimmSchmutzBereich();
  }
  void Lege() {
    wurzel->Measure(200, 200);
    wurzel->Arrange(0, 0, 200, 200);
  }
  std::vector<Rect> Plaetze() const {
    std::vector<Rect> p;
    for (const auto& k : kinder) p.push_back(InWurzel(*k));
    return p;
  }
};

TEST(Schmutz, AlteUndNeuePlaetzeBewegterKinderErreichenDieWurzel) {
  struct Fall {
    std::string name;
    bool quer;
    std::function<void(Baum&)> aendere;
  };
  const std::vector<Fall> faelle = {
      {"the first box grows, the others move down", false,
       [](Baum& b) { b.kinder[0]->SetValue(FrameworkElement::HeightProperty, 30.0); }},
      {"the first box widens, the others move right and the stack widens", true,
       [](Baum& b) { b.kinder[0]->SetValue(FrameworkElement::WidthProperty, 35.0); }},
      {"the spacer grows: the inner stack moves with all its boxes", false,
       [](Baum& b) {
         b.abstand->groesse = {40, 40};
         b.abstand->InvalidateMeasure();
       }},
      // The first box narrows to 5: its old place (20 … 40) lies outside the boxes
      // that are left. The second box's arrange then moves the inner stack by a
      // transform while that old place is still joined in the stack's coordinates: it
      // must reach the root under the transform it was reported with.
      {"a box's arrange transforms the collecting stack", false,
       [](Baum& b) {
         b.kinder[0]->SetValue(FrameworkElement::WidthProperty, 5.0);
         b.kinder[1]->beimAnordnen = [&b] {
           b.innen->SetValue(Visual::RenderTransformProperty, Matrix::CreateTranslation(100, 0));
         };
         b.kinder[1]->InvalidateArrange();
       }},
      // The same with a move of the collecting stack itself (another pass inside this one).
      {"a box's arrange moves the collecting stack", false,
       [](Baum& b) {
         b.kinder[0]->SetValue(FrameworkElement::WidthProperty, 5.0);
         b.kinder[2]->beimAnordnen = [&b] { b.innen->SetzeLage(0, 60, 20, 50); };
         b.kinder[2]->InvalidateArrange();
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Baum b(f.quer);
    std::vector<Rect> erwartet = b.Plaetze();
    f.aendere(b);
    b.Lege();
    for (const Rect& r : b.Plaetze()) erwartet.push_back(r);
    const std::vector<Rect> bereiche = b.wurzel->get_SchmutzBereiche();
    Rect alle = b.wurzel->get_Schmutzbereich();
    for (const Rect& r : erwartet) {
      EXPECT_TRUE(Gedeckt(bereiche, r)) << r.ToString();
      EXPECT_TRUE(Gedeckt({alle}, r)) << r.ToString();
    }
  }
}

// A report that crosses a clip keeps only what the clip lets through, widened by a device
// pixel for ink that a glyph's snap puts at the clip's edge: a box 100 high in a stack
// that shows 20 of it (under a 15 high spacer) reports at the root the part that can
// show and one pixel more, by either kind of clip, and the whole box without one.
TEST(Schmutz, EinBeschnittBegrenztDieMeldungenDarunter) {
  struct Fall {
    std::string name;
    std::function<void(StackPanel&)> beschneide;
    Rect soll;
  };
  const std::vector<Fall> faelle = {
      {"ohne Beschnitt", [](StackPanel&) {}, {0, 15, 40, 100}},
      {"ClipToBounds", [](StackPanel& h) { h.SetValue(Visual::ClipToBoundsProperty, true); }, {0, 15, 40, 21}},
      {"Clip", [](StackPanel& h) {
         h.SetValue(Visual::ClipProperty, GeometryPtr(graphics::PathGeometry::Rectangle({5, 2, 30, 10})));
       },
       {4, 16, 32, 12}},
      {"Clip ausserhalb des Kastens", [](StackPanel& h) {
         h.SetValue(Visual::ClipProperty, GeometryPtr(graphics::PathGeometry::Rectangle({50, 0, 10, 10})));
       },
       {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    auto wurzel = std::make_shared<StackPanel>();
    auto abstand = std::make_shared<Kasten>(40, 15);
    auto huelle = std::make_shared<StackPanel>();
    auto kasten = std::make_shared<Kasten>(40, 100);
    huelle->SetValue(FrameworkElement::WidthProperty, 40.0);
    huelle->SetValue(FrameworkElement::HeightProperty, 20.0);
    huelle->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
    huelle->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
    huelle->get_Children().Add(kasten.get());
    wurzel->get_Children().Add(abstand.get());
    wurzel->get_Children().Add(huelle.get());
    f.beschneide(*huelle);
    wurzel->Measure(200, 200);
    wurzel->Arrange(0, 0, 200, 200);
    wurzel->NimmSchmutzBereich();
    kasten->InvalidateVisual();
    EXPECT_EQ(wurzel->NimmSchmutzBereich(), f.soll);
  }
}

TEST(Schmutz, VereintGemeldetIstDieVereinigungDerEinzelmeldungen) {
  // Whole coordinates: the joined rectangle is exactly the union of the boxes' old and
  // new places, nothing more.
  Baum b(false);
  const std::vector<Rect> vorher = b.Plaetze();
  Rect erwartet = InWurzel(*b.innen);
  b.kinder[0]->SetValue(FrameworkElement::HeightProperty, 30.0);
  b.Lege();
  for (const Rect& r : vorher) erwartet = erwartet.Union(r);
  for (const Rect& r : b.Plaetze()) erwartet = erwartet.Union(r);
  // The inner stack grew by 20: its own old and new area are reported to the root.
  erwartet = erwartet.Union(InWurzel(*b.innen));
  EXPECT_EQ(b.wurzel->get_Schmutzbereich(), erwartet);
  EXPECT_EQ(erwartet, (Rect{0, 15, 40, 50}));
}

TEST(Schmutz, EinFehlerImAnordnenSchicktDasGesammelteDennochHinauf) {
  Baum b(false);
  const std::vector<Rect> vorher = b.Plaetze();
  b.kinder[0]->SetValue(FrameworkElement::HeightProperty, 30.0);
  b.kinder[2]->beimAnordnen = [] { throw std::runtime_error("Anordnen scheitert"); };
  EXPECT_THROW(b.Lege(), std::runtime_error);
  // The second box moved before the error: its old and new place are dirty.
  const Rect alle = b.wurzel->get_Schmutzbereich();
  EXPECT_TRUE(Gedeckt({alle}, vorher[1]));
  EXPECT_TRUE(Gedeckt({alle}, InWurzel(*b.kinder[1])));
  // Nothing is left collecting: a move in another tree reaches that tree's root.
  auto andere = std::make_shared<StackPanel>();
  auto kasten = std::make_shared<Kasten>(10, 10);
  andere->get_Children().Add(kasten.get());
  andere->NimmSchmutzBereich();
  kasten->SetzeLage(5, 5, 10, 10);
  EXPECT_EQ(andere->get_Schmutzbereich(), (Rect{5, 5, 10, 10}));
}

}  // namespace
}  // namespace ostrel::ui::test
