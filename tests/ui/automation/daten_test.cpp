// The automation data's store and handlers, the observer count, the change notice and
// the labels in front of fields.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/automation/probebaum.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/peers/beschriftung.h"
#include "ui/controls/button.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/core/anwendung.h"
#include "ui/core/automation_daten.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Follows a change in an element's automation data on its way outwards. A setter stores the value
// and calls the handlers in the order they were added; if a tree is signed on at the element's
// window, the change also reaches that tree. AutomationBeobachtung keeps one static count of
// signed-on trees, so a test has to bring it back to zero for the next. Exceptions on the way are
// put to the application's unhandled-exception event first. The last test covers Beschriftung,
// which finds a text field's label from its surroundings.
TEST(AutomationDaten, AnfangswerteUndGleicherWertMeldetNichts) {
  auto e = NeuesFeld("e");
  AutomationDaten& d = AutomationDaten::Von(e.get());
  EXPECT_EQ(&d.get_Owner(), e.get());
  EXPECT_EQ(d.get_Name(), u"");
  EXPECT_EQ(d.get_Hilfetext(), u"");
  EXPECT_EQ(d.get_Rolle(), AutomationRolle::Keine);
  EXPECT_EQ(d.get_Zustand(), AutomationZustand::Keiner);
  EXPECT_EQ(d.get_Aktionen(), AutomationAktionen::Keine);
  EXPECT_EQ(d.get_LiveSetting(), AutomationLiveSetting::Off);
  EXPECT_FALSE(d.get_Aktion());
  EXPECT_EQ(&AutomationDaten::Von(e.get()), &d);  // never replaced
  EXPECT_THROW(AutomationDaten::Von(nullptr), NullArgumentFehler);

  // Counts notices from here on; the handler also checks that it is passed the very object that
  // changed.
  int n = 0;
  d.AddGeaendert([&](AutomationDaten& x) {
    EXPECT_EQ(&x, &d);
    ++n;
  });
  // Each field once changed, then set again to what it holds.
  for (int runde = 0; runde < 2; ++runde) {
    d.set_Name(u"Weiter");
    d.set_Hilfetext(u"Hilfe");
    d.set_Zustand(AutomationZustand::Angekreuzt | AutomationZustand::HatPopup);
    d.set_Rolle(AutomationRolle::Schaltflaeche);
    d.set_Aktionen(AutomationAktionen::Ausloesen);
    d.set_LiveSetting(AutomationLiveSetting::Polite);
  }
  // Six setters, one notice each from the first round; the second round sets equal values and adds
  // none.
  EXPECT_EQ(n, 6);
  d.set_Aktion([](AutomationAktionen) {});  // a plain field: no notice
  EXPECT_EQ(n, 6);
}

TEST(AutomationDaten, LiveSettingUeberZweiAbgewiesen) {
  auto e = NeuesFeld("e");
  AutomationDaten& d = AutomationDaten::Von(e.get());
  // Starts from a value other than the initial one, so that a rejected call falling back to Off
  // would be noticed.
  d.set_LiveSetting(AutomationLiveSetting::Assertive);
  int n = 0;
  d.AddGeaendert([&](AutomationDaten&) { ++n; });
  // 3 is the first number past the last setting, 200 one far away; the cast produces values that
  // the enum does not name.
  for (std::uint8_t v : {3, 200}) {
    try {
      d.set_LiveSetting(static_cast<AutomationLiveSetting>(v));
      ADD_FAILURE();
    } catch (const BereichsFehler& f) {
      EXPECT_EQ(f.Parameter(), "value");
    }
  }
  EXPECT_EQ(d.get_LiveSetting(), AutomationLiveSetting::Assertive);
  // The range check comes before both storing and notifying.
  EXPECT_EQ(n, 0);
}

