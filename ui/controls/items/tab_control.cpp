/*
 * Turns headers and their events into selection changes, and selection changes into displayed
 * content. Class handlers registered by TabItem find the owning TabControl and call it; key
 * presses, clicks and rested drags all end in a write to SelectedIndex. The Selector base then
 * reports back through OnSelectionChanged, where Inhalt publishes the read-only SelectedContent
 * pair that the template's presenter is bound to, and TabHaltNeu picks the header that Tab
 * reaches. Hovered and focused headers are remembered as a raw pointer for comparing plus a weak
 * pointer that tells whether the header still lives.
 */
#include "ui/controls/items/tab_control.h"

#include <vector>

#include "base/fehler.h"
#include "ui/controls/border.h"
#include "ui/controls/control_template.h"
#include "ui/controls/items/festhalten_intern.h"
#include "ui/controls/items/takt_intern.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/automation_daten.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/focus_manager.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

std::string_view NameVon(TabStripPlacement p) noexcept {
  switch (p) {
    case TabStripPlacement::Top: return "Top";
    case TabStripPlacement::Bottom: return "Bottom";
    case TabStripPlacement::Left: return "Left";
    case TabStripPlacement::Right: return "Right";
  }
  // Reached only by a value cast from outside the four enumerators.
  return "?";
}

namespace {

// Relies on the enumerators running from 0 to 3 without a gap; a cast value of 4 is refused. Both
// placement properties use this check, so a new enumerator needs the bound raised.
bool Gueltig(const TabStripPlacement& p) { return static_cast<std::uint8_t>(p) <= 3; }

// Takes a snapshot of the headers with shared ownership, so callers can set properties, and so run
// change callbacks, while the host's children change. A null host gives an empty list, which lets
// callers pass get_ItemsHost() unchecked; children that are not TabItems are skipped.
std::vector<std::shared_ptr<TabItem>> Koepfe(Panel* host) {
  std::vector<std::shared_ptr<TabItem>> z;
  if (!host) return z;
  for (std::int32_t i = 0; i < host->get_Kinderzahl(); ++i)
    if (auto* t = dynamic_cast<TabItem*>(host->GetVisualChild(i)))
      z.push_back(std::static_pointer_cast<TabItem>(t->shared_from_this()));
  return z;
}

}  // namespace

// ----- TabItem ---------------------------------------------------------------------

const OstrelPropertyKey<TabStripPlacement>* const TabItem::TabStripPlacementPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TabItem, TabStripPlacement>(u"TabStripPlacement", {.Pruefe = Gueltig});
const OstrelProperty<TabStripPlacement>* const TabItem::TabStripPlacementProperty =
    TabStripPlacementPropertyKey->get_Property();

// Null for a tab that stands outside an items control or inside one of another kind, so callers
// test the result before use.
TabControl* TabItem::get_TabControl() const {
  return dynamic_cast<TabControl*>(ItemsControl::ItemsControlFromItemContainer(this));
}

