#pragma once
// The frame reconstructor of the AV1 still decoder: the state of one intra frame, the
// tile and block syntax that fills it, the transform block walk and the reading of the
// loop restoration units. `Run` is the whole decode of one item's OBUs.
//
// Prediction and reconstruction write the planes; `ApplyPostFilters` runs deblocking,
// CDEF and loop restoration over them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "imaging/av1/av1_entropie.h"
#include "imaging/av1/av1_kopf.h"
#include "imaging/av1/av1_rekonstruktion.h"

namespace ostrel::imaging {

class Av1Partition {
 public:
  Av1Partition() = delete;
  static std::optional<Av1BlockSize> Find(int width, int height) noexcept;
  // Partition_Subsize by rule; BlockInvalid where the pair has no block.
  static Av1BlockSize Subsize(Av1PartitionType partition, Av1BlockSize size) noexcept;
  static int Width(Av1BlockSize b) noexcept;   // samples
  static int Height(Av1BlockSize b) noexcept;
  static int Width4(Av1BlockSize b) noexcept;  // 4x4 units
  static int Height4(Av1BlockSize b) noexcept;
};

class Av1FrameReconstructor {
 public:
  struct TxGeometry {
    bool Inside = false;
    int StartX = 0, StartY = 0, Row = 0, Col = 0, SubBlockMiRow = 0, SubBlockMiCol = 0;
    int StepX = 0, StepY = 0, MaxX = 0, MaxY = 0;
    bool operator==(const TxGeometry&) const = default;
    std::string ToString() const;
  };
  struct Neighbourhood {
    bool HaveLeft = false, HaveAbove = false, HaveAboveRight = false, HaveBelowLeft = false;
    bool operator==(const Neighbourhood&) const = default;
  };
  // Seen after each tile's last superblock; tests check the tile's end and look at the
  // maps with it.
  using TileObserver = std::function<void(const Av1TileData&, const Av1SymbolDecoder&, const Av1FrameReconstructor&)>;

  // With `backOnDemand` the planes are backed superblock row by superblock row as the
  // tiles reach them (`BackRows`), growing eightfold at most per step; otherwise at once.
  Av1FrameReconstructor(const Av1SequenceHeader& sequence, const Av1FrameHeader& header, bool backOnDemand = false);
  // Backs the planes' samples down to the 4x4 row `miRowEnd` (the frame's end for MiRows).
  void BackRows(int miRowEnd);

  static std::optional<Av1DecodedFrame> Run(Av1Bytes bytes, std::string& grund, const TileObserver& observer = {});
  static std::optional<std::string> Unsupported(const Av1SequenceHeader& sequence, const Av1FrameHeader& header);

  // A per-4x4 map, row * MiCols + col, holding the rows written so far: rows past them
  // read as `Anfang`, as a map made whole at the start would, so a frame's maps cost the
  // rows its tiles reach.
  template <class T>
  struct Karte {
    std::vector<T> Werte;
    T Anfang{};
  };
  template <class T>
  void Store(int row, int col, Karte<T>& map, T value) {
    if (row < 0 || row >= MiRows || col < 0 || col >= MiCols) return;
    const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(MiCols) + static_cast<std::size_t>(col);
    if (i >= map.Werte.size()) {
      // Few steps (eightfold at most), never past the frame.
      const std::size_t zeile = static_cast<std::size_t>(MiCols);
      const std::size_t alle = static_cast<std::size_t>(MiRows) * zeile;
      map.Werte.resize(std::min(alle, std::max((i / zeile + 1) * zeile, 8 * map.Werte.size())), map.Anfang);
    }
    map.Werte[i] = value;
  }
  // Store of `count` entries along a row from `col`, those outside the frame dropped.
  template <class T>
  void StoreRow(int row, int col, int count, Karte<T>& map, T value) {
    const int von = std::max(col, 0), bis = std::min(col + count, MiCols);
    if (row < 0 || row >= MiRows || von >= bis) return;
    Store(row, bis - 1, map, value);  // grows the map as far as the row's last entry
    std::fill_n(map.Werte.begin() + static_cast<std::ptrdiff_t>(row) * MiCols + von, bis - von, value);
  }
  template <class T>
  T Read(int row, int col, const Karte<T>& map, T fallback) const {
    if (row < 0 || row >= MiRows || col < 0 || col >= MiCols) return fallback;
    const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(MiCols) + static_cast<std::size_t>(col);
    return i < map.Werte.size() ? map.Werte[i] : map.Anfang;
  }
  bool IsInside(int row, int col) const noexcept {
    return row >= MiRowStart && row < MiRowEnd && col >= MiColStart && col < MiColEnd;
  }
  void ClearBlockDecodedFlags(int row, int col);
  bool BlockDecoded(int plane, int row, int col) const;
  void SetBlockDecoded(int plane, int row, int col);
  // SetBlockDecoded of `count` units along a row from `col`.
  void SetBlockDecodedRow(int plane, int row, int col, int count);
  static int Log2(int n) noexcept;

