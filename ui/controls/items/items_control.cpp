/*
 * Keeps the child elements of one panel, the host, in step with a list of items. The host is built
 * while the control's template is applied, and a change of the item collection then arrives in
 * ElementeGeaendert, which passes it to a virtualising host or turns it into insertions and
 * removals on a plain one. In a plain host child i stands for item i, and the index lookups of the
 * generator rest on that. Where a single step cannot keep this rule, the host is emptied and
 * filled again. Exceptions from overrides and item access go to the central report first and
 * travel on only if no handler takes them.
 */
#include "ui/controls/items/items_control.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "ui/controls/items/festhalten_intern.h"
#include "ui/controls/items/virtualizing_stack_panel.h"
#include "ui/core/automation_daten.h"
#include "ui/core/signal_args.h"
#include "ui/core/style.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

void WertArt<ItemsControl*>::Drucke(std::string& aus, ItemsControl* c) {
  if (c) aus += c->get_Typ().Name();
}

namespace {
// Reports an exception of code the control called; true when a handler took it.
bool Gemeldet() { return SignalArgs::MeldeAusnahme(std::current_exception()); }

// The cast is unchecked; it holds because the callbacks using it belong to properties registered
// for ItemsControl.
ItemsControl& Von(OstrelObject& o) { return static_cast<ItemsControl&>(o); }

// The child's shared owner, so it outlives its removal from the host.
std::shared_ptr<UIElement> Halte(Visual* v) {
  auto* e = dynamic_cast<UIElement*>(v);
  // Null also comes back for a child that is no UIElement, so callers test the result before they
  // remove or clear anything.
  if (!e) return nullptr;
  auto geteilt = std::static_pointer_cast<UIElement>(e->weak_from_this().lock());
  return geteilt;
}
}  // namespace

ItemsPanelTemplate::ItemsPanelTemplate(std::function<std::shared_ptr<Panel>()> baue) : baue_(std::move(baue)) {
  if (!baue_) throw NullArgumentFehler("baue");
}

std::shared_ptr<Panel> ItemsPanelTemplate::Baue() const {
  auto p = baue_();
  if (!p) throw UngueltigeOperation(ItemsControl::KeinPanel);
  return p;
}

// ----- registrations

OstrelProperty<bool>* const ItemsControl::CanReorderItemsProperty = OstrelProperty<>::Register<ItemsControl, bool>(
    u"CanReorderItems", {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) {
      o.SetValue(UIElement::AllowDropProperty, neu, Vorrang::Theme);
    }});
OstrelProperty<ElementQuellePtr>* const ItemsControl::ItemsSourceProperty =
    OstrelProperty<>::Register<ItemsControl, ElementQuellePtr>(
        u"ItemsSource", {.Geaendert = [](OstrelObject& o, const ElementQuellePtr&, const ElementQuellePtr& neu) {
          Von(o).items_->SetzeQuelle(neu);
        }});
OstrelProperty<DataTemplatePtr>* const ItemsControl::ItemTemplateProperty =
    OstrelProperty<>::Register<ItemsControl, DataTemplatePtr>(
        u"ItemTemplate",
        {.Geaendert = [](OstrelObject& o, const DataTemplatePtr&, const DataTemplatePtr&) { Von(o).AlleNeu(); }});
OstrelProperty<DataTemplateSelectorPtr>* const ItemsControl::ItemTemplateSelectorProperty =
    OstrelProperty<>::Register<ItemsControl, DataTemplateSelectorPtr>(
        u"ItemTemplateSelector", {.Geaendert = [](OstrelObject& o, const DataTemplateSelectorPtr&,
                                                  const DataTemplateSelectorPtr&) { Von(o).AlleNeu(); }});
// These four item properties are read while a container is prepared, so a change to one of them
// rebuilds the containers instead of patching them.
OstrelProperty<StylePtr>* const ItemsControl::ItemContainerStyleProperty =
    OstrelProperty<>::Register<ItemsControl, StylePtr>(
        u"ItemContainerStyle",
        {.Geaendert = [](OstrelObject& o, const StylePtr&, const StylePtr&) { Von(o).AlleNeu(); }});
