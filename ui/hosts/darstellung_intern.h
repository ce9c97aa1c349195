#pragma once
// What the per-window renderer keeps from frame to frame: the root, the rasteriser, the
// recording, the frame's rectangles and the window surface, and the layer plan of the
// scroll viewers that draw through a surface of their own (which viewers have one, what
// each frame does to it, which of its rows are known opaque). Shared by the renderer's
// two source files and its tests; callers see only ui/hosts/darstellung.h.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "graphics/geometrie.h"
#include "graphics/zeichenkontext.h"
#include "graphics/zeichenliste.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "ui/core/ui_element.h"
#include "ui/hosts/darstellung.h"

namespace ostrel::ui {

struct Darstellung::Innen {
  Innen(Darstellung& selbst, std::shared_ptr<UIElement> wurzel, std::optional<graphics::Color> loeschfarbe);
  ~Innen();
  Innen(const Innen&) = delete;
  Innen& operator=(const Innen&) = delete;

  static Innen& Von(Darstellung& d) noexcept { return *d.innen_; }

  std::span<const raster::PixelRechteck> Zeichne(double breite, double hoehe, double skalierung);
  void GibFrei();
  void Entlaste();
  bool Ausgelassen(const Visual& element) const;

  // The renderer's switches (Kulling, Ebenenaufnahme) stay where callers set them.
  Darstellung& selbst_;
  // At most this many dirty regions of one layer per frame.
  static constexpr std::size_t HoechstensEbenenschmutz = 4;
  // A viewer whose layer has pixels; the weak reference tells whether it still lives.
  // The layer's pending regions and its ring row are taken at the start of a frame, so
  // that the recording is culled to what the frame will draw of the layer and the
  // drawing reads the same.
  struct Ebenenplatz {
    std::weak_ptr<Visual> halt;
    ScrollViewer* viewer = nullptr;
    std::array<graphics::Rect, HoechstensEbenenschmutz> schmutz{};
    std::size_t schmutzzahl = 0;
    std::int32_t ring = 0;
    // Per bitmap row: known to be opaque across the layer's width. Set by scanning what
    // is drawn into a row, so false means "not known"; it moves with the ring for free.
    std::vector<std::uint8_t> deckend{};
    // Where the window showed the layer at the end of the last frame that brought it up
    // to date (empty when not one to one on window pixels).
    raster::PixelRechteck fensterlage{};
  };
  // The one layer the window shows straight, for skipping the clear beneath its opaque
  // rows: where it lies in the window, its bitmap and which of its rows are opaque.
  struct Deckung {
    const graphics::BitmapSource* bild = nullptr;
    raster::PixelRechteck lage{};
    std::int32_t ring = 0;
    const std::vector<std::uint8_t>* zeilen = nullptr;
  };
  // What a frame does to one layer: draw it whole, or move it (sx columns in place, the
  // rows by a new ring row) and draw the rectangles (layer pixels, top row 0).
  struct Ebenenplan {
    bool ganz = true;
    std::int32_t sx = 0;
    std::int32_t ring = 0;
    std::size_t anzahl = 0;
    std::array<raster::PixelRechteck, HoechstensEbenenbereiche> bereiche{};
  };

  // A scroll viewer whose layer has pixels reports nothing when it scrolls: its window
  // rectangle is this renderer's. For each such layer that scrolled,
  // either the window's own pixels of it are moved (a layer the window shows one to one,
  // not inside another viewer's layer, nothing but a plain or covered ground beneath it,
  // what lies over it drawn again) and the exposed strips, the layer's changes and whatever lies over it join the
  // frame, or the whole viewer is reported (also to a layer that shows it). Moves only
  // when `ziehen` (not in a frame that draws everything). Returns the frame's new count.
  std::size_t FolgeZuegen(std::size_t n, bool ziehen, double skalierung);
  // Whether the window's pixels of the viewer's layer at `lage` may move by (sx, sy):
  // every visual from the content up to the root only translates, is shown whole (any
  // clip holds `lage`), at opacity 1; beneath the content nothing is drawn inside `lage`
  // but one opaque solid rectangle covering it (or the clear colour), unless `deckend`;
  // what is drawn over it goes to `ueber` (at most its size) as the window rectangles the
  // frame must draw again.
  // The same for the pixels at `lage` of children of `eltern` that move together (the
  // viewer's content, or the children one layout moved by one whole-pixel step): beneath
  // them at their parent's level, what draws only inside one of the rectangles `frei`
  // (drawn again after the move, with what the move carries out of them) counts as not
  // drawn; children after the first that do not move are drawn again like what lies over.
  bool Zugfrei(const Visual& eltern, std::span<Visual* const> kinder, const ScrollViewer* viewer,
               const raster::PixelRechteck& lage, double skalierung, bool deckend, std::int32_t sx, std::int32_t sy,
               std::span<raster::PixelRechteck> ueber, std::size_t& anzahl,
               std::span<const raster::PixelRechteck> frei = {});
  bool Zugfrei(const ScrollViewer& viewer, const raster::PixelRechteck& lage, double skalierung, bool deckend,
               std::int32_t sx, std::int32_t sy, std::span<raster::PixelRechteck> ueber, std::size_t& anzahl);

