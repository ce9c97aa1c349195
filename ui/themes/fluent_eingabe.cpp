// The input templates: text field, slider and thumb, progress bar, toggle switch and
// number box. Every value is a binding to a function of the templated control.
#include "ui/themes/fluent_eingabe.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/content_control.h"
#include "ui/controls/numeric_up_down.h"
#include "ui/controls/range_base.h"
#include "ui/controls/slider.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_element.h"
#include "ui/controls/thumb.h"
#include "ui/controls/toggle_switch.h"
#include "ui/controls/track.h"
#include "ui/core/animation/interpolationen.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_rand.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui {

namespace {

using fluent::Pinsel;
using fluent::Roh;
using Pinselwert = graphics::BrushPtr;

const FluentFarben& F() { return Fluent::Farben::Alle(); }
const ThemeFarben& T() { return ThemeFarben::Alle(); }
const ThemeMasse& M() { return ThemeMasse::Alle(); }

bool Aktiv(const Control& c) { return c.GetValue(UIElement::IsEnabledProperty); }
bool Fokussiert(const Control& c) { return c.GetValue(UIElement::IsFocusedPropertyKey->get_Property()); }
bool Darueber(const Control& c) { return c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property()); }
bool Fehlerhaft(const Control& c) { return c.GetValue(Validation::HasErrorProperty); }
bool Mehrzeilig(const Control& c) { return dynamic_cast<const TextBoxBase&>(c).get_IstMehrzeilig(); }

Pinselwert Vordergrund(const Control& c) { return TextElement::WirksamerVordergrund(&c); }

template <class T>
ControlTemplatePtr Vorlage(std::shared_ptr<FrameworkElement> (*baue)(VorlagenKontext&)) {
  return ControlTemplate::Fuer<T>([baue](T&, VorlagenKontext& k) { return baue(k); });
}

