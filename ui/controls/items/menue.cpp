/*
 * Runs menus: pointer, key and text input become opened submenus, moved focus and clicks, context
 * menus are placed in the overlay layer, and the menu that belongs to an element is looked up.
 * Opening and closing goes through two properties, an item's IsSubmenuOpen and a context menu's
 * IsOpen; their change handlers close siblings and child submenus and put up or take down the
 * overlay entry. Handlers on the window root record each left press in thread-local state and
 * dismiss context menus the press lies outside of; the items' own handlers read that record at
 * release. The service opens menus on a right click, a held touch or pen, the Apps key or
 * Shift+F10, and closes a menu before giving it a new target.
 */
#include "ui/controls/items/menue.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "base/unicode.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/listenziehen.h"
#include "ui/controls/items/menu_flyout.h"
#include "ui/controls/button.h"
#include "ui/controls/drop_down_button.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/fluent_naht.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/core/ressourcen_schluessel.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/focus_manager.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

namespace {

// The open menus of this thread, oldest first, held weakly: a dropped menu leaves.
std::vector<std::weak_ptr<Visual>>& OffeneListe() {
  thread_local std::vector<std::weak_ptr<Visual>> liste;
  return liste;
}

// The press record of this thread; the item is held weakly.
struct Druck {
  // The item under the last left press, empty when the press hit no item; Losgelassen compares it
  // with the item under the release.
  std::weak_ptr<Visual> item;
  graphics::Point lage;
  bool bewegt = false;
  bool links = false;
  // Set by Betreten and consumed by the first Bewegt on the same item, so one entry acts at most
  // once.
  std::weak_ptr<Visual> betreten;  // entered, waiting for its move
};
Druck& DerDruck() {
  thread_local Druck d;
  return d;
}

// Decides which characters can be access keys. ZerlegeKopf and ZeichenAusText share it, so a
// header cannot claim a character beyond ASCII that text input would then refuse.
bool IstBuchstabeOderZifferKat(char32_t c) { return unicode::IstBuchstabe(c) || unicode::IstDezimalziffer(c); }

// Folds both sides of an access key comparison: ZerlegeKopf stores the folded character and
// HatZugriffstaste folds the typed one. ASCII is done by arithmetic ('d' is 100, 100 - 32 = 68 is
// 'D'), the rest by the Unicode table.
char32_t GrossZeichen(char32_t c) { return c < 128 ? static_cast<char32_t>(c >= 'a' && c <= 'z' ? c - 32 : c) : unicode::Gross(c); }

// Reports once; true when a handler took it.
bool Gemeldet(const std::exception_ptr& e) { return SignalArgs::MeldeAusnahme(e); }

const graphics::BrushPtr& Durchsichtig() {
  static const graphics::BrushPtr p = std::make_shared<graphics::SolidColorBrush>(graphics::Color{0, 0, 0, 0});
  return p;
}

const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& TextPrimaer() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Fluent.TextPrimaer");
  return k;
}

// The control's text colour, else the theme's, else black: glyphs and lines stay
// visible in a template the theme does not style.
graphics::BrushPtr Vordergrund(const Control& c) {
  // The order matters: a colour set on the control wins over the theme, and the fixed black is
  // reached only when neither gives a brush.
  if (auto b = c.GetValue(Control::ForegroundProperty)) return b;
  RessourcenWert<const graphics::Brush> thema;
  if (c.TryFindResource(TextPrimaer(), thema) && thema) return thema;
  static const graphics::BrushPtr schwarz = std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 0, 0, 0});
  return schwarz;
}

bool Sichtbar(const UIElement& e) { return e.GetValue(Visual::VisibilityProperty) == Visibility::Visible; }

}  // namespace

// ----- HeaderedItemsControl ----------------------------------------------------------

OstrelProperty<Wert>* const HeaderedItemsControl::HeaderProperty =
    OstrelProperty<>::Register<HeaderedItemsControl, Wert>(
        u"Header", {.Geaendert = [](OstrelObject& o, const Wert&, const Wert& neu) {
          static_cast<HeaderedItemsControl&>(o).OnHeaderChanged(neu);
        }});
OstrelProperty<DataTemplatePtr>* const HeaderedItemsControl::HeaderTemplateProperty =
    OstrelProperty<>::Register<HeaderedItemsControl, DataTemplatePtr>(u"HeaderTemplate");
OstrelProperty<std::optional<std::u16string>>* const HeaderedItemsControl::HeaderStringFormatProperty =
    OstrelProperty<>::Register<HeaderedItemsControl, std::optional<std::u16string>>(u"HeaderStringFormat");

// Only a text header sets the automation name, and it is the raw text. MenuItem::OnHeaderChanged
// calls this first and then writes the name again without the access key marks.
void HeaderedItemsControl::OnHeaderChanged(const Wert& neu) {
  if (neu.get_Art() == Wert::Art::Text) AutomationDaten::Von(this).set_Name(*neu.get_Text());
}

// ----- Separator ---------------------------------------------------------------------

Separator::Separator() {
  // The initialiser of a local static runs once, at the first construction. The overrides belong
  // to the type, so later separators need no work of their own.
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    Control::PaddingProperty->OverrideMetadata(&KlassenTyp(), Thickness(0, 4, 0, 4));
    return true;
  }();
  (void)einmal;
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Trennlinie);
}

// One template serves every separator that uses the default. The line is 1 high and takes the
// control's padding as its margin, so with the default padding of 4 above and below it fills 1 + 4
// + 4 = 9.
ControlTemplatePtr Separator::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Separator>([](Separator&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto linie = std::make_shared<Border>();
        linie->SetValue(FrameworkElement::HeightProperty, 1.0);
        // The lambda reads Background and falls back to the foreground, so both properties stand
        // in the list behind it; one left out would not refresh the line when it changes.
        k.Binde<graphics::BrushPtr>(linie.get(), Border::BackgroundProperty, [](Control& c) {
          auto b = c.GetValue(Control::BackgroundProperty);
          return b ? b : Vordergrund(c);
        }, nullptr, {Control::BackgroundProperty, Control::ForegroundProperty});
        k.Binde<Thickness>(linie.get(), FrameworkElement::MarginProperty, Control::PaddingProperty);
        return linie;
      });
  return vorlage;
}

bool Separator::get_Sichtbar() const { return GetValue(Visual::VisibilityProperty) == Visibility::Visible; }

// ----- what native menus read --------------------------------------------------------

namespace {
// Any other item: read by its printable form.
class AnderesPunkt final : public IMenuepunkt {
 public:
  // Wraps a plain value for a reader of menu entries: it reports no header text, so the reader has
  // to take the printable form, which is empty when the value has no text.
  explicit AnderesPunkt(Wert w) : wert_(std::move(w)) {}
  Menuepunktart get_Art() const override { return Menuepunktart::Anderes; }
  bool get_Sichtbar() const override { return true; }
  std::optional<std::u16string> get_Kopftext() const override { return std::nullopt; }
  std::u16string get_Druckform() const override { return wert_.get_Text().value_or(u""); }

 private:
  Wert wert_;
};
}  // namespace

// Finds the entry at an index in three steps: the generated container, else the item itself when
// it is an element, else a wrapper round the plain value. An index outside the list and an empty
// item give null. The const_cast serves reading only; nothing in the collection is changed.
std::shared_ptr<IMenuepunkt> MenuBase::PunktVon(const ItemsControl& c, std::int32_t i) {
  auto& ic = const_cast<ItemsControl&>(c);
  if (i < 0 || i >= ic.get_Items().get_Count()) return nullptr;
  UIElement* container = ic.get_ItemContainerGenerator().ContainerFromIndex(i);
  Wert item = ic.get_Items().get_Item(i);
  if (!container) {
    // Before containers are generated there is none for the index. An item that is itself a menu
    // item or separator can still be read directly.
    if (auto o = item.get_Objekt()) container = dynamic_cast<UIElement*>(o.get());
  }
  // The returned pointer addresses the interface but shares ownership with the container, so
  // whoever keeps the entry keeps the whole element alive.
  if (auto* p = dynamic_cast<IMenuepunkt*>(container))
    return std::shared_ptr<IMenuepunkt>(container->shared_from_this(), p);
  if (!item) return nullptr;
  return std::make_shared<AnderesPunkt>(std::move(item));
}

std::int32_t MenuBase::get_Anzahl() const { return get_Items().get_Count(); }
std::shared_ptr<IMenuepunkt> MenuBase::Punkt(std::int32_t i) const { return PunktVon(*this, i); }

// ----- MenuBase ----------------------------------------------------------------------

MenuBase::MenuBase() {
  RegistriereWurzel();
  // get_HatFokus depends on this: it recognises focus on an item by the item's focus scope being
  // this menu.
  FocusManager::SetIsFocusScope(this, true);
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Menue);
}

// Called by the constructors of both MenuBase and MenuItem, and the static lets the registration
// run once. The handlers sit on the window root in the preview phase, so they see a press before
// the element under the pointer does.
void MenuBase::RegistriereWurzel() {
  static const bool einmal = [] {
    const Typ* wurzel = &Fensterwurzel::KlassenTyp();
    EventManager::RegisterClassHandler<PointerEventArgs>(
        wurzel, UIElement::PreviewPointerPressedEvent, [](UIElement& s, PointerEventArgs& e) { DruckIrgendwo(s, e); },
        true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        wurzel, UIElement::PreviewPointerMovedEvent,
        [](UIElement& s, PointerEventArgs& e) { MenuItem::ZeigerBewegt(s, e); }, true);
    ContextMenuService::Registriere();
    return true;
  }();
  (void)einmal;
}

// Closes the direct submenus; each of them closes its own children through UntermenueGeaendert, so
// the whole tree folds up. Whether the focus was inside is read before anything closes, since
// closing can move it.
void MenuBase::SchliesseAlle(bool fokusZurueck) {
  const bool fokus = fokusZurueck && get_HatFokus();
  MenuItem::JedesKind(*this, [](MenuItem& m) { m.set_IsSubmenuOpen(false); });
  Abmelden(*this);
  if (fokus) FocusManager::FokusZurueck(this);
}

// True for focus on the menu itself or on an element whose focus scope is this menu. Without an
// input manager, as for a menu outside a window, the answer is false.
bool MenuBase::get_HatFokus() const {
  EingabeVerwaltung* ev = EingabeVerwaltung::Von(this);
  UIElement* f = ev ? ev->get_Fokus() : nullptr;
  if (!f) return false;
  return f == this || FocusManager::GetFocusScope(f) == this;
}

// Adds the menu once. A menu already in the list keeps its place, so the order stays the order of
// first opening, which DruckIrgendwo walks backwards.
void MenuBase::Angemeldet(MenuBase& menue) {
  auto& l = OffeneListe();
  for (const auto& w : l)
    if (w.lock().get() == &menue) return;
  l.push_back(menue.weak_from_this());
}

// Sweeps out expired entries along with the named menu. When ~ContextMenu calls this, the menu's
// own weak pointer has already expired, so it is the test for a null lock that removes it.
void MenuBase::Abmelden(MenuBase& menue) {
  std::erase_if(OffeneListe(), [&](const auto& w) {
    auto p = w.lock();
    return !p || p.get() == &menue;
  });
}

// Takes the menu off the open list when none of its direct items has a submenu open; one open item
// is enough to keep it listed.
void MenuBase::PruefeAnmeldung(MenuBase& menue) {
  bool offen = false;
  MenuItem::JedesKind(menue, [&](MenuItem& m) { offen = offen || m.get_IsSubmenuOpen(); });
  if (!offen) Abmelden(menue);
}

// Climbs the route parents, as ContextMenuService::Finde does, and counts the menu itself as
// inside. The step limit ends the walk even if the chain were circular.
bool MenuBase::Enthaelt(const MenuBase& menue, const Visual* element) noexcept {
  for (std::int32_t n = 0; element && n < HoechsteKette; ++n, element = element->get_RoutenEltern())
    if (element == &menue) return true;
  return false;
}

