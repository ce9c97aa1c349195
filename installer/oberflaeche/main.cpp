// The executable: the module initializer, the main window's and the macOS host's
// registration, then the entry point.

#include <memory>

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
  // only when the X server of DISPLAY answers, so a run without a display ends with the
  // loader's message instead of waiting for a server.
  ostrel::ui::OstrelApp::SetzeMacHost([] {
    (void)ostrel::plattform::RegistrierePlattformMitAnzeige();
    return std::unique_ptr<ostrel::ui::IOstrelHost>(std::make_unique<ostrel::ui::macos::MacHost>());
  });
  // A window run ends the process inside (work it started may still be running).
  return ostrel::installer::OstrelEinstieg::Main(argc, argv);
}
