// The peers of the calendar and its parts, and of the segment field and its parts.

#include <gtest/gtest.h>

#include <cmath>

#include "base/fehler.h"
#include "tests/ui/controls/dates/kalender_hilfe.h"
#include "ui/controls/peers/kalender_peers.h"
#include "ui/controls/peers/segment_peers.h"
#include "ui/controls/dates/segmentfeld.h"
#include "ui/core/automation_daten.h"

namespace ostrel::ui {
namespace {

using test::Kalenderprobe;

// Reads and drives a calendar and a segmented date field through their automation peers and
// compares the answers with the control's own state. A test builds a probe, takes the peer of one
// element, asks it for a pattern and then reads or acts through that provider. The effect of an
// action is checked on the control, a refusal by the exact text of its exception. Several provider
// pointers come from peers held just for one expression, so the tests depend on the element
// keeping its peer alive between calls.
std::shared_ptr<AutomationPeer> Peer(UIElement* e) { return UIElementAutomationPeer::CreatePeerForElement(e); }

// Runs f and hands back the text of the exception it threw. If f returns normally the marker text
// comes back, so a refusal that fails to happen shows up as a text mismatch instead of passing
// unnoticed. Something thrown that is not a std::exception goes through to gtest.
template <class F>
std::string Fehlertext(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}


TEST(KalenderPeers, ZellenLageUndName) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  struct Fall {
    std::int32_t zelle, zeile, spalte, position;
  };
  // Row and column are the cell index divided by 7 and its remainder, while the position counts
  // from one within the week. Cell 18 gives 18 / 7 = 2, remainder 4, hence position 5; 41 is the
  // last of the 42 cells.
  for (const Fall f : {Fall{0, 0, 0, 1}, Fall{41, 5, 6, 7}, Fall{18, 2, 4, 5}}) {
    auto peer = Peer(&p.Tag(f.zelle));
    auto* zelle = dynamic_cast<CalendarDayButtonAutomationPeer*>(peer.get());
    ASSERT_NE(zelle, nullptr);
    auto* gitter = dynamic_cast<IGridItemProvider*>(zelle->GetPattern(PatternInterface::GridItem));
    ASSERT_NE(gitter, nullptr);
    EXPECT_EQ(gitter->get_Row(), f.zeile);
    EXPECT_EQ(gitter->get_Column(), f.spalte);
    EXPECT_EQ(zelle->GetPositionInSet(), f.position);
    EXPECT_EQ(zelle->GetSizeOfSet(), 7);
    EXPECT_EQ(gitter->get_ContainingGrid(), p.Block().Gitter.get());
    EXPECT_EQ(zelle->GetRolle(), AutomationRolle::Tabellenzelle);
  }
  // 1 March 2024 is a Friday, so the grid starts on Monday, 26 February, and cell 18 is 15 March,
  // counted across the leap day. The help text below holds only while the probe's today is that
  // date.
  EXPECT_EQ(Peer(&p.Tag(18))->GetName(), u"Freitag, 15. März 2024");
  EXPECT_EQ(Peer(&p.Tag(18))->GetHelpText(), u"Heute");
  auto tabelle = Peer(p.Block().Gitter.get());
  EXPECT_EQ(tabelle->GetRolle(), AutomationRolle::Tabelle);
  auto* raster = dynamic_cast<IGridProvider*>(tabelle->GetPattern(PatternInterface::Grid));
  ASSERT_NE(raster, nullptr);
  EXPECT_EQ(raster->get_RowCount(), 6);
  EXPECT_EQ(raster->get_ColumnCount(), 7);
  EXPECT_EQ(tabelle->GetName(), u"");  // one month: the grid's own name
  // Indices count from zero and positions from one, so row 2 reports 3 of 6.
  auto zeile = Peer(p.Block().Zeilen[2].get());
  EXPECT_EQ(zeile->GetRolle(), AutomationRolle::Tabellenzeile);
  EXPECT_EQ(zeile->GetPositionInSet(), 3);
  EXPECT_EQ(zeile->GetSizeOfSet(), 6);
}

TEST(KalenderPeers, WochennummernImHilfetext) {
  Kalenderprobe p(DateTime(2021, 1, 1));
  p.k->SetValue(Calendar::ShowWeekNumbersProperty, true);
  // A help text set by the application has to survive: the peer puts it first and appends its own
  // part after a semicolon.
  AutomationDaten::Von(&p.Tag(7)).set_Hilfetext(u"Ferien");
  // The grid for January 2021 starts on Monday, 28 December 2020, which ISO 8601 puts in week 53;
  // cell 7 is 4 January, in week 1. Cell 8 is a Tuesday and stays empty, because the week number
  // is told on the first day of the row.
  EXPECT_EQ(Peer(&p.Tag(0))->GetHelpText(), u"Kalenderwoche 53");
  EXPECT_EQ(Peer(&p.Tag(7))->GetHelpText(), u"Ferien; Kalenderwoche 1");
  EXPECT_EQ(Peer(&p.Tag(8))->GetHelpText(), u"");
}

TEST(KalenderPeers, HeuteGesperrt) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  // The blocked day is also today, so both reasons must appear, today first.
  p.k->get_BlackoutDates().Add(DateTime(2024, 3, 15));
  auto peer = Peer(p.Knopf(DateTime(2024, 3, 15)));
  EXPECT_EQ(peer->GetHelpText(), u"Heute; Nicht verfügbar");
  EXPECT_FALSE(Hat(peer->GetZustand(), AutomationZustand::Aktiv));
  // A blocked day still offers the selection pattern. The refusal comes with the call, and its
  // text names the action that was tried.
  auto* wahl = dynamic_cast<ISelectionItemProvider*>(peer->GetPattern(PatternInterface::SelectionItem));
  ASSERT_NE(wahl, nullptr);
  EXPECT_EQ(Fehlertext([&] { wahl->Select(); }), "Auswählen ist nicht möglich: Nicht verfügbar.");
  EXPECT_EQ(Fehlertext([&] { wahl->AddToSelection(); }), "Zur Auswahl hinzufügen ist nicht möglich: Nicht verfügbar.");
  auto* ausloesen = dynamic_cast<IInvokeProvider*>(peer->GetPattern(PatternInterface::Invoke));
  ausloesen->Invoke();  // silently nothing
  // Covers all three attempts above: neither the two refused calls nor the ignored Invoke may
  // leave a date behind.
  EXPECT_EQ(p.k->get_SelectedDates().get_Count(), 0);
}

