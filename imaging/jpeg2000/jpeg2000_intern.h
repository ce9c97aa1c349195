#pragma once
// The pieces of the JPEG 2000 decoder that its files share: the codestream's records,
// quantization, the band and precinct geometry on the reference grid, packets with
// their tag trees, the code-block decoder with its arithmetic decoder, and the inverse
// wavelets. Everything lives for one call of Jpeg2000ImageDecoder::Decode.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/liste.h"
#include "imaging/jpeg/bildbytes.h"
#include "imaging/jpeg2000_decoder.h"

namespace ostrel::imaging {

// ---- codestream ----------------------------------------------------------------------

struct Jpeg2000Component {
  std::int32_t BitDepth = 0;
  bool Signed = false;
  std::int32_t SubsamplingX = 0;
  std::int32_t SubsamplingY = 0;
  bool operator==(const Jpeg2000Component&) const = default;
  std::string ToString() const;
};

struct Jpeg2000CodingStyle {
  std::int32_t DecompositionLevels = 0;
  std::int32_t CodeBlockWidth = 0;
  std::int32_t CodeBlockHeight = 0;
  bool Reversible = false;
  std::int32_t Progression = 0;
  std::int32_t Layers = 0;
  bool UseMct = false;
  std::int32_t CodeBlockStyle = 0;
  Liste<std::int32_t> PrecinctExponents;
  // Scod bits 1 and 2: packets may start with SOP, headers end with EPH.
  bool Sop = false;
  bool Eph = false;
  bool operator==(const Jpeg2000CodingStyle&) const = default;
  std::string ToString() const;
};

struct Jpeg2000TilePart {
  std::int32_t TileIndex = 0;
  std::int32_t PartIndex = 0;
  std::int64_t DataOffset = 0;
  std::int64_t DataLength = 0;
  bool operator==(const Jpeg2000TilePart&) const = default;
  std::string ToString() const;
};

class Jpeg2000Codestream {
 public:
  // `data` starts at SOC (Decode finds it); a JP2 file is also taken here, through its
  // codestream box. All offsets are relative to SOC.
  static Jpeg2000Codestream Parse(Bytes data);
  static bool IsJp2Signature(Bytes data);
  // Offset of the codestream box's contents and their length (bounded by the box), or
  // offset -1.
  struct Box {
    std::int64_t Offset = -1;
    std::int64_t Length = 0;
  };
  static Box FindCodestreamBox(Bytes data);
  static std::int32_t U16(Bytes data, std::int64_t pos);
  static std::uint32_t U32(Bytes data, std::int64_t pos);
  static std::int32_t Length(Bytes data, std::int64_t pos);

  Bytes Codestrom;  // from SOC to the end of the data or of the codestream box
  std::vector<Jpeg2000Component> ComponentList;
  Jpeg2000CodingStyle CodingStyle;
  std::vector<Jpeg2000TilePart> TileParts;
  // The raw SIZ numbers; Width and friends wrap as 32-bit two's complement.
  std::uint32_t Xsiz = 0, Ysiz = 0, XOsiz = 0, YOsiz = 0, XTsiz = 0, YTsiz = 0, XTOsiz = 0, YTOsiz = 0;
  std::int32_t Width = 0, Height = 0, TileWidth = 0, TileHeight = 0;
  std::int32_t ImageOffsetX = 0, ImageOffsetY = 0, TileOffsetX = 0, TileOffsetY = 0;
  std::int32_t get_TilesAcross() const;
  std::int32_t get_TilesDown() const;

