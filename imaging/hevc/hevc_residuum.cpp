// Residual coding of one transform block, its dequantisation and its addition to the
// prediction.
#include "imaging/hevc/hevc_dekoder_intern.h"
#include "imaging/hevc/hevc_vektor_intern.h"

namespace ostrel::imaging::hevc_intern {

namespace {

// The sig_coeff_flag context of every scan position of a 4 x 4 sub-block, as an index
// into the context array (chroma from 27 on), chosen once per sub-block instead of per
// flag: [chroma][log2 size - 2][scanIdx][coded neighbours right | below << 1]
// [sub-block other than the first][position in scan order].
struct SigKontexte {
  // Luma entries stay within 0 to 26 and chroma entries within 27 to 41, so a byte holds them.
  std::uint8_t Ctx[2][4][3][4][2][16];
  SigKontexte() {
    const Scans& sc = ScanTabelle();
    for (int chroma = 0; chroma < 2; ++chroma) {
      for (int l = 2; l <= 5; ++l) {
        for (int scan = 0; scan < 3; ++scan) {
          for (int prev = 0; prev < 4; ++prev) {
            for (int weiter = 0; weiter < 2; ++weiter) {
              for (int k = 0; k < 16; ++k) {
                const int p = sc.Pos[2][scan][k];
                const int xp = p & 15, yp = p >> 4;
                int sig;
                if (l == 2) {
                  // A 4 x 4 block has one sub-block, whose flags start at lastPos - 1, at most 14,
                  // so the entry for k = 15 is not looked up.
                  sig = k == 15 ? 0 : T::CtxIdxMap[(yp << 2) + xp];
                } else if (!weiter && xp + yp == 0) {
                  sig = 0;
                } else {
                  // The nearer a position is to a coded neighbour's side, the higher its context.
                  // With only the right neighbour coded the row decides: row 0 gives 2, row 1
                  // gives 1, the others 0.
                  switch (prev) {
                    case 0: sig = (xp + yp == 0) ? 2 : (xp + yp < 3) ? 1 : 0; break;
                    case 1: sig = yp == 0 ? 2 : yp == 1 ? 1 : 0; break;
                    case 2: sig = xp == 0 ? 2 : xp == 1 ? 1 : 0; break;
                    default: sig = 2; break;
                  }
                  if (!chroma) {
                    // Luma keeps separate contexts for the sub-blocks after the first. In an 8 x 8
                    // luma block with scan 0, a base of 1 becomes 1 + 3 + 9 = 13 there.
                    if (weiter) sig += 3;
                    sig += l == 3 ? (scan == 0 ? 9 : 15) : 21;
                  } else {
                    sig += l == 3 ? 9 : 12;
                  }
                }
                Ctx[chroma][l - 2][scan][prev][weiter][k] = static_cast<std::uint8_t>(chroma ? 27 + sig : sig);
              }
            }
          }
        }
      }
    }
  }
};

// Built on the first call and shared afterwards; C++ makes the initialisation of a local static
// thread-safe.
const SigKontexte& SigTabelle() {
  static const SigKontexte t;
  return t;
}

}  // namespace

// The arithmetic decoder is a local copy for the block: the context updates are byte
// stores, which could alias its members, so the member would be reloaded at every bin.
void Decoder::Residual(int c, int x0, int y0, int log2, int modus, int qp) {
  const int n = 1 << log2;
  // Must be all zero on entry, because only the significant levels are written below.
  std::int16_t* koeff = stufen_;
  HevcCabacDecoder cab = cabac_;
  // scaling with the flat factor 16, as each level is placed
  const int bdShift = tiefe_ + log2 - 5;
  const std::int64_t faktor = 16 * T::LevelScale[qp % 6];
  const int qpShift = qp / 6;
  const std::int64_t runden = std::int64_t{1} << (bdShift - 1);
  int maxX = 0, maxY = 0;
  bool tskip = false;
  // The flag is in the stream only for 4 x 4 blocks under a PPS that enables it; reading it
  // otherwise would put the arithmetic decoder out of step.
  if (pps_.TransformSkipEnabled && log2 == 2) tskip = cab.DecodeDecision(ctx_.TransformSkip[c == 0 ? 0 : 1]) != 0;
  // last significant position
  int px = 0, py = 0;
  const int cMax = (log2 << 1) - 1;
  // Luma contexts start at 0, 3, 6 and 10 for sizes 4 to 32. Chroma sizes share those from 15 on.
  const int off = c == 0 ? 3 * (log2 - 2) + ((log2 - 1) >> 2) : 15;
  const int shift = c == 0 ? (log2 + 1) >> 2 : log2 - 2;
  while (px < cMax && cab.DecodeDecision(ctx_.LastX[off + (px >> shift)])) ++px;
  while (py < cMax && cab.DecodeDecision(ctx_.LastY[off + (py >> shift)])) ++py;
  int lx = px, ly = py;
  // Prefixes above 3 stand for a range that bypass bits narrow down: px = 6 gives b = 2 and a base
  // of 8, so lx is 8 to 11. Both prefixes come before both suffixes, so the two steps cannot be
  // merged per axis.
  if (px > 3) {
    const int b = (px >> 1) - 1;
    lx = (1 << b) * (2 + (px & 1)) + static_cast<int>(cab.DecodeBypassBits(b));
  }
  if (py > 3) {
    const int b = (py >> 1) - 1;
    ly = (1 << b) * (2 + (py & 1)) + static_cast<int>(cab.DecodeBypassBits(b));
  }
  int scanIdx = 0;
  // Small blocks choose their scan by prediction mode: the near-horizontal modes 6 to 14 scan
  // vertically, the near-vertical 22 to 30 horizontally. Chroma of 8 x 8 takes part only in 4:4:4.
  if (log2 == 2 || (log2 == 3 && (c == 0 || chroma_ == 3))) {
    if (modus >= 6 && modus <= 14) scanIdx = 2;
    else if (modus >= 22 && modus <= 30) scanIdx = 1;
  }
  // For the vertical scan the two coordinates are coded swapped.
  if (scanIdx == 2) std::swap(lx, ly);
  const Scans& sc = ScanTabelle();
  const int log2Sb = log2 - 2;
  const std::uint8_t* sbScan = sc.Pos[log2Sb][scanIdx];
  const std::uint8_t* posScan = sc.Pos[2][scanIdx];
  const int sbAnzahl = 1 << (2 * log2Sb);
  int lastSb = sbAnzahl - 1, lastPos = 15;
  // Turns the last coordinates back into scan indices by searching from the end, first for the
  // sub-block and then for the position in it. Table entries hold x in the low four bits and y in
  // the high four.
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
  // coded sub-block flags with a border column and row of zeros
  std::uint8_t csbf[9 * 9] = {};
  int c1 = 1;
  bool ersterSb = true;
  const bool sdh = pps_.SignDataHidingEnabled;
  const auto& sigTab = SigTabelle().Ctx[c ? 1 : 0][log2 - 2][scanIdx];
  HevcCabacContext* const sigCtx = ctx_.SigCoeff;
  HevcCabacContext* const g1Ctx = ctx_.Greater1 + (c ? 16 : 0);
  HevcCabacContext* const g2Ctx = ctx_.Greater2 + (c ? 4 : 0);
  HevcCabacContext* const csbfCtx = ctx_.CodedSubBlock + (c ? 2 : 0);
  for (int i = lastSb; i >= 0; --i) {
    const int xs = sbScan[i] & 15, ys = sbScan[i] >> 4;
    std::uint8_t* hier = csbf + ys * 9 + xs;
    // Bit 0 is the right neighbour and bit 1 the one below. Sub-blocks run in reverse scan order,
    // so both are already known, and the border supplies zeros at the edges.
    const int prevCsbf = hier[1] | (hier[9] << 1);
    bool inferDc = false;
    // The flags of the last and the first sub-block are not coded but taken as 1.
    if (i < lastSb && i > 0) {
      *hier = static_cast<std::uint8_t>(cab.DecodeDecision(csbfCtx[(prevCsbf | (prevCsbf >> 1)) & 1]));
      inferDc = true;
    } else {
      *hier = 1;
    }
    const bool sbCoded = *hier != 0;
    std::uint8_t sigPos[16];
    int anzahl = 0;
    int k = 15;
    // The last position is significant by definition and has no flag. If it is 0, k becomes -1 and
    // no flag is read in this sub-block.
    if (i == lastSb) {
      k = lastPos - 1;
      sigPos[anzahl++] = static_cast<std::uint8_t>(lastPos);
    }
    if (sbCoded) {
      const std::uint8_t* tab = sigTab[prevCsbf][xs + ys > 0 ? 1 : 0];
      for (; k > 0; --k) {
        if (cab.DecodeDecision(sigCtx[tab[k]])) {
          sigPos[anzahl++] = static_cast<std::uint8_t>(k);
          inferDc = false;
        }
      }
      // position 0: decoded unless every later one of a decoded sub-block was zero
      if (k == 0) {
        // A sub-block coded as non-zero whose positions 15 to 1 were all zero must have its level
        // at position 0, so the stream leaves that flag out.
        if (!inferDc) {
          if (cab.DecodeDecision(sigCtx[tab[0]])) sigPos[anzahl++] = 0;
        } else {
          sigPos[anzahl++] = 0;
        }
      }
    }
    // Leaves c1 and ersterSb alone, so the context choice below refers to the last sub-block that
    // had levels.
    if (anzahl == 0) continue;
    // levels
    int ctxSet = (i == 0 || c > 0) ? 0 : 2;
    // c1 is 0 here if that earlier sub-block had a level above 1: once cleared, it stays 0 until
    // the next reset.
    if (!ersterSb && c1 == 0) ++ctxSet;
    ersterSb = false;
    c1 = 1;
    std::uint8_t g1[16] = {};
    int ersterG1 = -1;
    // At most eight levels per sub-block carry a greater-than-1 flag, and only the first one set
    // is followed by a greater-than-2 flag.
    const int g1Anzahl = std::min(anzahl, 8);
    HevcCabacContext* const g1Satz = g1Ctx + ctxSet * 4;
    for (int j = 0; j < g1Anzahl; ++j) {
      const std::uint32_t f = cab.DecodeDecision(g1Satz[c1]);
      g1[j] = static_cast<std::uint8_t>(f);
      if (f) {
        c1 = 0;
        if (ersterG1 < 0) ersterG1 = j;
      } else if (c1 > 0 && c1 < 3) {
        ++c1;
      }
    }
    int g2 = 0;
    if (ersterG1 >= 0) g2 = static_cast<int>(cab.DecodeDecision(g2Ctx[ctxSet]));
    // Positions are stored in falling order, so this is the distance between the first and last
    // significant ones. Above 3, one sign is left out and carried by the parity of the level sum.
    const bool hidden = sdh && (sigPos[0] - sigPos[anzahl - 1] > 3);
    const int zeichenAnzahl = hidden ? anzahl - 1 : anzahl;
    // Left-aligned so that the sign of the current level is always the top bit.
    std::uint32_t zeichen = zeichenAnzahl > 0 ? cab.DecodeBypassBits(zeichenAnzahl) << (32 - zeichenAnzahl) : 0;
    int rice = 0;
    int summe = 0;
    const int xb = xs << 2, yb = ys << 2;
    for (int j = 0; j < anzahl; ++j) {
      const int basis = 1 + g1[j] + (j == ersterG1 ? g2 : 0);
      int wert = basis;
      // The largest value the flags alone can express: 3 with both flags, 2 with one, 1 with none.
      // Only a level that reaches it has a remainder in the stream.
      const int schwelle = j < 8 ? (j == ersterG1 ? 3 : 2) : 1;
      if (basis == schwelle) {
        int prefix = 0;
        while (prefix < 32 && cab.DecodeBypass()) ++prefix;
        int rest;
        if (prefix <= 3) {
          rest = (prefix << rice) + static_cast<int>(cab.DecodeBypassBits(rice));
        } else {
          // Beyond prefix 3 the ranges double: with rice 0, prefix 4 covers 4 to 5 and prefix 5
          // covers 6 to 9. The limit on b is tested before the shifts, which keeps them within an
          // int.
          const int b = prefix - 3 + rice;
          if (b > 24) throw BeschaedigteDaten("HEVC: ungueltiger Koeffizient.");
          rest = (((1 << (prefix - 3)) + 2) << rice) + static_cast<int>(cab.DecodeBypassBits(b));
        }
        wert = basis + rest;
        // Larger levels raise the parameter for the rest of the sub-block: at rice 0 a level of 4
        // moves it to 1.
        if (wert > 3 * (1 << rice)) rice = std::min(rice + 1, 4);
      }
      const int p = posScan[sigPos[j]];
      const int xc = xb + (p & 15), yc = yb + (p >> 4);
      int v = wert;
      if (j < zeichenAnzahl) {
        if (zeichen & 0x80000000u) v = -v;
        zeichen <<= 1;
      }
      summe += wert;
      // The hidden sign belongs to the level decoded last: magnitudes 3, 1, 1 sum to 5, which is
      // odd, so that level becomes negative.
      if (hidden && j == anzahl - 1 && (summe & 1)) v = -v;
      // Done in 64 bits because a large level times the scale and the QP shift can exceed 32; the
      // result is then clamped to the 16-bit buffer.
      const std::int64_t d = ((v * faktor) * (std::int64_t{1} << qpShift) + runden) >> bdShift;
      koeff[yc * n + xc] = static_cast<std::int16_t>(std::clamp<std::int64_t>(d, -32768, 32767));
      // These bounds are passed to the transform and also limit the clearing at the end, so every
      // written level has to be counted.
      maxX = std::max(maxX, xc);
      maxY = std::max(maxY, yc);
    }
  }
  // Without this copy back, the next syntax element would be decoded from the state before this
  // block.
  cabac_ = cab;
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
        // Scales by 128 and rounds, with no transform: at 8 bits bdEnd is 12, so a level of 64
        // gives (8192 + 2048) >> 12 = 2.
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
