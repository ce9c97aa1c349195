/*
 * Builds the date, date-and-time and time pickers from properties, a default template and the
 * handlers that tie the template's parts to the properties. A change runs through a property's
 * Geaendert handler into the parts (text box, segment field, calendar, list), and input in a part
 * runs back through a callback into the property; the flag schreibt_ stops one direction from
 * answering the other. OnApplyTemplate fetches the parts by name; until then, or when a template
 * lacks a part, the work on that part is skipped. Opening goes through IsDropDownOpen in
 * DatePicker and TimePicker, and straight to the popup in DateTimePicker.
 */
#include "ui/controls/dates/pickers.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/content_control.h"
#include "ui/controls/dates/muster.h"
#include "ui/controls/dates/segmentfeld.h"
#include "ui/controls/items/klappfenster.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/toggle_button.h"
#include "ui/core/automation_daten.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"

namespace ostrel::ui {

std::string_view NameVon(DatePickerFormat f) noexcept {
  switch (f) {
    case DatePickerFormat::Long: return "Long";
    case DatePickerFormat::Short: return "Short";
    case DatePickerFormat::Custom: return "Custom";
  }
  // Reached only by a number outside the enum, for which no case applies.
  return "?";
}

std::string_view NameVon(DateTimePickerFormat f) noexcept {
  switch (f) {
    case DateTimePickerFormat::Long: return "Long";
    case DateTimePickerFormat::Short: return "Short";
    case DateTimePickerFormat::Time: return "Time";
    case DateTimePickerFormat::Custom: return "Custom";
  }
  return "?";
}

std::string_view NameVon(LeftRightAlignment a) noexcept { return a == LeftRightAlignment::Right ? "Right" : "Left"; }

namespace {

// A picker's own format where one is set, else the current culture's.
const Kalenderformat& FormatOderAktuell(const std::shared_ptr<const Kalenderformat>& f) {
  return f ? *f : *Kalenderformat::Aktuell();
}

template <class T>
T& Als(OstrelObject& o) {
  // Unchecked: the callers are handlers of properties registered for T, so the object is a T.
  return static_cast<T&>(o);
}

std::shared_ptr<PathIcon> Symbol(const graphics::GeometryPtr& form) {
  auto s = std::make_shared<PathIcon>();
  s->SetValue(PathIcon::DataProperty, form);
  s->SetValue(FrameworkElement::WidthProperty, 16.0);
  s->SetValue(FrameworkElement::HeightProperty, 16.0);
  return s;
}

std::shared_ptr<Button> Knopf(VorlagenKontext& k, std::u16string_view name, std::shared_ptr<UIElement> inhalt,
                              double breite) {
  auto b = k.Teil(name, std::make_shared<Button>());
  // Without focus of its own, the button leaves the keyboard focus where it was when it is
  // pressed.
  b->SetValue(UIElement::FocusableProperty, false);
  b->SetValue(FrameworkElement::WidthProperty, breite);
  b->SetValue(ContentControl::ContentProperty, Wert(std::move(inhalt)));
  b->SetValue(DockPanel::DockProperty, Dock::Right);
  return b;
}

std::shared_ptr<RepeatButton> Wiederholer(VorlagenKontext& k, std::u16string_view name, std::u16string text) {
  // A RepeatButton clicks again and again while it is held, and each click is one Schritt.
  auto b = k.Teil(name, std::make_shared<RepeatButton>());
  b->SetValue(UIElement::FocusableProperty, false);
  b->SetValue(FrameworkElement::WidthProperty, 22.0);
  b->SetValue(ContentControl::ContentProperty, Wert(std::move(text)));
  b->SetValue(DockPanel::DockProperty, Dock::Right);
  return b;
}

std::shared_ptr<Border> Rahmen(VorlagenKontext& k) {
  // The frame follows the picker's own brushes and border, so setting them on the picker is
  // enough.
  auto r = std::make_shared<Border>();
  k.Binde<graphics::BrushPtr>(r.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k.Binde<graphics::BrushPtr>(r.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k.Binde<Thickness>(r.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  return r;
}

template <class T>
T& PruefeKontext(VorlagenKontext* k, const char* meldung) {
  // A null context and a context of the wrong control type fail with different errors; past this
  // check a Klappe may treat the control as its picker.
  if (!k) throw NullArgumentFehler("k");
  auto* c = dynamic_cast<T*>(&k->get_Control());
  if (!c) throw UngueltigeOperation(meldung);
  return *c;
}

std::shared_ptr<Popup> BaueKlappe(VorlagenKontext& k, std::shared_ptr<Border> flaeche, std::shared_ptr<UIElement> inhalt,
                                    const OstrelProperty<bool>* offen) {
  // Without a surface from the caller the popup gets the same kind of frame as a picker. The
  // content hangs in the surface, and the surface in the popup.
  if (!flaeche) flaeche = Rahmen(k);
  flaeche->set_Child(std::move(inhalt));
  auto popup = std::make_shared<ui::Klappfenster>();
  k.Teil(u"PART_Popup", std::static_pointer_cast<Popup>(popup));
  // Lets the popup close on a press outside; DatePicker and TimePicker listen for Closed to bring
  // their own property after it.
  popup->SetValue(Popup::StaysOpenProperty, false);
  popup->SetValue(Popup::PlacementProperty, PlacementMode::Bottom);
  popup->Setze(flaeche);
  popup->set_Durchlass(&k.get_Control());
  // The binding carries the property to the popup; the way back is the Closed handler set in
  // OnApplyTemplate. A null `offen`, as DateTimePicker passes it, leaves IsOpen to be set
  // directly.
  if (offen) k.Binde<bool>(popup.get(), Popup::IsOpenProperty, offen);
  return popup;
}

// Opening is refused while the control is disabled.
bool OffenWennAktiv(OstrelObject& o, const bool& offen) {
  // Serves as the Begrenze of IsDropDownOpen: a wish to open while IsEnabled is false yields
  // false, and closing is let through.
  return offen && static_cast<UIElement&>(o).GetValue(UIElement::IsEnabledProperty);
}

bool HatFokusIn(const UIElement* e) {
  // True only for focus on this very element, not on something inside it; a part that is not there
  // counts as unfocused.
  return e && e->GetValue(UIElement::IsFocusedPropertyKey->get_Property());
}

void Klassenhandler(const Typ* typ, void (*taste)(UIElement&, KeyEventArgs&), void (*fokus)(UIElement&, RoutedEventArgs&)) {
  // The picker takes no focus itself; the text box, segment field or list inside it does.
  UIElement::FocusableProperty->OverrideMetadata(typ, false);
  // The preview event passes the picker before it reaches the focused part, so the picker's keys
  // come before the part's own use of them.
  EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::PreviewKeyDownEvent, taste);
  // The final true asks for focus events that a part has already handled; without it the focus
  // properties could miss a change.
  EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent, fokus, true);
  EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::LostFocusEvent, fokus, true);
}

}  // namespace

// ================================================================= DatePicker

OstrelProperty<std::optional<DateTime>>* const DatePicker::SelectedDateProperty =
    OstrelProperty<>::Register<DatePicker, std::optional<DateTime>>(
        u"SelectedDate",
        {.Geaendert =
             [](OstrelObject& o, const auto&, const auto&) {
               // The order matters: the limits are fitted to the new date first, start before end
               // because the end is fitted against the start. Then text and calendar get the date,
               // and listeners hear of it last, when the picker's parts agree.
               auto& p = Als<DatePicker>(o);
               p.CoerceValue(DisplayDateStartProperty);
               p.CoerceValue(DisplayDateEndProperty);
               p.ZeigeDatum();
               p.KalenderAbgleich();
               RoutedEventArgs e(SelectedDateChangedEvent);
               p.RaiseEvent(&e);
             },
         .Begrenze = [](OstrelObject&, const std::optional<DateTime>& d) {
           // The time of day is dropped: 10 May 14:30 is stored as 10 May 0:00, so dates compare
           // by day.
           return d ? std::optional(d->get_Date()) : std::nullopt;
         }});
OstrelProperty<DateTime>* const DatePicker::DisplayDateProperty = OstrelProperty<>::Register<DatePicker, DateTime>(
    u"DisplayDate", {.Begrenze = [](OstrelObject& o, const DateTime& d) {
      // Zero ticks means that no display date was set. It passes unfitted so that KalenderAbgleich
      // can recognise it and show today.
      if (d.get_Ticks() == 0) return d;
      const auto& p = Als<DatePicker>(o);
      return Kalenderregeln::KoerziereAnzeige(d, p.GetValue(DisplayDateStartProperty), p.GetValue(DisplayDateEndProperty));
    }});
OstrelProperty<std::optional<DateTime>>* const DatePicker::DisplayDateStartProperty =
    OstrelProperty<>::Register<DatePicker, std::optional<DateTime>>(
        u"DisplayDateStart",
        {.Geaendert = [](OstrelObject& o, const auto&, const auto&) {
           // The end is fitted against the start and the display date against both, so they are
           // redone in that order before the calendar copies them.
           auto& p = Als<DatePicker>(o);
           p.CoerceValue(DisplayDateEndProperty);
           p.CoerceValue(DisplayDateProperty);
           p.KalenderAbgleich();
         },
         .Begrenze = [](OstrelObject& o, const std::optional<DateTime>& s) {
           // The selected date takes part in the fitting, which is why a change of SelectedDate
           // fits the start again.
           return Kalenderregeln::KoerziereStart(s, Als<DatePicker>(o).GetValue(SelectedDateProperty));
         }});
OstrelProperty<std::optional<DateTime>>* const DatePicker::DisplayDateEndProperty =
    OstrelProperty<>::Register<DatePicker, std::optional<DateTime>>(
        u"DisplayDateEnd",
        {.Geaendert = [](OstrelObject& o, const auto&, const auto&) {
           auto& p = Als<DatePicker>(o);
           p.CoerceValue(DisplayDateProperty);
           p.KalenderAbgleich();
         },
         .Begrenze = [](OstrelObject& o, const std::optional<DateTime>& e) {
           const auto& p = Als<DatePicker>(o);
           return Kalenderregeln::KoerziereEnde(e, p.GetValue(DisplayDateStartProperty), p.GetValue(SelectedDateProperty));
         }});
OstrelProperty<bool>* const DatePicker::IsDropDownOpenProperty = OstrelProperty<>::Register<DatePicker, bool>(
    u"IsDropDownOpen", {.Geaendert = [](OstrelObject& o, const bool&, const bool& offen) {
                          auto& p = Als<DatePicker>(o);
                          // Opening brings over the settings whose properties have no change
                          // handler of their own, such as IsTodayHighlighted, FirstDayOfWeek and
                          // IstGesperrt.
                          if (offen) p.KalenderAbgleich();
                        },
                        .Begrenze = OffenWennAktiv});
OstrelProperty<bool>* const DatePicker::IsTodayHighlightedProperty =
    OstrelProperty<>::Register<DatePicker, bool>(u"IsTodayHighlighted", {.Standardwert = true});
OstrelProperty<std::optional<DayOfWeek>>* const DatePicker::FirstDayOfWeekProperty =
    OstrelProperty<>::Register<DatePicker, std::optional<DayOfWeek>>(
        u"FirstDayOfWeek", {.Pruefe = [](const std::optional<DayOfWeek>& d) { return !d || IstWochentag(*d); }});
// A new format writes the text anew from SelectedDate, so typing that LiesText has not read yet is
// replaced.
OstrelProperty<DatePickerFormat>* const DatePicker::SelectedDateFormatProperty =
    OstrelProperty<>::Register<DatePicker, DatePickerFormat>(
        u"SelectedDateFormat",
        {.Standardwert = DatePickerFormat::Short,
         .Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als<DatePicker>(o).ZeigeDatum(); },
         .Pruefe = [](const DatePickerFormat& f) { return static_cast<std::uint8_t>(f) < 3; }});