  // A child's same-size move that this renderer's layout took over (Nahtstellen::Versetzt):
  // its subtree's drawn extents at the old place (window units) and its parent's
  // transform then, to tell at the frame whether its pixels may move with it.
  struct Versatz {
    std::weak_ptr<Visual> halt;
    Visual* v = nullptr;
    Visual* eltern = nullptr;
    graphics::Rect vorher{};
    graphics::Matrix elternZurWurzel{};
    double dx = 0, dy = 0;
  };
  static constexpr std::size_t HoechstensVersaetze = 64;
  std::array<Versatz, HoechstensVersaetze> versaetze_{};
  std::size_t versatzzahl_ = 0;
  double versatzmass_ = 1;
  // The seam's entry: the renderer laying out on this thread, asked about one move.
  static bool Versetzt(Visual& kind, const graphics::Rect& alt, const graphics::Rect& neu);
  bool NimmVersatz(Visual& kind, const graphics::Rect& alt, const graphics::Rect& neu);
  // A new size the layout gave a visual: taken over (nothing reported) when it cannot
  // change a pixel by itself.
  bool NimmGroesse(Visual& kind, const graphics::Rect& alt, const graphics::Rect& neu);
  // The frame's layout, with this renderer taking moves over when the frame may move pixels.
  void LegeAus(double breite, double hoehe, double skalierung);
  // The moves taken over: children of one parent moved by one whole-pixel step whose
  // window pixels may move (as Zugfrei tells) are moved, and what they uncover, what lies
  // over them and this frame's changes they carried join the frame's n rectangles; every
  // other move is reported at both places (all of them when not `ziehen`; none in a frame
  // that draws everything, `ganz`). Returns the frame's new count.
  std::size_t FolgeVersaetzen(std::size_t n, bool ganz, bool ziehen, double skalierung);
  // What was reported into the root since the frame took its regions, joined to the
  // frame's n rectangles; the new count.
  std::size_t NimmWurzelschmutz(std::size_t n, double skalierung);
  // Moves the pixels of r inside the window surface by (sx, sy), rows in an order safe for
  // the overlap; what leaves r is dropped, what is exposed keeps its old pixels.
  static void VerschiebeBereich(raster::PixelFlaeche& f, const raster::PixelRechteck& r, std::int32_t sx,
                                std::int32_t sy) noexcept;
  // The viewer's window rectangle in pixels when it maps one to one onto them (pure
  // translations, whole pixels), else empty.
  static raster::PixelRechteck Fensterlage(const ScrollViewer& viewer, double skalierung);
  // What a visual's own drawing, at its transform to the window, paints over `lage`: 1
  // one opaque colour on every pixel (nothing beneath shows there), 2 one translucent
  // colour (or nothing) on every pixel, -1 anything else. Told by drawing it alone into a
  // scratch surface of that size, once per recording of it.
  int Gleichmaessig(const Visual& v, const std::shared_ptr<const graphics::DrawingList>& eigen,
                          const graphics::Matrix& zurWurzel, const raster::PixelRechteck& lage, double skalierung);
  struct Grundprobe {
    const Visual* v = nullptr;
    std::shared_ptr<const graphics::DrawingList> liste;  // held, so its address stays its own
    std::int64_t version = -1;
    graphics::Matrix zurWurzel;
    raster::PixelRechteck lage{};
    double skalierung = 0;
    int art = -1;
  };
  Grundprobe grundprobe_;
  std::shared_ptr<raster::PixelFlaeche> probeflaeche_;
  graphics::DrawingListPtr probeliste_ = graphics::DrawingList::CreateReusable();
  // Pixels the last frame moved in the window instead of drawing them.
  std::int64_t verschoben_ = 0;
  // The layers whose window pixels this frame moved: should the frame drop or remake a
  // surface, that window rectangle is drawn after all; each is presented with the frame.
  struct Zug {
    const ScrollViewer* viewer = nullptr;
    const raster::PixelFlaeche* flaeche = nullptr;
    raster::PixelRechteck lage{};
  };
  std::array<Zug, HoechstensBereiche> zuege_{};
  std::size_t zugzahl_ = 0;
  // What a frame that moved pixels presents: its rectangles joined with the moved ones.
  std::array<raster::PixelRechteck, HoechstensBereiche> gezeigt_{};