// The locks end with this call, so the raw pointers are good only while something else holds the
// menus. Code that runs handlers between two entries needs its own shared pointers, as
// DruckIrgendwo takes them.
std::vector<MenuBase*> MenuBase::Offene() {
  std::vector<MenuBase*> aus;
  for (const auto& w : OffeneListe())
    if (auto p = w.lock()) aus.push_back(static_cast<MenuBase*>(p.get()));
  return aus;
}

// Dismisses menus on a press beside them. It goes through the open menus newest first, skips those
// in other windows and those that contain the pressed element, and closes the rest.
void MenuBase::DruckIrgendwo(UIElement& wurzel, PointerEventArgs& e) {
  // Recorded before any menu closes, because closing changes the tree from which the pressed item
  // is found.
  MenuItem::DruckBeginnt(e);
  // Over a snapshot: closing runs handlers that may open or drop other menus.
  std::vector<std::shared_ptr<Visual>> schnappschuss;
  for (const auto& w : OffeneListe())
    if (auto p = w.lock()) schnappschuss.push_back(std::move(p));
  auto* quelle = dynamic_cast<Visual*>(e.get_Source());
  for (auto it = schnappschuss.rbegin(); it != schnappschuss.rend(); ++it) {
    auto& menue = static_cast<MenuBase&>(**it);
    OverlayEbene* ebene = OverlayEbene::Von(&menue);
    // Without an overlay layer the menu no longer sits in a window, so there is nothing to close
    // and it only leaves the list.
    if (!ebene) {
      Abmelden(menue);
      continue;
    }
    auto* fw = dynamic_cast<Fensterwurzel*>(&wurzel);
    // Each window has its own layer; a press in one window leaves the menus of another window
    // open.
    if (!fw || &fw->get_Ebene() != ebene) continue;
    if (Enthaelt(menue, quelle)) continue;
    // The cast picks ContextMenu's own SchliesseAlle, which also sets IsOpen to false. The base
    // version closes submenus only and would leave the context menu standing.
    if (auto* km = dynamic_cast<ContextMenu*>(&menue))
      km->SchliesseAlle(false);
    else
      menue.SchliesseAlle(false);
    // The press has done its work by closing a menu. Handlers that respect the handled mark, such
    // as Gedrueckt, pass it by.
    e.set_Handled(true);
  }
}

// Compares exact types, not base classes: a MenuItem or Separator put into the list serves as its
// own container, while an object of a class derived from them gets a MenuItem built round it.
bool MenuBase::IsItemItsOwnContainerOverride(const Wert& item) {
  const auto o = item.get_Objekt();
  return o && (&o->get_Typ() == &MenuItem::KlassenTyp() || &o->get_Typ() == &Separator::KlassenTyp());
}

std::shared_ptr<UIElement> MenuBase::GetContainerForItemOverride() { return std::make_shared<MenuItem>(); }

void MenuBase::PrepareContainerForItemOverride(UIElement& c, const Wert& item) {
  // The container may not know its control yet: a bar tells its items they are on top.
  if (auto* m = dynamic_cast<MenuItem*>(&c)) m->obenInLeiste_ = dynamic_cast<Menu*>(this) != nullptr;
  // The flag above has to be set first, since Vorbereiten ends in AktualisiereRolle, which reads
  // it to choose between the top level and the submenu roles.
  MenuItem::Vorbereiten(c, item, GetValue(ItemTemplateProperty));
}

// ----- MenuItem: properties ----------------------------------------------------------

OstrelProperty<bool>* const MenuItem::IsCheckableProperty = OstrelProperty<>::Register<MenuItem, bool>(u"IsCheckable");
OstrelProperty<bool>* const MenuItem::IsCheckedProperty = OstrelProperty<>::Register<MenuItem, bool>(
    u"IsChecked", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { static_cast<MenuItem&>(o).AutomationNeu(); }});
OstrelProperty<graphics::GeometryPtr>* const MenuItem::IconProperty =
    OstrelProperty<>::Register<MenuItem, graphics::GeometryPtr>(u"Icon");
OstrelProperty<std::u16string>* const MenuItem::InputGestureTextProperty =
    OstrelProperty<>::Register<MenuItem, std::u16string>(
        u"InputGestureText",
        {.Geaendert = [](OstrelObject& o, const std::u16string&, const std::u16string&) {
          // The typed text is not shown directly. NeueGeste copies it to the read-only
          // AngezeigteGeste, and the row template binds to that one.
          static_cast<MenuItem&>(o).NeueGeste();
        }});
const OstrelPropertyKey<std::u16string>* const MenuItem::AngezeigteGestePropertyKey =
    OstrelProperty<>::RegisterReadOnly<MenuItem, std::u16string>(u"AngezeigteGeste");
const OstrelProperty<std::u16string>* const MenuItem::AngezeigteGesteProperty = AngezeigteGestePropertyKey->get_Property();
// The one switch for a submenu. Keys, pointer and program code set it; UntermenueGeaendert does
// the follow-up work and may set it back to false when the nesting is too deep.
OstrelProperty<bool>* const MenuItem::IsSubmenuOpenProperty = OstrelProperty<>::Register<MenuItem, bool>(
    u"IsSubmenuOpen",
    {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) { UntermenueGeaendert(static_cast<MenuItem&>(o), neu); }});
// Derived from the item's place and its children by AktualisiereRolle, hence read-only for users
// of the class.
const OstrelPropertyKey<MenuItemRole>* const MenuItem::RolePropertyKey =
    OstrelProperty<>::RegisterReadOnly<MenuItem, MenuItemRole>(u"Role");
const OstrelProperty<MenuItemRole>* const MenuItem::RoleProperty = RolePropertyKey->get_Property();
const OstrelPropertyKey<Wert>* const MenuItem::AnzeigeKopfPropertyKey =
    OstrelProperty<>::RegisterReadOnly<MenuItem, Wert>(u"AnzeigeKopf");
const OstrelProperty<Wert>* const MenuItem::AnzeigeKopfProperty = AnzeigeKopfPropertyKey->get_Property();
RoutedEvent<RoutedEventArgs>* const MenuItem::ClickEvent =
    EventManager::Register<RoutedEventArgs>(u"Click", RoutingStrategy::Bubble, &MenuItem::KlassenTyp());

// A value outside the four roles gives "?" rather than an empty view.
std::string_view NameVon(MenuItemRole r) noexcept {
  switch (r) {
    case MenuItemRole::TopLevelItem: return "TopLevelItem";
    case MenuItemRole::TopLevelHeader: return "TopLevelHeader";
    case MenuItemRole::SubmenuItem: return "SubmenuItem";
    case MenuItemRole::SubmenuHeader: return "SubmenuHeader";
  }
  return "?";
}

MenuItem::MenuItem() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    // Tab passes over menu items; they get the focus from arrow keys, access keys, the pointer or
    // a direct Focus call.
    UIElement::IsTabStopProperty->OverrideMetadata(typ, false);
    // A focused item of a submenu taller than the room scrolls into view.
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::GotFocusEvent,
        [](UIElement& s, RoutedEventArgs& e) {
          // GotFocus also arrives from elements further down. Without this test each parent item
          // would scroll itself into view as well and could move the focused one out again.
          if (e.get_Source() != &s) return;
          auto& m = static_cast<MenuItem&>(s);
          m.BringIntoView(0, 0, m.get_Lage().Width, m.get_Lage().Height);
        },
        true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent, [](UIElement& s, PointerEventArgs& e) { Gedrueckt(static_cast<MenuItem&>(s), e); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerReleasedEvent,
        [](UIElement& s, PointerEventArgs& e) { Losgelassen(static_cast<MenuItem&>(s), e); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerEnteredEvent, [](UIElement& s, PointerEventArgs& e) { Betreten(static_cast<MenuItem&>(s), e); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerMovedEvent, [](UIElement& s, PointerEventArgs& e) { Bewegt(static_cast<MenuItem&>(s), e); },
        true);
    EventManager::RegisterClassHandler<KeyEventArgs>(
        typ, UIElement::KeyDownEvent, [](UIElement& s, KeyEventArgs& e) { TasteRunter(static_cast<MenuItem&>(s), e); });
    EventManager::RegisterClassHandler<TextInputEventArgs>(
        typ, UIElement::TextInputEvent, [](UIElement& s, TextInputEventArgs& e) { TextRunter(static_cast<MenuItem&>(s), e); });
    return true;
  }();
  (void)einmal;
  // An item can be made before any menu exists, for example by MitText, so it makes sure itself
  // that the root handlers are there.
  MenuBase::RegistriereWurzel();
  auto& d = AutomationDaten::Von(this);
  d.set_Rolle(AutomationRolle::Menueeintrag);
  // A starting value for an item without children; AutomationNeu replaces it once the role, the
  // checked state or the submenu changes.
  d.set_Aktionen(AutomationAktionen::Ausloesen);
}

// ----- header and access keys --------------------------------------------------------

MenuItem::Kopfzeile MenuItem::ZerlegeKopf(std::u16string_view s) {
  // Splits a header into shown text and access key. An underscore is dropped and the character
  // after it kept as text; the first letter or digit so marked becomes the key. "_Datei" gives
  // "Datei" with key D, "a__b" gives "a_b" without a key, and "_a_b" gives "ab" with key A.
  Kopfzeile k;
  k.Text.reserve(s.size());
  // One code point at a time: a surrogate pair is one character.
  const auto lies = [&](std::size_t i, char32_t& c) -> std::size_t {
    const char16_t a = s[i];
    // A high and a low surrogate are joined: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600 and counts as 2 units. A surrogate without its partner is passed on as a single
    // unit.
    if (a >= 0xD800 && a <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((static_cast<char32_t>(a) - 0xD800) << 10) + (static_cast<char32_t>(s[i + 1]) - 0xDC00);
      return 2;
    }
    c = a;
    return 1;
  };
  for (std::size_t i = 0; i < s.size();) {
    // An underscore at the very end has nothing to mark, so it falls to the other branch and stays
    // in the text.
    if (s[i] == u'_' && i + 1 < s.size()) {
      char32_t c;
      const std::size_t n = lies(i + 1, c);
      k.Text.append(s.substr(i + 1, n));
      // A doubled underscore is the escape for a literal one and sets no key. A marked space or
      // punctuation mark loses its underscore but sets no key either, so a later mark can still do
      // so.
      if (c != U'_' && !k.Zugriffstaste && IstBuchstabeOderZifferKat(c)) k.Zugriffstaste = GrossZeichen(c);
      // Steps over the underscore and the marked character together. Otherwise the second half of
      // "__" would be read as a new mark.
      i += 1 + n;
    } else {
      k.Text.push_back(s[i]);
      ++i;
    }
  }
  return k;
}

// Keeps four things in step with the header: the access key, the automation name, the shown header
// and, through the base class, the raw name that is overwritten here.
void MenuItem::OnHeaderChanged(const Wert& neu) {
  HeaderedItemsControl::OnHeaderChanged(neu);
  // Cleared first, so a header that is no longer text, or has no mark any more, does not go on
  // answering to the old key.
  zugriff_.reset();
  if (neu.get_Art() != Wert::Art::Text) {
    SetValue(AnzeigeKopfPropertyKey, neu);
    return;
  }
  Kopfzeile k = ZerlegeKopf(*neu.get_Text());
  zugriff_ = k.Zugriffstaste;
  // Has to stand before the next line, which moves the text out of k.
  AutomationDaten::Von(this).set_Name(k.Text);
  SetValue(AnzeigeKopfPropertyKey, Wert(std::move(k.Text)));
}

