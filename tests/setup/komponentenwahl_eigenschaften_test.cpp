// The choice over generated catalogues (unsorted, repeated ids, cycles, dependencies
// outside the catalogue, absent dependency lists) under random workload and plugin
// changes: the effective set is the plain closure of the chosen workloads and hand
// changes, and every plugin's state is what walking each effective plugin's needs gives.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <map>

#include "setup/komponentenwahl.h"

namespace ostrel::setup {
namespace {

// Ten names against at most nine catalogue entries: at least one name is outside each generated
// catalogue, and repeated ids are common.
const std::vector<std::string> Namen = {"a", "b", "c", "d", "e", "f", "g", "h", "grundausstattung", "fremd"};

rc::Gen<std::string> Name() { return rc::gen::elementOf(Namen); }

rc::Gen<Liste<PluginEintrag>> Katalog() {
  return rc::gen::exec([] {
    std::vector<PluginEintrag> k;
    const int n = *rc::gen::inRange(0, 10);
    for (int i = 0; i < n; ++i) {
      PluginEintrag p{*Name(), "N" + std::to_string(i), "", "1", nullptr};
      // A draw of 0 leaves the list null, which is a different input from an empty list.
      if (*rc::gen::inRange(0, 6) != 0) {
        auto abh = *rc::gen::container<std::vector<std::string>>(*rc::gen::inRange(0, 4), Name());
        // Dependencies are put in sorted order, as PluginKatalog::Lies delivers them; repeated
        // names stay in.
        std::sort(abh.begin(), abh.end());
        p.Abhaengigkeiten = MacheListe(std::move(abh));
      }
      k.push_back(std::move(p));
    }
    return MacheListe(std::move(k));
  });
}

rc::Gen<Liste<Arbeitslast>> Lasten() {
  return rc::gen::exec([] {
    std::vector<Arbeitslast> l;
    const int n = *rc::gen::inRange(0, 5);
    for (int i = 0; i < n; ++i) {
      // Four ids for up to four workloads, so ids repeat, and a plugin list may be empty or name
      // plugins the catalogue lacks.
      l.push_back({*rc::gen::elementOf(std::vector<std::string>{"grundausstattung", "web", "daten", "leer"}),
                   "L", "", *rc::gen::arbitrary<bool>(),
                   MacheListe(*rc::gen::container<std::vector<std::string>>(*rc::gen::inRange(0, 5), Name()))});
    }
    return MacheListe(std::move(l));
  });
}

// The choice as first written: a closure per change and, per asked plugin, one walk
// through every effective plugin's needs.
struct Schlicht {
  Liste<Arbeitslast> lasten;
  Liste<PluginEintrag> katalog;
  IdMenge ids, gewaehlt, dazu, weg;

