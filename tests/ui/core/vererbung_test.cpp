// Inheritance: setting the parent with its cycle and depth limits, re-inheritance,
// propagation down the tree, snapshots of children and the 1024-level bound.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/ui/core/hilfen.h"

namespace ostrel::ui::test {
namespace {

OstrelProperty<int>* const Erbe = OstrelProperty<>::Register<Knoten, int>(u"Erbe", {.Standardwert = 1, .Erbt = true});
OstrelProperty<int>* const NichtErbe = OstrelProperty<>::Register<Knoten, int>(u"NichtErbe");
OstrelProperty<std::u16string>* const ErbText =
    OstrelProperty<>::Register<Knoten, std::u16string>(u"ErbText", {.Erbt = true});

// A chain of n nodes, linked top-down (each link passes the depth check).
std::vector<std::unique_ptr<Knoten>> Kette(int n) {
  std::vector<std::unique_ptr<Knoten>> k;
  for (int i = 0; i < n; ++i) {
    k.push_back(std::make_unique<Knoten>());
    if (i > 0) k[i - 1]->Haenge(*k[i]);
  }
  return k;
}

TEST(Vererbung, RefusesItselfAndItsDescendantsAsParent) {
  Knoten a, b, c;
  a.Haenge(b);
  b.Haenge(c);
  for (OstrelObject* p : {static_cast<OstrelObject*>(&a), static_cast<OstrelObject*>(&c)}) {
    try {
      a.SetzeVererbungsEltern(p);
      ADD_FAILURE();
    } catch (const UngueltigeOperation& f) {
      EXPECT_EQ(f.Meldung(), "Ein Objekt kann nicht von sich selbst oder einem seiner Nachkommen erben.");
    }
  }
  EXPECT_EQ(a.get_VererbungsEltern(), nullptr);
}

TEST(Vererbung, AChainOf1024IsAcceptedAndThe1025thLinkRefused) {
  auto k = Kette(1024);
  Knoten extra;
  try {
    extra.SetzeVererbungsEltern(k.back().get());
    ADD_FAILURE();
  } catch (const ArgumentFehler& f) {
    EXPECT_EQ(f.Meldung(), "Der Baum wäre tiefer als 1024 Ebenen.");
    EXPECT_EQ(f.Parameter(), "eltern");
  }
  EXPECT_EQ(extra.get_VererbungsEltern(), nullptr);
  auto kurz = Kette(1023);
  EXPECT_NO_THROW(kurz.back()->Haenge(extra));
  EXPECT_EQ(OstrelObject::Hoehe(*kurz.front(), 1), 1024);
}

// The height walk follows the children the tree lists, which need not be linked back:
// it stops at 1024 whatever it meets, a listed chain deeper than that or a cycle.
TEST(Vererbung, SubtreeHeightIsCappedAt1024) {
  struct Fall {
    const char* was;
    int kette;        // nodes listed one below the other, not linked
    bool selbstKind;  // the last node lists itself
    std::int32_t hoehe;
  } faelle[] = {
      {"10 listed", 10, false, 10},
      {"1024 listed", 1024, false, 1024},
      {"3000 listed", 3000, false, 1024},
      {"one node listing itself", 1, true, 1024},
  };
  for (const auto& f : faelle) {
    std::vector<std::unique_ptr<Knoten>> k;
    for (int i = 0; i < f.kette; ++i) {
      k.push_back(std::make_unique<Knoten>());
      if (i > 0) k[i - 1]->kinder.push_back(k[i].get());
    }
    if (f.selbstKind) k.back()->kinder.push_back(k.back().get());
    EXPECT_EQ(OstrelObject::Hoehe(*k.front(), 1), f.hoehe) << f.was;
    Knoten eltern;
    if (f.hoehe >= 1024) {
      EXPECT_THROW(k.front()->SetzeVererbungsEltern(&eltern), ArgumentFehler) << f.was;
    }
  }
}

TEST(Vererbung, ParentChainPlusSubtreeHeightDecides) {
  auto oben = Kette(1000);
  auto unten25 = Kette(25), unten24 = Kette(24);
  EXPECT_THROW(unten25.front()->SetzeVererbungsEltern(oben.back().get()), ArgumentFehler);
  EXPECT_NO_THROW(unten24.front()->SetzeVererbungsEltern(oben.back().get()));
}

TEST(Vererbung, AChangeAtTheTopOfTheDeepestChainReachesTheBottom) {
  auto k = Kette(1024);
  k.front()->SetValue(Erbe, 42);
  EXPECT_EQ(k.back()->GetValue(Erbe), 42);
  k.front()->SetValue(ErbText, u"unten");
  EXPECT_EQ(k.back()->GetValue(ErbText), u"unten");
}

TEST(Vererbung, ANotificationAtDepth1023CarriesTheValueNoFurther) {
  // Linked bottom-up before the lists are filled, the check cannot see the depth:
  // this builds a chain of 1026 to reach the propagation bound.
  std::vector<std::unique_ptr<Knoten>> k;
  for (int i = 0; i < 1026; ++i) k.push_back(std::make_unique<Knoten>());
  for (int i = 1025; i > 0; --i) k[i]->SetzeVererbungsEltern(k[i - 1].get());
  for (int i = 0; i < 1025; ++i) k[i]->kinder.push_back(k[i + 1].get());
  k[0]->SetValue(Erbe, 7);                // node i is notified at depth i - 1
  EXPECT_EQ(k[1023]->GetValue(Erbe), 7);  // depth 1022
  EXPECT_EQ(k[1024]->GetValue(Erbe), 7);  // depth 1023: written, passes nothing on
  EXPECT_EQ(k[1025]->GetValue(Erbe), 1);
}

TEST(Vererbung, SettingAParentInheritsItsOccupiedValuesAndNoneClearsThem) {
  Knoten eltern, kind;
  eltern.SetValue(Erbe, 5);
  kind.SetzeVererbungsEltern(&eltern);  // not listed: only the re-inheritance runs
  EXPECT_EQ(kind.GetValue(Erbe), 5);
  EXPECT_FALSE(kind.HasLocalValue(Erbe));
  int meldungen = 0;
  auto abo = kind.Abonniere(Erbe, [&](OstrelObject&, const int&, const int&) { ++meldungen; });
  kind.SetzeVererbungsEltern(&eltern);  // same parent again: nothing changes, nothing notified
  EXPECT_EQ(meldungen, 0);
  kind.SetzeVererbungsEltern(nullptr);
  EXPECT_EQ(kind.GetValue(Erbe), 1);
  EXPECT_EQ(meldungen, 1);
}

TEST(Vererbung, AParentWithOnlyItsDefaultPassesNothingDown) {
  Knoten eltern, kind;
  static OstrelProperty<int>* const Eigen = OstrelProperty<>::Register<Abgeleitet, int>(
      u"EigenerStandard", {.Standardwert = 3, .Erbt = true});
  Eigen->OverrideMetadata(&TypVon<Enkel>(), 9);
  Enkel enkel;
  eltern.Haenge(enkel);
  EXPECT_EQ(enkel.GetValue(Eigen), 9);  // its own default, not the parent's
  eltern.SetValue(Eigen, 4);
  EXPECT_EQ(enkel.GetValue(Eigen), 4);
  eltern.ClearValue(Eigen);  // the parent's store has no level: the children clear Geerbt
  EXPECT_EQ(enkel.GetValue(Eigen), 9);
  (void)kind;
}

TEST(Vererbung, AChildWithItsOwnHigherLevelAbsorbsTheChangeSilently) {
  Knoten eltern, kind, enkel;
  eltern.Haenge(kind);
  kind.Haenge(enkel);
  kind.SetValue(Erbe, 100);
  int meldungen = 0;
  auto abo = kind.Abonniere(Erbe, [&](OstrelObject&, const int&, const int&) { ++meldungen; });
  eltern.SetValue(Erbe, 2);
  EXPECT_EQ(meldungen, 0);
  EXPECT_EQ(kind.GetValue(Erbe), 100);
  EXPECT_EQ(enkel.GetValue(Erbe), 100);
  kind.ClearValue(Erbe);
  EXPECT_EQ(kind.GetValue(Erbe), 2);
  EXPECT_EQ(enkel.GetValue(Erbe), 2);
}

TEST(Vererbung, ChildrenListedByAnotherParentAndNonInheritingPropertiesAreNotUpdated) {
  Knoten eltern, anderer, kind;
  anderer.Haenge(kind);
  eltern.kinder.push_back(&kind);  // listed, but inherits from `anderer`
  eltern.SetValue(Erbe, 8);
  EXPECT_EQ(kind.GetValue(Erbe), 1);
  Knoten e2, k2;
  e2.Haenge(k2);
  e2.SetValue(NichtErbe, 3);
  EXPECT_EQ(k2.GetValue(NichtErbe), 0);
}

TEST(Vererbung, AChildWithoutAStoreToldToClearStaysWithoutAStore) {
  Knoten eltern, kind, enkel;
  eltern.Haenge(kind);
  kind.Haenge(enkel);
  eltern.SetValue(NichtErbe, 1);  // gives the parent a store for another property only
  eltern.SetValue(Erbe, 1);       // equals the default: a Lokal level, no change
  eltern.ClearValue(Erbe);
  EXPECT_EQ(kind.SpeicherAnzahl(), 0u);
  EXPECT_EQ(enkel.SpeicherAnzahl(), 0u);
}

// A node that hands out snapshots with tokens and counts the returns.
class SchnappKnoten : public Knoten {
  OSTREL_KLASSE(SchnappKnoten, Knoten)

