// The glyf path of GlyphBoundsReader: simple glyphs decoded point by point and emitted
// contour by contour, composites resolved component by component. Nothing here raises:
// every defect gives false or a shortened outline.
//
// Not the editable glyph of the instancer (mutable_glyph.h): that one keeps phantom
// points, instructions and raw component bytes for re-encoding; this one only draws.

#include <cmath>
#include <functional>
#include <span>

#include "fonts/glyph_bounds_intern.h"
#include "fonts/leseverstoss.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {
namespace {

using Matrix = std::array<double, 6>;  // m11, m12, m21, m22, dx, dy

// A point in font units, or in the target space once a matrix has been applied.
struct Punkt {
  double X, Y;
  // True for a point on the curve, false for a quadratic control point. EmitContour also builds
  // true ones for midpoints that the glyph does not store.
  bool An;
};

// The matrix is laid out by columns: x' = m[0]x + m[2]y + m[4]. So {0.5, 0, 0, 0.5, 100, 0} takes
// (200, 40) to (200, 20).
inline Punkt Abbilde(const Matrix& m, double x, double y, bool an) {
  return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5], an};
}

// The composition "outer after inner".
Matrix Nach(const Matrix& a, const Matrix& b) {
  // The offset of b passes through the linear part of a before a's own offset is added. With a
  // scaling by 2 and dx 10, and b only shifting by 5, the result has dx 2 * 5 + 10 = 20. Swapping
  // the arguments would give 15.
  return {a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1], a[0] * b[2] + a[2] * b[3],
          a[1] * b[2] + a[3] * b[3], a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5]};
}

constexpr double ZweiDrittel = 0.6666666666666666;

// Decodes a simple glyph, every read bounded by the glyph's own bytes.
bool TryDecodeSimple(std::span<const std::uint8_t> g, std::int32_t contours, std::vector<Punkt>& punkte,
                     std::vector<std::int32_t>& enden) {
  const std::int64_t laenge = static_cast<std::int64_t>(g.size());
  // The first ten bytes are the contour count and the stored box; the contour end indices follow
  // them.
  std::int64_t pos = 10;
  // Covers the end indices and the two-byte instruction length after them, so the reads down to
  // the next check need none of their own.
  if (contours <= 0 || pos + 2 * std::int64_t{contours} + 2 > laenge) return false;
  enden.resize(static_cast<std::size_t>(contours));
  // The order of the indices is not checked here; FeedGlyf stops at the first one that does not
  // fit.
  for (std::int32_t i = 0; i < contours; ++i, pos += 2) enden[static_cast<std::size_t>(i)] = g[pos] << 8 | g[pos + 1];
  const std::int32_t n = enden.back() + 1;
  // The last end index alone decides the point count. It is limited before anything is sized by
  // it, as a 16-bit index could ask for 65,536 points.
  if (n < 1 || n > GlyphBoundsReader::HoechstePunkte) return false;
  const std::int64_t befehle = g[pos] << 8 | g[pos + 1];
  pos += 2 + befehle;
  if (pos > laenge) return false;
  punkte.resize(static_cast<std::size_t>(n));
  std::vector<std::uint8_t> flags(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n;) {
    if (pos >= laenge) return false;
    const std::uint8_t f = g[pos++];
    flags[static_cast<std::size_t>(i++)] = f;
    // The next byte says how many further points share this flag: a count of 3 covers four points
    // in all. A run reaching past the last point is cut off at n.
    if (f & 0x08) {
      if (pos >= laenge) return false;
      for (std::int32_t r = g[pos++]; r > 0 && i < n; --r) flags[static_cast<std::size_t>(i++)] = f;
    }
  }
  // Reads one axis as running differences. All x values are stored before all y values and both
  // passes advance the same pos, so the x pass must run first and completely.
  auto koordinaten = [&](std::uint8_t kurz, std::uint8_t gleich, bool istX) {
    std::int32_t wert = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::uint8_t f = flags[static_cast<std::size_t>(i)];
      // A short difference is one unsigned byte, and the second bit gives its sign: byte 50 means
      // +50 with the bit set, -50 without. For a long one, the same bit means that no bytes are
      // stored and the previous value repeats; otherwise a signed 16-bit difference follows.
      if (f & kurz) {
        if (pos >= laenge) return false;
        const std::int32_t d = g[pos++];
        wert += (f & gleich) ? d : -d;
      } else if (!(f & gleich)) {
        if (pos + 2 > laenge) return false;
        wert += static_cast<std::int16_t>(g[pos] << 8 | g[pos + 1]);
        pos += 2;
      }
      Punkt& p = punkte[static_cast<std::size_t>(i)];
      (istX ? p.X : p.Y) = wert;
      p.An = f & 0x01;
    }
    return true;
  };
  return koordinaten(0x02, 0x10, true) && koordinaten(0x04, 0x20, false);
}

