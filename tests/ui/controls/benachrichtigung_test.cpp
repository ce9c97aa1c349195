// Notification card and snackbar: the accessibility reactions of their texts and type,
// the refused type, and the optional parts a template may bring.
#include "ui/controls/benachrichtigung.h"

#include <gtest/gtest.h>

#include "ui/core/automation_daten.h"
#include "ui/controls/button.h"
#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

const AutomationDaten& Daten(UIElement& e) { return AutomationDaten::Von(&e); }

TEST(NotificationCard, TexteUndDringlichkeit) {
  NotificationCard k;
  EXPECT_EQ(static_cast<int>(Daten(k).get_LiveSetting()), 1);  // Information: polite
  struct Fall {
    NotificationType typ;
    std::int32_t live;
  };
  for (const Fall& f : {Fall{NotificationType::Error, 2}, Fall{NotificationType::Warning, 1},
                        Fall{NotificationType::Success, 1}, Fall{NotificationType::Error, 2},
                        Fall{NotificationType::Information, 1}}) {
    k.SetValue(NotificationCard::NotificationTypeProperty, f.typ);
    EXPECT_EQ(static_cast<int>(Daten(k).get_LiveSetting()), f.live) << NameVon(f.typ);
  }
  EXPECT_ANY_THROW(k.SetValue(NotificationCard::NotificationTypeProperty, static_cast<NotificationType>(4)));
  EXPECT_EQ(k.GetValue(NotificationCard::NotificationTypeProperty), NotificationType::Information);

  k.set_Title(u"Update bereit");
  k.set_Message(u"Ostrel Studio 2.1 kann installiert werden.");
  EXPECT_EQ(Daten(k).get_Name(), u"Update bereit");
  EXPECT_EQ(Daten(k).get_Hilfetext(), u"Ostrel Studio 2.1 kann installiert werden.");
  k.ClearValue(NotificationCard::TitleProperty);  // absent reads back empty
  EXPECT_EQ(k.get_Title(), u"");
  EXPECT_EQ(Daten(k).get_Name(), u"");

  Snackbar s;
  s.set_Message(u"Gelöscht");
  EXPECT_EQ(Daten(s).get_Name(), u"Gelöscht");
  s.SetValue(Snackbar::ActionTextProperty, std::u16string(u"Rückgängig"));
  EXPECT_EQ(Daten(s).get_Name(), u"Gelöscht");
}

// A template with the optional parts: the close part of a card and the action part of
// a snackbar raise their events; without the parts nothing is wired.
TEST(NotificationCard, OptionaleTeile) {
  const auto vorlage = [](std::u16string teil) {
    return ControlTemplate::Fuer<Control>([teil](Control&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
      auto stapel = std::make_shared<StackPanel>();
      auto knopf = k.Teil(teil, std::make_shared<Button>());
      stapel->get_Children().Add(knopf.get());
      return stapel;
    });
  };
  auto karte = std::make_shared<NotificationCard>();
  int zu = 0, geklickt = 0;
  auto abo = karte->add_SchliessenGeklickt([&](NotificationCard&) { ++zu; });
  karte->AddHandler(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { ++geklickt; });
  karte->SetValue(Control::TemplateProperty, vorlage(u"PART_Schliessen"));
  karte->Measure(200, 100);
  auto schliessen = karte->GetTemplateChild<Button>(u"PART_Schliessen");
  ASSERT_NE(schliessen, nullptr);
  schliessen->OnClick();
  EXPECT_EQ(zu, 1);
  EXPECT_EQ(geklickt, 0);  // the close part's click is not the card's

  auto bar = std::make_shared<Snackbar>();
  int aktionen = 0;
  auto abo2 = bar->add_AktionGeklickt([&](Snackbar&) { ++aktionen; });
  bar->SetValue(Control::TemplateProperty, vorlage(u"PART_Aktion"));
  bar->Measure(200, 100);
  bar->GetTemplateChild<Button>(u"PART_Aktion")->OnClick();
  EXPECT_EQ(aktionen, 1);

  auto ohne = std::make_shared<Snackbar>();
  ohne->SetValue(Control::TemplateProperty, vorlage(u"PART_Anderes"));
  ohne->Measure(200, 100);  // no part: nothing to wire, nothing fails
  EXPECT_EQ(ohne->GetTemplateChild<Button>(u"PART_Aktion"), nullptr);
}

}  // namespace
}  // namespace ostrel::ui
