// The message card, notification card and snackbar templates and the dialog and
// notification groups: default and cancel buttons, text buttons, a handler that drops
// the card while its click runs, the message line, the accent bar and the edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/benachrichtigung.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/card.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/progress_ring.h"
#include "ui/controls/text/text_block.h"
#include "ui/core/automation_daten.h"
#include "ui/core/resource_dictionary.h"
#include "ui/layout/grid.h"
#include "ui/layout/stack_panel.h"
#include "ui/controls/theme_schluessel.h"
#include "tests/ui/themes/listen_hilfe.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_karten.h"

namespace ostrel::ui {
namespace {

using test::P;
using Pinselwert = graphics::BrushPtr;
using R = MessageBoxResult;
// Keys are what these tables hold, not finished brushes or sizes. A key has to be looked up at an
// element before it can be compared, because resources set on that element take part in the
// lookup, as the ones put on the card in Karte do.
const FluentFarben& F() { return FluentFarben::Alle(); }
const ThemeFarben& T() { return ThemeFarben::Alle(); }
const ThemeMasse& M() { return ThemeMasse::Alle(); }

// The template is applied by hand before layout, so named parts can be fetched afterwards without
// a window. Measure and Arrange get the same size; a test that wants a flat control passes its
// own, as the snackbar tests do with 400 by 60.
void Baue(Control& c, double w = 400, double h = 300) {
  c.ApplyTemplate();
  c.Measure(w, h);
  c.Arrange(0, 0, w, h);
}

// Returns borrowed pointers into the card's visual tree, so a caller that lets go of the card must
// first take a shared pointer to the button it still needs. A card without a footer gives an empty
// list instead of failing here.
std::vector<Button*> Knoepfe(Meldungskarte& karte) {
  std::vector<Button*> k;
  auto fuss = karte.GetTemplateChild<Border>(u"PART_Fuss");
  if (!fuss) return k;
  auto& reihe = dynamic_cast<Panel&>(*fuss->get_Child());
  // The result keeps the panel's child order, which callers match index by index with
  // SichtbareFolge. A child that is not a button would come back as a null entry, since the
  // pointer cast does not throw.
  for (std::int32_t i = 0; i < reihe.get_Children().get_Count(); ++i)
    k.push_back(dynamic_cast<Button*>(reihe.get_Children().get_Item(i)));
  return k;
}

std::shared_ptr<Meldungskarte> Karte(std::vector<R> knoepfe, R standard, R abbruch, bool textknoepfe,
                                     MessageBoxImage symbol = MessageBoxImage::None) {
  auto karte = std::make_shared<Meldungskarte>(u"Titel", u"Text", symbol, std::move(knoepfe), standard, abbruch);
  auto res = ResourceDictionary::Neu();
  // The flag goes into the card's own resources before the style is set. Setting the style reads
  // keyed values, so the reverse order could build the footer from the theme's value instead of
  // the case's.
  res->Setze(M().DialogTextknoepfe, textknoepfe);
  karte->set_Resources(res);
  karte->SetValue(FrameworkElement::StyleProperty, FluentKarten::Tabelle().MeldungskarteStil);
  Baue(*karte);
  return karte;
}

class FluentKartenTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so Installiere is called repeatedly within one process
  // and has to bear that.
  void SetUp() override { Fluent::Installiere(); }
};

TEST_F(FluentKartenTest, GroupsRegisterTheirStyles) {
  const FluentKartenTabelle& t = FluentKarten::Tabelle();
  // The two groups are entered into a theme made for this test, so the lookups below ask that
  // object and not the theme that SetUp installed.
  Theme theme(u"Probe");
  FluentKarten::TrageDialogStile(theme);
  FluentKarten::TrageBenachrichtigungsStile(theme);
  EXPECT_EQ(theme.StilFuer(&Meldungskarte::KlassenTyp()), t.MeldungskarteStil);
  EXPECT_EQ(theme.StilFuer(&NotificationCard::KlassenTyp()), t.NotificationCardStil);
  EXPECT_EQ(theme.StilFuer(&Snackbar::KlassenTyp()), t.SnackbarStil);
  EXPECT_EQ(theme.StilFuer(&Card::KlassenTyp()), t.CardStil);
  EXPECT_EQ(theme.StilFuer(&ProgressRing::KlassenTyp()), t.ProgressRingStil);
  ProgressRing ring;
  // Read before a style is set, so this checks the default value of the property itself. The width
  // and the foreground below are read after the style was set and without a layout pass.
  EXPECT_TRUE(ring.get_IsActive());
  ring.SetValue(FrameworkElement::StyleProperty, t.ProgressRingStil);
  EXPECT_EQ(ring.GetValue(FrameworkElement::WidthProperty), 32);
  EXPECT_EQ(ring.GetValue(Control::ForegroundProperty), P(ring, F().Akzent));
}

TEST_F(FluentKartenTest, DefaultCancelAndTextButtons) {
  // The second case makes the last button the default and names no cancel button, so neither the
  // position of a button nor its meaning may decide its role. The third repeats the first with
  // text buttons, so a difference between the two comes from that flag alone.
  const struct {
    std::vector<R> knoepfe;
    R standard, abbruch;
    bool textknoepfe;
  } faelle[] = {{{R::OK, R::Cancel}, R::OK, R::Cancel, false},
                {{R::Yes, R::No}, R::No, R::None, false},
                {{R::OK, R::Cancel}, R::OK, R::Cancel, true}};
  for (const auto& f : faelle) {
    auto karte = Karte(f.knoepfe, f.standard, f.abbruch, f.textknoepfe);
    // The order is asked from the card instead of being taken from the case, so the test does not
    // depend on the order in which the results were passed in.
    const auto folge = karte->SichtbareFolge();
    const auto knoepfe = Knoepfe(*karte);
    // Has to be an assertion that stops the test, because the loop indexes the button list with
    // positions taken from the sequence.
    ASSERT_EQ(knoepfe.size(), folge.size());
    for (std::size_t i = 0; i < folge.size(); ++i) {
      Button& b = *knoepfe[i];
      EXPECT_EQ(b.GetValue(Button::IsDefaultProperty), folge[i] == f.standard);
      // With no cancel result named, the first half is false and both buttons must report false:
      // in the Yes and No case, No is the default but does not become the cancel button.
      EXPECT_EQ(b.GetValue(Button::IsCancelProperty), f.abbruch != R::None && folge[i] == f.abbruch);
      EXPECT_EQ(b.GetValue(FrameworkElement::HorizontalAlignmentProperty), HorizontalAlignment::Stretch);
      if (f.textknoepfe) {
        EXPECT_EQ(b.GetValue(Control::TemplateProperty), FluentVorlagen::Tabelle().MeldungsknopfVorlage);
        // This holds for the default button too: among text buttons it is told apart by IsDefault
        // and not by the accent style.
        EXPECT_NE(b.GetValue(FrameworkElement::StyleProperty), FluentVorlagen::Tabelle().ButtonStil);
      } else {
        // Comparing two truth values checks both directions. For Yes and No with No as default,
        // Yes must give false on both sides and No true on both; an accent style on an ordinary
        // button fails as surely as a missing one on the default.
        EXPECT_EQ(b.GetValue(FrameworkElement::StyleProperty) == FluentVorlagen::Tabelle().ButtonStil,
                  folge[i] == f.standard);
      }
      EXPECT_EQ(b.get_Content(), Wert(Meldungskarte::Beschriftung(folge[i])));
    }
    ASSERT_TRUE(karte->get_Standardknopf());
    EXPECT_TRUE(karte->get_Standardknopf()->GetValue(Button::IsDefaultProperty));
  }
}

TEST_F(FluentKartenTest, ACardDroppedByItsOwnHandlerDuringTheClick) {
  auto karte = Karte({R::OK, R::Cancel}, R::OK, R::Cancel, false);
  std::vector<R> gewaehlt;
  // A second owner, so that after karte is reset below the handler's reset releases the test's
  // last hold on the card, in the middle of the click.
  std::shared_ptr<Meldungskarte> halter = karte;
  // The lambda captures by reference. The list and the holder are declared before the
  // subscription, so they are destroyed after it and outlive the handler.
  Abo abo = karte->add_Gewaehlt([&](R r) {
    gewaehlt.push_back(r);
    halter.reset();  // the window closes and lets go of its card
  });
  Button* ok = Knoepfe(*karte)[0];
  // The button is kept alive on its own. Without this pointer it could go together with the card
  // while its OnClick is still running, and the second click below would have no object to run on.
  std::shared_ptr<Visual> knopf = ok->shared_from_this();
  karte.reset();
  static_cast<Button&>(*knopf).OnClick();
  // Comparing the whole list checks the result and the count at once: one report, and it is OK.
  EXPECT_EQ(gewaehlt, std::vector<R>{R::OK});
  EXPECT_FALSE(halter);
  // The card is gone: another click reports nothing.
  static_cast<Button&>(*knopf).OnClick();
  EXPECT_EQ(gewaehlt.size(), 1u);
}

TEST_F(FluentKartenTest, FloatingCornersPaddingSymbolAndTitle) {
  auto karte = Karte({R::OK}, R::OK, R::None, false, MessageBoxImage::Warning);
  auto rahmen = karte->GetTemplateChild<Border>(u"PART_Karte");
  auto fuss = karte->GetTemplateChild<Border>(u"PART_Fuss");
  auto inhalt = karte->GetTemplateChild<Border>(u"PART_Inhalt");
  ASSERT_TRUE(rahmen && fuss && inhalt);
  EXPECT_EQ(rahmen->GetValue(Border::BorderThicknessProperty), Thickness(1));
  EXPECT_EQ(rahmen->GetValue(Border::BackgroundProperty), P(*karte, T().DialogFlaeche));
  for (const bool schwebt : {false, true}) {
    // The property changes on a card that is already built, so the parts must follow it without a
    // new template.
    karte->SetValue(Dialogkarte::SchwebendProperty, schwebt);
    // 8 is the expectation unless the lookup supplies another radius. A card that does not float
    // expects 0 whatever the theme says, which is why the reset comes after the lookup.
    double r = 8;
    karte->TryFindResource(M().DialogEckenRadius, r);
    if (!schwebt) r = 0;
    EXPECT_EQ(rahmen->GetValue(Border::CornerRadiusProperty), CornerRadius(r));
    EXPECT_EQ(rahmen->GetValue(Border::BorderBrushProperty), schwebt ? P(*karte, T().DialogRand) : nullptr);
    // The footer lies at the lower end of the card, so it rounds its two bottom corners with the
    // card's radius and keeps the top ones square.
    EXPECT_EQ(fuss->GetValue(Border::CornerRadiusProperty), CornerRadius(0, 0, r, r));
  }
  // The footer keeps the side padding of the content and halves the top and bottom, but not below
  // 8. A padding of 24 gives 24, 12, 24, 12; a top of 10 would give 8 and not 5.
  Thickness p(24);
  karte->TryFindResource(M().DialogAbstand, p);
  EXPECT_EQ(inhalt->GetValue(Border::PaddingProperty), p);
  EXPECT_EQ(fuss->GetValue(Border::PaddingProperty),
            Thickness(p.Left, std::max(p.Top / 2, 8.0), p.Right, std::max(p.Bottom / 2, 8.0)));
  auto symbol = karte->GetTemplateChild<PathIcon>(u"PART_Symbol");
  ASSERT_TRUE(symbol);
  EXPECT_EQ(AutomationDaten::Von(symbol.get()).get_Rolle(), AutomationRolle::Bild);
  // The wording of the name is left open; it must merely not be empty, so that the symbol can be
  // announced.
  EXPECT_FALSE(AutomationDaten::Von(symbol.get()).get_Name().empty());
  EXPECT_EQ(symbol->GetValue(FrameworkElement::WidthProperty), 32);
  auto titel = karte->GetTemplateChild<SelectableTextBlock>(u"PART_Titel");
  ASSERT_TRUE(titel);
  EXPECT_EQ(titel->get_Text(), u"Titel");
  EXPECT_EQ(titel->GetValue(Control::FontWeightProperty), 600);
  // Without a symbol the card has none.
  EXPECT_FALSE(Karte({R::OK}, R::OK, R::None, false)->GetTemplateChild<PathIcon>(u"PART_Symbol"));
}

TEST_F(FluentKartenTest, NotificationMessageLineAccentBarAndBottomEdge) {
  for (const bool schatten : {false, true}) {
    auto n = std::make_shared<NotificationCard>();
    auto res = ResourceDictionary::Neu();
    // The flag is set on the card before its style and decides the edge checked below: 1 all round
    // without it, a bottom edge of 2 with it.
    res->Setze(M().KlappknopfKlappeSchatten, schatten);
    n->set_Resources(res);
    n->SetValue(FrameworkElement::StyleProperty, FluentKarten::Tabelle().NotificationCardStil);
    n->set_Title(u"Fertig");
    n->set_Message(u"");
    Baue(*n);
    // The parts without a name are reached by position: the edge is the root's first child, inside
    // it come the accent bar and then the text stack, whose second child is the message line.
    // Reordering the template makes a reference cast throw or picks the wrong part.
    auto& wurzel = dynamic_cast<Grid&>(*n->GetVisualChild(0));
    auto& rand = dynamic_cast<Border&>(*wurzel.get_Children().get_Item(0));
    EXPECT_EQ(rand.GetValue(Border::BorderThicknessProperty), schatten ? Thickness(1, 1, 1, 2) : Thickness(1));
    EXPECT_EQ(rand.GetValue(Border::PaddingProperty), Thickness(12));
    auto& gitter = dynamic_cast<Grid&>(*rand.get_Child());
    auto& balken = dynamic_cast<Border&>(*gitter.get_Children().get_Item(0));
    auto& stapel = dynamic_cast<StackPanel&>(*gitter.get_Children().get_Item(1));
    auto& zeile = dynamic_cast<TextBlock&>(*stapel.get_Children().get_Item(1));
    EXPECT_EQ(zeile.GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
    // The message arrives after the build, so the line has to reappear through the template's own
    // link to the text.
    n->set_Message(u"Alles installiert.");
    EXPECT_EQ(zeile.GetValue(Visual::VisibilityProperty), Visibility::Visible);
    const struct {
      NotificationType art;
      const PinselSchluessel* farbe;
    } arten[] = {{NotificationType::Information, &F().Akzent}, {NotificationType::Success, &F().Erfolg},
                 {NotificationType::Warning, &F().Warnung},    {NotificationType::Error, &F().Kritisch}};
    for (const auto& a : arten) {
      // One card goes through the four types in turn, so the bar must change its colour on a
      // living card and not just at the build.
      n->SetValue(NotificationCard::NotificationTypeProperty, a.art);
      EXPECT_EQ(balken.GetValue(Border::BackgroundProperty), P(*n, *a.farbe));
    }
    auto schliessen = n->GetTemplateChild<Button>(u"PART_Schliessen");
    ASSERT_TRUE(schliessen);
    EXPECT_EQ(AutomationDaten::Von(schliessen.get()).get_Name(), u"Schliessen");
    auto knoepfe = n->GetTemplateChild<StackPanel>(u"PART_Knoepfe");
    ASSERT_TRUE(knoepfe);
    // This card was given no buttons, so the panel exists but takes no room.
    EXPECT_EQ(knoepfe->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
  }
}

TEST_F(FluentKartenTest, SnackbarLightTextOnThePrimaryTextColour) {
  auto s = std::make_shared<Snackbar>();
  s->SetValue(FrameworkElement::StyleProperty, FluentKarten::Tabelle().SnackbarStil);
  s->set_Message(u"Gelöscht");
  Baue(*s, 400, 60);
  auto& rand = dynamic_cast<Border&>(*s->GetVisualChild(0));
  // The colours are swapped against the page: the primary text colour becomes the surface, and the
  // window background colours the action on it. Both come from keys, so the pair turns around with
  // the theme.
  EXPECT_EQ(rand.GetValue(Border::BackgroundProperty), P(*s, F().TextPrimaer));
  EXPECT_EQ(rand.GetValue(Border::PaddingProperty), Thickness(16, 6, 16, 6));
  CornerRadius r(4);
  s->TryFindResource(M().SnackbarRadius, r);
  EXPECT_EQ(rand.GetValue(Border::CornerRadiusProperty), r);
  auto aktion = s->GetTemplateChild<Button>(u"PART_Aktion");
  ASSERT_TRUE(aktion);
  EXPECT_EQ(aktion->GetValue(Control::ForegroundProperty), P(*s, F().FensterHintergrund));
  EXPECT_EQ(aktion->GetValue(Control::FontWeightProperty), 600);
  EXPECT_EQ(s->GetValue(FrameworkElement::MaxWidthProperty), 568);
}

// The action shows the action text, follows its changes, and is gone without one.
TEST_F(FluentKartenTest, SnackbarActionCarriesTheActionText) {
  // The four pairs cover a text that stays away, stays, arrives and goes. The first value is set
  // before the style and the second after the build, so both the initial state and the update are
  // tested.
  const struct {
    std::u16string vorher, nachher;
  } faelle[] = {{u"", u""}, {u"Rückgängig", u"Rückgängig"}, {u"", u"Wiederholen"}, {u"Rückgängig", u""}};
  for (const auto& f : faelle) {
    auto s = std::make_shared<Snackbar>();
    s->SetValue(Snackbar::ActionTextProperty, f.vorher);
    s->SetValue(FrameworkElement::StyleProperty, FluentKarten::Tabelle().SnackbarStil);
    s->set_Message(u"Gelöscht");
    Baue(*s, 400, 60);
    s->SetValue(Snackbar::ActionTextProperty, f.nachher);
    auto aktion = s->GetTemplateChild<Button>(u"PART_Aktion");
    ASSERT_TRUE(aktion);
    // The value is held in a local so that the pointer taken from it below stays valid.
    const Wert inhalt = aktion->get_Content();
    const auto* text = inhalt.Als<std::u16string>();
    // The marker tells missing content from an empty string: a button holding an empty text would
    // yield an empty string here and fail against the marker.
    EXPECT_EQ(text ? *text : std::u16string(u"(keiner)"), f.nachher.empty() ? u"(keiner)" : f.nachher);
    EXPECT_EQ(aktion->GetValue(Visual::VisibilityProperty),
              f.nachher.empty() ? Visibility::Collapsed : Visibility::Visible);
  }
}

}  // namespace
}  // namespace ostrel::ui