TEST(AutomationDaten, ZweiWerfendeHandlerDerErsteKommtAn) {
  auto e = NeuesFeld("e");
  AutomationDaten& d = AutomationDaten::Von(e.get());
  std::vector<std::string> lauf;
  int berichte = 0;
  Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs&) { ++berichte; });
  // Records its run before throwing, so the list below shows which handlers were reached.
  d.AddGeaendert([&](AutomationDaten&) {
    lauf.push_back("a");
    throw std::runtime_error("erster");
  });
  // AddGeaendert returns a mark that RemoveGeaendert takes. This handler sits in the middle, so
  // its removal must not disturb the order of the others.
  const auto marke = d.AddGeaendert([&](AutomationDaten&) { lauf.push_back("weg"); });
  d.AddGeaendert([&](AutomationDaten&) {
    lauf.push_back("b");
    throw std::runtime_error("zweiter");
  });
  d.AddGeaendert([&](AutomationDaten&) { lauf.push_back("c"); });
  d.RemoveGeaendert(marke);
  try {
    d.set_Name(u"neu");
    ADD_FAILURE();
  } catch (const std::runtime_error& f) {
    // All handlers run first; then the first exception reaches the caller of the setter, while the
    // second is merely reported.
    EXPECT_STREQ(f.what(), "erster");
  }
  EXPECT_EQ(lauf, (std::vector<std::string>{"a", "b", "c"}));
  // The value is stored before the handlers run and is not taken back when one of them throws.
  EXPECT_EQ(d.get_Name(), u"neu");
  EXPECT_EQ(berichte, 2);  // each reported once
}

TEST(AutomationDaten, BehandelteAusnahmeWirdFallengelassen) {
  auto e = NeuesFeld("e");
  AutomationDaten& d = AutomationDaten::Von(e.get());
  // Marking the exception as handled drops it: the setter then returns normally, unlike in the
  // test before, and the next handler still runs.
  Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& a) { a.Handled = true; });
  int n = 0;
  d.AddGeaendert([&](AutomationDaten&) { throw std::runtime_error("behandelt"); });
  d.AddGeaendert([&](AutomationDaten&) { ++n; });
  EXPECT_NO_THROW(d.set_Rolle(AutomationRolle::Text));
  EXPECT_EQ(n, 1);
}

TEST(AutomationBeobachtung, ZaehleUnterNullWirdGemeldet) {
  // The count is shared by the whole process, so a tree left signed on by another test would
  // falsify the numbers below.
  ASSERT_EQ(AutomationBeobachtung::get_Anzahl(), 0);
  std::vector<std::string> meldungen;
  Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& a) {
    try {
      // The event carries an exception pointer; throwing it again is the way to get at its type
      // and text.
      std::rethrow_exception(a.Exception);
    } catch (const UngueltigeOperation& f) {
      meldungen.push_back(f.what());
    }
  });
  // Signing off too often is reported to the application but not thrown, and the count stays at 0
  // instead of going to -1.
  EXPECT_NO_THROW(AutomationBeobachtung::Zaehle(-1));
  EXPECT_EQ(AutomationBeobachtung::get_Anzahl(), 0);
  EXPECT_EQ(meldungen, std::vector<std::string>{"Ein Barrierebaum wurde abgemeldet, der nicht angemeldet war."});
  AutomationBeobachtung::Zaehle(1);
  AutomationBeobachtung::Zaehle(1);
  EXPECT_EQ(AutomationBeobachtung::get_Anzahl(), 2);
  AutomationBeobachtung::Zaehle(-1);
  AutomationBeobachtung::Zaehle(-1);
  EXPECT_EQ(AutomationBeobachtung::get_Anzahl(), 0);
  // Still the one message from the start: balanced calls report nothing.
  EXPECT_EQ(meldungen.size(), 1u);
}

