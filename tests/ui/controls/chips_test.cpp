// Chips and their rows: the wrapping chip row and the segment row (the tables of
// widths), a chip's toggling and check mark, and its close button raising
// CloseIconClick instead of the chip's Click.
#include "ui/controls/chips.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "ui/controls/schliessknopf.h"

namespace ostrel::ui {
namespace {

// A child whose desired size is fixed at construction. It ignores the size it is offered, so the
// expected numbers below come from the panel's own arithmetic.
class Klotz final : public FrameworkElement {
  OSTREL_KLASSE(Klotz, FrameworkElement)

 public:
  Klotz(double w, double h) : g{w, h} {}
  graphics::Size g;
  graphics::Size MeasureOverride(double, double) override { return g; }
};

// Adds one block per width in order, so index i in the returned vector is child i of the panel.
// The panel is handed raw pointers; callers keep the vector while they read positions from it.
template <class P>
std::vector<std::shared_ptr<Klotz>> Fuelle(P& p, std::vector<double> breiten, double h = 20) {
  std::vector<std::shared_ptr<Klotz>> v;
  for (double b : breiten) {
    v.push_back(std::make_shared<Klotz>(b, h));
    p.get_Children().Add(v.back().get());
  }
  return v;
}

TEST(Chipreihe, ZeilenTabelle) {
  struct Fall {
    std::vector<double> breiten;
    double breite;
    graphics::Size wunsch;
    std::vector<double> ys;  // per chip
  };
  // With the default gap of 8, three chips of 50 need 3 * 50 + 2 * 8 = 166 of the 170 offered; a
  // fourth would need 224 and wraps. The second row then starts at 20 + 8 = 28, and two rows make
  // 48.
  const Fall faelle[] = {
      {{50, 50, 50, 50, 50}, 170, {166, 48}, {0, 0, 0, 28, 28}},
      {{300}, 170, {300, 20}, {0}},                 // alone in its row, wider than the row
      {{50, 300, 50}, 170, {300, 76}, {0, 28, 56}},  // the wide one starts and fills a row
      {{}, 170, {0, 0}, {}},
  };
  for (const Fall& f : faelle) {
    Chipreihe r;
    auto k = Fuelle(r, f.breiten);
    // The panel's own answer (the element clamps it to what it was offered).
    EXPECT_EQ(r.MeasureOverride(f.breite, 500), f.wunsch);
    r.Measure(f.breite, 500);
    r.Arrange(0, 0, f.breite, 500);
    for (std::size_t i = 0; i < k.size(); ++i) EXPECT_EQ(k[i]->get_Lage().Y, f.ys[i]) << i;
  }
  Chipreihe r;
  auto k = Fuelle(r, {50, 50, 50});
  // A collapsed chip takes neither width nor a gap: 50 + 5 + 50 = 105, where counting its gap as
  // well would give 110.
  k[1]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  r.set_Abstand(5);
  r.Measure(170, 500);
  EXPECT_EQ(r.get_Wunschgroesse(), (graphics::Size{105, 20}));
  r.Arrange(0, 0, 170, 500);
  EXPECT_EQ(k[2]->get_Lage().X, 55);
  // In single-row mode the width offered does not wrap the chips: 105 is asked for although 60 is
  // available.
  r.set_Einzeilig(true);
  EXPECT_EQ(r.MeasureOverride(60, 500), (graphics::Size{105, 20}));
}

TEST(Segmentreihe, BreitenTabelle) {
  Segmentreihe r;
  auto k = Fuelle(r, {40, 60, 80});
  // Without a width limit each segment asks for the widest one's 80, giving 3 * 80 = 240.
  // Arranging at 300 then shares out 100 each, over the full height of 30.
  r.Measure(std::numeric_limits<double>::infinity(), 30);
  EXPECT_EQ(r.get_Wunschgroesse(), (graphics::Size{240, 20}));
  r.Arrange(0, 0, 300, 30);
  EXPECT_EQ(k[1]->get_Lage(), (Rect{100, 0, 100, 30}));
  r.set_GleicheBreite(false);
  r.Measure(std::numeric_limits<double>::infinity(), 30);
  EXPECT_EQ(r.get_Wunschgroesse(), (graphics::Size{180, 20}));
  r.Arrange(0, 0, 240, 30);
  EXPECT_EQ(k[2]->get_Lage(), (Rect{140, 0, 100, 30}));  // 80 + (240 - 180) / 3
  // With the first segment collapsed, two remain at the common width: 2 * 80 = 160.
  k[0]->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  r.set_GleicheBreite(true);
  r.Measure(std::numeric_limits<double>::infinity(), 30);
  EXPECT_EQ(r.get_Wunschgroesse(), (graphics::Size{160, 20}));
}

TEST(Chip, UmschaltenHakenUndSchliessen) {
  auto c = std::make_shared<Chip>();
  int klicks = 0, zu = 0;
  c->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
  c->AddHandler(Chip::CloseIconClickEvent, [&](UIElement&, RoutedEventArgs&) { ++zu; });
  c->OnClick();  // not checkable: clicks, does not toggle
  EXPECT_EQ(klicks, 1);
  // The state is an optional bool, so this also tells unchecked (false) from undetermined (no
  // value).
  EXPECT_EQ(c->get_IsChecked(), std::optional<bool>(false));
  c->SetValue(Chip::IsCheckableProperty, true);
  c->OnClick();
  EXPECT_EQ(c->get_IsChecked(), std::optional<bool>(true));
  EXPECT_TRUE(c->GetValue(Chip::HakenSichtbarProperty));
  // The check mark needs both conditions: a checked chip and a visible icon. Here the chip stays
  // checked and the mark still goes.
  c->SetValue(Chip::IsCheckedIconVisibleProperty, false);
  EXPECT_FALSE(c->GetValue(Chip::HakenSichtbarProperty));
  c->SetValue(Chip::IsCheckedIconVisibleProperty, true);
  // The icon is allowed again, so the mark is missing now because this click unchecked the chip.
  c->OnClick();
  EXPECT_FALSE(c->GetValue(Chip::HakenSichtbarProperty));

  c->SetValue(Chip::IsCloseIconVisibleProperty, true);
  // The close button is a template part; measuring comes first so that the lookup below finds it.
  c->Measure(200, 40);
  auto knopf = c->GetTemplateChild<Schliessknopf>(u"PART_Schliessknopf");
  ASSERT_NE(knopf, nullptr);
  EXPECT_EQ(knopf->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  // Earlier clicks have already raised the counter, so the close button is checked against this
  // value and not against zero.
  const int vorher = klicks;
  knopf->OnClick();
  EXPECT_EQ(zu, 1);
  EXPECT_EQ(klicks, vorher);
  c->SetValue(Chip::IsCloseIconVisibleProperty, false);
  EXPECT_EQ(knopf->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
  EXPECT_THROW(Chip::Baue(nullptr), NullArgumentFehler);
}

}  // namespace
}  // namespace ostrel::ui
