#pragma once
// The installer's operations: install a version with a chosen set of plugins, update or
// repair keeping the choice, change the choice, remove the product. One object per
// operation; operations run one at a time per process.

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "base/aufgabe.h"
#include "setup/ergebnis.h"
#include "setup/installationsort.h"
#include "setup/installationsplan.h"
#include "setup/katalog.h"
#include "setup/quelleninhalt.h"
#include "setup/starteraufruf.h"
#include "update/ablage.h"
#include "update/quellen.h"

namespace ostrel::setup {

// Opens the starter program that this installer carries.
using StarterInhalt = std::function<std::unique_ptr<std::istream>()>;

class Vorgaenge {
 public:
  // Byte counts from the version store; each report calls the callback at once on the
  // reporting thread (the store reports one checked file at a time).
  class Melder final : public IFortschritt<std::int64_t> {
   public:
    explicit Melder(std::function<void(std::int64_t)> rueckruf) : rueckruf_(std::move(rueckruf)) {}
    void Melde(const std::int64_t& bytes) override { rueckruf_(bytes); }

   private:
    std::function<void(std::int64_t)> rueckruf_;
  };

  static constexpr std::string_view TextLaden = "Dateien laden und prüfen …";
  static constexpr std::string_view TextVerknuepfungen = "Verknüpfungen anlegen …";
  static constexpr std::string_view TextInBenutzung = "Ostrel Studio läuft. Bitte zuerst schliessen.";
  static constexpr std::string_view TextAbgebrochen = "Abgebrochen. Die bisherige Installation bleibt.";

  // `starterInhalt` empty: this installer carries no starter; `eigenerPfad` absent: the
  // platform does not report the running program's path.
  Vorgaenge(Installationsort ort, std::shared_ptr<update::IQuelle> quelle, update::Paketpruefung pruefung,
            std::shared_ptr<IStarterAufruf> starter, StarterInhalt starterInhalt,
            std::optional<std::string> eigenerPfad);

  Installationsplan Plan(const Quelleninhalt& inhalt, const IdMenge& gewaehlt) const;
  // The plan that keeps the installed choice: the plugins the stored partial selection
  // does not exclude, closed over their dependencies.
  Installationsplan BisherigerPlan(const Quelleninhalt& inhalt) const;

  Aufgabe<Ergebnis> AnwendenAsync(std::shared_ptr<const Quelleninhalt> inhalt, Installationsplan plan, bool desktop,
                                  IFortschritt<Fortschritt>* fortschritt, std::string wort,
                                  std::stop_token abbruch);
  Aufgabe<Ergebnis> EntfernenAsync(std::stop_token abbruch);

 private:
  // The steps that need the lock; null on success.
  Aufgabe<std::optional<Ergebnis>> LadenAsync(std::shared_ptr<const Quelleninhalt> inhalt, Installationsplan plan,
                                              IFortschritt<Fortschritt>* fortschritt, std::stop_token abbruch);

  Installationsort ort_;
  std::shared_ptr<update::IQuelle> quelle_;
  update::Paketpruefung pruefung_;
  std::shared_ptr<IStarterAufruf> starter_;
  StarterInhalt starterInhalt_;
  std::optional<std::string> eigenerPfad_;
};

}  // namespace ostrel::setup
