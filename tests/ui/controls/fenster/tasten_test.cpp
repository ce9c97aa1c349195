// The window's keys: default and cancel buttons, the highlight, the window menu and
// access keys, through the headless host's input where the route matters.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/pinsel.h"
#include "tests/ui/controls/fenster/fenster_bank.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "ui/controls/border.h"
#include "ui/controls/popup.h"
#include "ui/themes/fluent.h"
#include "ui/controls/fenster/zugriffstaste.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using test::Nativ;

// Stands in for the text box: exactly this class answers the seam.
class Textfeld final : public Control {
  // Focusable, since the tests give it the focus and check that Focus() succeeds.
  OSTREL_KLASSE(Textfeld, Control)

 public:
  // A plain field: changing it tells nobody. A test that switches it moves the focus afterwards to
  // see a new decision.
  bool AcceptsReturn = false;
  // Set through the WaehleAlles hook and not reset here, so it proves one selection per element.
  bool Ausgewaehlt = false;
  Textfeld() { SetValue(UIElement::FocusableProperty, true); }
};

class Zaehlknopf final : public Button {
  OSTREL_KLASSE(Zaehlknopf, Button)

 public:
  int Klicks = 0;
  void OnClick() override {
    // Counted before the base class runs, so the click is on record whatever the base then does,
    // such as closing the window.
    ++Klicks;
    Button::OnClick();
  }
};

// Kept apart from the gtest fixture so that a test can also build further trees of its own inside
// a loop.
struct Baum : test::Fensterbank {
  std::shared_ptr<Window> fenster = test::NeuesFenster();
  std::shared_ptr<StackPanel> stapel = std::make_shared<StackPanel>();
  // Owns the elements that Neu makes, because the panel is handed a bare pointer. They live as
  // long as the tree object, even when a test lets go of its own pointer.
  std::vector<std::shared_ptr<UIElement>> halt;

