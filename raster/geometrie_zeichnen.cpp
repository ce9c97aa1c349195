// Drawing of geometry and image commands: culling, the whole-pixel rectangle and ring
// paths that most user-interface shapes take, the rectangle fill, strokes, and the
// direct copy of unscaled bitmaps.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "raster/abflacher_intern.h"
#include "raster/rasterisierer_intern.h"

namespace ostrel::raster {

using graphics::Matrix;

double Rasterisierer::Innen::Strichrand(const graphics::Pen& stift, const Matrix& m) noexcept {
  return stift.get_Thickness() * std::sqrt(std::fabs(m.get_Determinant())) * 0.5 *
             std::max(stift.get_MiterLimit(), 1.4142135623730951) +
         1;
}

bool Rasterisierer::Innen::Ausserhalb(const Matrix& m, double x, double y, double w, double h, double rand) const noexcept {
  if (grenze_.get_IstLeer()) return true;
  if (!(w > 0) || !(h > 0)) return false;
  const graphics::Point p[4] = {m.Transform(x, y), m.Transform(x + w, y), m.Transform(x, y + h),
                                m.Transform(x + w, y + h)};
  double x0 = p[0].X, x1 = p[0].X, y0 = p[0].Y, y1 = p[0].Y;
  for (const auto& q : p) x0 = std::min(x0, q.X), x1 = std::max(x1, q.X), y0 = std::min(y0, q.Y), y1 = std::max(y1, q.Y);
  const double e = rand + 1;
  x0 -= e, y0 -= e, x1 += e, y1 += e;
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
  const bool ueberlappt = x1 > grenze_.X && x0 < static_cast<double>(grenze_.get_Rechts()) && y1 > grenze_.Y &&
                          y0 < static_cast<double>(grenze_.get_Unten());
  return !ueberlappt;
}

void Rasterisierer::Innen::ZeichneGeometrie(const graphics::DrawingCommand& befehl) {
  if (!befehl.Geometry) return;
  const graphics::Pen* stift = befehl.Pen && befehl.Pen->get_Thickness() > 0 ? befehl.Pen.get() : nullptr;
  if (!befehl.Brush && !stift) return;
  const graphics::PathGeometry& g = *befehl.Geometry;
  const graphics::Rect b = g.get_Bounds();
  if (Ausserhalb(matrix_, b.X, b.Y, b.Width, b.Height, stift ? Strichrand(*stift, matrix_) : 0)) return;
  const Konturen* flach = Flache(g);
  if (!flach) return;
  const Konturen& pfad = *flach;
  if (befehl.Brush) {
    PixelRechteck r, innen;
    if (RechteckAufPixeln(pfad, r)) {
      FuelleRechteck(r, befehl.Brush.get());
    } else if (g.get_FillRule() == graphics::FillRule::EvenOdd && RingAufPixeln(pfad, r, innen)) {
      const auto y = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
      FuelleRechteck({r.X, r.Y, r.Breite, innen.Y - r.Y}, befehl.Brush.get());
      FuelleRechteck({r.X, y(innen.get_Unten()), r.Breite, y(r.get_Unten() - innen.get_Unten())}, befehl.Brush.get());
      FuelleRechteck({r.X, innen.Y, innen.X - r.X, innen.Hoehe}, befehl.Brush.get());
      FuelleRechteck({y(innen.get_Rechts()), innen.Y, y(r.get_Rechts() - innen.get_Rechts()), innen.Hoehe},
                     befehl.Brush.get());
    } else {
      Fuelle(pfad, g.get_FillRule(), befehl.Brush.get(), nullptr, nullptr);
    }
  }
  if (stift) {
    const double breite = std::sqrt(std::fabs(matrix_.get_Determinant())) * stift->get_Thickness();
    strichzieher_.Erzeuge(pfad, *stift, strich_, breite);
    if (stift->get_Brush()) Fuelle(strich_, graphics::FillRule::Nonzero, stift->get_Brush().get(), nullptr, nullptr);
  }
}

const Konturen* Rasterisierer::Innen::Flache(const graphics::PathGeometry& g) {
  const auto punkte = g.get_Points();
  const graphics::Verbliste& verben = g.GeteilteVerben();
  const auto gleich = [&](const Abflachung& a) {
    return a.geometrie == &g && a.verben == verben && a.punkte.size() == punkte.size() &&
           std::memcmp(&a.matrix, &matrix_, sizeof(graphics::Matrix)) == 0 &&
           (punkte.empty() || std::memcmp(a.punkte.data(), punkte.data(), punkte.size_bytes()) == 0);
  };
  // Room for all at once, so that no entry moves while its contours are in use.
  if (abflachungen_.capacity() < Abflachungen) abflachungen_.reserve(Abflachungen);
  Abflachung* ziel = nullptr;
  for (auto& a : abflachungen_) {
    if (gleich(a)) {
      a.zuletzt = ++abflachzeit_;
      letzteAbflachung_ = &a;
      return a.flach ? &a.konturen : nullptr;
    }
    if (!ziel || a.zuletzt < ziel->zuletzt) ziel = &a;
  }
  if (abflachungen_.size() < Abflachungen) ziel = &abflachungen_.emplace_back();
  ziel->geometrie = &g;
  ziel->verben = verben;
  ziel->punkte.assign(punkte.begin(), punkte.end());
  ziel->matrix = matrix_;
  ziel->konturen.Leere();
  ziel->kanten = -1;
  ziel->flach = Abflacher::Flache(g, matrix_, ziel->konturen);
  letzteAbflachung_ = ziel;
  ziel->zuletzt = ++abflachzeit_;
  return ziel->flach ? &ziel->konturen : nullptr;
}

void Rasterisierer::Innen::FuelleRechteck(PixelRechteck r, const graphics::Brush* pinsel) {
  r = r.Schnitt(grenze_);
  if (r.get_IstLeer()) return;
  Abtaster abtaster;
  if (!Abtaster::Erzeuge(pinsel, matrix_, abtaster)) return;
  Materialisiere();
  // Final: the type alone answers.
  const bool fest = typeid(*pinsel) == typeid(graphics::SolidColorBrush);
  Farbwert c{};
  if (fest) c = abtaster.Farbe(r.X + 0.5, r.Y + 0.5);
  if (fest && c.A == 1.0f && !maske_) {
    std::uint32_t wort = 0;
    MischePixel(wort, c.R, c.G, c.B, c.A);
    for (std::int32_t y = r.Y; y < r.get_Unten(); ++y) {
      VorholeVoraus(r, y);
      FuelleWorte(Zeile(r.X, y), static_cast<std::size_t>(r.Breite), wort);
    }
    return;
  }
  if (!fest && !maske_ && abtaster.get_Tabellarisch()) {
    // Full weight: an opaque entry is its word, a transparent place leaves the pixel.
    const Verlaufstabelle& t = *abtaster.Tabelle;
    for (std::int32_t y = r.Y; y < r.get_Unten(); ++y) {
      std::uint32_t* ziel = Zeile(r.X, y);
      const double py = y + 0.5;
      for (std::int32_t i = 0; i < r.Breite; ++i) {
        const int p = abtaster.Platz(r.X + i + 0.5, py);
        if (p < 0) continue;
        if (const std::uint32_t wort = t.Deckwort(p)) {
          ziel[i] = wort;
          continue;
        }
        const Farbwert& f = t.Vormultipliziert(p);
        MischePixel(ziel[i], f.R, f.G, f.B, f.A);
      }
    }
    return;
  }
  if (fest && maske_ && !einzeln_) {
    FuelleUnterMaske(r, c);
    return;
  }
  if (!fest || maske_) {
    for (std::int32_t y = r.Y; y < r.get_Unten(); ++y) {
      std::uint32_t* ziel = Zeile(r.X, y);
      const std::uint8_t* m = maske_ ? Maskenzeile(r.X, y) : nullptr;
      for (std::int32_t i = 0; i < r.Breite; ++i) {
        const float w = m ? static_cast<float>(m[i]) * Eins255 : 1.0f;
        if (w < KleinsteDeckung) continue;
        const Farbwert f = fest ? c : abtaster.Farbe(r.X + i + 0.5, y + 0.5);
        MischePixel(ziel[i], f.R * w, f.G * w, f.B * w, f.A * w);
      }
    }
    return;
  }
  // A translucent colour over a uniform run gives the same word for the whole run.
  for (std::int32_t y = r.Y; y < r.get_Unten(); ++y) {
    std::uint32_t* ziel = Zeile(r.X, y);
    std::uint32_t vorher = 0, nachher = 0;
    bool gueltig = false;
    for (std::int32_t i = 0; i < r.Breite; ++i) {
      if (gueltig && ziel[i] == vorher) {
        ziel[i] = nachher;
        continue;
      }
      vorher = ziel[i];
      MischePixel(ziel[i], c.R, c.G, c.B, c.A);
      nachher = ziel[i];
      gueltig = true;
    }
  }
}

void Rasterisierer::Innen::FuelleUnterMaske(PixelRechteck r, const Farbwert& c) {
  // The same weight per byte and the same blend as pixel by pixel. A colour opaque at a
  // full byte's weight leaves nothing of the pixel below, so that word is one for all;
  // a control's background under its rounded clip is mostly such bytes and empty ones,
  // eight of which are met at a time.
  const float ganz = 255.0f * Eins255;
  const bool deckt = c.A * ganz == 1.0f;
  std::uint32_t voll = 0;
  if (deckt) MischePixel(voll, c.R * ganz, c.G * ganz, c.B * ganz, c.A * ganz);
  auto acht = [](const std::uint8_t* m) {
    std::uint64_t w;
    std::memcpy(&w, m, sizeof w);
    return w;
  };
  for (std::int32_t y = r.Y; y < r.get_Unten(); ++y) {
    VorholeVoraus(r, y);
    std::uint32_t* ziel = Zeile(r.X, y);
    const std::uint8_t* m = Maskenzeile(r.X, y);
    // The last blend of the row: equal byte over an equal word gives the equal word.
    std::uint32_t letztesByte = 256, vorher = 0, nachher = 0;
    for (std::int32_t i = 0; i < r.Breite;) {
      if (i + 8 <= r.Breite) {
        const std::uint64_t w = acht(m + i);
        if (w == 0) {
          i += 8;
          continue;
        }
        if (deckt && w == ~std::uint64_t{0}) {
          std::int32_t ende = i + 8;
          while (ende + 8 <= r.Breite && acht(m + ende) == ~std::uint64_t{0}) ende += 8;
          FuelleWorte(ziel + i, static_cast<std::size_t>(ende - i), voll);
          i = ende;
          continue;
        }
      }
      const std::uint32_t u = m[i];
      const float w = static_cast<float>(u) * Eins255;
      if (w < KleinsteDeckung) {
        ++i;
        continue;
      }
      if (deckt && u == 255) {
        ziel[i++] = voll;
        continue;
      }
      if (u == letztesByte && ziel[i] == vorher) {
        ziel[i++] = nachher;
        continue;
      }
      letztesByte = u;
      vorher = ziel[i];
      MischePixel(ziel[i], c.R * w, c.G * w, c.B * w, c.A * w);
      nachher = ziel[i++];
    }
  }
}

void Rasterisierer::Innen::ZeichneBild(const graphics::DrawingCommand& befehl) {
  const auto* bild = dynamic_cast<const graphics::BitmapSource*>(befehl.Image.get());
  if (!bild || !befehl.Geometry) return;
  const Konturen* flach = Flache(*befehl.Geometry);
  if (!flach) return;
  const Konturen& pfad = *flach;
  PixelRechteck umfang;
  if (!Grenzen(pfad, umfang)) return;
  const PixelRechteck r = umfang.Schnitt(grenze_);
  if (r.get_IstLeer()) return;
  const Matrix p = Matrix::CreateScale(1.0 / bild->get_PixelWidth(), 1.0 / bild->get_PixelHeight()) *
                   befehl.Transform * matrix_;
  std::int32_t tx = 0, ty = 0;
  if (befehl.Scaling == graphics::BitmapScalingMode::NearestNeighbor && Deckungsgleich(p, tx, ty)) {
    KopiereBild(*bild, tx, ty, r);
    return;
  }
  Abtaster abtaster;
  if (Abtaster::ErzeugeBild(*bild, p, befehl.Scaling, abtaster))
    Fuelle(pfad, umfang, graphics::FillRule::Nonzero, abtaster, nullptr);
}

[[gnu::always_inline]] inline void Rasterisierer::Innen::KopiereWort(std::uint32_t& ziel, std::uint32_t p) noexcept {
  // Text and edges in a layer repeat few words over one background: the result depends
  // on nothing but the word and what it lands on, so the last pair seen per alpha byte
  // answers again. The entries start as zero over zero, which is true as well.
  const std::uint32_t a = p >> 24, vorher = ziel;
  Bildmerk& merk = bildmerk_[a];
  if ((a != 255) & (p != 0) & ((merk.Quelle != p) | (merk.Vorher != vorher))) {
    const auto kanal = [](std::uint32_t c) { return static_cast<float>(c & 0xFF) * 255.0f * Eins255 * Eins255; };
    MischePixel(ziel, kanal(p >> 16), kanal(p >> 8), kanal(p), kanal(p >> 24));
    merk = {p, vorher, ziel};
    return;
  }
  // Opaque, empty or known: chosen without a branch, as text mixes the three at random
  // and a mispredicted jump per change cost more than the rest of the copy.
  const std::uint32_t deckt = 0u - static_cast<std::uint32_t>(a == 255);
  const std::uint32_t leer = 0u - static_cast<std::uint32_t>(p == 0);
  ziel = (p & deckt) | (vorher & leer) | (merk.Nachher & ~(deckt | leer));
}

void Rasterisierer::Innen::KopiereZeile(std::uint32_t* ziel, const std::uint32_t* s, std::int32_t n) noexcept {
  std::int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint32_t* q = s + i;
    const std::uint32_t und = q[0] & q[1] & q[2] & q[3] & q[4] & q[5] & q[6] & q[7];
    const std::uint32_t oder = q[0] | q[1] | q[2] | q[3] | q[4] | q[5] | q[6] | q[7];
    if (und >> 24 == 255) {
      std::memcpy(ziel + i, q, 8 * sizeof(std::uint32_t));
      continue;
    }
    if (oder == 0) continue;
    for (int k = 0; k < 8; ++k) KopiereWort(ziel[i + k], q[k]);
  }
  for (; i < n; ++i) KopiereWort(ziel[i], s[i]);
}

