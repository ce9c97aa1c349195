// Glyph runs: per glyph the first of colour layers, colour bitmap, cached coverage mask
// and filled outline.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/fehler.h"
#include "raster/abflacher_intern.h"
#include "raster/rasterisierer_intern.h"

namespace ostrel::raster {

using graphics::Matrix;

namespace {
constexpr double GroessterVersatz = 10'000'000;
}

namespace {
// a becomes the box around a and r; false when that box has no 32-bit size.
bool Vereine(PixelRechteck& a, const PixelRechteck& r) noexcept {
  if (r.get_IstLeer()) return true;
  if (a.get_IstLeer()) {
    a = r;
    return true;
  }
  const std::int32_t x = std::min(a.X, r.X), y = std::min(a.Y, r.Y);
  const std::int64_t rechts = std::max(a.get_Rechts(), r.get_Rechts()), unten = std::max(a.get_Unten(), r.get_Unten());
  if (rechts - x > std::numeric_limits<std::int32_t>::max() || unten - y > std::numeric_limits<std::int32_t>::max())
    return false;
  a = {x, y, static_cast<std::int32_t>(rechts - x), static_cast<std::int32_t>(unten - y)};
  return true;
}

// Whether two rectangles share a pixel: asked for every glyph of a known run, so inline.
inline bool Treffen(const PixelRechteck& a, const PixelRechteck& b) noexcept {
  return a.Breite > 0 && a.Hoehe > 0 && b.Breite > 0 && b.Hoehe > 0 && a.X < b.get_Rechts() && b.X < a.get_Rechts() &&
         a.Y < b.get_Unten() && b.Y < a.get_Unten();
}
}  // namespace

void Rasterisierer::Innen::MerkeTinte(const PixelRechteck& r) noexcept {
  if (!Vereine(tinte_, r)) tinteBegrenzt_ = false;
}

void Rasterisierer::Innen::MerkeTinte(const Matrix& m, const graphics::Rect& b) noexcept {
  // The box Ausserhalb culls with, a pixel wider: flattening stays inside the bounds.
  const graphics::Point p[4] = {m.Transform(b.X, b.Y), m.Transform(b.X + b.Width, b.Y),
                                m.Transform(b.X, b.Y + b.Height), m.Transform(b.X + b.Width, b.Y + b.Height)};
  double x0 = p[0].X, x1 = p[0].X, y0 = p[0].Y, y1 = p[0].Y;
  for (const auto& q : p) x0 = std::min(x0, q.X), x1 = std::max(x1, q.X), y0 = std::min(y0, q.Y), y1 = std::max(y1, q.Y);
  x0 = std::floor(x0) - 1, y0 = std::floor(y0) - 1, x1 = std::ceil(x1) + 1, y1 = std::ceil(y1) + 1;
  constexpr double Grenze = 1'000'000'000;
  if (!(x0 >= -Grenze && x1 <= Grenze && y0 >= -Grenze && y1 <= Grenze)) {
    tinteBegrenzt_ = false;
    return;
  }
  MerkeTinte({static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), static_cast<std::int32_t>(x1 - x0),
              static_cast<std::int32_t>(y1 - y0)});
}

