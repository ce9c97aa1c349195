/*
 * Provides the visual parts of a calendar: tables, rows, column heads, the month and the buttons
 * for days, months and years. Data flows down through the Setze methods, which store the date and
 * write text, flags, enabled state and visibility only where they differ. Input flows back up: the
 * buttons pass presses and clicks to their calendar through a raw pointer that is tested before
 * use. The parts take their automation role from AutomationDaten, which also creates their peers.
 */
#include "ui/controls/dates/kalenderteile.h"

#include "ui/controls/dates/calendar.h"
#include "ui/controls/content_control.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/automation_daten.h"

namespace ostrel::ui {

namespace {

const OstrelPropertyKey<bool>* TagFlag(std::u16string_view name) {
  return OstrelProperty<>::RegisterReadOnly<CalendarDayButton, bool>(name);
}
const OstrelPropertyKey<bool>* KnopfFlag(std::u16string_view name) {
  return OstrelProperty<>::RegisterReadOnly<CalendarButton, bool>(name);
}

// Written at the local level, and only when it changes.
void SetzeWennAnders(UIElement& e, bool aktiv, bool sichtbar) {
  if (e.GetValue(UIElement::IsEnabledProperty) != aktiv) e.SetValue(UIElement::IsEnabledProperty, aktiv);
  const Visibility v = sichtbar ? Visibility::Visible : Visibility::Hidden;
  if (e.GetValue(Visual::VisibilityProperty) != v) e.SetValue(Visual::VisibilityProperty, v);
}

// Reads through the public property but writes through the key, because the property itself is
// registered read-only. Comparing first spares a refresh of the whole grid the writes for cells
// that stay as they are.
void SetzeFlag(UIElement& e, const OstrelPropertyKey<bool>* schluessel, bool wert) {
  if (e.GetValue(schluessel->get_Property()) != wert) e.SetValue(schluessel, wert);
}

}  // namespace

// Keeps its own copy of the last text, since the view passed in may not outlive the call. The
// comparison never looks at the cell, so one Zellschrift must serve one Zelltext, and text set on
// that cell by another route would go unnoticed here.
void Zellschrift::Schreibe(Zelltext& zelle, std::u16string_view neu) {
  if (Text == neu) return;
  Text.assign(neu);
  zelle.SetzeText(neu);
}

// ---------------------------------------------------------------- tables, rows, heads

Kalendergitter::Kalendergitter() { AutomationDaten::Von(this).set_Rolle(AutomationRolle::Tabelle); }
std::shared_ptr<AutomationPeer> Kalendergitter::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

Kalenderraster::Kalenderraster() { AutomationDaten::Von(this).set_Rolle(AutomationRolle::Tabelle); }
std::shared_ptr<AutomationPeer> Kalenderraster::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

Kalenderzeile::Kalenderzeile(std::int32_t zeile) : zeile_(zeile) {
  // One row, so that the cells of a calendar row lie side by side.
  SetValue(UniformGrid::RowsProperty, 1);
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Tabellenzeile);
}
std::shared_ptr<AutomationPeer> Kalenderzeile::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

Kalenderkopf::Kalenderkopf(Calendar* kalender, std::int32_t spalte) : kalender_(kalender), spalte_(spalte) {
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Spaltenkopf);
}
std::shared_ptr<AutomationPeer> Kalenderkopf::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

Kalendermonat::Kalendermonat() {
  // A function-local static runs its initialiser once, at the first construction, so the
  // class-wide default of not being focusable is overridden a single time however many months are
  // built.
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    return true;
  }();
  (void)einmal;
}

void Kalendermonat::OnApplyTemplate() {
  // Reports to the calendar only now, when the template has been applied and its parts can be
  // looked up.
  if (kalender_) kalender_->MonatsvorlageAngewendet(*this);
}

// ---------------------------------------------------------------- the day button

