/*
 * Holds glyph runs and the default behaviour of typefaces. A public run is checked and copied once
 * and then stays fixed, while an internal run starts with the empty placeholder typeface and is
 * refilled through Setze, which reuses its arrays. Both kinds draw their content number from one
 * process-wide counter, so anything cached under an old number no longer matches after a refill.
 */
#include "graphics/glyphen.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/druckform.h"
#include "base/fehler.h"
#include "graphics/pruefung_intern.h"

namespace ostrel::graphics {

namespace {

std::uint64_t NaechsteFassung() noexcept {
  static std::atomic<std::uint64_t> zaehler{0};
  // Numbers start at 1. Relaxed order is enough because callers need only distinct values and
  // publish no other data through the counter.
  return zaehler.fetch_add(1, std::memory_order_relaxed) + 1;
}

class OhneUmrisseSchrift final : public IGlyphTypeface {
 public:
  bool TryGetGlyphOutline(std::uint32_t, GeometryPtr& umriss) const override {
    // Clearing the result keeps a caller from using the outline of an earlier glyph.
    umriss.reset();
    return false;
  }
};

}  // namespace

std::string Farbbild::ToString() const {
  return Druckform("Farbbild").Feld("Bild", Bild ? Bild->Typname() : "").Feld("Lage", Lage).Fertig();
}

std::string Farbebene::ToString() const {
  return Druckform("Farbebene")
      .Feld("Umriss", Umriss ? "PathGeometry" : "")
      .Feld("Pinsel", Pinsel ? Pinsel->Typname() : "")
      .Feld("Transform", Transform)
      .Fertig();
}

bool IGlyphTypeface::TryGetFarbbild(std::uint32_t, double, Farbbild& bild) const {
  bild = {};
  return false;
}

bool Schriftbild::TryGetFarbebenen(std::uint32_t glyph, std::vector<Farbebene>* ebenen) const {
  if (!ebenen) throw NullArgumentFehler("ebenen");
  ebenen->clear();
  SammleFarbebenen(glyph, *ebenen);
  return !ebenen->empty();
}

const TypefacePtr& GlyphRun::OhneUmrisse() {
  // A single shared instance, created on first use, is what makes recognition by pointer possible.
  static const TypefacePtr schrift = std::make_shared<const OhneUmrisseSchrift>();
  return schrift;
}

void GlyphRun::Pruefe(const TypefacePtr& typeface, std::size_t glyphen, std::size_t positionen, double emSize) {
  if (!typeface) throw NullArgumentFehler("typeface");
  // isfinite also refuses NaN, which the comparison alone would let through.
  if (!std::isfinite(emSize) || emSize <= 0)
    throw BereichsFehler("emSize", ZahlText(emSize), "Die Em-Grösse muss endlich und grösser als 0 sein.");
  if (glyphen != positionen) throw ArgumentFehler("Je Glyphe ist genau eine Position nötig.", "positions");
}

GlyphRun::GlyphRun(TypefacePtr typeface, std::span<const std::uint32_t> glyphIds, std::span<const Point> positions,
                   double emSize, double originX, double originY)
    : fassung_(NaechsteFassung()), intern_(false) {
  Pruefe(typeface, glyphIds.size(), positions.size(), emSize);
  // The limit lies below the int32 maximum, so the cast to anzahl_ below cannot overflow.
  if (glyphIds.size() > static_cast<std::size_t>(GroessteLaenge))
    throw ArgumentFehler("Zu viele Glyphen für einen GlyphRun.", "glyphIds");
  typeface_ = std::move(typeface);
  glyphen_.assign(glyphIds.begin(), glyphIds.end());
  positionen_.assign(positions.begin(), positions.end());
  anzahl_ = static_cast<std::int32_t>(glyphIds.size());
  emSize_ = emSize;
  originX_ = originX;
  originY_ = originY;
}

GlyphRun::GlyphRun(std::int32_t kapazitaet) : typeface_(OhneUmrisse()), fassung_(NaechsteFassung()), intern_(true) {
  // This must come before the casts to size_t, which would turn -1 into an enormous length.
  if (kapazitaet < 0) WirfNegativ("kapazitaet", kapazitaet);
  glyphen_.resize(static_cast<std::size_t>(kapazitaet));
  positionen_.resize(static_cast<std::size_t>(kapazitaet));
}

void GlyphRun::Setze(TypefacePtr typeface, std::span<const std::uint32_t> glyphIds, std::span<const Point> positions,
                     double emSize, double originX, double originY) {
  if (!intern_) throw UngueltigeOperation("Ein öffentlich erzeugter GlyphRun ist unveränderlich.");
  // Argument checks run before the first member changes, so a refused call leaves the previous
  // content and its number in place.
  Pruefe(typeface, glyphIds.size(), positions.size(), emSize);
  const std::size_t n = glyphIds.size();
  if (n > static_cast<std::size_t>(GroessteLaenge))
    throw ArgumentFehler("Zu viele Glyphen für einen GlyphRun.", "glyphIds");
  if (glyphen_.size() < n) {
    // The old content is dropped, so the new arrays need not keep it.
    const std::size_t laenge =
        std::min<std::size_t>(std::max(n, 2 * glyphen_.size()), static_cast<std::size_t>(GroessteLaenge));
    std::vector<std::uint32_t>(laenge).swap(glyphen_);
    std::vector<Point>(laenge).swap(positionen_);
  }
  // Entries past n keep old values; the getters cut their spans to anzahl_, so these stay hidden.
  std::copy(glyphIds.begin(), glyphIds.end(), glyphen_.begin());
  std::copy(positions.begin(), positions.end(), positionen_.begin());
  anzahl_ = static_cast<std::int32_t>(n);
  typeface_ = std::move(typeface);
  emSize_ = emSize;
  originX_ = originX;
  originY_ = originY;
  fassung_ = NaechsteFassung();
}

}  // namespace ostrel::graphics
