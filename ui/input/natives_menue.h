#pragma once
// Menus that the operating system shows (the menu bar, a tray icon's menu): the hosts
// turn the toolkit's menus into immutable, host-neutral entry trees, build their native
// menus from them, and find a chosen entry again by its id.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/input/menuequelle.h"

namespace ostrel::ui {

struct NativerMenueeintrag;
using NativeEintraege = std::vector<std::shared_ptr<const NativerMenueeintrag>>;

struct NativerMenueeintrag {
  std::int32_t Id = 0;  // pre-order from 1, unique in one Aus result
  std::shared_ptr<IMenuepunkt> Element;  // the menu item; null for separators and plain items
  std::u16string Anzeigetext;  // first access key as "_x", each literal "_" as "__"
  std::u16string Klartext;     // as shown, without marks
  std::u16string Kuerzel;      // the shortcut text, at most 256 units
  NativeEintraege Untermenue;
  bool IstTrenner = false;
  bool IstAktiv = false;
  bool IstAnhakbar = false;
  bool IstAngehakt = false;
  bool HatZugriffstaste = false;
  char32_t Zugriffstaste = 0;  // upper case

  // Invokes the menu item as if clicked; nothing for entries without one, with a
  // submenu, or whose item has items or is disabled.
  void Waehle() const;
};

struct Beschriftung {
  std::u16string Anzeigetext;
  std::u16string Klartext;
  bool HatZugriffstaste = false;
  char32_t Zugriffstaste = 0;
  bool operator==(const Beschriftung&) const = default;
};

class NativesMenue {
 public:
  static constexpr std::int32_t HoechstensEintraege = 4096;
  static constexpr int HoechsteTiefe = 32;
  static constexpr std::size_t HoechsteTextlaenge = 256;  // UTF-16 units

  // An empty list for null.
  static NativeEintraege Aus(const IMenue* menue);
  // Depth-first; a submenu is searched only when its parent's id is lower than `id`.
  static std::shared_ptr<const NativerMenueeintrag> Finde(const NativeEintraege& eintraege, std::int32_t id);
  // The caption parser. The plain text stops before it would pass 256 units, also before
  // a surrogate pair that does not fit whole.
  static Beschriftung Zerlege(std::u16string_view text);
  // Every "_" doubled: a caption with no access key.
  static std::u16string OhneZugriffstaste(std::u16string_view text);
  // At most 256 units, never half a surrogate pair.
  static std::u16string Kuerzel(std::u16string_view text);
};

}  // namespace ostrel::ui