const OstrelPropertyKey<bool>* const CalendarDayButton::IsTodayPropertyKey = TagFlag(u"IsToday");
const OstrelPropertyKey<bool>* const CalendarDayButton::IsSelectedPropertyKey = TagFlag(u"IsSelected");
const OstrelPropertyKey<bool>* const CalendarDayButton::IsInactivePropertyKey = TagFlag(u"IsInactive");
const OstrelPropertyKey<bool>* const CalendarDayButton::IsBlackedOutPropertyKey = TagFlag(u"IsBlackedOut");
const OstrelPropertyKey<bool>* const CalendarDayButton::IsHighlightedPropertyKey = TagFlag(u"IsHighlighted");
const OstrelPropertyKey<bool>* const CalendarDayButton::IsBoldedPropertyKey = TagFlag(u"IsBolded");
// The properties must stay below the keys. Statics in one source file are initialised in the order
// of their definition, so a key defined further down would still be null when dereferenced here.
const OstrelProperty<bool>* const CalendarDayButton::IsTodayProperty = IsTodayPropertyKey->get_Property();
const OstrelProperty<bool>* const CalendarDayButton::IsSelectedProperty = IsSelectedPropertyKey->get_Property();
const OstrelProperty<bool>* const CalendarDayButton::IsInactiveProperty = IsInactivePropertyKey->get_Property();
const OstrelProperty<bool>* const CalendarDayButton::IsBlackedOutProperty = IsBlackedOutPropertyKey->get_Property();
const OstrelProperty<bool>* const CalendarDayButton::IsHighlightedProperty = IsHighlightedPropertyKey->get_Property();
const OstrelProperty<bool>* const CalendarDayButton::IsBoldedProperty = IsBoldedPropertyKey->get_Property();

CalendarDayButton::CalendarDayButton(Calendar* kalender, std::int32_t block, std::int32_t zelle,
                                     std::shared_ptr<Zelltext> text)
    : kalender_(kalender), block_(block), zelle_(zelle), text_(std::move(text)) {
  // Class handlers serve every day button, so they are registered once, with the first one built.
  // The casts hold because registration is bound to this class's type. Together the three handlers
  // let the calendar follow a drag: the press names the day and the modifier keys, each entered
  // button names its day, and the release names none.
  static const bool einmal = [] {
    EventManager::RegisterClassHandler<PointerEventArgs>(
        &KlassenTyp(), UIElement::PreviewPointerPressedEvent, [](UIElement& e, PointerEventArgs& a) {
          auto& k = static_cast<CalendarDayButton&>(e);
          if (k.kalender_) k.kalender_->TagGedrueckt(k, a.Modifikatoren);
        }, true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        &KlassenTyp(), UIElement::PointerEnteredEvent, [](UIElement& e, PointerEventArgs&) {
          auto& k = static_cast<CalendarDayButton&>(e);
          if (k.kalender_) k.kalender_->TagUeberfahren(k);
        }, true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        &KlassenTyp(), UIElement::PointerReleasedEvent, [](UIElement& e, PointerEventArgs&) {
          auto& k = static_cast<CalendarDayButton&>(e);
          if (k.kalender_) k.kalender_->TagLosgelassen();
        }, true);
    return true;
  }();
  (void)einmal;
  SetValue(UIElement::FocusableProperty, true);
  // Focus can be given to a day, but the Tab key does not stop at each cell of the grid.
  SetValue(UIElement::IsTabStopProperty, false);
  // The content is set once and stays the same object; later texts are written into it by Setze.
  if (text_) SetValue(ContentControl::ContentProperty, Wert(text_));
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Tabellenzelle);
}

// Fills the cell for one day. An unused cell gets a default date and is disabled and hidden, yet
// the flags are still written as passed, so the caller must clear them. A null text leaves the
// last one standing.
void CalendarDayButton::Setze(bool inGebrauch, const DateTime& datum, const std::u16string* text, bool heute,
                              bool gewaehlt, bool inaktiv, bool gesperrt, std::uint16_t markierung) {
  inGebrauch_ = inGebrauch;
  datum_ = inGebrauch ? datum : DateTime();
  // The texts come from one shared table, so the pointer tells a change.
  if (text && text_ && text != geschrieben_) {
    // Only the address is remembered, so a table string altered in place would not reach the cell.
    geschrieben_ = text;
    text_->SetzeText(*text);
  }
  SetzeFlag(*this, IsTodayPropertyKey, heute);
  SetzeFlag(*this, IsSelectedPropertyKey, gewaehlt);
  SetzeFlag(*this, IsInactivePropertyKey, inaktiv);
  SetzeFlag(*this, IsBlackedOutPropertyKey, gesperrt);
  // The low byte means highlighted, the high byte bold: 0x0003 sets only the first flag, 0x0100
  // only the second, 0x0101 both.
  SetzeFlag(*this, IsHighlightedPropertyKey, (markierung & 0xFF) != 0);
  SetzeFlag(*this, IsBoldedPropertyKey, (markierung >> 8) != 0);
  // A blacked-out day in use stays enabled; gesperrt sets its flag and nothing else.
  SetzeWennAnders(*this, inGebrauch, inGebrauch);
}

void CalendarDayButton::SetzeHeute(bool heute) { SetzeFlag(*this, IsTodayPropertyKey, heute); }

