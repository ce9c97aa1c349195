#pragma once
// What the gallery sheets share: the sheet's ground in the theme's window colour, a
// window drawn at its place, and the keys the templates' lookups missed while the
// sheets were drawn.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/text.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "ui/core/visual.h"
#include "ui/core/resource_dictionary.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_werte_intern.h"

namespace ostrel::ui::test {

// Fills the sheet with the window colour of `wurzel` (the contrast colours) where it
// holds one, else of the theme.
inline void Grundiere(raster::PixelFlaeche& bild, const ThemePtr& theme,
                      const std::shared_ptr<ResourceDictionary>& wurzel = nullptr) {
  graphics::BrushPtr grund;
  if (!wurzel || !wurzel->TryGet(Fluent::Farben::Alle().FensterHintergrund, grund))
    theme->get_Woerterbuch().TryGet(Fluent::Farben::Alle().FensterHintergrund, grund);
  const auto farbe = static_cast<const graphics::SolidColorBrush&>(*grund).get_Color();
  for (auto& p : bild.get_Pixel()) p = raster::PixelFlaeche::Vormultipliziert(farbe);
}

// Draws `v` (a window's root, with its overlay) with its corner at (dx, dy) of the sheet.
inline void Lege(Visual& v, double dx, double dy, raster::PixelFlaeche& bild) {
  graphics::DrawingContext dc;
  dc.PushTransform(graphics::Matrix::CreateTranslation(dx, dy));
  v.Zeichne(&dc);
  dc.Pop();
  raster::Rasterisierer().Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
}

// The names of the keys the templates' lookups missed while `zeichne` ran.
inline std::vector<std::string> Fehlgriffe(const std::function<void()>& zeichne) {
  auto& z = fluent::Fehlgriffe::Alle();
  {
    std::lock_guard lock(z.sperre);
    z.je.clear();
  }
  z.zaehlen = true;
  zeichne();
  z.zaehlen = false;
  std::lock_guard lock(z.sperre);
  std::vector<std::string> namen;
  for (const auto& [name, n] : z.je) namen.push_back(Utf16ZuUtf8(name));
  return namen;
}

}  // namespace ostrel::ui::test
