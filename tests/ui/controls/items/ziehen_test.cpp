// Dragging rows through ui/input's real drag and drop with scripted pointer events:
// within one list, between two, onto a read-only source and onto a source that fails
// while inserting; the payload's texts, the list menu's entries, and handlers that
// drop the lists.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/ui/controls/items/listenbank.h"
#include "tests/ui/controls/items/meldungen.h"
#include "ui/controls/items/menue.h"
#include "ui/input/drag_drop.h"
#include "ui/input/overlay_ebene.h"
#include "ui/input/zieh_vorgang.h"
#include "ui/input/zwischenablage.h"
#include "ui/layout/dock_panel.h"

namespace ostrel::ui {
namespace {

using M = ModifierKeys;
using S = std::vector<std::u16string>;

// Items without a text show up as "?", so they still count in a comparison.
S Inhalt(const IIndexierteQuelle& q) {
  S s;
  for (std::int32_t i = 0; i < q.get_Count(); ++i) s.push_back(q.get_Item(i).get_Text().value_or(u"?"));
  return s;
}

// A list that can be read but not changed.
class NurLesen final : public IIndexierteQuelle {
 public:
  explicit NurLesen(std::vector<Wert> e) : e_(std::move(e)) {}
  std::int32_t get_Count() const override { return static_cast<std::int32_t>(e_.size()); }
  Wert get_Item(std::int32_t i) const override { return e_[static_cast<std::size_t>(i)]; }
  // Returns the first equal value, or -1 when there is none.
  std::int32_t IndexOf(const Wert& w) const override {
    for (std::size_t i = 0; i < e_.size(); ++i)
      if (e_[i] == w) return static_cast<std::int32_t>(i);
    return -1;
  }

 private:
  std::vector<Wert> e_;
};

// A changeable source whose n-th insert fails.
class Bruechig final : public IAenderbareQuelle {
 public:
  // scheitertBei counts from 1, so 2 lets the first insert through and fails the second.
  explicit Bruechig(std::vector<Wert> e, int scheitertBei) : e_(std::move(e)), scheitert_(scheitertBei) {}
  std::int32_t get_Count() const override { return static_cast<std::int32_t>(e_.size()); }
  Wert get_Item(std::int32_t i) const override { return e_[static_cast<std::size_t>(i)]; }
  std::int32_t IndexOf(const Wert& w) const override {
    for (std::size_t i = 0; i < e_.size(); ++i)
      if (e_[i] == w) return static_cast<std::int32_t>(i);
    return -1;
  }
  void Insert(std::int32_t i, Wert w) override {
    // The throw comes before the vector is touched, so a failed insert leaves the list as it was.
    // The counter moves on even then, so only that one call fails and later inserts work again.
    if (++einfuegungen_ == scheitert_) throw std::runtime_error("Einfügen gescheitert");
    e_.insert(e_.begin() + i, std::move(w));
  }
  void RemoveAt(std::int32_t i) override { e_.erase(e_.begin() + i); }

