/*
 * Turns the toolkit's menu entries into native menus and leads the user's choices back.
 * MacTaskleistenplan holds the rules that need no AppKit: which entries act, which appear in the
 * bar and which key equivalent a shortcut text gives. MacMenue builds the objects and registers a
 * target object whose methods find their owner in a map keyed by the target's handle.
 * MacMenueleiste is such an owner: Zeige builds the whole bar, menuNeedsUpdate: refills a bar menu
 * through Auffrischen, and a chosen item is found again by the tag Fuelle gave it. Handles follow
 * manual reference counting, so what is created here is released once its parent holds it.
 */
#include "ui/hosts/macos/mac_menue.h"

#include "base/druckform.h"
#include "base/text.h"
#include "base/unicode.h"
#include "ui/hosts/macos/mac_klassen.h"
#include "ui/input/key_gesture.h"

namespace ostrel::ui::macos {

// ---- pure rules -------------------------------------------------------------------------

std::string MacTaskleistenplan::Anwendungseintrag::ToString() const {
  return Druckform("Anwendungseintrag")
      .Feld("Titel", Titel)
      .Feld("Selektor", Selektor)
      .Feld("Taste", Taste)
      .Feld("Umschalter", Umschalter)
      .Fertig();
}

// Key letters are lower case, because AppKit reads a capital in a key equivalent as a demand for
// Shift.
std::array<MacTaskleistenplan::Anwendungseintrag, 5> MacTaskleistenplan::Anwendungsmenue(std::u16string_view n) {
  std::u16string name(n);
  return {{{name + u" ausblenden", "hide:", u"h", MaskeCommand},
           {u"Andere ausblenden", "hideOtherApplications:", u"h", MaskeCommand | MaskeOption},
           {u"Alle einblenden", "unhideAllApplications:", u"", 0},
           {u"", "", u"", 0},
           {name + u" beenden", "ostrelBeenden:", u"q", MaskeCommand}}};
}

bool MacTaskleistenplan::HatAktion(const NativerMenueeintrag& e) { return !e.IstTrenner && e.Untermenue.empty(); }

std::int64_t MacTaskleistenplan::Zustand(const NativerMenueeintrag& e) { return e.IstAnhakbar && e.IstAngehakt ? 1 : 0; }

// Returns positions in the full top-level list, not a running count. For a menu with children, a
// separator, a plain entry and another menu with children the result is 0 and 3; Zeige and
// Auffrischen index eintraege_ with them.
std::vector<std::int32_t> MacTaskleistenplan::Leistenmenues(const NativeEintraege& eintraege) {
  std::vector<std::int32_t> aus;
  for (std::size_t i = 0; i < eintraege.size(); ++i)
    if (!eintraege[i]->IstTrenner && !eintraege[i]->Untermenue.empty()) aus.push_back(static_cast<std::int32_t>(i));
  return aus;
}

namespace {

// IstNurLeerraum takes UTF-16, so a code point above 0xFFFF is split into a surrogate pair first:
// 0x1F600 leaves 0xF600 after the subtraction and becomes 0xD83D, 0xDE00.
bool IstLeer(char32_t c) {
  char16_t u[2];
  std::size_t n = 0;
  if (c >= 0x10000) {
    u[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    u[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    u[n++] = static_cast<char16_t>(c);
  }
  return IstNurLeerraum(std::u16string_view(u, n));
}

bool HatLeerzeichen(std::u16string_view t) {
  for (std::size_t i = 0; i < t.size();) {
    auto c = LiesCodepunkt(t, i);
    if (IstLeer(c.wert)) return true;
    i += c.laenge;
  }
  return false;
}

std::u16string Eins(char16_t c) { return std::u16string(1, c); }

}  // namespace

std::optional<std::u16string> MacTaskleistenplan::Zeichen(std::u16string_view t) {
  if (t.empty()) return std::nullopt;
  auto c = LiesCodepunkt(t, 0);
  // True when the whole text is a single code point, be it one UTF-16 unit or two. Longer texts
  // can only be key names.
  if (c.laenge == t.size()) {
    switch (c.wert) {
      // The values from 0xF700 on are the characters AppKit uses for function and navigation keys.
      case U'←': return Eins(0xF702);
      case U'↑': return Eins(0xF700);
      case U'→': return Eins(0xF703);
      case U'↓': return Eins(0xF701);
      case U'↖': return Eins(0xF729);
      case U'↘': return Eins(0xF72B);
      case U'⇞': return Eins(0xF72C);
      case U'⇟': return Eins(0xF72D);
      case U'⌦': return Eins(0xF728);
      case U'↩': return Eins(0x000D);
      case U'⇥': return Eins(0x0009);
      case U'⌫': return Eins(0x0008);
      case U'⎋': return Eins(0x001B);
      default: break;
    }
    using K = unicode::Allgemeinkategorie;
    K k = unicode::Kategorie(c.wert);
    // The comparisons rely on the order of the category enumerators. A code point outside these
    // categories, such as a control character, gives no key.
    bool passt = k <= K::Lo || k == K::Nd || (k >= K::Pc && k <= K::So);
    if (!passt) return std::nullopt;
    // Lower case for the same reason as in Anwendungsmenue: "S" has to become "s", or Shift would
    // be required too.
    return KleinInvariant(t);
  }
  if (t == u"Leertaste" || t == u"Space") return u" ";
  if (t == u"Eingabe" || t == u"Enter") return Eins(0x000D);
  if (t == u"Tab") return Eins(0x0009);
  // A lone "F" was handled above as a letter. "F5" gives 0xF704 + 4 = 0xF708 and "F12" gives
  // 0xF70F; "F0" and "F25" fall through to no key. Two digits at most keep n small.
  if (t[0] == u'F' && (t.size() == 2 || t.size() == 3)) {
    int n = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
      if (t[i] < u'0' || t[i] > u'9') return std::nullopt;
      n = n * 10 + (t[i] - u'0');
    }
    if (n >= 1 && n <= 24) return Eins(static_cast<char16_t>(0xF704 + n - 1));
  }
  return std::nullopt;
}

std::optional<std::u16string> MacTaskleistenplan::TasteZeichen(Key k) {
  auto i = static_cast<int>(k);
  switch (k) {
    case Key::Back: return Eins(0x0008);
    case Key::Tab: return Eins(0x0009);
    case Key::Enter: return Eins(0x000D);
    case Key::Escape: return Eins(0x001B);
    case Key::Space: return u" ";
    case Key::PageUp: return Eins(0xF72C);
    case Key::PageDown: return Eins(0xF72D);
    case Key::End: return Eins(0xF72B);
    case Key::Home: return Eins(0xF729);
    case Key::Left: return Eins(0xF702);
    case Key::Up: return Eins(0xF700);
    case Key::Right: return Eins(0xF703);
    case Key::Down: return Eins(0xF701);
    case Key::Delete: return Eins(0xF728);
    default: break;
  }
  // The three ranges rely on consecutive enumerators: Key::D7 gives "7", Key::F3 gives 0xF704 + 2
  // = 0xF706.
  if (k >= Key::D0 && k <= Key::D9) return Eins(static_cast<char16_t>(u'0' + i - static_cast<int>(Key::D0)));
  if (k >= Key::A && k <= Key::Z) return Eins(static_cast<char16_t>(u'a' + i - static_cast<int>(Key::A)));
  if (k >= Key::F1 && k <= Key::F24) return Eins(static_cast<char16_t>(0xF704 + i - static_cast<int>(Key::F1)));
  return std::nullopt;
}

// Tries three readings in turn: leading modifier symbols with a key, a bare key without modifiers,
// and a written gesture. A text that fits none gives a result with Gefunden false.
MacTaskleistenplan::Tastenkombination MacTaskleistenplan::AusKuerzel(std::u16string_view roh) {
  if (roh.empty() || roh.size() > LaengsterKuerzeltext || IstNurLeerraum(roh)) return {};
  std::u16string text = Trimme(roh);
  std::u16string_view t = text;
  std::uint64_t maske = 0;
  std::size_t pos = 0;
  bool symbol = false;
  // Collects the modifier symbols at the front, in whatever order. "⇧⌘S" gives the mask 0x20000 |
  // 0x100000 = 0x120000 and stops at position 2, before the "S".
  for (; pos < t.size(); ++pos) {
    std::uint64_t m = t[pos] == u'⇧' ? MaskeShift
                      : t[pos] == u'⌃' ? MaskeControl
                      : t[pos] == u'⌘' ? MaskeCommand
                      : t[pos] == u'⌥' ? MaskeOption
                                       : 0;
    if (!m) break;
    maske |= m;
    symbol = true;
  }
  if (symbol) {
    auto rest = t.substr(pos);
    // Once a symbol was seen, the written gesture is not tried any more: "⌘" alone, or a rest with
    // whitespace in it, has no key equivalent.
    if (rest.empty() || HatLeerzeichen(rest)) return {};
    if (auto z = Zeichen(rest)) return {true, *z, maske};
    return {};
  }
  if (HatLeerzeichen(t)) return {};
  if (auto z = Zeichen(t)) return {true, *z, 0};
  KeyGesture g;
  if (!KeyGesture::TryParse(t, g)) return {};
  auto z = TasteZeichen(g.Key);
  if (!z) return {};
  auto hat = [&](ModifierKeys m) { return (static_cast<int>(g.Modifiers) & static_cast<int>(m)) != 0; };
  // Modifiers are translated to the Mac's habits: the gesture's Control becomes Command and its
  // Windows becomes Control. Control with Shift therefore gives 0x120000.
  std::uint64_t m = (hat(ModifierKeys::Control) ? MaskeCommand : 0) | (hat(ModifierKeys::Windows) ? MaskeControl : 0) |
                    (hat(ModifierKeys::Alt) ? MaskeOption : 0) | (hat(ModifierKeys::Shift) ? MaskeShift : 0);
  return {true, *z, m};
}

MacTaskleistenplan::Tastenkombination MacTaskleistenplan::Tastenaequivalent(const NativerMenueeintrag& e) {
  // Separators and entries with children cannot be chosen, so their shortcut text is ignored.
  if (!HatAktion(e)) return {};
  return AusKuerzel(e.Kuerzel);
}

// ---- native menus -----------------------------------------------------------------------

namespace {

struct Selektoren {
  Handle alloc = ObjC::Sel("alloc"), init = ObjC::Sel("init"), setTarget = ObjC::Sel("setTarget:"),
         setDelegate = ObjC::Sel("setDelegate:"), setAutoenablesItems = ObjC::Sel("setAutoenablesItems:"),
         addItem = ObjC::Sel("addItem:"), separatorItem = ObjC::Sel("separatorItem"),
         initWithTitleActionKey = ObjC::Sel("initWithTitle:action:keyEquivalent:"), setTag = ObjC::Sel("setTag:"),
         setEnabled = ObjC::Sel("setEnabled:"), setState = ObjC::Sel("setState:"),
         setSubmenu = ObjC::Sel("setSubmenu:"), initWithTitle = ObjC::Sel("initWithTitle:"),
         setKeyEquivalentModifierMask = ObjC::Sel("setKeyEquivalentModifierMask:"),
         ostrelWahl = ObjC::Sel("ostrelWahl:"), ostrelKlick = ObjC::Sel("ostrelKlick:"),
         ostrelBeenden = ObjC::Sel("ostrelBeenden:"), tag = ObjC::Sel("tag");
};
// The selectors are registered on first use and then shared by the menu code.
const Selektoren& S() {
  static const Selektoren s;
  return s;
}

// Target handle -> owner; main thread only.
std::map<Handle, IMacMenuequelle*>& Besitzer() {
  // Allocated and not freed, so a target called while the process ends still finds a valid map.
  static auto* m = new std::map<Handle, IMacMenuequelle*>;
  return *m;
}
IMacMenuequelle* BesitzerVon(Handle ziel) {
  auto it = Besitzer().find(ziel);
  return it == Besitzer().end() ? nullptr : it->second;
}

// Built once and reused, since the runtime accepts a class name a single time.
Handle zielKlasse = 0;

template <class F>
std::intptr_t Imp(F* f) {
  return reinterpret_cast<std::intptr_t>(f);
}

}  // namespace

std::vector<ObjCMethode> MacMenue::ZielMethoden() {
  return {{"ostrelKlick:", "v@:@", Imp(&MacMenue::Klick)},
          {"ostrelWahl:", "v@:@", Imp(&MacMenue::Wahl)},
          {"ostrelBeenden:", "v@:@", Imp(&MacMenue::Beenden)},
          {"menuNeedsUpdate:", "v@:@", Imp(&MacMenue::Auffrischen)}};
}

// The map holds a plain pointer to the owner, so the owner has to call Loese before it goes.
// Returns 0 when no object could be made, and then nothing is registered.
Handle MacMenue::NeuesZiel(IMacMenuequelle* besitzer) {
  if (!zielKlasse) zielKlasse = ObjCKlasse::Baue("OstrelMenueZiel", "NSObject", ZielMethoden(), {"NSMenuDelegate"});
  Handle z = ObjC::Id(ObjC::Id(zielKlasse, S().alloc), S().init);
  if (!z) return 0;
  Besitzer()[z] = besitzer;
  return z;
}

void MacMenue::Loese(Handle ziel) {
  if (!ziel) return;
  // The entry goes before the release, so a message that still reaches the target finds no owner
  // and does nothing.
  Besitzer().erase(ziel);
  ObjC::V(ziel, ObjC::SelRelease());
}

// The caller owns the returned menu and has to release it; the delegate is not retained and must
// outlive the menu or be detached.
Handle MacMenue::NeuesMenue(std::u16string_view titel, Handle delegat) {
  Handle m = ObjC::Id(ObjC::Id(ObjC::Klasse("NSMenu"), S().alloc), S().initWithTitle, ObjC::Text(titel));
  if (!m) return 0;
  // With automatic enabling on, AppKit would decide by itself which items are enabled and override
  // the state set in Fuelle.
  ObjC::VBool(m, S().setAutoenablesItems, false);
  if (delegat) ObjC::V(m, S().setDelegate, delegat);
  return m;
}

// Returns an item the caller has to release. With an action but no target, AppKit looks for a
// receiver along the responder chain.
Handle MacMenue::NeuerEintrag(std::u16string_view titel, Handle aktion, Handle ziel, std::u16string_view taste) {
  Handle e = ObjC::Id(ObjC::Id(ObjC::Klasse("NSMenuItem"), S().alloc), S().initWithTitleActionKey, ObjC::Text(titel),
                      aktion, ObjC::Text(taste));
  if (e && aktion && ziel) ObjC::V(e, S().setTarget, ziel);
  return e;
}

void MacMenue::Trenner(Handle menue) {
  // separatorItem returns an autoreleased object, so unlike the other items it is not released
  // here and needs a pool around the call.
  ObjC::V(menue, S().addItem, ObjC::Id(ObjC::Klasse("NSMenuItem"), S().separatorItem));
}

void MacMenue::Fuelle(Handle menue, const NativeEintraege& eintraege, Handle ziel) {
  for (const auto& e : eintraege) {
    if (e->IstTrenner) {
      Trenner(menue);
      continue;
    }
    auto k = MacTaskleistenplan::Tastenaequivalent(*e);
    Handle aktion = MacTaskleistenplan::HatAktion(*e) ? S().ostrelWahl : 0;
    Handle item = NeuerEintrag(e->Klartext, aktion, ziel, k.Gefunden ? std::u16string_view(k.Taste) : u"");
    if (!item) continue;
    // A new item's mask is Command, so a mask of 0 has to be set as well; otherwise a plain "F5"
    // would need Command.
    if (k.Gefunden) ObjC::VU(item, S().setKeyEquivalentModifierMask, k.Maske);
    // The tag is how Wahl finds the entry again; the native item keeps no pointer to it.
    ObjC::V(item, S().setTag, e->Id);
    ObjC::VBool(item, S().setEnabled, e->IstAktiv);
    ObjC::V(item, S().setState, MacTaskleistenplan::Zustand(*e));
    if (!e->Untermenue.empty()) {
      // Submenus get no delegate: they are rebuilt together with the bar menu that contains them.
      if (Handle unter = NeuesMenue(e->Klartext, 0)) {
        Fuelle(unter, e->Untermenue, ziel);
        ObjC::V(item, S().setSubmenu, unter);
        ObjC::V(unter, ObjC::SelRelease());
      }
    }
    ObjC::V(menue, S().addItem, item);
    // The menu retains the item it was given, so the reference from alloc can go.
    ObjC::V(item, ObjC::SelRelease());
  }
}

void MacMenue::Klick(Handle, Handle, Handle) {
  // Only owners other than the menu bar act on clicks, and there are none.
}

void MacMenue::Wahl(Handle self, Handle, Handle sender) {
  try {
    IMacMenuequelle* b = BesitzerVon(self);
    if (!b) return;
    // An identifier the owner's entries no longer contain selects nothing.
    auto tag = static_cast<std::int32_t>(ObjC::L(sender, S().tag));
    if (auto e = NativesMenue::Finde(b->Eintraege(), tag)) e->Waehle();
  } catch (...) {
    MacKlassen::Fange(std::current_exception());
  }
}

void MacMenue::Beenden(Handle self, Handle, Handle) {
  try {
    // The cast also gives null when the target has no owner any more.
    if (auto* leiste = dynamic_cast<MacMenueleiste*>(BesitzerVon(self))) leiste->Beenden();
  } catch (...) {
    MacKlassen::Fange(std::current_exception());
  }
}

void MacMenue::Auffrischen(Handle self, Handle, Handle menue) {
  try {
    if (IMacMenuequelle* b = BesitzerVon(self)) b->Auffrischen(menue);
  } catch (...) {
    MacKlassen::Fange(std::current_exception());
  }
}

// ---- the menu bar -----------------------------------------------------------------------

MacMenueleiste::MacMenueleiste(Handle anwendung, std::u16string name, std::function<void()> beenden)
    : name_(std::move(name)), beenden_(std::move(beenden)), anwendung_(anwendung) {
  ziel_ = MacMenue::NeuesZiel(this);
}

MacMenueleiste::~MacMenueleiste() { Dispose(); }

void MacMenueleiste::Beenden() {
  if (beenden_) beenden_();
}

void MacMenueleiste::BaueAnwendungsmenue(Handle hauptmenue) {
  const auto& s = S();
  Handle item = MacMenue::NeuerEintrag(name_, 0, 0, u"");
  Handle menue = MacMenue::NeuesMenue(name_, 0);
  // When one of the two objects could not be made, the other is released and the bar goes without
  // the application menu.
  if (!item || !menue) {
    if (item) ObjC::V(item, ObjC::SelRelease());
    if (menue) ObjC::V(menue, ObjC::SelRelease());
    return;
  }
  for (const auto& a : MacTaskleistenplan::Anwendungsmenue(name_)) {
    if (a.Selektor.empty()) {
      MacMenue::Trenner(menue);
      continue;
    }
    Handle sel = ObjC::Sel(a.Selektor);
    // The quit item goes to our target; the others to the responder chain (the application).
    Handle ziel = a.Selektor == "ostrelBeenden:" ? ziel_ : 0;
    Handle e = MacMenue::NeuerEintrag(a.Titel, sel, ziel, a.Taste);
    if (!e) continue;
    if (a.Umschalter) ObjC::VU(e, s.setKeyEquivalentModifierMask, a.Umschalter);
    ObjC::V(menue, s.addItem, e);
    ObjC::V(e, ObjC::SelRelease());
  }
  ObjC::V(item, s.setSubmenu, menue);
  ObjC::V(hauptmenue, s.addItem, item);
  ObjC::V(menue, ObjC::SelRelease());
  ObjC::V(item, ObjC::SelRelease());
}

// The menu is remembered as a plain pointer that Auffrischen reads later, so it has to stay valid
// until the next Zeige or for as long as the bar can still be refreshed.
void MacMenueleiste::Zeige(const IMenue* menue) {
  ObjC::Pool pool;
  const auto& s = S();
  menue_ = menue;
  leiste_.clear();
  eintraege_ = NativesMenue::Aus(menue);
  Handle haupt = MacMenue::NeuesMenue(u"", 0);
  // The old main menu stays installed here, but its bar menus are no longer in leiste_, so
  // requests to refresh them are ignored.
  if (!haupt) return;
  BaueAnwendungsmenue(haupt);
  for (std::int32_t p : MacTaskleistenplan::Leistenmenues(eintraege_)) {
    const auto& e = *eintraege_[static_cast<std::size_t>(p)];
    Handle item = MacMenue::NeuerEintrag(e.Klartext, 0, 0, u"");
    // With the target as delegate, AppKit sends menuNeedsUpdate: before the menu opens, which
    // leads to Auffrischen.
    Handle bar = MacMenue::NeuesMenue(e.Klartext, ziel_);
    if (item && bar) {
      MacMenue::Fuelle(bar, e.Untermenue, ziel_);
      ObjC::VBool(item, s.setEnabled, e.IstAktiv);
      ObjC::V(item, s.setSubmenu, bar);
      ObjC::V(haupt, s.addItem, item);
      // The handle serves as a key only; the main menu keeps the object alive through its item.
      leiste_[bar] = p;
    }
    if (bar) ObjC::V(bar, ObjC::SelRelease());
    if (item) ObjC::V(item, ObjC::SelRelease());
  }
  // The new menu is installed before the reference to the old one is dropped, so the application
  // is not left without a menu in between.
  ObjC::V(anwendung_, ObjC::Sel("setMainMenu:"), haupt);
  if (hauptmenue_) ObjC::V(hauptmenue_, ObjC::SelRelease());
  hauptmenue_ = haupt;
}

void MacMenueleiste::Auffrischen(Handle menue) {
  auto it = leiste_.find(menue);
  if (it == leiste_.end()) return;
  ObjC::Pool pool;
  std::int32_t p = it->second;
  // The entries are taken anew and the position from Zeige is looked up in them. If the menu has
  // shrunk below it, the bar menu stays empty. The bar item's own title and enabled state remain
  // as Zeige set them.
  eintraege_ = NativesMenue::Aus(menue_);
  ObjC::V(menue, ObjC::Sel("removeAllItems"));
  if (p >= 0 && static_cast<std::size_t>(p) < eintraege_.size())
    MacMenue::Fuelle(menue, eintraege_[static_cast<std::size_t>(p)]->Untermenue, ziel_);
}

// Can run twice, as when the host disposes the bar and the destructor follows: both handles are
// set to 0, and Loese ignores 0.
void MacMenueleiste::Dispose() {
  leiste_.clear();
  if (hauptmenue_) {
    // Out of the application first: released while it is still the main menu, its items
    // would go on sending to the target released below. A menu the application no
    // longer shows (another bar's since) is left as it is.
    if (ObjC::Id(anwendung_, ObjC::Sel("mainMenu")) == hauptmenue_) ObjC::V(anwendung_, ObjC::Sel("setMainMenu:"), 0);
    ObjC::V(hauptmenue_, ObjC::SelRelease());
    hauptmenue_ = 0;
  }
  MacMenue::Loese(ziel_);
  ziel_ = 0;
}

}  // namespace ostrel::ui::macos
