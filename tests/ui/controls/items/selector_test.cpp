// Selector: the properties, IsSelected of the containers, SelectionChanged, item
// changes and the clean-up, and handlers that tear things down.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/fehler.h"
#include "ui/controls/items/selector.h"
#include "ui/controls/items/virtualizing_stack_panel.h"
#include "tests/ui/controls/items/meldungen.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using test::Meldungen;

// Reads a list of values as numbers. A value that is not an int64 comes out as -1, which the
// numbered items of these tests do not use.
std::vector<std::int64_t> Zahlen(const Liste<Wert>& l) {
  std::vector<std::int64_t> z;
  for (const Wert& w : *l) z.push_back(w.Als<std::int64_t>() ? *w.Als<std::int64_t>() : -1);
  return z;
}

// A selector over the items 0 to n-1, so that value and index agree at the start. Each
// SelectionChanged is recorded as the pair added, removed. The handler holds this, so the object
// must not be copied or moved while the selector lives.
struct Aufbau {
  std::shared_ptr<Selector> s = std::make_shared<Selector>();
  std::vector<std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>>> ereignisse;
  explicit Aufbau(std::int32_t n = 10) {
    for (std::int32_t i = 0; i < n; ++i) s->get_Items().Add(Wert(std::int64_t{i}));
    s->AddHandler(Selector::SelectionChangedEvent, [this](UIElement&, SelectionChangedEventArgs& e) {
      ereignisse.push_back({Zahlen(e.get_AddedItems()), Zahlen(e.get_RemovedItems())});
    });
    // Measuring creates the containers. Without them C would find none, and GetIsSelected throws
    // on a null pointer.
    s->Measure(100, 400);
  }
  UIElement* C(std::int32_t i) { return s->get_ItemContainerGenerator().ContainerFromIndex(i); }
  Wert E(std::int32_t i) { return Wert(std::int64_t{i}); }
};

using Z = std::vector<std::int64_t>;

TEST(Selector, SelectedIndex) {
  Aufbau a;
  a.s->set_SelectedIndex(2);
  a.s->set_SelectedIndex(3);
  // Replacing a selection is one event with both lists, not a removal followed by an addition: the
  // second event holds 3 as added and 2 as removed.
  ASSERT_EQ(a.ereignisse.size(), 2u);
  EXPECT_EQ(a.ereignisse[1].first, Z{3});
  EXPECT_EQ(a.ereignisse[1].second, Z{2});
  a.s->set_SelectedIndex(3);
  EXPECT_EQ(a.ereignisse.size(), 2u);
  EXPECT_EQ(a.s->get_SelectedItem(), a.E(3));
  EXPECT_TRUE(Selector::GetIsSelected(a.C(3)));
  EXPECT_FALSE(Selector::GetIsSelected(a.C(2)));
  a.s->set_SelectedIndex(40);  // beyond the items with a selection: cleared
  EXPECT_EQ(a.s->get_SelectedIndex(), -1);
  EXPECT_FALSE(a.s->get_SelectedItem().get_IstDa());
  a.s->set_SelectedIndex(40);  // and without one: back to -1
  EXPECT_EQ(a.s->get_SelectedIndex(), -1);
  // An index that is too large merely clears the selection; one below -1 is an error.
  EXPECT_THROW(a.s->set_SelectedIndex(-2), ArgumentFehler);
  EXPECT_THROW(Selector::GetIsSelected(nullptr), NullArgumentFehler);
}

TEST(Selector, SelectedItem) {
  Aufbau a;
  a.s->set_SelectedItem(a.E(6));
  EXPECT_EQ(a.s->get_SelectedIndex(), 6);
  a.s->set_SelectedItem(Wert(u"fremd"));
  EXPECT_EQ(a.s->get_SelectedIndex(), -1);
  EXPECT_FALSE(a.s->get_SelectedItem().get_IstDa());
  a.s->get_Auswahl().set_Modus(SelectionMode::Multiple);
  // The order of the clicks decides, not the index: of 5, 2 and 8 the first clicked is reported,
  // though 2 stands before it in the list.
  for (int i : {5, 2, 8}) a.s->get_Auswahl().Klicke(i, 0);
  EXPECT_EQ(a.s->get_SelectedItem(), a.E(5));
  EXPECT_EQ(a.s->get_SelectedIndex(), 5);
}