  // Tile and block syntax, in calling order.
  void DecodeTile(IAv1SymbolCoder& decoder, const Av1TileData& tile);
  void DecodePartition(int row, int col, Av1BlockSize size);
  std::span<std::uint16_t> PartitionCdf(int row, int col, Av1BlockSize size, bool availU, bool availL);
  bool ReadSplitOr(int row, int col, Av1BlockSize size, bool availU, bool availL, bool horizontal);
  void DecodeBlock(int row, int col, Av1BlockSize size);
  void SetBlockState(int row, int col, Av1BlockSize size);
  void IntraFrameModeInfo();
  bool ReadSkip();
  void ReadCdef();
  int CdefAt(int row, int col) const;
  std::span<std::uint16_t> IntraFrameYModeCdf();
  int ReadAngleDelta(Av1IntraMode mode);
  bool CflAllowed() const;
  void ReadCflAlphas();
  void FilterIntraModeInfo();
  void ReadBlockTxSize();
  void ReadTxSize();
  int TxDepthContext(Av1TransformSize maxSize) const;
  void ResetBlockContext(int width4, int height4);

  // Transform block walk.
  void Residual();
  using TransformAction = std::function<void(int plane, int baseX, int baseY, Av1TransformSize t, int x, int y,
                                             int planeWidth4)>;
  void ForEachTransformBlock(int firstPlane, int lastPlane, const TransformAction& action);
  Av1TransformSize PlaneTxSize(int plane) const;
  std::optional<Av1BlockSize> PlaneResidualSize(Av1BlockSize size, int plane) const;
  TxGeometry Geometry(int plane, int baseX, int baseY, Av1TransformSize t, int x, int y) const;
  Neighbourhood Neighbours(int plane, const TxGeometry& g, int x, int y) const;
  void TransformBlock(int plane, int baseX, int baseY, Av1TransformSize t, int x, int y);
  int Coefficients(int plane, int x, int y, Av1TransformSize t, std::vector<std::int32_t>& out, Av1TransformType& type);
  void ReadTransformType(int x4, int y4, Av1TransformSize t);
  bool LumaTxTypeIsSignalled(Av1TransformSize t) const;
  Av1TransformType ComputeTxType(int plane, Av1TransformSize t, int x4, int y4) const;
  int TxSet(Av1TransformSize t) const;
  void PredictIntra(int plane, int x, int y, bool haveLeft, bool haveAbove, bool haveAboveRight, bool haveBelowLeft,
                    Av1IntraMode mode, Av1TransformSize t, int maxX, int maxY);
  void Reconstruct(int plane, int x, int y, Av1TransformSize t, const std::vector<std::int32_t>& coefficients,
                   Av1TransformType type);
  int FilterType(int plane) const;
  bool IsSmooth(int row, int col, int plane) const;
  void PredictChromaFromLuma(int plane, int x, int y, Av1TransformSize t);
  std::pair<int, int> QuantIndices(int plane) const;
  // Luma samples of transform blocks reaching past the plane's right or bottom edge.
  std::int32_t* LumaOverhang(int x, int y);
  std::int32_t LumaAt(int x, int y) const;

  // Loop filter transform sizes.
  void StoreLoopfilterTxSize(int plane, int row, int col, Av1TransformSize t);
  Av1TransformSize LoopfilterTxSizeAt(int plane, int row, int col) const;
  // Deblocking, CDEF, loop restoration, in that order.
  void ApplyPostFilters();
  void ApplyDeblocking();
  bool EntblockeSchnell(int plane, int pass);
  void FilterEdge(int plane, int pass, int row, int col);
  int FilterLevel(int row, int col, int plane, int pass) const;
  void ApplyCdef();
  // S is the planes' sample type (std::uint8_t at 8 bits, else Av1Sample).
  template <class S>
  void ApplyLoopRestoration(const std::vector<Av1Probenvektor<S>>& deblocked);
  template <class S>
  void RestoreBlock(const Av1Probenvektor<S>& deblocked, Av1Probenvektor<S>& output, int plane, int row, int col);
  template <class S>
  void CdefBlock(std::vector<Av1Probenvektor<S>>& output, int row, int col, int cdefIndex);
  template <class S>
  void CdefPlane(std::vector<Av1Probenvektor<S>>& output, int plane, int row, int col, int priStr, int secStr,
                 int damping, int direction);

  // Loop restoration reading.
  void AllocateRestoration();
  void ResetRestorationReferences();
  void ReadLoopRestoration(int row, int col, Av1BlockSize size);
  void ReadLrUnit(int plane, int unitRow, int unitCol);
  int DecodeSubexp(int numSyms, int k);
  int ReadNonSymmetric(int n);
  static int FloorLog2(std::int64_t x) noexcept { return Av1SymbolDecoder::FloorLog2(x); }