TEST(KalenderPeers, AuswahlUeberDenKalender) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  auto kalender = Peer(p.k.get());
  auto* auswahl = dynamic_cast<ISelectionProvider*>(kalender->GetPattern(PatternInterface::Selection));
  ASSERT_NE(auswahl, nullptr);
  EXPECT_FALSE(auswahl->get_CanSelectMultiple());
  EXPECT_FALSE(auswahl->get_IsSelectionRequired());
  EXPECT_EQ(kalender->GetName(), u"März 2024");
  // The peer is taken before the selection changes and read again afterwards, so its state must be
  // computed on request and not remembered from its creation.
  auto zelle = Peer(p.Knopf(DateTime(2024, 3, 5)));
  auto* wahl = dynamic_cast<ISelectionItemProvider*>(zelle->GetPattern(PatternInterface::SelectionItem));
  EXPECT_EQ(wahl->get_SelectionContainer(), p.k.get());
  wahl->Select();
  EXPECT_TRUE(Hat(zelle->GetZustand(), AutomationZustand::Ausgewaehlt));
  ASSERT_EQ(auswahl->GetSelection().size(), 1u);
  EXPECT_EQ(auswahl->GetSelection()[0], p.Knopf(DateTime(2024, 3, 5)));
  // Removing the last date is allowed because the calendar reported above that no selection is
  // required.
  wahl->RemoveFromSelection();
  EXPECT_TRUE(auswahl->GetSelection().empty());
  // The provider fetched at the start must follow a later change of mode.
  p.k->set_SelectionMode(CalendarSelectionMode::SingleRange);
  EXPECT_TRUE(auswahl->get_CanSelectMultiple());
  p.k->set_SelectionMode(CalendarSelectionMode::None);
  EXPECT_EQ(Fehlertext([&] { wahl->Select(); }), "Der Kalender erlaubt keine Auswahl (SelectionMode = None).");
  // A disabled day makes Invoke throw, unlike a blocked day, where Invoke does nothing.
  p.Tag(3).SetValue(UIElement::IsEnabledProperty, false);
  auto aus = Peer(&p.Tag(3));
  EXPECT_EQ(Fehlertext([&] { dynamic_cast<IInvokeProvider*>(aus->GetPattern(PatternInterface::Invoke))->Invoke(); }),
            "Auslösen ist nicht möglich: Das Element ist nicht aktiv.");
}

