// The store array keeps each store's property index beside its pointer, and lookups
// read only the indices. Every way a store joins the array (one write, a block of
// stores made together, a store announced to waiting watchers) and a block that fails
// halfway must leave the two in step: every lookup then finds what a search over the
// stores' own indices finds, on the owner thread and on any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/core/hilfen.h"
#include "ui/core/ostrel_object.h"
#include "ui/core/ostrel_object_intern.h"

namespace ostrel::ui::test {
namespace {

constexpr int ReiheLaenge = 40;

// Consecutive registrations: ascending indices, so a position in the row is an order.
std::vector<OstrelProperty<std::int32_t>*> RegistriereReihe() {
  std::vector<OstrelProperty<std::int32_t>*> reihe;
  for (int i = 0; i < ReiheLaenge; ++i) {
    const std::string name = "Reihe" + std::to_string(i);
    reihe.push_back(OstrelProperty<>::Register<Knoten, std::int32_t>(std::u16string(name.begin(), name.end())));
  }
  return reihe;
}
const std::vector<OstrelProperty<std::int32_t>*> reihe = RegistriereReihe();

// A value whose copy fails on demand: making its store (which copies the default) throws.
struct Heikel {
  static inline bool scheitern = false;
  std::int32_t wert = 0;
  Heikel() = default;
  Heikel(const Heikel& o) : wert(o.wert) {
    if (scheitern) throw std::runtime_error("Kopie verweigert");
  }
  Heikel(Heikel&&) noexcept = default;
  Heikel& operator=(const Heikel&) = default;
  Heikel& operator=(Heikel&&) noexcept = default;
  bool operator==(const Heikel&) const = default;
  std::string ToString() const { return std::to_string(wert); }
};
OstrelProperty<Heikel>* const heikel = OstrelProperty<>::Register<Knoten, Heikel>(u"Heikel");

// Stores of the properties in `warten` are announced with kept room, and recorded.
class Wartend : public Knoten {
 public:
  std::vector<std::int32_t> warten, angelegt;

