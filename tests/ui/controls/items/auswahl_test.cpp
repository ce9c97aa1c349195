// The selection model: gestures by mode, programmatic changes, the transaction's
// net events, exact undo, the mode switch and the owner thread.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/fehler.h"
#include "ui/controls/items/auswahlmodell.h"
#include "ui/core/anwendung.h"

namespace ostrel::ui {
namespace {

// Short names for the modifier bits. They are combined with |, and 0 stands for a gesture without
// modifiers.
constexpr std::uint32_t Strg = Auswahlmodell::Steuerung;
constexpr std::uint32_t Umsch = Auswahlmodell::Umschalt;

// A model over a list whose values equal their indexes, so expected selections read as indexes.
// The member order matters: the model's functions read the fields above it, so it is built after
// them and destroyed before them, and the subscription goes first of all.
struct Liste10 {
  std::vector<Wert> elemente;
  std::int32_t wirfAb = -1;  // the item function throws from this index on
  // Runs inside the item function, that is, while the model is reading an item. A test uses it to
  // make changes in the middle of a gesture.
  std::function<void(std::int32_t)> beimLesen;
  // One entry per event: the values added, then the values removed.
  std::vector<std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>>> ereignisse;
  Auswahlmodell m;
  Abo abo;

  explicit Liste10(std::int32_t n = 10)
      : m([this] { return static_cast<std::int32_t>(elemente.size()); },
          [this](std::int32_t i) {
            if (wirfAb >= 0 && i >= wirfAb) throw std::runtime_error("kaputt");
            if (beimLesen) beimLesen(i);
            return elemente.at(static_cast<std::size_t>(i));
          }) {
    for (std::int32_t i = 0; i < n; ++i) elemente.emplace_back(std::int64_t{i});
    abo = m.add_Geaendert([this](const ostrel::Liste<Wert>& h, const ostrel::Liste<Wert>& w) {
      ereignisse.push_back({Zahlen(*h), Zahlen(*w)});
    });
  }
  static std::vector<std::int64_t> Zahlen(const std::vector<Wert>& l) {
    std::vector<std::int64_t> z;
    // Als is dereferenced unchecked, so the list may hold int64 values only.
    for (const Wert& w : l) z.push_back(*w.Als<std::int64_t>());
    return z;
  }
  std::vector<std::int64_t> Gewaehlt() { return Zahlen(m.Gewaehlte()); }
  Wert E(std::int32_t i) const { return elemente[static_cast<std::size_t>(i)]; }
};

using Z = std::vector<std::int64_t>;

// Both functions are required, and the exception names the missing one.
TEST(Auswahlmodell, KonstruktionPrueftArgumente) {
  try {
    Auswahlmodell m(nullptr, [](std::int32_t) { return Wert(); });
    FAIL();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "anzahl");
  }
  try {
    Auswahlmodell m([] { return 0; }, nullptr);
    FAIL();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "element");
  }
  Liste10 l;
  EXPECT_THROW(l.m.Bereinige(nullptr, nullptr), NullArgumentFehler);
}

// A new model is in Single mode. Ctrl on the selected item clears the selection, but Ctrl on
// another item replaces it instead of adding to it, so 6 displaces 5.
TEST(Auswahlmodell, EinzelnStrgKlickAufGewaehltesLeert) {
  Liste10 l;
  l.m.Klicke(3, 0);
  l.m.Klicke(3, Strg);
  EXPECT_EQ(l.Gewaehlt(), Z{});
  ASSERT_EQ(l.ereignisse.size(), 2u);
  EXPECT_EQ(l.ereignisse[1].second, Z{3});
  l.m.Klicke(5, Strg);  // another item: selected alone
  l.m.Klicke(6, Strg);
  EXPECT_EQ(l.Gewaehlt(), Z{6});
}