TabItem::TabItem() {
  // The static initialiser runs its lambda once, with the first TabItem; metadata and class
  // handlers belong to the type, and registering them per instance would repeat each reaction.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    // Headers start outside the tab order; TabHaltNeu later lets one in.
    UIElement::IsTabStopProperty->OverrideMetadata(typ, false);
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent, [](UIElement& e, RoutedEventArgs& a) {
      if (a.get_Handled()) return;
      auto& k = static_cast<TabItem&>(e);
      if (auto* t = k.get_TabControl()) t->KopfFokussiert(k);
    });
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::LostFocusEvent, [](UIElement& e, RoutedEventArgs& a) {
      if (a.get_Handled()) return;
      auto& k = static_cast<TabItem&>(e);
      if (auto* t = k.get_TabControl()) t->FokusVerloren(k);
    });
    // Enter and over can share a handler because ZiehUeberKopf ignores repeats for the header
    // already hovered.
    for (const auto* ereignis : {UIElement::DragEnterEvent, UIElement::DragOverEvent})
      EventManager::RegisterClassHandler<DragEventArgs>(typ, ereignis, [](UIElement& e, DragEventArgs& a) {
        if (a.get_Handled()) return;
        auto& k = static_cast<TabItem&>(e);
        if (auto* t = k.get_TabControl()) t->ZiehUeberKopf(k, a);
      });
    EventManager::RegisterClassHandler<DragEventArgs>(typ, UIElement::DragLeaveEvent, [](UIElement& e, DragEventArgs& a) {
      if (a.get_Handled()) return;
      auto& k = static_cast<TabItem&>(e);
      if (auto* t = k.get_TabControl()) t->KopfVerlassen(k);
    });
    EventManager::RegisterClassHandler<DragEventArgs>(typ, UIElement::DropEvent, [](UIElement& e, DragEventArgs& a) {
      if (a.get_Handled()) return;
      auto& k = static_cast<TabItem&>(e);
      if (auto* t = k.get_TabControl()) t->KopfVerlassen(k);
      // A drop on a header is consumed even when the tab has no TabControl; it only ends the
      // hover.
      a.set_Handled(true);
    });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent, [](UIElement& e, PointerEventArgs& a) {
          // Tests the button that changed, so pressing another button while the left one is held
          // selects nothing.
          if (a.get_Handled() || a.GeaenderteTaste != ZeigerTasten::Links) return;
          auto& k = static_cast<TabItem&>(e);
          auto* t = k.get_TabControl();
          if (!t) return;
          a.set_Handled(true);
          const std::int32_t i = t->get_ItemContainerGenerator().IndexFromContainer(&k);
          if (i >= 0) {
            // Lives to the end of the block and so spans the write below with all the handlers it
            // sets off.
            Festhalten halt(*t);
            t->SetValue(Selector::SelectedIndexProperty, i, Vorrang::Lokal);
          }
        });
    return true;
  }();
  (void)einmal;
  auto& d = AutomationDaten::Von(this);
  d.set_Rolle(AutomationRolle::Registerkarte);
  d.set_Aktionen(AutomationAktionen::Auswaehlen);
  // Mirrors IsSelected into the automation state, clearing the bit first so that deselecting
  // removes it and the other bits stay. With an owner the tab stop is worked out across all
  // headers; a tab without one simply follows its own IsSelected.
  gewaehlt_ = Abonniere(static_cast<const OstrelProperty<>*>(Selector::IsSelectedProperty), [this] {
    auto& daten = AutomationDaten::Von(this);
    const AutomationZustand z = daten.get_Zustand() & ~AutomationZustand::Ausgewaehlt;
    daten.set_Zustand(GetValue(Selector::IsSelectedProperty) ? z | AutomationZustand::Ausgewaehlt : z);
    if (auto* t = get_TabControl())
      t->TabHaltNeu();
    else
      SetValue(UIElement::IsTabStopProperty, GetValue(Selector::IsSelectedProperty), Vorrang::Theme);
  });
  // Disabling the header that holds the tab stop must pass it to another, and enabling one may
  // give a strip without a stop its first.
  aktiv_ = Abonniere(static_cast<const OstrelProperty<>*>(UIElement::IsEnabledProperty), [this] {
    if (auto* t = get_TabControl()) t->TabHaltNeu();
  });
  vorlage_ = Abonniere(static_cast<const OstrelProperty<>*>(ContentControl::ContentTemplateProperty),
                       [this] { InhaltGewechselt(); });
}

void TabItem::OnContentChanged(const Wert&) { InhaltGewechselt(); }

// Matters only when the tab itself is the selected item. For a generated container SelectedItem is
// the data item, the comparison fails, and the tab's own content is not what is shown.
void TabItem::InhaltGewechselt() {
  auto* t = get_TabControl();
  if (t && t->get_SelectedItem().get_Objekt().get() == this) t->Inhalt();
}

ControlTemplatePtr TabItem::get_StandardVorlage() const {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<TabItem>([](TabItem&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(
            rand.get(), Border::BackgroundProperty,
            [](Control& c) {
              // A tab without a Background gets the Trefferpinsel brush in place of null. The
              // property is named again as a dependency below because the binding cannot see what
              // the lambda reads.
              auto eigener = c.GetValue(Control::BackgroundProperty);
              return eigener ? eigener : Border::Trefferpinsel();
            },
            nullptr, {Control::BackgroundProperty});
        k.Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
        rand->set_Child(HeaderedContentControl::Kopfdarsteller(&k));
        return rand;
      });
  return v;
}

// ----- TabControl ------------------------------------------------------------------

