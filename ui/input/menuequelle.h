#pragma once
// How a native menu reads the toolkit's menus: a menu (menu bar, context menu, a menu
// item with a submenu) is a list of entries, each a menu item, a separator or any other
// item. The menu controls implement these; the native menus only read them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ostrel::ui {

class IMenuepunkt;

class IMenue {
 public:
  virtual ~IMenue() = default;
  virtual std::int32_t get_Anzahl() const = 0;
  // The generated container of item i, else the item itself; null for a null item.
  virtual std::shared_ptr<IMenuepunkt> Punkt(std::int32_t i) const = 0;
};

enum class Menuepunktart : std::uint8_t { MenuItem, Separator, Anderes };

class IMenuepunkt {
 public:
  virtual ~IMenuepunkt() = default;
  virtual Menuepunktart get_Art() const = 0;
  // "Visibility" is Visible.
  virtual bool get_Sichtbar() const = 0;
  // The header when it is a text (access-key marks included); absent otherwise.
  virtual std::optional<std::u16string> get_Kopftext() const = 0;
  // The printable form of the header (MenuItem) or of the item itself (any other item);
  // empty for null.
  virtual std::u16string get_Druckform() const = 0;
  virtual std::u16string get_InputGestureText() const { return {}; }
  virtual bool get_IsEnabled() const { return true; }
  virtual bool get_IsCheckable() const { return false; }
  virtual bool get_IsChecked() const { return false; }
  virtual bool get_HasItems() const { return false; }
  // The item's own items, or null.
  virtual const IMenue* get_Untermenue() const { return nullptr; }
  // As if clicked.
  virtual void Betaetige() {}
};

}  // namespace ostrel::ui
