// Host event sequences (pointer kinds and buttons, keys, text, frame ticks) into a
// window with a context menu of three levels, a popup, tooltips, a menu bar (Alt and
// F10 toggle its menu mode), a tool bar with an overflow and a text box with its text
// menu. After
// every step: at most one open submenu per level, every open submenu's parents open,
// the thread's open menus exactly the open context menus (or those with an open
// submenu), and no capture, hover or focus outside the tree; at the end, with all
// closed and released, no capture remains.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/button.h"
#include "ui/controls/items/leisten.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/popup.h"
#include "ui/controls/tool_tip.h"

using namespace ostrel::ui;

namespace {

std::shared_ptr<MenuItem> Punkt(std::u16string k) {
  auto m = std::make_shared<MenuItem>();
  m->set_Header(std::move(k));
  return m;
}

// A new tree and window for each input. Members are destroyed in reverse order, so the window w
// goes before the elements it shows; keep it declared last.
struct Lauf {
  std::shared_ptr<test::Feld> wurzel = test::NeuesFeld("w");
  std::shared_ptr<test::Feld> a = test::NeuesFeld("a", 80, 30);
  std::shared_ptr<test::Feld> b = test::NeuesFeld("b", 80, 30);
  std::shared_ptr<Menu> leiste = std::make_shared<Menu>();
  std::shared_ptr<ContextMenu> menue = std::make_shared<ContextMenu>();
  std::shared_ptr<Popup> popup = std::make_shared<Popup>();
  std::shared_ptr<ToolBar> werkzeuge = std::make_shared<ToolBar>();
  std::shared_ptr<TextBox> box = std::make_shared<TextBox>();
  std::vector<std::shared_ptr<MenuItem>> alle;
  std::unique_ptr<test::Fensterbank> w;

  // Builds an item and also stores it in alle, which keeps it alive as long as the Lauf, whatever
  // happens to the menu holding it.
  std::shared_ptr<MenuItem> Neu(std::u16string k) {
    auto m = Punkt(std::move(k));
    alle.push_back(m);
    return m;
  }

  Lauf() {
    // The rectangles follow the order of the AddVisualChild calls below: menu bar, a, b, tool bar,
    // text box.
    wurzel->lagen = {Rect{0, 0, 300, 24}, Rect{20, 60, 80, 30}, Rect{150, 60, 80, 30}, Rect{0, 200, 120, 30},
                     Rect{240, 100, 70, 30}};
    wurzel->AddVisualChild(leiste.get());
    wurzel->AddVisualChild(a.get());
    wurzel->AddVisualChild(b.get());
    wurzel->AddVisualChild(werkzeuge.get());
    wurzel->AddVisualChild(box.get());
    werkzeuge->SetValue(FrameworkElement::WidthProperty, 120.0);
    for (int i = 0; i < 4; ++i) {
      auto k = std::make_shared<Button>();
      k->set_Content(Wert(i ? u"Werkzeug" : u"Immer"));
      k->SetValue(FrameworkElement::WidthProperty, 40.0);
      // The first button is forced into the overflow. The other three are 40 wide each and fill
      // the bar's 120 before the separator is counted.
      if (i == 0) k->SetValue(ToolBar::OverflowModeProperty, OverflowMode::Always);
      werkzeuge->get_Items().Add(Wert(k));
      if (i == 1) werkzeuge->get_Items().Add(Wert(std::make_shared<Separator>()));
    }
    box->set_Text(u"Hallo Welt");
    a->SetValue(UIElement::FocusableProperty, true);
    b->SetValue(UIElement::FocusableProperty, true);
    ToolTipService::SetToolTip(a.get(), u"Erstes");
    ToolTipService::SetToolTip(b.get(), u"Zweites");
    // Only b gets a delay of zero; a keeps the default, so both the immediate and the waiting
    // tooltip can occur.
    b->SetValue(ToolTipService::InitialShowDelayProperty, 0);
    // Gives 3 top items, 9 in the middle and 12 leaves. The third middle item has no children, so
    // items with and without a submenu stand side by side on one level.
    for (int i = 0; i < 3; ++i) {
      auto oben = Neu(i == 0 ? u"_Datei" : i == 1 ? u"_Bearbeiten" : u"_Suchen");
      for (int j = 0; j < 3; ++j) {
        auto mitte = Neu(j == 0 ? u"_Alpha" : j == 1 ? u"_Beta" : u"_Gamma");
        if (j != 2)
          for (int k = 0; k < 2; ++k) mitte->get_Items().Add(Wert(Neu(k ? u"_Eins" : u"_Zwei")));
        oben->get_Items().Add(Wert(mitte));
      }
      menue->get_Items().Add(Wert(oben));
      if (i == 1) menue->get_Items().Add(Wert(std::make_shared<Separator>()));
    }
    auto l1 = Neu(u"_Ansicht");
    l1->get_Items().Add(Wert(Neu(u"_Liste")));
    leiste->get_Items().Add(Wert(l1));
    leiste->get_Items().Add(Wert(Neu(u"_Hilfe")));
    // Both fields share one menu, so it can be asked for by b while it still belongs to a.
    ContextMenuService::SetContextMenu(a.get(), menue);
    ContextMenuService::SetContextMenu(b.get(), menue);
    a->AddVisualChild(popup.get());
    popup->Haenge(test::NeuesFeld("k", 40, 40));
    popup->SetValue(Popup::StaysOpenProperty, false);
    w = std::make_unique<test::Fensterbank>(wurzel, 320, 240);
  }