 private:
  static std::int64_t ParseSiz(Bytes data, std::int64_t p, Jpeg2000Codestream& cs);
  static Jpeg2000CodingStyle ParseCod(Bytes data, std::int64_t p);
  static std::int64_t ParseTilePart(Bytes data, std::int64_t p, Jpeg2000Codestream& cs);
  // Main-header segments that must repeat the main COD or QCD to be harmless.
  std::vector<std::vector<std::uint8_t>> codBodies_, qcdBodies_;
  std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> spaeter_;
  void PruefeWiederholungen() const;
};

// ---- quantization --------------------------------------------------------------------

enum class Jpeg2000Subband : std::uint8_t { LL = 0, HL = 1, LH = 2, HH = 3 };

struct Jpeg2000SubbandQuant {
  std::int32_t Exponent = 0;
  std::int32_t Mantissa = 0;
  bool operator==(const Jpeg2000SubbandQuant&) const = default;
  std::string ToString() const;
};

struct Jpeg2000Quantization2 {
  std::int32_t Style = 0;
  std::int32_t GuardBits = 0;
  Liste<Jpeg2000SubbandQuant> Bands;
  bool operator==(const Jpeg2000Quantization2&) const = default;
  std::string ToString() const;
};

struct Jpeg2000QcdParser {
  static Jpeg2000Quantization2 Parse(Bytes body, std::int32_t bandCount);
};

struct Jpeg2000Quantization {
  static double StepSize(std::int32_t rb, std::int32_t exponent, std::int32_t mantissa);
  static std::int32_t SubbandGain(Jpeg2000Subband orientation);
  static double Dequantize(std::int32_t q, double step, double offset) {
    if (q == 0) return 0.0;
    const double m = (q < 0 ? -static_cast<double>(q) : static_cast<double>(q)) + offset;
    return (q < 0 ? -m : m) * step;
  }
};

// The main header's QCD body (Sqcd and SPqcd), searched from SOC.
std::vector<std::uint8_t> FindQcdSegment(Bytes codestream);

// ---- geometry and progression ----------------------------------------------------------

// A rectangle [X0, X1) x [Y0, Y1) on a grid (reference grid, resolution or band).
struct Jpeg2000Rect {
  std::int64_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  std::int64_t Breite() const { return X1 > X0 ? X1 - X0 : 0; }
  std::int64_t Hoehe() const { return Y1 > Y0 ? Y1 - Y0 : 0; }
  bool Leer() const { return Breite() == 0 || Hoehe() == 0; }
  bool operator==(const Jpeg2000Rect&) const = default;
  std::string ToString() const;
};

struct Jpeg2000Band {
  std::int32_t Resolution = 0;
  Jpeg2000Subband Orientation = Jpeg2000Subband::LL;
  Jpeg2000Rect Bereich;  // in the band's own coordinates (T.800 B-15)
  std::int32_t Width() const { return static_cast<std::int32_t>(Bereich.Breite()); }
  std::int32_t Height() const { return static_cast<std::int32_t>(Bereich.Hoehe()); }
  bool operator==(const Jpeg2000Band&) const = default;
  std::string ToString() const;
};

struct Jpeg2000Geometry {
  // ceil(a / 2^s) and floor(a / 2^s) for any sign of a and s in 0..62.
  static std::int64_t AufTeilen(std::int64_t a, std::int32_t s);
  static std::int64_t AbTeilen(std::int64_t a, std::int32_t s);
  // The tile-component rectangle at resolution r of NL.
  static Jpeg2000Rect Aufloesung(const Jpeg2000Rect& tc, std::int32_t levels, std::int32_t r);
  // All 3 NL + 1 bands of a tile-component: LL, then HL, LH, HH of resolution 1, 2, ...
  static std::vector<Jpeg2000Band> Subbands(const Jpeg2000Rect& tc, std::int32_t levels);
  static std::vector<Jpeg2000Band> Subbands(std::int32_t width, std::int32_t height, std::int32_t levels);
};

// Per resolution: its rectangle, precinct exponents and precinct grid.
struct Jpeg2000Resolution {
  Jpeg2000Rect Bereich;
  std::int32_t PPx = 15, PPy = 15;
  std::int64_t ErstesX = 0, ErstesY = 0;  // the grid index of the first precinct column and row
  std::int64_t Quer = 0, Runter = 0;      // precincts across and down (0 for an empty resolution)
};

struct Jpeg2000Precincts {
  static std::vector<Jpeg2000Resolution> Resolutions(const Jpeg2000Rect& tc, std::int32_t levels,
                                                     const Liste<std::int32_t>& exponents);
};

struct Jpeg2000Packet {
  std::int32_t Layer = 0, Resolution = 0, Component = 0;
  std::int64_t Precinct = 0;
  bool operator==(const Jpeg2000Packet&) const = default;
  std::string ToString() const;
};

struct Jpeg2000Progression {
  // Calls `weiter` for each packet coordinate of the order until it returns false. All
  // components share `res` (no subsampling); `tile` is the tile on the reference grid.
  static void Order(std::int32_t progression, std::int32_t layers, std::int32_t levels, std::int32_t components,
                    const Jpeg2000Rect& tile, const std::vector<Jpeg2000Resolution>& res,
                    const std::function<bool(const Jpeg2000Packet&)>& weiter);
  // The position walk of PCRL and CPRL: calls `stelle` for each (x, y) of the reference
  // grid at which some resolution has a precinct to visit, rows first, until false.
  static void Stellen(std::int32_t levels, const Jpeg2000Rect& tile, const std::vector<Jpeg2000Resolution>& res,
                      const std::function<bool(std::int64_t, std::int64_t)>& stelle);
  // The precinct of resolution r that is visited at (x, y), if any.
  static bool TryBereich(std::int32_t r, std::int64_t x, std::int64_t y, std::int32_t levels, const Jpeg2000Rect& tile,
                         const std::vector<Jpeg2000Resolution>& res, std::int64_t& precinct);
};

// ---- packets -------------------------------------------------------------------------

class Jpeg2000TagTree {
 public:
  Jpeg2000TagTree() = default;
  Jpeg2000TagTree(std::int32_t width, std::int32_t height);
  // The leaf's value when below `threshold`, else `threshold` (value at least that).
  // `entschieden`, when given, receives the highest level whose node is now at least
  // `threshold` (-1: none): every leaf under that node reads no bits for this threshold.
  std::int32_t DecodeValue(std::int32_t x, std::int32_t y, std::int32_t threshold,
                           const std::function<int()>& readBit, std::int32_t* entschieden = nullptr);

