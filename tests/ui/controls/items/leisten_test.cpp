// The status bar's squeeze, the tool bar panel's overflow table (buttons and
// separators only, Always, Never, a Hidden item the panel did not hide), and the tool
// bar's overflow button and popup through scripted host events.
#include <gtest/gtest.h>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/button.h"
#include "ui/controls/items/leisten.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Wants a fixed size and remembers the width it was last offered.
class Messling final : public FrameworkElement {
  OSTREL_KLASSE(Messling, FrameworkElement)

 public:
  explicit Messling(double w = 0, double h = 20) : groesse{w, h} {}
  graphics::Size groesse;
  // No real offer is negative, so -1 shows that the element was never measured.
  double angeboten = -1;
  // Stores the offer before limiting the result to it. A wish of 120 gives 60 when 60 is offered
  // and the full 120 when the offer is infinite. The height is returned without a limit.
  graphics::Size MeasureOverride(double w, double) override {
    angeboten = w;
    return {std::min(groesse.Width, w), groesse.Height};
  }
};

// The fixed size keeps the sums in the tests independent of fonts and text: three default buttons
// need exactly 150 by 20.
std::shared_ptr<Button> Knopf(std::u16string text, double breite = 50) {
  auto b = std::make_shared<Button>();
  b->set_Content(Wert(std::move(text)));
  b->SetValue(FrameworkElement::WidthProperty, breite);
  b->SetValue(FrameworkElement::HeightProperty, 20.0);
  return b;
}

TEST(StatusBarPanel, DasKindAmRandBekommtDenRest) {
  struct Fall {
    double breite;
    std::vector<double> angeboten;
    double wunsch;
  };
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Each child wants 120. At 300 two fit and the third is left with 300 - 240 = 60; at 200 the
  // second gets 80 and the third 0. At 400, or with no limit, all fit, so each keeps its infinite
  // offer and the wish is 360.
  for (const Fall& f : {Fall{300, {inf, inf, 60}, 300}, Fall{200, {inf, 80, 0}, 200}, Fall{400, {inf, inf, inf}, 360},
                        Fall{inf, {inf, inf, inf}, 360}}) {
    StatusBarPanel p;
    std::vector<std::shared_ptr<Messling>> k;
    for (int i = 0; i < 3; ++i) {
      k.push_back(std::make_shared<Messling>(120));
      p.get_Children().Add(k.back().get());
    }
    // Had this collapsed child of width 500 been counted, it would use up every finite width
    // tested. The expected numbers hold only if the panel passes over it while measuring and
    // arranging.
    auto weg = std::make_shared<Messling>(500);
    weg->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
    p.get_Children().Insert(1, weg.get());
    p.Measure(f.breite, 30);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(k[i]->angeboten, f.angeboten[i]) << f.breite << " " << i;
    EXPECT_EQ(p.get_Wunschgroesse(), (graphics::Size{f.wunsch, 20}));
    // A panel cannot be arranged in an infinite width, so that case uses the 360 it asked for.
    p.Arrange(0, 0, std::isfinite(f.breite) ? f.breite : 360, 30);
    EXPECT_EQ(k[1]->get_Lage().X, 120);
    EXPECT_EQ(weg->get_Lage(), (Rect{0, 0, 0, 0}));
  }
  StatusBar leiste;
  EXPECT_EQ(StatusBar::SeparatorStilSchluessel()->get_Name(), u"StatusBar.Separator");
}