OstrelProperty<std::optional<std::u16string>>* const DatePicker::CustomDateFormatProperty =
    OstrelProperty<>::Register<DatePicker, std::optional<std::u16string>>(
        u"CustomDateFormat", {.Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als<DatePicker>(o).ZeigeDatum(); }});
OstrelProperty<std::optional<std::u16string>>* const DatePicker::PlaceholderTextProperty =
    OstrelProperty<>::Register<DatePicker, std::optional<std::u16string>>(
        u"PlaceholderText", {.Geaendert = [](OstrelObject& o, const auto&, const std::optional<std::u16string>& neu) {
          // The default template binds to this read-only copy, not to PlaceholderText itself.
          Als<DatePicker>(o).SetValue(PlatzhalterAnzeigePropertyKey, neu);
        }});
OstrelProperty<std::optional<std::u16string>>* const DatePicker::TextProperty =
    OstrelProperty<>::Register<DatePicker, std::optional<std::u16string>>(
        u"Text",
        {.Standardwert = std::u16string(),
         .Geaendert =
             [](OstrelObject& o, const auto&, const std::optional<std::u16string>& neu) {
               auto& p = Als<DatePicker>(o);
               // schreibt_ is set when the change came from the text box itself, and writing back
               // would disturb the typing. Before the template is applied there is no box;
               // OnApplyTemplate copies the text later. Setting Text only shows it: the date
               // changes when LiesText reads the box.
               if (p.schreibt_ || !p.text_) return;
               p.schreibt_ = true;
               p.text_->SetValue(TextBox::TextProperty, neu.value_or(u""));
               p.schreibt_ = false;
             },
         .Begrenze = [](OstrelObject&, const std::optional<std::u16string>& t) {
           // None is stored as an empty text, so readers see the same "nothing entered" for both.
           return t ? t : std::optional<std::u16string>(std::u16string());
         }});
OstrelProperty<std::shared_ptr<const Kalenderformat>>* const DatePicker::KalenderformatProperty =
    OstrelProperty<>::Register<DatePicker, std::shared_ptr<const Kalenderformat>>(
        u"Kalenderformat", {.Geaendert = [](OstrelObject& o, const auto&, const auto&) {
          auto& p = Als<DatePicker>(o);
          p.ZeigeDatum();
          p.KalenderAbgleich();
        }});
OstrelProperty<Sperrfunktion>* const DatePicker::IstGesperrtProperty =
    OstrelProperty<>::Register<DatePicker, Sperrfunktion>(u"IstGesperrt");
