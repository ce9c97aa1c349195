/*
 * Provides a content control with a header and builds two controls on it, one that folds its
 * content away and one that frames it. Both templates take their header from Kopfdarsteller, whose
 * bindings follow the header properties. In the Expander, pointer and keyboard only flip
 * IsExpanded; the property's change callback then updates the accessibility state and raises the
 * event, while template bindings on the same property show or hide the content and turn the arrow.
 * Setting the property from code therefore has the same effect as a click.
 */
#include "ui/controls/headered_content_control.h"

#include "base/fehler.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/fluent_naht.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

// ----- HeaderedContentControl ------------------------------------------------------

OstrelProperty<Wert>* const HeaderedContentControl::HeaderProperty =
    OstrelProperty<>::Register<HeaderedContentControl, Wert>(
        u"Header", {.Geaendert = [](OstrelObject& o, const Wert&, const Wert& neu) {
          KopfGewechselt(static_cast<HeaderedContentControl&>(o), neu);
        }});
OstrelProperty<DataTemplatePtr>* const HeaderedContentControl::HeaderTemplateProperty =
    OstrelProperty<>::Register<HeaderedContentControl, DataTemplatePtr>(u"HeaderTemplate");
OstrelProperty<std::optional<std::u16string>>* const HeaderedContentControl::HeaderStringFormatProperty =
    OstrelProperty<>::Register<HeaderedContentControl, std::optional<std::u16string>>(u"HeaderStringFormat");
const OstrelPropertyKey<bool>* const HeaderedContentControl::HasHeaderPropertyKey =
    OstrelProperty<>::RegisterReadOnly<HeaderedContentControl, bool>(u"HasHeader");
// Reads the key defined just above, so it must stay below it: definitions in one file are
// initialised in order.
const OstrelProperty<bool>* const HeaderedContentControl::HasHeaderProperty = HasHeaderPropertyKey->get_Property();

std::shared_ptr<ContentPresenter> HeaderedContentControl::Kopfdarsteller(VorlagenKontext* k) {
  // The presenter is registered as a named part and bound to the templated control, so later
  // changes of header, template or format reach it without rebuilding the template.
  if (!k) throw NullArgumentFehler("k");
  auto p = k->Teil(u"PART_Kopf", std::make_shared<ContentPresenter>());
  k->Binde<Wert>(p.get(), ContentPresenter::ContentProperty, HeaderProperty);
  k->Binde<DataTemplatePtr>(p.get(), ContentPresenter::ContentTemplateProperty, HeaderTemplateProperty);
  k->Binde<std::optional<std::u16string>>(p.get(), ContentPresenter::ContentStringFormatProperty,
                                          HeaderStringFormatProperty);
  return p;
}

void HeaderedContentControl::KopfGewechselt(HeaderedContentControl& c, const Wert& neu) {
  // Set before the name is looked at, so HasHeader is right even when the method returns early
  // below.
  c.SetValue(HasHeaderPropertyKey, neu.get_IstDa());
  // The header text serves as the accessible name as long as nobody else sets one. Header "A"
  // gives the name "A"; if the application then sets "B", a later header "C" leaves "B" alone. A
  // name that was emptied is filled from the header again.
  auto& daten = AutomationDaten::Von(&c);
  // Somebody else named the element: leave it.
  if (!daten.get_Name().empty() && daten.get_Name() != c.letzterKopf_) return;
  const auto* text = neu.Als<std::u16string>();
  // A header that is not text, such as an element, gives an empty name. Remembering the value is
  // what lets the next change recognise the name as its own.
  c.letzterKopf_ = text ? *text : std::u16string();
  daten.set_Name(c.letzterKopf_);
}

// ----- Expander --------------------------------------------------------------------

std::string_view NameVon(ExpandDirection r) noexcept {
  switch (r) {
    case ExpandDirection::Down: return "Down";
    case ExpandDirection::Up: return "Up";
    case ExpandDirection::Left: return "Left";
    case ExpandDirection::Right: return "Right";
  }
  return "?";
}

RoutedEvent<RoutedEventArgs>* const Expander::ExpandedEvent =
    EventManager::Register<RoutedEventArgs>(u"Expanded", RoutingStrategy::Bubble, &Expander::KlassenTyp());
RoutedEvent<RoutedEventArgs>* const Expander::CollapsedEvent =
    EventManager::Register<RoutedEventArgs>(u"Collapsed", RoutingStrategy::Bubble, &Expander::KlassenTyp());
OstrelProperty<bool>* const Expander::IsExpandedProperty = OstrelProperty<>::Register<Expander, bool>(
    u"IsExpanded",
    {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) { static_cast<Expander&>(o).Gewechselt(neu); }});
