/*
 * Stores accessibility data per element and builds peers from a table of factories. The data hangs
 * on its element as an attached property, made by the first Von, while Finde only looks. The
 * single-field setters edit a copy of the whole record and pass it to Setze, which checks, stores
 * and notifies.
 */
#include "ui/controls/automation_daten.h"

#include <map>
#include <mutex>

#include "base/fehler.h"
#include "ui/core/nahtstellen.h"

namespace ostrel::ui {

namespace {

using DatenPtr = std::shared_ptr<AutomationDaten>;
OstrelProperty<DatenPtr>* const DatenProperty =
    OstrelProperty<>::RegisterAttached<AutomationDaten, DatenPtr>(u"Daten");

struct Fabriken {
  std::mutex sperre;
  std::map<const Typ*, AutomationDaten::Fabrik> tabelle;
};
// Built on the first call, so a registration made during another source file's static
// initialisation finds a ready table.
Fabriken& F() {
  static Fabriken f;
  return f;
}

}  // namespace

AutomationDaten& AutomationDaten::Von(UIElement* element) {
  if (!element) throw NullArgumentFehler("element");
  if (auto d = element->GetValue(DatenProperty)) return *d;
  auto neu = std::make_shared<AutomationDaten>(*element);
  element->SetValue(DatenProperty, neu);
  return *neu;
}

const AutomationDaten* AutomationDaten::Finde(const UIElement& element) {
  return element.GetValue(DatenProperty).get();
}

void AutomationDaten::Setze(const Felder& neu) {
  element_.PruefeZugriff();
  // Checked before anything is stored, so a refused record leaves the old one in place.
  if (neu.LiveSetting < 0 || neu.LiveSetting > 2)
    throw BereichsFehler("value", std::to_string(neu.LiveSetting), "Erlaubt ist 0 bis 2.");
  if (neu == felder_) return;
  // Stored before the call, so a hook that reads the element's data sees the new values.
  felder_ = neu;
  if (Nahtstellen::AutomationGeaendert) Nahtstellen::AutomationGeaendert(element_);
}

void AutomationDaten::set_Name(std::u16string name) {
  Felder f = felder_;
  f.Name = std::move(name);
  Setze(f);
}
void AutomationDaten::set_Rolle(AutomationRolle rolle) {
  Felder f = felder_;
  f.Rolle = rolle;
  Setze(f);
}
void AutomationDaten::set_Hilfetext(std::u16string text) {
  Felder f = felder_;
  f.Hilfetext = std::move(text);
  Setze(f);
}
void AutomationDaten::set_Aktionen(std::uint32_t aktionen) {
  Felder f = felder_;
  f.Aktionen = aktionen;
  Setze(f);
}
void AutomationDaten::set_Zustand(std::uint32_t zustand) {
  Felder f = felder_;
  f.Zustand = zustand;
  Setze(f);
}
void AutomationDaten::set_LiveSetting(std::int32_t value) {
  Felder f = felder_;
  f.LiveSetting = value;
  Setze(f);
}

void AutomationDaten::RegistriereFabrik(const Typ* typ, Fabrik fabrik) {
  if (!typ) throw NullArgumentFehler("typ");
  std::lock_guard g(F().sperre);
  F().tabelle[typ] = std::move(fabrik);
}

std::shared_ptr<void> AutomationDaten::ErzeugePeer(UIElement& element) {
  Fabrik fabrik;
  {
    // The lock covers only the lookup. The copied factory runs after its release, because one that
    // registers a factory or builds another peer would otherwise lock the non-recursive mutex
    // twice.
    std::lock_guard g(F().sperre);
    for (const Typ* t = &element.get_Typ(); t && !fabrik; t = t->Basis())
      if (auto it = F().tabelle.find(t); it != F().tabelle.end()) fabrik = it->second;
  }
  return fabrik ? fabrik(element) : nullptr;
}

}  // namespace ostrel::ui
