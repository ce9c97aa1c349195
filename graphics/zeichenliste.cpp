/*
 * Holds recorded commands and computes the box they paint. A reusable list takes a recording over
 * into the slots it already has and lends out geometries from a pool; each takeover raises the
 * version, and a stored box is valid only while its version matches. The box comes from a walk
 * that follows pushes and pops with a stack of transforms, in scratch memory of the calling thread
 * that also remembers the boxes of glyph runs. Clips and opacity do not shrink the box, and
 * content without a finite box makes the whole result Unbegrenzt.
 */
#include "graphics/zeichenliste.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/druckform.h"
#include "base/fehler.h"
#include "graphics/atomares_rechteck_intern.h"

namespace ostrel::graphics {

namespace {

using enum DrawingCommandKind;

std::string_view TypVon(const GeometryPtr& g) { return g ? "PathGeometry" : ""; }
template <class T>
std::string_view TypVon(const std::shared_ptr<const T>& objekt) {
  return objekt ? objekt->Typname() : "";
}
// A plain function wins over the template above, which would not compile for Pen, as it has no
// Typname.
std::string_view TypVon(const PenPtr& p) { return p ? "Pen" : ""; }
std::string_view TypVon(const GlyphRunPtr& r) { return r ? "GlyphRun" : ""; }
std::string_view TypVon(const MaskPtr& m) { return m ? "OpacityMask" : ""; }

// A box by its edges: joined by min and max alone, so a union is exact and does not
// depend on its order, and a run's own union may stand for its glyphs'.
struct Kanten {
  double L = 0, O = 0, R = 0, U = 0;
  // Tells an empty box from one at the origin. Without it, joining a box from 100 to 120 to the
  // initial zeros would give 0 to 120.
  bool Etwas = false;
  void Nimm(const Kanten& b) noexcept {
    if (!b.Etwas) return;
    if (!Etwas) {
      *this = b;
      return;
    }
    L = std::min(L, b.L), O = std::min(O, b.O), R = std::max(R, b.R), U = std::max(U, b.U);
  }
  Rect AlsRechteck() const noexcept { return Etwas ? Rect{L, O, R - L, U - O} : Rect{}; }
};

// The box of one run's glyphs under one transform, as the walk found it.
struct Laufmerk {
  std::uint64_t Fassung = 0;  // no run has 0
  double Einheiten = 0;       // the typeface's units per em then
  Matrix Transform;
  Kanten Box;
  // Box counts only when this is true; a walk that gave up may leave part of a union there.
  bool Endlich = true;
};

// Per-thread scratch of the bounds walk, so walks on different threads do not meet and
// a walk allocates nothing once the scratch exists.
struct Kratzer {
  std::vector<Matrix> stapel;
  std::vector<Farbebene> ebenen;
  // A run's number modulo 64 picks its slot, so 5 and 69 evict each other; that costs another
  // walk, not a wrong box.
  static constexpr std::size_t Laufmerke = 64;
  std::array<Laufmerk, Laufmerke> laeufe{};
  Kratzer() { stapel.reserve(16); }
};
Kratzer& MeinKratzer() {
  thread_local Kratzer kratzer;
  return kratzer;
}

}  // namespace

std::string_view NameVon(DrawingCommandKind art) noexcept {
  switch (art) {
    case DrawGeometry: return "DrawGeometry";
    case PushTransform: return "PushTransform";
    case PushClip: return "PushClip";
    case PushOpacity: return "PushOpacity";
    case Pop: return "Pop";
    case DrawGlyphRun: return "DrawGlyphRun";
    case DrawImage: return "DrawImage";
    case PushBlendMode: return "PushBlendMode";
    case PushOpacityMask: return "PushOpacityMask";
    case VerweisAnfang: return "VerweisAnfang";
    case VerweisEnde: return "VerweisEnde";
  }
  return "?";
}

std::string DrawingCommand::ToString() const {
  return Druckform("DrawingCommand")
      .Feld("Kind", Kind)
      .Feld("Geometry", TypVon(Geometry))
      .Feld("Brush", TypVon(Brush))
      .Feld("Pen", TypVon(Pen))
      .Feld("Transform", Transform)
      .Feld("Opacity", Opacity)
      .Feld("GlyphRun", TypVon(GlyphRun))
      .Feld("Image", TypVon(Image))
      .Feld("Scaling", Scaling)
      .Feld("Blend", Blend)
      .Feld("Mask", TypVon(Mask))
      .Fertig();
}

// The count reads the member, as the parameter has been moved from, so befehle_ has to be declared
// before anzahl_.
DrawingList::DrawingList(std::vector<DrawingCommand> befehle) : befehle_(std::move(befehle)), anzahl_(befehle_.size()) {}

DrawingList::DrawingList(Wiederverwendbar) : wiederverwendbar_(true) {}

DrawingListPtr DrawingList::CreateReusable() { return DrawingListPtr(new DrawingList(Wiederverwendbar{})); }

const std::shared_ptr<const DrawingList>& DrawingList::Empty() {
  static const std::shared_ptr<const DrawingList> leer = std::make_shared<const DrawingList>(std::vector<DrawingCommand>{});
  return leer;
}

const EigeneGeometriePtr& DrawingList::EigeneGeometrie(Form form) {
  // The pool grows to 4, 8, 16 slots. Growing moves the pointers, so a returned reference holds
  // only until the next call.
  if (poolIndex_ == pool_.size()) pool_.resize(std::max<std::size_t>(4, 2 * pool_.size()));
  EigeneGeometriePtr& platz = pool_[poolIndex_++];
  // A slot last used for another kind of shape gets a new geometry; a matching one is handed back
  // for the caller to rewrite.
  if (!platz || !platz->IstForm(form)) platz = PathGeometry::Eigene(form);
  return platz;
}

void DrawingList::Uebernimm(std::span<DrawingCommand> befehle) {
  ++version_;
  const std::size_t n = befehle.size();
  if (befehle_.size() < n) {
    // With 10 slots and 12 commands it makes 20, so slowly growing recordings do not reallocate
    // each time.
    std::vector<DrawingCommand> neu(std::max(n, 2 * befehle_.size()));
    std::move(befehle.begin(), befehle.end(), neu.begin());
    befehle_.swap(neu);
  } else {
    std::move(befehle.begin(), befehle.end(), befehle_.begin());
    // Drops the references of the previous, longer recording: going from 10 commands to 6 clears
    // slots 6 to 9.
    for (std::size_t i = n; i < anzahl_; ++i) befehle_[i] = DrawingCommand{};
  }
  anzahl_ = n;
}

Rect DrawingList::Grenzen() const {
  if (grenzenVersion_.load(std::memory_order_acquire) == version_)
    return LiesAtomar(grenzen_);
  const Rect r = Berechne(get_Commands());
  SchreibeAtomar(grenzen_, r);
  // Pairs with the acquire above: a thread that sees this version also sees the box written before
  // it. Threads that meet here may both compute the box.
  grenzenVersion_.store(version_, std::memory_order_release);
  return r;
}

Rect DrawingList::Vereinige(const Rect& a, const Rect& b) noexcept {
  const double l = std::min(a.X, b.X), t = std::min(a.Y, b.Y);
  const double r = std::max(a.X + a.Width, b.X + b.Width), u = std::max(a.Y + a.Height, b.Y + b.Height);
  return {l, t, r - l, u - t};
}

// With singular values a >= b, d is a * b and q is a * a + b * b, so the two roots are a + b and a
// - b, and sigma is b. The result is the square root of a / b: a scale of 4 by 1 gives d = 4, q =
// 17, sigma = (5 - 3) / 2 = 1 and so 2, while a uniform scale gives 1.
double DrawingList::Streckungsverhaeltnis(const Matrix& m) noexcept {
  constexpr double unendlich = INFINITY;
  const double d = std::fabs(m.get_Determinant());
  if (!(d > 0)) return unendlich;
  const double q = m.M11 * m.M11 + m.M12 * m.M12 + m.M21 * m.M21 + m.M22 * m.M22;
  if (!std::isfinite(q)) return unendlich;
  // Rounding may push q - 2 * d just below 0 for a uniform scale, hence the max.
  const double sigma = (std::sqrt(std::max(q + 2 * d, 0.0)) - std::sqrt(std::max(q - 2 * d, 0.0))) / 2;
  if (!(sigma > 0)) return unendlich;
  return std::sqrt(d) / sigma;
}

namespace {

// The corners of r under m as edges; false when one is not finite.
bool LegeKanten(const Matrix& m, const Rect& r, Kanten& k) noexcept {
  const Point ecken[4] = {m.Transform(r.X, r.Y), m.Transform(r.X + r.Width, r.Y),
                          m.Transform(r.X, r.Y + r.Height), m.Transform(r.X + r.Width, r.Y + r.Height)};
  double minX = ecken[0].X, maxX = minX, minY = ecken[0].Y, maxY = minY;
  bool endlich = true;
  for (const Point& p : ecken) {
    endlich = endlich && std::isfinite(p.X) && std::isfinite(p.Y);
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  if (!endlich) return false;
  k = {minX, minY, maxX, maxY, true};
  return true;
}

double EinheitenVon(const IGlyphTypeface* schrift) {
  const auto* echte = dynamic_cast<const Schriftbild*>(schrift);
  return echte ? echte->get_EinheitenJeEm() : 1000.0;
}

// The glyphs of one run under t; false when one has no finite box.
bool LaufKanten(const GlyphRun& lauf, const Matrix& t, std::vector<Farbebene>& ebenen, Kanten& k) {
  const IGlyphTypeface* schrift = lauf.get_Typeface().get();
  const auto* echte = dynamic_cast<const Schriftbild*>(schrift);
  const double einheiten = EinheitenVon(schrift);
  if (!(einheiten > 0)) return true;
  const bool ohne = lauf.get_Typeface() == GlyphRun::OhneUmrisse();
  const double s = lauf.get_EmSize() / einheiten;
  const auto glyphen = lauf.get_GlyphIds();
  const auto lagen = lauf.get_Positions();
  for (std::size_t i = 0; i < glyphen.size(); ++i) {
    // Scales font units to the em size and flips the y axis: at em size 20 with 1000 units, point
    // (500, 700) of a glyph placed at (100, 50) lands on (110, 36) before t.
    const Matrix g = Matrix{s, 0, 0, -s, lauf.get_OriginX() + lagen[i].X, lauf.get_OriginY() + lagen[i].Y} * t;
    if (echte && echte->TryGetFarbebenen(glyphen[i], &ebenen)) {
      bool endlich = true;
      for (const Farbebene& e : ebenen) {
        if (!e.Umriss) continue;
        Kanten b;
        if (!LegeKanten(e.Transform * g, e.Umriss->get_Bounds(), b)) {
          endlich = false;
          break;
        }
        k.Nimm(b);
      }
      ebenen.clear();  // the scratch must not keep layers alive
      if (!endlich) return false;
      continue;
    }
    if (ohne) continue;
    Farbbild bild;
    // A glyph with a Farbbild is not measured, so the whole run is reported as having no finite
    // box.
    if (schrift->TryGetFarbbild(glyphen[i], lauf.get_EmSize(), bild)) return false;
    GeometryPtr umriss;
    if (schrift->TryGetGlyphOutline(glyphen[i], umriss) && umriss) {
      Kanten b;
      if (!LegeKanten(g, umriss->get_Bounds(), b)) return false;
      // Outlines without area must not stretch the box.
      if (b.R - b.L > 0 && b.U - b.O > 0) k.Nimm(b);
    }
  }
  return true;
}

}  // namespace

bool DrawingList::Lege(const Matrix& m, const Rect& r, Rect& box) noexcept {
  Kanten k;
  if (!LegeKanten(m, r, k)) return false;
  box = k.AlsRechteck();
  return true;
}

bool DrawingList::Laufgrenzen(const GlyphRun& lauf, const Matrix& t, Rect& grenzen) {
  Kanten k;
  if (!LaufKanten(lauf, t, MeinKratzer().ebenen, k)) return false;
  grenzen = k.AlsRechteck();
  return true;
}

Rect DrawingList::Berechne(std::span<const DrawingCommand> befehle) {
  Kratzer& kratzer = MeinKratzer();
  std::vector<Matrix>& stapel = kratzer.stapel;
  // An earlier walk that ended with Unbegrenzt may have left entries.
  stapel.clear();
  Matrix t = Matrix::Identity;
  Kanten u;
  for (const DrawingCommand& c : befehle) {
    if (c.Kind > LetzteAusgefuehrteArt) continue;
    switch (c.Kind) {
      case PushTransform:
      case PushClip:
      case PushOpacity:
      case PushBlendMode:
      case PushOpacityMask:
        if (stapel.size() == stapel.capacity()) stapel.reserve(2 * stapel.capacity());
        // Each push saves t, even a clip's, because Pop does not say which kind it closes.
        stapel.push_back(t);
        if (c.Kind == PushTransform) t = c.Transform * t;
        break;
      case Pop:
        if (!stapel.empty()) {
          t = stapel.back();
          stapel.pop_back();
        }
        break;
      case DrawGeometry: {
        const bool strich = c.Pen && c.Pen->get_Thickness() > 0;
        if (!c.Geometry || !(c.Brush || strich)) break;
        Rect r = c.Geometry->get_Bounds();
        if (strich) {
          const double f = Streckungsverhaeltnis(t);
          if (!std::isfinite(f)) return Unbegrenzt;
          // Half the thickness, times the longest reach of a join or cap, times the stretch:
          // thickness 2, miter limit 10 and f = 2 give 20. The square root of 2 is the reach of a
          // square cap's corner, for miter limits below it.
          r = Weite(r, c.Pen->get_Thickness() * 0.5 * std::max(c.Pen->get_MiterLimit(), std::sqrt(2.0)) * f);
        }
        Kanten b;
        if (!LegeKanten(t, r, b)) return Unbegrenzt;
        // A filled shape without area paints nothing, but a flat box with a pen still counts.
        if ((b.R - b.L > 0 && b.U - b.O > 0) || c.Pen) u.Nimm(b);
        break;
      }
      case DrawImage: {
        if (!c.Geometry) break;
        Kanten b;
        if (!LegeKanten(t, c.Geometry->get_Bounds(), b)) return Unbegrenzt;
        u.Nimm(b);
        break;
      }
      case DrawGlyphRun: {
        if (!c.GlyphRun) break;
        // A run's content never changes under its number: a list recorded again over the
        // same runs (most lines of a text) takes their glyphs' box from the last walk.
        const GlyphRun& lauf = *c.GlyphRun;
        const double einheiten = EinheitenVon(lauf.get_Typeface().get());
        Laufmerk& merk = kratzer.laeufe[lauf.get_Fassung() % Kratzer::Laufmerke];
        // Compared bit by bit: 0 against -0 merely causes another walk, and a NaN with the same
        // bits still matches.
        if (merk.Fassung != lauf.get_Fassung() || std::memcmp(&merk.Einheiten, &einheiten, sizeof(double)) != 0 ||
            std::memcmp(&merk.Transform, &t, sizeof(Matrix)) != 0) {
          Kanten k;
          merk.Fassung = 0;  // stays unknown if the walk throws
          merk.Endlich = LaufKanten(lauf, t, kratzer.ebenen, k);
          merk.Box = k;
          merk.Transform = t;
          merk.Einheiten = einheiten;
          merk.Fassung = lauf.get_Fassung();
        }
        if (!merk.Endlich) return Unbegrenzt;
        u.Nimm(merk.Box);
        break;
      }
      default: break;
    }
  }
  return u.AlsRechteck();
}

}  // namespace ostrel::graphics
