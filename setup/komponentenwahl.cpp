#include "setup/komponentenwahl.h"

#include <algorithm>

#include "base/fehler.h"
#include "setup/installationsplan.h"

namespace ostrel::setup {

Komponentenwahl::Komponentenwahl(Liste<Arbeitslast> lasten, Liste<PluginEintrag> katalog)
    : katalog_(std::move(katalog)) {
  for (const auto& e : *katalog_) ids_.insert(e.Id);
  std::vector<const PluginEintrag*> eintrag;
  for (const auto& e : *katalog_) {
    if (stelle_.emplace(e.Id, eintrag.size()).second) eintrag.push_back(&e);
  }
  const std::size_t n = eintrag.size();
  direkt_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!eintrag[i]->Abhaengigkeiten) continue;
    for (const auto& a : *eintrag[i]->Abhaengigkeiten) {
      auto it = stelle_.find(a);
      if (it != stelle_.end()) direkt_[i].push_back(it->second);
    }
  }
  // Positions ordered by id, so a closure marked by position reads out in id order.
  std::vector<std::size_t> nachId;
  nachId.reserve(n);
  for (const auto& [id, i] : stelle_) nachId.push_back(i);
  braucht_.resize(n);
  std::vector<std::size_t> marke(n, n);  // which start marked an entry last
  std::vector<std::size_t> stapel;
  for (std::size_t start = 0; start < n; ++start) {
    stapel.assign(direkt_[start].begin(), direkt_[start].end());
    std::size_t erreicht = 0;
    while (!stapel.empty()) {
      const std::size_t i = stapel.back();
      stapel.pop_back();
      if (marke[i] == start) continue;
      marke[i] = start;
      ++erreicht;
      stapel.insert(stapel.end(), direkt_[i].begin(), direkt_[i].end());
    }
    // A cycle back to the entry does not make it need itself.
    if (marke[start] == start) --erreicht;
    auto& b = braucht_[start];
    b.reserve(erreicht);
    if (erreicht == 0) continue;
    for (const std::size_t i : nachId) {
      if (i != start && marke[i] == start) b.push_back(i);
    }
  }
  if (lasten->empty()) {
    std::vector<std::string> alle;
    for (const auto& e : *katalog_) alle.push_back(e.Id);
    lasten = MacheListe<Arbeitslast>(
        {{std::string(AlleId), "Alle Komponenten", "Alle Plugins dieser Fassung.", true, MacheListe(std::move(alle))}});
  }
  lasten_ = std::move(lasten);
}

std::unique_ptr<Komponentenwahl> Komponentenwahl::Vorgabe(Liste<Arbeitslast> lasten, Liste<PluginEintrag> katalog) {
  if (!lasten) throw NullArgumentFehler("lasten");
  if (!katalog) throw NullArgumentFehler("katalog");
  std::unique_ptr<Komponentenwahl> w(new Komponentenwahl(std::move(lasten), std::move(katalog)));
  for (const auto& l : *w->lasten_) {
    if (l.Vorgewaehlt || l.Id == Arbeitslasten::Grundausstattung) w->gewaehlt_.insert(l.Id);
  }
  w->Berechne();
  return w;
}

std::unique_ptr<Komponentenwahl> Komponentenwahl::AusTeilauswahl(Liste<Arbeitslast> lasten,
                                                                 Liste<PluginEintrag> katalog,
                                                                 const update::Teilauswahl& t) {
  if (!lasten) throw NullArgumentFehler("lasten");
  if (!katalog) throw NullArgumentFehler("katalog");
  std::unique_ptr<Komponentenwahl> w(new Komponentenwahl(std::move(lasten), std::move(katalog)));
  IdMenge installiert;
  for (const auto& e : *w->katalog_) {
    if (!t.Ausgeschlossen(Installationsplan::Ordner(e.Id))) installiert.insert(e.Id);
  }
  for (const auto& l : *w->lasten_) {
    bool alle = true;
    for (const auto& p : *l.Plugins) {
      if (w->ids_.count(p) && !installiert.count(p)) alle = false;
    }
    // A workload whose listed plugins are all unknown to the catalogue counts as chosen.
    if (l.Id == Arbeitslasten::Grundausstattung || (!l.Plugins->empty() && alle)) w->gewaehlt_.insert(l.Id);
  }
  const IdMenge ausLasten = w->PluginsDerLasten();
  for (const auto& p : installiert) {
    if (!ausLasten.count(p)) w->vonHandDazu_.insert(p);
  }
  for (const auto& p : ausLasten) {
    if (!installiert.count(p)) w->vonHandWeg_.insert(p);
  }
  w->Berechne();
  return w;
}

