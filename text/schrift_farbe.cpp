// The colour glyphs of a Schrift: bitmaps of CBDT/CBLC and sbix strikes, layers of COLR
// version 0 (CPAL colours) and version 1 (paints as brushes). Damaged tables and images
// give the empty result, which is cached like a real one.

#include <algorithm>
#include <cmath>

#include "base/runden.h"
#include "base/schonend.h"
#include "fonts/color_bitmap_font.h"
#include "imaging/bilddatei.h"
#include "text/schrift.h"

namespace ostrel::text {

// ----- Bitmaps -----------------------------------------------------------------------

std::vector<std::int32_t> Schrift::LiesStufen() const {
  return Schonend(
      [&] {
        std::vector<std::int32_t> stufen;
        if (!fonts::ColorBitmapFont::IsColorBitmap(*font_)) return stufen;
        bool ausCblc = false;
        for (const auto s : fonts::ColorBitmapFont::StrikePpems(*font_, ausCblc))
          if (s > 0) stufen.push_back(s);
        // Ascending order is a precondition of Stufe, which takes the first match, and of
        // HatFarbbild, which takes the front as the smallest strike.
        std::sort(stufen.begin(), stufen.end());
        return stufen;
      },
      [] { return std::vector<std::int32_t>{}; });
}

const std::vector<std::int32_t>& Schrift::get_Stufen() const {
  // LiesStufen turns damaged tables into an empty list, and that list is then final for this face.
  std::call_once(stufenEinmal_, [&] { stufen_ = LiesStufen(); });
  return stufen_;
}

// Picks the smallest strike that reaches the size, so pictures are scaled down where possible.
// With strikes 20, 64 and 128, size 40 gives 64 and size 200 gives 128; no strikes give 0.
std::int32_t Schrift::Stufe(std::span<const std::int32_t> stufen, double groesse) {
  for (const auto s : stufen)
    if (s >= groesse) return s;
  return stufen.empty() ? 0 : stufen.back();
}

bool Schrift::TryGetFarbbild(std::uint32_t glyph, double pixelJeEm, graphics::Farbbild& bild) const {
  bild = {};
  const auto& stufen = get_Stufen();
  if (stufen.empty() || glyph >= font_->NumGlyphs()) return false;
  // The strike goes into the upper 32 bits and the glyph into the lower, so sizes that resolve to
  // the same strike share one decoded picture.
  const std::uint64_t schluessel = static_cast<std::uint64_t>(Stufe(stufen, pixelJeEm)) << 32 | glyph;
  {
    std::shared_lock lesen(farbbildsperre_);
    if (auto t = farbbildspeicher_.find(schluessel); t != farbbildspeicher_.end()) {
      // An entry without a value records an earlier failure and saves decoding the picture again.
      if (!t->second) return false;
      bild = *t->second;
      return true;
    }
  }
  // Decoding runs without the lock so that other readers are not held up. If two threads build the
  // same key, emplace keeps the first entry and both return that one.
  auto gebaut = BaueFarbbild(schluessel);
  std::unique_lock schreiben(farbbildsperre_);
  const auto& eintrag = farbbildspeicher_.emplace(schluessel, std::move(gebaut)).first->second;
  if (!eintrag) return false;
  bild = *eintrag;
  return true;
}

std::optional<graphics::Farbbild> Schrift::BaueFarbbild(std::uint64_t schluessel) const {
  // Undoes the packing of TryGetFarbbild; the two must change together.
  const auto glyph = static_cast<std::int32_t>(schluessel & 0xFFFFFFFFu);
  const auto stufe = static_cast<double>(schluessel >> 32);
  const auto gefunden = Schonend([&] { return fonts::ColorBitmapFont::TryGetGlyphBitmap(*font_, glyph, stufe); },
                                 [] { return std::optional<fonts::ColorBitmapGlyph>{}; });
  // The negated comparison also rejects NaN. Ppem is the divisor of the scale below, so it must be
  // positive.
  if (!gefunden || !(gefunden->Ppem > 0)) return std::nullopt;
  // The image front end refuses a damaged or unsupported picture with these two kinds
  // (every other error of a decoder reaches it as damaged data already).
  graphics::BitmapPtr bitmap;
  try {
    bitmap = imaging::Bilddatei::Dekodiere(gefunden->Png);
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  }
  // A refused picture leaves bitmap null and ends here together with pictures that have no area.
  if (!bitmap || bitmap->get_PixelWidth() == 0 || bitmap->get_PixelHeight() == 0) return std::nullopt;
  // Converts strike pixels to font units: at 2048 units per em and a strike of 128, k is 16, and a
  // width of 136 pixels becomes 2176 units.
  const double k = font_->UnitsPerEm() / gefunden->Ppem;
  const double breite = gefunden->Width > 0 ? gefunden->Width : bitmap->get_PixelWidth();
  const double hoehe = gefunden->Height > 0 ? gefunden->Height : bitmap->get_PixelHeight();
  return graphics::Farbbild{bitmap, {gefunden->OffsetX * k, gefunden->OffsetY * k, breite * k, hoehe * k}};
}

// Tests for presence at the smallest strike without decoding the picture, which keeps the check in
// KannZeichnen cheap.
bool Schrift::HatFarbbild(std::uint32_t glyph) const {
  const auto& stufen = get_Stufen();
  if (stufen.empty()) return false;
  return Schonend(
      [&] {
        return fonts::ColorBitmapFont::TryGetGlyphBitmap(*font_, static_cast<std::int32_t>(glyph), stufen.front())
            .has_value();
      },
      [] { return false; });
}

// ----- Layers ------------------------------------------------------------------------

std::int32_t Schrift::get_Farbart() const {
  // -1 means not determined yet. Threads arriving together may each work it out, but they store
  // the same value, so no lock is needed.
  std::int32_t art = farbart_.load(std::memory_order_acquire);
  if (art >= 0) return art;
  art = Schonend(
      [&] {
        // Version 1 is asked first, so a font that passes both tests is handled as version 1.
        if (fonts::ColorFontV1::IsColorV1(*font_)) return 2;
        return fonts::ColorFont::IsColor(*font_) ? 1 : 0;
      },
      [] { return 0; });
  farbart_.store(art, std::memory_order_release);
  return art;
}

const std::unordered_map<std::int32_t, std::vector<fonts::ColorGlyphLayer>>& Schrift::Farbschichten0() const {
  std::call_once(schichtenEinmal_, [&] {
    // The error is handled inside the call_once: an exception leaving it would keep the flag open
    // and repeat the failing read on the next call.
    schichten0_ = Schonend([&] { return fonts::ColorFont::RawLayers(*font_); },
                           [] { return std::unordered_map<std::int32_t, std::vector<fonts::ColorGlyphLayer>>{}; });
  });
  return schichten0_;
}

Schrift::Ebenenliste Schrift::Ebenen(std::uint32_t glyph) const {
  {
    std::shared_lock lesen(ebenensperre_);
    if (auto t = ebenenspeicher_.find(glyph); t != ebenenspeicher_.end()) return t->second;
  }
  // Layers are built outside the lock because that reads outlines, which takes the outline lock.
  // If another thread was faster, its list is returned and this one is dropped.
  auto gebaut = std::make_shared<const std::vector<graphics::Farbebene>>(BaueFarbebenen(glyph));
  std::unique_lock schreiben(ebenensperre_);
  return ebenenspeicher_.emplace(glyph, std::move(gebaut)).first->second;
}

void Schrift::SammleFarbebenen(std::uint32_t glyph, std::vector<graphics::Farbebene>& ebenen) const {
  // Glyph numbers beyond the font are turned away before they can add cache entries. The layers
  // found are appended, so what the caller already has in ebenen stays.
  if (get_Farbart() == 0 || glyph >= font_->NumGlyphs()) return;
  const auto liste = Ebenen(glyph);
  ebenen.insert(ebenen.end(), liste->begin(), liste->end());
}

std::vector<graphics::Farbebene> Schrift::BaueFarbebenen(std::uint32_t glyph) const {
  return Schonend(
      [&] {
        // The list lives inside the lambda, so an error partway through discards the layers
        // gathered so far and the glyph gets none rather than some.
        std::vector<graphics::Farbebene> ebenen;
        graphics::GeometryPtr umriss;
        if (get_Farbart() == 2) {
          for (const auto& schicht :
               fonts::ColorFontV1::Layers(*font_, static_cast<std::int32_t>(glyph), 0, std::span<const double>{})) {
            // The sign test comes first because the cast would turn a negative number into a huge
            // one. Layers without an outline are skipped and the rest keep their order.
            if (schicht.GlyphId < 0 || !TryGetGlyphOutline(static_cast<std::uint32_t>(schicht.GlyphId), umriss))
              continue;
            const auto& t = schicht.Transform;
            // The coefficients go in as XX, YX, XY, YY; exchanging the middle two would transpose
            // the linear part of the transform.
            ebenen.push_back({umriss, Pinsel(schicht.Fill), graphics::Matrix{t.XX, t.YX, t.XY, t.YY, t.Dx, t.Dy}});
          }
          return ebenen;
        }
        if (get_Farbart() != 1) return ebenen;
        const auto& tabelle = Farbschichten0();
        const auto eintrag = tabelle.find(static_cast<std::int32_t>(glyph));
        if (eintrag == tabelle.end()) return ebenen;
        const auto paletten = fonts::ColorFont::Palettes(*font_);
        const std::vector<fonts::Farbe> leer;
        // The first palette is the one used; a font without palettes gets an empty one, so the
        // index test below fails for its layers.
        const auto& palette = paletten.empty() ? leer : paletten.front();
        for (const auto& schicht : eintrag->second) {
          if (schicht.GlyphId < 0 || !TryGetGlyphOutline(static_cast<std::uint32_t>(schicht.GlyphId), umriss))
            continue;
          // An index outside the palette, which includes the value COLR reserves for the text
          // colour, leaves the brush null. The layer is still added.
          graphics::BrushPtr pinsel;
          if (schicht.PaletteIndex >= 0 && static_cast<std::size_t>(schicht.PaletteIndex) < palette.size()) {
            const auto& f = palette[static_cast<std::size_t>(schicht.PaletteIndex)];
            pinsel = std::make_shared<const graphics::SolidColorBrush>(Farbe(f.R, f.G, f.B, f.A));
          }
          ebenen.push_back({umriss, std::move(pinsel), graphics::Matrix::Identity});
        }
        return ebenen;
      },
      [] { return std::vector<graphics::Farbebene>{}; });
}

// ----- Paints --------------------------------------------------------------------------

std::uint8_t Schrift::Byte(double x) noexcept {
  // NaN and negative values become 0, and values above 1 are cut before scaling, so the cast
  // cannot overflow: 0.2 gives 51 and 1.7 gives 255.
  if (std::isnan(x) || x < 0) return 0;
  return static_cast<std::uint8_t>(RundeHalbGerade(std::min(x, 1.0) * 255));
}

graphics::Color Schrift::Farbe(double r, double g, double b, double a) noexcept {
  return graphics::Color{Byte(a), Byte(r), Byte(g), Byte(b)};
}

graphics::BrushPtr Schrift::Pinsel(const fonts::ColorV1Fill& fill) {
  using K = fonts::ColorV1FillKind;
  std::vector<graphics::GradientStop> stops;
  if (fill.Stops)
    for (const auto& s : *fill.Stops) stops.push_back({s.Offset, Farbe(s.R, s.G, s.B, s.A)});
  // From here on there is at least one stop, which the sweep case needs for its index.
  if (stops.empty()) stops.push_back({0, Farbe(fill.R, fill.G, fill.B, fill.A)});
  switch (fill.Kind) {
    case K::LinearGradient: {
      const graphics::Point p0{fill.X0, fill.Y0};
      graphics::Point ende{fill.X1, fill.Y1};
      // The third point sets the direction along which the colour stays constant. (nx, ny) is
      // perpendicular to it, and the end point is projected onto that normal. With points (0,0),
      // (100,0) and (50,50), the normal is (-50,50), t is -1 and the end becomes (50,-50).
      const double nx = fill.Y0 - fill.Y2, ny = fill.X2 - fill.X0;
      const double d = nx * nx + ny * ny;
      // If the third point coincides with the first there is no direction to project on, and the
      // given end point is kept.
      if (d > 0) {
        const double t = ((fill.X1 - fill.X0) * nx + (fill.Y1 - fill.Y0) * ny) / d;
        ende = {p0.X + t * nx, p0.Y + t * ny};
      }
      return std::make_shared<const graphics::LinearGradientBrush>(stops, p0, ende);
    }
    case K::RadialGradient: {
      // The lower bound keeps the division below defined and gives clamp a valid range.
      const double r1 = std::max(fill.R1, 1e-9);
      const double r0 = std::clamp(fill.R0, 0.0, r1);
      // Moves the stops so that they begin at the inner radius: with r0 = 20 and r1 = 100, offsets
      // 0, 0.5 and 1 become 0.2, 0.6 and 1.
      for (auto& s : stops) s.Offset = (s.Offset * (r1 - r0) + r0) / r1;
      const graphics::Point mitte{fill.X1, fill.Y1};
      return std::make_shared<const graphics::RadialGradientBrush>(stops, mitte, mitte, r1, r1);
    }
    case K::SweepGradient:
      // A sweep is painted in one colour, that of the middle stop: index 1 of two or three stops.
      return std::make_shared<const graphics::SolidColorBrush>(stops[stops.size() / 2].Color);
    default:
      return std::make_shared<const graphics::SolidColorBrush>(Farbe(fill.R, fill.G, fill.B, fill.A));
  }
}

}  // namespace ostrel::text