const OstrelPropertyKey<bool>* const DatePicker::TextfeldFokusPropertyKey =
    OstrelProperty<>::RegisterReadOnly<DatePicker, bool>(u"TextfeldFokus");
// Statics in one file are initialised from top to bottom, so the key has to stand above the
// property taken from it. The property handlers may name statics defined further down because they
// run only once an object changes.
const OstrelProperty<bool>* const DatePicker::TextfeldFokusProperty = TextfeldFokusPropertyKey->get_Property();
const OstrelPropertyKey<std::optional<std::u16string>>* const DatePicker::PlatzhalterAnzeigePropertyKey =
    OstrelProperty<>::RegisterReadOnly<DatePicker, std::optional<std::u16string>>(u"PlatzhalterAnzeige");
const OstrelProperty<std::optional<std::u16string>>* const DatePicker::PlatzhalterAnzeigeProperty =
    PlatzhalterAnzeigePropertyKey->get_Property();
RoutedEvent<RoutedEventArgs>* const DatePicker::SelectedDateChangedEvent =
    EventManager::Register<RoutedEventArgs>(u"SelectedDateChanged", RoutingStrategy::Bubble, &DatePicker::KlassenTyp());

DatePicker::DatePicker() {
  // The handlers belong to the class, not to one picker, so the first instance registers them and
  // later ones skip it. The initialiser of a local static runs once even when threads race.
  static const bool einmal = [] {
    Klassenhandler(
        &KlassenTyp(),
        [](UIElement& e, KeyEventArgs& a) {
          auto& p = static_cast<DatePicker&>(e);
          // Enter reads the text only while the text box has the focus; in the open calendar the
          // key keeps its own meaning. It counts as used even when the text cannot be read.
          if (a.Key == Key::Enter && HatFokusIn(p.text_.get())) {
            p.LiesText();
            a.set_Handled(true);
          }
        },
        [](UIElement& e, RoutedEventArgs& a) {
          auto& p = static_cast<DatePicker&>(e);
          // The stored state is compared with the present one to find the moment at which the box
          // loses the focus. Only then is the text read; a focus event from the calendar or
          // another part finds `vorher` false or has another source.
          const bool fokus = HatFokusIn(p.text_.get());
          const bool vorher = p.GetValue(TextfeldFokusProperty);
          if (fokus != vorher) p.SetValue(TextfeldFokusPropertyKey, fokus);
          if (vorher && !fokus && a.get_Source() == p.text_.get()) p.LiesText();
        });
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        &KlassenTyp(), TextBoxBase::TextChangedEvent,
        [](UIElement& e, RoutedEventArgs&) {
          auto& p = static_cast<DatePicker&>(e);
          // Typing is reflected in Text without being parsed. Changes that the picker wrote into
          // the box itself arrive with the flag set and are passed over.
          if (p.schreibt_ || !p.text_) return;
          p.schreibt_ = true;
          p.SetValue(TextProperty, std::optional(p.text_->get_Text()));
          p.schreibt_ = false;
        },
        true);
    return true;
  }();
  (void)einmal;
  // Accessibility tools meet the picker as a group around its parts.
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Gruppe);
}

const Kalenderformat& DatePicker::get_WirksamesFormat() const {
  return FormatOderAktuell(GetValue(KalenderformatProperty));
}

std::u16string DatePicker::get_Muster() const {
  const Kalenderformat& f = get_WirksamesFormat();
  switch (GetValue(SelectedDateFormatProperty)) {
    case DatePickerFormat::Long: return f.get_LangesDatum();
    case DatePickerFormat::Custom: {
      const auto c = GetValue(CustomDateFormatProperty);
      // Custom without a pattern, or with an empty one, falls back to the short date.
      return c && !c->empty() ? *c : f.get_KurzesDatum();
    }
    default: return f.get_KurzesDatum();
  }
}

void DatePicker::ZeigeDatum() {
  const auto d = get_SelectedDate();
  std::u16string text = d ? get_WirksamesFormat().Formatiere(*d, get_Muster()) : std::u16string();
  // An error from an earlier reading belongs to text that is about to be replaced, so it goes too.
  if (text_) Validation::SetzeFehler(*text_, std::nullopt);
  // The text box is not written here; it follows through the change handler of Text.
  SetValue(TextProperty, std::optional(std::move(text)));
}

void DatePicker::LiesText() {
  if (!text_) return;
  const std::u16string text = text_->get_Text();
  const Sperrfunktion sperre = GetValue(IstGesperrtProperty);
  const auto e = Datumsleser::Pruefe(
      text, get_WirksamesFormat(), get_Muster(), Kalenderdienst::get_Heute(), GetValue(DisplayDateStartProperty),
      GetValue(DisplayDateEndProperty), [&](const DateTime& d) {
        // A day is refused if either the calendar's blackout dates or the block function name it.
        // The function may be missing altogether or be empty, so both levels are checked before
        // the call.
        if (kalender_ && kalender_->get_BlackoutDates().Enthaelt(d)) return true;
        return sperre && *sperre && (*sperre)(d);
      });
  // An unusable text stays in the box with its message attached, and the earlier SelectedDate
  // remains, so the user can correct the typing.
  if (e.Fehler != Datumsleser::Fehler::Keiner) {
    Validation::SetzeFehler(*text_, e.Meldung());
    return;
  }
  Validation::SetzeFehler(*text_, std::nullopt);
  // An empty text arrives here as no date and clears the selection.
  set_SelectedDate(e.Datum);
  // Needed when the date did not change, because its handler does not run then: with "dd.MM.yyyy",
  // a "1.2.24" typed over 01.02.2024 still has to become the full form.
  ZeigeDatum();
}

void DatePicker::KalenderAbgleich() {
  if (!kalender_) return;
  auto& k = *kalender_;
  // Settings and limits go in before the dates, so the calendar receives the selection under the
  // rules that now hold.
  k.SetValue(Calendar::KalenderformatProperty, GetValue(KalenderformatProperty));
  k.SetValue(Calendar::IsTodayHighlightedProperty, GetValue(IsTodayHighlightedProperty));
  k.SetValue(Calendar::FirstDayOfWeekProperty, GetValue(FirstDayOfWeekProperty));
  k.SetValue(Calendar::IstGesperrtProperty, GetValue(IstGesperrtProperty));
  k.SetValue(Calendar::DisplayDateStartProperty, GetValue(DisplayDateStartProperty));
  k.SetValue(Calendar::DisplayDateEndProperty, GetValue(DisplayDateEndProperty));
  const auto d = get_SelectedDate();
  k.set_SelectedDate(d);
  const DateTime anzeige = GetValue(DisplayDateProperty);
  // A selected date decides which month shows. Without one it is DisplayDate, and with that at
  // zero ticks it is today.
  k.set_DisplayDate(d ? *d : anzeige.get_Ticks() != 0 ? anzeige : Kalenderdienst::get_Heute());
}

