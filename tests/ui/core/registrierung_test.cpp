// Registration, per-type defaults and the level arithmetic of the value store.
#include <gtest/gtest.h>

#include <limits>

#include "tests/ui/core/hilfen.h"

namespace ostrel::ui::test {
namespace {

// Tests registration, defaults per type and the value store beneath a property. The registry is
// shared by the whole process and keeps growing, so the tests register new properties as they go,
// under names unused for that owner, and compare against an index or list size read beforehand.
// The small classes serve as two independent owners and as a type outside the OstrelObject
// hierarchy. The second half fetches a store through Hole or Finde and calls its level operations
// directly, watching the returned flag, the old value and the mask of occupied levels.
class Besitzer : public OstrelObject {
  OSTREL_KLASSE(Besitzer, OstrelObject)
};
class Zweiter : public OstrelObject {
  OSTREL_KLASSE(Zweiter, OstrelObject)
};
class Kein {};  // not an OstrelObject
}  // namespace
}  // namespace ostrel::ui::test

// Gives Kein the name printed in the refusal messages. A specialisation must stand in a namespace
// that encloses its template, so the test namespace is closed before it and opened again
// afterwards.
template <>
struct ostrel::TypName<ostrel::ui::test::Kein> {
  static constexpr std::string_view Name = "Kein";
};

