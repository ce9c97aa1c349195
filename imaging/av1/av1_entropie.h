#pragma once
// The entropy layer of the AV1 still decoder: the multi-symbol arithmetic decoder of a
// tile, the default CDFs every tile starts from, and the coefficient reader with its
// contexts and scans. Damaged tile bytes never raise here: missing bits read as zero and
// every symbol stays inside its CDF, so a broken tile decodes to some picture.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "imaging/av1/av1_aufzaehlungen.h"

namespace ostrel::imaging {

// What the block, coefficient and restoration syntax read through.
class IAv1SymbolCoder {
 public:
  virtual ~IAv1SymbolCoder() = default;
  // `cdf` holds N cumulative values (the last 32768) and the counter; adapted in place.
  virtual int ReadSymbol(std::span<std::uint16_t> cdf) = 0;
  virtual bool ReadBool() = 0;
  // n from 0 to 32, most significant bit first.
  virtual std::uint32_t ReadLiteral(int n) = 0;
  // True once the coder has read further past its data than a tile's padding allows:
  // the tile claims more than its bytes hold, which is damage, not a picture.
  virtual bool Erschoepft() const noexcept { return false; }
};

class Av1SymbolDecoder final : public IAv1SymbolCoder {
 public:
  // The decoder keeps a view: the bytes must outlive it.
  Av1SymbolDecoder(std::span<const std::uint8_t> tile, bool disableCdfUpdate);
  // In the header, so that a caller holding the decoder itself reads without a call
  // through the interface.
  int ReadSymbol(std::span<std::uint16_t> cdf) override {
    if (cdf.size() < 3) ZuKurz();
    return Decode(cdf, static_cast<int>(cdf.size()) - 1, !disableCdfUpdate_);
  }
  bool ReadBool() override { return Bool(); }
  std::uint32_t ReadLiteral(int n) override;
  // The coefficient loops' reads, inline: ReadBool, and ReadSymbol of a CDF of N symbols
  // known when compiled. Every CDF a tile adapts keeps its values rising to 32768, so
  // the N - 1 bounds fall strictly, and the symbol is the count of bounds above the
  // value: the same symbol the search finds, without a branch per step. Adapted as
  // UpdateCdf does, unrolled.
  // Bool is the fixed CDF {16384, 32768} without adaptation, worked out: the first
  // bound is ((range >> 8) * 256 >> 1) + 4, the second 0. Signs and Golomb bits take
  // most of a tile's booleans, which need no table.
  bool Bool() noexcept {
    const std::int32_t wert = static_cast<std::int32_t>(fenster_ >> vorrat_);
    const std::int32_t grenze = ((range_ >> 8) << 7) + 4;
    const bool eins = wert < grenze;
    Weiter(eins ? grenze : range_ - grenze, eins ? 0 : grenze);
    return eins;
  }
  template <int N>
  int SymbolN(std::uint16_t* cdf) noexcept {
    static_assert(N >= 2 && N <= 16);
    const std::int32_t wert = static_cast<std::int32_t>(fenster_ >> vorrat_);
    const std::int32_t r8 = range_ >> 8;
    std::int32_t grenzen[N + 1];
    grenzen[0] = range_;
    int symbol = 0;
#pragma GCC unroll 16
    for (int i = 0; i < N - 1; ++i) {
      grenzen[i + 1] = ((r8 * (((1 << 15) - cdf[i]) >> 6)) >> 1) + 4 * (N - i - 1);
      symbol += wert < grenzen[i + 1];
    }
    grenzen[N] = 0;
    Weiter(grenzen[symbol] - grenzen[symbol + 1], grenzen[symbol + 1]);
    if (!disableCdfUpdate_) {
      const int zaehler = cdf[N];
      const int rate = 3 + (zaehler > 15) + (zaehler > 31) + (N >= 4 ? 2 : N >= 2 ? 1 : 0);
#pragma GCC unroll 16
      for (int i = 0; i < N - 1; ++i) {
        const int c = cdf[i];
        cdf[i] = static_cast<std::uint16_t>(i >= symbol ? c + (((1 << 15) - c) >> rate) : c - (c >> rate));
      }
      cdf[N] = static_cast<std::uint16_t>(zaehler + (zaehler < 32));
    }
    return symbol;
  }
  // SymbolMaxBits only falls, so below the -14 a tile's end may reach it is past saving.
  bool Erschoepft() const noexcept override { return maxBits_ < -14; }

