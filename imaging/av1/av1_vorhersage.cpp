// Intra prediction of one transform block from its edges: DC, smooth, Paeth,
// directional with corner and edge filter and upsampling, and the recursive filter.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/fehler.h"
#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_pfad_intern.h"
#include "imaging/av1/av1_rekon_tabellen_intern.h"
#include "imaging/av1/av1_werkzeuge.h"

namespace ostrel::imaging {

namespace {

using av1_hilfen::Z;
using av1_hilfen::bits32::Round2;
using av1_hilfen::FloorLog2;

// Vorhersage and PredictFilterIntraInto derive their mid value and maximum by shifting with this
// depth, so both entry points check it first.
void PruefeTiefe(int bitDepth) {
  if (bitDepth != 8 && bitDepth != 10 && bitDepth != 12)
    throw BereichsFehler("bitDepth", std::to_string(bitDepth), "AV1: nur 8, 10 oder 12 Bit.");
}

// Sizes other than 4, 8, 16 and 32 fall through to the 64 table, so a wrong size is not noticed
// here; PredictInto rejects it beforehand with VierBis64.
const std::int32_t* Gewichte(int n) {
  switch (n) {
    case 4: return Av1SmWeightsTx4x4;
    case 8: return Av1SmWeightsTx8x8;
    case 16: return Av1SmWeightsTx16x16;
    case 32: return Av1SmWeightsTx32x32;
    default: return Av1SmWeightsTx64x64;
  }
}


// Picks the first row whose MaxSum covers w + h, then lets the last threshold that |delta| reaches
// decide the strength. A result of 0 makes Kantenfilter return at once.
int Staerke(int w, int h, int filterType, int delta) {
  const int d = std::abs(delta), summe = w + h;
  const Av1EdgeStrengthRow* reihen = filterType ? Av1EdgeStrength1 : Av1EdgeStrength0;
  const int anzahl = filterType ? static_cast<int>(std::size(Av1EdgeStrength1)) : static_cast<int>(std::size(Av1EdgeStrength0));
  for (int r = 0; r < anzahl; ++r) {
    if (summe > reihen[r].MaxSum) continue;
    int s = 0;
    for (int k = 0; k < reihen[r].Count; ++k)
      if (d >= reihen[r].Threshold[k]) s = reihen[r].Strength[k];
    return s;
  }
  return 0;
}

// Small blocks at shallow angles to the edge qualify: 8x8 gives a sum of 16, which passes for
// filterType 0 but not for the others, whose bound is 8. A delta of 0 needs no interpolation.
bool Hochtasten(int w, int h, int filterType, int delta) {
  const int d = std::abs(delta);
  if (d <= 0 || d >= 40) return false;
  return filterType == 0 ? w + h <= 16 : w + h <= 8;
}

// E points at position 0 of a working edge whose position -1 (the corner) and -2 exist.
void Kantenfilter(std::int32_t* e, int sz, int strength, std::int32_t* alt) {
  // sz includes the corner, so the samples lie at -1 to sz - 2; with sz 1 there is nothing but the
  // corner.
  if (strength == 0 || sz <= 1) return;
  // The filter writes in place, so it reads from this copy; otherwise each output would feed into
  // the next. alt is shifted by one, since index -1 has to land on 0.
  for (int k = -1; k < sz - 1; ++k) alt[k + 1] = e[k];
  const std::int32_t* kern = Av1IntraEdgeKernel[strength - 1];
  // Starts at 0: the corner contributes as a tap but is not changed.
  for (int n = 0; n <= sz - 2; ++n) {
    int s = 0;
    for (int t = 0; t < 5; ++t) {
      // Taps beyond either end repeat the end sample, so n = 0 reads positions -1, -1, 0, 1, 2
      // when sz is at least 4.
      const int q = std::clamp(n + t - 2, -1, sz - 2);
      s += kern[t] * alt[q + 1];
    }
    e[n] = (s + 8) >> 4;
  }
}

// Doubles the edge in place: sample k moves to 2k, the corner to -2, and an interpolated value
// goes to each odd position between. Afterwards positions -2 to 2 * numPx - 2 are valid, and
// readers must scale their indices by two. Here numPx does not count the corner, unlike sz in
// Kantenfilter.
void Verdoppeln(std::int32_t* e, int numPx, int bitDepth, std::int32_t* alt) {
  for (int k = -1; k < numPx; ++k) alt[k + 1] = e[k];
  auto a = [&](int k) { return alt[k + 1]; };
  const int hoechst = (1 << bitDepth) - 1;
  e[-2] = a(-1);
  for (int i = 0; i < numPx; ++i) {
    const int s = -a(std::max(i - 2, -1)) + 9 * a(i - 1) + 9 * a(i) - a(std::min(i + 1, numPx - 1));
    // The taps -1, 9, 9, -1 can overshoot. At 8 bits the samples 0, 255, 255, 0 give 4590, rounded
    // to 287 and clamped to 255.
    e[2 * i - 1] = std::clamp(Round2(s, 4), 0, hoechst);
    e[2 * i] = a(i);
  }
}

}  // namespace

std::vector<std::int32_t> Av1IntraPrediction::Predict(Av1IntraMode mode, int w, int h,
                                                      std::span<const std::int32_t> above,
                                                      std::span<const std::int32_t> left, std::int32_t topLeft,
                                                      bool haveAbove, bool haveLeft, int bitDepth, int angleDelta,
                                                      bool edgeFilter, int filterType, int aboveLimit,
                                                      int leftLimit) {
  std::vector<std::int32_t> pred, speicher;
  // Allocates for valid sizes alone; for others pred stays empty and PredictInto throws on the
  // size, before w * h is ever formed.
  if (w >= 1 && w <= 128 && h >= 1 && h <= 128) pred.resize(Z(w * h));
  PredictInto({.Mode = mode,
               .Width = w,
               .Height = h,
               .Above = above,
               .Left = left,
               .TopLeft = topLeft,
               .HaveAbove = haveAbove,
               .HaveLeft = haveLeft,
               .BitDepth = bitDepth,
               .AngleDelta = angleDelta,
               .EdgeFilter = edgeFilter,
               .FilterType = filterType,
               .AboveLimit = aboveLimit,
               .LeftLimit = leftLimit},
              pred, speicher);
  return pred;
}

namespace {

// The prediction itself, after PredictInto's checks; `speicher` holds 3 (2 (w + h) + 138)
// values.
void Vorhersage(const Av1IntraPrediction::Eingaben& e, std::span<std::int32_t> pred, std::int32_t* speicher) {
  // Copied out once: the writes into pred could otherwise alias the record's fields and
  // make every use in the loops a load.
  const Av1IntraMode mode = e.Mode;
  const int w = e.Width, h = e.Height;
  const std::span<const std::int32_t> above = e.Above, left = e.Left;
  const std::int32_t topLeft = e.TopLeft;
  const bool haveAbove = e.HaveAbove, haveLeft = e.HaveLeft, edgeFilter = e.EdgeFilter;
  const int bitDepth = e.BitDepth, angleDelta = e.AngleDelta, filterType = e.FilterType;
  const int aboveLimit = e.AboveLimit, leftLimit = e.LeftLimit;
  const int m = static_cast<int>(mode);
  const int n = w + h, base = 1 << (bitDepth - 1);
  // Length of one working edge: room for n samples after doubling, the two slots before position
  // 0, and a tail for the directional modes. PredictInto sizes the scratch with the same formula,
  // so both must change together.
  const int laenge = 2 * n + 10 + 2 * 64;
  // The scratch is split into three stretches of laenge values: above, left and the copy used by
  // the filters. The offset of 2 makes indices -1 and -2 valid.
  std::int32_t* oben = speicher + 2;
  std::int32_t* links = speicher + laenge + 2;
  std::int32_t* alt = speicher + 2 * laenge;
  const int aLen = static_cast<int>(above.size()), lLen = static_cast<int>(left.size());
  // The n edge values; the directional modes below extend them.
  for (int k = 0; k < n; ++k) {
    // A short edge repeats its last sample. A missing edge borrows the first sample of the other
    // one; with neither, 8-bit input gives 127 above and 129 on the left.
    oben[k] = haveAbove ? above[Z(std::min(k, aLen - 1))] : (haveLeft ? left[0] : base - 1);
    links[k] = haveLeft ? left[Z(std::min(k, lLen - 1))] : (haveAbove ? above[0] : base + 1);
  }
  // With one edge present its first sample also serves as corner, and topLeft is ignored; with
  // none the corner is the mid value, 128 at 8 bits.
  const std::int32_t ecke = haveAbove && haveLeft ? topLeft : haveAbove ? above[0] : haveLeft ? left[0] : base;
  oben[-1] = links[-1] = ecke;
  oben[-2] = links[-2] = ecke;

  auto P = [&](int i, int j) -> std::int32_t& { return pred[Z(i * w + j)]; };

  if (mode == Av1IntraMode::DcPred) {
    std::fill(pred.begin(), pred.begin() + w * h,
              Av1IntraPrediction::DcValue(w, h, oben, links, haveAbove, haveLeft, bitDepth));
    return;
  }
  if (m >= 9 && m <= 11) {
    const std::int32_t* wX = Gewichte(w);
    const std::int32_t* wY = Gewichte(h);
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        // The last left sample stands in for the row below the block and the last above sample for
        // the column to its right. Each weight pair sums to 256, so the two-way blend totals 512
        // and shifts by 9, the one-way blends by 8.
        if (mode == Av1IntraMode::SmoothPred)
          P(i, j) = Round2(wY[i] * oben[j] + (256 - wY[i]) * links[h - 1] + wX[j] * links[i] +
                               (256 - wX[j]) * oben[w - 1],
                           9);
        else if (mode == Av1IntraMode::SmoothVPred)
          P(i, j) = Round2(wY[i] * oben[j] + (256 - wY[i]) * links[h - 1], 8);
        else
          P(i, j) = Round2(wX[j] * links[i] + (256 - wX[j]) * oben[w - 1], 8);
      }
    return;
  }
  // Takes every mode value outside 1 to 8 that the branches above did not handle, so no separate
  // check for Paeth follows.
  if (m < 1 || m > 8) {
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        // Paeth takes whichever neighbour lies closest to above + left - corner, with ties going
        // to left, then above. Above 50, left 100, corner 50 give b = 100, so left wins with
        // distance 0.
        const int b = oben[j] + links[i] - ecke;
        const int pL = std::abs(b - links[i]), pT = std::abs(b - oben[j]), pTL = std::abs(b - ecke);
        P(i, j) = (pL <= pT && pL <= pTL) ? links[i] : (pT <= pTL ? oben[j] : ecke);
      }
    return;
  }

