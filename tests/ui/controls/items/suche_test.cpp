// AutoCompleteBox and SearchBox: every coercion and validation, the suggestion list's
// drop-down, and the search field's parts with the icon on either side.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "tests/ui/controls/items/suchbank.h"
#include "ui/core/eingabe_ereignis.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/button.h"
#include "ui/controls/items/auto_complete_box.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/control_template.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/layout/dock_panel.h"

namespace ostrel::ui {
namespace {

// Values out of range are either pulled to the nearest limit or refused with ArgumentFehler; which
// of the two applies depends on the property.
TEST(AutoCompleteBox, Coercions) {
  AutoCompleteBox a;
  struct Fall {
    std::int32_t gesetzt, gelesen;
  };
  // A value below -1 becomes -1, the setting that offers no suggestions; 0 and 3 pass unchanged.
  for (const Fall f : {Fall{-5, -1}, Fall{-1, -1}, Fall{0, 0}, Fall{3, 3}}) {
    a.SetValue(AutoCompleteBox::MinimumPrefixLengthProperty, f.gesetzt);
    EXPECT_EQ(a.GetValue(AutoCompleteBox::MinimumPrefixLengthProperty), f.gelesen);
  }
  // The delay is held between zero and ten seconds: -3 ms reads back as 0 and 20 s as 10 s.
  a.SetValue(AutoCompleteBox::MinimumPopulateDelayProperty, Zeitspanne::AusMillisekunden(-3));
  EXPECT_EQ(a.GetValue(AutoCompleteBox::MinimumPopulateDelayProperty), Zeitspanne());
  a.SetValue(AutoCompleteBox::MinimumPopulateDelayProperty, Zeitspanne::AusSekunden(20));
  EXPECT_EQ(a.GetValue(AutoCompleteBox::MinimumPopulateDelayProperty), Zeitspanne::AusSekunden(10));
  a.SetValue(AutoCompleteBox::MinimumPopulateDelayProperty, Zeitspanne::AusMillisekunden(250));
  EXPECT_EQ(a.GetValue(AutoCompleteBox::MinimumPopulateDelayProperty), Zeitspanne::AusMillisekunden(250));
  // A missing text reads back as the empty one, so a reader does not have to tell the two apart.
  a.SetValue(AutoCompleteBox::TextProperty, std::nullopt);
  EXPECT_EQ(a.GetValue(AutoCompleteBox::TextProperty), std::u16string());
  EXPECT_EQ(a.GetValue(AutoCompleteBox::FilterModeProperty), AutoCompleteFilterMode::StartsWith);
  a.SetValue(AutoCompleteBox::FilterModeProperty, AutoCompleteFilterMode::Custom);
  EXPECT_THROW(a.SetValue(AutoCompleteBox::FilterModeProperty, static_cast<AutoCompleteFilterMode>(14)), ArgumentFehler);
  // NaN compares false with every number, so a mere test for h < 0 would let it through.
  for (const double h : {-1.0, std::nan("")})
    EXPECT_THROW(a.SetValue(AutoCompleteBox::MaxDropDownHeightProperty, h), ArgumentFehler);
  EXPECT_THROW(a.SetValue(AutoCompleteBox::MaxLengthProperty, -1), ArgumentFehler);
  SearchBox s;
  for (const Fall f : {Fall{-1, 0}, Fall{20'000, 10'000}, Fall{150, 150}, Fall{0, 0}}) {
    s.SetValue(SearchBox::SearchDelayProperty, f.gesetzt);
    EXPECT_EQ(s.GetValue(SearchBox::SearchDelayProperty), f.gelesen);
  }
  EXPECT_FALSE(s.GetValue(SearchBox::FeldFokussiertProperty));
  EXPECT_THROW(AutoCompleteBox::Klappe(nullptr, nullptr), NullArgumentFehler);
  EXPECT_THROW(SearchBox::Baue(nullptr, nullptr, nullptr, nullptr, nullptr), NullArgumentFehler);
}

TEST(AutoCompleteBox, SuggestionListInItsDropDown) {
  auto a = std::make_shared<AutoCompleteBox>();
  // Measuring applies the template; the parts looked up next exist only after it.
  a->Measure(200, 40);
  auto liste = a->GetTemplateChild<ListBox>(u"PART_SelectingItemsControl");
  auto popup = a->GetTemplateChild<Popup>(u"PART_Popup");
  ASSERT_TRUE(liste && popup);
  // The list cannot take the focus, so it stays in the text field while rows are walked or
  // clicked.
  EXPECT_FALSE(liste->GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(liste->GetValue(Control::BackgroundProperty));
  // The popup does not close by itself on a click elsewhere. The box closes it, for instance when
  // its field loses the focus.
  EXPECT_TRUE(popup->GetValue(Popup::StaysOpenProperty));
  EXPECT_EQ(popup->GetValue(Popup::PlacementProperty), PlacementMode::Bottom);
  EXPECT_EQ(popup->GetValue(Popup::PlacementTargetProperty), nullptr);  // the root, covering the box
  a->SetValue(AutoCompleteBox::MaxDropDownHeightProperty, 90.0);
  EXPECT_EQ(liste->GetValue(FrameworkElement::MaxHeightProperty), 90);
  EXPECT_NE(a->GetTemplateChild<FrameworkElement>(u"PART_TextBox"), nullptr);
}

TEST(SearchBox, IconSideMarginsAndClearButton) {
  for (const bool rechts : {false, true}) {
    auto s = std::make_shared<SearchBox>();
    // The flag is captured by value at both levels, so the lambdas do not depend on the loop
    // variable. The template must be set before Measure, which builds the parts.
    s->SetValue(Control::TemplateProperty,
                ControlTemplate::Fuer<SearchBox>([rechts](SearchBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
                  return SearchBox::Baue(&k, nullptr, [rechts](Control&) { return rechts; }, nullptr, nullptr);
                }));
    s->Measure(200, 40);
    auto symbol = s->GetTemplateChild<PathIcon>(u"PART_Suchsymbol");
    auto knopf = s->GetTemplateChild<Button>(u"PART_Loeschknopf");
    ASSERT_TRUE(symbol && knopf);
    EXPECT_EQ(symbol->GetValue(DockPanel::DockProperty), rechts ? Dock::Right : Dock::Left);
    // The wide margin of 10 lies at the outer edge and the 4 towards the text, so the two values
    // swap with the side.
    EXPECT_EQ(symbol->GetValue(FrameworkElement::MarginProperty), rechts ? Thickness(4, 0, 10, 0) : Thickness(10, 0, 4, 0));
    EXPECT_FALSE(symbol->GetValue(Visual::IsHitTestVisibleProperty));
    // The clear button stays on the right even when the icon is docked there too.
    EXPECT_EQ(knopf->GetValue(DockPanel::DockProperty), Dock::Right);
    EXPECT_EQ(knopf->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
    s->SetValue(AutoCompleteBox::TextProperty, std::u16string(u"suche"));
    EXPECT_EQ(knopf->GetValue(Visual::VisibilityProperty), Visibility::Visible);
    EXPECT_NE(s->GetTemplateChild<FrameworkElement>(u"PART_TextBox"), nullptr);
  }
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

TEST(AutoCompleteBox, FilterModes) {
  using F = AutoCompleteFilterMode;
  struct Fall {
    F modus;
    const char16_t* eingabe;
    const char16_t* text;
    bool passt;
  };
  // Modes without CaseSensitive in their name ignore case, the ordinal ones too, even for Ä. An
  // empty input is a prefix of every text, while one longer than the text is a prefix of none, as
  // apfelbaum against Apfel. For None and Custom, Passt lets the item through although x does not
  // occur in it.
  const Fall faelle[] = {
      {F::StartsWith, u"ap", u"Apfel", true},
      {F::StartsWith, u"", u"Apfel", true},
      {F::StartsWith, u"pf", u"Apfel", false},
      {F::StartsWithCaseSensitive, u"ap", u"Apfel", false},
      {F::StartsWithCaseSensitive, u"Ap", u"Apfel", true},
      {F::StartsWithOrdinal, u"AP", u"apfel", true},
      {F::StartsWithOrdinalCaseSensitive, u"AP", u"apfel", false},
      {F::StartsWith, u"apfelbaum", u"Apfel", false},
      {F::Contains, u"NAN", u"Banane", true},
      {F::ContainsCaseSensitive, u"nan", u"Banane", true},
      {F::ContainsCaseSensitive, u"Nan", u"Banane", false},
      {F::ContainsOrdinal, u"ÄPF", u"äpfel", true},
      {F::ContainsOrdinalCaseSensitive, u"x", u"Banane", false},
      {F::Equals, u"apfel", u"Apfel", true},
      {F::Equals, u"apfe", u"Apfel", false},
      {F::EqualsCaseSensitive, u"apfel", u"Apfel", false},
      {F::EqualsOrdinal, u"APFEL", u"Apfel", true},
      {F::EqualsOrdinalCaseSensitive, u"Apfel", u"Apfel", true},
      {F::None, u"x", u"Apfel", true},
      {F::Custom, u"x", u"Apfel", true},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(AutoCompleteBox::Passt(f.modus, f.eingabe, f.text), f.passt)
        << static_cast<int>(f.modus) << " " << Utf16ZuUtf8(f.eingabe) << " " << Utf16ZuUtf8(f.text);
}

using V = std::vector<std::string>;

using test::Suchbank;

TEST(AutoCompleteBox, TypingFiltersAndOpens) {
  Suchbank<> b;
  ASSERT_NE(b.a->get_Textfeld(), nullptr);
  ASSERT_NE(b.a->get_Vorschlagsliste(), nullptr);
  b.Tippe(u"ap");
  EXPECT_EQ(b.a->get_Text(), u"ap");
  EXPECT_EQ(b.Vorschlaege(), (V{"Apfel", "Aprikose", "apfelsaft"}));
  EXPECT_TRUE(b.a->get_IsDropDownOpen());
  ASSERT_TRUE(b.Klappe()->get_IsOpen());
  auto* zeile = b.a->get_Vorschlagsliste()->get_ItemContainerGenerator().ContainerFromIndex(0);
  ASSERT_NE(zeile, nullptr);
  EXPECT_EQ(Popup::Huelle(*zeile).Y, 24);  // the list opens below the box
  b.Tippe(u"apf");
  EXPECT_EQ(b.Vorschlaege(), (V{"Apfel", "apfelsaft"}));
  // With no hit left the list does not stay open empty: both the box's flag and the popup go to
  // closed.
  b.Tippe(u"apfx");
  EXPECT_TRUE(b.Vorschlaege().empty());
  EXPECT_FALSE(b.a->get_IsDropDownOpen());
  EXPECT_FALSE(b.Klappe()->get_IsOpen());
  b.Tippe(u"");
  EXPECT_FALSE(b.a->get_IsDropDownOpen());
  // Set by code: the field follows, and the list is filled the same way.
  b.a->set_Text(u"b");
  b.bank->Layout();
  EXPECT_EQ(b.a->get_Textfeld()->get_Text(), u"b");
  EXPECT_EQ(b.Vorschlaege(), (V{"Banane", "Birne"}));
  b.a->SetValue(AutoCompleteBox::FilterModeProperty, AutoCompleteFilterMode::ContainsCaseSensitive);
  // The five fruits each contain a lower-case e, while none starts with one, so the full list
  // shows that the new mode is in use.
  b.Tippe(u"e");
  EXPECT_EQ(b.Vorschlaege(), (V{"Apfel", "Aprikose", "Banane", "apfelsaft", "Birne"}));
  // A change of the source while open refills.
  b.quelle->Add(Wert(u"Quitte"));
  b.a->SetValue(AutoCompleteBox::ItemsSourceProperty,
                ElementQuellePtr(std::make_shared<BeobachtbareListe>(std::vector<Wert>{Wert(u"Quitte"), Wert(u"Melone")})));
  EXPECT_EQ(b.Vorschlaege(), (V{"Quitte", "Melone"}));
}

TEST(AutoCompleteBox, MinimumPrefixLength) {
  struct Fall {
    std::int32_t mindestens;
    const char16_t* text;
    std::size_t treffer;
  };
  // The text must reach the minimum length before anything is offered: with 3, ap gives nothing
  // and apf gives Apfel and apfelsaft. With -1 even a whole word gives nothing, and with 0 the
  // empty text gives all five. The apple sign is one character in two UTF-16 units; no fruit
  // starts with a and that sign, so the list is empty however the length is counted.
  for (const Fall f : {Fall{3, u"ap", 0}, Fall{3, u"apf", 2}, Fall{-1, u"apfel", 0}, Fall{0, u"", 5}, Fall{1, u"", 0},
                       Fall{2, u"a\U0001F34E", 0}}) {
    Suchbank<> b;
    b.a->SetValue(AutoCompleteBox::MinimumPrefixLengthProperty, f.mindestens);
    // No fruit starts with z, so each case begins with an empty list, even where the minimum
    // length is met.
    b.a->set_Text(u"z");
    b.Tippe(f.text);
    if (f.text[0] == 0) b.a->Fuelle();  // no change from the empty start
    EXPECT_EQ(b.Vorschlaege().size(), f.treffer) << f.mindestens;
    EXPECT_EQ(b.a->get_IsDropDownOpen(), f.treffer > 0);
  }
}

TEST(AutoCompleteBox, DelaysOnFrameTicks) {
  {
    Suchbank<> b;
    b.a->SetValue(AutoCompleteBox::MinimumPopulateDelayProperty, Zeitspanne::AusMillisekunden(200));
    b.Tippe(u"ap");
    EXPECT_TRUE(b.a->get_FuelltGleich());
    EXPECT_TRUE(b.Vorschlaege().empty());
    // The wait is measured from the first frame after the keystroke, not from the keystroke
    // itself. The frame at 1000 starts it for ap, the new text drops that, and the frame at 1100
    // starts it again: 1299 is 199 ms later and too early, 1300 is 200 ms later and fills the
    // list.
    b.bank->Rahmen(1000);
    b.Tippe(u"apf");  // a keystroke starts the wait again
    b.bank->Rahmen(1100);
    b.bank->Rahmen(1299);
    EXPECT_TRUE(b.Vorschlaege().empty());
    b.bank->Rahmen(1300);
    EXPECT_EQ(b.Vorschlaege(), (V{"Apfel", "apfelsaft"}));
    EXPECT_TRUE(b.a->get_IsDropDownOpen());
  }
  Suchbank<SearchBox> b;
  b.a->SetValue(SearchBox::SearchDelayProperty, 150);
  b.Tippe(u"b");
  // Time 0 has to count as a real start of the wait and not as "not started": 149 is still too
  // early and 150 is enough.
  b.bank->Rahmen(0);
  b.bank->Rahmen(149);
  EXPECT_TRUE(b.Vorschlaege().empty());
  b.bank->Rahmen(150);
  EXPECT_EQ(b.Vorschlaege(), (V{"Banane", "Birne"}));
}

TEST(AutoCompleteBox, KeysWalkTakeAndClose) {
  Suchbank<> b;
  b.Tippe(u"ap");
  auto* liste = b.a->get_Vorschlagsliste();
  EXPECT_TRUE(b.Taste(Key::Down));
  EXPECT_EQ(liste->get_SelectedIndex(), 0);
  EXPECT_EQ(b.a->get_Text(), u"ap");  // walking does not take
  // From row 0, three more steps reach the last of the three rows and stay there; the walk does
  // not wrap round.
  b.Taste(Key::Down);
  b.Taste(Key::Down);
  b.Taste(Key::Down);
  EXPECT_EQ(liste->get_SelectedIndex(), 2);
  // From row 2 the steps give 1, 0 and -1, and the fourth stays at -1, where no row is chosen.
  for (int i = 0; i < 4; ++i) b.Taste(Key::Up);
  EXPECT_EQ(liste->get_SelectedIndex(), -1);
  // Walking moves the selection of the inner list; the box itself reports nothing until a row is
  // taken.
  EXPECT_TRUE(b.wechsel.empty());
  b.Taste(Key::Down);
  b.Taste(Key::Down);
  EXPECT_TRUE(b.Taste(Key::Enter));
  EXPECT_EQ(b.a->get_SelectedItem(), Wert(u"Aprikose"));
  EXPECT_EQ(b.a->get_Text(), u"Aprikose");
  EXPECT_EQ(b.a->get_Textfeld()->get_Text(), u"Aprikose");
  EXPECT_EQ(b.wechsel, (V{"+Aprikose"}));
  EXPECT_FALSE(b.a->get_IsDropDownOpen());
  EXPECT_FALSE(b.Klappe()->get_IsOpen());
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.a->get_Textfeld());
  // Closed: the keys are the field's.
  EXPECT_FALSE(b.a->get_IsDropDownOpen());
  b.Tippe(u"b");
  EXPECT_TRUE(b.a->get_IsDropDownOpen());
  EXPECT_TRUE(b.Taste(Key::Escape));
  EXPECT_FALSE(b.a->get_IsDropDownOpen());
  EXPECT_EQ(b.a->get_Text(), u"b");
  // Enter without a row closes and leaves the key to others.
  b.Tippe(u"bi");
  EXPECT_FALSE(b.Taste(Key::Enter));
  EXPECT_FALSE(b.a->get_IsDropDownOpen());
  // An item set by code: its text follows, the list stays closed.
  b.a->SetValue(AutoCompleteBox::SelectedItemProperty, Wert(u"Banane"));
  EXPECT_EQ(b.a->get_Text(), u"Banane");
  EXPECT_FALSE(b.a->get_IsDropDownOpen());
  // Typing b and bi in between left the chosen item alone, so replacing it by Banane is one entry
  // with both names.
  EXPECT_EQ(b.wechsel, (V{"+Aprikose", "-Aprikose+Banane"}));
}

TEST(AutoCompleteBox, TextCompletionWhileTheTextGrows) {
  Suchbank<> b;
  b.a->SetValue(AutoCompleteBox::IsTextCompletionEnabledProperty, true);
  auto* feld = b.a->get_Textfeld();
  auto* liste = b.a->get_Vorschlagsliste();
  struct Schritt {
    const char16_t* getippt;
    const char16_t* text;
    std::int32_t auswahlAnfang, auswahlLaenge, zeile;
  };
  // The order of the steps matters, since each is judged against the text before it. For a, the
  // first hit is Apfel: the typed a is kept and pfel is added and selected, from position 1 with
  // length 4. Going from apr to ap only shortens the text, so nothing is added and no row is
  // chosen.
  const Schritt schritte[] = {
      {u"a", u"apfel", 1, 4, 0},     // the typed case stays, the rest is selected
      {u"apr", u"aprikose", 3, 5, 0},
      {u"ap", u"ap", 2, 0, -1},      // a deletion completes nothing
      {u"b", u"banane", 1, 5, 0},    // a new text, not a deletion
      {u"", u"", 0, 0, -1},
      {u"bx", u"bx", 2, 0, -1},      // no match
  };
  for (const Schritt& s : schritte) {
    b.Tippe(s.getippt);
    EXPECT_EQ(b.a->get_Text(), s.text) << Utf16ZuUtf8(s.getippt);
    EXPECT_EQ(feld->get_Text(), s.text);
    if (s.auswahlLaenge > 0) {
      EXPECT_EQ(feld->get_SelectionStart(), s.auswahlAnfang);
      EXPECT_EQ(feld->get_SelectionLength(), s.auswahlLaenge);
    }
    EXPECT_EQ(liste->get_SelectedIndex(), s.zeile);
  }
  b.Tippe(u"bi");
  EXPECT_EQ(b.a->get_Text(), u"birne");
  // Taking the row replaces the completed birne by the item's own spelling.
  EXPECT_TRUE(b.Taste(Key::Enter));
  EXPECT_EQ(b.a->get_SelectedItem(), Wert(u"Birne"));
  EXPECT_EQ(b.a->get_Text(), u"Birne");
  EXPECT_FALSE(b.a->get_IsDropDownOpen());
}

TEST(AutoCompleteBox, ClickOnARowTakesItAndFocusLossCloses) {
  Suchbank<> b;
  b.Tippe(u"ap");
  auto* zeile = b.a->get_Vorschlagsliste()->get_ItemContainerGenerator().ContainerFromIndex(2);
  ASSERT_NE(zeile, nullptr);
  // The rectangle is read before the press, because the click closes the list and the row may no
  // longer be there afterwards.
  const Rect r = Popup::Huelle(*zeile);
  b.bank->Druecke(r.X + 5, r.Y + r.Height / 2);
  b.bank->Lasse(r.X + 5, r.Y + r.Height / 2);
  b.bank->Layout();
  EXPECT_EQ(b.a->get_SelectedItem(), Wert(u"apfelsaft"));
  EXPECT_EQ(b.a->get_Text(), u"apfelsaft");
  EXPECT_FALSE(b.a->get_IsDropDownOpen());
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.a->get_Textfeld());
  b.Tippe(u"b");
  ASSERT_TRUE(b.a->get_IsDropDownOpen());
  b.unten->Focus();
  EXPECT_FALSE(b.a->get_IsDropDownOpen());
}

TEST(AutoCompleteBox, FieldLengthAndPlaceholderFollow) {
  Suchbank<> b;
  // Both values are set on the finished box, so this checks that the field follows later changes
  // and not just start values.
  b.a->SetValue(AutoCompleteBox::MaxLengthProperty, 4);
  b.a->SetValue(AutoCompleteBox::PlaceholderTextProperty, std::optional<std::u16string>(u"Obst"));
  EXPECT_EQ(b.a->get_Textfeld()->GetValue(TextBoxBase::MaxLengthProperty), 4);
  EXPECT_EQ(b.a->get_Textfeld()->GetValue(TextBoxBase::PlaceholderTextProperty), u"Obst");
}

// The limit only bounds typing: a text that reaches the box by code or by choosing a
// row is kept whole in `Text` and in the field, and what is typed afterwards into a
// text at or over the limit is dropped, while deleting still works.
TEST(AutoCompleteBox, TextLongerThanMaxLengthStaysWhole) {
  struct Fall {
    const char* name;
    std::function<void(Suchbank<>&)> setze;
    std::u16string erwartet;
  };
  const std::vector<Fall> faelle = {
      {"Text by code", [](Suchbank<>& b) { b.a->set_Text(u"Aprikose"); }, u"Aprikose"},
      {"SelectedItem by code",
       [](Suchbank<>& b) { b.a->SetValue(AutoCompleteBox::SelectedItemProperty, Wert(u"apfelsaft")); }, u"apfelsaft"},
      {"row taken by Enter",
       [](Suchbank<>& b) {
         // The typed ba fits the limit of 2 exactly; the text of the taken row has six characters
         // and still arrives whole.
         b.Tippe(u"ba");
         b.Taste(Key::Down);
         b.Taste(Key::Enter);
       },
       u"Banane"},
      {"limit lowered under the typed text",
       [](Suchbank<>& b) {
         // A limit of 0 lifts the bound, Birne comes in, and then the limit falls below the length
         // of a text already there.
         b.a->SetValue(AutoCompleteBox::MaxLengthProperty, 0);
         b.Tippe(u"Birne");
         b.a->SetValue(AutoCompleteBox::MaxLengthProperty, 2);
       },
       u"Birne"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Suchbank<> b;
    b.a->SetValue(AutoCompleteBox::MaxLengthProperty, 2);
    f.setze(b);
    b.bank->Layout();
    EXPECT_EQ(b.a->get_Text(), f.erwartet);
    EXPECT_EQ(b.a->get_Textfeld()->get_Text(), f.erwartet);
    EXPECT_EQ(b.a->get_Textfeld()->GetValue(TextBoxBase::MaxLengthProperty), 2);
    b.a->get_Textfeld()->Focus();
    b.Taste(Key::End);
    // Sent as text input and not through Tippe, which sets the text by code and so would not be
    // bounded. End has put the caret behind the last character, where Back then deletes.
    b.bank->Sende(EingabeEreignis::Text(u'x', ModifierKeys::None, ++b.bank->zeit));
    b.bank->Layout();
    EXPECT_EQ(b.a->get_Text(), f.erwartet);
    b.Taste(Key::Back);
    // The expected texts are not empty, so size() - 1 cannot wrap around. The shortened text is
    // still over the limit of 2 and is kept as well.
    const std::u16string kuerzer = f.erwartet.substr(0, f.erwartet.size() - 1);
    EXPECT_EQ(b.a->get_Text(), kuerzer);
    EXPECT_EQ(b.a->get_Textfeld()->get_Text(), kuerzer);
  }
  // Set before the box has its field: the field takes the whole text and the limit.
  auto a = std::make_shared<AutoCompleteBox>();
  // There is no field yet; the box holds the limit and the text until Measure builds it.
  a->SetValue(AutoCompleteBox::MaxLengthProperty, 3);
  a->set_Text(u"Banane");
  a->Measure(200, 40);
  ASSERT_NE(a->get_Textfeld(), nullptr);
  EXPECT_EQ(a->get_Textfeld()->get_Text(), u"Banane");
  EXPECT_EQ(a->get_Textfeld()->GetValue(TextBoxBase::MaxLengthProperty), 3);
  EXPECT_EQ(a->get_Text(), u"Banane");
}

TEST(AutoCompleteBox, ASelectionHandlerThatDropsTheBox) {
  Suchbank<> b;
  b.Tippe(u"ap");
  // The handler takes the box out of the tree and drops the bench's reference while the box is
  // still busy with the Enter key. The box must therefore not count on living through its own
  // event.
  b.a->AddHandler(AutoCompleteBox::SelectionChangedEvent, [&](UIElement&, SelectionChangedEventArgs&) {
    b.wurzel->get_Children().Remove(b.a.get());
    b.a.reset();
  });
  b.Taste(Key::Down);
  b.Taste(Key::Enter);
  EXPECT_EQ(b.a, nullptr);
  b.bank->Layout();
}

TEST(SearchBox, ClearButtonAndFieldFocus) {
  Suchbank<SearchBox> b;
  EXPECT_TRUE(b.a->get_FeldFokussiert());
  b.Tippe(u"b");
  EXPECT_TRUE(b.a->get_IsDropDownOpen());
  b.unten->Focus();
  EXPECT_FALSE(b.a->get_FeldFokussiert());
  EXPECT_FALSE(b.a->get_IsDropDownOpen());  // the suggestion box's own handler ran too
  b.a->set_Text(u"apfel");
  b.bank->Layout();
  auto knopf = b.a->GetTemplateChild<Button>(u"PART_Loeschknopf");
  ASSERT_NE(knopf, nullptr);
  ASSERT_EQ(knopf->GetValue(Visual::VisibilityProperty), Visibility::Visible);
  // Read while the button is visible and laid out; a collapsed one takes up no space to click on.
  const Rect r = Popup::Huelle(*knopf);
  // The list is closed and the window laid out first, so that no open popup is in the way of the
  // click.
  b.Klappe()->set_IsOpen(false);
  b.bank->Layout();
  b.bank->Druecke(r.X + r.Width / 2, r.Y + r.Height / 2);
  b.bank->Lasse(r.X + r.Width / 2, r.Y + r.Height / 2);
  b.bank->Layout();
  EXPECT_EQ(b.a->get_Text(), u"");
  EXPECT_EQ(b.a->get_Textfeld()->get_Text(), u"");
  EXPECT_EQ(knopf->GetValue(Visual::VisibilityProperty), Visibility::Collapsed);
  // The click brings the focus back from the lower field to the text field, so typing can go on at
  // once.
  EXPECT_EQ(b.bank->eingabe.get_Fokus(), b.a->get_Textfeld());
  EXPECT_TRUE(b.a->get_FeldFokussiert());
}

}  // namespace
}  // namespace ostrel::ui
