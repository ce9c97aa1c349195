#include "ui/input/zwischenablageverlauf.h"

#include <algorithm>
#include <mutex>

#include "base/fehler.h"
#include "base/text.h"

namespace ostrel::ui {

namespace {
struct Verlauf {
  std::mutex sperre;
  std::vector<std::u16string> eintraege;  // newest first
  Ereignis<> geaendert;
};
// Never destroyed: a window may copy while statics are torn down.
Verlauf& DerVerlauf() {
  static Verlauf* v = new Verlauf;
  return *v;
}
}  // namespace

bool Zwischenablageverlauf::Huelle::SchreibeText(std::u16string text) {
  // The copy is taken only when the host accepted; the host may keep the original.
  const std::u16string gemerkt = text;
  const bool ok = innen_->SchreibeText(std::move(text));
  if (ok) Merke(gemerkt);
  return ok;
}

std::shared_ptr<IZwischenablage> Zwischenablageverlauf::Umhuelle(std::shared_ptr<IZwischenablage> innen) {
  if (!innen) throw NullArgumentFehler("innen");
  if (std::dynamic_pointer_cast<Huelle>(innen)) return innen;
  if (auto* formate = dynamic_cast<IZwischenablageFormate*>(innen.get()))
    return std::make_shared<HuelleMitFormaten>(innen, *formate);
  return std::make_shared<Huelle>(std::move(innen));
}

std::shared_ptr<IZwischenablage> Zwischenablageverlauf::Innen(std::shared_ptr<IZwischenablage> ablage) {
  if (auto h = std::dynamic_pointer_cast<Huelle>(ablage)) return h->get_Innen();
  return ablage;
}

void Zwischenablageverlauf::Merke(std::u16string_view text) {
  if (text.empty() || text.size() > HoechsteLaenge || IstNurLeerraum(text)) return;
  Verlauf& v = DerVerlauf();
  {
    std::lock_guard g(v.sperre);
    auto& e = v.eintraege;
    if (auto it = std::find(e.begin(), e.end(), text); it != e.end()) e.erase(it);
    e.insert(e.begin(), std::u16string(text));
    if (e.size() > HoechstensEintraege) e.resize(HoechstensEintraege);
  }
  v.geaendert.Ausloesen();
}

std::vector<std::u16string> Zwischenablageverlauf::get_Eintraege() {
  Verlauf& v = DerVerlauf();
  std::lock_guard g(v.sperre);
  return v.eintraege;
}

Abo Zwischenablageverlauf::add_Geaendert(std::function<void()> handler) {
  return DerVerlauf().geaendert.Abonniere(std::move(handler));
}

void Zwischenablageverlauf::Leere() {
  Verlauf& v = DerVerlauf();
  std::lock_guard g(v.sperre);
  v.eintraege.clear();
}

}  // namespace ostrel::ui