std::shared_ptr<Popup> DatePicker::Klappe(VorlagenKontext* k, std::shared_ptr<Border> flaeche) {
  auto& p = PruefeKontext<DatePicker>(k, "Die Klappe baut sich nur in der Vorlage eines DatePicker.");
  // OnApplyTemplate finds the calendar again by this name, so a template of one's own can call
  // Klappe and still be wired up.
  auto kalender = k->Teil(u"PART_Kalender", std::make_shared<Calendar>());
  // The picker holds the calendar and the calendar holds this callback; a strong pointer here
  // would keep both alive for good.
  std::weak_ptr<Visual> schwach = p.weak_from_this();
  kalender->set_TagBestaetigt([schwach](const DateTime& d) {
    // A listener of the new date may let the picker go; `halt` keeps it until the drop-down has
    // been closed as well.
    const auto halt = schwach.lock();
    if (!halt) return;
    auto& picker = static_cast<DatePicker&>(*halt);
    picker.set_SelectedDate(d);
    picker.SetValue(IsDropDownOpenProperty, false);
  });
  return BaueKlappe(*k, std::move(flaeche), kalender, IsDropDownOpenProperty);
}

ControlTemplatePtr DatePicker::get_StandardVorlage() const {
  // One template serves all date pickers. The builder therefore works on the context it is given,
  // and the binding functions take the control as an argument instead of capturing a picker.
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<DatePicker>([](DatePicker&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto text = k.Teil(u"PART_Text", std::make_shared<TextBox>());
        k.Binde<graphics::BrushPtr>(text.get(), Control::BackgroundProperty, Control::BackgroundProperty);
        k.Binde<graphics::BrushPtr>(text.get(), Control::BorderBrushProperty, Control::BorderBrushProperty);
        k.Binde<Thickness>(text.get(), Control::BorderThicknessProperty, Control::BorderThicknessProperty);
        k.Binde<Thickness>(text.get(), Control::PaddingProperty, Control::PaddingProperty);
        auto platz = k.Teil(u"PART_Platzhalter", std::make_shared<TextBlock>());
        // The placeholder lies over the text box in the same grid; presses have to pass through it
        // to reach the box.
        platz->SetValue(Visual::IsHitTestVisibleProperty, false);
        platz->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        platz->SetValue(FrameworkElement::MarginProperty, Thickness(6, 0, 6, 0));
        // The list at the end names the properties whose change runs the function again. A
        // property that the function reads but the list lacks would leave an outdated value on
        // screen.
        k.Binde<std::u16string>(
            platz.get(), TextBlock::TextProperty,
            std::function<std::u16string(Control&)>(
                [](Control& c) { return c.GetValue(PlatzhalterAnzeigeProperty).value_or(u""); }),
            nullptr, {PlatzhalterAnzeigeProperty});
        // The placeholder shows while the text is empty and the text box has no focus.
        k.Binde<Visibility>(platz.get(), Visual::VisibilityProperty, std::function<Visibility(Control&)>([](Control& c) {
                              const bool leer = c.GetValue(TextProperty).value_or(u"").empty();
                              return leer && !c.GetValue(TextfeldFokusProperty) ? Visibility::Visible
                                                                                 : Visibility::Collapsed;
                            }),
                            nullptr, {TextProperty, TextfeldFokusProperty});
        auto knopf = Knopf(k, u"PART_Knopf", Symbol(Symbole::Kalender()), 28);
        auto gitter = std::make_shared<Grid>();
        gitter->get_Children().Add(text.get());
        gitter->get_Children().Add(platz.get());
        auto dock = std::make_shared<DockPanel>();
        // The button goes in first and claims the right edge; the grid with text and placeholder
        // takes the space that is left.
        dock->get_Children().Add(knopf.get());
        dock->get_Children().Add(gitter.get());
        auto popup = Klappe(&k, nullptr);
        auto wurzel = std::make_shared<Grid>();
        wurzel->get_Children().Add(dock.get());
        wurzel->get_Children().Add(popup.get());
        return wurzel;
      });
  return v;
}

void DatePicker::OnApplyTemplate() {
  // A newly applied template brings new parts, so they are fetched afresh. One may be missing,
  // hence the checks below.
  text_ = GetTemplateChild<TextBox>(u"PART_Text");
  kalender_ = GetTemplateChild<Calendar>(u"PART_Kalender");
  popup_ = GetTemplateChild<Popup>(u"PART_Popup");
  // The popup closes itself on Escape and on a press outside; the property follows.
  zu_ = {};
  // Without this handler IsDropDownOpen would stay true after Escape, and the next press on the
  // button would only set it to false and open nothing.
  if (popup_)
    zu_ = popup_->add_Closed([this](Popup&) {
      if (GetValue(IsDropDownOpenProperty)) SetValue(IsDropDownOpenProperty, false);
    });
  if (auto knopf = GetTemplateChild<Button>(u"PART_Knopf")) {
    knopf->AddHandler(ButtonBase::ClickEvent, [this](UIElement&, RoutedEventArgs&) {
      // The click writes the property and the bound popup follows.
      SetValue(IsDropDownOpenProperty, !GetValue(IsDropDownOpenProperty));
    });
  }
  if (text_) {
    // The flag keeps the TextChanged handler from taking the picker's own text for typing.
    schreibt_ = true;
    text_->SetValue(TextBox::TextProperty, get_Text());
    schreibt_ = false;
  }
  SetValue(PlatzhalterAnzeigePropertyKey, GetValue(PlaceholderTextProperty));
  KalenderAbgleich();
}

// ================================================================= DateTimePicker

OstrelProperty<DateTime>* const DateTimePicker::ValueProperty = OstrelProperty<>::Register<DateTimePicker, DateTime>(
    u"Value", {.Standardwert = DateTime(1753, 1, 1),
               .Geaendert = [](OstrelObject& o, const DateTime&, const DateTime&) { Als<DateTimePicker>(o).Verbinde(); },
               .Begrenze = [](OstrelObject& o, const DateTime& d) {
                 const auto& p = Als<DateTimePicker>(o);
                 const DateTime mi = p.GetValue(MinDateProperty), ma = p.GetValue(MaxDateProperty);
                 // With crossed bounds no value could satisfy both, so the value is left alone;
                 // the next change of either bound fits it again.
                 if (ma < mi) return d;
                 return d < mi ? mi : ma < d ? ma : d;
               }});
OstrelProperty<DateTime>* const DateTimePicker::MinDateProperty = OstrelProperty<>::Register<DateTimePicker, DateTime>(
    u"MinDate", {.Standardwert = DateTime(1753, 1, 1), .Geaendert = [](OstrelObject& o, const DateTime&, const DateTime&) {
                   // The value is fitted first. Verbinde is called as well because a value already
                   // within the new bounds does not change, and its handler would then not carry
                   // the bounds to the field.
                   Als<DateTimePicker>(o).CoerceValue(ValueProperty);
                   Als<DateTimePicker>(o).Verbinde();
                 }});
OstrelProperty<DateTime>* const DateTimePicker::MaxDateProperty = OstrelProperty<>::Register<DateTimePicker, DateTime>(
    u"MaxDate", {.Standardwert = DateTime(9998, 12, 31), .Geaendert = [](OstrelObject& o, const DateTime&, const DateTime&) {
                   Als<DateTimePicker>(o).CoerceValue(ValueProperty);
                   Als<DateTimePicker>(o).Verbinde();
                 }});
