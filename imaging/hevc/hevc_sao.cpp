// Sample adaptive offset: the per-CTB syntax and its application after deblocking.
#include "imaging/hevc/hevc_dekoder_intern.h"

namespace ostrel::imaging::hevc_intern {

// Reads the sample adaptive offset parameters of a CTB from the CABAC stream into sao_ and later
// applies them to the planes. DecodeSao fills the entry at ry * ctbW_ + rx, either by copying the
// left or upper entry or by parsing new values, so those neighbours must be decoded first.
// ApplySao walks the same table plane by plane and changes samples in ebene_. Type 0 leaves
// samples alone, 1 is band offset and 2 is edge offset.
void Decoder::DecodeSao(int rx, int ry) {
  SaoInfo& s = sao_[static_cast<std::size_t>(ry) * ctbW_ + rx];
  // The merge bit is in the stream only when a left neighbour exists, so rx is tested first;
  // reading it in column 0 would put CABAC out of step.
  if (rx > 0 && cabac_.DecodeDecision(ctx_.SaoMerge[0])) {
    s = sao_[static_cast<std::size_t>(ry) * ctbW_ + rx - 1];
    return;
  }
  if (ry > 0 && cabac_.DecodeDecision(ctx_.SaoMerge[0])) {
    s = sao_[static_cast<std::size_t>(ry - 1) * ctbW_ + rx];
    return;
  }
  const int komponenten = chroma_ != 0 ? 3 : 1;
  // Largest coded magnitude: (1 << 3) - 1 = 7 at 8 bits, and 31 from 10 bits up.
  const int cMax = (1 << (std::min(tiefe_, 10) - 5)) - 1;
  for (int c = 0; c < komponenten; ++c) {
    if ((c == 0 && !sh_.SaoLuma) || (c > 0 && !sh_.SaoChroma)) {
      s.Type[c] = 0;
      continue;
    }
    // Cr takes type and edge class from Cb without reading bits, but its own four magnitudes, and
    // its signs and band position for type 1, are still read below.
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
      // Edge offsets have no sign bits: the first two, for valleys, raise the sample and the last
      // two, for peaks, lower it.
      s.Offset[c][0] = static_cast<std::int16_t>(abs[0] << skala);
      s.Offset[c][1] = static_cast<std::int16_t>(abs[1] << skala);
      s.Offset[c][2] = static_cast<std::int16_t>(-(abs[2] << skala));
      s.Offset[c][3] = static_cast<std::int16_t>(-(abs[3] << skala));
    }
  }
}

// Each CTB sees the deblocked samples of its neighbours, not their offset ones. The CTB
// rows are done top-down with a copy of only the lines that one row reads: its own, the
// deblocked last line of the row above (kept before that row changed) and the first line
// of the row below (not yet changed).
void Decoder::ApplySao() {
  for (int c = 0; c < (chroma_ != 0 ? 3 : 1); ++c) {
    if ((c == 0 && !sh_.SaoLuma) || (c > 0 && !sh_.SaoChroma)) continue;
    std::uint16_t* ziel = ebene_[c].data();
    const int bw = pw_[c], bh = ph_[c];
    const int cbw = c == 0 ? ctb_ : ctb_ / subW_, cbh = c == 0 ? ctb_ : ctb_ / subH_;
    const int hoechst = (1 << tiefe_) - 1;
    const std::size_t zeile = static_cast<std::size_t>(bw);
    std::vector<std::uint16_t> puffer(static_cast<std::size_t>(cbh + 2) * zeile);
    std::vector<std::uint16_t> oben(zeile);
    for (int ry = 0; ry < ctbH_; ++ry) {
      const int y0 = ry * cbh, y1 = std::min(y0 + cbh, bh);
      if (y0 >= bh) break;
      // puffer line 0 is picture line y0 - 1
      if (y0 > 0) std::copy(oben.begin(), oben.end(), puffer.begin());
      const int bis = std::min(y1 + 1, bh);
      std::copy(ziel + static_cast<std::size_t>(y0) * zeile, ziel + static_cast<std::size_t>(bis) * zeile,
                puffer.begin() + static_cast<std::ptrdiff_t>(zeile));
      std::copy(ziel + static_cast<std::size_t>(y1 - 1) * zeile, ziel + static_cast<std::size_t>(y1) * zeile, oben.begin());
      const std::ptrdiff_t basis = static_cast<std::ptrdiff_t>(y0 - 1) * bw;
      const std::uint16_t* quelle = puffer.data();
      auto Q = [&](std::ptrdiff_t i) { return quelle[i - basis]; };
      for (int rx = 0; rx < ctbW_; ++rx) {
        const SaoInfo& s = sao_[static_cast<std::size_t>(ry) * ctbW_ + rx];
        const int typ = s.Type[c];
        if (typ == 0) continue;
        const int x0 = rx * cbw;
        const int x1 = std::min(x0 + cbw, bw);
        if (typ == 1) {
          int tabelle[32] = {};
          // Four neighbouring bands get entries 1 to 4, wrapping at 32: Band 30 marks 30, 31, 0
          // and 1. Zero means the band is not offset.
          for (int k = 0; k < 4; ++k) tabelle[(k + s.Band[c]) & 31] = k + 1;
          const int shift = tiefe_ - 5;
          for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
              const std::ptrdiff_t i = static_cast<std::ptrdiff_t>(y) * bw + x;
              const int v = Q(i);
              const int b = tabelle[v >> shift];
              if (b) ziel[i] = static_cast<std::uint16_t>(Clip3(0, hoechst, v + s.Offset[c][b - 1]));
            }
          }
        } else {
          static constexpr int Dx[4][2] = {{-1, 1}, {0, 0}, {-1, 1}, {1, -1}};
          static constexpr int Dy[4][2] = {{0, 0}, {-1, 1}, {-1, 1}, {-1, 1}};
          const int k = s.Klasse[c];
          for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
              const int ax = x + Dx[k][0], ay = y + Dy[k][0], bx = x + Dx[k][1], by = y + Dy[k][1];
              // Samples with a comparison neighbour outside the picture stay unchanged. This also
              // keeps Q away from the line above the first row and below the last, which are not
              // filled.
              if (ax < 0 || ay < 0 || bx < 0 || by < 0 || ax >= bw || bx >= bw || ay >= bh || by >= bh) continue;
              const std::ptrdiff_t i = static_cast<std::ptrdiff_t>(y) * bw + x;
              const int v = Q(i);
              const int a = Q(static_cast<std::ptrdiff_t>(ay) * bw + ax), b = Q(static_cast<std::ptrdiff_t>(by) * bw + bx);
              // Two larger neighbours give 0, two smaller ones 4. For v = 50, a = 60 and b = 50
              // the result is 1, so Offset[c][1] is added.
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

}  // namespace ostrel::imaging::hevc_intern