OstrelProperty<std::optional<std::u16string>>* const ItemsControl::ItemStringFormatProperty =
    OstrelProperty<>::Register<ItemsControl, std::optional<std::u16string>>(
        u"ItemStringFormat", {.Geaendert = [](OstrelObject& o, const std::optional<std::u16string>&,
                                              const std::optional<std::u16string>&) { Von(o).AlleNeu(); }});
OstrelProperty<ItemsPanelTemplatePtr>* const ItemsControl::ItemsPanelProperty =
    OstrelProperty<>::Register<ItemsControl, ItemsPanelTemplatePtr>(
        u"ItemsPanel", {.Geaendert = [](OstrelObject& o, const ItemsPanelTemplatePtr&, const ItemsPanelTemplatePtr&) {
          ItemsControl& c = Von(o);
          // The host is made only while the template is built, so a new panel template takes
          // effect by having the control's template built again in the next measure pass.
          c.SetzeVorlageNoetig();
          c.InvalidateMeasure();
        }});
const OstrelPropertyKey<bool>* const ItemsControl::HasItemsPropertyKey =
    OstrelProperty<>::RegisterReadOnly<ItemsControl, bool>(u"HasItems");
// Must stay below HasItemsPropertyKey: statics of one source file are initialised in the order of
// their definitions, and this one dereferences the key.
const OstrelProperty<bool>* const ItemsControl::HasItemsProperty = ItemsControl::HasItemsPropertyKey->get_Property();
OstrelProperty<ItemsControl*>* const ItemsControl::ItemsOwnerProperty =
    OstrelProperty<>::RegisterAttached<ItemsControl, ItemsControl*>(u"ItemsOwner");
OstrelProperty<Wert>* const ItemsControl::ElementDesContainersProperty =
    OstrelProperty<>::RegisterAttached<ItemsControl, Wert>(u"ElementDesContainers");

const ItemsPanelTemplatePtr& ItemsControl::StandardPanel() {
  // One template object serves every control without an ItemsPanel of its own; sharing it works
  // because each call of the factory makes a new StackPanel.
  static const ItemsPanelTemplatePtr p =
      std::make_shared<const ItemsPanelTemplate>([] { return std::make_shared<StackPanel>(); });
  return p;
}

std::string ItemsControl::DeckelMeldung(std::int64_t anzahl) {
  return std::to_string(anzahl) + " Elemente in einem nicht virtualisierenden Panel: gezeigt werden die ersten " +
         std::to_string(Deckel) + ". Für grosse Listen ein VirtualizingStackPanel als ItemsPanel nehmen.";
}

ItemsControl::ItemsControl()
    : items_(std::make_shared<ItemCollection>(*this, [this](const SammlungsAenderung& a) { ElementeGeaendert(a); })),
      generator_(*this) {}

ItemsControl::~ItemsControl() {
  // The collection is shared and may outlive the control, while its change callback captures this;
  // the tie is cut before anything else is torn down.
  items_->LoeseBesitzer();
  if (host_) {
    // A host that outlives the control (someone else holds it) must not point back at
    // it. A destructor raises nothing; a failure here can only be a foreign thread's.
    try {
      host_->ClearValue(ItemsOwnerProperty);
      // An item that is its own container names itself in ElementDesContainers: that
      // reference would keep it alive for ever.
      for (std::int32_t i = 0; i < host_->get_Kinderzahl(); ++i)
        host_->GetVisualChild(i)->ClearValue(ElementDesContainersProperty);
      if (auto* v = get_VirtuellerHost()) v->HostVerloren();
    } catch (...) {
      SignalArgs::MeldeAusnahme(std::current_exception());
    }
  }
}

