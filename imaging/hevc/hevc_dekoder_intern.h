#pragma once
// The state of one picture's intra decoding and its stages, each in a file of its own:
// hevc_intra.cpp (entry, limits, CTB loop), hevc_sao.cpp, hevc_baum.cpp (coding tree),
// hevc_residuum.cpp, hevc_transform.cpp, hevc_vorhersage.cpp, hevc_deblocking.cpp.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/jpeg/bildgrenze.h"
#include "imaging/hevc/hevc_intra_intern.h"

namespace ostrel::imaging::hevc_intern {

namespace T = hevc_tabellen;


[[noreturn]] inline void Werkzeug(const char* name) {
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
inline const Scans& ScanTabelle() {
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
          std::vector<std::uint8_t> daten, std::size_t anfang, std::vector<std::int32_t> zeilenStart)
      : sps_(sps), pps_(pps), sh_(sh), daten_(std::move(daten)), anfang_(std::min(anfang, daten_.size())),
        zeilenStart_(std::move(zeilenStart)), ctx_(sh.SliceQpY), gespeichert_(sh.SliceQpY),
        cabac_(daten_.data() + anfang_, daten_.size() - anfang_) {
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
    zelle_.assign(g, 0);
    qpKarte_.assign(g, static_cast<std::int8_t>(sh.SliceQpY));
    const std::size_t reihe = static_cast<std::size_t>(gw_) * static_cast<std::size_t>(ctb_ / 4);
    modus_.assign(reihe, -1);
    fertig_.assign(reihe, 0);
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
  // hevc_intra.cpp
  void DecodeAllCtbs();

  // hevc_sao.cpp
  void DecodeSao(int rx, int ry);

  // hevc_baum.cpp
  std::size_t G(int x, int y) const { return static_cast<std::size_t>(y >> 2) * gw_ + (x >> 2); }
  // The cell of (x, y) in the maps of the CTB row being decoded (luma modes, reconstructed
  // samples): rows above are done, rows below not begun.
  std::size_t R(int x, int y) const { return static_cast<std::size_t>((y & (ctb_ - 1)) >> 2) * gw_ + (x >> 2); }
  // Starts the maps of CTB row `ry`.
  void NeueCtbReihe(int ry) {
    reiheOben_ = ry << log2Ctb_;
    std::fill(modus_.begin(), modus_.end(), std::int8_t{-1});
    std::fill(fertig_.begin(), fertig_.end(), std::uint8_t{0});
  }
  // Cells of an n x n block clipped to the picture, on the row maps or the picture's.
  template <class F>
  void JedeZelle(int x0, int y0, int n, F&& f) {
    for (int y = y0; y < std::min(y0 + n, h_); y += 4) {
      for (int x = x0; x < std::min(x0 + n, w_); x += 4) f(x, y);
    }
  }
  // Sets the 4 x 4 cells of an n x n block, clipped to the picture.
  template <class Zelle>
  void Markiere(std::vector<Zelle>& karte, int x0, int y0, int n, int wert) {
    for (int y = y0; y < std::min(y0 + n, h_); y += 4) {
      for (int x = x0; x < std::min(x0 + n, w_); x += 4) karte[G(x, y)] = static_cast<Zelle>(wert);
    }
  }

  void DecodeCodingQuadtree(int x0, int y0, int log2, int tiefe);

  void StartQuantGroup(int x0, int y0);

  void DecodeCodingUnit(int x0, int y0, int log2, int tiefe);

  int ModusBei(int x, int y, bool luma) const {
    const int teil = intraSplit_ ? (((x - cuX_) >> (cuLog2_ - 1)) & 1) | ((((y - cuY_) >> (cuLog2_ - 1)) & 1) << 1) : 0;
    return luma ? cuModi_[teil] : cuChromaModi_[teil];
  }

  void DecodeTransformTree(int x0, int y0, int xB, int yB, int log2, int tiefe, int blk, const bool* elternCb,
                           const bool* elternCr);

  void DecodeTransformUnit(int x0, int y0, int xB, int yB, int log2, int blk, bool cbfLuma, const bool* cb, const bool* cr);

 public:
  int ChromaQp(int qpY, int offset) const {
    const int qpi = Clip3(-qpBd_, 57, qpY + offset);
    if (chroma_ == 1) return QpCAusTabelle(qpi);
    return std::min(qpi, 51);
  }
  static int QpCAusTabelle(int qpi) { return qpi < 0 ? qpi : (qpi > 57 ? qpi - 6 : T::QpCTabelle[qpi]); }

 private:
  // hevc_residuum.cpp, hevc_transform.cpp
  void Residual(int c, int x0, int y0, int log2, int modus, int qp);


  // hevc_vorhersage.cpp
  bool Verfuegbar(int c, int x, int y) const {
    if (x < 0 || y < 0 || x >= pw_[c] || y >= ph_[c]) return false;
    const int xl = c == 0 ? x : x * subW_, yl = c == 0 ? y : y * subH_;
    if (yl < reiheOben_) return true;
    if (yl >= reiheOben_ + ctb_) return false;
    return fertig_[R(xl, yl)] != 0;
  }

  void Predict(int c, int x0, int y0, int n, int modus);

  // hevc_deblocking.cpp
  void Deblock(bool vertikal);

  // hevc_sao.cpp
  void ApplySao();

  const HevcSequenceParameterSet& sps_;
  const HevcPictureParameterSet& pps_;
  const HevcSliceHeader& sh_;
  std::vector<std::uint8_t> daten_;  // emulation-free, the slice data from anfang_ on
  std::size_t anfang_ = 0;
  std::vector<std::int32_t> zeilenStart_;
  HevcContextModels ctx_, gespeichert_;
  HevcCabacDecoder cabac_;
  int w_ = 0, h_ = 0, chroma_ = 1, subW_ = 2, subH_ = 2, tiefe_ = 8, qpBd_ = 0;
  int log2Ctb_ = 4, ctb_ = 16, ctbW_ = 0, ctbH_ = 0, gw_ = 0, gh_ = 0, log2QgMin_ = 4;
  std::vector<std::uint16_t> ebene_[3];
  int pw_[3] = {0, 0, 0}, ph_[3] = {0, 0, 0};
  // Per 4 x 4 cell of the picture: bit 0 a vertical, bit 1 a horizontal transform edge
  // at its left or top, bits 2-3 the coding-quadtree depth; and the QpY.
  std::vector<std::uint8_t> zelle_;
  std::vector<std::int8_t> qpKarte_;
  // Per cell of the CTB row being decoded: luma mode, reconstructed.
  std::vector<std::int8_t> modus_;
  std::vector<std::uint8_t> fertig_;
  int reiheOben_ = 0;
  std::vector<SaoInfo> sao_;
  int qpY_ = 26, qpPred_ = 26, qpPrev_ = 26;
  bool cuQpDeltaCoded_ = false;
  const int* cuModi_ = nullptr;
  const int* cuChromaModi_ = nullptr;
  int cuX_ = 0, cuY_ = 0, cuLog2_ = 3, maxTrafoTiefe_ = 0;
  bool intraSplit_ = false;
  // the scaled levels of the block in hand; zero between blocks
  alignas(32) std::int16_t stufen_[32 * 32] = {};
};

}  // namespace ostrel::imaging::hevc_intern
