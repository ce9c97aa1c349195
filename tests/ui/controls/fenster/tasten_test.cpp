// The window's keys: default and cancel buttons, the highlight, the window menu and
// access keys, through the headless host's input where the route matters.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/controls/fenster/fenster_bank.h"
#include "ui/controls/fenster/zugriffstaste.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using test::Nativ;

// Stands in for the text box: exactly this class answers the seam.
class Textfeld final : public Control {
  OSTREL_KLASSE(Textfeld, Control)

 public:
  bool AcceptsReturn = false;
  bool Ausgewaehlt = false;
  Textfeld() { SetValue(UIElement::FocusableProperty, true); }
};

class Zaehlknopf final : public Button {
  OSTREL_KLASSE(Zaehlknopf, Button)

 public:
  int Klicks = 0;
  void OnClick() override {
    ++Klicks;
    Button::OnClick();
  }
};

struct Baum : test::Fensterbank {
  std::shared_ptr<Window> fenster = test::NeuesFenster();
  std::shared_ptr<StackPanel> stapel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<UIElement>> halt;

  Baum() {
    Textfeldnaht::NimmtEnter = [](Visual& v) {
      auto* t = dynamic_cast<Textfeld*>(&v);
      return t && t->AcceptsReturn;
    };
    Textfeldnaht::WaehleAlles = [](UIElement& e) {
      if (auto* t = dynamic_cast<Textfeld*>(&e)) t->Ausgewaehlt = true;
    };
    fenster->set_Content(Wert(stapel));
  }
  ~Baum() {
    if (!fenster->get_IstGeschlossen()) fenster->Close();
    Textfeldnaht::NimmtEnter = nullptr;
    Textfeldnaht::WaehleAlles = nullptr;
  }
  template <class T>
  std::shared_ptr<T> Neu(Panel* in = nullptr) {
    auto e = std::make_shared<T>();
    (in ? in : stapel.get())->get_Children().Add(e.get());
    halt.push_back(e);
    return e;
  }
  std::shared_ptr<Zaehlknopf> Knopf(bool standard, bool abbruch = false, Panel* in = nullptr) {
    auto k = Neu<Zaehlknopf>(in);
    k->SetValue(Button::IsDefaultProperty, standard);
    k->SetValue(Button::IsCancelProperty, abbruch);
    return k;
  }
  void Zeige() {
    fenster->Show(&host);
    fenster->Measure(400, 300);
    fenster->Arrange(0, 0, 400, 300);
  }
  void Taste(Key k, ModifierKeys m = ModifierKeys::None) {
    // The key may close the window; its host window stays for the release.
    const auto nativ = Nativ(*fenster).shared_from_this();
    nativ->SendeEingabe(EingabeEreignis::Taste(true, k, m, false, 0, 0));
    nativ->SendeEingabe(EingabeEreignis::Taste(false, k, m, false, 0, 0));
  }
};

class TastenTest : public ::testing::Test, public Baum {};

TEST_F(TastenTest, OneLineTextBoxHighlightsAndEnterClicks) {
  auto feld = Neu<Textfeld>();
  auto ok = Knopf(true);
  Zeige();
  ASSERT_TRUE(feld->Focus());
  EXPECT_TRUE(ok->GetValue(Button::IsDefaultedProperty));
  EXPECT_EQ(fenster->get_StandardKnopf(), ok.get());
  Taste(Key::Enter);
  EXPECT_EQ(ok->Klicks, 1);

  feld->AcceptsReturn = true;
  auto zweites = Neu<Textfeld>();
  zweites->AcceptsReturn = true;
  ASSERT_TRUE(zweites->Focus());
  EXPECT_FALSE(ok->GetValue(Button::IsDefaultedProperty));
}

// The toolkit's own text box, without the stand-in: a multi-line box keeps Enter for
// itself, a one-line box lets it click the default button.
TEST_F(TastenTest, TheRealTextBoxDecidesByAcceptsReturn) {
  Textfeldnaht::NimmtEnter = nullptr;
  Textfeldnaht::WaehleAlles = nullptr;
  auto feld = Neu<TextBox>();
  auto ok = Knopf(true);
  Zeige();
  ASSERT_TRUE(feld->Focus());
  EXPECT_TRUE(ok->GetValue(Button::IsDefaultedProperty));
  Taste(Key::Enter);
  EXPECT_EQ(ok->Klicks, 1);
  feld->SetValue(TextBoxBase::AcceptsReturnProperty, true);
  auto zweites = Neu<TextBox>();
  zweites->SetValue(TextBoxBase::AcceptsReturnProperty, true);
  ASSERT_TRUE(zweites->Focus());
  EXPECT_FALSE(ok->GetValue(Button::IsDefaultedProperty));
}

