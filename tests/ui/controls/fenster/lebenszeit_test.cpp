// Lifetimes under handlers that close other windows, a host close raised while the
// connection is reporting, a message card let go of by its own choice, and the dialog
// window's borrowed theme and fonts. Built with the address sanitizer these catch use
// after free.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/controls/fenster/fenster_bank.h"
#include "tests/ui/themes/textthema.h"
#include "ui/controls/fenster/dialogfenster.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/controls/text/text_element.h"
#include "ui/layout/stack_panel.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

using test::Nativ;

class LebenszeitTest : public ::testing::Test, public test::Fensterbank {};

TEST_F(LebenszeitTest, ClosingAndClosedHandlersThatCloseOthers) {
  struct Fall {
    const char* name;
    bool imClosing;  // else in Closed
    bool besitzerSchliessen;  // else the owned window
  };
  for (const Fall& f : {Fall{"Closing closes owner", true, true}, Fall{"Closing closes owned", true, false},
                        Fall{"Closed closes owner", false, true}, Fall{"Closed closes owned", false, false}}) {
    SCOPED_TRACE(f.name);
    auto owner = test::NeuesFenster();
    auto kind = test::NeuesFenster();
    kind->set_Owner(owner);
    owner->Show(&host);
    kind->Show(&host);
    std::weak_ptr<Window> ziel = f.besitzerSchliessen ? std::weak_ptr<Window>(owner) : std::weak_ptr<Window>(kind);
    Window& wer = f.besitzerSchliessen ? *kind : *owner;
    Abo a;
    if (f.imClosing)
      a = wer.add_Closing([ziel](CancelEventArgs&) {
        if (auto z = ziel.lock()) z->Close();
      });
    else
      a = wer.add_Closed([ziel] {
        if (auto z = ziel.lock()) z->Close();
      });
    // Nobody but the windows themselves keeps them once closing has started.
    Window* start = f.besitzerSchliessen ? kind.get() : owner.get();
    owner.reset();
    kind.reset();
    start->Close();
    Laufe();
  }
}

TEST_F(LebenszeitTest, HostCloseWhileTheConnectionRaisesGeschlossen) {
  auto owner = test::NeuesFenster();
  auto kind = test::NeuesFenster();
  kind->set_Owner(owner);
  owner->Show(&host);
  kind->Show(&host);
  // The owned window's end disposes the owner's host window, whose report ends the owner
  // inside its own connection's raise.
  Abo a = kind->add_Closed([o = std::weak_ptr<Window>(owner)] {
    if (auto w = o.lock(); w && w->get_IstVerbunden()) w->get_Verbindung()->get_Fenster().Dispose();
  });
  auto nativ = Nativ(*kind).shared_from_this();
  owner.reset();
  kind.reset();
  nativ->Dispose();
  Laufe();
  EXPECT_TRUE(host.get_Fenster().empty());
}

// The choice lets go of the last reference to the card while the click is still
// routed from the button up through the card's tree: with the card's own template (no
// theme styles) and with the Fluent one. The button is held by its caller, as the Enter
// key and automation do.
TEST_F(LebenszeitTest, MessageCardLetGoOfByItsOwnChoice) {
  using R = MessageBoxResult;
  const auto vorher = Nahtstellen::HellesTheme;
  for (const bool fluent : {false, true}) {
    SCOPED_TRACE(fluent ? "Fluent" : "eigene Vorlage");
    if (fluent)
      Fluent::Installiere();
    else
      test::InstalliereTextthema();
    auto karte = std::make_shared<Meldungskarte>(u"Entfernen?", u"Ostrel", MessageBoxImage::Question,
                                                 std::vector<R>{R::Yes, R::No}, R::Yes, R::No);
    karte->SetValue(FrameworkElement::ThemeProperty, Nahtstellen::HellesTheme());
    ASSERT_TRUE(karte->ApplyTemplate());
    EXPECT_EQ(karte->GetValue(Control::TemplateProperty) != nullptr, fluent);
    ASSERT_NE(karte->get_Standardknopf(), nullptr);
    const auto knopf = std::static_pointer_cast<Button>(karte->get_Standardknopf()->shared_from_this());
    const std::weak_ptr<Visual> schwach = karte;
    std::optional<R> gewaehlt;
    const Abo abo = karte->add_Gewaehlt([&](R r) {
      gewaehlt = r;
      karte.reset();
    });
    knopf->OnClick();
    EXPECT_EQ(gewaehlt, R::Yes);
    EXPECT_TRUE(schwach.expired());
  }
  Nahtstellen::HellesTheme = vorher;
}

TEST_F(LebenszeitTest, DialogWindowFollowsTheOwnersThemeUntilClosed) {
  Fluent::Installiere();
  auto owner = test::NeuesFenster();
  owner->SetValue(TextElement::FontSizeProperty, 18.0);
  owner->SetValue(TextElement::FontFamilyProperty, std::u16string(u"Ostrel Sans"));
  auto d = std::make_shared<Dialogfenster>();
  d->UebernimmVon(owner.get());
  EXPECT_EQ(d->GetValue(FrameworkElement::ThemeProperty), Fluent::get_Hell());
  EXPECT_EQ(d->GetValue(TextElement::FontSizeProperty), 18);
  EXPECT_EQ(d->GetValue(TextElement::FontFamilyProperty), u"Ostrel Sans");
  EXPECT_FALSE(d->HasLocalValue(TextElement::SchriftbibliothekProperty));
  owner->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(true));
  EXPECT_EQ(d->GetValue(FrameworkElement::ThemeProperty), Fluent::Standardtheme(true));
  d->Close();
  owner->SetValue(FrameworkElement::ThemeProperty, Fluent::get_Hell());
  EXPECT_EQ(d->GetValue(FrameworkElement::ThemeProperty), Fluent::Standardtheme(true));
  EXPECT_THROW(d->UebernimmVon(nullptr), NullArgumentFehler);
}

TEST_F(LebenszeitTest, DialogWindowSizedToItsContent) {
  auto d = std::make_shared<Dialogfenster>();
  auto inhalt = std::make_shared<StackPanel>();
  inhalt->SetValue(FrameworkElement::WidthProperty, 300.4);
  inhalt->SetValue(FrameworkElement::HeightProperty, 900.0);
  d->set_Content(Wert(inhalt));
  d->Vermiss();
  EXPECT_EQ(d->GetValue(FrameworkElement::WidthProperty), 301);
  EXPECT_EQ(d->GetValue(FrameworkElement::HeightProperty), 600);
}

}  // namespace
}  // namespace ostrel::ui
