// The deblocking filter: luma decisions and strong and weak filters on the 8 x 8 grid,
// chroma on the 8 x 8 chroma grid.
#include "imaging/hevc/hevc_dekoder_intern.h"

namespace ostrel::imaging::hevc_intern {

// Smooths transform edges in place, one direction per call. DecodeAndFilter runs it over the whole
// picture for vertical edges and then for horizontal ones, so the second pass works on the output
// of the first, and SAO follows. The edge bits in zelle_ and the QPs in qpKarte_ must therefore be
// complete before the first call. Luma is decided and filtered in segments of four lines, chroma
// one line at a time.
void Decoder::Deblock(bool vertikal) {
  const int hoechst = (1 << tiefe_) - 1;
  const int betaOff = sh_.BetaOffsetDiv2 * 2, tcOff = sh_.TcOffsetDiv2 * 2;
  std::uint16_t* e = ebene_[0].data();
  const std::ptrdiff_t s = w_;
  // along the edge: step `laengs`; across: `quer`
  const std::ptrdiff_t quer = vertikal ? 1 : s, laengs = vertikal ? s : 1;
  for (int gy = 0; gy < gh_; ++gy) {
    for (int gx = 0; gx < gw_; ++gx) {
      const int x = gx * 4, y = gy * 4;
      // The picture border has no P side. Luma edges lie at least 8 samples apart, and each side
      // reads 4 samples and changes at most 3, so the order of edges within one pass does not
      // affect the result.
      if (vertikal ? (x == 0 || (x & 7) != 0 || !(zelle_[G(x, y)] & 1)) : (y == 0 || (y & 7) != 0 || !(zelle_[G(x, y)] & 2))) continue;
      const int qpQ = qpKarte_[G(x, y)];
      const int qpP = vertikal ? qpKarte_[G(x - 1, y)] : qpKarte_[G(x, y - 1)];
      const int qpl = (qpQ + qpP + 1) >> 1;
      const int beta = T::BetaPrime[Clip3(0, 51, qpl + betaOff)] * (1 << (tiefe_ - 8));
      // Intra edges have the highest boundary strength, which gives the fixed + 2. With QP 32 on
      // both sides and no offsets, beta uses index 32 and tc index 34. At 10 bits both values are
      // multiplied by 4.
      const int tc = T::TcPrime[Clip3(0, 53, qpl + 2 + tcOff)] * (1 << (tiefe_ - 8));
      std::uint16_t* q0 = e + static_cast<std::ptrdiff_t>(y) * s + x;
      const int zeilen = std::min(4, vertikal ? h_ - y : w_ - x);
      if (zeilen < 4) continue;
      // P(z, i) lies i + 1 samples before the edge and Q(z, i) lies i samples after it, along line
      // z. Both return references, so the same filter code writes into the plane in either
      // direction.
      auto P = [&](int zeile, int i) -> std::uint16_t& { return q0[zeile * laengs - (i + 1) * quer]; };
      auto Q = [&](int zeile, int i) -> std::uint16_t& { return q0[zeile * laengs + i * quer]; };
      const int dp0 = std::abs(P(0, 2) - 2 * P(0, 1) + P(0, 0));
      const int dp3 = std::abs(P(3, 2) - 2 * P(3, 1) + P(3, 0));
      const int dq0 = std::abs(Q(0, 2) - 2 * Q(0, 1) + Q(0, 0));
      const int dq3 = std::abs(Q(3, 2) - 2 * Q(3, 1) + Q(3, 0));
      const int d = dp0 + dq0 + dp3 + dq3;
      if (d >= beta) continue;
      // The strong filter needs both measured lines to be flat with a small step across the edge;
      // with tc = 4 that step must be below 10.
      auto stark = [&](int z, int dpq) {
        return 2 * dpq < (beta >> 2) && std::abs(P(z, 3) - P(z, 0)) + std::abs(Q(z, 0) - Q(z, 3)) < (beta >> 3) &&
               std::abs(P(z, 0) - Q(z, 0)) < ((5 * tc + 1) >> 1);
      };
      const bool starkFilter = stark(0, dp0 + dq0) && stark(3, dp3 + dq3);
      const bool dEp = (dp0 + dp3) < ((beta + (beta >> 1)) >> 3);
      const bool dEq = (dq0 + dq3) < ((beta + (beta >> 1)) >> 3);
      for (int z = 0; z < 4; ++z) {
        // The old samples are copied first, because the formulas below need values that the
        // earlier writes replace.
        const int p0 = P(z, 0), p1 = P(z, 1), p2 = P(z, 2), p3 = P(z, 3);
        const int q0v = Q(z, 0), q1 = Q(z, 1), q2 = Q(z, 2), q3 = Q(z, 3);
        if (starkFilter) {
          // No clip to 0..hoechst is needed here: each average lies within the sample range, and
          // the limit around the old sample only moves it back towards that sample.
          P(z, 0) = static_cast<std::uint16_t>(Clip3(p0 - 2 * tc, p0 + 2 * tc, (p2 + 2 * p1 + 2 * p0 + 2 * q0v + q1 + 4) >> 3));
          P(z, 1) = static_cast<std::uint16_t>(Clip3(p1 - 2 * tc, p1 + 2 * tc, (p2 + p1 + p0 + q0v + 2) >> 2));
          P(z, 2) = static_cast<std::uint16_t>(Clip3(p2 - 2 * tc, p2 + 2 * tc, (2 * p3 + 3 * p2 + p1 + p0 + q0v + 4) >> 3));
          Q(z, 0) = static_cast<std::uint16_t>(Clip3(q0v - 2 * tc, q0v + 2 * tc, (p1 + 2 * p0 + 2 * q0v + 2 * q1 + q2 + 4) >> 3));
          Q(z, 1) = static_cast<std::uint16_t>(Clip3(q1 - 2 * tc, q1 + 2 * tc, (p0 + q0v + q1 + q2 + 2) >> 2));
          Q(z, 2) = static_cast<std::uint16_t>(Clip3(q2 - 2 * tc, q2 + 2 * tc, (p0 + q0v + q1 + 3 * q2 + 2 * q3 + 4) >> 3));
        } else {
          // For sides of 100 and 108, delta is (72 - 24 + 8) >> 4 = 3, giving 103 and 105 if tc is
          // at least 3.
          int delta = (9 * (q0v - p0) - 3 * (q1 - p1) + 8) >> 4;
          // A step this large is taken as picture content and only this line is left alone. With
          // tc = 0 every line ends here.
          if (std::abs(delta) >= tc * 10) continue;
          delta = Clip3(-tc, tc, delta);
          P(z, 0) = static_cast<std::uint16_t>(Clip3(0, hoechst, p0 + delta));
          Q(z, 0) = static_cast<std::uint16_t>(Clip3(0, hoechst, q0v - delta));
          // The second sample moves only on a side that is smooth itself, and by at most half of
          // tc.
          if (dEp) {
            const int dP = Clip3(-(tc >> 1), tc >> 1, (((p2 + p0 + 1) >> 1) - p1 + delta) >> 1);
            P(z, 1) = static_cast<std::uint16_t>(Clip3(0, hoechst, p1 + dP));
          }
          if (dEq) {
            const int dQ = Clip3(-(tc >> 1), tc >> 1, (((q2 + q0v + 1) >> 1) - q1 - delta) >> 1);
            Q(z, 1) = static_cast<std::uint16_t>(Clip3(0, hoechst, q1 + dQ));
          }
        }
      }
    }
  }
  if (chroma_ == 0) return;
  // chroma: edges on the 8x8 chroma grid, one line at a time
  const int cw = pw_[1], ch = ph_[1];
  for (int c = 1; c <= 2; ++c) {
    std::uint16_t* f = ebene_[c].data();
    const int offset = c == 1 ? pps_.CbQpOffset : pps_.CrQpOffset;
    const std::ptrdiff_t querC = vertikal ? 1 : cw, laengsC = vertikal ? cw : 1;
    for (int yc = 0; yc < ch; ++yc) {
      for (int xc = 0; xc < cw; ++xc) {
        // The grid counts chroma samples, so in 4:2:0 the edges are 16 luma samples apart.
        if (vertikal ? (xc == 0 || (xc & 7) != 0) : (yc == 0 || (yc & 7) != 0)) continue;
        // one line across the edge per chroma sample along it
        const int xl = xc * subW_, yl = yc * subH_;
        // The maps are in luma cells, so the chroma position is scaled back before each lookup.
        if (!(zelle_[G(xl, yl)] & (vertikal ? 1 : 2))) continue;
        const int qpQ = qpKarte_[G(xl, yl)];
        const int qpP = vertikal ? qpKarte_[G(xl - 1, yl)] : qpKarte_[G(xl, yl - 1)];
        const int qpi = ((qpQ + qpP + 1) >> 1) + offset;
        // Only the picture's chroma offset enters here, not the slice's. The table applies to
        // 4:2:0; the other formats just cap the QP at 51.
        const int qpc = chroma_ == 1 ? QpCAusTabelle(qpi) : std::min(qpi, 51);
        const int tc = T::TcPrime[Clip3(0, 53, qpc + 2 + tcOff)] * (1 << (tiefe_ - 8));
        (void)laengsC;
        std::uint16_t* q0 = f + static_cast<std::ptrdiff_t>(yc) * cw + xc;
        const int p0 = q0[-querC], p1 = q0[-2 * querC], q0v = q0[0], q1 = q0[querC];
        // There is no texture test for chroma, and one sample per side changes. Sides of 100 and
        // 108 give (32 - 8 + 4) >> 3 = 3 before the limit by tc.
        const int delta = Clip3(-tc, tc, ((((q0v - p0) * 4) + p1 - q1 + 4) >> 3));
        q0[-querC] = static_cast<std::uint16_t>(Clip3(0, hoechst, p0 + delta));
        q0[0] = static_cast<std::uint16_t>(Clip3(0, hoechst, q0v - delta));
      }
    }
  }
}

}  // namespace ostrel::imaging::hevc_intern
