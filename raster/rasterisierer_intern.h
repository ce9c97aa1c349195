#pragma once
// What a Rasterisierer keeps between and during draws: the command walk's state and its
// stack, clips, lazily allocated transparency layers and masks with their pools, the
// edge table, accumulator and stroker of the fill, and what Beobachte and KenneDeckend
// were told. Shared by the rasteriser's source files and its tests; callers see only
// raster/rasterisierer.h.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graphics/zeichenliste.h"
#include "raster/abtaster_intern.h"
#include "raster/akkumulator_intern.h"
#include "raster/glyphencache.h"
#include "raster/konturen_intern.h"
#include "raster/mischen_intern.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "raster/strichzieher_intern.h"

namespace ostrel::raster {

struct Rasterisierer::Innen {
  using Maskenfeld = std::shared_ptr<std::vector<std::uint8_t>>;

  struct Ziel {
    PixelFlaeche* Flaeche = nullptr;
    std::int32_t UrsprungX = 0;
    std::int32_t UrsprungY = 0;
  };

  struct Eintrag {
    Maskenfeld Maske;
    std::unique_ptr<PixelFlaeche> Ebene;
    graphics::MaskPtr Weich;
    double Deckkraft = 1;
    graphics::DrawingCommandKind Art = graphics::DrawingCommandKind::PushTransform;
    bool Wartet = false;
    graphics::BlendMode Mischung = graphics::BlendMode::Normal;
    graphics::Matrix Matrix;
    PixelRechteck Grenze;
    PixelRechteck Bezug;
    Innen::Ziel Ziel;
  };

  static constexpr std::size_t HoechstensImPool = 8;
  static constexpr std::int64_t GroessteEbene = 8'388'608;
  static constexpr std::size_t GroessteMaske = 16'777'216;
  static constexpr std::int32_t Bandhoehe = 32;
  // Coverage below this weight leaves a pixel unchanged.
  static constexpr float KleinsteDeckung = 1.0f / 512.0f;

  explicit Innen(std::shared_ptr<Glyphencache> glyphencache);
  Innen(const Innen&) = delete;
  Innen& operator=(const Innen&) = delete;

  static Innen& Von(Rasterisierer& r) noexcept { return *r.innen_; }

  void Zeichne(const graphics::DrawingList* liste, PixelFlaeche* ziel, PixelRechteck clip, double skalierung,
               std::int32_t zeilenversatz);
  // The walk over a target whose pixel (0, 0) stands for device pixel ursprung, writing
  // only inside clip, with bezug as the whole of what a draw without clip would cover
  // (it holds clip). Zeichne and the opacity masks' drawing come here.
  void Zeichne(const graphics::DrawingList& liste, Ziel ziel, PixelRechteck clip, PixelRechteck bezug,
               double skalierung);
  void GibPufferFrei();

  void Beobachte(const graphics::BitmapSource* bild, PixelRechteck bereich) noexcept {
    zeuge_ = {bild, bereich};
  }
  bool get_Gedeckt() const noexcept;

  void KenneDeckend(const graphics::BitmapSource& bild, std::span<const std::uint8_t> zeilen) noexcept;
  void VergissDeckend() noexcept {
    deckendzahl_ = 0;
    glattkopiert_ = 0;
  }
  std::int64_t get_Glattkopiert() const noexcept { return glattkopiert_; }

  // Compositing (mischen.h), under the names the rest of the rasteriser uses.
  static void MischePixel(std::uint32_t& wort, float r, float g, float b, float a) noexcept {
    raster::MischePixel(wort, r, g, b, a);
  }
  static std::uint32_t Kanal(float x) noexcept { return raster::Kanal(x); }

  // Contour queries.
  static bool Grenzen(const Konturen& k, PixelRechteck& r);
  static bool KonturAufPixeln(const Konturen& k, std::size_t index, PixelRechteck& r);
  static bool RechteckAufPixeln(const Konturen& k, PixelRechteck& r);
  static bool RingAufPixeln(const Konturen& k, PixelRechteck& aussen, PixelRechteck& innen);
  static bool Deckungsgleich(const graphics::Matrix& m, std::int32_t& tx, std::int32_t& ty) noexcept;
  static double Strichrand(const graphics::Pen& stift, const graphics::Matrix& m) noexcept;