  std::int64_t BitsRead() const noexcept { return Bits() - std::max<std::int64_t>(0, maxBits_); }
  std::int64_t SymbolMaxBits() const noexcept { return maxBits_; }
  std::int64_t SymbolValue() const noexcept { return static_cast<std::int64_t>(fenster_ >> vorrat_); }
  std::int64_t SymbolRange() const noexcept { return range_; }
  // The end of a tile as every conforming encoder leaves it: at most 14 bits borrowed,
  // a one at the trailing position and only zeros after it to the end of the tile.
  // False after a desynchronised walk (or a damaged tile).
  bool EndsCleanly() const;
  static int FloorLog2(std::int64_t x) noexcept;

 private:
  int Decode(std::span<std::uint16_t> cdf, int n, bool adapt);
  [[noreturn]] static void ZuKurz();
  static void UpdateCdf(std::span<std::uint16_t> cdf, int symbol, int n) noexcept;
  static void UpdateCdfLanes(std::uint16_t* cdf, int symbol, int n) noexcept;
  void Nachfuellen() noexcept;
  // Renormiere for a value that lies in [unten, unten + range), range positive, as the
  // value always does in a CDF that rises to 32768 (and in Bool's two halves): the
  // value less `unten` is the window less `unten` at the value's place, and its new low
  // bits are already below it.
  void Weiter(std::int32_t range, std::int32_t unten) noexcept {
    const int bits = __builtin_clz(static_cast<unsigned>(range)) - 16;
    range_ = range << bits;
    fenster_ -= static_cast<std::uint64_t>(unten) << vorrat_;
    vorrat_ -= bits;
    maxBits_ -= bits;
    if (vorrat_ < 16) Nachfuellen();
  }
  // The value `neu` within a new `range`, renormalised to 15 bits.
  void Renormiere(std::int32_t range, std::int32_t neu) noexcept {
    if (range <= 0) range = 1;
    // A CDF that does not end at 32768 could leave the value outside the range; kept
    // inside, the renormalisation never grows it without bound.
    neu = std::clamp(neu, 0, range - 1);
    const int bits = 15 - (31 - __builtin_clz(static_cast<unsigned>(range)));
    range_ = range << bits;
    // The value's new low bits are the next `bits` inverted tile bits, already below it.
    const std::uint64_t unten = fenster_ & ((std::uint64_t{1} << vorrat_) - 1);
    fenster_ = (static_cast<std::uint64_t>(neu) << vorrat_) | unten;
    vorrat_ -= bits;
    maxBits_ -= bits;
    if (vorrat_ < 16) Nachfuellen();
  }
  std::int64_t Bits() const noexcept { return static_cast<std::int64_t>(daten_.size()) * 8; }

  std::span<const std::uint8_t> daten_;
  // The decoding process's SymbolValue and the tile's next bits, inverted, below it:
  // SymbolValue is fenster_ >> vorrat_, and each renormalisation moves `bits` of the
  // vorrat_ bits up into it. Past the tile's end the bits are zero (ones inverted).
  std::uint64_t fenster_ = 0;
  int vorrat_ = 0;
  std::size_t naechstes_ = 0;  // the next byte to take into the window
  std::int32_t range_ = 0;
  std::int64_t maxBits_ = 0;
  bool disableCdfUpdate_ = false;
  bool lanes_ = true;
};

// A family of CDFs of one length, flat: entry i is `Laenge` values from i * Laenge.
class Av1CdfSet {
 public:
  Av1CdfSet() = default;
  Av1CdfSet(const std::uint16_t* werte, std::size_t anzahl, int laenge);
  std::span<std::uint16_t> operator[](std::size_t i) noexcept {
    return {werte_.data() + i * static_cast<std::size_t>(laenge_), static_cast<std::size_t>(laenge_)};
  }
  std::size_t Count() const noexcept { return laenge_ > 0 ? werte_.size() / static_cast<std::size_t>(laenge_) : 0; }
  int Length() const noexcept { return laenge_; }
  std::vector<std::uint16_t>& Values() noexcept { return werte_; }

