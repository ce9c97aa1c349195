// The coding quadtree, coding units with their intra modes, quantisation groups, the
// transform tree and transform units with their luma and chroma blocks.
#include "imaging/hevc/hevc_dekoder_intern.h"

namespace ostrel::imaging::hevc_intern {

// Walks one coding block in z-order and recurses until a node is not split. Quarters that start
// outside the picture are skipped without reading a bit, so a block crossing the border holds only
// the coding units that exist.
void Decoder::DecodeCodingQuadtree(int x0, int y0, int log2, int tiefe) {
  const int n = 1 << log2;
  bool split;
  // The flag is coded only where there is a choice. A 64x64 block crossing the right edge with a
  // minimum size of 8 splits without a bit being read.
  if (x0 + n <= w_ && y0 + n <= h_ && log2 > sps_.Log2MinCbSize) {
    int inc = 0;
    // zelle_ keeps the coding depth above two edge bits, hence the shift. Each deeper neighbour
    // moves the context up by one, giving 0 to 2.
    if (x0 > 0 && (zelle_[G(x0 - 1, y0)] >> 2) > tiefe) ++inc;
    if (y0 > 0 && (zelle_[G(x0, y0 - 1)] >> 2) > tiefe) ++inc;
    split = cabac_.DecodeDecision(ctx_.SplitCu[inc]) != 0;
  } else {
    split = log2 > sps_.Log2MinCbSize;
  }
  // Nodes below log2QgMin_ start no group of their own: with 4, the four 8x8 units of a 16x16 node
  // share one prediction and at most one delta.
  if (pps_.CuQpDeltaEnabled && log2 >= log2QgMin_) StartQuantGroup(x0, y0);
  if (split) {
    const int h = n >> 1;
    DecodeCodingQuadtree(x0, y0, log2 - 1, tiefe + 1);
    if (x0 + h < w_) DecodeCodingQuadtree(x0 + h, y0, log2 - 1, tiefe + 1);
    if (y0 + h < h_) DecodeCodingQuadtree(x0, y0 + h, log2 - 1, tiefe + 1);
    if (x0 + h < w_ && y0 + h < h_) DecodeCodingQuadtree(x0 + h, y0 + h, log2 - 1, tiefe + 1);
  } else {
    DecodeCodingUnit(x0, y0, log2, tiefe);
  }
}

void Decoder::StartQuantGroup(int x0, int y0) {
  cuQpDeltaCoded_ = false;
  // qPY_PREV: the QpY of the last coding unit decoded, or the slice's at a row start.
  const int prev = qpPrev_;
  // Left and above count only inside the same coding tree block; at its edges prev stands in. The
  // mean rounds up: 30 and 33 give 32.
  const int maske = ctb_ - 1;
  const int a = (x0 & maske) != 0 ? qpKarte_[G(x0 - 1, y0)] : prev;
  const int b = (y0 & maske) != 0 ? qpKarte_[G(x0, y0 - 1)] : prev;
  qpPred_ = (a + b + 1) >> 1;
  // A group that never codes a delta keeps the prediction.
  qpY_ = qpPred_;
}

void Decoder::DecodeCodingUnit(int x0, int y0, int log2, int tiefe) {
  const int n = 1 << log2;
  bool nxn = false;
  if (log2 == sps_.Log2MinCbSize) nxn = cabac_.DecodeDecision(ctx_.PartMode[0]) == 0;
  // An 8x8 unit in four parts needs 4x4 transforms, which a larger minimum transform size rules
  // out.
  if (nxn && log2 == 3 && sps_.Log2MinTbSize > 2) throw BeschaedigteDaten("HEVC: ungueltige Aufteilung NxN.");
  const int teile = nxn ? 4 : 1;
  const int pb = nxn ? n / 2 : n;
  int prev[4];
  // The bitstream holds the flags of all parts before the first mode, so this loop cannot be
  // merged with the next.
  for (int i = 0; i < teile; ++i) prev[i] = static_cast<int>(cabac_.DecodeDecision(ctx_.PrevIntraLuma[0]));
  int modi[4];
  for (int i = 0; i < teile; ++i) {
    const int xp = x0 + (i & 1) * pb, yp = y0 + (i >> 1) * pb;
    int kand[3];
    const int a = (xp > 0 && modus_[R(xp - 1, yp)] >= 0) ? modus_[R(xp - 1, yp)] : 1;
    // The row above the current coding tree block counts as absent, and mode 1 (DC) replaces it.
    const bool obenDa = yp > 0 && ((yp - 1) >> log2Ctb_) == (yp >> log2Ctb_) && modus_[R(xp, yp - 1)] >= 0;
    const int b = obenDa ? modus_[R(xp, yp - 1)] : 1;
    if (a == b) {
      if (a < 2) {
        kand[0] = 0;
        kand[1] = 1;
        kand[2] = 26;
      } else {
        kand[0] = a;
        // The two angular neighbours wrap within 2 to 34: a = 2 gives 33 and 3, a = 10 gives 9 and
        // 11.
        kand[1] = 2 + ((a + 29) % 32);
        kand[2] = 2 + ((a - 2 + 1) % 32);
      }
    } else {
      kand[0] = a;
      kand[1] = b;
      kand[2] = (a != 0 && b != 0) ? 0 : ((a != 1 && b != 1) ? 1 : 26);
    }
    int m;
    if (prev[i]) {
      int idx = 0;
      if (cabac_.DecodeBypass()) idx = cabac_.DecodeBypass() ? 2 : 1;
      m = kand[idx];
    } else {
      m = static_cast<int>(cabac_.DecodeBypassBits(5));
      // The five bits number the 32 modes left without the candidates, so each candidate passed
      // adds one. This works only in ascending order: with 0, 1, 26 the value 24 becomes 25, 26,
      // then 27.
      std::sort(kand, kand + 3);
      for (int k = 0; k < 3; ++k) {
        if (m >= kand[k]) ++m;
      }
    }
    modi[i] = m;
    // Stored before the next part is read, since that part takes its candidates from here.
    JedeZelle(xp, yp, pb, [&](int x, int y) { modus_[R(x, y)] = static_cast<std::int8_t>(m); });
  }
  int chromaModi[4] = {0, 0, 0, 0};
  if (chroma_ != 0) {
    const int anzahl = (chroma_ == 3 && nxn) ? 4 : 1;
    for (int i = 0; i < anzahl; ++i) {
      int icpm = 4;
      if (cabac_.DecodeDecision(ctx_.IntraChroma[0])) icpm = static_cast<int>(cabac_.DecodeBypassBits(2));
      const int luma = modi[i];
      int m;
      if (icpm == 4) {
        m = luma;
      } else {
        static constexpr int Feste[4] = {0, 26, 10, 1};
        m = Feste[icpm];
        // The fixed mode would repeat what icpm 4 already says, so 34 takes its place.
        if (m == luma) m = 34;
      }
      if (chroma_ == 2) m = T::Chroma422ModeMap[m];
      chromaModi[i] = m;
    }
    if (anzahl == 1) chromaModi[1] = chromaModi[2] = chromaModi[3] = chromaModi[0];
  }
  JedeZelle(x0, y0, n, [&](int x, int y) {
    std::uint8_t& z = zelle_[G(x, y)];
    z = static_cast<std::uint8_t>((z & 3) | (tiefe << 2));
  });
  // These refer to local arrays and hold only while the transform tree below runs.
  cuModi_ = modi;
  cuChromaModi_ = chromaModi;
  cuX_ = x0;
  cuY_ = y0;
  cuLog2_ = log2;
  intraSplit_ = nxn;
  if (!pps_.CuQpDeltaEnabled) qpY_ = sh_.SliceQpY;
  // The forced first split of an NxN unit does not use up the permitted depth.
  maxTrafoTiefe_ = sps_.MaxTransformHierarchyDepthIntra + (nxn ? 1 : 0);
  const bool cbf[2] = {false, false};
  DecodeTransformTree(x0, y0, x0, y0, log2, 0, 0, cbf, cbf);
  // the CU's QpY on its cells, for prediction of later groups and for deblocking
  Markiere(qpKarte_, x0, y0, n, qpY_);
  // Taken after the transform tree, because a delta read there changes qpY_.
  qpPrev_ = qpY_;
}

void Decoder::DecodeTransformTree(int x0, int y0, int xB, int yB, int log2, int tiefe, int blk, const bool* elternCb,
                         const bool* elternCr) {
  bool split;
  if (log2 <= sps_.Log2MaxTbSize && log2 > sps_.Log2MinTbSize && tiefe < maxTrafoTiefe_ && !(intraSplit_ && tiefe == 0)) {
    split = cabac_.DecodeDecision(ctx_.SplitTransform[5 - log2]) != 0;
  } else {
    // Without a flag, a block above the largest transform size must split, and so must the root of
    // an NxN unit.
    split = log2 > sps_.Log2MaxTbSize || (intraSplit_ && tiefe == 0);
  }
  bool cb[2] = {false, false}, cr[2] = {false, false};
  if ((log2 > 2 && chroma_ != 0) || chroma_ == 3) {
    if (tiefe >= 5) throw BeschaedigterBereich("trafoDepth", std::to_string(tiefe), "");
    // A cleared parent flag means no residual anywhere below, so nothing is read.
    if (tiefe == 0 || elternCb[0]) {
      cb[0] = cabac_.DecodeDecision(ctx_.CbfChroma[tiefe]) != 0;
      // 4:2:2 has two square chroma blocks, one above the other. The second flag is read only
      // where chroma is final: at a leaf, or at 8x8, whose 4x4 children inherit both.
      if (chroma_ == 2 && (!split || log2 == 3)) cb[1] = cabac_.DecodeDecision(ctx_.CbfChroma[tiefe]) != 0;
    }
    if (tiefe == 0 || elternCr[0]) {
      cr[0] = cabac_.DecodeDecision(ctx_.CbfChroma[tiefe]) != 0;
      if (chroma_ == 2 && (!split || log2 == 3)) cr[1] = cabac_.DecodeDecision(ctx_.CbfChroma[tiefe]) != 0;
    }
  } else if (chroma_ != 0) {
    // 4x4 luma blocks of 4:2:0 and 4:2:2: the chroma block of the parent, coded with the fourth
    cb[0] = elternCb[0];
    cb[1] = elternCb[1];
    cr[0] = elternCr[0];
    cr[1] = elternCr[1];
  }
  if (split) {
    const int h = 1 << (log2 - 1);
    DecodeTransformTree(x0, y0, x0, y0, log2 - 1, tiefe + 1, 0, cb, cr);
    DecodeTransformTree(x0 + h, y0, x0, y0, log2 - 1, tiefe + 1, 1, cb, cr);
    DecodeTransformTree(x0, y0 + h, x0, y0, log2 - 1, tiefe + 1, 2, cb, cr);
    DecodeTransformTree(x0 + h, y0 + h, x0, y0, log2 - 1, tiefe + 1, 3, cb, cr);
    return;
  }
  const bool cbfLuma = cabac_.DecodeDecision(ctx_.CbfLuma[tiefe == 0 ? 1 : 0]) != 0;
  DecodeTransformUnit(x0, y0, xB, yB, log2, blk, cbfLuma, cb, cr);
}

void Decoder::DecodeTransformUnit(int x0, int y0, int xB, int yB, int log2, int blk, bool cbfLuma, const bool* cb, const bool* cr) {
  const int n = 1 << log2;
  // transform edges on the 4x4 grid, for deblocking
  for (int k = 0; k < n && y0 + k < h_; k += 4) zelle_[G(x0, y0 + k)] |= 1;
  for (int k = 0; k < n && x0 + k < w_; k += 4) zelle_[G(x0 + k, y0)] |= 2;
  const bool chromaHier = chroma_ != 0 && (log2 > 2 || chroma_ == 3);
  // Chroma of four 4x4 luma blocks waits for the last of them.
  const bool chromaDanach = chroma_ != 0 && !chromaHier && blk == 3;
  // the four 4x4 luma blocks of a split 8x8 all see the chroma flags of their parent
  const bool cbfChroma = chroma_ != 0 && (cb[0] || cr[0] || cb[1] || cr[1]);
  if ((cbfLuma || cbfChroma) && pps_.CuQpDeltaEnabled && !cuQpDeltaCoded_) {
    int abs = 0;
    while (abs < 5 && cabac_.DecodeDecision(ctx_.CuQpDelta[abs == 0 ? 0 : 1])) ++abs;
    // Five ones open an Exp-Golomb suffix: two more ones, a zero and the bits 01 give 5 + 3 + 1 =
    // 9.
    if (abs == 5) {
      int k = 0;
      while (k < 32 && cabac_.DecodeBypass()) ++k;
      // 32 leading ones name a value past 32 bits (and 1u << 32 is no number)
      if (k == 32) throw BeschaedigteDaten("HEVC: ungueltiges cu_qp_delta.");
      abs += static_cast<int>(((1u << k) - 1) + cabac_.DecodeBypassBits(k));
    }
    int delta = abs;
    if (abs != 0 && cabac_.DecodeBypass()) delta = -abs;
    if (delta < -(26 + qpBd_ / 2) || delta > 25 + qpBd_ / 2) throw BeschaedigteDaten("HEVC: ungueltiges cu_qp_delta.");
    cuQpDeltaCoded_ = true;
    // Wraps into -qpBd_ to 51; with qpBd_ 0, prediction 50 and delta 5 give 3.
    qpY_ = ((qpPred_ + delta + 52 + 2 * qpBd_) % (52 + qpBd_)) - qpBd_;
  }
  // luma
  const int lm = ModusBei(x0, y0, true);
  Predict(0, x0, y0, n, lm);
  if (cbfLuma) Residual(0, x0, y0, log2, lm, qpY_ + qpBd_);
  JedeZelle(x0, y0, n, [&](int x, int y) { fertig_[R(x, y)] = 1; });
  if (chromaHier || chromaDanach) {
    // Deferred chroma sits at the parent's origin: in 4:2:0, luma blocks under (8, 8) share the
    // 4x4 chroma block at (4, 4).
    const int xl = chromaHier ? x0 : xB, yl = chromaHier ? y0 : yB;
    const int log2C = chromaHier ? (chroma_ == 3 ? log2 : log2 - 1) : 2;
    const int nc = 1 << log2C;
    const int xc = xl / subW_, yc = yl / subH_;
    const int cm = ModusBei(xl, yl, false);
    for (int c = 1; c <= 2; ++c) {
      const bool* cbf = c == 1 ? cb : cr;
      const int offset = c == 1 ? pps_.CbQpOffset + sh_.SliceCbQpOffset : pps_.CrQpOffset + sh_.SliceCrQpOffset;
      const int qpc = ChromaQp(qpY_, offset) + qpBd_;
      for (int t = 0; t < (chroma_ == 2 ? 2 : 1); ++t) {
        // The lower 4:2:2 block is predicted only after the upper one has its residual, because it
        // borders on those samples.
        Predict(c, xc, yc + t * nc, nc, cm);
        if (cbf[t]) Residual(c, xc, yc + t * nc, log2C, cm, qpc);
      }
    }
  }
}

}  // namespace ostrel::imaging::hevc_intern