  // For the tests: what pools and stack hold between calls.
  std::size_t get_Ebenenpool() const noexcept { return ebenenpool_.size(); }
  std::size_t get_Maskenpool() const noexcept { return maskenpool_.size(); }
  // For the tests: masks written, solid rectangles blended under them and unmasked
  // coverage rows of one colour composited pixel by pixel, the form the run and vector
  // paths must equal byte for byte.
  bool einzeln_ = false;

  void Schiebe(graphics::DrawingCommandKind art);
  void Nimm();
  void Raeume();
  void Materialisiere();
  void Verschmelze(Eintrag& e, const float* maske);
  const float* Maskenwerte(const Eintrag& e);
  void Beschneide(const graphics::PathGeometry& geometrie);
  std::unique_ptr<PixelFlaeche> HoleEbene(std::int32_t breite, std::int32_t hoehe);
  void GibEbeneFrei(std::unique_ptr<PixelFlaeche> ebene);
  Maskenfeld HoleMaske(std::size_t laenge);
  void GibMaskeFrei();
  void GibFrei(Maskenfeld maske);

  bool Ausserhalb(const graphics::Matrix& m, double x, double y, double w, double h, double rand) const noexcept;
  void ZeichneGeometrie(const graphics::DrawingCommand& befehl);
  void ZeichneBild(const graphics::DrawingCommand& befehl);
  void FuelleRechteck(PixelRechteck r, const graphics::Brush* pinsel);
  void KopiereBild(const graphics::BitmapSource& bild, std::int32_t tx, std::int32_t ty, PixelRechteck r);

  void ZeichneGlyphen(const graphics::GlyphRunPtr& lauf, const graphics::Brush* pinsel);
  void ZeichneGlyphe(const graphics::TypefacePtr& schrift, const graphics::Schriftbild* echt, bool ohne, bool cache,
                     std::uint32_t glyphe, const graphics::Matrix& g, double upem, double pixelJeEm,
                     const Abtaster& abtaster, const graphics::Brush* pinsel);
  bool ZeichneMaske(const graphics::TypefacePtr& schrift, std::uint32_t glyphe, const graphics::Matrix& g,
                    double upem, const Abtaster& abtaster);
  void BlendeMaske(const GlyphMaske& maske, std::int32_t mx, std::int32_t my, PixelRechteck r, const Farbwert& c);
  void ZeichneFarbig(const graphics::Matrix& g, const graphics::Brush* pinsel);
  void ZeichneFarbbild(const graphics::Farbbild& bild, const graphics::Matrix& g);