void CalendarDayButton::OnClick() {
  if (!kalender_) return;
  // Click handlers run inside the base call and may drop the last other reference to this button,
  // so it holds itself until the end. They may also detach it from the calendar, which is why
  // kalender_ is tested a second time.
  const std::shared_ptr<Visual> halt = shared_from_this();
  Button::OnClick();
  if (kalender_) kalender_->TagGeklickt(*this);
}

ControlTemplatePtr CalendarDayButton::get_StandardVorlage() const {
  // One template is shared by all day buttons, so the bindings read from the control passed in
  // rather than capturing a button. Each binding lists the properties its function reads; one left
  // out would not trigger an update.
  static const ControlTemplatePtr vorlage = ControlTemplate::Fuer<CalendarDayButton>(
      [](CalendarDayButton&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        const auto tag = [](Control& c) -> CalendarDayButton& { return static_cast<CalendarDayButton&>(c); };
        auto ring = std::make_shared<Border>();
        ring->SetValue(Border::CornerRadiusProperty, CornerRadius(3));
        k.Binde<graphics::BrushPtr>(
            ring.get(), Border::BorderBrushProperty,
            [tag](Control& c) {
              return tag(c).get_IsSelected() || tag(c).get_IsToday() ? c.GetValue(Control::ForegroundProperty) : nullptr;
            },
            nullptr, {IsSelectedProperty, IsTodayProperty, Control::ForegroundProperty});
        k.Binde<Thickness>(
            ring.get(), Border::BorderThicknessProperty,
            [tag](Control& c) { return Thickness(tag(c).get_IsSelected() ? 2 : tag(c).get_IsToday() ? 1 : 0); }, nullptr,
            {IsSelectedProperty, IsTodayProperty});
        auto darsteller = ContentControl::Darsteller(&k);
        // The opacity sits on the content, not on the ring, so an inactive day fades its text to
        // half while a ring around it keeps full strength.
        k.Binde<double>(
            darsteller.get(), Visual::OpacityProperty,
            [tag](Control& c) { return tag(c).get_IsInactive() ? 0.5 : 1.0; }, nullptr, {IsInactiveProperty});
        ring->set_Child(darsteller);
        return ring;
      });
  return vorlage;
}

std::shared_ptr<AutomationPeer> CalendarDayButton::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

// ---------------------------------------------------------------- the month/year button

const OstrelPropertyKey<bool>* const CalendarButton::IsInactivePropertyKey = KnopfFlag(u"IsInactive");
const OstrelPropertyKey<bool>* const CalendarButton::HasSelectedDaysPropertyKey = KnopfFlag(u"HasSelectedDays");
const OstrelProperty<bool>* const CalendarButton::IsInactiveProperty = IsInactivePropertyKey->get_Property();
const OstrelProperty<bool>* const CalendarButton::HasSelectedDaysProperty = HasSelectedDaysPropertyKey->get_Property();

CalendarButton::CalendarButton(Calendar* kalender, std::int32_t index, std::shared_ptr<Zelltext> text)
    : kalender_(kalender), index_(index), text_(std::move(text)) {
  SetValue(UIElement::FocusableProperty, true);
  SetValue(UIElement::IsTabStopProperty, false);
  if (text_) SetValue(ContentControl::ContentProperty, Wert(text_));
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Tabellenzelle);
}

// The text arrives as a view with no lasting address, so schrift_ compares it by content, unlike
// the day button's pointer test.
void CalendarButton::Setze(bool inGebrauch, const DateTime& datum, std::u16string_view text, bool inaktiv,
                           bool mitAuswahl, bool aktiv) {
  inGebrauch_ = inGebrauch;
  datum_ = inGebrauch ? datum : DateTime();
  if (text_) schrift_.Schreibe(*text_, text);
  SetzeFlag(*this, IsInactivePropertyKey, inaktiv);
  SetzeFlag(*this, HasSelectedDaysPropertyKey, mitAuswahl);
  // Visibility depends on use alone, enabling also on aktiv: a cell in use with aktiv false is
  // shown but disabled.
  SetzeWennAnders(*this, inGebrauch && aktiv, inGebrauch);
}

void CalendarButton::OnClick() {
  if (!kalender_) return;
  // Held for the same reason as in the day button: the handlers run by the base call may release
  // this one.
  const std::shared_ptr<Visual> halt = shared_from_this();
  Button::OnClick();
  if (kalender_) kalender_->ButtonGeklickt(*this);
}

std::shared_ptr<AutomationPeer> CalendarButton::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

std::shared_ptr<AutomationPeer> Kalenderknopf::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

}  // namespace ostrel::ui
