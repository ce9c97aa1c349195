#pragma once
// The contrast check of the gallery sheets: the light theme under a root whose resources
// map every brush key by its role to one of the eight colours of a system colour record.
// Every pixel inside a uniform 3 × 3 patch is then one of the eight (edges blend; the
// text button's accent wash is its computed colour).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "ui/controls/text/text_box.h"
#include "ui/core/resource_dictionary.h"
#include "ui/themes/basis/plattform_merkmale.h"
#include "ui/themes/basis/theme_schluessel.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui::test {

inline const Systemfarben& Kontrastfarben() {
  static const Systemfarben s{{0xFF, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0x1A, 0xEB, 0xFF},
                              {0xFF, 0x00, 0x00, 0x00}, {0xFF, 0x20, 0x20, 0x20}, {0xFF, 0xFF, 0xFF, 0xFF},
                              {0xFF, 0xFF, 0xFF, 0x00}, {0xFF, 0x3F, 0xF2, 0x3F}};
  return s;
}

inline graphics::Color Rolle(const std::u16string& n, const Systemfarben& s) {
  const auto hat = [&n](std::u16string_view t) { return n.find(t) != std::u16string::npos; };
  if (hat(u"Verweis")) return s.Verweis;
  if (hat(u"Aus")) return s.TextAus;
  if (hat(u"AufAkzent") || (hat(u"Gewaehlt") && hat(u"Text")) || hat(u"AuswahlText")) return s.HervorhebungText;
  if (hat(u"Akzent") || hat(u"Gewaehlt") || hat(u"Fokus") || hat(u"Auswahl") || hat(u"Kritisch") ||
      hat(u"Caret") || hat(u"Spur"))
    return s.Hervorhebung;
  if (hat(u"Schaltflaeche") && hat(u"Text")) return s.SchaltflaecheText;
  if (hat(u"Text") || hat(u"Rand") || hat(u"Trenner") || hat(u"Linie") || hat(u"Griff") || hat(u"Strich") ||
      hat(u"Symbol") || hat(u"Icon") || hat(u"Punkt"))
    return s.FensterText;
  if (hat(u"Knopf") || (hat(u"Flaeche") && !hat(u"Fenster"))) return s.Schaltflaeche;
  return s.Fenster;
}

// Every brush key of the theme and of the text boxes, by its role.
inline std::shared_ptr<ResourceDictionary> Kontrastwoerterbuch(const Systemfarben& s) {
  auto d = ResourceDictionary::Neu();
  using PS = RessourcenSchluessel<const graphics::Brush>;
  const auto trage = [&](const RessourcenSchluesselBasis* k) {
    const auto* p = dynamic_cast<const PS*>(k);
    if (!p) return;
    // The holders keep their keys for the process: a non-owning handle is enough.
    d->Setze(std::shared_ptr<const PS>(std::shared_ptr<void>(), p),
             graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(Rolle(k->get_Name(), s))));
  };
  for (const auto* k : Fluent::Farben::Alle().get_Liste()) trage(k);
  for (const auto* k : ThemeFarben::Alle().get_Liste()) trage(k);
  for (const auto* k : {Theme::Textfarbe().get(), TextBoxBase::AuswahlSchluessel().get(),
                        TextBoxBase::AuswahlTextSchluessel().get(), TextBoxBase::CaretSchluessel().get()})
    trage(k);
  return d;
}

// The pixels not among the eight (nor the text buttons' wash, the highlight at alpha 20
// and 31 over the window) inside a uniform 3 × 3 patch; the first five are reported.
inline int FremdePixel(const std::vector<std::uint32_t>& pixel, int b, int h, const Systemfarben& s) {
  std::vector<std::uint32_t> erlaubt;
  for (const graphics::Color& c : {s.Fenster, s.FensterText, s.Hervorhebung, s.HervorhebungText, s.Schaltflaeche,
                                   s.SchaltflaecheText, s.Verweis, s.TextAus})
    erlaubt.push_back(raster::PixelFlaeche::Vormultipliziert(c));
  for (const std::uint8_t a : {std::uint8_t(20), std::uint8_t(31)}) {
    raster::PixelFlaeche eins(1, 1);
    eins.get_Pixel()[0] = raster::PixelFlaeche::Vormultipliziert(s.Fenster);
    graphics::DrawingContext dc;
    graphics::Color w = s.Hervorhebung;
    w.A = a;
    dc.DrawRectangle(std::make_shared<graphics::SolidColorBrush>(w), nullptr, Rect{0, 0, 1, 1});
    raster::Rasterisierer().Zeichne(*dc.Close(), eins, eins.get_Gesamt(), 1.0);
    erlaubt.push_back(eins.get_Pixel()[0]);
  }
  int fremd = 0;
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < b; ++x) {
      const std::uint32_t p = pixel[static_cast<std::size_t>(y * b + x)];
      bool gleich = true;
      for (int dy = -1; dy <= 1 && gleich; ++dy)
        for (int dx = -1; dx <= 1 && gleich; ++dx) gleich = pixel[static_cast<std::size_t>((y + dy) * b + x + dx)] == p;
      if (gleich && std::find(erlaubt.begin(), erlaubt.end(), p) == erlaubt.end() && ++fremd <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") " << std::hex << p;
    }
  return fremd;
}

}  // namespace ostrel::ui::test
