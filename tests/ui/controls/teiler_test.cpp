// The grid splitter in a grid of a window: which tracks it takes, star and pixel
// moves, drag increments with ties to even, Escape, keys in both flow directions, the
// preview bar, the accessibility range and the cursor.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/grid_splitter.h"
#include "ui/core/cursor.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Builds a grid with a splitter 5 wide in a 500 by 100 area and drives it with pointer, keys and
// direct calls. Ziehe presses and moves but leaves the button down, so a test can look at the
// state in mid-drag before Lasse or Escape ends it. The tests read the definitions' lengths
// straight after a move; actual widths need a layout pass first. With imFenster false there is no
// bank, and only direct calls on the splitter are possible.
struct Rasterbank {
  std::shared_ptr<Grid> raster = std::make_shared<Grid>();
  std::shared_ptr<GridSplitter> teiler = std::make_shared<GridSplitter>();
  // Holds the definitions in column order, so that an index here is a column number in the grid.
  std::vector<ColumnDefinitionPtr> spalten;
  // Declared last and so destroyed first, while the grid and splitter it works on are still held.
  // Null when the grid stands without a window.
  std::unique_ptr<Fensterbank> bank;

  // spalte is the splitter's own column. Which two columns it resizes follows from that and its
  // alignment.
  Rasterbank(std::vector<GridLength> laengen, std::int32_t spalte, bool imFenster = true) {
    for (const auto& l : laengen) {
      auto c = std::make_shared<ColumnDefinition>();
      c->set_Length(l);
      raster->get_ColumnDefinitions().Add(c);
      spalten.push_back(c);
    }
    teiler->SetValue(FrameworkElement::WidthProperty, 5.0);
    teiler->SetValue(Grid::ColumnProperty, spalte);
    raster->get_Children().Add(teiler.get());
    if (imFenster) {
      bank = std::make_unique<Fensterbank>(raster, 500, 100);
    } else {
      // Without a window nobody runs layout, so it is done by hand at the size the window would
      // have.
      raster->Measure(500, 100);
      raster->Arrange(0, 0, 500, 100);
    }
  }
  double Breite(std::size_t i) const { return spalten[i]->get_ActualLength(); }
  // Presses the splitter's middle and moves by dx.
  void Ziehe(double dx) {
    // Takes the grab point from the current layout. With a first column of 100 the splitter covers
    // 95 to 100, and the press lands at 97.5.
    const double x = teiler->get_LokalZuWurzel().Transform(2.5, 0).X;
    bank->Druecke(x, 50);
    bank->Bewege(x + dx, 50, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  }
  // Releases at x 0, far from where the drag stopped. The tests still find the dragged widths
  // afterwards, so the release position must not count as a move.
  void Lasse() { bank->Lasse(0, 50); }
};

// Compares by identity, since definitions of equal length are common here. Returns -1 for a
// definition that is not in the grid, including null.
std::int32_t IndexVon(const Rasterbank& r, const std::shared_ptr<DefinitionBase>& d) {
  for (std::size_t i = 0; i < r.spalten.size(); ++i)
    if (r.spalten[i] == d) return static_cast<std::int32_t>(i);
  return -1;
}

// The splitter sits in column 1 of three. Right aligned it takes its own column and the next, left
// aligned the previous and its own, and centred the two neighbours, leaving its own column alone.
TEST(GridSplitter, WelchePaare) {
  const std::vector<GridLength> drei = {GridLength::Star(1), GridLength::Star(1), GridLength::Star(1)};
  struct Fall {
    HorizontalAlignment a;
    std::int32_t erste, zweite;
  };
  for (const Fall& f : {Fall{HorizontalAlignment::Right, 1, 2}, Fall{HorizontalAlignment::Center, 0, 2},
                        Fall{HorizontalAlignment::Left, 0, 1}}) {
    Rasterbank r(drei, 1, false);
    r.teiler->SetValue(FrameworkElement::HorizontalAlignmentProperty, f.a);
    // The alignment was changed after the constructor's layout, so the grid is laid out again
    // before the pair is asked for.
    r.raster->Measure(500, 100);
    r.raster->Arrange(0, 0, 500, 100);
    GridSplitter::Kontext k;
    ASSERT_TRUE(r.teiler->Ermittle(k));
    EXPECT_EQ(IndexVon(r, k.Erste), f.erste);
    EXPECT_EQ(IndexVon(r, k.Zweite), f.zweite);
    EXPECT_EQ(k.Art, 0);
  }
  Rasterbank r(drei, 1, false);
  // Across two columns there is no pair to resize, so Ermittle reports failure.
  r.teiler->SetValue(Grid::ColumnSpanProperty, 2);
  r.raster->Measure(500, 100);
  r.raster->Arrange(0, 0, 500, 100);
  GridSplitter::Kontext k;
  EXPECT_FALSE(r.teiler->Ermittle(k));
  double p, mi, ma;
  // The three outputs are uninitialised before the call. LiesBereich must set them even when it
  // returns false, and the sum below relies on that.
  EXPECT_FALSE(r.teiler->LiesBereich(p, mi, ma));
  EXPECT_EQ(p + mi + ma, 0);
}

// 500 pixels at 2 : 3 give 200 and 300. Moving by 50 makes both 250, so the total weight of 5 is
// split into 2.5 and 2.5; the sum of the stars stays the same.
TEST(GridSplitter, SterneTeilenDasGewicht) {
  Rasterbank r({GridLength::Star(2), GridLength::Star(3)}, 0);
  ASSERT_EQ(r.Breite(0), 200);
  ASSERT_EQ(r.Breite(1), 300);
  r.Ziehe(50);
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Star(2.5));
  EXPECT_EQ(r.spalten[1]->get_Length(), GridLength::Star(2.5));
  r.Lasse();
  // get_ActualLength changes only with a layout pass; the star lengths above were already new
  // without one.
  r.bank->Layout();
  EXPECT_EQ(r.Breite(0), 250);
}

