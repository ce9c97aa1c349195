// The Fluent look of the task card: a banded or plain header, the scrolling content
// (heading, text, details, progress, options) and the footer (confirmation, buttons,
// footnote, footer details). The card's task is asked once per build; every element the
// card reacts to or fills is handed back to it, and the final notice lets it fill its texts.
#include "ui/themes/fluent_aufgabe.h"

#include <algorithm>

#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/dialogkarte.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/range_base.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/toggle_button.h"
#include "ui/core/automation_daten.h"
#include "ui/input/standardtexte.h"
#include "ui/layout/grid.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"
#include "ui/themes/fluent_dialog_intern.h"
#include "ui/themes/fluent_listen_intern.h"

namespace ostrel::ui {

namespace {

using namespace fluent;

// The symbol's brush key by the name the card gives.
const PinselSchluessel* SymbolPinsel(std::u16string_view name) {
  for (const PinselSchluessel* k : {&T().SymbolInfo, &T().SymbolWarnung, &T().SymbolFehler, &T().DialogKopfbandText})
    if ((*k)->get_Name() == name) return k;
  return nullptr;
}

// What one build keeps: the card, its task (asked once), the symbol's key, the box.
struct Bau {
  Aufgabenkarte& karte;
  std::shared_ptr<IAufgabe> aufgabe;
  const PinselSchluessel* symbol = nullptr;
  std::shared_ptr<CheckBox> haken;
};

std::shared_ptr<SelectableTextBlock> Text(VorlagenKontext& k, std::u16string_view teil) {
  auto t = k.Teil(teil, std::make_shared<SelectableTextBlock>());
  t->SetValue(UIElement::IsTabStopProperty, false);
  t->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
  return t;
}

std::shared_ptr<SelectableTextBlock> Ueberschrift(VorlagenKontext& k) {
  auto t = Text(k, u"PART_Ueberschrift");
  t->SetValue(Control::FontSizeProperty, 20.0);
  t->SetValue(Control::FontWeightProperty, 600);
  return t;
}

std::shared_ptr<PathIcon> Symbolbild(VorlagenKontext& k, std::u16string_view teil, const Aufgabenkarte::Zeichen& z,
                                     double groesse) {
  auto bild = k.Teil(teil, std::make_shared<PathIcon>());
  bild->SetValue(PathIcon::DataProperty, z.Symbol);
  bild->SetValue(FrameworkElement::WidthProperty, groesse);
  bild->SetValue(FrameworkElement::HeightProperty, groesse);
  auto& daten = AutomationDaten::Von(bild.get());
  daten.set_Rolle(AutomationRolle::Bild);
  daten.set_Name(Standardtexte::Text(z.Text));
  return bild;
}

std::shared_ptr<UIElement> Kopfband(VorlagenKontext& k, Bau& b, std::int32_t art, const Aufgabenkarte::Zeichen& z) {
  const PinselSchluessel& band = FluentVorlagen::Kopfband(static_cast<std::uint8_t>(std::clamp(art, 0, 255)));
  auto rand = k.Teil(u"PART_Kopfband", std::make_shared<Border>());
  k.Binde<Pinselwert>(rand.get(), Border::BackgroundProperty, [&band](Control& c) { return Pinsel(c, band); });
  k.Binde<Thickness>(rand.get(), Border::PaddingProperty, &DialogAbstand);
  k.Binde<CornerRadius>(
      rand.get(), Border::CornerRadiusProperty,
      [](Control& c) {
        const double r = Schwebend(c) ? Ecke(c) : 0;
        return CornerRadius(r, r, 0, 0);
      },
      nullptr, {Dialogkarte::SchwebendProperty});
  auto gitter = std::make_shared<Grid>();
  Spalten(*gitter, {GridLength::Auto, GridLength::Star(1)});
  auto bild = Symbolbild(k, u"PART_Kopfsymbol", z, 28);
  bild->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  bild->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 12, 0));
  k.Binde<Pinselwert>(bild.get(), Control::ForegroundProperty, [](Control& c) { return Pinsel(c, T().DialogKopfbandText); });
  auto titel = Ueberschrift(k);
  titel->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  titel->SetValue(Grid::ColumnProperty, 1);
  k.Binde<Pinselwert>(titel.get(), Control::ForegroundProperty, [](Control& c) { return Pinsel(c, T().DialogKopfbandText); });
  b.karte.get_Teile().Ueberschrift = titel;
  gitter->get_Children().Add(bild.get());
  gitter->get_Children().Add(titel.get());
  rand->set_Child(gitter);
  return rand;
}