 protected:
  std::uint32_t Wartende(std::int32_t index) const override {
    return std::count(warten.begin(), warten.end(), index) ? 2u : 0u;
  }
  void SpeicherAngelegt(WertspeicherBasis& s) override { angelegt.push_back(s.Index()); }
};

// What the search over the stores' own indices found: the position, or the complement
// of the insertion position.
std::int32_t AlteSuche(std::span<WertspeicherBasis* const> feld, std::int32_t index) {
  const auto it = std::lower_bound(feld.begin(), feld.end(), index,
                                   [](const WertspeicherBasis* s, std::int32_t i) { return s->Index() < i; });
  const auto pos = static_cast<std::int32_t>(it - feld.begin());
  return it != feld.end() && (*it)->Index() == index ? pos : ~pos;
}

enum class Art { Einzeln, Block, Gemeldet, Scheitert };
struct Schritt {
  Art art;
  std::vector<int> welche;  // positions in the row, ascending for blocks
};
struct Fall {
  const char* name;
  std::vector<Schritt> schritte;
};

std::vector<int> Verwuerfelt() {
  std::vector<int> v;
  for (int i = 0; i < ReiheLaenge; ++i) v.push_back(i * 17 % ReiheLaenge);
  return v;
}
std::vector<int> Alle() {
  std::vector<int> v;
  for (int i = 0; i < ReiheLaenge; ++i) v.push_back(i);
  return v;
}

// The array against the written model: indices beside their stores, ascending; every
// probe from below the row to above the heikel property as the old search; every
// property finds its own store with its value, here and on another thread.
void PruefeFeld(const Knoten& k, const std::map<int, std::int32_t>& geschrieben, const std::string& wo) {
  SCOPED_TRACE(wo);
  const auto indizes = detail::Einblick::Indizes(k);
  const auto eintraege = detail::Einblick::Eintraege(k);
  ASSERT_EQ(indizes.size(), eintraege.size());
  for (std::size_t i = 0; i < indizes.size(); ++i) {
    EXPECT_EQ(indizes[i], eintraege[i]->Index()) << "Eintrag " << i;
    if (i > 0) {
      EXPECT_LT(indizes[i - 1], indizes[i]) << "Eintrag " << i;
    }
  }
  for (std::int32_t probe = reihe.front()->get_Index() - 2; probe <= heikel->get_Index() + 2; ++probe)
    EXPECT_EQ(OstrelObject::Suche(detail::Einblick::Feld(k), probe), AlteSuche(eintraege, probe)) << "Index " << probe;

  std::vector<const WertspeicherBasis*> erwartet;
  std::vector<std::int32_t> werte;
  for (int j = 0; j < ReiheLaenge; ++j) {
    const WertspeicherBasis* eigen = nullptr;
    for (const WertspeicherBasis* s : eintraege)
      if (s->Index() == reihe[static_cast<std::size_t>(j)]->get_Index()) eigen = s;
    erwartet.push_back(eigen);
    const auto w = geschrieben.find(j);
    werte.push_back(w == geschrieben.end() ? 0 : w->second);
  }
  std::vector<const WertspeicherBasis*> gefunden, fern;
  std::vector<std::int32_t> gelesen, fernGelesen;
  for (const auto* p : reihe) {
    gefunden.push_back(k.Finde(static_cast<const OstrelProperty<>*>(p)));
    gelesen.push_back(k.GetValue(p));
  }
  EXPECT_FALSE(AufAnderemThread([&] {
    for (const auto* p : reihe) {
      fern.push_back(k.Finde(static_cast<const OstrelProperty<>*>(p)));
      fernGelesen.push_back(k.GetValue(p));
    }
  }));
  EXPECT_EQ(gefunden, erwartet);
  EXPECT_EQ(fern, erwartet);
  EXPECT_EQ(gelesen, werte);
  EXPECT_EQ(fernGelesen, werte);
  // Every store there is belongs to a written property (a block's store counts once written).
  std::size_t reiheSpeicher = 0;
  for (const auto* s : erwartet) reiheSpeicher += s != nullptr;
  EXPECT_EQ(reiheSpeicher, geschrieben.size());
}

TEST(Speicherfeld, EveryWayOfJoiningKeepsIndicesBesideTheirStores) {
  const std::vector<Fall> faelle = {
      {"leer", {}},
      {"einer", {{Art::Einzeln, {5}}}},
      {"davor", {{Art::Einzeln, {10}}, {Art::Einzeln, {3}}}},
      {"danach", {{Art::Einzeln, {3}}, {Art::Einzeln, {10}}}},
      {"dazwischen", {{Art::Einzeln, {3}}, {Art::Einzeln, {10}}, {Art::Einzeln, {6}}}},
      {"Block ins Leere", {{Art::Block, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}}},
      {"Block um Vorhandene", {{Art::Einzeln, {4}}, {Art::Einzeln, {8}}, {Art::Block, {1, 4, 6, 8, 12}}}},
      {"Block davor und danach", {{Art::Block, {10, 11}}, {Art::Block, {2, 3, 30, 31}}}},
      {"Block vor allen Vorhandenen", {{Art::Einzeln, {20, 30}}, {Art::Block, {1, 2}}}},
      {"gemeldet dazwischen", {{Art::Block, {2, 9}}, {Art::Gemeldet, {5}}}},
      {"gemeldet im Block", {{Art::Einzeln, {7}}, {Art::Gemeldet, {3, 7, 11}}}},
      {"gescheiterter Block", {{Art::Einzeln, {2}}, {Art::Einzeln, {9}}, {Art::Scheitert, {1, 2, 5, 9, 13}}}},
      {"gescheitert, dann Block", {{Art::Einzeln, {4}}, {Art::Scheitert, {0, 4, 8}}, {Art::Block, {0, 4, 8}}}},
      {"viele einzeln", {{Art::Einzeln, Verwuerfelt()}}},
      {"viele im Block, dann einzeln",
       {{Art::Block, {0, 5, 10, 15, 20, 25, 30, 35}}, {Art::Einzeln, Verwuerfelt()}, {Art::Block, Alle()}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Wartend k;
    std::map<int, std::int32_t> geschrieben;
    std::int32_t naechster = 100;
    const auto schreibe = [&](int j) {
      k.SetValue(reihe[static_cast<std::size_t>(j)], naechster);
      geschrieben[j] = naechster++;
    };
    PruefeFeld(k, geschrieben, "frisch");
    for (std::size_t n = 0; n < f.schritte.size(); ++n) {
      const Schritt& s = f.schritte[n];
      std::vector<const OstrelProperty<>*> block;
      for (int j : s.welche) block.push_back(reihe[static_cast<std::size_t>(j)]);
      switch (s.art) {
        case Art::Einzeln:
          for (int j : s.welche) schreibe(j);
          break;
        case Art::Block:
          k.LegeSpeicherAn(block);
          for (int j : s.welche) schreibe(j);
          break;
        case Art::Gemeldet: {
          // Watchers wait only for a property without a store.
          std::uint32_t maske = 0;
          std::vector<std::int32_t> fehlend;
          for (const auto* p : block) {
            if (k.Finde(p)) continue;
            fehlend.push_back(p->get_Index());
            maske |= OstrelObject::Meldebit(p->get_Index());
          }
          k.warten = fehlend;
          k.set_MeldetNeueSpeicher(maske);
          const std::size_t vorher = k.angelegt.size();
          if (block.size() == 1)
            schreibe(s.welche.front());  // one store, announced as it is made
          else
            k.LegeSpeicherAn(block);
          // Announced: exactly the stores made here.
          EXPECT_EQ(std::vector<std::int32_t>(k.angelegt.begin() + static_cast<std::ptrdiff_t>(vorher), k.angelegt.end()),
                    fehlend);
          for (int j : s.welche) schreibe(j);
          k.set_MeldetNeueSpeicher(0);
          break;
        }
        case Art::Scheitert: {
          const std::vector<std::int32_t> indizesVorher(detail::Einblick::Indizes(k).begin(),
                                                        detail::Einblick::Indizes(k).end());
          const std::vector<WertspeicherBasis*> vorher(detail::Einblick::Eintraege(k).begin(),
                                                       detail::Einblick::Eintraege(k).end());
          block.push_back(heikel);  // the last index: made after the row's new stores
          Heikel::scheitern = true;
          EXPECT_THROW(k.LegeSpeicherAn(block), std::runtime_error);
          Heikel::scheitern = false;
          // The stores made before the failure are gone again; the array is the old one.
          EXPECT_EQ(std::vector<std::int32_t>(detail::Einblick::Indizes(k).begin(), detail::Einblick::Indizes(k).end()),
                    indizesVorher);
          EXPECT_EQ(std::vector<WertspeicherBasis*>(detail::Einblick::Eintraege(k).begin(),
                                                    detail::Einblick::Eintraege(k).end()),
                    vorher);
          EXPECT_EQ(k.Finde(static_cast<const OstrelProperty<>*>(heikel)), nullptr);
          break;
        }
      }
      PruefeFeld(k, geschrieben, "nach Schritt " + std::to_string(n + 1));
    }
  }
}


// A class's store list: the first store brings the listed ones in one block (unsorted
// and repeated in the list as written here); later stores come alone; a block asked for
// first joins the list; announced stores are announced as before; a list that cannot
// be made leaves the store asked for alone.
class MitVorrat : public Wartend {
 public:
  bool mitHeikel = false;
  std::span<const OstrelProperty<>* const> get_Speichervorrat() const noexcept override {
    static const Speichervorrat vorrat{reihe[30], reihe[4], reihe[12], reihe[4]};
    static const Speichervorrat heikler(vorrat.get_Liste(), {heikel});
    return mitHeikel ? heikler.get_Liste() : vorrat.get_Liste();
  }
};

TEST(Speicherfeld, DerVorratDerKlasseKommtMitDemErstenSpeicher) {
  enum class Erst { Schreiben, Block, Gemeldet };
  struct VorratFall {
    const char* name;
    Erst erst;
    std::vector<int> welche;    // written (a block: made, then written)
    std::vector<int> danach;    // then written one by one
    bool mitHeikel;
    std::vector<int> erwartet;  // the row's stores in the end
    std::size_t zusaetzlich;    // stores beyond the row (heikel)
  };
  const std::vector<VorratFall> faelle = {
      {"ein Eintrag des Vorrats", Erst::Schreiben, {4}, {}, false, {4, 12, 30}, 0},
      {"ein anderer", Erst::Schreiben, {7}, {}, false, {4, 7, 12, 30}, 0},
      {"danach einzeln", Erst::Schreiben, {7}, {9, 31}, false, {4, 7, 9, 12, 30, 31}, 0},
      {"Block zuerst", Erst::Block, {1, 12, 20}, {}, false, {1, 4, 12, 20, 30}, 0},
      {"gemeldet zuerst", Erst::Gemeldet, {12, 5}, {}, false, {4, 5, 12, 30}, 0},
      {"Vorrat scheitert", Erst::Schreiben, {7}, {8}, true, {7, 8}, 0},
      {"Vorrat scheitert im Block", Erst::Block, {2, 3}, {}, true, {2, 3}, 0},
  };
  for (const VorratFall& f : faelle) {
    SCOPED_TRACE(f.name);
    MitVorrat k;
    k.mitHeikel = f.mitHeikel;
    std::map<int, std::int32_t> geschrieben;
    std::int32_t naechster = 100;
    const auto schreibe = [&](int j) {
      k.SetValue(reihe[static_cast<std::size_t>(j)], naechster);
      geschrieben[j] = naechster++;
    };
    Heikel::scheitern = f.mitHeikel;
    std::vector<const OstrelProperty<>*> block;
    for (int j : f.welche) block.push_back(reihe[static_cast<std::size_t>(j)]);
    switch (f.erst) {
      case Erst::Schreiben:
        for (int j : f.welche) schreibe(j);
        break;
      case Erst::Block:
        k.LegeSpeicherAn(block);
        for (int j : f.welche) schreibe(j);
        break;
      case Erst::Gemeldet:
        // Watchers wait for the first one; its store is announced once, with the list's.
        k.warten = {block.front()->get_Index()};
        k.set_MeldetNeueSpeicher(OstrelObject::Meldebit(block.front()->get_Index()));
        for (int j : f.welche) schreibe(j);
        EXPECT_EQ(k.angelegt, k.warten);
        k.set_MeldetNeueSpeicher(0);
        break;
    }
    Heikel::scheitern = false;
    for (int j : f.danach) schreibe(j);

    std::vector<std::int32_t> erwartet;
    for (int j : f.erwartet) erwartet.push_back(reihe[static_cast<std::size_t>(j)]->get_Index());
    const auto indizes = detail::Einblick::Indizes(k);
    const auto eintraege = detail::Einblick::Eintraege(k);
    std::vector<std::int32_t> reiheIndizes;
    for (std::size_t i = 0; i < indizes.size(); ++i) {
      EXPECT_EQ(indizes[i], eintraege[i]->Index());
      if (i > 0) {
        EXPECT_LT(indizes[i - 1], indizes[i]);
      }
      if (indizes[i] != heikel->get_Index()) reiheIndizes.push_back(indizes[i]);
    }
    EXPECT_EQ(reiheIndizes, erwartet);
    EXPECT_EQ(indizes.size() - reiheIndizes.size(), f.zusaetzlich);
    // A listed store nobody wrote reads as none: its default, here and on another thread.
    std::vector<std::int32_t> gelesen, fern, soll;
    for (int j = 0; j < ReiheLaenge; ++j) {
      const auto w = geschrieben.find(j);
      soll.push_back(w == geschrieben.end() ? 0 : w->second);
      gelesen.push_back(k.GetValue(reihe[static_cast<std::size_t>(j)]));
    }
    EXPECT_FALSE(AufAnderemThread([&] {
      for (const auto* p : reihe) fern.push_back(k.GetValue(p));
    }));
    EXPECT_EQ(gelesen, soll);
    EXPECT_EQ(fern, soll);
    EXPECT_FALSE(k.HasLocalValue(reihe[30]) && !geschrieben.count(30));
  }
}

// Properties of a class's list read at fixed slots: one inherited, one coerced (to at
// most 10), one plain; and one off the list, which stays searched for.
OstrelProperty<std::int32_t>* const slotGeerbt =
    OstrelProperty<>::Register<Knoten, std::int32_t>(u"SlotGeerbt", {.Erbt = true});
OstrelProperty<std::int32_t>* const slotBegrenzt = OstrelProperty<>::Register<Knoten, std::int32_t>(
    u"SlotBegrenzt", {.Begrenze = [](OstrelObject&, const std::int32_t& w) { return std::min(w, 10); }});
OstrelProperty<std::int32_t>* const slotSchlicht = OstrelProperty<>::Register<Knoten, std::int32_t>(u"SlotSchlicht");
OstrelProperty<std::int32_t>* const slotAusser = OstrelProperty<>::Register<Knoten, std::int32_t>(u"SlotAusser");

class MitSlots : public Knoten {
 public:
  std::span<const OstrelProperty<>* const> get_Speichervorrat() const noexcept override {
    static const Speichervorrat vorrat{slotSchlicht, slotGeerbt, reihe[3], slotBegrenzt};
    return vorrat.get_Liste();
  }
};

// Every step changes one level of one property; afterwards a read at the slot finds the
// store the search finds, and the values read (here and on another thread) are the
// expected ones, for the listed properties and the one off the list alike.
TEST(Speicherfeld, SlotsLesenWasDieSucheFindet) {
  Knoten eltern;
  MitSlots kind;
  const std::vector<const OstrelProperty<std::int32_t>*> alle = {slotGeerbt, slotBegrenzt, slotSchlicht, reihe[3],
                                                                 slotAusser};
  for (const auto* p : alle) EXPECT_EQ(detail::Einblick::UeberSlot(kind, p->get_Index()), nullptr) << "vor dem Block";

  struct SlotSchritt {
    const char* name;
    std::function<void()> tue;
    std::vector<std::int32_t> soll;  // in the order of `alle`
  };
  const std::vector<SlotSchritt> schritte = {
      {"geerbt vor dem Anhängen", [&] { eltern.SetValue(slotGeerbt, 7); }, {0, 0, 0, 0, 0}},
      {"angehängt: geerbt", [&] { eltern.Haenge(kind); }, {7, 0, 0, 0, 0}},
      {"gesetzt", [&] { kind.SetValue(slotSchlicht, 5); }, {7, 0, 5, 0, 0}},
      {"animiert unter Lokal", [&] { kind.SetValue(slotSchlicht, 9, Vorrang::Animation); }, {7, 0, 5, 0, 0}},
      {"Lokal gelöscht: die Animation", [&] { kind.ClearValue(slotSchlicht); }, {7, 0, 9, 0, 0}},
      {"begrenzt", [&] { kind.SetValue(slotBegrenzt, 50); }, {7, 10, 9, 0, 0}},
      {"begrenzt neu", [&] { kind.CoerceValue(slotBegrenzt); }, {7, 10, 9, 0, 0}},
      {"außer der Liste", [&] { kind.SetValue(slotAusser, 3); }, {7, 10, 9, 0, 3}},
      {"Theme der Reihe", [&] { kind.SetValue(reihe[3], 4, Vorrang::Theme); }, {7, 10, 9, 4, 3}},
      {"geerbt geändert", [&] { eltern.SetValue(slotGeerbt, 8); }, {8, 10, 9, 4, 3}},
      {"geerbt überschrieben", [&] { kind.SetValue(slotGeerbt, 1); }, {1, 10, 9, 4, 3}},
      {"Animation gelöscht", [&] { kind.ClearValue(slotSchlicht, Vorrang::Animation); }, {1, 10, 0, 4, 3}},
      {"begrenzt gelöscht", [&] { kind.ClearValue(slotBegrenzt); }, {1, 0, 0, 4, 3}},
      {"Lokal des geerbten gelöscht", [&] { kind.ClearValue(slotGeerbt); }, {8, 0, 0, 4, 3}},
  };
  for (const auto& schritt : schritte) {
    SCOPED_TRACE(schritt.name);
    schritt.tue();
    std::vector<std::int32_t> gelesen, fern;
    for (std::size_t i = 0; i < alle.size(); ++i) {
      const std::int32_t index = alle[i]->get_Index();
      WertspeicherBasis* ueberSlot = detail::Einblick::UeberSlot(kind, index);
      WertspeicherBasis* ueberSuche = detail::Einblick::UeberSuche(kind, index);
      if (alle[i] == slotAusser) {
        EXPECT_EQ(ueberSlot, nullptr);
      } else if (kind.SpeicherAnzahl() > 0) {
        EXPECT_NE(ueberSlot, nullptr) << i;
        EXPECT_EQ(ueberSlot, ueberSuche) << i;
      }
      EXPECT_EQ(kind.Finde(static_cast<const OstrelProperty<>*>(alle[i])), ueberSuche) << i;
      gelesen.push_back(kind.GetValue(alle[i]));
    }
    EXPECT_FALSE(AufAnderemThread([&] {
      for (const auto* p : alle) fern.push_back(kind.GetValue(p));
    }));
    EXPECT_EQ(gelesen, schritt.soll);
    EXPECT_EQ(fern, schritt.soll);
  }
  eltern.kinder.clear();
  kind.SetzeVererbungsEltern(nullptr);
}

}  // namespace
}  // namespace ostrel::ui::test