FluentEingabeTabelle Baue() {
  FluentEingabeTabelle t;
  const auto an = UIElement::IsEnabledProperty;
  const auto zeiger = UIElement::IsPointerOverPropertyKey->get_Property();
  const auto vorn = Control::ForegroundProperty;
  t.EingabeUebergang = std::make_shared<const Uebergang<Pinselwert>>(Zeitspanne(830'000), Interpolationen::Pinsel());
  t.FeldZustaende = {an, zeiger, UIElement::IsFocusedPropertyKey->get_Property(), Validation::HasErrorProperty,
                     Control::BackgroundProperty};
  t.ReglerZustaende = {an, vorn, Control::BackgroundProperty};
  t.GriffZustaende = {zeiger, Thumb::IsDraggingProperty, an, vorn};
  t.ZeilenZustaende = {TextBoxBase::AcceptsReturnProperty, TextBoxBase::TextWrappingProperty};
  t.SchalterZustaende = {an, zeiger, ToggleButton::IsCheckedProperty};
  t.FeldVorlage = Vorlage<TextBoxBase>(&FluentEingabe::Feld);
  t.ReglerVorlage = Vorlage<Slider>(&FluentEingabe::Regler);
  t.GriffVorlage = Vorlage<Thumb>(&FluentEingabe::Griff);
  t.BalkenVorlage = Vorlage<ProgressBar>(&FluentEingabe::Balken);
  t.KippschalterVorlage = Vorlage<ToggleSwitch>(&FluentEingabe::Kippschalter);
  t.ZahlenfeldVorlage = Vorlage<NumericUpDown>(&FluentEingabe::Zahlenfeld);
  auto feldStil = std::make_shared<Style>(&TextBoxBase::KlassenTyp());
  t.FeldStil = feldStil;
  feldStil->Setze(Control::TemplateProperty, t.FeldVorlage)
      .Setze(Control::BackgroundProperty, F().Flaeche)
      .Setze(Control::ForegroundProperty, F().TextPrimaer)
      .Setze(Control::PaddingProperty, M().FeldAbstand)
      .Setze(Control::CornerRadiusProperty, M().FeldRadius)
      .Setze(Control::BorderThicknessProperty, Thickness(1))
      .Setze(FrameworkElement::MinHeightProperty, M().FeldHoehe);
  auto reglerStil = std::make_shared<Style>(&Slider::KlassenTyp());
  t.ReglerStil = reglerStil;
  reglerStil->Setze(Control::TemplateProperty, t.ReglerVorlage)
      .Setze(Control::ForegroundProperty, F().Akzent)
      .Setze(Control::BackgroundProperty, F().RandStark);
  auto balkenStil = std::make_shared<Style>(&ProgressBar::KlassenTyp());
  t.BalkenStil = balkenStil;
  balkenStil->Setze(Control::TemplateProperty, t.BalkenVorlage)
      .Setze(Control::ForegroundProperty, F().Akzent)
      .Setze(Control::BackgroundProperty, F().RandStark)
      .Setze(FrameworkElement::MinHeightProperty, M().BalkenAnzeiger);
  auto kippschalterStil = std::make_shared<Style>(&ToggleSwitch::KlassenTyp());
  t.KippschalterStil = kippschalterStil;
  kippschalterStil->Setze(Control::TemplateProperty, t.KippschalterVorlage)
      .Setze(Control::ForegroundProperty, F().TextPrimaer)
      .Setze(FrameworkElement::MinHeightProperty, M().Schaltflaechenhoehe)
      .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  auto zahlenfeldStil = std::make_shared<Style>(&NumericUpDown::KlassenTyp());
  t.ZahlenfeldStil = zahlenfeldStil;
  zahlenfeldStil->Setze(Control::TemplateProperty, t.ZahlenfeldVorlage)
      .Setze(FrameworkElement::MinHeightProperty, M().FeldHoehe);
  return t;
}

}  // namespace

const FluentEingabeTabelle& FluentEingabe::Tabelle() {
  static const FluentEingabeTabelle tabelle = Baue();
  return tabelle;
}

void FluentEingabe::Trage(Theme& theme) {
  const FluentEingabeTabelle& t = Tabelle();
  theme.SetzeStil(&TextBoxBase::KlassenTyp(), t.FeldStil);
  theme.SetzeStil(&Slider::KlassenTyp(), t.ReglerStil);
  theme.SetzeStil(&ProgressBar::KlassenTyp(), t.BalkenStil);
  theme.SetzeStil(&ToggleSwitch::KlassenTyp(), t.KippschalterStil);
  theme.SetzeStil(&NumericUpDown::KlassenTyp(), t.ZahlenfeldStil);
}

Pinselwert FluentEingabe::FeldRand(const Control& c, const PinselSchluessel& ersatz) {
  if (Fehlerhaft(c)) return Pinsel(c, F().Kritisch);
  if (Fokussiert(c))
    if (auto p = Pinsel(c, T().FeldRandFokus)) return p;
  return Pinsel(c, ersatz);
}

double FluentEingabe::Punkt(const Control& griff) {
  const double d = Roh(griff, M().ReglerPunkt, 12);
  if (!(d > 0)) return 0;
  if (griff.GetValue(Thumb::IsDraggingProperty)) return std::max(0.0, d - 2);
  if (Darueber(griff)) return d + 2;
  return d;
}

CornerRadius FluentEingabe::LinienRadius(double dicke) noexcept { return CornerRadius(dicke > 1 ? dicke * 0.5 : 0); }

bool FluentEingabe::An(const Control& c) { return ToggleSwitch::An(c); }
Wert FluentEingabe::Beschriftung(const Control& c) { return ToggleSwitch::Beschriftung(c); }

Thickness FluentEingabe::KnopfRand(const Control& c) {
  const double w = Roh(c, M().KippBreite, 40), h = Roh(c, M().KippHoehe, 20), k = Roh(c, M().KippKnopf, 12);
  double e = (h - k) * 0.5;
  if (!(e > 0)) e = 0;
  if (!An(c)) return Thickness(e, 0, 0, 0);
  return Thickness(std::max(0.0, w - k - e), 0, 0, 0);
}

std::shared_ptr<FrameworkElement> FluentEingabe::Feld(VorlagenKontext& k) {
  const FluentEingabeTabelle& t = Tabelle();
  auto grund = std::make_shared<Border>();
  k.Binde<CornerRadius>(grund.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Pinselwert>(
      grund.get(), Border::BackgroundProperty,
      [](Control& c) {
        if (!Aktiv(c)) return Pinsel(c, F().FlaecheAus);
        if (Fokussiert(c)) return Pinsel(c, F().EingabeAktiv);
        if (Darueber(c)) return Pinsel(c, F().FlaecheUeber);
        return c.GetValue(Control::BackgroundProperty);
      },
      t.EingabeUebergang, t.FeldZustaende);

  auto rand = std::make_shared<FluentRand>();
  k.Binde<CornerRadius>(rand.get(), FluentRand::CornerRadiusProperty, Control::CornerRadiusProperty);
  k.Binde<Pinselwert>(
      rand.get(), FluentRand::RandProperty, [](Control& c) { return FeldRand(c, F().Rand); }, nullptr,
      t.FeldZustaende);
  k.Binde<Pinselwert>(
      rand.get(), FluentRand::UntenProperty,
      [](Control& c) { return FeldRand(c, Aktiv(c) ? F().RandStark : F().Rand); }, nullptr, t.FeldZustaende);

  auto platzhalter = k.Teil(u"PART_Platzhalter", std::make_shared<TextBlock>());
  platzhalter->SetValue(Visual::IsHitTestVisibleProperty, false);
  platzhalter->SetValue(TextBlock::TextWrappingProperty, TextWrapping::NoWrap);
  platzhalter->SetValue(TextBlock::TextTrimmingProperty, TextTrimming::CharacterEllipsis);
  k.Binde<std::u16string>(
      platzhalter.get(), TextBlock::TextProperty,
      [](Control& c) {
        const auto& p = c.GetValue(TextBoxBase::PlaceholderTextProperty);
        return p ? *p : std::u16string();
      },
      nullptr, {TextBoxBase::PlaceholderTextProperty});
  k.Binde<Thickness>(platzhalter.get(), FrameworkElement::MarginProperty, Control::PaddingProperty);
  k.Binde<VerticalAlignment>(
      platzhalter.get(), FrameworkElement::VerticalAlignmentProperty,
      [](Control& c) { return Mehrzeilig(c) ? VerticalAlignment::Top : VerticalAlignment::Center; }, nullptr,
      t.ZeilenZustaende);
  k.Binde<text::TextAusrichtung>(platzhalter.get(), TextBlock::TextAlignmentProperty, TextBoxBase::TextAlignmentProperty);
  k.Binde<Pinselwert>(platzhalter.get(), TextElement::ForegroundProperty,
                      [](Control& c) { return Pinsel(c, T().PlatzhalterText); });
  k.Binde<Visibility>(
      platzhalter.get(), Visual::VisibilityProperty,
      [](Control& c) {
        if (c.GetValue(TextBoxBase::PlatzhalterSichtbarProperty)) return Visibility::Visible;
        const auto& p = c.GetValue(TextBoxBase::PlaceholderTextProperty);
        return p && !p->empty() ? Visibility::Hidden : Visibility::Collapsed;
      },
      nullptr, {TextBoxBase::PlatzhalterSichtbarProperty, TextBoxBase::PlaceholderTextProperty});

  auto traeger = k.Teil(u"PART_ContentHost", std::make_shared<ScrollViewer>());
  k.Binde<Thickness>(traeger.get(), FrameworkElement::MarginProperty, Control::PaddingProperty);
  k.Binde<VerticalAlignment>(
      traeger.get(), FrameworkElement::VerticalAlignmentProperty,
      [](Control& c) { return Mehrzeilig(c) ? VerticalAlignment::Stretch : VerticalAlignment::Center; }, nullptr,
      t.ZeilenZustaende);

  auto linie = k.Teil(u"PART_Fokuslinie", std::make_shared<Border>());
  linie->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Bottom);
  k.Binde<double>(linie.get(), FrameworkElement::HeightProperty,
                  [](Control& c) { return Roh(c, M().FokuslinieDicke, 2); });
  k.Binde<CornerRadius>(
      linie.get(), Border::CornerRadiusProperty,
      [](Control& c) {
        const CornerRadius r = c.GetValue(Control::CornerRadiusProperty);
        return CornerRadius(0, 0, r.BottomRight, r.BottomLeft);
      },
      nullptr, {Control::CornerRadiusProperty});
  k.Binde<Pinselwert>(
      linie.get(), Border::BackgroundProperty,
      [](Control& c) { return Pinsel(c, Fehlerhaft(c) ? F().Kritisch : F().Akzent); }, nullptr, t.FeldZustaende);
  k.Binde<Visibility>(
      linie.get(), Visual::VisibilityProperty,
      [](Control& c) {
        if (!Fokussiert(c) && !Fehlerhaft(c)) return Visibility::Hidden;
        double d = 0;
        if (fluent::Suche(c, M().FokuslinieDicke, d) && !(d > 0)) return Visibility::Hidden;
        return Visibility::Visible;
      },
      nullptr, t.FeldZustaende);

  auto wurzel = std::make_shared<Grid>();
  for (FrameworkElement* e : {static_cast<FrameworkElement*>(grund.get()), static_cast<FrameworkElement*>(rand.get()),
                              static_cast<FrameworkElement*>(platzhalter.get()),
                              static_cast<FrameworkElement*>(traeger.get()), static_cast<FrameworkElement*>(linie.get())})
    wurzel->get_Children().Add(e);
  return wurzel;
}

std::shared_ptr<FrameworkElement> FluentEingabe::Regler(VorlagenKontext& k) {
  const FluentEingabeTabelle& t = Tabelle();
  auto bahn = Slider::Bahn(&k);
  const auto& griff = bahn->get_Thumb();
  griff->SetValue(Control::TemplateProperty, t.GriffVorlage);
  const auto groesse = [](Control& c) { return Roh(c, M().GriffGroesse, 20); };
  k.Binde<double>(griff.get(), FrameworkElement::WidthProperty, groesse);
  k.Binde<double>(griff.get(), FrameworkElement::HeightProperty, groesse);
  k.Binde<Pinselwert>(
      bahn->get_DecreaseButton().get(), Control::BackgroundProperty,
      [](Control& c) { return Aktiv(c) ? Vordergrund(c) : Pinsel(c, F().AkzentAus); }, nullptr, t.ReglerZustaende);
  k.Binde<Pinselwert>(
      bahn->get_IncreaseButton().get(), Control::BackgroundProperty,
      [](Control& c) { return Aktiv(c) ? c.GetValue(Control::BackgroundProperty) : Pinsel(c, F().RandStarkAus); },
      nullptr, t.ReglerZustaende);

  const auto fuellung = [](Control& c) { return Pinsel(c, F().TextSekundaer); };
  auto oben = Slider::Teilstriche(&k, TickPlacement::TopLeft, fuellung);
  auto unten = Slider::Teilstriche(&k, TickPlacement::BottomRight, fuellung);
  for (const auto& s : {oben, unten}) s->SetValue(TickBar::ReservedSpaceProperty, 20.0);
  const auto senkrecht = [](Control& c) { return c.GetValue(Slider::OrientationProperty) == Orientation::Vertical; };
  k.Binde<Dock>(
      oben.get(), DockPanel::DockProperty, [=](Control& c) { return senkrecht(c) ? Dock::Left : Dock::Top; }, nullptr,
      {Slider::OrientationProperty});
  k.Binde<Dock>(
      unten.get(), DockPanel::DockProperty, [=](Control& c) { return senkrecht(c) ? Dock::Right : Dock::Bottom; },
      nullptr, {Slider::OrientationProperty});

  auto wurzel = std::make_shared<DockPanel>();
  wurzel->get_Children().Add(oben.get());
  wurzel->get_Children().Add(unten.get());
  wurzel->get_Children().Add(bahn.get());
  return wurzel;
}

std::shared_ptr<FrameworkElement> FluentEingabe::Griff(VorlagenKontext& k) {
  const FluentEingabeTabelle& t = Tabelle();
  auto knauf = std::make_shared<Border>();
  knauf->SetValue(Border::BorderThicknessProperty, Thickness(1));
  k.Binde<CornerRadius>(knauf.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return CornerRadius(Roh(c, M().GriffGroesse, 20) / 2); });
  k.Binde<Pinselwert>(knauf.get(), Border::BackgroundProperty, [](Control& c) { return Pinsel(c, F().KnopfFlaeche); });
  k.Binde<Pinselwert>(knauf.get(), Border::BorderBrushProperty, [](Control& c) {
    if (auto p = Pinsel(c, T().GriffRand)) return p;
    return Pinsel(c, F().Rand);
  });
  auto punkt = std::make_shared<Border>();
  punkt->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
  punkt->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  const auto d = [](Control& c) { return Punkt(c); };
  k.Binde<double>(punkt.get(), FrameworkElement::WidthProperty, d, nullptr, t.GriffZustaende);
  k.Binde<double>(punkt.get(), FrameworkElement::HeightProperty, d, nullptr, t.GriffZustaende);
  k.Binde<CornerRadius>(
      punkt.get(), Border::CornerRadiusProperty, [](Control& c) { return CornerRadius(Punkt(c) * 0.5); }, nullptr,
      t.GriffZustaende);
  k.Binde<Pinselwert>(
      punkt.get(), Border::BackgroundProperty,
      [](Control& c) { return Aktiv(c) ? Vordergrund(c) : Pinsel(c, F().AkzentAus); }, nullptr, t.GriffZustaende);
  auto wurzel = std::make_shared<Grid>();
  wurzel->get_Children().Add(knauf.get());
  wurzel->get_Children().Add(punkt.get());
  return wurzel;
}