TEST(Selector, EntfernenVerschiebt) {
  Aufbau a;
  a.s->set_SelectedIndex(4);
  a.s->get_Items().RemoveAt(4);
  EXPECT_EQ(a.s->get_SelectedIndex(), -1);
  EXPECT_EQ(a.ereignisse.back().second, Z{4});
  // With item 4 gone, index 4 holds 5. Removing an item in front moves it to 3, inserting one in
  // front moves it back to 4, and the selected item stays the same throughout.
  a.s->set_SelectedIndex(4);  // now item 5
  a.s->get_Items().RemoveAt(1);
  EXPECT_EQ(a.s->get_SelectedIndex(), 3);
  EXPECT_EQ(a.s->get_SelectedItem(), a.E(5));
  a.s->get_Items().Insert(0, Wert(u"vorn"));
  EXPECT_EQ(a.s->get_SelectedIndex(), 4);
}

TEST(Selector, IsSelectedAmContainer) {
  Aufbau a;
  Selector::SetIsSelected(a.C(7), true);
  EXPECT_EQ(a.s->get_SelectedIndex(), 7);
  Selector::SetIsSelected(a.C(2), true);  // Single: alone
  EXPECT_EQ(a.s->get_SelectedIndex(), 2);
  EXPECT_FALSE(Selector::GetIsSelected(a.C(7)));
  // A panel that is not a container of this selector takes the flag without touching the
  // selection. Handing the same panel to WaehleNur is an error.
  auto fremd = std::make_shared<StackPanel>();
  Selector::SetIsSelected(fremd.get(), true);
  EXPECT_EQ(a.s->get_SelectedIndex(), 2);
  a.s->WaehleNur(a.C(5));
  EXPECT_EQ(a.s->get_SelectedIndex(), 5);
  try {
    a.s->WaehleNur(fremd.get());
    FAIL();
  } catch (const UngueltigeOperation& f) {
    EXPECT_EQ(f.Meldung(), "Der Container zeigt kein Element.");
  }
}

TEST(Selector, ResetBehaeltWasNochDaIst) {
  // Three clicks select 0, 2 and 4; twenty select the even items up to 38. In both cases 0 and 2
  // are missing from the new source, and the first survivor is 4, now at index 0.
  for (std::int32_t gewaehlt : {3, 20}) {
    Aufbau a(0);
    auto quelle = std::make_shared<BeobachtbareListe>();
    for (int i = 0; i < 40; ++i) quelle->Add(Wert(std::int64_t{i}));
    a.s->set_ItemsSource(quelle);
    a.s->get_Auswahl().set_Modus(SelectionMode::Multiple);
    for (int i = 0; i < gewaehlt; ++i) a.s->get_Auswahl().Klicke(2 * i, 0);
    // The clicks have raised events of their own; the exchange of the source may add just one to
    // that number.
    const auto vorher = a.ereignisse.size();
    // Replace the source by one without the even items below 4.
    auto neu = std::make_shared<BeobachtbareListe>();
    for (int i = 4; i < 40; ++i) neu->Add(Wert(std::int64_t{i}));
    a.s->set_ItemsSource(neu);
    ASSERT_EQ(a.ereignisse.size(), vorher + 1);
    EXPECT_EQ(a.ereignisse.back().second, (Z{0, 2}));
    EXPECT_EQ(a.s->get_SelectedItem(), Wert(std::int64_t{4}));
    EXPECT_EQ(a.s->get_SelectedIndex(), 0);
  }
}

TEST(Selector, WerfenderHandlerLaesstAuswahlStehen) {
  Meldungen m;
  Aufbau a;
  // The exception goes to the message collector and does not undo the change: the index and the
  // container's flag both stay set.
  a.s->AddHandler(Selector::SelectionChangedEvent,
                  [](UIElement&, SelectionChangedEventArgs&) { throw std::runtime_error("Handler kaputt"); });
  a.s->set_SelectedIndex(6);
  EXPECT_EQ(m.texte, std::vector<std::string>{"Handler kaputt"});
  EXPECT_EQ(a.s->get_SelectedIndex(), 6);
  EXPECT_TRUE(Selector::GetIsSelected(a.C(6)));
}

TEST(Selector, Ereignisargumente) {
  EXPECT_THROW(SelectionChangedEventArgs(nullptr, MacheListe<Wert>(), MacheListe<Wert>()), NullArgumentFehler);
  EXPECT_THROW(SelectionChangedEventArgs(Selector::SelectionChangedEvent, nullptr, MacheListe<Wert>()),
               NullArgumentFehler);
  EXPECT_THROW(SelectionChangedEventArgs(Selector::SelectionChangedEvent, MacheListe<Wert>(), nullptr),
               NullArgumentFehler);
}