// Turns a key into its ASCII character and relies on D0 to D9 and A to Z being numbered without
// gaps: D3 is 3 after D0 and gives '3'. Other keys give nothing, and their events go on to the
// ordinary key handling.
std::optional<char32_t> MenuItem::Zeichen(Key t) noexcept {
  if (t >= Key::D0 && t <= Key::D9) return U'0' + static_cast<char32_t>(static_cast<int>(t) - static_cast<int>(Key::D0));
  if (t >= Key::A && t <= Key::Z) return U'A' + static_cast<char32_t>(static_cast<int>(t) - static_cast<int>(Key::A));
  return std::nullopt;
}

// Takes only characters beyond ASCII, for example ä (228). ASCII letters and digits already arrive
// as key presses through Zeichen; accepting them here too would trigger the same access key twice
// for one keystroke.
std::optional<char32_t> MenuItem::ZeichenAusText(std::int32_t c) {
  if (c < 128 || c > 65535) return std::nullopt;
  if (!IstBuchstabeOderZifferKat(static_cast<char32_t>(c))) return std::nullopt;
  return static_cast<char32_t>(c);
}

bool MenuItem::HatZugriffstaste(const MenuItem& item, char32_t zeichen) {
  return item.zugriff_ && *item.zugriff_ == GrossZeichen(zeichen);
}

// One match is focused and activated. Several matches only move the focus, each press going to the
// next match after the focused one and from the last back to the first: with matches at 0, 2 and 4
// and focus on 2 it goes to 4, then to 0. When the focused item is not itself a match, the first
// match gets the focus. False means no enabled, visible item has the key.
bool MenuItem::ZugriffstasteDruecken(ItemsControl& c, char32_t zeichen) {
  EingabeVerwaltung* ev = EingabeVerwaltung::Von(&c);
  const UIElement* fokus = ev ? ev->get_Fokus() : nullptr;
  MenuItem* erster = nullptr;
  MenuItem* nachFokus = nullptr;
  std::int32_t treffer = 0;
  bool fokusGesehen = false;
  JedesKind(c, [&](MenuItem& m) {
    if (!m.GetValue(UIElement::IsEnabledProperty) || !Sichtbar(m) || !HatZugriffstaste(m, zeichen)) return;
    if (!erster) erster = &m;
    ++treffer;
    // Tested before the focused item is noted below, so that item is not taken as its own
    // successor.
    if (fokusGesehen && !nachFokus) nachFokus = &m;
    if (&m == fokus) fokusGesehen = true;
  });
  if (!erster) return false;
  if (treffer > 1) {
    (nachFokus ? nachFokus : erster)->Focus();
  } else {
    erster->Focus();
    Betaetige(*erster, true);
  }
  return true;
}

// ----- activation --------------------------------------------------------------------

void MenuItem::Betaetige(MenuItem& item, bool erstenFokussieren) {
  // Repeated here because this is also called on items picked by the key handlers, which do not
  // test the enabled state of the item they belong to.
  if (!item.GetValue(UIElement::IsEnabledProperty)) return;
  if (!item.get_HasItems()) {
    OnClick(item);
    return;
  }
  // The popup is a part of the template and must exist before IsSubmenuOpen changes, or nothing
  // would be there to show the submenu.
  item.ApplyTemplate();
  item.set_IsSubmenuOpen(true);
  // Asked again after setting it: UntermenueGeaendert sets the property back to false when the
  // nesting is too deep, and then there is no child to focus.
  if (erstenFokussieren && item.get_IsSubmenuOpen()) FokussiereErsten(item);
}

// Builds an item from literal text. Each underscore is doubled, so ZerlegeKopf turns "a_b" into
// "a__b" and back into "a_b" instead of making B an access key. An empty action leaves the item
// without a Click handler.
std::shared_ptr<MenuItem> MenuItem::MitText(std::u16string_view text, bool aktiv, std::function<void()> aktion) {
  std::u16string kopf;
  kopf.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'_') kopf.push_back(u'_');
    kopf.push_back(c);
  }
  auto m = std::make_shared<MenuItem>();
  m->set_Header(Wert(std::move(kopf)));
  m->SetValue(UIElement::IsEnabledProperty, aktiv);
  if (aktion)
    m->AddHandler(ClickEvent, [a = std::move(aktion)](UIElement&, RoutedEventArgs&) { a(); });
  return m;
}

// The order is fixed: the check mark flips, the context menu closes, then Click is raised.
// Handlers therefore see the new IsChecked and a menu that is already closed.
void MenuItem::OnClick(MenuItem& item) {
  if (!item.GetValue(UIElement::IsEnabledProperty)) return;
  // Handlers may drop the item: hold it for the call.
  const auto halt = item.shared_from_this();
  // Looked up and held before closing, since closing takes the menu out of its overlay entry,
  // which may have been its last owner.
  ContextMenu* wurzel = Wurzel(item);
  std::shared_ptr<Visual> wurzelHalt = wurzel ? wurzel->shared_from_this() : nullptr;
  if (item.GetValue(IsCheckableProperty)) item.SetValue(IsCheckedProperty, !item.GetValue(IsCheckedProperty));
  if (wurzel) wurzel->set_IsOpen(false);
  try {
    RoutedEventArgs args(ClickEvent);
    item.RaiseEvent(&args);
  } catch (...) {
    // An exception from a handler goes to the reporting hook first and travels on to the caller
    // only when nobody took it there.
    if (!Gemeldet(std::current_exception())) throw;
  }
}

// Climbs from container to owning control as long as the owner is another menu item, then checks
// what stands at the top. An item under a bar, or in no menu at all, gives null.
ContextMenu* MenuItem::Wurzel(const MenuItem& item) {
  const Visual* v = &item;
  ItemsControl* eltern = nullptr;
  for (std::int32_t n = 0; n < HoechsteKette; ++n) {
    eltern = ItemsControl::ItemsControlFromItemContainer(v);
    auto* m = dynamic_cast<MenuItem*>(eltern);
    if (!m) break;
    v = m;
  }
  return dynamic_cast<ContextMenu*>(eltern);
}

// Counts 1 for an item directly in a menu and 1 more for each menu item above it, so an entry in
// the submenu of a top item has depth 2. The count stops at HoechsteKette.
std::int32_t MenuItem::Tiefe(const MenuItem& item) {
  std::int32_t t = 1;
  const Visual* v = &item;
  while (t < HoechsteKette) {
    auto* m = dynamic_cast<MenuItem*>(ItemsControl::ItemsControlFromItemContainer(v));
    if (!m) break;
    ++t;
    v = m;
  }
  return t;
}

// The follow-up to every change of IsSubmenuOpen. Opening closes the siblings and enters the
// context menu at the top in the open list; closing folds up the children and the popup.
void MenuItem::UntermenueGeaendert(MenuItem& item, bool offen) {
  if (offen && Tiefe(item) > HoechsteTiefe) {
    // Setting the property back runs this method a second time with offen false, which cleans up.
    // The error is reported after that, when the item already counts as closed.
    item.SetValue(IsSubmenuOpenProperty, false);
    const auto fehler = std::make_exception_ptr(UngueltigeOperation(ZuTief));
    if (!Gemeldet(fehler)) std::rethrow_exception(fehler);
    return;
  }
  item.AutomationNeu();
  ItemsControl* eltern = ItemsControl::ItemsControlFromItemContainer(&item);
  if (offen) {
    if (eltern)
      JedesKind(*eltern, [&](MenuItem& m) {
        // Keeps at most one submenu open among siblings; each sibling that closes folds up its own
        // branch in turn.
        if (&m != &item) m.set_IsSubmenuOpen(false);
      });
    if (ContextMenu* w = Wurzel(item)) MenuBase::Angemeldet(*w);
  } else {
    // Each child that was open comes back to this method, so the closing runs down to the deepest
    // open submenu.
    JedesKind(item, [](MenuItem& m) { m.set_IsSubmenuOpen(false); });
    // Closing the popup raises its Closed event and so calls PopupZu, which finds IsSubmenuOpen
    // already false and stops there.
    if (item.popup_ && item.popup_->get_IsOpen()) item.popup_->set_IsOpen(false);
    // A context menu that is still open stays in the list even with no submenu open, since a press
    // outside must still be able to close it.
    if (ContextMenu* w = Wurzel(item); w && !w->get_IsOpen()) MenuBase::PruefeAnmeldung(*w);
  }
}

// Steps from the current item in the given direction, with wrap-around, to the next enabled and
// visible menu item. Separators fail the cast and are skipped. Null when the current item is not
// in this control or no other item qualifies; the current item itself is not returned.
MenuItem* MenuItem::Nachbar(ItemsControl& c, std::int32_t richtung, const MenuItem* jetzt) {
  const std::int32_t n = c.get_Items().get_Count();
  std::int32_t i = -1;
  for (std::int32_t k = 0; k < n; ++k)
    if (c.get_ItemContainerGenerator().ContainerFromIndex(k) == jetzt) i = k;
  if (i < 0) return nullptr;
  for (std::int32_t j = 1; j < n; ++j) {
    // The second modulo lifts negative results: from 0 going back in a list of 4, (0 - 1) % 4 is
    // -1, then (-1 + 4) % 4 = 3, the last item.
    const std::int32_t k = ((i + richtung * j) % n + n) % n;
    auto* m = dynamic_cast<MenuItem*>(c.get_ItemContainerGenerator().ContainerFromIndex(k));
    if (m && m->GetValue(UIElement::IsEnabledProperty) && Sichtbar(*m)) return m;
  }
  return nullptr;
}

// Moves to the neighbour in the bar and carries the open state along: an open menu on one side
// opens the next one, a closed one only moves the focus.
void MenuItem::WechsleLeiste(MenuItem& item, std::int32_t richtung) {
  ItemsControl* eltern = ItemsControl::ItemsControlFromItemContainer(&item);
  if (!eltern) return;
  MenuItem* nachbar = Nachbar(*eltern, richtung, &item);
  if (!nachbar) return;
  // Read before the item is closed on the next line, which would wipe out the answer.
  const bool warOffen = item.get_IsSubmenuOpen();
  item.set_IsSubmenuOpen(false);
  nachbar->Focus();
  // The test for children is needed because Betaetige clicks an item without a submenu; moving
  // along the bar must not trigger such an entry.
  if (warOffen && nachbar->get_HasItems()) Betaetige(*nachbar, true);
}

// Finds the bar entry under which an item is open, the item itself included. In a context menu
// there is none, so the Right key on a plain entry there does nothing.
MenuItem* MenuItem::ObersterKopf(MenuItem& item) {
  MenuItem* m = &item;
  for (std::int32_t n = 0; m && n < HoechsteKette; ++n) {
    if (m->get_Role() == MenuItemRole::TopLevelHeader) return m;
    m = dynamic_cast<MenuItem*>(ItemsControl::ItemsControlFromItemContainer(m));
  }
  return nullptr;
}

bool MenuItem::FokussiereErsten(MenuItem& item) {
  bool erledigt = false;
  JedesKind(item, [&](MenuItem& m) {
    // Success is taken from Focus itself: when an item refuses the focus, the next candidate is
    // tried.
    if (!erledigt && m.GetValue(UIElement::IsEnabledProperty) && Sichtbar(m)) erledigt = m.Focus();
  });
  return erledigt;
}

// Brings IsSubmenuOpen back in line when the popup closed on its own. The test ends the circle
// when it was the property that closed the popup.
void MenuItem::PopupZu(MenuItem& item) {
  if (item.get_IsSubmenuOpen()) item.set_IsSubmenuOpen(false);
}

void MenuItem::Vorbereiten(UIElement& container, const Wert& item, const DataTemplatePtr& vorlage) {
  auto* m = dynamic_cast<MenuItem*>(&container);
  if (!m) return;
  // An item that serves as its own container keeps the header and template it was given; only a
  // container made for a data item is filled from that item.
  if (item.get_Objekt().get() != m) {
    m->SetValue(HeaderProperty, item);
    m->SetValue(HeaderTemplateProperty, vorlage);
  }
  m->AktualisiereRolle();
}

