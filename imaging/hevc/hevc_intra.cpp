// One intra-coded HEVC picture: the CTB loop with wavefront rows, the coding tree,
// residuals, prediction, dequantisation and transforms, then deblocking and SAO.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fehler.h"
#include "imaging/hevc/hevc_intra_intern.h"

namespace ostrel::imaging::hevc_intern {

namespace T = hevc_tabellen;

namespace {

constexpr std::int64_t HoechstensBildpunkte = 64'000'000;

[[noreturn]] void Werkzeug(const char* name) {
  throw NichtUnterstuetzt(std::string("HEVC: ") + name + " wird nicht unterstuetzt.");
}

struct Scans {
  // [log2 size 0..3 of the 4x4-block grid or of the block][scanIdx] -> (x, y) packed as x | y << 4
  std::uint8_t Pos[4][3][64];
  Scans() {
    for (int l = 0; l < 4; ++l) {
      const int n = 1 << l;
      int i = 0;
      // up-right diagonal
      for (int x = 0, y = 0; i < n * n;) {
        while (y >= 0) {
          if (x < n && y < n) Pos[l][0][i++] = static_cast<std::uint8_t>(x | (y << 4));
          --y;
          ++x;
        }
        y = x;
        x = 0;
      }
      for (int k = 0; k < n * n; ++k) {
        Pos[l][1][k] = static_cast<std::uint8_t>((k % n) | ((k / n) << 4));  // horizontal
        Pos[l][2][k] = static_cast<std::uint8_t>((k / n) | ((k % n) << 4));  // vertical
      }
    }
  }
};
const Scans& ScanTabelle() {
  static const Scans s;
  return s;
}

struct SaoInfo {
  std::int8_t Type[3] = {0, 0, 0};
  std::int8_t Klasse[3] = {0, 0, 0};
  std::int8_t Band[3] = {0, 0, 0};
  std::int16_t Offset[3][4] = {};
};

inline std::int32_t Clip3(std::int32_t lo, std::int32_t hi, std::int32_t v) { return v < lo ? lo : (v > hi ? hi : v); }

class Decoder {
 public:
  Decoder(const HevcSequenceParameterSet& sps, const HevcPictureParameterSet& pps, const HevcSliceHeader& sh,
          std::vector<std::uint8_t> daten, std::vector<std::int32_t> zeilenStart)
      : sps_(sps), pps_(pps), sh_(sh), daten_(std::move(daten)), zeilenStart_(std::move(zeilenStart)),
        ctx_(sh.SliceQpY), gespeichert_(sh.SliceQpY), cabac_(daten_.data(), daten_.size()) {
    w_ = sps.PicWidthInLumaSamples;
    h_ = sps.PicHeightInLumaSamples;
    chroma_ = sps.ChromaFormatIdc;
    subW_ = (chroma_ == 1 || chroma_ == 2) ? 2 : 1;
    subH_ = chroma_ == 1 ? 2 : 1;
    tiefe_ = sps.BitDepthLuma;
    qpBd_ = 6 * (tiefe_ - 8);
    log2Ctb_ = sps.Log2CtbSize;
    ctb_ = 1 << log2Ctb_;
    ctbW_ = (w_ + ctb_ - 1) / ctb_;
    ctbH_ = (h_ + ctb_ - 1) / ctb_;
    gw_ = (w_ + 3) / 4;
    gh_ = (h_ + 3) / 4;
    const std::size_t g = static_cast<std::size_t>(gw_) * gh_;
    modus_.assign(g, -1);
    tiefeCq_.assign(g, 0);
    fertig_.assign(g, 0);
    qpKarte_.assign(g, static_cast<std::int8_t>(sh.SliceQpY));
    kanteV_.assign(g, 0);
    kanteH_.assign(g, 0);
    ebene_[0].assign(static_cast<std::size_t>(w_) * h_, 0);
    pw_[0] = w_;
    ph_[0] = h_;
    if (chroma_ != 0) {
      pw_[1] = pw_[2] = w_ / subW_;
      ph_[1] = ph_[2] = h_ / subH_;
      ebene_[1].assign(static_cast<std::size_t>(pw_[1]) * ph_[1], 0);
      ebene_[2].assign(static_cast<std::size_t>(pw_[1]) * ph_[1], 0);
    }
    sao_.resize(static_cast<std::size_t>(ctbW_) * ctbH_);
    log2QgMin_ = log2Ctb_ - pps.DiffCuQpDeltaDepth;
    qpY_ = qpPred_ = qpPrev_ = sh.SliceQpY;
  }

  void DecodeAndFilter() {
    DecodeAllCtbs();
    if (!sh_.DeblockingDisabled) {
      Deblock(true);
      Deblock(false);
    }
    if (sh_.SaoLuma || sh_.SaoChroma) ApplySao();
  }

  HevcPictureDecoder::Picture Bild() && {
    HevcPictureDecoder::Picture p;
    p.Width = w_;
    p.Height = h_;
    p.BitDepth = tiefe_;
    p.ChromaFormatIdc = chroma_;
    p.Y = std::move(ebene_[0]);
    p.Cb = std::move(ebene_[1]);
    p.Cr = std::move(ebene_[2]);
    return p;
  }

 private:
  // ---- CTB loop ----
  void DecodeAllCtbs() {
    const bool wpp = pps_.EntropyCodingSyncEnabled && !sh_.EntryPointOffsets.empty();
    for (int ry = 0; ry < ctbH_; ++ry) {
      if (wpp && ry > 0) {
        const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(zeilenStart_[static_cast<std::size_t>(ry)]), daten_.size());
        cabac_ = HevcCabacDecoder(daten_.data() + start, daten_.size() - start);
        ctx_ = ctbW_ >= 2 ? gespeichert_ : HevcContextModels(sh_.SliceQpY);
        qpPrev_ = sh_.SliceQpY;
      }
      for (int rx = 0; rx < ctbW_; ++rx) {
        if (sh_.SaoLuma || sh_.SaoChroma) DecodeSao(rx, ry);
        DecodeCodingQuadtree(rx << log2Ctb_, ry << log2Ctb_, log2Ctb_, 0);
        if (wpp && rx == 1) gespeichert_ = ctx_;
        const bool ende = cabac_.DecodeTerminate() != 0;
        if (ende) {
          if (rx != ctbW_ - 1 || ry != ctbH_ - 1) throw NichtUnterstuetzt("HEVC: mehr als ein Slice wird nicht unterstuetzt.");
          return;
        }
      }
    }
  }

