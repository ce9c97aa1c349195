/*
 * Keeps one selection in step across an Auswahlmodell, the SelectedIndex and SelectedItem
 * properties and the IsSelected mark on item containers. A change to a property or a container is
 * handed to the model, whose change event leads to AuswahlGeaendert, then Uebernimm, which writes
 * the result back to the properties and containers, and then SelectionChanged. The synchron_ flag
 * is set during the write-back, so the property callbacks return at once instead of feeding the
 * model again. Changes to the item list shift or clean the model first and then go through
 * Uebernimm as well.
 */
#include "ui/controls/items/selector.h"

#include <unordered_set>

#include "base/fehler.h"
#include "ui/controls/items/festhalten_intern.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

SelectionChangedEventArgs::SelectionChangedEventArgs(const RoutedEvent<>* routedEvent, Liste<Wert> addedItems,
                                                     Liste<Wert> removedItems)
    : RoutedEventArgs(routedEvent ? routedEvent : throw NullArgumentFehler("routedEvent")),
      hinzu_(std::move(addedItems)),
      weg_(std::move(removedItems)) {
  // The members are tested because the parameters have already been moved from.
  if (!hinzu_) throw NullArgumentFehler("addedItems");
  if (!weg_) throw NullArgumentFehler("removedItems");
}

namespace {
Selector& Von(OstrelObject& o) { return static_cast<Selector&>(o); }

// Restores the flag's previous value when the scope ends, also by an error.
struct Synchron {
  bool& f;
  bool vorher;
  // Scopes can nest: an inner one puts back true, so the outer guard holds until its own end.
  explicit Synchron(bool& flag) : f(flag), vorher(flag) { f = true; }
  ~Synchron() { f = vorher; }
};
}  // namespace

// The check rejects values below -1 only. An index past the last item gets through and is dealt
// with in IndexGesetzt, which knows the current count.
OstrelProperty<std::int32_t>* const Selector::SelectedIndexProperty = OstrelProperty<>::Register<Selector, std::int32_t>(
    u"SelectedIndex", {.Standardwert = -1,
                       .Geaendert = [](OstrelObject& o, const std::int32_t&, const std::int32_t& neu) {
                         Von(o).IndexGesetzt(neu);
                       },
                       .Pruefe = [](const std::int32_t& i) { return i >= -1; }});
OstrelProperty<Wert>* const Selector::SelectedItemProperty = OstrelProperty<>::Register<Selector, Wert>(
    u"SelectedItem", {.Geaendert = [](OstrelObject& o, const Wert&, const Wert& neu) { Von(o).ElementGesetzt(neu); }});
OstrelProperty<bool>* const Selector::IsSelectedProperty = OstrelProperty<>::RegisterAttached<Selector, bool>(
    u"IsSelected", {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) { ContainerGeaendert(o, neu); }});
RoutedEvent<SelectionChangedEventArgs>* const Selector::SelectionChangedEvent =
    EventManager::Register<SelectionChangedEventArgs>(u"SelectionChanged", RoutingStrategy::Bubble,
                                                      &Selector::KlassenTyp());

Selector::Selector()
    : modell_(std::make_unique<Auswahlmodell>([this] { return get_Items().get_Count(); },
                                              [this](std::int32_t i) { return LiesElement(i); })) {
  abo_ = modell_->add_Geaendert([this](const Liste<Wert>& hinzu, const Liste<Wert>& weg) { AuswahlGeaendert(hinzu, weg); });
}

Selector::~Selector() = default;

bool Selector::GetIsSelected(const UIElement* container) {
  if (!container) throw NullArgumentFehler("container");
  return container->GetValue(IsSelectedProperty);
}

void Selector::SetIsSelected(UIElement* container, bool wert) {
  if (!container) throw NullArgumentFehler("container");
  container->SetValue(IsSelectedProperty, wert);
}

// Passes the position along with the item, so that with equal items the clicked container's place
// can be kept.
void Selector::WaehleNur(UIElement* container) {
  if (!container) throw NullArgumentFehler("container");
  const std::int32_t i = get_ItemContainerGenerator().IndexFromContainer(container);
  if (i < 0) throw UngueltigeOperation(KeinElement);
  modell_->Waehle(get_ItemContainerGenerator().ItemFromContainer(container), i);
}

void Selector::AuswahlGeaendert(const Liste<Wert>& hinzu, const Liste<Wert>& weg) {
  // A handler may drop this selector while the change that raised it still runs on it.
  const Festhalten halt(*this);
  try {
    // Must come before the event, so that handlers already read the new index, item and marks.
    Uebernimm();
    SelectionChangedEventArgs args(SelectionChangedEvent, hinzu, weg);
    OnSelectionChanged(args);
    RaiseEvent(&args);
  } catch (...) {
    if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
  }
}

void Selector::Uebernimm() {
  const std::vector<Wert>& reihe = modell_->Gewaehlte();
  const Wert erstes = reihe.empty() ? Wert() : reihe.front();
  std::int32_t index = -1;
  if (!reihe.empty()) {
    const std::int32_t z = modell_->get_ZuletztGewaehlt();
    // Equal items make a search by value ambiguous. With A, B, A and a last chosen position of 2,
    // the item there equals the first selected one, so the index stays 2 rather than that of
    // another A.
    if (z >= 0 && z < get_Items().get_Count() && LiesElement(z) == erstes)
      index = z;
    else
      index = get_Items().IndexOf(erstes);
  }
  {
    const Synchron s(synchron_);
    SetValue(SelectedItemProperty, erstes);
    SetValue(SelectedIndexProperty, index);
  }
  // Without a host there are no containers to mark yet; PrepareContainerForItemOverride marks them
  // when they are made.
  Panel* host = get_ItemsHost();
  if (!host) return;
  KinderStand stand = host->NimmKinderStand();
  const std::int32_t n = stand.get_Count();
  for (std::int32_t i = 0; i < n; ++i) {
    auto* kind = dynamic_cast<UIElement*>(stand.get_Item(i));
    if (!kind || !kind->HasLocalValue(ElementDesContainersProperty)) continue;
    Markiere(*kind, modell_->IstGewaehlt(get_ItemContainerGenerator().ItemFromContainer(kind)));
  }
}