  // Follows the route parents up to the window's root. The bound of 256 ends the walk if the chain
  // has a loop. Null counts as outside, so callers test for null first.
  bool ImBaum(const Visual* v) const {
    for (int n = 0; v && n < 256; v = v->get_RoutenEltern(), ++n)
      if (v == w->wurzel.get()) return true;
    return false;
  }

  // Counts the open submenus of one level and descends only into open ones. If "_Datei" and
  // "_Bearbeiten" were open together, the count would be 2 and abort. The second pass looks at the
  // direct children of closed items.
  void PruefeEbene(ItemsControl& c) {
    int offen = 0;
    MenuItem::JedesKind(c, [&](MenuItem& m) {
      if (!m.get_IsSubmenuOpen()) return;
      ++offen;
      PruefeEbene(m);
    });
    if (offen > 1) std::abort();
    // An item whose submenu is closed has no open submenu below it.
    MenuItem::JedesKind(c, [&](MenuItem& m) {
      if (m.get_IsSubmenuOpen()) return;
      MenuItem::JedesKind(m, [&](MenuItem& k) {
        if (k.get_IsSubmenuOpen()) std::abort();
      });
    });
  }

  void Pruefe() {
    PruefeEbene(*menue);
    PruefeEbene(*leiste);
    const std::shared_ptr<ContextMenu> textmenue = ContextMenuService::Textmenue(*box);
    if (textmenue->get_IsOpen() != (textmenue->get_Eintrag() != nullptr)) std::abort();
    if (werkzeuge->get_IsOverflowOpen() && !werkzeuge->get_HasOverflowItems()) std::abort();
    // A listed context menu may itself be closed as long as one of its top items has an open
    // submenu; the test on gelistet below needs this flag.
    bool untenOffen = false;
    MenuItem::JedesKind(*menue, [&](MenuItem& m) { untenOffen = untenOffen || m.get_IsSubmenuOpen(); });
    bool gelistet = false;
    // Only the three menus of this window may be listed. The menu bar and the text menu are
    // tolerated here, not required.
    for (MenuBase* m : MenuBase::Offene()) {
      if (m == menue.get()) gelistet = true;
      else if (m != leiste.get() && m != textmenue.get()) std::abort();
    }
    if (menue->get_IsOpen() && !gelistet) std::abort();
    if (gelistet && !menue->get_IsOpen() && !untenOffen) std::abort();
    if (menue->get_IsOpen() != (menue->get_Eintrag() != nullptr)) std::abort();
    // Reduces to one case: the popup is open, an overlay layer can be found for it, yet its entry
    // has no layer. A closed popup whose entry still has a layer passes.
    if (popup->get_IsOpen() != (popup->get_Eintrag()->get_Ebene() != nullptr) && popup->get_IsOpen() &&
        OverlayEbene::Von(popup.get()))
      std::abort();
    // Each pointer slot has its own hover and capture; an empty one passes.
    for (int i = 0; i < EingabeVerwaltung::AnzahlPlaetze; ++i) {
      const ZeigerPlatz& s = w->eingabe.get_Platz(i);
      if (s.Ueber && !ImBaum(s.Ueber)) std::abort();
      if (s.Fang && !ImBaum(s.Fang)) std::abort();
    }
    if (UIElement* f = w->eingabe.get_Fokus(); f && !ImBaum(f)) std::abort();
  }
};

// The letters include access keys of the items above, such as D for "_Datei" and B for
// "_Bearbeiten".
const Key Tasten[] = {Key::Down, Key::Up, Key::Left, Key::Right, Key::Enter, Key::Escape, Key::Space,
                      Key::A,    Key::B,  Key::D,    Key::E,     Key::Z,     Key::Apps,   Key::F10,
                      Key::LeftAlt, Key::Tab};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  Lauf l;
  std::size_t i = 0;
  // Gives 0 once the bytes run out, so a last step that is cut short still has all its operands.
  const auto lies = [&]() -> std::uint8_t { return i < groesse ? daten[i++] : 0; };
  for (int schritt = 0; schritt < 200 && i < groesse; ++schritt) {
    const std::uint8_t op = lies();
    // The x byte is read before the y byte, and both are read even for steps that ignore them. 255
    // maps to 318.75, so points stay inside the 320 wide window.
    const double x = lies() * 320.0 / 256, y = lies() * 240.0 / 256;
    // Fields of op overlap. For 0x99 the action is 1 (press), the button is the right one, the
    // pointer is 1 + 2 = 3 and the kind is 9 % 3 = 0.
    const std::uint32_t id = 1 + (op >> 6);
    const ZeigerArt art = static_cast<ZeigerArt>((op >> 4) % 3);
    const ZeigerTasten taste = (op & 8) ? ZeigerTasten::Rechts : ZeigerTasten::Links;
    switch (op & 7) {
      case 0: l.w->Maus(EingabeArt::ZeigerBewegt, x, y, ZeigerTasten::Keine, ZeigerTasten::Keine, id, art); break;
      case 1: l.w->Maus(EingabeArt::ZeigerGedrueckt, x, y, taste, taste, id, art); break;
      case 2: l.w->Maus(EingabeArt::ZeigerLosgelassen, x, y, ZeigerTasten::Keine, taste, id, art); break;
      case 3: {
        const auto m = static_cast<ModifierKeys>((op >> 4) & 7);
        l.w->Taste(Tasten[static_cast<std::size_t>(lies()) % std::size(Tasten)], m);
        break;
      }
      // Sends a character from U+00C0 to U+00DF, outside ASCII.
      case 4: l.w->Sende(EingabeEreignis::Text(0xC0 + lies() % 32, ModifierKeys::None, ++l.w->zeit)); break;
      // Moves the clock by up to 255 * 8 = 2040 before the frame, so delays can run out within a
      // few steps.
      case 5: l.w->zeit += lies() * 8; l.w->Rahmen(l.w->zeit); break;
      case 6:
        // Toggles through the properties, so these can open and close in states that no pointer or
        // key event led to.
        if (op & 16)
          l.werkzeuge->set_IsOverflowOpen(!l.werkzeuge->get_IsOverflowOpen());
        else
          l.popup->set_IsOpen(!l.popup->get_IsOpen());
        break;
      default: l.w->Maus(EingabeArt::ZeigerBewegt, x, y, taste, ZeigerTasten::Keine, id, art); break;
    }
    l.w->Layout();
    l.Pruefe();
  }
  // Everything released and closed: nothing holds a capture any more.
  for (std::uint32_t id = 1; id <= 4; ++id)
    for (ZeigerArt art : {ZeigerArt::Maus, ZeigerArt::Touch, ZeigerArt::Stift})
      l.w->Maus(EingabeArt::ZeigerAbgebrochen, 0, 0, ZeigerTasten::Keine, ZeigerTasten::Keine, id, art);
  // Each control that the steps can open is closed by its own call. One added to Lauf needs a line
  // here too, or the final checks may abort.
  l.menue->SchliesseAlle(false);
  l.leiste->SchliesseAlle(false);
  l.popup->set_IsOpen(false);
  l.werkzeuge->set_IsOverflowOpen(false);
  ContextMenuService::Textmenue(*l.box)->set_IsOpen(false);
  // Four frames far apart let work that waits for frame time come due before the final checks.
  for (int t = 0; t < 4; ++t) l.w->Rahmen(l.w->zeit += 10000);
  for (int s = 0; s < EingabeVerwaltung::AnzahlPlaetze; ++s)
    if (l.w->eingabe.get_Platz(s).Fang) std::abort();
  // The list outlives this Lauf. A menu left in it would be foreign to the next input's window and
  // make Pruefe abort there.
  if (!MenuBase::Offene().empty()) std::abort();
  return 0;
}
