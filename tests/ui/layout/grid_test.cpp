// Grid: lengths, definitions and the sizing passes, doubles compared exactly.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/layout/kasten.h"
#include "ui/layout/grid.h"

namespace ostrel::ui::test {
namespace {

// Runs a Grid over boxes of fixed desired size and compares its widths, offsets and rectangles
// with numbers worked out by hand. Most layout tests build an Aufbau from tables of columns, rows
// and children, call Lauf for one measure and one arrange, and only then read the results, because
// Lauf is what fills them. Other tests check lengths and definition collections without such a
// setup, or drive a Grid::Achse directly for what a child in a real grid can't bring about. The
// test of kept cells changes a grid between two runs and takes a freshly built grid as its
// expected result.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
using graphics::Size;

TEST(GridLengthTest, FactoriesRefuseWhatIsNoLength) {
  EXPECT_EQ(GridLength::Auto, (GridLength{1.0, GridUnitType::Auto}));
  EXPECT_EQ(GridLength::Pixel(0), (GridLength{0.0, GridUnitType::Pixel}));
  EXPECT_EQ(GridLength::Star(2.5), (GridLength{2.5, GridUnitType::Star}));
  // Lengths compare NaN as equal to NaN, which == on two doubles would not. The aggregate form is
  // needed here because the factories refuse NaN.
  EXPECT_EQ((GridLength{NaN, GridUnitType::Star}), (GridLength{NaN, GridUnitType::Star}));
  EXPECT_NE(GridLength::Pixel(1), GridLength::Star(1));
  struct Fall {
    double x;
    bool stern;
    std::string meldung;
  };
  // The text shows the value as a reader would write it: -1 without decimals, -0.5 with a point,
  // infinity as a sign. Zero is no case here, since Pixel(0) above is a valid length.
  for (const Fall& f : std::vector<Fall>{
           {-1, true, "Der Wert -1 ist keine gültige Länge (endlich, ≥ 0)."},
           {-0.5, false, "Der Wert -0.5 ist keine gültige Länge (endlich, ≥ 0)."},
           {Inf, true, "Der Wert ∞ ist keine gültige Länge (endlich, ≥ 0)."},
           {NaN, false, "Der Wert NaN ist keine gültige Länge (endlich, ≥ 0)."},
       }) {
    try {
      // The result is dropped because only the exception matters; ADD_FAILURE is reached when the
      // factory accepts the value.
      f.stern ? GridLength::Star(f.x) : GridLength::Pixel(f.x);
      ADD_FAILURE() << f.meldung;
    } catch (const ArgumentFehler& e) {
      EXPECT_EQ(e.Meldung(), f.meldung);
      // Both factories give the same message, so the parameter name is what tells a refused weight
      // from a refused pixel count.
      EXPECT_EQ(e.Parameter(), f.stern ? "gewicht" : "einheiten");
    }
  }
  EXPECT_EQ(GridLength::Star(1).ToString(), "GridLength { Value = 1, GridUnitType = Star }");
}

TEST(DefinitionCollectionTest, OwnershipEnumerationAndLimits) {
  Grid g, h;
  auto s = std::make_shared<ColumnDefinition>();
  EXPECT_EQ(s->get_Length(), GridLength::Star(1));
  EXPECT_EQ(s->get_MaxLength(), Inf);
  // A full pass first clears the measure flag. Without it the flag could still be set from
  // construction, and finding it set after Add would prove nothing.
  g.Measure(100, 100);
  g.Arrange(0, 0, 100, 100);
  ASSERT_FALSE(g.get_MessenNoetig());
  g.get_ColumnDefinitions().Add(s);
  EXPECT_EQ(s->get_Besitzer(), &g);
  EXPECT_TRUE(g.get_MessenNoetig());
  // The owner itself refuses the definition just as another grid does, so one definition can't
  // stand twice in the same collection.
  for (Grid* ziel : {&g, &h}) {
    try {
      ziel->get_ColumnDefinitions().Add(s);
      ADD_FAILURE();
    } catch (const UngueltigeOperation& e) {
      EXPECT_STREQ(e.what(), "Die Definition gehört schon zu einem Grid; zuerst dort entfernen.");
    }
  }
  // The refused Adds left both collections as they were: one entry in g, none in h.
  EXPECT_EQ(g.get_ColumnDefinitions().get_Count(), 1);
  EXPECT_EQ(h.get_ColumnDefinitions().get_Count(), 0);
  EXPECT_THROW(g.get_ColumnDefinitions().Add(nullptr), NullArgumentFehler);
  EXPECT_THROW(g.get_ColumnDefinitions().get_Item(1), BereichsFehler);
  EXPECT_THROW(g.get_ColumnDefinitions().get_Item(-1), BereichsFehler);

  // The enumerator is tied to the state of the collection it came from. One successful MoveNext
  // shows that it worked before the Add, so the throw after it comes from the change.
  auto it = g.get_ColumnDefinitions().GetEnumerator();
  ASSERT_TRUE(it.MoveNext());
  EXPECT_EQ(it.get_Current(), s);
  g.get_ColumnDefinitions().Add(std::make_shared<ColumnDefinition>());
  EXPECT_THROW(it.MoveNext(), UngueltigeOperation);

  // Length and limits invalidate the owner's measure only when they change.
  g.Measure(100, 100);
  g.Arrange(0, 0, 100, 100);
  s->set_Length(GridLength::Star(1));
  EXPECT_FALSE(g.get_MessenNoetig());
  s->set_MaxLength(Inf);
  EXPECT_FALSE(g.get_MessenNoetig());
  s->set_MinLength(5);
  EXPECT_TRUE(g.get_MessenNoetig());
  // A minimum must be finite, while infinity is a valid maximum and in fact the default, so the
  // second list tries -Inf in place of Inf.
  for (double x : {NaN, -1.0, Inf}) EXPECT_THROW(s->set_MinLength(x), ArgumentFehler) << x;
  for (double x : {NaN, -1.0, -Inf}) EXPECT_THROW(s->set_MaxLength(x), ArgumentFehler) << x;
  // A refused value leaves the old one standing: 5 from the last accepted set_MinLength, and the
  // default maximum.
  EXPECT_EQ(s->get_MinLength(), 5);
  EXPECT_EQ(s->get_MaxLength(), Inf);

  // Another thread may neither add nor change.
  bool hinzu = false, setzen = false;
  // Both calls catch inside the lambda, since an exception that leaves a thread function ends the
  // process. The join comes before the flags are read, so plain bools are enough.
  std::thread([&] {
    try {
      h.get_RowDefinitions().Add(std::make_shared<RowDefinition>());
    } catch (const UngueltigeOperation&) {
      hinzu = true;
    }
    try {
      s->set_Length(GridLength::Auto);
    } catch (const UngueltigeOperation&) {
      setzen = true;
    }
  }).join();
  EXPECT_TRUE(hinzu);
  EXPECT_TRUE(setzen);
  EXPECT_EQ(h.get_RowDefinitions().get_Count(), 0);
  EXPECT_EQ(s->get_Length(), GridLength::Star(1));
}

// A grid with columns and rows, children at cells, measured with (mw, mh) and then
// arranged by its own ArrangeOverride with (aw, ah).
struct Spalte {
  // Describes rows as well, for which Aufbau uses the same three values. {S(1), 250} sets only the
  // minimum and leaves the maximum infinite.
  GridLength laenge;
  double min = 0;
  double max = Inf;
};
// The order is size, column, row, column span, row span: {100, 10, 0, 0, 2} is a box of 100 x 10
// in column 0 and row 0 that spans two columns.
struct Zellkind {
  double w, h;
  std::int32_t spalte = 0, zeile = 0, spaltenspanne = 1, zeilenspanne = 1;
};
// Definitions and children stay in table order, so spalten[i] and kinder[i] belong to entry i of
// the lists passed in. The grid is given raw child pointers; the shared_ptrs in kinder keep a box
// usable after a test has taken it out of the grid.
struct Aufbau {
  Grid g;
  std::vector<std::shared_ptr<ColumnDefinition>> spalten;
  std::vector<std::shared_ptr<RowDefinition>> zeilen;
  std::vector<std::shared_ptr<Kasten>> kinder;
  Size gewuenscht;