 private:
  std::vector<Wert> e_;
  int scheitert_;
  int einfuegungen_ = 0;
};

// Two lists side by side, A at x 0–200 and B at x 200–400, rows 20 high.
struct Zwei {
  std::shared_ptr<ListBox> a = std::make_shared<ListBox>(), b = std::make_shared<ListBox>();
  std::shared_ptr<BeobachtbareListe> qa, qb;
  std::shared_ptr<DockPanel> wurzel = std::make_shared<DockPanel>();
  std::unique_ptr<test::Fensterbank> bank;
  // With a quelleB given, list B shows that source and qb stays unused. ordnen = false leaves both
  // lists without permission to reorder.
  explicit Zwei(std::int32_t na, std::int32_t nb, std::shared_ptr<IElementFolge> quelleB = nullptr, bool ordnen = true)
      : qa(std::make_shared<BeobachtbareListe>(test::Texte(na, u"a"))),
        qb(std::make_shared<BeobachtbareListe>(test::Texte(nb, u"b"))) {
    // A is added first and docked left, so it takes x 0 to 200 and B the next 200. The pointer
    // positions in the tests depend on this order.
    for (auto* l : {a.get(), b.get()}) {
      l->SetValue(ItemsControl::ItemsPanelProperty, test::Zwanzigerzeilen());
      l->set_SelectionMode(SelectionMode::Extended);
      l->SetValue(FrameworkElement::WidthProperty, 200.0);
      l->SetValue(DockPanel::DockProperty, Dock::Left);
      wurzel->get_Children().Add(l);
    }
    a->set_ItemsSource(qa);
    b->set_ItemsSource(quelleB ? quelleB : qb);
    if (ordnen)
      for (auto* l : {a.get(), b.get()}) l->SetValue(ItemsControl::CanReorderItemsProperty, true);
    bank = std::make_unique<test::Fensterbank>(wurzel, 400, 300);
  }
  // Rows are selected through their values, not their indexes, after the old selection is cleared.
  void Waehle(ListBox& l, std::initializer_list<std::int32_t> zeilen) {
    l.get_Auswahl().Leere();
    for (std::int32_t z : zeilen) l.get_Auswahl().Fuege(l.get_Items().get_Item(z));
    bank->Layout();
  }
  // The first button set is empty on a release and the second on a move: a move reports the button
  // as held but not as changed. Each event gets a later time than the one before.
  void Zeiger(EingabeArt art, double x, double y, M m = M::None) {
    const bool los = art == EingabeArt::ZeigerLosgelassen;
    bank->Sende(EingabeEreignis::Zeiger(art, 1, ZeigerArt::Maus, los ? ZeigerTasten::Keine : ZeigerTasten::Links,
                                        art == EingabeArt::ZeigerBewegt ? ZeigerTasten::Keine : ZeigerTasten::Links, m,
                                        ++bank->zeit, x, y, 0.5f));
  }
  // Press at (x, y), move past the threshold, move to (zx, zy), release there.
  void Ziehe(double x, double y, double zx, double zy, M m = M::None) {
    Zeiger(EingabeArt::ZeigerGedrueckt, x, y);  // Control on the press would toggle the row
    // Six units down exceed the threshold of four, so the drag starts near the pressed row, before
    // the pointer reaches its target.
    Zeiger(EingabeArt::ZeigerBewegt, x, y + 6, m);
    Zeiger(EingabeArt::ZeigerBewegt, zx, zy, m);
    Zeiger(EingabeArt::ZeigerBewegt, zx, zy, m);
    Zeiger(EingabeArt::ZeigerLosgelassen, zx, zy, m);
    bank->Layout();
  }
  // The question goes by value, so with equal items every matching row is reported.
  std::vector<std::int32_t> Gewaehlt(ListBox& l) {
    std::vector<std::int32_t> z;
    for (std::int32_t i = 0; i < l.get_Items().get_Count(); ++i)
      if (l.get_Auswahl().IstGewaehlt(l.get_Items().get_Item(i))) z.push_back(i);
    return z;
  }
};

TEST(Listenziehen, ReorderWithinOneList) {
  Zwei z(5, 0);
  z.Waehle(*z.a, {1, 2});
  // y = 30 is in row 1 and y = 85 in row 4, which spans 80 to 100. Both dragged rows lie before
  // point 4, so after they are taken out the point becomes 2, between a3 and a4.
  z.Ziehe(50, 30, 50, 85);  // from row 1 to the upper half of row 4: insertion point 4
  EXPECT_EQ(Inhalt(*z.qa), (S{u"a0", u"a3", u"a1", u"a2", u"a4"}));
  // The moved rows stay selected at their new places.
  EXPECT_EQ(z.Gewaehlt(*z.a), (std::vector<std::int32_t>{2, 3}));
  EXPECT_FALSE(z.a->get_Ablagemarke().get_Offen());
  EXPECT_EQ(z.bank->eingabe.get_Ziehen(), nullptr);
}

TEST(Listenziehen, InsertionPointsBetweenLists) {
  struct Fall {
    std::int32_t nb;
    double y;
    M m;
    S b;
    S a;
  };
  // Row 3 of B spans 60 to 80 with its middle at 70: y = 65 gives insertion point 3, y = 75 gives
  // 4. y = 150 lies below the last row, which ends at 100, and gives 5. Control makes it a copy,
  // so A keeps its rows.
  const Fall faelle[] = {
      {5, 65, M::Control, {u"b0", u"b1", u"b2", u"a0", u"b3", u"b4"}, {u"a0", u"a1", u"a2"}},  // upper half of row 3
      {5, 75, M::Control, {u"b0", u"b1", u"b2", u"b3", u"a0", u"b4"}, {u"a0", u"a1", u"a2"}},  // lower half
      {5, 150, M::Control, {u"b0", u"b1", u"b2", u"b3", u"b4", u"a0"}, {u"a0", u"a1", u"a2"}},  // below the last
      {0, 40, M::Control, {u"a0"}, {u"a0", u"a1", u"a2"}},                                        // empty list
      {2, 5, M::None, {u"a0", u"b0", u"b1"}, {u"a1", u"a2"}},                                     // Move takes it from A
  };
  for (const auto& f : faelle) {
    Zwei z(3, f.nb);
    z.Waehle(*z.a, {0});
    z.Ziehe(50, 10, 250, f.y, f.m);
    EXPECT_EQ(Inhalt(*z.qb), f.b) << f.y;
    EXPECT_EQ(Inhalt(*z.qa), f.a) << f.y;
    // The dropped row becomes the only selected one in the target list, wherever it was inserted.
    EXPECT_EQ(z.Gewaehlt(*z.b), (std::vector<std::int32_t>{z.qb->IndexOf(Wert(u"a0"))}));
  }
}

TEST(Listenziehen, MarkerFollowsTheInsertionPoint) {
  Zwei z(3, 5);
  z.Waehle(*z.a, {0});
  z.Zeiger(EingabeArt::ZeigerGedrueckt, 50, 10);
  z.Zeiger(EingabeArt::ZeigerBewegt, 50, 16);
  ASSERT_NE(z.bank->eingabe.get_Ziehen(), nullptr);
  z.Zeiger(EingabeArt::ZeigerBewegt, 250, 75);
  auto& marke = z.b->get_Ablagemarke();
  ASSERT_TRUE(marke.get_Offen());
  z.bank->Layout();
  // Insertion point 4 is the edge at y = 80. The marker is 2 high and sits centred on it, so it
  // starts at 79; x = 200 is the left edge of B.
  EXPECT_EQ(marke.get_Eintrag()->get_Position(), (graphics::Point{200, 79}));  // bottom of row 3, less 1
  EXPECT_EQ(marke.get_Marke()->get_Lage().Width, 200);
  EXPECT_EQ(marke.get_Marke()->get_Lage().Height, 2);
  auto* alt = marke.get_Eintrag();
  z.Zeiger(EingabeArt::ZeigerBewegt, 250, 25);
  EXPECT_EQ(marke.get_Eintrag(), alt);  // reused, moved
  // y = 25 is in the upper half of row 1, so the point is 1, the edge is at 20 and the marker
  // starts at 19.
  EXPECT_EQ(marke.get_Eintrag()->get_Position(), (graphics::Point{200, 19}));
  z.Zeiger(EingabeArt::ZeigerBewegt, 250, 290);  // below the rows: still B
  z.Zeiger(EingabeArt::ZeigerLosgelassen, 250, 290);
  EXPECT_FALSE(marke.get_Offen());
}

TEST(Listenziehen, ThresholdIsFourUnitsOnOneAxis) {
  for (const double d : {3.0, 4.0}) {
    Zwei z(3, 0);
    z.Waehle(*z.a, {0});
    z.Zeiger(EingabeArt::ZeigerGedrueckt, 50, 10);
    // For d = 3 the pointer moves 3 on both axes, about 4.24 in a straight line, and still no drag
    // starts: each axis is measured alone. For d = 4 one axis is enough.
    z.Zeiger(EingabeArt::ZeigerBewegt, 50 + d, 10 + (d == 3 ? 3 : 0));
    EXPECT_EQ(z.bank->eingabe.get_Ziehen() != nullptr, d == 4) << d;
    z.Zeiger(EingabeArt::ZeigerLosgelassen, 50 + d, 10);
  }
  Ziehbeginn t;
  // Before Scharf sets a starting point, no distance counts. A move below the threshold keeps it
  // armed, and the first one that reaches it answers true and disarms.
  EXPECT_FALSE(t.Ueberschritten(100, 100));
  t.Scharf(0, 0);
  EXPECT_FALSE(t.Ueberschritten(3, -3));
  EXPECT_TRUE(t.Ueberschritten(0, -4));
  EXPECT_FALSE(t.Ueberschritten(50, 50));  // disarmed
}

TEST(Listenziehen, NoDragWithoutPermissionButDropsStillTaken) {
  // Without the reorder permission a list starts no drag, even for a move of 20 units, but it
  // still accepts drops.
  Zwei z(3, 2, nullptr, false);
  EXPECT_TRUE(z.b->GetValue(UIElement::AllowDropProperty));
  z.Waehle(*z.a, {0});
  z.Zeiger(EingabeArt::ZeigerGedrueckt, 50, 10);
  z.Zeiger(EingabeArt::ZeigerBewegt, 50, 30);
  EXPECT_EQ(z.bank->eingabe.get_Ziehen(), nullptr);
  z.Zeiger(EingabeArt::ZeigerLosgelassen, 50, 30);
  z.a->SetValue(ListBox::CanDragItemsProperty, true);  // out of A only: Copy
  z.Zeiger(EingabeArt::ZeigerGedrueckt, 50, 10);
  z.Zeiger(EingabeArt::ZeigerBewegt, 50, 16);
  // The drag is held here so that its final effect can still be read after the release has ended
  // it.
  auto zug = z.bank->eingabe.get_Ziehen();
  ASSERT_NE(zug, nullptr);
  EXPECT_EQ(zug->get_Erlaubt(), DragDropEffects::Copy);
  z.Zeiger(EingabeArt::ZeigerBewegt, 250, 5);
  EXPECT_EQ(zug->get_Effekt(), DragDropEffects::Copy);
  z.Zeiger(EingabeArt::ZeigerLosgelassen, 250, 5);
  EXPECT_EQ(zug->get_Endeffekt(), DragDropEffects::Copy);
  // y = 5 is the upper half of row 0, so the copy lands in front. A keeps its row because only
  // Copy was allowed.
  EXPECT_EQ(Inhalt(*z.qb), (S{u"a0", u"b0", u"b1"}));
  EXPECT_EQ(Inhalt(*z.qa), (S{u"a0", u"a1", u"a2"}));
}

TEST(Listenziehen, ReadOnlySourceRefuses) {
  auto nur = std::make_shared<NurLesen>(test::Texte(2, u"r"));
  Zwei z(3, 0, nur);
  // The source offers no Insert or RemoveAt, so there is no access for changing it. The drop is
  // then refused while still hovering: no marker and the effect None.
  EXPECT_EQ(Listenziehen::Veraenderbar(z.b.get()), nullptr);
  z.Waehle(*z.a, {0});
  z.Zeiger(EingabeArt::ZeigerGedrueckt, 50, 10);
  z.Zeiger(EingabeArt::ZeigerBewegt, 50, 16);
  z.Zeiger(EingabeArt::ZeigerBewegt, 250, 15);
  EXPECT_FALSE(z.b->get_Ablagemarke().get_Offen());
  EXPECT_EQ(z.bank->eingabe.get_Ziehen()->get_Effekt(), DragDropEffects::None);
  z.Zeiger(EingabeArt::ZeigerLosgelassen, 250, 15);
  EXPECT_EQ(Inhalt(*nur), (S{u"r0", u"r1"}));
  EXPECT_EQ(Inhalt(*z.qa), (S{u"a0", u"a1", u"a2"}));
}

TEST(Listenziehen, AFailingInsertPutsEveryListBack) {
  test::Meldungen meldungen;
  // The first insert into B works and the second fails, so the drop breaks off half done.
  auto bruechig = std::make_shared<Bruechig>(test::Texte(3, u"b"), 2);
  Zwei z(4, 0, bruechig);
  z.Waehle(*z.a, {1, 3});
  z.Ziehe(50, 30, 250, 25);  // Move: both leave A, the second insert fails
  // The handler takes the error, so it does not leave the drag. a1 has to come out of B again, and
  // a1 and a3 go back to their old places in A.
  EXPECT_EQ(meldungen.texte, (std::vector<std::string>{"Einfügen gescheitert"}));
  EXPECT_EQ(Inhalt(*z.qa), (S{u"a0", u"a1", u"a2", u"a3"}));
  EXPECT_EQ(Inhalt(*bruechig), (S{u"b0", u"b1", u"b2"}));
  // Unhandled, the error leaves Lege after the lists were put back.
  meldungen.behandeln = false;
  // This source fails on its very first insert, when a0 has already been taken out of A.
  auto zweite = std::make_shared<Bruechig>(test::Texte(1, u"c"), 1);
  // The callback tells for each dragged value which list it comes from; a move takes the value out
  // there.
  auto eintraege = std::make_shared<ListenEintraege>(z.a.get(), std::vector<Wert>{Wert(u"a0")},
                                                     [&](const Wert&) { return Listenziehen::Veraenderbar(z.a.get()); });
  z.b->set_ItemsSource(zweite);
  auto ziel = Listenziehen::Veraenderbar(z.b.get());
  EXPECT_THROW(Listenziehen::Lege(*ziel, 0, *eintraege, true), std::runtime_error);
  EXPECT_EQ(Inhalt(*z.qa), (S{u"a0", u"a1", u"a2", u"a3"}));
}

TEST(Listenziehen, PlacingByIdentityAndIndexes) {
  auto l = std::make_shared<ListBox>();
  for (const Wert& w : test::Texte(5)) l->get_Items().Add(w);
  // This list has no ItemsSource, so the access works on its own Items.
  auto zugang = Listenziehen::Veraenderbar(l.get());
  ASSERT_NE(zugang, nullptr);
  // Two accesses to the same list share one identity, which is what makes them comparable.
  EXPECT_EQ(zugang->get_Identitaet(), Listenziehen::Veraenderbar(l.get())->get_Identitaet());
  auto e = std::make_shared<ListenEintraege>(l.get(), std::vector<Wert>{l->get_Items().get_Item(1), l->get_Items().get_Item(2)},
                                             [&](const Wert&) { return zugang; });
  // Rows 1 and 2 lie before point 4, so after their removal it becomes 2: 0, 3, then 1, 2, then 4.
  EXPECT_TRUE(Listenziehen::Lege(*zugang, 4, *e, true));
  EXPECT_EQ(Inhalt(l->get_Items()), (S{u"Zeile 0", u"Zeile 3", u"Zeile 1", u"Zeile 2", u"Zeile 4"}));
  // 99 is clamped to the end, and without moving nothing is taken out: five items become seven.
  EXPECT_TRUE(Listenziehen::Lege(*zugang, 99, *e, false));  // a copy at a clamped index
  EXPECT_EQ(l->get_Items().get_Count(), 7);
  // Two equal objects: Stelle finds the one that is this very object.
  auto x = std::make_shared<ListBoxItem>();
  auto y = std::make_shared<ListBoxItem>();
  l->get_Items().Add(Wert(x));
  l->get_Items().Add(Wert(y));
  // Seven items came before, so x is at 7 and y at 8.
  EXPECT_EQ(Listenziehen::Stelle(*zugang, Wert(y)), 8);
  EXPECT_EQ(Listenziehen::Stelle(*zugang, Wert(u"Zeile 3")), 1);
  // A value whose callback returns no list gets no entry for its origin.
  ListenEintraege ohne(l.get(), {Wert(u"k")}, [](const Wert&) { return ListenzugangPtr(); });
  EXPECT_TRUE(ohne.get_Herkunft().empty());
}

TEST(Listenziehen, TextsOfDragAndCopy) {
  auto l = std::make_shared<ListBox>();
  l->set_SelectionMode(SelectionMode::Extended);
  for (const Wert& w : {Wert(u"a"), Wert(u"b")}) l->get_Items().Add(w);
  l->get_Auswahl().AlleAuswaehlen();
  auto e = std::make_shared<ListenEintraege>(l.get(), std::vector<Wert>{Wert(u"a"), Wert(u"b")}, nullptr);
  auto d = Listenziehen::Daten(e);
  // Dragged text joins the rows with CR LF, while the menu's copy below uses LF alone.
  EXPECT_EQ(d->GetText(), std::u16string(u"a\r\nb"));
  const std::u16string eigener = u"eigen";
  EXPECT_EQ(Listenziehen::Daten(e, &eigener)->GetText(), eigener);
  EXPECT_EQ(Listenmenue::Kopiertext(*l), u"a\nb");
  DragEventArgs a(UIElement::DropEvent);
  a.Daten = d;
  // Within the program the dragged entries travel as the object itself, so the drop gets the very
  // same pointer back. A data object without them yields null.
  EXPECT_EQ(Listenziehen::Eintraege(a), e);
  a.Daten = std::make_shared<DataObject>();
  EXPECT_EQ(Listenziehen::Eintraege(a), nullptr);
  // Entries may have no list, and an empty value still takes up a line of its own in the text.
  auto leer = std::make_shared<ListenEintraege>(nullptr, std::vector<Wert>{Wert(), Wert(u"x")}, nullptr);
  EXPECT_EQ(Listenziehen::Daten(leer)->GetText(), std::u16string(u"\r\nx"));
}

struct Ablage final : IZwischenablage {
  std::u16string text;
  std::function<void()> dabei;
  bool SchreibeText(std::u16string t) override {
    text = std::move(t);
    // The hook runs inside the write, after the text is stored, so a test can destroy the list
    // while its copy action is still on the stack.
    if (dabei) dabei();
    return true;
  }
  std::optional<std::u16string> LeseText() override { return text; }
};

TEST(Listenmenue, EntriesPerModeAndCopy) {
  struct Fall {
    SelectionMode modus;
    std::size_t eintraege;
  };
  for (const Fall f : {Fall{SelectionMode::Single, 1}, Fall{SelectionMode::Multiple, 3}, Fall{SelectionMode::Extended, 3}}) {
    test::Listenbank b(3, f.modus);
    // The entries are built from a weak reference, so holding them does not keep the list alive.
    std::weak_ptr<ListBox> w = b.liste;
    auto e = Listenmenue::Eintraege(w);
    ASSERT_EQ(e.size(), f.eintraege);
    EXPECT_EQ(e[0].Text, u"Kopieren");
    EXPECT_FALSE(e[0].Aktiv);  // nothing selected
    if (f.eintraege == 3) {
      EXPECT_TRUE(e[1].Trenner);
      EXPECT_EQ(e[2].Text, u"Alles auswählen");
      e[2].Aktion();
      EXPECT_EQ(b.Gewaehlt().size(), 3u);
    }
    // In Extended mode everything is selected by now, and the Control click takes row 1 out again;
    // rows 0 and 2 remain, so copying stays active. In Single mode the plain click makes the first
    // selection.
    b.Klicke(1, f.modus == SelectionMode::Single ? M::None : M::Control);
    EXPECT_TRUE(Listenmenue::Eintraege(w)[0].Aktiv);
  }
  test::Listenbank b(3);
  auto ablage = std::make_shared<Ablage>();
  b.bank->eingabe.set_Zwischenablage(ablage);
  b.Klicke(0);
  b.Klicke(2, M::Control);
  auto e = Listenmenue::Eintraege(b.liste);
  e[0].Aktion();
  EXPECT_EQ(ablage->text, u"Zeile 0\nZeile 2");
  // A menu click whose clipboard write removes the list.
  ablage->dabei = [&] {
    b.bank->wurzel->LoeseInhalt();
    b.liste.reset();
  };
  // The action loses its list in the middle of the clipboard write and must finish without it.
  // These entries were made while the list was alive.
  e[0].Aktion();
  EXPECT_EQ(b.liste, nullptr);
  e[0].Aktion();  // the list is gone: nothing
  EXPECT_TRUE(Listenmenue::Eintraege(std::weak_ptr<ListBox>()).empty());
}

// The context-menu service finds a list box's menu for the list and for its rows; a
// menu set on the list wins, a disabled list has none.
TEST(Listenmenue, TheServiceOffersItForTheListAndItsRows) {
  test::Listenbank b(3);
  auto fund = ContextMenuService::Finde(b.liste.get());
  ASSERT_TRUE(fund);
  EXPECT_EQ(fund->Element, b.liste.get());
  EXPECT_EQ(fund->Menue, Listenmenue::Von(b.liste.get()));
  // A row has no menu of its own, so the search goes on up to the list and finds the same object.
  auto zeile = ContextMenuService::Finde(b.Zeile(1));
  ASSERT_TRUE(zeile);
  EXPECT_EQ(zeile->Menue, fund->Menue);
  auto eigenes = std::make_shared<ContextMenu>();
  b.liste->SetValue(ContextMenuService::ContextMenuProperty, eigenes);
  EXPECT_EQ(ContextMenuService::Finde(b.liste.get())->Menue, eigenes);
  // Clearing the value removes the menu set on the list, so the disabled state alone explains the
  // missing menu below.
  b.liste->ClearValue(ContextMenuService::ContextMenuProperty);
  b.liste->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_FALSE(ContextMenuService::Finde(b.liste.get()));
}

// What the menu shows: header, enabled state, separators, in order.
std::vector<std::string> Zeilen(ContextMenu& m) {
  std::vector<std::string> z;
  for (std::int32_t i = 0; i < m.get_Items().get_Count(); ++i) {
    const Wert w = m.get_Items().get_Item(i);
    // Separators become "-", and entries that are neither a separator nor a menu item are left
    // out.
    if (w.Als<Separator>()) {
      z.push_back("-");
    } else if (const auto* p = w.Als<MenuItem>()) {
      z.push_back(Utf16ZuUtf8(p->get_Header().get_Text().value_or(u"")) +
                  (p->GetValue(UIElement::IsEnabledProperty) ? "" : " (aus)"));
    }
  }
  return z;
}

TEST(Listenmenue, OneContextMenuPerListRebuiltAtEveryOpening) {
  using V = std::vector<std::string>;
  test::Listenbank b(3);
  auto ablage = std::make_shared<Ablage>();
  b.bank->eingabe.set_Zwischenablage(ablage);
  auto menue = Listenmenue::Von(b.liste.get());
  ASSERT_NE(menue, nullptr);
  // Asking twice gives the same menu object; elements that are not a list box, and null, give
  // none.
  EXPECT_EQ(Listenmenue::Von(b.liste.get()), menue);
  EXPECT_EQ(Listenmenue::Von(b.bank->wurzel.get()), nullptr);
  EXPECT_EQ(Listenmenue::Von(nullptr), nullptr);
  // The entries are there before the first opening. Copying is off because nothing is selected
  // yet.
  EXPECT_EQ(Zeilen(*menue), (V{"Kopieren (aus)", "-", "Alles auswählen"}));
  test::Listenbank einzeln(2, SelectionMode::Single);
  auto anderes = Listenmenue::Von(einzeln.liste.get());
  EXPECT_NE(anderes, menue);
  EXPECT_EQ(Zeilen(*anderes), (V{"Kopieren (aus)"}));

  b.Klicke(1);
  // Opening rebuilds the entries, so the click on row 1 just before shows up as an enabled
  // "Kopieren".
  ContextMenuService::Oeffne(*menue, b.liste, PlacementMode::Bottom, 0, 0);
  b.bank->Layout();
  ASSERT_TRUE(menue->get_IsOpen());
  EXPECT_EQ(Zeilen(*menue), (V{"Kopieren", "-", "Alles auswählen"}));
  auto* kopieren = const_cast<MenuItem*>(menue->get_Items().get_Item(0).Als<MenuItem>());
  EXPECT_EQ(kopieren->GetValue(MenuItem::InputGestureTextProperty), u"");
  // The click runs the action and closes the menu, so each further click below needs a new
  // opening.
  MenuItem::OnClick(*kopieren);
  EXPECT_EQ(ablage->text, u"Zeile 1");
  EXPECT_FALSE(menue->get_IsOpen());
  ContextMenuService::Oeffne(*menue, b.liste, PlacementMode::Bottom, 0, 0);
  b.bank->Layout();
  // The item is fetched again after the opening because the rebuild may have replaced the earlier
  // objects.
  MenuItem::OnClick(*const_cast<MenuItem*>(menue->get_Items().get_Item(2).Als<MenuItem>()));
  EXPECT_EQ(b.Gewaehlt(), (std::vector<std::int32_t>{0, 1, 2}));

  // A click whose copy drops the list.
  ContextMenuService::Oeffne(*menue, b.liste, PlacementMode::Bottom, 0, 0);
  b.bank->Layout();
  // The menu is still held by this test, so it outlives the list that its own click removes.
  ablage->dabei = [&] {
    b.bank->wurzel->LoeseInhalt();
    b.liste.reset();
  };
  MenuItem::OnClick(*const_cast<MenuItem*>(menue->get_Items().get_Item(0).Als<MenuItem>()));
  EXPECT_EQ(b.liste, nullptr);
  // The menu holds its list weakly: opened after the list went, it stays empty.
  std::shared_ptr<ContextMenu> verwaist;
  {
    // The list dies with this bench at the end of the block, while the menu lives on outside it.
    test::Listenbank c(2);
    verwaist = Listenmenue::Von(c.liste.get());
  }
  // The orphaned menu needs a living element in a window to open on, since its own list is gone.
  auto ziel = test::NeuesFeld("ziel", 50, 50);
  test::Fensterbank fenster(ziel, 200, 200);
  ContextMenuService::Oeffne(*verwaist, ziel, PlacementMode::Bottom, 0, 0);
  fenster.Layout();
  EXPECT_TRUE(verwaist->get_IsOpen());
  EXPECT_TRUE(Zeilen(*verwaist).empty());
  // Closed here, while the window it was opened in still exists.
  verwaist->set_IsOpen(false);
}

TEST(Listenziehen, ADropThatDropsItsSourceList) {
  Zwei z(3, 1);
  z.Waehle(*z.a, {0});
  // The handler removes A from the window and drops the last reference to it during the drop. The
  // move must still finish: a0 goes into B and leaves A's source, which this test keeps alive.
  z.b->AddHandler(UIElement::DropEvent, [&](UIElement&, DragEventArgs&) {
    z.wurzel->get_Children().Remove(z.a.get());
    z.a.reset();
  }, true);
  z.Ziehe(50, 10, 250, 5);
  EXPECT_EQ(z.a, nullptr);
  EXPECT_EQ(Inhalt(*z.qb), (S{u"a0", u"b0"}));
  EXPECT_EQ(Inhalt(*z.qa), (S{u"a1", u"a2"}));
}

// Equal texts are taken out in turn, each at its first place left: the k-th dragged copy
// moves the k-th occurrence. The whole drop is one selection change after the clearing.
TEST(Listenziehen, EqualTextsMoveTheirOccurrencesInTurn) {
  struct Fall {
    S liste, gezogen;
    std::int32_t stelle;
    S danach;
  };
  // In the first case the a at index 1 is taken out, so point 5 becomes 4, the end of the four
  // left. In the last case only a lies before point 2, which becomes 1: b, then d, e, a, then c.
  const Fall faelle[] = {
      {{u"x", u"a", u"y", u"a", u"z"}, {u"a"}, 5, {u"x", u"y", u"a", u"z", u"a"}},
      {{u"x", u"a", u"y", u"a", u"z"}, {u"a", u"a"}, 0, {u"a", u"a", u"x", u"y", u"z"}},
      {{u"a", u"b", u"a", u"b"}, {u"b", u"a", u"b"}, 0, {u"b", u"a", u"b", u"a"}},
      {{u"p", u"q"}, {u"q", u"r"}, 0, {u"q", u"r", u"p"}},  // r is in no list: inserted only
      {{u"a", u"b", u"c", u"d", u"e"}, {u"b", u"c", u"d"}, 3, {u"a", u"b", u"c", u"d", u"e"}},  // into itself
      {{u"a", u"b", u"c", u"d", u"e"}, {u"b", u"c", u"d"}, 5, {u"a", u"e", u"b", u"c", u"d"}},
      {{u"a", u"b", u"c", u"d", u"e"}, {u"d", u"e", u"a"}, 2, {u"b", u"d", u"e", u"a", u"c"}},
  };
  for (const auto& f : faelle) {
    std::vector<Wert> werte, gezogen;
    for (const auto& t : f.liste) werte.emplace_back(t);
    for (const auto& t : f.gezogen) gezogen.emplace_back(t);
    auto quelle = std::make_shared<BeobachtbareListe>(werte);
    auto liste = std::make_shared<ListBox>();
    liste->set_SelectionMode(SelectionMode::Extended);
    liste->set_ItemsSource(quelle);
    test::Fensterbank bank(liste, 200, 200);
    // Something must be selected beforehand so that clearing the selection counts as a change. The
    // handler is attached afterwards and does not count this step.
    liste->get_Auswahl().Fuege(gezogen.front());
    std::int32_t wechsel = 0;
    liste->AddHandler(Selector::SelectionChangedEvent, [&](UIElement&, SelectionChangedEventArgs&) { ++wechsel; });
    const auto zugang = Listenziehen::Veraenderbar(liste.get());
    // The callback names this list for every value, even for r, which is not in it; the missing
    // value is then simply inserted.
    const ListenEintraege e(liste.get(), gezogen, [&](const Wert&) { return zugang; });
    ASSERT_TRUE(liste->LegeAb(e, f.stelle, true));
    EXPECT_EQ(Inhalt(*quelle), f.danach) << f.danach.size();
    // One change for the clearing and one for all dropped rows together, however many there are.
    EXPECT_EQ(wechsel, 2);
    for (const Wert& w : gezogen) EXPECT_TRUE(liste->get_Auswahl().IstGewaehlt(w));
  }
}

}  // namespace
}  // namespace ostrel::ui