void Rasterisierer::Innen::ZeichneGlyphen(const graphics::GlyphRunPtr& laufPtr, const graphics::Brush* pinsel) {
  const graphics::GlyphRun& lauf = *laufPtr;
  const graphics::TypefacePtr& schrift = lauf.get_Typeface();
  if (!schrift) return;
  const double upem = Glyphencache::EinheitenJeEm(*schrift);
  if (!(upem >= 1)) return;
  const auto ids = lauf.get_GlyphIds();
  const auto lagen = lauf.get_Positions();
  const std::int32_t anzahl = lauf.get_Count();
  if (anzahl < 0 || ids.size() < static_cast<std::size_t>(anzahl) || lagen.size() < static_cast<std::size_t>(anzahl))
    throw BereichsFehler("glyphRun", std::to_string(anzahl), "Der Glyphenlauf hat weniger Einträge als Glyphen.");
  const bool ohne = schrift == graphics::GlyphRun::OhneUmrisse();
  const auto* echt = dynamic_cast<const graphics::Schriftbild*>(schrift.get());
  const bool cache = glyphen_ && matrix_.M12 == 0 && matrix_.M21 == 0;
  Abtaster abtaster;
  if (cache && !Abtaster::Erzeuge(pinsel, matrix_, abtaster)) return;
  // A run's content drawn before under this transform: it and each of its glyphs are
  // passed over where they cannot meet grenze_. Any other content is noted while drawn
  // (a refilled internal run counts as new, under its new number).
  const Tintenmerk* bekannt = nullptr;
  Tintenmerk* neu = nullptr;
  {
    Tintenmerk& merk = tintenmerk_[lauf.get_Fassung() % Tintenmerke];
    if (merk.Fassung == lauf.get_Fassung() && merk.Glyphen.size() == static_cast<std::size_t>(anzahl) &&
        std::memcmp(&merk.Upem, &upem, sizeof(double)) == 0 && std::memcmp(&merk.Matrix, &matrix_, sizeof(Matrix)) == 0) {
      if (!Treffen(merk.Tinte, grenze_)) return;
      bekannt = &merk;
    } else {
      neu = &merk;
      glyphtinten_.clear();
    }
  }
  PixelRechteck lauftinte;
  bool begrenzt = true;
  const double pixelJeEm = lauf.get_EmSize() * std::sqrt(std::fabs(matrix_.get_Determinant()));
  const double s = lauf.get_EmSize() / upem;
  for (std::int32_t i = 0; i < anzahl; ++i) {
    if (bekannt && !Treffen(bekannt->Glyphen[static_cast<std::size_t>(i)], grenze_)) continue;
    tinte_ = {};
    tinteBegrenzt_ = true;
    const Matrix g =
        Matrix{s, 0, 0, -s, lauf.get_OriginX() + lagen[i].X, lauf.get_OriginY() + lagen[i].Y} * matrix_;
    ZeichneGlyphe(schrift, echt, ohne, cache, ids[i], g, upem, pixelJeEm, abtaster, pinsel);
    if (!neu) continue;
    glyphtinten_.push_back(tinte_);
    begrenzt = begrenzt && tinteBegrenzt_ && Vereine(lauftinte, tinte_);
  }
  // Every glyph was placed; a run with one beyond any box is walked each time.
  if (neu && begrenzt) {
    neu->Fassung = lauf.get_Fassung();
    neu->Upem = upem;
    neu->Matrix = matrix_;
    neu->Tinte = lauftinte;
    // Lines typed longer land in slots that held shorter runs: grown in powers of two,
    // each slot soon fits any line and later notes allocate nothing.
    if (neu->Glyphen.capacity() < glyphtinten_.size())
      neu->Glyphen.reserve(std::bit_ceil(std::max<std::size_t>(glyphtinten_.size(), 64)));
    neu->Glyphen.assign(glyphtinten_.begin(), glyphtinten_.end());
  }
}

void Rasterisierer::Innen::ZeichneGlyphe(const graphics::TypefacePtr& schrift, const graphics::Schriftbild* echt,
                                         bool ohne, bool cache, std::uint32_t glyphe, const Matrix& g, double upem,
                                         double pixelJeEm, const Abtaster& abtaster, const graphics::Brush* pinsel) {
  if (echt && echt->TryGetFarbebenen(glyphe, &ebenen_)) {
    ZeichneFarbig(g, pinsel);
    return;
  }
  graphics::Farbbild bild;
  if (!ohne && schrift->TryGetFarbbild(glyphe, pixelJeEm, bild) && bild.Bild) {
    ZeichneFarbbild(bild, g);
    return;
  }
  if (cache && ZeichneMaske(schrift, glyphe, g, upem, abtaster)) return;
  if (ohne) return;
  graphics::GeometryPtr umriss;
  if (!schrift->TryGetGlyphOutline(glyphe, umriss) || !umriss) return;
  const graphics::Rect b = umriss->get_Bounds();
  MerkeTinte(g, b);
  if (Ausserhalb(g, b.X, b.Y, b.Width, b.Height, 0)) return;
  if (!Abflacher::Flache(*umriss, g, pfad_)) return;
  Fuelle(pfad_, graphics::FillRule::Nonzero, pinsel, nullptr, nullptr);
}

void Rasterisierer::Innen::ZeichneFarbig(const Matrix& g, const graphics::Brush* pinsel) {
  for (const graphics::Farbebene& ebene : ebenen_) {
    if (!ebene.Umriss) continue;
    const Matrix l = ebene.Transform * g;
    if (!Abflacher::Flache(*ebene.Umriss, l, pfad_)) continue;
    PixelRechteck umfang;
    if (Grenzen(pfad_, umfang)) MerkeTinte(umfang);
    if (ebene.Pinsel)
      Fuelle(pfad_, graphics::FillRule::Nonzero, ebene.Pinsel.get(), nullptr, &l);
    else
      Fuelle(pfad_, graphics::FillRule::Nonzero, pinsel, nullptr, nullptr);
  }
}

void Rasterisierer::Innen::ZeichneFarbbild(const graphics::Farbbild& bild, const Matrix& g) {
  const graphics::Rect lage = bild.Lage;
  const auto rechteck = graphics::PathGeometry::Rectangle(lage);
  if (!Abflacher::Flache(*rechteck, g, pfad_)) return;
  PixelRechteck umfang;
  if (!Grenzen(pfad_, umfang)) return;
  MerkeTinte(umfang);
  if (umfang.Schnitt(grenze_).get_IstLeer()) return;
  const double pw = bild.Bild->get_PixelWidth(), ph = bild.Bild->get_PixelHeight();
  const Matrix p = Matrix{lage.Width / pw, 0, 0, -lage.Height / ph, lage.X, lage.Y + lage.Height} * g;
  Abtaster abtaster;
  if (Abtaster::ErzeugeBild(*bild.Bild, p, graphics::BitmapScalingMode::HighQuality, abtaster))
    Fuelle(pfad_, umfang, graphics::FillRule::Nonzero, abtaster, nullptr);
}

