// Residual coding of one transform block, its dequantisation and its addition to the
// prediction.
#include "imaging/hevc/hevc_dekoder_intern.h"
#include "imaging/hevc/hevc_vektor_intern.h"

namespace ostrel::imaging::hevc_intern {

void Decoder::Residual(int c, int x0, int y0, int log2, int modus, int qp) {
  const int n = 1 << log2;
  std::int16_t* koeff = stufen_;
  // scaling with the flat factor 16, as each level is placed
  const int bdShift = tiefe_ + log2 - 5;
  const std::int64_t faktor = 16 * T::LevelScale[qp % 6];
  const int qpShift = qp / 6;
  const std::int64_t runden = std::int64_t{1} << (bdShift - 1);
  int maxX = 0, maxY = 0;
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
      const std::int64_t d = ((v * faktor) * (std::int64_t{1} << qpShift) + runden) >> bdShift;
      koeff[yc * n + xc] = static_cast<std::int16_t>(std::clamp<std::int64_t>(d, -32768, 32767));
      maxX = std::max(maxX, xc);
      maxY = std::max(maxY, yc);
    }
  }
  std::uint16_t* e = ebene_[c].data() + static_cast<std::size_t>(y0) * pw_[c] + x0;
  const std::ptrdiff_t stride = pw_[c];
  const int hoechst = (1 << tiefe_) - 1;
  const int bdEnd = 20 - tiefe_;
  // A block reaching past the plane (which the coding tree does not make) is done in a
  // block of its own and only its inside written back.
  std::uint16_t rand[32 * 32];
  const int innenB = std::min(n, pw_[c] - x0), innenH = std::min(n, ph_[c] - y0);
  const bool ganz = innenB == n && innenH == n;
  std::uint16_t* ziel = e;
  std::ptrdiff_t zs = stride;
  if (!ganz) {
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) rand[y * n + x] = (x < innenB && y < innenH) ? e[y * stride + x] : 0;
    }
    ziel = rand;
    zs = n;
  }
  if (tskip) {
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const int r = ((koeff[y * n + x] * 128) + (1 << (bdEnd - 1))) >> bdEnd;
        ziel[y * zs + x] = static_cast<std::uint16_t>(Clip3(0, hoechst, ziel[y * zs + x] + r));
      }
    }
  } else {
    TransformiereAddiere({koeff, log2, maxX, maxY, bdEnd, hoechst, c == 0 && log2 == 2}, ziel, zs);
  }
  if (!ganz) {
    for (int y = 0; y < innenH; ++y) {
      for (int x = 0; x < innenB; ++x) e[y * stride + x] = rand[y * n + x];
    }
  }
  // the buffer is left zero for the next block
  for (int y = 0; y <= maxY; ++y) std::fill_n(koeff + y * n, maxX + 1, std::int16_t{0});
}

}  // namespace ostrel::imaging::hevc_intern
