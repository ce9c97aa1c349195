// The panels' mirror of their children: whatever happens to a child between or during
// passes, its entry equals what the child itself holds, and a pass over the mirror
// lays out exactly what a pass over a fresh tree of the same children does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/layout/spiegelpruefung.h"

namespace ostrel::ui::test {
namespace {

// A box that may run code in its measure.
class Haken : public Kasten {
  OSTREL_KLASSE(Haken, Kasten)

 public:
  using Kasten::Kasten;
  std::function<void()> beimMessen;
  Size MeasureOverride(double w, double h) override {
    if (auto f = std::exchange(beimMessen, nullptr)) f();
    return Kasten::MeasureOverride(w, h);
  }
};

// Boxes 10 × 5, 20 × 6, 30 × 7 and 40 × 8, in columns 0, 1, 2, 0 of a grid.
struct Baum {
  Art art;
  std::shared_ptr<Panel> panel;
  std::shared_ptr<Panel> anderes = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<Haken>> kinder;
  explicit Baum(Art a) : art(a), panel(NeuesPanel(a)) {
    for (int i = 0; i < 4; ++i) {
      kinder.push_back(std::make_shared<Haken>(10.0 * (i + 1), 5.0 + i));
      kinder.back()->SetValue(Grid::ColumnProperty, i % 3);
      panel->get_Children().Add(kinder.back().get());
    }
  }
  void Lege() {
    panel->Measure(45, 100);
    panel->Arrange(0, 0, 45, 100);
  }
};

struct Fall {
  std::string name;
  std::function<void(Baum&)> tu;
  // A child that collapses itself in its own measure keeps the size it measured (its
  // measure ends valid), which a fresh tree does not have.
  bool wieFrisch = true;
};

const std::vector<Fall>& Faelle() {
  static const std::vector<Fall> faelle{
      {"von aussen ungültig", [](Baum& b) { b.kinder[1]->InvalidateMeasure(); }},
      {"von aussen anders gemessen", [](Baum& b) { b.kinder[1]->Measure(7, 3); }},
      {"von aussen gemessen und angeordnet",
       [](Baum& b) {
         b.kinder[2]->Measure(1, 1);
         b.kinder[2]->Arrange(0, 0, 1, 1);
       }},
      {"Breite geändert", [](Baum& b) { b.kinder[1]->SetValue(FrameworkElement::WidthProperty, 33.0); }},
      {"Wunschgrösse geändert",
       [](Baum& b) {
         b.kinder[3]->groesse = {12, 2};
         b.kinder[3]->InvalidateMeasure();
       }},
      {"eingeklappt", [](Baum& b) { b.kinder[0]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed); }},
      {"eingeklappt und wieder sichtbar",
       [](Baum& b) {
         b.kinder[0]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
         b.Lege();
         b.kinder[0]->SetValue(Visual::VisibilityProperty, Visibility::Visible);
       }},
      {"verborgen", [](Baum& b) { b.kinder[2]->SetValue(Visual::VisibilityProperty, Visibility::Hidden); }},
      {"entfernt und vorn eingefügt",
       [](Baum& b) {
         b.panel->get_Children().Remove(b.kinder[3].get());
         b.panel->get_Children().Insert(0, b.kinder[3].get());
       }},
      {"in ein anderes Panel gezogen und dort ungültig",
       [](Baum& b) {
         b.panel->get_Children().Remove(b.kinder[1].get());
         b.anderes->get_Children().Add(b.kinder[1].get());
         b.anderes->Measure(50, 50);
         b.kinder[1]->SetValue(FrameworkElement::WidthProperty, 3.0);
         b.kinder[1]->Measure(2, 2);
       }},
      {"zurückgezogen",
       [](Baum& b) {
         b.panel->get_Children().Remove(b.kinder[1].get());
         b.anderes->get_Children().Add(b.kinder[1].get());
         b.anderes->Measure(50, 50);
         b.anderes->get_Children().Remove(b.kinder[1].get());
         b.panel->get_Children().Add(b.kinder[1].get());
       }},
      {"im Lauf macht ein Kind ein früheres ungültig",
       [](Baum& b) {
         b.kinder[3]->beimMessen = [&b] {
           b.kinder[0]->groesse = {4, 4};
           b.kinder[0]->InvalidateMeasure();
         };
         b.kinder[3]->InvalidateMeasure();
         b.Lege();
       }},
      {"im Lauf misst ein Kind ein späteres anders",
       [](Baum& b) {
         b.kinder[0]->beimMessen = [&b] { b.kinder[2]->Measure(1, 1); };
         b.kinder[0]->InvalidateMeasure();
         b.Lege();
       }},
      {"im Lauf klappt sich ein Kind selbst ein",
       [](Baum& b) {
         b.kinder[1]->beimMessen = [&b] { b.kinder[1]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed); };
         b.kinder[1]->InvalidateMeasure();
         b.Lege();
       },
       false},
      {"im Lauf entfernt ein Kind ein späteres",
       [](Baum& b) {
         b.kinder[0]->beimMessen = [&b] { b.panel->get_Children().Remove(b.kinder[2].get()); };
         b.kinder[0]->InvalidateMeasure();
         b.Lege();
       }},
      {"im Lauf kommt ein Kind hinzu",
       [](Baum& b) {
         b.kinder[1]->beimMessen = [&b] {
           b.kinder.push_back(std::make_shared<Haken>(9.0, 9.0));
           b.panel->get_Children().Insert(0, b.kinder.back().get());
         };
         b.kinder[1]->InvalidateMeasure();
         b.Lege();
       }},
      {"im Lauf wandert ein Kind in ein anderes Panel und wird dort gemessen",
       [](Baum& b) {
         b.kinder[0]->beimMessen = [&b] {
           b.panel->get_Children().Remove(b.kinder[3].get());
           b.anderes->get_Children().Add(b.kinder[3].get());
           b.anderes->Measure(5, 5);
         };
         b.kinder[0]->InvalidateMeasure();
         b.Lege();
       }},
      {"reines Visual dazwischen",
       [](Baum& b) {
         static Blank blank;
         b.panel->InsertVisualChild(2, &blank);
         b.Lege();
         b.panel->RemoveVisualChild(&blank);
       }},
  };
  return faelle;
}