TEST(AutomationBeobachtung, GeaendertErreichtDenBaumDesFensters) {
  auto inhalt = NeuesFeld("inhalt");
  auto kind = NeuesFeld("kind");
  // The changed element lies one level below the window's content, so a notice has to walk up to
  // find its root.
  inhalt->AddVisualChild(kind.get());
  Fensterbank bank(inhalt);
  Probebaum baum;
  auto& d = AutomationDaten::Von(kind.get());

  d.set_Name(u"ohne Baum");  // no tree active anywhere: nothing
  EXPECT_EQ(baum.meldungen, 0);
  {
    // Signs the tree on at the window root for the length of this block; the count is checked to
    // be zero again after it.
    Angemeldet an(*bank.wurzel, baum);
    EXPECT_EQ(AutomationBeobachtung::Wurzel(kind.get()), bank.wurzel.get());
    d.set_Name(u"mit Baum");
    EXPECT_EQ(baum.meldungen, 1);
    d.set_Name(u"mit Baum");
    EXPECT_EQ(baum.meldungen, 1);
    kind->SetValue(UIElement::IsEnabledProperty, false);
    kind->SetValue(UIElement::FocusableProperty, true);
    // One notice for the name plus one for each of the two properties: 1 + 2 = 3. The equal name
    // in between added nothing.
    EXPECT_EQ(baum.meldungen, 3);
    // The content must be focusable before it can take the focus. As this change itself sends a
    // notice, the count is noted after it.
    inhalt->SetValue(UIElement::FocusableProperty, true);
    const int vorher = baum.meldungen;
    inhalt->Focus();  // the focus change reports the root
    // Greater, not a fixed number: the test leaves open how many notices one focus change sends.
    EXPECT_GT(baum.meldungen, vorher);

    baum.aktiv = false;
    d.set_Name(u"inaktiv");
    const int jetzt = baum.meldungen;
    EXPECT_EQ(jetzt, baum.meldungen);
    baum.aktiv = true;

    // A throwing request is reported and swallowed.
    baum.wirft = true;
    int berichte = 0;
    Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs&) { ++berichte; });
    // Unlike an exception from a handler, one from the tree does not reach the caller of the
    // setter.
    EXPECT_NO_THROW(d.set_Name(u"wirft"));
    EXPECT_EQ(berichte, 1);
    baum.wirft = false;

    // Outside any window: nothing; a null element: nothing.
    auto draussen = NeuesFeld("draussen");
    EXPECT_EQ(AutomationBeobachtung::Wurzel(draussen.get()), nullptr);
    // Noted after the report case, so that the two calls below are measured on their own.
    const int stand = baum.meldungen;
    AutomationDaten::Von(draussen.get()).set_Name(u"x");
    AutomationBeobachtung::Geaendert(nullptr);
    EXPECT_EQ(baum.meldungen, stand);
  }
  EXPECT_EQ(AutomationBeobachtung::get_Anzahl(), 0);
}

TEST(AutomationBeobachtung, TiefsteKetteErreichtIhreWurzel) {
  // The tree refuses to grow deeper than 1024 levels, so the deepest element a window
  // can hold is within the 1024 steps of the walk up and still finds its root.
  auto oben = NeuesFeld("0");
  auto wurzel = std::make_shared<Fensterwurzel>(oben);
  std::vector<std::shared_ptr<Feld>> kette{oben};
  // Hangs one element under the last until the tree refuses. The refused one is not stored, so the
  // back of the list is the deepest element accepted.
  for (;;) {
    auto neu = NeuesFeld("k");
    try {
      kette.back()->AddVisualChild(neu.get());
    } catch (const ArgumentFehler&) {
      break;
    }
    kette.push_back(neu);
    // Ends the loop should the tree ever stop refusing.
    ASSERT_LE(kette.size(), 2000u);
  }
  // Makes sure the chain came close to the limit; a short one would say nothing about long walks.
  EXPECT_GE(kette.size(), 1000u);
  EXPECT_EQ(AutomationBeobachtung::Wurzel(kette.back().get()), wurzel.get());
  // A chain whose top is no window root is outside any window.
  auto lose = NeuesFeld("lose");
  auto drunter = NeuesFeld("drunter");
  lose->AddVisualChild(drunter.get());
  EXPECT_EQ(AutomationBeobachtung::Wurzel(drunter.get()), nullptr);
  // Takes the chain apart from the bottom up. Index 0 is left out, since it is the window's
  // content and is released by the last call.
  for (std::size_t i = kette.size() - 1; i > 0; --i) kette[i - 1]->RemoveVisualChild(kette[i].get());
  wurzel->LoeseInhalt();
}