OstrelProperty<TabStripPlacement>* const TabControl::TabStripPlacementProperty =
    OstrelProperty<>::Register<TabControl, TabStripPlacement>(
        u"TabStripPlacement",
        {.Geaendert = [](OstrelObject& o, const TabStripPlacement&,
                         const TabStripPlacement& neu) { static_cast<TabControl&>(o).LageGeaendert(neu); },
         .Pruefe = Gueltig});
// A change shows only while a data item is selected; for a selected TabItem, Inhalt takes the
// template from the tab.
OstrelProperty<DataTemplatePtr>* const TabControl::ContentTemplateProperty =
    OstrelProperty<>::Register<TabControl, DataTemplatePtr>(
        u"ContentTemplate",
        {.Geaendert = [](OstrelObject& o, const DataTemplatePtr&, const DataTemplatePtr&) {
          static_cast<TabControl&>(o).Inhalt();
        }});
const OstrelPropertyKey<Wert>* const TabControl::SelectedContentPropertyKey =
    OstrelProperty<>::RegisterReadOnly<TabControl, Wert>(u"SelectedContent");
const OstrelProperty<Wert>* const TabControl::SelectedContentProperty = SelectedContentPropertyKey->get_Property();
const OstrelPropertyKey<DataTemplatePtr>* const TabControl::SelectedContentTemplatePropertyKey =
    OstrelProperty<>::RegisterReadOnly<TabControl, DataTemplatePtr>(u"SelectedContentTemplate");
const OstrelProperty<DataTemplatePtr>* const TabControl::SelectedContentTemplateProperty =
    SelectedContentTemplatePropertyKey->get_Property();
OstrelProperty<bool>* const TabControl::WaehleBeimZiehenProperty = OstrelProperty<>::Register<TabControl, bool>(
    u"WaehleBeimZiehen",
    {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) { static_cast<TabControl&>(o).KoepfeAlsZiel(neu); }});

// Horizontal is just the starting value; Aufbau binds the orientation to the strip placement when
// the host is a StackPanel.
const ItemsPanelTemplatePtr& TabControl::Panelvorlage() {
  static const ItemsPanelTemplatePtr p = std::make_shared<const ItemsPanelTemplate>([] {
    auto s = std::make_shared<StackPanel>();
    s->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
    return std::static_pointer_cast<Panel>(s);
  });
  return p;
}

TabControl::TabControl() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    UIElement::FocusableProperty->OverrideMetadata(typ, false);
    EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) {
      auto& t = static_cast<TabControl&>(e);
      Festhalten halt(t);
      t.TasteRunter(a);
    });
    return true;
  }();
  (void)einmal;
  // Written at theme precedence, so a panel template set locally on the control still wins.
  SetValue(ItemsPanelProperty, Panelvorlage(), Vorrang::Theme);
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Registerliste);
}

TabControl::~TabControl() = default;

// A TabItem placed directly in Items is used as its own header; other items are wrapped in a new
// TabItem and filled by PrepareContainerForItemOverride.
bool TabControl::IsItemItsOwnContainerOverride(const Wert& item) { return item.Als<TabItem>() != nullptr; }

std::shared_ptr<UIElement> TabControl::GetContainerForItemOverride() { return std::make_shared<TabItem>(); }

std::shared_ptr<FrameworkElement> TabControl::Aufbau(VorlagenKontext& k) {
  auto wurzel = std::make_shared<DockPanel>();
  auto host = ItemsControl::ElementPanel(&k);
  k.Binde<Dock>(
      host.get(), DockPanel::DockProperty,
      [](Control& c) {
        switch (c.GetValue(TabStripPlacementProperty)) {
          case TabStripPlacement::Top: return Dock::Top;
          case TabStripPlacement::Bottom: return Dock::Bottom;
          case TabStripPlacement::Left: return Dock::Left;
          case TabStripPlacement::Right: return Dock::Right;
        }
        return Dock::Top;
      },
      nullptr, {TabStripPlacementProperty});
  // The items panel can be replaced, and another kind of panel has no such orientation; it is
  // still docked by the binding above but arranges its headers itself.
  if (dynamic_cast<StackPanel*>(host.get()))
    k.Binde<Orientation>(
        host.get(), StackPanel::OrientationProperty,
        [](Control& c) {
          const auto p = c.GetValue(TabStripPlacementProperty);
          return p == TabStripPlacement::Left || p == TabStripPlacement::Right ? Orientation::Vertical
                                                                                : Orientation::Horizontal;
        },
        nullptr, {TabStripPlacementProperty});
  auto rand = k.Teil(u"PART_Inhalt", std::make_shared<Border>());
  k.Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k.Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  k.Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
  k.Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  auto inhalt = std::make_shared<ContentPresenter>();
  k.Binde<Wert>(inhalt.get(), ContentPresenter::ContentProperty, [](Control& c) { return c.GetValue(SelectedContentProperty); },
                nullptr, {SelectedContentProperty});
  k.Binde<DataTemplatePtr>(inhalt.get(), ContentPresenter::ContentTemplateProperty,
                           [](Control& c) { return c.GetValue(SelectedContentTemplateProperty); }, nullptr,
                           {SelectedContentTemplateProperty});
  rand->set_Child(inhalt);
  // Child order counts in a DockPanel: the host is docked first, and the content border, which
  // gets no Dock value, follows it.
  wurzel->get_Children().Add(host.get());
  wurzel->get_Children().Add(rand.get());
  return wurzel;
}