VirtualizingStackPanel* ItemsControl::get_VirtuellerHost() const noexcept {
  return dynamic_cast<VirtualizingStackPanel*>(host_.get());
}

// ----- slots

bool ItemsControl::IsItemItsOwnContainerOverride(const Wert& item) { return item.Als<UIElement>() != nullptr; }

std::shared_ptr<UIElement> ItemsControl::GetContainerForItemOverride() { return std::make_shared<ContentPresenter>(); }

void ItemsControl::PrepareContainerForItemOverride(UIElement& c, const Wert& item) {
  // An item that is its own container is left as it is: it gets no content, which would be itself,
  // and also no data context and no ItemContainerStyle.
  if (item.get_Objekt().get() == &c) return;
  if (auto* cc = dynamic_cast<ContentControl*>(&c)) {
    cc->SetValue(ContentControl::ContentTemplateProperty, GetValue(ItemTemplateProperty));
    cc->SetValue(ContentControl::ContentTemplateSelectorProperty, GetValue(ItemTemplateSelectorProperty));
    cc->SetValue(ContentControl::ContentStringFormatProperty, GetValue(ItemStringFormatProperty));
    // The content comes last, so template, selector and format are already in place when it
    // arrives.
    cc->SetValue(ContentControl::ContentProperty, item);
  } else if (auto* cp = dynamic_cast<ContentPresenter*>(&c)) {
    cp->SetValue(ContentPresenter::ContentTemplateProperty, GetValue(ItemTemplateProperty));
    cp->SetValue(ContentPresenter::ContentTemplateSelectorProperty, GetValue(ItemTemplateSelectorProperty));
    cp->SetValue(ContentPresenter::ContentStringFormatProperty, GetValue(ItemStringFormatProperty));
    cp->SetValue(ContentPresenter::ContentProperty, item);
  }
  if (auto* fe = dynamic_cast<FrameworkElement*>(&c)) {
    fe->SetValue(FrameworkElement::DataContextProperty, item.get_Geteilt());
    // Without an ItemContainerStyle the container's Style property is not touched, so a style the
    // container brings along stays.
    if (StylePtr stil = GetValue(ItemContainerStyleProperty)) fe->SetValue(FrameworkElement::StyleProperty, stil);
  }
}

// Mirrors the preparation only for the content; data context, style and the template settings
// remain on the container. An override that sets more on a container has to take it back itself.
void ItemsControl::ClearContainerForItemOverride(UIElement& c, const Wert& item) {
  if (item.get_Objekt().get() == &c) return;
  if (auto* cc = dynamic_cast<ContentControl*>(&c))
    cc->SetValue(ContentControl::ContentProperty, Wert());
  else if (auto* cp = dynamic_cast<ContentPresenter*>(&c))
    cp->SetValue(ContentPresenter::ContentProperty, Wert());
}

void ItemsControl::OnItemsChanged(const SammlungsAenderung&) {}

// ----- template and host

ControlTemplatePtr ItemsControl::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage = ControlTemplate::Fuer<ItemsControl>(
      [](ItemsControl&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return ElementPanel(&k); });
  return vorlage;
}

std::shared_ptr<Panel> ItemsControl::ElementPanel(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto* c = dynamic_cast<ItemsControl*>(&k->get_Control());
  if (!c) throw UngueltigeOperation(NichtInVorlage);
  return c->ErzeugeHost();
}

std::shared_ptr<Panel> ItemsControl::ErzeugeHost() {
  // The old host has to go first: items that are their own containers still have it as visual
  // parent, and Container would then wrap them in generated containers instead of using them. If
  // the panel template fails afterwards, the control is left without a host.
  LoeseHost();
  ItemsPanelTemplatePtr vorlage = GetValue(ItemsPanelProperty);
  if (!vorlage) vorlage = StandardPanel();
  std::shared_ptr<Panel> p = vorlage->Baue();
  // Foreign children would shift the positions, and child i would no longer stand for item i.
  if (p->get_VisualParent() || p->get_Kinderzahl() > 0) throw UngueltigeOperation(PanelNichtNeu);
  p->SetValue(ItemsOwnerProperty, this);
  // Owner and host_ are set before the first fill, because get_VirtuellerHost reads host_ and
  // container overrides may ask for the host or its owner.
  host_ = p;
  hostGebaut_ = true;
  if (auto* v = get_VirtuellerHost())
    v->OnItemsChanged(ResetAenderung());
  else
    FuelleAlle(*p);
  return p;
}

