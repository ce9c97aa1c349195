// The data grid's styles and column header: states, the sort chevron and its room, the
// divider, the header's title and press, the row's selection trigger, and the
// registration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/button_base.h"
#include "ui/controls/items/data_grid.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/zelltext.h"
#include "ui/layout/grid.h"
#include "ui/controls/theme_schluessel.h"
#include "tests/ui/themes/listen_hilfe.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_gitter.h"

namespace ostrel::ui {
namespace {

using test::P;
using test::Farbe;
using test::Setter;
using Pinselwert = graphics::BrushPtr;
const ThemeFarben& T() { return ThemeFarben::Alle(); }

class FluentGitterTest : public ::testing::Test {
 protected:
  // googletest calls this before each test, so the installation runs repeatedly when the tests
  // share one process and has to tolerate that.
  void SetUp() override { Fluent::Installiere(); }
};

TEST_F(FluentGitterTest, TableStylesAndRegistration) {
  const FluentGitterTabelle& t = FluentGitter::Tabelle();
  EXPECT_EQ(t.GitterUebergang->get_Dauer(), Zeitspanne(830'000));
  // Pointer-over is set through a property key, so the list names the property behind that key;
  // the tests below change the same property by way of the key.
  EXPECT_EQ(t.KopfZustaende, (Eigenschaftsliste{UIElement::IsEnabledProperty, UIElement::IsPointerOverPropertyKey->get_Property(),
                                                ButtonBase::IsPressedProperty, Control::ForegroundProperty}));
  // The names are compared as a vector, so order and number count: adding, removing or moving a
  // setter in the style means changing this list as well.
  EXPECT_EQ(Setter(t.DataGridStil),
            (std::vector<std::string>{"Background", "BorderBrush", "BorderThickness", "CornerRadius", "Foreground"}));
  EXPECT_EQ(Setter(t.DataGridColumnHeaderStil),
            (std::vector<std::string>{"Template", "Foreground", "FontWeight", "MinHeight", "HorizontalAlignment",
                                      "VerticalAlignment", "HorizontalContentAlignment", "VerticalContentAlignment"}));
  // The row style has no plain setters. What it does when a row is selected is covered by the last
  // test.
  EXPECT_TRUE(Setter(t.DataGridRowStil).empty());
  Theme theme(u"Probe");
  FluentGitter::Trage(theme);
  // Lookup goes by the control's class type and has to return the very style object held in the
  // table, not an equal one.
  EXPECT_EQ(theme.StilFuer(&DataGrid::KlassenTyp()), t.DataGridStil);
  EXPECT_EQ(theme.StilFuer(&DataGridColumnHeader::KlassenTyp()), t.DataGridColumnHeaderStil);
  EXPECT_EQ(theme.StilFuer(&DataGridRow::KlassenTyp()), t.DataGridRowStil);
}

// Builds a header of 120 by 32 without a window. The style is set directly on it, so no theme
// lookup is involved, and an empty sort direction stands for an unsorted column. The states are
// set before the template is applied, so the parts can be read right after the call.
std::shared_ptr<DataGridColumnHeader> Kopf(std::optional<ListSortDirection> s, double rechts, bool an = true,
                                           bool ueber = false) {
  auto k = std::make_shared<DataGridColumnHeader>();
  k->SetValue(FrameworkElement::StyleProperty, FluentGitter::Tabelle().DataGridColumnHeaderStil);
  k->SetValue(Control::PaddingProperty, Thickness(12, 0, rechts, 0));
  k->SetValue(DataGridColumnHeader::SortDirectionPropertyKey, s);
  k->SetValue(UIElement::IsEnabledProperty, an);
  k->SetValue(UIElement::IsPointerOverPropertyKey, ueber);
  // The style supplies the template, so it must be set before this; the template in turn must
  // exist before measuring, or there would be no parts to lay out.
  k->ApplyTemplate();
  k->Measure(120, 32);
  k->Arrange(0, 0, 120, 32);
  return k;
}

// The cast is to a reference, so a template root that is no Grid throws std::bad_cast and fails
// the test instead of leading to a null access.
Grid& Wurzel(Control& c) { return dynamic_cast<Grid&>(*c.GetVisualChild(0)); }

TEST_F(FluentGitterTest, SortChevronItsRoomAndTheDivider) {
  // The right padding feeds the chevron's distance from the edge: 12 gives 8, while 4 stays 4, as
  // a cap at 8 would. The room reserved for the chevron is 20 in both sorted cases, even where the
  // distance shrinks, and 0 when unsorted.
  const struct {
    std::optional<ListSortDirection> s;
    double rechts;
    Visibility sicht;
    graphics::GeometryPtr form;
    Thickness platz;
    double abstand;
  } faelle[] = {{std::nullopt, 12, Visibility::Collapsed, nullptr, Thickness(0), 8},
                {ListSortDirection::Ascending, 12, Visibility::Visible, Symbole::ChevronOben(), Thickness(0, 0, 20, 0), 8},
                {ListSortDirection::Descending, 4, Visibility::Visible, Symbole::ChevronUnten(), Thickness(0, 0, 20, 0), 4}};
  for (const auto& f : faelle) {
    auto k = Kopf(f.s, f.rechts);
    auto& w = Wurzel(*k);
    // The parts are fetched by position: 1 is the box, 2 the chevron, 3 the divider. Reordering
    // the template's children breaks these casts or checks.
    auto& box = dynamic_cast<Border&>(*w.get_Children().get_Item(1));
    auto& glyphe = dynamic_cast<PathIcon&>(*w.get_Children().get_Item(2));
    auto& trenner = dynamic_cast<Border&>(*w.get_Children().get_Item(3));
    EXPECT_EQ(box.GetValue(Border::PaddingProperty), f.platz);
    EXPECT_EQ(glyphe.GetValue(Visual::VisibilityProperty), f.sicht);
    EXPECT_EQ(glyphe.GetValue(PathIcon::DataProperty), f.form);
    // Checked for the unsorted header too: the distance depends on the padding alone, not on
    // whether the chevron is visible.
    EXPECT_EQ(glyphe.GetValue(FrameworkElement::MarginProperty), Thickness(0, 0, f.abstand, 0));
    EXPECT_EQ(glyphe.GetValue(FrameworkElement::WidthProperty), 12);
    EXPECT_EQ(trenner.GetValue(FrameworkElement::WidthProperty), 1);
    // Six units are kept free above and below, which leaves the divider 20 of the header's 32
    // units in height.
    EXPECT_EQ(trenner.GetValue(FrameworkElement::MarginProperty), Thickness(0, 6, 0, 6));
    EXPECT_EQ(trenner.GetValue(Border::BackgroundProperty), P(*k, T().GitterLinie));
  }
}

TEST_F(FluentGitterTest, HeaderStatesFadeAndADisabledHeaderKeepsItsOwnText) {
  auto k = Kopf(std::nullopt, 12);
  test::Fensterbank bank(k, 120, 32);
  // The first frame sets the starting time; later frames must use larger values for the fade to
  // advance.
  bank.Rahmen(1000);
  auto flaeche = k->GetTemplateChild<Border>(u"PART_Flaeche");
  auto inhalt = k->GetTemplateChild<ContentPresenter>(u"PART_Inhalt");
  ASSERT_TRUE(flaeche && inhalt);
  // At rest the surface carries the same brush object that list box items use, not a header colour
  // from the theme.
  EXPECT_EQ(flaeche->GetValue(Border::BackgroundProperty), ListBoxItem::Trefferpinsel());
  EXPECT_EQ(inhalt->GetValue(Control::ForegroundProperty), P(*k, T().GitterKopfText));
  EXPECT_FALSE(FluentGitter::Aktiv(*k));
  k->SetValue(UIElement::IsPointerOverPropertyKey, true);
  // The answer changes as soon as the property is set, before another frame is drawn; only the
  // colours need time.
  EXPECT_TRUE(FluentGitter::Aktiv(*k));
  bank.Rahmen(1040);
  // The frame at 1040 comes shortly after the change, so the target colour must not be reached
  // yet. A jump without a fade would fail here.
  EXPECT_NE(Farbe(flaeche->GetValue(Border::BackgroundProperty)), Farbe(P(*k, T().GitterKopfUeber)));
  // Steps from 1070 to 1280 in strides of 30, enough for the fade to finish. Afterwards colours
  // are compared instead of brush pointers, since the faded brush need not be the theme's own
  // object.
  for (std::int64_t t = 1070; t < 1300; t += 30) bank.Rahmen(t);
  EXPECT_EQ(Farbe(flaeche->GetValue(Border::BackgroundProperty)), Farbe(P(*k, T().GitterKopfUeber)));
  EXPECT_EQ(Farbe(inhalt->GetValue(Control::ForegroundProperty)), Farbe(P(*k, T().ZeileFokusText)));
  // Disabled and under the pointer at once: being disabled wins, so the header is not active and
  // its surface keeps the resting brush.
  auto aus = Kopf(std::nullopt, 12, false, true);
  EXPECT_FALSE(FluentGitter::Aktiv(*aus));
  EXPECT_EQ(aus->GetTemplateChild<Border>(u"PART_Flaeche")->GetValue(Border::BackgroundProperty),
            ListBoxItem::Trefferpinsel());
  // The text brush is the header's own Foreground, not the separate colour that an enabled header
  // shows at rest.
  EXPECT_EQ(aus->GetTemplateChild<ContentPresenter>(u"PART_Inhalt")->GetValue(Control::ForegroundProperty),
            aus->GetValue(Control::ForegroundProperty));
}

TEST_F(FluentGitterTest, AHeaderShowsItsTitleAndAPressDrawsThePressedLookAndClicks) {
  auto k = Kopf(ListSortDirection::Ascending, 12);
  k->set_Content(u"Größe");
  test::Fensterbank bank(k, 120, 32);
  bank.Rahmen(1000);
  EXPECT_TRUE(k->get_HasContent());
  auto inhalt = k->GetTemplateChild<ContentPresenter>(u"PART_Inhalt");
  ASSERT_TRUE(inhalt);
  // A plain string as content is shown through a TextBlock that the presenter holds, hence the
  // cast before the text can be read.
  auto* titel = dynamic_cast<TextBlock*>(inhalt->get_Gezeigt().get());
  ASSERT_TRUE(titel);
  EXPECT_EQ(titel->get_Text(), u"Größe");
  // The header's padding, set to 12 on both sides by Kopf, arrives as the presenter's margin.
  EXPECT_EQ(inhalt->GetValue(FrameworkElement::MarginProperty), Thickness(12, 0, 12, 0));
  EXPECT_EQ(inhalt->GetValue(FrameworkElement::HorizontalAlignmentProperty), HorizontalAlignment::Left);

  int klicks = 0;
  k->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++klicks; });
  auto flaeche = k->GetTemplateChild<Border>(u"PART_Flaeche");
  // The pointer moves to the middle of the header first, so the press lands on a header that is
  // already hovered.
  bank.Bewege(60, 16);
  bank.Druecke(60, 16);
  EXPECT_TRUE(k->get_IsPressed());
  for (std::int64_t t = 1030; t < 1400; t += 30) bank.Rahmen(t);
  // Hover and press both apply here, and the pressed colour has to win.
  EXPECT_EQ(Farbe(flaeche->GetValue(Border::BackgroundProperty)), Farbe(P(*k, T().GitterKopfGedrueckt)));
  bank.Lasse(60, 16);
  EXPECT_FALSE(k->get_IsPressed());
  // Read only after the release, so exactly one click must come from the whole press and release,
  // with none added by the frames in between.
  EXPECT_EQ(klicks, 1);
  // The grid keeps the focus: the press leaves the header unfocused.
  EXPECT_FALSE(k->GetValue(UIElement::IsFocusedPropertyKey->get_Property()));

  k->set_Content(nullptr);
  // A further frame runs before the presenter is checked, with a time beyond the last one used
  // above (1390).
  bank.Rahmen(1500);
  EXPECT_FALSE(k->get_HasContent());
  EXPECT_EQ(inhalt->get_Gezeigt(), nullptr);
}

TEST_F(FluentGitterTest, ASelectedRowTakesTheRowTextAndGivesItBack) {
  auto r = std::make_shared<DataGridRow>();
  r->SetValue(FrameworkElement::StyleProperty, FluentGitter::Tabelle().DataGridRowStil);
  // Kept as a pointer so that the end of the test can demand the same brush object back.
  const Pinselwert vorher = r->GetValue(Control::ForegroundProperty);
  r->SetValue(DataGridRow::IsSelectedPropertyKey, true);
  // No window and no frame are needed: the row text switches as soon as the selection is set,
  // without a fade.
  EXPECT_EQ(r->GetValue(Control::ForegroundProperty), P(*r, T().ZeileGewaehltText));
  r->SetValue(DataGridRow::IsSelectedPropertyKey, false);
  // Deselecting withdraws the trigger's value and lets the earlier one show through again, so the
  // trigger must not overwrite what lies beneath it.
  EXPECT_EQ(r->GetValue(Control::ForegroundProperty), vorher);
}

}  // namespace
}  // namespace ostrel::ui
