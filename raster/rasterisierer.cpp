/*
 * Plays a drawing list onto a pixel surface. The public class forwards to Innen, whose Zeichne
 * walks the commands with a current matrix, clip mask, bounds, reference rectangle and target.
 * Each push saves that state on a stack and Pop restores the part its kind changes. Opacity, blend
 * and soft-mask groups first only wait; Materialisiere gives them layers, and Pop merges a layer
 * into the target below it. Layers and masks come from pools that outlast a draw, and Raeume
 * empties the stack before and after each one.
 */
#include "raster/rasterisierer.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "graphics/zeichenkontext.h"
#include "raster/abflacher_intern.h"
#include "raster/mischmodi_intern.h"
#include "raster/rasterisierer_intern.h"

namespace ostrel::raster {

using graphics::DrawingCommandKind;

Rasterisierer::Rasterisierer() : Rasterisierer(std::make_shared<Glyphencache>(Glyphencache::Standardbudget)) {}

Rasterisierer::Rasterisierer(std::shared_ptr<Glyphencache> glyphencache)
    : innen_(std::make_unique<Innen>(std::move(glyphencache))) {}

// Defined where Innen is a complete type, as unique_ptr needs in order to delete it.
Rasterisierer::~Rasterisierer() = default;

void Rasterisierer::Zeichne(const graphics::DrawingList* liste, PixelFlaeche* ziel, PixelRechteck clip,
                            double skalierung, std::int32_t zeilenversatz) {
  innen_->Zeichne(liste, ziel, clip, skalierung, zeilenversatz);
}

void Rasterisierer::GibPufferFrei() { innen_->GibPufferFrei(); }

void Rasterisierer::Beobachte(const graphics::BitmapSource* bild, PixelRechteck bereich) noexcept {
  innen_->Beobachte(bild, bereich);
}

bool Rasterisierer::get_Gedeckt() const noexcept { return innen_->get_Gedeckt(); }

void Rasterisierer::KenneDeckend(const graphics::BitmapSource& bild, std::span<const std::uint8_t> zeilen) noexcept {
  innen_->KenneDeckend(bild, zeilen);
}

void Rasterisierer::VergissDeckend() noexcept { innen_->VergissDeckend(); }

std::int64_t Rasterisierer::get_Glattkopiert() const noexcept { return innen_->get_Glattkopiert(); }

const std::shared_ptr<Glyphencache>& Rasterisierer::get_Glyphencache() const noexcept { return innen_->glyphen_; }

// The stack must not start empty: Schiebe grows it by doubling its size, and twice zero is still
// zero.
Rasterisierer::Innen::Innen(std::shared_ptr<Glyphencache> glyphencache)
    : glyphen_(std::move(glyphencache)),
      deckung_(256),
      kanteVon_(256),
      kanteBis_(256),
      reihenfolge_(256),
      aktiv_(256),
      kanteOben_(256),
      kanteUnten_(256),
      schluessel_(256),
      stapel_(16) {}

// Gives back memory kept between draws. The glyph cache may be shared, so clearing it also drops
// the masks of every other rasteriser that uses it.
void Rasterisierer::Innen::GibPufferFrei() {
  ebenenpool_.clear();
  maskenpool_.clear();
  letzteAbflachung_ = nullptr;
  tintenmerk_ = {};
  abflachungen_.clear();
  abflachungen_.shrink_to_fit();
  deckungsbilder_ = {};
  deckungGesehen_ = {};
  if (glyphen_) glyphen_->Leere();
}

void Rasterisierer::Innen::Zeichne(const graphics::DrawingList* liste, PixelFlaeche* ziel, PixelRechteck clip,
                            double skalierung, std::int32_t zeilenversatz) {
  if (!liste) throw NullArgumentFehler("liste");
  if (!ziel) throw NullArgumentFehler("ziel");
  // isfinite rejects NaN and infinity, the second test zero and negative scales.
  if (!std::isfinite(skalierung) || !(skalierung > 0))
    throw BereichsFehler("skalierung", std::to_string(skalierung),
                         "Die Skalierung muss endlich und grösser als 0 sein.");
  const PixelRechteck flaeche{0, zeilenversatz, ziel->get_Breite(), ziel->get_Hoehe()};
  // A ring of rows holds the device rows 0 … height, each part drawn at its own offset:
  // the whole surface is those rows whatever the offset, as for the draw that fills it
  // from row 0.
  const PixelRechteck ganz = ziel->get_Gesamt();
  // Clipping to the rows the surface holds keeps later writes inside its pixel array.
  const PixelRechteck region = clip.Schnitt(flaeche);
  // With height 600 and offset -590 the surface holds device rows -590 to 9. A clip of rows 0 to 9
  // also lies within rows 0 to 599, so the whole surface from row 0 becomes the reference.
  Zeichne(*liste, {ziel, 0, zeilenversatz}, region, region.Schnitt(ganz) == region ? ganz : flaeche, skalierung);
}

void Rasterisierer::Innen::Zeichne(const graphics::DrawingList& liste, Ziel ziel, PixelRechteck clip,
                                   PixelRechteck bezug, double skalierung) {
  // Starts from an empty stack and no mask.
  Raeume();
  zeuge_.Ziel = ziel.Flaeche;
  // The coverage count restarts before the return for an empty region, so get_Gedeckt cannot
  // report the result of an earlier draw.
  zeuge_.Anzahl = 0;
  zeuge_.Flaeche = 0;
  zeuge_.Verfehlt = false;
  region_ = clip;
  grenze_ = region_;
  bezug_ = bezug;
  if (region_.get_IstLeer()) return;
  matrix_ = graphics::Matrix{skalierung, 0, 0, skalierung, 0, 0};
  // Every write goes through Zeile, which subtracts the target's origin.
  ziel_ = ziel;
  try {
    for (const graphics::DrawingCommand& befehl : liste.get_Commands()) {
      switch (befehl.Kind) {
        case DrawingCommandKind::DrawGeometry: ZeichneGeometrie(befehl); break;
        case DrawingCommandKind::PushTransform:
          Schiebe(befehl.Kind);
          // The new transform acts first and the enclosing one after it: a shift by 10 inside a
          // scale of 2 moves the drawing by 20 pixels.
          matrix_ = befehl.Transform * matrix_;
          break;
        case DrawingCommandKind::PushClip:
          Schiebe(befehl.Kind);
          // Without a geometry the clip stays as it is, but the push above still happened, so the
          // matching Pop finds its entry.
          if (befehl.Geometry) Beschneide(*befehl.Geometry);
          break;
        case DrawingCommandKind::PushOpacity:
        case DrawingCommandKind::PushBlendMode:
        case DrawingCommandKind::PushOpacityMask: {
          Schiebe(befehl.Kind);
          // Fetched only after Schiebe, which may move the whole stack and which resets these
          // fields.
          Eintrag& e = stapel_[tiefe_ - 1];
          e.Deckkraft = befehl.Opacity;
          e.Mischung = befehl.Blend;
          e.Weich = befehl.Mask;
          // A group whose bounds are already empty never waits, so no layer is made for it.
          e.Wartet = !grenze_.get_IstLeer();
          if (e.Wartet) ++wartend_;
          break;
        }
        case DrawingCommandKind::Pop: Nimm(); break;
        case DrawingCommandKind::DrawGlyphRun:
          if (befehl.GlyphRun) ZeichneGlyphen(befehl.GlyphRun, befehl.Brush.get());
          break;
        case DrawingCommandKind::DrawImage: ZeichneBild(befehl); break;
        default: break;
      }
    }
  } catch (...) {
    // Returns borrowed layers and masks to the pools before the exception goes on, so the object
    // can be used for another draw.
    Raeume();
    throw;
  }
  Raeume();
}

// The parts kept by Bezeuge are disjoint, so equal areas mean full coverage: 100 × 30 and 100 × 20
// add up to the 5000 pixels of a 100 × 50 area.
bool Rasterisierer::Innen::get_Gedeckt() const noexcept {
  const PixelRechteck& b = zeuge_.Bereich;
  return zeuge_.Bild && !b.get_IstLeer() && !zeuge_.Verfehlt &&
         zeuge_.Flaeche == std::int64_t(b.Breite) * b.Hoehe;
}

// Keeps the bitmap's address and a view of the flags, not copies, so both must stay alive until
// VergissDeckend. A second call for the same bitmap replaces its flags; when the table is full, a
// new bitmap is left out and DeckendeZeilen returns null for it.
void Rasterisierer::Innen::KenneDeckend(const graphics::BitmapSource& bild, std::span<const std::uint8_t> zeilen) noexcept {
  // Flags for another number of rows than the bitmap has belong to something else.
  if (zeilen.size() != static_cast<std::size_t>(bild.get_PixelHeight())) return;
  for (std::size_t i = 0; i < deckendzahl_; ++i) {
    if (deckend_[i].Bild == &bild) {
      deckend_[i].Zeilen = zeilen;
      return;
    }
  }
  if (deckendzahl_ < deckend_.size()) deckend_[deckendzahl_++] = {&bild, zeilen};
}

const std::uint8_t* Rasterisierer::Innen::DeckendeZeilen(const graphics::BitmapSource& bild) const noexcept {
  for (std::size_t i = 0; i < deckendzahl_; ++i) {
    if (deckend_[i].Bild == &bild) return deckend_[i].Zeilen.data();
  }
  return nullptr;
}

// Only what falls inside the watched area counts. Once Verfehlt is set it stays set until the next
// draw, whatever is reported later.
void Rasterisierer::Innen::Bezeuge(const PixelRechteck& r, bool ganz) noexcept {
  const PixelRechteck q = r.Schnitt(zeuge_.Bereich);
  if (q.get_IstLeer()) return;
  // Disjoint parts of the area whose sizes add up to it cover it; overlapping ones
  // would count a pixel twice, so they and any part beyond the few kept fail it.
  bool frei = ganz && zeuge_.Anzahl < zeuge_.Teile.size();
  for (std::size_t i = 0; frei && i < zeuge_.Anzahl; ++i) frei = zeuge_.Teile[i].Schnitt(q).get_IstLeer();
  if (!frei) {
    zeuge_.Verfehlt = true;
    return;
  }
  zeuge_.Teile[zeuge_.Anzahl++] = q;
  zeuge_.Flaeche += std::int64_t(q.Breite) * q.Hoehe;
}

// Saves the state before the caller changes it. Growing the stack moves its entries, so no
// reference to one may be held across this call. The mask is shared rather than copied, which lets
// Pop see by comparing pointers whether the clip replaced it.
void Rasterisierer::Innen::Schiebe(DrawingCommandKind art) {
  if (tiefe_ == stapel_.size()) stapel_.resize(stapel_.size() * 2);
  Eintrag& e = stapel_[tiefe_++];
  e.Maske = maske_;
  e.Ebene.reset();
  e.Weich.reset();
  e.Deckkraft = 1;
  e.Art = art;
  e.Wartet = false;
  e.Mischung = graphics::BlendMode::Normal;
  e.Matrix = matrix_;
  e.Grenze = grenze_;
  e.Bezug = bezug_;
  e.Ziel = ziel_;
}

void Rasterisierer::Innen::Nimm() {
  // A Pop without an open push never comes from a recording; it is ignored, so the
  // state of the enclosing groups stays as it was.
  if (tiefe_ == 0) return;
  Eintrag e = std::move(stapel_[--tiefe_]);
  // Resets the slot so that it holds no mask or layer until its next use.
  stapel_[tiefe_] = Eintrag{};
  switch (e.Art) {
    case DrawingCommandKind::PushTransform: matrix_ = e.Matrix; break;
    case DrawingCommandKind::PushClip:
      // A clip to whole pixels leaves maske_ alone; giving it back here would hand out a mask the
      // enclosing clip still uses.
      if (maske_ != e.Maske) GibMaskeFrei();
      maske_ = std::move(e.Maske);
      grenze_ = e.Grenze;
      bezug_ = e.Bezug;
      break;
    default:
      if (e.Ebene) {
        // The target below must be current again before merging, because Verschmelze writes
        // through Zeile. The layer goes back to the pool only after it has been read.
        ziel_ = e.Ziel;
        const float* werte = e.Weich ? Maskenwerte(e) : nullptr;
        Verschmelze(e, werte);
        GibEbeneFrei(std::move(e.Ebene));
      } else if (e.Wartet) {
        // The group never received a layer, so there is nothing to merge.
        --wartend_;
      }
      break;
  }
}

// Unwinds the stack without merging anything. Working from the top down and restoring each saved
// mask returns every replaced mask once; the last call returns the outermost.
void Rasterisierer::Innen::Raeume() {
  while (tiefe_ > 0) {
    Eintrag e = std::move(stapel_[--tiefe_]);
    stapel_[tiefe_] = Eintrag{};
    if (e.Art == DrawingCommandKind::PushClip) {
      if (maske_ != e.Maske) GibMaskeFrei();
      maske_ = std::move(e.Maske);
    } else if (e.Ebene) {
      GibEbeneFrei(std::move(e.Ebene));
    }
  }
  wartend_ = 0;
  GibMaskeFrei();
}

// Gives every waiting group its layer, from the outermost inwards. For an opacity group holding a
// clip and a blend group, the opacity layer merges into the current target and the blend layer
// into the opacity layer; the clip entry is skipped.
void Rasterisierer::Innen::Materialisiere() {
  if (wartend_ <= 0) return;
  Ziel unten = ziel_;
  bool erstes = true;
  for (std::size_t i = 0; i < tiefe_; ++i) {
    Eintrag& e = stapel_[i];
    if (!e.Wartet) continue;
    e.Ebene = HoleEbene(e.Grenze.Breite, e.Grenze.Hoehe);
    // The first pending layer sits on the current target; each later one on the layer
    // made just before it.
    e.Ziel = erstes ? ziel_ : unten;
    erstes = false;
    e.Wartet = false;
    --wartend_;
    // The corner of the bounds becomes the layer's origin, so drawing code keeps using device
    // coordinates.
    unten = {e.Ebene.get(), e.Grenze.X, e.Grenze.Y};
  }
  ziel_ = unten;
}

void Rasterisierer::Innen::Verschmelze(Eintrag& e, const float* maske) {
  const PixelRechteck g = e.Grenze;
  const float deckkraft = static_cast<float>(e.Deckkraft);
  const std::uint32_t* ebene = e.Ebene->get_Pixel().data();
  // A pooled layer can be wider than the group, so rows are stepped by the layer's own width.
  const std::int32_t schritt = e.Ebene->get_Breite();
  for (std::int32_t y = g.Y; y < g.get_Unten(); ++y) {
    const std::uint32_t* quelle = ebene + static_cast<std::size_t>(y - g.Y) * schritt;
    std::uint32_t* ziel = Zeile(g.X, y);
    const float* mzeile = maske ? maske + static_cast<std::size_t>(y - g.Y) * g.Breite : nullptr;
    for (std::int32_t i = 0; i < g.Breite; ++i) {
      const std::uint32_t s = quelle[i];
      if (s == 0) continue;
      const float m = mzeile ? mzeile[i] * deckkraft : deckkraft;
      if (!(m > 0.0f)) continue;
      // All four channels shrink by the same factor, so the colour stays premultiplied: opacity
      // 0.5 and mask 0.5 turn an opaque pixel into alpha 0.25.
      auto kanal = [m](std::uint32_t c) { return static_cast<float>(c & 0xFF) * Eins255 * m; };
      const float r = kanal(s >> 16), gr = kanal(s >> 8), b = kanal(s), a = kanal(s >> 24);
      if (e.Mischung == graphics::BlendMode::Normal)
        MischePixel(ziel[i], r, gr, b, a);
      else
        Mischmodi::Mische(ziel[i], e.Mischung, r, gr, b, a);
    }
  }
}

// Renders the mask's drawing into a temporary layer and reduces each pixel to one weight. The
// result lies in maskenwerte_ and is overwritten by the next call.
const float* Rasterisierer::Innen::Maskenwerte(const Eintrag& e) {
  const PixelRechteck g = e.Grenze;
  // Drawn with e.Bezug's corner as the origin, as a draw without clip draws it, into a
  // layer that holds only g.
  const PixelRechteck b = e.Bezug;
  std::unique_ptr<PixelFlaeche> ebene = HoleEbene(g.Breite, g.Hoehe);
  // Hands the layer back on every way out, including an exception from the nested draw.
  struct Zurueck {
    Innen& r;
    std::unique_ptr<PixelFlaeche>& e;
    ~Zurueck() { r.GibEbeneFrei(std::move(e)); }
  } zurueck{*this, ebene};
  graphics::DrawingContext kontext;
  kontext.PushTransform(e.Matrix * graphics::Matrix::CreateTranslation(-b.X, -b.Y));
  if (e.Weich->get_Inhalt()) kontext.DrawDrawing(e.Weich->get_Inhalt());
  kontext.Pop();
  const graphics::DrawingListPtr liste = kontext.Close();
  // A second Innen has its own stack, matrix and target, so the draw in progress is not disturbed;
  // only the glyph cache is shared.
  Innen innen(glyphen_);
  // With b at (100, 50) and g at (120, 60), the layer's first pixel stands for (20, 10) in the
  // mask's coordinates.
  innen.Zeichne(*liste, {ebene.get(), g.X - b.X, g.Y - b.Y}, {g.X - b.X, g.Y - b.Y, g.Breite, g.Hoehe},
                {0, 0, b.Breite, b.Hoehe}, 1);
  maskenwerte_.resize(static_cast<std::size_t>(g.Breite) * g.Hoehe);
  const bool luminanz = e.Weich->get_Luminanz();
  const std::uint32_t* p = ebene->get_Pixel().data();
  for (std::int32_t y = 0; y < g.Hoehe; ++y)
    for (std::int32_t x = 0; x < g.Breite; ++x) {
      const std::uint32_t w = p[static_cast<std::size_t>(y) * ebene->get_Breite() + x];
      // Luminance is taken from premultiplied channels, so transparency lowers it: opaque white
      // gives 1, half-transparent white about 0.5.
      const float v = luminanz ? (0.3f * static_cast<float>(w >> 16 & 0xFF) + 0.59f * static_cast<float>(w >> 8 & 0xFF) +
                                  0.11f * static_cast<float>(w & 0xFF)) *
                                     Eins255
                               : static_cast<float>(w >> 24) * Eins255;
      maskenwerte_[static_cast<std::size_t>(y) * g.Breite + x] = v;
    }
  return maskenwerte_.data();
}

void Rasterisierer::Innen::Beschneide(const graphics::PathGeometry& geometrie) {
  const bool flach = Abflacher::Flache(geometrie, matrix_, pfad_);
  PixelRechteck r;
  // A rectangle on whole pixels needs no coverage values; narrowing the bounds is enough and the
  // current mask stays in force.
  if (flach && RechteckAufPixeln(pfad_, r)) {
    grenze_ = r.Schnitt(grenze_);
    bezug_ = r.Schnitt(bezug_);
    return;
  }
  // The mask keeps the region's layout but is written, and read, only inside the new
  // bounds: the fill below sets every byte of them, and every reader stays within
  // grenze_. Clearing the whole region per clip cost more than the drawing under it.
  Maskenfeld neu = HoleMaske(static_cast<std::size_t>(region_.Breite) * region_.Hoehe);
  if (flach && Grenzen(pfad_, r)) {
    grenze_ = r.Schnitt(grenze_);
    bezug_ = r.Schnitt(bezug_);
    Fuelle(pfad_, r, geometrie.get_FillRule(), Abtaster{}, neu.get());
  } else {
    // An outline that cannot be flattened or has no area clips everything away.
    grenze_ = {};
    bezug_ = {};
  }
  // Replaced only after the fill, so maske_ still holds the enclosing clip's mask while Fuelle
  // runs. The stack entry keeps that mask for Pop.
  maske_ = std::move(neu);
}

// Picks the smallest pooled layer that fits both sides: from 800 × 600 and 300 × 300, a request
// for 200 × 100 gets the latter.
std::unique_ptr<PixelFlaeche> Rasterisierer::Innen::HoleEbene(std::int32_t breite, std::int32_t hoehe) {
  std::size_t beste = ebenenpool_.size();
  std::int64_t wenigste = 0;
  for (std::size_t i = 0; i < ebenenpool_.size(); ++i) {
    const PixelFlaeche& f = *ebenenpool_[i];
    if (f.get_Breite() < breite || f.get_Hoehe() < hoehe) continue;
    const std::int64_t n = std::int64_t(f.get_Breite()) * f.get_Hoehe();
    if (beste == ebenenpool_.size() || n < wenigste) beste = i, wenigste = n;
  }
  if (beste == ebenenpool_.size()) return std::make_unique<PixelFlaeche>(breite, hoehe);
  std::unique_ptr<PixelFlaeche> f = std::move(ebenenpool_[beste]);
  ebenenpool_.erase(ebenenpool_.begin() + static_cast<std::ptrdiff_t>(beste));
  // Clears the requested rows over the layer's full width; rows below them may still hold old
  // pixels and must not be read.
  std::fill_n(f->get_Pixel().begin(), static_cast<std::size_t>(hoehe) * f->get_Breite(), 0u);
  return f;
}

// Takes ownership. Layers above GroessteEbene are freed, and a full pool swaps its smallest layer
// for a larger one, so it drifts towards sizes that fit more requests.
void Rasterisierer::Innen::GibEbeneFrei(std::unique_ptr<PixelFlaeche> ebene) {
  if (!ebene) return;
  const std::int64_t n = std::int64_t(ebene->get_Breite()) * ebene->get_Hoehe();
  if (n > GroessteEbene) return;
  if (ebenenpool_.size() < HoechstensImPool) {
    ebenenpool_.push_back(std::move(ebene));
    return;
  }
  std::size_t kleinste = 0;
  for (std::size_t i = 1; i < ebenenpool_.size(); ++i)
    if (std::int64_t(ebenenpool_[i]->get_Breite()) * ebenenpool_[i]->get_Hoehe() <
        std::int64_t(ebenenpool_[kleinste]->get_Breite()) * ebenenpool_[kleinste]->get_Hoehe())
      kleinste = i;
  if (n > std::int64_t(ebenenpool_[kleinste]->get_Breite()) * ebenenpool_[kleinste]->get_Hoehe())
    ebenenpool_[kleinste] = std::move(ebene);
}

// Returns the shortest pooled mask that is long enough, with its old contents, so the caller must
// write each byte before reading it.
Rasterisierer::Innen::Maskenfeld Rasterisierer::Innen::HoleMaske(std::size_t laenge) {
  std::size_t beste = maskenpool_.size();
  for (std::size_t i = 0; i < maskenpool_.size(); ++i)
    if (maskenpool_[i]->size() >= laenge &&
        (beste == maskenpool_.size() || maskenpool_[i]->size() < maskenpool_[beste]->size()))
      beste = i;
  if (beste == maskenpool_.size()) return std::make_shared<std::vector<std::uint8_t>>(laenge);
  Maskenfeld m = std::move(maskenpool_[beste]);
  // Order in the pool has no meaning, so the last mask can fill the gap.
  maskenpool_[beste] = std::move(maskenpool_.back());
  maskenpool_.pop_back();
  return m;
}

// The move leaves maske_ null, which stands for no mask.
void Rasterisierer::Innen::GibMaskeFrei() { GibFrei(std::move(maske_)); }

// Follows the same replacement rule as the layers, measured by length. The mask must no longer be
// in use, since the next HoleMaske may hand it out for overwriting.
void Rasterisierer::Innen::GibFrei(Maskenfeld m) {
  if (!m || m->size() > GroessteMaske) return;
  if (maskenpool_.size() < HoechstensImPool) {
    maskenpool_.push_back(std::move(m));
    return;
  }
  std::size_t kuerzeste = 0;
  for (std::size_t i = 1; i < maskenpool_.size(); ++i)
    if (maskenpool_[i]->size() < maskenpool_[kuerzeste]->size()) kuerzeste = i;
  if (m->size() > maskenpool_[kuerzeste]->size()) maskenpool_[kuerzeste] = std::move(m);
}

}  // namespace ostrel::raster