  // Only the directional modes read past the n edge values: the last of them repeated to
  // the end of the working edge (DC, smooth and Paeth returned above without it).
  std::fill(oben + n, oben + laenge - 2, oben[n - 1]);
  std::fill(links + n, links + laenge - 2, links[n - 1]);
  // Each step of angleDelta turns the direction by 3 degrees: a 90 degree mode with -2 becomes 84
  // and reads along the above edge instead of copying straight down.
  const int pAngle = Av1ModeToAngle[m] + angleDelta * 3;
  int upA = 0, upL = 0;
  if (edgeFilter && pAngle != 90 && pAngle != 180) {
    // Only angles between 90 and 180 read both edges, so only they smooth the corner they share.
    // This must precede the edge filters, which read it as a tap. Left 100, corner 60, above 100
    // give 1360 / 16 = 85.
    if (pAngle > 90 && pAngle < 180 && w + h >= 24) {
      const int c = Round2(links[0] * 5 + oben[-1] * 6 + oben[0] * 5, 4);
      oben[-1] = links[-1] = c;
    }
    if (haveAbove) {
      const int lim = aboveLimit > 0 ? aboveLimit : w;
      // Counts the samples inside the plane, plus h more when the direction reaches past the
      // block's right end, plus one for the corner.
      const int numPx = std::min(w, lim) + (pAngle < 90 ? h : 0) + 1;
      Kantenfilter(oben, numPx, Staerke(w, h, filterType, pAngle - 90), alt);
    }
    if (haveLeft) {
      const int lim = leftLimit > 0 ? leftLimit : h;
      // The mirror case: angles above 180 run down past the block's lower end, so w more samples
      // are filtered.
      const int numPx = std::min(h, lim) + (pAngle > 180 ? w : 0) + 1;
      Kantenfilter(links, numPx, Staerke(w, h, filterType, pAngle - 180), alt);
    }
    // Doubling comes after the filter, so it interpolates between filtered samples. upA and upL
    // then scale every index into their own edge.
    upA = Hochtasten(w, h, filterType, pAngle - 90) ? 1 : 0;
    if (upA) Verdoppeln(oben, w + (pAngle < 90 ? h : 0), bitDepth, alt);
    upL = Hochtasten(w, h, filterType, pAngle - 180) ? 1 : 0;
    if (upL) Verdoppeln(links, h + (pAngle > 180 ? w : 0), bitDepth, alt);
  }
  // dx is the shift along the above edge per row, dy the shift along the left edge per column,
  // both in 1/64 sample. A direction that does not use an edge gets 0.
  const int dx = pAngle < 90 ? Av1DrIntraDerivative[pAngle]
                 : (pAngle > 90 && pAngle < 180) ? Av1DrIntraDerivative[180 - pAngle] : 0;
  const int dy = (pAngle > 90 && pAngle < 180) ? Av1DrIntraDerivative[pAngle - 90]
                 : pAngle > 180 ? Av1DrIntraDerivative[270 - pAngle] : 0;
  // The edges end at index laenge - 3, so this bound keeps both lambdas inside their own stretch
  // of the scratch.
  const int rand = laenge - 4;
  auto O = [&](int k) { return oben[std::clamp(k, -2, rand)]; };
  auto L = [&](int k) { return links[std::clamp(k, -2, rand)]; };
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      int v;
      if (pAngle < 90) {
        const int idx = (i + 1) * dx;
        // b is the whole edge position and shift the remainder in 1/32. With dx = 100, i = 0, j =
        // 2 and no doubling, b = 1 + 2 = 3 and shift = 50 & 31 = 18; with doubling b = 3 + 4 = 7
        // and shift = 4, the same place on a grid twice as fine.
        const int b = (idx >> (6 - upA)) + (j << upA);
        const int shift = ((idx << upA) >> 1) & 31;
        const int maxBaseX = (w + h - 1) << upA;
        // From the last edge sample on there is nothing left to interpolate, so that sample is
        // used as it is.
        v = b < maxBaseX ? Round2(O(b) * (32 - shift) + O(b + 1) * shift, 5) : O(maxBaseX);
      } else if (pAngle > 90 && pAngle < 180) {
        const int idx = (j << 6) - (i + 1) * dx;
        const int b = idx >> (6 - upA);
        // The corner sits at -1, or at -2 once doubled; anything further left has passed it and
        // projects onto the left edge instead. With dx = dy = 64 and no doubling, pixel (0, 0)
        // hits the corner (b = -1), while row 1, column 0 has b = -2 and takes L(0).
        if (b >= -(1 << upA)) {
          const int shift = ((idx << upA) >> 1) & 31;
          v = Round2(O(b) * (32 - shift) + O(b + 1) * shift, 5);
        } else {
          const int idxL = (i << 6) - (j + 1) * dy;
          const int bL = idxL >> (6 - upL);
          const int shiftL = ((idxL << upL) >> 1) & 31;
          v = Round2(L(bL) * (32 - shiftL) + L(bL + 1) * shiftL, 5);
        }
      } else if (pAngle > 180) {
        // Same scheme as below 90 degrees with rows and columns swapped, but without a cutoff: the
        // clamp in L bounds the index.
        const int idx = (j + 1) * dy;
        const int b = (idx >> (6 - upL)) + (i << upL);
        const int shift = ((idx << upL) >> 1) & 31;
        v = Round2(L(b) * (32 - shift) + L(b + 1) * shift, 5);
      } else if (pAngle == 90) {
        v = oben[j];
      } else {
        v = links[i];
      }
      P(i, j) = v;
    }
}

}  // namespace

