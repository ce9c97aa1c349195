// The translation into the macOS vocabulary: every role row, descriptions, orientation,
// tables, values, presses, screen geometry, notifications, clean-up, lines and runs.
#include "ui/automation/mac_barriere_uebersetzung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ostrel::ui {
namespace {

using U = MacBarriereUebersetzung;
using R = AutomationRolle;
using M = BarriereMuster;
using Z = AutomationZustand;
// Checks the translation from accessibility nodes to macOS terms by calling the static functions
// of `MacBarriereUebersetzung` on hand-built input, with no window involved. Single nodes come
// from `Knoten`. Where a result depends on other nodes, as with table rows or events, a test
// builds a `BarriereStand` from an id-to-node table and passes it along. Results are compared
// whole, so the order and number of entries count as much as their content. The constant below
// feeds the number, geometry and font size cases in which a value cannot be used.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Sets just the three fields the role table varies; the rest keep their defaults. Several tests
// rely on that, for instance a row whose `PositionImSatz` was not set has no row range.
BarriereKnoten Knoten(R rolle, M muster = M::Keine, Z zustand = Z::Keiner) {
  BarriereKnoten k;
  k.Rolle = rolle;
  k.Muster = muster;
  k.Zustand = zustand;
  return k;
}

// Four roles appear twice because a condition changes their row: `Eingabefeld` with `Mehrzeilig`,
// `Kombinationsfeld` and `Suchfeld` with `Editierbar`, and `Spaltenkopf` with the `Ausloesen`
// pattern. The loop visits only what is listed, so a new role goes untested until someone adds its
// row here.
TEST(MacUebersetzung, EveryRoleHasItsRowAndConditionsDecideTheirs) {
  struct Fall {
    R rolle;
    M muster;
    Z zustand;
    std::string_view rolle_, unterrolle;
  };
  // The two casts at the end stand for numbers without a named role in this table. They must fall
  // back to the same `AXUnknown` as `Keine`, not to a neighbouring row.
  const Fall faelle[] = {
      {R::Keine, M::Keine, Z::Keiner, "AXUnknown", ""},
      {R::Fenster, M::Keine, Z::Keiner, "AXGroup", ""},
      {R::Gruppe, M::Keine, Z::Keiner, "AXGroup", ""},
      {R::Text, M::Keine, Z::Keiner, "AXStaticText", ""},
      {R::Schaltflaeche, M::Keine, Z::Keiner, "AXButton", ""},
      {R::Kontrollkaestchen, M::Keine, Z::Keiner, "AXCheckBox", ""},
      {R::Optionsfeld, M::Keine, Z::Keiner, "AXRadioButton", ""},
      {R::Eingabefeld, M::Keine, Z::Keiner, "AXTextField", ""},
      {R::Eingabefeld, M::Keine, Z::Mehrzeilig, "AXTextArea", ""},
      {R::Liste, M::Keine, Z::Keiner, "AXList", ""},
      {R::Listeneintrag, M::Keine, Z::Keiner, "AXRow", ""},
      {R::Baum, M::Keine, Z::Keiner, "AXOutline", ""},
      {R::Baumeintrag, M::Keine, Z::Keiner, "AXRow", "AXOutlineRow"},
      {R::Registerkarte, M::Keine, Z::Keiner, "AXRadioButton", "AXTabButton"},
      {R::Menue, M::Keine, Z::Keiner, "AXMenu", ""},
      {R::Menueeintrag, M::Keine, Z::Keiner, "AXMenuItem", ""},
      {R::Bildlaufleiste, M::Keine, Z::Keiner, "AXScrollBar", ""},
      {R::Schieberegler, M::Keine, Z::Keiner, "AXSlider", ""},
      {R::Fortschritt, M::Keine, Z::Keiner, "AXProgressIndicator", ""},
      {R::Bild, M::Keine, Z::Keiner, "AXImage", ""},
      {R::QuickInfo, M::Keine, Z::Keiner, "AXHelpTag", ""},
      {R::Kombinationsfeld, M::Keine, Z::Keiner, "AXPopUpButton", ""},
      {R::Kombinationsfeld, M::Keine, Z::Editierbar, "AXComboBox", ""},
      {R::Umschaltflaeche, M::Keine, Z::Keiner, "AXCheckBox", "AXToggle"},
      {R::Schalter, M::Keine, Z::Keiner, "AXCheckBox", "AXSwitch"},
      {R::Drehfeld, M::Keine, Z::Keiner, "AXIncrementor", ""},
      {R::Registerliste, M::Keine, Z::Keiner, "AXTabGroup", ""},
      {R::Menueleiste, M::Keine, Z::Keiner, "AXMenuBar", ""},
      {R::Trennlinie, M::Keine, Z::Keiner, "AXSplitter", ""},
      {R::Bildlaufbereich, M::Keine, Z::Keiner, "AXScrollArea", ""},
      {R::Kennwortfeld, M::Keine, Z::Keiner, "AXTextField", "AXSecureTextField"},
      {R::Tabelle, M::Keine, Z::Keiner, "AXTable", ""},
      {R::Tabellenzeile, M::Keine, Z::Keiner, "AXRow", ""},
      {R::Tabellenzelle, M::Keine, Z::Keiner, "AXCell", ""},
      {R::Spaltenkopf, M::Keine, Z::Keiner, "AXCell", ""},
      {R::Spaltenkopf, M::Ausloesen, Z::Keiner, "AXButton", "AXSortButton"},
      {R::Verweis, M::Keine, Z::Keiner, "AXLink", ""},
      {R::Teiler, M::Keine, Z::Keiner, "AXSplitter", ""},
      {R::Dialog, M::Keine, Z::Keiner, "AXWindow", "AXDialog"},
      {R::Kalender, M::Keine, Z::Keiner, "AXGroup", ""},
      {R::Datumsfeld, M::Keine, Z::Keiner, "AXDateField", ""},
      {R::Teilknopf, M::Keine, Z::Keiner, "AXMenuButton", ""},
      {R::Suchfeld, M::Keine, Z::Keiner, "AXTextField", "AXSearchField"},
      {R::Suchfeld, M::Keine, Z::Editierbar, "AXComboBox", ""},
      {R::Optionsgruppe, M::Keine, Z::Keiner, "AXRadioGroup", ""},
      {R::Werkzeugleiste, M::Keine, Z::Keiner, "AXToolbar", ""},
      {R::Statusleiste, M::Keine, Z::Keiner, "AXGroup", "AXApplicationStatus"},
      {R::Benachrichtigung, M::Keine, Z::Keiner, "AXGroup", "AXApplicationAlert"},
      {static_cast<R>(44), M::Keine, Z::Keiner, "AXUnknown", ""},
      {static_cast<R>(255), M::Keine, Z::Keiner, "AXUnknown", ""},
  };
  // The role's number is printed on failure, since each expectation is shared by all the rows.
  // Rows with the same role print the same number; the expected text tells them apart.
  for (const Fall& f : faelle) {
    const auto [rolle, unter] = U::Rolle(Knoten(f.rolle, f.muster, f.zustand));
    EXPECT_EQ(rolle, f.rolle_) << static_cast<int>(f.rolle);
    EXPECT_EQ(unter, f.unterrolle) << static_cast<int>(f.rolle);
  }
  // A calendar is reported as a plain `AXGroup`, just like a window or a group, so its own
  // description is what sets it apart. A button's role says enough, and no description is given.
  EXPECT_EQ(U::Rollenbeschreibung(Knoten(R::Kalender)), std::optional<std::u16string>(u"Kalender"));
  EXPECT_EQ(U::Rollenbeschreibung(Knoten(R::Schaltflaeche)), std::nullopt);
}

TEST(MacUebersetzung, OrientationTablesAndRanges) {
  BarriereKnoten t = Knoten(R::Teiler);
  // A splitter's longer side decides: 4 wide and 200 high gives 1, 200 wide and 4 high gives 2. A
  // role without orientation gives 0.
  t.Rechteck = {0, 0, 4, 200};
  EXPECT_EQ(U::Ausrichtung(t), 1);
  t.Rechteck = {0, 0, 200, 4};
  EXPECT_EQ(U::Ausrichtung(t), 2);
  EXPECT_EQ(U::Ausrichtung(Knoten(R::Schaltflaeche)), 0);

  BarriereStand::Knotentabelle tab;
  auto wurzel = std::make_shared<BarriereKnoten>(Knoten(R::Tabelle));
  wurzel->Id = 1;
  wurzel->ZeilenAnzahl = 3;
  wurzel->SpaltenAnzahl = -1;
  // The child list is uneven on purpose: 2 occurs twice and 5 has no node. The loop below creates
  // 2 as a column header and 3 and 4 as rows. Rows therefore come out as 3, 4 and headers as 2, 2:
  // children are sorted by role, repeats stay and unknown ids drop out.
  wurzel->Kinder = std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{2, 3, 4, 5, 2});
  const R rollen[] = {R::Spaltenkopf, R::Tabellenzeile, R::Tabellenzeile};
  for (int i = 0; i < 3; ++i) {
    auto k = std::make_shared<BarriereKnoten>(Knoten(rollen[i]));
    k->Id = i + 2;
    k->ElternId = 1;
    tab[k->Id] = k;
  }
  // The root goes into the table and is also handed over separately, so the snapshot can be built
  // only after every node has its id.
  tab[1] = wurzel;
  const BarriereStand s(tab, wurzel, 1, 0, false);
  std::vector<std::int32_t> zeilen, koepfe;
  U::Zeilen(s, *wurzel, zeilen);
  U::Koepfe(s, *wurzel, koepfe);
  EXPECT_EQ(zeilen, (std::vector<std::int32_t>{3, 4}));  // 5 is missing: skipped
  EXPECT_EQ(koepfe, (std::vector<std::int32_t>{2, 2}));
  // The column count of -1 comes out as 0 while the row count of 3 passes through. A list answers
  // 0 and 0 because it is not a table.
  EXPECT_EQ(U::Tabellenmasse(*wurzel), (std::pair<std::int32_t, std::int32_t>{3, 0}));
  EXPECT_EQ(U::Tabellenmasse(Knoten(R::Liste)), (std::pair<std::int32_t, std::int32_t>{0, 0}));