// Selections are listed in the order they were taken, not by index. Shift selects from the anchor,
// here 2, which a Shift click leaves where it is.
TEST(Auswahlmodell, ErweitertBereiche) {
  Liste10 l;
  l.m.set_Modus(SelectionMode::Extended);
  l.m.Klicke(2, 0);
  l.m.Klicke(5, Umsch);
  EXPECT_EQ(l.Gewaehlt(), (Z{2, 3, 4, 5}));
  EXPECT_EQ(l.m.get_Anker(), 2);
  // The range is now 0 to 2. Item 2 was selected already and keeps its place in front, 0 and 1 are
  // added behind it, and 3 to 5 are dropped.
  l.m.Klicke(0, Umsch);
  EXPECT_EQ(l.Gewaehlt(), (Z{2, 0, 1}));
  // With Ctrl as well, the range 2 to 7 is added to what is there, so 0 and 1 stay and 3 to 7
  // follow.
  l.m.Klicke(7, Strg | Umsch);
  EXPECT_EQ(l.Gewaehlt(), (Z{2, 0, 1, 3, 4, 5, 6, 7}));
  EXPECT_EQ(l.m.get_Aktuell(), 7);
  EXPECT_EQ(l.m.get_ZuletztGewaehlt(), -1);
}

TEST(Auswahlmodell, StrgRunterDannStrgLeertaste) {
  Liste10 l;
  l.m.set_Modus(SelectionMode::Extended);
  l.m.Klicke(2, 0);
  // Ctrl moves only the current item. Selection follows with Ctrl and space, which toggles that
  // item and moves the anchor to it.
  l.m.Navigiere(3, Strg);
  EXPECT_EQ(l.m.get_Aktuell(), 3);
  EXPECT_EQ(l.Gewaehlt(), Z{2});
  l.m.Leertaste(Strg);
  EXPECT_EQ(l.Gewaehlt(), (Z{2, 3}));
  EXPECT_EQ(l.m.get_Anker(), 3);
}

TEST(Auswahlmodell, MehrfachRunterWaehltNichtLeertasteSchaltet) {
  Liste10 l;
  l.m.set_Modus(SelectionMode::Multiple);
  // In Multiple mode moving never selects. Without Shift the anchor goes along, with Shift it
  // stays at 4.
  l.m.Navigiere(4, 0);
  EXPECT_EQ(l.Gewaehlt(), Z{});
  EXPECT_EQ(l.m.get_Anker(), 4);
  l.m.Navigiere(5, Umsch);
  EXPECT_EQ(l.m.get_Anker(), 4);
  // Space toggles the current item on and off again. These are two transactions, hence two events
  // although the selection ends empty.
  l.m.Leertaste(0);
  l.m.Leertaste(0);
  EXPECT_EQ(l.Gewaehlt(), Z{});
  EXPECT_EQ(l.ereignisse.size(), 2u);
  l.m.Klicke(1, Umsch);  // Multiple ignores the modifiers
  l.m.Klicke(2, 0);
  EXPECT_EQ(l.Gewaehlt(), (Z{1, 2}));
}