void Rasterisierer::Innen::BlendeMaske(const GlyphMaske& maske, std::int32_t mx, std::int32_t my, PixelRechteck r,
                                       const Farbwert& c) {
  Materialisiere();
  // What Mische does with the coverage byte / 255, taken from the bytes directly. Text
  // lies mostly over one background word, so each coverage byte's result over the last
  // word it met is kept for the run: the same weight over the same word gives the same
  // word.
  if (c.R != glyphfarbe_.R || c.G != glyphfarbe_.G || c.B != glyphfarbe_.B || c.A != glyphfarbe_.A ||
      !glyphmerkGueltig_) {
    glyphfarbe_ = c;
    glyphmerkGueltig_ = true;
    std::uint32_t voll = 0;
    MischePixel(voll, c.R, c.G, c.B, c.A);
    const bool deckend = c.A == 1.0f;
    for (int b = 0; b < 256; ++b) {
      const float f = static_cast<float>(b) * Eins255;
      Glyphmerk& m = glyphmerk_[b];
      m = {0, 0, false, f >= KleinsteDeckung ? (f == 1.0f && deckend ? Glyphmerk::Voll : Glyphmerk::Mischen)
                                             : Glyphmerk::Nichts, f};
      if (m.Art == Glyphmerk::Voll) m.Nachher = voll;
    }
  }
  // A run goes rightwards: the line a glyph or two further on is asked for now.
  const auto voraus = static_cast<std::int32_t>(std::min(r.get_Rechts() + 16, grenze_.get_Rechts() - 1));
  if (voraus >= r.get_Rechts()) VorholeSpalten(voraus, voraus, r.Y, r.get_Unten());
  for (std::int32_t y = r.Y; y < r.get_Unten(); ++y) {
    const std::uint8_t* quelle = maske.Bytes.data() + static_cast<std::size_t>(y - my) * maske.Breite + (r.X - mx);
    std::uint32_t* ziel = Zeile(r.X, y);
    for (std::int32_t i = 0; i < r.Breite; ++i) {
      Glyphmerk& m = glyphmerk_[quelle[i]];
      if (m.Art == Glyphmerk::Nichts) continue;
      if (m.Art == Glyphmerk::Voll) {
        ziel[i] = m.Nachher;
        continue;
      }
      if (m.Gueltig && m.Vorher == ziel[i]) {
        ziel[i] = m.Nachher;
        continue;
      }
      const float f = m.Gewicht;
      m.Vorher = ziel[i];
      MischePixel(ziel[i], c.R * f, c.G * f, c.B * f, c.A * f);
      m.Nachher = ziel[i];
      m.Gueltig = true;
    }
  }
}

bool Rasterisierer::Innen::ZeichneMaske(const graphics::TypefacePtr& schrift, std::uint32_t glyphe, const Matrix& g,
                                        double upem, const Abtaster& abtaster) {
  const double ox = g.OffsetX, oy = g.OffsetY;
  if (!(std::fabs(ox) <= GroessterVersatz) || !(std::fabs(oy) <= GroessterVersatz)) return false;
  const double q = std::floor(4 * ox + 0.5);
  const double ix = std::floor(q * 0.25);
  const std::int32_t stufe = static_cast<std::int32_t>(q - 4 * ix);
  const double iy = std::floor(oy + 0.5);
  const GlyphMaske* maske = glyphen_->Hole(schrift, glyphe, stufe, g.M11, g.M22, upem);
  if (!maske) return false;
  if (maske->Breite <= 0 || maske->Hoehe <= 0) return true;
  const std::int32_t mx = static_cast<std::int32_t>(ix) + maske->X, my = static_cast<std::int32_t>(iy) + maske->Y;
  MerkeTinte({mx, my, maske->Breite, maske->Hoehe});
  const PixelRechteck r = PixelRechteck{mx, my, maske->Breite, maske->Hoehe}.Schnitt(grenze_);
  if (r.get_IstLeer()) return true;
  if (abtaster.get_Einfarbig() && !maske_) {
    BlendeMaske(*maske, mx, my, r, abtaster.Farbe_);
    return true;
  }
  if (static_cast<std::int32_t>(deckung_.size()) < r.Breite) deckung_ = std::vector<float>(r.Breite);
  for (std::int32_t y = r.Y; y < r.get_Unten(); ++y) {
    const std::uint8_t* quelle = maske->Bytes.data() + static_cast<std::size_t>(y - my) * maske->Breite + (r.X - mx);
    for (std::int32_t i = 0; i < r.Breite; ++i) deckung_[i] = static_cast<float>(quelle[i]) * Eins255;
    Mische(y, r.X, deckung_.data(), r.Breite, abtaster);
  }
  return true;
}

}  // namespace ostrel::raster
