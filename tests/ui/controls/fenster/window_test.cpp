/*
 * Checks the life of a window against test hosts: size and position, ownership, the closing query,
 * dialog results and clean-up after errors. Properties set on the window are looked up on its host
 * window through Nativ, and changes reported by the host window are looked up in the properties,
 * so both directions are covered. Doppelhost stands in where a test needs a log of calls or a host
 * that throws. Dialog results are posted, so the tests call Laufe before they read them. Handlers
 * stay connected for the lifetime of their Abo or until it is disposed.
 */
#include "ui/controls/fenster/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/ui/controls/fenster/fenster_bank.h"
#include "ui/core/signal_args.h"
#include "ui/core/anwendung.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui {
namespace {

using test::Doppelhost;
using test::Erwarte;
using test::Nativ;
using test::NeuesFenster;

// Stands for a size or position that is not set. It is unequal even to itself, so an equality
// check cannot test for it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Turns an expected error into its text, so that a test can compare the exact message. If nothing
// is thrown, the substitute text makes the comparison fail visibly. Exceptions not derived from
// Fehler pass through and fail the test.
template <class F>
std::string Meldung(F&& f) {
  try {
    f();
  } catch (const Fehler& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

class WindowTest : public ::testing::Test, public test::Fensterbank {};

// What a screen reader is told of a window: its role, and its title as the name.
TEST_F(WindowTest, AccessibleAsAWindowNamedByItsTitle) {
  auto w = std::make_shared<Window>();
  // The same reference is read before and after the title is set, so the name has to follow the
  // title without being fetched again.
  const auto& daten = AutomationDaten::Von(w.get());
  EXPECT_EQ(daten.get_Rolle(), AutomationRolle::Fenster);
  EXPECT_EQ(daten.get_Name(), u"");
  w->SetValue(Window::TitleProperty, std::u16string(u"Ostrel Studio Installer"));
  EXPECT_EQ(daten.get_Name(), u"Ostrel Studio Installer");
}

TEST_F(WindowTest, DesiredSizeAskedOfTheHost) {
  struct Fall {
    double breite, hoehe, minBreite;
    double erwartetB, erwartetH;
  };
  // Without a size the window asks for 800 x 600. A minimum width of 1000 lifts the 800 to 1000
  // and leaves the height alone. A given size of 300 x 200 is taken as it is.
  for (const Fall& f : {Fall{NaN, NaN, 0, 800, 600}, Fall{NaN, NaN, 1000, 1000, 600}, Fall{300, 200, 0, 300, 200}}) {
    auto w = std::make_shared<Window>();
    w->SetValue(FrameworkElement::WidthProperty, f.breite);
    w->SetValue(FrameworkElement::HeightProperty, f.hoehe);
    w->SetValue(FrameworkElement::MinWidthProperty, f.minBreite);
    w->Show(&host);
    // The window just shown is the last in the host's list. Its options are read before Close,
    // which takes the host window out of that list.
    const auto& o = host.get_Fenster().back()->Optionen;
    EXPECT_EQ(o.Breite, f.erwartetB);
    EXPECT_EQ(o.Hoehe, f.erwartetH);
    EXPECT_TRUE(host.get_Fenster().back()->get_Gezeigt());
    EXPECT_TRUE(w->Close());
  }
}

TEST_F(WindowTest, PositionNeedsBothNumbersAndIsClamped) {
  auto w = NeuesFenster();
  w->Show(&host);
  auto& n = Nativ(*w);
  // The host reported its position when shown; forget the top again.
  w->SetValue(Window::TopProperty, NaN);
  const int vorher = n.get_AnzahlSetzeLage();
  // With the top unset, the left edge alone must not move the host window. Once 70 follows, both
  // go over together as 50, 70.
  w->SetValue(Window::LeftProperty, 50.0);
  EXPECT_EQ(n.get_AnzahlSetzeLage(), vorher);
  w->SetValue(Window::TopProperty, 70.0);
  EXPECT_EQ(n.get_Lage(), (graphics::Point{50, 70}));

  // The two directions treat the limit of 1,000,000 differently. A value set by the program beyond
  // it is refused and the old 50 stays, while a position reported by the host is cut to the limit.
  EXPECT_THROW(w->SetValue(Window::LeftProperty, 1'000'001.0), Fehler);
  EXPECT_EQ(w->GetValue(Window::LeftProperty), 50);

  int lagen = 0;
  Abo a = w->add_LageGeaendert([&] { ++lagen; });
  n.Verschiebe(2'000'000, -3);
  EXPECT_EQ(w->GetValue(Window::LeftProperty), 1'000'000);
  EXPECT_EQ(w->GetValue(Window::TopProperty), -3);
  // Both coordinates changed, yet the move is announced once.
  EXPECT_EQ(lagen, 1);
  w->Close();
}

TEST_F(WindowTest, CentredOnItsOwner) {
  auto owner = NeuesFenster(1000, 800);
  owner->SetValue(Window::LeftProperty, 100.0);
  owner->SetValue(Window::TopProperty, 100.0);
  owner->Show(&host);
  auto kind = NeuesFenster(400, 300);
  kind->set_Owner(owner);
  kind->Show(&host);
  // Half the difference in size is added to the owner's corner: 100 + (1000 - 400) / 2 = 400
  // across and 100 + (800 - 300) / 2 = 350 down.
  EXPECT_EQ(Nativ(*kind).get_Lage(), (graphics::Point{400, 350}));
  EXPECT_EQ(Nativ(*kind).get_Besitzer(), &Nativ(*owner));
  owner->Close();
  EXPECT_TRUE(kind->get_IstGeschlossen());
}

TEST_F(WindowTest, CloseInsideClosingAndOnAClosedWindow) {
  auto w = NeuesFenster();
  w->Show(&host);
  std::optional<bool> innen;
  // Closing again from within the query does not start a second one. The inner call returns false
  // and the outer one carries on to the end.
  Abo a = w->add_Closing([&](CancelEventArgs&) { innen = w->Close(); });
  EXPECT_TRUE(w->Close());
  EXPECT_EQ(innen, false);
  // Closing a closed window counts as success, whereas showing it again is an error.
  EXPECT_TRUE(w->Close());
  EXPECT_EQ(Meldung([&] { w->Show(&host); }), Window::MeldungGeschlossen);
  // The window is already closed here, yet the message is about the missing host: the argument is
  // checked first.
  EXPECT_EQ(Meldung([&] { w->Show(nullptr); }), NullArgumentFehler("host").what());
}

TEST_F(WindowTest, RefusalsByTheWindowAndByAnOwnedWindow) {
  for (const bool durchBesessenes : {false, true}) {
    auto owner = NeuesFenster();
    auto kind = NeuesFenster();
    kind->set_Owner(owner);
    owner->Show(&host);
    kind->Show(&host);
    int abgelehnt = 0;
    // One run refuses through the owner itself, the other through the window it owns. Either way
    // both windows must stay open, with the handler asked once.
    Abo a = (durchBesessenes ? kind : owner)->add_Closing([&](CancelEventArgs& e) {
      e.Cancel = true;
      ++abgelehnt;
    });
    EXPECT_FALSE(owner->Close());
    EXPECT_EQ(abgelehnt, 1);
    EXPECT_FALSE(owner->get_IstGeschlossen());
    EXPECT_FALSE(kind->get_IstGeschlossen());
    a.Dispose();
    EXPECT_TRUE(owner->Close());
    EXPECT_TRUE(kind->get_IstGeschlossen());
  }
}

TEST_F(WindowTest, HostCloseRequestRunsTheQuery) {
  auto w = NeuesFenster();
  w->Show(&host);
  bool ablehnen = true;
  // Reads the flag by reference, so the same handler refuses first and agrees later.
  Abo a = w->add_Closing([&](CancelEventArgs& e) { e.Cancel = ablehnen; });
  EXPECT_FALSE(Nativ(*w).FrageSchliessen());
  EXPECT_FALSE(w->get_IstGeschlossen());
  ablehnen = false;
  // Fetched before the query, because the window is no longer connected to its host window after
  // closing.
  auto* nativ = &Nativ(*w);
  EXPECT_TRUE(nativ->FrageSchliessen());
  EXPECT_TRUE(w->get_IstGeschlossen());
  EXPECT_FALSE(w->get_IstVerbunden());
}

TEST_F(WindowTest, AnOwnedWindowNeverShownEndsBeforeTheOwnersClosed) {
  auto owner = NeuesFenster();
  auto kind = NeuesFenster();
  kind->set_Owner(owner);
  owner->Show(&host);
  std::vector<std::string> log;
  Abo a = kind->add_Closed([&] { log.push_back("kind"); });
  Abo b = owner->add_Closed([&] { log.push_back("owner"); });
  EXPECT_TRUE(owner->Close());
  // The owned window has no host window to close, but it still has to report its end, and before
  // the owner does.
  EXPECT_EQ(log, (std::vector<std::string>{"kind", "owner"}));
  EXPECT_TRUE(owner->get_OwnedWindows().empty());
  // The link is cut on one side: the owner's list is empty, while the closed window still names
  // its owner.
  EXPECT_EQ(kind->get_Owner(), owner);
}

TEST_F(WindowTest, DialogResults) {
  // Closed by the host: false. DialogResult true: true and closed.
  for (const bool ueberErgebnis : {false, true}) {
    auto owner = NeuesFenster();
    owner->Show(&host);
    auto d = NeuesFenster();
    d->set_Owner(owner);
    auto e = Erwarte(d->ZeigeDialogAsync(&host));
    // The owner takes no input while the dialog is open. During that time the dialog can neither
    // be opened again nor change its owner.
    EXPECT_TRUE(Nativ(*owner).get_EingabeGesperrt());
    EXPECT_EQ(Meldung([&] { (void)d->ZeigeDialogAsync(&host); }), Window::MeldungSchonOffen);
    EXPECT_EQ(Meldung([&] { d->set_Owner(nullptr); }), Window::MeldungDialogBesitzer);
    if (ueberErgebnis)
      d->set_DialogResult(true);
    else
      Nativ(*d).FrageSchliessen();
    EXPECT_TRUE(d->get_IstGeschlossen());
    // Posted, not run inside the close.
    EXPECT_EQ(e->Fertig, 0);
    Laufe();
    EXPECT_EQ(e->Fertig, 1);
    // Closing through the host gives false and setting the result to true gives true, so the
    // expected value equals the loop variable.
    EXPECT_EQ(e->Wert, std::optional<bool>(ueberErgebnis));
    EXPECT_FALSE(Nativ(*owner).get_EingabeGesperrt());
    // Once the dialog is over, the window no longer accepts a result.
    EXPECT_EQ(Meldung([&] { d->set_DialogResult(true); }), Window::MeldungKeinDialog);
    owner->Close();
  }
}

TEST_F(WindowTest, DialogResultRefusedCloseResets) {
  auto d = NeuesFenster();
  auto e = Erwarte(d->ZeigeDialogAsync(&host));
  Abo a = d->add_Closing([](CancelEventArgs& c) { c.Cancel = true; });
  d->set_DialogResult(true);
  // The refused close takes the result back, so the dialog is open and undecided again and can be
  // answered anew.
  EXPECT_EQ(d->get_DialogResult(), std::nullopt);
  EXPECT_FALSE(d->get_IstGeschlossen());
  a.Dispose();
  // Setting false closes the dialog just as true does.
  d->set_DialogResult(false);
  Laufe();
  EXPECT_EQ(e->Wert, std::optional<bool>(false));
}

TEST_F(WindowTest, TwoDialogsOfOneOwner) {
  auto owner = NeuesFenster();
  owner->Show(&host);
  auto alt = NeuesFenster(), neu = NeuesFenster();
  alt->set_Owner(owner);
  neu->set_Owner(owner);
  auto e1 = Erwarte(alt->ZeigeDialogAsync(&host));
  auto e2 = Erwarte(neu->ZeigeDialogAsync(&host));
  neu->Close();
  // One dialog of this owner is still open, so its input stays locked and the activation goes to
  // the remaining dialog.
  EXPECT_TRUE(Nativ(*owner).get_EingabeGesperrt());
  EXPECT_TRUE(Nativ(*alt).get_Aktiv());
  alt->Close();
  // The last dialog releases the owner at once. This is checked before Laufe, as only the results
  // wait for posted work.
  EXPECT_FALSE(Nativ(*owner).get_EingabeGesperrt());
  EXPECT_TRUE(Nativ(*owner).get_Aktiv());
  Laufe();
  EXPECT_EQ(e1->Fertig + e2->Fertig, 2);
  owner->Close();
}

TEST_F(WindowTest, OwnerErrors) {
  auto a = NeuesFenster(), b = NeuesFenster();
  EXPECT_EQ(Meldung([&] { a->set_Owner(a); }), Window::MeldungZyklus);
  b->set_Owner(a);
  // b already has a as its owner, so the reverse link would close a circle.
  EXPECT_EQ(Meldung([&] { a->set_Owner(b); }), Window::MeldungZyklus);

  std::vector<std::shared_ptr<Window>> kette{NeuesFenster()};
  // Builds 1025 windows in a row, the last having 1024 owners above it, which is still accepted. A
  // window below that one would have 1025 and is refused.
  for (int i = 1; i < 1025; ++i) {
    kette.push_back(NeuesFenster());
    kette.back()->set_Owner(kette[i - 1]);
  }
  auto neu = NeuesFenster();
  EXPECT_EQ(Meldung([&] { neu->set_Owner(kette.back()); }), Window::MeldungKetteZuTief);
  neu->set_Owner(kette[1022]);  // 1023 above it: fine
  EXPECT_EQ(neu->get_Owner(), kette[1022]);

  auto zu = NeuesFenster();
  zu->Close();
  EXPECT_EQ(Meldung([&] { neu->set_Owner(zu); }), Window::MeldungGeschlossenerBesitzer);
}

TEST_F(WindowTest, HostSizeLessInsets) {
  // A host window without a minimum size of its own, so the host size stays 900 x 700.
  Doppelhost doppel;
  auto w = NeuesFenster(900, 700);
  w->SetValue(FrameworkElement::MinWidthProperty, 1000.0);
  w->Show(&doppel);
  // Once shown, the window sits under a root element that holds the insets.
  auto* wurzel = dynamic_cast<Fensterwurzel*>(w->get_VisualParent());
  ASSERT_NE(wurzel, nullptr);
  wurzel->SetzeEinzuege(10, 20, 10, 0, 0, 0, 0, 0);
  doppel.Fenster[0]->Geaendert.Ausloesen(FensterAenderung{FensterAenderungsArt::Groesse, {900, 700}, 1});
  // The insets come off the host size: 900 - 10 - 10 = 880 across and 700 - 20 - 0 = 680 down.
  EXPECT_EQ(w->GetValue(FrameworkElement::WidthProperty), 880);
  EXPECT_EQ(w->GetValue(FrameworkElement::HeightProperty), 680);
  // The minimum of 1000 does not fit into the host window, so it reads as the 880 that are there.
  EXPECT_EQ(w->GetValue(FrameworkElement::MinWidthProperty), 880);
  // The host change is not sent back as a size request.
  EXPECT_EQ(std::count(doppel.Fenster[0]->Protokoll.begin(), doppel.Fenster[0]->Protokoll.end(), "SetzeGroesse"), 0);
  // A change made by the program does go out, as exactly one request.
  w->SetValue(FrameworkElement::WidthProperty, 500.0);
  EXPECT_EQ(std::count(doppel.Fenster[0]->Protokoll.begin(), doppel.Fenster[0]->Protokoll.end(), "SetzeGroesse"), 1);
  w->Close();
}

TEST_F(WindowTest, SettingsReachTheHostWindow) {
  auto w = NeuesFenster();
  // State and reading direction are set before there is a host window, so Show has to carry them
  // over. The title below is set afterwards and has to arrive directly.
  w->SetValue(Window::WindowStateProperty, WindowState::Maximized);
  w->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  w->Show(&host);
  auto& n = Nativ(*w);
  EXPECT_EQ(n.get_Zustand(), WindowState::Maximized);
  EXPECT_TRUE(n.get_RechtsNachLinks());
  w->SetValue(Window::TitleProperty, std::u16string(u"Ostrel"));
  EXPECT_EQ(n.get_Titel(), u"Ostrel");
  // From here the host reports and the window's properties have to follow.
  n.Melde(FensterAenderungsArt::Minimiert);
  EXPECT_EQ(w->GetValue(Window::WindowStateProperty), WindowState::Minimized);
  n.Melde(FensterAenderungsArt::Aktiviert);
  EXPECT_TRUE(w->GetValue(Window::IsActiveProperty));
  // The dark frame follows the theme's dark flag (the light Fluent theme without one).
  EXPECT_FALSE(n.get_Dunkel());
  w->SetValue(FrameworkElement::ThemeProperty, Fluent::Standardtheme(true));
  EXPECT_TRUE(n.get_Dunkel());
  w->ClearValue(FrameworkElement::ThemeProperty);
  EXPECT_FALSE(n.get_Dunkel());
  EXPECT_THROW(w->SetValue(Window::WindowStateProperty, static_cast<WindowState>(4)), Fehler);
  EXPECT_THROW(w->SetValue(Window::WindowStyleProperty, WindowStyle::ToolWindow), Fehler);
  w->Close();
  // Closing ends the active state by itself, without a report from the host.
  EXPECT_FALSE(w->GetValue(Window::IsActiveProperty));
}

TEST_F(WindowTest, FailureAfterTheConnectionUndoesTheLink) {
  for (const std::string wo : {"SetzeZustand 2", "Zeige"}) {
    Doppelhost doppel;
    doppel.WirftBei = wo;
    auto w = NeuesFenster();
    w->SetValue(Window::WindowStateProperty, WindowState::Maximized);
    int geschlossen = 0;
    Abo a = w->add_Closed([&] { ++geschlossen; });
    EXPECT_THROW(w->Show(&doppel), UngueltigeOperation);
    ASSERT_EQ(doppel.Fenster.size(), 1u);
    EXPECT_TRUE(doppel.Fenster[0]->Entsorgt);
    EXPECT_FALSE(w->get_IstVerbunden());
    // A failed Show is not a close: Closed is not raised and the window can be shown again. A
    // window marked as closed would refuse that.
    EXPECT_FALSE(w->get_IstGeschlossen());
    EXPECT_EQ(geschlossen, 0);
    EXPECT_EQ(w->get_VisualParent(), nullptr);
    // A later Show starts afresh, and so does a dialog.
    doppel.WirftBei.clear();
    auto e = Erwarte(w->ZeigeDialogAsync(&doppel));
    EXPECT_EQ(doppel.Fenster.size(), 2u);
    EXPECT_TRUE(w->get_IstVerbunden());
    w->set_DialogResult(true);
    Laufe();
    EXPECT_EQ(e->Wert, std::optional<bool>(true));
    // The single Closed event comes from the dialog that ended properly, not from the failed Show.
    EXPECT_EQ(geschlossen, 1);
  }
}

TEST_F(WindowTest, ClosingErrorHandledRefusesUnhandledPropagates) {
  auto w = NeuesFenster();
  w->Show(&host);
  bool behandeln = true;
  // The flag decides, per call, whether the error counts as dealt with.
  Abo melde = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& e) { e.Handled = behandeln; });
  Abo a = w->add_Closing([](CancelEventArgs&) { throw UngueltigeOperation("Schliessen"); });
  // An error in the query that was handled counts as a refusal and the window stays open.
  // Unhandled, it reaches the caller of Close. In both cases the mark for a running query must be
  // cleared, or later calls would be taken for nested ones.
  EXPECT_FALSE(w->Close());
  EXPECT_FALSE(w->get_FragtSchliessen());
  behandeln = false;
  EXPECT_THROW(w->Close(), UngueltigeOperation);
  EXPECT_FALSE(w->get_FragtSchliessen());
  a.Dispose();
  // A failing Closed handler still completes the dialog.
  Abo c = w->add_Closed([] { throw UngueltigeOperation("Geschlossen"); });
  behandeln = true;
  // The query is over by the time Closed is raised, so an error there can no longer stop the
  // closing.
  EXPECT_TRUE(w->Close());
  EXPECT_TRUE(w->get_IstGeschlossen());
}

TEST_F(WindowTest, FensterVonAndTheWindowRoot) {
  auto w = NeuesFenster();
  auto inhalt = std::make_shared<Border>();
  w->set_Content(Wert(inhalt));
  w->Show(&host);
  w->Measure(400, 300);
  // Found from an element inside the window and from the window itself; null gives null instead of
  // an error.
  EXPECT_EQ(Window::FensterVon(inhalt.get()), w.get());
  EXPECT_EQ(Window::FensterVon(w.get()), w.get());
  EXPECT_EQ(Window::FensterVon(nullptr), nullptr);
  // The window has a parent of its own once shown, so the search must stop at the window and not
  // run on to the topmost element.
  EXPECT_NE(w->get_VisualParent(), nullptr);
  auto zweites = NeuesFenster();
  w->Close();
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

class Hauptanwendung final : public OstrelAnwendung {
 public:
  // Made together with the application and held by it, so the test can look at the very window
  // that the start sequence shows.
  std::shared_ptr<Window> fenster = test::NeuesFenster();
  bool get_MitHauptfenster() const override { return true; }
  std::shared_ptr<IHauptfenster> ErzeugeHauptfenster() override { return fenster; }
};

TEST_F(WindowTest, TheStartSequenceShowsTheMainWindow) {
  Hauptanwendung app;
  // Shows the main window and returns, so its state can be checked straight afterwards.
  OstrelApp::Zeige(host, app);
  ASSERT_TRUE(app.fenster->get_IstVerbunden());
  EXPECT_TRUE(Nativ(*app.fenster).get_Gezeigt());
  EXPECT_TRUE(app.fenster->Close());
  // The closed main window has also left the host's list.
  EXPECT_TRUE(host.get_Fenster().empty());
}

}  // namespace
}  // namespace ostrel::ui