TEST(Auswahlmodell, ReihenfolgeInnerhalbUndUeberTransaktionen) {
  Liste10 l;
  l.m.set_Modus(SelectionMode::Multiple);
  l.m.Fuege(l.E(1));
  l.m.Fuege(l.E(2));
  l.m.Fuege(l.E(3));
  // Let go and taken again inside one transaction (changes made while the click
  // reads its item join the click's): 2 keeps its place, the net event names only 5.
  l.beimLesen = [&](std::int32_t) {
    l.beimLesen = nullptr;
    l.m.Entferne(l.E(2));
    l.m.Fuege(l.E(2));
  };
  l.m.Klicke(5, 0);
  EXPECT_EQ(l.Gewaehlt(), (Z{1, 2, 3, 5}));
  // Three events from the three calls of Fuege and one from the click; the changes nested in the
  // click have none of their own.
  ASSERT_EQ(l.ereignisse.size(), 4u);
  EXPECT_EQ(l.ereignisse.back().first, Z{5});
  EXPECT_EQ(l.ereignisse.back().second, Z{});
  // Let go, then taken in a later transaction: it moves to the end.
  l.m.Entferne(l.E(2));
  l.m.Fuege(l.E(2));
  EXPECT_EQ(l.Gewaehlt(), (Z{1, 3, 5, 2}));
  // A transaction with no net change raises nothing.
  const auto n = l.ereignisse.size();
  l.beimLesen = [&](std::int32_t) {
    l.beimLesen = nullptr;
    l.m.Fuege(l.E(7));
    l.m.Entferne(l.E(7));
  };
  l.m.Klicke(1, 0);  // toggles 1 off...
  l.m.Klicke(1, 0);  // ...and on: two events, the nested pair none
  EXPECT_EQ(l.ereignisse.size(), n + 2);
}

TEST(Auswahlmodell, NachEinzelnBleibtDasErste) {
  Liste10 l;
  l.m.set_Modus(SelectionMode::Extended);
  // Taken in the order 4, 1, 7, so the switch to Single has to keep 4, the first taken and not the
  // lowest. The other two leave in one event.
  for (int i : {4, 1, 7}) l.m.Klicke(i, Strg);
  l.m.set_Modus(SelectionMode::Single);
  EXPECT_EQ(l.Gewaehlt(), Z{4});
  EXPECT_EQ(l.m.get_ZuletztGewaehlt(), -1);
  EXPECT_EQ(l.ereignisse.back().second, (Z{1, 7}));
  EXPECT_THROW(l.m.set_Modus(static_cast<SelectionMode>(3)), BereichsFehler);
}

// Shifts the stored indexes when the list changes. With start 3 and delta -2 the items 3 and 4 go:
// an index of 5 becomes 3, one inside the gap falls to start - 1 = 2, and one before it stays.
// Removing item 0 therefore gives -1. With delta 3 at start 2, index 2 becomes 5 and index 1
// stays.
TEST(Auswahlmodell, Verschiebe) {
  struct Fall {
    std::int32_t start, delta, vorher, nachher;
  };
  for (const Fall& f : {Fall{3, -2, 2, 2}, Fall{3, -2, 3, 2}, Fall{3, -2, 4, 2}, Fall{3, -2, 5, 3},
                        Fall{0, -1, 0, -1}, Fall{0, -1, -1, -1}, Fall{2, 3, 1, 1}, Fall{2, 3, 2, 5}}) {
    Liste10 l;
    l.m.SetzeAktuell(f.vorher);
    l.m.set_Anker(f.vorher);
    l.m.set_ZuletztGewaehlt(f.vorher);
    l.m.Verschiebe(f.start, f.delta);
    EXPECT_EQ(l.m.get_Aktuell(), f.nachher) << f.start << " " << f.delta << " " << f.vorher;
    EXPECT_EQ(l.m.get_Anker(), f.nachher);
    EXPECT_EQ(l.m.get_ZuletztGewaehlt(), f.nachher);
  }
}