OstrelProperty<DateTimePickerFormat>* const DateTimePicker::FormatProperty =
    OstrelProperty<>::Register<DateTimePicker, DateTimePickerFormat>(
        u"Format", {.Standardwert = DateTimePickerFormat::Long,
                    .Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als<DateTimePicker>(o).Verbinde(); },
                    .Begrenze = [](OstrelObject&, const DateTimePickerFormat& f) {
                      // A number outside the enum turns into Long instead of being refused.
                      switch (f) {
                        case DateTimePickerFormat::Long:
                        case DateTimePickerFormat::Short:
                        case DateTimePickerFormat::Time:
                        case DateTimePickerFormat::Custom: return f;
                      }
                      return DateTimePickerFormat::Long;
                    }});
OstrelProperty<std::optional<std::u16string>>* const DateTimePicker::CustomFormatProperty =
    OstrelProperty<>::Register<DateTimePicker, std::optional<std::u16string>>(
        u"CustomFormat", {.Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als<DateTimePicker>(o).Verbinde(); },
                          .Begrenze = [](OstrelObject&, const std::optional<std::u16string>& t) {
                            // Longer patterns are cut to what the formatter reads anyway.
                            if (t && t->size() > HoechstesMuster) return std::optional(t->substr(0, HoechstesMuster));
                            return t;
                          }});
OstrelProperty<bool>* const DateTimePicker::ShowCheckBoxProperty = OstrelProperty<>::Register<DateTimePicker, bool>(
    u"ShowCheckBox", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Als<DateTimePicker>(o).Verbinde(); }});
OstrelProperty<bool>* const DateTimePicker::CheckedProperty = OstrelProperty<>::Register<DateTimePicker, bool>(
    u"Checked", {.Standardwert = true,
                 .Geaendert = [](OstrelObject& o, const bool&, const bool&) { Als<DateTimePicker>(o).Verbinde(); }});
OstrelProperty<bool>* const DateTimePicker::ErlaubeTagesendeProperty =
    OstrelProperty<>::Register<DateTimePicker, bool>(u"ErlaubeTagesende", {.Standardwert = true});
OstrelProperty<bool>* const DateTimePicker::ShowUpDownProperty = OstrelProperty<>::Register<DateTimePicker, bool>(
    u"ShowUpDown", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Als<DateTimePicker>(o).Verbinde(); }});
OstrelProperty<LeftRightAlignment>* const DateTimePicker::DropDownAlignProperty =
    OstrelProperty<>::Register<DateTimePicker, LeftRightAlignment>(
        u"DropDownAlign", {.Pruefe = [](const LeftRightAlignment& a) { return static_cast<std::uint8_t>(a) < 2; }});
OstrelProperty<std::shared_ptr<const Kalenderformat>>* const DateTimePicker::KalenderformatProperty =
    OstrelProperty<>::Register<DateTimePicker, std::shared_ptr<const Kalenderformat>>(
        u"Kalenderformat", {.Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als<DateTimePicker>(o).Verbinde(); }});
const OstrelPropertyKey<bool>* const DateTimePicker::SegmentFokusPropertyKey =
    OstrelProperty<>::RegisterReadOnly<DateTimePicker, bool>(u"SegmentFokus");
const OstrelProperty<bool>* const DateTimePicker::SegmentFokusProperty = SegmentFokusPropertyKey->get_Property();

namespace {

template <class T>
void SegmentFokus(UIElement& e, RoutedEventArgs&) {
  auto& p = static_cast<T&>(e);
  // The focus property is written only when the state differs, so focus moving among the other
  // parts raises no change.
  const bool fokus = HatFokusIn(p.get_Feld().get());
  if (p.GetValue(T::SegmentFokusProperty) != fokus) p.SetValue(T::SegmentFokusPropertyKey, fokus);
}

}  // namespace

DateTimePicker::DateTimePicker() {
  static const bool einmal = [] {
    Klassenhandler(
        &KlassenTyp(),
        [](UIElement& e, KeyEventArgs& a) {
          auto& p = static_cast<DateTimePicker&>(e);
          // F4 and Alt+Down work the popup directly. The key counts as used even when the template
          // has no popup.
          if (a.Key == Key::F4 || (a.Key == Key::Down && Hat(a.Modifikatoren, ModifierKeys::Alt))) {
            if (p.popup_) p.popup_->set_IsOpen(!p.popup_->get_IsOpen());
            a.set_Handled(true);
          }
        },
        &SegmentFokus<DateTimePicker>);
    return true;
  }();
  (void)einmal;
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Gruppe);
}

const Kalenderformat& DateTimePicker::get_WirksamesFormat() const {
  return FormatOderAktuell(GetValue(KalenderformatProperty));
}

std::u16string DateTimePicker::get_Muster() const {
  const Kalenderformat& f = get_WirksamesFormat();
  switch (GetValue(FormatProperty)) {
    case DateTimePickerFormat::Short: return f.get_KurzesDatum();
    case DateTimePickerFormat::Time: return f.get_LangeZeit();
    case DateTimePickerFormat::Custom: {
      const auto c = GetValue(CustomFormatProperty);
      // Custom without a pattern shows the long date here, where DatePicker takes the short one.
      return c && !c->empty() ? *c : f.get_LangesDatum();
    }
    default: return f.get_LangesDatum();
  }
}

void DateTimePicker::Verbinde() {
  // Many property handlers call this, so it has to bear being called before the template exists
  // and in answer to the field's own change. In the second case schreibt_ is set and the field
  // already holds its value.
  if (!feld_ || schreibt_) return;
  schreibt_ = true;
  try {
    auto& f = *feld_;
    f.set_Kalenderformat(GetValue(KalenderformatProperty));
    f.set_Muster(get_Muster());
    const DateTime mi = GetValue(MinDateProperty), ma = GetValue(MaxDateProperty);
    // Crossed bounds are not passed on; the field keeps the ones it had.
    if (mi <= ma) {
      // Widen first, so that the new bounds never cross the old ones.
      f.set_Minimum(DateTime::MinValue());
      // If the field held 2020 to 2021 and the new bounds are 2023 to 2024, setting the minimum to
      // 2023 straight away would pass the old maximum of 2021.
      f.set_Maximum(ma);
      f.set_Minimum(mi);
    }
    // The value follows the pattern and the bounds, so the field takes it under the new ones.
    f.set_Wert(get_Value());
    // Without a check box the field is open whatever Checked says; with one, an unchecked box
    // locks and disables the field.
    const bool an = !GetValue(ShowCheckBoxProperty) || GetValue(CheckedProperty);
    f.set_Gesperrt(!an);
    f.SetValue(UIElement::IsEnabledProperty, an);
  } catch (...) {
    // Left set, the flag would make later calls of Verbinde return at once, and the field would no
    // longer follow the properties.
    schreibt_ = false;
    throw;
  }
  schreibt_ = false;
}