// What ASan looks at: handlers and preparations that pull the ground away.
TEST(Selector, HandlerRaeumtAuf) {
  auto d = Dispatcher::Erzeuge();
  {
    Aufbau a;
    // The collection is emptied while the selector is still reporting the change, so after the
    // event it must not rely on index 1 still existing.
    a.s->AddHandler(Selector::SelectionChangedEvent, [&](UIElement&, SelectionChangedEventArgs&) {
      a.s->get_Items().Clear();
    });
    a.s->set_SelectedIndex(1);
    EXPECT_EQ(a.s->get_Items().get_Count(), 0);
    EXPECT_EQ(a.s->get_SelectedIndex(), -1);
  }
  {
    Aufbau a(0);
    auto q1 = std::make_shared<BeobachtbareListe>(std::vector<Wert>{Wert(u"a"), Wert(u"b")});
    a.s->set_ItemsSource(q1);
    a.s->AddHandler(Selector::SelectionChangedEvent, [&](UIElement&, SelectionChangedEventArgs&) {
      a.s->set_ItemsSource(std::make_shared<BeobachtbareListe>(std::vector<Wert>{Wert(u"c")}));
    });
    a.s->set_SelectedIndex(1);
    EXPECT_EQ(a.s->get_Items().get_Count(), 1);
  }
  {
    // The selector's only owner is its parent; the handler removes it.
    auto eltern = std::make_shared<StackPanel>();
    // The raw pointer does not own: once the inner block ends, the panel holds the last reference.
    // The handler releases it in the middle of set_SelectedIndex, so s must not be used after that
    // call.
    Selector* s;
    {
      auto eigen = std::make_shared<Selector>();
      s = eigen.get();
      eltern->get_Children().Add(s);
    }
    s->get_Items().Add(Wert(u"x"));
    s->AddHandler(Selector::SelectionChangedEvent,
                  [&](UIElement&, SelectionChangedEventArgs&) { eltern->get_Children().Clear(); });
    s->set_SelectedIndex(0);
    d->Abarbeiten();
  }
  {
    // A preparation that removes the control.
    struct Wegwerfer : Selector {
      std::shared_ptr<StackPanel> eltern;
      void PrepareContainerForItemOverride(UIElement& c, const Wert& item) override {
        Selector::PrepareContainerForItemOverride(c, item);
        // The exchange empties the member first and keeps the panel alive in a temporary until the
        // statement ends. Clear may destroy this object, so no member may be touched after it.
        if (eltern) std::exchange(eltern, nullptr)->get_Children().Clear();
      }
    };
    auto eltern = std::make_shared<StackPanel>();
    Wegwerfer* w;
    {
      auto eigen = std::make_shared<Wegwerfer>();
      w = eigen.get();
      eltern->get_Children().Add(w);
    }
    w->Measure(100, 100);
    // From here the control holds the panel and the panel holds the control. With the local
    // reference gone, it is the preparation that breaks this ring.
    w->eltern = eltern;
    eltern.reset();
    w->get_Items().Add(Wert(u"y"));
    d->Abarbeiten();
  }
  {
    // A source that notifies after its control died, and a posted re-read that
    // outlives its collection.
    auto quelle = std::make_shared<BeobachtbareListe>();
    {
      auto s = std::make_shared<Selector>();
      s->set_ItemsSource(quelle);
    }
    quelle->Add(Wert(u"spaet"));
    // Created after the late Add above, so the one message counted below belongs to the worker's
    // Add.
    Meldungen m;
    {
      auto s = std::make_shared<Selector>();
      s->set_ItemsSource(quelle);
      std::thread t([&] { quelle->Add(Wert(u"fremd")); });
      // Joined inside the block: the worker has reported before the selector dies, and the re-read
      // is left for Abarbeiten below.
      t.join();
    }
    EXPECT_EQ(m.texte.size(), 1u);
    d->Abarbeiten();
  }
  d->Dispose();
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

TEST(Selector, ErsetzenUndVerschieben) {
  Aufbau a(0);
  auto q = std::make_shared<BeobachtbareListe>();
  for (int i = 0; i < 8; ++i) q->Add(Wert(std::int64_t{i}));
  a.s->set_ItemsSource(q);
  a.s->set_SelectedIndex(5);
  q->Move(5, 1);
  EXPECT_EQ(a.s->get_SelectedIndex(), 1);
  // The current index is shifted as for a removal and an insertion: 5 → 4 → 5.
  EXPECT_EQ(a.s->get_Auswahl().get_Aktuell(), 5);
  // The order is now 0, 5, 1, 2 and so on. Moving 0 to the end brings 5 to the front, and the
  // selection follows it.
  q->Move(0, 7);
  EXPECT_EQ(a.s->get_SelectedIndex(), 0);
  q->Replace(0, Wert(std::int64_t{50}));  // the selected item is replaced: it leaves
  EXPECT_EQ(a.s->get_SelectedIndex(), -1);
  EXPECT_EQ(a.ereignisse.back().second, Z{5});
  EXPECT_FALSE(Selector::GetIsSelected(a.C(0)));
}

}  // namespace
}  // namespace ostrel::ui