 public:
  int genommen = 0, zurueck = 0;
  bool wirft = false;
  KinderStand NimmVererbungsStand() override {
    ++genommen;
    return KinderStand(this, MacheListe(kinder), 77, 5, static_cast<std::int32_t>(kinder.size()));
  }
  void GibVererbungsStand(const Liste<OstrelObject*>& k, std::int64_t token, std::int64_t vorher) override {
    EXPECT_EQ(k->size(), kinder.size());
    EXPECT_EQ(token, 77);
    EXPECT_EQ(vorher, 5);
    ++zurueck;
  }
  std::int32_t get_VererbungsKinderAnzahl() const override {
    if (wirft) throw std::runtime_error("live operations must not be used with a snapshot");
    return Knoten::get_VererbungsKinderAnzahl();
  }
};

TEST(Vererbung, ASnapshotWithATokenIsUsedAndGivenBackOnce) {
  SchnappKnoten eltern;
  Knoten a, b;
  eltern.Haenge(a);
  eltern.Haenge(b);
  eltern.wirft = true;
  eltern.SetValue(Erbe, 6);
  EXPECT_EQ(a.GetValue(Erbe), 6);
  EXPECT_EQ(b.GetValue(Erbe), 6);
  EXPECT_EQ(eltern.genommen, 1);
  EXPECT_EQ(eltern.zurueck, 1);
}

TEST(Vererbung, KinderStandChecksItsIndexAndATokenZeroGivesNothingBack) {
  SchnappKnoten besitzer;
  {
    KinderStand s(&besitzer, MacheListe<OstrelObject*>({&besitzer}), 0, 0, 1);
    EXPECT_EQ(s.get_Item(0), &besitzer);
    for (int i : {-1, 1, 100}) EXPECT_THROW(s.get_Item(i), BereichsFehler) << i;
  }
  EXPECT_EQ(besitzer.zurueck, 0);
  KinderStand leer = static_cast<OstrelObject&>(besitzer).OstrelObject::NimmVererbungsStand();
  EXPECT_EQ(leer.get_Kinder(), nullptr);
  EXPECT_EQ(leer.get_Count(), 0);
  EXPECT_THROW(static_cast<const OstrelObject&>(besitzer).OstrelObject::VererbungsKind(0), BereichsFehler);
}

TEST(Vererbung, AChildThatCannotBeFetchedIsReportedAndSkipped) {
  class Kaputt : public Knoten {
   public:
    OstrelObject* VererbungsKind(std::int32_t i) const override {
      if (i == 0) throw std::runtime_error("weg");
      return Knoten::VererbungsKind(i);
    }
  };
  Meldungen m;
  m.markiere = true;
  Kaputt eltern;
  Knoten a, b;
  eltern.Haenge(a);
  eltern.Haenge(b);
  EXPECT_NO_THROW(eltern.SetValue(Erbe, 4));
  EXPECT_EQ(m.gesehen.size(), 1u);
  EXPECT_EQ(b.GetValue(Erbe), 4);
}

TEST(Vererbung, AnExceptionInReinheritanceComesOutAfterEveryProperty) {
  static OstrelProperty<int>* const Wirft = OstrelProperty<>::Register<Knoten, int>(
      u"ErbeWirft", {.Erbt = true, .Geaendert = [](OstrelObject&, const int&, const int&) {
                       throw std::runtime_error("erbe");
                     }});
  static OstrelProperty<int>* const Danach =
      OstrelProperty<>::Register<Knoten, int>(u"ErbeDanach", {.Erbt = true});
  Knoten eltern, kind;
  try {
    eltern.SetValue(Wirft, 1);
  } catch (const std::runtime_error&) {
  }
  eltern.SetValue(Danach, 2);
  EXPECT_THROW(kind.SetzeVererbungsEltern(&eltern), std::runtime_error);
  EXPECT_EQ(kind.get_VererbungsEltern(), &eltern);  // the parent stays set
  EXPECT_EQ(kind.GetValue(Wirft), 1);
  EXPECT_EQ(kind.GetValue(Danach), 2);
}

}  // namespace
}  // namespace ostrel::ui::test
