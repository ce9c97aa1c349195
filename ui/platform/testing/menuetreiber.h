#pragma once
// What a user does with the menu bar, for tests: open a menu (its delegate is asked to
// update it first, as AppKit's menu tracking does), read its items back, choose one (its
// action goes to its target, or to the application when it has none).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/objc/laufzeit.h"

namespace ostrel::plattform::testing {

struct Menuepunkt {
  std::u16string Titel;
  std::u16string Taste;   // the key equivalent
  std::uint64_t Maske = 0;  // its modifier mask
  std::int64_t Tag = 0;
  std::int64_t Zustand = 0;
  bool Aktiv = false;
  bool Trenner = false;
  std::string Aktion;     // the action's selector name, empty for none
  id Ziel = nullptr;
  id Untermenue = nullptr;
  id Objekt = nullptr;    // the NSMenuItem
};

class Menuetreiber {
 public:
  // The application's main menu, or null.
  static id Leiste();
  // Sends menuNeedsUpdate: to the menu's delegate when it answers it.
  static void Oeffne(id menue);
  static std::vector<Menuepunkt> Punkte(id menue);
  // Chooses an enabled item with an action; false (nothing sent) otherwise.
  static bool Waehle(id eintrag);
};

}  // namespace ostrel::plattform::testing
