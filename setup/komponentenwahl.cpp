/*
 * Keeps the user's choice as flags per catalogue position and derives the effective plugins from
 * them. The constructor turns the catalogue into a graph once; Vorgabe and AusTeilauswahl then set
 * the first flags. Waehle and SetzePlugin change flags and call Berechne, which recomputes the
 * closure, notes which plugins changed and raises the event last. The queries read what Berechne
 * left behind, so a flag changed without calling it stays invisible to them.
 */
#include "setup/komponentenwahl.h"

#include <algorithm>

#include "base/fehler.h"
#include "setup/installationsplan.h"

namespace ostrel::setup {

// Neither list may be null, which the two factories check beforehand. id_ points into the entries
// held by katalog_, so that list has to stay in place as long as the object lives.
Komponentenwahl::Komponentenwahl(Liste<Arbeitslast> lasten, Liste<PluginEintrag> katalog)
    : katalog_(std::move(katalog)) {
  std::map<std::string_view, const PluginEintrag*> erste;
  for (const auto& e : *katalog_) erste.try_emplace(e.Id, &e);
  const std::size_t n = erste.size();
  // One past the last position serves as "not found". It must be set before the first call of
  // Stelle.
  keine_ = n;
  id_.reserve(n);
  for (const auto& [id, e] : erste) {
    // The size before the push is the new entry's position, so the map has to be filled first.
    stelle_.emplace_hint(stelle_.end(), e->Id, id_.size());
    id_.push_back(&e->Id);
  }
  // Needs a pass of its own: a dependency may come later in id order, and Stelle finds it only
  // once the map is complete.
  direkt_.resize(n);
  {
    std::size_t i = 0;
    for (const auto& [id, e] : erste) {
      if (e->Abhaengigkeiten)
        for (const auto& a : *e->Abhaengigkeiten)
          if (const std::size_t j = Stelle(a); j != keine_) direkt_[i].push_back(j);
      ++i;
    }
  }
  braucht_.resize(n);
  gebraucht_.resize(n);
  // n is no valid start, so nothing counts as marked at first. Storing the start's number instead
  // of a flag saves clearing the marks for each start.
  std::vector<std::size_t> marke(n, n);  // which start marked an entry last
  for (std::size_t start = 0; start < n; ++start) {
    stapel_.assign(direkt_[start].begin(), direkt_[start].end());
    while (!stapel_.empty()) {
      const std::size_t i = stapel_.back();
      stapel_.pop_back();
      if (marke[i] == start) continue;
      marke[i] = start;
      stapel_.insert(stapel_.end(), direkt_[i].begin(), direkt_[i].end());
    }
    // A cycle back to the entry does not make it need itself. Starts rise, so each
    // reverse list grows in id order.
    for (std::size_t i = 0; i < n; ++i) {
      if (i == start || marke[i] != start) continue;
      braucht_[start].push_back(i);
      gebraucht_[i].push_back(start);
    }
  }
  // Without workloads a single preselected one lists the whole catalogue, so Vorgabe then chooses
  // everything.
  if (lasten->empty()) {
    std::vector<std::string> alle;
    for (const auto& e : *katalog_) alle.push_back(e.Id);
    lasten = MacheListe<Arbeitslast>(
        {{std::string(AlleId), "Alle Komponenten", "Alle Plugins dieser Fassung.", true, MacheListe(std::move(alle))}});
  }
  lasten_ = std::move(lasten);
  lastStellen_.resize(lasten_->size());
  for (std::size_t l = 0; l < lasten_->size(); ++l)
    for (const auto& p : *(*lasten_)[l].Plugins)
      if (const std::size_t j = Stelle(p); j != keine_) lastStellen_[l].push_back(j);
  lastAn_.assign(lasten_->size(), 0);
  dazu_.assign(n, 0);
  weg_.assign(n, 0);
  drin_.assign(n, 0);
  drinVorher_.assign(n, 0);
  wirksam_.reserve(n);
  geaenderte_.reserve(n);
  // Empty positions and the shared empty list both mean "needed by nobody". They have to agree
  // from the start, because Berechne rebuilds a list only when its positions differ.
  vonStellen_.resize(n);
  von_.assign(n, keiner_);
  stapel_.reserve(n);
  neuVon_.reserve(n);
}

std::size_t Komponentenwahl::Stelle(std::string_view id) const {
  const auto it = stelle_.find(id);
  return it == stelle_.end() ? keine_ : it->second;
}

// Changes the chosen ids and the flags per workload together, but recomputes nothing; callers run
// Berechne afterwards.
void Komponentenwahl::MerkeLast(const std::string& id, bool an) {
  if (an)
    gewaehlt_.insert(id);
  else
    gewaehlt_.erase(id);
  // Workloads may share an id: each of them counts as chosen with it.
  for (std::size_t l = 0; l < lasten_->size(); ++l)
    if ((*lasten_)[l].Id == id) lastAn_[l] = an;
}

std::unique_ptr<Komponentenwahl> Komponentenwahl::Vorgabe(Liste<Arbeitslast> lasten, Liste<PluginEintrag> katalog) {
  if (!lasten) throw NullArgumentFehler("lasten");
  if (!katalog) throw NullArgumentFehler("katalog");
  std::unique_ptr<Komponentenwahl> w(new Komponentenwahl(std::move(lasten), std::move(katalog)));
  for (const auto& l : *w->lasten_) {
    if (l.Vorgewaehlt || l.Id == Arbeitslasten::Grundausstattung) w->MerkeLast(l.Id, true);
  }
  // The first computation compares with all flags at zero, so every effective plugin is reported
  // as changed. Nobody can have subscribed yet.
  w->Berechne();
  return w;
}

// Works back from excluded folders to a choice that explains them. If an ordinary workload lists a
// and b and only b is excluded, the workload stays unchosen and a counts as added by hand. If the
// fixed workload lists them, it is chosen all the same and b counts as removed by hand.
std::unique_ptr<Komponentenwahl> Komponentenwahl::AusTeilauswahl(Liste<Arbeitslast> lasten,
                                                                 Liste<PluginEintrag> katalog,
                                                                 const update::Teilauswahl& t) {
  if (!lasten) throw NullArgumentFehler("lasten");
  if (!katalog) throw NullArgumentFehler("katalog");
  std::unique_ptr<Komponentenwahl> w(new Komponentenwahl(std::move(lasten), std::move(katalog)));
  const std::size_t n = w->id_.size();
  std::vector<char> installiert(n, 0);
  for (std::size_t i = 0; i < n; ++i) installiert[i] = !t.Ausgeschlossen(Installationsplan::Ordner(*w->id_[i]));
  for (const auto& l : *w->lasten_) {
    bool alle = true;
    for (const auto& p : *l.Plugins) {
      if (const std::size_t j = w->Stelle(p); j != w->keine_ && !installiert[j]) alle = false;
    }
    // A workload whose listed plugins are all unknown to the catalogue counts as chosen.
    if (l.Id == Arbeitslasten::Grundausstattung || (!l.Plugins->empty() && alle)) w->MerkeLast(l.Id, true);
  }
  // What the chosen workloads account for; this needs the flags that MerkeLast has just set. Any
  // difference from the installed state becomes a hand change, so a plugin is never both added and
  // removed.
  std::vector<char> ausLasten(n, 0);
  for (std::size_t l = 0; l < w->lasten_->size(); ++l)
    if (w->lastAn_[l])
      for (const std::size_t j : w->lastStellen_[l]) ausLasten[j] = 1;
  for (std::size_t i = 0; i < n; ++i) {
    w->dazu_[i] = installiert[i] && !ausLasten[i];
    w->weg_[i] = ausLasten[i] && !installiert[i];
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

void Komponentenwahl::Berechne() {
  const std::size_t n = id_.size();
  // The closure as Auswahl::Schliesse makes it, over the graph built once: the start is
  // the chosen workloads' plugins plus the hand-added, less the hand-removed.
  stapel_.clear();
  // Keeps the previous result for the comparison below; the swap has to come before the flags are
  // cleared.
  drin_.swap(drinVorher_);
  std::fill(drin_.begin(), drin_.end(), 0);
  for (std::size_t l = 0; l < lastStellen_.size(); ++l)
    if (lastAn_[l])
      for (const std::size_t j : lastStellen_[l])
        if (!weg_[j]) stapel_.push_back(j);
  for (std::size_t j = 0; j < n; ++j)
    if (dazu_[j] && !weg_[j]) stapel_.push_back(j);
  // Hand removal only keeps a plugin out of the start. If a is effective and needs b, b comes back
  // in here although it was removed by hand.
  while (!stapel_.empty()) {
    const std::size_t i = stapel_.back();
    stapel_.pop_back();
    if (drin_[i]) continue;
    drin_[i] = 1;
    stapel_.insert(stapel_.end(), direkt_[i].begin(), direkt_[i].end());
  }
  wirksam_.clear();
  geaenderte_.clear();
  for (std::size_t j = 0; j < n; ++j) {
    if (drin_[j]) wirksam_.push_back(id_[j]);
    const bool anders = drin_[j] != drinVorher_[j];
    // Only an effective plugin is needed by an effective one: a needer's closure is
    // effective with it.
    neuVon_.clear();
    if (drin_[j])
      for (const std::size_t x : gebraucht_[j])
        if (drin_[x]) neuVon_.push_back(x);
    // With the same needers the existing list stays, and the plugin is reported only if it became
    // effective or ceased to be. Either way it is reported at most once.
    if (neuVon_ == vonStellen_[j]) {
      if (anders) geaenderte_.push_back(id_[j]);
      continue;
    }
    geaenderte_.push_back(id_[j]);
    vonStellen_[j].assign(neuVon_.begin(), neuVon_.end());
    if (neuVon_.empty()) {
      von_[j] = keiner_;
      continue;
    }
    std::vector<std::string> namen;
    namen.reserve(neuVon_.size());
    for (const std::size_t x : neuVon_) namen.push_back(*id_[x]);
    von_[j] = MacheListe(std::move(namen));
  }
  // The cached set is marked stale before the event, so a handler that calls get_Plugins already
  // gets the new one.
  pluginsGueltig_ = false;
  geaendert_.Ausloesen(*this);
}

const IdMenge& Komponentenwahl::get_Plugins() const {
  if (!pluginsGueltig_) {
    plugins_.clear();
    // wirksam_ is in id order, so each text belongs at the end and the hint spares the search.
    for (const std::string* id : wirksam_) plugins_.insert(plugins_.end(), *id);
    pluginsGueltig_ = true;
  }
  return plugins_;
}

bool Komponentenwahl::IstWirksam(std::string_view id) const {
  const std::size_t j = Stelle(id);
  return j != keine_ && drin_[j];
}

// Ticking a workload cancels hand removals of its plugins, and unticking cancels hand additions.
// If a was removed by hand and its workload is ticked again, a returns. An unknown id, or
// unticking the fixed workload, changes nothing and raises no event.
void Komponentenwahl::Waehle(const std::string& id, bool an) {
  const Arbeitslast* l = Last(id);
  if (!l) return;
  if (!an && IstFest(id)) return;
  // Hand changes are kept only for catalogue ids: the others do nothing anyway.
  for (const auto& p : *l->Plugins)
    if (const std::size_t j = Stelle(p); j != keine_) (an ? weg_ : dazu_)[j] = 0;
  MerkeLast(id, an);
  Berechne();
}

void Komponentenwahl::SetzePlugin(const std::string& id, bool an) {
  const std::size_t j = Stelle(id);
  if (j == keine_) return;
  // Sets one flag and clears the other. A removal therefore also outweighs chosen workloads that
  // list the plugin, until one of them is ticked again through Waehle.
  dazu_[j] = an;
  weg_[j] = !an;
  Berechne();
}

PluginStand Komponentenwahl::Stand(const std::string& id) const {
  const std::size_t j = Stelle(id);
  // An unknown id gets the empty list rather than null, like a plugin that nobody needs.
  if (j == keine_) return {false, false, keiner_};
  return {drin_[j] != 0, !vonStellen_[j].empty(), von_[j]};
}

}  // namespace ostrel::setup
