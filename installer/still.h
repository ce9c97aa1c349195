#pragma once
// The silent runner: carries out an order without any window and answers an order it
// cannot carry out with the usage text. Everything it says goes through one callback;
// its result is the process exit code.

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/aufgabe.h"
#include "installer/auftrag.h"
#include "installer/umgebung.h"
#include "setup/ergebnis.h"

namespace ostrel::installer {

using Meldefunktion = std::function<void(const std::string&)>;

// Exit codes of a silent run beside the engine's (0 good, 1 failure, 3 product running).
inline constexpr std::int32_t CodeAufruf = 2;  // invalid command line, unknown workload or plugin

class Still {
 public:
  static constexpr std::string_view Gebrauch =
      "ostrel-studio-installer [--aendern] | --still [--arbeitslasten a,b] [--plugins p,q] [--desktop] | --still "
      "--aktualisieren|--reparieren|--entfernen  [--quelle <https-Adresse|Ordner>]";
  static constexpr std::string_view QuelleFehlt = "Die Quelle ist nicht erreichbar.";

  // Shows an operation's progress: one line whenever the completed tenth changes, and
  // always the first report.
  class Fortschrittsmelder final : public IFortschritt<setup::Fortschritt> {
   public:
    explicit Fortschrittsmelder(Meldefunktion melde) : melde_(std::move(melde)) {}
    void Melde(const setup::Fortschritt& f) override;

   private:
    Meldefunktion melde_;
    std::int32_t letztesZehntel_ = -1;
  };

  // Null arguments: NullArgumentFehler "a", "u", "melde".
  static Aufgabe<std::int32_t> LaufeAsync(std::shared_ptr<const Auftrag> a, std::shared_ptr<const Umgebung> u,
                                          Meldefunktion melde, std::stop_token abbruch);
  // Reports the result's message and returns its code.
  static std::int32_t Ende(const setup::Ergebnis& e, const Meldefunktion& melde);
};

}  // namespace ostrel::installer
