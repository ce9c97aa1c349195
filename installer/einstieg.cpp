#include "installer/einstieg.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "installer/app.h"
#include "ui/core/anwendung.h"

#ifndef OSTREL_INSTALLER_KENNUNG
#error "OSTREL_INSTALLER_KENNUNG fehlt (CMake-Einstellung)"
#endif

namespace ostrel::installer {

void OstrelKennung::Setze() { (void)ui::Anwendung::SetzeKennung(OSTREL_INSTALLER_KENNUNG); }

int OstrelEinstieg::Main(int argc, char** argv) {
  try {
    App app(std::vector<std::string>(argv, argv + argc));
    return ui::OstrelApp::Starte(&app, ui::Hostwahl::get_Aktuell());
  } catch (...) {
    const std::string text = MeldungVon(std::current_exception()) + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    return 1;
  }
}

}  // namespace ostrel::installer
