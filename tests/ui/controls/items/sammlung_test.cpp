// The item collection: local writes, sources (copied, indexed, live), the foreign
// thread's re-read, enumeration and source faults.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/fehler.h"
#include "ui/controls/items/items_control.h"
#include "tests/ui/controls/items/meldungen.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher.h"

namespace ostrel::ui {
namespace {

// Writes each owner notification into the test's log as "Besitzer", the action and the new start.
// The tests let their handlers write into the same vector, so its order shows who was told first.
// The pointer is null until a test sets it, and changes before that go unrecorded.
struct Protokoll : ItemsControl {
  std::vector<std::string>* log = nullptr;
  void OnItemsChanged(const SammlungsAenderung& a) override {
    if (log) log->push_back("Besitzer " + std::string(NameVon(a.Aktion)) + " " + std::to_string(a.NeuerStart));
  }
};

using test::Meldungen;

// A plain sequence of n items, all the same value (a copy of ten million costs one
// pointer each), that may throw after some.
class Folge : public IElementFolge {
 public:
  // With the default of -1 the enumeration never throws, because the position it is compared with
  // starts at 0 and grows.
  explicit Folge(std::int64_t n, std::int64_t wirfBei = -1) : n_(n), wirf_(wirfBei) {}
  std::unique_ptr<Aufzaehlung> Zaehle() const override {
    struct A : Aufzaehlung {
      std::int64_t i = 0, n, wirf;
      Wert w{std::int64_t{7}};
      bool Weiter(Wert& aktuell) override {
        // The fault is checked before the end and before the step: with wirf = 4 four calls
        // deliver an item and the fifth throws.
        if (i == wirf) throw std::runtime_error("Folge kaputt");
        if (i >= n) return false;
        ++i;
        aktuell = w;
        return true;
      }
    };
    // n and wirf have no initial value in A, so both must be set before the first call of Weiter.
    auto a = std::make_unique<A>();
    a->n = n_;
    a->wirf = wirf_;
    return a;
  }