  using Paar = std::pair<std::int64_t, std::int64_t>;
  // `PositionImSatz` counts from 1 and its default means no position, hence no range. Position 3
  // becomes start 2 with length 1.
  BarriereKnoten zeile = Knoten(R::Tabellenzeile);
  EXPECT_EQ(U::Zeilenbereich(zeile), std::nullopt);
  zeile.PositionImSatz = 3;
  EXPECT_EQ(U::Zeilenbereich(zeile), Paar(2, 1));
  // A cell's `Zeile` and `Spalte` already count from 0, so nothing is subtracted, and row 0 is a
  // real row, not a missing one.
  BarriereKnoten zelle = Knoten(R::Tabellenzelle);
  zelle.Zeile = 0;
  zelle.Spalte = 4;
  EXPECT_EQ(U::Zeilenbereich(zelle), Paar(0, 1));
  EXPECT_EQ(U::Spaltenbereich(zelle), Paar(4, 1));
  // A header takes its column from `PositionImSatz`, so position 1 is column 0. It belongs to no
  // data row and has no row range.
  BarriereKnoten kopf = Knoten(R::Spaltenkopf);
  kopf.PositionImSatz = 1;
  EXPECT_EQ(U::Spaltenbereich(kopf), Paar(0, 1));
  EXPECT_EQ(U::Zeilenbereich(kopf), std::nullopt);
}

