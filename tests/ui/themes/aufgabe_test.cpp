// The Fluent task card: the plain and the banded layout, corners and footer padding,
// the footer collapsing when it holds nothing, the elements handed back to the card
// with their items, the task told of choices, checks and clicks, the details view
// reporting its expander, every enumeration released on every way out, and the card's
// own texts shown by every build of its template.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/ui/input/fensterbank.h"
#include "tests/ui/themes/listen_hilfe.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/dialogkarte.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/range_base.h"
#include "ui/controls/toggle_button.h"
#include "ui/core/automation_daten.h"
#include "ui/core/resource_dictionary.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_aufgabe.h"
#include "ui/themes/fluent_karten.h"

namespace ostrel::ui {
namespace {

// Builds task cards from a fake task and checks the tree the Fluent template makes of them. The
// fake task supplies options, buttons, footer and details, counts the enumerators it gives out and
// writes down what it is told, so a test can check both directions: what the card took from the
// task and what the task heard back. The task is set on the card before the template is applied,
// as the build reads it. Later tests swap themes and templates on one card and check which parts,
// state and pixels come out afterwards.
const ThemeMasse& M() { return ThemeMasse::Alle(); }
const ThemeFarben& T() { return ThemeFarben::Alle(); }

// The item as the number it was made from (items are values of their own type).
std::string Nummer(const Wert& k) {
  // Wert is only compared here, not read back, so the number is found by trying 0 to 19: Wert(11)
  // gives "11", and an item outside that range gives "?".
  for (std::int32_t i = 0; i < 20; ++i)
    if (k == Wert(i)) return std::to_string(i);
  return "?";
}

// The getters hand out whatever the test put in the fields, and the callbacks append one line each
// to gehoert, so its order is the order in which the card reported.
struct Probeaufgabe : IAufgabe {
  std::int32_t art = 2;
  std::vector<Eintrag> optionen, knoepfe;
  Wert standard;
  std::optional<std::u16string> frage;
  std::shared_ptr<Fusszeile> fuss;
  std::optional<Details> details;
  bool fortschritt = false;
  // Counted from 0; the default of -1 makes no entry throw, because Knoepfe() turns throwing on
  // only from 0 upwards.
  int werfenBei = -1;  // the enumeration of buttons throws at this entry
  // Mutable because Optionen() and Knoepfe() are const and their enumerators still count here:
  // lebend goes down again when one is destroyed, erzeugt does not.
  mutable int lebend = 0, erzeugt = 0;
  std::vector<std::string> gehoert;

  // Holds references to the task and to one of its lists, so it must not outlive the task, and the
  // list must not change while it is walked.
  class Zaehler : public IAufzaehler {
   public:
    Zaehler(const Probeaufgabe& a, const std::vector<Eintrag>& e, bool werfen) : a_(a), e_(e), werfen_(werfen) {
      ++a_.lebend;
      ++a_.erzeugt;
    }
    ~Zaehler() override { --a_.lebend; }
    const Eintrag* Naechster() override {
      // The check comes before the entry is handed out: with werfenBei = 1 the first call returns
      // entry 0 and the second throws. werfen_ is asked first, so a -1 turned into a huge index is
      // never compared.
      if (werfen_ && i_ == static_cast<std::size_t>(a_.werfenBei)) throw std::runtime_error("Aufzählung gescheitert");
      // The pointer leads into the task's own vector. At the end i_ stays where it is, so further
      // calls give nullptr again, as does the first call on an empty list.
      return i_ < e_.size() ? &e_[i_++] : nullptr;
    }

   private:
    const Probeaufgabe& a_;
    const std::vector<Eintrag>& e_;
    bool werfen_;
    std::size_t i_ = 0;
  };