// Finds the nearest menu item at or above an element by visual parents, matching the exact type.
// The pointer handlers use it so that of several nested items that receive a bubbling event just
// the innermost acts.
MenuItem* MenuItem::Kopf(const Visual* element) {
  for (std::int32_t n = 0; element && n < HoechsteKette; ++n, element = element->get_VisualParent())
    if (&element->get_Typ() == &MenuItem::KlassenTyp())
      return const_cast<MenuItem*>(static_cast<const MenuItem*>(element));
  return nullptr;
}

bool MenuItem::get_Sichtbar() const { return GetValue(Visual::VisibilityProperty) == Visibility::Visible; }
std::optional<std::u16string> MenuItem::get_Kopftext() const {
  // Returns the header as written, underscores included, not the stripped AnzeigeKopf; a header
  // that is not text gives nothing here and is read through get_Druckform.
  const Wert k = GetValue(HeaderProperty);
  return k.get_Art() == Wert::Art::Text ? k.get_Text() : std::nullopt;
}
std::u16string MenuItem::get_Druckform() const { return GetValue(HeaderProperty).get_Text().value_or(u""); }
std::int32_t MenuItem::get_Anzahl() const { return get_Items().get_Count(); }
std::shared_ptr<IMenuepunkt> MenuItem::Punkt(std::int32_t i) const { return MenuBase::PunktVon(*this, i); }

// Two yes-or-no facts, placed in a bar and having children, give the four roles. Adding the first
// child to a SubmenuItem makes it a SubmenuHeader, which changes its arrow, its gesture text and
// how presses and keys treat it.
void MenuItem::AktualisiereRolle() {
  const bool oben = obenInLeiste_;
  SetValue(RolePropertyKey, get_HasItems() ? (oben ? MenuItemRole::TopLevelHeader : MenuItemRole::SubmenuHeader)
                                           : (oben ? MenuItemRole::TopLevelItem : MenuItemRole::SubmenuItem));
  AutomationNeu();
}

void MenuItem::AutomationNeu() {
  auto& d = AutomationDaten::Von(this);
  // Clears just the two bits this method owns; the other state bits keep what was set elsewhere.
  AutomationZustand z = d.get_Zustand() & ~(AutomationZustand::Angekreuzt | AutomationZustand::Aufgeklappt);
  // A check mark counts only on a checkable item, even though IsChecked can be true without it.
  if (GetValue(IsCheckableProperty) && GetValue(IsCheckedProperty)) z |= AutomationZustand::Angekreuzt;
  if (get_IsSubmenuOpen()) z |= AutomationZustand::Aufgeklappt;
  d.set_Zustand(z);
  // Children win over checkable: an item with a submenu offers unfolding, not toggling.
  d.set_Aktionen(get_HasItems()                   ? AutomationAktionen::AufZuklappen
                 : GetValue(IsCheckableProperty) ? AutomationAktionen::Umschalten
                                                  : AutomationAktionen::Ausloesen);
}

void MenuItem::NeueGeste() {
  const std::u16string& g = GetValue(InputGestureTextProperty);
  // MeasureOverride calls this at each measure, so it writes only a real difference and does not
  // signal a change during every layout pass.
  if (GetValue(AngezeigteGesteProperty) != g) SetValue(AngezeigteGestePropertyKey, g);
}

graphics::Size MenuItem::MeasureOverride(double breite, double hoehe) {
  // The shown gesture and the template have to be in place before the base class measures, or the
  // row would be measured without them.
  NeueGeste();
  ApplyTemplate();
  return HeaderedItemsControl::MeasureOverride(breite, hoehe);
}

void MenuItem::OnItemsChanged(const SammlungsAenderung& a) {
  HeaderedItemsControl::OnItemsChanged(a);
  // Comes after the base class has dealt with the change, because the role depends on whether
  // items are left.
  AktualisiereRolle();
}

void MenuItem::OnApplyTemplate() {
  HeaderedItemsControl::OnApplyTemplate();
  // The template can be applied again. Ending the old subscription first keeps a popup from the
  // earlier template from closing this item's submenu.
  popupZu_.Dispose();
  popup_ = GetTemplateChild<Popup>(u"PART_Popup");
  if (popup_) {
    // The popup is part of this item's template; a strong pointer in its handler would make the
    // two keep each other alive.
    std::weak_ptr<Visual> schwach = weak_from_this();
    popupZu_ = popup_->add_Closed([schwach](Popup&) {
      if (auto m = schwach.lock()) PopupZu(static_cast<MenuItem&>(*m));
    });
  }
  AktualisiereRolle();
}

// ----- pointer -----------------------------------------------------------------------

void MenuItem::DruckBeginnt(PointerEventArgs& e) {
  if (e.GeaenderteTaste != ZeigerTasten::Links) return;
  Druck& d = DerDruck();
  MenuItem* k = Kopf(dynamic_cast<Visual*>(e.get_Source()));
  d.item = k ? k->weak_from_this() : std::weak_ptr<Visual>();
  d.lage = e.Position;
  d.bewegt = false;
  d.links = true;
}

void MenuItem::ZeigerBewegt(UIElement&, PointerEventArgs& e) {
  Druck& d = DerDruck();
  // Once set, the mark stays for the rest of the press, so a pointer that travels and comes back
  // still counts as moved.
  if (d.bewegt || (static_cast<std::uint8_t>(e.Tasten) & static_cast<std::uint8_t>(ZeigerTasten::Links)) == 0) return;
  // The threshold applies to each axis on its own, not to the distance, and is measured from the
  // press position.
  if (std::abs(e.Position.X - d.lage.X) >= Ziehschwelle || std::abs(e.Position.Y - d.lage.Y) >= Ziehschwelle)
    d.bewegt = true;
}

// Pressing a bar header toggles its submenu; pressing a header inside a submenu opens it and a
// second press leaves it open. An entry without children does nothing yet, its click comes with
// the release.
void MenuItem::Gedrueckt(MenuItem& item, PointerEventArgs& e) {
  if (e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links) return;
  // The event bubbles through the parent items too; only the innermost item at the source may act.
  if (Kopf(dynamic_cast<Visual*>(e.get_Source())) != &item) return;
  e.set_Handled(true);
  if (!item.get_HasItems()) return;
  if (item.get_Role() == MenuItemRole::TopLevelHeader) {
    item.set_IsSubmenuOpen(!item.get_IsSubmenuOpen());
    if (!item.get_IsSubmenuOpen())
      if (ContextMenu* w = Wurzel(item)) w->SchliesseAlle(true);
  } else {
    item.set_IsSubmenuOpen(true);
  }
}

void MenuItem::Losgelassen(MenuItem& item, PointerEventArgs& e) {
  if (e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links || item.get_HasItems()) return;
  if (Kopf(dynamic_cast<Visual*>(e.get_Source())) != &item) return;
  Druck& d = DerDruck();
  // A click needs one of two things: the press began on this same item, or the pointer was dragged
  // meanwhile. The second covers pressing a header, pulling down to an entry and releasing there.
  const bool klick = d.item.lock().get() == &item || d.bewegt;
  // The record is used up even when this is no click, so a later release cannot reuse it.
  d.item.reset();
  d.bewegt = false;
  d.links = false;
  if (!klick) return;
  e.set_Handled(true);
  // A disabled item still marks the release handled but does not click.
  if (item.GetValue(UIElement::IsEnabledProperty)) OnClick(item);
}

// Entering only notes the item: opening and closing submenus changes the tree, which
// the input manager must not see while it raises a hover change. The move that
// follows (bubbling after the hover change) acts.
void MenuItem::Betreten(MenuItem& item, PointerEventArgs&) { DerDruck().betreten = item.weak_from_this(); }

void MenuItem::Bewegt(MenuItem& item, PointerEventArgs&) {
  Druck& d = DerDruck();
  if (d.betreten.expired() || d.betreten.lock().get() != &item) return;
  // Cleared before acting, since BetretenWirkt opens and closes submenus and may bring further
  // pointer events.
  d.betreten.reset();
  BetretenWirkt(item);
}

void MenuItem::BetretenWirkt(MenuItem& item) {
  if (!item.GetValue(UIElement::IsEnabledProperty)) return;
  ItemsControl* eltern = ItemsControl::ItemsControlFromItemContainer(&item);
  if (!eltern) return;
  // The comparison relies on both top level roles being declared before the submenu roles;
  // TasteRunter and Zeile depend on the same order.
  if (item.get_Role() < MenuItemRole::SubmenuItem) {
    bool geschwisterOffen = false;
    JedesKind(*eltern, [&](MenuItem& m) { geschwisterOffen = geschwisterOffen || (&m != &item && m.get_IsSubmenuOpen()); });
    // Hovering over a bar does nothing while all its menus are closed. Once one of them is open,
    // moving to another entry switches to it.
    if (!geschwisterOffen) return;
  }
  item.Focus();
  // Opening closes the siblings through UntermenueGeaendert. An entry without children opens
  // nothing, so it has to close them itself.
  if (item.get_HasItems())
    item.set_IsSubmenuOpen(true);
  else
    JedesKind(*eltern, [&](MenuItem& m) {
      if (&m != &item) m.set_IsSubmenuOpen(false);
    });
}

// ----- keys --------------------------------------------------------------------------

void MenuItem::TasteRunter(MenuItem& item, KeyEventArgs& e) {
  // Keys bubble from an entry up through the items that own it. Acting only as the source stops
  // one key press from moving or closing several levels.
  if (e.get_Handled() || e.get_Source() != &item) return;
  // Clicking or closing below can drop the item; this keeps it alive until the method returns.
  const auto halt = item.shared_from_this();
  const Key taste = Schreibrichtung::Waagrecht(&item, e.Key);
  ItemsControl* eltern = ItemsControl::ItemsControlFromItemContainer(&item);
  if (e.Modifikatoren == ModifierKeys::None)
    if (auto z = Zeichen(taste); z && eltern && ZugriffstasteDruecken(*eltern, *z)) {
      // Access keys are looked for among the siblings and come before the switch. A letter that
      // matches no sibling stays unhandled and goes on along the route.
      e.set_Handled(true);
      return;
    }
  if (e.Modifikatoren != ModifierKeys::None) return;
  const bool oben = item.get_Role() < MenuItemRole::SubmenuItem;
  auto* elternItem = dynamic_cast<MenuItem*>(eltern);
  switch (taste) {
    case Key::Enter:
    case Key::Space:
      e.set_Handled(true);
      Betaetige(item, true);
      return;
    case Key::Escape:
      e.set_Handled(true);
      // Escape goes back one step at a time: first the item's own submenu, then the submenu the
      // item is in with the focus moving to its header, then the whole context menu or the bar.
      // From an entry at depth 2 in a context menu, two presses close everything.
      if (item.get_IsSubmenuOpen()) {
        item.set_IsSubmenuOpen(false);
      } else if (!oben && elternItem) {
        elternItem->set_IsSubmenuOpen(false);
        elternItem->Focus();
      } else if (ContextMenu* w = Wurzel(item)) {
        w->SchliesseAlle(true);
      } else if (auto* leiste = dynamic_cast<Menu*>(ItemsControl::ItemsControlFromItemContainer(&item))) {
        leiste->SchliesseAlle(true);  // leaves menu mode, focus back where it was
      }
      return;
    case Key::Up:
    case Key::Down:
      if (!eltern) return;
      e.set_Handled(true);
      // In the bar both Up and Down open the header's submenu and focus its first entry. Inside a
      // submenu they move to the neighbour, wrapping round at the ends.
      if (oben) {
        if (item.get_HasItems()) Betaetige(item, true);
      } else if (MenuItem* n = Nachbar(*eltern, taste == Key::Down ? 1 : -1, &item)) {
        n->Focus();
      }
      return;
    case Key::Left:
    case Key::Right:
      if (oben) {
        e.set_Handled(true);
        WechsleLeiste(item, taste == Key::Left ? -1 : 1);
        return;
      }
      if (taste == Key::Left) {
        // In the first level below a bar, Left changes to the previous bar entry. With two entries
        // and the first one open, it wraps to the second and opens that.
        if (elternItem && elternItem->get_Role() == MenuItemRole::TopLevelHeader) {
          e.set_Handled(true);
          WechsleLeiste(*elternItem, -1);
        } else if (elternItem) {
          e.set_Handled(true);
          // Deeper down, Left closes just this level and puts the focus on the header it was
          // opened from. Directly in a context menu there is no parent item, and the key stays
          // unhandled.
          elternItem->set_IsSubmenuOpen(false);
          elternItem->Focus();
        }
      } else if (item.get_Role() == MenuItemRole::SubmenuHeader) {
        // On a header Right opens the submenu and focuses its first entry. On a plain entry the
        // branch after this one moves the whole bar on to the next menu.
        e.set_Handled(true);
        Betaetige(item, true);
      } else if (MenuItem* k = ObersterKopf(item)) {
        e.set_Handled(true);
        WechsleLeiste(*k, 1);
      }
      return;
    default:
      return;
  }
}