void Details(VorlagenKontext& k, Bau& b, StackPanel& ziel, std::int32_t lage) {
  const auto d = b.aufgabe ? b.aufgabe->get_Details() : std::nullopt;
  if (!d || d->Lage != lage) return;
  auto ansicht = FluentVorlagen::Details(b.karte, k, d->Schluessel);
  ziel.get_Children().Add(ansicht.get());
}

}  // namespace

std::shared_ptr<DetailsAnsicht> FluentVorlagen::Details(Aufgabenkarte& besitzer, VorlagenKontext& k,
                                                        const std::u16string& schluessel) {
  auto ansicht = std::make_shared<DetailsAnsicht>();
  const auto& expander = ansicht->get_Expander();
  expander->SetValue(Control::TemplateProperty, Tabelle().ExpanderVorlage);
  std::weak_ptr<Visual> schwach = besitzer.weak_from_this();
  for (const bool offen : {true, false}) {
    expander->AddHandler<RoutedEventArgs>(offen ? Expander::ExpandedEvent : Expander::CollapsedEvent,
                                          [schwach, schluessel, offen](UIElement&, RoutedEventArgs&) {
                                            if (const auto karte = schwach.lock()) {
                                              Visual::HalteBisNachDemAusloesen(karte);
                                              static_cast<Aufgabenkarte&>(*karte).DetailsOffen(schluessel, offen);
                                            }
                                          });
  }
  (void)k;
  besitzer.get_Teile().DetailsSchluessel = schluessel;
  besitzer.get_Teile().Details = ansicht;
  return ansicht;
}