void ItemsControl::LoeseHost() {
  if (!host_) return;
  // Moving host_ out first means that overrides run by Leere already see a control without a host;
  // the local pointer keeps the panel alive until its owner mark is cleared.
  const std::shared_ptr<Panel> h = std::move(host_);
  Leere(*h);
  if (auto* v = dynamic_cast<VirtualizingStackPanel*>(h.get())) v->HostVerloren();
  h->ClearValue(ItemsOwnerProperty);
}

graphics::Size ItemsControl::MeasureOverride(double width, double height) {
  // ErzeugeHost sets hostGebaut_ when the template calls ElementPanel. If a template was applied
  // and the flag is still false, the new template has no items host, so the old one is emptied and
  // dropped. The flag is reset below so that it speaks for one measure pass only.
  if (ApplyTemplate() && !hostGebaut_) LoeseHost();
  hostGebaut_ = false;
  return Control::MeasureOverride(width, height);
}

// ----- containers

ItemsControl* ItemsControl::GetItemsOwner(const Visual* element) {
  if (!element) throw NullArgumentFehler("element");
  auto* p = dynamic_cast<const Panel*>(element);
  return p ? p->GetValue(ItemsOwnerProperty) : nullptr;
}

ItemsControl* ItemsControl::ItemsControlFromItemContainer(const Visual* container) {
  if (!container) throw NullArgumentFehler("container");
  // Looks at the direct visual parent only: an element deeper inside a container does not lead to
  // the control.
  auto* p = dynamic_cast<const Panel*>(container->get_VisualParent());
  return p ? GetItemsOwner(p) : nullptr;
}

// A failed read that a handler took yields an empty value, not a gap: a container is still made
// for it, and the later children keep the positions of their items.
Wert ItemsControl::LiesElement(std::int32_t index) {
  try {
    return items_->get_Item(index);
  } catch (...) {
    if (Gemeldet()) return {};
    throw;
  }
}

std::shared_ptr<UIElement> ItemsControl::NeuerContainer() {
  auto c = GetContainerForItemOverride();
  if (!c) throw UngueltigeOperation(KeinContainer);
  return c;
}

void ItemsControl::Bereite(UIElement& c, const Wert& item, std::int32_t index) {
  (void)index;
  // Recorded before the override runs, so the item is known on the container during preparation,
  // and Raeume can hand it back even if the preparation failed halfway.
  c.SetValue(ElementDesContainersProperty, item);
  try {
    PrepareContainerForItemOverride(c, item);
  } catch (...) {
    if (!Gemeldet()) throw;
  }
}

void ItemsControl::Raeume(UIElement& c) {
  // The item is copied before its mark is cleared, since the override still needs it. For an item
  // that is its own container, clearing the mark also ends the element's reference to itself, so
  // the caller must hold the container.
  const Wert item = c.GetValue(ElementDesContainersProperty);
  c.ClearValue(ElementDesContainersProperty);
  try {
    ClearContainerForItemOverride(c, item);
  } catch (...) {
    if (!Gemeldet()) throw;
  }
}

std::shared_ptr<UIElement> ItemsControl::Container(std::int32_t i) {
  const Wert item = LiesElement(i);
  std::shared_ptr<UIElement> c;
  if (IsItemItsOwnContainerOverride(item)) {
    auto e = std::dynamic_pointer_cast<UIElement>(item.get_Objekt());
    // An element with a visual parent cannot be placed a second time. If the same element stands
    // in the list twice, the first place uses the element itself and the second gets a container
    // from NeuerContainer.
    if (e && !e->get_VisualParent()) c = std::move(e);
  }
  if (!c) c = NeuerContainer();
  Bereite(*c, item, i);
  return c;
}