  Aufbau(const std::vector<Spalte>& sp, const std::vector<Spalte>& ze, const std::vector<Zellkind>& k) {
    for (const Spalte& s : sp)
      spalten.push_back(Definiere<ColumnDefinition>(g.get_ColumnDefinitions(), s.laenge, s.min, s.max));
    for (const Spalte& s : ze)
      zeilen.push_back(Definiere<RowDefinition>(g.get_RowDefinitions(), s.laenge, s.min, s.max));
    for (const Zellkind& z : k) {
      kinder.push_back(Box(z.w, z.h));
      // The cell is set before the child is added, so the grid meets each child with its cell in
      // place. Changes to an attached child are tested separately.
      kinder.back()->SetValue(Grid::ColumnProperty, z.spalte);
      kinder.back()->SetValue(Grid::RowProperty, z.zeile);
      kinder.back()->SetValue(Grid::ColumnSpanProperty, z.spaltenspanne);
      kinder.back()->SetValue(Grid::RowSpanProperty, z.zeilenspanne);
      g.get_Children().Add(kinder.back().get());
    }
  }
  // Calling ArrangeOverride directly hands the grid exactly (aw, ah), also when that is less than
  // it asked for. The desired size is stored between the two steps, so it is the result of measure
  // alone.
  void Lauf(double mw, double mh, double aw, double ah) {
    g.Measure(mw, mh);
    gewuenscht = g.get_Wunschgroesse();
    EXPECT_EQ(g.ArrangeOverride(aw, ah), (Size{aw, ah}));
  }
  std::vector<double> Breiten() const {
    std::vector<double> r;
    for (auto& s : spalten) r.push_back(s->get_ActualLength());
    return r;
  }
  std::vector<double> Versaetze() const {
    std::vector<double> r;
    for (auto& s : spalten) r.push_back(s->get_Offset());
    return r;
  }
};

const GridLength A = GridLength::Auto;
GridLength P(double x) { return GridLength::Pixel(x); }
GridLength S(double x) { return GridLength::Star(x); }

struct Fall {
  std::string name;
  std::vector<Spalte> spalten;
  std::vector<Zellkind> kinder;
  // Only the width varies between the cases; the test measures and arranges each with a height of
  // 50.
  double mw, aw;
  Size gewuenscht;
  std::vector<double> breiten;
  std::vector<double> versaetze;
  std::vector<Rect> rechtecke;
};

// No case defines rows, so a single star row takes the whole 50, which is why the rectangles are
// 50 high although the boxes are 10.
TEST(GridTest, ColumnTable) {
  // Case 1: the auto column takes 100 and the other 300 split 1:2 into 100 and 200, yet the
  // desired width is 100 because empty stars want nothing. In the span case the child wants 100,
  // the pixel column gives 30 and the auto column grows to 70. With an infinite measure the stars
  // take their content, 150 and 20; arranged in 300 they get 150 each, arranged in 100 they stay
  // at 150 and 20.
  const std::vector<Fall> faelle = {
      {"auto, star 1, star 2 in 400 with a 100-wide auto child",
       {{A}, {S(1)}, {S(2)}},
       {{100, 10}},
       400, 400, {100, 10}, {100, 100, 200}, {0, 100, 200}, {{0, 0, 100, 50}}},
      {"MinLength 250 among two stars in 300: raised and fixed, the other gets 50",
       {{S(1), 250}, {S(1)}},
       {},
       300, 300, {250, 0}, {250, 50}, {0, 250}, {}},
      {"a span over auto and pixel grows only the auto column",
       {{A}, {P(30)}},
       {{100, 10, 0, 0, 2}},
       Inf, 200, {100, 10}, {70, 30}, {0, 70}, {{0, 0, 100, 50}}},
      {"a span over two pixel columns grows nothing",
       {{P(20)}, {P(30)}},
       {{100, 10, 0, 0, 2}},
       Inf, 200, {50, 10}, {20, 30}, {0, 20}, {{0, 0, 50, 50}}},
      {"Column 5 of 2 is the last column with span 1",
       {{P(20)}, {P(30)}},
       {{10, 10, 5, 0, 3}},
       Inf, 50, {50, 10}, {20, 30}, {0, 20}, {{20, 0, 30, 50}}},
      {"infinite measure, finite arrange: stars share the width but keep what measure found",
       {{S(1)}, {S(1)}},
       {{150, 10, 0}, {20, 10, 1}},
       Inf, 300, {170, 10}, {150, 150}, {0, 150}, {{0, 0, 150, 50}, {150, 0, 150, 50}}},
      {"infinite measure, narrower arrange: the measured widths hold",
       {{S(1)}, {S(1)}},
       {{150, 10, 0}, {20, 10, 1}},
       Inf, 100, {170, 10}, {150, 20}, {0, 150}, {{0, 0, 150, 50}, {150, 0, 20, 50}}},
      {"star weights 0 get nothing",
       {{S(0)}, {S(1)}},
       {},
       100, 100, {0, 0}, {0, 100}, {0, 0}, {}},
      {"a pixel column is clamped into its limits",
       {{P(10), 20, 15}},
       {},
       100, 100, {20, 0}, {20}, {0}, {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Aufbau a(f.spalten, {}, f.kinder);
    a.Lauf(f.mw, 50, f.aw, 50);
    EXPECT_EQ(a.gewuenscht, f.gewuenscht);
    EXPECT_EQ(a.Breiten(), f.breiten);
    EXPECT_EQ(a.Versaetze(), f.versaetze);
    for (std::size_t i = 0; i < f.rechtecke.size(); ++i) EXPECT_EQ(a.kinder[i]->get_Anordnung(), f.rechtecke[i]) << i;
  }
}

TEST(GridTest, WithoutDefinitionsOneStarCellTakesEverything) {
  Aufbau a({}, {}, {{30, 40}, {60, 10}});
  a.Lauf(200, 100, 200, 100);
  // The two sides come from different children: 60 is the width of the second, 40 the height of
  // the first. Children in one cell overlap and their sizes are not added.
  EXPECT_EQ(a.gewuenscht, (Size{60, 40}));
  for (auto& k : a.kinder) EXPECT_EQ(k->get_Anordnung(), (Rect{0, 0, 200, 100}));
  // An empty collection still counts as one track, so the cell arithmetic has no special case for
  // zero columns.
  EXPECT_EQ(a.g.get_Spaltenachse().get_Anzahl(), 1);
}

TEST(GridTest, AutoColumnsLearnContentOfStarRowsFirst) {
  // An auto column whose only child sits in a star row: measured with infinite
  // height in the fourth step, so the star column shares what is left of 300.
  Aufbau a({{A}, {S(1)}}, {{S(1)}}, {{80, 10, 0, 0}, {5, 5, 1, 0}});
  a.Lauf(300, 100, 300, 100);
  // The auto column takes 80 from its child and the star column gets 300 − 80 = 220, not the 5 its
  // own child wants.
  EXPECT_EQ(a.Breiten(), (std::vector<double>{80, 220}));
  EXPECT_EQ(a.kinder[0]->get_Anordnung(), (Rect{0, 0, 80, 100}));
  EXPECT_EQ(a.kinder[1]->get_Anordnung(), (Rect{80, 0, 220, 100}));
  // The infinite height served only to learn the column width; the row itself still takes the
  // finite 100.
  EXPECT_EQ(a.zeilen[0]->get_ActualLength(), 100);
}

TEST(GridTest, RowSpansGrowAutoRowsEvenly) {
  Aufbau a({}, {{A}, {A}, {P(10)}}, {{10, 100, 0, 0, 1, 3}, {10, 20, 0, 0, 1, 1}});
  // The infinite height leaves the rows to their content, and the later arrange with 200 does not
  // stretch them, as neither auto nor pixel rows take spare space.
  a.Lauf(100, Inf, 100, 200);
  // 100 − (20 + 0 + 10) = 70 shared by the two auto rows: 35 each.
  EXPECT_EQ(a.zeilen[0]->get_ActualLength() + a.zeilen[1]->get_ActualLength() + 10, 100);
  // The child of span 1 stands second in the list, yet its 20 is counted before the spanning child
  // shares out the rest: 20 + 35 here, 0 + 35 in the next row.
  EXPECT_EQ(a.zeilen[0]->get_ActualLength(), 55);
  EXPECT_EQ(a.zeilen[1]->get_ActualLength(), 35);
  EXPECT_EQ(a.gewuenscht, (Size{10, 100}));
}

TEST(GridTest, SpanningChildrenAreNotMeasuredAgainForTheirRounds) {
  // Span 2 first: 5 and 5; then span 3 shares 100 − 10 = 90 in thirds.
  Aufbau a({{A}, {A}, {A}}, {{A}}, {{100, 10, 0, 0, 3}, {10, 10, 1, 0, 2}});
  a.Lauf(Inf, 50, 200, 50);
  // One MeasureOverride call per child: the span rounds work from the desired size of that single
  // measure.
  EXPECT_EQ(a.kinder[0]->gemessen, 1);
  EXPECT_EQ(a.kinder[1]->gemessen, 1);
  // The columns end at 0 + 30, 5 + 30 and 5 + 30. Had the wider span gone first, each would have a
  // third of 100 and the span of 2 would find its 10 already covered.
  EXPECT_EQ(a.Breiten(), (std::vector<double>{30, 35, 35}));
  EXPECT_EQ(a.gewuenscht, (Size{100, 10}));
}

TEST(GridTest, CellPropertiesValidateAndInvalidateTheParentGrid) {
  Aufbau a({{P(10)}, {P(10)}}, {}, {{5, 5}});
  a.Lauf(100, 100, 100, 100);
  EXPECT_FALSE(a.g.get_MessenNoetig());
  a.kinder[0]->SetValue(Grid::ColumnProperty, 1);
  EXPECT_TRUE(a.g.get_MessenNoetig());
  // Zelle gives the new column although no pass has run since SetValue. The third number is the
  // row, 0; the column and both spans are 1.
  EXPECT_EQ(a.g.Zelle(*a.kinder[0]), (Grid::Zellort{1, 1, 0, 1}));
  // An index must be at least 0 and a span at least 1. Values that are too large are accepted and
  // cut to the grid's tracks later, as with column 5 of 2 in the table above.
  EXPECT_THROW(a.kinder[0]->SetValue(Grid::RowProperty, -1), ArgumentFehler);
  EXPECT_THROW(a.kinder[0]->SetValue(Grid::ColumnSpanProperty, 0), ArgumentFehler);
  EXPECT_EQ(Grid::Lies(a.kinder[0].get(), Grid::ColumnProperty), 1);
  EXPECT_THROW(Grid::Lies(nullptr, Grid::ColumnProperty), NullArgumentFehler);
}

// The grid reads its children's cell properties once and keeps them until one of them
// or the children change. Each case changes the grid after a first pass; the next pass
// must give what a grid built in the final state gives.
TEST(GridTest, KeptCellsFollowEveryChange) {
  // Hides the namespace's Fall inside this test; this one carries a change and the state it leads
  // to instead of expected numbers.
  struct Fall {
    std::string name;
    std::vector<Spalte> spalten;
    std::vector<Zellkind> kinder;
    std::function<void(Aufbau&)> aendere;
    std::vector<Spalte> endSpalten;
    std::vector<Zellkind> endKinder;
  };
  // Three different widths, with offsets 0, 10 and 30, so a child left in its old column shows in
  // both its position and its size.
  const std::vector<Spalte> drei = {{P(10)}, {P(20)}, {P(30)}};
  // Where widths depend on the change, the old result would differ: the 60 wide child over three
  // auto columns makes them 20 each instead of 60, 0, 0, and the neighbour raised to 80 leaves the
  // star child 20 of the 100 instead of 50.
  const std::vector<Fall> faelle = {
      {"Column of an attached child", drei, {{5, 5, 0}, {5, 5, 1}},
       [](Aufbau& a) { a.kinder[0]->SetValue(Grid::ColumnProperty, 2); }, drei, {{5, 5, 2}, {5, 5, 1}}},
      {"ColumnSpan of an attached child", drei, {{5, 5, 0}},
       [](Aufbau& a) { a.kinder[0]->SetValue(Grid::ColumnSpanProperty, 3); }, drei, {{5, 5, 0, 0, 3}}},
      {"Column changed while the child was out, then the same child at the same place", drei,
       {{5, 5, 0}, {5, 5, 1}},
       [](Aufbau& a) {
         // The column is changed while the child has no parent, so the grid gets no notice through
         // the child. Count, child and position are the same as before, and only the cell differs.
         a.g.get_Children().Remove(a.kinder[1].get());
         a.kinder[1]->SetValue(Grid::ColumnProperty, 2);
         a.g.get_Children().Add(a.kinder[1].get());
       },
       drei, {{5, 5, 0}, {5, 5, 2}}},
      {"a child taken out through the visual tree and another put in", drei, {{5, 5, 0}, {5, 5, 1}},
       [](Aufbau& a) {
         // Goes around the child collection, and the count is 2 again at the end. The new box is
         // appended, so the final state lists the child of column 1 first.
         a.g.RemoveVisualChild(a.kinder[0].get());
         a.kinder[0] = Box(5, 5);
         a.kinder[0]->SetValue(Grid::ColumnProperty, 2);
         a.g.AddVisualChild(a.kinder[0].get());
       },
       drei, {{5, 5, 1}, {5, 5, 2}}},
      {"a column added: a cell past the last column is clamped anew", {{P(10)}, {P(20)}}, {{5, 5, 5}},
       [](Aufbau& a) {
         // Column 5 means the last column: index 1 before, at offset 10, and index 2 afterwards,
         // at offset 30.
         a.spalten.push_back(Definiere<ColumnDefinition>(a.g.get_ColumnDefinitions(), P(30), 0, Inf));
       },
       drei, {{5, 5, 5}}},
      {"ColumnSpan raised over auto columns: the span round shares the width", {{A}, {A}, {A}}, {{60, 5, 0}},
       [](Aufbau& a) { a.kinder[0]->SetValue(Grid::ColumnSpanProperty, 3); }, {{A}, {A}, {A}}, {{60, 5, 0, 0, 3}}},
      {"a pixel column's length changed: its child is offered the new width", drei, {{25, 5, 0}},
       [](Aufbau& a) { a.spalten[0]->set_Length(P(40)); }, {{P(40)}, {P(20)}, {P(30)}}, {{25, 5, 0}}},
      {"a star column turned auto: its child is sized in the first step", {{S(1)}, {P(20)}}, {{30, 5, 0}},
       [](Aufbau& a) { a.spalten[0]->set_Length(A); }, {{A}, {P(20)}}, {{30, 5, 0}}},
      {"an auto column turned star: its child waits for the sharing", {{A}, {P(20)}}, {{30, 5, 0}, {90, 5, 0}},
       [](Aufbau& a) { a.spalten[0]->set_Length(S(1)); }, {{S(1)}, {P(20)}}, {{30, 5, 0}, {90, 5, 0}}},
      {"a star neighbour raised by MinLength: the star child is offered what is left", {{S(1)}, {S(1)}},
       {{70, 5, 0}},
       [](Aufbau& a) { a.spalten[1]->set_MinLength(80); }, {{S(1)}, {S(1), 80}}, {{70, 5, 0}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Aufbau a(f.spalten, {}, f.kinder);
    // This pass makes the grid read and keep its cells; without it the change would have nothing
    // outdated to meet.
    a.Lauf(100, 50, 100, 50);
    f.aendere(a);
    a.Lauf(100, 50, 100, 50);
    Aufbau frisch(f.endSpalten, {}, f.endKinder);
    frisch.Lauf(100, 50, 100, 50);
    EXPECT_EQ(a.gewuenscht, frisch.gewuenscht);
    EXPECT_EQ(a.Breiten(), frisch.Breiten());
    // ASSERT rather than EXPECT, since the loop uses one index for both grids.
    ASSERT_EQ(a.g.get_Children().get_Count(), frisch.g.get_Children().get_Count());
    // Children are matched by their place in the grid, not through kinder, whose order no longer
    // agrees once a case has replaced a box.
    for (std::int32_t i = 0; i < a.g.get_Children().get_Count(); ++i) {
      EXPECT_EQ(a.g.get_Children().get_Item(i)->get_Anordnung(), frisch.g.get_Children().get_Item(i)->get_Anordnung())
          << i;
      EXPECT_EQ(a.g.Zelle(*a.g.get_Children().get_Item(i)), frisch.g.Zelle(*frisch.g.get_Children().get_Item(i))) << i;
    }
  }
}

TEST(GridTest, TrackArraysOnlyGrow) {
  Aufbau a({{P(1)}, {P(1)}, {P(1)}}, {}, {});
  a.Lauf(100, 100, 100, 100);
  EXPECT_EQ(a.g.get_Spaltenachse().get_Platzfuer(), 3);
  Grid::Achse achse;
  achse.Bereite(a.g.get_ColumnDefinitions(), false);
  EXPECT_EQ(achse.get_Platzfuer(), 3);
  // Preparing the same axis from the empty row collection drops it to one track but keeps the room
  // for three. The number of valid tracks is therefore get_Anzahl, never the room.
  achse.Bereite(a.g.get_RowDefinitions(), false);
  EXPECT_EQ(achse.get_Anzahl(), 1);
  EXPECT_EQ(achse.get_Platzfuer(), 3);
}

TEST(GridTest, FiniteStarAxisCountsItsContentCutToMaxLength) {
  // Through a grid the child's desired width is already cut to the 50 it is offered,
  // so the axis is driven directly with the 80 a child could report.
  Grid g;
  auto s = std::make_shared<ColumnDefinition>();
  s->set_MaxLength(50);
  g.get_ColumnDefinitions().Add(s);
  Grid::Achse achse;
  achse.Bereite(g.get_ColumnDefinitions(), false);
  // The calls follow the order of a real measure: prepare, share the 200, report content, close.
  // Erweitere takes the first track, the span and the wanted length.
  achse.Verteile(200);
  achse.Erweitere(0, 1, 80);
  // The track keeps the full 80; the cut to the maximum comes only in the closing sum, which gives
  // 50.
  EXPECT_EQ(achse[0].SternWunsch, 80);
  EXPECT_EQ(achse.SchliesseMessenAb(), 50);
}

TEST(GridTest, ClampRefusesInvertedBounds) {
  EXPECT_EQ(Grid::Achse::Klemme(5, 1, 3), 3);
  EXPECT_EQ(Grid::Achse::Klemme(0, 1, 3), 1);
  // With the minimum above the maximum no result could satisfy both, so the call throws instead of
  // picking one of the bounds.
  EXPECT_THROW(Grid::Achse::Klemme(0, 3, 1), BereichsFehler);
}

}  // namespace
}  // namespace ostrel::ui::test