// Draws one quadratic segment from von. A sink with the quadratic interface gets it unchanged, any
// other gets the equivalent cubic.
void QuadTo(IGlyphOutlineSink& sink, IQuadraticGlyphOutlineSink* quad, const Punkt& von, double cx, double cy,
            double x, double y) {
  if (quad) {
    quad->QuadraticTo(cx, cy, x, y);
    return;
  }
  // Each cubic control point lies two thirds of the way from its end point to the quadratic
  // control point. On one axis, from 0 over 30 to 60 gives controls at 20 and 40.
  sink.CubicTo(von.X + ZweiDrittel * (cx - von.X), von.Y + ZweiDrittel * (cy - von.Y), x + ZweiDrittel * (cx - x),
               y + ZweiDrittel * (cy - y), x, y);
}

// One contour of already transformed points, indices wrapping around it.
void EmitContour(IGlyphOutlineSink& sink, IQuadraticGlyphOutlineSink* quad, const Punkt* p, std::int32_t n) {
  // Drawing has to begin on the curve, so the first such point is looked for; the points before it
  // are reached later through the wrap-around.
  std::int32_t start = -1;
  for (std::int32_t i = 0; i < n; ++i)
    if (p[i].An) {
      start = i;
      break;
    }
  Punkt aktuell;
  std::int32_t erst, schritte;
  if (start >= 0) {
    aktuell = p[start];
    erst = start + 1;
    schritte = n;  // ends on the start point itself
  } else {
    // With control points only, the curve passes through the midpoint of the last and the first
    // one, which serves as start and end.
    aktuell = {(p[0].X + p[n - 1].X) / 2, (p[0].Y + p[n - 1].Y) / 2, true};
    erst = 0;
    schritte = n;
  }
  const Punkt anfang = aktuell;
  sink.MoveTo(anfang.X, anfang.Y);
  for (std::int32_t k = 0; k < schritte; ++k) {
    const Punkt& q = p[(erst + k) % n];
    if (q.An) {
      sink.LineTo(q.X, q.Y);
      aktuell = q;
      continue;
    }
    // The point after q; past the last one the contour closes on its start.
    const bool letzter = k + 1 == schritte;
    // Only a contour without on-curve points gets here in its last step, since otherwise that step
    // is the start point itself. Using anfang closes it exactly where it began.
    const Punkt nach = letzter ? anfang : p[(erst + k + 1) % n];
    if (nach.An) {
      QuadTo(sink, quad, aktuell, q.X, q.Y, nach.X, nach.Y);
      aktuell = nach;
      // The on-curve point was used up as the end of this segment; without the extra step it would
      // be drawn again as a line of no length.
      ++k;
    } else {
      // Two control points in a row imply an on-curve point halfway: (0, 100) and (100, 100) give
      // (50, 100).
      const Punkt mitte{(q.X + nach.X) / 2, (q.Y + nach.Y) / 2, true};
      QuadTo(sink, quad, aktuell, q.X, q.Y, mitte.X, mitte.Y);
      aktuell = mitte;
    }
  }
}

// M maps the component's own coordinates into those of the composite that holds it.
struct Komponente {
  std::int32_t Glyph;
  Matrix M;
};

}  // namespace

// Resolves the component records of a composite into glyphs placed by transform and offset.
static std::vector<Komponente> ResolveComponents(
    std::span<const std::uint8_t> g, GlyphBoundsReader::Anfrage& anfrage, std::int32_t depth,
    const std::function<std::optional<std::vector<std::pair<double, double>>>(std::int32_t, std::int32_t)>& punkte);