ControlTemplatePtr TabControl::get_StandardVorlage() const {
  static const ControlTemplatePtr v = ControlTemplate::Fuer<TabControl>(
      [](TabControl&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return Aufbau(k); });
  return v;
}

// Tries up to n positions, starting one step away from start, so start may lie just outside the
// range: -1 going up, n going down. With wrapping the last try is start itself, so a lone enabled
// tab finds itself again. Without items the loop is skipped, which also keeps the modulo from
// dividing by zero.
std::int32_t TabControl::Naechster(std::int32_t start, std::int32_t schritt, bool umlaufen) {
  const std::int32_t n = get_Items().get_Count();
  for (std::int32_t i = 1; i <= n; ++i) {
    // 64 bits keep the sum from overflowing. The wrap adds n because % keeps the sign: with 3
    // tabs, start 0 and step -1, k is -1, -1 % 3 is -1, and adding 3 gives 2, the last tab.
    std::int64_t k = static_cast<std::int64_t>(start) + static_cast<std::int64_t>(schritt) * i;
    if (umlaufen)
      k = ((k % n) + n) % n;
    else if (k < 0 || k >= n)
      return -1;
    const auto* c = get_ItemContainerGenerator().ContainerFromIndex(static_cast<std::int32_t>(k));
    // An item whose container does not exist yet counts as enabled, since there is nothing to ask.
    if (!c || c->GetValue(UIElement::IsEnabledProperty)) return static_cast<std::int32_t>(k);
  }
  return -1;
}

void TabControl::TasteRunter(KeyEventArgs& a) {
  const Key taste = Schreibrichtung::Waagrecht(this, a.Key);
  if (a.get_Handled() || get_Items().get_Count() == 0) return;
  const auto m = static_cast<std::uint8_t>(a.Modifikatoren);
  std::int32_t ziel = -1;
  // Ctrl+Tab is tested before the source, so it also works while focus is inside the content area;
  // Shift turns the direction round.
  if ((m & static_cast<std::uint8_t>(ModifierKeys::Control)) && taste == Key::Tab) {
    ziel = Naechster(get_SelectedIndex(), (m & static_cast<std::uint8_t>(ModifierKeys::Shift)) ? -1 : +1, true);
  } else {
    auto* quelle = dynamic_cast<TabItem*>(a.get_Source());
    // The remaining keys need a header of this very control as source and no modifier. Arrows
    // pressed in the content, or on the headers of a nested TabControl, are left alone.
    if (!quelle || quelle->get_TabControl() != this || m != 0) return;
    switch (taste) {
      // Starts one past the end: with 4 tabs and the last disabled, index 3 is tried and passed
      // over, and 2 is returned.
      case Key::End: ziel = Naechster(get_Items().get_Count(), -1, false); break;
      case Key::Home: ziel = Naechster(-1, +1, false); break;
      case Key::Left:
      case Key::Up: ziel = Naechster(get_SelectedIndex(), -1, true); break;
      case Key::Right:
      case Key::Down: ziel = Naechster(get_SelectedIndex(), +1, true); break;
      default: return;
    }
  }
  // With no enabled target the key stays unhandled and can travel on.
  if (ziel < 0) return;
  a.set_Handled(true);
  SetValue(SelectedIndexProperty, ziel, Vorrang::Lokal);
  // Focus follows the selection so that the next arrow key again comes from a header; without a
  // container there is nothing to focus.
  if (UIElement* c = get_ItemContainerGenerator().ContainerFromIndex(ziel)) c->Focus();
}

