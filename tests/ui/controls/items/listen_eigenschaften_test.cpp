// Properties over random inputs: keys and clicks on a list box give the selection that
// a bare selection model gives for the same gestures, with exactly one tab stop; random
// moves of selected rows give the reference permutation with the dragged rows selected;
// random tab additions, removals and disablings leave one header tab stop and the
// selected content following the selected item; random typing and keys in a
// suggestion box give the list and the choice that a plain filter gives.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>

#include "tests/ui/controls/items/listenbank.h"
#include "tests/ui/controls/items/suchbank.h"
#include "ui/controls/items/tab_control.h"

namespace ostrel::ui {
namespace {

// Asks the model about the elements in index order, so the result is ascending, just as
// Listenbank::Gewaehlt reports it, and the two vectors can be compared directly.
std::vector<std::int32_t> Gewaehlt(Auswahlmodell& m, std::int32_t n, const std::function<Wert(std::int32_t)>& e) {
  std::vector<std::int32_t> z;
  for (std::int32_t i = 0; i < n; ++i)
    if (m.IstGewaehlt(e(i))) z.push_back(i);
  return z;
}

// Drives the list through window events and the model through direct calls, and compares both
// after each step, so a failure belongs to the step just made. The only things taken over from the
// list are its focused row and its scroll offset; selection and current row are worked out by the
// model alone.
RC_GTEST_PROP(ListenEigenschaften, GesturesGiveTheModelsSelection, ()) {
  const auto modus = *rc::gen::element(SelectionMode::Single, SelectionMode::Multiple, SelectionMode::Extended);
  // Three times the ten rows in view, so keys scroll the list and clicks land at changing offsets.
  const std::int32_t n = 30;
  test::Listenbank b(n, modus);
  const auto items = test::Texte(n);
  const std::function<Wert(std::int32_t)> element = [&](std::int32_t i) { return items[static_cast<std::size_t>(i)]; };
  // Both functions capture by reference; n and items are declared earlier and so outlive the
  // model.
  Auswahlmodell vorbild([&] { return n; }, element);
  vorbild.set_Modus(modus);
  b.liste->Focus();  // the list hands the focus to its first row, which becomes current
  b.bank->Layout();
  vorbild.SetzeAktuell(0);
  const auto schritte = *rc::gen::inRange(1, 40);
  for (int s = 0; s < schritte; ++s) {
    const auto m = *rc::gen::element(ModifierKeys::None, ModifierKeys::Control, ModifierKeys::Shift,
                                     ModifierKeys::Control | ModifierKeys::Shift);
    const auto bits = static_cast<std::uint32_t>(m);
    if (*rc::gen::inRange(0, 3) == 0) {
      // A click on a row in view.
      const double versatz = b.Versatz();
      // The first row wholly in view: at offset 30 it is ceil(1.5) = 2. Adding 0 to 8 gives rows 2
      // to 10, and row 10 then lies at 170 to 190 of the 200 units, still inside the window.
      const auto erste = static_cast<std::int32_t>(std::ceil(versatz / 20));
      const std::int32_t zeile = std::min(n - 1, erste + *rc::gen::inRange(0, 9));
      b.Klicke(zeile, m);
      vorbild.Klicke(zeile, bits);
    } else {
      const Key k = *rc::gen::element(Key::Up, Key::Down, Key::Home, Key::End, Key::PageUp, Key::PageDown, Key::Space);
      // Read before the key is sent, because the key may move the focus and the model has to start
      // from the old row.
      const std::int32_t i = b.liste->FokusIndex();
      b.Taste(k, m);
      if (k == Key::Space) {
        // With Shift held the model is left alone, so the assertions below demand that such a
        // Space changes neither the selection nor the current row.
        if ((bits & ~Auswahlmodell::Steuerung) == 0) {
          vorbild.SetzeAktuell(i);
          vorbild.Leertaste(bits);
        }
      } else {
        // A page is nine rows, one less than fit in the view. The clamp below stops at the ends:
        // PageDown from row 25 gives 34 and then 29.
        std::int32_t ziel = k == Key::Up ? i - 1 : k == Key::Down ? i + 1 : k == Key::Home ? 0 : k == Key::End ? n - 1
                          : k == Key::PageUp ? i - 9 : i + 9;
        vorbild.Navigiere(std::clamp(ziel, 0, n - 1), bits);
      }
    }
    RC_ASSERT(b.Gewaehlt() == Gewaehlt(vorbild, n, element));
    RC_ASSERT(b.liste->get_Auswahl().get_Aktuell() == vorbild.get_Aktuell());
    RC_ASSERT(b.TabStopps().size() == 1u);
  }
}

// Repeats each move on a plain vector of strings. That vector is carried from round to round, so
// later moves start from an already shuffled list.
RC_GTEST_PROP(ListenEigenschaften, MovesGiveTheReferencePermutation, ()) {
  const std::int32_t n = *rc::gen::inRange(1, 25);
  test::Listenbank b(n);
  auto zugang = Listenziehen::Veraenderbar(b.liste.get());
  std::vector<std::u16string> vorbild;
  for (std::int32_t i = 0; i < n; ++i) vorbild.push_back(b.quelle->get_Item(i).get_Text().value());
  const auto zuege = *rc::gen::inRange(1, 6);
  for (int z = 0; z < zuege; ++z) {
    // One flag per row. Walking the flags in order gives ascending indices without duplicates,
    // which the binary search below depends on.
    const auto maske = *rc::gen::container<std::vector<bool>>(static_cast<std::size_t>(n), rc::gen::arbitrary<bool>());
    std::vector<std::int32_t> sortiert;
    for (std::int32_t i = 0; i < n; ++i)
      if (maske[static_cast<std::size_t>(i)]) sortiert.push_back(i);
    if (sortiert.empty()) continue;
    // The target is a gap between rows, not a row: n means behind the last one, so it has to be
    // among the drawn values.
    const std::int32_t ziel = *rc::gen::inRange(0, n + 1);
    // The elements are collected before the move; afterwards the indices in sortiert point at
    // other rows.
    std::vector<Wert> gezogen;
    for (std::int32_t i : sortiert) gezogen.push_back(b.quelle->get_Item(i));
    ListenEintraege e(b.liste.get(), gezogen, [&](const Wert&) { return zugang; });
    RC_ASSERT(Listenziehen::Lege(*zugang, ziel, e, true));
    // The test selects the dragged elements itself, after the move, so the last assertion checks
    // that each of them is found at its new row.
    b.liste->get_Auswahl().Leere();
    for (const Wert& w : gezogen) b.liste->get_Auswahl().Fuege(w);
    // The reference: take the rows out, count those before the target, insert.
    std::vector<std::u16string> rest, teil;
    std::int32_t davor = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      if (std::binary_search(sortiert.begin(), sortiert.end(), i)) {
        teil.push_back(vorbild[static_cast<std::size_t>(i)]);
        if (i < ziel) ++davor;
      } else {
        rest.push_back(vorbild[static_cast<std::size_t>(i)]);
      }
    }
    // The target minus the dragged rows before it is the number of staying rows before it. With
    // five rows, 1 and 3 dragged to gap 4: davor is 2, stelle is 2, and 0 2 4 becomes 0 2 1 3 4,
    // with rows 2 and 3 selected.
    const auto stelle = static_cast<std::size_t>(std::clamp(ziel - davor, 0, static_cast<std::int32_t>(rest.size())));
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(stelle), teil.begin(), teil.end());
    vorbild = rest;
    std::vector<std::u16string> ist;
    for (std::int32_t i = 0; i < n; ++i) ist.push_back(b.quelle->get_Item(i).get_Text().value());
    RC_ASSERT(ist == vorbild);
    std::vector<std::int32_t> erwartet;
    for (std::size_t k = 0; k < teil.size(); ++k) erwartet.push_back(static_cast<std::int32_t>(stelle + k));
    b.bank->Layout();
    RC_ASSERT(b.Gewaehlt() == erwartet);
  }
}

