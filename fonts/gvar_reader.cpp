/*
 * Computes how far each point of a glyph moves at given axis coordinates, from the gvar table. The
 * constructor reads the shared peak tuples and the glyph data offsets once. ComputeDeltas then
 * walks two cursors through a glyph's data, one over the tuple headers and one over the packed
 * points and deltas, and adds up the tuples weighted by Scalar. Where a tuple lists only some
 * points, Iup infers the rest before the weight is applied.
 */
#include "fonts/gvar_reader_intern.h"

#include <algorithm>

#include "base/fehler.h"
#include "fonts/iup_intern.h"
#include "fonts/mutable_glyph_intern.h"

namespace ostrel::fonts {

GvarReader::GvarReader(std::span<const std::uint8_t> bytes, std::int64_t gvarOffset, std::int32_t axisCount,
                       std::int32_t numGlyphs)
    : z_(bytes, JenseitsDerSchriftdaten), axisCount_(axisCount) {
  const std::int64_t geteilt = z_.U16(gvarOffset + 6);
  const std::int64_t geteiltOffset = gvarOffset + z_.U32(gvarOffset + 8);
  const std::int32_t glyphCount = z_.U16(gvarOffset + 12);
  const bool lang = z_.U16(gvarOffset + 14) & 1;
  arrayStart_ = gvarOffset + z_.U32(gvarOffset + 16);
  const std::int64_t anzahl = geteilt * axisCount;
  z_.Teil(geteiltOffset, 2 * anzahl);  // the shared tuples lie in the data before they are sized
  sharedTuples_.reserve(static_cast<std::size_t>(anzahl));
  for (std::int64_t i = 0; i < anzahl; ++i) sharedTuples_.push_back(z_.S16(geteiltOffset + 2 * i) / 16384.0);
  // Glyph i lies between offsets i and i + 1, so one more offset than glyphs is kept. The short
  // form stores half the offset: a stored 150 means byte 300.
  const std::int32_t n = std::min(numGlyphs, glyphCount) + 1;
  offsets_.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i)
    offsets_.push_back(lang ? std::int64_t{z_.U32(gvarOffset + 20 + 4 * std::int64_t{i})}
                            : std::int64_t{z_.U16(gvarOffset + 20 + 2 * std::int64_t{i})} * 2);
}

std::optional<std::vector<std::int32_t>> GvarReader::ReadPointNumbers(const Lesezeiger& z, std::int64_t& pos) {
  std::int32_t anzahl = z.U8(pos++);
  // A set high bit extends the count to 15 bits over two bytes: 0x81 0x2C gives 300.
  if (anzahl & 0x80) anzahl = (anzahl & 0x7F) << 8 | z.U8(pos++);
  if (anzahl == 0) return std::nullopt;
  std::vector<std::int32_t> punkte;
  punkte.reserve(static_cast<std::size_t>(anzahl));
  std::int32_t punkt = 0;
  while (static_cast<std::int32_t>(punkte.size()) < anzahl) {
    const std::uint8_t steuer = z.U8(pos++);
    // The low seven bits hold the run length less one, and the high bit selects 16-bit values.
    // Each value is the distance from the previous point, so 3, 2, 4 gives points 3, 5, 9. The sum
    // carries over from run to run, and a run longer than the count is cut off.
    const std::int32_t lauf = (steuer & 0x7F) + 1;
    for (std::int32_t i = 0; i < lauf && static_cast<std::int32_t>(punkte.size()) < anzahl; ++i) {
      if (steuer & 0x80) {
        punkt += z.U16(pos);
        pos += 2;
      } else {
        punkt += z.U8(pos++);
      }
      punkte.push_back(punkt);
    }
  }
  return punkte;
}

void GvarReader::ReadPackedDeltas(const Lesezeiger& z, std::int64_t& pos, std::size_t count, std::vector<double>& aus) {
  aus.clear();
  aus.reserve(count);
  while (aus.size() < count) {
    // The low six bits hold the run length less one. 0x82 stands for three zeros with no bytes
    // following, 0x41 for two 16-bit deltas and 0x01 for two 8-bit ones. pos ends behind the bytes
    // used, which lets the caller read the y deltas straight after the x deltas.
    const std::uint8_t steuer = z.U8(pos++);
    const std::int32_t lauf = (steuer & 0x3F) + 1;
    for (std::int32_t i = 0; i < lauf && aus.size() < count; ++i) {
      if (steuer & 0x80) {
        aus.push_back(0);
      } else if (steuer & 0x40) {
        aus.push_back(z.S16(pos));
        pos += 2;
      } else {
        aus.push_back(z.S8(pos++));
      }
    }
  }
}

