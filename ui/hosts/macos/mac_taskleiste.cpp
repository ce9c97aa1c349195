#include "ui/hosts/macos/mac_taskleiste.h"

#include <algorithm>

#include "base/fehler.h"
#include "ui/hosts/macos/mac_regeln.h"

namespace ostrel::ui::macos {

namespace {

Handle Statusleiste() { return ObjC::Id(ObjC::Klasse("NSStatusBar"), ObjC::Sel("systemStatusBar")); }

void Weg(Handle element) {
  ObjC::V(Statusleiste(), ObjC::Sel("removeStatusItem:"), element);
  ObjC::V(element, ObjC::Sel("release"));
}

}  // namespace

MacTaskleiste::~MacTaskleiste() {
  try {
    Dispose();
  } catch (...) {
    // A destructor must not throw; the items go with the process at the latest.
  }
}

void MacTaskleiste::Zeige(TrayIcon* icon) {
  if (!icon) throw NullArgumentFehler("symbol");
  if (entsorgt_ || ElementVon(icon)) return;
  MacRegeln::PruefeHauptthread();
  Handle e = ObjC::IdDouble(Statusleiste(), ObjC::Sel("statusItemWithLength:"), VariableLaenge);
  if (!e) return;
  // The bar may hand out an item it does not keep; held here until removed.
  ObjC::V(e, ObjC::Sel("retain"));
  eintraege_.emplace_back(icon, e);
}

void MacTaskleiste::Entferne(TrayIcon* icon) {
  const auto it = std::find_if(eintraege_.begin(), eintraege_.end(), [icon](const auto& p) { return p.first == icon; });
  if (it == eintraege_.end()) return;
  const Handle e = it->second;
  eintraege_.erase(it);
  Weg(e);
}

void MacTaskleiste::Dispose() {
  entsorgt_ = true;
  auto alle = std::move(eintraege_);
  eintraege_.clear();
  for (const auto& [icon, e] : alle) Weg(e);
}

Handle MacTaskleiste::ElementVon(const TrayIcon* icon) const noexcept {
  for (const auto& [i, e] : eintraege_)
    if (i == icon) return e;
  return 0;
}

}  // namespace ostrel::ui::macos