TEST_F(TastenTest, FocusOnAnotherButtonDropsTheHighlight) {
  auto feld = Neu<Textfeld>();
  auto ok = Knopf(true);
  auto anderer = Knopf(false);
  Zeige();
  ASSERT_TRUE(anderer->Focus());
  EXPECT_FALSE(ok->GetValue(Button::IsDefaultedProperty));
  ASSERT_TRUE(ok->Focus());
  EXPECT_TRUE(ok->GetValue(Button::IsDefaultedProperty));
  ASSERT_TRUE(feld->Focus());
  EXPECT_TRUE(ok->GetValue(Button::IsDefaultedProperty));
  // IsDefault switched off: the button drops its own highlight.
  ok->SetValue(Button::IsDefaultProperty, false);
  EXPECT_FALSE(ok->GetValue(Button::IsDefaultedProperty));
}

TEST_F(TastenTest, WhichDefaultButtonEnterClicks) {
  struct Fall {
    const char* name;
    int tab1, tab2;
    bool eingeklappt1, aus1;
    int erwartet1, erwartet2;
  };
  for (const Fall& f : {Fall{"TabIndex 5 vs 2", 5, 2, false, false, 0, 1}, Fall{"equal", 3, 3, false, false, 1, 0},
                        Fall{"first collapsed", 1, 2, true, false, 0, 1}, Fall{"first disabled", 1, 2, false, true, 0, 1}}) {
    SCOPED_TRACE(f.name);
    Baum b;
    auto feld = b.Neu<Textfeld>();
    auto huelle = b.Neu<StackPanel>();
    auto k1 = b.Knopf(true, false, huelle.get());
    auto k2 = b.Knopf(true);
    k1->SetValue(UIElement::TabIndexProperty, f.tab1);
    k2->SetValue(UIElement::TabIndexProperty, f.tab2);
    if (f.eingeklappt1) huelle->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
    if (f.aus1) k1->SetValue(UIElement::IsEnabledProperty, false);
    b.Zeige();
    ASSERT_TRUE(feld->Focus());
    b.Taste(Key::Enter);
    EXPECT_EQ(k1->Klicks, f.erwartet1);
    EXPECT_EQ(k2->Klicks, f.erwartet2);
  }
}

TEST_F(TastenTest, OnlyDisabledDefaultLetsEnterPass) {
  auto feld = Neu<Textfeld>();
  auto ok = Knopf(true);
  ok->SetValue(UIElement::IsEnabledProperty, false);
  Zeige();
  ASSERT_TRUE(feld->Focus());
  KeyEventArgs e(UIElement::KeyDownEvent);
  e.Key = Key::Enter;
  EXPECT_FALSE(Window::StandardTaste(*fenster, e));
  EXPECT_FALSE(e.get_Handled());
  EXPECT_FALSE(ok->GetValue(Button::IsDefaultedProperty));
}

TEST_F(TastenTest, ModifiedEnterAndEscapeDoNothing) {
  auto feld = Neu<Textfeld>();
  auto ok = Knopf(true);
  auto ab = Knopf(false, true);
  Zeige();
  ASSERT_TRUE(feld->Focus());
  Taste(Key::Enter, ModifierKeys::Control);
  Taste(Key::Escape, ModifierKeys::Shift);
  EXPECT_EQ(ok->Klicks + ab->Klicks, 0);
  Taste(Key::Escape);
  EXPECT_EQ(ab->Klicks, 1);
}

TEST_F(TastenTest, EscapeInADialogSetsFalseAndCloses) {
  auto feld = Neu<Textfeld>();
  auto ab = Knopf(false, true);
  auto e = test::Erwarte(fenster->ZeigeDialogAsync(&host));
  fenster->Measure(400, 300);
  fenster->Arrange(0, 0, 400, 300);
  ASSERT_TRUE(feld->Focus());
  Taste(Key::Escape);
  EXPECT_TRUE(fenster->get_IstGeschlossen());
  Laufe();
  EXPECT_EQ(e->Wert, std::optional<bool>(false));
}