  std::int32_t Art() const override { return art; }
  std::optional<Details> get_Details() const override { return details; }
  bool HatFortschritt() const override { return fortschritt; }
  std::unique_ptr<IAufzaehler> Optionen() const override { return std::make_unique<Zaehler>(*this, optionen, false); }
  std::unique_ptr<IAufzaehler> Knoepfe() const override {
    return std::make_unique<Zaehler>(*this, knoepfe, werfenBei >= 0);
  }
  Wert Standardknopf() const override { return standard; }
  std::optional<std::u16string> Bestaetigung() const override { return frage; }
  std::shared_ptr<Fusszeile> get_Fusszeile() const override { return fuss; }
  void OptionGewaehlt(const Wert& k, bool an) override {
    gehoert.push_back("option " + Nummer(k) + (an ? " an" : " aus"));
  }
  void Bestaetigt(bool an) override { gehoert.push_back(an ? "bestaetigt" : "nicht bestaetigt"); }
  std::function<void()> beimKlick;
  void Geklickt(const Wert& k, RoutedEventArgs&) override {
    gehoert.push_back("knopf " + Nummer(k));
    // The click is written down first, since beimKlick may let go of the card that is reporting
    // it.
    if (beimKlick) beimKlick();
  }
  void DetailsOffen(const std::u16string& s, bool offen) override {
    gehoert.push_back(std::string("details ") + (s == u"mehr" ? "mehr" : "?") + (offen ? " offen" : " zu"));
  }
};

class FluentAufgabeTest : public ::testing::Test {
 protected:
  void SetUp() override { Fluent::Installiere(); }
};

// Sets the task, the resources and the floating flag before the template is applied, so the first
// build already sees them, then lays the card out at 400 by 400. Without a dictionary the card
// keeps the resources it has.
std::shared_ptr<Aufgabenkarte> Karte(std::shared_ptr<Probeaufgabe> a, bool schwebend = false,
                                     std::shared_ptr<ResourceDictionary> d = nullptr) {
  auto k = std::make_shared<Aufgabenkarte>();
  k->set_Aufgabe(std::move(a));
  if (d) k->set_Resources(d);
  k->SetValue(Dialogkarte::SchwebendProperty, schwebend);
  k->SetValue(FrameworkElement::StyleProperty, FluentAufgabe::Tabelle().AufgabenkarteStil);
  k->ApplyTemplate();
  k->Measure(400, 400);
  k->Arrange(0, 0, 400, 400);
  return k;
}

TEST_F(FluentAufgabeTest, PlainAndBandedLayouts) {
  const struct {
    std::int32_t art;
    bool band, symbolImInhalt;
  } faelle[] = {{2, false, true}, {6, true, false}, {0, false, false}, {5, true, false}};
  // Kinds 5 and 6 get a band with the symbol in it, kind 2 has its symbol in the content, and kind
  // 0 shows neither; a part that a layout lacks is looked up as null.
  for (const auto& f : faelle) {
    auto a = std::make_shared<Probeaufgabe>();
    a->art = f.art;
    auto k = Karte(a);
    EXPECT_EQ(k->GetTemplateChild<Border>(u"PART_Kopfband") != nullptr, f.band) << f.art;
    EXPECT_EQ(k->GetTemplateChild<PathIcon>(u"PART_Kopfsymbol") != nullptr, f.band) << f.art;
    EXPECT_EQ(k->GetTemplateChild<PathIcon>(u"PART_Symbol") != nullptr, f.symbolImInhalt) << f.art;
    ASSERT_NE(k->get_Teile().Ueberschrift, nullptr);
    EXPECT_EQ(k->get_Teile().Ueberschrift, k->GetTemplateChild<SelectableTextBlock>(u"PART_Ueberschrift"));
    EXPECT_EQ(k->get_Teile().Ueberschrift->GetValue(Control::FontWeightProperty), 600);
    EXPECT_TRUE(k->get_Teile().Fertig);
    if (f.band) {
      auto bild = k->GetTemplateChild<PathIcon>(u"PART_Kopfsymbol");
      EXPECT_EQ(AutomationDaten::Von(bild.get()).get_Rolle(), AutomationRolle::Bild);
      EXPECT_EQ(bild->GetValue(FrameworkElement::WidthProperty), 28);
      EXPECT_EQ(k->GetTemplateChild<Border>(u"PART_Kopfband")->GetValue(Border::BackgroundProperty),
                test::P(*k, FluentVorlagen::Kopfband(static_cast<std::uint8_t>(f.art))));
    }
    if (f.art == 2) {
      auto bild = k->GetTemplateChild<PathIcon>(u"PART_Symbol");
      EXPECT_EQ(AutomationDaten::Von(bild.get()).get_Name(), u"Warnung");
      EXPECT_EQ(bild->GetValue(Control::ForegroundProperty), test::P(*k, T().SymbolWarnung));
    }
    // Nothing for the footer: it collapses.
    EXPECT_EQ(k->GetTemplateChild<Border>(u"PART_Fuss")->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
  }
}

TEST_F(FluentAufgabeTest, CornersBorderAndFooterPadding) {
  auto d = ResourceDictionary::Neu();
  // Four different sides show which one ends up where: the content takes 10, 12, 14, 20 as it is,
  // while the footer keeps only the left 10 and right 14 and has 8 above and 10 below.
  d->Setze(M().DialogAbstand, Thickness(10, 12, 14, 20));
  d->Setze(M().DialogEckenRadius, 6.0);
  for (const bool schwebend : {false, true}) {
    auto a = std::make_shared<Probeaufgabe>();
    a->art = 6;
    a->knoepfe = {{u"OK", Wert(std::int32_t{1})}};
    auto k = Karte(a, schwebend, d);
    // Only the floating card is rounded and bordered. The radius of 6 goes to the band's two upper
    // corners and the footer's two lower ones, so that neither sticks out of the card's outline.
    const double r = schwebend ? 6 : 0;
    auto karte = k->GetTemplateChild<Border>(u"PART_Karte");
    EXPECT_EQ(karte->GetValue(Border::CornerRadiusProperty), CornerRadius(r));
    EXPECT_EQ(karte->GetValue(Border::BorderBrushProperty) != nullptr, schwebend);
    EXPECT_EQ(k->GetTemplateChild<Border>(u"PART_Kopfband")->GetValue(Border::CornerRadiusProperty), CornerRadius(r, r, 0, 0));
    auto fuss = k->GetTemplateChild<Border>(u"PART_Fuss");
    EXPECT_EQ(fuss->GetValue(Border::CornerRadiusProperty), CornerRadius(0, 0, r, r));
    EXPECT_EQ(fuss->GetValue(Border::PaddingProperty), Thickness(10, 8, 14, 10));
    EXPECT_EQ(fuss->GetValue(Visual::VisibilityProperty), Visibility::Visible);
    EXPECT_EQ(k->GetTemplateChild<Border>(u"PART_Inhalt")->GetValue(Border::PaddingProperty), Thickness(10, 12, 14, 20));
  }
}

TEST_F(FluentAufgabeTest, ElementsHandedBackAndTheTaskTold) {
  auto a = std::make_shared<Probeaufgabe>();
  a->optionen = {{u"Eins", Wert(std::int32_t{1})}, {u"Zwei", Wert(std::int32_t{2})}};
  a->knoepfe = {{u"Weiter", Wert(std::int32_t{10})}, {u"Abbrechen", Wert(std::int32_t{11})}};
  a->standard = Wert(std::int32_t{10});
  a->frage = u"Nicht mehr fragen";
  a->fuss = std::make_shared<IAufgabe::Fusszeile>();
  a->fuss->Text = u"Hinweis";
  a->details = IAufgabe::Details{1, u"mehr"};
  a->fortschritt = true;
  auto k = Karte(a);
  auto& t = k->get_Teile();
  ASSERT_EQ(t.Optionen.size(), 2u);
  ASSERT_EQ(t.Knoepfe.size(), 2u);
  EXPECT_EQ(t.Optionen[1].second, Wert(std::int32_t{2}));
  EXPECT_EQ(AutomationDaten::Von(t.Optionen[0].first.get()).get_Rolle(), AutomationRolle::Optionsfeld);
  // The default button is found by its item: standard equals Wert(10), the item of the first
  // button, so only that one becomes the default.
  EXPECT_EQ(t.Standardknopf, t.Knoepfe[0].first);
  EXPECT_TRUE(t.Knoepfe[0].first->GetValue(Button::IsDefaultProperty));
  EXPECT_FALSE(t.Knoepfe[1].first->GetValue(Button::IsDefaultProperty));
  EXPECT_EQ(t.Knoepfe[0].first->GetValue(FrameworkElement::StyleProperty), FluentVorlagen::Tabelle().ButtonStil);
  EXPECT_EQ(t.Fortschritt, k->GetTemplateChild<ProgressBar>(u"PART_Fortschritt"));
  ASSERT_NE(t.Bestaetigung, nullptr);
  EXPECT_EQ(AutomationDaten::Von(t.Bestaetigung.get()).get_Rolle(), AutomationRolle::Kontrollkaestchen);
  // The test filled in only the footer's text; the grid was put into the shared footer object
  // during the build, and it is the same one the card holds.
  EXPECT_EQ(a->fuss->Gitter, t.Fussgitter);
  EXPECT_EQ(t.Fusstext->get_Text(), u"Hinweis");
  EXPECT_EQ(t.DetailsSchluessel, u"mehr");
  ASSERT_NE(t.Details, nullptr);
  EXPECT_EQ(t.Details->get_Expander()->GetValue(Control::TemplateProperty), FluentVorlagen::Tabelle().ExpanderVorlage);
  EXPECT_EQ(a->lebend, 0);
  // One enumerator for the options and one for the buttons: a build walks each list once and lets
  // go of both.
  EXPECT_EQ(a->erzeugt, 2);

  // Setting IsChecked from code reaches the task just as a click would, and so does clearing it.
  t.Optionen[1].first->set_IsChecked(true);
  t.Optionen[1].first->set_IsChecked(false);
  t.Bestaetigung->set_IsChecked(true);
  t.Knoepfe[1].first->OnClick();
  t.Details->get_Expander()->set_IsExpanded(true);
  t.Details->get_Expander()->set_IsExpanded(false);
  EXPECT_EQ(a->gehoert, (std::vector<std::string>{"option 2 an", "option 2 aus", "bestaetigt", "knopf 11",
                                                  "details mehr offen", "details mehr zu"}));
}

TEST_F(FluentAufgabeTest, TextButtonsTakeTheMessageButtonTemplate) {
  auto d = ResourceDictionary::Neu();
  d->Setze(M().DialogTextknoepfe, true);
  auto a = std::make_shared<Probeaufgabe>();
  a->knoepfe = {{u"Ja", Wert(std::int32_t{1})}, {u"Nein", Wert(std::int32_t{2})}};
  a->standard = Wert(std::int32_t{1});
  auto k = Karte(a, false, d);
  for (const auto& [knopf, kennung] : k->get_Teile().Knoepfe)
    EXPECT_EQ(knopf->GetValue(Control::TemplateProperty), FluentVorlagen::Tabelle().MeldungsknopfVorlage);
}

TEST_F(FluentAufgabeTest, AnEnumerationThatThrowsIsReleased) {
  // The three places are before any button entry was handed out, after one and after two, so the
  // build is broken off with different amounts already made.
  for (const int bei : {0, 1, 2}) {
    auto a = std::make_shared<Probeaufgabe>();
    a->knoepfe = {{u"A", Wert(std::int32_t{1})}, {u"B", Wert(std::int32_t{2})}, {u"C", Wert(std::int32_t{3})}};
    a->werfenBei = bei;
    // Karte() is not used because it applies the template itself; here only that call may throw.
    auto k = std::make_shared<Aufgabenkarte>();
    k->set_Aufgabe(a);
    k->SetValue(FrameworkElement::StyleProperty, FluentAufgabe::Tabelle().AufgabenkarteStil);
    EXPECT_ANY_THROW(k->ApplyTemplate()) << bei;
    EXPECT_EQ(a->lebend, 0) << bei;
    // At least two enumerators were made, so the zero above means that they were released and not
    // that none was ever created.
    EXPECT_GE(a->erzeugt, 2) << bei;
    // Nothing of the failed tree stays with the card.
    EXPECT_TRUE(k->get_Teile().Ueberschrift == nullptr) << bei;
    EXPECT_TRUE(k->get_Teile().Text == nullptr) << bei;
    EXPECT_TRUE(k->get_Teile().Knoepfe.empty()) << bei;
    EXPECT_FALSE(k->get_Teile().Fertig) << bei;
  }
}

// A task that drops its card from the click: the card stays until the click has run its
// route up through it (the route walks its ancestors by plain pointers).
TEST_F(FluentAufgabeTest, AClickThatDropsTheCard) {
  auto a = std::make_shared<Probeaufgabe>();
  a->knoepfe = {{u"Schliessen", Wert(std::int32_t{3})}};
  auto halter = Karte(a);
  std::weak_ptr<Aufgabenkarte> schwach = halter;
  // Drops the test's only strong reference in the middle of the click. The task stays alive
  // through a, so gehoert can still be read afterwards.
  a->beimKlick = [&halter] { halter.reset(); };
  // The input manager holds the element it clicks, not its ancestors.
  std::shared_ptr<Button> knopf = halter->get_Teile().Knoepfe[0].first;
  knopf->OnClick();
  EXPECT_EQ(a->gehoert, std::vector<std::string>{"knopf 3"});
  // Once OnClick has returned nothing may hold the card any more; the button kept in knopf must
  // not keep it either.
  EXPECT_TRUE(schwach.expired());
}

std::vector<std::uint32_t> Pixel(test::Fensterbank& bank, int w, int h) {
  raster::PixelFlaeche bild(w, h);
  // Every picture starts from the same opaque ground, so places the card leaves undrawn compare
  // equal too.
  for (auto& p : bild.get_Pixel()) p = 0xFFF3F3F3u;
  graphics::DrawingContext dc;
  bank.wurzel->Zeichne(&dc);
  raster::Rasterisierer().Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
  return {bild.get_Pixel().begin(), bild.get_Pixel().end()};
}

// Another look for the card: a plain border that hands nothing back.
ControlTemplatePtr Fremdvorlage() {
  return ControlTemplate::Fuer<Aufgabenkarte>(
      [](Aufgabenkarte&, VorlagenKontext&) -> std::shared_ptr<FrameworkElement> { return std::make_shared<Border>(); });
}

// The heading and the text belong to the card, what a build hands back to that build: a
// card switched to the dark theme and back, given another look, the task card's look
// again and then a new template of the same look shows the texts and pixels of a fresh
// card, and a text changed afterwards shows as a fresh card with that text shows it.
TEST_F(FluentAufgabeTest, ARebuiltCardShowsWhatAFreshCardShows) {
  constexpr int B = 360, H = 420;
  for (const std::int32_t art : {2, 6}) {
    SCOPED_TRACE(art);
    // Makes equal cards that differ only in the kind and the text, with font, size and theme
    // fixed, since their pixels are compared later. No template is applied here; that is left to
    // the bank.
    const auto mache = [art](std::u16string text) {
      auto a = std::make_shared<Probeaufgabe>();
      a->art = art;
      a->optionen = {{u"Für alle Benutzer", Wert(std::int32_t{1})}, {u"Nur für mich", Wert(std::int32_t{2})}};
      a->knoepfe = {{u"Entfernen", Wert(std::int32_t{10})}, {u"Abbrechen", Wert(std::int32_t{11})}};
      a->standard = Wert(std::int32_t{10});
      a->frage = u"Nicht mehr fragen";
      a->fuss = std::make_shared<IAufgabe::Fusszeile>();
      a->fuss->Text = u"Die Einstellungen bleiben erhalten.";
      auto k = std::make_shared<Aufgabenkarte>();
      k->set_Aufgabe(a);
      k->SetValue(Control::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
      k->SetValue(Control::FontSizeProperty, 13.0);
      k->SetValue(Dialogkarte::SchwebendProperty, true);
      k->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(false));
      k->SetValue(FrameworkElement::StyleProperty, FluentAufgabe::Tabelle().AufgabenkarteStil);
      k->set_Ueberschrift(u"Ostrel Studio entfernen?");
      k->set_Text(std::move(text));
      return k;
    };
    auto karte = mache(u"Die Anwendung wird von diesem Gerät entfernt.");
    test::Fensterbank bank(karte, B, H);
    bank.Rahmen(1000);
    // Kept to compare with the last build: the parts there must be other elements, which shows
    // that the card was really rebuilt.
    const auto ersteUeberschrift = karte->get_Teile().Ueberschrift;
    const auto ersteFussgitter = karte->get_Teile().Fussgitter;
    karte->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(true));
    bank.Rahmen(1100);
    karte->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(false));
    bank.Rahmen(1200);
    // A template set on the card itself goes before the one from its style, so the ClearValue
    // below is enough to bring the task card's look back.
    karte->SetValue(Control::TemplateProperty, Fremdvorlage());
    bank.Rahmen(1300);
    // The other look handed nothing back: nothing of the last build stays.
    EXPECT_TRUE(karte->get_Teile().Ueberschrift == nullptr);
    EXPECT_TRUE(karte->get_Teile().Knoepfe.empty());
    EXPECT_FALSE(karte->get_Teile().Fertig);
    karte->ClearValue(Control::TemplateProperty);
    bank.Rahmen(1400);
    // Same look but a new template object, so the card has to build again rather than keep the
    // tree it has.
    karte->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<Aufgabenkarte>([](Aufgabenkarte&, VorlagenKontext& k) {
                      return FluentAufgabe::Karte(k);
                    }));
    bank.Rahmen(1500);
    const auto& t = karte->get_Teile();
    ASSERT_NE(t.Ueberschrift, nullptr);
    EXPECT_NE(t.Ueberschrift, ersteUeberschrift);
    EXPECT_NE(t.Fussgitter, ersteFussgitter);
    EXPECT_EQ(t.Ueberschrift->get_Text(), u"Ostrel Studio entfernen?");
    EXPECT_EQ(t.Text->get_Text(), u"Die Anwendung wird von diesem Gerät entfernt.");
    EXPECT_EQ(t.Knoepfe.size(), 2u);