// Marks the drag handled with effect None even when selecting by drag is off, so a header does not
// offer itself as a drop target. Repeated DragOver events for the same header return early;
// otherwise each would restart the waiting time.
void TabControl::ZiehUeberKopf(TabItem& kopf, DragEventArgs& a) {
  a.set_Handled(true);
  a.Effekt = DragDropEffects::None;
  if (!GetValue(WaehleBeimZiehenProperty) || schwebend_ == &kopf) return;
  schwebend_ = &kopf;
  schwebendSchwach_ = std::static_pointer_cast<UIElement>(kopf.shared_from_this());
  // -1 means not started: the clock begins with the first Takt call, whose time base is then the
  // one compared against.
  schwebeBeginn_ = -1;
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(this)) {
    if (!taktgeber_) taktgeber_ = std::make_shared<SchwacherTakt<TabControl>>(*this);
    v->EntferneTaktTeilnehmer(taktgeber_);
    v->MeldeAnimation(taktgeber_);
  }
}

// The check matters when the drag enters the next header before the leave of the old one arrives;
// that late leave must not cancel the new hover.
void TabControl::KopfVerlassen(TabItem& kopf) {
  if (schwebend_ == &kopf) schwebend_ = nullptr, schwebendSchwach_.reset();
}

// Returns true while the wait goes on and false once it is over. With a first tick at 1000, a tick
// at 1590 still waits and one at 1600 selects.
bool TabControl::Takt(std::int64_t jetzt) {
  if (!schwebend_ || schwebendSchwach_.expired()) {
    schwebend_ = nullptr;
    return false;
  }
  if (schwebeBeginn_ < 0) {
    schwebeBeginn_ = jetzt;
    return true;
  }
  if (jetzt - schwebeBeginn_ < Verweilzeit) return true;
  // The locked pointer keeps the header alive through the selection below, since k is only a raw
  // pointer. The hover is cleared before the write, so handlers run by it find none pending.
  auto kopf = schwebendSchwach_.lock();
  TabItem* k = schwebend_;
  schwebend_ = nullptr;
  schwebendSchwach_.reset();
  // The header may have left the items or been disabled during the wait; then nothing is selected.
  const std::int32_t i = IndexVon(k);
  if (i >= 0 && k->GetValue(UIElement::IsEnabledProperty)) {
    Festhalten halt(*this);
    SetValue(SelectedIndexProperty, i, Vorrang::Lokal);
  }
  return false;
}

std::int32_t TabControl::IndexVon(const TabItem* kopf) {
  return kopf ? get_ItemContainerGenerator().IndexFromContainer(kopf) : -1;
}

bool TabControl::IstContainer(const TabItem* kopf) { return IndexVon(kopf) >= 0; }

void TabControl::KopfFokussiert(TabItem& kopf) {
  fokussiert_ = &kopf;
  fokussiertSchwach_ = std::static_pointer_cast<UIElement>(kopf.shared_from_this());
}

// Forgets the header only while it still belongs to the control. If focus is lost because the
// header was removed, the memory stays, and OnItemsChanged uses it to move focus to the selected
// tab.
void TabControl::FokusVerloren(TabItem& kopf) {
  if (fokussiert_ == &kopf && IstContainer(&kopf)) fokussiert_ = nullptr, fokussiertSchwach_.reset();
}

// Leaves an existing selection untouched, and leaves none if no tab is enabled.
void TabControl::WaehleErstenFallsLeer() {
  if (get_SelectedIndex() >= 0) return;
  const std::int32_t i = Naechster(-1, +1, false);
  if (i >= 0) SetValue(SelectedIndexProperty, i, Vorrang::Lokal);
}

