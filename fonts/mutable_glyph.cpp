/*
 * Reads one glyph from font bytes into absolute point positions, lets deltas move them, and writes
 * the glyph back. Parse passes a negative contour count on to ParseComposite, which stores the two
 * arguments of each component as a point, so ApplyDeltas can treat both kinds alike. The arrays
 * x_, y_ and onCurve_ run in parallel: n_ real entries first, then the four phantom points, which
 * the encoders leave out. Deltas, and SetBounds for a composite, have to be applied before Encode.
 */
#include "fonts/mutable_glyph_intern.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/druckform.h"
#include "fonts/leseverstoss.h"

namespace ostrel::fonts {
namespace {

// A plain == would make a component holding NaN unequal to its own copy.
bool Gleich(double a, double b) { return a == b || (a != a && b != b); }

// ⌊d + 0.5⌋ as an integer, saturating at the ends of the 32-bit range.
std::int32_t Gerundet(double d) {
  const double r = std::floor(d + 0.5);
  // The negated comparison also catches NaN, which becomes 0. Halves round upward: 2.5 gives 3 and
  // -2.5 gives -2.
  if (!(r > -2147483648.0)) return r != r ? 0 : std::numeric_limits<std::int32_t>::min();
  if (r > 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

std::int32_t Plus(std::int32_t a, std::int32_t b) {
  // The sum of two 32-bit values always fits in 64 bits, so clamping afterwards saturates instead
  // of overflowing.
  const std::int64_t s = std::int64_t{a} + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(s, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool MutableGlyph::Component::operator==(const Component& o) const {
  return GlyphIndex == o.GlyphIndex && Gleich(A, o.A) && Gleich(B, o.B) && Gleich(C, o.C) && Gleich(D, o.D) &&
         Ex == o.Ex && Ey == o.Ey && IsXy == o.IsXy && ArgsAreWords == o.ArgsAreWords;
}

std::string MutableGlyph::Component::ToString() const {
  return Druckform("Component").Feld("GlyphIndex", GlyphIndex).Feld("A", A).Feld("B", B).Feld("C", C).Feld("D", D)
      .Feld("Ex", Ex).Feld("Ey", Ey).Feld("IsXy", IsXy).Feld("ArgsAreWords", ArgsAreWords).Fertig();
}

void MutableGlyph::Phantome(std::int32_t xMin, std::int32_t advance, std::int32_t lsb) {
  // The first phantom is the glyph's origin, the second lies one advance to its right. With xMin
  // 50, lsb 20 and advance 600 they stand at x = 30 and x = 630.
  const std::int32_t p1 = Plus(xMin, -lsb);
  for (std::int32_t x : {p1, Plus(p1, advance), 0, 0}) {
    x_.push_back(x);
    y_.push_back(0);
    onCurve_.push_back(true);
  }
}

MutableGlyph MutableGlyph::Empty(std::int32_t advance) {
  MutableGlyph g;
  g.Phantome(0, advance, 0);
  return g;
}

MutableGlyph MutableGlyph::Parse(std::span<const std::uint8_t> data, std::int64_t offset, std::int32_t advance,
                                 std::int32_t lsb) {
  const Lesezeiger z(data, JenseitsDerSchriftdaten);
  const std::int16_t contours = z.S16(offset);
  if (contours < 0) return ParseComposite(data, offset, advance, lsb);
  MutableGlyph g;
  g.art_ = Art::Einfach;
  g.numberOfContours_ = contours;
  // Skips the contour count and the four 16-bit box values. The box is not kept, because Encode
  // computes it again from the moved points.
  std::int64_t pos = offset + 10;
  for (std::int32_t i = 0; i < contours; ++i, pos += 2) g.endPts_.push_back(z.U16(pos));
  // The last end point is the highest point index, so end points 3 and 7 mean 8 points. Without
  // contours there is no back() to read.
  const std::int32_t n = contours > 0 ? g.endPts_.back() + 1 : 0;
  g.n_ = n;
  const std::int64_t laenge = z.U16(pos);
  const auto befehle = z.Teil(pos + 2, laenge);
  g.instructions_.assign(befehle.begin(), befehle.end());
  pos += 2 + laenge;
  std::vector<std::uint8_t> flags;
  flags.reserve(static_cast<std::size_t>(n));
  while (static_cast<std::int32_t>(flags.size()) < n) {
    const std::uint8_t f = z.U8(pos++);
    flags.push_back(f);
    // The byte after a repeating flag counts the further copies, so a count of 3 covers four
    // points. The test against n cuts off a run that is too long, which keeps flags, and with it
    // onCurve_, at exactly n entries.
    if (f & 0x08)
      for (std::int32_t r = z.U8(pos++); r > 0 && static_cast<std::int32_t>(flags.size()) < n; --r) flags.push_back(f);
  }
  // Room for the four phantom points too, so that appending them does not move the arrays.
  for (auto* werte : {&g.x_, &g.y_}) {
    werte->reserve(static_cast<std::size_t>(n) + 4);
    werte->resize(static_cast<std::size_t>(n));
  }
  g.onCurve_.reserve(static_cast<std::size_t>(n) + 4);
  for (int achse = 0; achse < 2; ++achse) {
    // All x values come before all y values, and each axis has its own pair of flag bits: one for
    // a one-byte delta, one whose meaning depends on the first.
    const std::uint8_t kurz = achse ? 0x04 : 0x02, gleich = achse ? 0x20 : 0x10;
    auto& werte = achse ? g.y_ : g.x_;
    std::int32_t wert = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::uint8_t f = flags[static_cast<std::size_t>(i)];
      // For a one-byte delta the second bit is the sign: byte 5 moves by +5 when it is set, by -5
      // when clear. Otherwise a set bit means the coordinate is unchanged and occupies no bytes,
      // and a clear one means a signed 16-bit delta follows.
      if (f & kurz) {
        const std::int32_t d = z.U8(pos++);
        wert += (f & gleich) ? d : -d;
      } else if (!(f & gleich)) {
        wert += z.S16(pos);
        pos += 2;
      }
      // Stored as an absolute position, so that a later delta on one point does not shift those
      // after it.
      werte[static_cast<std::size_t>(i)] = wert;
    }
  }
  for (std::uint8_t f : flags) g.onCurve_.push_back(f & 0x01);
  // Must follow the onCurve_ loop, since the phantoms go at the end of all three arrays. Min needs
  // at least one value, hence the 0 for a glyph without points.
  g.Phantome(n > 0 ? Min(g.x_, n) : 0, advance, lsb);
  return g;
}

MutableGlyph MutableGlyph::ParseComposite(std::span<const std::uint8_t> data, std::int64_t offset,
                                          std::int32_t advance, std::int32_t lsb) {
  const Lesezeiger z(data, JenseitsDerSchriftdaten);
  MutableGlyph g;
  g.art_ = Art::Zusammengesetzt;
  g.numberOfContours_ = -1;
  // Taken from the header, because the points stored here are component arguments and say nothing
  // about the outline's left edge.
  const std::int32_t xMin = z.S16(offset + 2);
  std::int64_t pos = offset + 10;
  // Signed fixed point with 14 fraction bits: 0x6000 is 24576, and 24576 / 16384 = 1.5.
  auto f2dot14 = [&](std::int64_t p) { return z.S16(p) / 16384.0; };
  for (bool weiter = true; weiter;) {
    CompositeComponent c;
    c.Flags = z.U16(pos);
    c.GlyphIndex = z.U16(pos + 2);
    pos += 4;
    c.ArgsAreWords = c.Flags & 0x0001;
    c.ArgsAreXy = c.Flags & 0x0002;
    if (c.ArgsAreWords) {
      c.Arg1 = z.S16(pos);
      c.Arg2 = z.S16(pos + 2);
      pos += 4;
    } else {
      c.Arg1 = z.S8(pos);
      c.Arg2 = z.S8(pos + 1);
      pos += 2;
    }
    // The matrix takes 2, 4 or 8 bytes for one, two or four values. If several bits are set, the
    // first one tested here wins, and EncodeComposite has to write back just as many bytes.
    const std::int64_t matrix = (c.Flags & 0x0008) ? 2 : (c.Flags & 0x0040) ? 4 : (c.Flags & 0x0080) ? 8 : 0;
    const auto roh = z.Teil(pos, matrix);
    // The raw bytes are kept for writing back, so the matrix never makes a round trip through
    // double.
    c.TransformBytes.assign(roh.begin(), roh.end());
    if (matrix == 2) {
      c.A = c.D = f2dot14(pos);
    } else if (matrix == 4) {
      c.A = f2dot14(pos);
      c.D = f2dot14(pos + 2);
    } else if (matrix == 8) {
      c.A = f2dot14(pos);
      c.B = f2dot14(pos + 2);
      c.C = f2dot14(pos + 4);
      c.D = f2dot14(pos + 6);
    }
    pos += matrix;
    // Point i belongs to component i. EncodeComposite and Components rely on this shared index.
    g.x_.push_back(c.Arg1);
    g.y_.push_back(c.Arg2);
    g.onCurve_.push_back(true);
    weiter = c.Flags & 0x0020;
    g.components_.push_back(std::move(c));
  }
  // The loop body runs at least once, so back() exists. Only the last component's flag decides
  // whether instructions follow, and EncodeComposite tests the same one.
  if (g.components_.back().Flags & 0x0100) {
    const std::int64_t laenge = z.U16(pos);
    const auto befehle = z.Teil(pos + 2, laenge);
    g.instructions_.assign(befehle.begin(), befehle.end());
  }
  g.n_ = static_cast<std::int32_t>(g.components_.size());
  g.Phantome(xMin, advance, lsb);
  return g;
}

void MutableGlyph::ApplyDeltas(std::span<const double> dx, std::span<const double> dy) {
  // Stops at the shortest array; points without a delta in both spans stay where they are.
  for (std::size_t i = 0; i < x_.size() && i < dx.size() && i < dy.size(); ++i) {
    x_[i] = Plus(x_[i], Gerundet(dx[i]));
    y_[i] = Plus(y_[i], Gerundet(dy[i]));
  }
}

// Only EncodeComposite uses these values. A simple glyph gets its box from its own points.
void MutableGlyph::SetBounds(std::int32_t xMin, std::int32_t yMin, std::int32_t xMax, std::int32_t yMax) {
  hasBounds_ = true;
  bounds_[0] = xMin;
  bounds_[1] = yMin;
  bounds_[2] = xMax;
  bounds_[3] = yMax;
}

// Reads werte[0] unconditionally, so there must be at least one value. Passing n separately lets
// callers leave out the phantoms at the end of the array.
std::int32_t MutableGlyph::Min(std::span<const std::int32_t> werte, std::int32_t n) {
  std::int32_t m = werte[0];
  for (std::int32_t i = 1; i < n; ++i) m = std::min(m, werte[static_cast<std::size_t>(i)]);
  return m;
}

std::int32_t MutableGlyph::Max(std::span<const std::int32_t> werte, std::int32_t n) {
  std::int32_t m = werte[0];
  for (std::int32_t i = 1; i < n; ++i) m = std::max(m, werte[static_cast<std::size_t>(i)]);
  return m;
}

// Keeps the low 16 bits in two's complement: -1 becomes FF FF.
void MutableGlyph::WriteI16(std::vector<std::uint8_t>& aus, std::int32_t wert) {
  WriteU16(aus, static_cast<std::uint16_t>(wert));
}

void MutableGlyph::WriteU16(std::vector<std::uint8_t>& aus, std::uint32_t wert) {
  aus.push_back(static_cast<std::uint8_t>(wert >> 8));
  aus.push_back(static_cast<std::uint8_t>(wert));
}

std::vector<std::uint8_t> MutableGlyph::Encode() const {
  if (art_ == Art::Zusammengesetzt) return EncodeComposite();
  std::vector<std::uint8_t> aus;
  // A glyph without points is written as no bytes at all, not even a header.
  if (art_ == Art::Leer || n_ == 0) return aus;
  const std::size_t n = static_cast<std::size_t>(n_);
  // Ten header bytes plus two for the instruction length, then per point one flag byte and two
  // 16-bit deltas.
  aus.reserve(12 + 2 * endPts_.size() + instructions_.size() + 5 * n);
  WriteI16(aus, numberOfContours_);
  WriteI16(aus, Min(x_, n_));
  WriteI16(aus, Min(y_, n_));
  WriteI16(aus, Max(x_, n_));
  WriteI16(aus, Max(y_, n_));
  for (std::uint16_t e : endPts_) WriteU16(aus, e);
  WriteU16(aus, static_cast<std::uint32_t>(instructions_.size()));
  aus.insert(aus.end(), instructions_.begin(), instructions_.end());
  // With only the on-curve bit set, no flag announces a short, unchanged or repeated value. Each
  // coordinate below must therefore be written as a full 16-bit delta.
  for (std::size_t i = 0; i < n; ++i) aus.push_back(onCurve_[i] ? 0x01 : 0x00);
  for (const auto* werte : {&x_, &y_}) {
    std::int32_t vorher = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // Turns positions back into differences, starting from 0 on each axis: 100, 130, 120 is
      // written as 100, 30, -10.
      WriteI16(aus, (*werte)[i] - vorher);
      vorher = (*werte)[i];
    }
  }
  return aus;
}

std::vector<std::uint8_t> MutableGlyph::EncodeComposite() const {
  std::vector<std::uint8_t> aus;
  WriteI16(aus, -1);
  // Without SetBounds the box is written as four zeros, since it cannot be derived from component
  // offsets.
  for (std::int32_t b : bounds_) WriteI16(aus, hasBounds_ ? b : 0);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    const CompositeComponent& c = components_[i];
    std::uint16_t flags = c.Flags;
    std::int32_t a1 = c.Arg1, a2 = c.Arg2;
    bool woerter = c.ArgsAreWords;
    // Only offsets take the values moved by deltas; other arguments go out as they were read.
    if (c.ArgsAreXy) {
      a1 = static_cast<std::int16_t>(x_[i]);
      a2 = static_cast<std::int16_t>(y_[i]);
      // A delta can push an offset out of the byte range, so the width is chosen anew: 127 still
      // fits a byte, 128 needs words. The flag bit has to follow that choice, or a reader would
      // take the wrong number of bytes.
      woerter = a1 < -128 || a1 > 127 || a2 < -128 || a2 > 127;
      flags = static_cast<std::uint16_t>(woerter ? flags | 0x0001 : flags & ~0x0001);
    }
    WriteU16(aus, flags);
    WriteU16(aus, c.GlyphIndex);
    if (woerter) {
      WriteI16(aus, a1);
      WriteI16(aus, a2);
    } else {
      aus.push_back(static_cast<std::uint8_t>(a1));
      aus.push_back(static_cast<std::uint8_t>(a2));
    }
    aus.insert(aus.end(), c.TransformBytes.begin(), c.TransformBytes.end());
  }
  if (!components_.empty() && (components_.back().Flags & 0x0100)) {
    WriteU16(aus, static_cast<std::uint32_t>(instructions_.size()));
    aus.insert(aus.end(), instructions_.begin(), instructions_.end());
  }
  return aus;
}

std::vector<MutableGlyph::Component> MutableGlyph::Components() const {
  std::vector<Component> aus;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    const CompositeComponent& c = components_[i];
    aus.push_back({c.GlyphIndex, c.A, c.B, c.C, c.D, x_[i], y_[i], c.ArgsAreXy, c.ArgsAreWords});
  }
  return aus;
}

}  // namespace ostrel::fonts
