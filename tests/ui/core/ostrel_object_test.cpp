// Property objects and typed access: the guards and their order, reading defaults,
// writing levels, keys, validation, coercion and the local value.
#include "ui/core/ostrel_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/core/hilfen.h"
#include "ui/core/werte.h"

namespace ostrel::ui {

// Tests property objects through typed access: each test builds its own Knoten, writes, clears or
// reads properties at different levels, and checks the effective value, the number of stores and
// the notifications. The properties are registered once as globals on Knoten, each with the
// default, validation, coercion or callback that some test needs. The enum is here to give
// validation a value with a readable name. Callbacks without captures report into globals such as
// breiteMeldungen and gezaehltGesehen, so a test that reads these must reset them first. Some
// tests go below the public calls, to the index search, the joint creation of stores and the
// numbered levels.
enum class Farbe : std::uint8_t { Rot, Gruen, Blau };
// Supplies the text form that the refusal message for Tinte prints, „Blau“. It stands beside the
// enum, in the enum's own namespace, where argument-dependent lookup can find it.
constexpr std::string_view NameVon(Farbe f) {
  return f == Farbe::Rot ? "Rot" : f == Farbe::Gruen ? "Gruen" : "Blau";
}

namespace test {
namespace {

// NaN is unequal to itself under ==, so the tests judge it by notification counts and by message
// text, not by comparing values.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Holds the number of calls and the old and new value of the latest one; assigning {} resets all
// three.
struct Zaehler {
  int aufrufe = 0;
  double alt = 0, neu = 0;
};
Zaehler breiteMeldungen;

// Validation is written as !(w < 0) and not as w >= 0 because the two differ for NaN: NaN < 0 is
// false, so NaN is accepted here. -0.0 passes too, while -0.5 is refused.
OstrelProperty<double>* const Breite = OstrelProperty<>::Register<Knoten, double>(
    u"Breite", {.Standardwert = 10,
                .Geaendert =
                    [](OstrelObject&, const double& a, const double& n) {
                      ++breiteMeldungen.aufrufe;
                      breiteMeldungen.alt = a;
                      breiteMeldungen.neu = n;
                    },
                .Pruefe = [](const double& w) { return !(w < 0); }});
OstrelProperty<Farbe>* const Tinte = OstrelProperty<>::Register<Knoten, Farbe>(
    u"Tinte", {.Standardwert = Farbe::Rot, .Pruefe = [](const Farbe& f) { return f != Farbe::Blau; }});
// Accepts true alone, which is also its default, so false is the one value that can be refused and
// shown as text.
OstrelProperty<bool>* const Schalter =
    OstrelProperty<>::Register<Knoten, bool>(u"Schalter", {.Standardwert = true, .Pruefe = [](const bool& b) { return b; }});
OstrelProperty<std::u16string>* const Titel = OstrelProperty<>::Register<Knoten, std::u16string>(
    u"Titel", {.Pruefe = [](const std::u16string& t) { return t != u"verboten"; }});
// The default is one Knoten made at registration, so objects without a value of their own all read
// the same pointer. It has to be non-null, because a default must pass its own property's
// validation.
OstrelProperty<std::shared_ptr<Knoten>>* const Verweis = OstrelProperty<>::Register<Knoten, std::shared_ptr<Knoten>>(
    u"Verweis", {.Standardwert = std::make_shared<Knoten>(),
                 .Pruefe = [](const std::shared_ptr<Knoten>& k) { return k != nullptr; }});
OstrelProperty<Thickness>* const Rand = OstrelProperty<>::Register<Knoten, Thickness>(
    u"Rand", {.Pruefe = [](const Thickness& t) { return t.get_IstEndlich(); }});
OstrelProperty<std::optional<bool>>* const Vielleicht =
    OstrelProperty<>::Register<Knoten, std::optional<bool>>(u"Vielleicht");
// The cap depends on the object and not just on the value: 100 without children, 10 with at least
// one. The right result can therefore change without a write, which is what the CoerceValue test
// uses. The default 50 lies between the two caps.
OstrelProperty<std::int32_t>* const Begrenzt = OstrelProperty<>::Register<Knoten, std::int32_t>(
    u"Begrenzt", {.Standardwert = 50, .Begrenze = [](OstrelObject& o, const std::int32_t& w) {
                    return std::min(w, static_cast<Knoten&>(o).kinder.empty() ? 100 : 10);
                  }});
// Registration hands back the key, which allows writing; the property that everyone may read is
// reached through get_Property.
const OstrelPropertyKey<std::int32_t>* const Zustand =
    OstrelProperty<>::RegisterReadOnly<Knoten, std::int32_t>(u"Zustand", {.Standardwert = 1});

TEST(OstrelObject, AFreshObjectHasNoStoresAndReadsDefaultsWithoutCreatingOne) {
  Knoten k;
  EXPECT_EQ(k.SpeicherAnzahl(), 0u);
  EXPECT_FALSE(k.HasLocalValue(Breite));
  EXPECT_EQ(k.Finde(static_cast<const OstrelProperty<>*>(Breite)), nullptr);
  EXPECT_EQ(k.GetValue(Breite), 10);
  EXPECT_EQ(k.GetValue(Tinte), Farbe::Rot);
  EXPECT_EQ(k.GetValue(Titel), u"");
  EXPECT_EQ(k.GetValue(Verweis), Verweis->get_Metadata().Standardwert);
  EXPECT_EQ(k.GetValue(Begrenzt), 50);  // a default without a store is not coerced
  EXPECT_EQ(k.SpeicherAnzahl(), 0u);
  // Starts at 7 to show that a failed read still overwrites the output. It becomes the type's zero
  // value, not the property's default 50.
  std::int32_t lokal = 7;
  EXPECT_FALSE(k.TryReadLocalValue(Begrenzt, lokal));
  EXPECT_EQ(lokal, 0);
}

// An array of these indices (no stores behind them: the search reads indices only).
std::unique_ptr<OstrelObject::Speicherfeld, void (*)(const OstrelObject::Speicherfeld*)> Feld(
    const std::vector<std::int32_t>& indizes) {
  auto* f = OstrelObject::Speicherfeld::Neu(indizes.size());
  for (std::size_t i = 0; i < indizes.size(); ++i) f->Setze(i, indizes[i], nullptr);
  // The caller owns the array. The deleter is Loesche because the array came from Neu and not from
  // a plain new expression.
  return {f, &OstrelObject::Speicherfeld::Loesche};
}

TEST(OstrelObject, SearchReturnsThePositionOrTheComplementOfTheInsertionPoint) {
  // In an empty array the insertion point is 0, and ~0 is -1.
  EXPECT_EQ(OstrelObject::Suche(*Feld({}), 5), -1);
  const auto feld = Feld({3, 7, 9});
  struct Fall {
    std::int32_t gesucht, ergebnis;
  };
  // In {3, 7, 9} the number 8 would go to position 2, so the answer is ~2, which is -3. The
  // complement keeps a miss at the front, ~0 = -1, apart from a hit at the front, 0.
  for (const Fall& f : {Fall{8, ~2}, Fall{3, 0}, Fall{7, 1}, Fall{9, 2}, Fall{1, ~0}, Fall{10, ~3}})
    EXPECT_EQ(OstrelObject::Suche(*feld, f.gesucht), f.ergebnis) << f.gesucht;
  // Sizes around the search's groups of indices, each probed from below its first index to
  // above its last and at the largest index, against the standard library's search.
  for (std::size_t n : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 33u, 64u, 65u, 100u}) {
    std::vector<std::int32_t> indizes;
    // Yields 0, 4, 6, 10, 12 and so on: strictly ascending, with alternating gaps of 4 and 2, so
    // there are hits as well as misses inside the array.
    for (std::size_t i = 0; i < n; ++i) indizes.push_back(static_cast<std::int32_t>(3 * i + i % 2));
    const auto f = Feld(indizes);
    std::vector<std::int32_t> proben = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    // Runs through each number from two below the first index, 0, to two above the last, so that
    // each stored index and each gap is probed.
    for (std::int32_t p = -2; p <= indizes.back() + 2; ++p) proben.push_back(p);
    for (std::int32_t p : proben) {
      const auto it = std::lower_bound(indizes.begin(), indizes.end(), p);
      const auto pos = static_cast<std::int32_t>(it - indizes.begin());
      // lower_bound gives the first index not less than p. If it equals p, that position is
      // expected; otherwise the same position is the insertion point and its complement is
      // expected.
      EXPECT_EQ(OstrelObject::Suche(*f, p), it != indizes.end() && *it == p ? pos : ~pos) << n << " " << p;
    }
  }
}

// Stores made together (a style applying its values) join the array in index order in
// one step, whichever stores exist already; existing stores keep their values.
TEST(OstrelObject, StoresMadeTogetherJoinInIndexOrder) {
  struct Fall {
    const char* name;
    std::vector<const OstrelProperty<>*> vorhanden, angelegt;
    // The expected size of the union of both lists. In "dazwischen", Rand appears in both and is
    // counted once: Breite, Tinte, Titel, Rand and Begrenzt make 5.
    std::size_t anzahl;
  };
  const std::vector<Fall> faelle = {
      {"leer", {}, {Breite, Tinte, Titel}, 3},
      {"alle da", {Breite, Titel}, {Breite, Titel}, 2},
      {"dazwischen", {Tinte, Rand}, {Breite, Titel, Rand, Begrenzt}, 5},
      {"davor und danach", {Titel}, {Breite, Tinte, Rand, Begrenzt}, 5},
      {"nichts", {Breite}, {}, 1},
  };
  for (const auto& f : faelle) {
    Knoten k;
    // Values have different types, so each property needs its own typed write. The values chosen
    // all differ from the defaults, otherwise a store that lost its value would go unnoticed.
    for (const auto* p : f.vorhanden) {
      if (p == Breite) k.SetValue(Breite, 3.0);
      if (p == Tinte) k.SetValue(Tinte, Farbe::Gruen);
      if (p == Titel) k.SetValue(Titel, u"x");
      if (p == Rand) k.SetValue(Rand, Thickness(2));
    }
    auto angelegt = f.angelegt;
    // The joint creation is given its properties in ascending index order. The copy is sorted
    // here, so the table rows above may list them in any order.
    std::sort(angelegt.begin(), angelegt.end(), [](auto* a, auto* b) { return a->get_Index() < b->get_Index(); });
    k.LegeSpeicherAn(angelegt);
    EXPECT_EQ(k.SpeicherAnzahl(), f.anzahl) << f.name;
    for (const auto* p : angelegt) EXPECT_NE(k.Finde(p), nullptr) << f.name << " " << p->ToString();
    // Decides which value to expect below: the one written beforehand, or the default where a
    // store is new or absent.
    const auto gesetzt = [&](const OstrelProperty<>* p) {
      return std::find(f.vorhanden.begin(), f.vorhanden.end(), p) != f.vorhanden.end();
    };
    EXPECT_EQ(k.GetValue(Breite), gesetzt(Breite) ? 3.0 : 10.0) << f.name;
    EXPECT_EQ(k.GetValue(Tinte), gesetzt(Tinte) ? Farbe::Gruen : Farbe::Rot) << f.name;
    EXPECT_EQ(k.GetValue(Titel), gesetzt(Titel) ? u"x" : u"") << f.name;
    EXPECT_EQ(k.GetValue(Rand), gesetzt(Rand) ? Thickness(2) : Rand->get_Metadata().Standardwert) << f.name;
    EXPECT_EQ(k.GetValue(Begrenzt), 50) << f.name;  // an empty store reads as none: not coerced
    EXPECT_FALSE(k.HasLocalValue(Begrenzt)) << f.name;
    // Later writes find the stores made together.
    k.SetValue(Begrenzt, 70);
    // 70 stays below the cap of 100, so it comes back unchanged; 50 here would mean that the write
    // had missed the store.
    EXPECT_EQ(k.GetValue(Begrenzt), 70) << f.name;
  }
}

TEST(OstrelObject, StoresStaySortedByPropertyIndexWhateverTheWriteOrder) {
  Knoten k;
  // Written in the order Rand, Breite, Titel, Tinte, while registration ran Breite, Tinte, Titel,
  // Rand. The later writes have to insert in front of and between existing stores. Reads search by
  // index, so a store in the wrong place would be missed.
  k.SetValue(Rand, Thickness(1));
  k.SetValue(Breite, 3.0);
  k.SetValue(Titel, u"x");
  k.SetValue(Tinte, Farbe::Gruen);
  ASSERT_EQ(k.SpeicherAnzahl(), 4u);
  EXPECT_EQ(k.GetValue(Rand), Thickness(1));
  EXPECT_EQ(k.GetValue(Breite), 3.0);
  EXPECT_EQ(k.GetValue(Titel), u"x");
  EXPECT_EQ(k.GetValue(Tinte), Farbe::Gruen);
}

TEST(OstrelObject, WritingChecksArgumentThreadLevelAndReadOnlyInThisOrder) {
  Knoten k;
  const OstrelProperty<std::int32_t>* nurLesbar = Zustand->get_Property();
  // Null first.
  EXPECT_THROW(k.SetValue(static_cast<const OstrelProperty<double>*>(nullptr), 1.0), NullArgumentFehler);
  // A foreign thread with a bad level and a read-only property sees the thread error.
  auto fehler = AufAnderemThread([&] { k.SetValue(nurLesbar, 5, static_cast<Vorrang>(1)); });
  ASSERT_TRUE(fehler);
  EXPECT_EQ(ArtVon(fehler), "UngueltigeOperation");
  // A read-only refusal is an UngueltigeOperation as well, so the kind alone would not prove the
  // order. The number of the foreign thread is unknown to the test, hence the check of the
  // beginning and the end of the message instead of the whole.
  const std::string erwartet = "Dieses Objekt gehört Thread " + std::to_string(k.get_Besitzer()) + "; Thread ";
  EXPECT_EQ(MeldungVon(fehler).rfind(erwartet, 0), 0u) << MeldungVon(fehler);
  EXPECT_NE(MeldungVon(fehler).find(" darf es nicht ändern."), std::string::npos);
  // On the owner thread the level comes before read-only.
  for (int stufe : {0, 1, 7, 255}) {
    try {
      k.SetValue(nurLesbar, 5, static_cast<Vorrang>(stufe));
      ADD_FAILURE() << stufe;
    } catch (const BereichsFehler& f) {
      EXPECT_EQ(f.Parameter(), "stufe");
      EXPECT_EQ(f.Istwert(), std::to_string(stufe));
      EXPECT_EQ(f.Meldung(), "Setzbar sind die Stufen Theme bis Lokal; „Geerbt“ verwaltet der Baum.");
    }
  }
  try {
    k.SetValue(nurLesbar, 5);
    ADD_FAILURE();
  } catch (const UngueltigeOperation& f) {
    EXPECT_EQ(f.Meldung(), "Knoten.Zustand ist nur lesbar; schreiben kann nur der Besitzer des Schlüssels.");
  }
  EXPECT_EQ(k.SpeicherAnzahl(), 0u);  // no refused write creates a store
}

TEST(OstrelObject, ClearValueChecksThreadBeforeLevelAndReadOnlyWithoutAValue) {
  Knoten k;
  // The level Geerbt is refused too, so the thread error can only appear if the thread is checked
  // first. The same call on the owner thread, next, yields the level error.
  auto fehler = AufAnderemThread([&] { k.ClearValue(Breite, Vorrang::Geerbt); });
  EXPECT_EQ(ArtVon(fehler), "UngueltigeOperation");
  EXPECT_THROW(k.ClearValue(Breite, Vorrang::Geerbt), BereichsFehler);
  EXPECT_THROW(k.ClearValue(static_cast<const OstrelProperty<>*>(nullptr)), NullArgumentFehler);
  try {
    // Nothing was ever written here, so there would be nothing to clear; the refusal comes
    // regardless.
    k.ClearValue(Zustand->get_Property());
    ADD_FAILURE();
  } catch (const UngueltigeOperation& f) {
    EXPECT_NE(f.Meldung().find("ist nur lesbar"), std::string::npos);
  }
}

TEST(OstrelObject, ReadsAreAllowedFromAnyThread) {
  Knoten k;
  k.SetValue(Breite, 4.0);
  k.SetValue(Titel, u"fern");
  double b = 0;
  std::u16string t;
  bool lokal = false;
  std::u16string roh;
  // The helper returns the exception raised on the other thread, so a false result means that none
  // of the four reads threw.
  EXPECT_FALSE(AufAnderemThread([&] {
    b = k.GetValue(Breite);
    t = k.GetValue(Titel);
    lokal = k.HasLocalValue(Titel);
    k.TryReadLocalValue(Titel, roh);
  }));
  EXPECT_EQ(b, 4.0);
  EXPECT_EQ(t, u"fern");
  EXPECT_TRUE(lokal);
  EXPECT_EQ(roh, u"fern");
}

TEST(OstrelObject, ValidationRefusesWithTheValuesTextForm) {
  Knoten k;
  struct Fall {
    // The writes have different value types, and wrapping each one in a function lets a single
    // table hold them all.
    std::function<void()> schreibe;
    std::string meldung;
  };
  const Fall faelle[] = {
      {[&] { k.SetValue(Tinte, Farbe::Blau); }, "Der Wert „Blau“ ist für Knoten.Tinte ungültig."},
      {[&] { k.SetValue(Schalter, false); }, "Der Wert „False“ ist für Knoten.Schalter ungültig."},
      {[&] { k.SetValue(Verweis, nullptr); }, "Der Wert „“ ist für Knoten.Verweis ungültig."},
      {[&] { k.SetValue(Breite, -0.5); }, "Der Wert „-0.5“ ist für Knoten.Breite ungültig."},
      {[&] { k.SetValue(Titel, u"verboten"); }, "Der Wert „verboten“ ist für Knoten.Titel ungültig."},
      {[&] { k.SetValue(Rand, Thickness(NaN)); },
       "Der Wert „Thickness { Left = NaN, Top = NaN, Right = NaN, Bottom = NaN, Waagrecht = NaN, Senkrecht = NaN, "
       "IstEndlich = False }“ ist für Knoten.Rand ungültig."},
  };
  for (const Fall& f : faelle) {
    try {
      f.schreibe();
      ADD_FAILURE() << f.meldung;
    } catch (const ArgumentFehler& e) {
      EXPECT_EQ(e.Meldung(), f.meldung);
      EXPECT_EQ(e.Parameter(), "wert");
    }
  }
  // Validation comes before a store is made, so six refused writes leave the object without any.
  EXPECT_EQ(k.SpeicherAnzahl(), 0u);
  EXPECT_EQ(k.GetValue(Tinte), Farbe::Rot);
}

TEST(OstrelObject, WritingTheCurrentValueStoresItLocallyAndNotifiesNobody) {
  Knoten k;
  breiteMeldungen = {};
  k.SetValue(Breite, 10.0);  // equals the default
  // The Lokal level is now occupied although the effective value is still 10: occupying a level
  // and changing the value are separate matters.
  EXPECT_TRUE(k.HasLocalValue(Breite));
  EXPECT_EQ(breiteMeldungen.aufrufe, 0);
  k.SetValue(Breite, 12.0);
  EXPECT_EQ(breiteMeldungen.aufrufe, 1);
  EXPECT_EQ(breiteMeldungen.alt, 10);
  EXPECT_EQ(breiteMeldungen.neu, 12);
}

TEST(OstrelObject, NaNOverNaNAndZeroOverMinusZeroNotifyNobody) {
  Knoten k;
  breiteMeldungen = {};
  k.SetValue(Breite, NaN);
  EXPECT_EQ(breiteMeldungen.aufrufe, 1);
  // Places NaN at a level below Lokal, so that clearing Lokal swaps one NaN for another. A plain
  // == would call that a change and raise the count to 2.
  k.SetValue(Breite, NaN, Vorrang::Style);
  k.ClearValue(Breite);  // Style's NaN takes over: no change
  EXPECT_EQ(breiteMeldungen.aufrufe, 1);
  k.SetValue(Breite, -0.0);
  EXPECT_EQ(breiteMeldungen.aufrufe, 2);
  // -0.0 and 0.0 compare equal, so this counts as no change, and the effective value is not
  // replaced either.
  k.SetValue(Breite, 0.0);
  EXPECT_EQ(breiteMeldungen.aufrufe, 2);
  EXPECT_TRUE(std::signbit(k.GetValue(Breite)));  // the effective value keeps its earlier form
}

TEST(OstrelObject, LowerLevelsWaitUntilTheHigherOneIsCleared) {
  Knoten k;
  breiteMeldungen = {};
  k.SetValue(Breite, 20.0);
  k.SetValue(Breite, 30.0, Vorrang::Theme);
  k.SetValue(Breite, 40.0, Vorrang::Style);
  // Only the 20 was announced. The two lower writes are stored at their levels but do not alter
  // what wins.
  EXPECT_EQ(breiteMeldungen.aufrufe, 1);
  EXPECT_EQ(k.GetValue(Breite), 20);
  // Of the two waiting levels Style outranks Theme, so 40 takes over and not 30. The value runs
  // 20, 40, 30, 10 through the test, one notification for each step including the first.
  k.ClearValue(Breite);
  EXPECT_EQ(breiteMeldungen.aufrufe, 2);
  EXPECT_EQ(breiteMeldungen.alt, 20);
  EXPECT_EQ(breiteMeldungen.neu, 40);
  k.ClearValue(Breite, Vorrang::Style);
  EXPECT_EQ(k.GetValue(Breite), 30);
  k.ClearValue(Breite, Vorrang::Theme);
  EXPECT_EQ(k.GetValue(Breite), 10);  // the store's default again
  EXPECT_EQ(breiteMeldungen.aufrufe, 4);
  k.ClearValue(Breite, Vorrang::Animation);  // never set
  EXPECT_EQ(breiteMeldungen.aufrufe, 4);
}

// Each of the levels 1 to 6 keeps its own slot; level 0 stands for none and is never
// stored, and there is no level above 6.
TEST(OstrelObject, EveryLevelKeepsItsOwnSlotAndLevelZeroIsNeverStored) {
  Knoten k;
  // Uses the numbered call directly because SetValue refuses level 1. The slots then hold 101 to
  // 106, so each value tells which level it came from.
  for (std::uint8_t stufe = 1; stufe <= HoechsteStufe; ++stufe) k.SetzeStufe(Breite, 100.0 + stufe, stufe, -1);
  auto& s = *k.Finde(Breite);
  // Reading level 0 is allowed and gives the type's zero value, not the property's default 10.
  EXPECT_EQ(s.Lies(0), 0.0);
  // Clearing from the top down makes the next lower level the winner each time: 106, then 105,
  // down to 101, and finally the default 10 with an empty mask.
  for (std::uint8_t stufe = HoechsteStufe; stufe >= 1; --stufe) {
    EXPECT_EQ(s.Lies(stufe), 100.0 + stufe) << int(stufe);
    EXPECT_EQ(k.GetValue(Breite), 100.0 + stufe) << int(stufe);
    k.LoescheStufe(Breite, stufe, -1);
    EXPECT_EQ(s.Lies(stufe), 0.0) << int(stufe);
  }
  EXPECT_EQ(k.GetValue(Breite), 10.0);
  EXPECT_EQ(s.Maske(), 0);
  for (const std::uint8_t stufe : {std::uint8_t{0}, std::uint8_t{7}}) {
    try {
      k.SetzeStufe(Breite, 1.0, stufe, -1);
      ADD_FAILURE() << int(stufe);
    } catch (const BereichsFehler& f) {
      EXPECT_STREQ(f.what(), ("Die Stufe " + std::to_string(stufe) + " gibt es nicht.").c_str());
    }
  }
  // The refused levels 0 and 7 have set no bit and left the default in force.
  EXPECT_EQ(s.Maske(), 0);
  EXPECT_EQ(k.GetValue(Breite), 10.0);
}

TEST(OstrelObject, ClearingWithoutAStoreCreatesNone) {
  Knoten k;
  k.ClearValue(Breite);
  k.ClearValue(Titel, Vorrang::Trigger);
  EXPECT_EQ(k.SpeicherAnzahl(), 0u);
}

TEST(OstrelObject, TheKeyWritesAndClearsAReadOnlyPropertyAtLokal) {
  Knoten k;
  const auto* p = Zustand->get_Property();
  // The overload that takes the key skips the read-only refusal, but the thread check still
  // applies, as the foreign write further down shows.
  k.SetValue(Zustand, 9);
  EXPECT_EQ(k.GetValue(p), 9);
  EXPECT_TRUE(k.HasLocalValue(p));
  k.ClearValue(Zustand);
  EXPECT_EQ(k.GetValue(p), 1);
  EXPECT_THROW(k.SetValue(static_cast<const OstrelPropertyKey<int>*>(nullptr), 1), NullArgumentFehler);
  EXPECT_EQ(ArtVon(AufAnderemThread([&] { k.SetValue(Zustand, 2); })), "UngueltigeOperation");
  EXPECT_TRUE(p->get_IsReadOnly());
}

TEST(OstrelObject, TryReadLocalValueReturnsTheRawLocalValueBeforeCoercion) {
  Knoten k;
  k.SetValue(Begrenzt, 500);
  // The knot has no children, so 500 is capped at 100, while the store keeps the 500 that was
  // written.
  EXPECT_EQ(k.GetValue(Begrenzt), 100);
  std::int32_t roh = 0;
  EXPECT_TRUE(k.TryReadLocalValue(Begrenzt, roh));
  EXPECT_EQ(roh, 500);
}

TEST(OstrelObject, CoerceValueReappliesCoercionOnlyWhereALevelIsOccupied) {
  Knoten k, kind;
  int meldungen = 0;
  auto abo = k.Abonniere(Begrenzt, [&](OstrelObject&, const std::int32_t&, const std::int32_t&) { ++meldungen; });
  k.CoerceValue(Begrenzt);  // store without a level: nothing
  EXPECT_EQ(meldungen, 0);
  // 50 equals the default and lies below the cap of 100, so this write notifies nobody. The one
  // notification counted later therefore comes from CoerceValue, going from 50 to 10.
  k.SetValue(Begrenzt, 50);
  // Adding to the list directly writes no property, so the value stays at 50 until CoerceValue is
  // called.
  k.kinder.push_back(&kind);  // the coercion now caps at 10
  k.CoerceValue(Begrenzt);
  EXPECT_EQ(k.GetValue(Begrenzt), 10);
  EXPECT_EQ(meldungen, 1);
  EXPECT_EQ(SignalArgs::Tiefe(), 0);
  Knoten ohne;
  // Without a store there is no level to coerce, and the call must not create a store just to find
  // that out.
  ohne.CoerceValue(Begrenzt);
  EXPECT_EQ(ohne.SpeicherAnzahl(), 0u);
  EXPECT_EQ(ArtVon(AufAnderemThread([&] { k.CoerceValue(Begrenzt); })), "UngueltigeOperation");
}

TEST(OstrelObject, OptionalValuesCompareByPresenceThenValue) {
  Knoten k;
  int meldungen = 0;
  auto abo = k.Abonniere(Vielleicht, [&](OstrelObject&, const std::optional<bool>&, const std::optional<bool>&) {
    ++meldungen;
  });
  // An empty optional is already the default, so nothing changes. false differs from empty by its
  // presence and is announced once; writing it again is not.
  k.SetValue(Vielleicht, std::nullopt);
  EXPECT_EQ(meldungen, 0);
  k.SetValue(Vielleicht, false);
  EXPECT_EQ(meldungen, 1);
  k.SetValue(Vielleicht, false);
  EXPECT_EQ(meldungen, 1);
}

TEST(OstrelObject, ReferenceValuesCompareByIdentityAndTextsByContent) {
  Knoten k;
  int meldungen = 0;
  auto a = k.Abonniere(Verweis, [&](OstrelObject&, const std::shared_ptr<Knoten>&, const std::shared_ptr<Knoten>&) {
    ++meldungen;
  });
  // Both handlers raise the same counter, so the expected numbers run on across the two
  // properties: default to x is 1, x to y is 2, the first text is 3.
  auto b = k.Abonniere(Titel, [&](OstrelObject&, const std::u16string&, const std::u16string&) { ++meldungen; });
  auto x = std::make_shared<Knoten>(), y = std::make_shared<Knoten>();
  k.SetValue(Verweis, x);
  k.SetValue(Verweis, x);
  EXPECT_EQ(meldungen, 1);
  k.SetValue(Verweis, y);
  EXPECT_EQ(meldungen, 2);
  // Two separate strings with equal content. Were texts compared by identity like the pointers
  // above, the second write would notify again.
  std::u16string eins = u"gleich", zwei = u"gleich";
  k.SetValue(Titel, eins);
  k.SetValue(Titel, zwei);
  EXPECT_EQ(meldungen, 3);
}

// A text that counts how often it is copied.
struct Gezaehlt {
  // One counter for all instances, so a copy made anywhere between caller and callback shows up.
  // It outlives a test and must be set to 0 before counting.
  static inline int kopien = 0;
  std::u16string text;
  Gezaehlt() = default;
  explicit Gezaehlt(std::u16string t) : text(std::move(t)) {}
  Gezaehlt(const Gezaehlt& o) : text(o.text) { ++kopien; }
  // Moves are defaulted and leave the counter alone, which is what separates a value handed on
  // from a value copied.
  Gezaehlt(Gezaehlt&&) noexcept = default;
  Gezaehlt& operator=(const Gezaehlt& o) {
    text = o.text;
    ++kopien;
    return *this;
  }
  Gezaehlt& operator=(Gezaehlt&&) noexcept = default;
  // Compares text alone, since a static member takes no part in a defaulted comparison. Two
  // separately built values with text "zwei" are therefore equal.
  bool operator==(const Gezaehlt&) const = default;
  std::string ToString() const { return "Gezaehlt"; }
};

std::vector<std::u16string> gezaehltGesehen;
OstrelProperty<Gezaehlt>* const Langtext = OstrelProperty<>::Register<Knoten, Gezaehlt>(
    u"Langtext", {.Geaendert = [](OstrelObject&, const Gezaehlt& a, const Gezaehlt& n) {
      gezaehltGesehen.push_back(a.text + u">" + n.text);
    }});

TEST(OstrelObject, AValueHandedOverIsNotCopiedOnItsWayToTheCallbacks) {
  Knoten k;
  std::vector<std::u16string> handler;
  auto a = k.Abonniere(Langtext, [&](OstrelObject&, const Gezaehlt& alt, const Gezaehlt& neu) {
    handler.push_back(alt.text + u">" + neu.text);
  });
  gezaehltGesehen.clear();
  // Reset after subscribing, so that just the writes below are measured.
  Gezaehlt::kopien = 0;
  k.SetValue(Langtext, Gezaehlt(u"eins"));
  k.SetValue(Langtext, Gezaehlt(u"zwei"));
  k.SetValue(Langtext, Gezaehlt(u"zwei"));  // equal: nobody hears of it
  EXPECT_EQ(Gezaehlt::kopien, 0);
  EXPECT_EQ(gezaehltGesehen, (std::vector<std::u16string>{u">eins", u"eins>zwei"}));
  EXPECT_EQ(handler, gezaehltGesehen);
  // A value the caller keeps is copied once, into the store.
  const Gezaehlt drei(u"drei");
  // drei is const and still belongs to the caller, so its text cannot be moved out and one copy is
  // unavoidable.
  k.SetValue(Langtext, drei);
  EXPECT_EQ(Gezaehlt::kopien, 1);
  EXPECT_EQ(k.GetValue(Langtext).text, u"drei");
}

TEST(OstrelObject, CallbacksKeepTheirOldAndNewValuesWhileTheyWriteTheSameProperty) {
  // The values a callback gets are the store's own, held and not copied: writes inside
  // the callback, and a round of freeing replaced values, must leave them as they were.
  Knoten k;
  std::vector<std::u16string> gesehen;
  bool innen = false;
  auto a = k.Abonniere(Titel, [&](OstrelObject& o, const std::u16string& alt, const std::u16string& neu) {
    // The writes below call this same handler again. The flag limits them to one level: nested
    // calls skip this block and merely log what they were given.
    if (!innen) {
      innen = true;
      for (const char16_t* t : {u"innen eins", u"innen zwei"}) o.SetValue(Titel, std::u16string(t));
      // Releases values that have been replaced, among them the first text, while the outer call
      // still holds references to its alt and neu. Were the outer call's values not held, the log
      // line below would read freed memory.
      RaeumeZurueckgestelltesAuf();
      o.SetValue(Titel, std::u16string(u"innen drei, lang genug für einen eigenen Speicherblock"));
      innen = false;
    }
    // Logged after the nested writes, so the outer call's entry comes last. The order is first
    // text to "innen eins", "innen eins" to "innen zwei", "innen zwei" to "innen drei", then empty
    // to first text: four entries.
    gesehen.push_back(alt + u">" + neu);
  });
  k.SetValue(Titel, std::u16string(u"erster Text, lang genug für einen eigenen Speicherblock"));
  ASSERT_EQ(gesehen.size(), 4u);
  EXPECT_EQ(gesehen.back(), u">erster Text, lang genug für einen eigenen Speicherblock");
  EXPECT_EQ(gesehen[0], u"erster Text, lang genug für einen eigenen Speicherblock>innen eins");
  EXPECT_EQ(k.GetValue(Titel), u"innen drei, lang genug für einen eigenen Speicherblock");
}

TEST(OstrelObject, ThreadNumbersAreSmallSequentialAndDistinct) {
  const std::int32_t hier = ThreadKennung();
  std::int32_t dort = 0;
  std::thread([&] { dort = ThreadKennung(); }).join();
  EXPECT_GT(hier, 0);
  EXPECT_NE(hier, dort);
  // A loose bound that fits numbers handed out one after another and would fail for large
  // arbitrary identifiers.
  EXPECT_LT(dort, 1000);
  Knoten k;
  // An object belongs to the thread that creates it; the write checks compare against this number.
  EXPECT_EQ(k.get_Besitzer(), hier);
}

}  // namespace
}  // namespace test
}  // namespace ostrel::ui