// Without a host there is nothing to do: the next ErzeugeHost fills from the current property
// values.
void ItemsControl::AlleNeu() {
  if (auto* v = get_VirtuellerHost())
    v->OnItemsChanged(ResetAenderung());
  else if (host_)
    FuelleAlle(*host_);
}

void ItemsControl::Leere(Panel& host) {
  // Runs from the end so that a removal does not shift the children still to be visited. Each
  // child is held by kind and is already out of the host when the clearing override sees it.
  for (std::int32_t i = host.get_Kinderzahl() - 1; i >= 0; --i) {
    std::shared_ptr<UIElement> kind = Halte(host.GetVisualChild(i));
    if (!kind) continue;
    host.RemoveVisualChild(kind.get());
    host.InvalidateMeasure();
    Raeume(*kind);
  }
}

void ItemsControl::FuelleAlle(Panel& host) {
  const std::shared_ptr<Visual> halt = host.shared_from_this();
  Leere(host);
  const std::int32_t n = items_->get_Count();
  // With 100,001 items the loop makes 100,000 containers, and the overflow is reported after they
  // are in place.
  for (std::int32_t i = 0; i < n && i < Deckel; ++i) {
    std::shared_ptr<UIElement> c = Container(i);
    host.FuegeHinzu(c.get());
  }
  if (n > Deckel) MeldeDeckel(n);
}

void ItemsControl::MeldeDeckel(std::int64_t n) {
  if (deckelGemeldet_) return;
  // Set before the report, so the message counts as given even when no handler takes it and it is
  // thrown to the caller.
  deckelGemeldet_ = true;
  const std::exception_ptr e = std::make_exception_ptr(UngueltigeOperation(DeckelMeldung(n)));
  if (!SignalArgs::MeldeAusnahme(e)) std::rethrow_exception(e);
}

void ItemsControl::ElementeGeaendert(const SammlungsAenderung& a) {
  // Preparations and item handlers may drop this control while it updates.
  const Festhalten halt(*this);
  // The count and the places of the items are what a list's peer reports: an active
  // accessibility tree reads this control's node again.
  AutomationBeobachtung::Beruehrt(*this);
  // Updated before the containers, so overrides that run during the update already read the new
  // HasItems.
  SetValue(HasItemsPropertyKey, items_->get_Count() > 0);
  try {
    if (auto* v = get_VirtuellerHost())
      v->OnItemsChanged(a);
    else if (host_)
      NachfuehrenGeschuetzt(*host_, a);
    // Runs after the containers, so an override normally finds them matching the items. For a
    // change made during a running update it runs earlier, while the outer update has yet to catch
    // up.
    OnItemsChanged(a);
  } catch (...) {
    if (!Gemeldet()) throw;
  }
}

void ItemsControl::NachfuehrenGeschuetzt(Panel& host, const SammlungsAenderung& a) {
  // A change that arrives while containers are being made or cleared is only noted here; applying
  // it inside the running loop would shift the positions that loop works with.
  if (laeuft_) {
    nachgekommen_ = true;
    return;
  }
  struct Marken {
    ItemsControl& c;
    // Resets both flags on every way out, exceptions included; a laeuft_ left true would block all
    // later updates of the host.
    ~Marken() { c.laeuft_ = c.nachgekommen_ = false; }
  } marken{*this};
  const std::shared_ptr<Visual> halt = host.shared_from_this();
  laeuft_ = true;
  Nachfuehren(host, a);
  std::int32_t runden = 0;
  while (nachgekommen_) {
    nachgekommen_ = false;
    // Each noted change costs one complete refill, as its own positions may be outdated by then.
    // After eight refills that were each disturbed again, the update stops with a report, so an
    // override that keeps changing the items cannot loop for ever.
    if (runden == HoechsteNachfuellungen) {
      const std::exception_ptr e = std::make_exception_ptr(UngueltigeOperation(Unruhig));
      if (SignalArgs::MeldeAusnahme(e)) break;
      std::rethrow_exception(e);
    }
    ++runden;
    FuelleAlle(host);
  }
}