TEST(MacUebersetzung, ValuesAndPresses) {
  // With all three patterns present the range wins, so the value is 3.5. The next steps take
  // patterns away from the same node to show the order: range, then toggle, then text.
  BarriereKnoten k = Knoten(R::Schieberegler, M::Bereich | M::Wert | M::Umschalten);
  k.Bereich.Wert = 3.5;
  EXPECT_EQ(U::Wert(k), (MacWert{u"", 3.5, MacWertArt::Zahl}));
  // `Bereich.Wert` still holds 3.5 here but no longer counts, because the pattern decides which
  // field is read. An indeterminate toggle is the number 2.
  k.Muster = M::Umschalten | M::Wert;
  k.Umschalten = ToggleState::Indeterminate;
  EXPECT_EQ(U::Wert(k), (MacWert{u"", 2, MacWertArt::Zahl}));
  k.Muster = M::Wert;
  k.Wert = u"geheim";
  EXPECT_EQ(U::Wert(k), (MacWert{u"geheim", 0, MacWertArt::Text}));
  // A protected node loses its content but keeps the kind `Text`, so a client sees a text value
  // that is empty instead of no value at all.
  k.Geschuetzt = true;
  EXPECT_EQ(U::Wert(k), (MacWert{u"", 0, MacWertArt::Text}));
  // Tabs and radio buttons need no pattern for a value: their selected state becomes 1 or 0.
  // Static text without a pattern has no value and equals a default `MacWert`.
  EXPECT_EQ(U::Wert(Knoten(R::Registerkarte, M::Keine, Z::Ausgewaehlt)), (MacWert{u"", 1, MacWertArt::Zahl}));
  EXPECT_EQ(U::Wert(Knoten(R::Optionsfeld)), (MacWert{u"", 0, MacWertArt::Zahl}));
  EXPECT_EQ(U::Wert(Knoten(R::Text)), MacWert{});
  // The limits are passed on as they stand, NaN included, and are read even though `k` has only
  // the `Wert` pattern by now. NaN is unequal to itself, so only `isnan` can check it.
  k.Bereich.Minimum = NaN;
  k.Bereich.Maximum = 7;
  EXPECT_TRUE(std::isnan(U::Grenzen(k).first));
  EXPECT_EQ(U::Grenzen(k).second, 7);

  struct Fall {
    M muster;
    ExpandCollapseState klappen;
    std::optional<BarriereAktion> erwartet;
  };
  using X = ExpandCollapseState;
  // Neighbouring patterns are paired to pin the priority: trigger, toggle, select, then expand or
  // collapse. Only a fully expanded node is collapsed by a press; a partly expanded one is opened
  // further. A leaf and a node with a mere value have nothing to press.
  const Fall faelle[] = {
      {M::Ausloesen | M::Umschalten, X::Collapsed, BarriereAktion::Ausloesen},
      {M::Umschalten | M::Waehlbar, X::Collapsed, BarriereAktion::Umschalten},
      {M::Waehlbar | M::Klappen, X::Collapsed, BarriereAktion::Waehlen},
      {M::Klappen, X::Expanded, BarriereAktion::Zuklappen},
      {M::Klappen, X::Collapsed, BarriereAktion::Aufklappen},
      {M::Klappen, X::PartiallyExpanded, BarriereAktion::Aufklappen},
      {M::Klappen, X::LeafNode, std::nullopt},
      {M::Wert, X::Collapsed, std::nullopt},
  };
  for (const Fall& f : faelle) {
    BarriereKnoten d = Knoten(R::Schaltflaeche, f.muster);
    d.Klappen = f.klappen;
    EXPECT_EQ(U::Druecken(d), f.erwartet) << NamenVon(f.muster);
  }
}