// Takes the mean of the edges that exist. Pointers belonging to a false flag are not read.
std::int32_t Av1IntraPrediction::DcValue(int w, int h, const std::int32_t* oben, const std::int32_t* links,
                                         bool haveAbove, bool haveLeft, int bitDepth) noexcept {
  if (haveAbove && haveLeft) {
    int s = 0;
    for (int k = 0; k < w; ++k) s += oben[k];
    for (int k = 0; k < h; ++k) s += links[k];
    // The sum of two sides need not be a power of two, hence a true division: 4x8 with 10 above
    // and 20 on the left gives (200 + 6) / 12 = 17.
    return (s + ((w + h) >> 1)) / (w + h);
  }
  if (haveLeft) {
    int s = 0;
    for (int k = 0; k < h; ++k) s += links[k];
    // With a single edge a shift replaces the division, which equals the rounded mean when the
    // side is a power of two: a sum of 10 over 4 samples gives 12 >> 2 = 3.
    return (s + (h >> 1)) >> FloorLog2(h);
  }
  if (haveAbove) {
    int s = 0;
    for (int k = 0; k < w; ++k) s += oben[k];
    return (s + (w >> 1)) >> FloorLog2(w);
  }
  return 1 << (bitDepth - 1);
}

namespace {

// Holds no arithmetic of its own, so a change to Vorhersage reaches both branches of PredictInto.
// It is entered only when Av1Avx2Lanes() is true.
OSTREL_AV1_AVX2
void VorhersageAvx2(const Av1IntraPrediction::Eingaben& e, std::span<std::int32_t> pred, std::int32_t* speicher) {
  Vorhersage(e, pred, speicher);
}

}  // namespace

