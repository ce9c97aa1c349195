// The virtualizing stack panel: which rows are realised, the offset's range, the
// estimates of variable rows, recycling, own-container items and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/fehler.h"
#include "ui/controls/items/items_control.h"
#include "ui/controls/items/virtualizing_stack_panel.h"
#include "tests/ui/controls/items/meldungen.h"
#include "ui/core/anwendung.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

// An infinite height asks for an unbounded layout. As a row height, NaN lets each row measure
// itself, while infinity is refused.
constexpr double Unendlich = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A row as tall as its item says (an integer item), or 24.
struct Zeile : FrameworkElement {
  // An unbounded width yields 10, because a desired size must be finite. The item is read as
  // std::int64_t, so an item of another type falls back to 24, while an item of 120 gives a row
  // 120 high.
  graphics::Size MeasureOverride(double width, double) override {
    const Wert w = GetValue(ItemsControl::ElementDesContainersProperty);
    const auto* h = w.Als<std::int64_t>();
    return {std::isfinite(width) ? width : 10, h ? static_cast<double>(*h) : 24};
  }
};

// Counts the containers it builds and can fail on demand, so the tests can tell a recycled row
// from a new one and break the realisation of a row halfway.
struct Liste : ItemsControl {
  // Item value at which preparation throws. No list here holds -1, so -1 turns the failure off.
  std::int32_t wirfBei = -1;
  // Grows only when a new container is made; preparing a pooled one again leaves it unchanged.
  std::int32_t gebaut = 0;
  std::shared_ptr<UIElement> GetContainerForItemOverride() override {
    ++gebaut;
    return std::make_shared<Zeile>();
  }
  void PrepareContainerForItemOverride(UIElement& c, const Wert& item) override {
    // The base call runs before the throw, so a failing container has already been through the
    // base preparation when the panel has to take it back.
    ItemsControl::PrepareContainerForItemOverride(c, item);
    c.InvalidateMeasure();  // a row's height follows its item
    const auto* z = item.Als<std::int64_t>();
    if (z && *z == wirfBei) throw std::runtime_error("Vorbereitung kaputt");
  }
};

// A list of n equal rows on a virtualizing panel. With a finite zeilenhoehe the panel uses that
// height for its rows; with NaN the rows' own height, hoehe, counts.
struct Aufbau {
  std::shared_ptr<Liste> c = std::make_shared<Liste>();
  std::shared_ptr<BeobachtbareListe> quelle = std::make_shared<BeobachtbareListe>();
  VirtualizingStackPanel* p = nullptr;
  explicit Aufbau(std::int32_t n, double zeilenhoehe = 24, std::int64_t hoehe = 24) {
    // The panel template has to be in place before ApplyTemplate, after which the host is fetched.
    c->SetValue(ItemsControl::ItemsPanelProperty, std::make_shared<const ItemsPanelTemplate>([zeilenhoehe] {
                  auto v = std::make_shared<VirtualizingStackPanel>();
                  v->SetValue(VirtualizingStackPanel::ZeilenhoeheProperty, zeilenhoehe);
                  return std::static_pointer_cast<Panel>(v);
                }));
    // Each item is its row's height. It must be stored as std::int64_t, the type that Zeile and
    // Liste ask for.
    std::vector<Wert> e(static_cast<std::size_t>(n), Wert(hoehe));
    quelle = std::make_shared<BeobachtbareListe>(std::move(e));
    c->set_ItemsSource(quelle);
    c->ApplyTemplate();
    // A plain pointer that owns nothing; c has to outlive its use.
    p = c->get_VirtuellerHost();
  }
  void Layout(double w, double h) {
    c->Measure(w, h);
    // An infinite height cannot be arranged, so the height the control asked for in Measure takes
    // its place.
    c->Arrange(0, 0, w, std::isfinite(h) ? h : c->get_Wunschgroesse().Height);
  }
  // Walks all visual children, pooled ones included. Pooled containers are collapsed, so the
  // result should equal the number of active rows.
  std::int32_t Sichtbare() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < p->get_Kinderzahl(); ++i)
      if (p->GetVisualChild(i)->GetValue(Visual::VisibilityProperty) == Visibility::Visible) ++n;
    return n;
  }
};