// Multiplies one factor per axis, rising from 0 at the start to 1 at the peak and falling to 0 at
// the end. With start 0.2, peak 0.6 and end 1.0, a coordinate of 0.8 gives (1.0 - 0.8) / (1.0 -
// 0.6) = 0.5. Without explicit bounds the region runs from 0 to the peak, so a coordinate beyond
// the peak gives 0. Missing coordinates count as 0.
double GvarReader::Scalar(std::span<const double> coordinates, std::span<const double> peak,
                          std::span<const double> start, std::span<const double> end) {
  double s = 1;
  for (std::size_t i = 0; i < peak.size(); ++i) {
    const double p = peak[i];
    if (p == 0) continue;
    const double c = i < coordinates.size() ? coordinates[i] : 0;
    const double a = start.empty() ? std::min(0.0, p) : start[i];
    const double e = end.empty() ? std::max(0.0, p) : end[i];
    if (c == p) continue;
    if (c < a || c > e) return 0;
    if (c < p) s *= p - a == 0 ? 0 : (c - a) / (p - a);
    else s *= e - p == 0 ? 0 : (e - c) / (e - p);
  }
  return s;
}

void GvarReader::ComputeDeltas(std::int32_t glyph, std::span<const double> coordinates, const MutableGlyph& g,
                               std::vector<double>& dx, std::vector<double>& dy) const {
  const std::size_t punkte = g.X().size();
  dx.assign(punkte, 0);
  dy.assign(punkte, 0);
  if (glyph < 0 || glyph + 1 >= static_cast<std::int32_t>(offsets_.size())) return;
  const std::int64_t von = offsets_[static_cast<std::size_t>(glyph)], bis = offsets_[static_cast<std::size_t>(glyph) + 1];
  if (von >= bis) return;
  const std::int64_t start = arrayStart_ + von;
  const std::uint16_t anzahlFeld = z_.U16(start);
  const std::int32_t tupel = anzahlFeld & 0x0FFF;
  std::int64_t daten = start + z_.U16(start + 2);
  std::optional<std::vector<std::int32_t>> geteilt;
  // Shared point numbers come before the data of the first tuple, so reading them also moves daten
  // to where that data begins.
  if (anzahlFeld & 0x8000) geteilt = ReadPointNumbers(z_, daten);
  const std::size_t achsen = static_cast<std::size_t>(axisCount_);
  std::vector<double> peak(achsen), anfang, ende, xd, yd, tx, ty;
  std::vector<std::uint8_t> beruehrt;
  std::int64_t kopf = start + 4;
  for (std::int32_t t = 0; t < tupel; ++t) {
    const std::int64_t groesse = z_.U16(kopf);
    const std::uint16_t index = z_.U16(kopf + 2);
    kopf += 4;
    if (index & 0x8000) {
      for (std::size_t a = 0; a < achsen; ++a, kopf += 2) peak[a] = z_.S16(kopf) / 16384.0;
    } else {
      const std::size_t geteilterIndex = index & 0x0FFF;
      if ((geteilterIndex + 1) * achsen > sharedTuples_.size() && achsen > 0)
        throw BeschaedigterBereich("tupleIndex", std::to_string(geteilterIndex), "Gemeinsames Tupel ausserhalb.");
      for (std::size_t a = 0; a < achsen; ++a) peak[a] = sharedTuples_[geteilterIndex * achsen + a];
    }
    anfang.clear();
    ende.clear();
    if (index & 0x4000) {
      anfang.resize(achsen);
      ende.resize(achsen);
      for (std::size_t a = 0; a < achsen; ++a, kopf += 2) anfang[a] = z_.S16(kopf) / 16384.0;
      for (std::size_t a = 0; a < achsen; ++a, kopf += 2) ende[a] = z_.S16(kopf) / 16384.0;
    }
    // The next tuple's data is found from the stated size, not from what was read, so a tuple with
    // weight 0 can be skipped without decoding it.
    const std::int64_t naechste = daten + groesse;
    const double skalar = Scalar(coordinates, peak, anfang, ende);
    if (skalar != 0) {
      std::int64_t pos = daten;
      std::optional<std::vector<std::int32_t>> eigene;
      const bool privat = index & 0x2000;
      if (privat) eigene = ReadPointNumbers(z_, pos);
      const auto& nummern = privat ? eigene : geteilt;
      const std::size_t abgedeckt = nummern ? nummern->size() : punkte;
      ReadPackedDeltas(z_, pos, abgedeckt, xd);
      ReadPackedDeltas(z_, pos, abgedeckt, yd);
      if (!nummern) {
        for (std::size_t i = 0; i < punkte; ++i) {
          dx[i] += xd[i] * skalar;
          dy[i] += yd[i] * skalar;
        }
      } else {
        // These buffers start afresh for each tuple, since each lists its own points and inference
        // must not see deltas of another tuple.
        tx.assign(punkte, 0);
        ty.assign(punkte, 0);
        beruehrt.assign(punkte, 0);
        for (std::size_t k = 0; k < nummern->size(); ++k) {
          const std::int32_t p = (*nummern)[k];
          // A point number outside the glyph is dropped, but its deltas have already been read, so
          // the entries after it still match their points.
          if (p < 0 || static_cast<std::size_t>(p) >= punkte) continue;
          tx[static_cast<std::size_t>(p)] = xd[k];
          ty[static_cast<std::size_t>(p)] = yd[k];
          beruehrt[static_cast<std::size_t>(p)] = 1;
        }
        Iup::Interpolate(g, tx, ty, beruehrt);
        for (std::size_t i = 0; i < punkte; ++i) {
          dx[i] += tx[i] * skalar;
          dy[i] += ty[i] * skalar;
        }
      }
    }
    daten = naechste;
  }
}

}  // namespace ostrel::fonts