  void Fuelle(const Konturen& k, graphics::FillRule regel, const graphics::Brush* pinsel, std::vector<std::uint8_t>* maske,
              const graphics::Matrix* pinselMatrix);
  // umfang: the contours' pixel bounds (Grenzen); what of it lies in grenze_ is written.
  // merken false: the fill is not kept, nor looked up.
  void Fuelle(const Konturen& k, PixelRechteck umfang, graphics::FillRule regel, const Abtaster& abtaster,
              std::vector<std::uint8_t>* maske, bool merken = true);
  void Kantenpuffer(std::int32_t punkte);
  std::int32_t LegeKantenAn(const Konturen& k);
  // The coverage rows of a few shapes filled whole, kept as the accumulator gave them
  // (the runs, and the pixels between them one by one). A shape met again whose points
  // lie at the same places relative to its accumulation rectangle, exactly (a button
  // redrawn with another background, the next button of a row, the same thumb moved by
  // whole pixels), feeds the accumulator the same numbers, so its rows are replayed
  // instead of summed: the same coverage to the bit, whatever the clip.
  struct Deckungsbild {
    std::uint64_t zuletzt = 0;
    std::uint64_t schluessel = 0;
    std::int32_t regel = -1;
    PixelRechteck bereich;
    // The points less the rectangle's corner, exact.
    std::vector<double> x, y;
    std::vector<Konturen::Kontur> konturen;
    // Per row the first run and the first value; one more entry closes the last row.
    std::vector<std::int32_t> zeileLauf, zeileWert;
    std::vector<Akkumulator::Lauf> laeufe;
    std::vector<float> werte;
    // More single values than GroessteEinzelwerte were met: only kept as a shape not
    // to keep, so that its parts are not accumulated whole again and again.
    bool zuViel = false;
  };
  static constexpr std::size_t Deckungsbilder = 256;
  // Up to this many pixels a fill is kept, and up to this many single values (beside
  // its runs): the controls' shapes, not a page's or a glyph outline's.
  static constexpr std::int64_t GroessteDeckung = 65'536;
  static constexpr std::size_t GroessteEinzelwerte = 8192;
  // Two ways per set of the hash of the fill's key, so looking costs two compares.
  std::array<Deckungsbild, Deckungsbilder> deckungsbilder_{};
  std::uint64_t deckungszeit_ = 0;
  // The keys of fills met once, direct-mapped: a shape is kept when it comes again, so
  // a frame of many shapes drawn once each pays no copy for shapes never replayed.
  static constexpr std::size_t Deckungsgesehen = 512;
  std::array<std::uint64_t, Deckungsgesehen> deckungGesehen_{};
  // Whether a fill like this (by a short key) was met before; notes it.
  bool DeckungWiedergesehen(const Konturen& k, const PixelRechteck& a, std::int32_t regel) noexcept;
  // The points of the fill being looked up, less its rectangle's corner, and their hash.
  std::vector<double> deckungX_, deckungY_;
  std::uint64_t deckungSchluessel_ = 0;
  // Whether k's points, less a's corner, are exact (then deckungX_ … hold them); only
  // such fills are kept and found.
  bool BereiteDeckung(const Konturen& k, const PixelRechteck& a, std::int32_t regel);
  // The kept coverage of the fill BereiteDeckung was given (zuViel: one not to keep), or
  // null.
  const Deckungsbild* FindeDeckung(const Konturen& k, const PixelRechteck& a, std::int32_t regel) noexcept;
  // Starts keeping the coverage of k over a; rows follow in order through MerkeZeile.
  Deckungsbild* BeginneDeckung(const Konturen& k, const PixelRechteck& a, std::int32_t regel);
  // One row of the whole width as Akkumulator::Deckung gave it (von 0).
  static void MerkeZeile(Deckungsbild& d, const float* werte, std::span<const Akkumulator::Lauf> laeufe);
  // Makes d findable once it holds every row.
  void SchliesseDeckung(Deckungsbild& d);
  // Row z of d as Akkumulator::Deckung gives it for laenge pixels from links, into
  // werte and laeufe.
  static void SpieleAb(const Deckungsbild& d, std::int32_t z, std::int32_t links, std::int32_t laenge, float* werte,
                       std::vector<Akkumulator::Lauf>& laeufe, float unbeschrieben);
  // laeufe: runs of one coverage within the row (Akkumulator::Deckung), or none.
  void Mische(std::int32_t y, std::int32_t x, const float* deckung, std::int32_t anzahl, const Abtaster& abtaster,
              std::span<const Akkumulator::Lauf> laeufe = {});
  // laeufe as for Mische; with them the row's runs need not be in deckung.
  void SchreibeMaske(std::int32_t y, std::int32_t x, const float* deckung, std::int32_t anzahl,
                     std::vector<std::uint8_t>& maske, std::span<const Akkumulator::Lauf> laeufe = {});
  // A solid colour over r under the clip mask.
  void FuelleUnterMaske(PixelRechteck r, const Farbwert& c);
  std::uint32_t* Zeile(std::int32_t x, std::int32_t y) noexcept {
    return ziel_.Flaeche->get_Pixel().data() +
           (static_cast<std::size_t>(y - ziel_.UrsprungY) * ziel_.Flaeche->get_Breite() + (x - ziel_.UrsprungX));
  }
  // The target's lines at columns a and b of rows [von, bis), all inside the clip.
  void VorholeSpalten(std::int32_t a, std::int32_t b, std::int32_t von, std::int32_t bis) noexcept {
    for (std::int32_t y = von; y < bis; ++y) {
      Vorhole(Zeile(a, y));
      Vorhole(Zeile(b, y));
    }
  }
  // Rows a few further down than the one a rectangle fill writes: small boxes are
  // scattered over the surface, so their rows are met cold, each one a surface width from
  // the last. At row y of r the row Voraus below, at its first row all up to there.
  static constexpr std::int32_t Voraus = 6;
  void VorholeVoraus(const PixelRechteck& r, std::int32_t y) noexcept {
    const std::int32_t spalten = std::min(r.Breite, 128);
    auto zeile = [&](std::int32_t z) {
      for (std::int32_t i = 0; i < spalten; i += 16) Vorhole(Zeile(r.X + i, z));
    };
    if (y == r.Y)
      for (std::int32_t z = y; z < y + Voraus && z < r.get_Unten(); ++z) zeile(z);
    if (y + Voraus < r.get_Unten()) zeile(y + Voraus);
  }
  const std::uint8_t* Maskenzeile(std::int32_t x, std::int32_t y) const noexcept {
    return maske_->data() + (static_cast<std::size_t>(y - region_.Y) * region_.Breite + (x - region_.X));
  }