TEST(GridSplitter, PixelMitHoechstbreite) {
  Rasterbank r({GridLength::Pixel(100), GridLength::Pixel(200)}, 0);
  r.spalten[0]->set_MaxLength(150);
  r.bank->Layout();
  double p, mi, ma;
  ASSERT_TRUE(r.teiler->LiesBereich(p, mi, ma));
  EXPECT_EQ(p, 100);
  EXPECT_EQ(mi, 5);  // the splitter sits in the first column: at least its width
  EXPECT_EQ(ma, 150);
  int verschoben = 0;
  r.teiler->Verschoben = [&] { ++verschoben; };
  // The maximum of 150 allows 50 of the 80 asked for, and get_Versatz reports the clamped
  // distance. The second pixel column keeps its 200 rather than paying for the first.
  r.Ziehe(80);
  EXPECT_EQ(r.teiler->get_Versatz(), 50);
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Pixel(150));
  EXPECT_EQ(r.spalten[1]->get_Length(), GridLength::Pixel(200));
  r.Lasse();
  // One drag counts once, on completion. SetzeBereich below counts as a completed move too.
  EXPECT_EQ(verschoben, 1);
  // The accessibility range moves it too, clamped.
  r.bank->Layout();
  r.teiler->SetzeBereich(20);
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Pixel(20));
  EXPECT_EQ(verschoben, 2);
  // The predicate can veto a move. It refuses 40 because that is not above 50, and the column
  // stays at 20.
  r.teiler->PruefeVerschiebung = [](double erste) { return erste > 50; };
  r.bank->Layout();
  r.teiler->SetzeBereich(40);
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Pixel(20));
}

TEST(GridSplitter, ZiehschritteGeradeBeiGleichstand) {
  // The offset is rounded to whole steps of 10: 1.4 becomes 1, but the ties 1.5 and 2.5 both
  // become 2, and -1.5 becomes -2. Rounding halves upwards would give 30 for a drag of 25.
  for (const auto& [zug, versatz] : std::vector<std::pair<double, double>>{{14, 10}, {15, 20}, {25, 20}, {-15, -20}}) {
    // A new grid for each case, so that no drag starts from widths left by the one before.
    Rasterbank r({GridLength::Star(1), GridLength::Star(1)}, 0);
    r.teiler->SetValue(GridSplitter::DragIncrementProperty, 10.0);
    r.Ziehe(zug);
    EXPECT_EQ(r.teiler->get_Versatz(), versatz) << zug;
    r.Lasse();
  }
}

// 0.7 and 1.3 have no exact binary form, so weights worked out again from pixel widths could
// differ in the last digits. The exact comparison demands that the lengths from before the drag
// are put back.
TEST(GridSplitter, EscapeStelltGenauWiederHer) {
  Rasterbank r({GridLength::Star(0.7), GridLength::Star(1.3)}, 0);
  // Escape goes to the focused element, so the splitter needs the focus before the key is sent.
  r.bank->eingabe.Fokussiere(r.teiler.get());
  r.Ziehe(33);
  // Makes sure the drag had an effect, or the restore below would prove nothing.
  EXPECT_NE(r.spalten[0]->get_Length(), GridLength::Star(0.7));
  r.bank->Taste(Key::Escape);
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Star(0.7));
  EXPECT_EQ(r.spalten[1]->get_Length(), GridLength::Star(1.3));
  EXPECT_FALSE(r.teiler->get_IsDragging());
  EXPECT_EQ(r.bank->eingabe.Fang(1), nullptr);
}