TEST(VirtualizingStackPanel, FesteZeilen) {
  Aufbau a(100'000);
  a.Layout(300, 240);
  ASSERT_NE(a.p, nullptr);
  // The view ends at 240 / 24 = row 10, and two buffer rows follow, which makes rows 0 to 12.
  // Nothing lies above row 0 to buffer.
  ASSERT_EQ(a.p->get_Aktive().size(), 13u);
  EXPECT_EQ(a.p->get_Aktive().front().Index, 0);
  EXPECT_EQ(a.p->get_Aktive().back().Index, 12);
  EXPECT_EQ(a.p->get_Wunschgroesse().Height, 240);
  EXPECT_EQ(a.p->get_Inhaltsgroesse(), (graphics::Size{300, 2'400'000}));
  EXPECT_EQ(a.p->get_WirksameZeilenhoehe(), 24);
  EXPECT_EQ(a.c->ZeilenHoehe(7), 24);
  a.p->set_Offset({0, 10'000'000});
  // The largest offset is the content less one view: 100,000 * 24 - 240 = 2,399,760.
  EXPECT_EQ(a.p->get_Offset().Y, 2'399'760);
  a.p->set_Offset({0, -5});
  EXPECT_EQ(a.p->get_Offset().Y, 0);
  a.p->set_Offset({0, 480});
  // NaN fits no range, so the offset must keep its former value of 480.
  a.p->set_Offset({0, NaN});
  EXPECT_EQ(a.p->get_Offset().Y, 480);
  a.Layout(300, 240);
  // Offset 480 puts row 20 at the top. Two buffer rows before it give 18; the lower edge at 720 /
  // 24 = row 30 plus two gives 32.
  EXPECT_EQ(a.p->get_Aktive().front().Index, 18);
  EXPECT_EQ(a.p->get_Aktive().back().Index, 32);
  // Rows are placed relative to the view: 20 * 24 - 480 = 0.
  EXPECT_EQ(a.c->get_ItemContainerGenerator().ContainerFromIndex(20)->get_Lage().Y, 0);
  EXPECT_EQ(a.c->get_ItemContainerGenerator().ContainerFromIndex(17), nullptr);
}

TEST(VirtualizingStackPanel, UnendlicheHoehe) {
  Aufbau a(100'000);
  a.Layout(300, Unendlich);
  // An unbounded height must not realise all 100,000 rows. The view is taken as 24,000, which is
  // 1000 rows of 24; with the row at the lower edge and the buffer, the last index is 1001.
  EXPECT_EQ(a.p->get_Sichthoehe(), 24'000);
  ASSERT_EQ(a.p->get_Aktive().size(), 1002u);
  EXPECT_EQ(a.p->get_Aktive().back().Index, 1001);
}

TEST(VirtualizingStackPanel, OhneElementeUndOhneBesitzer) {
  Aufbau a(100);
  a.Layout(300, 240);
  a.c->set_ItemsSource(std::make_shared<BeobachtbareListe>());
  a.Layout(300, 240);
  EXPECT_EQ(a.p->get_Wunschgroesse(), (graphics::Size{0, 0}));
  EXPECT_TRUE(a.p->get_Aktive().empty());
  // Thirteen rows were active, but the pool may keep at most eight of them.
  EXPECT_LE(a.p->get_Vorrat().size(), 8u);
  EXPECT_EQ(a.Sichtbare(), 0);
  // A panel without an owning ItemsControl measures as empty, but asking it for a row is an error.
  auto frei = std::make_shared<VirtualizingStackPanel>();
  frei->Measure(100, 100);
  EXPECT_EQ(frei->get_Wunschgroesse(), (graphics::Size{0, 0}));
  EXPECT_EQ(frei->get_Kinderzahl(), 0);
  EXPECT_THROW(frei->Realisiere(0), UngueltigeOperation);
  EXPECT_THROW(frei->Gib(nullptr), NullArgumentFehler);
}

TEST(VirtualizingStackPanel, VariableZeilen) {
  Aufbau a(1000, NaN, 20);
  a.Layout(300, 200);
  // Without a fixed height, the measured rows supply the estimate for the rest: 1000 * 20 =
  // 20,000.
  EXPECT_EQ(a.p->get_WirksameZeilenhoehe(), 20);
  EXPECT_EQ(a.p->get_Gesamthoehe(), 20'000);
  // Row 5 turns out taller: every unmeasured row is estimated taller too.
  a.quelle->Replace(5, Wert(std::int64_t{120}));
  a.Layout(300, 200);
  EXPECT_EQ(a.p->Karte().Hoehe(5), 120);
  EXPECT_GT(a.p->Karte().get_Schaetzung(), 20);
  EXPECT_GT(a.p->get_Gesamthoehe(), 20'000);
  // Scrolled to the end, the view stays there when rows measure otherwise.
  a.p->set_Offset({0, 1e9});
  a.Layout(300, 200);
  const double maxOffset = a.p->get_Gesamthoehe() - 200;
  EXPECT_NEAR(a.p->get_Offset().Y, maxOffset, 1e-9);
  EXPECT_EQ(a.p->get_Aktive().back().Index, 999);
  // A reset re-measures row 0.
  std::vector<Wert> hoch(1000, Wert(std::int64_t{30}));
  a.c->set_ItemsSource(std::make_shared<BeobachtbareListe>(std::move(hoch)));
  a.Layout(300, 200);
  EXPECT_EQ(a.p->get_WirksameZeilenhoehe(), 30);
}

TEST(VirtualizingStackPanel, BringIndexIntoView) {
  Aufbau a(1000);
  a.Layout(300, 240);
  a.c->BringIndexIntoView(500);
  // A row below the view is aligned to its lower edge, so the end of row 500 less one view is
  // 12,024 - 240 = 11,784.
  EXPECT_EQ(a.p->get_Offset().Y, 501 * 24 - 240);
  a.c->BringIndexIntoView(3);
  // A row above the view is aligned to its upper edge: 3 * 24 = 72.
  EXPECT_EQ(a.p->get_Offset().Y, 72);
  // Indices outside 0 to 999 are ignored: neither the offset nor a pending target changes.
  a.p->BringIndexIntoView(-1);
  a.p->BringIndexIntoView(1000);
  EXPECT_EQ(a.p->get_Offset().Y, 72);
  EXPECT_EQ(a.p->get_Zielindex(), -1);
  // Variable rows: brought in by the next measure.
  Aufbau v(1000, NaN, 20);
  v.Layout(300, 200);
  v.p->BringIndexIntoView(700);
  // The position of row 700 is still an estimate, so the index is remembered until the layout.
  EXPECT_EQ(v.p->get_Zielindex(), 700);
  v.Layout(300, 200);
  ASSERT_NE(v.c->get_ItemContainerGenerator().ContainerFromIndex(700), nullptr);
  const double oben = v.c->get_ItemContainerGenerator().ContainerFromIndex(700)->get_Lage().Y;
  EXPECT_GE(oben, 0);
  EXPECT_LE(oben + 20, 200);
}

TEST(VirtualizingStackPanel, VorratBleibtKlein) {
  Aufbau a(100'000);
  a.Layout(300, 240);
  for (int schritt = 0; schritt < 3000; ++schritt) {
    // Every seventh step jumps 1200, or 50 rows, past everything realised; the others move one
    // row. Together they cover 576,504, so the end of the list is never reached.
    a.p->set_Offset({0, a.p->get_Offset().Y + (schritt % 7 == 0 ? 240 * 5 : 24)});
    a.Layout(300, 240);
  }
  const auto aktive = a.p->get_Aktive().size();
  EXPECT_LE(a.p->get_Vorrat().size(), 8u);
  EXPECT_EQ(static_cast<std::size_t>(a.p->get_Kinderzahl()), aktive + a.p->get_Vorrat().size());
  EXPECT_EQ(static_cast<std::size_t>(a.Sichtbare()), aktive);
  for (const auto& c : a.p->get_Vorrat()) EXPECT_EQ(c->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
}

// The rows that leave the view serve the rows that come into it, whichever way the view
// jumps: once a view of fifteen rows is filled, no jump builds a container.
TEST(VirtualizingStackPanel, JumpsBuildNoContainers) {
  Aufbau a(10'000);
  a.Layout(300, 240);
  // The top needs only 13 rows. A view in the middle needs 15, so this jump builds the last
  // containers before the count is taken.
  a.p->set_Offset({0, 120'000});
  a.Layout(300, 240);
  const std::int32_t gebaut = a.c->gebaut;
  // The offsets include both ends, where fewer rows are active and the surplus waits in the pool:
  // 239,760 is the maximum and shows rows 9988 to 9999. At 200,000 the view starts inside a row.
  for (const double y : {2'400.0, 200'000.0, 0.0, 48.0, 239'760.0, 24.0, 120'000.0}) {
    a.p->set_Offset({0, y});
    a.Layout(300, 240);
    EXPECT_EQ(a.c->gebaut, gebaut) << y;
    EXPECT_EQ(static_cast<std::size_t>(a.Sichtbare()), a.p->get_Aktive().size()) << y;
    EXPECT_LE(a.p->get_Vorrat().size(), 8u) << y;
  }
}

TEST(VirtualizingStackPanel, EigeneContainer) {
  test::Meldungen m;  // the presenter cannot show the element placed elsewhere
  auto c = std::make_shared<ItemsControl>();
  c->SetValue(ItemsControl::ItemsPanelProperty, std::make_shared<const ItemsPanelTemplate>([] {
                auto v = std::make_shared<VirtualizingStackPanel>();
                v->SetValue(VirtualizingStackPanel::ZeilenhoeheProperty, 10.0);
                return std::static_pointer_cast<Panel>(v);
              }));
  auto frei = std::make_shared<StackPanel>();
  auto gebunden = std::make_shared<StackPanel>();
  auto anderer = std::make_shared<StackPanel>();
  // gebunden now has a visual parent, so it cannot serve as its own container and gets a
  // ContentPresenter instead.
  anderer->get_Children().Add(gebunden.get());
  c->get_Items().Add(Wert(frei));
  c->get_Items().Add(Wert(gebunden));
  // The filler rows make the list 1020 high, so the offset of 500 below is within range and takes
  // row 0 out of the view and its buffer.
  for (int i = 0; i < 100; ++i) c->get_Items().Add(Wert(std::int64_t{i}));
  c->Measure(100, 50);
  auto* p = c->get_VirtuellerHost();
  EXPECT_EQ(frei->get_VisualParent(), p);
  EXPECT_EQ(gebunden->get_VisualParent(), anderer.get());
  EXPECT_NE(dynamic_cast<ContentPresenter*>(c->get_ItemContainerGenerator().ContainerFromIndex(1)), nullptr);
  p->set_Offset({0, 500});
  c->Measure(100, 50);
  EXPECT_EQ(frei->get_VisualParent(), nullptr);  // removed, not pooled
  for (const auto& v : p->get_Vorrat()) EXPECT_NE(v.get(), frei.get());
}

TEST(VirtualizingStackPanel, FehlerInDerVorbereitung) {
  Aufbau a(100);
  a.Layout(300, 240);
  // Every row's item is 24: from now on each preparation throws, so the first row
  // realised anew (a pooled container) fails.
  a.c->wirfBei = 24;
  // Row 15 at the top needs rows 13 to 27, none of which is among the active rows 0 to 12. So
  // every row needs preparing and the first one throws.
  a.p->set_Offset({0, 24 * 15});
  EXPECT_THROW(a.Layout(300, 240), std::runtime_error);
  // The failing container went back to the pool; the rows are exactly those
  // realised before, and every visible child is one of them.
  EXPECT_EQ(static_cast<std::size_t>(a.Sichtbare()), a.p->get_Aktive().size());
  EXPECT_EQ(static_cast<std::size_t>(a.p->get_Kinderzahl()), a.p->get_Aktive().size() + a.p->get_Vorrat().size());
  a.c->wirfBei = -1;
  a.Layout(300, 240);
  // The next layout recovers and realises all of rows 13 to 27.
  EXPECT_EQ(a.p->get_Aktive().size(), 15u);
}

TEST(VirtualizingStackPanel, UngueltigeWerte) {
  auto p = std::make_shared<VirtualizingStackPanel>();
  EXPECT_THROW(p->SetValue(VirtualizingStackPanel::ZeilenhoeheProperty, 0.0), ArgumentFehler);
  EXPECT_THROW(p->SetValue(VirtualizingStackPanel::ZeilenhoeheProperty, -1.0), ArgumentFehler);
  EXPECT_THROW(p->SetValue(VirtualizingStackPanel::ZeilenhoeheProperty, Unendlich), ArgumentFehler);
  EXPECT_THROW(p->SetValue(VirtualizingStackPanel::PufferProperty, 1001), ArgumentFehler);
  EXPECT_THROW(p->SetValue(VirtualizingStackPanel::PufferProperty, -1), ArgumentFehler);
  // The upper bound itself is allowed, and NaN is the one non-finite row height accepted.
  p->SetValue(VirtualizingStackPanel::PufferProperty, 1000);
  p->SetValue(VirtualizingStackPanel::ZeilenhoeheProperty, NaN);
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

TEST(VirtualizingStackPanel, GeschobeneZeilenMeldenNichts) {
  Aufbau a(1000);
  a.c->set_SammeltSchmutzbereiche(true);
  a.Layout(300, 240);
  // Empties the area collected by the first layout, so that what follows comes from scrolling
  // alone.
  a.c->NimmSchmutzBereich();
  a.p->set_Offset({0, 24});
  a.Layout(300, 240);
  // Rows 1 … 12 moved up by exactly the shift: the scroll layer moves their pixels.
  // Only the row that came in reports, below the viewport.
  const Rect r = a.c->get_Schmutzbereich();
  // The new row is 13, placed at 13 * 24 - 24 = 288, which is below the view's 240.
  EXPECT_TRUE(r.IsEmpty() || r.Y >= 240) << r.Y << " " << r.Height;
  EXPECT_EQ(a.p->get_KinderVersatz(), (graphics::Point{0, 24}));
  EXPECT_TRUE(a.p->get_EbeneMoeglich());
  a.p->SetValue(Panel::BackgroundProperty,
                graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 1, 2, 3})));
  EXPECT_TRUE(a.p->get_EbeneMoeglich());
  // A row whose size changes is reported where it was and where it is.
  a.c->NimmSchmutzBereich();
  a.p->SetValue(VirtualizingStackPanel::ZeilenhoeheProperty, 30.0);
  a.Layout(300, 240);
  // Rows of 30 instead of 24 change inside the view, so the reported area must start above its
  // lower edge.
  EXPECT_LT(a.c->get_Schmutzbereich().Y, 240);
}

}  // namespace
}  // namespace ostrel::ui
