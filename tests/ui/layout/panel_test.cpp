// Panel and its child collection: measure invalidated on every change (also a failed
// one), bare visuals, snapshot enumeration, Clear and the background.

#include <gtest/gtest.h>

#include <vector>

#include "base/fehler.h"
#include "graphics/pinsel.h"
#include "graphics/zeichenkontext.h"
#include "tests/ui/layout/kasten.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui::test {
namespace {

// A panel that adds a bare visual of its own, as subclasses may.
class MitBlank : public Panel {
  OSTREL_KLASSE(MitBlank, Panel)

 public:
  Blank blank;
  // Attaches the visual directly, because it is no UIElement and could not go in through the child
  // collection. The collection still counts it.
  void NimmBlank() { AddVisualChild(&blank); }
};

// Counts the visual's own drawing commands. A missing drawing counts as 0, so callers can't tell
// it from an empty one.
std::size_t Befehle(Visual& v) {
  auto z = v.EigeneZeichnung(false);
  return z ? z->get_Commands().size() : 0;
}

// Measures and arranges so the panel's measure is valid again.
void Gueltig(UIElement& p) {
  p.Measure(100, 100);
  p.Arrange(0, 0, 100, 100);
  // A failing ASSERT leaves only this helper; the calling test goes on.
  ASSERT_FALSE(p.get_MessenNoetig());
}

TEST(Panel, JedeAenderungMachtDasMessenUngueltigAuchEineGescheiterte) {
  auto panel = std::make_shared<StackPanel>();
  auto a = Box(1, 1), b = Box(1, 1);
  auto fremd = std::make_shared<StackPanel>();
  auto c = Box(1, 1);
  fremd->get_Children().Add(c.get());

  // Repeated before each step, so that a set flag can only come from the step right after it.
  Gueltig(*panel);
  panel->get_Children().Add(a.get());
  EXPECT_TRUE(panel->get_MessenNoetig());

  Gueltig(*panel);
  EXPECT_THROW(panel->get_Children().Add(c.get()), UngueltigeOperation);  // has a parent
  EXPECT_TRUE(panel->get_MessenNoetig());
  EXPECT_EQ(panel->get_Children().get_Count(), 1);

  Gueltig(*panel);
  // With one child in the panel, index 5 lies past the end. The index is refused although b itself
  // could be added.
  EXPECT_THROW(panel->get_Children().Insert(5, b.get()), BereichsFehler);
  EXPECT_TRUE(panel->get_MessenNoetig());

  // The panel itself and an ancestor: cycles.
  auto kindPanel = std::make_shared<StackPanel>();
  panel->get_Children().Add(kindPanel.get());
  // The flag checked below belongs to kindPanel, so it is the one that gets measured and arranged,
  // even though it is itself a child.
  Gueltig(*kindPanel);
  EXPECT_THROW(kindPanel->get_Children().Add(kindPanel.get()), UngueltigeOperation);
  EXPECT_TRUE(kindPanel->get_MessenNoetig());
  Gueltig(*kindPanel);
  // panel is already the parent of kindPanel, so adding it here would close a loop in the tree.
  EXPECT_THROW(kindPanel->get_Children().Add(panel.get()), UngueltigeOperation);
  EXPECT_TRUE(kindPanel->get_MessenNoetig());

  try {
    panel->get_Children().Insert(0, nullptr);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "kind");
  }
  EXPECT_THROW(panel->FuegeHinzu(nullptr), NullArgumentFehler);
}

TEST(Panel, RemoveIndexOfUndRemoveAt) {
  StackPanel panel, anderes;
  auto a = Box(1, 1), b = Box(1, 1), c = Box(1, 1);
  panel.get_Children().Add(a.get());
  panel.get_Children().Add(b.get());
  anderes.get_Children().Add(c.get());

  EXPECT_EQ(panel.get_Children().IndexOf(b.get()), 1);
  EXPECT_EQ(panel.get_Children().IndexOf(c.get()), -1);  // a child at index 0 exists elsewhere
  EXPECT_EQ(panel.get_Children().IndexOf(nullptr), -1);
  // A child of another panel is no error: Remove answers false and leaves it where it is.
  EXPECT_FALSE(panel.get_Children().Remove(c.get()));
  EXPECT_FALSE(panel.get_Children().Remove(nullptr));
  EXPECT_EQ(anderes.get_Children().get_Count(), 1);

  // With two children, -1 and 2 are the nearest indices outside the valid range 0 to 1.
  for (int index : {-1, 2}) {
    try {
      panel.get_Children().RemoveAt(index);
      ADD_FAILURE() << index;
    } catch (const BereichsFehler& f) {
      EXPECT_EQ(f.Parameter(), "index");
    }
  }
  Gueltig(panel);
  panel.get_Children().RemoveAt(0);
  EXPECT_TRUE(panel.get_MessenNoetig());
  // b has moved up from index 1 to 0.
  EXPECT_EQ(panel.get_Children().get_Item(0), b.get());
  EXPECT_TRUE(panel.get_Children().Remove(b.get()));
  EXPECT_EQ(panel.get_Children().get_Count(), 0);
  EXPECT_EQ(b->get_VisualParent(), nullptr);
}