std::shared_ptr<FrameworkElement> FluentEingabe::Balken(VorlagenKontext& k) {
  auto linie = std::make_shared<Border>();
  linie->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  k.Binde<double>(linie.get(), FrameworkElement::HeightProperty, [](Control& c) { return Roh(c, M().BalkenLinie, 1); });
  k.Binde<CornerRadius>(linie.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return LinienRadius(Roh(c, M().BalkenLinie, 1)); });
  k.Binde<Pinselwert>(linie.get(), Border::BackgroundProperty, Control::BackgroundProperty);

  auto anzeiger = k.Teil(u"PART_Indicator", std::make_shared<Border>());
  anzeiger->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  anzeiger->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  k.Binde<double>(anzeiger.get(), FrameworkElement::HeightProperty,
                  [](Control& c) { return Roh(c, M().BalkenAnzeiger, 3); });
  k.Binde<CornerRadius>(anzeiger.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return CornerRadius(Roh(c, M().BalkenAnzeiger, 3) / 2); });
  k.Binde<Pinselwert>(
      anzeiger.get(), Border::BackgroundProperty,
      [](Control& c) { return Aktiv(c) ? Vordergrund(c) : Pinsel(c, F().AkzentAus); }, nullptr,
      {UIElement::IsEnabledProperty, Control::ForegroundProperty});

  auto spur = k.Teil(u"PART_Track", std::make_shared<Grid>());
  k.Binde<double>(spur.get(), FrameworkElement::MinHeightProperty,
                  [](Control& c) { return Roh(c, M().BalkenAnzeiger, 3); });
  spur->get_Children().Add(linie.get());
  spur->get_Children().Add(anzeiger.get());
  return spur;
}

