#pragma once
// The trust settings of a package check: the only roots a chain may end at, how
// revocation is asked, the time-out of one revocation-list download and the
// verification time for packages without a time stamp.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/zeit.h"
#include "packages/sperrlisten.h"
#include "packages/zertifikat.h"

namespace ostrel::packages {

class Vertrauen {
 public:
  // (certificate, issuer) -> revocation state.
  using Sperrfunktion = std::function<Sperrstand(const Zertifikat&, const Zertifikat&)>;

  static constexpr Zeitspanne StandardZeitlimit = Zeitspanne::AusSekunden(10);
  // The resource that holds the built-in root, and the fingerprint it must have.
  static constexpr std::string_view OstrelRootName = "Ostrel.Global.Pakete.ostrel-root.cer";
  static const std::string_view OstrelRootFingerabdruck;

  // `wurzeln` absent: NullArgumentFehler; empty: ArgumentFehler. The list is copied.
  explicit Vertrauen(const std::vector<Zertifikat>* wurzeln, Sperrfunktion sperrpruefung = {},
                     Zeitspanne zeitlimit = StandardZeitlimit, std::optional<Zeitpunkt> zeitpunkt = std::nullopt);
  explicit Vertrauen(const std::vector<Zertifikat>& wurzeln, Sperrfunktion sperrpruefung = {},
                     Zeitspanne zeitlimit = StandardZeitlimit, std::optional<Zeitpunkt> zeitpunkt = std::nullopt)
      : Vertrauen(&wurzeln, std::move(sperrpruefung), zeitlimit, zeitpunkt) {}

  const Zertifikatsliste& get_Wurzeln() const noexcept { return wurzeln_; }
  // Absent: ask Sperrlisten::Geteilt with the time-out.
  const Sperrfunktion& get_Sperrpruefung() const noexcept { return sperrpruefung_; }
  Zeitspanne get_Zeitlimit() const noexcept { return zeitlimit_; }
  const std::optional<Zeitpunkt>& get_Zeitpunkt() const noexcept { return zeitpunkt_; }

  // The built-in root followed by `weitere`, everything else at its default. Raises
  // UngueltigeOperation when the built-in root is missing or not the program's own,
  // the same error on every call once it failed.
  static std::shared_ptr<const Vertrauen> Ostrel(const std::vector<Zertifikat>& weitere = {});
  // Loaded once per process, under mutual exclusion.
  static Zertifikat LadeOstrelRoot();

 private:
  Zertifikatsliste wurzeln_;
  Sperrfunktion sperrpruefung_;
  Zeitspanne zeitlimit_;
  std::optional<Zeitpunkt> zeitpunkt_;
};

}  // namespace ostrel::packages