// The counterpart of the access keys in TasteRunter for characters that no Key value stands for;
// the same rules hold, with no modifiers and the item itself as source.
void MenuItem::TextRunter(MenuItem& item, TextInputEventArgs& e) {
  if (e.get_Handled() || e.get_Source() != &item || e.Modifikatoren != ModifierKeys::None) return;
  const auto z = ZeichenAusText(e.Zeichen);
  ItemsControl* eltern = ItemsControl::ItemsControlFromItemContainer(&item);
  if (z && eltern && ZugriffstasteDruecken(*eltern, *z)) e.set_Handled(true);
}

// ----- templates ---------------------------------------------------------------------

void MenuItem::Zeile(VorlagenKontext* k, Border* flaeche, std::shared_ptr<FrameworkElement> haken,
                     std::shared_ptr<FrameworkElement> pfeil) {
  if (!k) throw NullArgumentFehler("k");
  if (!flaeche) throw NullArgumentFehler("flaeche");
  auto dock = std::make_shared<DockPanel>();
  const auto untermenue = [](Control& c) {
    return static_cast<MenuItem&>(c).get_Role() >= MenuItemRole::SubmenuItem;
  };
  if (haken) {
    haken->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 8, 0));
    haken->SetValue(DockPanel::DockProperty, Dock::Left);
    k->Binde<Visibility>(haken.get(), Visual::VisibilityProperty, [untermenue](Control& c) {
      // A checked item shows the mark, one with an icon gives its place to the icon. Any other
      // submenu item keeps the space with Hidden, so headers line up: 16 for the mark plus a
      // margin of 8 is 24, the same as the icon takes. In a bar no space is kept.
      if (c.GetValue(IsCheckedProperty)) return Visibility::Visible;
      if (c.GetValue(IconProperty)) return Visibility::Collapsed;
      return untermenue(c) ? Visibility::Hidden : Visibility::Collapsed;
    }, nullptr, {IsCheckedProperty, IconProperty, RoleProperty});
    dock->get_Children().Add(haken.get());
  }
  auto icon = std::make_shared<PathIcon>();
  icon->SetValue(FrameworkElement::WidthProperty, 16.0);
  icon->SetValue(FrameworkElement::HeightProperty, 16.0);
  icon->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  icon->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 8, 0));
  icon->SetValue(DockPanel::DockProperty, Dock::Left);
  k->Binde<graphics::GeometryPtr>(icon.get(), PathIcon::DataProperty, IconProperty);
  k->Binde<Visibility>(icon.get(), Visual::VisibilityProperty, [untermenue](Control& c) {
    // The reverse of the check mark's rule, so that mark and icon are not both visible. Bar
    // entries show no icon.
    return !c.GetValue(IsCheckedProperty) && c.GetValue(IconProperty) && untermenue(c) ? Visibility::Visible
                                                                                      : Visibility::Collapsed;
  }, nullptr, {IsCheckedProperty, IconProperty, RoleProperty});
  dock->get_Children().Add(icon.get());
  if (pfeil) {
    pfeil->SetValue(FrameworkElement::MarginProperty, Thickness(16, 0, 0, 0));
    pfeil->SetValue(DockPanel::DockProperty, Dock::Right);
    k->Binde<Visibility>(pfeil.get(), Visual::VisibilityProperty, [](Control& c) {
      return static_cast<MenuItem&>(c).get_Role() == MenuItemRole::SubmenuHeader ? Visibility::Visible
                                                                                 : Visibility::Collapsed;
    }, nullptr, {RoleProperty});
    dock->get_Children().Add(pfeil.get());
  }
  auto geste = std::make_shared<TextBlock>();
  geste->SetValue(FrameworkElement::MarginProperty, Thickness(24, 0, 0, 0));
  geste->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  geste->SetValue(DockPanel::DockProperty, Dock::Right);
  k->Binde<std::u16string>(geste.get(), TextBlock::TextProperty, AngezeigteGesteProperty);
  k->Binde<Visibility>(geste.get(), Visual::VisibilityProperty, [](Control& c) {
    // Shown only on submenu entries without children; a header has the arrow on that side, and bar
    // entries have no room set aside for it.
    return !c.GetValue(AngezeigteGesteProperty).empty() && static_cast<MenuItem&>(c).get_Role() == MenuItemRole::SubmenuItem
               ? Visibility::Visible
               : Visibility::Collapsed;
  }, nullptr, {AngezeigteGesteProperty, RoleProperty});
  dock->get_Children().Add(geste.get());
  auto kopf = k->Teil(u"PART_Kopf", std::make_shared<ContentPresenter>());
  kopf->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  // Bound to AnzeigeKopf, the header without its underscores, rather than to Header, where the
  // access key marks would show.
  k->Binde<Wert>(kopf.get(), ContentPresenter::ContentProperty, AnzeigeKopfProperty);
  k->Binde<DataTemplatePtr>(kopf.get(), ContentPresenter::ContentTemplateProperty, HeaderTemplateProperty);
  k->Binde<std::optional<std::u16string>>(kopf.get(), ContentPresenter::ContentStringFormatProperty,
                                          HeaderStringFormatProperty);
  dock->get_Children().Add(kopf.get());
  flaeche->set_Child(dock);
}

// Builds the submenu's popup: the items panel in a vertical scroller, the scroller in the given
// surface, the surface in PART_Popup, which OnApplyTemplate later looks up by that name.
void MenuItem::Klappe(VorlagenKontext* k, std::shared_ptr<Border> flaeche) {
  if (!k) throw NullArgumentFehler("k");
  if (!flaeche) throw NullArgumentFehler("flaeche");
  // A submenu taller than the room scrolls; the focus walk brings its item into view.
  auto viewer = std::make_shared<ScrollViewer>();
  viewer->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Disabled);
  viewer->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Auto);
  viewer->set_Content(ItemsControl::ElementPanel(k).get());
  flaeche->set_Child(viewer);
  auto popup = k->Teil(u"PART_Popup", std::make_shared<Popup>());
  popup->Haenge(flaeche);
  // No PlacementTarget: a strong reference to the item from its own template part would
  // keep both alive forever. The popup's visual parent, the template's root, covers the
  // item's box and is the target by default.
  popup->SetValue(Popup::BleibtNebenZielProperty, true);
  // Carries IsSubmenuOpen to the popup. The way back, when the popup closes by itself, runs
  // through the Closed subscription made in OnApplyTemplate.
  k->Binde<bool>(popup.get(), Popup::IsOpenProperty, IsSubmenuOpenProperty);
  k->Binde<PlacementMode>(popup.get(), Popup::PlacementProperty, [](Control& c) {
    // The submenu of a bar entry drops down below it; submenus further in open to the side.
    return static_cast<MenuItem&>(c).get_Role() == MenuItemRole::TopLevelHeader ? PlacementMode::Bottom
                                                                                : PlacementMode::Right;
  }, nullptr, {RoleProperty});
}

ControlTemplatePtr MenuItem::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<MenuItem>([](MenuItem&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto gitter = std::make_shared<Grid>();
        auto zeile = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(zeile.get(), Border::BackgroundProperty, [](Control& c) {
          auto b = c.GetValue(Control::BackgroundProperty);
          return b ? b : Durchsichtig();
        }, nullptr, {Control::BackgroundProperty});
        k.Binde<Thickness>(zeile.get(), Border::PaddingProperty, Control::PaddingProperty);
        const auto glyphe = [&k](GlyphenForm form, double groesse) -> std::shared_ptr<FrameworkElement> {
          // The glyph factory is a hook that may be unset. Zeile accepts the null and builds the
          // row without check mark and arrow.
          if (!FluentNaht::NeueGlyphe) return nullptr;
          auto g = FluentNaht::NeueGlyphe();
          g->SetValue(FrameworkElement::WidthProperty, groesse);
          g->SetValue(FrameworkElement::HeightProperty, groesse);
          // Says which glyph to draw; the same factory makes the check mark and the arrow.
          g->SetValue(FluentNaht::GlypheForm, form);
          k.Binde<graphics::BrushPtr>(g.get(), FluentNaht::GlypheFuellung, [](Control& c) { return Vordergrund(c); },
                                      nullptr, {Control::ForegroundProperty});
          return g;
        };
        Zeile(&k, zeile.get(), glyphe(GlyphenForm::Haken, 16), glyphe(GlyphenForm::PfeilRechts, 12));
        gitter->get_Children().Add(zeile.get());
        auto flaeche = std::make_shared<Border>();
        flaeche->SetValue(Border::BackgroundProperty, graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(
                                                          graphics::Color{255, 249, 249, 249})));
        flaeche->SetValue(Border::BorderThicknessProperty, Thickness(1));
        flaeche->SetValue(Border::BorderBrushProperty, graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(
                                                          graphics::Color{255, 200, 200, 200})));
        // Has to run before the popup is looked up below, since this call creates the part
        // PART_Popup.
        Klappe(&k, flaeche);
        gitter->get_Children().Add(k.FindeTeil(u"PART_Popup") ? static_cast<UIElement*>(k.FindeTeil(u"PART_Popup").get())
                                                              : nullptr);
        return gitter;
      });
  return vorlage;
}

// ----- ContextMenu -------------------------------------------------------------------

namespace {
PropertyMetadata<double> Endlich() {
  // Rejects NaN and infinities for the two offsets. Lage adds them to coordinates, and a NaN there
  // would make each comparison for fitting false and place the menu nowhere.
  return {.Pruefe = [](const double& v) { return std::isfinite(v); }};
}
}  // namespace

OstrelProperty<bool>* const ContextMenu::IsOpenProperty = OstrelProperty<>::Register<ContextMenu, bool>(
    u"IsOpen", {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) {
      // The one switch for a context menu: true puts it into the overlay, false takes it out. When
      // showing fails, Zeige sets the property back to false itself.
      auto& m = static_cast<ContextMenu&>(o);
      if (neu)
        m.Zeige();
      else
        m.Verberge();
    }});
std::string Platzierungsziel::ToString() const {
  // The target is held weakly, so after its end the text is empty.
  const auto z = Ziel.lock();
  return z ? z->get_Typ().Name() : std::string();
}

OstrelProperty<Platzierungsziel>* const ContextMenu::PlacementTargetProperty =
    OstrelProperty<>::Register<ContextMenu, Platzierungsziel>(u"PlacementTarget");
