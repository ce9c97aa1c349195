#pragma once
// The window menu (Restore, Minimize, Maximize, Close and the window's own entries).
// The context menu that shows it belongs to the popups and menus, which come later:
// until then the window opens its menu through this seam, and `ErsatzKontextmenue` is
// the STAND-IN that records the entries and the open state instead of showing them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ereignis.h"

namespace ostrel::ui {

class Visual;

// One entry: a separator, or a text with its enabled state and what it does.
struct Menueeintrag {
  std::u16string Text;
  bool Trenner = false;
  bool IsEnabled = true;
  std::function<void()> Aktion;

  static Menueeintrag Trennlinie() {
    Menueeintrag e;
    e.Trenner = true;
    return e;
  }
};

// What the window needs of a context menu.
class IKontextmenue {
 public:
  virtual ~IKontextmenue() = default;
  // Replaces the items shown (the window's own entries are kept as the default list).
  virtual void SetzeEintraege(std::vector<Menueeintrag> eintraege) = 0;
  virtual const std::vector<Menueeintrag>& get_Eintraege() const = 0;
  // Opens at (x, y) from the target's top left corner; returns IsOpen as read back.
  virtual bool Oeffne(Visual& ziel, double x, double y) = 0;
  virtual void Schliesse() = 0;
  virtual bool get_IsOpen() const = 0;
  // Raised each time the menu closes.
  Ereignis<> Closed;
};

// STAND-IN for the context menu: keeps entries and the open flag; `Waehle` runs an
// entry as a click would and closes the menu.
class ErsatzKontextmenue final : public IKontextmenue {
 public:
  void SetzeEintraege(std::vector<Menueeintrag> eintraege) override { eintraege_ = std::move(eintraege); }
  const std::vector<Menueeintrag>& get_Eintraege() const override { return eintraege_; }
  bool Oeffne(Visual& ziel, double x, double y) override {
    ziel_ = &ziel;
    x_ = x;
    y_ = y;
    offen_ = true;
    return offen_;
  }
  void Schliesse() override {
    if (!offen_) return;
    offen_ = false;
    Closed.Ausloesen();
  }
  bool get_IsOpen() const override { return offen_; }
  // An enabled entry's action; the menu closes first, as a clicked menu does.
  void Waehle(std::size_t index) {
    if (index >= eintraege_.size() || eintraege_[index].Trenner || !eintraege_[index].IsEnabled) return;
    auto aktion = eintraege_[index].Aktion;
    Schliesse();
    if (aktion) aktion();
  }
  double get_X() const noexcept { return x_; }
  double get_Y() const noexcept { return y_; }
  Visual* get_Ziel() const noexcept { return ziel_; }

 private:
  std::vector<Menueeintrag> eintraege_;
  Visual* ziel_ = nullptr;
  double x_ = 0, y_ = 0;
  bool offen_ = false;
};

struct Fenstermenuenaht {
  // Makes the menu of a window; null makes the stand-in. The menus fill it.
  static inline std::unique_ptr<IKontextmenue> (*Erzeuge)() = nullptr;
};

}  // namespace ostrel::ui