TEST(MacUebersetzung, ScreenGeometryFlipsYAndKeepsAtLeastOnePoint) {
  // The view's y runs downwards and the screen's upwards, so y is 200 + 300 - 20 - height. The
  // size is raised to 1 before the flip: 500 - 20 - 1 = 479. With height 40 the result is 440.
  EXPECT_EQ(U::Bildschirm(10, 20, 0.5, 0.5, 100, 200, 300), (graphics::Rect{110, 479, 1, 1}));
  EXPECT_EQ(U::Bildschirm(10, 20, 30, 40, 100, 200, 300), (graphics::Rect{110, 440, 30, 40}));
  // An unusable x counts as 0 and the element lands on the view's left edge at 100; y and the size
  // stay valid.
  EXPECT_EQ(U::Bildschirm(NaN, 20, 30, 40, 100, 200, 300), (graphics::Rect{100, 440, 30, 40}));
  // A zero, negative or NaN size is not raised to 1 but gives an empty rectangle at the view's
  // origin. Only sizes above zero reach the minimum.
  for (const auto& [w, h] : {std::pair{0.0, 10.0}, {10.0, 0.0}, {-1.0, 5.0}, {NaN, 5.0}})
    EXPECT_EQ(U::Bildschirm(10, 20, w, h, 100, 200, 300), (graphics::Rect{100, 200, 0, 0})) << w << "x" << h;
  // The way back: x is 150 - 100 = 50 and y is 300 - (400 - 200) = 100. A coordinate that is not
  // finite makes the whole point -1, -1, which lies outside the view.
  EXPECT_EQ(U::Ansicht(150, 400, 100, 200, 300), (graphics::Point{50, 100}));
  EXPECT_EQ(U::Ansicht(NaN, 400, 100, 200, 300), (graphics::Point{-1, -1}));
  EXPECT_EQ(U::Ansicht(150, std::numeric_limits<double>::infinity(), 100, 200, 300), (graphics::Point{-1, -1}));
}