TEST(GridSplitter, VorschauAendertErstAmEnde) {
  Rasterbank r({GridLength::Pixel(100), GridLength::Star(1)}, 0);
  r.teiler->SetValue(GridSplitter::ShowsPreviewProperty, true);
  r.Ziehe(40);
  ASSERT_TRUE(r.teiler->get_ZeigtVorschau());
  auto* leiste = dynamic_cast<Control*>(r.teiler->get_Vorschau()->get_Child());
  ASSERT_TRUE(leiste);
  EXPECT_EQ(leiste->GetValue(Control::BackgroundProperty), GridSplitter::Vorschaupinsel());
  EXPECT_FALSE(leiste->GetValue(Visual::IsHitTestVisibleProperty));
  // The splitter's left edge is at 100 - 5 = 95, and the drag adds 40. The bar moves in place of
  // the column, which keeps its length until release.
  EXPECT_EQ(r.teiler->get_Vorschau()->get_Position(), (graphics::Point{135, 0}));
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Pixel(100));
  r.Lasse();
  EXPECT_FALSE(r.teiler->get_ZeigtVorschau());
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Pixel(140));

  // Escape during a preview drag: nothing ever changed.
  r.bank->Layout();
  r.bank->eingabe.Fokussiere(r.teiler.get());
  r.Ziehe(-30);
  r.bank->Taste(Key::Escape);
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Pixel(140));
  EXPECT_FALSE(r.teiler->get_ZeigtVorschau());
}

// Outside a window there is no layer to show the bar in. The handlers are called directly in the
// order start, delta, end, and the 30 must be dropped, not applied unseen.
TEST(GridSplitter, VorschauOhneEbeneAendertNichts) {
  Rasterbank r({GridLength::Pixel(100), GridLength::Star(1)}, 0, false);
  r.teiler->SetValue(GridSplitter::ShowsPreviewProperty, true);
  ZiehArgs start(Thumb::DragStartedEvent), delta(Thumb::DragDeltaEvent), ende(Thumb::DragCompletedEvent);
  r.teiler->ZiehenBeginnt(start);
  delta.AenderungX = 30;
  r.teiler->Gezogen(delta);
  ende.AenderungX = 30;
  r.teiler->ZiehenEnde(ende);
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Pixel(100));
}

// The key step is 10 where none is set. A layout runs after each move so that the next key starts
// from the arranged widths.
TEST(GridSplitter, TastenUndSchreibrichtung) {
  Rasterbank r({GridLength::Pixel(100), GridLength::Star(1)}, 0);
  r.bank->eingabe.Fokussiere(r.teiler.get());
  r.bank->Taste(Key::Right);
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Pixel(110));
  r.bank->Layout();
  r.bank->Taste(Key::Up);  // across the axis: nothing
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Pixel(110));
  r.raster->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  r.bank->Layout();
  r.bank->Taste(Key::Left);  // read as Right: the first column widens
  EXPECT_EQ(r.spalten[0]->get_Length(), GridLength::Pixel(120));
}

TEST(GridSplitter, PruefungUndCursor) {
  Rasterbank r({GridLength::Pixel(100), GridLength::Star(1)}, 0);
  EXPECT_THROW(r.teiler->SetValue(GridSplitter::DragIncrementProperty, 0.0), ArgumentFehler);
  EXPECT_THROW(r.teiler->SetValue(GridSplitter::KeyboardIncrementProperty, -1.0), ArgumentFehler);
  // An enum can be cast from any number, so values outside the named ones are refused as well.
  EXPECT_THROW(r.teiler->SetValue(GridSplitter::ResizeDirectionProperty, static_cast<GridResizeDirection>(3)),
               ArgumentFehler);
  EXPECT_TRUE(r.teiler->GetValue(UIElement::FocusableProperty));
  EXPECT_TRUE(r.teiler->GetValue(GridSplitter::IstSpaltenTeilerProperty));
  r.bank->Bewege(97, 50);
  EXPECT_EQ(r.bank->eingabe.get_Cursor(), Cursors::SizeWE());
  r.teiler->SetValue(GridSplitter::ResizeDirectionProperty, GridResizeDirection::Rows);
  // The pointer has not moved since the last check: changing the direction alone must update the
  // cursor.
  EXPECT_EQ(r.bank->eingabe.get_Cursor(), Cursors::SizeNS());
}

// The handler takes the splitter out of the grid and drops the test's own pointer while its event
// is still running. The input code has to survive that, along with the move and release that
// follow.
TEST(GridSplitter, HandlerEntferntDenTeiler) {
  Rasterbank r({GridLength::Pixel(100), GridLength::Star(1)}, 0);
  std::weak_ptr<GridSplitter> schwach = r.teiler;
  r.teiler->AddHandler(Thumb::DragDeltaEvent, [&](UIElement& e, ZiehArgs&) {
    r.raster->get_Children().Remove(&e);
    r.teiler.reset();
  });
  // Ziehe reads the splitter's position before it presses and then uses only the bank, so the
  // pointer reset in the handler is not touched again.
  r.Ziehe(20);
  r.bank->Bewege(150, 50, 1, ZeigerArt::Maus, ZeigerTasten::Links);
  r.Lasse();
  r.bank->Layout();
  // After the layout nothing may still own the splitter, and no capture may be left for the
  // pointer.
  EXPECT_TRUE(schwach.expired());
  EXPECT_EQ(r.bank->eingabe.Fang(1), nullptr);
}

}  // namespace
}  // namespace ostrel::ui