  std::shared_ptr<Glyphencache> glyphen_;
  Akkumulator akku_{1024};
  Konturen pfad_;
  // Flattened geometries of recent draws: a partial frame draws the shapes of the same
  // region again under the same transforms, and its neighbours' shapes for a pixel
  // strip each. An entry serves only a geometry whose verb list (immutable, kept alive
  // here), points and transform are bit for bit those it was made from, so a geometry
  // rewritten in place is flattened afresh. The least recently used entry is rewritten
  // into its own buffers.
  struct Abflachung {
    // Only to find the entry quickly: whether it serves is decided by the bits below.
    const graphics::PathGeometry* geometrie = nullptr;
    graphics::Verbliste verben;
    std::vector<graphics::Point> punkte;
    graphics::Matrix matrix;
    bool flach = false;
    Konturen konturen;
    std::uint64_t zuletzt = 0;
    // The contours' edge table sorted by top, made by the first fill of them (-1: not
    // yet): it depends on nothing else.
    std::int32_t kanten = -1;
    std::vector<std::int32_t> von, bis, reihenfolge;
    std::vector<float> oben, unten;
  };
  static constexpr std::size_t Abflachungen = 64;
  std::vector<Abflachung> abflachungen_;
  // The entry Flache answered last, whose contours the next fill most likely gets.
  Abflachung* letzteAbflachung_ = nullptr;
  std::uint64_t abflachzeit_ = 0;
  // The contours of g under matrix_; null when they are empty (Abflacher::Flache false).
  const Konturen* Flache(const graphics::PathGeometry& g);
  Konturen strich_;
  Strichzieher strichzieher_;
  std::vector<float> deckung_;
  std::vector<Akkumulator::Lauf> laeufe_;
  // Per coverage byte of a glyph mask: the last word it was composited over and the
  // result, for the colour glyphfarbe_.
  // Per byte also what its weight asks for: nothing (below the smallest coverage), the
  // colour's full word (opaque at full weight, kept in Nachher), or a blend.
  struct Glyphmerk {
    enum : std::uint8_t { Nichts, Voll, Mischen };
    std::uint32_t Vorher = 0, Nachher = 0;
    bool Gueltig = false;
    std::uint8_t Art = Nichts;
    float Gewicht = 0;
  };
  std::array<Glyphmerk, 256> glyphmerk_{};
  Farbwert glyphfarbe_{};
  bool glyphmerkGueltig_ = false;
  // Per alpha byte of an unmasked image copy: the last translucent word, the target
  // word it was composited over and the result.
  struct Bildmerk {
    std::uint32_t Quelle = 0, Vorher = 0, Nachher = 0;
  };
  std::array<Bildmerk, 256> bildmerk_{};
  // One word and one row of an unmasked copy, through bildmerk_.
  void KopiereWort(std::uint32_t& ziel, std::uint32_t p) noexcept;
  void KopiereZeile(std::uint32_t* ziel, const std::uint32_t* s, std::int32_t n) noexcept;
  std::vector<graphics::Farbebene> ebenen_;
  std::vector<float> maskenwerte_;
  // The pixels a glyph run can write under one transform, from the last draw that went
  // through all its glyphs: a run that cannot meet grenze_ is passed over whole, so a
  // small dirty rectangle in a block of text costs its own lines' glyphs only. A run is
  // known by its object, alive (the weak reference), and never changes but for internal
  // runs, which are not kept. Direct-mapped by address, so looking costs nothing.
  struct Tintenmerk {
    std::uint64_t Fassung = 0;  // the run's content (no run has 0)
    double Upem = 0;
    graphics::Matrix Matrix;
    PixelRechteck Tinte;
    // Per glyph, in run order; empty boxes for glyphs that draw nothing.
    std::vector<PixelRechteck> Glyphen;
  };
  static constexpr std::size_t Tintenmerke = 256;
  std::array<Tintenmerk, Tintenmerke> tintenmerk_{};
  // Where the glyph being drawn can write; false once its place has no finite box.
  PixelRechteck tinte_;
  std::vector<PixelRechteck> glyphtinten_;
  bool tinteBegrenzt_ = true;
  void MerkeTinte(const PixelRechteck& r) noexcept;
  void MerkeTinte(const graphics::Matrix& m, const graphics::Rect& b) noexcept;

