#pragma once
// Message elements whose texts feed the accessibility layer: a notification card (a
// button with a title, a message and a type whose live-region urgency follows the
// type) and a snackbar (a message with one action). Their look comes from the theme;
// the parts "PART_Schliessen" (the card's close button) and "PART_Aktion" (the
// snackbar's action) are optional and, when the template has them, raise the events
// below. Pointer entry and exit, and a change of ActionText, do nothing yet.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/ereignis.h"
#include "ui/controls/button_base.h"

namespace ostrel::ui {

enum class NotificationType : std::uint8_t { Information = 0, Success = 1, Warning = 2, Error = 3 };
std::string_view NameVon(NotificationType t) noexcept;

class NotificationCard : public ButtonBase {
  OSTREL_KLASSE(NotificationCard, ButtonBase)

 public:
  static OstrelProperty<std::u16string>* const TitleProperty;
  static OstrelProperty<std::u16string>* const MessageProperty;
  static OstrelProperty<NotificationType>* const NotificationTypeProperty;

  NotificationCard();
  std::u16string get_Title() const { return GetValue(TitleProperty); }
  void set_Title(std::u16string t) { SetValue(TitleProperty, std::move(t)); }
  std::u16string get_Message() const { return GetValue(MessageProperty); }
  void set_Message(std::u16string t) { SetValue(MessageProperty, std::move(t)); }

  // The close part was clicked.
  [[nodiscard]] Abo add_SchliessenGeklickt(std::function<void(NotificationCard&)> h) {
    return schliessen_.Abonniere(std::move(h));
  }
  void OnApplyTemplate() override;

 private:
  Ereignis<NotificationCard&> schliessen_;
};

class Snackbar : public Control {
  OSTREL_KLASSE(Snackbar, Control)

 public:
  static OstrelProperty<std::u16string>* const MessageProperty;
  static OstrelProperty<std::u16string>* const ActionTextProperty;

  Snackbar();
  std::u16string get_Message() const { return GetValue(MessageProperty); }
  void set_Message(std::u16string t) { SetValue(MessageProperty, std::move(t)); }

  // The action part was clicked.
  [[nodiscard]] Abo add_AktionGeklickt(std::function<void(Snackbar&)> h) { return aktion_.Abonniere(std::move(h)); }
  void OnApplyTemplate() override;

 private:
  Ereignis<Snackbar&> aktion_;
};

}  // namespace ostrel::ui