 private:
  std::int64_t n_, wirf_;
};

// The count can be read, while reading an item or searching for one throws. A test can thus tell a
// fault in a single access from a source that fails altogether.
class Zerbrechlich : public IIndexierteQuelle {
 public:
  std::int32_t get_Count() const override { return 3; }
  Wert get_Item(std::int32_t) const override { throw std::runtime_error("Lesen kaputt"); }
  std::int32_t IndexOf(const Wert&) const override { throw std::runtime_error("Suche kaputt"); }
};

TEST(ItemCollection, LokaleListe) {
  auto c = std::make_shared<Protokoll>();
  std::vector<std::string> log;
  c->log = &log;
  ItemCollection& items = c->get_Items();
  Abo a = items.add_CollectionChanged([&](const IElementFolge&, const SammlungsAenderung& x) {
    log.push_back("Handler " + std::string(NameVon(x.Aktion)) + " " + std::to_string(x.NeuerStart));
  });
  // Clearing an empty collection is no change, so neither the owner nor the handler hears of it.
  items.Clear();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(items.Add(Wert(u"a")), 0);
  EXPECT_EQ(items.Add(Wert(u"b")), 1);
  // For each change the owner's override runs before the subscribed handler, so a handler finds
  // the owner already informed.
  EXPECT_EQ(log, (std::vector<std::string>{"Besitzer Add 0", "Handler Add 0", "Besitzer Add 1", "Handler Add 1"}));
  EXPECT_TRUE(c->get_HasItems());
  // The list is now a, x, b, which puts b at 2. Removing index 0 leaves x and b, so index 2 below
  // is the first one past the end.
  items.Insert(1, Wert(u"x"));
  EXPECT_EQ(items.get_Item(1), Wert(u"x"));
  EXPECT_EQ(items.IndexOf(Wert(u"b")), 2);
  EXPECT_EQ(items.IndexOf(Wert(u"q")), -1);
  items.RemoveAt(0);
  EXPECT_EQ(items.get_Count(), 2);
  try {
    items.get_Item(2);
    FAIL();
  } catch (const BereichsFehler& f) {
    EXPECT_EQ(f.Meldung(), "Index ausserhalb der Elemente.");
    EXPECT_EQ(f.Parameter(), "index");
    EXPECT_EQ(f.Istwert(), "2");
  }
  EXPECT_THROW(items.Insert(5, Wert(u"z")), BereichsFehler);
  items.Clear();
  EXPECT_FALSE(c->get_HasItems());
  EXPECT_EQ(log.back(), "Handler Reset -1");
}

TEST(ItemCollection, QuelleUndLokaleListeSchliessenSichAus) {
  auto c = std::make_shared<ItemsControl>();
  c->get_Items().Add(Wert(u"a"));
  try {
    // One local item is enough to refuse the source; after Clear the same control accepts one.
    c->get_Items().SetzeQuelle(std::make_shared<BeobachtbareListe>());
    FAIL();
  } catch (const UngueltigeOperation& f) {
    EXPECT_EQ(f.Meldung(), "Items ist nicht leer: vor dem Setzen von ItemsSource zuerst Items leeren.");
  }
  c->get_Items().Clear();
  c->set_ItemsSource(std::make_shared<BeobachtbareListe>(std::vector<Wert>{Wert(u"q")}));
  EXPECT_TRUE(c->get_Items().get_IsReadOnly());
  try {
    c->get_Items().Add(Wert(u"b"));
    FAIL();
  } catch (const UngueltigeOperation& f) {
    EXPECT_EQ(f.Meldung(), "ItemsSource ist gesetzt: die Elemente sind nur lesbar.");
  }
  c->set_ItemsSource(nullptr);
  EXPECT_EQ(c->get_Items().get_Count(), 0);
  EXPECT_FALSE(c->get_Items().get_IsFixedSize());
}

TEST(ItemCollection, KopieIstGedeckelt) {
  Meldungen m;
  auto c = std::make_shared<ItemsControl>();
  // One item over the cap is the smallest source that shows both the cut and the message.
  c->set_ItemsSource(std::make_shared<Folge>(10'000'001));
  EXPECT_EQ(c->get_Items().get_Count(), 10'000'000);
  ASSERT_EQ(m.texte.size(), 1u);
  EXPECT_EQ(m.texte[0],
            "Die Quelle hat mehr als 10000000 Elemente; der Rest wird nicht gezeigt (eine IList wird ohne Deckel "
            "gelesen).");
  c->set_ItemsSource(std::make_shared<Folge>(3));
  EXPECT_EQ(c->get_Items().get_Count(), 3);
  EXPECT_EQ(m.texte.size(), 1u);
}

TEST(ItemCollection, AufzaehlungsfehlerGibtTeilkopie) {
  Meldungen m;
  auto c = std::make_shared<ItemsControl>();
  // Reading fails after four items. Those four stay, and the error goes to the message collector
  // as long as it handles errors; with behandeln off, the same fault leaves the setter as an
  // exception.
  c->set_ItemsSource(std::make_shared<Folge>(10, 4));
  EXPECT_EQ(c->get_Items().get_Count(), 4);
  EXPECT_EQ(m.texte, std::vector<std::string>{"Folge kaputt"});
  m.behandeln = false;
  EXPECT_THROW(c->set_ItemsSource(std::make_shared<Folge>(10, 4)), std::runtime_error);
}

TEST(ItemCollection, LebendeQuelleWirdWeitergereicht) {
  auto c = std::make_shared<Protokoll>();
  std::vector<std::string> log;
  c->log = &log;
  auto quelle = std::make_shared<BeobachtbareListe>();
  for (int i = 0; i < 6; ++i) quelle->Add(Wert(std::int64_t{i}));
  c->set_ItemsSource(quelle);
  SammlungsAenderung gesehen;
  Abo a = c->get_Items().add_CollectionChanged([&](const IElementFolge& s, const SammlungsAenderung& x) {
    // The sender is the control's collection, not the source behind it.
    EXPECT_EQ(&s, &c->get_Items());
    gesehen = x;
    log.push_back("Handler");
  });
  log.clear();
  // The range arrives as one notification with start 3 and two elements. The count goes from 6 to
  // 8, and n2 lands at index 4.
  quelle->InsertRange(3, {Wert(u"n1"), Wert(u"n2")});
  EXPECT_EQ(log, (std::vector<std::string>{"Besitzer Add 3", "Handler"}));
  EXPECT_EQ(gesehen.Aktion, SammlungsAktion::Add);
  EXPECT_EQ(gesehen.NeuerStart, 3);
  EXPECT_EQ(gesehen.NeueElemente->size(), 2u);
  EXPECT_EQ(c->get_Items().get_Count(), 8);
  EXPECT_EQ(c->get_Items().get_Item(4), Wert(u"n2"));
  // A replaced source is no longer heard.
  c->set_ItemsSource(std::make_shared<BeobachtbareListe>());
  log.clear();
  quelle->Add(Wert(u"spaet"));
  EXPECT_TRUE(log.empty());
}

TEST(ItemCollection, FremderThreadLiestAufDemUiThreadNeu) {
  Meldungen m;
  auto d = Dispatcher::Erzeuge();
  auto c = std::make_shared<Protokoll>();
  std::vector<std::string> log;
  c->log = &log;
  auto quelle = std::make_shared<BeobachtbareListe>(std::vector<Wert>{Wert(u"a")});
  c->set_ItemsSource(quelle);
  log.clear();
  std::int32_t faden = 0;
  std::thread t([&] {
    faden = ThreadKennung();
    quelle->Add(Wert(u"b"));
  });
  // The join comes before the checks, so faden, the log and the source are not touched by two
  // threads at once.
  t.join();
  EXPECT_TRUE(log.empty());  // not applied on the worker
  ASSERT_EQ(m.texte.size(), 1u);
  EXPECT_EQ(m.texte[0], "ItemsSource hat auf Thread " + std::to_string(faden) +
                            " gemeldet; die Elemente werden auf dem Thread des Controls neu gelesen.");
  // The posted re-read runs here. It reaches the owner as a Reset, not as the worker's Add, and
  // picks up both items.
  d->Abarbeiten();
  EXPECT_EQ(log, std::vector<std::string>{"Besitzer Reset -1"});
  EXPECT_EQ(c->get_Items().get_Count(), 2);
  d->Dispose();
}

TEST(ItemCollection, AufzaehlungMerktAenderungen) {
  auto c = std::make_shared<ItemsControl>();
  ItemCollection& items = c->get_Items();
  for (int i = 0; i < 4; ++i) items.Add(Wert(std::int64_t{i}));
  auto e = items.GetEnumerator();
  ASSERT_TRUE(e.MoveNext());
  // The enumerator stands on the first of four items; the next step reports the change instead of
  // going on to the second.
  items.Add(Wert(u"neu"));
  try {
    e.MoveNext();
    FAIL();
  } catch (const UngueltigeOperation& f) {
    EXPECT_EQ(f.Meldung(), "Die Elemente wurden während der Aufzählung geändert.");
  }
  auto e2 = items.GetEnumerator();
  ASSERT_TRUE(e2.MoveNext());
  ASSERT_TRUE(e2.MoveNext());
  // Five items are there and e2 has read two. Removing 4, 3 and 2, from the back so that the
  // indexes stay valid, leaves two. The next position, 2, equals the count, and reaching the end
  // takes precedence over reporting the change.
  items.RemoveAt(4);
  items.RemoveAt(3);
  items.RemoveAt(2);
  EXPECT_FALSE(e2.MoveNext());  // past the new end: ends quietly
}

TEST(ItemCollection, QuellfehlerWerdenNeutral) {
  Meldungen m;
  auto c = std::make_shared<ItemsControl>();
  c->set_ItemsSource(std::make_shared<Zerbrechlich>());
  EXPECT_EQ(c->get_Items().get_Count(), 3);
  EXPECT_FALSE(c->get_Items().get_Item(1).get_IstDa());
  EXPECT_EQ(c->get_Items().IndexOf(Wert(u"x")), -1);
  m.behandeln = false;
  EXPECT_THROW(c->get_Items().get_Item(0), std::runtime_error);
}

TEST(ItemCollection, Passt) {
  auto eins = MacheListe<Wert>({Wert(u"a")});
  auto zwei = MacheListe<Wert>({Wert(u"a"), Wert(u"b")});
  auto leer = MacheListe<Wert>();
  using A = SammlungsAktion;
  struct Fall {
    SammlungsAenderung a;
    bool passt;
  };
  // Each row gives the action, the new elements, the new start, the old elements and the old
  // start. An Add needs a non-empty new list and a known start, a Remove an old list that is not
  // null. A Replace needs lists of equal length: one for two is refused. A Move is accepted for
  // one element with both starts known, and a Reset that carries lists and starts is refused.
  const Fall faelle[] = {
      {{A::Add, eins, 0, nullptr, -1}, true},   {{A::Add, eins, -1, nullptr, -1}, false},
      {{A::Add, leer, 0, nullptr, -1}, false},  {{A::Remove, nullptr, -1, eins, 2}, true},
      {{A::Remove, nullptr, -1, nullptr, 2}, false}, {{A::Replace, eins, 1, eins, 1}, true},
      {{A::Replace, eins, 1, zwei, 1}, false},  {{A::Move, eins, 1, eins, 0}, true},
      {{A::Move, zwei, 1, zwei, 0}, false},     {{A::Move, eins, 1, eins, -1}, false},
      {{A::Reset, eins, 0, eins, 0}, false},
  };
  for (const Fall& f : faelle) EXPECT_EQ(ItemCollection::Passt(f.a), f.passt) << f.a.ToString();
}

}  // namespace
}  // namespace ostrel::ui
