// Stack, dock, wrap and uniform panels: sizes and rectangles compared exactly.

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/layout/kasten.h"
#include "ui/core/anwendung.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/layout_regeln.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/uniform_grid.h"
#include "ui/layout/wrap_panel.h"

namespace ostrel::ui::test {
namespace {

// Runs the stack, dock, wrap and uniform panels through tables of children and sizes and compares
// desired size and rectangles exactly. Pruefe ties it together: Aufbau fills a panel with boxes,
// Lauf measures and arranges it, and the results are held against the case. A panel must come to
// Pruefe empty but with its properties set, because they decide the layout. Tests after the tables
// cover what a table can't show, such as refused values, saturating sums, the report of a capped
// grid and a measure that throws.
constexpr double Inf = std::numeric_limits<double>::infinity();
using graphics::Size;

struct Kind {
  double w, h;
  bool eingeklappt = false;
  Dock dock = Dock::Left;
};

// Children in a panel, measured with (mw, mh), then the panel's own arrange runs
// with (aw, ah) (through Arrange a framework element would widen it to its desired
// size, hiding what the panel does with less).
struct Aufbau {
  std::vector<std::shared_ptr<Kasten>> kinder;
  Size gewuenscht;

  Aufbau(Panel& p, const std::vector<Kind>& k) {
    for (const Kind& x : k) {
      kinder.push_back(Box(x.w, x.h, x.eingeklappt));
      // Left is not set explicitly, so such children also show that a child without a dock value
      // is docked left.
      if (x.dock != Dock::Left) DockPanel::SetDock(kinder.back().get(), x.dock);
      p.get_Children().Add(kinder.back().get());
    }
  }
  void Lauf(Panel& p, double mw, double mh, double aw, double ah) {
    p.Measure(mw, mh);
    gewuenscht = p.get_Wunschgroesse();
    EXPECT_EQ(p.ArrangeOverride(aw, ah), (Size{aw, ah}));
  }
  // In the order of the case's children. Collapsed ones are included and show up as an empty
  // rectangle at 0, 0.
  std::vector<Rect> Rechtecke() const {
    std::vector<Rect> r;
    for (auto& k : kinder) r.push_back(k->get_Anordnung());
    return r;
  }
};

struct Fall {
  std::string name;
  std::vector<Kind> kinder;
  double mw, mh, aw, ah;
  Size gewuenscht;
  std::vector<Rect> rechtecke;
};

void Pruefe(Panel& p, const Fall& f) {
  SCOPED_TRACE(f.name);
  Aufbau a(p, f.kinder);
  a.Lauf(p, f.mw, f.mh, f.aw, f.ah);
  EXPECT_EQ(a.gewuenscht, f.gewuenscht);
  EXPECT_EQ(a.Rechtecke(), f.rechtecke);
  // Each pass over the children must have given its snapshot back by the time the run ends.
  EXPECT_EQ(p.get_OffeneStaende(), 0);
}

TEST(StackPanel, Tabelle) {
  // Adds what only this panel knows to the common case; the wrap and uniform tests do the same.
  struct StapelFall {
    Fall f;
    Orientation o;
    double spacing;
  };
  // Case 1: 10 + 10 + 20 + 10 + 5 = 55 high, with tops at 0, 20 and 50. Collapsed children take
  // neither room nor a gap, so one visible child among three wants just its own 20. Across the
  // stack a child gets the panel's width, 100 in the last case, although it wanted 300.
  const std::vector<StapelFall> faelle = {
      {{"drei sichtbare, Abstand 10", {{30, 10}, {50, 20}, {40, 5}}, 200, 200, 200, 200, {50, 55},
        {{0, 0, 200, 10}, {0, 20, 200, 20}, {0, 50, 200, 5}}}, Orientation::Vertical, 10},
      {{"ein sichtbares, zwei eingeklappte", {{30, 10, true}, {50, 20}, {40, 5, true}}, 200, 200, 200, 200, {50, 20},
        {{0, 0, 0, 0}, {0, 0, 200, 20}, {0, 0, 0, 0}}}, Orientation::Vertical, 10},
      {{"waagrecht", {{30, 10}, {50, 20}}, 200, 100, 200, 100, {85, 20}, {{0, 0, 30, 100}, {35, 0, 50, 100}}},
       Orientation::Horizontal, 5},
      {{"unendliche Breite", {{300, 10}, {50, 20}}, Inf, Inf, 100, 100, {300, 30}, {{0, 0, 100, 10}, {0, 10, 100, 20}}},
       Orientation::Vertical, 0},
  };
  for (const auto& s : faelle) {
    StackPanel p;
    p.SetValue(StackPanel::OrientationProperty, s.o);
    p.SetValue(StackPanel::SpacingProperty, s.spacing);
    Pruefe(p, s.f);
  }
  StackPanel p;
  auto k = Box(1, 1);
  p.get_Children().Add(k.get());
  p.Measure(Inf, 50);
  // Along its direction the stack offers infinity even though it has only 50 itself; the width is
  // passed on as received.
  EXPECT_EQ(k->angeboten, (Size{Inf, Inf}));
  EXPECT_THROW(p.SetValue(StackPanel::SpacingProperty, -1.0), ArgumentFehler);
  EXPECT_THROW(p.SetValue(StackPanel::SpacingProperty, Inf), ArgumentFehler);
  EXPECT_THROW(p.SetValue(StackPanel::OrientationProperty, static_cast<Orientation>(2)), ArgumentFehler);
}

TEST(DockPanel, Tabelle) {
  // Each child cuts a strip off what is left, and the last takes the rest. Case 1: 20 on the left
  // leaves 80 wide, 15 on top leaves 80 x 85. The desired width is 20 + 30 = 50 and the height 15
  // + 5 = 20. Docked right, a 150 wide child would start at 100 − 150 = −50, so x is held at 0 and
  // nothing remains for the last child.
  const std::vector<Fall> faelle = {
      {"links, oben, Rest füllt", {{20, 10}, {30, 15, false, Dock::Top}, {5, 5}}, 100, 100, 100, 100, {50, 20},
       {{0, 0, 20, 100}, {20, 0, 80, 15}, {20, 15, 80, 85}}},
      {"eingeklapptes letztes Kind blockiert das Füllen", {{20, 10}, {30, 15, false, Dock::Top}, {5, 5, true}}, 100,
       100, 100, 100, {50, 15}, {{0, 0, 20, 100}, {20, 0, 80, 15}, {0, 0, 0, 0}}},
      {"rechts breiter als das Panel: x bei 0", {{150, 10, false, Dock::Right}, {60, 10, false, Dock::Right}, {5, 5}},
       Inf, Inf, 100, 100, {215, 10}, {{0, 0, 150, 100}, {0, 0, 60, 100}, {0, 0, 0, 100}}},
      {"unten und rechts", {{10, 20, false, Dock::Bottom}, {30, 10, false, Dock::Right}, {1, 1}}, 100, 100, 100, 100,
       {31, 30}, {{0, 80, 100, 20}, {70, 0, 30, 80}, {0, 0, 70, 80}}},
  };
  for (const auto& f : faelle) {
    // A new panel for each case, since children of an earlier one would take part in the layout.
    DockPanel p;
    Pruefe(p, f);
  }
  // Without LastChildFill the last child is docked like the others; the change asks
  // for arrange only.
  DockPanel p;
  Aufbau a(p, {{20, 10}, {5, 5}});
  a.Lauf(p, 100, 100, 100, 100);
  p.SetValue(DockPanel::LastChildFillProperty, false);
  EXPECT_FALSE(p.get_MessenNoetig());
  EXPECT_TRUE(p.get_AnordnenNoetig());
  p.Arrange(0, 0, 100, 100);
  // The last child keeps its own width of 5 beside the first, where filling would have given it
  // 80.
  EXPECT_EQ(a.Rechtecke(), (std::vector<Rect>{{0, 0, 20, 100}, {20, 0, 5, 100}}));
}

TEST(DockPanel, SummenSaettigen) {
  DockPanel p;
  // The two widths add up to more than a double can hold. The sum stays at the largest finite
  // value, so the desired size never turns infinite.
  Aufbau a(p, {{GroessteLaenge, 1}, {GroessteLaenge, 1}, {1, 1, false, Dock::Top}});
  a.Lauf(p, Inf, Inf, 100, 100);
  EXPECT_EQ(a.gewuenscht, (Size{GroessteLaenge, 1}));
  EXPECT_EQ(GroessteLaenge, 1.7976931348623157e308);
}

TEST(WrapPanel, Tabelle) {
  struct WrapFall {
    Fall f;
    Orientation o;
  };
  // Case 1: 60 + 40 = 100 exactly fills the line, so a line closes only when the next child would
  // go past the limit. Its height is the larger 20, which both children get, and 20 + 5 = 25 is
  // wanted in all. Measure and arrange each break lines by the width they are given: in the third
  // case measure sees one line of 150 + 30 = 180, arrange with 100 makes two.
  const std::vector<WrapFall> faelle = {
      {{"60 und 40 teilen die erste Zeile, 1 öffnet die zweite", {{60, 10}, {40, 20}, {1, 5}}, 100, 100, 100, 100,
        {100, 25}, {{0, 0, 60, 20}, {60, 0, 40, 20}, {0, 20, 1, 5}}}, Orientation::Horizontal},
      {{"unendliche Breite: eine Zeile", {{60, 10}, {40, 20}, {1, 5}}, Inf, Inf, 101, 100, {101, 20},
        {{0, 0, 60, 20}, {60, 0, 40, 20}, {100, 0, 1, 20}}}, Orientation::Horizontal},
      {{"zu lang steht allein, eingeklappte fallen weg", {{150, 10}, {10, 10, true}, {30, 5}}, Inf, Inf, 100, 100,
        {180, 10}, {{0, 0, 150, 10}, {0, 0, 0, 0}, {0, 10, 30, 5}}}, Orientation::Horizontal},
      {{"senkrecht", {{10, 60}, {20, 40}, {5, 1}}, 100, 100, 100, 100, {25, 100},
        {{0, 0, 20, 60}, {0, 60, 20, 40}, {20, 0, 5, 1}}}, Orientation::Vertical},
      // A line that overflows is held at the largest double, which the largest double
      // as the limit still takes; a smaller limit closes the line before it.
      {{"übergelaufene Zeile passt in die grösste Länge", {{1e308, 1}, {1e308, 1}, {1, 1}}, GroessteLaenge, 100,
        GroessteLaenge, 100, {GroessteLaenge, 1},
        {{0, 0, 1e308, 1}, {1e308, 0, 1e308, 1}, {GroessteLaenge, 0, 1, 1}}}, Orientation::Horizontal},
      {{"kleinere Grenze schliesst vor dem Überlauf", {{1e308, 1}, {1e308, 1}, {1, 1}}, 1.5e308, 100, 1.5e308, 100,
        {1e308, 2}, {{0, 0, 1e308, 1}, {0, 1, 1e308, 1}, {1e308, 1, 1, 1}}}, Orientation::Horizontal},
  };
  for (const auto& s : faelle) {
    WrapPanel p;
    p.SetValue(WrapPanel::OrientationProperty, s.o);
    Pruefe(p, s.f);
  }
}

// Counts reported exceptions and keeps the text of the last one. The handler holds this, so the
// object must stay where it was built. abo comes last among the members, so the counter and the
// text exist before the handler can run.
struct Meldungen {
  int anzahl = 0;
  std::string letzte;
  Abo abo = Anwendung::add_UnhandledException([this](UnbehandelteAusnahmeEventArgs& e) {
    ++anzahl;
    try {
      // The event carries an exception pointer, and rethrowing it is the way to get at its type
      // and text. Other types are counted but leave letzte unchanged.
      std::rethrow_exception(e.Exception);
    } catch (const UngueltigeOperation& f) {
      letzte = f.what();
    } catch (...) {
    }
    e.Handled = true;
  });
};

TEST(UniformGrid, Tabelle) {
  struct RasterFall {
    Fall f;
    int rows, columns, first;
  };
  // Each cell wants the largest child: 2 x 3 over 3 x 3 cells gives 6 x 9. An empty start counts
  // as used cells: 2 skipped + 4 children = 6, which makes 2 rows of 3. A start column of 2 with
  // only 2 columns is treated as 0. With 2 rows and 3 visible children the columns round up to 2.
  // In the last case the third child lands at y = 10, below the panel's height of 10, and the
  // desired size ignores it.
  const std::vector<RasterFall> faelle = {
      {{"5 Kinder: 3 × 3", {{1, 1}, {2, 3}, {1, 1}, {1, 1}, {1, 1}}, 90, 90, 90, 90, {6, 9},
        {{0, 0, 30, 30}, {30, 0, 30, 30}, {60, 0, 30, 30}, {0, 30, 30, 30}, {30, 30, 30, 30}}}, 0, 0, 0},
      {{"Columns 3, FirstColumn 2, 4 Kinder: 2 Zeilen", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 90, 40, 90, 40, {3, 2},
        {{60, 0, 30, 20}, {0, 20, 30, 20}, {30, 20, 30, 20}, {60, 20, 30, 20}}}, 0, 3, 2},
      {{"FirstColumn nicht unter Columns zählt nicht", {{1, 1}, {1, 1}}, 60, 60, 60, 60, {2, 1},
        {{0, 0, 30, 60}, {30, 0, 30, 60}}}, 0, 2, 2},
      {{"Rows 2, eingeklappte nehmen keine Zelle", {{1, 1}, {1, 1, true}, {1, 1}, {1, 1}}, 40, 40, 40, 40, {2, 2},
        {{0, 0, 20, 20}, {0, 0, 0, 0}, {20, 0, 20, 20}, {0, 20, 20, 20}}}, 2, 0, 0},
      {{"mehr Kinder als Zellen laufen unten weiter", {{1, 1}, {1, 1}, {1, 1}}, 20, 10, 20, 10, {2, 1},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {0, 10, 10, 10}}}, 1, 2, 0},
  };
  for (const auto& s : faelle) {
    UniformGrid p;
    p.SetValue(UniformGrid::RowsProperty, s.rows);
    p.SetValue(UniformGrid::ColumnsProperty, s.columns);
    p.SetValue(UniformGrid::FirstColumnProperty, s.first);
    Pruefe(p, s.f);
  }
  UniformGrid p;
  // One above the highest accepted count; 100'000 itself is used in the test of the cap below.
  EXPECT_THROW(p.SetValue(UniformGrid::RowsProperty, 100'001), ArgumentFehler);
  EXPECT_THROW(p.SetValue(UniformGrid::ColumnsProperty, -1), ArgumentFehler);
  EXPECT_THROW(p.SetValue(UniformGrid::FirstColumnProperty, -1), ArgumentFehler);
}

TEST(UniformGrid, WurzelGanzzahlig) {
  // n, expected rows = columns
  const std::vector<std::pair<int, int>> faelle = {{0, 1}, {1, 1}, {4, 2}, {5, 3}, {9, 3}, {10, 4}};
  // The side is the smallest whole number whose square holds all children, and at least 1: 9 fits
  // in 3 x 3, while 10 needs 4 x 4.
  for (auto [n, r] : faelle) {
    UniformGrid p;
    std::vector<std::shared_ptr<Kasten>> k;
    for (int i = 0; i < n; ++i) {
      k.push_back(Box(1, 1));
      p.get_Children().Add(k.back().get());
    }
    const auto a = p.Berechne();
    EXPECT_EQ(a.Rows, r) << n;
    EXPECT_EQ(a.Columns, r) << n;
    EXPECT_FALSE(a.Begrenzt);
  }
}

TEST(UniformGrid, BegrenzungWirdEinmalJeAufteilungGemeldet) {
  // Subscribed before the panel exists, so no report can be missed.
  Meldungen m;
  UniformGrid p;
  auto k = Box(1, 1);
  p.get_Children().Add(k.get());
  p.SetValue(UniformGrid::RowsProperty, 100'000);
  p.SetValue(UniformGrid::ColumnsProperty, 100'000);
  const auto a = p.Berechne();
  // 100'000 x 100'000 would be far over the limit of 1'000'000 cells. The columns are kept and the
  // rows cut to 1'000'000 / 100'000 = 10.
  EXPECT_EQ(a.Rows, 10);
  EXPECT_EQ(a.Columns, 100'000);
  EXPECT_TRUE(a.Begrenzt);

  p.Measure(1e6, 100);
  p.Arrange(0, 0, 1e6, 100);
  // 1e6 / 100'000 columns = 10 wide and 100 / 10 rows = 10 high, so the arrangement uses the
  // capped rows.
  EXPECT_EQ(k->get_Anordnung(), (Rect{0, 0, 10, 10}));
  EXPECT_EQ(p.get_Wunschgroesse(), (Size{100'000, 10}));
  EXPECT_EQ(m.anzahl, 1);
  EXPECT_EQ(m.letzte, "Das Raster hätte mehr als 1000000 Zellen (Rows × Columns); die Zeilen werden begrenzt.");
  // Another arrange with a different height but the same rows and columns: the cap still applies
  // and is not reported again.
  p.InvalidateArrange();
  p.Arrange(0, 0, 1e6, 50);
  EXPECT_EQ(m.anzahl, 1);

  // A new configuration that is capped again reports again.
  p.SetValue(UniformGrid::RowsProperty, 99'999);
  p.Measure(1e6, 100);
  p.Arrange(0, 0, 1e6, 100);
  EXPECT_EQ(m.anzahl, 2);

  // Not capped clears the flag, so capping again reports.
  p.SetValue(UniformGrid::RowsProperty, 1, Vorrang::Lokal);
  // One row of 100'000 columns is under the limit, so this pass caps nothing and reports nothing.
  p.Measure(1e6, 100);
  p.Arrange(0, 0, 1e6, 100);
  EXPECT_FALSE(p.get_BegrenzungGemeldet());
  EXPECT_EQ(m.anzahl, 2);
}

TEST(UniformGrid, MalSaettigt) {
  EXPECT_EQ(UniformGrid::Mal(3, 2.5), 7.5);
  EXPECT_EQ(UniformGrid::Mal(2, GroessteLaenge), GroessteLaenge);
  // 0 times infinity is NaN, and that too becomes the largest length, so a NaN doesn't get into
  // later sums.
  EXPECT_EQ(UniformGrid::Mal(0, Inf), GroessteLaenge);  // NaN
}

TEST(Panels, ReineVisualsWerdenWederGemessenNochAngeordnet) {
  struct MitBlank : StackPanel {
    Blank blank;
    // Attached in the constructor, the visual comes before the box. The box still starts at y = 0,
    // which shows that the visual takes no place in the stack.
    MitBlank() { AddVisualChild(&blank); }
  };
  MitBlank p;
  auto k = Box(10, 10);
  p.get_Children().Add(k.get());
  p.Measure(50, 50);
  p.Arrange(0, 0, 50, 50);
  EXPECT_EQ(p.get_Wunschgroesse(), (Size{10, 10}));
  EXPECT_EQ(k->get_Anordnung(), (Rect{0, 0, 50, 10}));
  EXPECT_EQ(p.blank.get_Lage(), Rect{});
  EXPECT_EQ(p.get_OffeneStaende(), 0);
}

TEST(Panels, EinFehlerImMessenGibtDenSchnappschussZurueck) {
  // Its measure throws, so the error comes up in the middle of the panel's loop over its children.
  struct Wirft : Kasten {
    Wirft() : Kasten(1, 1) {}
    graphics::Size MeasureOverride(double, double) override { throw UngueltigeOperation("Messen scheitert."); }
  };
  StackPanel stapel;
  WrapPanel wrap;
  DockPanel dock;
  UniformGrid raster;
  for (Panel* p : std::initializer_list<Panel*>{&stapel, &wrap, &dock, &raster}) {
    auto k = std::make_shared<Wirft>();
    p->get_Children().Add(k.get());
    EXPECT_THROW(p->Measure(10, 10), UngueltigeOperation);
    // The snapshot is given back even when the exception leaves the loop; otherwise the count
    // would stay above 0.
    EXPECT_EQ(p->get_OffeneStaende(), 0);
    // Takes the child out while k still holds it, since k ends with this round and the panels live
    // on until the end of the test.
    p->get_Children().Clear();
  }
}

}  // namespace
}  // namespace ostrel::ui::test