// Accepts underlying values 0 to 5, so a number cast to the enum from outside that range is
// refused when it is set.
OstrelProperty<PlacementMode>* const ContextMenu::PlacementProperty = OstrelProperty<>::Register<ContextMenu, PlacementMode>(
    u"Placement", {.Standardwert = PlacementMode::Absolute,
                   .Pruefe = [](const PlacementMode& v) { return static_cast<std::uint8_t>(v) < 6; }});
OstrelProperty<double>* const ContextMenu::HorizontalOffsetProperty =
    OstrelProperty<>::Register<ContextMenu, double>(u"HorizontalOffset", Endlich());
OstrelProperty<double>* const ContextMenu::VerticalOffsetProperty =
    OstrelProperty<>::Register<ContextMenu, double>(u"VerticalOffset", Endlich());

graphics::Point ContextMenu::KontextEintrag::Platziere(double breite, double hoehe, double w, double h) {
  // The back pointer is cleared when the menu hides or ends. An entry still asked for its place
  // after that answers the corner instead of calling into the menu.
  return menue_ ? menue_->Lage(breite, hoehe, w, h) : graphics::Point{0, 0};
}
void ContextMenu::KontextEintrag::OnSchliessenVerlangt() {
  // A request to close goes through the menu's IsOpen, so property and overlay stay in step. Only
  // an entry already cut off from its menu closes itself directly.
  if (menue_)
    menue_->set_IsOpen(false);
  else
    OverlayEintrag::OnSchliessenVerlangt();
}
void ContextMenu::KontextEintrag::OnBesitzerVerloren() { OnSchliessenVerlangt(); }

// The handlers registered here serve the moment after opening, when the focus is on the menu
// itself and on no item yet. Once an item has the focus, MenuItem::TasteRunter takes over.
ContextMenu::ContextMenu() {
  static const bool einmal = [] {
    EventManager::RegisterClassHandler<KeyEventArgs>(&KlassenTyp(), UIElement::KeyDownEvent, [](UIElement& s, KeyEventArgs& e) {
      auto& m = static_cast<ContextMenu&>(s);
      // Keys from items bubble up to here as well; the source test leaves those to the item.
      if (e.get_Handled() || e.get_Source() != &m || e.Modifikatoren != ModifierKeys::None) return;
      if (e.Key == Key::Escape) {
        e.set_Handled(true);
        m.SchliesseAlle(true);
      } else if (auto z = MenuItem::Zeichen(e.Key)) {
        e.set_Handled(MenuItem::ZugriffstasteDruecken(m, *z));
      } else if (e.Key == Key::Up || e.Key == Key::Down) {
        MenuItem* gefunden = nullptr;
        MenuItem::JedesKind(m, [&](MenuItem& i) {
          if (!i.GetValue(UIElement::IsEnabledProperty)) return;
          // One pass finds both ends: for Down the first enabled item is kept, for Up each later
          // one replaces it, so the last remains.
          if (e.Key == Key::Up || !gefunden) gefunden = &i;
        });
        if (gefunden) {
          gefunden->Focus();
          e.set_Handled(true);
        }
      }
    });
    EventManager::RegisterClassHandler<TextInputEventArgs>(
        &KlassenTyp(), UIElement::TextInputEvent, [](UIElement& s, TextInputEventArgs& e) {
          auto& m = static_cast<ContextMenu&>(s);
          if (e.get_Handled() || e.get_Source() != &m || e.Modifikatoren != ModifierKeys::None) return;
          if (auto z = MenuItem::ZeichenAusText(e.Zeichen)) e.set_Handled(MenuItem::ZugriffstasteDruecken(m, *z));
        });
    return true;
  }();
  (void)einmal;
}

ContextMenu::~ContextMenu() {
  // First off the open list, then the entry is cut loose, so that a press or a layout pass cannot
  // reach the menu during its destruction.
  Abmelden(*this);
  if (eintrag_) {
    eintrag_->menue_ = nullptr;
    if (OverlayEbene* e = eintrag_->get_Ebene()) {
      // An exception leaving a destructor would end the program, so a failure to close the overlay
      // entry is dropped.
      try {
        e->Schliesse(eintrag_.get());
      } catch (...) {
      }
    }
  }
}

// Puts the menu into the overlay layer of its target. The steps that can fail come first; eintrag_
// is set, the menu listed and Opened raised only once the layer has taken the entry.
void ContextMenu::Zeige() {
  if (eintrag_) return;
  const auto ziel = get_PlacementTarget();
  OverlayEbene* ebene = ziel ? OverlayEbene::Von(ziel.get()) : nullptr;
  const auto melde = [this](std::exception_ptr f) {
    // Set back before the report, so whoever handles the error sees a closed menu. This calls
    // Verberge, which returns at once because eintrag_ is still empty.
    SetValue(IsOpenProperty, false);
    if (!Gemeldet(f)) std::rethrow_exception(f);
  };
  // Covers both a missing target and a target that is in no window and so has no overlay layer.
  if (!ebene) {
    melde(std::make_exception_ptr(UngueltigeOperation(OhneZiel)));
    return;
  }
  auto eintrag = std::make_shared<KontextEintrag>(ziel.get(), this);
  // The entry now holds the menu with a shared pointer, so an open menu lives on even when its
  // last user lets it go.
  eintrag->set_Child(std::static_pointer_cast<UIElement>(shared_from_this()));
  try {
    ebene->Oeffne(eintrag);
  } catch (...) {
    const auto f = std::current_exception();
    // Undoes the link in both directions, so the failed entry neither calls into the menu nor
    // keeps it as a child.
    eintrag->menue_ = nullptr;
    eintrag->set_Child(nullptr);
    melde(f);
    return;
  }
  eintrag_ = std::move(eintrag);
  Angemeldet(*this);
  // The menu itself gets the focus, not its first item, so the arrow and access keys reach the
  // handlers registered in the constructor. Opened comes afterwards, and its handlers may clear
  // and rebuild the items.
  Focus();
  opened_.Ausloesen(*this);
}

// Takes the menu down in a fixed order: submenus, focus, overlay entry, target, and last Closed,
// whose handlers find the menu fully detached and may open it again.
void ContextMenu::Verberge() {
  if (!eintrag_) return;
  // The entry may hold the last shared pointer; without this one, taking the child out below could
  // destroy the menu in the middle of the call.
  const auto halt = shared_from_this();
  const bool fokus = get_HatFokus();
  // Emptied before anything else closes. A second call that comes in through a handler then finds
  // no entry and returns.
  const auto eintrag = std::move(eintrag_);
  eintrag_.reset();
  MenuBase::SchliesseAlle(false);
  if (fokus) FocusManager::FokusZurueck(this);
  // Cut before the entry closes, so a close request from the layer does not come back to this
  // menu's IsOpen.
  eintrag->menue_ = nullptr;
  if (OverlayEbene* e = eintrag->get_Ebene()) e->Schliesse(eintrag.get());
  eintrag->set_Child(nullptr);
  // A target the service set is let go: the target holds its menu, so keeping it would
  // keep both alive.
  if (std::exchange(zielVomDienst_, false)) ClearValue(PlacementTargetProperty);
  closed_.Ausloesen(*this);
}

void ContextMenu::SchliesseAlle(bool fokusZurueck) {
  // Asked before anything closes; afterwards the focus may already be elsewhere and the answer
  // would be false.
  const bool fokus = fokusZurueck && get_HatFokus();
  MenuBase::SchliesseAlle(false);
  set_IsOpen(false);
  if (fokus) FocusManager::FokusZurueck(this);
}

// Gives the top left corner for a menu of size w by h. Absolute, or no target, uses the offsets as
// the point; every other placement goes below the target, or above it when only there is room.
graphics::Point ContextMenu::Lage(double, double hoehe, double w, double h) {
  const double ho = GetValue(HorizontalOffsetProperty), vo = GetValue(VerticalOffsetProperty);
  const bool rtl = GetValue(FlowDirectionProperty) == FlowDirection::RightToLeft;
  const auto ziel = get_PlacementTarget();
  if (GetValue(PlacementProperty) == PlacementMode::Absolute || !ziel)
    return {rtl && ho - w >= 0 ? ho - w : ho, vo};
  const Rect r = Popup::Huelle(*ziel);
  // For a target at 500 with height 30 in a layer 600 high, a menu 200 high would start at 530 and
  // end at 730, so it goes to 500 - 200 = 300. When it fits on neither side it stays below.
  double y = r.Y + r.Height + vo;
  if (y + h > hoehe && r.Y - h - vo >= 0) y = r.Y - h - vo;
  // Right to left the menu's right edge lines up with the target's, and the horizontal offset
  // counts leftwards.
  return {rtl ? r.X + r.Width - w - ho : r.X + ho, y};
}

ControlTemplatePtr ContextMenu::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<ContextMenu>([](ContextMenu&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
        k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
        k.Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
        k.Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
        // The panel comes from ItemsControl::ElementPanel, as in the bar and the submenu, so all
        // three show their items through the same mechanism.
        rand->set_Child(ItemsControl::ElementPanel(&k));
        return rand;
      });
  return vorlage;
}

// ----- Menu --------------------------------------------------------------------------

OstrelProperty<bool>* const Menu::IsMainMenuProperty =
    OstrelProperty<>::Register<Menu, bool>(u"IsMainMenu", {.Standardwert = true});
// Like IsMainMenu this starts as true, so a window with one bar needs no setting. With several
// bars SucheLeiste takes the first it meets whose flag is still true.
OstrelProperty<bool>* const Menu::SystemleisteProperty = OstrelProperty<>::Register<Menu, bool>(
    u"Systemleiste",
    {.Standardwert = true, .Geaendert = [](OstrelObject& o, const bool&, const bool&) {
       static_cast<Menu&>(o).InvalidateMeasure();
     }});

namespace {
// Alt went down with no other key, pointer press or repeat since (per thread).
bool& AltAlleinFlag() noexcept {
  thread_local bool flag = false;
  return flag;
}

// Searches breadth first, so the bar nearest the window's content root wins. At most HoechsteSuche
// elements are looked at, which bounds the cost in a large tree.
Menu* SucheLeiste(const Fensterwurzel& wurzel, const OstrelProperty<bool>* merkmal) {
  std::vector<const Visual*> schlange;
  if (UIElement* inhalt = wurzel.get_Inhalt()) schlange.push_back(inhalt);
  // Goes by index because the vector grows inside the loop, and growing would invalidate
  // iterators.
  for (std::size_t i = 0; i < schlange.size() && i < static_cast<std::size_t>(Menu::HoechsteSuche); ++i) {
    const Visual* v = schlange[i];
    // A hidden element is dropped together with everything below it, so a bar on a hidden page is
    // not found.
    if (v->GetValue(Visual::VisibilityProperty) != Visibility::Visible) continue;
    if (auto* m = dynamic_cast<const Menu*>(v); m && m->GetValue(merkmal)) return const_cast<Menu*>(m);
    for (std::int32_t k = 0; k < v->get_Kinderzahl(); ++k) schlange.push_back(v->GetVisualChild(k));
  }
  return nullptr;
}
}  // namespace