void DateTimePicker::Schritt(std::int32_t richtung) {
  // Without a field, with the field locked or with no active segment, a step does nothing.
  if (!feld_ || feld_->get_Gesperrt()) return;
  const std::int32_t i = feld_->get_Aktiv();
  if (i < 0) return;
  const auto [mi, ma] = feld_->Bereich(i);
  std::int32_t z = feld_->Zahl(i) + richtung;
  // Stepping past either end wraps round: month 12 plus 1 gives 13 and becomes 1, month 1 minus 1
  // gives 0 and becomes 12. The step itself hands a new number to the active segment only.
  if (z > ma) z = mi;
  if (z < mi) z = ma;
  feld_->SetzeSegment(i, z);
}

std::shared_ptr<Popup> DateTimePicker::Klappe(VorlagenKontext* k, std::shared_ptr<Border> flaeche) {
  auto& p = PruefeKontext<DateTimePicker>(k, "Die Klappe baut sich nur in der Vorlage eines DateTimePicker.");
  auto kalender = k->Teil(u"PART_Kalender", std::make_shared<Calendar>());
  // The calendar stores the callback and belongs to this picker, so a strong pointer would close a
  // ring of owners. If the picker is already gone, the press has no effect.
  std::weak_ptr<Visual> schwach = p.weak_from_this();
  kalender->set_TagBestaetigt([schwach](const DateTime& d) {
    const auto halt = schwach.lock();
    if (!halt) return;
    auto& picker = static_cast<DateTimePicker&>(*halt);
    // The chosen day keeps the time of day.
    const DateTime alt = picker.get_Value();
    // With 10 May 14:30 as the value, choosing 12 May gives 12 May 14:30. The kind also comes from
    // the old value, and the Begrenze of Value still applies the bounds.
    picker.set_Value(DateTime(d.get_Date().get_Ticks() + alt.get_TimeOfDay().get_Ticks(), alt.get_Kind()));
    if (picker.popup_) picker.popup_->set_IsOpen(false);
  });
  // Null in place of a property: the handlers of this picker set the popup's IsOpen themselves.
  return BaueKlappe(*k, std::move(flaeche), kalender, nullptr);
}

ControlTemplatePtr DateTimePicker::get_StandardVorlage() const {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<DateTimePicker>([](DateTimePicker&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rahmen = Rahmen(k);
        auto haken = k.Teil(u"PART_Haken", std::make_shared<ToggleButton>());
        // The part is a toggle button but plays the check box, and its role tells accessibility
        // tools so.
        AutomationDaten::Von(haken.get()).set_Rolle(AutomationRolle::Kontrollkaestchen);
        haken->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        haken->SetValue(FrameworkElement::MarginProperty, Thickness(4, 0, 0, 0));
        haken->SetValue(DockPanel::DockProperty, Dock::Left);
        k.Binde<Visibility>(haken.get(), Visual::VisibilityProperty, std::function<Visibility(Control&)>([](Control& c) {
                              return c.GetValue(ShowCheckBoxProperty) ? Visibility::Visible : Visibility::Collapsed;
                            }),
                            nullptr, {ShowCheckBoxProperty});
        // This shows Checked in the box; the click handler in OnApplyTemplate carries the toggled
        // state back.
        k.Binde<std::optional<bool>>(haken.get(), ToggleButton::IsCheckedProperty,
                                     std::function<std::optional<bool>(Control&)>(
                                         [](Control& c) { return std::optional(c.GetValue(CheckedProperty)); }),
                                     nullptr, {CheckedProperty});
        auto knopf = Knopf(k, u"PART_Knopf", Symbol(Symbole::Kalender()), 28);
        auto hoch = Wiederholer(k, u"PART_Hoch", u"\u25B2");
        auto runter = Wiederholer(k, u"PART_Runter", u"\u25BC");
        for (auto* b : {static_cast<UIElement*>(hoch.get()), static_cast<UIElement*>(runter.get())}) {
          k.Binde<Visibility>(b, Visual::VisibilityProperty, std::function<Visibility(Control&)>([](Control& c) {
                                return c.GetValue(ShowUpDownProperty) ? Visibility::Visible : Visibility::Collapsed;
                              }),
                              nullptr, {ShowUpDownProperty});
        }
        auto feld = k.Teil(u"PART_Segmente", std::make_shared<Segmentfeld>());
        feld->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        feld->SetValue(FrameworkElement::MarginProperty, Thickness(6, 0, 6, 0));
        auto dock = std::make_shared<DockPanel>();
        // Docking goes in this order: the calendar button takes the right edge, the down arrow the
        // place beside it, then the up arrow. The field comes last and gets the remaining space.
        for (UIElement* e : {static_cast<UIElement*>(haken.get()), static_cast<UIElement*>(knopf.get()),
                             static_cast<UIElement*>(runter.get()), static_cast<UIElement*>(hoch.get()),
                             static_cast<UIElement*>(feld.get())})
          dock->get_Children().Add(e);
        rahmen->set_Child(dock);
        auto popup = Klappe(&k, nullptr);
        auto wurzel = std::make_shared<Grid>();
        wurzel->get_Children().Add(rahmen.get());
        wurzel->get_Children().Add(popup.get());
        return wurzel;
      });
  return v;
}

void DateTimePicker::OnApplyTemplate() {
  feld_ = GetTemplateChild<Segmentfeld>(u"PART_Segmente");
  kalender_ = GetTemplateChild<Calendar>(u"PART_Kalender");
  popup_ = GetTemplateChild<Popup>(u"PART_Popup");
  if (feld_) {
    // Setting Value under the flag makes its handler's call of Verbinde return at once, so the
    // field is not rewritten in the middle of its own change. The flag is cleared on an exception
    // too.
    feld_->set_WertGeaendert([this](Segmentfeld& f) {
      if (schreibt_) return;
      schreibt_ = true;
      try {
        set_Value(f.get_Wert());
      } catch (...) {
        schreibt_ = false;
        throw;
      }
      schreibt_ = false;
    });
  }
  // Asking for ButtonBase lets a template supply another kind of button for the arrows than the
  // RepeatButton of the default one.
  if (auto b = GetTemplateChild<ButtonBase>(u"PART_Hoch"))
    b->AddHandler(ButtonBase::ClickEvent, [this](UIElement&, RoutedEventArgs&) { Schritt(1); });
  if (auto b = GetTemplateChild<ButtonBase>(u"PART_Runter"))
    b->AddHandler(ButtonBase::ClickEvent, [this](UIElement&, RoutedEventArgs&) { Schritt(-1); });
  if (auto b = GetTemplateChild<ToggleButton>(u"PART_Haken")) {
    b->AddHandler(ButtonBase::ClickEvent, [this](UIElement& s, RoutedEventArgs&) {
      // A state that is neither on nor off counts as unchecked.
      SetValue(CheckedProperty, static_cast<ToggleButton&>(s).get_IsChecked().value_or(false));
    });
  }
  if (auto b = GetTemplateChild<Button>(u"PART_Knopf")) {
    b->AddHandler(ButtonBase::ClickEvent, [this](UIElement&, RoutedEventArgs&) {
      if (!popup_) return;
      if (kalender_) {
        // The limits are cut to whole days and go in before the value, so the calendar has them
        // when the date arrives. The displayed month then follows the value.
        kalender_->SetValue(Calendar::KalenderformatProperty, GetValue(KalenderformatProperty));
        kalender_->SetValue(Calendar::DisplayDateStartProperty, std::optional(GetValue(MinDateProperty).get_Date()));
        kalender_->SetValue(Calendar::DisplayDateEndProperty, std::optional(GetValue(MaxDateProperty).get_Date()));
        kalender_->set_SelectedDate(get_Value());
        kalender_->set_DisplayDate(get_Value());
      }
      popup_->set_IsOpen(!popup_->get_IsOpen());
    });
  }
  // The field can be reached from here on, so what gathered in the properties before is now
  // written into it.
  Verbinde();
}