void Selector::Markiere(UIElement& c, bool wert) {
  if (c.GetValue(IsSelectedProperty) == wert) return;
  const Synchron s(synchron_);
  c.SetValue(IsSelectedProperty, wert);
}

void Selector::Ungueltig() {
  modell_->Pruefe();
  // With nothing selected, the write-back is called directly to replace the unusable value: index
  // 7 with three items becomes -1 again. Otherwise emptying the model raises its change event,
  // which does the write-back.
  if (modell_->get_GewaehlteAnzahl() == 0)
    Uebernimm();
  else
    modell_->Leere();
}

void Selector::IndexGesetzt(std::int32_t i) {
  if (synchron_) return;
  if (i >= 0 && i < get_Items().get_Count())
    modell_->Waehle(LiesElement(i), i);
  else
    Ungueltig();
}

void Selector::ElementGesetzt(const Wert& element) {
  if (synchron_) return;
  // An empty value is not searched for; it counts as -1 and clears the selection.
  const std::int32_t i = element ? get_Items().IndexOf(element) : -1;
  if (i >= 0)
    modell_->Waehle(element, i);
  else
    Ungueltig();
}

void Selector::ContainerGeaendert(OstrelObject& o, bool wert) {
  auto* e = dynamic_cast<UIElement*>(&o);
  if (!e) return;
  auto* s = dynamic_cast<Selector*>(ItemsControlFromItemContainer(e));
  // IsSelected is attached and can be set on any element, so only a container belonging to a
  // Selector reaches the model, and not while Markiere is setting it.
  if (!s || s->synchron_ || !e->HasLocalValue(ElementDesContainersProperty)) return;
  const Wert item = s->get_ItemContainerGenerator().ItemFromContainer(e);
  if (wert)
    s->modell_->Fuege(item);
  else
    s->modell_->Entferne(item);
}

void Selector::PrepareContainerForItemOverride(UIElement& c, const Wert& item) {
  ItemsControl::PrepareContainerForItemOverride(c, item);
  Markiere(c, modell_->IstGewaehlt(item));
}

void Selector::ClearContainerForItemOverride(UIElement& c, const Wert& item) {
  ItemsControl::ClearContainerForItemOverride(c, item);
  // Runs under the flag in Markiere, so the container loses its mark while the item stays selected
  // in the model.
  Markiere(c, false);
}

void Selector::OnItemsChanged(const SammlungsAenderung& a) {
  const Auswahlmodell::NochDa nochDa = [this](const Wert& w) { return NochDa(w); };
  const Auswahlmodell::Ersatz ersatz = [this] { return ErsatzStelle(); };
  if (ItemCollection::Passt(a)) {
    switch (a.Aktion) {
      case SammlungsAktion::Add:
        modell_->Verschiebe(a.NeuerStart, static_cast<std::int32_t>(a.NeueElemente->size()));
        break;
      case SammlungsAktion::Remove:
        // Positions are shifted before the removed values are cleaned out, so the cleaning and its
        // replacement choice work with positions of the shortened list.
        modell_->Verschiebe(a.AlterStart, -static_cast<std::int32_t>(a.AlteElemente->size()));
        modell_->Bereinige(a.AlteElemente, nochDa, ersatz);
        break;
      case SammlungsAktion::Replace: modell_->Bereinige(a.AlteElemente, nochDa, ersatz); break;
      case SammlungsAktion::Move:
        // A move is treated as one item taken out at the old place and one put in at the new.
        modell_->Verschiebe(a.AlterStart, -1);
        modell_->Verschiebe(a.NeuerStart, 1);
        break;
      case SammlungsAktion::Reset: break;
    }
  } else {
    BereinigeAlles();
  }
  // Needed even when the selected items stay the same: inserting one item at 0 moves a selected
  // item from index 2 to 3, and SelectedIndex must follow.
  Uebernimm();
}

void Selector::BereinigeAlles() {
  const std::int32_t n = get_Items().get_Count();
  const Auswahlmodell::Ersatz ersatz = [this] { return ErsatzStelle(); };
  if (n == 0) {
    static const Auswahlmodell::NochDa keins = [](const Wert&) { return false; };
    return modell_->Bereinige(keins, ersatz);
  }
  // A small selection is looked up value by value; above SucheBis, one hash set of all items
  // answers each lookup instead of repeated searches.
  if (static_cast<std::int32_t>(modell_->Gewaehlte().size()) <= SucheBis)
    return modell_->Bereinige([this](const Wert& w) { return NochDa(w); }, ersatz);
  // Shared, so that copying the predicate copies a pointer and not the set.
  auto alle = std::make_shared<Auswahlmodell::Menge>();
  alle->reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) alle->insert(LiesElement(i));
  modell_->Bereinige([alle](const Wert& w) { return alle->count(w) > 0; }, ersatz);
}

}  // namespace ostrel::ui
