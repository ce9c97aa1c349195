/*
 * Follows message boxes from the call to the awaited answer, including refused closes, long texts,
 * the clipboard text and the layout of the buttons. The usual path shows `owner` on the headless
 * host, starts MessageBox::ZeigeAsync through Erwarte, fetches the window with Offen and clicks a
 * button found by KnopfMit. The answer can be read only after Laufe, because the completion is
 * posted to the dispatcher. Tests that need resources in place before showing build the
 * Meldungsfenster or Knopfreihe themselves.
 */
#include "ui/controls/fenster/message_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/controls/fenster/fenster_bank.h"
#include "tests/ui/hosts/gezeigt_sollbild.h"
#include "base/text.h"
#include "ui/controls/popup.h"
#include "ui/core/resource_dictionary.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/themes/fluent.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui {
namespace {

using R = MessageBoxResult;
using test::Nativ;

// An empty `Wert` means not finished yet, which differs from a finished box that answers R::None.
struct Meldungsergebnis {
  std::optional<R> Wert;
  int Fertig = 0;
};

Aufgabe<void> Sammle(Aufgabe<R> a, std::shared_ptr<Meldungsergebnis> z) {
  R r = co_await std::move(a);
  z->Wert = r;
  ++z->Fertig;
}

// A failure inside the task is swallowed and leaves `Wert` empty, so errors have to be tested
// without this helper.
std::shared_ptr<Meldungsergebnis> Erwarte(Aufgabe<R> a) {
  auto e = std::make_shared<Meldungsergebnis>();
  StarteFrei(Sammle(std::move(a), e), [](std::exception_ptr) {});
  return e;
}

class MeldungTest : public ::testing::Test, public test::Fensterbank {
 protected:
  void SetUp() override { Fluent::Installiere(); }
  // The Fensterbank base is built before this member and destroyed after it, so a dispatcher
  // exists for the window's whole life.
  std::shared_ptr<Window> owner = test::NeuesFenster(640, 480);

  // The message window now open above the owner.
  std::shared_ptr<Meldungsfenster> Offen() {
    // Looks only at the window Oberster names; the result is null if there is none or if it is not
    // a message window.
    for (Window* w = MessageBox::Oberster(*owner); w;) {
      if (auto m = std::dynamic_pointer_cast<Meldungsfenster>(w->shared_from_this())) return m;
      break;
    }
    return nullptr;
  }
  // Reaches the button row through the default button's parent, so the card must have a default
  // button and the row may hold nothing but Buttons. The match is by label text, and a missing
  // label throws instead of returning null.
  Button& KnopfMit(Meldungsfenster& m, R r) {
    auto* reihe = static_cast<Visual*>(m.get_Karte()->get_Standardknopf()->get_VisualParent());
    for (std::int32_t i = 0; i < reihe->get_Kinderzahl(); ++i) {
      auto* k = static_cast<Button*>(reihe->GetVisualChild(i));
      if (k->get_Content() == Wert(Meldungskarte::Beschriftung(r))) return *k;
    }
    throw std::runtime_error("kein Knopf");
  }
};

TEST_F(MeldungTest, ArgumentErrors) {
  owner->Show(&host);
  struct Fall {
    MessageBoxButton knoepfe;
    MessageBoxImage symbol;
    R standard;
    const char* parameter;
    const char* meldung;
  };
  // Each row has one value its enum does not name and otherwise usable arguments, so the parameter
  // name in the error tells which check fired.
  for (const Fall& f : {Fall{static_cast<MessageBoxButton>(7), MessageBoxImage::None, R::None, "knoepfe", "Unbekannter Knopfsatz."},
                        Fall{MessageBoxButton::OK, static_cast<MessageBoxImage>(17), R::None, "symbol", "Unbekanntes Symbol."},
                        Fall{MessageBoxButton::OK, MessageBoxImage::None, static_cast<R>(8), "standard",
                             "Unbekanntes Ergebnis als Standardknopf."}}) {
    // The task is discarded without being awaited, so the error must come out of the call itself
    // and not out of a later co_await.
    try {
      (void)MessageBox::ZeigeAsync(owner.get(), u"x", u"y", f.knoepfe, f.symbol, f.standard);
      ADD_FAILURE() << f.parameter;
    } catch (const BereichsFehler& e) {
      EXPECT_EQ(e.Parameter(), f.parameter);
      EXPECT_STREQ(e.what(), f.meldung);
    }
  }
  try {
    (void)MessageBox::ZeigeAsync(nullptr, u"x", u"y");
    ADD_FAILURE();
  } catch (const NullArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "owner");
  }
  // Never shown, so it cannot carry a message above it.
  auto versteckt = test::NeuesFenster();
  try {
    (void)MessageBox::ZeigeAsync(versteckt.get(), u"x", u"y");
    ADD_FAILURE();
  } catch (const UngueltigeOperation& e) {
    EXPECT_STREQ(e.what(), MessageBox::MeldungNichtGezeigt);
  }
  owner->Close();
}