TEST_F(TastenTest, WindowMenuInTheThreeStates) {
  struct Fall {
    WindowState zustand;
    bool wiederherstellen, minimieren, maximieren;
  };
  Zeige();
  for (const Fall& f : {Fall{WindowState::Normal, false, true, true}, Fall{WindowState::Maximized, true, true, false},
                        Fall{WindowState::Minimized, true, false, false}}) {
    fenster->SetValue(Window::WindowStateProperty, f.zustand);
    KeyEventArgs e(UIElement::KeyDownEvent);
    e.Key = Key::Space;
    e.Modifikatoren = ModifierKeys::Alt;
    Window::SystemTaste(*fenster, e);
    EXPECT_TRUE(e.get_Handled());
    auto& menue = static_cast<ErsatzKontextmenue&>(Window::Systemmenue(*fenster));
    ASSERT_TRUE(menue.get_IsOpen());
    const auto& l = menue.get_Eintraege();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].Text, u"Wiederherstellen");
    EXPECT_EQ(l[1].Text, u"Minimieren");
    EXPECT_EQ(l[2].Text, u"Maximieren");
    EXPECT_TRUE(l[3].Trenner);
    EXPECT_EQ(l[4].Text, u"Schliessen");
    EXPECT_EQ(l[0].IsEnabled, f.wiederherstellen);
    EXPECT_EQ(l[1].IsEnabled, f.minimieren);
    EXPECT_EQ(l[2].IsEnabled, f.maximieren);
    EXPECT_TRUE(l[4].IsEnabled);
    menue.Schliesse();
    EXPECT_TRUE(menue.get_Eintraege().empty());
  }
}

TEST_F(TastenTest, MenuEntriesActAndOwnItemsComeBack) {
  fenster->get_SystemMenuItems().push_back({u"Über Ostrel", false, true, nullptr});
  Zeige();
  ASSERT_TRUE(Window::OeffneFenstermenue(*fenster));
  auto& menue = static_cast<ErsatzKontextmenue&>(Window::Systemmenue(*fenster));
  ASSERT_EQ(menue.get_Eintraege().size(), 7u);
  EXPECT_EQ(menue.get_Eintraege()[6].Text, u"Über Ostrel");
  menue.Waehle(2);
  EXPECT_EQ(Nativ(*fenster).get_Zustand(), 2);
  ASSERT_EQ(menue.get_Eintraege().size(), 1u);
  EXPECT_EQ(menue.get_Eintraege()[0].Text, u"Über Ostrel");
  ASSERT_TRUE(Window::OeffneFenstermenue(*fenster));
  menue.Waehle(4);
  EXPECT_TRUE(fenster->get_IstGeschlossen());
}

TEST_F(TastenTest, AHostWithItsOwnMenuTakesAltSpace) {
  test::Doppelhost doppel;
  fenster->get_SystemMenuItems().push_back({u"Über Ostrel", false, true, nullptr});
  fenster->Show(&doppel);
  // The host builds its own menu from the window's: only the window's own entries.
  ASSERT_EQ(doppel.Fenster[0]->SystemmenueGesetzt, 1);
  const auto nativ = doppel.Fenster[0]->BaueSystemmenue();
  ASSERT_TRUE(nativ);
  ASSERT_EQ(nativ->get_Anzahl(), 1);
  EXPECT_EQ(nativ->Punkt(0)->get_Kopftext(), u"Über Ostrel");
  KeyEventArgs e(UIElement::KeyDownEvent);
  e.Key = Key::Space;
  e.Modifikatoren = ModifierKeys::Alt;
  Window::SystemTaste(*fenster, e);
  EXPECT_FALSE(e.get_Handled());
  EXPECT_FALSE(Window::Systemmenue(*fenster).get_IsOpen());
}

TEST_F(TastenTest, KeysReachTheWindowWhenNothingHasFocus) {
  // The window root passes them on: Enter clicks the default button, Alt+Space opens
  // the menu through the real input route.
  auto ok = Knopf(true);
  Zeige();
  ASSERT_EQ(EingabeVerwaltung::Von(fenster.get())->get_Fokus(), nullptr);
  Taste(Key::Enter);
  EXPECT_EQ(ok->Klicks, 1);
  Taste(Key::Space, ModifierKeys::Alt);
  EXPECT_TRUE(Window::Systemmenue(*fenster).get_IsOpen());
}

// ----- access keys -------------------------------------------------------------------