// Runs all checks before the first write, so pred is untouched when one throws. The size checks
// come first because later ones compute w * h.
void Av1IntraPrediction::PredictInto(const Eingaben& e, std::span<std::int32_t> pred,
                                     std::vector<std::int32_t>& speicher) {
  const int w = e.Width, h = e.Height;
  if (w < 1 || w > 128) throw BereichsFehler("width", std::to_string(w), "AV1: 1 bis 128 Bildpunkte.");
  if (h < 1 || h > 128) throw BereichsFehler("height", std::to_string(h), "AV1: 1 bis 128 Bildpunkte.");
  PruefeTiefe(e.BitDepth);
  if (e.AngleDelta < -3 || e.AngleDelta > 3)
    throw BereichsFehler("angleDelta", std::to_string(e.AngleDelta), "AV1: die Feinabweichung reicht von -3 bis 3.");
  const int m = static_cast<int>(e.Mode);
  if (m >= 9 && m <= 11 && (!av1_hilfen::VierBis64(w) || !av1_hilfen::VierBis64(h)))
    throw BereichsFehler("width", std::nullopt,
                         "AV1: die weichen Modi kennen nur Kanten von 4 bis 64 als Zweierpotenz (hier " +
                             std::to_string(w) + "x" + std::to_string(h) + ").");
  // Short edges are fine, as they get extended, but an empty one has no last sample to repeat. An
  // edge flagged as absent may be empty.
  if ((e.HaveAbove && e.Above.empty()) || (e.HaveLeft && e.Left.empty()))
    throw BereichsFehler(e.HaveAbove && e.Above.empty() ? "above" : "left", std::nullopt,
                         "AV1: die Kante ist leer, obwohl sie als vorhanden gilt.");

  if (pred.size() < Z(w * h))
    throw BereichsFehler("out", std::to_string(pred.size()),
                         "AV1: der Vorhersagepuffer fasst " + std::to_string(w * h) + " Werte nicht.");
  const int laenge = 2 * (w + h) + 10 + 2 * 64;
  // Grows but never shrinks, so a buffer kept by the caller settles at its largest block, at most
  // 3 * 650 = 1950 values for 128x128. Old contents do not matter: Vorhersage writes each value
  // before reading it.
  if (speicher.size() < Z(3 * laenge)) speicher.resize(Z(3 * laenge));
  if (Av1Avx2Lanes())
    VorhersageAvx2(e, pred, speicher.data());
  else
    Vorhersage(e, pred, speicher.data());
}

