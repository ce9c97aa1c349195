/*
 * Paints the drag cursors pixel by pixel, an arrow with a marked box beside it, and hands them out
 * as shared cursors. Erzeuge paints in layers, so later strokes overwrite earlier ones.
 */
#include "ui/input/ziehzeiger_intern.h"

#include <array>
#include <cstring>

#include "ui/input/zieh_vorgang.h"

namespace ostrel::ui {

namespace {
CursorPtr Zeiger(Ziehzeigerart art) {
  const Ziehzeigerbild b = Ziehzeiger::Erzeuge(art);
  return Cursor::AusBild(b.Bild, static_cast<std::int32_t>(b.Hotspot.X), static_cast<std::int32_t>(b.Hotspot.Y));
}
}  // namespace


namespace {
constexpr std::int32_t N = Ziehzeiger::Groesse;
// The box below and right of the arrow, border included.
constexpr std::int32_t KastenOben = 19, KastenUnten = 31, KastenLinks = 12, KastenRechts = 24;
}  // namespace

Ziehzeigerbild Ziehzeiger::Erzeuge(Ziehzeigerart art) {
  // Starts at zero; pixels that no layer touches stay so.
  std::array<std::uint32_t, N * N> p{};
  auto setze = [&](std::int32_t r, std::int32_t c, std::uint32_t farbe) { p[static_cast<std::size_t>(r * N + c)] = farbe; };

  for (std::int32_t r = 0; r < static_cast<std::int32_t>(std::size(Pfeil)); ++r) {
    const char* zeile = Pfeil[r];
    // Characters other than '#' and '.' leave their pixel untouched.
    for (std::int32_t c = 0; zeile[c] != '\0'; ++c) {
      if (zeile[c] == '#') setze(r, c, Schwarz);
      if (zeile[c] == '.') setze(r, c, Weiss);
    }
  }
  for (std::int32_t r = KastenOben; r <= KastenUnten; ++r) {
    for (std::int32_t c = KastenLinks; c <= KastenRechts; ++c) {
      const bool rand = r == KastenOben || r == KastenUnten || c == KastenLinks || c == KastenRechts;
      // Moving shows a dashed border.
      const bool gestrichelt = art == Ziehzeigerart::Verschieben && (r + c) % 3 == 0;
      // Gaps and the interior are white. In the top row, 19, column 14 is a gap because 33 divides
      // by 3.
      setze(r, c, rand && !gestrichelt ? Schwarz : Weiss);
    }
  }
  // A plus sign whose strokes cross at row 25, column 18, the centre of the box.
  if (art == Ziehzeigerart::Kopieren) {
    for (std::int32_t c = 15; c <= 21; ++c) setze(25, c, Schwarz);
    for (std::int32_t r = 22; r <= 28; ++r) setze(r, 18, Schwarz);
  }
  // A diagonal rises from row 28, column 15 to row 22, column 21, where two short strokes form the
  // arrowhead.
  if (art == Ziehzeigerart::Verknuepfen) {
    for (std::int32_t k = 0; k <= 6; ++k) setze(28 - k, 15 + k, Schwarz);
    for (std::int32_t c = 18; c <= 21; ++c) setze(22, c, Schwarz);
    for (std::int32_t r = 22; r <= 25; ++r) setze(r, 21, Schwarz);
  }
  return {graphics::BitmapSource::Create(N, N, p, Dpi, Dpi), graphics::Point{0, 0}};
}

const CursorPtr& Ziehzeiger::CursorFuer(Ziehcursor art) {
  // Built once, on the first call. The order must match the values 0 to 2 of Ziehcursor; Nein is 3
  // and falls through to the standard cursor.
  static const CursorPtr zeiger[3] = {
      Zeiger(Ziehzeigerart::Verschieben), Zeiger(Ziehzeigerart::Kopieren), Zeiger(Ziehzeigerart::Verknuepfen)};
  const auto i = static_cast<std::size_t>(art);
  return i < 3 ? zeiger[i] : Cursors::No();
}

}  // namespace ostrel::ui
