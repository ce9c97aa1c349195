#pragma once
// One VP8 key frame while it decodes: the boolean decoder, what the headers and the
// macroblock layer parse (vp8_bitstrom.cpp) and the planes and work area in which the
// frame is reconstructed and filtered (vp8_rekonstruktion.cpp). Internal to the
// lossy decoder.

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging::vp8 {

// Luma 16 x 16 and chroma modes, then the prediction functions that CheckMode puts in
// place of DC at the frame edges.
enum : std::uint8_t {
  DC_PRED = 0, TM_PRED = 1, V_PRED = 2, H_PRED = 3,
  DC_PRED_NOTOP = 4, DC_PRED_NOLEFT = 5, DC_PRED_NOTOPLEFT = 6
};
// Sub-block modes, in the decoder's numbering.
enum : std::uint8_t { B_DC = 0, B_TM, B_VE, B_HE, B_RD, B_VR, B_LD, B_VL, B_HD, B_HU };

// The boolean entropy decoder over one byte range. Bytes past the range read as zeros,
// so a short or empty partition decodes without an error. It keeps up to seven bytes
// ahead of the 8-bit comparison window; since reading past the end only gives zeros,
// that changes no bit it returns.
class BoolDecoder {
 public:
  BoolDecoder() = default;
  BoolDecoder(Bytes daten, std::size_t start, std::size_t groesse) noexcept
      : daten_(daten.data()), position_(start), ende_(start + groesse) {}

  int GetBit(int p) noexcept { return Entscheide(1 + (((range_ - 1) * static_cast<std::uint32_t>(p)) >> 8)); }

  // v or -v as a bit of probability 128 decides: that split is (range_ + 1) / 2 (range_
  // is 128 to 255), with no multiply.
  int GetSigned(int v) noexcept {
    const int bit = Entscheide((range_ + 1) >> 1);
    return (v ^ -bit) + bit;
  }

  std::uint32_t GetValue(int n) noexcept {
    std::uint32_t v = 0;
    while (n-- > 0) v = (v << 1) | static_cast<std::uint32_t>(GetBit(128));
    return v;
  }

  std::int32_t GetSignedValue(int n) noexcept {
    const std::int32_t v = static_cast<std::int32_t>(GetValue(n));
    return GetBit(128) ? -v : v;
  }

 private:
  [[gnu::always_inline]] int Entscheide(std::uint32_t split) noexcept {
    if (bits_ < 0) Lade();
    const std::uint64_t gross = std::uint64_t{split} << bits_;
    // Without branches: the decisions are close to random, so a branch would mispredict.
    const int bit = value_ >= gross;
    const std::uint64_t maske = 0 - static_cast<std::uint64_t>(bit);
    value_ -= gross & maske;
    range_ = split + ((range_ - 2 * split) & static_cast<std::uint32_t>(maske));  // 1 to 255
    // Renormalise to 128 or more (a shift of 0 when it already is).
    const int schieben = __builtin_clz(range_) - 24;
    range_ <<= schieben;
    bits_ -= schieben;
    return bit;
  }

  std::uint8_t NextByte() noexcept {
    const std::uint8_t b = position_ < ende_ ? daten_[position_] : 0;
    ++position_;
    return b;
  }

  void Lade() noexcept {
    // value_ < range_ << (bits_ + 8) < 2^(bits_ + 16): seven more bytes still fit.
    if (position_ + 8 <= ende_) {
      std::uint64_t acht;
      std::memcpy(&acht, daten_ + position_, 8);
      if constexpr (std::endian::native == std::endian::little) acht = __builtin_bswap64(acht);
      value_ = (value_ << 56) | (acht >> 8);
      position_ += 7;
    } else {
      for (int k = 0; k < 7; ++k) value_ = (value_ << 8) | NextByte();
    }
    bits_ += 56;
  }

  const std::uint8_t* daten_ = nullptr;
  std::size_t position_ = 0;
  std::size_t ende_ = 0;
  std::uint32_t range_ = 255;
  std::uint64_t value_ = 0;
  int bits_ = -8;  // lookahead bits below the comparison window; below 0 means load
};

struct Segmentierung {
  bool Aktiv = false;
  bool KarteAktualisieren = false;
  bool Absolut = true;
  std::array<std::int32_t, 4> Quantisierer{};
  std::array<std::int32_t, 4> Filterstaerke{};
  std::array<std::uint8_t, 3> KartenWahrscheinlichkeit{255, 255, 255};
};

struct Filterkopf {
  bool Einfach = false;
  int Stufe = 0;
  int Schaerfe = 0;
  bool MitDeltas = false;
  std::array<std::int32_t, 4> RefDeltas{};
  std::array<std::int32_t, 4> ModusDeltas{};
  int Typ = 0;  // 0 none, 1 simple, 2 normal
};

struct Quant {
  int Y1[2], Y2[2], UV[2];  // DC, AC
};

struct FilterStaerke {
  int Grenze = 0;   // edge limit; 0 means the macroblock is not filtered
  int Innen = 0;    // interior limit
  int Schwelle = 0; // high-edge-variance threshold
};

// Parsed content of one macroblock of the current row.
struct Makroblock {
  std::uint8_t Segment = 0;
  bool Skip = false;
  bool Ist4x4 = false;
  std::array<std::uint8_t, 16> Modi{};  // sub-block modes, or the 16 x 16 mode in [0]
  std::uint8_t UvModus = 0;
  bool InnenFiltern = false;
  // The blocks ParseResiduals wrote to (luma bits 0-15, U 16-19, V 20-23). ReconstructRow
  // clears just these after use, so the coefficients are all zeros between macroblocks
  // and a skipped or smooth macroblock costs no fill.
  std::uint32_t Belegt = 0;
  std::array<std::int16_t, 384> Koeffizienten{};
};

// Leaves new elements uninitialised: the planes are written in full, row by row, before
// anything reads them, so a zero fill would only cost a pass over them.
template <class T>
struct OhneNullung : std::allocator<T> {
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
};

// Work area: 26 rows of 32 bytes. Luma at row 1, column 8; U at row 18, column 8; V
// at row 18, column 24; the row and column before each block are its borders.
constexpr int BPS = 32;
constexpr int ArbeitY = BPS * 1 + 8;
constexpr int ArbeitU = BPS * 18 + 8;
constexpr int ArbeitV = BPS * 18 + 24;

struct Frame {
  Frame(std::vector<std::uint8_t> daten);

  RgbaImage Run();
  // The same frame as opaque 0xAARRGGBB words, each row converted from the planes.
  BgraBild RunBgra();
  template <class Zeilen>
  void Dekodiere(Zeilen&& zeilen);  // zeilen(mbZeile) once a macroblock row is final

  // Parsing.
  void ParseHeaders();
  void ParseSegmentHeader();
  void ParseFilterHeader();
  void ParsePartitions(std::size_t start);
  void ParseQuant();
  void ParseProba();
  void ParseIntraMode(int spalte);
  int ParseBMode(const std::uint8_t* p);
  void DecodeMb(int spalte, BoolDecoder& token);
  void ParseResiduals(int spalte, BoolDecoder& token);
  int GetCoeffsMit(BoolDecoder& br, int typ, int kontext, int dc, int ac, std::int16_t* aus, int n);
  int GetLargeValue(BoolDecoder& br, const std::uint8_t* p);

  // Reconstruction.
  void AllocatePlanes();
  void PrecomputeFilterStrengths();
  void ReconstructRow(int zeile);
  void FilterFrame();
  void FilterRow(int zeile);
  void DoFilter(int spalte, int zeile);
  RgbaImage ToRgba() const;
  void ToRgba(std::vector<std::uint8_t>& rgba, int mbZeile) const;  // the pixel rows of one macroblock row
  void ToBgra(std::vector<std::uint32_t>& bgra, int mbZeile) const;

  std::vector<std::uint8_t> Daten;
  BoolDecoder Erste;
  std::array<BoolDecoder, 8> Partitionen;
  int PartitionsMaske = 0;

  int Width = 0, Height = 0, MbCols = 0, MbRows = 0;
  Segmentierung Seg;
  Filterkopf Filter;
  std::array<Quant, 4> Quants{};
  std::uint8_t Proba[4][8][3][11]{};
  // Proba[type][band of position n], for n = 0 to 16: spares the band lookup per token.
  const std::uint8_t* ProbaNachPosition[4][17]{};
  bool SkipKodiert = false;
  int SkipWahrscheinlichkeit = 0;

  std::vector<Makroblock> Zeile;           // the current row, per column
  std::vector<std::uint8_t> ModiOben;      // 4 per column
  std::array<std::uint8_t, 4> ModiLinks{};
  std::vector<std::uint8_t> NzOben;        // per column: luma bits 0-3, U 4-5, V 6-7
  std::uint8_t NzLinks = 0;
  std::vector<std::uint8_t> NzDcOben;
  std::uint8_t NzDcLinks = 0;

  // Whole-frame filter data per macroblock: segment, 4 x 4 flag, inner-edge flag.
  std::vector<std::uint8_t> MbSegment, MbIst4x4, MbInnen;
  FilterStaerke Staerken[4][2]{};

  int YStride = 0, UvStride = 0;
  std::vector<std::uint8_t, OhneNullung<std::uint8_t>> Y, U, V;
  std::vector<std::uint8_t> ObenY, ObenU, ObenV;  // unfiltered bottom rows, per column
  std::array<std::uint8_t, BPS * 26> Arbeit{};
};

// One pixel row of the 4:2:0 planes to opaque RGBA, chroma from the nearest sample (u and
// v hold (n + 1) / 2 samples). With AVX2 where the processor has it, unless NurSkalar is
// set (for tests that decode both ways); the plain form gives the same bytes.
void ZeileRgba(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n, std::uint8_t* rgba);
void ZeileRgbaSkalar(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n, std::uint8_t* rgba);
// The same pixels as opaque 0xAARRGGBB words.
void ZeileBgra(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n, std::uint32_t* bgra);
void ZeileBgraSkalar(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n, std::uint32_t* bgra);
extern std::atomic<bool> NurSkalar;

// True-motion prediction of an n x n block (n = 4, 8 or 16) at d in the work area, from
// the row above, the column before and their corner; the vector form (SSE2 where the
// processor is x86-64) gives the plain form's bytes.
void TrueMotionSkalar(int n, std::uint8_t* d);
void TrueMotionVektor(int n, std::uint8_t* d);

// The inverse transform of one sub-block's coefficients (k, in raster order) added to its
// predicted pixels at d (rows BPS apart), and of two side by side (k and k + 16, at d and
// d + 4). The SSE2 forms give the scalar forms' bytes for any coefficients.
void TransformEinsSkalar(const std::int16_t* k, std::uint8_t* d);
void TransformZweiSkalar(const std::int16_t* k, std::uint8_t* d);
#if defined(__SSE2__)
void TransformEinsSse2(const std::int16_t* k, std::uint8_t* d);
void TransformZweiSse2(const std::int16_t* k, std::uint8_t* d);
#endif

// The normal loop filter's horizontal edges of one macroblock (the one above it when
// `oben`, the three inner ones when `innen`) in AVX2 lanes; call only on a processor
// with AVX2. The same bytes as the scalar edge loops.
void FilterWaagrechtAvx2(std::uint8_t* y, std::uint8_t* u, std::uint8_t* v, int yStride, int uvStride, bool oben,
                         bool innen, int grenze, int innenGrenze, int schwelle);
void FilterWaagrechtSkalar(std::uint8_t* y, std::uint8_t* u, std::uint8_t* v, int yStride, int uvStride, bool oben,
                           bool innen, int grenze, int innenGrenze, int schwelle);
// The vertical edges likewise (the one left of the macroblock when `links`); its sixteen
// rows are transposed into the lanes and back.
void FilterSenkrechtAvx2(std::uint8_t* y, std::uint8_t* u, std::uint8_t* v, int yStride, int uvStride, bool links,
                         bool innen, int grenze, int innenGrenze, int schwelle);
void FilterSenkrechtSkalar(std::uint8_t* y, std::uint8_t* u, std::uint8_t* v, int yStride, int uvStride, bool links,
                           bool innen, int grenze, int innenGrenze, int schwelle);

}  // namespace ostrel::imaging::vp8
