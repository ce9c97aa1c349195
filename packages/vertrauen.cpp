/*
 * Keeps the roots and revocation settings of a package check and supplies the root built into the
 * program. The resource's bytes are parsed and matched against the fingerprint constant; the root,
 * or the error met on the way, then stays in one function-local static. LadeOstrelRoot hands out
 * that root or rethrows that error, and Ostrel puts the root ahead of the caller's further ones.
 */
#include "packages/vertrauen.h"

#include <exception>

#include "base/fehler.h"
#include "base/ressourcen.h"
#include "packages/ostrel_root_fingerabdruck.h"  // generated from the root the build embeds

namespace ostrel::packages {

const std::string_view Vertrauen::OstrelRootFingerabdruck = OSTREL_ROOT_FINGERABDRUCK;

Vertrauen::Vertrauen(const std::vector<Zertifikat>* wurzeln, Sperrfunktion sperrpruefung, Zeitspanne zeitlimit,
                     std::optional<Zeitpunkt> zeitpunkt)
    : sperrpruefung_(std::move(sperrpruefung)), zeitlimit_(zeitlimit), zeitpunkt_(zeitpunkt) {
  if (!wurzeln) throw NullArgumentFehler("wurzeln");
  if (wurzeln->empty()) throw ArgumentFehler("Es braucht mindestens eine Wurzel.", "wurzeln");
  // One absent handle refuses the whole list, so code that walks the roots need not test for it.
  for (const Zertifikat& w : *wurzeln)
    if (!w) throw NullArgumentFehler("wurzeln");
  // The copy is const and shared: copies of this object and callers of get_Wurzeln hold the same
  // list.
  wurzeln_ = std::make_shared<const std::vector<Zertifikat>>(*wurzeln);
}

namespace {

Zertifikat LadeAusRessource() {
  const auto bytes = Ressourcen::Finde(Vertrauen::OstrelRootName);
  if (!bytes) throw UngueltigeOperation("Die Ostrel-Root fehlt in Ostrel.Global.Pakete.");
  const ByteSpan der(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  std::optional<Zertifikat> z = Zertifikat::Versuche(der);
  // The constant proves that the resource is the program's own root.
  if (!z || Zertifikatsbauer::Fingerabdruck(*z) != Vertrauen::OstrelRootFingerabdruck)
    throw UngueltigeOperation("Die eingebaute Ostrel-Root passt nicht zu ihrem Fingerabdruck.");
  return *z;
}

struct Geladen {
  Zertifikat root;
  std::exception_ptr fehler;
};

const Geladen& OstrelRoot() {
  // A static's initialisation runs once, the other threads wait; a failure is kept and
  // raised again on every later call.
  static const Geladen geladen = [] {
    // The catch must sit inside the initialiser: an exception leaving it would leave the static
    // uninitialised, and the next call would load again.
    try {
      return Geladen{LadeAusRessource(), nullptr};
    } catch (...) {
      return Geladen{Zertifikat(), std::current_exception()};
    }
  }();
  return geladen;
}

}  // namespace

Zertifikat Vertrauen::LadeOstrelRoot() {
  const Geladen& g = OstrelRoot();
  if (g.fehler) std::rethrow_exception(g.fehler);
  return g.root;
}

std::shared_ptr<const Vertrauen> Vertrauen::Ostrel(const std::vector<Zertifikat>& weitere) {
  std::vector<Zertifikat> wurzeln{LadeOstrelRoot()};
  wurzeln.insert(wurzeln.end(), weitere.begin(), weitere.end());
  return std::make_shared<const Vertrauen>(wurzeln);
}

}  // namespace ostrel::packages
