/*
 * Builds the element trees for the message card, the notification card and the snackbar, and the
 * styles that carry them. Tabelle makes the templates and styles once; the two Trage methods hand
 * those same objects to a theme under their control types. When a template is applied, its lambda
 * passes the context to the matching builder, which creates the elements, registers the named
 * parts and binds colours, radii and flags to functions of the control. Title and message of the
 * message card are copied in during the build, whereas the notification card and the snackbar bind
 * their texts.
 */
#include "ui/themes/fluent_karten.h"

#include <algorithm>

#include "ui/controls/benachrichtigung.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/card.h"
#include "ui/controls/dialogkarte.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/progress_ring.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/text_block.h"
#include "ui/core/automation_daten.h"
#include "ui/input/standardtexte.h"
#include "ui/layout/grid.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent_aufgabe.h"
#include "ui/themes/fluent_dialog_intern.h"
#include "ui/themes/fluent_listen_intern.h"

namespace ostrel::ui {

namespace {

using namespace fluent;

// Each style takes the template pointer at the moment Setze runs, so a template has to be assigned
// to t before the style that uses it. In the reverse order the style would carry an empty pointer.
FluentKartenTabelle Baue() {
  FluentKartenTabelle t;
  t.MeldungskarteVorlage = ControlTemplate::Fuer<Meldungskarte>(
      [](Meldungskarte&, VorlagenKontext& k) { return FluentKarten::Meldung(k); });
  {
    auto s = std::make_shared<Style>(&Meldungskarte::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.MeldungskarteVorlage);
    t.MeldungskarteStil = s;
  }
  t.NotificationCardVorlage = ControlTemplate::Fuer<NotificationCard>(
      [](NotificationCard&, VorlagenKontext& k) { return FluentKarten::Benachrichtigung(k); });
  t.SnackbarVorlage =
      ControlTemplate::Fuer<Snackbar>([](Snackbar&, VorlagenKontext& k) { return FluentKarten::Hinweisleiste(k); });
  {
    auto s = std::make_shared<Style>(&NotificationCard::KlassenTyp());
    s->Setze(Control::TemplateProperty, t.NotificationCardVorlage).Setze(FrameworkElement::MinWidthProperty, 240.0);
    t.NotificationCardStil = s;
  }
  {
    auto s = std::make_shared<Style>(&Snackbar::KlassenTyp());
    // Between these limits the snackbar follows its text. At 568 the padding of 16 on each side
    // leaves 536 for message and action, and a longer message wraps instead of widening the bar.
    s->Setze(Control::TemplateProperty, t.SnackbarVorlage)
        .Setze(FrameworkElement::MinWidthProperty, 288.0)
        .Setze(FrameworkElement::MaxWidthProperty, 568.0);
    t.SnackbarStil = s;
  }
  {
    auto s = std::make_shared<Style>(&Card::KlassenTyp());
    s->Setze(Control::CornerRadiusProperty, M().KarteRadius);
    t.CardStil = s;
  }
  {
    auto s = std::make_shared<Style>(&ProgressRing::KlassenTyp());
    s->Setze(FrameworkElement::WidthProperty, 32.0)
        .Setze(FrameworkElement::HeightProperty, 32.0)
        .Setze(Control::ForegroundProperty, F().Akzent);
    t.ProgressRingStil = s;
  }
  return t;
}

}  // namespace

const FluentKartenTabelle& FluentKarten::Tabelle() {
  // A static local is initialised on the first call and once only, even when several threads
  // arrive together. Baue must not reach Tabelle itself: entering the initialisation again on the
  // same thread is undefined behaviour.
  static const FluentKartenTabelle tabelle = Baue();
  return tabelle;
}

void FluentKarten::TrageDialogStile(Theme& theme) {
  theme.SetzeStil(&Meldungskarte::KlassenTyp(), Tabelle().MeldungskarteStil);
  theme.SetzeStil(&Aufgabenkarte::KlassenTyp(), FluentAufgabe::Tabelle().AufgabenkarteStil);
}

void FluentKarten::TrageBenachrichtigungsStile(Theme& theme) {
  const FluentKartenTabelle& t = Tabelle();
  theme.SetzeStil(&NotificationCard::KlassenTyp(), t.NotificationCardStil);
  theme.SetzeStil(&Snackbar::KlassenTyp(), t.SnackbarStil);
  theme.SetzeStil(&Card::KlassenTyp(), t.CardStil);
  theme.SetzeStil(&ProgressRing::KlassenTyp(), t.ProgressRingStil);
}

std::shared_ptr<PathIcon> FluentKarten::Bild(VorlagenKontext& k, const FluentVorlagen::Symbolbild& symbol) {
  auto bild = k.Teil(u"PART_Symbol", std::make_shared<PathIcon>());
  bild->SetValue(PathIcon::DataProperty, symbol.Geometrie);
  bild->SetValue(FrameworkElement::WidthProperty, 32.0);
  bild->SetValue(FrameworkElement::HeightProperty, 32.0);
  bild->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
  auto& daten = AutomationDaten::Von(bild.get());
  daten.set_Rolle(AutomationRolle::Bild);
  daten.set_Name(Standardtexte::Text(symbol.Name));
  // The binding copies the key pointer and not the reference to symbol, so the Symbolbild need not
  // outlive this call; the key it points to must, for as long as the binding can run. A null key
  // yields a null brush.
  const PinselSchluessel* schluessel = symbol.Schluessel;
  k.Binde<Pinselwert>(bild.get(), Control::ForegroundProperty,
                      [schluessel](Control& c) { return schluessel ? Pinsel(c, *schluessel) : nullptr; });
  return bild;
}

// Works from the inside out: the texts, the symbol beside them, the row of buttons beneath, then
// the frame around both. The reference cast throws std::bad_cast if the context belongs to another
// control type. What is read from karte directly (title, text, results, the text button flag) is
// fixed at build time; what goes through Binde stays a function of the control.
std::shared_ptr<FrameworkElement> FluentKarten::Meldung(VorlagenKontext& k) {
  auto& karte = dynamic_cast<Meldungskarte&>(k.get_Control());
  const auto text = [](const std::u16string& inhalt) {
    auto t = std::make_shared<SelectableTextBlock>();
    t->SetValue(UIElement::IsTabStopProperty, false);
    t->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
    t->set_Text(inhalt);
    return t;
  };
  const auto ausrichtung = [](Control& c) {
    return fluent::Flagge(c, M().DialogTextMittig, false) ? text::TextAusrichtung::Mitte : text::TextAusrichtung::Anfang;
  };

  auto rahmen = NeueKarte(k);

  auto titel = k.Teil(u"PART_Titel", text(karte.get_Titel()));
  titel->SetValue(Control::FontWeightProperty, 600);
  titel->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 0, 8));
  // The title part is created in every case and merely collapsed when the flag is off, which is
  // also the default. A collapsed title takes no space, so its lower margin of 8 goes with it.
  k.Binde<Visibility>(titel.get(), Visual::VisibilityProperty, [](Control& c) {
    return fluent::Flagge(c, M().DialogTitelImInhalt, false) ? Visibility::Visible : Visibility::Collapsed;
  });
  k.Binde<text::TextAusrichtung>(titel.get(), TextBlock::TextAlignmentProperty, ausrichtung);
  auto meldung = k.Teil(u"PART_Text", text(karte.get_Text()));
  k.Binde<text::TextAusrichtung>(meldung.get(), TextBlock::TextAlignmentProperty, ausrichtung);
  auto bildlauf = std::make_shared<ScrollViewer>();
  // Wrapping depends on this: with horizontal scrolling disabled the text is measured against the
  // visible width, whereas a scrollable width would let a paragraph run on as a single line.
  bildlauf->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Disabled);
  bildlauf->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Auto);
  bildlauf->set_Content(meldung.get());
  auto texte = std::make_shared<Grid>();
  // The title row takes its own height and the star row gets the rest, which bounds the scroll
  // viewer. In an Auto row it would be offered unlimited height and would not scroll. The title
  // stays in place while the message moves.
  Reihen(*texte, {GridLength::Auto, GridLength::Star(1)});
  texte->get_Children().Add(titel.get());
  bildlauf->SetValue(Grid::RowProperty, 1);
  texte->get_Children().Add(bildlauf.get());

  auto inhalt = std::make_shared<Meldungsinhalt>();
  if (const auto symbol = FluentVorlagen::Symbol(karte)) inhalt->get_Children().Add(Bild(k, *symbol).get());
  inhalt->get_Children().Add(texte.get());
  auto inhaltsteil = k.Teil(u"PART_Inhalt", std::make_shared<Border>());
  inhaltsteil->set_Child(inhalt);
  k.Binde<Thickness>(inhaltsteil.get(), Border::PaddingProperty, &DialogAbstand);

  auto reihe = std::make_shared<Knopfreihe>();
  const bool textknoepfe = fluent::Flagge(karte, M().DialogTextknoepfe, false);
  // Forgets the button of an earlier build before the loop sets a new one. If no visible result
  // equals get_Standard(), the card ends up with no default button rather than a stale one.
  karte.set_Standardknopf(nullptr);
  for (const MessageBoxResult r : karte.SichtbareFolge()) {
    auto knopf = std::make_shared<Button>();
    knopf->set_Content(Wert(Meldungskarte::Beschriftung(r)));
    knopf->SetValue(Button::IsDefaultProperty, r == karte.get_Standard());
    // The test against None keeps a card without a cancel result from marking a button. With
    // results A, B and C, Standard A and Abbruch C, button A becomes the default, C the cancel
    // button and B neither; one result in both roles gets both flags.
    knopf->SetValue(Button::IsCancelProperty, karte.get_Abbruch() != MessageBoxResult::None && r == karte.get_Abbruch());
    knopf->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch);
    // The text button template goes to each button, the default one included. ButtonStil is
    // therefore used only when the flag is off, and then only for the default button.
    if (textknoepfe)
      knopf->SetValue(Control::TemplateProperty, FluentVorlagen::Tabelle().MeldungsknopfVorlage);
    else if (r == karte.get_Standard())
      knopf->SetValue(FrameworkElement::StyleProperty, FluentVorlagen::Tabelle().ButtonStil);
    karte.VerbindeKnopf(*knopf, r);
    if (r == karte.get_Standard()) karte.set_Standardknopf(knopf.get());
    reihe->get_Children().Add(knopf.get());
  }
  auto fuss = k.Teil(u"PART_Fuss", std::make_shared<Border>());
  fuss->set_Child(reihe);
  fuss->SetValue(Grid::RowProperty, 1);
  BindeFuss(k, *fuss);

  auto gitter = std::make_shared<Grid>();
  Reihen(*gitter, {GridLength::Star(1), GridLength::Auto});
  gitter->get_Children().Add(inhaltsteil.get());
  gitter->get_Children().Add(fuss.get());
  rahmen->set_Child(gitter);
  return rahmen;
}