TEST(KalenderPeers, JahrUndJahrzehntZellen) {
  Kalenderprobe p(DateTime(2024, 3, 1));
  // The year view lays twelve months out in 3 rows of 4, so index 2 is row 0, column 2, and
  // position 3 of 4 in its row.
  p.k->set_DisplayMode(CalendarMode::Year);
  auto maerz = Peer(p.k->get_Monatsknoepfe()[2].get());
  EXPECT_EQ(maerz->GetName(), u"März 2024");
  auto* gitter = dynamic_cast<IGridItemProvider*>(maerz->GetPattern(PatternInterface::GridItem));
  EXPECT_EQ(gitter->get_Row(), 0);
  EXPECT_EQ(gitter->get_Column(), 2);
  EXPECT_EQ(maerz->GetPositionInSet(), 3);
  EXPECT_EQ(maerz->GetSizeOfSet(), 4);
  EXPECT_EQ(gitter->get_ContainingGrid(), p.k->get_Raster().get());
  auto raster = dynamic_cast<IGridProvider*>(Peer(p.k->get_Raster().get())->GetPattern(PatternInterface::Grid));
  EXPECT_EQ(raster->get_RowCount(), 3);
  EXPECT_EQ(raster->get_ColumnCount(), 4);
  p.k->set_DisplayMode(CalendarMode::Decade);
  // The same buttons serve the decade view. Index 5 being 2024 puts 2019 at index 0, one year
  // ahead of the decade itself.
  EXPECT_EQ(Peer(p.k->get_Monatsknoepfe()[5].get())->GetName(), u"2024");
}

