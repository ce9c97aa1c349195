/*
 * Ties the notification card and the snackbar to their accessibility data and to one button each
 * in their templates. Property callbacks copy a changed title, message or notification type into
 * the element's AutomationDaten. Applying a template looks up the named part through Verdrahte,
 * which turns its click into the control's own event.
 */
#include "ui/controls/benachrichtigung.h"

#include "ui/core/automation_daten.h"
#include "ui/core/routed_event.h"

namespace ostrel::ui {

namespace {
// Raises the control's event when the template's part is a button and is clicked; the
// control is held weakly (its template holds the part).
template <class C>
void Verdrahte(C& c, std::u16string_view teil, Ereignis<C&>& ereignis) {
  // A template without the part, or with one that is no button, is accepted: nothing is wired and
  // no error is raised.
  const auto knopf = c.template GetTemplateChild<ButtonBase>(teil);
  if (!knopf) return;
  const std::weak_ptr<Visual> schwach = c.weak_from_this();
  // The event is a member of the control, so the captured reference is used only after the lock
  // has succeeded; halt then keeps the control alive until the handlers return.
  knopf->AddHandler(ButtonBase::ClickEvent, [schwach, &ereignis](UIElement&, RoutedEventArgs& e) {
    const auto halt = schwach.lock();
    if (!halt) return;
    // Marked before the control's event is raised, so handlers further along the route that skip
    // handled events do not take a click on the part for one on the card, itself a ButtonBase.
    e.set_Handled(true);
    ereignis.Ausloesen(static_cast<C&>(*halt));
  });
}
}  // namespace

std::string_view NameVon(NotificationType t) noexcept {
  switch (t) {
    case NotificationType::Information: return "Information";
    case NotificationType::Success: return "Success";
    case NotificationType::Warning: return "Warning";
    case NotificationType::Error: return "Error";
  }
  // Reached only by a value outside the four enumerators, for example one made by a cast.
  return "?";
}

OstrelProperty<std::u16string>* const NotificationCard::TitleProperty =
    OstrelProperty<>::Register<NotificationCard, std::u16string>(
        u"Title", {.Geaendert = [](OstrelObject& o, const std::u16string&, const std::u16string& neu) {
          AutomationDaten::Von(static_cast<UIElement*>(&static_cast<NotificationCard&>(o))).set_Name(neu);
        }});
OstrelProperty<std::u16string>* const NotificationCard::MessageProperty =
    OstrelProperty<>::Register<NotificationCard, std::u16string>(
        u"Message", {.Geaendert = [](OstrelObject& o, const std::u16string&, const std::u16string& neu) {
          AutomationDaten::Von(static_cast<UIElement*>(&static_cast<NotificationCard&>(o))).set_Hilfetext(neu);
        }});
// Errors ask for Assertive, the other three types for Polite. Pruefe accepts the underlying values
// 0 to 3 and refuses 4 and above.
OstrelProperty<NotificationType>* const NotificationCard::NotificationTypeProperty =
    OstrelProperty<>::Register<NotificationCard, NotificationType>(
        u"NotificationType",
        {.Geaendert =
             [](OstrelObject& o, const NotificationType&, const NotificationType& neu) {
               AutomationDaten::Von(static_cast<UIElement*>(&static_cast<NotificationCard&>(o)))
                   .set_LiveSetting(neu == NotificationType::Error ? AutomationLiveSetting::Assertive : AutomationLiveSetting::Polite);
             },
         .Pruefe = [](const NotificationType& t) { return static_cast<std::uint8_t>(t) < 4; }});

NotificationCard::NotificationCard() {
  // The default type's urgency, as a change to it would set.
  AutomationDaten::Von(this).set_LiveSetting(AutomationLiveSetting::Polite);
}

void NotificationCard::OnApplyTemplate() {
  ButtonBase::OnApplyTemplate();
  Verdrahte(*this, u"PART_Schliessen", schliessen_);
}

// The message becomes the accessible name here, whereas the card uses its title for that and puts
// its message into the help text.
OstrelProperty<std::u16string>* const Snackbar::MessageProperty = OstrelProperty<>::Register<Snackbar, std::u16string>(
    u"Message", {.Geaendert = [](OstrelObject& o, const std::u16string&, const std::u16string& neu) {
      AutomationDaten::Von(static_cast<UIElement*>(&static_cast<Snackbar&>(o))).set_Name(neu);
    }});
OstrelProperty<std::u16string>* const Snackbar::ActionTextProperty =
    OstrelProperty<>::Register<Snackbar, std::u16string>(u"ActionText");

Snackbar::Snackbar() = default;

void Snackbar::OnApplyTemplate() {
  Control::OnApplyTemplate();
  Verdrahte(*this, u"PART_Aktion", aktion_);
}

}  // namespace ostrel::ui