std::shared_ptr<FrameworkElement> FluentKarten::Benachrichtigung(VorlagenKontext& k) {
  const auto* art = NotificationCard::NotificationTypeProperty;
  auto balken = std::make_shared<Border>();
  balken->SetValue(FrameworkElement::WidthProperty, 4.0);
  balken->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 12, 0));
  balken->SetValue(Border::CornerRadiusProperty, CornerRadius(2));
  k.Binde<Pinselwert>(
      balken.get(), Border::BackgroundProperty,
      [art](Control& c) { return FluentVorlagen::Kennfarbe(c, static_cast<int>(c.GetValue(art))); }, nullptr, {art});

  auto titel = std::make_shared<TextBlock>();
  titel->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
  titel->SetValue(Control::FontWeightProperty, 600);
  k.Binde<std::u16string>(titel.get(), TextBlock::TextProperty, NotificationCard::TitleProperty);
  auto meldung = std::make_shared<TextBlock>();
  meldung->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
  meldung->SetValue(FrameworkElement::MarginProperty, Thickness(0, 2, 0, 0));
  k.Binde<std::u16string>(meldung.get(), TextBlock::TextProperty, NotificationCard::MessageProperty);
  k.Binde<Pinselwert>(meldung.get(), Control::ForegroundProperty, [](Control& c) { return Pinsel(c, F().TextSekundaer); });
  // An empty message is collapsed and not just blank, so neither a line nor the margin of 2 stays
  // below the title.
  k.Binde<Visibility>(
      meldung.get(), Visual::VisibilityProperty,
      [](Control& c) {
        return c.GetValue(NotificationCard::MessageProperty).empty() ? Visibility::Collapsed : Visibility::Visible;
      },
      nullptr, {NotificationCard::MessageProperty});
  auto knoepfe = k.Teil(u"PART_Knoepfe", std::make_shared<StackPanel>());
  knoepfe->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
  knoepfe->SetValue(StackPanel::SpacingProperty, 8.0);
  knoepfe->SetValue(FrameworkElement::MarginProperty, Thickness(0, 8, 0, 0));
  // The button row starts empty and collapsed, which keeps its top margin of 8 out of the layout.
  // Whoever adds buttons to PART_Knoepfe has to make it visible as well.
  knoepfe->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  auto stapel = std::make_shared<StackPanel>();
  stapel->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  stapel->get_Children().Add(titel.get());
  stapel->get_Children().Add(meldung.get());
  stapel->get_Children().Add(knoepfe.get());
  stapel->SetValue(Grid::ColumnProperty, 1);

  auto kreuz = std::make_shared<PathIcon>();
  kreuz->SetValue(PathIcon::DataProperty, Symbole::Schliessen());
  kreuz->SetValue(FrameworkElement::WidthProperty, 12.0);
  kreuz->SetValue(FrameworkElement::HeightProperty, 12.0);
  auto schliessen = k.Teil(u"PART_Schliessen", std::make_shared<Button>());
  schliessen->set_Content(Wert(std::static_pointer_cast<UIElement>(kreuz)));
  schliessen->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Top);
  // The negative margins move the button into the padding of 12: 4 upwards and 6 to the right,
  // leaving 8 above it and 6 beside it. The 8 on the left separates it from the text.
  schliessen->SetValue(FrameworkElement::MarginProperty, Thickness(8, -4, -6, 0));
  schliessen->SetValue(FrameworkElement::StyleProperty, FluentVorlagen::get_LeistenknopfStil());
  schliessen->SetValue(Grid::ColumnProperty, 2);
  // The button shows only a drawn cross, so assistive technology needs this name to announce it.
  AutomationDaten::Von(schliessen.get()).set_Name(u"Schliessen");

  auto gitter = std::make_shared<Grid>();
  Spalten(*gitter, {GridLength::Auto, GridLength::Star(1), GridLength::Auto});
  gitter->get_Children().Add(balken.get());
  gitter->get_Children().Add(stapel.get());
  gitter->get_Children().Add(schliessen.get());
  auto rand = std::make_shared<Border>();
  rand->SetValue(Border::PaddingProperty, Thickness(12));
  rand->set_Child(gitter);
  k.Binde<Pinselwert>(rand.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, T().KlappknopfKlappeFlaeche); });
  k.Binde<Pinselwert>(rand.get(), Border::BorderBrushProperty, [](Control& c) { return Pinsel(c, T().KlappknopfKlappeRand); });
  k.Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return Ecken(c, M().BenachrichtigungRadius, 8); });
  k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, [](Control& c) {
    return fluent::Flagge(c, M().KlappknopfKlappeSchatten, false) ? Thickness(1, 1, 1, 2) : Thickness(1);
  });
  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(rand.get());
  auto fokus = FluentVorlagen::Fokusrahmen(k);
  wurzel->get_Children().Add(fokus.get());
  return wurzel;
}

