#pragma once
// Themes: a named set of default styles, one per element type, and a dictionary of the
// theme's colours, brushes, sizes and fonts. A theme builder fills it on one thread and
// freezes its dictionary; from then on it is shared by every window and thread. Besides
// the registered styles, process-wide factories may build a type's default style on
// demand: once per theme and type, tested, sealed and kept.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/typ.h"
#include "graphics/pinsel.h"
#include "ui/core/griffe.h"
#include "ui/core/resource_dictionary.h"

namespace ostrel::ui {

class Theme {
  OSTREL_WURZELKLASSE(Theme)

 public:
  using Fabrik = std::function<StylePtr(const Theme& theme)>;

  // Filled by theme builders, read by the text-showing elements.
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& Textfarbe();
  static const std::shared_ptr<const RessourcenSchluessel<const std::u16string>>& Schriftfamilie();
  static const std::shared_ptr<const RessourcenSchluessel<double>>& Schriftgroesse();

  // A blank name is refused.
  explicit Theme(std::u16string_view name);
  virtual ~Theme() = default;
  Theme(const Theme&) = delete;
  Theme& operator=(const Theme&) = delete;

  const std::u16string& get_Name() const noexcept { return name_; }
  const std::u16string& ToString() const noexcept { return name_; }
  ResourceDictionary& get_Woerterbuch() const noexcept { return *woerterbuch_; }
  bool get_IstEingefroren() const noexcept { return woerterbuch_->get_IstEingefroren(); }
  std::uint8_t get_Designart() const noexcept { return designart_; }
  void set_Designart(std::uint8_t art) noexcept { designart_ = art; }
  bool get_IstDunkel() const noexcept { return dunkel_; }
  void set_IstDunkel(bool dunkel) noexcept { dunkel_ = dunkel; }

  // Registers (and seals) the style of a type; its target must be the type or a base.
  void SetzeStil(const Typ* typ, StylePtr stil);
  // The style for elements of the type: the nearest registered style or factory-built
  // style along the base types, or null.
  StylePtr StilFuer(const Typ* typ) const;
  // The factory-built style of the type for this theme, built at most once.
  StylePtr Erweitert(const Typ* typ, const Fabrik& fabrik) const;

  // Registers the default-style factory of a type for every theme (replacing an
  // earlier one); readers see the table as a whole, never a half-changed one.
  static void RegistriereFabrik(const Typ* typ, Fabrik fabrik);
  // The light default theme (the provider hook installed at start), or null.
  static const ThemePtr& Standard() noexcept;

 private:
  std::unordered_map<const Typ*, StylePtr> stile_;
  mutable std::unordered_map<const Typ*, StylePtr> gebaut_;  // under sperre_
  mutable std::mutex sperre_;
  std::u16string name_;
  std::shared_ptr<ResourceDictionary> woerterbuch_;
  std::uint8_t designart_ = 0;
  bool dunkel_ = false;
};

}  // namespace ostrel::ui