std::shared_ptr<FrameworkElement> FluentEingabe::Kippschalter(VorlagenKontext& k) {
  const FluentEingabeTabelle& t = Tabelle();
  auto pille = k.Teil(u"PART_Pille", std::make_shared<Border>());
  pille->SetValue(Border::BorderThicknessProperty, Thickness(1));
  pille->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  k.Binde<double>(pille.get(), FrameworkElement::WidthProperty, [](Control& c) { return Roh(c, M().KippBreite, 40); });
  k.Binde<double>(pille.get(), FrameworkElement::HeightProperty, [](Control& c) { return Roh(c, M().KippHoehe, 20); });
  k.Binde<CornerRadius>(pille.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return CornerRadius(Roh(c, M().KippHoehe, 20) / 2); });
  k.Binde<Pinselwert>(
      pille.get(), Border::BackgroundProperty,
      [](Control& c) {
        if (An(c)) return Pinsel(c, !Aktiv(c) ? F().AkzentAus : Darueber(c) ? F().AkzentUeber : F().Akzent);
        return Pinsel(c, !Aktiv(c) ? F().FlaecheAus : Darueber(c) ? F().AltUeber : F().AltFlaeche);
      },
      t.EingabeUebergang, t.SchalterZustaende);
  k.Binde<Pinselwert>(
      pille.get(), Border::BorderBrushProperty,
      [](Control& c) { return An(c) ? nullptr : Pinsel(c, Aktiv(c) ? F().RandStark : F().RandStarkAus); }, nullptr,
      t.SchalterZustaende);

  auto knopf = k.Teil(u"PART_Knopf", std::make_shared<Border>());
  knopf->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  knopf->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  const auto durchmesser = [](Control& c) { return Roh(c, M().KippKnopf, 12); };
  k.Binde<double>(knopf.get(), FrameworkElement::WidthProperty, durchmesser);
  k.Binde<double>(knopf.get(), FrameworkElement::HeightProperty, durchmesser);
  k.Binde<CornerRadius>(knopf.get(), Border::CornerRadiusProperty,
                        [](Control& c) { return CornerRadius(Roh(c, M().KippKnopf, 12) / 2); });
  // Its own slide for this instance, as each switch's knob moves on its own.
  auto gleiten = std::make_shared<const Uebergang<Thickness>>(Zeitspanne(ToggleSwitch::KnopfdauerTicks),
                                                              Interpolationen::Dicke(), Beschleunigungen::Auslaufend());
  k.Binde<Thickness>(
      knopf.get(), FrameworkElement::MarginProperty, [](Control& c) { return KnopfRand(c); }, std::move(gleiten),
      {ToggleButton::IsCheckedProperty});
  k.Binde<Pinselwert>(
      knopf.get(), Border::BackgroundProperty,
      [](Control& c) {
        if (An(c)) return Pinsel(c, Aktiv(c) ? F().TextAufAkzent : F().TextAufAkzentAus);
        return Pinsel(c, Aktiv(c) ? F().TextSekundaer : F().TextAus);
      },
      nullptr, t.SchalterZustaende);

  auto gitter = std::make_shared<Grid>();
  gitter->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  gitter->get_Children().Add(pille.get());
  gitter->get_Children().Add(knopf.get());

  auto text = k.Teil(u"PART_Inhalt", std::make_shared<ContentPresenter>());
  text->SetValue(FrameworkElement::MarginProperty, Thickness(12, 0, 0, 0));
  text->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  k.Binde<Wert>(
      text.get(), ContentPresenter::ContentProperty, [](Control& c) { return Beschriftung(c); }, nullptr,
      {ToggleButton::IsCheckedProperty, ToggleSwitch::OnContentProperty, ToggleSwitch::OffContentProperty,
       ContentControl::ContentProperty});
  k.Binde<Pinselwert>(
      text.get(), TextElement::ForegroundProperty,
      [](Control& c) { return Pinsel(c, Aktiv(c) ? F().TextPrimaer : F().TextAus); }, nullptr,
      {UIElement::IsEnabledProperty});

  auto wurzel = std::make_shared<StackPanel>();
  wurzel->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
  wurzel->get_Children().Add(gitter.get());
  wurzel->get_Children().Add(text.get());
  return wurzel;
}

