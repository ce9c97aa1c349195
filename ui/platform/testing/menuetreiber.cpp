#include "ui/platform/testing/menuetreiber.h"

#include "ui/platform/appkit/appkit.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform::testing {

using namespace objc;

namespace {
// AppKit's menu tracking runs inside a pool; so does each step of the driver.
struct Pool {
  void* t = ostrel_objc_autoreleasePoolPush();
  ~Pool() { ostrel_objc_autoreleasePoolPop(t); }
};
}  // namespace

id Menuetreiber::Leiste() {
  return Sende<id>(Sende<id>(Klasse("NSApplication"), "sharedApplication"), "mainMenu");
}

void Menuetreiber::Oeffne(id menue) {
  Pool pool;
  id d = Sende<id>(menue, "delegate");
  if (d && Sende<bool>(d, "respondsToSelector:", Sel("menuNeedsUpdate:"))) Sende<void>(d, "menuNeedsUpdate:", menue);
}

std::vector<Menuepunkt> Menuetreiber::Punkte(id menue) {
  Pool pool;
  std::vector<Menuepunkt> aus;
  auto n = Sende<std::int64_t>(menue, "numberOfItems");
  for (std::int64_t i = 0; i < n; ++i) {
    id e = Sende<id>(menue, "itemAtIndex:", i);
    Menuepunkt p;
    p.Objekt = e;
    p.Titel = foundation::TextVon(Sende<id>(e, "title"));
    p.Taste = foundation::TextVon(Sende<id>(e, "keyEquivalent"));
    p.Maske = Sende<std::uint64_t>(e, "keyEquivalentModifierMask");
    p.Tag = Sende<std::int64_t>(e, "tag");
    p.Zustand = Sende<std::int64_t>(e, "state");
    p.Aktiv = Sende<bool>(e, "isEnabled");
    p.Trenner = Sende<bool>(e, "isSeparatorItem");
    SEL a = Sende<SEL>(e, "action");
    if (a) p.Aktion = ostrel_sel_getName(a);
    p.Ziel = Sende<id>(e, "target");
    p.Untermenue = Sende<id>(e, "submenu");
    aus.push_back(std::move(p));
  }
  return aus;
}

bool Menuetreiber::Waehle(id eintrag) {
  Pool pool;
  if (!eintrag || !Sende<bool>(eintrag, "isEnabled")) return false;
  SEL a = Sende<SEL>(eintrag, "action");
  if (!a) return false;
  id ziel = Sende<id>(eintrag, "target");
  if (!ziel) ziel = Sende<id>(Klasse("NSApplication"), "sharedApplication");
  if (!Sende<bool>(ziel, "respondsToSelector:", a)) return false;
  Sende<void>(ziel, a, eintrag);
  return true;
}

}  // namespace ostrel::plattform::testing