  // ---- SAO syntax ----
  void DecodeSao(int rx, int ry) {
    SaoInfo& s = sao_[static_cast<std::size_t>(ry) * ctbW_ + rx];
    if (rx > 0 && cabac_.DecodeDecision(ctx_.SaoMerge[0])) {
      s = sao_[static_cast<std::size_t>(ry) * ctbW_ + rx - 1];
      return;
    }
    if (ry > 0 && cabac_.DecodeDecision(ctx_.SaoMerge[0])) {
      s = sao_[static_cast<std::size_t>(ry - 1) * ctbW_ + rx];
      return;
    }
    const int komponenten = chroma_ != 0 ? 3 : 1;
    const int cMax = (1 << (std::min(tiefe_, 10) - 5)) - 1;
    for (int c = 0; c < komponenten; ++c) {
      if ((c == 0 && !sh_.SaoLuma) || (c > 0 && !sh_.SaoChroma)) {
        s.Type[c] = 0;
        continue;
      }
      if (c == 2) {
        s.Type[2] = s.Type[1];
        s.Klasse[2] = s.Klasse[1];
      } else {
        int t = 0;
        if (cabac_.DecodeDecision(ctx_.SaoType[0])) t = cabac_.DecodeBypass() ? 2 : 1;
        s.Type[c] = static_cast<std::int8_t>(t);
      }
      if (s.Type[c] == 0) continue;
      int abs[4];
      for (int i = 0; i < 4; ++i) {
        int v = 0;
        while (v < cMax && cabac_.DecodeBypass()) ++v;
        abs[i] = v;
      }
      const int skala = tiefe_ - std::min(tiefe_, 10);
      if (s.Type[c] == 1) {
        for (int i = 0; i < 4; ++i) {
          if (abs[i] != 0 && cabac_.DecodeBypass()) abs[i] = -abs[i];
        }
        s.Band[c] = static_cast<std::int8_t>(cabac_.DecodeBypassBits(5));
        for (int i = 0; i < 4; ++i) s.Offset[c][i] = static_cast<std::int16_t>(abs[i] * (1 << skala));
      } else {
        if (c == 0) s.Klasse[0] = static_cast<std::int8_t>(cabac_.DecodeBypassBits(2));
        if (c == 1) s.Klasse[1] = static_cast<std::int8_t>(cabac_.DecodeBypassBits(2));
        s.Offset[c][0] = static_cast<std::int16_t>(abs[0] << skala);
        s.Offset[c][1] = static_cast<std::int16_t>(abs[1] << skala);
        s.Offset[c][2] = static_cast<std::int16_t>(-(abs[2] << skala));
        s.Offset[c][3] = static_cast<std::int16_t>(-(abs[3] << skala));
      }
    }
  }

  // ---- coding tree ----
  std::size_t G(int x, int y) const { return static_cast<std::size_t>(y >> 2) * gw_ + (x >> 2); }

  void DecodeCodingQuadtree(int x0, int y0, int log2, int tiefe) {
    const int n = 1 << log2;
    bool split;
    if (x0 + n <= w_ && y0 + n <= h_ && log2 > sps_.Log2MinCbSize) {
      int inc = 0;
      if (x0 > 0 && tiefeCq_[G(x0 - 1, y0)] > tiefe) ++inc;
      if (y0 > 0 && tiefeCq_[G(x0, y0 - 1)] > tiefe) ++inc;
      split = cabac_.DecodeDecision(ctx_.SplitCu[inc]) != 0;
    } else {
      split = log2 > sps_.Log2MinCbSize;
    }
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

  void StartQuantGroup(int x0, int y0) {
    cuQpDeltaCoded_ = false;
    // qPY_PREV: the QpY of the last coding unit decoded, or the slice's at a row start.
    const int prev = qpPrev_;
    const int maske = ctb_ - 1;
    const int a = (x0 & maske) != 0 ? qpKarte_[G(x0 - 1, y0)] : prev;
    const int b = (y0 & maske) != 0 ? qpKarte_[G(x0, y0 - 1)] : prev;
    qpPred_ = (a + b + 1) >> 1;
    qpY_ = qpPred_;
  }

  void DecodeCodingUnit(int x0, int y0, int log2, int tiefe) {
    const int n = 1 << log2;
    bool nxn = false;
    if (log2 == sps_.Log2MinCbSize) nxn = cabac_.DecodeDecision(ctx_.PartMode[0]) == 0;
    if (nxn && log2 == 3 && sps_.Log2MinTbSize > 2) throw BeschaedigteDaten("HEVC: ungueltige Aufteilung NxN.");
    const int teile = nxn ? 4 : 1;
    const int pb = nxn ? n / 2 : n;
    int prev[4];
    for (int i = 0; i < teile; ++i) prev[i] = static_cast<int>(cabac_.DecodeDecision(ctx_.PrevIntraLuma[0]));
    int modi[4];
    for (int i = 0; i < teile; ++i) {
      const int xp = x0 + (i & 1) * pb, yp = y0 + (i >> 1) * pb;
      int kand[3];
      const int a = (xp > 0 && modus_[G(xp - 1, yp)] >= 0) ? modus_[G(xp - 1, yp)] : 1;
      const bool obenDa = yp > 0 && ((yp - 1) >> log2Ctb_) == (yp >> log2Ctb_) && modus_[G(xp, yp - 1)] >= 0;
      const int b = obenDa ? modus_[G(xp, yp - 1)] : 1;
      if (a == b) {
        if (a < 2) {
          kand[0] = 0;
          kand[1] = 1;
          kand[2] = 26;
        } else {
          kand[0] = a;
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
        std::sort(kand, kand + 3);
        for (int k = 0; k < 3; ++k) {
          if (m >= kand[k]) ++m;
        }
      }
      modi[i] = m;
      for (int y = yp; y < std::min(yp + pb, h_); y += 4) {
        for (int x = xp; x < std::min(xp + pb, w_); x += 4) modus_[G(x, y)] = static_cast<std::int8_t>(m);
      }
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
          if (m == luma) m = 34;
        }
        if (chroma_ == 2) m = T::Chroma422ModeMap[m];
        chromaModi[i] = m;
      }
      if (anzahl == 1) chromaModi[1] = chromaModi[2] = chromaModi[3] = chromaModi[0];
    }
    for (int y = y0; y < std::min(y0 + n, h_); y += 4) {
      for (int x = x0; x < std::min(x0 + n, w_); x += 4) tiefeCq_[G(x, y)] = static_cast<std::uint8_t>(tiefe);
    }
    cuModi_ = modi;
    cuChromaModi_ = chromaModi;
    cuX_ = x0;
    cuY_ = y0;
    cuLog2_ = log2;
    intraSplit_ = nxn;
    if (!pps_.CuQpDeltaEnabled) qpY_ = sh_.SliceQpY;
    maxTrafoTiefe_ = sps_.MaxTransformHierarchyDepthIntra + (nxn ? 1 : 0);
    const bool cbf[2] = {false, false};
    DecodeTransformTree(x0, y0, x0, y0, log2, 0, 0, cbf, cbf);
    // the CU's QpY on its cells, for prediction of later groups and for deblocking
    for (int y = y0; y < std::min(y0 + n, h_); y += 4) {
      for (int x = x0; x < std::min(x0 + n, w_); x += 4) qpKarte_[G(x, y)] = static_cast<std::int8_t>(qpY_);
    }
    qpPrev_ = qpY_;
  }

