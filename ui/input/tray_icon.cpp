/*
 * Keeps one tray service and one icon list per thread and moves the icons across when the service
 * changes.
 */
#include "ui/input/tray_icon.h"

namespace ostrel::ui {

namespace {
thread_local ITaskleistendienst* dienst = nullptr;
}  // namespace

std::vector<std::shared_ptr<TrayIcon>>& TrayIcon::get_Sichtbare() {
  thread_local std::vector<std::shared_ptr<TrayIcon>> sichtbare;
  return sichtbare;
}

ITaskleistendienst* TrayIcon::get_Dienst() noexcept { return dienst; }

void TrayIcon::set_Dienst(ITaskleistendienst* neu) {
  if (neu == dienst) return;
  ITaskleistendienst* alt = dienst;
  dienst = neu;
  // A copy, so a service call that changes the list cannot invalidate the loop.
  const auto schnappschuss = get_Sichtbare();
  for (const auto& icon : schnappschuss) {
    if (alt) alt->Entferne(icon.get());
    if (neu) neu->Zeige(icon.get());
  }
}

}  // namespace ostrel::ui
