// Layout skipping: a change is measured up to the first ancestor whose size stays, and
// the layout it leaves is the one a full measure gives.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/layout/kasten.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui::test {
namespace {

using graphics::Size;

class ZaehlStapel : public StackPanel {
  OSTREL_KLASSE(ZaehlStapel, StackPanel)

 public:
  int gemessen = 0;
  Size MeasureOverride(double w, double h) override {
    ++gemessen;
    return StackPanel::MeasureOverride(w, h);
  }
};

// a > b (100 x 100) > c (spacing 5) > d (10 x 10), e (0 x 0): b's size never changes.
struct Baum {
  std::shared_ptr<ZaehlStapel> a = std::make_shared<ZaehlStapel>(), b = std::make_shared<ZaehlStapel>(),
                               c = std::make_shared<ZaehlStapel>();
  std::shared_ptr<Kasten> d = Box(10, 10), e = Box(0, 0);
  Baum() {
    b->SetValue(FrameworkElement::WidthProperty, 100.0);
    b->SetValue(FrameworkElement::HeightProperty, 100.0);
    c->SetValue(StackPanel::SpacingProperty, 5.0);
    a->get_Children().Add(b.get());
    b->get_Children().Add(c.get());
    c->get_Children().Add(d.get());
    c->get_Children().Add(e.get());
    Ordne();
  }
  void Ordne() {
    a->Measure(500, 500);
    a->Arrange(0, 0, 500, 500);
  }
  std::vector<int> Zaehler() const { return {a->gemessen, b->gemessen, c->gemessen, d->gemessen, e->gemessen}; }
  void Nullen() { a->gemessen = b->gemessen = c->gemessen = d->gemessen = e->gemessen = 0; }
};

TEST(Messlauf, EineAenderungMisstBisZumErstenAhnenGleicherGroesse) {
  struct Fall {
    std::string name;
    std::function<void(Baum&)> aenderung;
    std::vector<int> gemessen;  // a, b, c, d, e
    Size c;                     // c's desired size afterwards
  };
  const std::vector<Fall> faelle = {
      {"the leaf grows: up to b, whose size is fixed",
       [](Baum& t) {
         t.d->groesse = {20, 20};
         t.d->InvalidateMeasure();
       },
       {0, 1, 1, 1, 0}, {20, 25}},
      {"the leaf marked, its size the same: only the leaf", [](Baum& t) { t.d->InvalidateMeasure(); }, {0, 0, 0, 1, 0},
       {10, 15}},
      {"a property of c itself", [](Baum& t) { t.c->SetValue(StackPanel::SpacingProperty, 8.0); }, {0, 1, 1, 0, 0},
       {10, 18}},
      // e stays 0 x 0, but c no longer counts a gap for it.
      {"an empty leaf collapsed: its panel measures again",
       [](Baum& t) { t.e->SetValue(Visual::VisibilityProperty, Visibility::Collapsed); }, {0, 1, 1, 0, 0}, {10, 10}},
      {"a margin on b: b's size changes, so a measures too",
       [](Baum& t) { t.b->SetValue(FrameworkElement::MarginProperty, Thickness(1)); }, {1, 1, 0, 0, 0}, {10, 15}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Baum t;
    t.Nullen();
    f.aenderung(t);
    t.Ordne();
    EXPECT_EQ(t.Zaehler(), f.gemessen);
    EXPECT_EQ(t.c->get_Wunschgroesse(), f.c);
    for (const UIElement* x : {static_cast<UIElement*>(t.a.get()), static_cast<UIElement*>(t.b.get()),
                               static_cast<UIElement*>(t.c.get()), static_cast<UIElement*>(t.d.get())})
      EXPECT_FALSE(x->get_MessenNoetig() || x->get_AnordnenNoetig());
    // The same as a tree built with the change from the start.
    Baum frisch;
    f.aenderung(frisch);
    frisch.Ordne();
    EXPECT_EQ(t.a->get_Wunschgroesse(), frisch.a->get_Wunschgroesse());
    EXPECT_EQ(t.c->get_Lage(), frisch.c->get_Lage());
    EXPECT_EQ(t.d->get_Lage(), frisch.d->get_Lage());
  }
}

}  // namespace
}  // namespace ostrel::ui::test
