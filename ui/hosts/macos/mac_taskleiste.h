#pragma once
// The macOS host's status-bar service: each tray icon shown gets an item of its own in
// the system status bar, removed with the icon or when the service is disposed. Icons
// carry no picture or menu yet, so an item is an empty slot of variable length. Main
// thread only.

#include <cstddef>
#include <utility>
#include <vector>

#include "ui/hosts/macos/objc.h"
#include "ui/input/tray_icon.h"

namespace ostrel::ui::macos {

class MacTaskleiste final : public ITaskleistendienst {
 public:
  // NSVariableStatusItemLength: the item is as wide as what it shows.
  static constexpr double VariableLaenge = -1;

  MacTaskleiste() = default;
  MacTaskleiste(const MacTaskleiste&) = delete;
  MacTaskleiste& operator=(const MacTaskleiste&) = delete;
  ~MacTaskleiste() override;

  // NullArgumentFehler "symbol". An icon shown already keeps its item; after Dispose
  // nothing is shown any more.
  void Zeige(TrayIcon* icon) override;
  void Entferne(TrayIcon* icon) override;
  // Removes every item; idempotent.
  void Dispose();

  // The icon's status item, 0 when it is not shown.
  Handle ElementVon(const TrayIcon* icon) const noexcept;
  std::size_t get_Anzahl() const noexcept { return eintraege_.size(); }

 private:
  std::vector<std::pair<TrayIcon*, Handle>> eintraege_;  // the items retained
  bool entsorgt_ = false;
};

}  // namespace ostrel::ui::macos
