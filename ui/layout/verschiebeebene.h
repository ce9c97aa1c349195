#pragma once
// The scroll layer of a scroll viewer: the content recorded into a list of its own,
// the dirty rectangles of the content since the renderer last updated the layer's
// bitmap, and that bitmap with its window and origin, kept by the renderer.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "graphics/bild.h"
#include "graphics/geometrie.h"
#include "graphics/zeichenkontext.h"
#include "graphics/zeichenliste.h"
#include "ui/core/schmutzbereiche.h"

namespace ostrel::raster {
class PixelFlaeche;
}

namespace ostrel::ui {

class Verschiebeebene {
 public:
  static constexpr std::int32_t Bereichszahl = 4;

  Verschiebeebene();
  Verschiebeebene(const Verschiebeebene&) = delete;
  Verschiebeebene& operator=(const Verschiebeebene&) = delete;

  const graphics::DrawingListPtr& get_Inhalt() const noexcept { return inhalt_; }
  graphics::DrawingContext& get_Aufnahme() noexcept { return *aufnahme_; }
  void set_Aufnahme(std::unique_ptr<graphics::DrawingContext> aufnahme) { aufnahme_ = std::move(aufnahme); }
  Schmutzbereiche& get_Bereiche() noexcept { return bereiche_; }

  // The renderer's side.
  const graphics::ImagePtr& get_Bild() const noexcept { return bild_; }
  const std::shared_ptr<raster::PixelFlaeche>& get_Flaeche() const noexcept { return flaeche_; }
  void SetzeBild(graphics::ImagePtr bild, std::shared_ptr<raster::PixelFlaeche> flaeche, double massstab,
                 graphics::Size groesse) {
    bild_ = std::move(bild);
    flaeche_ = std::move(flaeche);
    massstab_ = massstab;
    bildgroesse_ = groesse;
    zeilenring_ = 0;
  }
  double get_Massstab() const noexcept { return massstab_; }
  const graphics::Size& get_Bildgroesse() const noexcept { return bildgroesse_; }
  std::int32_t get_Nutzungen() const noexcept { return nutzungen_; }
  void Genutzt() noexcept { ++nutzungen_; }
  bool get_Gueltig() const noexcept { return gueltig_; }
  void set_Gueltig(bool wert) noexcept { gueltig_ = wert; }
  const graphics::Rect& get_Fenster() const noexcept { return fenster_; }
  void set_Fenster(const graphics::Rect& fenster) noexcept { fenster_ = fenster; }
  const graphics::Point& get_Ursprung() const noexcept { return ursprung_; }
  void set_Ursprung(const graphics::Point& ursprung) noexcept { ursprung_ = ursprung; }
  // Set by the renderer around its recording: the rectangles (viewer coordinates) it
  // will draw of the layer this frame, so that the content is recorded only where it
  // meets them; none records all of it.
  std::span<const graphics::Rect> get_Sicht() const noexcept { return {sicht_.data(), sichtzahl_}; }
  void SetzeSicht(std::span<const graphics::Rect> sicht) noexcept {
    sichtzahl_ = std::min(sicht.size(), sicht_.size());
    std::copy_n(sicht.begin(), sichtzahl_, sicht_.begin());
  }
  static constexpr std::size_t HoechstensSichten = 6;
  // The renderer keeps the bitmap's rows as a ring, so that a vertical scroll moves no
  // pixel: the layer's top row is the bitmap's row Zeilenring, the rows below it follow
  // and wrap around to row 0. 0 after SetzeBild and GibFrei.
  std::int32_t get_Zeilenring() const noexcept { return zeilenring_; }
  void set_Zeilenring(std::int32_t zeile) noexcept { zeilenring_ = zeile; }

  // A dirty rectangle in layer coordinates, cut to the window when there is one.
  void Melde(double x, double y, double width, double height);
  void Melde(const graphics::Rect& r) { Melde(r.X, r.Y, r.Width, r.Height); }
  static graphics::Rect Schnitt(const graphics::Rect& a, const graphics::Rect& b) noexcept;
  // Forgets the bitmap; list, context and regions stay.
  void GibFrei() noexcept;

 private:
  graphics::DrawingListPtr inhalt_;
  std::unique_ptr<graphics::DrawingContext> aufnahme_;
  Schmutzbereiche bereiche_;
  graphics::ImagePtr bild_;
  std::shared_ptr<raster::PixelFlaeche> flaeche_;
  double massstab_ = 0;
  std::int32_t nutzungen_ = 0;
  bool gueltig_ = false;
  graphics::Rect fenster_;
  graphics::Size bildgroesse_;
  graphics::Point ursprung_;
  std::int32_t zeilenring_ = 0;
  std::array<graphics::Rect, HoechstensSichten> sicht_{};
  std::size_t sichtzahl_ = 0;
};

}  // namespace ostrel::ui