std::vector<std::int32_t> Av1IntraPrediction::PredictFilterIntra(int filterMode, int w, int h,
                                                                 std::span<const std::int32_t> above,
                                                                 std::span<const std::int32_t> left,
                                                                 std::int32_t topLeft, int bitDepth) {
  std::vector<std::int32_t> pred;
  // These bounds mirror the check in PredictFilterIntraInto; a size outside them leaves pred empty
  // and is refused there.
  if (w >= 4 && w <= 32 && h >= 2 && h <= 32) pred.resize(Z(w * h));
  PredictFilterIntraInto(filterMode, w, h, above, left, topLeft, bitDepth, pred);
  return pred;
}

void Av1IntraPrediction::PredictFilterIntraInto(int filterMode, int w, int h, std::span<const std::int32_t> above,
                                                std::span<const std::int32_t> left, std::int32_t topLeft,
                                                int bitDepth, std::span<std::int32_t> pred) {
  // The unsigned cast turns negative modes into large values, so one comparison covers both ends.
  if (static_cast<unsigned>(filterMode) > 4)
    throw BereichsFehler("filterMode", std::to_string(filterMode), "AV1: die Norm kennt fuenf Filtermodi.");
  if (w < 4 || w > 32 || h < 2 || h > 32)
    throw BereichsFehler("width", std::nullopt,
                         "AV1: die rekursive Vorhersage gilt bis 32 Bildpunkte (hier " + std::to_string(w) + "x" +
                             std::to_string(h) + ").");
  PruefeTiefe(bitDepth);
  if (pred.size() < Z(w * h))
    throw BereichsFehler("out", std::to_string(pred.size()),
                         "AV1: der Vorhersagepuffer fasst " + std::to_string(w * h) + " Werte nicht.");
  // Index -1 is the corner, a short edge repeats its last sample and an empty one reads as 0. No
  // flags say whether an edge exists, unlike in PredictInto.
  auto O = [&](int k) -> int {
    if (k < 0) return topLeft;
    if (above.empty()) return 0;
    return above[Z(std::min(k, static_cast<int>(above.size()) - 1))];
  };
  auto Lk = [&](int k) -> int {
    if (k < 0) return topLeft;
    if (left.empty()) return 0;
    return left[Z(std::min(k, static_cast<int>(left.size()) - 1))];
  };
  auto P = [&](int i, int j) -> std::int32_t& { return pred[Z(i * w + j)]; };
  const int hoechst = (1 << bitDepth) - 1;
  // Works through cells of 4x2 samples in row order. Each cell is computed from seven neighbours,
  // which inside the block are samples predicted just before, so the order cannot be changed or
  // run in parallel freely.
  for (int i2 = 0; i2 < (h >> 1); ++i2)
    for (int j4 = 0; j4 < (w >> 2); ++j4) {
      int p[7];
      const int r = i2 << 1, c = j4 << 2;
      // p[0] is the cell's upper-left neighbour: at r = 2 it is Lk(1) for c = 0, but the predicted
      // P(1, 3) for c = 4. p[1] to p[4] lie above the cell, p[5] and p[6] to its left.
      p[0] = i2 == 0 ? O(c - 1) : j4 == 0 ? Lk(r - 1) : P(r - 1, c - 1);
      for (int k = 1; k <= 4; ++k) p[k] = i2 == 0 ? O(c + k - 1) : P(r - 1, c + k - 1);
      p[5] = j4 == 0 ? Lk(r) : P(r, c - 1);
      p[6] = j4 == 0 ? Lk(r + 1) : P(r + 1, c - 1);
      for (int k = 0; k < 8; ++k) {
        int s = 0;
        for (int t = 0; t < 7; ++t) s += Av1IntraFilterTaps[filterMode][k][t] * p[t];
        // Rounds the magnitude, so 24 gives 2 and -24 gives -2; the clamp then lifts negatives to
        // 0.
        const int gerundet = s >= 0 ? (s + 8) >> 4 : -((-s + 8) >> 4);
        // k runs over the cell row by row: k = 6 is row 1, column 2. The clamped value is what
        // later cells read back.
        P(r + (k >> 2), c + (k & 3)) = std::clamp(gerundet, 0, hoechst);
      }
    }
}

}  // namespace ostrel::imaging