Menu::Menu() {
  static const bool einmal = [] {
    ItemsControl::ItemsPanelProperty->OverrideMetadata(
        &KlassenTyp(), std::make_shared<const ItemsPanelTemplate>([] {
          // Replaces the default items panel for this type, so the entries of a bar lie side by
          // side.
          auto p = std::make_shared<StackPanel>();
          p->SetValue(StackPanel::OrientationProperty, Orientation::Horizontal);
          return std::static_pointer_cast<Panel>(p);
        }));
    ::ostrel::ui::Systemmenue::set_Finder([](const Fensterwurzel& w) -> std::shared_ptr<ISystemmenue> {
      Menu* m = Menu::Systemmenue(w);
      // The pointer to the interface shares ownership with the menu, so the caller keeps the bar
      // alive while reading it.
      return m ? std::shared_ptr<ISystemmenue>(m->shared_from_this(), static_cast<ISystemmenue*>(m)) : nullptr;
    });
    const Typ* wurzel = &Fensterwurzel::KlassenTyp();
    // Preview handlers on the window root see Alt, F10 and Alt combinations before the focused
    // control can use them up.
    EventManager::RegisterClassHandler<KeyEventArgs>(wurzel, UIElement::PreviewKeyDownEvent, TasteImFenster, true);
    EventManager::RegisterClassHandler<KeyEventArgs>(wurzel, UIElement::PreviewKeyUpEvent, TasteLosImFenster, true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        wurzel, UIElement::PreviewPointerPressedEvent, [](UIElement&, PointerEventArgs&) { AltAlleinFlag() = false; },
        true);
    EventManager::RegisterClassHandler<TextInputEventArgs>(wurzel, UIElement::PreviewTextInputEvent, TextImFenster);
    return true;
  }();
  (void)einmal;
}

bool Menu::get_AltAllein() noexcept { return AltAlleinFlag(); }

bool Menu::BetrittMenuemodus() {
  MenuItem* erstes = nullptr;
  MenuItem::JedesKind(*this, [&](MenuItem& i) {
    if (!erstes && i.GetValue(UIElement::IsEnabledProperty) && i.GetValue(Visual::VisibilityProperty) == Visibility::Visible)
      erstes = &i;
  });
  // Focuses the first usable entry without opening its submenu; false when the bar has no such
  // entry or it refuses the focus.
  return erstes && erstes->Focus();
}

// Leaves the bar when it has the focus, else enters it. The result is true only for leaving, so
// callers mark the key handled just in that case, while entering lets it pass on.
bool Menu::UmschaltenMenuemodus(Fensterwurzel& wurzel) {
  Menu* m = Hauptmenue(wurzel);
  if (!m) return false;
  if (m->get_HatFokus()) {
    // Closing runs handlers that may remove the bar; this keeps it until the call has returned.
    const auto halt = m->shared_from_this();
    m->SchliesseAlle(true);
    return true;
  }
  m->BetrittMenuemodus();
  return false;
}

void Menu::TasteImFenster(UIElement& s, KeyEventArgs& e) {
  auto* wurzel = dynamic_cast<Fensterwurzel*>(&s);
  if (!wurzel) return;
  if (e.Key == Key::LeftAlt || e.Key == Key::RightAlt) {
    // A first press arms the flag, and a repeat from holding the key clears it. Holding Alt for
    // long and letting go therefore does not enter the menu.
    AltAlleinFlag() = !e.Wiederholung;
    return;
  }
  // Any other key while Alt is down makes it a combination, so the later release of Alt must not
  // switch to the bar.
  AltAlleinFlag() = false;
  if (e.Key == Key::F10 && e.Modifikatoren == ModifierKeys::None) {
    if (UmschaltenMenuemodus(*wurzel)) e.set_Handled(true);
    return;
  }
  // Requires exactly Alt, so Ctrl+Alt, which is what AltGr reports on Windows, does not trigger
  // access keys while typing.
  if (e.Modifikatoren != ModifierKeys::Alt) return;
  const auto z = MenuItem::Zeichen(e.Key);
  Menu* m = z ? Hauptmenue(*wurzel) : nullptr;
  if (m && MenuItem::ZugriffstasteDruecken(*m, *z)) e.set_Handled(true);
}

void Menu::TasteLosImFenster(UIElement& s, KeyEventArgs& e) {
  auto* wurzel = dynamic_cast<Fensterwurzel*>(&s);
  if (!wurzel || (e.Key != Key::LeftAlt && e.Key != Key::RightAlt) || !AltAlleinFlag()) return;
  // Cleared before switching, so one press of Alt toggles the bar at most once.
  AltAlleinFlag() = false;
  if (UmschaltenMenuemodus(*wurzel)) e.set_Handled(true);
}

// Handles Alt together with a letter beyond ASCII, such as Ä, which TasteImFenster cannot
// recognise from the key alone.
void Menu::TextImFenster(UIElement& s, TextInputEventArgs& e) {
  auto* wurzel = dynamic_cast<Fensterwurzel*>(&s);
  if (!wurzel || e.get_Handled() || e.Modifikatoren != ModifierKeys::Alt) return;
  const auto z = MenuItem::ZeichenAusText(e.Zeichen);
  Menu* m = z ? Hauptmenue(*wurzel) : nullptr;
  if (m && MenuItem::ZugriffstasteDruecken(*m, *z)) e.set_Handled(true);
}

Menu* Menu::Hauptmenue(const Fensterwurzel& wurzel) { return SucheLeiste(wurzel, IsMainMenuProperty); }
Menu* Menu::Systemmenue(const Fensterwurzel& wurzel) { return SucheLeiste(wurzel, SystemleisteProperty); }

void Menu::set_NativGezeigt(bool gezeigt) {
  // An unchanged value returns early and so costs no new layout.
  if (nativ_ == gezeigt) return;
  nativ_ = gezeigt;
  InvalidateMeasure();
}

ControlTemplatePtr Menu::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Menu>([](Menu&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        k.Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
        rand->set_Child(ItemsControl::ElementPanel(&k));
        return rand;
      });
  return vorlage;
}

// ----- ContextMenuService ------------------------------------------------------------

OstrelProperty<std::shared_ptr<ContextMenu>>* const ContextMenuService::ContextMenuProperty =
    OstrelProperty<>::RegisterAttached<ContextMenuService, std::shared_ptr<ContextMenu>>(u"ContextMenu");

void ContextMenuService::SetContextMenu(UIElement* element, std::shared_ptr<ContextMenu> menue) {
  if (!element) throw NullArgumentFehler("element");
  element->SetValue(ContextMenuProperty, std::move(menue));
}

namespace {
std::shared_ptr<ContextMenu> Auswahlmenue(SelectableTextBlock& block);
}  // namespace

// Climbs the route from an element to the nearest one that has a menu. At each element a menu
// flyout comes first, then the attached ContextMenu, then the built-in menus for text boxes,
// selectable text and list boxes.
std::optional<ContextMenuService::Fund> ContextMenuService::Finde(const Visual* v) {
  for (std::int32_t n = 0; v && n < HoechsteKette; ++n, v = v->get_RoutenEltern()) {
    // Inside an open context menu the search ends, so a right click on an entry does not open the
    // menu of the element behind it.
    if (dynamic_cast<const ContextMenu*>(v)) return std::nullopt;
    if (!v->get_IstElement()) continue;
    auto* e = const_cast<UIElement*>(static_cast<const UIElement*>(v));
    // A flyout that shows a menu comes first; a kind that shows nothing is passed over.
    std::shared_ptr<ContextMenu> m;
    if (const FlyoutBasePtr f = e->GetValue(FlyoutBase::ContextFlyoutProperty)) m = MenuFlyout::MenueVon(*f);
    if (!m) m = e->GetValue(ContextMenuProperty);
    if (m) {
      // A disabled element that has a menu ends the search; its ancestors' menus are not offered
      // in its place.
      if (!e->GetValue(UIElement::IsEnabledProperty)) return std::nullopt;
      return Fund{e, std::move(m)};
    }
    // Only the plain box: a derived one (a search field, a date field) brings its own.
    if (typeid(*e) == typeid(TextBox)) {
      if (!e->GetValue(UIElement::IsEnabledProperty)) return std::nullopt;
      return Fund{e, Textmenue(static_cast<TextBox&>(*e))};
    }
    if (auto* block = dynamic_cast<SelectableTextBlock*>(e)) {
      if (!e->GetValue(UIElement::IsEnabledProperty)) return std::nullopt;
      return Fund{e, Auswahlmenue(*block)};
    }
    // A list box without a menu of its own has the list menu (copy, select all).
    if (dynamic_cast<const ListBox*>(e)) {
      if (!e->GetValue(UIElement::IsEnabledProperty)) return std::nullopt;
      return Fund{e, Listenmenue::Von(e)};
    }
  }
  return std::nullopt;
}

namespace {
// Shows a box's entries: every opening asks the box anew and rebuilds the items; an
// item runs its entry through the box, held weakly (the box owns this menu).
void ZeigeTextmenue(TextBoxBase& box, ::ostrel::ui::Textmenue& t) {
  auto menue = std::make_shared<ContextMenu>();
  const std::weak_ptr<Visual> schwach = box.weak_from_this();
  menue->add_Opened([schwach](ContextMenu& m) {
        const auto b = std::static_pointer_cast<TextBoxBase>(schwach.lock());
        if (!b) return;
        auto& eintraege = ::ostrel::ui::Textmenue::Von(*b);
        // Built anew before reading, so texts and enabled states match the box at this opening
        // rather than at the last one.
        eintraege.Baue();
        auto& items = m.get_Items();
        items.Clear();
        const auto& liste = eintraege.get_Eintraege();
        for (std::size_t i = 0; i < liste.size(); ++i) {
          if (liste[i].Trenner) {
            items.Add(Wert(std::make_shared<Separator>()));
            continue;
          }
          // The action keeps the entry's index, not the entry, and asks the box again when chosen.
          // Baue replaces the entries at each opening, and the items are rebuilt with them, so
          // index and entry match.
          items.Add(Wert(MenuItem::MitText(liste[i].Header, liste[i].IsEnabled, [schwach, i] {
            if (const auto b = std::static_pointer_cast<TextBoxBase>(schwach.lock()))
              ::ostrel::ui::Textmenue::Von(*b).Waehle(i);
          })));
        }
      })
      .Behalte();
  // From here the box's entries own the menu, which is why the handlers above refer to the box
  // weakly.
  t.set_Menue(std::move(menue));
}
}  // namespace

namespace {
// A selectable block's two entries as a real menu, made when the menu is first asked
// for (not at the block's construction, where the block cannot be held weakly yet):
// each opening lets the block settle its selection and enabled states first; the block
// is held weakly (it holds the menu).
std::shared_ptr<ContextMenu> Auswahlmenue(SelectableTextBlock& block) {
  // After the first request the menu is stored as the block's ContextMenu, so later requests, and
  // Finde itself, get the same one.
  if (auto m = block.GetValue(ContextMenuService::ContextMenuProperty)) return m;
  auto menue = std::make_shared<ContextMenu>();
  const std::weak_ptr<Visual> schwach = block.weak_from_this();
  // Makes the action for either entry: true copies, false selects all. The block is locked only
  // when the entry runs, and a block that is gone makes it do nothing.
  auto eintrag = [schwach](bool kopieren) {
    return [schwach, kopieren] {
      if (const auto b = std::static_pointer_cast<SelectableTextBlock>(schwach.lock()))
        (kopieren ? b->get_KopierenEintrag() : b->get_AllesEintrag()).Click();
    };
  };
  menue->add_Opened([schwach, eintrag](ContextMenu& m) {
        const auto b = std::static_pointer_cast<SelectableTextBlock>(schwach.lock());
        if (!b) return;
        // Has to come before the headers and enabled states are read below, since it settles the
        // selection they depend on.
        b->MenueOffen();
        b->set_MenueIstOffen(true);
        auto& items = m.get_Items();
        items.Clear();
        items.Add(Wert(MenuItem::MitText(b->get_KopierenEintrag().Header, b->get_KopierenEintrag().IsEnabled, eintrag(true))));
        items.Add(Wert(MenuItem::MitText(b->get_AllesEintrag().Header, b->get_AllesEintrag().IsEnabled, eintrag(false))));
      })
      .Behalte();
  menue->add_Closed([schwach](ContextMenu&) {
        if (const auto b = std::static_pointer_cast<SelectableTextBlock>(schwach.lock())) b->set_MenueIstOffen(false);
      })
      .Behalte();
  // Completes the ownership: the block holds the menu by this property, the menu's handlers hold
  // the block weakly.
  block.SetValue(ContextMenuService::ContextMenuProperty, menue);
  return menue;
}
}  // namespace