class Kinderspiegel : public ::testing::TestWithParam<Art> {};

TEST_P(Kinderspiegel, GleichtDenKindernUndLegtWieEinFrischerBaum) {
  for (const Fall& f : Faelle()) {
    SCOPED_TRACE(f.name);
    Baum b(GetParam());
    b.Lege();
    ASSERT_EQ(Abweichung(*b.panel), "");
    f.tu(b);
    EXPECT_EQ(Abweichung(*b.panel), "");
    EXPECT_EQ(Abweichung(*b.anderes), "");
    // Measured again as a whole (a measure from outside leaves the panel valid): only
    // children whose entries say so are skipped.
    b.panel->InvalidateMeasure();
    b.Lege();
    EXPECT_EQ(Abweichung(*b.panel), "");
    if (f.wieFrisch) {
      EXPECT_EQ(Lies(*b.panel), Frisch(*b.panel, b.art));
    }
  }
}

// A clean child whose last measure had the panel's constraint is neither measured nor
// read again; any other is measured exactly once.
TEST_P(Kinderspiegel, MisstNurKinderDerenMessungNichtPasst) {
  Baum b(GetParam());
  b.Lege();
  std::vector<int> vorher;
  for (auto& k : b.kinder) vorher.push_back(k->gemessen);
  b.kinder[1]->Measure(7, 3);  // another constraint
  b.kinder[2]->InvalidateMeasure();
  b.Lege();
  for (std::size_t i = 0; i < b.kinder.size(); ++i)
    EXPECT_EQ(b.kinder[i]->gemessen - vorher[i], i == 1 || i == 2 ? (i == 1 ? 2 : 1) : 0) << i;
}

// A mark that reaches the panel while it measures: one that still stands for a child
// the panel has already read keeps the panel dirty, so the same pass's arrange measures
// again and nothing is left out; one that its own result settles (the child marked
// itself, or is read after the mark) leaves it clean, so no layout runs twice.
TEST_P(Kinderspiegel, EineMarkeImLaufGehtNichtVerloren) {
  // Child `misst`, while it measures, gives child `markiert` a new size and marks it.
  struct Markenfall {
    const char* name;
    std::size_t misst, markiert;
    bool bleibtSchmutzig;
  };
  const std::vector<Markenfall> faelle{
      {"ein späteres Kind macht ein früheres ungültig", 3, 0, true},
      {"ein Kind macht ein späteres ungültig", 0, 2, false},
      {"ein Kind macht sich selbst ungültig", 1, 1, false},
  };
  for (const Markenfall& f : faelle) {
    SCOPED_TRACE(f.name);
    Baum b(GetParam());
    b.Lege();
    Haken& markiert = *b.kinder[f.markiert];
    b.kinder[f.misst]->beimMessen = [&markiert] {
      markiert.groesse = {4, 4};
      markiert.InvalidateMeasure();
    };
    b.kinder[f.misst]->InvalidateMeasure();
    // The panel's own measure, which the marks reach: with only the child marked, the
    // panel would first measure that child alone and itself only for a new size.
    b.panel->InvalidateMeasure();
    b.panel->Measure(45, 100);
    EXPECT_EQ(b.panel->get_MessenNoetig(), f.bleibtSchmutzig);
    b.panel->Arrange(0, 0, 45, 100);
    EXPECT_FALSE(b.panel->get_MessenNoetig());
    EXPECT_EQ(Abweichung(*b.panel), "");
    EXPECT_EQ(Lies(*b.panel), Frisch(*b.panel, b.art));
  }
}

INSTANTIATE_TEST_SUITE_P(Panels, Kinderspiegel, ::testing::Values(Art::Stapel, Art::Umbruch, Art::Gitter),
                         [](const auto& info) {
                           return std::string(info.param == Art::Stapel    ? "StackPanel"
                                              : info.param == Art::Umbruch ? "WrapPanel"
                                                                           : "Grid");
                         });

}  // namespace
}  // namespace ostrel::ui::test
