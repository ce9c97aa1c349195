// TextBoxBase and TextBox through the headless window: properties, events, typing,
// the clipboard, key commands, pointer selection, composition, spelling and the menu.

#include "ui/controls/text/text_box.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/text/text_ansicht.h"
#include "ui/input/zwischenablage.h"

namespace ostrel::ui {
namespace {

using Art = TextPuffer::Schrittart;

// An in-memory clipboard. The counter tells a refused write from one that stored the same text
// again.
class Ablage : public IZwischenablage {
 public:
  std::optional<std::u16string> LeseText() override { return text; }
  bool SchreibeText(std::u16string t) override {
    ++schreibungen;
    text = std::move(t);
    return true;
  }
  // Holds no value until a test or a write fills it, which stands for a clipboard without text.
  std::optional<std::u16string> text;
  int schreibungen = 0;
};

// A box in a headless window, focused, with a clipboard and an event log.
struct Bank {
  std::shared_ptr<TextBox> box = std::make_shared<TextBox>();
  std::optional<test::Fensterbank> fenster;
  std::shared_ptr<Ablage> ablage = std::make_shared<Ablage>();
  std::vector<std::string> log;
  std::int64_t zeit = 1000;

  // Font and text are set before the handlers, and the log is cleared after focus and layout, so a
  // test starts with an empty log. The handlers capture this, so a Bank must stay where it was
  // built.
  explicit Bank(std::u16string text = {}, double breite = 400, double hoehe = 100) {
    box->SetValue(TextBox::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
    box->SetValue(TextBox::FontSizeProperty, 14.0);
    box->set_Text(std::move(text));
    // The text is read while the event is being raised, so the entry proves that the box already
    // held the new text at that moment.
    box->AddHandler(TextBoxBase::TextChangedEvent, [this](UIElement&, RoutedEventArgs&) {
      log.push_back("Text:" + Utf16ZuUtf8(box->get_Text()));
    });
    box->AddHandler(TextBoxBase::SelectionChangedEvent, [this](UIElement&, RoutedEventArgs&) {
      log.push_back("Auswahl:" + std::to_string(box->get_Puffer().Anker) + "," + std::to_string(box->get_Puffer().Caret));
    });
    fenster.emplace(box, breite, hoehe);
    // The box is not handed the clipboard itself; it goes to the window's input manager, so Cut,
    // Copy and Paste are tested on the way through the window.
    fenster->eingabe.set_Zwischenablage(ablage);
    box->Focus();
    fenster->Layout();
    log.clear();
  }
  const TextPuffer& p() const { return box->get_Puffer(); }
  std::u16string Text() const { return box->get_Text(); }
  // The anchor comes first and the moving end second, so a selection made backwards reads as (6,
  // 2) and not as (2, 6).
  std::pair<int, int> Auswahl() const { return {p().Anker, p().Caret}; }
  // Sends one text event per code point and lays out once at the end. A surrogate pair is joined
  // first: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate at the very
  // end of s goes out as it is.
  void Tippe(std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      std::int32_t c = s[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
        c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
        ++i;
      }
      fenster->Sende(EingabeEreignis::Text(c, ModifierKeys::None, ++zeit));
    }
    fenster->Layout();
  }
  // Sends a key press without a release. The answer is stored before the layout runs and is the
  // window's, so it may also reflect handlers other than the box's.
  bool Taste(Key k, ModifierKeys m = ModifierKeys::None) {
    const bool r = fenster->Sende(EingabeEreignis::Taste(true, k, m, false, ++zeit, 0));
    fenster->Layout();
    return r;
  }
  // The key's answer as the class handler sees it.
  bool Behandelt(Key k, ModifierKeys m = ModifierKeys::None) {
    // Calls the class handler directly instead of going through the window, so the handled flag
    // comes from the box's own key table and from nothing else on the route.
    KeyEventArgs e(UIElement::KeyDownEvent);
    e.Key = k;
    e.Modifikatoren = m;
    TextBoxBase::Taste(*box, e);
    fenster->Layout();
    return e.get_Handled();
  }
  // A press and a release at one spot and one time. The time is passed in and zeit is left alone,
  // because the click tests depend on exact distances between presses.
  void Druecke(double x, double y, std::int64_t t, ModifierKeys m = ModifierKeys::None,
               ZeigerTasten taste = ZeigerTasten::Links, std::uint32_t id = 1) {
    fenster->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerGedrueckt, id, ZeigerArt::Maus, taste, taste, m, t, x, y, 0.5f));
    fenster->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerLosgelassen, id, ZeigerArt::Maus, ZeigerTasten::Keine, taste,
                                           m, t, x, y, 0.5f));
    fenster->Layout();
  }
  void Komp(EingabeArt art, std::u16string_view text, std::int32_t cursor) {
    fenster->Sende(EingabeEreignis::Komposition(art, text, cursor, ++zeit));
    fenster->Layout();
  }
  // Root coordinates of a text index (the caret's middle).
  graphics::Point Punkt(int index) {
    // Reads the view's layout through its pointer, so the box must have been laid out since the
    // last change, or the point belongs to older text.
    const auto& l = *box->get_Ansicht().get_Layout();
    const graphics::Rect c = l.Caret(index);
    // The 0.25 moves the point just inside the character after the caret edge, so a hit test does
    // not depend on rounding at the boundary. Half the height keeps it clear of the neighbouring
    // lines.
    return box->get_Ansicht().get_LokalZuWurzel().Transform(c.X + 0.25, c.Y + c.Height / 2);
  }
};