// The direction moves the header row to another side, so the control must be measured again. The
// check admits only the four defined values.
OstrelProperty<ExpandDirection>* const Expander::ExpandDirectionProperty =
    OstrelProperty<>::Register<Expander, ExpandDirection>(
        u"ExpandDirection",
        {.Geaendert = [](OstrelObject& o, const ExpandDirection&,
                         const ExpandDirection&) { static_cast<UIElement&>(o).InvalidateMeasure(); },
         .Pruefe = [](const ExpandDirection& r) { return static_cast<std::uint8_t>(r) < 4; }});

namespace {
// Changes nothing but the property; state and event follow from Gewechselt.
void Umschalten(Expander& e) { e.SetValue(Expander::IsExpandedProperty, !e.get_IsExpanded()); }
}  // namespace

Expander::Expander() {
  // Class handlers serve all instances, so they are registered once. A second registration would
  // toggle twice per click and so cancel itself out.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerPressedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           if (a.get_Handled() || a.GeaenderteTaste != ZeigerTasten::Links)
                                                             return;
                                                           auto& x = static_cast<Expander&>(e);
                                                           // Presses inside the content also pass through here
                                                           // and must not fold the control. A source that is
                                                           // not a Visual becomes null, which ImKopf accepts
                                                           // only if the template has no header row.
                                                           if (!x.ImKopf(dynamic_cast<Visual*>(a.get_Source()))) return;
                                                           a.set_Handled(true);
                                                           Umschalten(x);
                                                         });
    EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) {
      // Only keys aimed at the Expander itself count. Otherwise Space typed into a text box within
      // the content would fold it away.
      if (a.get_Handled() || a.get_Source() != &e || a.Modifikatoren != ModifierKeys::None) return;
      if (a.Key != Key::Enter && a.Key != Key::Space) return;
      a.set_Handled(true);
      Umschalten(static_cast<Expander&>(e));
    });
    return true;
  }();
  (void)einmal;
  auto& daten = AutomationDaten::Von(this);
  daten.set_Rolle(AutomationRolle::Gruppe);
  daten.set_Aktionen(AutomationAktionen::AufZuklappen);
}

// Returns the number of a GlyphenForm, which get_StandardVorlage casts, so both must stay in step:
// 3 is up, 4 down, 5 left, 6 right. The arrow shows where the content will move next: a closed
// Expander that opens downwards gives 4, an open one 3.
std::int32_t Expander::Zeichen(const Expander& e) {
  const bool offen = e.get_IsExpanded();
  switch (e.GetValue(ExpandDirectionProperty)) {
    case ExpandDirection::Down: return offen ? 3 : 4;
    case ExpandDirection::Up: return offen ? 4 : 3;
    case ExpandDirection::Left: return offen ? 6 : 5;
    case ExpandDirection::Right: return offen ? 5 : 6;
  }
  return 4;
}

bool Expander::ImKopf(const Visual* element) const {
  const auto kopf = GetTemplateChild<Border>(u"PART_Kopfzeile");
  // A template without this part has no separate header area, so a press anywhere in the control
  // toggles it.
  if (!kopf) return true;
  const Visual* v = element;
  // Climbs from the pressed element to its ancestors. Meeting the header row first means the
  // header was hit; reaching the control itself means the press came from elsewhere, such as the
  // content. HoechsteKette bounds the walk.
  for (std::int32_t n = 0; v && n < HoechsteKette; ++n, v = v->get_VisualParent()) {
    if (v == kopf.get()) return true;
    if (v == this) return false;
  }
  return false;
}

void Expander::Gewechselt(bool offen) {
  auto& daten = AutomationDaten::Von(this);
  const AutomationZustand zustand = daten.get_Zustand();
  // Only the expanded flag is changed; the other state flags are kept.
  daten.set_Zustand(offen ? zustand | AutomationZustand::Aufgeklappt : zustand & ~AutomationZustand::Aufgeklappt);
  // Raised last, so handlers already see the new property value and accessibility state.
  RoutedEventArgs a(offen ? ExpandedEvent : CollapsedEvent);
  RaiseEvent(&a);
}

