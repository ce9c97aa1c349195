#pragma once
// The mutable choice behind the selection page: chosen workloads, plugins added and
// removed by hand, and the effective plugin set closed over dependencies.

#include <map>
#include <memory>
#include <string>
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
  const IdMenge& get_Plugins() const { return plugins_; }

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
  IdMenge PluginsDerLasten() const;
  void Berechne();

  Liste<PluginEintrag> katalog_;
  IdMenge ids_;
  // The catalogue as a graph of entry positions, built once: the first entry of an id
  // holds it, dependencies outside the catalogue are dropped. braucht_ is each entry's
  // closure without itself, in id order; both only depend on the catalogue.
  std::map<std::string, std::size_t, std::less<>> stelle_;
  std::vector<std::vector<std::size_t>> direkt_;
  std::vector<std::vector<std::size_t>> braucht_;
  // Per recomputation: for each needed id the effective plugins that need it, sorted,
  // so the page asking every plugin's state does not walk every closure again.
  std::map<std::string, Liste<std::string>, std::less<>> gebrauchtVon_;
  Liste<std::string> keiner_ = MacheListe<std::string>();
  Liste<Arbeitslast> lasten_;
  IdMenge gewaehlt_;
  IdMenge vonHandDazu_;
  IdMenge vonHandWeg_;
  IdMenge plugins_;
  Ereignis<const Komponentenwahl&> geaendert_;
};

}  // namespace ostrel::setup