void ItemsControl::Nachfuehren(Panel& host, const SammlungsAenderung& a) {
  NachfuehrenEinzeln(host, a);
  // Closes the gap at the cap: when 100,001 items lose the one at index 5, the host drops from
  // 100,000 children to 99,999 although 100,000 items remain, so it is filled again.
  if (host.get_Kinderzahl() < std::min(Deckel, items_->get_Count())) FuelleAlle(host);
}

void ItemsControl::NachfuehrenEinzeln(Panel& host, const SammlungsAenderung& a) {
  if (!ItemCollection::Passt(a) || items_->get_Count() > Deckel) return FuelleAlle(host);
  const std::int32_t c = host.get_Kinderzahl();
  auto nimmHeraus = [&](std::int32_t i) {
    std::shared_ptr<UIElement> kind = Halte(host.GetVisualChild(i));
    if (kind) {
      host.RemoveVisualChild(kind.get());
      host.InvalidateMeasure();
    }
    return kind;
  };
  switch (a.Aktion) {
    case SammlungsAktion::Add: {
      // A start behind the last child would leave a hole. With 3 children, a start of 3 appends,
      // while 4 leads to a refill.
      if (a.NeuerStart > c) return FuelleAlle(host);
      const auto k = static_cast<std::int32_t>(a.NeueElemente->size());
      for (std::int32_t j = 0; j < k; ++j) {
        // The item is read from the collection by index, not from the change record, so the
        // collection must already hold the new state. The minimum below covers a host that lost
        // children during the preparation.
        std::shared_ptr<UIElement> neu = Container(a.NeuerStart + j);
        host.InsertVisualChild(std::min(a.NeuerStart + j, host.get_Kinderzahl()), neu.get());
        host.InvalidateMeasure();
      }
      return;
    }
    case SammlungsAktion::Remove: {
      const auto k = static_cast<std::int64_t>(a.AlteElemente->size());
      if (a.AlterStart + k > c) return FuelleAlle(host);
      for (std::int64_t j = 0; j < k; ++j) {
        // The index stays the same, because the followers move up: with a start of 1 and two items
        // out of five, child 1 is removed twice, which takes the former children 1 and 2. The
        // check ends the loop if clearing a container shrank the host.
        if (a.AlterStart >= host.get_Kinderzahl()) break;
        if (auto kind = nimmHeraus(a.AlterStart)) Raeume(*kind);
      }
      return;
    }
    case SammlungsAktion::Replace: {
      const auto k = static_cast<std::int32_t>(a.NeueElemente->size());
      if (static_cast<std::int64_t>(a.NeuerStart) + k > c) return FuelleAlle(host);
      for (std::int32_t j = 0; j < k; ++j) {
        const std::int32_t i = a.NeuerStart + j;
        // The old container leaves before the new one is made, so an element that replaces itself
        // has no parent any more and can be its own container again.
        if (i < host.get_Kinderzahl())
          if (auto kind = nimmHeraus(i)) Raeume(*kind);
        std::shared_ptr<UIElement> neu = Container(i);
        host.InsertVisualChild(std::min(i, host.get_Kinderzahl()), neu.get());
        host.InvalidateMeasure();
      }
      return;
    }
    case SammlungsAktion::Move: {
      if (a.AlterStart >= c || a.NeuerStart >= c) return FuelleAlle(host);
      // The same container is put back without being cleared or prepared, so its state survives.
      // The new start counts after the removal: moving 0 to 3 among four children inserts at 3,
      // the end of the remaining three.
      if (auto kind = nimmHeraus(a.AlterStart))
        host.InsertVisualChild(std::min(a.NeuerStart, host.get_Kinderzahl()), kind.get());
      return;
    }
    case SammlungsAktion::Reset: return FuelleAlle(host);
  }
}