  Baum() {
    // The hooks are shared by the whole process. The constructor sets them and the destructor
    // clears them, so a second Baum that ends inside a test also clears them for the fixture
    // around it. A null or false answer here means the element leaves Enter to the default button.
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
    // A test may have closed the window itself, by key or by menu entry. Otherwise it is closed
    // here, while the members and the host are still alive.
    if (!fenster->get_IstGeschlossen()) fenster->Close();
    Textfeldnaht::NimmtEnter = nullptr;
    Textfeldnaht::WaehleAlles = nullptr;
  }
  template <class T>
  std::shared_ptr<T> Neu(Panel* in = nullptr) {
    // The element enters the tree before it is returned, so properties set by the caller act on an
    // element already in place. Without a panel it goes into the window's stack, which makes the
    // order of the Neu calls the tree order.
    auto e = std::make_shared<T>();
    (in ? in : stapel.get())->get_Children().Add(e.get());
    halt.push_back(e);
    return e;
  }
  std::shared_ptr<Zaehlknopf> Knopf(bool standard, bool abbruch = false, Panel* in = nullptr) {
    auto k = Neu<Zaehlknopf>(in);
    // Both flags are set on a button that is already in the tree. With both false it is a plain
    // button, used as another place for the focus or as the target of an access key.
    k->SetValue(Button::IsDefaultProperty, standard);
    k->SetValue(Button::IsCancelProperty, abbruch);
    return k;
  }
  void Zeige() {
    fenster->Show(&host);
    // Layout is done by hand at 400 x 300, so a test that needs no picture can go on without
    // running frames.
    fenster->Measure(400, 300);
    fenster->Arrange(0, 0, 400, 300);
  }
  // Frames until the host asks for no more (layout, the menu's containers, drawing).
  void Bild() {
    // Holds the host window for the whole loop, even if a frame should lead to its release.
    const auto nativ = Nativ(*fenster).shared_from_this();
    // At most six frames, so a window that keeps asking for frames cannot hang the test. The time
    // goes up by 16 per frame: a first call passes 16, 32, 48 and so on.
    for (int i = 0; i < 6 && nativ->Takte(++zeit * 16); ++i) {
    }
  }
  // Counts frames across calls of Bild, so that a later call continues the clock instead of
  // starting it again.
  std::int64_t zeit = 0;
  void Taste(Key k, ModifierKeys m = ModifierKeys::None) {
    // The key may close the window; its host window stays for the release.
    const auto nativ = Nativ(*fenster).shared_from_this();
    // Press and release both go through the host window's input, so the key takes the route to the
    // focused element or, without one, to the window.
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
  // IsDefault is what the test asked for; IsDefaulted is the highlight, which tells that Enter
  // would click this button at the moment.
  EXPECT_TRUE(ok->GetValue(Button::IsDefaultedProperty));
  EXPECT_EQ(fenster->get_StandardKnopf(), ok.get());
  Taste(Key::Enter);
  EXPECT_EQ(ok->Klicks, 1);

  // The highlight follows the focus, so a second field that keeps Enter takes the focus to bring
  // about a new decision.
  feld->AcceptsReturn = true;
  auto zweites = Neu<Textfeld>();
  zweites->AcceptsReturn = true;
  ASSERT_TRUE(zweites->Focus());
  EXPECT_FALSE(ok->GetValue(Button::IsDefaultedProperty));
}

// The toolkit's own text box, without the stand-in: a multi-line box keeps Enter for
// itself, a one-line box lets it click the default button.
TEST_F(TastenTest, TheRealTextBoxDecidesByAcceptsReturn) {
  // Clears what the fixture's constructor installed, so the answer must come from TextBox itself.
  // Nothing has to be restored, as the destructor sets both to null anyway.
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
  // A focused button takes Enter for itself, so the default button must not look as if Enter would
  // reach it. Focus on the default button or on the one-line field brings the highlight back.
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

// More default buttons than one walk keeps in hand: the highlight still lands on the
// one with the lowest TabIndex alone, and moves when that one is disabled.
TEST_F(TastenTest, ManyDefaultButtonsOneHighlight) {
  auto feld = Neu<Textfeld>();
  std::vector<std::shared_ptr<Zaehlknopf>> k;
  for (int i = 0; i < 12; ++i) {
    k.push_back(Knopf(true));
    // Tab order runs against tree order: k[0] gets 20 and k[11] gets 9. A search that took the
    // first button in the tree would pick the wrong one.
    k.back()->SetValue(UIElement::TabIndexProperty, 20 - i);
  }
  Zeige();
  ASSERT_TRUE(feld->Focus());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(k[i]->GetValue(Button::IsDefaultedProperty), i == 11) << i;
  k[11]->SetValue(UIElement::IsEnabledProperty, false);
  // Moving the focus away and back makes the window choose again. With k[11] disabled the lowest
  // index left is 10, that of k[10].
  ASSERT_TRUE(k[0]->Focus());
  ASSERT_TRUE(feld->Focus());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(k[i]->GetValue(Button::IsDefaultedProperty), i == 10) << i;
}

TEST_F(TastenTest, WhichDefaultButtonEnterClicks) {
  // The first button sits in a panel of its own and the second directly in the stack, so the first
  // comes earlier in the tree. eingeklappt1 collapses that panel, aus1 disables the button, and
  // the last two numbers are the clicks expected on each.
  struct Fall {
    const char* name;
    int tab1, tab2;
    bool eingeklappt1, aus1;
    int erwartet1, erwartet2;
  };
  // The lower TabIndex wins, so 5 against 2 clicks the second button. At 3 against 3 the tree
  // order decides for the first. In the last two cases the first would win with 1 against 2, but
  // it cannot be used and the second takes over.
  for (const Fall& f : {Fall{"TabIndex 5 vs 2", 5, 2, false, false, 0, 1}, Fall{"equal", 3, 3, false, false, 1, 0},
                        Fall{"first collapsed", 1, 2, true, false, 0, 1}, Fall{"first disabled", 1, 2, false, true, 0, 1}}) {
    SCOPED_TRACE(f.name);
    // Every case gets a fresh window, so neither clicks nor focus carry over. Its constructor also
    // sets the hooks again that the previous case's destructor cleared.
    Baum b;
    auto feld = b.Neu<Textfeld>();
    auto huelle = b.Neu<StackPanel>();
    auto k1 = b.Knopf(true, false, huelle.get());
    auto k2 = b.Knopf(true);
    k1->SetValue(UIElement::TabIndexProperty, f.tab1);
    k2->SetValue(UIElement::TabIndexProperty, f.tab2);
    // The panel is collapsed, not the button, so the search has to respect the visibility of
    // ancestors too.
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
  // Called directly rather than through Taste, because the return value and the Handled mark are
  // what matter: with no usable default button, Enter must stay free for others.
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
  // A modifier makes it a different key press: Control+Enter is not Enter and Shift+Escape is not
  // Escape. The plain Escape afterwards shows that the cancel button would have reacted.
  Taste(Key::Enter, ModifierKeys::Control);
  Taste(Key::Escape, ModifierKeys::Shift);
  EXPECT_EQ(ok->Klicks + ab->Klicks, 0);
  Taste(Key::Escape);
  EXPECT_EQ(ab->Klicks, 1);
}

TEST_F(TastenTest, EscapeInADialogSetsFalseAndCloses) {
  auto feld = Neu<Textfeld>();
  auto ab = Knopf(false, true);
  // The dialog call takes the place of Zeige, so the layout pass has to follow by hand.
  auto e = test::Erwarte(fenster->ZeigeDialogAsync(&host));
  fenster->Measure(400, 300);
  fenster->Arrange(0, 0, 400, 300);
  ASSERT_TRUE(feld->Focus());
  Taste(Key::Escape);
  EXPECT_TRUE(fenster->get_IstGeschlossen());
  // The window closes at once, but the result is delivered as posted work and can be read after
  // this call. It is a definite false, not an empty value.
  Laufe();
  EXPECT_EQ(e->Wert, std::optional<bool>(false));
}

// What the window menu shows: the text of each item, "-" for a separator, and which
// items are enabled.
struct Gezeigt {
  // Two lists of equal length: aktiv[i] belongs to texte[i].
  std::vector<std::u16string> texte;
  std::vector<bool> aktiv;
};
Gezeigt Inhalt(ContextMenu& m) {
  Gezeigt g;
  for (std::int32_t i = 0; i < m.get_Items().get_Count(); ++i) {
    const Wert w = m.get_Items().get_Item(i);
    // Tried as a menu entry first. Anything that is neither an entry nor a separator shows up as
    // "?", so an unexpected item fails the comparison instead of being skipped. Items other than
    // entries count as not enabled.
    if (auto* p = w.Als<MenuItem>()) {
      g.texte.push_back(p->GetValue(MenuItem::AnzeigeKopfProperty).get_Text().value_or(u""));
      g.aktiv.push_back(p->GetValue(UIElement::IsEnabledProperty));
    } else {
      g.texte.push_back(w.Als<Separator>() ? u"-" : u"?");
      g.aktiv.push_back(false);
    }
  }
  return g;
}
// The index must be that of a MenuItem. In the window menu 3 is the separator, for which the cast
// gives null. The const_cast is there because the value hands out a pointer to const while a click
// needs a changeable entry.
MenuItem& Punkt(ContextMenu& m, std::int32_t i) {
  return *const_cast<MenuItem*>(m.get_Items().get_Item(i).Als<MenuItem>());
}

TEST_F(TastenTest, WindowMenuInTheThreeStates) {
  struct Fall {
    WindowState zustand;
    bool wiederherstellen, minimieren, maximieren;
  };
  Zeige();
  // Restore is offered in any state but Normal, minimise in any but Minimized, and maximise in
  // Normal alone. All three states use the same window, with the menu closed in between.
  for (const Fall& f : {Fall{WindowState::Normal, false, true, true}, Fall{WindowState::Maximized, true, true, false},
                        Fall{WindowState::Minimized, true, false, false}}) {
    fenster->SetValue(Window::WindowStateProperty, f.zustand);
    KeyEventArgs e(UIElement::KeyDownEvent);
    e.Key = Key::Space;
    e.Modifikatoren = ModifierKeys::Alt;
    Window::SystemTaste(*fenster, e);
    EXPECT_TRUE(e.get_Handled());
    ContextMenu& menue = Window::Systemmenue(*fenster);
    ASSERT_TRUE(menue.get_IsOpen());
    EXPECT_EQ(menue.get_PlacementTarget(), fenster);
    const Gezeigt g = Inhalt(menue);
    EXPECT_EQ(g.texte, (std::vector<std::u16string>{u"Wiederherstellen", u"Minimieren", u"Maximieren", u"-",
                                                    u"Schliessen"}));
    // The fourth false is the separator, which Inhalt reports as not enabled. Close stays enabled
    // in all three states.
    EXPECT_EQ(g.aktiv, (std::vector<bool>{f.wiederherstellen, f.minimieren, f.maximieren, false, true}));
    menue.set_IsOpen(false);
    // The standard entries exist while the menu is open. After closing nothing is left, as this
    // window has no entries of its own.
    EXPECT_EQ(menue.get_Items().get_Count(), 0);
  }
}

TEST_F(TastenTest, MenuEntriesActAndOwnItemsComeBack) {
  fenster->get_SystemMenuItems().Add(Wert(MenuItem::MitText(u"Über_Ostrel", true, nullptr)));
  Zeige();
  ASSERT_TRUE(Window::OeffneFenstermenue(*fenster));
  Bild();
  ContextMenu& menue = Window::Systemmenue(*fenster);
  Gezeigt g = Inhalt(menue);
  // Five standard items, a separator and the window's own entry make seven. The check stops the
  // test on failure, because the next lines index up to 6.
  ASSERT_EQ(g.texte.size(), 7u);
  EXPECT_EQ(g.texte[5], u"-");
  EXPECT_EQ(g.texte[6], u"Über_Ostrel");  // shown as written, no access key
  // Index 2 is the entry for maximising. The click has to close the menu and also reach the host
  // window, not just the property.
  MenuItem::OnClick(Punkt(menue, 2));
  EXPECT_FALSE(menue.get_IsOpen());
  EXPECT_EQ(Nativ(*fenster).get_Zustand(), WindowState::Maximized);
  // Closing removes the standard items and leaves the window's own entry, ready for the next
  // opening.
  EXPECT_EQ(Inhalt(menue).texte, std::vector<std::u16string>{u"Über_Ostrel"});
  ASSERT_TRUE(Window::OeffneFenstermenue(*fenster));
  Bild();
  // Index 4 is the entry for closing, after the separator at 3.
  MenuItem::OnClick(Punkt(menue, 4));
  EXPECT_TRUE(fenster->get_IstGeschlossen());
}

// The window holds its menu and the menu names the window as its target: neither
// keeps the other alive once the window is closed and let go.
TEST_F(TastenTest, WindowAndItsMenuGoTogether) {
  std::weak_ptr<Visual> fensterWeg, menueWeg;
  {
    // A separate window, because the fixture holds its own one until the end of the test and that
    // one could not expire.
    auto eigenes = test::NeuesFenster();
    eigenes->Show(&host);
    ASSERT_TRUE(Window::OeffneFenstermenue(*eigenes));
    // The temporary shared pointer ends with this statement, so the test itself does not keep the
    // menu alive.
    menueWeg = Window::Systemmenue(*eigenes).shared_from_this();
    Window::Systemmenue(*eigenes).set_IsOpen(false);
    eigenes->Close();
    fensterWeg = eigenes;
  }
  // Posted or deferred work may still hold a reference, so both queues are worked off before the
  // pointers are checked.
  Laufe();
  RaeumeZurueckgestelltesAuf();
  EXPECT_TRUE(fensterWeg.expired());
  EXPECT_TRUE(menueWeg.expired());
}

// The window menu drawn through the headless host: at the window's top left corner,
// the three state entries, a separator, Close and the window's own entry; nothing
// outside the menu changes.
TEST_F(TastenTest, WindowMenuPicture) {
  Fluent::Installiere();
  const auto farbe = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, r, g, b});
  };
  stapel->SetValue(Panel::BackgroundProperty, graphics::BrushPtr(farbe(255, 255, 255)));
  auto balken = Neu<Border>();
  balken->SetValue(FrameworkElement::HeightProperty, 60.0);
  balken->SetValue(Border::BackgroundProperty, graphics::BrushPtr(farbe(0, 120, 212)));
  fenster->get_SystemMenuItems().Add(Wert(MenuItem::MitText(u"Über Ostrel Studio", true, nullptr)));
  ContextMenu& menue = Window::Systemmenue(*fenster);
  // Colours, border and padding are fixed by hand, so that these parts of the picture do not hang
  // on the theme's values.
  menue.SetValue(Control::BackgroundProperty, graphics::BrushPtr(farbe(249, 249, 249)));
  menue.SetValue(Control::BorderBrushProperty, graphics::BrushPtr(farbe(200, 200, 200)));
  menue.SetValue(Control::BorderThicknessProperty, Thickness(1));
  menue.SetValue(Control::PaddingProperty, Thickness(4));
  Zeige();
  Bild();
  const auto nativ = Nativ(*fenster).shared_from_this();
  ASSERT_TRUE(nativ->get_GezeigteFlaeche());
  // A copy of the pixels, since the frames that follow draw the window anew.
  const std::vector<std::uint32_t> vorher(nativ->get_GezeigteFlaeche()->get_Pixel().begin(),
                                          nativ->get_GezeigteFlaeche()->get_Pixel().end());
  Taste(Key::Space, ModifierKeys::Alt);
  Bild();
  ASSERT_TRUE(menue.get_IsOpen());
  const Rect m = Popup::Huelle(menue);
  EXPECT_EQ(m.X, 0);
  EXPECT_EQ(m.Y, 0);
  EXPECT_GT(m.Width, 0);
  EXPECT_GT(m.Height, 0);
  // Fetched again after drawing. The comparison uses one index for both pictures, so the window
  // must keep its size between them.
  const auto& f = *nativ->get_GezeigteFlaeche();
  const auto nachher = f.get_Pixel();
  std::int32_t aussenAnders = 0;
  for (std::int32_t y = 0; y < f.get_Hoehe(); ++y)
    for (std::int32_t x = 0; x < f.get_Breite(); ++x) {
      // The menu starts at 0, 0, so comparing with its right and bottom edges is enough to tell
      // inside from outside.
      if (x < m.X + m.Width && y < m.Y + m.Height) continue;
      // Pixels lie row by row: at a width of 400, the point x = 5, y = 2 has index 2 * 400 + 5 =
      // 805.
      const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(f.get_Breite()) + static_cast<std::size_t>(x);
      if (vorher[i] != nachher[i]) ++aussenAnders;
    }
  EXPECT_EQ(aussenAnders, 0);
  EXPECT_TRUE(test::GezeigtWieSollbild(*nativ, "ui/controls/fenster/fenstermenue"));
  Taste(Key::Escape);
  EXPECT_FALSE(menue.get_IsOpen());
}