TEST(KalenderPeers, ZweiMonateUndKoepfe) {
  Kalenderprobe p(DateTime(2024, 3, 1), 2, 1, 700, 340);
  // With two months on show the grids need names to be told apart; with a single month the grid's
  // name stays empty.
  EXPECT_EQ(Peer(p.Block(0).Gitter.get())->GetName(), u"März 2024");
  EXPECT_EQ(Peer(p.Block(1).Gitter.get())->GetName(), u"April 2024");
  EXPECT_EQ(Peer(p.k.get())->GetName(), u"März 2024 – April 2024");
  const char16_t* erwartet[] = {u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag", u"Sonntag"};
  for (std::int32_t c = 0; c < 7; ++c) {
    auto kopf = Peer(p.Block().Koepfe[static_cast<std::size_t>(c)].get());
    EXPECT_EQ(kopf->GetName(), erwartet[c]);
    EXPECT_EQ(kopf->GetRolle(), AutomationRolle::Spaltenkopf);
    EXPECT_EQ(kopf->GetPositionInSet(), c + 1);
  }
  // Taken from the second block: its title carries that block's own month, not the calendar's
  // display date.
  auto titel = Peer(p.Block(1).Titel.get());
  EXPECT_EQ(titel->GetName(), u"April 2024");
  EXPECT_EQ(titel->GetHelpText(), u"Ansicht wechseln");
  EXPECT_EQ(Peer(p.Block(0).Zurueck.get())->GetName(), u"Vorheriger Monat");
  auto vor = Peer(p.Block(1).Vor.get());
  EXPECT_EQ(vor->GetName(), u"Nächster Monat");
  // One step moves by one month even though two are visible: March becomes April, not May.
  dynamic_cast<IInvokeProvider*>(vor->GetPattern(PatternInterface::Invoke))->Invoke();
  EXPECT_EQ(p.k->get_DisplayDate(), DateTime(2024, 4, 1));
}

TEST(KalenderPeers, PeerNachDemKalender) {
  // Declared outside the block so that the peer outlives the calendar it describes. Reading then
  // yields an empty name, while acting throws.
  std::shared_ptr<AutomationPeer> zelle;
  {
    Kalenderprobe p(DateTime(2024, 3, 1));
    zelle = Peer(&p.Tag(10));
  }
  EXPECT_EQ(zelle->GetName(), u"");
  // Casts the peer itself instead of asking for the pattern, so that the refusal tested is the one
  // from Select.
  EXPECT_EQ(Fehlertext([&] { dynamic_cast<ISelectionItemProvider*>(zelle.get())->Select(); }),
            "Das Element gibt es nicht mehr.");
}

// A German date field with the given pattern, set to 5 March 2024 and placed in a window. The
// window is declared after the field and is therefore destroyed before this reference to it is
// released.
struct FeldProbe {
  std::shared_ptr<Segmentfeld> f = std::make_shared<Segmentfeld>();
  std::unique_ptr<test::Fensterbank> bank;
  explicit FeldProbe(std::u16string muster) {
    f->set_Kalenderformat(Kalenderformat::StandardFuer(u"de"));
    f->set_Muster(std::move(muster));
    f->set_Wert(DateTime(2024, 3, 5));
    bank = std::make_unique<test::Fensterbank>(f, 300, 30);
  }
  std::shared_ptr<AutomationPeer> Zelle(std::int32_t i) const { return Peer(f->Zelle(i).get()); }
  // Meant for number cells, which are 0, 2 and 4 in d.M.yyyy. Callers use the result without a
  // null check.
  IRangeValueProvider* Zahl(std::int32_t i) const {
    return dynamic_cast<IRangeValueProvider*>(Zelle(i)->GetPattern(PatternInterface::RangeValue));
  }
};

TEST(SegmentPeers, TeileEinesDatums) {
  FeldProbe p(u"d.M.yyyy");
  ASSERT_EQ(p.f->get_ZellenAnzahl(), 5);
  struct Fall {
    std::int32_t zelle;
    AutomationRolle rolle;
    std::u16string name;
    std::int32_t position, groesse;
    // Whether the cell is a number part: it then offers the value pattern and can take the focus,
    // and a separator does neither.
    bool muster;
  };
  // Separators occupy cells but are left out of the count, so the five cells make a set of 3, and
  // a dot reports position 0.
  const Fall faelle[] = {
      {0, AutomationRolle::Drehfeld, u"Tag", 1, 3, true},   {1, AutomationRolle::Keine, u".", 0, 3, false},
      {2, AutomationRolle::Drehfeld, u"Monat", 2, 3, true}, {3, AutomationRolle::Keine, u".", 0, 3, false},
      {4, AutomationRolle::Drehfeld, u"Jahr", 3, 3, true},
  };
  for (const auto& c : faelle) {
    auto z = p.Zelle(c.zelle);
    EXPECT_EQ(z->GetRolle(), c.rolle) << c.zelle;
    EXPECT_EQ(z->GetName(), c.name) << c.zelle;
    EXPECT_EQ(z->GetPositionInSet(), c.position) << c.zelle;
    EXPECT_EQ(z->GetSizeOfSet(), c.groesse) << c.zelle;
    EXPECT_EQ(z->GetPattern(PatternInterface::Value) != nullptr, c.muster) << c.zelle;
    EXPECT_EQ(Hat(z->GetZustand(), AutomationZustand::Fokussierbar), c.muster) << c.zelle;
  }
  auto* monat = p.Zahl(2);
  EXPECT_EQ(monat->get_Value(), 3);
  EXPECT_EQ(monat->get_Minimum(), 1);
  EXPECT_EQ(monat->get_Maximum(), 12);
  EXPECT_EQ(monat->get_SmallChange(), 1);
  EXPECT_EQ(dynamic_cast<IValueProvider*>(p.Zelle(4)->GetPattern(PatternInterface::Value))->get_Value(), u"2024");
}

TEST(SegmentPeers, ZahlenRundenHalbZurGeraden) {
  FeldProbe p(u"d.M.yyyy");
  auto* tag = p.Zahl(0);
  struct Fall {
    double wert;
    std::int32_t tag;
  };
  // The order matters, since NaN must leave the value alone and so expects the 4 written just
  // before it. Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and numbers out of range
  // stop at the limits of March, 31 and 1.
  for (const Fall c : {Fall{2.5, 2}, Fall{3.5, 4}, Fall{std::nan(""), 4}, Fall{1e12, 31}, Fall{-1e12, 1}}) {
    tag->SetValue(c.wert);
    EXPECT_EQ(p.f->get_Wert().get_Day(), c.tag) << c.wert;
  }
  auto* text = dynamic_cast<IValueProvider*>(p.Zelle(2)->GetPattern(PatternInterface::Value));
  // Text input is accepted with blanks around the number.
  text->SetValue(u" 7 ");
  EXPECT_EQ(p.f->get_Wert().get_Month(), 7);
}

TEST(SegmentPeers, SchreibgeschuetztUndInaktiv) {
  FeldProbe p(u"d.M.yyyy");
  p.f->set_Gesperrt(true);
  auto* tag = p.Zahl(0);
  EXPECT_TRUE(tag->get_IsReadOnly());
  EXPECT_TRUE(Hat(p.Zelle(0)->GetZustand(), AutomationZustand::Schreibgeschuetzt));
  EXPECT_EQ(Fehlertext([&] { tag->SetValue(9); }), "Wert setzen ist nicht möglich: Das Feld ist schreibgeschützt.");
  // The refused 9 must not have reached the field.
  EXPECT_EQ(p.f->get_Wert().get_Day(), 5);
  // The lock is lifted first, so that being disabled is the one reason left for the next refusal.
  p.f->set_Gesperrt(false);
  p.f->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_TRUE(tag->get_IsReadOnly());
  EXPECT_EQ(Fehlertext([&] { tag->SetValue(9); }), "Wert setzen ist nicht möglich: Das Element ist nicht aktiv.");
}

TEST(SegmentPeers, FokusNachfahreUndJahresgrenzen) {
  FeldProbe p(u"d.M.yyyy");
  // The limits of the field narrow the range of the year part to their years.
  p.f->set_Minimum(DateTime(2000, 1, 1));
  p.f->set_Maximum(DateTime(2030, 12, 31));
  auto* jahr = p.Zahl(4);
  EXPECT_EQ(jahr->get_Minimum(), 2000);
  EXPECT_EQ(jahr->get_Maximum(), 2030);
  auto feld = Peer(p.f.get());
  EXPECT_EQ(feld->GetFokusNachfahre(), nullptr);
  EXPECT_TRUE(p.Zelle(2)->SetFocus());
  // Compares addresses, so asking twice for the peer of one cell has to give the same object.
  EXPECT_EQ(feld->GetFokusNachfahre(), p.Zelle(2).get());
  EXPECT_TRUE(Hat(p.Zelle(2)->GetZustand(), AutomationZustand::Fokussiert));
  EXPECT_FALSE(Hat(p.Zelle(0)->GetZustand(), AutomationZustand::Fokussiert));
}

}  // namespace
}  // namespace ostrel::ui