TEST(MacUebersetzung, EveryEventKindBecomesItsNotifications) {
  using A = BarriereEreignisArt;
  using E = BarriereEigenschaft;
  BarriereStand::Knotentabelle tab;
  auto wurzel = std::make_shared<BarriereKnoten>(Knoten(R::Fenster));
  wurzel->Id = 1;
  auto liste = std::make_shared<BarriereKnoten>(Knoten(R::Liste));
  liste->Id = 2;
  // Only the list is expanded; the group keeps its default. The same `Klappen` flag can therefore
  // be expected as `AXRowExpanded` for node 2 and `AXRowCollapsed` for node 3, because the
  // direction is read from the snapshot, not from the event.
  liste->Klappen = ExpandCollapseState::Expanded;
  auto gruppe = std::make_shared<BarriereKnoten>(Knoten(R::Gruppe));
  gruppe->Id = 3;
  tab = {{1, wurzel}, {2, liste}, {3, gruppe}};
  const BarriereStand s(tab, wurzel, 1, 0, false);
  auto text = [](const char16_t* t) { return std::optional<std::u16string>(t); };
  struct Fall {
    BarriereEreignis e;
    std::vector<MacMitteilung> erwartet;
  };
  // The two announcements differ in urgency: assertive becomes priority 90, polite becomes 50.
  // Other notifications carry 0.
  BarriereEreignis sprich{A::Meldung, 3};
  sprich.Dringlichkeit = AutomationLiveSetting::Assertive;
  BarriereEreignis live{A::LiveGeaendert, 3, E::Wert, u"50 %", AutomationLiveSetting::Polite};
  // Node 9 is not in the snapshot. Its removal is still reported, since the id is enough, but its
  // property change yields nothing. Several flags in one event give messages in a fixed order:
  // title, value, row, selection, selected text. A selection change is about rows for the list and
  // about children for the group.
  const Fall faelle[] = {
      {{A::Neuaufbau, 1}, {{"AXLayoutChanged", std::nullopt, 0, 0}}},
      {{A::KinderGeaendert, 2}, {{"AXLayoutChanged", std::nullopt, 0, 0}}},
      {{A::Entfernt, 9}, {{"AXUIElementDestroyed", std::nullopt, 9, 0}}},
      {{A::EigenschaftGeaendert, 9, E::Name}, {}},
      {{A::EigenschaftGeaendert, 2, E::Name | E::Wert},
       {{"AXTitleChanged", std::nullopt, 2, 0}, {"AXValueChanged", std::nullopt, 2, 0}}},
      {{A::EigenschaftGeaendert, 2, E::Klappen | E::Auswahl | E::Text | E::Umschalten},
       {{"AXValueChanged", std::nullopt, 2, 0},
        {"AXRowExpanded", std::nullopt, 2, 0},
        {"AXSelectedRowsChanged", std::nullopt, 2, 0},
        {"AXSelectedTextChanged", std::nullopt, 2, 0}}},
      {{A::EigenschaftGeaendert, 3, E::Klappen | E::Auswahl | E::Bereich},
       {{"AXValueChanged", std::nullopt, 3, 0},
        {"AXRowCollapsed", std::nullopt, 3, 0},
        {"AXSelectedChildrenChanged", std::nullopt, 3, 0}}},
      {{A::EigenschaftGeaendert, 3, E::Rolle | E::Hilfetext | E::Zustand | E::Bildlauf | E::Rechteck | E::Satz}, {}},
      {{A::FokusGeaendert, 3}, {{"AXFocusedUIElementChanged", std::nullopt, 3, 0}}},
      {live, {{"AXAnnouncementRequested", text(u"50 %"), 3, 50}}},
      {sprich, {{"AXAnnouncementRequested", text(u""), 3, 90}}},
      {{static_cast<A>(7), 3}, {}},
  };
  for (const Fall& f : faelle) {
    std::vector<MacMitteilung> aus;
    U::Mitteilungen(s, f.e, aus);
    EXPECT_EQ(aus, f.erwartet) << f.e.ToString();
  }
  // Id 7 is unknown to the snapshot and has to go. Id 1 is known but is the root, and it is listed
  // too; 2 and 3 stay.
  std::vector<std::int32_t> weg;
  const std::int32_t ids[] = {3, 1, 7, 2};
  U::Auszuraeumen(ids, s, weg);
  EXPECT_EQ(weg, (std::vector<std::int32_t>{1, 7}));
}