TEST(Panel, ReineVisualsZaehlenWerdenAberNichtHerausgegeben) {
  MitBlank panel;
  auto a = Box(10, 10), b = Box(20, 20);
  panel.get_Children().Add(a.get());
  panel.NimmBlank();
  panel.get_Children().Add(b.get());
  auto& kinder = panel.get_Children();
  EXPECT_EQ(kinder.get_Count(), 3);
  // The unary plus turns each lambda into a plain function pointer. Without it the two would have
  // different types and the list could not be deduced. Index 1 is the bare visual between a and b.
  for (auto op : {+[](UIElementCollection& k) { k.get_Item(1); }, +[](UIElementCollection& k) { k.RemoveAt(1); }}) {
    try {
      op(kinder);
      ADD_FAILURE();
    } catch (const UngueltigeOperation& f) {
      EXPECT_STREQ(f.what(), UIElementCollection::ReinesVisual);
    }
  }
  EXPECT_EQ(kinder.get_Count(), 3);

  std::vector<UIElement*> besucht;
  auto e = kinder.GetEnumerator();
  while (e.MoveNext()) besucht.push_back(e.get_Current());
  // The enumeration passes over the bare visual, so it yields two elements where get_Count says
  // three.
  EXPECT_EQ(besucht, (std::vector<UIElement*>{a.get(), b.get()}));
  EXPECT_FALSE(e.MoveNext());
  EXPECT_EQ(e.get_Current(), nullptr);
  // Dispose may be called twice, and MoveNext afterwards answers false instead of throwing.
  e.Dispose();
  e.Dispose();
  EXPECT_FALSE(e.MoveNext());

  kinder.Clear();
  // Clear removes the two elements and leaves the visual the panel attached itself, which moves to
  // index 0.
  EXPECT_EQ(kinder.get_Count(), 1);
  EXPECT_EQ(panel.GetVisualChild(0), &panel.blank);
  EXPECT_EQ(a->get_VisualParent(), nullptr);
  EXPECT_EQ(panel.get_OffeneStaende(), 0);
}

TEST(Panel, AufzaehlungSiehtDieKinderIhresAnfangsAuchWennDerRumpfAlleEntfernt) {
  StackPanel panel;
  std::vector<std::shared_ptr<Kasten>> k{Box(1, 1), Box(2, 2), Box(3, 3)};
  for (auto& x : k) panel.get_Children().Add(x.get());
  std::vector<UIElement*> besucht;
  auto e = panel.get_Children().GetEnumerator();
  while (e.MoveNext()) {
    besucht.push_back(e.get_Current());
    // The first round already empties the panel, and the next two clear an empty one. The
    // enumerator still yields all three, since it walks the list taken at GetEnumerator; k keeps
    // the boxes alive meanwhile.
    panel.get_Children().Clear();
  }
  EXPECT_EQ(besucht, (std::vector<UIElement*>{k[0].get(), k[1].get(), k[2].get()}));
  EXPECT_EQ(panel.get_Children().get_Count(), 0);
  e.Dispose();
  EXPECT_EQ(panel.get_OffeneStaende(), 0);
}

TEST(Panel, HintergrundWirdGezeichnetUndOhneIhnTrifftDasPanelTrotzdem) {
  StackPanel panel;
  panel.Measure(40, 30);
  panel.Arrange(0, 0, 40, 30);
  EXPECT_EQ(Befehle(panel), 0u);
  // Nothing is drawn, yet the point still hits: hit testing doesn't depend on a background.
  EXPECT_NE(panel.HitTest(10, 10), nullptr);
  auto pinsel = std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 1, 2, 3});
  panel.SetValue(Panel::BackgroundProperty, pinsel);
  // Setting the brush only marks the drawing as outdated; Befehle then asks for a new one, which
  // holds one command.
  EXPECT_FALSE(panel.get_HatGueltigeZeichnung());
  EXPECT_EQ(Befehle(panel), 1u);
}

TEST(Panel, DockAendertNurDasMessenEinesDockPanelElternteils) {
  // Two parents with one child each: the same attached property must disturb the dock panel and
  // leave the stack panel's measure valid.
  StackPanel stapel;
  DockPanel dock;
  auto a = Box(1, 1), b = Box(1, 1);
  stapel.get_Children().Add(a.get());
  dock.get_Children().Add(b.get());
  Gueltig(stapel);
  Gueltig(dock);
  DockPanel::SetDock(a.get(), Dock::Top);
  EXPECT_FALSE(stapel.get_MessenNoetig());
  DockPanel::SetDock(b.get(), Dock::Top);
  EXPECT_TRUE(dock.get_MessenNoetig());
  EXPECT_EQ(DockPanel::GetDock(b.get()), Dock::Top);
  try {
    DockPanel::SetDock(nullptr, Dock::Top);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "element");
  }
  EXPECT_THROW(DockPanel::GetDock(nullptr), NullArgumentFehler);
  // A cast can produce a value the enumeration doesn't name, so the setter checks it.
  EXPECT_THROW(DockPanel::SetDock(b.get(), static_cast<Dock>(4)), ArgumentFehler);
}

}  // namespace
}  // namespace ostrel::ui::test