// The vector tabs mirrors the control's items: insertions and removals go to both at the same
// index, so what the control should show can be computed from tabs.
RC_GTEST_PROP(ListenEigenschaften, TabsKeepOneStopAndTheirContent, ()) {
  auto t = std::make_shared<TabControl>();
  test::Fensterbank f(t, 600, 200);
  std::vector<std::shared_ptr<TabItem>> tabs;
  const auto schritte = *rc::gen::inRange(1, 30);
  for (int s = 0; s < schritte; ++s) {
    const int was = *rc::gen::inRange(0, 4);
    // The other actions pick an existing tab, and an empty range has no value to draw, so an empty
    // strip gets a tab first.
    if (was == 0 || tabs.empty()) {
      auto tab = std::make_shared<TabItem>();
      tab->set_Header(Wert(u"k"));
      // The step number is different for each tab, so content left over from another tab would be
      // noticed.
      tab->set_Content(Wert(static_cast<std::int64_t>(s)));
      // At most 29 steps run, so the tabs ask for at most 29 × 20 = 580 of the 600 units.
      tab->SetValue(FrameworkElement::WidthProperty, 20.0);
      const auto stelle = *rc::gen::inRange<std::int32_t>(0, static_cast<std::int32_t>(tabs.size()) + 1);
      t->get_Items().Insert(stelle, Wert(tab));
      tabs.insert(tabs.begin() + stelle, tab);
    } else if (was == 1) {
      const auto stelle = *rc::gen::inRange<std::int32_t>(0, static_cast<std::int32_t>(tabs.size()));
      t->get_Items().RemoveAt(stelle);
      tabs.erase(tabs.begin() + stelle);
    } else if (was == 2) {
      auto& tab = tabs[static_cast<std::size_t>(*rc::gen::inRange<std::int32_t>(0, static_cast<std::int32_t>(tabs.size())))];
      tab->SetValue(UIElement::IsEnabledProperty, !tab->GetValue(UIElement::IsEnabledProperty));
    } else {
      // The drawn index may belong to a disabled tab; the content rule below is checked for it all
      // the same.
      t->set_SelectedIndex(*rc::gen::inRange<std::int32_t>(0, static_cast<std::int32_t>(tabs.size())));
    }
    f.Layout();
    const std::size_t stopps = static_cast<std::size_t>(std::count_if(
        tabs.begin(), tabs.end(), [](const auto& x) { return x->GetValue(UIElement::IsTabStopProperty); }));
    const bool einerAktiv = std::any_of(tabs.begin(), tabs.end(),
                                        [](const auto& x) { return x->GetValue(UIElement::IsEnabledProperty); });
    // No stop is expected when all tabs are disabled, and also when none are left, since any_of is
    // false for an empty range.
    RC_ASSERT(stopps == (einerAktiv ? 1u : 0u));
    const Wert w = t->get_SelectedItem();
    const auto* tab = w.Als<TabItem>();
    // With nothing selected, tab is null and the content has to be the empty value.
    RC_ASSERT(t->get_SelectedContent() == (tab ? tab->GetValue(ContentControl::ContentProperty) : Wert()));
  }
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

// The filter written the plain way: every mode by its own comparison over the UTF-16
// units, the case-insensitive ones through the case-folding equality of base/text.h.
bool Vorbildfilter(AutoCompleteFilterMode modus, const std::u16string& e, const std::u16string& t) {
  // Works on the number of the mode. From 1 to 12, each group of four is one kind of comparison
  // (prefix, contained, equal), and the even numbers respect case. Mode 6 gives (6 - 1) / 4 = 1
  // and an odd remainder: contained, with case. Modes 0 and 13 let everything through.
  const std::uint8_t m = static_cast<std::uint8_t>(modus);
  if (m == 0 || m == 13) return true;
  const bool mitFall = ((m - 1) % 2) == 1;
  const auto gleich = [&](std::u16string_view a, std::u16string_view b) { return mitFall ? a == b : GleichOhneFall(a, b); };
  const std::u16string_view tv(t);
  switch ((m - 1) / 4) {
    case 0: return t.size() >= e.size() && gleich(tv.substr(0, e.size()), e);
    case 1:
      // Adding on the left instead of subtracting on the right keeps the unsigned arithmetic from
      // wrapping when e is longer than t; the loop then has no rounds.
      for (std::size_t i = 0; i + e.size() <= t.size(); ++i)
        if (gleich(tv.substr(i, e.size()), e)) return true;
      return false;
    default: return gleich(t, e);
  }
}

// Draws from the running property, so it can only be called inside one. The seven characters are
// few enough that hits, duplicates and pairs differing only in case come up often.
std::u16string Zufallstext(int hoechstens) {
  static const std::u16string zeichen = u"aAbäÄß ";
  const auto n = *rc::gen::inRange(0, hoechstens + 1);
  std::u16string s;
  for (int i = 0; i < n; ++i) s += zeichen[static_cast<std::size_t>(*rc::gen::inRange(0, 7))];
  return s;
}

// The model is just the expected rows and the chosen row, where -1 means none. An empty vorbild
// stands for a closed list.
RC_GTEST_PROP(SuchEigenschaften, TypingAndKeysGiveTheModelsListAndChoice, ()) {
  std::vector<Wert> elemente;
  std::vector<std::u16string> texte;
  const auto anzahl = *rc::gen::inRange(0, 10);
  for (int i = 0; i < anzahl; ++i) {
    texte.push_back(Zufallstext(4));
    elemente.emplace_back(texte.back());
  }
  test::Suchbank<> b(elemente);
  const auto modus = static_cast<AutoCompleteFilterMode>(*rc::gen::inRange(0, 14));
  const auto mindestens = *rc::gen::inRange(-1, 3);
  b.a->SetValue(AutoCompleteBox::FilterModeProperty, modus);
  b.a->SetValue(AutoCompleteBox::MinimumPrefixLengthProperty, mindestens);
  std::vector<std::u16string> vorbild;
  std::int32_t zeile = -1;
  const auto schritte = *rc::gen::inRange(1, 25);
  for (int s = 0; s < schritte; ++s) {
    const auto was = *rc::gen::inRange(0, 6);
    if (was <= 1) {
      const std::u16string t = Zufallstext(3);
      // Compared before typing: entering the text that is already there leaves the model as it is,
      // so a list closed by Escape has to stay closed.
      const bool geaendert = t != b.a->get_Text();
      b.Tippe(t);
      if (geaendert) {
        vorbild.clear();
        // A negative minimum switches suggestions off; with 0, even a text changed to empty is
        // filtered.
        if (mindestens >= 0 && t.size() >= static_cast<std::size_t>(mindestens))
          for (const auto& x : texte)
            if (Vorbildfilter(modus, t, x)) vorbild.push_back(x);
        zeile = -1;
      }
    } else if (was == 2 || was == 3) {
      const bool runter = was == 2;
      const bool offen = b.a->get_IsDropDownOpen();
      b.Taste(runter ? Key::Down : Key::Up);
      if (offen) {
        const auto n = static_cast<std::int32_t>(vorbild.size());
        // The choice does not wrap. With three rows, Down from 2 stays at 2, and Up from 0 gives
        // -1, no row.
        zeile = runter ? std::min(zeile + 1, n - 1) : std::max(zeile - 1, -1);
      }
    } else if (was == 4) {
      const bool offen = b.a->get_IsDropDownOpen();
      b.Taste(Key::Enter);
      if (offen && zeile >= 0) {
        // Copied because vorbild is cleared right after. Enter without a chosen row only closes
        // the list.
        const std::u16string genommen = vorbild[static_cast<std::size_t>(zeile)];
        RC_ASSERT(b.a->get_Text() == genommen);
        RC_ASSERT(b.a->get_SelectedItem() == Wert(genommen));
        RC_ASSERT(b.a->get_Textfeld()->get_Text() == genommen);
      }
      if (offen) vorbild.clear(), zeile = -1;
    } else {
      const bool offen = b.a->get_IsDropDownOpen();
      b.Taste(Key::Escape);
      if (offen) vorbild.clear(), zeile = -1;
    }
    // A closed list keeps its rows but shows none; compare what is open.
    RC_ASSERT(b.a->get_IsDropDownOpen() == !vorbild.empty());
    if (b.a->get_IsDropDownOpen()) {
      std::vector<std::string> erwartet;
      for (const auto& x : vorbild) erwartet.push_back(Utf16ZuUtf8(x));
      RC_ASSERT(b.Vorschlaege() == erwartet);
      RC_ASSERT(b.a->get_Vorschlagsliste()->get_SelectedIndex() == zeile);
    }
    RC_ASSERT(b.a->get_Textfeld()->get_Text() == b.a->get_Text());
  }
}

}  // namespace
}  // namespace ostrel::ui