TEST(TextBox, PropertiesDefaultsAndRefusals) {
  Bank b;
  auto& box = *b.box;
  EXPECT_EQ(box.GetValue(TextBoxBase::CaretBlinkzeitProperty), 530);
  EXPECT_EQ(box.GetValue(TextBoxBase::UndoLimitProperty), 100);
  EXPECT_EQ(box.GetValue(TextBoxBase::TextAlignmentProperty), text::TextAusrichtung::Anfang);
  EXPECT_THROW(box.SetValue(TextBoxBase::TextAlignmentProperty, text::TextAusrichtung::Blocksatz), ArgumentFehler);
  EXPECT_THROW(box.SetValue(TextBoxBase::UndoLimitProperty, 10'001), ArgumentFehler);
  // This is 2^24 + 1. The same bound shows in TextPropertyBothWays, where a text of this length is
  // cut to 2^24 units.
  EXPECT_THROW(box.SetValue(TextBoxBase::MaxLengthProperty, 16'777'217), ArgumentFehler);
  EXPECT_THROW(box.SetValue(TextBoxBase::CaretBlinkzeitProperty, -1), ArgumentFehler);
  EXPECT_THROW(box.SetValue(TextBoxBase::TastaturProperty, static_cast<Tastaturart>(9)), ArgumentFehler);
  EXPECT_EQ(AutomationDaten::Von(&box).get_Rolle(), AutomationRolle::Eingabefeld);
  box.SetValue(TextBoxBase::IsReadOnlyProperty, true);
  EXPECT_TRUE(Hat(AutomationDaten::Von(&box).get_Zustand(), AutomationZustand::Schreibgeschuetzt));
  ASSERT_NE(b.box->get_Inhaltstraeger(), nullptr);
  EXPECT_EQ(b.box->get_Inhaltstraeger()->get_Content(), &b.box->get_Ansicht());
  EXPECT_EQ(b.box->get_Inhaltstraeger()->GetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty),
            ScrollBarVisibility::Hidden);
  EXPECT_EQ(b.box->get_Inhaltstraeger()->GetValue(ScrollViewer::VerticalScrollBarVisibilityProperty),
            ScrollBarVisibility::Disabled);
  // Wrapping swaps the direction that may scroll: horizontal goes from Hidden to Disabled and
  // vertical from Disabled to Auto. No layout runs in between, so the viewer has to follow the
  // property write itself.
  box.SetValue(TextBoxBase::TextWrappingProperty, TextWrapping::Wrap);
  EXPECT_EQ(b.box->get_Inhaltstraeger()->GetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty),
            ScrollBarVisibility::Disabled);
  EXPECT_EQ(b.box->get_Inhaltstraeger()->GetValue(ScrollViewer::VerticalScrollBarVisibilityProperty),
            ScrollBarVisibility::Auto);
}

TEST(TextBox, TypingUpdatesTextBeforeTextChangedAndOneUndoTakesItBack) {
  Bank b(u"ab");
  b.box->Select(1, 0);
  // The Select above has logged its own event, which must not mix with those of the typing.
  b.log.clear();
  b.Tippe(u"x\U0001F600");
  EXPECT_EQ(b.Text(), u"ax\U0001F600b");
  // For each character the text event comes before the selection event. The emoji fills two UTF-16
  // units, so the caret goes from 2 to 4. The last literal is split because a hex escape would
  // otherwise take the following b as another digit.
  EXPECT_EQ((std::vector<std::string>{"Text:axb", "Auswahl:2,2", "Text:ax\xF0\x9F\x98\x80" "b", "Auswahl:4,4"}), b.log);
  // Characters typed one after the other merge into one undo step, and undoing it brings back the
  // caret as well as the text.
  EXPECT_EQ(b.p().get_Schritte(), 1);
  EXPECT_TRUE(b.box->Undo());
  EXPECT_EQ(b.Text(), u"ab");
  EXPECT_EQ(b.Auswahl(), std::make_pair(1, 1));
  b.log.clear();
  b.box->Select(0, 1);
  EXPECT_EQ(b.log, (std::vector<std::string>{"Auswahl:0,1"}));  // moving raises only SelectionChanged
}