// Selecting all fails partway, at index 5. Selection with its order, current item, anchor and last
// selected item must be as before, without an event. Handling the report decides only whether the
// exception reaches the caller, not whether the state is restored.
TEST(Auswahlmodell, WerfendeElementfunktionNimmtAllesZurueck) {
  for (bool behandelt : {true, false}) {
    Liste10 l;
    l.m.set_Modus(SelectionMode::Extended);
    l.m.Klicke(8, 0);
    l.m.Klicke(2, Strg);
    const auto vorher = l.ereignisse.size();
    l.wirfAb = 5;
    std::int32_t meldungen = 0;
    // Bound to one pass of the loop, so the handler of the first pass doesn't count or mark
    // anything in the second.
    Abo a = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& e) {
      ++meldungen;
      e.Handled = behandelt;
    });
    if (behandelt)
      EXPECT_NO_THROW(l.m.AlleAuswaehlen());
    else
      EXPECT_THROW(l.m.AlleAuswaehlen(), std::runtime_error);
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(l.Gewaehlt(), (Z{8, 2}));
    EXPECT_EQ(l.m.get_Aktuell(), 2);
    EXPECT_EQ(l.m.get_Anker(), 2);
    EXPECT_EQ(l.m.get_ZuletztGewaehlt(), 2);
    EXPECT_EQ(l.ereignisse.size(), vorher);
    EXPECT_TRUE(l.m.IstGewaehlt(l.E(8)));
    // Item 0 could still be read, so it shows that no partial selection is left behind.
    EXPECT_FALSE(l.m.IstGewaehlt(l.E(0)));
  }
}

TEST(Auswahlmodell, FremderThreadWirdAbgewiesen) {
  Liste10 l;
  l.m.Klicke(1, 0);
  std::vector<std::string> meldungen;
  // The attempts run on a second thread, the comparisons after join on the first, so the vector
  // needs no lock. A call that is let through adds an empty string and fails the comparison.
  // Reading the selection is refused just like changing it.
  std::thread t([&] {
    auto versuch = [&](auto f) {
      try {
        f();
        meldungen.push_back("");
      } catch (const UngueltigeOperation& e) {
        meldungen.push_back(e.Meldung());
      }
    };
    versuch([&] { l.m.Klicke(2, 0); });
    versuch([&] { l.m.Leere(); });
    versuch([&] { l.m.Gewaehlte(); });
    versuch([&] { l.m.set_Modus(SelectionMode::Multiple); });
    versuch([&] { l.m.Waehle(l.E(3), 3); });
  });
  t.join();
  for (const auto& m : meldungen) EXPECT_EQ(m, "Das Auswahlmodell gehört dem Thread, der es angelegt hat.");
  EXPECT_EQ(meldungen.size(), 5u);
  EXPECT_EQ(l.Gewaehlt(), Z{1});
  EXPECT_EQ(l.m.get_Modus(), SelectionMode::Single);
}

// Clicks outside the list and space without a current item are ignored. Navigation instead limits
// its target: 99 lands on 9 and selects it, but in an empty list there is nowhere to go and the
// current index stays -1.
TEST(Auswahlmodell, UngueltigeIndexeTunNichts) {
  Liste10 leer(0);
  leer.m.Navigiere(0, 0);
  EXPECT_EQ(leer.m.get_Aktuell(), -1);
  Liste10 l;
  l.m.Klicke(-1, 0);
  l.m.Klicke(10, 0);
  l.m.Leertaste(0);
  EXPECT_TRUE(l.ereignisse.empty());
  l.m.Navigiere(99, 0);
  EXPECT_EQ(l.Gewaehlt(), Z{9});
}

TEST(Auswahlmodell, BereinigeUndErsatz) {
  Liste10 l;
  l.m.set_Modus(SelectionMode::Multiple);
  for (int i : {1, 4, 6}) l.m.Klicke(i, 0);
  // The predicate says what may stay, so only 4 goes. With null as the second function nothing is
  // selected in its place.
  l.m.Bereinige([](const Wert& w) { return *w.Als<std::int64_t>() != 4; }, nullptr);
  EXPECT_EQ(l.Gewaehlt(), (Z{1, 6}));
  // This form is given the entries to check. The predicate keeps neither, and the index 3 from the
  // last function becomes the new selection and the last selected item.
  l.m.Bereinige(MacheListe<Wert>({l.E(1), l.E(6)}), [](const Wert&) { return false; }, [] { return 3; });
  EXPECT_EQ(l.Gewaehlt(), Z{3});
  EXPECT_EQ(l.m.get_ZuletztGewaehlt(), 3);
}

}  // namespace
}  // namespace ostrel::ui
