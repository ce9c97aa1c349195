#include "setup/komponentenwahl.h"

#include <algorithm>

#include "base/fehler.h"
#include "setup/installationsplan.h"

namespace ostrel::setup {

Komponentenwahl::Komponentenwahl(Liste<Arbeitslast> lasten, Liste<PluginEintrag> katalog)
    : katalog_(std::move(katalog)) {
  for (const auto& e : *katalog_) ids_.insert(e.Id);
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
  plugins_ = Auswahl::Schliesse(basis, katalog_);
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
  std::vector<std::string> von;
  for (const auto& x : plugins_) {
    if (x != id && Auswahl::Braucht(x, katalog_).count(id)) von.push_back(x);
  }
  const bool gesperrt = !von.empty();
  return {plugins_.count(id) > 0, gesperrt, MacheListe(std::move(von))};
}

}  // namespace ostrel::setup