TEST_F(TastenTest, AHostWithItsOwnMenuTakesAltSpace) {
  test::Doppelhost doppel;
  fenster->get_SystemMenuItems().Add(Wert(MenuItem::MitText(u"Über Ostrel", true, nullptr)));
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
  // Left unhandled so that the key can go on to the host; the window's own menu must not open as
  // well.
  EXPECT_FALSE(e.get_Handled());
  EXPECT_FALSE(Window::Systemmenue(*fenster).get_IsOpen());
}

TEST_F(TastenTest, KeysReachTheWindowWhenNothingHasFocus) {
  // The window root passes them on: Enter clicks the default button, Alt+Space opens
  // the menu through the real input route.
  auto ok = Knopf(true);
  Zeige();
  // Makes sure of the precondition: showing the window has not moved the focus to the button,
  // which would then take Enter by itself.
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
  // The modifiers must match exactly. Control+Alt+S contains Alt+S but is not the same gesture.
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
  // The second button is registered before the first, so a search by order of registration would
  // find zweiter. Tree order must give erster.
  for (auto* k : {versteckt.get(), aus.get(), zweiter.get(), erster.get()}) Zugriffstaste::SetTaste(*k, u"Alt+S");
  huelle->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  aus->SetValue(UIElement::IsEnabledProperty, false);
  // Has the same gesture but belongs to no window, so the search in this window must pass it over.
  auto fremd = std::make_shared<Zaehlknopf>();
  Zugriffstaste::SetTaste(*fremd, u"Alt+S");
  Zeige();
  EXPECT_EQ(Zugriffstaste::Suche(*fenster, Key::S, ModifierKeys::Alt).get(), erster.get());
  // An element outside this window has no position in it, and neither has one under a collapsed
  // panel.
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
  // The focus starts on the button, so that its arrival in the text field is the work of the
  // access key.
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
  // The panel carries the key but is not what ends up focused: the focus goes to the field inside
  // it. Search and action are called apart here, without the key route.
  Zugriffstaste::Loese(*Zugriffstaste::Suche(*fenster, Key::B, ModifierKeys::Alt));
  EXPECT_EQ(EingabeVerwaltung::Von(fenster.get())->get_Fokus(), innen.get());
}