double ItemsControl::ZeilenHoehe(std::int32_t index) {
  if (auto* v = get_VirtuellerHost()) {
    const double h = v->get_WirksameZeilenhoehe();
    // A height that is not positive counts as unknown; the arranged height of the item's own
    // container is used then, or 0 if it has none.
    if (h > 0) return h;
  }
  UIElement* c = generator_.ContainerFromIndex(index);
  return c ? c->get_Lage().Height : 0;
}

void ItemsControl::BringIndexIntoView(std::int32_t index) {
  PruefeZugriff();
  if (index < 0 || index >= items_->get_Count()) return;
  if (auto* v = get_VirtuellerHost()) return v->BringIndexIntoView(index);
  UIElement* c = generator_.ContainerFromIndex(index);
  if (!c) return;
  ScrollViewer* viewer = nullptr;
  Visual* v = c->get_VisualParent();
  // The search begins above the container, so a ScrollViewer that is itself the item is not taken,
  // and it ends after 1025 ancestors at the latest.
  for (std::int32_t n = 0; v && n < HoechsteVorfahren; ++n, v = v->get_VisualParent())
    if ((viewer = dynamic_cast<ScrollViewer*>(v))) break;
  if (!viewer) return;
  UIElement* inhalt = viewer->get_Content();
  if (!inhalt) return;
  Matrix umkehr;
  // A transform without an inverse, such as a scale of zero, gives no position inside the content,
  // and the request is dropped silently.
  if (!inhalt->get_LokalZuWurzel().TryInvert(umkehr)) return;
  // Goes from the container to the root and from there back into the content's coordinates, which
  // leaves out whatever both have in common above the content.
  const Matrix m = c->get_LokalZuWurzel() * umkehr;
  const graphics::Point a = m.Transform(0, 0);
  const graphics::Point b = m.Transform(c->get_Lage().Width, c->get_Lage().Height);
  // A mirroring transform can swap the corners: with a.X at 100 and b.X at 60 the area starts at
  // 60 and is 40 wide.
  viewer->ScrollIntoView(std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(b.X - a.X), std::abs(b.Y - a.Y));
}

// ----- generator

UIElement* ItemContainerGenerator::ContainerFromIndex(std::int32_t index) const {
  if (auto* v = c_.get_VirtuellerHost()) return index >= 0 ? v->ContainerFuerIndex(index) : nullptr;
  Panel* host = c_.get_ItemsHost();
  if (!host || index < 0 || index >= host->get_Kinderzahl()) return nullptr;
  return dynamic_cast<UIElement*>(host->GetVisualChild(index));
}

std::int32_t ItemContainerGenerator::IndexFromContainer(const UIElement* container) const {
  if (!container) throw NullArgumentFehler("container");
  if (auto* v = c_.get_VirtuellerHost()) return v->IndexVonContainer(container);
  Panel* host = c_.get_ItemsHost();
  if (!host) return -1;
  const std::int32_t n = host->get_Kinderzahl();
  // Compares child by child, so a plain host at its cap needs up to 100,000 steps; avoid calling
  // this for each item in a loop.
  for (std::int32_t i = 0; i < n; ++i)
    if (host->GetVisualChild(i) == container) return i;
  return -1;
}

Wert ItemContainerGenerator::ItemFromContainer(const UIElement* container) const {
  if (!container) throw NullArgumentFehler("container");
  Panel* host = c_.get_ItemsHost();
  // Only a direct child of the current host is answered with its item; a container already removed
  // gives an empty value, the same as an item that is empty.
  if (host && container->get_VisualParent() == host) return container->GetValue(ItemsControl::ElementDesContainersProperty);
  return {};
}

}  // namespace ostrel::ui