  int ModusBei(int x, int y, bool luma) const {
    const int teil = intraSplit_ ? (((x - cuX_) >> (cuLog2_ - 1)) & 1) | ((((y - cuY_) >> (cuLog2_ - 1)) & 1) << 1) : 0;
    return luma ? cuModi_[teil] : cuChromaModi_[teil];
  }

  void DecodeTransformTree(int x0, int y0, int xB, int yB, int log2, int tiefe, int blk, const bool* elternCb,
                           const bool* elternCr) {
    bool split;
    if (log2 <= sps_.Log2MaxTbSize && log2 > sps_.Log2MinTbSize && tiefe < maxTrafoTiefe_ && !(intraSplit_ && tiefe == 0)) {
      split = cabac_.DecodeDecision(ctx_.SplitTransform[5 - log2]) != 0;
    } else {
      split = log2 > sps_.Log2MaxTbSize || (intraSplit_ && tiefe == 0);
    }
    bool cb[2] = {false, false}, cr[2] = {false, false};
    if ((log2 > 2 && chroma_ != 0) || chroma_ == 3) {
      if (tiefe >= 5) throw BereichsFehler("trafoDepth", std::to_string(tiefe), "");
      if (tiefe == 0 || elternCb[0]) {
        cb[0] = cabac_.DecodeDecision(ctx_.CbfChroma[tiefe]) != 0;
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

  void DecodeTransformUnit(int x0, int y0, int xB, int yB, int log2, int blk, bool cbfLuma, const bool* cb, const bool* cr) {
    const int n = 1 << log2;
    // transform edges on the 4x4 grid, for deblocking
    for (int k = 0; k < n && y0 + k < h_; k += 4) kanteV_[G(x0, y0 + k)] = 1;
    for (int k = 0; k < n && x0 + k < w_; k += 4) kanteH_[G(x0 + k, y0)] = 1;
    const bool chromaHier = chroma_ != 0 && (log2 > 2 || chroma_ == 3);
    const bool chromaDanach = chroma_ != 0 && !chromaHier && blk == 3;
    // the four 4x4 luma blocks of a split 8x8 all see the chroma flags of their parent
    const bool cbfChroma = chroma_ != 0 && (cb[0] || cr[0] || cb[1] || cr[1]);
    if ((cbfLuma || cbfChroma) && pps_.CuQpDeltaEnabled && !cuQpDeltaCoded_) {
      int abs = 0;
      while (abs < 5 && cabac_.DecodeDecision(ctx_.CuQpDelta[abs == 0 ? 0 : 1])) ++abs;
      if (abs == 5) {
        int k = 0;
        while (k < 32 && cabac_.DecodeBypass()) ++k;
        abs += static_cast<int>(((1u << k) - 1) + cabac_.DecodeBypassBits(k));
      }
      int delta = abs;
      if (abs != 0 && cabac_.DecodeBypass()) delta = -abs;
      if (delta < -(26 + qpBd_ / 2) || delta > 25 + qpBd_ / 2) throw BeschaedigteDaten("HEVC: ungueltiges cu_qp_delta.");
      cuQpDeltaCoded_ = true;
      qpY_ = ((qpPred_ + delta + 52 + 2 * qpBd_) % (52 + qpBd_)) - qpBd_;
    }
    // luma
    const int lm = ModusBei(x0, y0, true);
    Predict(0, x0, y0, n, lm);
    if (cbfLuma) Residual(0, x0, y0, log2, lm, qpY_ + qpBd_);
    for (int y = y0; y < std::min(y0 + n, h_); y += 4) {
      for (int x = x0; x < std::min(x0 + n, w_); x += 4) fertig_[G(x, y)] = 1;
    }
    if (chromaHier || chromaDanach) {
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
          Predict(c, xc, yc + t * nc, nc, cm);
          if (cbf[t]) Residual(c, xc, yc + t * nc, log2C, cm, qpc);
        }
      }
    }
  }

 public:
  int ChromaQp(int qpY, int offset) const {
    const int qpi = Clip3(-qpBd_, 57, qpY + offset);
    if (chroma_ == 1) return QpCAusTabelle(qpi);
    return std::min(qpi, 51);
  }
  static int QpCAusTabelle(int qpi) { return qpi < 0 ? qpi : (qpi > 57 ? qpi - 6 : T::QpCTabelle[qpi]); }

 private:
  // ---- residual coding, dequantisation, transform ----
  void Residual(int c, int x0, int y0, int log2, int modus, int qp) {
    const int n = 1 << log2;
    std::int32_t* koeff = koeff_;
    std::memset(koeff, 0, sizeof(std::int32_t) * static_cast<std::size_t>(n) * n);
    bool tskip = false;
    if (pps_.TransformSkipEnabled && log2 == 2) tskip = cabac_.DecodeDecision(ctx_.TransformSkip[c == 0 ? 0 : 1]) != 0;
    // last significant position
    int px = 0, py = 0;
    const int cMax = (log2 << 1) - 1;
    const int off = c == 0 ? 3 * (log2 - 2) + ((log2 - 1) >> 2) : 15;
    const int shift = c == 0 ? (log2 + 1) >> 2 : log2 - 2;
    while (px < cMax && cabac_.DecodeDecision(ctx_.LastX[off + (px >> shift)])) ++px;
    while (py < cMax && cabac_.DecodeDecision(ctx_.LastY[off + (py >> shift)])) ++py;
    int lx = px, ly = py;
    if (px > 3) {
      const int b = (px >> 1) - 1;
      lx = (1 << b) * (2 + (px & 1)) + static_cast<int>(cabac_.DecodeBypassBits(b));
    }
    if (py > 3) {
      const int b = (py >> 1) - 1;
      ly = (1 << b) * (2 + (py & 1)) + static_cast<int>(cabac_.DecodeBypassBits(b));
    }
    int scanIdx = 0;
    if (log2 == 2 || (log2 == 3 && (c == 0 || chroma_ == 3))) {
      if (modus >= 6 && modus <= 14) scanIdx = 2;
      else if (modus >= 22 && modus <= 30) scanIdx = 1;
    }
    if (scanIdx == 2) std::swap(lx, ly);
    const Scans& sc = ScanTabelle();
    const int log2Sb = log2 - 2;
    const std::uint8_t* sbScan = sc.Pos[log2Sb][scanIdx];
    const std::uint8_t* posScan = sc.Pos[2][scanIdx];
    const int sbAnzahl = 1 << (2 * log2Sb);
    int lastSb = sbAnzahl - 1, lastPos = 15;
    for (;; --lastSb) {
      const int xs = sbScan[lastSb] & 15, ys = sbScan[lastSb] >> 4;
      if (xs == (lx >> 2) && ys == (ly >> 2)) break;
      if (lastSb == 0) break;
    }
    {
      const int xs = sbScan[lastSb] & 15, ys = sbScan[lastSb] >> 4;
      for (lastPos = 15; lastPos > 0; --lastPos) {
        const int p = posScan[lastPos];
        if ((xs << 2) + (p & 15) == lx && (ys << 2) + (p >> 4) == ly) break;
      }
    }
    std::uint8_t csbf[64] = {};
    const int sbBreite = 1 << log2Sb;
    int c1 = 1;
    bool ersterSb = true;
    const bool sdh = pps_.SignDataHidingEnabled;
    for (int i = lastSb; i >= 0; --i) {
      const int xs = sbScan[i] & 15, ys = sbScan[i] >> 4;
      bool inferDc = false;
      if (i < lastSb && i > 0) {
        int inc = 0;
        if (xs + 1 < sbBreite) inc |= csbf[ys * sbBreite + xs + 1];
        if (ys + 1 < sbBreite) inc |= csbf[(ys + 1) * sbBreite + xs];
        csbf[ys * sbBreite + xs] = static_cast<std::uint8_t>(cabac_.DecodeDecision(ctx_.CodedSubBlock[inc + (c ? 2 : 0)]));
        inferDc = true;
      } else {
        csbf[ys * sbBreite + xs] = 1;
      }
      int prevCsbf = 0;
      if (xs + 1 < sbBreite) prevCsbf |= csbf[ys * sbBreite + xs + 1];
      if (ys + 1 < sbBreite) prevCsbf |= csbf[(ys + 1) * sbBreite + xs] << 1;
      int sigPos[16];
      int anzahl = 0;
      const bool sbCoded = csbf[ys * sbBreite + xs] != 0;
      for (int k = (i == lastSb) ? lastPos : 15; k >= 0; --k) {
        const int p = posScan[k];
        const int xc = (xs << 2) + (p & 15), yc = (ys << 2) + (p >> 4);
        bool s;
        if (i == lastSb && k == lastPos) {
          s = true;
        } else if (sbCoded && (k > 0 || !inferDc)) {
          int sigCtx;
          if (log2 == 2) {
            sigCtx = T::CtxIdxMap[(yc << 2) + xc];
          } else if (xc + yc == 0) {
            sigCtx = 0;
          } else {
            const int xp = xc & 3, yp = yc & 3;
            switch (prevCsbf) {
              case 0: sigCtx = (xp + yp == 0) ? 2 : (xp + yp < 3) ? 1 : 0; break;
              case 1: sigCtx = yp == 0 ? 2 : yp == 1 ? 1 : 0; break;
              case 2: sigCtx = xp == 0 ? 2 : xp == 1 ? 1 : 0; break;
              default: sigCtx = 2; break;
            }
            if (c == 0) {
              if (xs + ys > 0) sigCtx += 3;
              sigCtx += log2 == 3 ? (scanIdx == 0 ? 9 : 15) : 21;
            } else {
              sigCtx += log2 == 3 ? 9 : 12;
            }
          }
          s = cabac_.DecodeDecision(ctx_.SigCoeff[c == 0 ? sigCtx : 27 + sigCtx]) != 0;
          if (s) inferDc = false;
        } else {
          s = (k == 0 && inferDc && sbCoded);
        }
        if (s) {
          sigPos[anzahl++] = k;
        }
      }
      if (anzahl == 0) continue;
      // levels
      int ctxSet = (i == 0 || c > 0) ? 0 : 2;
      if (!ersterSb && c1 == 0) ++ctxSet;
      ersterSb = false;
      c1 = 1;
      int g1[16] = {};
      int ersterG1 = -1;
      const int g1Anzahl = std::min(anzahl, 8);
      for (int j = 0; j < g1Anzahl; ++j) {
        const int f = static_cast<int>(cabac_.DecodeDecision(ctx_.Greater1[ctxSet * 4 + c1 + (c ? 16 : 0)]));
        g1[j] = f;
        if (f) {
          c1 = 0;
          if (ersterG1 < 0) ersterG1 = j;
        } else if (c1 > 0 && c1 < 3) {
          ++c1;
        }
      }
      int g2 = 0;
      if (ersterG1 >= 0) g2 = static_cast<int>(cabac_.DecodeDecision(ctx_.Greater2[ctxSet + (c ? 4 : 0)]));
      const bool hidden = sdh && (sigPos[0] - sigPos[anzahl - 1] > 3);
      const int zeichenAnzahl = hidden ? anzahl - 1 : anzahl;
      std::uint32_t zeichen = zeichenAnzahl > 0 ? cabac_.DecodeBypassBits(zeichenAnzahl) << (32 - zeichenAnzahl) : 0;
      int rice = 0;
      int summe = 0;
      for (int j = 0; j < anzahl; ++j) {
        const int basis = 1 + g1[j] + (j == ersterG1 ? g2 : 0);
        int wert = basis;
        const int schwelle = j < 8 ? (j == ersterG1 ? 3 : 2) : 1;
        if (basis == schwelle) {
          int prefix = 0;
          while (prefix < 32 && cabac_.DecodeBypass()) ++prefix;
          int rest;
          if (prefix <= 3) {
            rest = (prefix << rice) + static_cast<int>(cabac_.DecodeBypassBits(rice));
          } else {
            const int b = prefix - 3 + rice;
            if (b > 24) throw BeschaedigteDaten("HEVC: ungueltiger Koeffizient.");
            rest = (((1 << (prefix - 3)) + 2) << rice) + static_cast<int>(cabac_.DecodeBypassBits(b));
          }
          wert = basis + rest;
          if (wert > 3 * (1 << rice)) rice = std::min(rice + 1, 4);
        }
        const int k = sigPos[j];
        const int p = posScan[k];
        const int xc = (xs << 2) + (p & 15), yc = (ys << 2) + (p >> 4);
        int v = wert;
        if (j < zeichenAnzahl) {
          if (zeichen & 0x80000000u) v = -v;
          zeichen <<= 1;
        }
        summe += wert;
        if (hidden && j == anzahl - 1 && (summe & 1)) v = -v;
        koeff[yc * n + xc] = v;
      }
    }
    // dequantisation, flat scaling factor 16
    const int bdShift = tiefe_ + log2 - 5;
    const std::int64_t faktor = 16 * T::LevelScale[qp % 6];
    const int qpShift = qp / 6;
    const std::int64_t runden = std::int64_t{1} << (bdShift - 1);
    for (int k = 0; k < n * n; ++k) {
      if (koeff[k] == 0) continue;
      const std::int64_t d = ((koeff[k] * faktor) * (std::int64_t{1} << qpShift) + runden) >> bdShift;
      koeff[k] = static_cast<std::int32_t>(std::clamp<std::int64_t>(d, -32768, 32767));
    }
    std::int32_t* rest = rest_;
    const int bdEnd = 20 - tiefe_;
    if (tskip) {
      for (int k = 0; k < n * n; ++k) rest[k] = ((koeff[k] << 7) + (1 << (bdEnd - 1))) >> bdEnd;
    } else {
      Transformiere(koeff, rest, log2, c == 0 && log2 == 2, bdEnd);
    }
    // add to the prediction
    std::uint16_t* e = ebene_[c].data();
    const int stride = pw_[c];
    const int hoechst = (1 << tiefe_) - 1;
    for (int y = 0; y < n; ++y) {
      if (y0 + y >= ph_[c]) break;
      for (int x = 0; x < n; ++x) {
        if (x0 + x >= stride) break;
        std::uint16_t& s = e[static_cast<std::size_t>(y0 + y) * stride + x0 + x];
        s = static_cast<std::uint16_t>(Clip3(0, hoechst, s + rest[y * n + x]));
      }
    }
  }

  static void Transformiere(const std::int32_t* ein, std::int32_t* aus, int log2, bool dst, int bdEnd) {
    const int n = 1 << log2;
    const std::int8_t* m;
    switch (log2) {
      case 2: m = dst ? &T::Dst4[0][0] : &T::Dct4[0][0]; break;
      case 3: m = &T::Dct8[0][0]; break;
      case 4: m = &T::Dct16[0][0]; break;
      default: m = &T::Dct32[0][0]; break;
    }
    std::int32_t zw[32 * 32];
    // columns: zw[y][x] = sum_j m[j][y] * ein[j][x]
    for (int x = 0; x < n; ++x) {
      int letzte = -1;
      for (int j = 0; j < n; ++j) {
        if (ein[j * n + x] != 0) letzte = j;
      }
      for (int y = 0; y < n; ++y) {
        std::int64_t s = 0;
        for (int j = 0; j <= letzte; ++j) s += static_cast<std::int64_t>(m[j * n + y]) * ein[j * n + x];
        zw[y * n + x] = static_cast<std::int32_t>(std::clamp<std::int64_t>((s + 64) >> 7, -32768, 32767));
      }
    }
    const std::int64_t runden = std::int64_t{1} << (bdEnd - 1);
    for (int y = 0; y < n; ++y) {
      const std::int32_t* z = zw + y * n;
      int letzte = -1;
      for (int j = 0; j < n; ++j) {
        if (z[j] != 0) letzte = j;
      }
      for (int x = 0; x < n; ++x) {
        std::int64_t s = 0;
        for (int j = 0; j <= letzte; ++j) s += static_cast<std::int64_t>(m[j * n + x]) * z[j];
        aus[y * n + x] = static_cast<std::int32_t>((s + runden) >> bdEnd);
      }
    }
  }

  // ---- intra prediction ----
  bool Verfuegbar(int c, int x, int y) const {
    if (x < 0 || y < 0 || x >= pw_[c] || y >= ph_[c]) return false;
    const int xl = c == 0 ? x : x * subW_, yl = c == 0 ? y : y * subH_;
    return fertig_[G(xl, yl)] != 0;
  }

  void Predict(int c, int x0, int y0, int n, int modus) {
    const int hoechst = (1 << tiefe_) - 1;
    // ref[0] = p[-1][2n-1] ... ref[2n-1] = p[-1][0], ref[2n] = p[-1][-1], ref[2n+1+x] = p[x][-1]
    int ref[129], gefiltert[129];
    bool da[129];
    const std::uint16_t* e = ebene_[c].data();
    const int stride = pw_[c];
    const int m = 4 * n + 1;
    bool irgendeins = false;
    for (int i = 0; i < m; ++i) {
      int x, y;
      if (i < 2 * n) {
        x = x0 - 1;
        y = y0 + 2 * n - 1 - i;
      } else if (i == 2 * n) {
        x = x0 - 1;
        y = y0 - 1;
      } else {
        x = x0 + (i - 2 * n - 1);
        y = y0 - 1;
      }
      da[i] = Verfuegbar(c, x, y);
      if (da[i]) {
        ref[i] = e[static_cast<std::size_t>(y) * stride + x];
        irgendeins = true;
      }
    }
    if (!irgendeins) {
      for (int i = 0; i < m; ++i) ref[i] = 1 << (tiefe_ - 1);
    } else {
      if (!da[0]) {
        int i = 1;
        while (!da[i]) ++i;
        ref[0] = ref[i];
      }
      for (int i = 1; i < m; ++i) {
        if (!da[i]) ref[i] = ref[i - 1];
      }
    }
    const int* p = ref;
    if ((c == 0 || chroma_ == 3) && modus != 1 && n != 4) {
      const int dist = std::min(std::abs(modus - 26), std::abs(modus - 10));
      const int schwelle = n == 8 ? 7 : (n == 16 ? 1 : 0);
      if (dist > schwelle) {
        const int ecke = ref[2 * n], links = ref[0], oben = ref[m - 1];
        if (sps_.StrongIntraSmoothingEnabled && c == 0 && n == 32 &&
            std::abs(ecke + oben - 2 * ref[2 * n + 1 + 31]) < (1 << (tiefe_ - 5)) &&
            std::abs(ecke + links - 2 * ref[2 * n - 1 - 31]) < (1 << (tiefe_ - 5))) {
          gefiltert[2 * n] = ecke;
          for (int k = 0; k < 63; ++k) {
            gefiltert[2 * n + 1 + k] = ((63 - k) * ecke + (k + 1) * oben + 32) >> 6;
            gefiltert[2 * n - 1 - k] = ((63 - k) * ecke + (k + 1) * links + 32) >> 6;
          }
          gefiltert[0] = links;
          gefiltert[m - 1] = oben;
        } else {
          gefiltert[0] = ref[0];
          gefiltert[m - 1] = ref[m - 1];
          for (int i = 1; i < m - 1; ++i) gefiltert[i] = (ref[i - 1] + 2 * ref[i] + ref[i + 1] + 2) >> 2;
        }
        p = gefiltert;
      }
    }
    auto L = [&](int y) { return p[2 * n - 1 - y]; };  // p[-1][y], y = -1 .. 2n-1
    auto O = [&](int x) { return p[2 * n + 1 + x]; };  // p[x][-1], x = -1 .. 2n-1
    std::uint16_t* a = ebene_[c].data();
    auto setze = [&](int x, int y, int v) {
      if (x0 + x < stride && y0 + y < ph_[c]) a[static_cast<std::size_t>(y0 + y) * stride + x0 + x] = static_cast<std::uint16_t>(v);
    };
    int log2n = 2;
    while ((1 << log2n) < n) ++log2n;
    if (modus == 0) {
      for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
          setze(x, y, ((n - 1 - x) * L(y) + (x + 1) * O(n) + (n - 1 - y) * O(x) + (y + 1) * L(n) + n) >> (log2n + 1));
        }
      }
      return;
    }
    if (modus == 1) {
      int s = n;
      for (int k = 0; k < n; ++k) s += L(k) + O(k);
      const int dc = s >> (log2n + 1);
      for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) setze(x, y, dc);
      }
      if (c == 0 && n < 32) {
        setze(0, 0, (L(0) + 2 * dc + O(0) + 2) >> 2);
        for (int x = 1; x < n; ++x) setze(x, 0, (O(x) + 3 * dc + 2) >> 2);
        for (int y = 1; y < n; ++y) setze(0, y, (L(y) + 3 * dc + 2) >> 2);
      }
      return;
    }
    const int winkel = T::IntraPredAngle[modus - 2];
    int refBuf[3 * 64 + 1];
    int* r = refBuf + 64;  // r[-n .. 2n]
    const bool vertikal = modus >= 18;
    auto haupt = [&](int k) { return vertikal ? O(k - 1) : L(k - 1); };   // k = 0 .. 2n
    auto neben = [&](int k) { return vertikal ? L(k - 1) : O(k - 1); };
    for (int k = 0; k <= n; ++k) r[k] = haupt(k);
    if (winkel < 0) {
      const int inv = T::InvAngle[modus - 11];
      if ((n * winkel) >> 5 < -1) {
        for (int k = (n * winkel) >> 5; k <= -1; ++k) r[k] = neben((k * inv + 128) >> 8);
      }
    } else {
      for (int k = n + 1; k <= 2 * n; ++k) r[k] = haupt(k);
    }
    for (int j = 0; j < n; ++j) {          // j: y for vertical modes, x for horizontal
      const int idx = ((j + 1) * winkel) >> 5;
      const int fakt = ((j + 1) * winkel) & 31;
      for (int i = 0; i < n; ++i) {
        const int v = fakt ? ((32 - fakt) * r[i + idx + 1] + fakt * r[i + idx + 2] + 16) >> 5 : r[i + idx + 1];
        if (vertikal) setze(i, j, v);
        else setze(j, i, v);
      }
    }
    if (c == 0 && n < 32) {
      if (modus == 26) {
        for (int y = 0; y < n; ++y) setze(0, y, Clip3(0, hoechst, O(0) + ((L(y) - L(-1)) >> 1)));
      } else if (modus == 10) {
        for (int x = 0; x < n; ++x) setze(x, 0, Clip3(0, hoechst, L(0) + ((O(x) - O(-1)) >> 1)));
      }
    }
  }

  // ---- deblocking ----
  void Deblock(bool vertikal) {
    const int hoechst = (1 << tiefe_) - 1;
    const int betaOff = sh_.BetaOffsetDiv2 * 2, tcOff = sh_.TcOffsetDiv2 * 2;
    std::uint16_t* e = ebene_[0].data();
    const std::ptrdiff_t s = w_;
    // along the edge: step `laengs`; across: `quer`
    const std::ptrdiff_t quer = vertikal ? 1 : s, laengs = vertikal ? s : 1;
    for (int gy = 0; gy < gh_; ++gy) {
      for (int gx = 0; gx < gw_; ++gx) {
        const int x = gx * 4, y = gy * 4;
        if (vertikal ? (x == 0 || (x & 7) != 0 || !kanteV_[G(x, y)]) : (y == 0 || (y & 7) != 0 || !kanteH_[G(x, y)])) continue;
        const int qpQ = qpKarte_[G(x, y)];
        const int qpP = vertikal ? qpKarte_[G(x - 1, y)] : qpKarte_[G(x, y - 1)];
        const int qpl = (qpQ + qpP + 1) >> 1;
        const int beta = T::BetaPrime[Clip3(0, 51, qpl + betaOff)] * (1 << (tiefe_ - 8));
        const int tc = T::TcPrime[Clip3(0, 53, qpl + 2 + tcOff)] * (1 << (tiefe_ - 8));
        std::uint16_t* q0 = e + static_cast<std::ptrdiff_t>(y) * s + x;
        const int zeilen = std::min(4, vertikal ? h_ - y : w_ - x);
        if (zeilen < 4) continue;
        auto P = [&](int zeile, int i) -> std::uint16_t& { return q0[zeile * laengs - (i + 1) * quer]; };
        auto Q = [&](int zeile, int i) -> std::uint16_t& { return q0[zeile * laengs + i * quer]; };
        const int dp0 = std::abs(P(0, 2) - 2 * P(0, 1) + P(0, 0));
        const int dp3 = std::abs(P(3, 2) - 2 * P(3, 1) + P(3, 0));
        const int dq0 = std::abs(Q(0, 2) - 2 * Q(0, 1) + Q(0, 0));
        const int dq3 = std::abs(Q(3, 2) - 2 * Q(3, 1) + Q(3, 0));
        const int d = dp0 + dq0 + dp3 + dq3;
        if (d >= beta) continue;
        auto stark = [&](int z, int dpq) {
          return 2 * dpq < (beta >> 2) && std::abs(P(z, 3) - P(z, 0)) + std::abs(Q(z, 0) - Q(z, 3)) < (beta >> 3) &&
                 std::abs(P(z, 0) - Q(z, 0)) < ((5 * tc + 1) >> 1);
        };
        const bool starkFilter = stark(0, dp0 + dq0) && stark(3, dp3 + dq3);
        const bool dEp = (dp0 + dp3) < ((beta + (beta >> 1)) >> 3);
        const bool dEq = (dq0 + dq3) < ((beta + (beta >> 1)) >> 3);
        for (int z = 0; z < 4; ++z) {
          const int p0 = P(z, 0), p1 = P(z, 1), p2 = P(z, 2), p3 = P(z, 3);
          const int q0v = Q(z, 0), q1 = Q(z, 1), q2 = Q(z, 2), q3 = Q(z, 3);
          if (starkFilter) {
            P(z, 0) = static_cast<std::uint16_t>(Clip3(p0 - 2 * tc, p0 + 2 * tc, (p2 + 2 * p1 + 2 * p0 + 2 * q0v + q1 + 4) >> 3));
            P(z, 1) = static_cast<std::uint16_t>(Clip3(p1 - 2 * tc, p1 + 2 * tc, (p2 + p1 + p0 + q0v + 2) >> 2));
            P(z, 2) = static_cast<std::uint16_t>(Clip3(p2 - 2 * tc, p2 + 2 * tc, (2 * p3 + 3 * p2 + p1 + p0 + q0v + 4) >> 3));
            Q(z, 0) = static_cast<std::uint16_t>(Clip3(q0v - 2 * tc, q0v + 2 * tc, (p1 + 2 * p0 + 2 * q0v + 2 * q1 + q2 + 4) >> 3));
            Q(z, 1) = static_cast<std::uint16_t>(Clip3(q1 - 2 * tc, q1 + 2 * tc, (p0 + q0v + q1 + q2 + 2) >> 2));
            Q(z, 2) = static_cast<std::uint16_t>(Clip3(q2 - 2 * tc, q2 + 2 * tc, (p0 + q0v + q1 + 3 * q2 + 2 * q3 + 4) >> 3));
          } else {
            int delta = (9 * (q0v - p0) - 3 * (q1 - p1) + 8) >> 4;
            if (std::abs(delta) >= tc * 10) continue;
            delta = Clip3(-tc, tc, delta);
            P(z, 0) = static_cast<std::uint16_t>(Clip3(0, hoechst, p0 + delta));
            Q(z, 0) = static_cast<std::uint16_t>(Clip3(0, hoechst, q0v - delta));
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
          if (vertikal ? (xc == 0 || (xc & 7) != 0) : (yc == 0 || (yc & 7) != 0)) continue;
          // one line across the edge per chroma sample along it
          const int xl = xc * subW_, yl = yc * subH_;
          if (vertikal ? !kanteV_[G(xl, yl)] : !kanteH_[G(xl, yl)]) continue;
          const int qpQ = qpKarte_[G(xl, yl)];
          const int qpP = vertikal ? qpKarte_[G(xl - 1, yl)] : qpKarte_[G(xl, yl - 1)];
          const int qpi = ((qpQ + qpP + 1) >> 1) + offset;
          const int qpc = chroma_ == 1 ? QpCAusTabelle(qpi) : std::min(qpi, 51);
          const int tc = T::TcPrime[Clip3(0, 53, qpc + 2 + tcOff)] * (1 << (tiefe_ - 8));
          (void)laengsC;
          std::uint16_t* q0 = f + static_cast<std::ptrdiff_t>(yc) * cw + xc;
          const int p0 = q0[-querC], p1 = q0[-2 * querC], q0v = q0[0], q1 = q0[querC];
          const int delta = Clip3(-tc, tc, ((((q0v - p0) * 4) + p1 - q1 + 4) >> 3));
          q0[-querC] = static_cast<std::uint16_t>(Clip3(0, hoechst, p0 + delta));
          q0[0] = static_cast<std::uint16_t>(Clip3(0, hoechst, q0v - delta));
        }
      }
    }
  }

  // ---- SAO ----
  void ApplySao() {
    for (int c = 0; c < (chroma_ != 0 ? 3 : 1); ++c) {
      if ((c == 0 && !sh_.SaoLuma) || (c > 0 && !sh_.SaoChroma)) continue;
      const std::vector<std::uint16_t> quelle = ebene_[c];
      std::uint16_t* ziel = ebene_[c].data();
      const int bw = pw_[c], bh = ph_[c];
      const int cbw = c == 0 ? ctb_ : ctb_ / subW_, cbh = c == 0 ? ctb_ : ctb_ / subH_;
      const int hoechst = (1 << tiefe_) - 1;
      for (int ry = 0; ry < ctbH_; ++ry) {
        for (int rx = 0; rx < ctbW_; ++rx) {
          const SaoInfo& s = sao_[static_cast<std::size_t>(ry) * ctbW_ + rx];
          const int typ = s.Type[c];
          if (typ == 0) continue;
          const int x0 = rx * cbw, y0 = ry * cbh;
          const int x1 = std::min(x0 + cbw, bw), y1 = std::min(y0 + cbh, bh);
          if (typ == 1) {
            int tabelle[32] = {};
            for (int k = 0; k < 4; ++k) tabelle[(k + s.Band[c]) & 31] = k + 1;
            const int shift = tiefe_ - 5;
            for (int y = y0; y < y1; ++y) {
              for (int x = x0; x < x1; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * bw + x;
                const int b = tabelle[quelle[i] >> shift];
                if (b) ziel[i] = static_cast<std::uint16_t>(Clip3(0, hoechst, quelle[i] + s.Offset[c][b - 1]));
              }
            }
          } else {
            static constexpr int Dx[4][2] = {{-1, 1}, {0, 0}, {-1, 1}, {1, -1}};
            static constexpr int Dy[4][2] = {{0, 0}, {-1, 1}, {-1, 1}, {-1, 1}};
            const int k = s.Klasse[c];
            for (int y = y0; y < y1; ++y) {
              for (int x = x0; x < x1; ++x) {
                const int ax = x + Dx[k][0], ay = y + Dy[k][0], bx = x + Dx[k][1], by = y + Dy[k][1];
                if (ax < 0 || ay < 0 || bx < 0 || by < 0 || ax >= bw || bx >= bw || ay >= bh || by >= bh) continue;
                const std::size_t i = static_cast<std::size_t>(y) * bw + x;
                const int v = quelle[i];
                const int a = quelle[static_cast<std::size_t>(ay) * bw + ax], b = quelle[static_cast<std::size_t>(by) * bw + bx];
                int idx = 2 + (v > a) - (v < a) + (v > b) - (v < b);
                if (idx == 2) continue;
                // edgeIdx 0, 1, 3, 4 -> offsets 1, 2, 3, 4
                const int o = idx < 2 ? idx : idx - 1;
                ziel[i] = static_cast<std::uint16_t>(Clip3(0, hoechst, v + s.Offset[c][o]));
              }
            }
          }
        }
      }
    }
  }

  const HevcSequenceParameterSet& sps_;
  const HevcPictureParameterSet& pps_;
  const HevcSliceHeader& sh_;
  std::vector<std::uint8_t> daten_;
  std::vector<std::int32_t> zeilenStart_;
  HevcContextModels ctx_, gespeichert_;
  HevcCabacDecoder cabac_;
  int w_ = 0, h_ = 0, chroma_ = 1, subW_ = 2, subH_ = 2, tiefe_ = 8, qpBd_ = 0;
  int log2Ctb_ = 4, ctb_ = 16, ctbW_ = 0, ctbH_ = 0, gw_ = 0, gh_ = 0, log2QgMin_ = 4;
  std::vector<std::uint16_t> ebene_[3];
  int pw_[3] = {0, 0, 0}, ph_[3] = {0, 0, 0};
  std::vector<std::int8_t> modus_;
  std::vector<std::uint8_t> tiefeCq_, fertig_, kanteV_, kanteH_;
  std::vector<std::int8_t> qpKarte_;
  std::vector<SaoInfo> sao_;
  int qpY_ = 26, qpPred_ = 26, qpPrev_ = 26;
  bool cuQpDeltaCoded_ = false;
  const int* cuModi_ = nullptr;
  const int* cuChromaModi_ = nullptr;
  int cuX_ = 0, cuY_ = 0, cuLog2_ = 3, maxTrafoTiefe_ = 0;
  bool intraSplit_ = false;
  std::int32_t koeff_[32 * 32];
  std::int32_t rest_[32 * 32];
};

}  // namespace

