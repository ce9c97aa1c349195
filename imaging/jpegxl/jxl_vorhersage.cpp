// Modular channels, the neighbour rule and the self-correcting weighted predictor.
#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_modular_intern.h"
#include "imaging/jpegxl/jxl_tabellen_intern.h"

namespace ostrel::imaging {
namespace {

void PruefeMasse(std::int32_t b, std::int32_t h) {
  // The product is formed in 64 bits because 32-bit sides can overflow before the test: 65536 x
  // 65536 would wrap to 0 and pass.
  if (b < 0 || h < 0 || static_cast<std::int64_t>(b) * h > (std::int64_t{1} << 30))
    throw BeschaedigteDaten("JPEG XL: unbrauchbare Kanalmasse.");
}

// Setting bit 0 avoids __builtin_clzll(0), which is undefined; 0 and 1 both give 0.
int FloorLog2(std::uint64_t v) { return 63 - __builtin_clzll(v | 1); }

}  // namespace

JpegXlModularChannel::JpegXlModularChannel(std::int32_t b, std::int32_t h, std::int32_t hs, std::int32_t vs)
    : Width(b), Height(h), HShift(hs), VShift(vs) {
  PruefeMasse(b, h);
  Samples.assign(static_cast<std::size_t>(b) * static_cast<std::size_t>(h), 0);
}

// Records the size without allocating; Mache must run before samples are accessed.
JpegXlModularChannel JpegXlModularChannel::Spaeter(std::int32_t b, std::int32_t h, std::int32_t hs, std::int32_t vs) {
  PruefeMasse(b, h);
  JpegXlModularChannel k;
  k.Width = b, k.Height = h, k.HShift = hs, k.VShift = vs;
  return k;
}

void JpegXlModularChannel::Mache() {
  const std::size_t n = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
  // A channel that already has its full size keeps its contents, so a second call does not zero
  // decoded samples.
  if (Samples.size() == n) return;
  if (Vorrat > n) Samples.reserve(Vorrat);
  Samples.assign(n, 0);
}

void JpegXlModularChannel::Resize(std::int32_t b, std::int32_t h) {
  PruefeMasse(b, h);
  Width = b;
  Height = h;
  Samples.assign(static_cast<std::size_t>(b) * static_cast<std::size_t>(h), 0);
}

JpegXlNachbarn JpegXlPredictors::Nachbarn(const JpegXlModularChannel& k, std::int32_t x, std::int32_t y) {
  const std::int32_t w = k.Width;
  auto at = [&](std::int32_t xx, std::int32_t yy) -> std::int64_t {
    return k.Samples[static_cast<std::size_t>(yy) * w + xx];
  };
  JpegXlNachbarn n{};
  // Each missing neighbour falls back on one set before it, so the order of these lines matters.
  // At x = 0 below the first row, W and NW take N; on the first row the upper neighbours take W,
  // and the very first sample sees 0 everywhere.
  n.N = y > 0 ? at(x, y - 1) : 0;
  n.W = x > 0 ? at(x - 1, y) : (y > 0 ? n.N : 0);
  if (y == 0) n.N = n.W;
  n.NW = (x > 0 && y > 0) ? at(x - 1, y - 1) : n.W;
  n.NE = (x + 1 < w && y > 0) ? at(x + 1, y - 1) : n.N;
  n.NN = y >= 2 ? at(x, y - 2) : n.N;
  n.WW = x >= 2 ? at(x - 2, y) : n.W;
  n.NEE = (x + 2 < w && y > 0) ? at(x + 2, y - 1) : n.NE;
  return n;
}

JpegXlWeightedHeader JpegXlWeightedHeader::Read(JpegXlBitReader& r) {
  JpegXlWeightedHeader h;
  // A set first bit keeps the defaults and ends the header.
  if (r.ReadBool()) return h;
  h.P1C = r.Read(5);
  h.P2C = r.Read(5);
  h.P3Ca = r.Read(5);
  h.P3Cb = r.Read(5);
  h.P3Cc = r.Read(5);
  h.P3Cd = r.Read(5);
  h.P3Ce = r.Read(5);
  for (auto& w : h.Weights) w = r.Read(4);
  return h;
}

// The error buffers hold two rows that swap roles with the parity of y. Spare slots per row leave
// room for the write at x + 1 in UpdateErrors.
JpegXlWeightedPredictor::JpegXlWeightedPredictor(const JpegXlWeightedHeader& kopf, std::int32_t breite)
    : kopf_(kopf), s_(static_cast<std::size_t>(breite) + 2) {
  for (auto& t : teilfehler_) t.assign(2 * s_, 0);
  fehler_.assign(2 * s_, 0);
}

// The shift brings the sum into the table's range and then scales the result down again: summe =
// 200 gives shift 2 and index 50. The added 4 keeps four weights at a total of at least 16, which
// GewichtetesMittel needs for its shift.
std::uint32_t JpegXlWeightedPredictor::Fehlergewicht(std::uint64_t summe, std::uint32_t hoechst) {
  const std::uint64_t plus = std::min<std::uint64_t>(summe + 1, 0x7FFFFFFF);
  const int shift = std::max(0, FloorLog2(plus) - 5);
  return 4 + static_cast<std::uint32_t>(
                 (static_cast<std::uint64_t>(hoechst) * jxl::Kehrwerte[std::min<std::uint64_t>(summe >> shift, 63)]) >>
                 shift);
}

std::int64_t JpegXlWeightedPredictor::GewichtetesMittel(const std::int64_t* p, const std::uint32_t* w) {
  const int logw = FloorLog2(static_cast<std::uint64_t>(w[0]) + w[1] + w[2] + w[3]);
  std::uint32_t v[4];
  std::uint32_t s = 0;
  for (int i = 0; i < 4; ++i) {
    // Weights 100, 50, 30, 20 total 200, so logw is 7 and the shift by 3 leaves 12, 6, 3, 2 with s
    // = 23.
    v[i] = w[i] >> (logw - 4);
    s += v[i];
  }
  std::uint64_t acc = (s >> 1) - 1;
  for (int i = 0; i < 4; ++i) acc += static_cast<std::uint64_t>(p[i]) * v[i];
  return static_cast<std::int64_t>(acc * jxl::Kehrwerte[s - 1]) >> 24;
}

std::int64_t JpegXlWeightedPredictor::Predict(std::int32_t x, std::int32_t y, std::int32_t breite, std::int64_t n,
                                              std::int64_t w, std::int64_t ne, std::int64_t nw, std::int64_t nn,
                                              std::int32_t* eig, std::int32_t index) {
  aktuell_ = (y & 1) ? 0 : s_;
  vorige_ = (y & 1) ? s_ : 0;
  const std::size_t posN = static_cast<std::size_t>(x);
  const std::size_t posNE = x < breite - 1 ? posN + 1 : posN;
  const std::size_t posNW = x > 0 ? posN - 1 : posN;
  const std::int64_t teW = x > 0 ? fehler_[aktuell_ + posN - 1] : 0;
  const std::int64_t teN = fehler_[vorige_ + posN];
  const std::int64_t teNE = fehler_[vorige_ + posNE];
  const std::int64_t teNW = fehler_[vorige_ + posNW];
  std::int64_t groesster = teW;
  for (std::int64_t e : {teN, teNW, teNE})
    if ((e < 0 ? -e : e) > (groesster < 0 ? -groesster : groesster)) groesster = e;
  eig[index] = static_cast<std::int32_t>(groesster);
  // Predictions carry three fraction bits from here on.
  const std::int64_t n8 = n * 8, w8 = w * 8, ne8 = ne * 8, nw8 = nw * 8, nn8 = nn * 8;
  teil_[0] = w8 + ne8 - n8;
  teil_[1] = n8 - (((teW + teN + teNE) * kopf_.P1C) >> 5);
  teil_[2] = w8 - (((teW + teN + teNW) * kopf_.P2C) >> 5);
  teil_[3] = n8 - ((teNW * kopf_.P3Ca + teN * kopf_.P3Cb + teNE * kopf_.P3Cc + (nn8 - n8) * kopf_.P3Cd +
                    (nw8 - w8) * kopf_.P3Ce) >> 5);
  std::uint32_t gewicht[4];
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t summe = static_cast<std::uint64_t>(teilfehler_[i][vorige_ + posN]) +
                                teilfehler_[i][vorige_ + posNE] + teilfehler_[i][vorige_ + posNW];
    gewicht[i] = Fehlergewicht(static_cast<std::uint32_t>(summe), kopf_.Weights[i]);
  }
  std::int64_t p = GewichtetesMittel(teil_, gewicht);
  // The test is positive only when the three errors share a sign and are not all equal; otherwise
  // the result is held within the range of W, NE and N.
  if (((teN ^ teW) | (teN ^ teNW)) <= 0) {
    const std::int64_t lo = std::min({w8, ne8, n8}), hi = std::max({w8, ne8, n8});
    p = std::clamp(p, lo, hi);
  }
  vorhersage_ = p;
  return (p + 3) >> 3;
}

// Must follow Predict for the same sample, whose row offsets and predictions it reads.
void JpegXlWeightedPredictor::UpdateErrors(std::int64_t wert, std::int32_t x, std::int32_t) {
  const std::int64_t w8 = wert * 8;
  fehler_[aktuell_ + x] = static_cast<std::int32_t>(static_cast<std::uint32_t>(vorhersage_ - w8));
  for (int i = 0; i < 4; ++i) {
    const std::int64_t d0 = teil_[i] - w8;
    const std::uint32_t d = static_cast<std::uint32_t>(((d0 < 0 ? -d0 : d0) + 3) >> 3);
    teilfehler_[i][aktuell_ + x] = d;
    // Predict at x + 1 reads this slot as its upper neighbour, so the error just made counts there
    // at once.
    teilfehler_[i][vorige_ + x + 1] += d;
  }
}

}  // namespace ostrel::imaging