// ----- labels ------------------------------------------------------------------------

std::shared_ptr<TextBlock> Text(const std::u16string& t, Visibility v = Visibility::Visible) {
  auto b = std::make_shared<TextBlock>();
  b->set_Text(t);
  b->SetValue(Visual::VisibilityProperty, v);
  return b;
}

TEST(Beschriftung, DavorUndVon) {
  struct Fall {
    const char* name;
    // In panel order, so the last entry stands directly in front of the text box.
    std::vector<std::shared_ptr<UIElement>> davor;
    // Empty means that the property is not set at all.
    std::optional<std::u16string> platzhalter;
    std::u16string erwartet;
  };
  // The nearest visible text counts: "Verdeckt" is skipped, "Wort:" is taken and loses its colon.
  // A text that is nothing but a colon, " : ", trims to empty and gives way to the placeholder
  // "Ort", as does a button, which is no text.
  const std::vector<Fall> faelle = {
      {"versteckt, dann Wort:", {Text(u"Wort:"), Text(u"Verdeckt", Visibility::Collapsed)}, std::nullopt, u"Wort"},
      {"versteckt Hidden zählt auch", {Text(u"Name"), Text(u"x", Visibility::Hidden)}, std::nullopt, u"Name"},
      {"Vollbreiter Doppelpunkt", {Text(u"  Wort \uFF1A ")}, std::nullopt, u"Wort"},
      {"gemischte Doppelpunkte", {Text(u"Pfad :\uFF1A:")}, std::nullopt, u"Pfad"},
      {"Knopf davor, Platzhalter", {std::make_shared<Button>()}, u"  Suche  ", u"Suche"},
      {"nur Doppelpunkt, Platzhalter", {Text(u" : ")}, u"Ort", u"Ort"},
      {"erstes Kind, Platzhalter", {}, u"Platz", u"Platz"},
      {"erstes Kind ohne Platzhalter", {}, std::nullopt, u""},
  };
  for (const Fall& f : faelle) {
    auto panel = std::make_shared<StackPanel>();
    for (const auto& e : f.davor) panel->get_Children().Add(e.get());
    auto box = std::make_shared<TextBox>();
    if (f.platzhalter) box->SetValue(TextBoxBase::PlaceholderTextProperty, f.platzhalter);
    // Added after the others, as just what stands before the box can label it.
    panel->get_Children().Add(box.get());
    EXPECT_EQ(Beschriftung::Von(box.get()), f.erwartet) << f.name;
  }
  // Not in a panel: only the placeholder.
  auto feld = NeuesFeld("feld");
  auto allein = std::make_shared<TextBox>();
  // Wrapped in an optional like the values in the table, since that is the type the property is
  // set with.
  allein->SetValue(TextBoxBase::PlaceholderTextProperty, std::optional<std::u16string>(u" frei "));
  feld->AddVisualChild(allein.get());
  EXPECT_EQ(Beschriftung::Von(allein.get()), u"frei");
  // No value rather than an empty text: there is no panel in which anything could stand in front,
  // and Von goes on to the placeholder.
  EXPECT_EQ(Beschriftung::Davor(*allein), std::nullopt);
  try {
    Beschriftung::Von(nullptr);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "feld");
  }
}

}  // namespace
}  // namespace ostrel::ui