TEST(MacUebersetzung, LinesFollowTheProviderElseLineFeeds) {
  // A provider that never answers, which forces the search for line feeds.
  const MacZeilensuche keine = [](std::int64_t) { return std::nullopt; };
  using Paar = std::pair<std::int64_t, std::int64_t>;
  const std::u16string_view ab = u"a\nb";
  EXPECT_EQ(U::ZeileFuer(ab, 0, keine), 0);
  EXPECT_EQ(U::ZeileFuer(ab, 1, keine), 0);
  EXPECT_EQ(U::ZeileFuer(ab, 2, keine), 1);
  EXPECT_EQ(U::ZeilenBereich(ab, 0, keine), Paar(0, 2));
  EXPECT_EQ(U::ZeilenBereich(ab, 1, keine), Paar(2, 1));
  EXPECT_EQ(U::ZeilenBereich(ab, 2, keine), std::nullopt);
  EXPECT_EQ(U::ZeilenBereich(ab, -1, keine), std::nullopt);
  EXPECT_EQ(U::ZeilenBereich(u"", 0, keine), Paar(0, 0));
  EXPECT_EQ(U::ZeileFuer(u"", 5, keine), 0);
  // Lines of four characters from the provider, whatever the text holds.
  const MacZeilensuche vier = [](std::int64_t i) { return std::optional(Paar(i / 4 * 4, i / 4 * 4 + 4)); };
  // The provider's third line runs from 8 to 12, but the text ends at 10. The range is therefore
  // cut to length 2, and the next position after index 9 is 10, not 12.
  const std::u16string_view zehn = u"abcdefghij";
  EXPECT_EQ(U::ZeileFuer(zehn, 9, vier), 2);
  EXPECT_EQ(U::ZeilenBereich(zehn, 1, vier), Paar(4, 4));
  EXPECT_EQ(U::ZeilenBereich(zehn, 2, vier), Paar(8, 2));
  EXPECT_EQ(U::Naechste(zehn, 9, vier), 10);
  // An end before the index leaves it; a line feed there is stepped over.
  const MacZeilensuche zurueck = [](std::int64_t) { return std::optional(Paar(0, 1)); };
  EXPECT_EQ(U::Naechste(u"ab\nc", 2, zurueck), 3);
  // The line count stops at 100,000.
  const std::u16string viele(200'001, u'\n');
  EXPECT_EQ(U::ZeileFuer(viele, 200'000, keine), 100'000);
  EXPECT_EQ(U::ZeilenBereich(viele, 99'999, keine), Paar(99'999, 1));
  EXPECT_EQ(U::ZeilenBereich(viele, 100'000, keine), std::nullopt);
}

TEST(MacUebersetzung, RunAttributesInTheirOrder) {
  MacLauf l;
  l.Schriftfamilie = u"Inter";
  l.Schriftgroesse = 13;
  l.Schriftgewicht = 600;
  l.Kursiv = true;
  // The value 3 asks for both decorations, which come out as two separate attributes, underline
  // before strikethrough.
  l.Auszeichnung = 3;
  l.Grundlinie = 2;
  l.Vordergrund = graphics::Color{255, 255, 0, 51};
  l.Hintergrund = graphics::Color{0, 0, 0, 0};
  const MacAttribute a = U::Textattribute(l);
  // Stops the test here if the count is wrong, because the lines below index up to `a[5]`.
  ASSERT_EQ(a.size(), 6u);
  const auto& schrift = std::get<MacWoerterbuch>(a[0].second);
  EXPECT_EQ(a[0].first, "AXFont");
  EXPECT_EQ(schrift, (MacWoerterbuch{{"AXFontName", u"Inter-BoldItalic"}, {"AXFontFamily", u"Inter"}, {"AXFontSize", 13.0}}));
  // The input colour starts with alpha and the result ends with it: 255, 255, 0, 51 becomes red 1,
  // green 0, blue 51 / 255 = 0.2, alpha 1.
  EXPECT_EQ(a[1], (std::pair<std::string, MacAttributwert>{"AXForegroundColor", MacFarbe{1, 0, 0.2, 1}}));
  // A fully transparent background is still a colour that was set, so it is passed on. Runs that
  // set no colour, as in the loop below, get no colour entry.
  EXPECT_EQ(a[2], (std::pair<std::string, MacAttributwert>{"AXBackgroundColor", MacFarbe{0, 0, 0, 0}}));
  EXPECT_EQ(a[3].first, "AXUnderline");
  EXPECT_EQ(a[4].first, "AXStrikethrough");
  EXPECT_EQ(a[5], (std::pair<std::string, MacAttributwert>{"AXSuperscript", std::int32_t{-1}}));
  struct Fall {
    std::int32_t gewicht;
    bool kursiv;
    const char16_t* name;
  };
  // Bold begins at 600, so 599 stays without it. The NaN size drops `AXFontSize` from the
  // dictionary instead of sending an unusable number, and a baseline of 1 gives superscript 1,
  // where 2 gave -1.
  for (const Fall& f : {Fall{599, true, u"Inter-Italic"}, Fall{600, false, u"Inter-Bold"}, Fall{400, false, u"Inter"}}) {
    MacLauf m;
    m.Schriftfamilie = u"Inter";
    m.Schriftgroesse = NaN;
    m.Schriftgewicht = f.gewicht;
    m.Kursiv = f.kursiv;
    m.Grundlinie = 1;
    const auto b = U::Textattribute(m);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(std::get<MacWoerterbuch>(b[0].second), (MacWoerterbuch{{"AXFontName", f.name}, {"AXFontFamily", u"Inter"}}));
    EXPECT_EQ(b[1], (std::pair<std::string, MacAttributwert>{"AXSuperscript", std::int32_t{1}}));
  }
}

}  // namespace
}  // namespace ostrel::ui