    auto frisch = mache(u"Die Anwendung wird von diesem Gerät entfernt.");
    test::Fensterbank frischeBank(frisch, B, H);
    frischeBank.Rahmen(1000);
    EXPECT_EQ(Pixel(bank, B, H), Pixel(frischeBank, B, H));

    // A text set afterwards shows in the build in place.
    karte->set_Text(u"Ihre Projekte bleiben erhalten.");
    bank.Rahmen(1600);
    EXPECT_EQ(t.Text->get_Text(), u"Ihre Projekte bleiben erhalten.");
    auto spaeter = mache(u"Ihre Projekte bleiben erhalten.");
    test::Fensterbank spaeteBank(spaeter, B, H);
    spaeteBank.Rahmen(1000);
    EXPECT_EQ(Pixel(bank, B, H), Pixel(spaeteBank, B, H));
  }
}

// What the user and the caller did to a build goes on to the next: the progress value
// and kind, the details text, the checked option and the confirmation box survive a
// theme switch, another look and the card's look again, and filling them in tells the
// task nothing (it heard each choice once, when it was made).
TEST_F(FluentAufgabeTest, ARebuiltCardKeepsProgressDetailsOptionAndConfirmation) {
  auto a = std::make_shared<Probeaufgabe>();
  a->optionen = {{u"Eins", Wert(std::int32_t{1})}, {u"Zwei", Wert(std::int32_t{2})}, {u"Drei", Wert(std::int32_t{3})}};
  a->knoepfe = {{u"OK", Wert(std::int32_t{10})}};
  a->frage = u"Nicht mehr fragen";
  a->details = IAufgabe::Details{0, u"mehr"};
  a->fortschritt = true;
  auto k = std::make_shared<Aufgabenkarte>();
  k->set_Aufgabe(a);
  k->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(false));
  k->SetValue(FrameworkElement::StyleProperty, FluentAufgabe::Tabelle().AufgabenkarteStil);
  test::Fensterbank bank(k, 400, 500);
  bank.Rahmen(1000);
  {
    auto& t = k->get_Teile();
    ASSERT_TRUE(t.Fortschritt && t.Details && t.Bestaetigung);
    ASSERT_EQ(t.Optionen.size(), 3u);
    t.Fortschritt->SetValue(RangeBase::ValueProperty, 40.0);
    t.Details->get_Text()->set_Text(u"Protokoll: 3 Dateien");
    // Clicked as a user would; no option was checked before, so the task hears "option 2 an" and
    // no "aus".
    t.Optionen[1].first->OnClick();
    t.Bestaetigung->OnClick();
  }
  EXPECT_EQ(a->gehoert, (std::vector<std::string>{"option 2 an", "bestaetigt"}));
  // Asks the card for its parts on each call, since a rebuild replaces them. A failing ASSERT
  // leaves only this lambda, and the test goes on after it.
  const auto pruefe = [&](const char* wann, double wert, bool unbestimmt) {
    SCOPED_TRACE(wann);
    const auto& t = k->get_Teile();
    ASSERT_TRUE(t.Fertig);
    ASSERT_TRUE(t.Fortschritt && t.Details && t.Bestaetigung);
    EXPECT_EQ(t.Fortschritt->get_Value(), wert);
    EXPECT_EQ(t.Fortschritt->GetValue(ProgressBar::IsIndeterminateProperty), unbestimmt);
    EXPECT_EQ(t.Details->get_Text()->get_Text(), u"Protokoll: 3 Dateien");
    std::string haken;
    // One digit for each option, so "010" says in one comparison that the second is checked and
    // the others are not.
    for (const auto& [knopf, kennung] : t.Optionen) haken += knopf->get_IsChecked() == true ? "1" : "0";
    EXPECT_EQ(haken, "010");
    EXPECT_EQ(t.Bestaetigung->get_IsChecked(), std::optional<bool>(true));
  };
  k->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(true));
  bank.Rahmen(1100);
  pruefe("dark", 40, false);
  const auto erster = k->get_Teile().Fortschritt;
  k->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<Aufgabenkarte>([](Aufgabenkarte&, VorlagenKontext& kk) {
                return FluentAufgabe::Karte(kk);
              }));
  bank.Rahmen(1150);
  EXPECT_NE(k->get_Teile().Fortschritt, erster);
  pruefe("a new template of the look", 40, false);
  k->ClearValue(Control::TemplateProperty);
  bank.Rahmen(1160);
  // Changed just before the other look, which has no progress bar: the flag must outlast a build
  // that cannot hold it, and the value of 40 with it.
  k->get_Teile().Fortschritt->SetValue(ProgressBar::IsIndeterminateProperty, true);
  k->SetValue(Control::TemplateProperty, Fremdvorlage());
  bank.Rahmen(1200);
  k->ClearValue(Control::TemplateProperty);
  bank.Rahmen(1300);
  pruefe("another look and back", 40, true);
  EXPECT_EQ(a->gehoert, (std::vector<std::string>{"option 2 an", "bestaetigt"}));
  // The new build's elements tell the task again.
  k->get_Teile().Optionen[2].first->OnClick();
  k->get_Teile().Bestaetigung->OnClick();
  // Clicking the third option first unchecks the second, so "option 2 aus" comes before "option 3
  // an"; the box was on, so its click turns it off.
  EXPECT_EQ(a->gehoert, (std::vector<std::string>{"option 2 an", "bestaetigt", "option 2 aus", "option 3 an",
                                                  "nicht bestaetigt"}));
}

TEST_F(FluentAufgabeTest, TheDialogGroupRegistersBothCards) {
  // A theme of the test's own, so that a style found in it was put there by the call below.
  Theme theme(u"Probe");
  FluentKarten::TrageDialogStile(theme);
  EXPECT_EQ(theme.StilFuer(&Aufgabenkarte::KlassenTyp()), FluentAufgabe::Tabelle().AufgabenkarteStil);
  EXPECT_EQ(theme.StilFuer(&Meldungskarte::KlassenTyp()), FluentKarten::Tabelle().MeldungskarteStil);
}

}  // namespace
}  // namespace ostrel::ui