  // Records the root culled to the view rectangles, collecting the viewers that drew
  // through their layer.
  void NimmAuf(std::span<const graphics::Rect> ansichten);
  // Creates, replaces and drops layer surfaces so that suitable candidates get one
  // within the budget of one window surface; true when the recording must be redone.
  bool OrdneEbenen(double skalierung);
  // Takes every layer's pending regions and notes its ring row, at a frame's start.
  void NimmEbenenschmutz() noexcept;
  // The regions reported into the layers while the frame recorded, added to what the
  // frame takes of them (the last slot takes the union when all are used); whether
  // there were any.
  bool NimmEbenenschmutzNach() noexcept;
  Ebenenplan Plane(const Ebenenplatz& platz, double skalierung) const;
  // Before a recording: each layer records its content only where the frame will draw
  // the layer, and shows its pixels at the ring row they will have.
  void SetzeEbenensichten(double skalierung);
  // Brings every layer's pixels up to date: moved by a whole-pixel scroll with the
  // exposed strips drawn, or drawn whole, and the content's dirty regions drawn.
  void FuehreEbenenNach(double skalierung);
  // Clears a rectangle of a layer (its rows counted from the layer's top) and draws the
  // layer's list into it, in the one or two parts it has in the ring.
  void ZeichneInRing(Ebenenplatz& platz, Verschiebeebene& ebene, const raster::PixelRechteck& r, double skalierung);
  // After drawing rows [von, von + anzahl) of a layer bitmap over the columns of r:
  // which of them are now known opaque.
  static void MerkeDeckung(Ebenenplatz& platz, const raster::PixelFlaeche& f, const raster::PixelRechteck& r,
                           std::int32_t von, std::int32_t anzahl) noexcept;
  // The window rows of a band beneath which the shown layer is known opaque, as one
  // rectangle (the longest run); empty when none.
  raster::PixelRechteck Gedeckt(const raster::PixelRechteck& band) const noexcept;
  // How many window rows from y down, within the rows of r, the shown layer covers with
  // rows known opaque; 0 when none or when y lies above the layer.
  std::int32_t GedeckteZeilen(std::int32_t y, const raster::PixelRechteck& r) const noexcept;
  bool IstKandidat(const Visual* viewer) const noexcept;
  std::ptrdiff_t Platz(const Visual* viewer) const noexcept;
  // Clears a frame rectangle and draws the list into it.
  void ZeichneBereich(const raster::PixelRechteck& r, double skalierung);
  // A list this short is drawn in bands of about Bandpixel pixels (256 KiB).
  static constexpr std::size_t KurzeListe = 256;
  static constexpr std::int32_t Bandpixel = 65'536;
  // Every live layer's pixels released, the list emptied.
  void GibEbenenFrei() noexcept;
  // After a failed frame: every live layer is drawn whole next time.
  void MarkiereEbenenUngueltig() noexcept;

  std::shared_ptr<UIElement> wurzel_;
  raster::Rasterisierer rasterisierer_;
  graphics::DrawingContext aufnahme_;
  graphics::DrawingListPtr liste_;
  std::array<graphics::Rect, HoechstensBereiche> schmutz_{};
  std::array<raster::PixelRechteck, HoechstensBereiche> bereiche_{};
  std::array<graphics::Rect, HoechstensBereiche> ansichten_{};
  std::shared_ptr<raster::PixelFlaeche> flaeche_;
  std::vector<Visual*> kandidaten_;
  std::vector<Ebenenplatz> ebenen_;
  std::array<raster::PixelRechteck, HoechstensEbenenbereiche> ebenenbereiche_{};
  Deckung deckung_;
  std::int64_t ungeloescht_ = 0;
  std::int64_t glattkopiert_ = 0;
  std::uint32_t loeschwert_;
  bool uebersprungen_ = false;
  bool ganz_ = true;
  bool ruhig_ = true;
};

}  // namespace ostrel::ui