std::shared_ptr<DockPanel> Expander::Aufbau(VorlagenKontext* k, std::shared_ptr<FrameworkElement> zeichen) {
  if (!k) throw NullArgumentFehler("k");
  if (!zeichen) throw NullArgumentFehler("zeichen");
  auto reihe = std::make_shared<StackPanel>();
  reihe->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
  reihe->SetValue(StackPanel::SpacingProperty, 8.0);
  // The glyph comes before the header text, as the panel lines up its children in the order they
  // are added.
  reihe->get_Children().Add(zeichen.get());
  auto kopf = HeaderedContentControl::Kopfdarsteller(k);
  reihe->get_Children().Add(kopf.get());

  // ImKopf looks the row up by exactly this name to tell a press on the header from one on the
  // content.
  auto zeile = k->Teil(u"PART_Kopfzeile", std::make_shared<Border>());
  zeile->set_Child(reihe);
  k->Binde<graphics::BrushPtr>(
      zeile.get(), Border::BackgroundProperty,
      [](Control& c) {
        // An Expander without a background gets Border::Trefferpinsel here, so its null brush is
        // not passed on to the row. The list after the function names the property whose change
        // evaluates it again.
        auto eigener = c.GetValue(Control::BackgroundProperty);
        return eigener ? eigener : Border::Trefferpinsel();
      },
      nullptr, {Control::BackgroundProperty});
  k->Binde<Thickness>(zeile.get(), Border::PaddingProperty, Control::PaddingProperty);
  // The header sits opposite to the direction of expansion: content that opens downwards has its
  // header on top, content that opens to the left has it on the right.
  k->Binde<Dock>(
      zeile.get(), DockPanel::DockProperty,
      [](Control& c) {
        switch (c.GetValue(ExpandDirectionProperty)) {
          case ExpandDirection::Down: return Dock::Top;
          case ExpandDirection::Up: return Dock::Bottom;
          case ExpandDirection::Left: return Dock::Right;
          case ExpandDirection::Right: return Dock::Left;
        }
        return Dock::Top;
      },
      nullptr, {ExpandDirectionProperty});

  auto inhalt = ContentControl::Darsteller(k);
  // Collapsed rather than merely hidden, so folded content takes up no room.
  k->Binde<Visibility>(
      inhalt.get(), Visual::VisibilityProperty,
      [](Control& c) { return c.GetValue(IsExpandedProperty) ? Visibility::Visible : Visibility::Collapsed; }, nullptr,
      {IsExpandedProperty});
  auto panel = std::make_shared<DockPanel>();
  // The header row is added first so that it gets its edge, and the content is left with the
  // remaining space.
  panel->get_Children().Add(zeile.get());
  panel->get_Children().Add(inhalt.get());
  return panel;
}

ControlTemplatePtr Expander::get_StandardVorlage() const {
  // One template is shared by all Expanders; the function inside it builds a separate element tree
  // for each control.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Expander>([](Expander&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        std::shared_ptr<FrameworkElement> zeichen;
        // Looked up while a tree is being built, so the theme must have filled these pointers by
        // then for the arrow to appear. The two properties are checked one by one, as each may be
        // missing.
        if (FluentNaht::NeueGlyphe) {
          zeichen = FluentNaht::NeueGlyphe();
          if (FluentNaht::GlypheForm)
            k.Binde<GlyphenForm>(
                zeichen.get(), FluentNaht::GlypheForm,
                [](Control& c) { return static_cast<GlyphenForm>(Zeichen(static_cast<Expander&>(c))); }, nullptr,
                {IsExpandedProperty, ExpandDirectionProperty});
          if (FluentNaht::GlypheFuellung)
            k.Binde<graphics::BrushPtr>(zeichen.get(), FluentNaht::GlypheFuellung, Control::ForegroundProperty);
        } else {
          zeichen = std::make_shared<Border>();  // the theme is not installed: an empty place
        }
        // Applies to the glyph and to the empty placeholder alike, so the header text starts at
        // the same place with or without a theme: 12 plus the spacing of 8 gives 20.
        zeichen->SetValue(FrameworkElement::WidthProperty, 12.0);
        zeichen->SetValue(FrameworkElement::HeightProperty, 12.0);
        return Aufbau(&k, zeichen);
      });
  return vorlage;
}

// ----- GroupBox --------------------------------------------------------------------

GroupBox::GroupBox() {
  // A GroupBox only groups: it takes neither focus nor a tab stop itself, and the class-wide
  // defaults are changed just once.
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    UIElement::IsTabStopProperty->OverrideMetadata(&KlassenTyp(), false);
    return true;
  }();
  (void)einmal;
}

std::shared_ptr<DockPanel> GroupBox::Aufbau(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto kopf = HeaderedContentControl::Kopfdarsteller(k);
  // Keeps a gap of 4 between the header and the frame below it.
  kopf->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 0, 4));
  kopf->SetValue(DockPanel::DockProperty, Dock::Top);
  // The frame carries background, border and corners but encloses only the content, so the header
  // stands above it on whatever lies behind the control.
  auto rahmen = std::make_shared<Border>();
  k->Binde<graphics::BrushPtr>(rahmen.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k->Binde<graphics::BrushPtr>(rahmen.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k->Binde<Thickness>(rahmen.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  k->Binde<CornerRadius>(rahmen.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  rahmen->set_Child(ContentControl::Darsteller(k));
  auto panel = std::make_shared<DockPanel>();
  // The header is docked to the top first, and the frame takes the space that remains.
  panel->get_Children().Add(kopf.get());
  panel->get_Children().Add(rahmen.get());
  return panel;
}

ControlTemplatePtr GroupBox::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage = ControlTemplate::Fuer<GroupBox>(
      [](GroupBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return Aufbau(&k); });
  return vorlage;
}

}  // namespace ostrel::ui
