#pragma once
// The mutable choice behind the selection page: chosen workloads, plugins added and
// removed by hand, and the effective plugin set closed over dependencies.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/druckform.h"
#include "base/ereignis.h"
#include "base/liste.h"
#include "setup/arbeitslasten.h"
#include "setup/katalog.h"
#include "update/teilauswahl.h"

namespace ostrel::setup {

struct PluginStand {
  bool Installiert = false;
  bool Gesperrt = false;                // another effective plugin needs it
  Liste<std::string> GebrauchtVon;      // those plugins, sorted

  bool operator==(const PluginStand&) const = default;
  std::string ToString() const {
    return Druckform("PluginStand")
        .Feld("Installiert", Installiert)
        .Feld("Gesperrt", Gesperrt)
        .Feld("GebrauchtVon", GebrauchtVon)
        .Fertig();
  }
};

// Used from one thread at a time; Geaendert is raised on the thread that changed it.
class Komponentenwahl {
 public:
  static constexpr std::string_view AlleId = "alle";

  static std::unique_ptr<Komponentenwahl> Vorgabe(Liste<Arbeitslast> lasten, Liste<PluginEintrag> katalog);
  static std::unique_ptr<Komponentenwahl> AusTeilauswahl(Liste<Arbeitslast> lasten, Liste<PluginEintrag> katalog,
                                                         const update::Teilauswahl& t);

  const Liste<PluginEintrag>& get_Katalog() const { return katalog_; }
  const Liste<Arbeitslast>& get_Lasten() const { return lasten_; }
  const IdMenge& get_GewaehlteLasten() const { return gewaehlt_; }
  // The effective set as a set of texts, made when first asked after a change: the
  // page asks by id (IstWirksam, get_Wirksam) and never needs it.
  const IdMenge& get_Plugins() const;
  // The effective plugins in id order, pointing into the catalogue.
  const std::vector<const std::string*>& get_Wirksam() const noexcept { return wirksam_; }
  bool IstWirksam(std::string_view id) const;
  bool IstGewaehlt(const std::string& id) const { return gewaehlt_.count(id) > 0; }
  // The plugins whose state (Stand) the last recomputation changed, in id order.
  const std::vector<const std::string*>& get_Geaenderte() const noexcept { return geaenderte_; }

  void Waehle(const std::string& id, bool an);
  void SetzePlugin(const std::string& id, bool an);
  PluginStand Stand(const std::string& id) const;
  bool IstFest(const std::string& id) const;

  [[nodiscard]] Abo add_Geaendert(std::function<void(const Komponentenwahl&)> handler) {
    return geaendert_.Abonniere(std::move(handler));
  }

 private:
  Komponentenwahl(Liste<Arbeitslast> lasten, Liste<PluginEintrag> katalog);
  const Arbeitslast* Last(const std::string& id) const;
  std::size_t Stelle(std::string_view id) const;  // keine_ when not a catalogue id
  void MerkeLast(const std::string& id, bool an);
  void Berechne();

  Liste<PluginEintrag> katalog_;
  // The catalogue as a graph of positions in id order, built once: the first entry of an
  // id holds it, dependencies outside the catalogue are dropped. braucht_ is each entry's
  // closure without itself, gebraucht_ its reverse (who may need an entry), both in id
  // order; lastStellen_ the catalogue positions each workload lists. A change then works
  // on flags by position, and the texts are the catalogue's own.
  std::map<std::string, std::size_t, std::less<>> stelle_;
  std::vector<const std::string*> id_;
  std::vector<std::vector<std::size_t>> direkt_;
  std::vector<std::vector<std::size_t>> braucht_;
  std::vector<std::vector<std::size_t>> gebraucht_;
  std::vector<std::vector<std::size_t>> lastStellen_;
  std::size_t keine_ = 0;
  Liste<Arbeitslast> lasten_;
  IdMenge gewaehlt_;
  std::vector<char> lastAn_;  // by workload index: its id is chosen
  std::vector<char> dazu_;    // by position: added by hand
  std::vector<char> weg_;     // by position: removed by hand
  std::vector<char> drin_;    // by position: effective
  std::vector<char> drinVorher_;
  std::vector<const std::string*> wirksam_, geaenderte_;
  // Per position, the effective plugins that need it and their list; a list is made
  // anew only when its members change, so a tick costs what it changes.
  std::vector<std::vector<std::size_t>> vonStellen_;
  std::vector<Liste<std::string>> von_;
  std::vector<std::size_t> stapel_, neuVon_;
  Liste<std::string> keiner_ = MacheListe<std::string>();
  mutable IdMenge plugins_;
  mutable bool pluginsGueltig_ = false;
  Ereignis<const Komponentenwahl&> geaendert_;
};

}  // namespace ostrel::setup