 private:
  std::vector<std::uint16_t> werte_;
  int laenge_ = 0;
};

// The block-level CDFs of one tile, fresh copies of the defaults.
class Av1CdfContext {
 public:
  Av1CdfContext();
  Av1CdfSet PartitionW8, PartitionW16, PartitionW32, PartitionW64, PartitionW128;
  Av1CdfSet IntraFrameYMode;       // [above ctx * 5 + left ctx]
  Av1CdfSet UvModeCflNotAllowed, UvModeCflAllowed;
  Av1CdfSet AngleDelta;
  Av1CdfSet IntraTxTypeSet1;       // [square size * 13 + intra direction]
  Av1CdfSet IntraTxTypeSet2;
  Av1CdfSet TxDepth[4];            // [class][ctx]
  Av1CdfSet Skip, FilterIntra, FilterIntraMode, CflSign, CflAlpha;
  Av1CdfSet UseWiener, UseSgrproj, RestorationType;
  // Carried for completeness; the accepted frames never read them.
  Av1CdfSet TxfmSplit, SegmentId, SegmentIdPredicted, DeltaQ, DeltaLf[5], Intrabc;
  std::vector<Av1CdfSet*> All();
};

// The coefficient CDFs of one tile for one quantizer set; indices flattened in the
// order the names give.
class Av1CoefficientCdfs {
 public:
  explicit Av1CoefficientCdfs(int quantizerSet);
  static int QuantizerSet(int baseQIdx) noexcept;
  Av1CdfSet AllZero;        // [txSzCtx * 13 + ctx]
  Av1CdfSet EobExtra;       // [(txSzCtx * 2 + ptype) * 9 + eobPt - 3]
  Av1CdfSet EobPt16, EobPt32, EobPt64, EobPt128, EobPt256;  // [ptype * 2 + class ctx]
  Av1CdfSet EobPt512, EobPt1024;                             // [ptype]
  Av1CdfSet CoeffBaseEob;   // [(txSzCtx * 2 + ptype) * 4 + ctx]
  Av1CdfSet CoeffBase;      // [(txSzCtx * 2 + ptype) * 42 + ctx]
  Av1CdfSet DcSign;         // [ptype * 3 + ctx]
  Av1CdfSet CoeffBr;        // [(min(txSzCtx, 3) * 2 + ptype) * 21 + ctx]
  std::vector<Av1CdfSet*> All();
};

enum class Av1TransformClass : std::uint8_t { TwoD = 0, Horizontal = 1, Vertical = 2 };

class Av1TransformSizeInfo {
 public:
  Av1TransformSizeInfo() = delete;
  static int Width(Av1TransformSize t) noexcept;
  static int Height(Av1TransformSize t) noexcept;
  static int WidthLog2(Av1TransformSize t) noexcept;
  static int HeightLog2(Av1TransformSize t) noexcept;
  static int Square(Av1TransformSize t) noexcept;
  static int SquareUp(Av1TransformSize t) noexcept;
  static int SizeContext(Av1TransformSize t) noexcept;
  static Av1TransformSize Adjusted(Av1TransformSize t) noexcept;
  static int Log2(int n) noexcept;
};

class Av1ScanOrder {
 public:
  Av1ScanOrder() = delete;
  static std::vector<std::int32_t> For(Av1TransformSize t, Av1TransformType type);
  static std::vector<std::int32_t> Diagonal(int w, int h);
  static std::vector<std::int32_t> ByRow(int w, int h);
  static std::vector<std::int32_t> ByColumn(int w, int h);
  // The scan of For, built once per size and class and kept for the process.
  static std::span<const std::int32_t> Cached(Av1TransformSize t, Av1TransformType type);
};

struct Av1CoefficientBlock {
  std::vector<std::int32_t> Coefficients;  // min(w,32) * min(h,32), row length min(w,32)
  std::int32_t Eob = 0;
  std::int32_t CulLevel = 0;
  std::int32_t DcCategory = 0;
  bool operator==(const Av1CoefficientBlock&) const = default;
  std::string ToString() const;
};

// The above and left level and DC-sign contexts of one tile, per plane.
class Av1CoefficientContext {
 public:
  Av1CoefficientContext(int planes, int miCols, int miRows, int subsamplingX, int subsamplingY);
  void Reset();
  int AllZeroContext(int plane, Av1TransformSize t, int x4, int y4, int blockWidth, int blockHeight) const;
  int DcSignContext(int plane, Av1TransformSize t, int x4, int y4) const;
  static int BaseContext(Av1TransformSize t, Av1TransformType type, std::span<const std::int32_t> levels, int pos,
                         int c, bool isEob);
  static int BrContext(Av1TransformSize t, Av1TransformType type, std::span<const std::int32_t> levels, int pos);
  void Update(int plane, Av1TransformSize t, int x4, int y4, int culLevel, int dcCategory);
  // Zeroes the entries a skipped block covers (plane 4x4 units, end exclusive).
  void Clear(int plane, int x4Begin, int x4End, int y4Begin, int y4End);
  static Av1TransformClass ClassOf(Av1TransformType type) noexcept;
  int AboveLevel(int plane, int x4) const;
  int AboveDc(int plane, int x4) const;
  int LeftLevel(int plane, int y4) const;
  int LeftDc(int plane, int y4) const;

