// NSApplication's menu side, NSMenu and NSMenuItem as a model. A menu retains its items,
// an item its submenu; delegates and targets are not retained, as AppKit keeps them.

#include <algorithm>
#include <string>
#include <vector>

#include "ui/platform/appkit/appkit_intern.h"

namespace ostrel::plattform::appkit {

namespace {

using namespace objc;

// The state behind an NSMenu. Each entry of eintraege holds one reference, taken in Hinzu and
// given back either by LeereAlle or by this destructor, so code that adds or drops an entry must
// keep that balance.
struct Menue : objc::Zustand {
  std::u16string titel;
  std::vector<id> eintraege;  // retained
  id delegat = nullptr;
  bool autoAktiv = true;
  ~Menue() override {
    for (id e : eintraege) Gib(e);
  }
};
// The state behind an NSMenuItem. Title and key are kept as UTF-16 text and turned into a new
// string object on each read. Of the three object-like fields only untermenue owns a reference;
// ziel may dangle once its object is gone, so whoever sets it must clear it in time.
struct Eintrag : objc::Zustand {
  std::u16string titel;
  std::u16string taste;
  // This is bit 20, the same value as tasten::FlagBefehl, so an item made with the key "c" means
  // Command+C until setKeyEquivalentModifierMask: says otherwise.
  std::uint64_t maske = 0x100000;  // AppKit's default: Command
  SEL aktion = nullptr;
  id ziel = nullptr;
  id untermenue = nullptr;  // retained
  std::int64_t tag = 0;
  std::int64_t zustand = 0;
  bool aktiv = true;
  bool trenner = false;
  ~Eintrag() override { Gib(untermenue); }
};
// Has no destructor: the main menu's reference is given back only when setMainMenu: replaces it.
struct Anwendung : objc::Zustand {
  id hauptmenue = nullptr;  // retained
  // Selector names joined by single spaces in the order of the calls; nothing here empties it.
  std::u16string aktionen;
};

// The state type is chosen here and not by the object, so M may only be given an NSMenu and E only
// an NSMenuItem.
Menue& M(id self) { return ZustandNeu<Menue>(self); }
Eintrag& E(id self) { return ZustandNeu<Eintrag>(self); }

id MenueInit(id self, SEL) {
  M(self);
  return self;
}
// Does not go through init; the state is reached by M(self) directly, so both initializers start
// from the same field defaults.
id MenueMitTitel(id self, SEL, id titel) {
  M(self).titel = foundation::TextVon(titel);
  return self;
}
// The flag is only stored and read back; setting it leaves every item's aktiv as it is.
void SetzeAutoAktiv(id self, SEL, bool b) { M(self).autoAktiv = b; }
BOOL AutoAktiv(id self, SEL) { return M(self).autoAktiv; }
void SetzeDelegat(id self, SEL, id d) { M(self).delegat = d; }
id Delegat(id self, SEL) { return M(self).delegat; }
// Nil is skipped, so the list holds no null entries. An item added twice stands in the list twice
// with two references, which the release loops give back one by one.
void Hinzu(id self, SEL, id e) {
  if (e) M(self).eintraege.push_back(Behalte(e));
}
// The list is emptied before the first release. Giving back the last reference destroys an item
// and may take its submenu along, and whatever runs then already sees an empty menu instead of a
// vector being walked.
void LeereAlle(id self, SEL) {
  std::vector<id> alt;
  alt.swap(M(self).eintraege);
  for (id e : alt) Gib(e);
}
std::int64_t Anzahl(id self, SEL) { return static_cast<std::int64_t>(M(self).eintraege.size()); }
id EintragBei(id self, SEL, std::int64_t i) {
  auto& v = M(self).eintraege;
  // The sign is tested before the cast, since -1 as size_t would be a huge number. With three
  // items, 0 to 2 give an item, while -1 and 3 give null. The caller gets no reference of its own.
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : nullptr;
}
// Builds a new array on each call, so a caller can walk it while items are added to or removed
// from the menu.
id Eintraege(id self, SEL) {
  auto& v = M(self).eintraege;
  return Sende<id>(Klasse("NSArray"), "arrayWithObjects:count:", v.data(), static_cast<std::uint64_t>(v.size()));
}
id MenueTitel(id self, SEL) { return Sende<id>(foundation::NeuerText(M(self).titel), "autorelease"); }

id EintragInit(id self, SEL) {
  E(self);
  return self;
}
// Leaves maske, aktiv and the other fields at their defaults; target, tag and state are set
// afterwards through their own setters.
id EintragMit(id self, SEL, id titel, SEL aktion, id taste) {
  auto& e = E(self);
  e.titel = foundation::TextVon(titel);
  e.aktion = aktion;
  e.taste = foundation::TextVon(taste);
  return self;
}
// Registered as a class method, so self is the class and a subclass makes its own kind. The result
// is autoreleased: it lasts only if someone, such as addItem:, retains it before the pool drains.
id Trenner(id self, SEL) {
  id e = Sende<id>(Sende<id>(self, "alloc"), "init");
  E(e).trenner = true;
  E(e).aktiv = false;
  return Sende<id>(e, "autorelease");
}
BOOL IstTrenner(id self, SEL) { return E(self).trenner; }
void SetzeZiel(id self, SEL, id z) { E(self).ziel = z; }
id Ziel(id self, SEL) { return E(self).ziel; }
void SetzeAktion(id self, SEL, SEL a) { E(self).aktion = a; }
SEL Aktion(id self, SEL) { return E(self).aktion; }
void SetzeTag(id self, SEL, std::int64_t t) { E(self).tag = t; }
std::int64_t Tag(id self, SEL) { return E(self).tag; }
void SetzeAktiv(id self, SEL, bool b) { E(self).aktiv = b; }
BOOL Aktiv(id self, SEL) { return E(self).aktiv; }
void SetzeZustandM(id self, SEL, std::int64_t z) { E(self).zustand = z; }
std::int64_t ZustandM(id self, SEL) { return E(self).zustand; }
void SetzeUntermenue(id self, SEL, id m) {
  id alt = E(self).untermenue;
  // The new submenu is retained before the old one is released. When both are the same object with
  // one reference, the count goes from 1 to 2 and back to 1; the other way round it would reach 0
  // and the menu would be destroyed while still in use.
  E(self).untermenue = Behalte(m);
  Gib(alt);
}
id Untermenue(id self, SEL) { return E(self).untermenue; }
BOOL HatUntermenue(id self, SEL) { return E(self).untermenue != nullptr; }
void SetzeMaske(id self, SEL, std::uint64_t m) { E(self).maske = m; }
std::uint64_t Maske(id self, SEL) { return E(self).maske; }
id Taste(id self, SEL) { return Sende<id>(foundation::NeuerText(E(self).taste), "autorelease"); }
void SetzeTaste(id self, SEL, id t) { E(self).taste = foundation::TextVon(t); }
id EintragTitel(id self, SEL) { return Sende<id>(foundation::NeuerText(E(self).titel), "autorelease"); }
void SetzeEintragTitel(id self, SEL, id t) { E(self).titel = foundation::TextVon(t); }

// Null until the first sharedApplication, which sets it; A() relies on it being set, so callers
// test it first.
id dieAnwendung = nullptr;
Anwendung& A() { return ZustandNeu<Anwendung>(dieAnwendung); }
// The class that receives the first call decides what is made; later calls ignore self and return
// the same object.
id Geteilt(id self, SEL) {
  // Worker threads post events to the shared application while the main thread waits
  // on it, so the first calls may come at once: it is made exactly once.
  static const id einmal = dieAnwendung = Unsterblich(Sende<id>(Sende<id>(self, "alloc"), "init"));
  return einmal;
}
void SetzeHauptmenue(id self, SEL, id m) {
  auto& a = ZustandNeu<Anwendung>(self);
  // Same order as in SetzeUntermenue: setting the current main menu again must not destroy it.
  id alt = a.hauptmenue;
  a.hauptmenue = Behalte(m);
  Gib(alt);
}
id Hauptmenue(id self, SEL) { return ZustandNeu<Anwendung>(self).hauptmenue; }
// The standard actions of the application menu: recorded, since there is nothing to hide.
void Merke(id self, SEL sel, id) {
  auto& a = ZustandNeu<Anwendung>(self);
  // After hide: and then unhideAllApplications: the text reads "hide: unhideAllApplications:",
  // with no space at either end.
  if (!a.aktionen.empty()) a.aktionen += u' ';
  std::string n = ostrel_sel_getName(sel);
  // Widens byte by byte, which is right because the three selectors registered for Merke are plain
  // ASCII.
  a.aktionen.append(n.begin(), n.end());
}

}  // namespace

// Does not create the application: before the first sharedApplication the answer is simply empty.
std::u16string LetzteAktionen() { return dieAnwendung ? A().aktionen : std::u16string{}; }


// Each encoding string must match its C++ function: first the result, then self (@) and the
// selector (:), then the arguments. "@@:q" is an object returned for a 64-bit index. A function
// whose signature changes needs its string changed too.
void BaueMenues() {
  Class a = NeueKlasse("NSApplication", "NSObject", true);
  Methode(a, "sharedApplication", &Geteilt, "@@:", true);
  Methode(a, "setMainMenu:", &SetzeHauptmenue, "v@:@");
  Methode(a, "mainMenu", &Hauptmenue, "@@:");
  // Three selectors share one function, which tells them apart by the selector it is passed.
  Methode(a, "hide:", &Merke, "v@:@");
  Methode(a, "hideOtherApplications:", &Merke, "v@:@");
  Methode(a, "unhideAllApplications:", &Merke, "v@:@");
  Fertig(a);

  Class m = NeueKlasse("NSMenu", "NSObject", true);
  Methode(m, "init", &MenueInit, "@@:");
  Methode(m, "initWithTitle:", &MenueMitTitel, "@@:@");
  Methode(m, "title", &MenueTitel, "@@:");
  Methode(m, "setAutoenablesItems:", &SetzeAutoAktiv, "v@:B");
  Methode(m, "autoenablesItems", &AutoAktiv, "B@:");
  Methode(m, "setDelegate:", &SetzeDelegat, "v@:@");
  Methode(m, "delegate", &Delegat, "@@:");
  Methode(m, "addItem:", &Hinzu, "v@:@");
  Methode(m, "removeAllItems", &LeereAlle, "v@:");
  Methode(m, "numberOfItems", &Anzahl, "q@:");
  Methode(m, "itemAtIndex:", &EintragBei, "@@:q");
  Methode(m, "itemArray", &Eintraege, "@@:");
  Fertig(m);

  Class e = NeueKlasse("NSMenuItem", "NSObject", true);
  // The trailing true makes this a class method; Trenner depends on it, because it sends alloc to
  // self.
  Methode(e, "separatorItem", &Trenner, "@@:", true);
  Methode(e, "init", &EintragInit, "@@:");
  Methode(e, "initWithTitle:action:keyEquivalent:", &EintragMit, "@@:@:@");
  Methode(e, "isSeparatorItem", &IstTrenner, "B@:");
  Methode(e, "title", &EintragTitel, "@@:");
  Methode(e, "setTitle:", &SetzeEintragTitel, "v@:@");
  Methode(e, "setTarget:", &SetzeZiel, "v@:@");
  Methode(e, "target", &Ziel, "@@:");
  // The second colon is the argument, itself a selector; action returns one and so begins with a
  // colon.
  Methode(e, "setAction:", &SetzeAktion, "v@::");
  Methode(e, "action", &Aktion, ":@:");
  Methode(e, "setTag:", &SetzeTag, "v@:q");
  Methode(e, "tag", &Tag, "q@:");
  Methode(e, "setEnabled:", &SetzeAktiv, "v@:B");
  Methode(e, "isEnabled", &Aktiv, "B@:");
  Methode(e, "setState:", &SetzeZustandM, "v@:q");
  Methode(e, "state", &ZustandM, "q@:");
  Methode(e, "setSubmenu:", &SetzeUntermenue, "v@:@");
  Methode(e, "submenu", &Untermenue, "@@:");
  Methode(e, "hasSubmenu", &HatUntermenue, "B@:");
  Methode(e, "setKeyEquivalentModifierMask:", &SetzeMaske, "v@:Q");
  Methode(e, "keyEquivalentModifierMask", &Maske, "Q@:");
  Methode(e, "keyEquivalent", &Taste, "@@:");
  Methode(e, "setKeyEquivalent:", &SetzeTaste, "v@:@");
  Fertig(e);

  objc::Protokoll("NSMenuDelegate");
  // AppKit calls these of a menu's delegate and an item's target.
  ErwarteKodierung("menuNeedsUpdate:", "v@:@");
}

}  // namespace ostrel::plattform::appkit
