#pragma once
// One visual run of a formatted line: one font, section and bidi level, glyphs in
// visual order. It keeps the drawing layer's GlyphRun for the last four origins it was
// drawn at, because a layout is drawn again and again at the same places.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/geometrie.h"
#include "graphics/glyphen.h"
#include "text/text_abschnitt.h"

namespace ostrel::text {

class GlyphenLauf {
 public:
  static constexpr int Ursprungsplaetze = 4;

  SchriftPtr Schrift;
  double Groesse = 0;
  int Kennung = 0;
  double X = 0;                               // offset from the line's origin
  std::vector<std::int32_t> Glyphen;          // visual order
  std::vector<graphics::Point> Positionen;    // relative to the run's origin on the baseline
  std::vector<std::int32_t> Cluster;          // code point (of the whole text) starting the glyph's cluster
  double Breite = 0;                          // sum of advances; an object run's boxes

  GlyphenLauf() = default;
  GlyphenLauf(GlyphenLauf&&) noexcept = default;
  GlyphenLauf& operator=(GlyphenLauf&&) noexcept = default;

  // The run as a GlyphRun at origin (x, y); the same object again for an origin it was
  // made for (NaN equals NaN). Older origins are replaced round-robin; a GlyphRun that
  // nobody but this run holds any more is refilled in place instead of made anew. Safe
  // from several threads.
  graphics::GlyphRunPtr AlsGlyphRun(double x, double y) const;
  // Empties the run for new glyphs, keeping its arrays' room; the GlyphRuns made for
  // the old glyphs no longer answer (whoever holds one keeps it unchanged). Only while
  // nobody reads the run.
  void Leere();

 private:
  struct Speicher {
    std::mutex lock;
    std::array<graphics::GlyphRunPtr, Ursprungsplaetze> laeufe;
    // Whether a slot's GlyphRun shows the current glyphs (Leere keeps the objects).
    std::array<bool, Ursprungsplaetze> aktuell{};
    int naechster = 0;
  };
  mutable std::unique_ptr<Speicher> speicher_ = std::make_unique<Speicher>();
};

}  // namespace ostrel::text