// Prefers the selected header if enabled, otherwise the first enabled one. With A disabled and C
// selected among A, B, C, the stop is C; once C is disabled it is B. If all are disabled, no
// header is a stop.
void TabControl::TabHaltNeu() {
  Panel* host = get_ItemsHost();
  if (!host) return;
  const auto koepfe = Koepfe(host);
  TabItem* gewaehlt = nullptr;
  for (const auto& k : koepfe)
    if (k->GetValue(UIElement::IsEnabledProperty) && k->GetValue(Selector::IsSelectedProperty)) {
      gewaehlt = k.get();
      break;
    }
  if (!gewaehlt)
    for (const auto& k : koepfe)
      if (k->GetValue(UIElement::IsEnabledProperty)) {
        gewaehlt = k.get();
        break;
      }
  for (const auto& k : koepfe) k->SetValue(UIElement::IsTabStopProperty, k.get() == gewaehlt, Vorrang::Theme);
}

// A selected TabItem supplies both content and template itself. Any other item is shown as it is
// with the control's ContentTemplate, and an empty selection clears both properties so that no old
// content stays.
void TabControl::Inhalt() {
  const Wert gewaehlt = get_SelectedItem();
  if (const auto* tab = gewaehlt.Als<TabItem>()) {
    SetValue(SelectedContentPropertyKey, tab->GetValue(ContentControl::ContentProperty));
    SetValue(SelectedContentTemplatePropertyKey, tab->GetValue(ContentControl::ContentTemplateProperty));
    return;
  }
  SetValue(SelectedContentPropertyKey, gewaehlt);
  SetValue(SelectedContentTemplatePropertyKey, gewaehlt ? GetValue(ContentTemplateProperty) : DataTemplatePtr());
}

void TabControl::LageGeaendert(TabStripPlacement neu) {
  InvalidateMeasure();
  // Reaches only headers already in the host; later ones receive the placement when they are
  // prepared.
  for (const auto& k : Koepfe(get_ItemsHost())) k->SetValue(TabItem::TabStripPlacementPropertyKey, neu);
}

void TabControl::KoepfeAlsZiel(bool wert) {
  for (const auto& k : Koepfe(get_ItemsHost())) k->SetValue(UIElement::AllowDropProperty, wert, Vorrang::Lokal);
  // Switching off also drops a running hover, so the next Takt ends without selecting.
  if (!wert) schwebend_ = nullptr, schwebendSchwach_.reset();
}

void TabControl::PrepareContainerForItemOverride(UIElement& container, const Wert& item) {
  Selector::PrepareContainerForItemOverride(container, item);
  auto* tab = dynamic_cast<TabItem*>(&container);
  if (!tab) return;
  tab->SetValue(TabItem::TabStripPlacementPropertyKey, get_TabStripPlacement());
  tab->SetValue(UIElement::AllowDropProperty, GetValue(WaehleBeimZiehenProperty), Vorrang::Lokal);
  if (item.get_Objekt().get() == tab) {
    // The tab may have been selected before it became a container, when its own change notices
    // could not yet find the control.
    if (get_SelectedItem().get_Objekt().get() == tab) Inhalt();
  } else {
    // For a generated tab the item becomes the header, shown with ItemTemplate. Its Content is
    // emptied because the item's content appears in the shared area through Inhalt, not through
    // the tab.
    tab->SetValue(HeaderedContentControl::HeaderProperty, item, Vorrang::Lokal);
    tab->SetValue(HeaderedContentControl::HeaderTemplateProperty, GetValue(ItemTemplateProperty), Vorrang::Lokal);
    tab->SetValue(ContentControl::ContentProperty, Wert(), Vorrang::Lokal);
  }
}

void TabControl::OnItemsChanged(const SammlungsAenderung& aenderung) {
  // The base must run first: it shifts and cleans the selection, and the steps below read the
  // result.
  Selector::OnItemsChanged(aenderung);
  WaehleErstenFallsLeer();
  Inhalt();
  TabHaltNeu();
  TabItem* f = get_FokussierterKopf();
  // A remembered header that has died or is no longer a container means the focused tab was
  // removed.
  if (fokussiert_ && (!f || !IstContainer(f))) {
    // Cleared before Focus(), because the new header's GotFocus handler stores itself in these
    // same fields and a later reset would wipe it.
    fokussiert_ = nullptr;
    fokussiertSchwach_.reset();
    const std::int32_t s = get_SelectedIndex();
    if (UIElement* c = s >= 0 ? get_ItemContainerGenerator().ContainerFromIndex(s) : nullptr) c->Focus();
  }
}

void TabControl::OnSelectionChanged(SelectionChangedEventArgs&) {
  Inhalt();
  TabHaltNeu();
}

}  // namespace ostrel::ui