  // Frame-wide values.
  Av1SequenceHeader Sequence;
  Av1FrameHeader Header;
  int NumPlanes = 1, SubsamplingX = 1, SubsamplingY = 1, BitDepth = 8, MiCols = 0, MiRows = 0;
  Av1BlockSize SuperblockSize = Av1BlockSize::Block64x64;
  int SuperblockSize4 = 16;
  std::vector<std::shared_ptr<Av1FramePlane>> Planes;

  // Per-4x4 maps.
  Karte<Av1IntraMode> YModes{{}, Av1IntraMode::DcPred}, UVModes{{}, Av1IntraMode::DcPred};
  Karte<Av1BlockSize> MiSizes{{}, Av1BlockSize::Block4x4};
  Karte<std::uint8_t> Skips{{}, 0};
  Karte<Av1TransformSize> TxSizes{{}, Av1TransformSize::Tx4x4};
  Karte<Av1TransformType> TxTypes{{}, Av1TransformType::DctDct};
  std::array<Karte<Av1TransformSize>, 3> LoopfilterTxSizes{Karte<Av1TransformSize>{{}, Av1TransformSize::Tx4x4},
                                                           Karte<Av1TransformSize>{{}, Av1TransformSize::Tx4x4},
                                                           Karte<Av1TransformSize>{{}, Av1TransformSize::Tx4x4}};
  Karte<std::int8_t> CdefIdx{{}, -1};

  // Per tile.
  IAv1SymbolCoder* SymbolDecoder = nullptr;
  std::unique_ptr<Av1CdfContext> Cdfs;
  std::unique_ptr<Av1CoefficientCdfs> CoefficientCdfs;
  std::unique_ptr<Av1CoefficientContext> CoefficientContext;
  int MiRowStart = 0, MiRowEnd = 0, MiColStart = 0, MiColEnd = 0;

  // Current block.
  int MiRow = 0, MiCol = 0;
  Av1BlockSize MiSize = Av1BlockSize::Block4x4;
  bool HasChroma = false, AvailU = false, AvailL = false, AvailUChroma = false, AvailLChroma = false, Skip = false;
  Av1IntraMode YMode = Av1IntraMode::DcPred, UVMode = Av1IntraMode::DcPred;
  bool IsCfl = false;
  int AngleDeltaY = 0, AngleDeltaUV = 0, CflAlphaU = 0, CflAlphaV = 0;
  bool UseFilterIntra = false;
  int FilterIntraMode = 0;
  Av1TransformSize TxSize = Av1TransformSize::Tx4x4;
  int MaxLumaW = 0, MaxLumaH = 0;

  // Loop restoration units, per plane.
  std::array<int, 3> LrUnitRows{1, 1, 1}, LrUnitCols{1, 1, 1};
  std::array<std::vector<Av1RestorationType>, 3> LrType;
  std::array<std::vector<std::array<std::int32_t, 6>>, 3> LrWiener;
  std::array<std::vector<std::int32_t>, 3> LrSgrSet;
  std::array<std::vector<std::array<std::int32_t, 2>>, 3> LrSgrXqd;
  std::array<std::array<std::array<std::int32_t, 3>, 2>, 3> RefLrWiener{};
  std::array<std::array<std::int32_t, 2>, 3> RefSgrXqd{};

 private:
  int SubX(int plane) const noexcept { return plane > 0 ? SubsamplingX : 0; }
  int SubY(int plane) const noexcept { return plane > 0 ? SubsamplingY : 0; }
  std::array<std::vector<std::uint8_t>, 3> blockDecoded_;
  int kartenZeilen_ = 0;  // rows of the maps made by BackRows
  // Reused per transform block; every result is rebuilt from scratch.
  std::vector<std::int32_t> kanteOben_, kanteLinks_, cflAc_, koeffizienten_, vorhersage_, kantenSpeicher_,
      dequantisiert_, rest_;
  // Rows and columns of the last coefficient read's non-zero corner (Coefficients).
  int eckeZeilen_ = 32, eckeSpalten_ = 32;
  std::array<int, 3> blockDecodedCols_{};
  // A luma transform block that starts inside the plane is predicted and reconstructed
  // whole, and chroma from luma averages the part past the edge too (the last luma
  // transform block sets MaxLumaW and MaxLumaH). The plane ends at the 4x4 grid, so that
  // part lives here: a strip of `kUeberhang` rows below the plane (its width plus the
  // strip's) and one of `kUeberhang` columns right of it, made when a block first reaches
  // them. A chroma-from-luma block is at most 32 x 32 luma and starts inside, so 32 is
  // enough; samples further out are never read and are dropped.
  static constexpr int kUeberhang = 32;
  std::vector<std::int32_t> ueberhang_;
};

}  // namespace ostrel::imaging
