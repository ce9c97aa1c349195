// The one fill of the per-type peer table.

#include <mutex>
#include <string>
#include <typeinfo>

#include "ui/controls/peers/auswahl_peers.h"
#include "ui/automation/automation_peer.h"
#include "ui/controls/peers/befehl_peers.h"
#include "ui/controls/peers/bereich_peers.h"
#include "ui/controls/peers/kalender_peers.h"
#include "ui/controls/peers/segment_peers.h"
#include "ui/controls/peers/gruppen_peers.h"
#include "ui/automation/scroll_viewer_peer.h"
#include "ui/controls/peers/text_peers.h"
#include "ui/controls/benachrichtigung.h"
#include "ui/controls/button_base.h"
#include "ui/controls/dates/calendar.h"
#include "ui/controls/dates/segmentfeld.h"
#include "ui/controls/chips.h"
#include "ui/controls/grid_splitter.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/auswahlgruppen.h"
#include "ui/controls/items/leisten.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/items/tab_control.h"
#include "ui/controls/range_base.h"
#include "ui/controls/range_slider.h"
#include "ui/controls/schliessknopf.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/tool_tip.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/controls/peers/automation_peers.h"
#include "ui/controls/peers/beschriftung.h"

namespace ostrel::ui {

namespace {

// Registers, under TElement's class type, a factory that makes a TPeer. The cast from UIElement is
// unchecked, so the factory may run only for elements that really are a TElement. A pair whose
// peer constructor doesn't accept a TElement pointer fails to compile.
template <class TElement, class TPeer>
void Trage() {
  AutomationDaten::RegistriereFabrik(&TElement::KlassenTyp(), [](UIElement& e) -> std::shared_ptr<AutomationPeer> {
    return std::make_shared<TPeer>(static_cast<TElement*>(&e));
  });
}

// Every branch writes aus: a string is copied, a TextBlock gives its text and other content clears
// it, so nothing from an earlier call stays behind.
void TextVon(const Wert& w, std::u16string& aus) {
  if (w.get_Art() == Wert::Art::Text) aus = *w.get_Text();
  else if (const auto* t = w.Als<TextBlock>()) aus = t->get_Text();
  else aus.clear();
}

// The property holds either a ToolTip object, whose content is read, or the tip itself. Just one
// level is unwrapped before TextVon takes over.
void QuickInfo(const UIElement& element, std::u16string& aus) {
  const Wert tip = element.GetValue(ToolTipService::ToolTipProperty);
  if (const auto* t = tip.Als<ToolTip>()) TextVon(t->get_Content(), aus);
  else TextVon(tip, aus);
}

// Compares the exact dynamic type, which a dynamic_cast would not. ChipAutomationPeer derives from
// ToggleButtonAutomationPeer but adds its own answers, so it gives false here.
bool NurAusDaten(const AutomationPeer& p) noexcept {
  const std::type_info& t = typeid(p);
  return t == typeid(ButtonBaseAutomationPeer) || t == typeid(ToggleButtonAutomationPeer);
}

// An exact match again: AuswahlgruppeAutomationPeer gives false although it derives from
// SelectorAutomationPeer. A new subclass has to be listed itself to count.
bool Gemeldet(const AutomationPeer& p) noexcept {
  const std::type_info& t = typeid(p);
  // A list box item's place and its list's count change with its list, which reports
  // them: the tree reads an item again when its list's node is noted.
  return t == typeid(TextBoxAutomationPeer) || t == typeid(SelectorAutomationPeer) ||
         t == typeid(TabControlAutomationPeer) || t == typeid(SelectorItemAutomationPeer);
}

// True for a ToolTip object alone. A plain string tip gives false even though QuickInfo finds text
// for it.
bool HatQuickInfoObjekt(const UIElement& element) {
  return element.GetValue(ToolTipService::ToolTipProperty).Als<ToolTip>() != nullptr;
}

}  // namespace

// May be called repeatedly and from several threads: one caller fills the hooks and the table
// while concurrent callers wait for it to finish. If the fill throws, the flag stays unset and the
// next call runs it again from the top.
void AutomationPeers::Installiere() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    Peernaht::QuickInfo = &QuickInfo;
    // Adapts the hook's reference parameter to the pointer-to-pointer that Beschriftung::Von
    // expects, so the caller's block variable is the one passed on.
    Peernaht::Beschriftung = [](const UIElement& feld, const UIElement*& block) {
      return Beschriftung::Von(&feld, &block);
    };
    Peernaht::NurAusDaten = &NurAusDaten;
    Peernaht::Gemeldet = &Gemeldet;
    Peernaht::HatQuickInfoObjekt = &HatQuickInfoObjekt;
    Trage<ScrollViewer, ScrollViewerAutomationPeer>();
    Trage<ButtonBase, ButtonBaseAutomationPeer>();
    Trage<Schliessknopf, SchliessknopfAutomationPeer>();
    Trage<ToggleButton, ToggleButtonAutomationPeer>();
    Trage<RadioButton, RadioButtonAutomationPeer>();
    Trage<MenuItem, MenuItemAutomationPeer>();
    Trage<Expander, ExpanderAutomationPeer>();
    Trage<RangeBase, RangeBaseAutomationPeer>();
    Trage<ProgressBar, ProgressBarAutomationPeer>();
    Trage<GridSplitter, GridSplitterAutomationPeer>();
    Trage<BereichsGriff, BereichsGriffAutomationPeer>();
    Trage<Selector, SelectorAutomationPeer>();
    Trage<TabControl, TabControlAutomationPeer>();
    Trage<ListBoxItem, SelectorItemAutomationPeer>();
    Trage<TabItem, TabItemAutomationPeer>();
    Trage<TextBox, TextBoxAutomationPeer>();
    Trage<SelectableTextBlock, SelectableTextBlockAutomationPeer>();
    Trage<Calendar, CalendarAutomationPeer>();
    // Both calendar tables share one peer. Its constructor takes a plain UIElement, and it finds
    // out by dynamic_cast which of the two it has.
    Trage<Kalendergitter, KalendergitterPeer>();
    Trage<Kalenderraster, KalendergitterPeer>();
    Trage<Kalenderzeile, KalenderzeilePeer>();
    Trage<Kalenderkopf, KalenderkopfPeer>();
    Trage<Kalenderknopf, KalenderknopfPeer>();
    Trage<CalendarDayButton, CalendarDayButtonAutomationPeer>();
    Trage<CalendarButton, CalendarButtonAutomationPeer>();
    Trage<Segmentfeld, SegmentfeldPeer>();
    Trage<Segmentzelle, SegmentzellePeer>();
    Trage<ToolBar, ToolBarAutomationPeer>();
    Trage<StatusBar, StatusBarAutomationPeer>();
    Trage<NotificationCard, BenachrichtigungAutomationPeer>();
    Trage<Snackbar, BenachrichtigungAutomationPeer>();
    // The shared peer takes a Selector pointer, so both group types must derive from Selector for
    // these two lines to compile.
    Trage<ChipGroup, AuswahlgruppeAutomationPeer>();
    Trage<SegmentedControl, AuswahlgruppeAutomationPeer>();
    Trage<Chip, ChipAutomationPeer>();
    Trage<SegmentedControlItem, SegmentedControlItemAutomationPeer>();
  });
}

}  // namespace ostrel::ui