// ================================================================= TimePicker

bool TimePicker::Gilt(const Zeitspanne& dauer) noexcept {
  // The range is half open: 0:00 and 23:59:59 are valid, 24:00 is not.
  return dauer.get_Ticks() >= 0 && dauer.get_Ticks() < TicksProTag;
}

OstrelProperty<std::optional<Zeitspanne>>* const TimePicker::SelectedTimeProperty =
    OstrelProperty<>::Register<TimePicker, std::optional<Zeitspanne>>(
        u"SelectedTime", {.Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als<TimePicker>(o).Verbinde(); },
                          .Begrenze = [](OstrelObject&, const std::optional<Zeitspanne>& t) {
                            // Outside one day: no time (the default).
                            return t && !Gilt(*t) ? std::nullopt : t;
                          }});
OstrelProperty<std::optional<std::u16string>>* const TimePicker::ClockIdentifierProperty =
    OstrelProperty<>::Register<TimePicker, std::optional<std::u16string>>(
        u"ClockIdentifier",
        {.Geaendert = [](OstrelObject& o, const auto&, const auto&) {
           // The rows are formatted with get_Muster, so a change of clock has to rewrite the list
           // as well as the field.
           Als<TimePicker>(o).Verbinde();
           Als<TimePicker>(o).FuelleListe();
         },
         .Begrenze = [](OstrelObject&, const std::optional<std::u16string>& t) {
           // Only these two names are taken; other text becomes none, and then the format decides
           // between the clocks.
           if (!t || *t == u"12HourClock" || *t == u"24HourClock") return t;
           return std::optional<std::u16string>();
         }});
// An increment outside 1 to 59 becomes 1, so 60 gives a list by the minute, not by the hour.
OstrelProperty<std::int32_t>* const TimePicker::MinuteIncrementProperty = OstrelProperty<>::Register<TimePicker, std::int32_t>(
    u"MinuteIncrement", {.Standardwert = 1,
                         .Geaendert = [](OstrelObject& o, const auto&, const auto&) { Als<TimePicker>(o).FuelleListe(); },
                         .Begrenze = [](OstrelObject&, const std::int32_t& n) { return n >= 1 && n <= 59 ? n : 1; }});
OstrelProperty<bool>* const TimePicker::UseSecondsProperty = OstrelProperty<>::Register<TimePicker, bool>(
    u"UseSeconds", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) {
      Als<TimePicker>(o).Verbinde();
      Als<TimePicker>(o).FuelleListe();
    }});
OstrelProperty<std::optional<std::u16string>>* const TimePicker::PlaceholderTextProperty =
    OstrelProperty<>::Register<TimePicker, std::optional<std::u16string>>(u"PlaceholderText");
// There is no change handler here: the popup is bound to the property, and its Opened and Closed
// events start the work that follows.
OstrelProperty<bool>* const TimePicker::IsDropDownOpenProperty =
    OstrelProperty<>::Register<TimePicker, bool>(u"IsDropDownOpen", {.Begrenze = OffenWennAktiv});
OstrelProperty<std::shared_ptr<const Kalenderformat>>* const TimePicker::KalenderformatProperty =
    OstrelProperty<>::Register<TimePicker, std::shared_ptr<const Kalenderformat>>(
        u"Kalenderformat", {.Geaendert = [](OstrelObject& o, const auto&, const auto&) {
          Als<TimePicker>(o).Verbinde();
          Als<TimePicker>(o).FuelleListe();
        }});
const OstrelPropertyKey<bool>* const TimePicker::SegmentFokusPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TimePicker, bool>(u"SegmentFokus");
const OstrelProperty<bool>* const TimePicker::SegmentFokusProperty = SegmentFokusPropertyKey->get_Property();

TimePicker::TimePicker() {
  static const bool einmal = [] {
    Klassenhandler(
        &KlassenTyp(),
        [](UIElement& e, KeyEventArgs& a) {
          auto& p = static_cast<TimePicker&>(e);
          if (a.Key == Key::F4 || (a.Key == Key::Down && Hat(a.Modifikatoren, ModifierKeys::Alt))) {
            p.SetValue(IsDropDownOpenProperty, !p.GetValue(IsDropDownOpenProperty));
            a.set_Handled(true);
          }
        },
        &SegmentFokus<TimePicker>);
    return true;
  }();
  (void)einmal;
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Gruppe);
}

const Kalenderformat& TimePicker::get_WirksamesFormat() const {
  return FormatOderAktuell(GetValue(KalenderformatProperty));
}

std::u16string TimePicker::get_Muster() const {
  const auto uhr = GetValue(ClockIdentifierProperty);
  // A set clock wins over the format. Begrenze lets only the two names through, so anything but
  // the first means 24 hours.
  const bool zwoelf = uhr ? *uhr == u"12HourClock" : get_WirksamesFormat().get_Zwoelfstunden();
  const bool sekunden = GetValue(UseSecondsProperty);
  if (zwoelf) return sekunden ? u"h:mm:ss tt" : u"h:mm tt";
  return sekunden ? u"HH:mm:ss" : u"HH:mm";
}

void TimePicker::Verbinde() {
  if (!feld_ || schreibt_) return;
  schreibt_ = true;
  try {
    feld_->set_Kalenderformat(GetValue(KalenderformatProperty));
    feld_->set_Muster(get_Muster());
    const auto t = get_SelectedTime();
    // The field works on a DateTime, so the time goes in as bare ticks: 14:30 is 870 minutes of
    // them. No time goes in as 0:00, and the mark for an empty field tells it from a real
    // midnight.
    feld_->set_Wert(DateTime(t ? t->get_Ticks() : 0));
    feld_->set_Leer(!t);
  } catch (...) {
    schreibt_ = false;
    throw;
  }
  schreibt_ = false;
}

void TimePicker::FuelleListe() {
  if (!liste_) return;
  auto& items = liste_->get_Items();
  items.Clear();
  const std::int32_t schritt = GetValue(MinuteIncrementProperty);
  const Kalenderformat& f = get_WirksamesFormat();
  const std::u16string muster = get_Muster();
  // Row n stands for n times the increment in minutes, and ZeileDerZeit and WaehleZeile rely on
  // that. An increment of 15 gives 96 rows; 7 gives 206, the last at 23:55.
  for (std::int32_t m = 0; m < 24 * 60; m += schritt) {
    const DateTime d(static_cast<std::int64_t>(m) * TicksProMinute);
    items.Add(Wert(f.Formatiere(d, muster)));
  }
  // Clearing has taken the marked row away, so in an open list the row is marked and focused
  // again.
  if (popup_ && popup_->get_IsOpen()) Aufgeklappt();
}

