#pragma once
// The per-window renderer: once per frame it lays the window root out, turns its dirty
// regions into a few merged pixel rectangles, records the root once culled to them,
// clears each rectangle and lets the software rasteriser draw into the window's pixel
// surface. Everything is redrawn after a size or scale change and after a failed frame.
// Scroll viewers that offer a layer and suit one get their content drawn into a pixel
// surface of their own: a whole-pixel scroll moves those pixels (the rows by a ring, so
// a vertical scroll moves none) and draws only the exposed strips, recording only the
// content they meet, and the window's drawing list shows the surface where the content
// was.
// UI thread only (the root's owner thread).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "graphics/geometrie.h"
#include "raster/pixel_flaeche.h"

namespace ostrel::ui {

class ScrollViewer;
class UIElement;
class Verschiebeebene;
class Visual;

class Darstellung {
 public:
  static constexpr graphics::Color StandardLoeschfarbe{255, 255, 255, 255};

  // NullArgumentFehler "wurzel"; the root collects dirty regions from now on. Without a
  // clear colour the window is opaque white (StandardLoeschfarbe) beneath its content.
  explicit Darstellung(std::shared_ptr<UIElement> wurzel, std::optional<graphics::Color> loeschfarbe = std::nullopt);
  // Lets go of the layers' pixels, so a later renderer of the same tree starts afresh.
  ~Darstellung();
  Darstellung(const Darstellung&) = delete;
  Darstellung& operator=(const Darstellung&) = delete;

  // One frame at the window's size in units and its scale: the rectangles to present
  // (drawn, or moved by a scroll), valid until the next call; empty when nothing needed
  // drawing. A failure of recording or
  // drawing is reported once; when a handler marks it handled the frame is empty,
  // otherwise it propagates; either way the next frame redraws everything.
  std::span<const raster::PixelRechteck> Zeichne(double breite, double hoehe, double skalierung);
  // After hiding or under memory pressure while hidden: drops the surface, every
  // layer's pixels and the rasteriser's buffers; the next frame redraws everything.
  void GibFrei();
  // Under memory pressure while visible: the rasteriser's buffers only.
  void Entlaste();

  const std::shared_ptr<raster::PixelFlaeche>& get_Flaeche() const noexcept;
  // Whether the last layout pass settled.
  bool get_Ruhig() const noexcept;
  // Record only inside the drawn rectangles (on by default).
  bool Kulling = true;
  // Scroll viewers may offer layers while the root is recorded (on by default).
  bool Ebenenaufnahme = true;
  // The scroll viewers whose layer has pixels now.
  std::size_t get_Ebenenzahl() const noexcept;
  // Pixels of the last frame left uncleared because the layer's opaque copy over them
  // was confirmed to write each of them.
  std::int64_t get_Ungeloescht() const noexcept;
  // Pixels of the last frame copied out of layer rows known to be opaque, without a look
  // at each of them.
  std::int64_t get_Glattkopiert() const noexcept;
  // Pixels of the last frame that a scroll moved within the window instead of drawing
  // them (a layer the window shows one to one and not through another layer, with
  // nothing but a plain ground beneath it).
  std::int64_t get_Verschoben() const noexcept;

  // At most this many dirty regions (and so pixel rectangles) per frame.
  static constexpr std::size_t HoechstensBereiche = 8;
  // The surface never holds more pixels than this (15,360 × 8,640).
  static constexpr std::int64_t HoechstensPixel = 132'710'400;
  static constexpr std::int32_t HoechsteKante = 65'536;
  static constexpr double HoechsteGroesse = 100'000;
  // Pixel rectangles are kept inside ±2^20 so that no sum of two overflows.
  static constexpr std::int32_t Weite = 1'048'576;

  // NaN, infinite or not above 0 gives 1; otherwise clamped to 0.25 … 16.
  static double Massstab(double skalierung) noexcept;
  // NaN, infinite or not above 0 gives 0; above 100000 gives 100000.
  static double Endlich(double wert) noexcept;
  // Each side rounded (ties to even) and clamped to 0 … 65536; a height that would make
  // more than HoechstensPixel pixels is cut to fit.
  static void Pixelmass(double breite, double hoehe, std::int32_t& pixelBreite, std::int32_t& pixelHoehe) noexcept;
  // The pixels a region in units touches at the scale, one pixel more on every side;
  // empty for a region without area, everything for NaN coordinates.
  static raster::PixelRechteck InPixel(double x, double y, double breite, double hoehe, double skalierung) noexcept;
  // The frame's pixel rectangles into `aus` (HoechstensBereiche slots): the whole
  // surface when `ganz`, else the dirty regions (at most HoechstensBereiche) converted,
  // clipped and merged until no two touch or overlap, else the union. Returns the count.
  static std::size_t Pixelbereiche(bool ganz, std::span<const graphics::Rect> bereiche, const graphics::Rect& vereinigung,
                                   double skalierung, std::int32_t flaechenBreite, std::int32_t flaechenHoehe,
                                   std::span<raster::PixelRechteck, HoechstensBereiche> aus) noexcept;
  // The n rectangles of `bereiche` joined with `dazu` (at most HoechstensBereiche of it)
  // into `bereiche`, merged until no two touch and at most HoechstensBereiche remain.
  // Returns the count.
  static std::size_t Vereine(std::span<raster::PixelRechteck, HoechstensBereiche> bereiche, std::size_t n,
                             std::span<const raster::PixelRechteck> dazu) noexcept;
  // Rounds in which a frame takes the areas its own recording reported.
  static constexpr int Nachtragsrunden = 3;
  // Edges inclusive: rectangles that only share an edge touch.
  static bool Beruehren(const raster::PixelRechteck& a, const raster::PixelRechteck& b) noexcept;
  static raster::PixelRechteck Huelle(const raster::PixelRechteck& a, const raster::PixelRechteck& b) noexcept;