TEST_F(MeldungTest, YesNoDefaultsToYesAndCannotBeClosedWithoutAChoice) {
  owner->Show(&host);
  auto e = Erwarte(MessageBox::ZeigeAsync(owner.get(), u"Entfernen?", u"Ostrel", MessageBoxButton::YesNo,
                                          MessageBoxImage::Question, R::None));
  auto m = Offen();
  ASSERT_TRUE(m);
  // R::None was passed as the default, and the card turned it into the first button of the set.
  EXPECT_EQ(m->get_Karte()->get_Standard(), R::Yes);
  ASSERT_NE(m->get_Karte()->get_Standardknopf(), nullptr);
  EXPECT_EQ(m->get_Karte()->get_Standardknopf()->get_Content(), Wert(u"Ja"));
  EXPECT_EQ(EingabeVerwaltung::Von(m.get())->get_Fokus(), m->get_Karte()->get_Standardknopf());
  EXPECT_TRUE(m->get_Karte()->get_Standardknopf()->GetValue(Button::IsDefaultedProperty));
  EXPECT_TRUE(Nativ(*owner).get_EingabeGesperrt());
  // Yes/No has no answer that could stand for closing, so the host's close request is refused and
  // the box stays open.
  EXPECT_FALSE(Nativ(*m).FrageSchliessen());
  EXPECT_FALSE(m->get_IstGeschlossen());
  KnopfMit(*m, R::Yes).OnClick();
  EXPECT_TRUE(m->get_IstGeschlossen());
  // The window is already closed, but the awaiting side is resumed only when the dispatcher runs.
  EXPECT_EQ(e->Fertig, 0);
  Laufe();
  EXPECT_EQ(e->Wert, R::Yes);
  EXPECT_FALSE(Nativ(*owner).get_EingabeGesperrt());
  owner->Close();
}

TEST_F(MeldungTest, ClosingGivesTheCancelResult) {
  owner->Show(&host);
  // A lone OK button also answers for closing; where the set has a Cancel, closing means Cancel.
  for (const auto& [knoepfe, erwartet] : {std::pair{MessageBoxButton::OK, R::OK}, std::pair{MessageBoxButton::OKCancel, R::Cancel},
                                          std::pair{MessageBoxButton::YesNoCancel, R::Cancel}}) {
    auto e = Erwarte(MessageBox::ZeigeAsync(owner.get(), u"Text", u"Titel", knoepfe));
    auto m = Offen();
    ASSERT_TRUE(m);
    EXPECT_TRUE(Nativ(*m).FrageSchliessen());
    Laufe();
    EXPECT_EQ(e->Wert, erwartet);
  }
  owner->Close();
}

