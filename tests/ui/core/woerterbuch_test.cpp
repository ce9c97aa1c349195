// Resource dictionaries: lookup order and its bounds, the merge checks, freezing,
// owner threads and change reports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/fehler.h"
#include "ui/core/resource_dictionary.h"

namespace ostrel::ui {
namespace {

using Dict = std::shared_ptr<ResourceDictionary>;

// A key counts by identity, not by name: a second key named "Zahl" does not find values stored
// under this one.
const auto kZahl = RessourcenSchluessel<std::int32_t>::Neu(u"Zahl");

// Turns the outcome of f into a string, so one EXPECT_EQ covers both refusal and success. Only
// Fehler is caught; another exception type leaves the helper and fails the test.
template <class F>
std::string Meldung(F&& f) {
  try {
    f();
  } catch (const Fehler& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

// One text serves both a cycle and excess depth, so a test comparing against it cannot tell which
// of the two limits refused the merge.
const std::string kKreis = "Das Wörterbuch enthält das einbindende schon (Kreis) oder ist zu tief verschachtelt.";
const std::string kEingefroren = "Das Wörterbuch ist eingefroren und kann nicht geändert werden.";
const std::string kFremd = "Ein Wörterbuch darf nur von dem Thread geändert werden, dem es gehört.";

// The stored value must be 7 for a hit. wert starts at -1 so that a miss shows too: TryGet has to
// overwrite it with 0, not leave it alone.
bool Findet(const Dict& d, const std::shared_ptr<const RessourcenSchluessel<std::int32_t>>& k = kZahl) {
  std::int32_t wert = -1;
  const bool gefunden = d->TryGet(k, wert);
  EXPECT_EQ(gefunden ? 7 : 0, wert);
  return gefunden;
}

// d, then a chain of `laenge` dictionaries below it, each merging the next.
std::vector<Dict> Kette(std::size_t laenge) {
  // The result has laenge + 1 entries: Kette(17) gives indexes 0 to 17, and kette[i] lies i levels
  // below kette[0].
  std::vector<Dict> kette{ResourceDictionary::Neu()};
  for (std::size_t i = 0; i < laenge; ++i) kette.push_back(ResourceDictionary::Neu());
  // Linked from the top down, so the dictionary being added still merges nothing and passes the
  // depth check. That is how a chain of 17 links can be built here, while adding a finished chain
  // of that depth is refused.
  for (std::size_t i = 0; i + 1 < kette.size(); ++i) kette[i]->get_Eingebunden().Add(kette[i + 1]);
  return kette;
}

TEST(Woerterbuch, SuchtVorrangigDasEigeneUndDannDasLetzteEingebundene) {
  auto d = ResourceDictionary::Neu(), a = ResourceDictionary::Neu(), b = ResourceDictionary::Neu();
  a->Setze(kZahl, 1);
  b->Setze(kZahl, 2);
  // b is added after a, so its 2 hides a's 1 until d gets a value of its own.
  d->get_Eingebunden().Add(a);
  d->get_Eingebunden().Add(b);
  std::int32_t wert = 0;
  EXPECT_TRUE(d->TryGet(kZahl, wert));
  EXPECT_EQ(wert, 2);
  d->Setze(kZahl, 3);
  EXPECT_TRUE(d->TryGet(kZahl, wert));
  EXPECT_EQ(wert, 3);

  // wert still holds 3 from the lookup before; the miss has to reset it to 0.
  const auto gleichnamig = RessourcenSchluessel<std::int32_t>::Neu(u"Zahl");
  EXPECT_FALSE(d->TryGet(gleichnamig, wert));
  EXPECT_EQ(wert, 0);
}

TEST(Woerterbuch, KetteFindetBisZurSechzehntenEbene) {
  struct Fall {
    std::size_t ebene;
    bool gefunden;
  };
  for (const Fall f : {Fall{1, true}, Fall{16, true}, Fall{17, false}}) {
    // A fresh chain for each case, since a 7 left on level 1 would make the later cases hit as
    // well.
    const auto kette = Kette(17);
    kette[f.ebene]->Setze(kZahl, 7);
    EXPECT_EQ(Findet(kette[0]), f.gefunden) << f.ebene;
  }
}

TEST(Woerterbuch, BreiteSucheEndetNach256Besuchen) {
  // The root merges 64 dictionaries with 4 leaves each; searched from the last, the
  // 13th of them is met at visit 252 and its first leaf at 256, the 12th at 257.
  auto wurzel = ResourceDictionary::Neu();
  // Each middle dictionary costs 5 visits, itself and its 4 leaves. With the root as visit 1,
  // mitte[i] is met at 2 + 5 * (63 - i): mitte[63] at 2, mitte[13] at 252, mitte[12] at 257.
  // Leaves are also taken from the last, so blaetter[13][0] comes fourth, at 256.
  std::vector<Dict> mitte;
  std::vector<std::vector<Dict>> blaetter(64);
  for (int i = 0; i < 64; ++i) {
    mitte.push_back(ResourceDictionary::Neu());
    for (int j = 0; j < 4; ++j) {
      blaetter[i].push_back(ResourceDictionary::Neu());
      mitte[i]->get_Eingebunden().Add(blaetter[i][j]);
    }
    wurzel->get_Eingebunden().Add(mitte[i]);
  }
  struct Fall {
    Dict halter;
    bool gefunden;
  };
  for (const auto& f : {Fall{mitte[63], true}, Fall{blaetter[13][0], true}, Fall{mitte[12], false},
                        Fall{blaetter[0][0], false}}) {
    // The tree is shared by the cases, so a new key per case keeps values stored earlier from
    // being found.
    const auto k = RessourcenSchluessel<std::int32_t>::Neu(u"Weit");
    f.halter->Setze(k, 7);
    EXPECT_EQ(Findet(wurzel, k), f.gefunden);
  }
}

TEST(Woerterbuch, EinbindenVerweigertKreiseUndZuTiefeNester) {
  auto a = ResourceDictionary::Neu(), b = ResourceDictionary::Neu(), c = ResourceDictionary::Neu();
  a->get_Eingebunden().Add(b);
  b->get_Eingebunden().Add(c);
  // The three cycles close over zero, one and two links: a in itself, a in its child b, a in its
  // grandchild c.
  EXPECT_EQ(Meldung([&] { a->get_Eingebunden().Add(a); }), kKreis);
  EXPECT_EQ(Meldung([&] { b->get_Eingebunden().Add(a); }), kKreis);
  EXPECT_EQ(Meldung([&] { c->get_Eingebunden().Add(a); }), kKreis);
  // A refused merge must leave the list as it was.
  EXPECT_EQ(c->get_Eingebunden().get_Count(), 0);
  EXPECT_EQ(Meldung([&] { a->get_Eingebunden().Add(nullptr); }), "Der Wert darf nicht fehlen. (Parameter „item“)");

  struct Fall {
    std::size_t tiefe;
    std::string meldung;
  };
  // The depth counted is that below the added dictionary, not below d: with 16 the deepest one
  // ends up 17 levels under d and the merge still passes.
  for (const auto& f : {Fall{16, "(kein Fehler)"}, Fall{17, kKreis}}) {
    const auto kette = Kette(f.tiefe);  // kette[0] has its deepest dictionary f.tiefe below it
    auto d = ResourceDictionary::Neu();
    EXPECT_EQ(Meldung([&] { d->get_Eingebunden().Add(kette[0]); }), f.meldung) << f.tiefe;
  }
}

TEST(Woerterbuch, HoechstensVierundsechzigEingebundene) {
  auto d = ResourceDictionary::Neu();
  for (int i = 0; i < 64; ++i) d->get_Eingebunden().Add(ResourceDictionary::Neu());
  EXPECT_EQ(Meldung([&] { d->get_Eingebunden().Add(ResourceDictionary::Neu()); }),
            "Ein Wörterbuch bindet höchstens 64 weitere ein.");
  // The limit applies to the entries present, not to the additions made: after one removal there
  // is room for exactly one more.
  d->get_Eingebunden().RemoveAt(10);
  EXPECT_EQ(Meldung([&] { d->get_Eingebunden().Add(ResourceDictionary::Neu()); }), "(kein Fehler)");
  EXPECT_EQ(d->get_Eingebunden().get_Count(), 64);
}

TEST(Woerterbuch, EinfrierenFriertEingebundeneMitEin) {
  const auto kette = Kette(3);
  // Four dictionaries for three links. The return value counts the whole frozen nest, so a
  // repeated call gives 4 again, not 0.
  EXPECT_EQ(kette[0]->FriereEin(), 4u);
  EXPECT_EQ(kette[0]->FriereEin(), 4u);
  for (const auto& d : kette) EXPECT_TRUE(d->get_IstEingefroren());
  EXPECT_EQ(Meldung([&] { kette[2]->Setze(kZahl, 1); }), kEingefroren);
  EXPECT_EQ(Meldung([&] { kette[0]->get_Eingebunden().Add(ResourceDictionary::Neu()); }), kEingefroren);
  EXPECT_EQ(Meldung([&] { kette[0]->get_Eingebunden().RemoveAt(0); }), kEingefroren);
  // A frozen dictionary without a list hands out the shared empty one.
  EXPECT_EQ(Meldung([&] { kette[3]->get_Eingebunden().Add(ResourceDictionary::Neu()); }), kEingefroren);
  // A frozen dictionary can be merged by anyone; it records no includer.
  auto d = ResourceDictionary::Neu();
  d->get_Eingebunden().Add(kette[0]);
}

TEST(Woerterbuch, NurDerBesitzerSchreibt) {
  auto d = ResourceDictionary::Neu(), frei = ResourceDictionary::Neu();
  // This write makes the test's thread the owner of d. Creating a dictionary claims nothing, so
  // frei, untouched until now, can still go to the other thread.
  d->Setze(kZahl, 1);
  std::string meldungen[4];
  std::thread([&] {
    meldungen[0] = Meldung([&] { d->Setze(kZahl, 2); });
    meldungen[1] = Meldung([&] { d->FriereEin(); });
    meldungen[2] = Meldung([&] { frei->get_Eingebunden().Add(d); });  // d belongs to the first thread
    meldungen[3] = Meldung([&] { frei->Setze(kZahl, 3); });           // the merge claimed it
  }).join();
  // The join above has to come first: it ends the other thread's writes to meldungen before they
  // are read here.
  EXPECT_EQ(meldungen[0], kFremd);
  EXPECT_EQ(meldungen[1], kFremd);
  EXPECT_EQ(meldungen[2], kFremd);
  EXPECT_EQ(meldungen[3], "(kein Fehler)");
  EXPECT_EQ(frei->get_Eingebunden().get_Count(), 0);
  // frei stays with the thread that claimed it even after that thread has ended. Reading its count
  // from here, one line up, is allowed.
  EXPECT_EQ(Meldung([&] { frei->Setze(kZahl, 4); }), kFremd);
}

TEST(Woerterbuch, SchluesselBrauchtNamen) {
  // Blank names are refused like the empty one, and the no-break space U+00A0 counts as blank.
  for (const auto* name : {u"", u"  ", u"\t\u00A0"})
    EXPECT_EQ(Meldung([&] { RessourcenSchluessel<bool>::Neu(name); }), "Ein Schlüssel braucht einen Namen.");
  auto d = ResourceDictionary::Neu();
  std::int32_t wert = 0;
  const std::string fehlt = "Der Wert darf nicht fehlen. (Parameter „schluessel“)";
  EXPECT_EQ(Meldung([&] { d->TryGet(std::shared_ptr<const RessourcenSchluessel<std::int32_t>>(), wert); }), fehlt);
  EXPECT_EQ(Meldung([&] { d->Setze(std::shared_ptr<const RessourcenSchluessel<std::int32_t>>(), 1); }), fehlt);
}

// Has no operator==, so stored objects can only be compared by their pointer.
struct Zaehler {
  int n = 0;
};

TEST(Woerterbuch, GleicherWertMeldetNichts) {
  auto d = ResourceDictionary::Neu();
  int meldungen = 0;
  d->SetzeAenderung([&] { ++meldungen; });
  const auto kDouble = RessourcenSchluessel<double>::Neu(u"D");
  const auto kDicke = RessourcenSchluessel<Thickness>::Neu(u"T");
  const auto kObjekt = RessourcenSchluessel<Zaehler>::Neu(u"O");
  const auto objekt = std::make_shared<Zaehler>();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN is unequal to itself under ==, yet storing it again must not report, so the comparison has
  // to treat two NaNs as the same value.
  d->Setze(kDouble, nan);
  d->Setze(kDouble, nan);
  d->Setze(kDicke, Thickness{1, 2, 3, 4});
  d->Setze(kDicke, Thickness{1, 2, 3, 4});
  d->Setze(kObjekt, objekt);
  d->Setze(kObjekt, objekt);
  // Six writes, three reports: the first write for each key reports, its repetition does not.
  EXPECT_EQ(meldungen, 3);
  // Equal content in a new object is still a change, and so is the null after it: 3 + 2 = 5.
  d->Setze(kObjekt, std::make_shared<Zaehler>());
  d->Setze<Zaehler>(kObjekt, nullptr);
  EXPECT_EQ(meldungen, 5);
  // Starts out non-null, so the null read below must come from TryGet.
  std::shared_ptr<Zaehler> gelesen = objekt;
  EXPECT_TRUE(d->TryGet(kObjekt, gelesen));  // a stored null is a hit
  EXPECT_EQ(gelesen, nullptr);
}

TEST(Woerterbuch, RautMeldetJedemEinmal) {
  // l is merged by a and by b, and b merges a too.
  auto l = ResourceDictionary::Neu(), a = ResourceDictionary::Neu(), b = ResourceDictionary::Neu();
  a->get_Eingebunden().Add(l);
  b->get_Eingebunden().Add(l);
  // b now hears of a change in l by two paths, directly and through a, and must still report once.
  b->get_Eingebunden().Add(a);
  int nl = 0, na = 0, nb = 0;
  l->SetzeAenderung([&] { ++nl; });
  a->SetzeAenderung([&] { ++na; });
  b->SetzeAenderung([&] { ++nb; });
  l->Setze(kZahl, 1);
  EXPECT_EQ(nl, 1);
  EXPECT_EQ(na, 1);
  EXPECT_EQ(nb, 1);
}

TEST(Woerterbuch, MeldungenReichenSechzehnEbenenHinauf) {
  const auto kette = Kette(17);
  std::vector<int> n(kette.size());
  // i is captured by value because each callback needs its own index; n is shared by reference.
  for (std::size_t i = 0; i < kette.size(); ++i) kette[i]->SetzeAenderung([&n, i] { ++n[i]; });
  kette[17]->Setze(kZahl, 1);
  EXPECT_EQ(n[0], 0);  // 17 levels above
  // kette[17] reports its own change and kette[1], 16 levels above, is the last to hear of it.
  for (std::size_t i = 1; i < kette.size(); ++i) EXPECT_EQ(n[i], 1) << i;
}

TEST(Woerterbuch, WerfenderRueckrufHaeltDieAnderenNichtAuf) {
  auto l = ResourceDictionary::Neu(), a = ResourceDictionary::Neu();
  a->get_Eingebunden().Add(l);
  int na = 0;
  l->SetzeAenderung([] { throw std::runtime_error("erster"); });
  a->SetzeAenderung([&] {
    ++na;
    throw std::runtime_error("zweiter");
  });
  try {
    l->Setze(kZahl, 1);
    ADD_FAILURE() << "kein Fehler";
  } catch (const std::runtime_error& e) {
    // Both callbacks throw; the first exception reaches the caller of Setze once the rest have
    // run, and the second is dropped.
    EXPECT_STREQ(e.what(), "erster");
  }
  EXPECT_EQ(na, 1);
  std::int32_t wert = 0;
  EXPECT_TRUE(l->TryGet(kZahl, wert));  // stored before the report
}

TEST(Woerterbuch, AngehaltenMerktNurVor) {
  auto l = ResourceDictionary::Neu(), a = ResourceDictionary::Neu(), b = ResourceDictionary::Neu();
  a->get_Eingebunden().Add(l);
  b->get_Eingebunden().Add(a);
  int nl = 0, na = 0, nb = 0;
  l->SetzeAenderung([&] { ++nl; });
  a->SetzeAenderung([&] { ++na; });
  b->SetzeAenderung([&] { ++nb; });

  // While l is held, its two writes only set the pending mark. SetzeFort clears it and sends one
  // report for both, which also reaches the includers a and b.
  l->HalteAn();
  l->Setze(kZahl, 1);
  l->Setze(kZahl, 2);
  EXPECT_TRUE(l->get_IstAusstehend());
  EXPECT_EQ(nl + na + nb, 0);
  l->SetzeFort();
  EXPECT_FALSE(l->get_IstAusstehend());
  EXPECT_EQ(nl, 1);
  EXPECT_EQ(na, 1);
  EXPECT_EQ(nb, 1);

  // A held includer is marked and passes nothing further up.
  a->HalteAn();
  l->Setze(kZahl, 3);
  // l itself is not held this time and reports at once; b hears of the change only when a
  // continues.
  EXPECT_EQ(nl, 2);
  EXPECT_EQ(na, 1);
  EXPECT_EQ(nb, 1);
  EXPECT_TRUE(a->get_IstAusstehend());
  a->SetzeFort();
  EXPECT_EQ(na, 2);
  EXPECT_EQ(nb, 2);
  // a was already continued above, so a second SetzeFort without a HalteAn is an error.
  EXPECT_EQ(Meldung([&] { a->SetzeFort(); }), "Das Wörterbuch ist nicht angehalten.");
}

TEST(Woerterbuch, AusgebundenesMeldetNichtMehr) {
  auto l = ResourceDictionary::Neu(), a = ResourceDictionary::Neu();
  a->get_Eingebunden().Add(l);
  a->get_Eingebunden().Add(l);  // merged twice, registered twice
  int na = 0;
  a->SetzeAenderung([&] { ++na; });
  // Removing an entry is itself a change of a and reports once. It drops one of the two
  // registrations, so the next write to l still arrives: 1, then 2.
  a->get_Eingebunden().RemoveAt(0);
  EXPECT_EQ(na, 1);
  l->Setze(kZahl, 1);
  EXPECT_EQ(na, 2);
  a->get_Eingebunden().RemoveAt(0);
  l->Setze(kZahl, 2);
  // The third report came from the second removal; the write to l after it adds none.
  EXPECT_EQ(na, 3);
}

}  // namespace
}  // namespace ostrel::ui