std::int32_t TimePicker::ZeileDerZeit() const {
  const auto t = get_SelectedTime();
  if (!t) return -1;
  // Whole-number division goes down to the row at or before the time: 14:37 is minute 877, and 877
  // / 15 is row 58, which stands for 14:30.
  return static_cast<std::int32_t>(t->get_Ticks() / TicksProMinute / GetValue(MinuteIncrementProperty));
}

void TimePicker::Aufgeklappt() {
  if (!liste_) return;
  const std::int32_t zeile = ZeileDerZeit();
  // Marking the row is no choice: the list's selection only says where the time is.
  liste_->set_SelectedIndex(zeile);
  liste_->get_Auswahl().SetzeAktuell(zeile);
  // The list may be opening for the first time, and its template has to be in place before it can
  // scroll to a row. Without a time it scrolls to the first one.
  liste_->ApplyTemplate();
  liste_->BringIndexIntoView(zeile >= 0 ? zeile : 0);
  // With the focus in the list, its own keys and the Enter handler from Klappe work straight after
  // opening.
  liste_->Focus();
}

void TimePicker::Zugeklappt() {
  // The popup closes itself on Escape and on a press outside; the property follows.
  if (GetValue(IsDropDownOpenProperty)) SetValue(IsDropDownOpenProperty, false);
  // Without an earlier focus to go back to, the focus would stay in the parked list.
  auto* ev = EingabeVerwaltung::Von(this);
  if (ev && liste_ && feld_ && Popup::IstIn(ev->get_Fokus(), liste_.get())) feld_->Focus();
}

void TimePicker::WaehleZeile(std::int32_t zeile) {
  // The key handler passes the list's focused index on unchecked, so an index of -1 or one beyond
  // the rows ends here.
  if (!liste_ || zeile < 0 || zeile >= liste_->get_Items().get_Count()) return;
  // Row 58 at an increment of 15 is 870 minutes, or 14:30. Rows stand for whole minutes, so a
  // choice sets the seconds to zero.
  set_SelectedTime(Zeitspanne::AusMinuten(static_cast<std::int64_t>(zeile) * GetValue(MinuteIncrementProperty)));
  SetValue(IsDropDownOpenProperty, false);
}

std::shared_ptr<Popup> TimePicker::Klappe(VorlagenKontext* k, std::shared_ptr<Border> flaeche) {
  auto& p = PruefeKontext<TimePicker>(k, "Die Klappe baut sich nur in der Vorlage eines TimePicker.");
  auto liste = k->Teil(u"PART_Zeiten", std::make_shared<ListBox>());
  liste->SetValue(FrameworkElement::MaxHeightProperty, 240.0);
  std::weak_ptr<Visual> schwach = p.weak_from_this();
  // The row has taken the press (and selected itself) before it reaches the list; a
  // press on the row already selected changes no selection, so the press chooses.
  liste->AddHandler(
      UIElement::PointerPressedEvent,
      [schwach](UIElement& s, PointerEventArgs& a) {
        if (a.GeaenderteTaste != ZeigerTasten::Links) return;
        // Held for the choice: a handler of the new time may drop the picker.
        const auto halt = schwach.lock();
        if (!halt) return;
        // The list too may go when the choice changes the picker; this holds it until the handler
        // is done.
        const auto listeHalt = s.shared_from_this();
        auto& l = static_cast<ListBox&>(s);
        std::int32_t zeile = -1;
        // The press lands on whatever is drawn inside the row, so the search climbs the visual
        // tree to a row that belongs to this list. A press beside the rows finds none and is not
        // marked as handled here.
        for (auto* v = dynamic_cast<Visual*>(a.get_Source()); v && v != &l; v = v->get_VisualParent()) {
          if (auto* z = dynamic_cast<ListBoxItem*>(v); z && z->get_ListBox() == &l) {
            zeile = l.get_ItemContainerGenerator().IndexFromContainer(z);
            break;
          }
        }
        if (zeile < 0) return;
        a.set_Handled(true);
        static_cast<TimePicker&>(*halt).WaehleZeile(zeile);
      },
      true);
  liste->AddHandler(UIElement::KeyDownEvent, [schwach](UIElement& s, KeyEventArgs& a) {
    // Enter with a modifier key, or an Enter that something else has already used, chooses
    // nothing.
    if (a.get_Handled() || a.Key != Key::Enter || a.Modifikatoren != ModifierKeys::None) return;
    const auto halt = schwach.lock();
    if (!halt) return;
    const auto listeHalt = s.shared_from_this();
    a.set_Handled(true);
    static_cast<TimePicker&>(*halt).WaehleZeile(static_cast<ListBox&>(s).FokusIndex());
  });
  return BaueKlappe(*k, std::move(flaeche), liste, IsDropDownOpenProperty);
}

ControlTemplatePtr TimePicker::get_StandardVorlage() const {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<TimePicker>([](TimePicker&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rahmen = Rahmen(k);
        auto knopf = Knopf(k, u"PART_Knopf", Symbol(Symbole::Uhrzeit()), 28);
        auto feld = k.Teil(u"PART_Segmente", std::make_shared<Segmentfeld>());
        feld->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        feld->SetValue(FrameworkElement::MarginProperty, Thickness(6, 0, 6, 0));
        auto dock = std::make_shared<DockPanel>();
        dock->get_Children().Add(knopf.get());
        dock->get_Children().Add(feld.get());
        rahmen->set_Child(dock);
        auto popup = Klappe(&k, nullptr);
        auto wurzel = std::make_shared<Grid>();
        wurzel->get_Children().Add(rahmen.get());
        wurzel->get_Children().Add(popup.get());
        return wurzel;
      });
  return v;
}

void TimePicker::OnApplyTemplate() {
  feld_ = GetTemplateChild<Segmentfeld>(u"PART_Segmente");
  liste_ = GetTemplateChild<ListBox>(u"PART_Zeiten");
  popup_ = GetTemplateChild<Popup>(u"PART_Popup");
  // Drops the subscriptions to the former popup before the new one is joined.
  auf_ = {};
  zu_ = {};
  if (popup_) {
    // These run however the popup was opened or closed: by the button, by a key, by a choice or by
    // the popup itself.
    auf_ = popup_->add_Opened([this](Popup&) { Aufgeklappt(); });
    zu_ = popup_->add_Closed([this](Popup&) { Zugeklappt(); });
  }
  if (feld_) {
    feld_->set_WertGeaendert([this](Segmentfeld& f) {
      if (schreibt_) return;
      schreibt_ = true;
      try {
        // Verbinde stays out while the flag is set, so the empty mark has to be cleared here.
        // Otherwise the first entry would set a time and leave the field marked as empty.
        set_SelectedTime(f.get_Wert().get_TimeOfDay());
        f.set_Leer(false);
      } catch (...) {
        schreibt_ = false;
        throw;
      }
      schreibt_ = false;
    });
  }
  if (auto b = GetTemplateChild<Button>(u"PART_Knopf")) {
    b->AddHandler(ButtonBase::ClickEvent, [this](UIElement&, RoutedEventArgs&) {
      SetValue(IsDropDownOpenProperty, !GetValue(IsDropDownOpenProperty));
    });
  }
  // Neither list nor field could be reached when earlier property changes asked for them, so both
  // are filled now.
  FuelleListe();
  Verbinde();
}

}  // namespace ostrel::ui