  // The edge table of the fill.
  std::vector<std::int32_t> kanteVon_, kanteBis_, reihenfolge_, aktiv_;
  std::vector<float> kanteOben_, kanteUnten_, schluessel_;
  // Scratch of the fill: the sort words of the edge order, the active edges' bits.
  std::vector<std::uint64_t> sortierung_, aktivBits_;

  std::vector<Eintrag> stapel_;
  std::size_t tiefe_ = 0;
  graphics::Matrix matrix_;
  PixelRechteck grenze_;
  // What grenze_ would be had the call's clip been the whole surface: the same pushes
  // narrow both. Fills accumulate over it, so their pixels do not depend on the clip.
  PixelRechteck bezug_;
  Maskenfeld maske_;
  Ziel ziel_;
  PixelRechteck region_;
  std::int32_t wartend_ = 0;

  // What Beobachte watches and what the last draw saw of it.
  struct Zeuge {
    const graphics::BitmapSource* Bild = nullptr;
    PixelRechteck Bereich;
    const PixelFlaeche* Ziel = nullptr;
    std::array<PixelRechteck, HoechstensDeckteile> Teile{};
    std::size_t Anzahl = 0;
    std::int64_t Flaeche = 0;
    bool Verfehlt = false;
  } zeuge_;
  // Notes a copy of the watched bitmap over r, which is whole when nothing of it inside
  // the watched area was blended.
  void Bezeuge(const PixelRechteck& r, bool ganz) noexcept;

  struct Deckend {
    const graphics::BitmapSource* Bild = nullptr;
    std::span<const std::uint8_t> Zeilen;
  };
  std::array<Deckend, HoechstensDeckendeBilder> deckend_{};
  std::size_t deckendzahl_ = 0;
  std::int64_t glattkopiert_ = 0;
  // The flags told for the bitmap, one per pixel row, or null.
  const std::uint8_t* DeckendeZeilen(const graphics::BitmapSource& bild) const noexcept;

  std::vector<std::unique_ptr<PixelFlaeche>> ebenenpool_;
  std::vector<Maskenfeld> maskenpool_;
};

}  // namespace ostrel::raster