 private:
  struct Ebene {
    std::int32_t w = 0, h = 0;
    std::vector<std::int32_t> unten;
    std::vector<std::uint8_t> bekannt;
  };
  std::vector<Ebene> ebenen_;
};

class Jpeg2000PacketBitReader {
 public:
  Jpeg2000PacketBitReader(Bytes data, std::int64_t position) : data_(data), pos_(position) {}
  int ReadBit();
  std::int32_t ReadBits(int n);
  // Drops the rest of the current byte and the stuffed byte after a final FF.
  std::int64_t Ende();

 private:
  Bytes data_;
  std::int64_t pos_;
  int rest_ = 0;
  std::uint32_t byte_ = 0;
  bool warFF_ = false;
};

struct Jpeg2000PacketHeader {
  static std::int32_t DecodeNumPasses(Jpeg2000PacketBitReader& reader);
};

struct BlockState {
  Jpeg2000Rect Bereich;  // band coordinates
  // A block's only contribution stays where it lies in the tile's data (Anfang, Laenge);
  // a second one joins it in Data, which then holds them all. So a file of one layer
  // costs no copy of its code-block bytes.
  std::int64_t Anfang = 0, Laenge = 0;
  std::vector<std::uint8_t> Data;
  Bytes Daten(Bytes tile) const {
    return Data.empty() ? tile.subspan(static_cast<std::size_t>(Anfang), static_cast<std::size_t>(Laenge))
                        : Bytes(Data);
  }
  bool HatDaten() const { return Laenge > 0 || !Data.empty(); }
  std::int32_t BitPlanes = 0;
  std::int32_t Lblock = 3;
  std::int32_t Passes = 0;
  bool Included = false;
};

struct PrecinctBand {
  std::int32_t Band = 0;  // index into the tile-component's band list
  std::int64_t ErsterX = 0, ErsterY = 0;
  std::int32_t Quer = 0, Runter = 0;  // code-blocks
  std::int32_t XcbLog = 0, YcbLog = 0;
  Jpeg2000Rect Bereich;  // the precinct within the band
  Jpeg2000TagTree Inclusion, ZeroBitPlanes;
  // The code-blocks included so far, by row-major index: a block is made when a packet
  // first gives it data, so a precinct of millions of blocks costs what reached it.
  std::map<std::int64_t, BlockState> Blocks;
  Jpeg2000Rect BlockBereich(std::int32_t k, std::int32_t j) const;
};

struct PrecinctState {
  std::vector<PrecinctBand> Bands;
};

// What all components of a tile share (no subsampling): bands, resolutions with their
// precinct grids, magnitude bits per band, the code-block exponents.
struct TileGeometry {
  std::vector<Jpeg2000Band> Bands;
  std::vector<Jpeg2000Resolution> Resolutions;
  std::vector<std::int32_t> MagnitudeBits;  // per band
  std::int32_t XcbLog = 6, YcbLog = 6;
};

// One tile-component's state: the precincts reached so far, keyed by precinct index and
// resolution, so a component no packet reached costs nothing.
struct TileComponentState {
  const TileGeometry* Geometrie = nullptr;
  std::unordered_map<std::int64_t, std::unique_ptr<PrecinctState>> Precincts;
  PrecinctState& Precinct(std::int32_t r, std::int64_t index);
};

// Reads one packet at `pos` of the tile data; returns the position after it.
std::int64_t DecodePacket(Bytes tile, std::int64_t pos, std::int32_t layer, std::int32_t resolution,
                          std::int64_t precinct, TileComponentState& state, bool sop, bool eph);

// ---- code-blocks -----------------------------------------------------------------------

struct Jpeg2000Ebcot {
  // One block's working state, reused from block to block: its bytes (with the two FF
  // the arithmetic decoder stops at), flags and magnitudes.
  struct Arbeit {
    std::vector<std::uint8_t> daten;
    std::vector<std::uint16_t> flags;
    std::vector<std::uint32_t> betrag;
  };
  // Writes the block's values to ziel[x + y * abstand]: quantization indices as Decode
  // gives them (T = int32_t), or dequantized by `schritt` (T = float), a coefficient
  // decoded down to bit-plane 0 half a step out.
  template <class T>
  static void DecodeInto(Bytes data, std::int32_t width, std::int32_t height, std::int32_t bitPlanes,
                         Jpeg2000Subband orientation, std::int32_t passes, T* ziel, std::int64_t abstand,
                         double schritt, Arbeit& arbeit);
  // The block's quantization indices, row-major, each at the middle of what its lowest
  // decoded bit-plane left open. `nullEbene` (w x h, when given) marks the non-zero
  // samples decoded down to bit-plane 0, which the 9/7 path still places half a step out.
  static std::vector<std::int32_t> Decode(Bytes data, std::int32_t width, std::int32_t height,
                                          std::int32_t bitPlanes, Jpeg2000Subband orientation, std::int32_t passes,
                                          std::vector<std::uint8_t>* nullEbene = nullptr);
  // 2 x state + MPS of a context before the first decision.
  static std::int32_t InitialContext(int nummer);
};

// Tables by 2 x state + MPS, from T.800 Table C.2.
struct MqStates {
  std::uint16_t Qe[94];
  std::uint8_t NachMps[94];
  std::uint8_t NachLps[94];
  static const MqStates& Tabelle();
};

class MqDecoder {
 public:
  explicit MqDecoder(Bytes data);
  // One decision in the context (2 x state + MPS), which it updates. Inline: it is the
  // innermost step of code-block decoding.
  int Decode(std::uint8_t& cx) {
    const std::uint32_t qe = t_->Qe[cx];
    a_ -= qe;
    int d;
    if ((c_ >> 16) < qe) {
      if (a_ < qe) {
        d = cx & 1;
        cx = t_->NachMps[cx];
      } else {
        d = 1 - (cx & 1);
        cx = t_->NachLps[cx];
      }
      a_ = qe;
      Renormd();
    } else {
      c_ -= qe << 16;
      if (a_ & 0x8000) return cx & 1;
      if (a_ < qe) {
        d = 1 - (cx & 1);
        cx = t_->NachLps[cx];
      } else {
        d = cx & 1;
        cx = t_->NachMps[cx];
      }
      Renormd();
    }
    return d;
  }