std::shared_ptr<RepeatButton> FluentEingabe::Pfeilknopf(VorlagenKontext& k, GlyphenForm form) {
  auto glyphe = std::make_shared<FluentGlyphe>();
  glyphe->SetValue(FrameworkElement::WidthProperty, 24.0);
  glyphe->SetValue(FrameworkElement::HeightProperty, 24.0);
  glyphe->SetValue(FluentGlyphe::FormProperty, form);
  k.Binde<Pinselwert>(
      glyphe.get(), FluentGlyphe::FuellungProperty,
      [](Control& c) { return Pinsel(c, Aktiv(c) ? F().TextSekundaer : F().TextAus); }, nullptr,
      {UIElement::IsEnabledProperty});
  auto knopf = std::make_shared<RepeatButton>();
  knopf->set_Content(Wert(std::move(glyphe)));
  // The glyph is bound by this template, so it must hang below the root before the build
  // ends: the button shows its content now rather than at the first layout.
  knopf->ApplyTemplate();
  knopf->Measure(0, 0);
  knopf->SetValue(UIElement::FocusableProperty, false);
  knopf->SetValue(FrameworkElement::MarginProperty, Thickness(4, 0, 0, 0));
  knopf->SetValue(Control::PaddingProperty, Thickness(0));
  k.Binde<double>(knopf.get(), FrameworkElement::WidthProperty, [](Control& c) {
    double h = 0;
    return fluent::Suche(c, M().FeldHoehe, h) ? std::min(h, 32.0) : 32.0;
  });
  return knopf;
}

std::shared_ptr<FrameworkElement> FluentEingabe::Zahlenfeld(VorlagenKontext& k) {
  auto text = k.Teil(u"PART_Text", std::make_shared<TextBox>());
  text->SetValue(FrameworkElement::MinWidthProperty, 32.0);
  auto hoch = k.Teil(u"PART_Hoch", Pfeilknopf(k, GlyphenForm::PfeilOben));
  auto runter = k.Teil(u"PART_Runter", Pfeilknopf(k, GlyphenForm::PfeilUnten));
  DockPanel::SetDock(hoch.get(), Dock::Right);
  DockPanel::SetDock(runter.get(), Dock::Right);
  auto wurzel = std::make_shared<DockPanel>();
  wurzel->get_Children().Add(runter.get());
  wurzel->get_Children().Add(hoch.get());
  wurzel->get_Children().Add(text.get());
  return wurzel;
}

}  // namespace ostrel::ui