std::shared_ptr<ContextMenu> ContextMenuService::Textmenue(TextBoxBase& box) {
  // The hook is filled here as well, so a text box finds its menu even when it is asked for before
  // Registriere has run.
  if (!::ostrel::ui::Textmenue::MenueNaht) ::ostrel::ui::Textmenue::MenueNaht = ZeigeTextmenue;
  auto& t = ::ostrel::ui::Textmenue::Von(box);
  // A box whose entries were made before the seam was filled gets its menu now.
  if (!t.get_Menue()) ZeigeTextmenue(box, t);
  return std::dynamic_pointer_cast<ContextMenu>(t.get_Menue());
}

void ContextMenuService::Oeffne(ContextMenu& menue, const std::shared_ptr<UIElement>& ziel, PlacementMode lage,
                                double x, double y) {
  // Must come first. Opening needs a change of IsOpen from false to true, and closing lets go of a
  // target the service set earlier; done later, it would clear the new target.
  if (menue.get_IsOpen()) menue.set_IsOpen(false);
  menue.set_PlacementTarget(ziel);
  menue.SetValue(ContextMenu::PlacementProperty, lage);
  const bool absolut = lage == PlacementMode::Absolute;
  // Offsets are zeroed for placements at a target; otherwise the pointer position of an earlier
  // absolute opening would shift the menu.
  menue.SetValue(ContextMenu::HorizontalOffsetProperty, absolut ? x : 0.0);
  menue.SetValue(ContextMenu::VerticalOffsetProperty, absolut ? y : 0.0);
  // Marks the target as set by the service, so Verberge clears it again. A target the program set
  // itself is left in place.
  menue.zielVomDienst_ = true;
  menue.set_IsOpen(true);
}

// The hold state hangs on the window root, one per window, and is made at the first press there
// that could open a menu.
OstrelProperty<std::shared_ptr<ContextMenuService::Halten>>* const ContextMenuService::HaltenProperty =
    OstrelProperty<>::RegisterAttached<ContextMenuService, std::shared_ptr<Halten>>(u"Halten");

// Starts a long press for touch and pen. It only notes target, menu, place and time; Takt watches
// the hold and opens the menu once it has lasted long enough.
void ContextMenuService::Halten::Beginne(UIElement& wurzel, PointerEventArgs& e) {
  if ((e.ZeigerArt != ZeigerArt::Touch && e.ZeigerArt != ZeigerArt::Stift) || e.GeaenderteTaste != ZeigerTasten::Links)
    return;
  std::shared_ptr<Halten> h = wurzel.GetValue(HaltenProperty);
  if (h) {
    // A new press by the same pointer means the release that was to be swallowed did not come, so
    // the mark must not eat the next one.
    if (h->zeiger_ == e.ZeigerId) h->schlucke_ = false;
    if (h->aktiv_) {
      h->Beende();
      // A second finger ends the running hold without starting one of its own. Beende leaves
      // zeiger_ as it is, so this still compares with the old pointer.
      if (h->zeiger_ != e.ZeigerId) return;
    }
  }
  auto fund = Finde(dynamic_cast<Visual*>(e.get_Source()));
  EingabeVerwaltung* ev = EingabeVerwaltung::Von(&wurzel);
  if (!fund || !ev) return;
  if (!h) {
    h = std::make_shared<Halten>();
    wurzel.SetValue(HaltenProperty, h);
  }
  h->ev_ = ev;
  h->ziel_ = fund->Element->weak_from_this();
  h->menue_ = fund->Menue;
  h->zeiger_ = e.ZeigerId;
  h->lage_ = e.Position;
  h->start_ = e.Zeit;
  h->fang_.reset();
  // The preview comes before any control has captured the pointer for this press, so the capture
  // is noted at the first tick instead of here.
  h->fangGemerkt_ = false;
  h->aktiv_ = true;
  // A hold that ended stays registered until its next tick. A new press in between reuses that
  // registration instead of adding a second one.
  if (!h->angemeldet_) {
    h->angemeldet_ = true;
    ev->MeldeAnimation(h);
  }
}

void ContextMenuService::Halten::Bewegt(PointerEventArgs& e) {
  if (!aktiv_ || e.ZeigerId != zeiger_) return;
  const double dx = e.Position.X - lage_.X, dy = e.Position.Y - lage_.Y;
  // Compares squares and so needs no root: a move of 3 and 4 gives 25, a distance of 5. Moving
  // further than Spielraum makes it a drag and ends the hold.
  if (dx * dx + dy * dy > Spielraum * Spielraum) Beende();
}

void ContextMenuService::Halten::Losgelassen(PointerEventArgs& e) {
  if (e.ZeigerId != zeiger_) return;
  // After the menu has opened under the finger, lifting it must not count as a click; the release
  // is marked handled and Losgelassen of a menu item then ignores it.
  if (schlucke_) {
    schlucke_ = false;
    e.set_Handled(true);
  }
  Beende();
}

// Called by the input manager while registered; true asks for another call. Each path that returns
// false also clears angemeldet_, so the next press can register again.
bool ContextMenuService::Halten::Takt(std::int64_t jetzt) {
  if (!aktiv_) {
    angemeldet_ = false;
    return false;
  }
  // The input manager no longer knows an element under this pointer, for example because it was
  // lifted or left the window.
  if (!ev_ || !ev_->ZeigerUeber(zeiger_)) {
    Beende();
    angemeldet_ = false;
    return false;
  }
  UIElement* fang = ev_->Fang(zeiger_);
  // The first tick remembers who has captured the pointer. If that changes later, another element
  // has taken over the gesture, and the hold ends.
  if (!fangGemerkt_) {
    fangGemerkt_ = true;
    fang_ = fang ? fang->weak_from_this() : std::weak_ptr<Visual>();
  } else if (fang != fang_.lock().get()) {
    Beende();
    angemeldet_ = false;
    return false;
  }
  if (jetzt - start_ < HalteZeit) return true;
  Oeffnen(*ev_);
  // Oeffnen ends the hold, so normally this is false. It stays true when a handler has meanwhile
  // started a new hold, which then goes on ticking.
  angemeldet_ = aktiv_;
  return aktiv_;
}

void ContextMenuService::Halten::Oeffnen(EingabeVerwaltung& ev) {
  const auto ziel = std::static_pointer_cast<UIElement>(ziel_.lock());
  const auto menue = std::static_pointer_cast<ContextMenu>(menue_.lock());
  // Copied out, together with target and menu above, because Beende clears the members and
  // handlers called further down may fill them again.
  const graphics::Point lage = lage_;
  const std::uint32_t zeiger = zeiger_;
  Beende();
  // Target and menu are held weakly and may be gone by now, or the target may have moved to
  // another window.
  if (!ziel || !menue || EingabeVerwaltung::Von(ziel.get()) != &ev) return;
  const Visual* v = ziel.get();
  for (std::int32_t n = 0; v && n < HoechsteKette; ++n, v = v->get_VisualParent())
    if (v->GetValue(Visual::VisibilityProperty) != Visibility::Visible) return;
  auto fund = Finde(ziel.get());
  // Looked up again because the element may have been disabled or given another menu during the
  // hold; only the menu found at the press may open.
  if (!fund || fund->Menue != menue) return;
  // Takes the pointer from the control that captured it, so that control does not go on with its
  // press beneath the open menu.
  if (UIElement* f = ev.Fang(zeiger)) ev.GibFrei(f, zeiger);
  // Releasing the capture can run handlers; if one of them began a new hold, this older one gives
  // way.
  if (aktiv_) return;
  schlucke_ = true;
  zeiger_ = zeiger;
  // Opens at the place of the press; small movements within Spielraum did not change lage_.
  Oeffne(*menue, ziel, PlacementMode::Absolute, lage.X, lage.Y);
}

// Ends the hold but leaves three members alone: schlucke_ has to last until the release, zeiger_
// is still compared there, and angemeldet_ belongs to the tick.
void ContextMenuService::Halten::Beende() {
  ev_ = nullptr;
  ziel_.reset();
  menue_.reset();
  fang_.reset();
  aktiv_ = false;
  fangGemerkt_ = false;
}

void ContextMenuService::Registriere() {
  static const bool einmal = [] {
    // The hooks are filled only when empty, so a handler installed earlier by the program stays in
    // force.
    if (!::ostrel::ui::Textmenue::MenueNaht) ::ostrel::ui::Textmenue::MenueNaht = ZeigeTextmenue;
    // The buttons' flyouts: only the menu flyout shows; other kinds stay closed.
    if (!Klappteil::Zeige)
      Klappteil::Zeige = [](FlyoutBase& f, Control& knopf) {
        if (auto* m = dynamic_cast<MenuFlyout*>(&f)) m->Zeige(knopf);
      };
    if (!Fensternaht::ZeigeFlyout)
      Fensternaht::ZeigeFlyout = [](FlyoutBase& f, UIElement& knopf) {
        if (auto* m = dynamic_cast<MenuFlyout*>(&f)) m->Zeige(knopf);
      };
    const Typ* wurzel = &Fensterwurzel::KlassenTyp();
    EventManager::RegisterClassHandler<PointerEventArgs>(
        wurzel, UIElement::PreviewPointerPressedEvent, [](UIElement& s, PointerEventArgs& e) { Halten::Beginne(s, e); },
        true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        wurzel, UIElement::PreviewPointerMovedEvent,
        [](UIElement& s, PointerEventArgs& e) {
          if (auto h = s.GetValue(HaltenProperty)) h->Bewegt(e);
        },
        true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        wurzel, UIElement::PreviewPointerReleasedEvent,
        [](UIElement& s, PointerEventArgs& e) {
          if (auto h = s.GetValue(HaltenProperty)) h->Losgelassen(e);
        },
        true);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        wurzel, UIElement::PointerReleasedEvent,
        [](UIElement&, PointerEventArgs& e) {
          // A context menu opens on the release of the right button, at the pointer, for the
          // nearest element that Finde accepts.
          if (e.GeaenderteTaste != ZeigerTasten::Rechts) return;
          auto fund = Finde(dynamic_cast<Visual*>(e.get_Source()));
          if (!fund) return;
          // Taken before the menu opens, so the target stays alive while closing and opening run
          // their handlers.
          auto ziel = std::static_pointer_cast<UIElement>(fund->Element->shared_from_this());
          e.set_Handled(true);
          Oeffne(*fund->Menue, ziel, PlacementMode::Absolute, e.Position.X, e.Position.Y);
        },
        true);
    EventManager::RegisterClassHandler<KeyEventArgs>(wurzel, UIElement::KeyDownEvent, [](UIElement& s, KeyEventArgs& e) {
      const bool apps = e.Key == Key::Apps && e.Modifikatoren == ModifierKeys::None;
      // F10 needs exactly Shift here; F10 alone belongs to the menu bar in Menu::TasteImFenster.
      const bool f10 = e.Key == Key::F10 && e.Modifikatoren == ModifierKeys::Shift;
      if (e.get_Handled() || (!apps && !f10)) return;
      EingabeVerwaltung* ev = EingabeVerwaltung::Von(&s);
      UIElement* fokus = ev ? ev->get_Fokus() : nullptr;
      // Keys carry no position, so the search starts at the focused element and the menu opens
      // below the element that owns it.
      auto fund = fokus ? Finde(fokus) : std::nullopt;
      if (!fund) return;
      e.set_Handled(true);
      Oeffne(*fund->Menue, std::static_pointer_cast<UIElement>(fund->Element->shared_from_this()), PlacementMode::Bottom,
             0, 0);
    });
    return true;
  }();
  (void)einmal;
}

}  // namespace ostrel::ui
