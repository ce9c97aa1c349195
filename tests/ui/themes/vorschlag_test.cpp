// The suggestion and search boxes: the drop-down 4 below the control on its surface, the
// search frame's corners, its accent while the field has the focus, the symbol's side.
#include <gtest/gtest.h>

#include "ui/controls/border.h"
#include "ui/controls/items/auto_complete_box.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/popup.h"
#include "ui/core/resource_dictionary.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/controls/theme_schluessel.h"
#include "tests/ui/themes/listen_hilfe.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_vorschlag.h"

namespace ostrel::ui {
namespace {

using test::P;
using Pinselwert = graphics::BrushPtr;
const ThemeFarben& T() { return ThemeFarben::Alle(); }
const ThemeMasse& M() { return ThemeMasse::Alle(); }

// The resources go in before the style and the template, so the template already finds the
// overrides when it is built. Without res the control sees only what its theme holds. The size is
// fixed at 200 by 40.
template <class C>
std::shared_ptr<C> Box(const StylePtr& stil, std::shared_ptr<ResourceDictionary> res = nullptr) {
  auto c = std::make_shared<C>();
  if (res) c->set_Resources(res);
  c->SetValue(FrameworkElement::StyleProperty, stil);
  c->ApplyTemplate();
  c->Measure(200, 40);
  c->Arrange(0, 0, 200, 40);
  return c;
}

class FluentVorschlagTest : public ::testing::Test {
 protected:
  // Runs before each test, so the controls find the Fluent resources that the expected values are
  // looked up from.
  void SetUp() override { Fluent::Installiere(); }
};

TEST_F(FluentVorschlagTest, BothDropDownsSitFourBelowOnTheSuggestionSurface) {
  const FluentVorschlagTabelle& t = FluentVorschlag::Tabelle();
  Theme theme(u"Probe");
  // Trage has to enter the very style objects of the table into a plain theme, not equal copies.
  FluentVorschlag::Trage(theme);
  EXPECT_EQ(theme.StilFuer(&AutoCompleteBox::KlassenTyp()), t.AutoCompleteBoxStil);
  EXPECT_EQ(theme.StilFuer(&SearchBox::KlassenTyp()), t.SearchBoxStil);
  for (const bool suche : {false, true}) {
    for (const bool schatten : {false, true}) {
      auto res = ResourceDictionary::Neu();
      // Only the case without a shadow writes the key; the other relies on the theme's own value.
      if (!schatten) res->Setze(M().VorschlagSchatten, false);
      std::shared_ptr<AutoCompleteBox> c = suche ? Box<SearchBox>(t.SearchBoxStil, res)
                                                 : Box<AutoCompleteBox>(t.AutoCompleteBoxStil, res);
      auto popup = c->GetTemplateChild<Popup>(u"PART_Popup");
      ASSERT_TRUE(popup);
      EXPECT_EQ(popup->GetValue(Popup::VerticalOffsetProperty), 4);
      // The surface may sit in one of two places, depending on whether the drop-down is parked, so
      // both are tried before the test gives up.
      auto* flaeche = dynamic_cast<Border*>(popup->get_PopupKind());
      if (!flaeche) {
        // A parked drop-down keeps its surface as its own child.
        ASSERT_GT(popup->get_Kinderzahl(), 0);
        flaeche = dynamic_cast<Border*>(popup->GetVisualChild(0));
      }
      ASSERT_TRUE(flaeche);
      EXPECT_EQ(flaeche->GetValue(Border::PaddingProperty), Thickness(0, 2, 0, 2));
      EXPECT_EQ(flaeche->GetValue(Border::CornerRadiusProperty), CornerRadius(8));
      // With the shadow the bottom edge is 2 thick and the other sides 1; without it all four are
      // 1.
      EXPECT_EQ(flaeche->GetValue(Border::BorderThicknessProperty), schatten ? Thickness(1, 1, 1, 2) : Thickness(1));
      EXPECT_EQ(flaeche->GetValue(Border::BackgroundProperty), P(*c, T().VorschlagFlaeche));
      EXPECT_EQ(flaeche->GetValue(Border::BorderBrushProperty), P(*c, T().VorschlagRand));
      EXPECT_TRUE(c->GetTemplateChild<UIElement>(u"PART_TextBox"));
    }
  }
  EXPECT_EQ(Box<SearchBox>(t.SearchBoxStil)->GetValue(FrameworkElement::MinHeightProperty), 32);
}

TEST_F(FluentVorschlagTest, SearchFrameCornersFocusAccentAndSymbolSide) {
  // An empty optional means that the key is not set at all, which differs from setting it to
  // false. The first row therefore checks the template's own defaults (corners 4, symbol left),
  // the third checks an explicit false. With the symbol on the right the text gets a left margin
  // of 10.
  const struct {
    std::optional<CornerRadius> ecken;
    std::optional<bool> rechts;
    CornerRadius erwartet;
    Dock seite;
    Thickness feld;  // the text keeps off the frame on the side without the symbol
  } faelle[] = {{std::nullopt, std::nullopt, CornerRadius(4), Dock::Left, Thickness(0)},
                {CornerRadius(0), true, CornerRadius(0), Dock::Right, Thickness(10, 0, 0, 0)},
                {CornerRadius(2, 3, 4, 5), false, CornerRadius(2, 3, 4, 5), Dock::Left, Thickness(0)}};
  for (const auto& f : faelle) {
    auto res = ResourceDictionary::Neu();
    if (f.ecken) res->Setze(M().SuchfeldEckenRadius, *f.ecken);
    if (f.rechts) res->Setze(M().SuchsymbolRechts, *f.rechts);
    auto c = std::make_shared<SearchBox>();
    c->set_Resources(res);
    // Without the keys: a theme that holds nothing.
    if (!f.ecken) c->SetValue(FrameworkElement::ThemeProperty, std::make_shared<Theme>(u"Leer"));
    c->SetValue(FrameworkElement::StyleProperty, FluentVorschlag::Tabelle().SearchBoxStil);
    c->ApplyTemplate();
    // The control's own thickness of 5 must not reach the frame, which is checked to stay at 1
    // below.
    c->SetValue(Control::BorderThicknessProperty, Thickness(5));
    // The frame is reached by its place: first child of the grid at the template's root. The casts
    // are to references, so a template of another shape ends the test with bad_cast.
    auto& rahmen = dynamic_cast<Border&>(*dynamic_cast<Grid&>(*c->GetVisualChild(0)).get_Children().get_Item(0));
    EXPECT_EQ(rahmen.GetValue(Border::CornerRadiusProperty), f.erwartet);
    EXPECT_EQ(rahmen.GetValue(Border::BorderThicknessProperty), Thickness(1));
    EXPECT_EQ(rahmen.GetValue(Border::BackgroundProperty), P(*c, T().SuchfeldFlaeche));
    EXPECT_EQ(rahmen.GetValue(Border::BorderBrushProperty), P(*c, T().SuchfeldRand));
    // The flag is set through its key, without real focus. It is taken back afterwards to show
    // that the border brush follows in both directions.
    c->SetValue(SearchBox::FeldFokussiertPropertyKey, true);
    EXPECT_EQ(rahmen.GetValue(Border::BorderBrushProperty), P(*c, FluentFarben::Alle().Akzent));
    c->SetValue(SearchBox::FeldFokussiertPropertyKey, false);
    EXPECT_EQ(rahmen.GetValue(Border::BorderBrushProperty), P(*c, T().SuchfeldRand));
    auto symbol = c->GetTemplateChild<PathIcon>(u"PART_Suchsymbol");
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->GetValue(DockPanel::DockProperty), f.seite);
    EXPECT_EQ(symbol->GetValue(Control::ForegroundProperty), P(*c, T().SuchsymbolFarbe));
    auto feld = c->GetTemplateChild<FrameworkElement>(u"PART_TextBox");
    ASSERT_TRUE(feld);
    // The field's margin depends on the symbol's side: 10 on the left only when the symbol is
    // docked right.
    EXPECT_EQ(feld->GetValue(FrameworkElement::MarginProperty), f.feld);
  }
}

}  // namespace
}  // namespace ostrel::ui
