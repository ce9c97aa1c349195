/*
 * Finds the default style for an element type in a theme by walking its base types and trying, at
 * each step, the registered style and then the factory. SetzeStil fills the theme's own table
 * until the dictionary is frozen, while RegistriereFabrik publishes factories for the whole
 * process, which StilFuer reads without a lock. Erweitert runs a factory with no lock held and
 * stores the outcome under the theme's lock, a failure as null. A per-thread list of running
 * factories stops one that asks for its own style again.
 */
#include "ui/core/theme.h"

#include <atomic>
#include <utility>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/signal_args.h"
#include "ui/core/style.h"

namespace ostrel::ui {

void WertArt<ThemePtr>::Drucke(std::string& aus, const ThemePtr& wert) {
  // A null theme adds nothing to the text.
  if (wert) aus += Utf16ZuUtf8(wert->get_Name());
}

namespace {

using Fabriktabelle = std::unordered_map<const Typ*, Theme::Fabrik>;

// Readers take the current table with one acquire load; writers publish a changed
// copy under the lock. Replaced tables stay alive (registrations are few, at start).
struct Fabriken {
  std::mutex sperre;
  std::atomic<const Fabriktabelle*> aktuell{nullptr};
  std::vector<std::unique_ptr<const Fabriktabelle>> alle;
};
Fabriken& AlleFabriken() {
  static Fabriken f;
  return f;
}

// The (theme, type) pairs whose factory runs on this thread.
thread_local std::vector<std::pair<const Theme*, const Typ*>> laufend;

}  // namespace

const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& Theme::Textfarbe() {
  // Built on the first call and kept, so theme builders and readers share one key object; the two
  // keys below work alike.
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Textfarbe");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<const std::u16string>>& Theme::Schriftfamilie() {
  static const auto k = RessourcenSchluessel<const std::u16string>::Neu(u"Schriftfamilie");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<double>>& Theme::Schriftgroesse() {
  static const auto k = RessourcenSchluessel<double>::Neu(u"Schriftgroesse");
  return k;
}

Theme::Theme(std::u16string_view name) : name_(name), woerterbuch_(ResourceDictionary::Neu()) {
  if (IstNurLeerraum(name)) throw ArgumentFehler("Der Name darf nicht leer sein.", "name");
}

void Theme::SetzeStil(const Typ* typ, StylePtr stil) {
  if (!typ) throw NullArgumentFehler("typ");
  if (!stil) throw NullArgumentFehler("stil");
  if (get_IstEingefroren()) throw UngueltigeOperation("Das Theme ist eingefroren und kann nicht geändert werden.");
  if (!typ->IstAbgeleitetVon(stil->get_TargetType()))
    throw ArgumentFehler("Der Style für " + stil->get_TargetType().Name() + " passt nicht auf " + typ->Name() + ".",
                         "stil");
  woerterbuch_->PruefeBesitz();
  // Sealed after all the checks, so a refused style is still open for its caller.
  stil->Versiegle();
  stile_[typ] = std::move(stil);
}

StylePtr Theme::StilFuer(const Typ* typ) const {
  if (!typ) throw NullArgumentFehler("typ");
  const Fabriktabelle* fabriken = AlleFabriken().aktuell.load(std::memory_order_acquire);
  // A factory of a nearer type beats a style registered for a base. A null outcome does not end
  // the walk; the base type is tried next.
  for (const Typ* t = typ; t; t = t->Basis()) {
    if (const auto it = stile_.find(t); it != stile_.end()) return it->second;
    if (fabriken && !fabriken->empty()) {
      if (const auto f = fabriken->find(t); f != fabriken->end())
        if (StylePtr s = Erweitert(t, f->second)) return s;
    }
  }
  return nullptr;
}

StylePtr Theme::Erweitert(const Typ* typ, const Fabrik& fabrik) const {
  {
    // A null entry counts as well: that factory gave nothing or failed and is not run again.
    std::lock_guard sperre(sperre_);
    if (const auto it = gebaut_.find(typ); it != gebaut_.end()) return it->second;
  }
  const std::pair<const Theme*, const Typ*> paar{this, typ};
  const std::string wo = typ->Name() + " in „" + Utf16ZuUtf8(name_) + "“";
  // A factory that asks StilFuer for its own type gets here before any outcome is stored. Once the
  // error is reported, null lets that inner walk go on to the base types.
  for (const auto& p : laufend)
    if (p == paar) {
      auto fehler = std::make_exception_ptr(
          UngueltigeOperation("Die Fabrik des Standard-Styles für " + wo + " ruft sich selbst."));
      if (SignalArgs::MeldeAusnahme(fehler)) return nullptr;
      std::rethrow_exception(fehler);
    }

  StylePtr ergebnis;
  std::exception_ptr fehler;
  laufend.push_back(paar);
  try {
    ergebnis = fabrik(*this);
    if (ergebnis) {
      if (!typ->IstAbgeleitetVon(ergebnis->get_TargetType()))
        throw UngueltigeOperation("Der Standard-Style für " + wo + " ist für " + ergebnis->get_TargetType().Name() +
                                  " gebaut.");
      ergebnis->Versiegle();
    }
  } catch (...) {
    ergebnis = nullptr;
    fehler = std::current_exception();
  }
  // Reached after success and failure alike, since the catch above takes everything.
  std::erase(laufend, paar);

  {
    std::lock_guard sperre(sperre_);
    const auto [it, neu] = gebaut_.try_emplace(typ, ergebnis);
    if (!neu) return it->second;  // another thread's outcome wins
  }
  // The null is already stored, so a rethrown error reaches this caller and later calls get null.
  if (fehler && !SignalArgs::MeldeAusnahme(fehler)) std::rethrow_exception(fehler);
  return ergebnis;
}

void Theme::RegistriereFabrik(const Typ* typ, Fabrik fabrik) {
  if (!typ) throw NullArgumentFehler("typ");
  if (!fabrik) throw NullArgumentFehler("fabrik");
  auto& f = AlleFabriken();
  std::lock_guard sperre(f.sperre);
  const Fabriktabelle* alt = f.aktuell.load(std::memory_order_relaxed);
  auto neu = std::make_unique<Fabriktabelle>(alt ? *alt : Fabriktabelle{});
  (*neu)[typ] = std::move(fabrik);
  // The release store pairs with the acquire load in StilFuer: a reader that sees the pointer sees
  // the filled table.
  f.aktuell.store(neu.get(), std::memory_order_release);
  f.alle.push_back(std::move(neu));
}

const ThemePtr& Theme::Standard() noexcept {
  // Gives the returned reference something lasting to name when no hook is installed.
  static const ThemePtr keins;
  return Nahtstellen::HellesTheme ? Nahtstellen::HellesTheme() : keins;
}

}  // namespace ostrel::ui
