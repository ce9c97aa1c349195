// The executable: the module initializer, the main window's and the macOS host's
// registration, then the entry point.

#include <cstdlib>
#include <memory>

#include "base/fehler.h"
#include "installer/einstieg.h"
#include "installer/oberflaeche/hauptfenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/hosts/ostrel_app.h"
#include "ui/platform/appkit/appkit.h"

namespace {
// Runs before main, as the application identity must be set before anything reads it.
const bool kennungGesetzt = (ostrel::installer::OstrelKennung::Setze(), true);
}  // namespace

int main(int argc, char** argv) {
  (void)kennungGesetzt;
  ostrel::installer::Hauptfenster::MeldeAn();
  // Only a window run asks for the host: the platform layer comes up then, and AppKit
  // only when the X server of DISPLAY answers, so a run without a display ends at once
  // with what a Linux user can act on (the loader would name a missing macOS library).
  ostrel::ui::OstrelApp::SetzeMacHost([] {
    if (!ostrel::plattform::RegistrierePlattformMitAnzeige())
      throw ostrel::NichtUnterstuetzt(ostrel::installer::Hauptfenster::OhneAnzeige(std::getenv("DISPLAY")));
    return std::unique_ptr<ostrel::ui::IOstrelHost>(std::make_unique<ostrel::ui::macos::MacHost>());
  });
  // A window run ends the process inside (work it started may still be running).
  return ostrel::installer::OstrelEinstieg::Main(argc, argv);
}