void Rasterisierer::Innen::KopiereBild(const graphics::BitmapSource& bild, std::int32_t tx, std::int32_t ty, PixelRechteck r) {
  r = r.Schnitt({tx, ty, bild.get_PixelWidth(), bild.get_PixelHeight()});
  if (r.get_IstLeer()) return;
  Materialisiere();
  // Watched: only an unmasked copy straight into the target can make pixels whole.
  const bool zeuge = &bild == zeuge_.Bild && !maske_ && ziel_.Flaeche == zeuge_.Ziel;
  const PixelRechteck bezeugt = zeuge ? r.Schnitt(zeuge_.Bereich) : PixelRechteck{};
  bool geblendet = false;
  const std::uint32_t* quelle = bild.get_Pixels().data();
  const std::int32_t w = bild.get_PixelWidth();
  // Rows the caller knows opaque need no look at their pixels: without a mask each of
  // them is one plain copy, exactly what the run scan below would end up doing.
  const std::uint8_t* deckend = maske_ ? nullptr : DeckendeZeilen(bild);
  for (std::int32_t y = r.Y; y < r.get_Unten(); ++y) {
    std::uint32_t* ziel = Zeile(r.X, y);
    const std::uint32_t* s = quelle + static_cast<std::size_t>(y - ty) * w + (r.X - tx);
    if (deckend && deckend[y - ty]) {
      std::memcpy(ziel, s, static_cast<std::size_t>(r.Breite) * sizeof(std::uint32_t));
      glattkopiert_ += r.Breite;
      continue;
    }
    const std::uint8_t* m = maske_ ? Maskenzeile(r.X, y) : nullptr;
    const bool zeugenzeile = y >= bezeugt.Y && y < bezeugt.get_Unten();
    if (!m && !zeugenzeile) {
      KopiereZeile(ziel, s, r.Breite);
      continue;
    }
    for (std::int32_t i = 0; i < r.Breite;) {
      if (!m) {
        // Unmasked opaque runs are copied as they are, in one go: a scrolled layer is
        // mostly such runs, and a pixel-wise copy costs several times the move.
        std::int32_t ende = i;
        // Eight at a time while all are opaque, then one by one to the run's end.
        while (ende + 8 <= r.Breite && (s[ende] & s[ende + 1] & s[ende + 2] & s[ende + 3] & s[ende + 4] & s[ende + 5] &
                                        s[ende + 6] & s[ende + 7]) >> 24 == 255)
          ende += 8;
        while (ende < r.Breite && (s[ende] >> 24) == 255) ++ende;
        if (ende > i) {
          std::memcpy(ziel + i, s + i, static_cast<std::size_t>(ende - i) * sizeof(std::uint32_t));
          i = ende;
          continue;
        }
        // Transparent runs (the gaps between shapes) leave the target as it is.
        while (ende + 8 <= r.Breite && (s[ende] | s[ende + 1] | s[ende + 2] | s[ende + 3] | s[ende + 4] | s[ende + 5] |
                                        s[ende + 6] | s[ende + 7]) == 0)
          ende += 8;
        while (ende < r.Breite && s[ende] == 0) ++ende;
        if (ende > i) {
          i = ende;
          continue;
        }
      }
      // Unmasked, only a pixel that is not opaque gets here.
      if (zeugenzeile && r.X + i >= bezeugt.X && r.X + i < bezeugt.get_Rechts()) geblendet = true;
      const std::uint32_t p = s[i];
      if (!m) {
        KopiereWort(ziel[i], p);
        ++i;
        continue;
      }
      const std::uint32_t u = m[i];
      if (p != 0 && u != 0) {
        if (u == 255 && (p >> 24) == 255) {
          ziel[i] = p;
        } else {
          const float fu = static_cast<float>(u);
          auto kanal = [fu](std::uint32_t c) { return static_cast<float>(c & 0xFF) * fu * Eins255 * Eins255; };
          MischePixel(ziel[i], kanal(p >> 16), kanal(p >> 8), kanal(p), kanal(p >> 24));
        }
      }
      ++i;
    }
  }
  if (zeuge) Bezeuge(bezeugt, !geblendet);
}

}  // namespace ostrel::raster