const Arbeitslast* Komponentenwahl::Last(const std::string& id) const {
  for (const auto& l : *lasten_) {
    if (l.Id == id) return &l;
  }
  return nullptr;
}

bool Komponentenwahl::IstFest(const std::string& id) const {
  return id == Arbeitslasten::Grundausstattung && Last(id) != nullptr;
}

IdMenge Komponentenwahl::PluginsDerLasten() const {
  IdMenge ergebnis;
  for (const auto& l : *lasten_) {
    if (!gewaehlt_.count(l.Id)) continue;
    for (const auto& p : *l.Plugins) {
      if (ids_.count(p)) ergebnis.insert(p);
    }
  }
  return ergebnis;
}

void Komponentenwahl::Berechne() {
  IdMenge basis = PluginsDerLasten();
  basis.insert(vonHandDazu_.begin(), vonHandDazu_.end());
  for (const auto& p : vonHandWeg_) basis.erase(p);
  // The same closure as Auswahl::Schliesse, over the graph built once.
  std::vector<char> drin(direkt_.size(), 0);
  std::vector<std::size_t> stapel;
  for (const auto& p : basis) {
    auto it = stelle_.find(p);
    if (it != stelle_.end()) stapel.push_back(it->second);
  }
  while (!stapel.empty()) {
    const std::size_t i = stapel.back();
    stapel.pop_back();
    if (drin[i]) continue;
    drin[i] = 1;
    stapel.insert(stapel.end(), direkt_[i].begin(), direkt_[i].end());
  }
  plugins_.clear();
  std::vector<std::vector<std::string>> von(direkt_.size());
  for (const auto& [id, i] : stelle_) {
    if (!drin[i]) continue;
    plugins_.insert(plugins_.end(), id);
    // Ids come in order here, so each list of needers grows sorted.
    for (const std::size_t j : braucht_[i]) von[j].push_back(id);
  }
  gebrauchtVon_.clear();
  for (const auto& [id, i] : stelle_) {
    if (!von[i].empty()) gebrauchtVon_.emplace_hint(gebrauchtVon_.end(), id, MacheListe(std::move(von[i])));
  }
  geaendert_.Ausloesen(*this);
}

void Komponentenwahl::Waehle(const std::string& id, bool an) {
  const Arbeitslast* l = Last(id);
  if (!l) return;
  if (an) {
    gewaehlt_.insert(id);
    for (const auto& p : *l->Plugins) vonHandWeg_.erase(p);
  } else {
    if (IstFest(id)) return;
    gewaehlt_.erase(id);
    for (const auto& p : *l->Plugins) vonHandDazu_.erase(p);
  }
  Berechne();
}

void Komponentenwahl::SetzePlugin(const std::string& id, bool an) {
  if (!ids_.count(id)) return;
  if (an) {
    vonHandWeg_.erase(id);
    vonHandDazu_.insert(id);
  } else {
    vonHandDazu_.erase(id);
    vonHandWeg_.insert(id);
  }
  Berechne();
}

PluginStand Komponentenwahl::Stand(const std::string& id) const {
  auto it = gebrauchtVon_.find(id);
  if (it == gebrauchtVon_.end()) return {plugins_.count(id) > 0, false, keiner_};
  return {plugins_.count(id) > 0, true, it->second};
}

}  // namespace ostrel::setup