 private:
  void ByteIn() {
    const std::uint32_t b = ByteAt(bp_);
    if (b == 0xFF) {
      const std::uint32_t b1 = ByteAt(bp_ + 1);
      if (b1 > 0x8F) {
        c_ += 0xFF00;
        ct_ = 8;
      } else {
        ++bp_;
        c_ += b1 << 9;
        ct_ = 7;
      }
    } else {
      ++bp_;
      c_ += ByteAt(bp_) << 8;
      ct_ = 8;
    }
  }
  std::uint32_t ByteAt(std::int64_t pos) const {
    return pos >= 0 && pos < static_cast<std::int64_t>(data_.size()) ? data_[static_cast<std::size_t>(pos)] : 0xFFu;
  }
  void Renormd() {
    do {
      if (ct_ == 0) ByteIn();
      a_ <<= 1;
      c_ <<= 1;
      --ct_;
    } while ((a_ & 0x8000) == 0);
  }
  const MqStates* t_;
  Bytes data_;
  std::int64_t bp_ = 0;
  std::uint32_t a_ = 0, c_ = 0;
  int ct_ = 0;
};

// ---- wavelets ------------------------------------------------------------------------

struct Jpeg2000Wavelet {
  static std::int64_t Mirror(std::int64_t i, std::int64_t n);
  // In place on an interleaved line whose first sample sits at an odd position when
  // `ungerade`.
  static void Inverse1D(std::int32_t* x, std::int64_t n, bool ungerade);
};

struct Jpeg2000Wavelet97 {
  static void Inverse1D(float* x, std::int64_t n, bool ungerade);
};

struct Jpeg2000Dwt {
  // Combines the image of resolution r - 1 (`tief`) with the three bands
  // of resolution r into the image of resolution r (rectangle `r1`). T is int32_t (5/3)
  // or float (9/7).
  template <class T>
  static std::vector<T> Stufe(const std::vector<T>& tief, const std::vector<T>& hl, const std::vector<T>& lh,
                              const std::vector<T>& hh, const Jpeg2000Rect& r1);
  // The same into ziel[x + y * abstand], such as a tile's place in the image's plane.
  template <class T>
  static void StufeIn(const std::vector<T>& tief, const std::vector<T>& hl, const std::vector<T>& lh,
                      const std::vector<T>& hh, const Jpeg2000Rect& r1, T* ziel, std::int64_t abstand);
  // A 9/7 level in place. `feld` (row stride `abstand`) holds float bits: the level below
  // at its top left, the detail bands of level r beside (HL), below (LH) and diagonal to
  // it (HH); afterwards the level, bit for bit what Stufe makes of the same bands. The
  // image's integer plane so serves as the tile's working memory, and no band or level
  // is allocated beside it.
  struct AmOrtPuffer {
    std::vector<float> Zeile, Spalten;
  };
  static void StufeAmOrt(std::int32_t* feld, std::int64_t abstand, const Jpeg2000Rect& r1, AmOrtPuffer& puffer);
};

// ---- decoder -------------------------------------------------------------------------

// The first position of the pair (a, b), or -1.
std::int64_t IndexOf(Bytes data, std::uint8_t a, std::uint8_t b);

void InverseReversibleColorTransform(std::int32_t* y0, std::int32_t* y1, std::int32_t* y2, std::size_t n);
void InverseIrreversibleColorTransform(float* y0, float* y1, float* y2, std::size_t n);

// The samples limit over all components (the pixel limit times four).
inline constexpr std::int64_t HoechstensAbtastwerte = 256'000'000;

}  // namespace ostrel::imaging
