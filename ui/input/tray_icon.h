#pragma once
// Tray (status-bar) icons. Each UI thread keeps the icons that are to be visible and
// the tray service of the host running on it; when the service changes, the icons move
// over to the new one. No tray icon is created in this system yet, so an icon carries
// no picture or menu here.

#include <memory>
#include <vector>

namespace ostrel::ui {

class TrayIcon;

// The host's tray service.
class ITaskleistendienst {
 public:
  virtual ~ITaskleistendienst() = default;
  // Shows the icon; showing it again updates it.
  virtual void Zeige(TrayIcon* icon) = 0;
  virtual void Entferne(TrayIcon* icon) = 0;
};

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;

  // The calling thread's icons to show, created on first use.
  static std::vector<std::shared_ptr<TrayIcon>>& get_Sichtbare();
  static ITaskleistendienst* get_Dienst() noexcept;
  // Nothing when it equals the current one; otherwise each icon of a snapshot of
  // get_Sichtbare() leaves the old service and is shown by the new one.
  static void set_Dienst(ITaskleistendienst* dienst);
};

}  // namespace ostrel::ui