HevcPictureDecoder::Picture DecodeIntraPicture(HevcBytes spsNal, HevcBytes ppsNal, HevcBytes sliceNal) {
  const HevcSequenceParameterSet sps = HevcSequenceParameterSet::Parse(spsNal);
  const HevcPictureParameterSet pps = HevcPictureParameterSet::Parse(ppsNal);
  const HevcSliceHeader sh = HevcSliceHeader::Parse(sliceNal, &sps, &pps);
  if (!sh.IsIntra()) throw BeschaedigteDaten("Nur I-Slices werden unterstuetzt.");
  // The limits come before any plane or map is made.
  const std::int64_t punkte = static_cast<std::int64_t>(sps.PicWidthInLumaSamples) * sps.PicHeightInLumaSamples;
  if (sps.PicWidthInLumaSamples <= 0 || sps.PicHeightInLumaSamples <= 0 || punkte > HoechstensBildpunkte) {
    throw BeschaedigteDaten("HEVC: ungueltige Bildgroesse.");
  }
  if (sps.Log2MinCbSize < 3 || sps.Log2MinCbSize > 6 || sps.Log2CtbSize < 4 || sps.Log2CtbSize > 6 ||
      sps.Log2CtbSize < sps.Log2MinCbSize || sps.PicWidthInLumaSamples % (1 << sps.Log2MinCbSize) != 0 ||
      sps.PicHeightInLumaSamples % (1 << sps.Log2MinCbSize) != 0) {
    throw BeschaedigteDaten("HEVC: ungueltige Blockgroessen.");
  }
  if (sps.SeparateColourPlane) {
    throw BeschaedigteDaten("HEVC mit getrennten Farbebenen (separate_colour_plane) wird nicht unterstuetzt.");
  }
  if ((sps.BitDepthLuma != 8 && sps.BitDepthLuma != 10) || (sps.ChromaFormatIdc != 0 && sps.BitDepthChroma != sps.BitDepthLuma)) {
    throw BeschaedigteDaten("HEVC mit " + std::to_string(sps.BitDepthLuma) + "/" + std::to_string(sps.BitDepthChroma) +
                            " Bit wird nicht unterstuetzt (nur 8 oder 10 Bit, Helligkeit und Farbe gleich tief).");
  }
  if (sps.Log2MaxTbSize > 5) throw ArgumentFehler("Ungueltige Blockgroesse " + std::to_string(1 << std::min(sps.Log2MaxTbSize, 30)) + ".");
  if (sps.Log2MinTbSize < 2 || sps.Log2MinTbSize > sps.Log2MaxTbSize || sps.Log2MinTbSize >= sps.Log2MinCbSize ||
      sps.Log2MaxTbSize > sps.Log2CtbSize) {
    throw BeschaedigteDaten("HEVC: ungueltige Transformgroessen.");
  }
  if (sps.MaxTransformHierarchyDepthIntra < 0 || sps.MaxTransformHierarchyDepthIntra > sps.Log2CtbSize - sps.Log2MinTbSize) {
    throw BeschaedigteDaten("HEVC: ungueltige Transformtiefe.");
  }
  if (pps.DiffCuQpDeltaDepth < 0 || pps.DiffCuQpDeltaDepth > sps.Log2CtbSize - sps.Log2MinCbSize) {
    throw BeschaedigteDaten("HEVC: ungueltiges diff_cu_qp_delta_depth.");
  }
  const int qpBd = 6 * (sps.BitDepthLuma - 8);
  if (sh.SliceQpY < -qpBd || sh.SliceQpY > 51) throw BeschaedigteDaten("HEVC: ungueltiger Slice-QP.");
  if (pps.TilesEnabled) Werkzeug("mehr als eine Kachel");
  if (sps.PcmEnabled) Werkzeug("PCM");
  if (pps.TransquantBypassEnabled) Werkzeug("cu_transquant_bypass");
  if (sps.ScalingListEnabled) Werkzeug("Skalierungslisten");
  if (std::abs(pps.CbQpOffset) > 12 || std::abs(pps.CrQpOffset) > 12 || std::abs(sh.SliceCbQpOffset) > 12 ||
      std::abs(sh.SliceCrQpOffset) > 12 || std::abs(sh.BetaOffsetDiv2) > 6 || std::abs(sh.TcOffsetDiv2) > 6) {
    throw BeschaedigteDaten("HEVC: ungueltige QP-Abweichung.");
  }
  if (sliceNal.size() < 2) throw BeschaedigteDaten("Slice: zu kurz.");
  HevcNal::Rbsp rbsp = HevcNal::RemoveEmulationPrevention(sliceNal.subspan(2));
  if (static_cast<std::size_t>(sh.CabacDataByteOffset) > rbsp.Bytes.size()) {
    throw BereichsFehler("CabacDataByteOffset", std::to_string(sh.CabacDataByteOffset), "");
  }
  // Row starts: the entry points count stored bytes, emulation prevention included.
  const auto& entfernt = rbsp.RemovedPositions;
  std::int64_t rohStart = sh.CabacDataByteOffset;
  for (const std::int32_t r : entfernt) {
    if (r <= rohStart) ++rohStart;
    else break;
  }
  const int ctbH = (sps.PicHeightInLumaSamples + (1 << sps.Log2CtbSize) - 1) >> sps.Log2CtbSize;
  std::vector<std::int32_t> zeilen;
  std::int64_t roh = rohStart;
  std::size_t e = 0;
  for (int r = 0; r < ctbH; ++r) {
    if (r > 0) {
      const std::size_t i = static_cast<std::size_t>(r - 1);
      roh += i < sh.EntryPointOffsets.size() ? sh.EntryPointOffsets[i] : 0;
    }
    while (e < entfernt.size() && entfernt[e] < roh) ++e;
    const std::int64_t netto = roh - static_cast<std::int64_t>(e) - sh.CabacDataByteOffset;
    zeilen.push_back(static_cast<std::int32_t>(std::clamp<std::int64_t>(netto, 0, INT32_MAX)));
  }
  std::vector<std::uint8_t> daten(rbsp.Bytes.begin() + sh.CabacDataByteOffset, rbsp.Bytes.end());
  auto dekoder = std::make_unique<Decoder>(sps, pps, sh, std::move(daten), std::move(zeilen));
  dekoder->DecodeAndFilter();
  return std::move(*dekoder).Bild();
}

}  // namespace ostrel::imaging::hevc_intern