TEST(ToolBarPanel, UeberlaufTabelle) {
  ToolBarPanel p;
  auto a = Knopf(u"A"), b = Knopf(u"B"), c = Knopf(u"C");
  for (auto& k : {a, b, c}) p.get_Children().Add(k.get());
  // Two buttons need 100 and fit into 120; the third would need 150 and moves to the overflow. The
  // wished width counts only what stays in the bar.
  p.Measure(120, 30);
  EXPECT_FALSE(ToolBar::GetIsOverflowItem(a.get()));
  EXPECT_FALSE(ToolBar::GetIsOverflowItem(b.get()));
  EXPECT_TRUE(ToolBar::GetIsOverflowItem(c.get()));
  EXPECT_EQ(c->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  EXPECT_EQ(p.get_Wunschgroesse(), (graphics::Size{100, 20}));
  p.Arrange(0, 0, 120, 30);
  EXPECT_EQ(c->get_Lage().X, 0);  // placed at the origin (its Width keeps its size)
  EXPECT_EQ(c->get_Lage().Y, 0);
  // Exactly 150 is enough, so the limit is inclusive. The panel hid the button itself and
  // therefore makes it visible again.
  p.Measure(150, 30);
  EXPECT_FALSE(ToolBar::GetIsOverflowItem(c.get()));
  EXPECT_EQ(c->GetValue(Visual::VisibilityProperty), Visibility::Visible);

  // Always: never in the bar, even with room; Never and a text box stay in it.
  a->SetValue(ToolBar::OverflowModeProperty, OverflowMode::Always);
  // With A set to Always, only B and C remain, which gives a width of 100 despite the room for all
  // three.
  p.Measure(1000, 30);
  EXPECT_TRUE(ToolBar::GetIsOverflowItem(a.get()));
  EXPECT_EQ(p.get_Wunschgroesse().Width, 100);
  a->SetValue(ToolBar::OverflowModeProperty, OverflowMode::AsNeeded);
  b->SetValue(ToolBar::OverflowModeProperty, OverflowMode::Never);
  auto box = std::make_shared<TextBox>();
  box->SetValue(FrameworkElement::WidthProperty, 50.0);
  p.get_Children().Add(box.get());
  // B and the text box together need 100 and exceed the 60 on offer, but neither may leave the
  // bar. Everything that can move does so, including A, which is back at AsNeeded.
  p.Measure(60, 30);
  EXPECT_FALSE(ToolBar::GetIsOverflowItem(box.get()));
  EXPECT_FALSE(ToolBar::GetIsOverflowItem(b.get()));
  EXPECT_TRUE(ToolBar::GetIsOverflowItem(a.get()));
  EXPECT_TRUE(ToolBar::GetIsOverflowItem(c.get()));
  EXPECT_TRUE(ToolBar::KannUeberlaufen(Separator()));
  EXPECT_FALSE(ToolBar::KannUeberlaufen(*box));

  // A Hidden item the panel did not hide does not count and never moves.
  p.get_Children().Clear();
  auto versteckt = Knopf(u"V");
  versteckt->SetValue(Visual::VisibilityProperty, Visibility::Hidden);
  p.get_Children().Add(a.get());
  p.get_Children().Add(versteckt.get());
  // A width of 10 holds no button at all. A moves out, while the button hidden from outside is
  // neither marked as overflow nor made visible.
  p.Measure(10, 30);
  EXPECT_FALSE(ToolBar::GetIsOverflowItem(versteckt.get()));
  EXPECT_EQ(versteckt->GetValue(Visual::VisibilityProperty), Visibility::Hidden);
  EXPECT_TRUE(ToolBar::GetIsOverflowItem(a.get()));
}

TEST(ToolBar, EigenschaftenUndFehler) {
  ToolBar t;
  EXPECT_THROW(ToolBar::GetOverflowMode(nullptr), NullArgumentFehler);
  EXPECT_THROW(ToolBar::GetIsOverflowItem(nullptr), NullArgumentFehler);
  Button b;
  EXPECT_ANY_THROW(b.SetValue(ToolBar::OverflowModeProperty, static_cast<OverflowMode>(3)));
  // The refused value has left no trace: the button still reports the default.
  EXPECT_EQ(ToolBar::GetOverflowMode(&b), OverflowMode::AsNeeded);
  EXPECT_ANY_THROW(t.SetValue(ToolBar::BandProperty, -1));
  EXPECT_ANY_THROW(t.SetValue(ToolBar::OrientationProperty, static_cast<Orientation>(2)));
  EXPECT_EQ(NameVon(OverflowMode::Never), "Never");
  EXPECT_EQ(ToolBar::VerticalSeparatorStilSchluessel()->get_Name(), u"ToolBar.VerticalSeparator");
}

// In a window: the overflow button appears while an item sits in the overflow, opens
// a popup below the bar listing stand-ins, and a stand-in clicks its button.
TEST(ToolBar, UeberlaufKnopfUndPopup) {
  auto wurzel = NeuesFeld("w");
  auto leiste = std::make_shared<ToolBar>();
  // The three buttons alone need 150 and the bar has 130, less the separator and the overflow
  // button, so the last button has to move out.
  wurzel->lagen = {Rect{0, 0, 130, 30}};
  leiste->SetValue(FrameworkElement::WidthProperty, 130.0);
  wurzel->AddVisualChild(leiste.get());
  int klicks = 0;
  auto a = Knopf(u"Öffnen"), b = Knopf(u"Sichern"), c = Knopf(u"Drucken");
  c->SetValue(ToolBar::OverflowTextProperty, Wert(u"Drucken …"));
  c->AddHandler<RoutedEventArgs>(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
  leiste->get_Items().Add(Wert(a));
  leiste->get_Items().Add(Wert(std::make_shared<Separator>()));
  leiste->get_Items().Add(Wert(b));
  leiste->get_Items().Add(Wert(c));
  Fensterbank w(wurzel, 400, 300);
  w.Layout();
  EXPECT_TRUE(leiste->get_HasOverflowItems());
  EXPECT_TRUE(ToolBar::GetIsOverflowItem(c.get()));
  auto ueber = leiste->GetTemplateChild<Button>(u"PART_Ueberlauf");
  ASSERT_NE(ueber, nullptr);
  EXPECT_EQ(ueber->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  // The hull gives the position at which the pointer has to press and release; it is read after
  // the layout because only then is the button placed.
  const Rect u = Popup::Huelle(*ueber);
  w.Druecke(u.X + u.Width / 2, u.Y + u.Height / 2);
  w.Lasse(u.X + u.Width / 2, u.Y + u.Height / 2);
  w.Layout();
  ASSERT_TRUE(leiste->get_IsOverflowOpen());
  auto* liste = leiste->get_UeberlaufListe();
  ASSERT_NE(liste, nullptr);
  std::vector<std::u16string> texte;
  // The cast skips entries that are not buttons, since the overflow may also list separators.
  for (std::int32_t i = 0; i < liste->get_Children().get_Count(); ++i)
    if (auto* k = dynamic_cast<Button*>(liste->get_Children().get_Item(i)))
      texte.push_back(k->get_Content().get_Text().value_or(u""));
  EXPECT_EQ(texte.back(), u"Drucken …");
  const Rect l = Popup::Huelle(*liste);
  const Rect t = Popup::Huelle(*leiste);
  EXPECT_EQ(l.Y, t.Y + t.Height);  // below the bar
  auto* ersatz = dynamic_cast<Button*>(liste->get_Children().get_Item(liste->get_Children().get_Count() - 1));
  ASSERT_NE(ersatz, nullptr);
  ersatz->OnClick();
  EXPECT_EQ(klicks, 1);
  EXPECT_FALSE(leiste->get_IsOverflowOpen());

  // Room for all: no overflow, no button.
  wurzel->lagen = {Rect{0, 0, 390, 30}};
  leiste->SetValue(FrameworkElement::WidthProperty, 390.0);
  w.Layout();
  EXPECT_FALSE(leiste->get_HasOverflowItems());
  // Collapsed and not merely Hidden, so that the button takes no room from the items.
  EXPECT_EQ(ueber->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
}

// A vertical bar: one column, the overflow by height, the button at the bottom and
// the popup beside the bar; back to horizontal lays out a row again.
TEST(ToolBar, Senkrecht) {
  auto wurzel = NeuesFeld("w");
  auto leiste = std::make_shared<ToolBar>();
  leiste->SetValue(ToolBar::OrientationProperty, Orientation::Vertical);
  wurzel->lagen = {Rect{0, 0, 60, 100}};
  leiste->SetValue(FrameworkElement::HeightProperty, 100.0);
  wurzel->AddVisualChild(leiste.get());
  std::vector<std::shared_ptr<Button>> k;
  // Six buttons of height 20 need 120 and the bar has 100, part of which goes to the overflow
  // button. The last one is sure to move out, and the first two stay.
  for (auto t : {u"A", u"B", u"C", u"D", u"E", u"F"}) {
    k.push_back(Knopf(t));
    leiste->get_Items().Add(Wert(k.back()));
  }
  Fensterbank w(wurzel, 400, 300);
  w.Layout();
  auto* panel = dynamic_cast<ToolBarPanel*>(leiste->get_ItemsHost());
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->get_Waagrecht());
  EXPECT_TRUE(leiste->get_HasOverflowItems());
  EXPECT_TRUE(ToolBar::GetIsOverflowItem(k[5].get()));
  EXPECT_FALSE(ToolBar::GetIsOverflowItem(k[1].get()));
  const Rect ra = Popup::Huelle(*k[0]), rb = Popup::Huelle(*k[1]);
  EXPECT_EQ(ra.X, rb.X);
  EXPECT_EQ(rb.Y, ra.Y + 20);
  auto ueber = leiste->GetTemplateChild<Button>(u"PART_Ueberlauf");
  ASSERT_NE(ueber, nullptr);
  EXPECT_EQ(ueber->GetValue(DockPanel::DockProperty), Dock::Bottom);
  // Whatever stays in the column ends above the overflow button.
  for (auto& b : k) {
    // Items in the overflow are left out because their place in the panel says nothing about the
    // visible column.
    if (ToolBar::GetIsOverflowItem(b.get())) continue;
    EXPECT_LE(Popup::Huelle(*b).Y + 20, Popup::Huelle(*ueber).Y);
  }
  // Opened through the property this time, so the popup's position is checked without any pointer
  // input.
  leiste->set_IsOverflowOpen(true);
  w.Layout();
  const Rect l = Popup::Huelle(*leiste->get_UeberlaufListe());
  const Rect t = Popup::Huelle(*leiste);
  EXPECT_EQ(l.X, t.X + t.Width);  // beside the bar
  leiste->set_IsOverflowOpen(false);

  leiste->SetValue(ToolBar::OrientationProperty, Orientation::Horizontal);
  // Six buttons of width 50 need 300 and fit into 390, so the overflow has to empty itself after
  // the turn.
  leiste->SetValue(FrameworkElement::WidthProperty, 390.0);
  wurzel->lagen = {Rect{0, 0, 390, 100}};
  w.Layout();
  // The panel and overflow button are the objects fetched before the turn; changing the
  // orientation must rearrange them and not replace them.
  EXPECT_TRUE(panel->get_Waagrecht());
  EXPECT_FALSE(leiste->get_HasOverflowItems());
  EXPECT_EQ(Popup::Huelle(*k[1]).Y, Popup::Huelle(*k[0]).Y);
  EXPECT_EQ(Popup::Huelle(*k[1]).X, Popup::Huelle(*k[0]).X + 50);
  EXPECT_EQ(ueber->GetValue(DockPanel::DockProperty), Dock::Right);
}

}  // namespace
}  // namespace ostrel::ui
