// Dialog cards clamp their width to the theme's range and the room; task cards name
// their symbols; the details view and the flyout's registrations.
#include <gtest/gtest.h>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/dialogkarte.h"
#include "ui/controls/symbole.h"

namespace ostrel::ui {
namespace {

using namespace test;

// The template's content has the wanted natural width and a height of 50. The lambda copies the
// number, since the template is built only after this function has returned.
std::shared_ptr<Dialogkarte> Karte(double natuerlich) {
  auto k = std::make_shared<Dialogkarte>();
  k->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<Dialogkarte>([natuerlich](Dialogkarte&, VorlagenKontext&) {
    return std::static_pointer_cast<FrameworkElement>(NeuesFeld("inhalt", natuerlich, 50));
  }));
  return k;
}

TEST(Dialogkarte, BreiteImBereich) {
  struct Fall {
    double natuerlich, verfuegbar, breite;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Within the default range of 320 to 548, a width of 200 is raised, 900 is cut and 400 stays.
  // The available room has the last word: with 280 the card becomes narrower than its minimum,
  // even if the content would need just 200.
  for (const auto& f : {Fall{200, inf, 320}, Fall{900, inf, 548}, Fall{400, inf, 400}, Fall{900, 280, 280},
                        Fall{200, 280, 280}}) {
    auto k = Karte(f.natuerlich);
    k->Measure(f.verfuegbar, 600);
    EXPECT_EQ(k->get_BegrenzteWunschgroesse().Width, f.breite) << f.natuerlich << " " << f.verfuegbar;
    EXPECT_EQ(k->get_Wunschgroesse().Height, 50);
  }
  // The theme's range: a broken minimum falls back to 320, a maximum below it is raised.
  auto huelle = NeuesFeld("h");
  auto d = ResourceDictionary::Neu();
  // Both entries are unusable: -5 gives way to 320, and 100 is then lifted to that minimum. The
  // range shrinks to one width, so even content of 900 ends at 320.
  d->Setze<double>(Dialogkarte::BreiteMin(), -5.0);
  d->Setze<double>(Dialogkarte::BreiteMax(), 100.0);
  huelle->set_Resources(d);
  auto k = Karte(900);
  // The card finds the resources through its visual parent, so it has to be attached before it is
  // measured.
  huelle->AddVisualChild(k.get());
  k->Measure(inf, 600);
  EXPECT_EQ(k->get_BegrenzteWunschgroesse().Width, 320);
  // The parent was given a raw pointer, and k is destroyed before huelle, so the card is taken out
  // first.
  huelle->RemoveVisualChild(k.get());
}

TEST(Aufgabenkarte, SymboleUndTexte) {
  struct Fall {
    std::int32_t art;
    const graphics::PathGeometry* symbol;
    std::u16string_view pinsel;
    Standardtext text;
  };
  // Kind 0 has no symbol but still names the information brush and text. Kind 9 shares the shield
  // and its text with 4 and differs only in the brush, which is the one for the header band.
  for (const auto& f : {Fall{0, nullptr, u"Theme.SymbolInfo", Standardtext::Information},
                        Fall{1, Symbole::Info().get(), u"Theme.SymbolInfo", Standardtext::Information},
                        Fall{2, Symbole::Warnung().get(), u"Theme.SymbolWarnung", Standardtext::Warnung},
                        Fall{3, Symbole::Fehler().get(), u"Theme.SymbolFehler", Standardtext::Fehler},
                        Fall{4, Symbole::Schild().get(), u"Theme.SymbolInfo", Standardtext::Schild},
                        Fall{9, Symbole::Schild().get(), u"Theme.DialogKopfbandText", Standardtext::Schild}}) {
    const auto z = Aufgabenkarte::Symbol(f.art);
    // Compares addresses, so Symbol must hand out the shared geometry itself and not an equal
    // copy.
    EXPECT_EQ(z.Symbol.get(), f.symbol) << f.art;
    EXPECT_EQ(z.Pinsel, f.pinsel) << f.art;
    EXPECT_EQ(z.Text, f.text) << f.art;
  }
  EXPECT_EQ(Standardtexte::Text(Aufgabenkarte::Symbol(2).Text), u"Warnung");
  Aufgabenkarte a;
  // A task card takes no focus and is no tab stop, while a dialog card can be focused by default.
  EXPECT_FALSE(a.GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(a.GetValue(UIElement::IsTabStopProperty));
  EXPECT_TRUE(Dialogkarte().GetValue(UIElement::FocusableProperty));
}

// The expander comes first and the text second, and the text starts out collapsed. Collapsed
// rather than hidden means that it takes no room in the layout.
TEST(DetailsAnsicht, ExpanderUndVerborgenerText) {
  DetailsAnsicht d;
  ASSERT_EQ(d.get_Children().get_Count(), 2);
  EXPECT_EQ(d.get_Children().get_Item(0), d.get_Expander().get());
  EXPECT_EQ(d.get_Children().get_Item(1), d.get_Text().get());
  EXPECT_EQ(d.get_Text()->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
  EXPECT_EQ(d.get_Text()->GetValue(TextBlock::TextWrappingProperty), TextWrapping::Wrap);
  EXPECT_FALSE(d.get_Text()->GetValue(UIElement::IsTabStopProperty));
  EXPECT_EQ(d.get_Text()->GetValue(FrameworkElement::MarginProperty), Thickness(0, 4, 0, 0));

  auto f = std::make_shared<FlyoutBase>();
  EXPECT_EQ(f->GetValue(FlyoutBase::PlacementProperty), FlyoutPlacementMode::Auto);
  // A number outside the enumeration is refused when it is set, so code that reads the placement
  // need not expect it.
  EXPECT_THROW(f->SetValue(FlyoutBase::PlacementProperty, static_cast<FlyoutPlacementMode>(6)), ArgumentFehler);
  EXPECT_FALSE(f->GetValue(FlyoutBase::IsOpenProperty));
  auto e = NeuesFeld("e");
  // The property is set on an ordinary element, which then returns the same flyout object.
  e->SetValue(FlyoutBase::ContextFlyoutProperty, f);
  EXPECT_EQ(e->GetValue(FlyoutBase::ContextFlyoutProperty), f);
}

}  // namespace
}  // namespace ostrel::ui