// Draws a glyph under m and returns whether any contour was sent. An empty glyph therefore gives
// false too, and a composite gives true as soon as one component draws.
bool GlyphBoundsReader::FeedGlyf(Anfrage& anfrage, std::int32_t glyph, IGlyphOutlineSink& sink, int depth,
                                 const std::array<double, 6>& m) const {
  // The depth limit also ends composites that contain themselves.
  if (depth > HoechsteTiefe || glyph < 0 || glyph >= font_->NumGlyphs()) return false;
  std::int32_t offset = 0, length = 0;
  if (!font_->TryGlyphLocation(glyph, offset, length) || length <= 9) return false;
  const auto daten = font_->Data().Bytes();
  // Added in 64 bits, so that a large offset plus length cannot overflow.
  if (std::int64_t{offset} + length > static_cast<std::int64_t>(daten.size())) return false;
  const auto g = daten.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
  const std::int16_t contours = static_cast<std::int16_t>(g[0] << 8 | g[1]);
  if (contours >= 0) {
    std::vector<Punkt> punkte;
    std::vector<std::int32_t> enden;
    if (!TryDecodeSimple(g, contours, punkte, enden)) return false;
    // Transforming before the midpoints are formed is sound, because an affine map keeps
    // midpoints.
    for (Punkt& p : punkte) p = Abbilde(m, p.X, p.Y, p.An);
    auto* quad = dynamic_cast<IQuadraticGlyphOutlineSink*>(&sink);
    std::int32_t erst = 0;
    bool etwas = false;
    for (std::int32_t ende : enden) {
      // An end index that repeats, goes back or exceeds the points ends the outline; contours
      // already sent stay.
      if (ende < erst || ende >= static_cast<std::int32_t>(punkte.size())) break;
      EmitContour(sink, quad, punkte.data() + erst, ende - erst + 1);
      etwas = true;
      erst = ende + 1;
    }
    return etwas;
  }
  const auto teile = ResolveComponents(g, anfrage, depth, [&](std::int32_t teil, std::int32_t tiefe) {
    return GlyphPoints(anfrage, teil, tiefe);
  });
  bool etwas = false;
  for (const Komponente& k : teile)
    if (FeedGlyf(anfrage, k.Glyph, sink, depth + 1, Nach(m, k.M))) etwas = true;
  return etwas;
}

// Lists the points in the glyph's own coordinates, for matching by point number. An empty list
// means a glyph without points; nullopt means that the points could not be determined, which
// ResolveComponents must tell apart because the numbers after it would shift.
std::optional<std::vector<std::pair<double, double>>> GlyphBoundsReader::GlyphPoints(Anfrage& anfrage,
                                                                                     std::int32_t glyph,
                                                                                     int depth) const {
  if (depth > HoechsteTiefe) return std::nullopt;
  std::vector<std::pair<double, double>> aus;
  if (glyph < 0 || glyph >= font_->NumGlyphs()) return aus;
  std::int32_t offset = 0, length = 0;
  if (!font_->TryGlyphLocation(glyph, offset, length) || length <= 9) return aus;
  const auto daten = font_->Data().Bytes();
  if (std::int64_t{offset} + length > static_cast<std::int64_t>(daten.size())) return std::nullopt;
  const auto g = daten.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
  const std::int16_t contours = static_cast<std::int16_t>(g[0] << 8 | g[1]);
  if (contours >= 0) {
    std::vector<Punkt> punkte;
    std::vector<std::int32_t> enden;
    if (!TryDecodeSimple(g, contours, punkte, enden)) return std::nullopt;
    aus.reserve(punkte.size());
    for (const Punkt& p : punkte) aus.emplace_back(p.X, p.Y);
    return aus;
  }
  const auto teile = ResolveComponents(g, anfrage, depth, [&](std::int32_t teil, std::int32_t tiefe) {
    return GlyphPoints(anfrage, teil, tiefe);
  });
  for (const Komponente& k : teile) {
    auto teil = GlyphPoints(anfrage, k.Glyph, depth + 1);
    if (!teil) continue;
    for (auto [x, y] : *teil) {
      const Punkt p = Abbilde(k.M, x, y, true);
      aus.emplace_back(p.X, p.Y);
    }
  }
  return aus;
}