namespace ostrel::ui::test {
namespace {

TEST(Registrierung, OneNamePerOwnerTypeWithoutUsingUpAnIndexOnFailure) {
  auto* a = OstrelProperty<>::Register<Besitzer, int>(u"Value");
  auto* b = OstrelProperty<>::Register<Zweiter, int>(u"Value");
  EXPECT_NE(a->get_Index(), b->get_Index());
  try {
    // A different value type does not make it a different property: owner and name together must
    // be unique, which is why Zweiter could reuse the name above.
    OstrelProperty<>::Register<Besitzer, double>(u"Value");
    ADD_FAILURE();
  } catch (const ArgumentFehler& f) {
    EXPECT_EQ(f.Meldung(), "Die Eigenschaft „Value“ ist für Besitzer bereits registriert.");
    EXPECT_EQ(f.Parameter(), "name");
  }
  auto* c = OstrelProperty<>::Register<Besitzer, int>(u"value");  // case matters
  // The refused registration happened between b and c. Had it used up a number, c would be two
  // after b instead of one.
  EXPECT_EQ(c->get_Index(), b->get_Index() + 1);
  EXPECT_EQ(c->ToString(), "Besitzer.value");
}

TEST(Registrierung, RefusesMissingAndBlankNamesBeforeTheRegistry) {
  const auto vorher = OstrelProperty<>::Register<Besitzer, int>(u"VorDemName")->get_Index();
  // A default-constructed view has a null data pointer and counts as a missing name. The view of
  // u"" below is just as empty but not null, and gets the general argument error.
  EXPECT_THROW((OstrelProperty<>::Register<Besitzer, int>(std::u16string_view{})), NullArgumentFehler);
  // The last name mixes a tab with U+3000, the ideographic space, so blank is not limited to ASCII
  // spaces.
  for (std::u16string_view n : {u"", u"   ", u"\t\u3000"}) {
    try {
      OstrelProperty<>::Register<Besitzer, int>(n);
      ADD_FAILURE();
    } catch (const NullArgumentFehler&) {
      // This clause stands ahead of the general one so that a null error cannot pass for the
      // expected ArgumentFehler.
      ADD_FAILURE();
    } catch (const ArgumentFehler& f) {
      EXPECT_EQ(f.Parameter(), "name");
    }
  }
  // One null and three blank names were refused in between, and the next index is still the very
  // next number.
  EXPECT_EQ((OstrelProperty<>::Register<Besitzer, int>(u"NachDemName")->get_Index()), vorher + 1);
}

TEST(Registrierung, AMetadataWhoseDefaultFailsItsValidationIsRefusedFirst) {
  try {
    // Both arguments are bad: the name is blank, and the default -1 fails w >= 0. The error names
    // metadata, which shows that the default is checked before the name.
    OstrelProperty<>::Register<Besitzer, int>(u"   ", {.Standardwert = -1, .Pruefe = [](const int& w) {
                                                          return w >= 0;
                                                        }});
    ADD_FAILURE();
  } catch (const ArgumentFehler& f) {
    EXPECT_EQ(f.Meldung(), "Der Standardwert von „   “ besteht die eigene Validierung nicht.");
    EXPECT_EQ(f.Parameter(), "metadata");
  }
  EXPECT_THROW(OstrelProperty<int>::Gepruefte(u"x", nullptr), NullArgumentFehler);
}

TEST(Registrierung, WithoutMetadataTheDefaultIsTheZeroValueAndNothingInheritsOrCoerces) {
  auto* p = OstrelProperty<>::Register<Besitzer, std::shared_ptr<Knoten>>(u"Leer");
  EXPECT_EQ(p->get_Metadata().Standardwert, nullptr);
  EXPECT_FALSE(p->get_Inherits());
  EXPECT_FALSE(p->get_Metadata().BegrenztStandard);
  EXPECT_FALSE(p->get_IsAttached());
  EXPECT_FALSE(p->get_IsReadOnly());
  auto* q = OstrelProperty<>::RegisterAttachedReadOnly<Besitzer, int>(u"AngehaengtNurLesbar");
  EXPECT_TRUE(q->get_Property()->get_IsAttached());
  EXPECT_TRUE(q->get_Property()->get_IsReadOnly());
}

TEST(Registrierung, InheritingPropertiesJoinTheListInRegistrationOrder) {
  // Properties registered elsewhere in the process may already be in the list, so positions are
  // counted from its present size.
  const auto vorher = OstrelProperty<>::ErblicheEigenschaften().size();
  auto* e1 = OstrelProperty<>::Register<Besitzer, int>(u"Erb1", {.Erbt = true});
  // Registered between the two inheriting ones to show that it takes no place in the list.
  OstrelProperty<>::Register<Besitzer, int>(u"KeinErbe");
  auto* e2 = OstrelProperty<>::RegisterAttached<Besitzer, int>(u"Erb2", {.Erbt = true});
  const auto& liste = OstrelProperty<>::ErblicheEigenschaften();
  ASSERT_EQ(liste.size(), vorher + 2);
  EXPECT_EQ(liste[vorher], e1);
  EXPECT_EQ(liste[vorher + 1], e2);
}

TEST(Registrierung, PerTypeDefaultsFollowTheNearestClassBelowTheOwner) {
  auto* p = OstrelProperty<>::Register<Knoten, int>(u"ProTyp", {.Standardwert = 1});
  // Covers Enkel as well, until Enkel gets an entry of its own. The lookup takes the entry nearest
  // to the object's class: first 2 for both, then 3 for Enkel.
  p->OverrideMetadata(&TypVon<Abgeleitet>(), 2);
  Knoten k;
  Abgeleitet a;
  Enkel e;
  EXPECT_EQ(k.GetValue(p), 1);
  EXPECT_EQ(a.GetValue(p), 2);
  EXPECT_EQ(e.GetValue(p), 2);
  p->OverrideMetadata(&TypVon<Enkel>(), 3);
  // e was created before this override but has no store, so the default is looked up at each read
  // and the new 3 appears.
  EXPECT_EQ(e.GetValue(p), 3);
  EXPECT_EQ(p->GetDefaultValue(&TypVon<Enkel>()), 3);
  EXPECT_EQ(p->GetDefaultValue(&TypVon<Knoten>()), 1);
  EXPECT_THROW(p->GetDefaultValue(nullptr), NullArgumentFehler);
}

TEST(Registrierung, AStoreKeepsTheDefaultOfItsCreation) {
  auto* p = OstrelProperty<>::Register<Knoten, int>(u"Spaet", {.Standardwert = 1});
  Abgeleitet mitSpeicher, ohne;
  int n = 0;
  // Subscribing creates a store, and the store takes the default in force at that moment, 1. The
  // later override to 5 reaches ohne, which has no store, but not this object.
  auto abo = mitSpeicher.Abonniere(p, [&](OstrelObject&, const int&, const int&) { ++n; });
  p->OverrideMetadata(&TypVon<Abgeleitet>(), 5);
  EXPECT_EQ(mitSpeicher.GetValue(p), 1);
  EXPECT_EQ(ohne.GetValue(p), 5);
}

TEST(Registrierung, OverrideMetadataChecksTypeOwnerValidationAndDuplicates) {
  auto* p = OstrelProperty<>::Register<Knoten, int>(
      u"Ueberschrieben", {.Standardwert = 1, .Pruefe = [](const int& w) { return w < 100; }});
  auto* angehaengt = OstrelProperty<>::RegisterAttached<Knoten, int>(u"UeberallSetzbar");
  struct Fall {
    std::function<void()> tu;
    std::string meldung, parameter;
  };
  // The cases fail for four reasons: the type does not descend from the owner, it is no
  // OstrelObject even for an attached property, it is the owner itself, or the new default 100
  // fails w < 100.
  const Fall faelle[] = {
      {[&] { p->OverrideMetadata(&TypVon<Fremd>(), 2); }, "Fremd trägt die Eigenschaft Knoten.Ueberschrieben nicht.",
       "forType"},
      {[&] { p->OverrideMetadata(&TypVon<Kein>(), 2); }, "Kein trägt die Eigenschaft Knoten.Ueberschrieben nicht.",
       "forType"},
      {[&] { angehaengt->OverrideMetadata(&TypVon<Kein>(), 2); },
       "Kein trägt die Eigenschaft Knoten.UeberallSetzbar nicht.", "forType"},
      {[&] { p->OverrideMetadata(&TypVon<Knoten>(), 2); },
       "Für Knoten gilt der registrierte Standardwert von Knoten.Ueberschrieben.", "forType"},
      {[&] { p->OverrideMetadata(&TypVon<Abgeleitet>(), 100); },
       "Der Standardwert „100“ ist für Knoten.Ueberschrieben ungültig.", "defaultValue"},
  };
  for (const Fall& f : faelle) {
    try {
      f.tu();
      ADD_FAILURE() << f.meldung;
    } catch (const ArgumentFehler& e) {
      EXPECT_EQ(e.Meldung(), f.meldung);
      EXPECT_EQ(e.Parameter(), f.parameter);
    }
  }
  EXPECT_THROW(p->OverrideMetadata(nullptr, 2), NullArgumentFehler);
  EXPECT_NO_THROW(angehaengt->OverrideMetadata(&TypVon<Fremd>(), 4));  // attached: any OstrelObject type
  Fremd fremd;
  EXPECT_EQ(fremd.GetValue(angehaengt), 4);
  // The refused 100 from the table was meant for the same type. It must have left no entry behind,
  // or this call would already count as the second override.
  p->OverrideMetadata(&TypVon<Abgeleitet>(), 7);
  try {
    // The value is again 7, so what is refused is the second override itself and not a conflicting
    // value.
    p->OverrideMetadata(&TypVon<Abgeleitet>(), 7);
    ADD_FAILURE();
  } catch (const UngueltigeOperation& e) {
    EXPECT_EQ(e.Meldung(), "Der Standardwert von Knoten.Ueberschrieben ist für Abgeleitet schon überschrieben.");
  }
  EXPECT_EQ(p->GetDefaultValue(&TypVon<Abgeleitet>()), 7);
}

// ----- level arithmetic ----------------------------------------------------------------

TEST(Wertspeicher, WithoutCoercionLowerWritesWaitAndClearingRevealsThem) {
  auto* p = OstrelProperty<>::Register<Knoten, int>(u"Stufen");
  Knoten k;
  auto& s = k.Hole(p);
  int alt = -1;
  // The result says whether the effective value changed, and alt receives the effective value from
  // before. Level 2 below then answers false, because 5 at level 6 still wins, but fills alt all
  // the same.
  EXPECT_TRUE(s.Setze(k, 6, 5, alt));
  EXPECT_FALSE(s.Setze(k, 2, 7, alt));
  EXPECT_EQ(alt, 5);
  // Freeing level 6 uncovers the 7 that has been waiting at level 2, so the effective value
  // changes from 5 to 7.
  EXPECT_TRUE(s.Loesche(k, 6, alt));
  EXPECT_EQ(alt, 5);
  EXPECT_EQ(s.Wirksam(), 7);
  EXPECT_FALSE(s.Loesche(k, 4, alt));  // never occupied
  EXPECT_EQ(s.Lies(6), 0);
  EXPECT_THROW(s.Lies(7), BereichsFehler);
  EXPECT_THROW(s.Setze(k, 7, 1, alt), BereichsFehler);
}

TEST(Wertspeicher, CoercionRunsOnTheWinnerAndOnTheDefaultOnlyWhenAsked) {
  int aufrufe = 0;
  auto doppelt = [&aufrufe](OstrelObject&, const int& w) {
    ++aufrufe;
    return 2 * w;
  };
  auto* ohne = OstrelProperty<>::Register<Knoten, int>(u"Doppelt", {.Standardwert = 4, .Begrenze = doppelt});
  auto* mit = OstrelProperty<>::Register<Knoten, int>(
      u"DoppeltAuchStandard", {.Standardwert = 4, .BegrenztStandard = true, .Begrenze = doppelt});
  Knoten k;
  k.SetValue(ohne, 3);
  EXPECT_EQ(k.GetValue(ohne), 6);
  k.SetValue(ohne, 10, Vorrang::Theme);  // coercion still runs, on Lokal's 3
  // One call for the 3 at Lokal and one for the Theme write, which coerces the winning 3 again and
  // not the 10 just stored.
  EXPECT_EQ(aufrufe, 2);
  k.ClearValue(ohne, Vorrang::Theme);
  k.ClearValue(ohne);
  // With no level left the plain default 4 applies. The property with BegrenztStandard ends at 2 *
  // 4 = 8 in the same situation.
  EXPECT_EQ(k.GetValue(ohne), 4);
  k.SetValue(mit, 3);
  k.ClearValue(mit);
  EXPECT_EQ(k.GetValue(mit), 8);
  int alt;
  EXPECT_FALSE(k.Hole(mit).BegrenzeNeu(k, alt));  // no level: the default is not coerced again
  const int vorher = aufrufe;
  k.ClearValue(mit);  // not occupied: no callback
  EXPECT_EQ(aufrufe, vorher);
}

TEST(Wertspeicher, AThrowingCoercionLeavesLevelMaskAndValueAsTheyWere) {
  auto* p = OstrelProperty<>::Register<Knoten, int>(u"WirftBeiNull", {.Begrenze = [](OstrelObject&, const int& w) {
                                                                          if (w == 0) throw std::runtime_error("0");
                                                                          return w;
                                                                        }});
  Knoten k;
  k.SetValue(p, 5, Vorrang::Style);
  auto& s = k.Hole(p);
  int alt;
  EXPECT_THROW(s.Setze(k, 6, 0, alt), std::runtime_error);
  // Level n occupies bit n, so Style, level 3, is the one bit set. The failed write to level 6 has
  // left neither its bit nor its value.
  EXPECT_EQ(s.Maske(), 1 << 3);
  EXPECT_EQ(s.Wirksam(), 5);
  EXPECT_EQ(s.Lies(6), 0);
}

TEST(Wertspeicher, SubscribingCreatesAStoreWithTheDefaultAndNotifiesNothing) {
  auto* p = OstrelProperty<>::Register<Knoten, int>(u"NurAbo", {.Standardwert = 3});
  Knoten k;
  int n = 0;
  auto abo = k.Abonniere(p, [&](OstrelObject&, const int&, const int&) { ++n; });
  auto* s = k.Finde(p);
  ASSERT_NE(s, nullptr);
  // The mask tells a store that merely exists from one that holds a value: no bit is set, yet the
  // effective value is already the default 3.
  EXPECT_EQ(s->Maske(), 0);
  EXPECT_EQ(s->Wirksam(), 3);
  EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace ostrel::ui::test