TEST(Zugriffstasten, CollectedElementsLeaveAtTheNextSearch) {
  test::Fensterbank bank;
  auto fenster = test::NeuesFenster();
  (void)Zugriffstaste::Suche(*fenster, Key::Q, ModifierKeys::Alt);  // sweeps what earlier tests left
  // The register of access keys is shared by all tests in the process, so the checks compare with
  // this count and not with zero.
  const std::size_t vorher = Zugriffstaste::Zaehle();
  {
    auto k = std::make_shared<Button>();
    Zugriffstaste::SetTaste(*k, u"Alt+Q");
    // The entry does not keep its button alive. The button dies at the end of the block, while the
    // entry stays until the next search clears it out.
    EXPECT_EQ(Zugriffstaste::Zaehle(), vorher + 1);
  }
  EXPECT_EQ(Zugriffstaste::Suche(*fenster, Key::Q, ModifierKeys::Alt), nullptr);
  EXPECT_EQ(Zugriffstaste::Zaehle(), vorher);
}

TEST(Zugriffstasten, AtMostTenThousandEntries) {
  const std::size_t vorher = Zugriffstaste::Zaehle();
  std::vector<std::shared_ptr<Button>> knoepfe;
  // Makes one button more than there is room for, counting what is already registered. All are
  // kept alive in knoepfe, so no entry can be cleared to make room and the last one is not taken
  // up.
  for (std::size_t i = vorher; i < Zugriffstaste::HoechsteEintraege + 1; ++i) {
    knoepfe.push_back(std::make_shared<Button>());
    Zugriffstaste::SetTaste(*knoepfe.back(), u"Alt+W");
  }
  EXPECT_EQ(Zugriffstaste::Zaehle(), Zugriffstaste::HoechsteEintraege);
  // All the buttons die at once, but their entries still fill the register when the next button
  // asks for a place.
  knoepfe.clear();
  auto k = std::make_shared<Button>();
  Zugriffstaste::SetTaste(*k, u"Alt+W");  // sweeps the dead ones
  EXPECT_EQ(Zugriffstaste::Zaehle(), 1u + vorher);
}

}  // namespace
}  // namespace ostrel::ui