static std::vector<Komponente> ResolveComponents(
    std::span<const std::uint8_t> g, GlyphBoundsReader::Anfrage& anfrage, std::int32_t depth,
    const std::function<std::optional<std::vector<std::pair<double, double>>>(std::int32_t, std::int32_t)>& punkte) {
  const Lesezeiger z(g, JenseitsDerSchriftdaten);
  std::vector<Komponente> teile;
  // Points of the components resolved so far, filled only once a point-number component needs them.
  std::vector<std::pair<double, double>> bisher;
  std::size_t bisherTeile = 0;
  bool bisherVollstaendig = true;
  auto f2dot14 = [&](std::int64_t stelle) { return z.S16(stelle) / 16384.0; };
  std::int64_t pos = 10;
  for (bool weiter = true; weiter;) {
    // Counted over the whole request, including the lists resolved only to obtain points, because
    // the same anfrage is passed down every recursion.
    if (++anfrage.Besuche > GlyphBoundsReader::HoechsteKomponentenBesuche) throw KomponentenBudgetErschoepft{};
    // A truncated record ends the list, and the components before it are kept.
    if (!z.Enthaelt(pos, 4)) break;
    const std::uint8_t flags = z.U8(pos + 1);  // only the low byte counts
    const std::int32_t glyph = z.U16(pos + 2);
    const bool woerter = flags & 0x01, xy = flags & 0x02;
    std::int64_t p = pos + 4;
    const std::int64_t argLaenge = woerter ? 4 : 2;
    // If several scale bits are set, the first in this order wins; the branches that fill the
    // matrix must test them in the same order, or p would be advanced by the wrong length.
    const std::int64_t matLaenge = (flags & 0x08) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
    if (!z.Enthaelt(p, argLaenge + matLaenge)) break;
    std::int32_t a1, a2;
    if (woerter) {
      // The arguments are signed offsets when xy is set, and unsigned point numbers otherwise.
      a1 = xy ? z.S16(p) : z.U16(p);
      a2 = xy ? z.S16(p + 2) : z.U16(p + 2);
    } else {
      a1 = xy ? z.S8(p) : z.U8(p);
      a2 = xy ? z.S8(p + 1) : z.U8(p + 1);
    }
    p += argLaenge;
    Matrix m{1, 0, 0, 1, 0, 0};
    if (flags & 0x08) {
      // 16384 stands for 1.0, so a stored 8192 scales by 0.5.
      m[0] = m[3] = f2dot14(p);
    } else if (flags & 0x40) {
      m[0] = f2dot14(p);
      m[3] = f2dot14(p + 2);
    } else if (flags & 0x80) {
      m[0] = f2dot14(p);
      m[1] = f2dot14(p + 2);
      m[2] = f2dot14(p + 4);
      m[3] = f2dot14(p + 6);
    }
    p += matLaenge;
    if (xy) {
      // The offset is applied after the component's own scale and is not scaled by it.
      m[4] = a1;
      m[5] = a2;
    } else {
      // Resumes where the last point-number component stopped, so each earlier component is
      // collected once. The current one is not in teile yet and cannot match against itself.
      while (bisherTeile < teile.size()) {
        const Komponente& k = teile[bisherTeile++];
        auto teil = punkte(k.Glyph, depth + 1);
        if (!teil) {
          bisherVollstaendig = false;
          continue;
        }
        for (auto [x, y] : *teil) {
          const Punkt q = Abbilde(k.M, x, y, true);
          bisher.emplace_back(q.X, q.Y);
        }
      }
      auto eigene = punkte(glyph, depth + 1);
      // If either point is unavailable the offset stays zero, and the component is still placed.
      if (bisherVollstaendig && eigene && a1 < static_cast<std::int64_t>(bisher.size()) &&
          a2 < static_cast<std::int64_t>(eigene->size())) {
        const auto [px, py] = bisher[static_cast<std::size_t>(a1)];
        const auto [qx, qy] = (*eigene)[static_cast<std::size_t>(a2)];
        // m has no offset yet, so tq is the scaled point alone. If it lands at x = 50 and the
        // earlier point is at 300, dx becomes 250 and the two coincide.
        const Punkt tq = Abbilde(m, qx, qy, true);
        m[4] = px - tq.X;
        m[5] = py - tq.Y;
      }
    }
    teile.push_back({glyph, m});
    weiter = flags & 0x20;
    pos = p;
  }
  return teile;
}

// Takes the box stored in the glyph header, for simple glyphs and composites alike, without
// decoding a point. The caller has already checked the glyph number.
bool GlyphBoundsReader::TryGetGlyfBounds(std::int32_t glyph, Bounds& bounds) const {
  std::int32_t offset = 0, length = 0;
  if (!font_->TryGlyphLocation(glyph, offset, length) || length <= 9) return false;
  const Lesezeiger z(font_->Data().Bytes(), JenseitsDerSchriftdaten);
  if (!z.Enthaelt(offset, 10)) return false;
  bounds = {z.S16(std::int64_t{offset} + 2), z.S16(std::int64_t{offset} + 4), z.S16(std::int64_t{offset} + 6),
            z.S16(std::int64_t{offset} + 8)};
  return true;
}

}  // namespace ostrel::fonts
