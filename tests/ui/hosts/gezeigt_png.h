#pragma once
// Saves what a headless window presented last as a PNG in the build folder, so a UI test
// can be looked at. Test support only.

#include <string>

#include "tests/graphics/png_schreiben.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::ui::test {

// "<build folder>/<name>.png"; false when nothing was presented or the file cannot be
// written.
inline bool SpeichereGezeigt(const HeadlessFenster& fenster, const std::string& name) {
  const auto& flaeche = fenster.get_GezeigteFlaeche();
  if (!flaeche) return false;
  return graphics::test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/" + name + ".png", flaeche->get_Breite(),
                                     flaeche->get_Hoehe(), flaeche->get_Pixel());
}

}  // namespace ostrel::ui::test