 private:
  int Ebene(int plane) const noexcept;
  int MaxX4(int plane) const noexcept;
  int MaxY4(int plane) const noexcept;
  int planes_, miCols_, miRows_, subX_, subY_;
  std::vector<std::vector<std::int32_t>> aboveLevel_, aboveDc_, leftLevel_, leftDc_;
};

class Av1CoefficientReader {
 public:
  Av1CoefficientReader() = delete;
  // `plane block` is Subsampled_Size of the coding block for the plane, in samples.
  static Av1CoefficientBlock Read(IAv1SymbolCoder* reader, Av1CoefficientCdfs* cdfs, Av1CoefficientContext* context,
                                  int plane, int x4, int y4, Av1TransformSize t, Av1TransformType defaultType,
                                  int planeBlockWidth, int planeBlockHeight,
                                  const std::function<Av1TransformType()>& transformType);
  // The same into the caller's buffer (at least min(w,32) * min(h,32) entries, zeroed
  // here unless `zeroed` says the caller keeps it zero); the result's Coefficients stay
  // empty. Only the positions of the scan's first Eob entries are written.
  static Av1CoefficientBlock ReadInto(IAv1SymbolCoder* reader, Av1CoefficientCdfs* cdfs,
                                      Av1CoefficientContext* context, int plane, int x4, int y4, Av1TransformSize t,
                                      Av1TransformType defaultType, int planeBlockWidth, int planeBlockHeight,
                                      const std::function<Av1TransformType()>& transformType,
                                      std::span<std::int32_t> coefficients, bool zeroed = false);
  static int ReadEob(IAv1SymbolCoder& reader, Av1CoefficientCdfs& cdfs, Av1TransformSize t, Av1TransformType type,
                     int txSzCtx, int ptype, int segEob);
  static int Golomb(IAv1SymbolCoder& reader);
  static int FloorLog2(std::int64_t x) noexcept { return Av1SymbolDecoder::FloorLog2(x); }
};

}  // namespace ostrel::imaging