std::shared_ptr<FrameworkElement> FluentAufgabe::Karte(VorlagenKontext& k) {
  auto& karte = dynamic_cast<Aufgabenkarte&>(k.get_Control());
  karte.NeueTeile();
  // A build that fails leaves the card none of its elements.
  struct Abbruch {
    Aufgabenkarte& karte;
    ~Abbruch() {
      if (!karte.get_Teile().Fertig) karte.NeueTeile();
    }
  } abbruch{karte};
  Bau b{karte, karte.get_Aufgabe(), nullptr, nullptr};
  const std::int32_t art = b.aufgabe ? b.aufgabe->Art() : 0;
  const bool gebaendert = art > 4;
  const Aufgabenkarte::Zeichen zeichen = Aufgabenkarte::Symbol(art);
  b.symbol = SymbolPinsel(zeichen.Pinsel);
  const auto ausrichtung = [](Control& c) {
    return Flagge(c, M().DialogTextMittig, false) ? text::TextAusrichtung::Mitte : text::TextAusrichtung::Anfang;
  };

  auto rahmen = NeueKarte(k);
  auto gitter = std::make_shared<Grid>();
  Reihen(*gitter, {GridLength::Auto, GridLength::Star(1), GridLength::Auto});
  rahmen->set_Child(gitter);
  if (gebaendert) gitter->get_Children().Add(Kopfband(k, b, art, zeichen).get());

  // The content.
  auto stapel = std::make_shared<StackPanel>();
  stapel->SetValue(StackPanel::SpacingProperty, 8.0);
  if (!gebaendert) {
    auto titel = Ueberschrift(k);
    karte.get_Teile().Ueberschrift = titel;
    stapel->get_Children().Add(titel.get());
  }
  auto text = Text(k, u"PART_Text");
  karte.get_Teile().Text = text;
  stapel->get_Children().Add(text.get());
  for (const auto& t : {karte.get_Teile().Ueberschrift, text})
    k.Binde<text::TextAusrichtung>(t.get(), TextBlock::TextAlignmentProperty, ausrichtung);
  Details(k, b, *stapel, 0);
  if (b.aufgabe && b.aufgabe->HatFortschritt()) {
    auto balken = k.Teil(u"PART_Fortschritt", std::make_shared<ProgressBar>());
    balken->SetValue(FrameworkElement::MarginProperty, Thickness(0, 4, 0, 4));
    karte.get_Teile().Fortschritt = balken;
    stapel->get_Children().Add(balken.get());
  }
  if (b.aufgabe) {
    auto optionen = std::make_shared<StackPanel>();
    optionen->SetValue(StackPanel::SpacingProperty, 4.0);
    const std::unique_ptr<IAufgabe::IAufzaehler> aufzaehler = b.aufgabe->Optionen();
    std::weak_ptr<Visual> schwach = karte.weak_from_this();
    while (const IAufgabe::Eintrag* e = aufzaehler ? aufzaehler->Naechster() : nullptr) {
      auto knopf = std::make_shared<RadioButton>();
      AutomationDaten::Von(knopf.get()).set_Rolle(AutomationRolle::Optionsfeld);
      knopf->set_Content(Wert(e->Text));
      const Wert kennung = e->Kennung;
      for (const bool an : {true, false}) {
        knopf->AddHandler<RoutedEventArgs>(an ? ToggleButton::CheckedEvent : ToggleButton::UncheckedEvent,
                                           [schwach, kennung, an](UIElement&, RoutedEventArgs&) {
                                             if (const auto k = schwach.lock()) {
                                               Visual::HalteBisNachDemAusloesen(k);
                                               static_cast<Aufgabenkarte&>(*k).OptionGeaendert(kennung, an);
                                             }
                                           });
      }
      karte.get_Teile().Optionen.emplace_back(knopf, kennung);
      optionen->get_Children().Add(knopf.get());
    }
    if (optionen->get_Children().get_Count() > 0) stapel->get_Children().Add(optionen.get());
  }
  auto bildlauf = std::make_shared<ScrollViewer>();
  bildlauf->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Disabled);
  bildlauf->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Auto);
  bildlauf->set_Content(stapel.get());
  auto inhalt = std::make_shared<Meldungsinhalt>();
  if (!gebaendert && zeichen.Symbol) {
    auto bild = Symbolbild(k, u"PART_Symbol", zeichen, 32);
    bild->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
    const PinselSchluessel* s = b.symbol;
    k.Binde<Pinselwert>(bild.get(), Control::ForegroundProperty, [s](Control& c) { return s ? Pinsel(c, *s) : nullptr; });
    inhalt->get_Children().Add(bild.get());
  }
  inhalt->get_Children().Add(bildlauf.get());
  auto inhaltsteil = k.Teil(u"PART_Inhalt", std::make_shared<Border>());
  inhaltsteil->set_Child(inhalt);
  inhaltsteil->SetValue(Grid::RowProperty, 1);
  k.Binde<Thickness>(inhaltsteil.get(), Border::PaddingProperty, &DialogAbstand);
  gitter->get_Children().Add(inhaltsteil.get());

  // The footer.
  auto fussstapel = std::make_shared<StackPanel>();
  fussstapel->SetValue(StackPanel::SpacingProperty, 8.0);
  if (b.aufgabe) {
    std::weak_ptr<IAufgabe> aufgabe = b.aufgabe;
    if (const auto frage = b.aufgabe->Bestaetigung()) {
      b.haken = std::make_shared<CheckBox>();
      AutomationDaten::Von(b.haken.get()).set_Rolle(AutomationRolle::Kontrollkaestchen);
      b.haken->set_Content(Wert(*frage));
      for (const bool an : {true, false}) {
        b.haken->AddHandler<RoutedEventArgs>(an ? ToggleButton::CheckedEvent : ToggleButton::UncheckedEvent,
                                             [schwach = karte.weak_from_this(), an](UIElement&, RoutedEventArgs&) {
                                               if (const auto k = schwach.lock()) {
                                                 Visual::HalteBisNachDemAusloesen(k);
                                                 static_cast<Aufgabenkarte&>(*k).BestaetigungGeaendert(an);
                                               }
                                             });
      }
      karte.get_Teile().Bestaetigung = b.haken;
      fussstapel->get_Children().Add(b.haken.get());
    }
    auto reihe = std::make_shared<Knopfreihe>();
    const bool textknoepfe = Flagge(karte, M().DialogTextknoepfe, false);
    const Wert standard = b.aufgabe->Standardknopf();
    const std::unique_ptr<IAufgabe::IAufzaehler> aufzaehler = b.aufgabe->Knoepfe();
    std::weak_ptr<Visual> schwach = karte.weak_from_this();
    while (const IAufgabe::Eintrag* e = aufzaehler ? aufzaehler->Naechster() : nullptr) {
      auto knopf = std::make_shared<Button>();
      knopf->set_Content(Wert(e->Text));
      knopf->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch);
      const bool istStandard = standard.get_IstDa() && e->Kennung == standard;
      if (textknoepfe)
        knopf->SetValue(Control::TemplateProperty, FluentVorlagen::Tabelle().MeldungsknopfVorlage);
      else if (istStandard)
        knopf->SetValue(FrameworkElement::StyleProperty, FluentVorlagen::Tabelle().ButtonStil);
      knopf->SetValue(Button::IsDefaultProperty, istStandard);
      const Wert kennung = e->Kennung;
      // A handler may close the window: the card stays until the click has run its route.
      knopf->AddHandler<RoutedEventArgs>(ButtonBase::ClickEvent,
                                         [schwach, aufgabe, kennung](UIElement&, RoutedEventArgs& a) {
                                           if (const auto karte = schwach.lock()) Visual::HalteBisNachDemAusloesen(karte);
                                           if (const auto t = aufgabe.lock()) t->Geklickt(kennung, a);
                                         });
      karte.get_Teile().Knoepfe.emplace_back(knopf, kennung);
      if (istStandard) karte.get_Teile().Standardknopf = knopf;
      reihe->get_Children().Add(knopf.get());
    }
    if (reihe->get_Children().get_Count() > 0) fussstapel->get_Children().Add(reihe.get());
    if (const auto fuss = b.aufgabe->get_Fusszeile()) {
      auto zeile = std::make_shared<Grid>();
      Spalten(*zeile, {GridLength::Auto, GridLength::Star(1)});
      zeile->SetValue(FrameworkElement::MarginProperty, Thickness(0, 4, 0, 0));
      auto bild = std::make_shared<PathIcon>();
      bild->SetValue(PathIcon::DataProperty, Symbole::Info());
      bild->SetValue(FrameworkElement::WidthProperty, 16.0);
      bild->SetValue(FrameworkElement::HeightProperty, 16.0);
      bild->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
      bild->SetValue(FrameworkElement::MarginProperty, Thickness(0, 1, 8, 0));
      auto fusstext = Text(k, u"PART_Fusszeile");
      fusstext->SetValue(Control::FontSizeProperty, 12.0);
      fusstext->SetValue(Grid::ColumnProperty, 1);
      fusstext->set_Text(fuss->Text);
      k.Binde<Pinselwert>(fusstext.get(), Control::ForegroundProperty, [](Control& c) { return Pinsel(c, F().TextSekundaer); });
      zeile->get_Children().Add(bild.get());
      zeile->get_Children().Add(fusstext.get());
      fuss->Gitter = zeile;
      karte.get_Teile().Fusssymbol = bild;
      karte.get_Teile().Fusstext = fusstext;
      karte.get_Teile().Fussgitter = zeile;
      fussstapel->get_Children().Add(zeile.get());
    }
    Details(k, b, *fussstapel, 1);
  }
  auto fuss = k.Teil(u"PART_Fuss", std::make_shared<Border>());
  fuss->set_Child(fussstapel);
  fuss->SetValue(Grid::RowProperty, 2);
  fuss->SetValue(Visual::VisibilityProperty,
                 fussstapel->get_Children().get_Count() > 0 ? Visibility::Visible : Visibility::Collapsed);
  BindeFuss(k, *fuss);
  gitter->get_Children().Add(fuss.get());
  karte.TeileFertig();
  return rahmen;
}

const FluentAufgabe::Eintraege& FluentAufgabe::Tabelle() {
  static const Eintraege t = [] {
    Eintraege e;
    e.AufgabenkarteVorlage =
        ControlTemplate::Fuer<Aufgabenkarte>([](Aufgabenkarte&, VorlagenKontext& k) { return FluentAufgabe::Karte(k); });
    auto s = std::make_shared<Style>(&Aufgabenkarte::KlassenTyp());
    s->Setze(Control::TemplateProperty, e.AufgabenkarteVorlage);
    e.AufgabenkarteStil = s;
    return e;
  }();
  return t;
}

}  // namespace ostrel::ui
