#include "installer/einstieg.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "installer/app.h"
#include "ui/core/anwendung.h"
#include "ui/start/werkzeugkasten.h"

#ifndef OSTREL_INSTALLER_KENNUNG
#error "OSTREL_INSTALLER_KENNUNG fehlt (CMake-Einstellung)"
#endif

namespace ostrel::installer {

void OstrelKennung::Setze() { (void)ui::Anwendung::SetzeKennung(OSTREL_INSTALLER_KENNUNG); }

namespace {
// A window run may end while its load or operation still runs on the pool (the user
// closed the window, or the host returned at once). Tearing down static objects under
// that work crashes it at random, so such a run ends without them; the store survives
// this as it survives a killed process, and every log line is already written.
[[noreturn]] void BeendeFensterlauf(int code) {
  std::fflush(nullptr);
  std::quick_exit(code);
}
}  // namespace

int OstrelEinstieg::Main(int argc, char** argv) {
  bool fensterlauf = false;
  try {
    App app(std::vector<std::string>(argv, argv + argc));
    fensterlauf = app.get_MitHauptfenster();
    // The toolkit's start before the first element exists; the hosts below cannot do it.
    ui::Werkzeugkasten::Installiere();
    const int code = ui::OstrelApp::Starte(&app, ui::Hostwahl::get_Aktuell());
    if (fensterlauf) BeendeFensterlauf(App::Fenstercode(code));
    return code;
  } catch (...) {
    const std::string text = MeldungVon(std::current_exception()) + "\n";
    std::fputs(text.c_str(), stderr);
    if (fensterlauf) BeendeFensterlauf(1);
    std::fflush(stderr);
    return 1;
  }
}

}  // namespace ostrel::installer