TEST_F(TastenTest, AccessKeyClicksOnlyItsExactGesture) {
  auto feld = Neu<Textfeld>();
  auto s = Knopf(false);
  Zugriffstaste::SetTaste(*s, u"Alt+S");
  Zeige();
  ASSERT_TRUE(feld->Focus());
  Taste(Key::S);
  Taste(Key::S, ModifierKeys::Control | ModifierKeys::Alt);
  EXPECT_EQ(s->Klicks, 0);
  Taste(Key::S, ModifierKeys::Alt);
  EXPECT_EQ(s->Klicks, 1);
}

TEST_F(TastenTest, AccessKeyEarliestInTreeAndNotHiddenDisabledOrElsewhere) {
  auto huelle = Neu<StackPanel>();
  auto versteckt = Knopf(false, false, huelle.get());
  auto aus = Knopf(false);
  auto erster = Knopf(false);
  auto zweiter = Knopf(false);
  for (auto* k : {versteckt.get(), aus.get(), zweiter.get(), erster.get()}) Zugriffstaste::SetTaste(*k, u"Alt+S");
  huelle->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  aus->SetValue(UIElement::IsEnabledProperty, false);
  auto fremd = std::make_shared<Zaehlknopf>();
  Zugriffstaste::SetTaste(*fremd, u"Alt+S");
  Zeige();
  EXPECT_EQ(Zugriffstaste::Suche(*fenster, Key::S, ModifierKeys::Alt).get(), erster.get());
  EXPECT_EQ(Zugriffstaste::Stelle(*fenster, *fremd), std::nullopt);
  EXPECT_EQ(Zugriffstaste::Stelle(*fenster, *versteckt), std::nullopt);
  // Unparsable: the previous gesture is gone.
  Zugriffstaste::SetTaste(*erster, u"Alt+");
  EXPECT_EQ(Zugriffstaste::Suche(*fenster, Key::S, ModifierKeys::Alt).get(), zweiter.get());
}

TEST_F(TastenTest, AccessKeyFocusesAndSelectsATextBox) {
  auto feld = Neu<Textfeld>();
  auto k = Knopf(false);
  Zugriffstaste::SetTaste(*feld, u"Alt+N");
  Zeige();
  ASSERT_TRUE(k->Focus());
  Taste(Key::N, ModifierKeys::Alt);
  EXPECT_EQ(EingabeVerwaltung::Von(fenster.get())->get_Fokus(), feld.get());
  EXPECT_TRUE(feld->Ausgewaehlt);
}

TEST_F(TastenTest, AccessKeyOnALabelPassesFocusInside) {
  auto huelle = Neu<StackPanel>();
  auto innen = Neu<Textfeld>(huelle.get());
  Zugriffstaste::SetTaste(*huelle, u"Alt+B");
  Zeige();
  Zugriffstaste::Loese(*Zugriffstaste::Suche(*fenster, Key::B, ModifierKeys::Alt));
  EXPECT_EQ(EingabeVerwaltung::Von(fenster.get())->get_Fokus(), innen.get());
}

TEST(Zugriffstasten, CollectedElementsLeaveAtTheNextSearch) {
  test::Fensterbank bank;
  auto fenster = test::NeuesFenster();
  (void)Zugriffstaste::Suche(*fenster, Key::Q, ModifierKeys::Alt);  // sweeps what earlier tests left
  const std::size_t vorher = Zugriffstaste::Zaehle();
  {
    auto k = std::make_shared<Button>();
    Zugriffstaste::SetTaste(*k, u"Alt+Q");
    EXPECT_EQ(Zugriffstaste::Zaehle(), vorher + 1);
  }
  EXPECT_EQ(Zugriffstaste::Suche(*fenster, Key::Q, ModifierKeys::Alt), nullptr);
  EXPECT_EQ(Zugriffstaste::Zaehle(), vorher);
}

TEST(Zugriffstasten, AtMostTenThousandEntries) {
  const std::size_t vorher = Zugriffstaste::Zaehle();
  std::vector<std::shared_ptr<Button>> knoepfe;
  for (std::size_t i = vorher; i < Zugriffstaste::HoechsteEintraege + 1; ++i) {
    knoepfe.push_back(std::make_shared<Button>());
    Zugriffstaste::SetTaste(*knoepfe.back(), u"Alt+W");
  }
  EXPECT_EQ(Zugriffstaste::Zaehle(), Zugriffstaste::HoechsteEintraege);
  knoepfe.clear();
  auto k = std::make_shared<Button>();
  Zugriffstaste::SetTaste(*k, u"Alt+W");  // sweeps the dead ones
  EXPECT_EQ(Zugriffstaste::Zaehle(), 1u + vorher);
}

}  // namespace
}  // namespace ostrel::ui