TEST_F(MeldungTest, LongTextsAreShortenedWithoutSplittingAPair) {
  const std::u16string lang(70'000, u'a');
  const std::u16string k = Meldungsfenster::Kuerze(lang);
  // The limit of 65,536 units includes the ellipsis: 65,535 units of text are kept and the mark
  // takes index 65,535.
  EXPECT_EQ(k.size(), 65'536u);
  EXPECT_EQ(k.substr(65'535), u"…");
  std::u16string paar(70'000, u'b');
  // The pair straddles the cut. Keeping 65,535 units would end on the high half at index 65,534,
  // so that half goes too: 65,534 units plus the ellipsis give 65,535, and the last text unit is
  // at 65,533.
  paar[65'534] = 0xD83D;
  paar[65'535] = 0xDE00;
  const std::u16string p = Meldungsfenster::Kuerze(paar);
  EXPECT_EQ(p.size(), 65'535u);
  EXPECT_EQ(p.back(), u'…');
  EXPECT_EQ(p[65'533], u'b');
  // A text of exactly the limit is left whole, with no ellipsis.
  EXPECT_EQ(Meldungsfenster::Kuerze(std::u16string(65'536, u'c')).size(), 65'536u);
  EXPECT_EQ(Meldungsfenster::Kuerze(std::nullopt), u"");
}

// A text taller than the window: the window stops at 600, the buttons stay inside
// it, and the text scrolls in its own viewer.
TEST_F(MeldungTest, ALongTextScrollsAboveTheButtons) {
  owner->Show(&host);
  std::u16string text;
  for (int i = 0; i < 200; ++i) text += u"Zeile " + Utf8ZuUtf16(std::to_string(i)) + u"\n";
  auto e = Erwarte(MessageBox::ZeigeAsync(owner.get(), text, u"Ostrel Studio", MessageBoxButton::OK));
  auto m = Offen();
  ASSERT_TRUE(m);
  auto nativ = Nativ(*m).shared_from_this();
  // Lets layout settle in at most five ticks and stops early when Takte returns false.
  for (int t = 1; t < 6 && nativ->Takte(t * 16); ++t) {
  }
  EXPECT_EQ(m->GetValue(FrameworkElement::HeightProperty), 600);
  auto textteil = m->get_Karte()->GetTemplateChild<UIElement>(u"PART_Text");
  ASSERT_NE(textteil, nullptr);
  auto* viewer = dynamic_cast<ScrollViewer*>(textteil->get_VisualParent());
  // The viewer need not be the direct parent, so the search climbs from the text part until it
  // meets one.
  for (Visual* v = textteil.get(); v && !viewer; v = v->get_VisualParent()) viewer = dynamic_cast<ScrollViewer*>(v);
  ASSERT_NE(viewer, nullptr);
  EXPECT_GT(viewer->get_Extent().Height, viewer->get_Viewport().Height);
  EXPECT_GT(viewer->get_Viewport().Height, 0);
  // Far past the end on purpose: the offset must be clamped to the extent minus the viewport.
  viewer->ScrolleZu(0, 100000);
  EXPECT_EQ(viewer->get_Offset().Y, viewer->get_Extent().Height - viewer->get_Viewport().Height);
  Button& ok = KnopfMit(*m, R::OK);
  const Rect k = Popup::Huelle(ok);
  EXPECT_GT(k.Height, 0);
  EXPECT_LE(k.Y + k.Height, 600);
  ok.OnClick();
  Laufe();
  EXPECT_EQ(e->Wert, R::OK);
  owner->Close();
}

TEST_F(MeldungTest, CtrlCCopiesTheSevenLineFrame) {
  for (const bool zuletzt : {false, true}) {
    auto o = test::NeuesFenster(640, 480);
    if (zuletzt) {
      auto d = ResourceDictionary::Neu();
      d->Setze<bool>(ThemeMasse::Alle().DialogBestaetigenZuletzt, true);
      Fluent::get_Hell();
      o->set_Resources(d);
    }
    o->Show(&host);
    // Built by hand because the resources must be on the window before it is shown; ZeigeAsync
    // would create and show it in one go.
    auto m = std::make_shared<Meldungsfenster>(std::u16string(70'000, u'x'), u"Ostrel", MessageBoxButton::YesNo,
                                               MessageBoxImage::Information, R::No);
    m->set_Owner(o);
    if (zuletzt) m->set_Resources(o->get_Resources());
    auto e = Erwarte(MessageBox::Zeige(m, &host));
    auto nativ = Nativ(*m).shared_from_this();
    nativ->SendeEingabe(EingabeEreignis::Taste(true, Key::C, ModifierKeys::Control, false, 0, 0));
    const std::u16string strich = u"---------------------------\r\n";
    // The copied labels follow the order on screen, so confirming last puts Nein before Ja.
    const std::u16string knoepfe = zuletzt ? u"Nein   Ja   \r\n" : u"Ja   Nein   \r\n";
    // Rule, title, rule, text, rule, buttons, rule. The text is the shortened one: of 70,000
    // units, 65,535 and the ellipsis are copied.
    const std::u16string erwartet = strich + u"Ostrel\r\n" + strich + std::u16string(65'535, u'x') + u"…\r\n" + strich +
                                    knoepfe + strich;
    EXPECT_EQ(nativ->LeseText(), erwartet);
    // Swapping the order of the buttons must not move the default.
    EXPECT_EQ(m->get_Karte()->get_Standard(), R::No);
    KnopfMit(*m, R::No).OnClick();
    Laufe();
    EXPECT_EQ(e->Wert, R::No);
    o->Close();
  }
}

TEST_F(MeldungTest, ButtonRowStacksThreeWhenTheThemeSaysTwoOnlyWhenNarrow) {
  struct Fall {
    int n;
    bool gestapeltAnTheme;
    double breite;
    bool erwartet;
  };
  // Two buttons of 80 with a gap of 8 need 168, so they fit in 1000 despite the theme's wish but
  // stack at 20. A single button has nothing to stack, even at a width of 1.
  for (const Fall& f : {Fall{3, true, 1000, true}, Fall{3, false, 1000, false}, Fall{2, true, 1000, false},
                        Fall{2, true, 20, true}, Fall{1, true, 1, false}}) {
    auto reihe = std::make_shared<Knopfreihe>();
    auto d = ResourceDictionary::Neu();
    d->Setze<bool>(ThemeMasse::Alle().DialogKnoepfeGestapelt, f.gestapeltAnTheme);
    reihe->set_Resources(d);
    std::vector<std::shared_ptr<Button>> k;
    for (int i = 0; i < f.n; ++i) {
      k.push_back(std::make_shared<Button>());
      k.back()->SetValue(FrameworkElement::WidthProperty, 80.0);
      k.back()->SetValue(FrameworkElement::HeightProperty, 30.0);
      k.back()->SetValue(FrameworkElement::MinHeightProperty, 0.0);  // the theme's button height would win
      reihe->get_Children().Add(k.back().get());
    }
    reihe->Measure(f.breite, 500);
    EXPECT_EQ(reihe->get_Gestapelt(), f.erwartet) << f.n << " " << f.breite;
    // Three stacked buttons are 3 * 30 + 2 * 8 = 106 high; side by side they are 3 * 80 + 2 * 8 =
    // 256 wide.
    if (f.erwartet) EXPECT_EQ(reihe->get_Wunschgroesse().Height, f.n * 30 + (f.n - 1) * 8);
    else EXPECT_EQ(reihe->get_BegrenzteWunschgroesse().Width, f.n * 80 + (f.n - 1) * 8);
  }
}

TEST_F(MeldungTest, TheMessageGoesAboveAnOpenDialog) {
  owner->Show(&host);
  auto dialog = test::NeuesFenster();
  dialog->set_Owner(owner);
  auto d = test::Erwarte(dialog->ZeigeDialogAsync(&host));
  auto e = Erwarte(MessageBox::ZeigeAsync(owner.get(), u"Text", u"Titel"));
  // The call named `owner`, yet the message belongs to the dialog on top of it. Owned by the
  // blocked window below, it would leave the dialog open to input.
  const auto besessen = dialog->get_OwnedWindows();
  ASSERT_EQ(besessen.size(), 1u);
  EXPECT_TRUE(Nativ(*dialog).get_EingabeGesperrt());
  EXPECT_TRUE(besessen[0]->Close());
  Laufe();
  EXPECT_EQ(e->Wert, R::OK);
  owner->Close();
  Laufe();
  // Closing the owner also ends the dialog above it, and its awaiting side is resumed once.
  EXPECT_EQ(d->Fertig, 1);
}

TEST_F(MeldungTest, ClosingRefusedAfterAClickLeavesNoResult) {
  owner->Show(&host);
  auto e = Erwarte(MessageBox::ZeigeAsync(owner.get(), u"Text", u"Titel", MessageBoxButton::OKCancel));
  auto m = Offen();
  ASSERT_TRUE(m);
  bool ablehnen = true;
  Abo a = m->add_Closing([&](CancelEventArgs& c) { c.Cancel = ablehnen; });
  KnopfMit(*m, R::OK).OnClick();
  EXPECT_FALSE(m->get_IstGeschlossen());
  // The click had chosen OK, but the refused close takes the choice back; kept, it could answer
  // for a later close.
  EXPECT_EQ(m->get_Gewaehlt(), R::None);
  ablehnen = false;
  KnopfMit(*m, R::Cancel).OnClick();
  EXPECT_TRUE(m->get_IstGeschlossen());
  Laufe();
  EXPECT_EQ(e->Wert, R::Cancel);
  owner->Close();
}

TEST_F(MeldungTest, AButtonWhoseClickClosesTheWindowMidRaise) {
  owner->Show(&host);
  auto e = Erwarte(MessageBox::ZeigeAsync(owner.get(), u"Text", u"Titel", MessageBoxButton::YesNo));
  auto m = Offen();
  ASSERT_TRUE(m);
  Button& ja = KnopfMit(*m, R::Yes);
  // Closes the owner, and with it the message window, while the click is still being raised. The
  // clicked Yes must still win over the close.
  ja.AddHandler<RoutedEventArgs>(ButtonBase::ClickEvent, [&](UIElement&, RoutedEventArgs&) { owner->Close(); });
  // Leaves the test without a reference of its own to the window, so the click must survive on
  // what the windows and the raise hold.
  m.reset();
  ja.OnClick();
  Laufe();
  EXPECT_EQ(e->Wert, R::Yes);
  EXPECT_TRUE(owner->get_IstGeschlossen());
}

TEST_F(MeldungTest, PictureOverTheOwner) {
  owner->Show(&host);
  auto e = Erwarte(MessageBox::ZeigeAsync(owner.get(), u"Soll Ostrel Studio entfernt werden?", u"Ostrel Studio",
                                          MessageBoxButton::YesNo, MessageBoxImage::Information));
  auto m = Offen();
  ASSERT_TRUE(m);
  auto nativ = Nativ(*m).shared_from_this();
  // Gives the message window the owner's size, so that the card can be centred over the whole
  // owner and the dimmed surface covers it.
  nativ->SetzeGroesse(640, 480);
  for (int t = 1; t < 6 && nativ->Takte(t * 16); ++t) {
  }
  auto* flaeche = dynamic_cast<Meldungsflaeche*>(m->get_Karte()->get_VisualParent());
  ASSERT_NE(flaeche, nullptr);
  EXPECT_TRUE(flaeche->get_Abgedunkelt());
  const auto& karte = m->get_Karte()->get_Lage();
  // A card 400 wide, for example, would start at (640 - 400) / 2 = 120.
  EXPECT_EQ(karte.X, (640 - karte.Width) / 2);
  EXPECT_EQ(karte.Y, (480 - karte.Height) / 2);
  EXPECT_TRUE(test::GezeigtWieSollbild(*nativ, "ui/controls/fenster/meldung_ueber_besitzer"));
  // Clicked after the comparison, because the picture needs the window still open.
  KnopfMit(*m, R::No).OnClick();
  Laufe();
  EXPECT_EQ(e->Wert, R::No);
  owner->Close();
}

}  // namespace
}  // namespace ostrel::ui