  // A layer side below this many pixels is not worth a surface.
  static constexpr std::int32_t KleinsteEbenenkante = 32;
  // How far a translation times the scale may be from whole pixels and still count as
  // whole.
  static constexpr double Pixeltoleranz = 1e-6;
  // Walks up the parents stop after this many steps.
  static constexpr std::int32_t HoechsteSchritte = 1024;
  // Two exposed strips and the layer's four dirty regions.
  static constexpr std::size_t HoechstensEbenenbereiche = 6;

  // Whether a viewer's layer suits a surface at the scale, and the surface's size.
  struct Passung {
    bool Geeignet = false;
    std::int32_t Breite = 0;
    std::int32_t Hoehe = 0;
  };
  // Suitable when the viewer has content, the viewer's transform to the top of its tree
  // and the content's to the viewer only translate, the former by whole pixels at the
  // scale, a self-scrolling content allows a layer, both pixel sides are at least
  // KleinsteEbenenkante and their product at most HoechstensPixel, and the layer's list
  // holds no blend mode or opacity mask (those mix with what lies beneath the layer).
  static Passung Eignung(const ScrollViewer& viewer, const Verschiebeebene& ebene, double skalierung);
  // Whether an element this frame's recording did not reach is still shown: only when
  // the recording culled something, and every element from it up to the root is
  // visible with an opacity above 0.
  bool Ausgelassen(const Visual& element) const;

  // Fills a rectangle inside the surface with one pixel word.
  static void Fuelle(raster::PixelFlaeche& flaeche, const raster::PixelRechteck& r, std::uint32_t wert) noexcept;

  // How a layer of breite × hoehe pixels follows a scroll of (dx, dy) pixels (last
  // origin minus new origin, times the scale): false when it must be redrawn whole (a
  // fraction of a pixel, or as far as the layer is large); otherwise the pixels are to be
  // shifted by (−dx, −dy) and the exposed strips are written to `streifen`, their count
  // to `anzahl`.
  static bool Verschiebbar(double dx, double dy, std::int32_t breite, std::int32_t hoehe,
                           raster::PixelRechteck (&streifen)[2], int& anzahl) noexcept;
  // Moves the pixels by (sx, sy) in place, rows copied in an order safe for the overlap;
  // what is exposed keeps its old pixels until it is drawn. |sx| and |sy| must be below
  // the surface's sides.
  static void Verschiebe(raster::PixelFlaeche& flaeche, std::int32_t sx, std::int32_t sy) noexcept;
  // The ring row of a layer whose rows are kept as a ring (top row at row `ring`) after
  // its pixels moved by sy rows: a move up by 3 makes the old row 3 the top one.
  static std::int32_t Ringzeile(std::int32_t ring, std::int32_t sy, std::int32_t hoehe) noexcept;

 struct Innen;  // ui/hosts/darstellung_intern.h

 private:
  std::unique_ptr<Innen> innen_;
};

// Copies presented rectangles out of a surface into a host's pixel buffer.
class Pixelkopie {
 public:
  // The rectangle clipped to the surface and to (0, 0, stride, min(size / stride,
  // zeilen)) is copied row by row to the same place of `ziel` (row y at y × stride),
  // swapping red and blue when asked. Returns the pixels copied; 0 for a stride or row
  // count not above 0.
  static std::int64_t Kopiere(const raster::PixelFlaeche& quelle, const raster::PixelRechteck& rechteck,
                              std::span<std::uint32_t> ziel, std::int32_t stride, std::int32_t zeilen, bool tausche) noexcept;
  // The first min(quelle, ziel) pixels with the first and third byte swapped.
  static void Tausche(std::span<const std::uint32_t> quelle, std::span<std::uint32_t> ziel) noexcept;
  static constexpr std::uint32_t Getauscht(std::uint32_t v) noexcept {
    return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
  }
};

// Host scale factors and wheel distances.
class Plattformmass {
 public:
  // Finite and above 0: clamped to 0.25 … 16; otherwise 1.
  static double Begrenze(double skalierung) noexcept { return Darstellung::Massstab(skalierung); }
  // Wheel detents from a platform's distance in units (48 per detent); 0 when not finite.
  static double RastenAusEinheiten(double einheiten) noexcept;
};

}  // namespace ostrel::ui