std::shared_ptr<FrameworkElement> FluentKarten::Hinweisleiste(VorlagenKontext& k) {
  // Foreground and background are exchanged on the snackbar: the texts take the window background
  // brush, and the surface takes the primary text brush further down. The bar thus stands out from
  // the page in a light and in a dark theme without colour keys of its own.
  const auto hell = [](Control& c) { return Pinsel(c, F().FensterHintergrund); };
  auto meldung = std::make_shared<TextBlock>();
  meldung->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
  meldung->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  meldung->SetValue(FrameworkElement::MarginProperty, Thickness(0, 6, 0, 6));
  k.Binde<std::u16string>(meldung.get(), TextBlock::TextProperty, Snackbar::MessageProperty);
  auto aktion = k.Teil(u"PART_Aktion", std::make_shared<Button>());
  aktion->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  aktion->SetValue(FrameworkElement::MarginProperty, Thickness(12, 0, -8, 0));
  aktion->SetValue(FrameworkElement::StyleProperty, FluentVorlagen::get_LeistenknopfStil());
  aktion->SetValue(Control::FontWeightProperty, 600);
  aktion->SetValue(Grid::ColumnProperty, 1);
  k.Binde<Pinselwert>(aktion.get(), Control::ForegroundProperty, hell);
  // The action says what it does by the snackbar's action text; without one there is no
  // action to offer, and an empty button would still take the keyboard focus.
  k.Binde<Wert>(
      aktion.get(), ContentControl::ContentProperty,
      [](Control& c) {
        std::u16string text = c.GetValue(Snackbar::ActionTextProperty);
        return text.empty() ? Wert() : Wert(std::move(text));
      },
      nullptr, {Snackbar::ActionTextProperty});
  // A collapsed action leaves its Auto column at width 0, and the message gets the whole inner
  // width.
  k.Binde<Visibility>(
      aktion.get(), Visual::VisibilityProperty,
      [](Control& c) { return c.GetValue(Snackbar::ActionTextProperty).empty() ? Visibility::Collapsed : Visibility::Visible; },
      nullptr, {Snackbar::ActionTextProperty});
  auto gitter = std::make_shared<Grid>();
  Spalten(*gitter, {GridLength::Star(1), GridLength::Auto});
  gitter->get_Children().Add(meldung.get());
  gitter->get_Children().Add(aktion.get());
  k.Binde<Pinselwert>(gitter.get(), Control::ForegroundProperty, hell);
  auto rand = std::make_shared<Border>();
  rand->SetValue(Border::PaddingProperty, Thickness(16, 6, 16, 6));
  rand->set_Child(gitter);
  k.Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return Ecken(c, M().SnackbarRadius, 4); });
  k.Binde<Pinselwert>(rand.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, F().TextPrimaer); });
  return rand;
}

}  // namespace ostrel::ui