TEST(TextBox, SelectClampsAndAligns) {
  Bank b(u"0123456789");
  // A negative length counts as zero.
  b.box->Select(2, -5);
  EXPECT_EQ(b.Auswahl(), std::make_pair(2, 2));
  // The start is clamped before the length is applied: -3 becomes 0 and the length stays 4, giving
  // (0, 4) and not (0, 1).
  b.box->Select(-3, 4);
  EXPECT_EQ(b.Auswahl(), std::make_pair(0, 4));
  // Adding start and length in 32 bits would overflow here, so the end must be limited to the
  // text's 10 units without forming that sum.
  b.box->Select(3, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(b.Auswahl(), std::make_pair(3, 10));
}

TEST(TextBox, ClipboardOperations) {
  struct Fall {
    const char* was;
    bool mehrzeilig;
    std::u16string eingefuegt, erwartet;
  } faelle[] = {
      {"einzeilig", false, u"eins\r\nzwei", u"eins"},
      {"mehrzeilig", true, u"eins\r\nzwei", u"eins\r\nzwei"},
  };
  for (const auto& f : faelle) {
    Bank b;
    // AcceptsReturn decides what a paste keeps: without it the text stops at the first line break,
    // with it CR LF goes in unchanged.
    b.box->SetValue(TextBoxBase::AcceptsReturnProperty, f.mehrzeilig);
    b.ablage->text = f.eingefuegt;
    EXPECT_TRUE(b.Taste(Key::V, ModifierKeys::Control)) << f.was;
    EXPECT_EQ(b.Text(), f.erwartet) << f.was;
  }
  Bank b(u"Hallo Welt");
  // With nothing selected Cut refuses and leaves the clipboard unwritten, so an earlier clipping
  // is not lost.
  EXPECT_FALSE(b.box->Cut());
  EXPECT_EQ(b.ablage->schreibungen, 0);
  b.box->Select(0, 5);
  // Read-only blocks what would change the text, Cut and Paste, while Copy still works on the
  // selection.
  b.box->SetValue(TextBoxBase::IsReadOnlyProperty, true);
  EXPECT_FALSE(b.box->Cut());
  EXPECT_EQ(b.Text(), u"Hallo Welt");
  EXPECT_TRUE(b.box->Copy());
  EXPECT_EQ(b.ablage->text, u"Hallo");
  EXPECT_FALSE(b.box->Paste());
  b.box->SetValue(TextBoxBase::IsReadOnlyProperty, false);
  EXPECT_TRUE(b.Taste(Key::Delete, ModifierKeys::Shift));  // cut
  EXPECT_EQ(b.Text(), u" Welt");
  b.box->Select(5, 0);
  EXPECT_TRUE(b.Taste(Key::Insert, ModifierKeys::Shift));  // paste
  EXPECT_EQ(b.Text(), u" WeltHallo");
}

TEST(TextBox, MaxLengthBelowTheLengthKeepsTheText) {
  Bank b(u"abcdef");
  // Lowering the limit does not trim the text; it is applied to later edits. At 6 units another x
  // is dropped, but replacing four selected units with y gives 6 - 4 + 1 = 3, which fits.
  b.box->SetValue(TextBoxBase::MaxLengthProperty, 3);
  EXPECT_EQ(b.Text(), u"abcdef");
  b.box->Select(6, 0);
  b.Tippe(u"x");
  EXPECT_EQ(b.Text(), u"abcdef");
  b.box->Select(0, 4);
  b.Tippe(u"y");
  EXPECT_EQ(b.Text(), u"yef");
}

TEST(TextBox, CaretBlinksFiveSecondsThenStays) {
  Bank b(u"abc");
  auto sichtbar = [&] { return b.box->get_Ansicht().get_Caret().GetValue(Visual::VisibilityProperty) == Visibility::Visible; };
  EXPECT_TRUE(b.box->get_Fokussiert());
  // The first call sets the start of the blink, and later ones are measured from it with the
  // default period of 530: hidden at 10'530, visible again at 11'060. The return value says
  // whether further steps are wanted.
  EXPECT_TRUE(b.box->Schritt(10'000));
  EXPECT_TRUE(sichtbar());
  EXPECT_TRUE(b.box->Schritt(10'530));
  EXPECT_FALSE(sichtbar());
  EXPECT_TRUE(b.box->Schritt(11'060));
  EXPECT_TRUE(sichtbar());
  // By phase alone 5000 / 530 gives 9 whole periods, an odd number, and the caret would be hidden.
  // When the blinking ends it must be left visible instead.
  EXPECT_FALSE(b.box->Schritt(15'000));  // five seconds: steady
  EXPECT_TRUE(sichtbar());
  b.Tippe(u"d");  // typing restarts the blink
  // The typing has reset the start, so 20'000 begins a new run of five seconds that is over at
  // 25'001.
  EXPECT_TRUE(b.box->Schritt(20'000));
  EXPECT_FALSE(b.box->Schritt(25'001));
  // A period of zero means a steady visible caret that asks for no steps.
  b.box->SetValue(TextBoxBase::CaretBlinkzeitProperty, 0);
  EXPECT_FALSE(b.box->Schritt(30'000));
  EXPECT_TRUE(sichtbar());
  // A selection that is not empty hides the caret, whatever the blink says.
  b.box->Select(0, 2);
  EXPECT_FALSE(b.box->Schritt(30'001));
  EXPECT_FALSE(sichtbar());
  // An idle focused box wants no frames.
  b.box->Select(1, 0);
  b.fenster->Rahmen(40'000);
  b.fenster->Rahmen(46'000);
  EXPECT_FALSE(b.fenster->Rahmen(46'100));
}

TEST(TextBox, EnterRunsTheInputAction) {
  Bank b(u"a");
  EXPECT_FALSE(b.Behandelt(Key::Enter));  // Standard: the key goes on
  b.box->SetValue(TextBoxBase::EingabeaktionProperty, Eingabeaktion::Weiter);
  int ausgeloest = 0;
  // Pressing Enter raises this event before the box moves the focus on.
  b.box->AddHandler(TextBoxBase::EingabeaktionAusgeloestEvent, [&](UIElement&, EingabeaktionEventArgs& a) {
    ++ausgeloest;
    EXPECT_EQ(a.Aktion, Eingabeaktion::Weiter);
  });
  EXPECT_TRUE(b.Behandelt(Key::Enter));
  EXPECT_EQ(ausgeloest, 1);
  EXPECT_FALSE(b.box->get_Fokussiert());  // no next tab stop: focus cleared
  // The action has taken the focus away, so it is set again before the next keys.
  b.box->Focus();
  // Once the box accepts returns, plain Enter inserts a line break instead of running the action.
  // With Control held the key is still passed on. The caret is at 0, so the break lands before the
  // a.
  b.box->SetValue(TextBoxBase::AcceptsReturnProperty, true);
  EXPECT_FALSE(b.Behandelt(Key::Enter, ModifierKeys::Control));
  EXPECT_TRUE(b.Behandelt(Key::Enter));
  EXPECT_EQ(b.Text(), u"\na");
}

TEST(TextBox, NestedTextChangedGetsFreshArguments) {
  Bank b(u"");
  std::vector<const RoutedEventArgs*> args;
  b.box->AddHandler(TextBoxBase::TextChangedEvent, [&](UIElement&, RoutedEventArgs& a) {
    // Stored before the nested set_Text, so args[0] is the outer event and args[1] the inner one.
    // Both exist at the same time, which is why equal addresses would mean reused arguments. After
    // the events the pointers are compared but never followed.
    args.push_back(&a);
    EXPECT_EQ(a.get_Source(), b.box.get());
    // The condition ends the recursion: the nested event sees "ab" and sets nothing.
    if (b.Text() == u"a") b.box->set_Text(u"ab");
  });
  b.Tippe(u"a");
  ASSERT_EQ(args.size(), 2u);
  EXPECT_NE(args[0], args[1]);
  EXPECT_EQ(b.Text(), u"ab");
}

TEST(TextBox, TextPropertyBothWays) {
  Bank b(u"abc");
  b.log.clear();
  // Writing the text the box already has raises no event.
  b.box->set_Text(u"abc");
  EXPECT_TRUE(b.log.empty());
  b.box->Select(3, 0);
  b.Tippe(u"d");
  b.box->set_Text(u"abcd");
  EXPECT_EQ(b.p().get_Schritte(), 1);  // the same text keeps the history
  // A different text replaces the content: the undo history is dropped and the caret goes back to
  // 0.
  b.box->set_Text(u"xyz");
  EXPECT_EQ(b.p().get_Schritte(), 0);
  EXPECT_EQ(b.p().Caret, 0);
  std::u16string lang(16'777'217, u'q');
  b.box->set_Text(lang);
  EXPECT_EQ(b.Text().size(), 16'777'216u);
  // The stored property must be cut along with the buffer; if it kept the longer string, the two
  // would no longer match.
  EXPECT_TRUE(b.box->PasstZumPuffer(b.Text()));
}

// Typing leaves Text to catch up unless something watches it: what reads, watches,
// writes or clears Text afterwards must see the typed text all the same.
TEST(TextBox, TextAfterTypingReadsWatchesWritesAndClears) {
  {  // read after typing; once read, the stored value is the text too
    Bank b(u"ab");
    b.box->Select(2, 0);
    b.Tippe(u"cd");
    EXPECT_EQ(b.Text(), u"abcd");
    EXPECT_EQ(b.box->GetValue(TextBox::TextProperty), u"abcd");
    EXPECT_TRUE(b.box->HasLocalValue(TextBox::TextProperty));
  }
  {  // a watcher hears every keystroke with the text before and after it
    Bank b(u"ab");
    b.box->Select(2, 0);
    std::vector<std::pair<std::u16string, std::u16string>> gehoert;
    // With a subscriber present the property can't lag behind, so the callback gets one pair of
    // old and new text per keystroke, deletion included.
    auto abo = b.box->Abonniere(TextBox::TextProperty,
                                [&](OstrelObject&, const std::u16string& alt, const std::u16string& neu) {
                                  gehoert.emplace_back(alt, neu);
                                });
    b.Tippe(u"cd");
    b.Taste(Key::Back);
    EXPECT_EQ(gehoert, (std::vector<std::pair<std::u16string, std::u16string>>{
                           {u"ab", u"abc"}, {u"abc", u"abcd"}, {u"abcd", u"abc"}}));
  }
  {  // writing the text Text held before the typing sets the buffer back to it
    Bank b(u"ab");
    b.box->Select(2, 0);
    b.Tippe(u"c");
    // The stored value may still be "ab" here, because typing did not write it back. Treating the
    // write as no change would leave "abc" in the buffer.
    b.box->SetValue(TextBox::TextProperty, std::u16string(u"ab"));
    EXPECT_EQ(b.p().get_Text(), u"ab");
    EXPECT_EQ(b.p().get_Schritte(), 0);
    EXPECT_EQ(b.Text(), u"ab");
  }
  {  // clearing Text empties the buffer, also when Text held the empty text before
    Bank b(u"");
    b.Tippe(u"xy");
    // The stored value was empty before the typing and may still be, so the clear has to act on
    // the buffer even if the property seems unchanged.
    b.box->ClearValue(TextBox::TextProperty);
    EXPECT_EQ(b.p().get_Text(), u"");
    EXPECT_EQ(b.Text(), u"");
  }
  {  // a box that never had Text set writes it at the first keystroke
    // Built without Bank, whose constructor sets Text even when it is given an empty string.
    auto box = std::make_shared<TextBox>();
    test::Fensterbank fenster(box, 200, 50);
    box->Focus();
    fenster.Sende(EingabeEreignis::Text(u'q', ModifierKeys::None, 1));
    EXPECT_TRUE(box->HasLocalValue(TextBox::TextProperty));
    EXPECT_EQ(box->GetValue(TextBox::TextProperty), u"q");
  }
}

// Every row of the key table: handled or not, and what it did.
TEST(TextBox, KeyTable) {
  using M = ModifierKeys;
  // The two flags are joined through int casts, which yields one combined modifier value.
  const M S = M::Shift, C = M::Control, CS = static_cast<M>(static_cast<int>(M::Control) | static_cast<int>(M::Shift));
  // One row: the key, the state of the box and the result expected. auswahl holds anchor and
  // caret. Handled does not mean changed: Up in the first line of a multi-line box and Control+Z
  // without a history are consumed although nothing happens, while a read-only box passes Back on.
  struct Zeile {
    const char* was;
    Key taste;
    M mod;
    bool mehrzeilig, nurLesen;
    bool behandelt;
    std::u16string text;
    std::pair<int, int> auswahl;
  } zeilen[] = {
      {"Back", Key::Back, M::None, false, false, true, u"eins zwi drei", {7, 7}},
      {"Back read-only", Key::Back, M::None, false, true, false, u"eins zwei drei", {8, 8}},
      {"Control+Back", Key::Back, C, false, false, true, u"eins i drei", {5, 5}},
      {"Tab without AcceptsTab", Key::Tab, M::None, false, false, false, u"eins zwei drei", {8, 8}},
      {"Enter single line", Key::Enter, M::None, false, false, false, u"eins zwei drei", {8, 8}},
      {"Enter multi-line", Key::Enter, M::None, true, false, true, u"eins zwe\ni drei", {9, 9}},
      {"Control+Enter", Key::Enter, C, true, false, false, u"eins zwei drei", {8, 8}},
      {"PageDown single line", Key::PageDown, M::None, false, false, false, u"eins zwei drei", {8, 8}},
      {"Home", Key::Home, M::None, false, false, true, u"eins zwei drei", {0, 0}},
      {"Shift+End", Key::End, S, false, false, true, u"eins zwei drei", {8, 14}},
      {"Control+Home", Key::Home, C, false, false, true, u"eins zwei drei", {0, 0}},
      {"Left", Key::Left, M::None, false, false, true, u"eins zwei drei", {7, 7}},
      {"Shift+Right", Key::Right, S, false, false, true, u"eins zwei drei", {8, 9}},
      {"Control+Right", Key::Right, C, false, false, true, u"eins zwei drei", {10, 10}},
      {"Control+Left", Key::Left, C, false, false, true, u"eins zwei drei", {5, 5}},
      {"Up single line", Key::Up, M::None, false, false, false, u"eins zwei drei", {8, 8}},
      {"Up first line", Key::Up, M::None, true, false, true, u"eins zwei drei", {8, 8}},
      {"Control+Shift+Insert", Key::Insert, CS, false, false, false, u"eins zwei drei", {8, 8}},
      {"Control+Insert", Key::Insert, C, false, false, true, u"eins zwei drei", {8, 8}},
      {"Delete", Key::Delete, M::None, false, false, true, u"eins zwe drei", {8, 8}},
      {"Delete read-only", Key::Delete, M::None, false, true, false, u"eins zwei drei", {8, 8}},
      {"Control+Shift+Delete", Key::Delete, CS, false, false, true, u"eins zwedrei", {8, 8}},
      {"Control+A", Key::A, C, false, false, true, u"eins zwei drei", {0, 14}},
      {"Control+Shift+A", Key::A, CS, false, false, false, u"eins zwei drei", {8, 8}},
      {"Control+C", Key::C, C, false, false, true, u"eins zwei drei", {8, 8}},
      {"Control+Y", Key::Y, C, false, false, true, u"eins zwei drei", {8, 8}},
      {"Control+Shift+Y", Key::Y, CS, false, false, false, u"eins zwei drei", {8, 8}},
      {"Control+Z", Key::Z, C, false, false, true, u"eins zwei drei", {8, 8}},
      {"Q", Key::Q, M::None, false, false, false, u"eins zwei drei", {8, 8}},
      {"Alt+Left", Key::Left, M::Alt, false, false, false, u"eins zwei drei", {8, 8}},
  };
  for (const Zeile& z : zeilen) {
    // A fresh box per row keeps undo history and clipboard from leaking into the next.
    Bank b(u"eins zwei drei");
    b.box->SetValue(TextBoxBase::AcceptsReturnProperty, z.mehrzeilig);
    b.box->SetValue(TextBoxBase::IsReadOnlyProperty, z.nurLesen);
    // Caret 8 stands between the e and the i of "zwei", which spans 5 to 9. Back therefore removes
    // the e, Control+Back removes "zwe", and Control+Right goes to 10, the start of "drei".
    b.box->Select(8, 0);
    EXPECT_EQ(b.Behandelt(z.taste, z.mod), z.behandelt) << z.was;
    EXPECT_EQ(b.Text(), z.text) << z.was;
    EXPECT_EQ(b.Auswahl(), z.auswahl) << z.was;
  }
}

TEST(TextBox, UndoRedoKeysAndSelectionCollapse) {
  Bank b(u"ab");
  b.box->Select(2, 0);
  b.Tippe(u"cd");
  EXPECT_TRUE(b.Taste(Key::Z, ModifierKeys::Control));
  EXPECT_EQ(b.Text(), u"ab");
  EXPECT_TRUE(b.Taste(Key::Z, static_cast<ModifierKeys>(static_cast<int>(ModifierKeys::Control) |
                                                        static_cast<int>(ModifierKeys::Shift))));
  EXPECT_EQ(b.Text(), u"abcd");
  // Anchor 1 and caret 3. A plain Left collapses to the selection's start at 1 rather than
  // stepping from the caret to 2. With Shift the anchor stays and the caret does step to 2.
  b.box->Select(1, 2);
  b.Taste(Key::Left);
  EXPECT_EQ(b.Auswahl(), std::make_pair(1, 1));
  b.box->Select(1, 2);
  b.Taste(Key::Left, ModifierKeys::Shift);
  EXPECT_EQ(b.Auswahl(), std::make_pair(1, 2));
}

TEST(TextBox, ArrowsOverAnEmojiSequenceAndHebrew) {
  // Three emoji of two units each and two joiners make 8 units but one cluster, so a single Right
  // goes from 1 to 9 and a single Left back again.
  const std::u16string familie = u"\U0001F468\u200D\U0001F469\u200D\U0001F467";
  Bank b(u"a" + familie + u"b");
  b.box->Select(1, 0);
  b.Taste(Key::Right);
  EXPECT_EQ(b.p().Caret, 9);
  b.Taste(Key::Left);
  EXPECT_EQ(b.p().Caret, 1);
  b.Taste(Key::Back);
  EXPECT_EQ(b.Text(), familie + u"b");

  // Two Hebrew words of four letters with the space at index 4. The arrows follow the screen:
  // Right steps back to 3, and Control+Left goes forwards to 5, where the second word starts.
  Bank h(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
  h.box->Select(4, 0);
  h.Taste(Key::Right);  // right-to-left: back in text order
  EXPECT_EQ(h.p().Caret, 3);
  h.Taste(Key::Left, ModifierKeys::Control);  // forwards by word
  EXPECT_EQ(h.p().Caret, 5);
}

TEST(TextBox, DownKeepsTheWantedColumnAndPageDownIn200Lines) {
  Bank b(u"eine lange Zeile\nkurz\neine lange Zeile", 400, 200);
  b.box->SetValue(TextBoxBase::AcceptsReturnProperty, true);
  b.fenster->Layout();
  // The middle line starts at 17 and ends at 21, too short for column 15, so the caret stops at
  // 21. The column wanted is kept, and the third line, starting at 22, gives 22 + 15 = 37.
  b.box->Select(15, 0);
  b.Taste(Key::Down);
  EXPECT_EQ(b.p().Caret, 21);
  b.Taste(Key::Down);
  EXPECT_EQ(b.p().Caret, 37);
  b.Taste(Key::Down);  // last line: handled, nothing changes
  EXPECT_EQ(b.p().Caret, 37);

  std::u16string lang;
  for (int i = 0; i < 200; ++i) lang += u"Zeile " + Utf8ZuUtf16(std::to_string(i)) + u"\n";
  Bank s(lang, 400, 200);
  s.box->SetValue(TextBoxBase::AcceptsReturnProperty, true);
  s.fenster->Layout();
  s.box->Select(0, 0);
  s.Taste(Key::PageDown);
  const int zeile = s.box->get_Ansicht().get_Layout()->ZeileVonCp(s.p().Caret);
  // The bounds are loose on purpose of the check: how many lines fit into a height of 200 depends
  // on the font's line height.
  EXPECT_GT(zeile, 5);
  EXPECT_LT(zeile, 15);
  EXPECT_GT(s.box->get_Inhaltstraeger()->get_Offset().Y, 0);
  // A page is more than five lines, so 40 pages pass the 200 lines for certain. The text ends with
  // a newline, so the caret finishes on the empty line after it.
  for (int i = 0; i < 40; ++i) s.Taste(Key::PageDown);
  EXPECT_EQ(s.p().Caret, static_cast<int>(lang.size()));
}

TEST(TextBox, DoubleAndTripleClicksWithTimes) {
  Bank b(u"eins zwei\r\ndrei vier");
  const auto p = b.Punkt(6);
  b.Druecke(p.X, p.Y, 10'000);
  EXPECT_EQ(b.Auswahl(), std::make_pair(6, 6));
  // 500 later and 4 units to the right still counts as a second click, and it selects the word
  // from 5 to 9.
  b.Druecke(p.X + 4, p.Y, 10'500);
  EXPECT_EQ(b.Auswahl(), std::make_pair(5, 9));
  b.Druecke(p.X + 4, p.Y, 10'600);
  EXPECT_EQ(b.Auswahl(), std::make_pair(0, 11));  // the line with CR LF
  // A fourth quick press keeps the count at 3 instead of starting again at 1.
  b.Druecke(p.X + 4, p.Y, 10'700);
  EXPECT_EQ(b.box->get_Klickzahl(), 3);
  b.Druecke(p.X, p.Y, 20'000);
  // 501 after the press before is one too late, so the count starts again.
  b.Druecke(p.X, p.Y, 20'501);
  EXPECT_EQ(b.box->get_Klickzahl(), 1);
  // In time, 99 after the last press, but 4.5 units away is too far.
  b.Druecke(p.X + 4.5, p.Y, 20'600);
  EXPECT_EQ(b.box->get_Klickzahl(), 1);
  // Shift extends from the anchor.
  const auto q = b.Punkt(2);
  // The anchor of 6 stays from the last plain press, so the selection runs backwards to 2.
  b.Druecke(q.X, q.Y, 30'000, ModifierKeys::Shift);
  EXPECT_EQ(b.Auswahl(), std::make_pair(6, 2));
  // A right press inside the selection keeps it, outside moves the caret.
  const auto r = b.Punkt(4);
  b.Druecke(r.X, r.Y, 40'000, ModifierKeys::None, ZeigerTasten::Rechts);
  EXPECT_EQ(b.Auswahl(), std::make_pair(6, 2));
  const auto t = b.Punkt(15);
  b.Druecke(t.X, t.Y, 50'000, ModifierKeys::None, ZeigerTasten::Rechts);
  EXPECT_EQ(b.Auswahl(), std::make_pair(15, 15));
}

TEST(TextBox, DragsByCharactersAndWords) {
  Bank b(u"eins zwei drei vier");
  auto* f = &*b.fenster;
  const auto a = b.Punkt(1), e = b.Punkt(7);
  f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerGedrueckt, 1, ZeigerArt::Maus, ZeigerTasten::Links,
                                   ZeigerTasten::Links, ModifierKeys::None, 1000, a.X, a.Y, 0.5f));
  EXPECT_TRUE(b.box->get_Zieht());
  // The press came from pointer 1, so the drag belongs to it, and a move of pointer 2 must not
  // extend the selection.
  f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 2, ZeigerArt::Maus, ZeigerTasten::Links,
                                   ZeigerTasten::Keine, ModifierKeys::None, 1001, e.X, e.Y, 0.5f));
  EXPECT_EQ(b.Auswahl(), std::make_pair(1, 1));  // another pointer changes nothing
  f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 1, ZeigerArt::Maus, ZeigerTasten::Links,
                                   ZeigerTasten::Keine, ModifierKeys::None, 1002, e.X, e.Y, 0.5f));
  EXPECT_EQ(b.Auswahl(), std::make_pair(1, 7));
  f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerLosgelassen, 1, ZeigerArt::Maus, ZeigerTasten::Keine,
                                   ZeigerTasten::Links, ModifierKeys::None, 1003, e.X, e.Y, 0.5f));
  EXPECT_FALSE(b.box->get_Zieht());
  // Double press on "drei", drag back into "eins": from the end of "drei" to the start of "eins".
  const auto d = b.Punkt(11);
  b.Druecke(d.X, d.Y, 5000);
  // The second press comes 100 after the first and is not released, so the drag that follows goes
  // by words.
  f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerGedrueckt, 1, ZeigerArt::Maus, ZeigerTasten::Links,
                                   ZeigerTasten::Links, ModifierKeys::None, 5100, d.X, d.Y, 0.5f));
  EXPECT_EQ(b.Auswahl(), std::make_pair(10, 14));
  f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 1, ZeigerArt::Maus, ZeigerTasten::Links,
                                   ZeigerTasten::Keine, ModifierKeys::None, 5200, a.X, a.Y, 0.5f));
  // Dragging to before the word turns the anchor from 10 to its end at 14, so that "drei" stays
  // selected, and the caret goes to the start of the word reached.
  EXPECT_EQ(b.Auswahl(), std::make_pair(14, 0));
}

TEST(TextBox, KanaCompositionCommittedAsKanjiIsOneStep) {
  Bank b(u"ab");
  b.box->Select(1, 0);
  b.Komp(EingabeArt::KompositionBeginn, u"", 0);
  b.Komp(EingabeArt::KompositionAenderung, u"か", 1);
  // A change replaces the text shown so far and is not appended to it. The range is start and
  // length, so (1, 2) covers the units 1 and 2, and no undo step exists yet.
  b.Komp(EingabeArt::KompositionAenderung, u"かん", 2);
  EXPECT_EQ(b.Text(), u"aかんb");
  EXPECT_EQ(b.box->get_KompositionsBereich(), std::make_pair(1, 2));
  EXPECT_EQ(b.p().get_Schritte(), 0);
  b.Komp(EingabeArt::KompositionAenderung, u"かんじ", 99);  // offset past the end: caret at its end
  EXPECT_EQ(b.p().Caret, 4);
  // The end swaps the kana for the final text and records the whole composition as one step, so
  // Undo goes straight back to "ab" without passing the kana.
  b.Komp(EingabeArt::KompositionEnde, u"漢字", 2);
  EXPECT_EQ(b.Text(), u"a漢字b");
  EXPECT_EQ(b.p().get_Schritte(), 1);
  EXPECT_FALSE(b.box->get_Komponiert());
  EXPECT_TRUE(b.box->Undo());
  EXPECT_EQ(b.Text(), u"ab");
  EXPECT_EQ(b.Auswahl(), std::make_pair(1, 1));
}

TEST(TextBox, CompositionOverASelectionAndInterruptions) {
  Bank b(u"Hallo Welt");
  b.box->Select(6, 4);
  b.Komp(EingabeArt::KompositionAenderung, u"ü", 1);  // a change without begin starts one
  EXPECT_EQ(b.Text(), u"Hallo ü");
  // Ending with empty text cancels: the replaced "Welt" comes back together with its selection,
  // and no undo step is left behind.
  b.Komp(EingabeArt::KompositionEnde, u"", 0);
  EXPECT_EQ(b.Text(), u"Hallo Welt");
  EXPECT_EQ(b.Auswahl(), std::make_pair(6, 10));
  EXPECT_EQ(b.p().get_Schritte(), 0);

  // A pointer press commits the displayed text first.
  b.box->Select(5, 0);
  b.Komp(EingabeArt::KompositionBeginn, u"", 0);
  b.Komp(EingabeArt::KompositionAenderung, u"xy", 2);
  // Taken after the change, so the point fits the text that includes the composition. The press
  // first commits "xy" and then moves the caret to 0.
  const auto p = b.Punkt(0);
  b.Druecke(p.X, p.Y, 90'000);
  EXPECT_EQ(b.Text(), u"Halloxy Welt");
  EXPECT_EQ(b.p().get_Schritte(), 1);
  EXPECT_EQ(b.Auswahl(), std::make_pair(0, 0));

  // Setting Text drops it: nothing underlined.
  b.Komp(EingabeArt::KompositionAenderung, u"q", 1);
  // Writing Text ends the composition without committing it, so the q does not appear in the
  // result.
  b.box->set_Text(u"neu");
  EXPECT_FALSE(b.box->get_Komponiert());
  EXPECT_EQ(b.box->get_KompositionsBereich(), std::make_pair(0, 0));
  EXPECT_EQ(b.Text(), u"neu");

  // MaxLength limits the shown and the committed text.
  b.box->SetValue(TextBoxBase::MaxLengthProperty, 5);
  b.box->Select(3, 0);
  b.Komp(EingabeArt::KompositionAenderung, u"abc", 3);
  EXPECT_EQ(b.Text(), u"neuab");
  b.Komp(EingabeArt::KompositionEnde, u"abc", 3);
  EXPECT_EQ(b.Text(), u"neuab");
  // A read-only box ignores compositions.
  b.box->SetValue(TextBoxBase::IsReadOnlyProperty, true);
  b.Komp(EingabeArt::KompositionAenderung, u"z", 1);
  EXPECT_EQ(b.Text(), u"neuab");
}

// Knows any word but "Fehlr", and that one too after Hinzufuegen or Ignoriere, whichever word they
// are given.
class Pruefer : public rechtschreibung::IRechtschreibpruefer {
 public:
  int get_Stand() const override { return stand; }
  bool IstBekannt(std::u16string_view w) override { return w != u"Fehlr" || bekannt; }
  std::vector<std::u16string> Vorschlaege(std::u16string_view) override { return vorschlaege; }
  void Hinzufuegen(std::u16string_view) override {
    bekannt = true;
    // The number goes up when the dictionary grows, so results found under an earlier number can
    // be recognised as old.
    ++stand;
  }
  void Ignoriere(std::u16string_view) override { bekannt = true; }
  int stand = 0;
  bool bekannt = false;
  int fragen = 0;
  std::vector<std::u16string> vorschlaege;
};

TEST(TextBox, TextMenuEntries) {
  Bank b(u"Ein Fehlr hier");
  auto& m = Textmenue::Von(*b.box);
  // The entries show the state at the time of this call, so the menu is built again after each
  // change of selection or property.
  m.Baue();
  ASSERT_EQ(m.get_Eintraege().size(), 5u);
  EXPECT_EQ(m.get_Eintraege()[0].Header, u"Ausschneiden");
  EXPECT_FALSE(m.get_Eintraege()[0].IsEnabled);
  EXPECT_FALSE(m.get_Eintraege()[1].IsEnabled);
  EXPECT_TRUE(m.get_Eintraege()[2].IsEnabled);
  EXPECT_TRUE(m.get_Eintraege()[3].Trenner);
  EXPECT_EQ(m.get_Eintraege()[4].Header, u"Alles auswählen");
  // Read-only with a selection leaves entry 1 enabled and disables entries 0 and 2, which would
  // change the text.
  b.box->SetValue(TextBoxBase::IsReadOnlyProperty, true);
  b.box->Select(0, 3);
  m.Baue();
  EXPECT_FALSE(m.get_Eintraege()[0].IsEnabled);
  EXPECT_TRUE(m.get_Eintraege()[1].IsEnabled);
  EXPECT_FALSE(m.get_Eintraege()[2].IsEnabled);
  b.box->SetValue(TextBoxBase::IsReadOnlyProperty, false);

  auto pruefer = std::make_shared<Pruefer>();
  // Seven suggestions, of which the menu takes five. With four more spelling entries they stand
  // before the basic five, 14 in all.
  pruefer->vorschlaege = {u"Fehler", u"b", u"c", u"d", u"e", u"f", u"g"};
  b.box->SetValue(TextBoxBase::SpellCheckDictionaryProperty, pruefer);
  b.box->SetValue(TextBoxBase::IsSpellCheckEnabledProperty, true);
  b.box->Select(9, 0);  // directly after the word
  m.Baue();
  ASSERT_EQ(m.get_Eintraege().size(), 5u + 5 + 4);
  EXPECT_EQ(m.get_Eintraege()[0].Header, u"Fehler");
  // Choosing the first entry replaces the misspelt word in the text with the suggestion.
  EXPECT_TRUE(m.Waehle(0));
  EXPECT_EQ(b.Text(), u"Ein Fehler hier");
  // Moved word: the correction does nothing.
  EXPECT_FALSE(b.box->CorrectSpellingError(u"Fehlr", 4, 5, u"X"));
  b.box->set_Text(u"Ein Fehlr");
  b.box->Select(4, 0);
  // Without suggestions one disabled entry takes their place, which puts the dictionary entry at
  // index 3.
  pruefer->vorschlaege.clear();
  m.Baue();
  EXPECT_EQ(m.get_Eintraege()[0].Header, u"Keine Vorschläge");
  EXPECT_FALSE(m.get_Eintraege()[0].IsEnabled);
  EXPECT_EQ(m.get_Eintraege()[3].Header, u"Zum Wörterbuch hinzufügen");
  EXPECT_TRUE(m.Waehle(3));
  EXPECT_TRUE(b.box->PruefeAlles().empty());
  b.box->Select(3, 4);  // reaching past the word's start
  EXPECT_FALSE(b.box->FehlerAmCaret().Gefunden);
}

TEST(TextBox, SpellingLimits) {
  Bank b;
  auto pruefer = std::make_shared<Pruefer>();
  b.box->SetValue(TextBoxBase::SpellCheckDictionaryProperty, pruefer);
  b.box->SetValue(TextBoxBase::IsSpellCheckEnabledProperty, true);
  // 6 units for "Fehlr " and 199'995 times a make 200'001, one more than is checked, so not even
  // the known error is reported.
  std::u16string t = u"Fehlr " + std::u16string(200'001 - 6, u'a');
  b.box->set_Text(t);
  EXPECT_TRUE(b.box->PruefeAlles().empty());
  b.box->Select(200'001, 0);
  // Back brings the length to 200'000, and the check runs again. It finds one error, because the
  // checker accepts the long run of a.
  b.Taste(Key::Back);
  EXPECT_EQ(b.box->PruefeAlles().size(), 1u);
  // No checker anywhere: nothing.
  b.box->SetValue(TextBoxBase::SpellCheckDictionaryProperty, RechtschreibprueferPtr());
  EXPECT_TRUE(b.box->PruefeAlles().empty());
  EXPECT_FALSE(b.box->CorrectSpellingError(u"x", 0, 1, std::nullopt));
}

TEST(SpellCheck, WaveOverFiveUnits) {
  std::vector<graphics::Point> p;
  // The wave takes a point every 2 units and ends exactly at the right edge: 10, 12, 14 and then
  // 15, not 16. The heights alternate between 3 and 1.
  SpellCheck::Punkte(10, 0, 5, 4, p);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].X, 10);
  EXPECT_EQ(p[1].X, 12);
  EXPECT_EQ(p[2].X, 14);
  EXPECT_EQ(p[3].X, 15);
  EXPECT_EQ(p[0].Y, 3);
  EXPECT_EQ(p[1].Y, 1);
  EXPECT_EQ(p[2].Y, 3);
  // A huge width must not produce a huge list, so it stops at 10'001 points. The exact size also
  // shows that the four points from before were replaced.
  SpellCheck::Punkte(0, 0, 1e9, 4, p);
  EXPECT_EQ(p.size(), 10'001u);
}

TEST(TextAnsicht, CaretRectangles) {
  Bank b(u"abc");
  auto& a = b.box->get_Ansicht();
  const auto& l = *a.get_Layout();
  EXPECT_EQ(a.CaretBei(0).X, 0);  // never left of the view
  const graphics::Rect ende = a.CaretBei(3);
  EXPECT_LE(ende.X + ende.Width, a.get_Wunschgroesse().Width);
  // The view asks for one unit more than the text is wide, which leaves room for the caret after
  // the last character.
  EXPECT_EQ(a.get_Wunschgroesse().Width, l.get_Breite() + 1);
  EXPECT_GT(a.get_ZeilenHoehe(), 0);
}

TEST(TextAnsicht, CentredFormatsAtTheWidthLessOne) {
  Bank b(u"abc", 300, 60);
  b.box->SetValue(TextBoxBase::TextAlignmentProperty, text::TextAusrichtung::Mitte);
  b.fenster->Layout();
  auto& a = b.box->get_Ansicht();
  const auto z = a.get_Layout()->ZeileBei(0);
  // The line is centred in the width without the unit kept for the caret: in a view 300 wide its
  // middle is at 149.5.
  EXPECT_NEAR(z.X + z.Breite / 2, (a.get_Lage().Width - 1) / 2, 1e-9);
}

TEST(TextBox, HandlersThatDropTheBox) {
  // A TextChanged handler removes and drops the box mid-key; a SelectionChanged one too.
  for (int welcher = 0; welcher < 2; ++welcher) {
    auto wurzel = std::make_shared<test::Feld>("w", 400, 100);
    std::optional<test::Fensterbank> f;
    {
      auto box = std::make_shared<TextBox>();
      box->SetValue(TextBox::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
      wurzel->AddVisualChild(box.get());
      f.emplace(wurzel, 400, 100);
      box->Focus();
      // A raw pointer, because the handler belongs to the box and the box to this element; a
      // shared pointer here would close a cycle. The element is declared outside the inner block
      // and outlives the handler.
      auto* w = wurzel.get();
      box->AddHandler(welcher == 0 ? TextBoxBase::TextChangedEvent : TextBoxBase::SelectionChangedEvent,
                      [w](UIElement& e, RoutedEventArgs&) { w->RemoveVisualChild(&e); });
    }
    // The first event already removes the box while it is still handling the input. By now the
    // test's own pointer is gone, so the box has to keep itself alive until it returns.
    f->Sende(EingabeEreignis::Text(u'a', ModifierKeys::None, 1));
    // The key and the composition arrive when the box has left the tree, and the window must cope
    // with having no target for them.
    f->Sende(EingabeEreignis::Taste(true, Key::Left, ModifierKeys::None, false, 2, 0));
    f->Sende(EingabeEreignis::Komposition(EingabeArt::KompositionAenderung, u"k", 1, 3));
    f->Layout();
    EXPECT_EQ(wurzel->get_Kinderzahl(), 0);
  }
}

}  // namespace
}  // namespace ostrel::ui