  // With repeated ids the first workload is the one found, and just its plugin list clears hand
  // changes in Waehle. Plugins, by contrast, gathers from every workload whose id is chosen.
  const Arbeitslast* Last(const std::string& id) const {
    for (const auto& l : *lasten)
      if (l.Id == id) return &l;
    return nullptr;
  }
  // Choosing a workload forgets hand removals of its plugins, and dropping it forgets hand
  // additions. An unknown id does nothing, and "grundausstattung" cannot be dropped.
  void Waehle(const std::string& id, bool an) {
    const Arbeitslast* l = Last(id);
    if (!l) return;
    if (an) {
      gewaehlt.insert(id);
      for (const auto& p : *l->Plugins) weg.erase(p);
    } else if (id != "grundausstattung") {
      gewaehlt.erase(id);
      for (const auto& p : *l->Plugins) dazu.erase(p);
    }
  }
  // Moves the id from one hand set to the other, so no id is ever in both dazu and weg.
  void SetzePlugin(const std::string& id, bool an) {
    if (!ids.count(id)) return;
    (an ? weg : dazu).erase(id);
    (an ? dazu : weg).insert(id);
  }
  // The order matters: workloads, then hand additions, then hand removals, and the closure last. A
  // removed plugin therefore comes back when a remaining one needs it.
  IdMenge Plugins() const {
    IdMenge basis;
    for (const auto& l : *lasten)
      if (gewaehlt.count(l.Id))
        for (const auto& p : *l.Plugins)
          if (ids.count(p)) basis.insert(p);
    basis.insert(dazu.begin(), dazu.end());
    for (const auto& p : weg) basis.erase(p);
    return Auswahl::Schliesse(basis, katalog);
  }
  // A plugin is locked when at least one other effective plugin reaches it through its needs,
  // directly or over several steps.
  std::string Stand(const IdMenge& plugins, const std::string& id) const {
    std::vector<std::string> von;
    for (const auto& x : plugins)
      if (x != id && Auswahl::Braucht(x, katalog).count(id)) von.push_back(x);
    return PluginStand{plugins.count(id) > 0, !von.empty(), MacheListe(std::move(von))}.ToString();
  }
};

// Goes over all names rather than the catalogue, so the state of an unknown id is compared too.
void PruefeStaende(const Komponentenwahl& w, const Schlicht& s) {
  for (const auto& id : Namen) RC_ASSERT(w.Stand(id).ToString() == s.Stand(w.get_Plugins(), id));
}

RC_GTEST_PROP(KomponentenwahlEigenschaften, ChangesGiveThePlainClosureAndStates, ()) {
  const auto katalog = *Katalog();
  const auto lasten = *Lasten();
  auto w = Komponentenwahl::Vorgabe(lasten, katalog);
  // The workloads come from the choice and not from the generated list, because an empty list is
  // replaced by the made-up workload "alle", which the model must know as well.
  Schlicht s{w->get_Lasten(), katalog, {}, w->get_GewaehlteLasten(), {}, {}};
  for (const auto& e : *katalog) s.ids.insert(e.Id);
  RC_ASSERT(w->get_Plugins() == s.Plugins());
  PruefeStaende(*w, s);
  // What each plugin's state read before a step, to check what the choice says changed.
  auto staende = [&] {
    std::map<std::string, std::string> m;
    for (const auto& e : *katalog) m[e.Id] = w->Stand(e.Id).ToString();
    return m;
  };
  int berechnet = 0;
  const Abo abo = w->add_Geaendert([&](const Komponentenwahl&) { ++berechnet; });
  const int schritte = *rc::gen::inRange(0, 12);
  for (int i = 0; i < schritte; ++i) {
    const auto vorher = staende();
    const int berechnetVorher = berechnet;
    const bool an = *rc::gen::arbitrary<bool>();
    if (*rc::gen::arbitrary<bool>()) {
      // "alle" exists just when no workloads were generated, and "x" never does, so steps with
      // unknown ids are covered.
      const auto id = *rc::gen::elementOf(std::vector<std::string>{"grundausstattung", "web", "daten", "leer", "alle", "x"});
      w->Waehle(id, an);
      s.Waehle(id, an);
    } else {
      const auto id = *Name();
      w->SetzePlugin(id, an);
      s.SetzePlugin(id, an);
    }
    RC_ASSERT(w->get_Plugins() == s.Plugins());
    PruefeStaende(*w, s);
    // A step that recomputed names exactly the plugins whose state it changed.
    const auto nachher = staende();
    // The map yields its ids sorted and once each, so get_Geaenderte has to name the changed
    // plugins in that order and without repeats, even if the catalogue repeats an id.
    std::vector<std::string> anders, genannt;
    for (const auto& [id, st] : nachher)
      if (vorher.at(id) != st) anders.push_back(id);
    for (const std::string* id : w->get_Geaenderte()) genannt.push_back(*id);
    // When no event was raised, the names are not compared; it is enough that no state moved.
    if (berechnet != berechnetVorher)
      RC_ASSERT(genannt == anders);
    else
      RC_ASSERT(anders.empty());
  }
}

RC_GTEST_PROP(KomponentenwahlEigenschaften, ARestoredChoiceGivesThePlainStates, ()) {
  const auto katalog = *Katalog();
  std::vector<std::string> aus;
  for (const auto& id : *rc::gen::container<std::vector<std::string>>(*rc::gen::inRange(0, 6), Name()))
    aus.push_back("erweiterungen/" + id);
  auto w = Komponentenwahl::AusTeilauswahl(*Lasten(), katalog, update::Teilauswahl{MacheListe(std::move(aus))});
  // Closing a restored set again must add nothing: whatever an installed plugin needs from the
  // catalogue is in it.
  RC_ASSERT(w->get_Plugins() == Auswahl::Schliesse(w->get_Plugins(), katalog));
  // Stand reads nothing but the catalogue and the set passed to it, so the model's other sets can
  // stay empty.
  PruefeStaende(*w, Schlicht{w->get_Lasten(), katalog, {}, {}, {}, {}});
}

}  // namespace
}  // namespace ostrel::setup
