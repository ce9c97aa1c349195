#pragma once
// The mutable choice behind the selection page: chosen workloads, plugins added and
// removed by hand, and the effective plugin set closed over dependencies.

#include <memory>
#include <string>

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
  Liste<Arbeitslast> lasten_;
  IdMenge gewaehlt_;
  IdMenge vonHandDazu_;
  IdMenge vonHandWeg_;
  IdMenge plugins_;
  Ereignis<const Komponentenwahl&> geaendert_;
};

}  // namespace ostrel::setup
