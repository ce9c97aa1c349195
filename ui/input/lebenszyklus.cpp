#include "ui/input/lebenszyklus.h"

#include <memory>
#include <vector>

#include "ui/core/framework_element.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

namespace {

constexpr std::int32_t Tiefe = EingabeVerwaltung::HoechsteTiefe;

void MeldeAb(Visual& v, const RoutedEvent<RoutedEventArgs>* ereignis, std::int32_t tiefe,
             EingabeVerwaltung::Fehler& f) {
  if (v.get_IstRahmenelement()) {
    RoutedEventArgs a(ereignis);
    f.GemeldeterSchritt([&] { static_cast<UIElement&>(v).RaiseEvent(&a); });
  }
  if (tiefe + 1 >= Tiefe) return;
  // A snapshot: handlers may change the children.
  KinderStand stand = v.NimmKinderStand();
  for (std::int32_t i = 0; i < stand.get_Count(); ++i)
    if (auto* kind = static_cast<Visual*>(stand.get_Item(i))) MeldeAb(*kind, ereignis, tiefe + 1, f);
}

}  // namespace

void Lebenszyklus::SetzeNahtstellen() {
  Nahtstellen::NachEinhaengen = [](Visual& kind) { NachEinhaengen(kind); };
  Nahtstellen::NachAushaengen = [](Visual& kind, EingabeVerwaltung* v) {
    if (v) NachAushaengen(kind, *v);
  };
}

void Lebenszyklus::NachEinhaengen(Visual& kind) {
  if (!FrameworkElement::get_LebenszyklusAn() || !kind.get_IstElement()) return;
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&kind)) v->MerkeLaden(static_cast<UIElement&>(kind));
}

void Lebenszyklus::NachBinden(UIElement& wurzel) {
  if (!FrameworkElement::get_LebenszyklusAn()) return;
  if (EingabeVerwaltung* v = wurzel.get_GebundeneEingabe()) v->MerkeLaden(wurzel);
}

void Lebenszyklus::NachAushaengen(Visual& kind, EingabeVerwaltung& verwaltung) {
  // Pending elements below the child leave with it; the list never names an element
  // outside the tree.
  const bool warteteSelbst = kind.get_IstElement() && verwaltung.VergissLaden(static_cast<UIElement&>(kind));
  verwaltung.VergissLadenUnter(kind);
  if (!FrameworkElement::get_LebenszyklusAn() || warteteSelbst) return;
  Melde(kind, FrameworkElement::UnloadedEvent);
}

void Lebenszyklus::Melde(Visual& element, const RoutedEvent<RoutedEventArgs>* ereignis) {
  SignalArgs::Bereich bereich;
  EingabeVerwaltung::Fehler f;
  MeldeAb(element, ereignis, 0, f);
  f.Wirf();
}

bool Lebenszyklus::HatVorfahrIn(const Visual& element, const std::unordered_set<const UIElement*>& menge) {
  std::int32_t n = 0;
  for (const Visual* v = element.get_VisualParent(); v && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v->get_IstElement() && menge.count(static_cast<const UIElement*>(v))) return true;
  return false;
}

void Lebenszyklus::LadeAusstehende(UIElement& wurzel) {
  EingabeVerwaltung* v = wurzel.get_GebundeneEingabe();
  if (!v) return;
  std::shared_ptr<std::vector<UIElement*>> liste = v->NimmAusstehende();
  if (!liste) return;
  const std::unordered_set<const UIElement*> menge(liste->begin(), liste->end());
  SignalArgs::Bereich bereich;
  EingabeVerwaltung::Fehler f;
  // A Loaded handler may detach and drop elements still to come; the taken list is no
  // longer the manager's, so detaching cannot strike them off. Shared-owned elements are
  // kept alive here and skipped below once they left the window.
  std::vector<std::shared_ptr<Visual>> halt;
  halt.reserve(liste->size());
  for (UIElement* e : *liste) halt.push_back(e->weak_from_this().lock());
  for (std::size_t k = 0; k < liste->size(); ++k) {
    UIElement* e = (*liste)[k];
    if (EingabeVerwaltung::Von(e) != v || HatVorfahrIn(*e, menge)) continue;
    MeldeAb(*e, FrameworkElement::LoadedEvent, 0, f);
  }
  f.Wirf();
}

}  // namespace ostrel::ui
