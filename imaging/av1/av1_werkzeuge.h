#pragma once
// The pure sample tools of the AV1 reconstruction: intra prediction of one transform
// block from its edges, dequantisation of its coefficients and the 2-D inverse
// transform. Static, stateless apart from constant tables, safe from several threads.
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/av1/av1_aufzaehlungen.h"

namespace ostrel::imaging {

// A sample of a frame plane: 16 bits hold every depth the decoder takes (8, 10 and 12), so an
// 8-bit picture costs two bytes a sample, as the reference decoders' high-depth planes do,
// instead of four.
using Av1Sample = std::uint16_t;

class Av1IntraPrediction {
 public:
  Av1IntraPrediction() = delete;
  // width * height samples, row-major. aboveLimit and leftLimit count the edge samples
  // inside the plane from the block on (0 or less: the block's own side).
  static std::vector<std::int32_t> Predict(Av1IntraMode mode, int width, int height, std::span<const std::int32_t> above,
                                           std::span<const std::int32_t> left, std::int32_t topLeft, bool haveAbove,
                                           bool haveLeft, int bitDepth, int angleDelta, bool edgeFilter,
                                           int filterType, int aboveLimit, int leftLimit);
  static std::vector<std::int32_t> PredictFilterIntra(int filterMode, int width, int height,
                                                      std::span<const std::int32_t> above,
                                                      std::span<const std::int32_t> left, std::int32_t topLeft,
                                                      int bitDepth);
  // Predict's inputs as one record, for the reconstructor's call per transform block.
  struct Eingaben {
    Av1IntraMode Mode = Av1IntraMode::DcPred;
    int Width = 0, Height = 0;
    std::span<const std::int32_t> Above, Left;
    std::int32_t TopLeft = 0;
    bool HaveAbove = false, HaveLeft = false;
    int BitDepth = 8, AngleDelta = 0;
    bool EdgeFilter = false;
    int FilterType = 0, AboveLimit = 0, LeftLimit = 0;
  };
  // The same into the caller's buffers, which the reconstructor keeps from block to
  // block: out holds at least width * height samples, scratch grows as needed.
  static void PredictInto(const Eingaben& e, std::span<std::int32_t> out, std::vector<std::int32_t>& scratch);
  static void PredictFilterIntraInto(int filterMode, int width, int height, std::span<const std::int32_t> above,
                                     std::span<const std::int32_t> left, std::int32_t topLeft, int bitDepth,
                                     std::span<std::int32_t> out);
  // DC_PRED's one value from the first `width` samples above and `height` left.
  static std::int32_t DcValue(int width, int height, const std::int32_t* above, const std::int32_t* left,
                              bool haveAbove, bool haveLeft, int bitDepth) noexcept;
};

class Av1Dequantization {
 public:
  Av1Dequantization() = delete;
  static std::vector<std::int32_t> Dequantize(std::span<const std::int32_t> coefficients, int txWidth, int txHeight,
                                              int dcIndex, int acIndex, int bitDepth);
  // The same into out (at least min(w,32) * min(h,32) entries).
  static void DequantizeInto(std::span<const std::int32_t> coefficients, int txWidth, int txHeight, int dcIndex,
                             int acIndex, int bitDepth, std::span<std::int32_t> out);
  // DequantizeInto for coefficients that can be non-zero only in their first `rows` rows
  // and `columns` columns (the reconstructor knows it from the scan): only that corner of
  // out is written, the rest is left as it is (the reconstructor keeps it zero).
  static void DequantizeCorner(std::span<const std::int32_t> coefficients, int txWidth, int txHeight, int dcIndex,
                               int acIndex, int bitDepth, std::span<std::int32_t> out, int rows, int columns);
  static std::int32_t DcQuant(int qindex, int bitDepth);
  static std::int32_t AcQuant(int qindex, int bitDepth);
  static int DepthRow(int bitDepth);
  static int Denominator(int txWidth, int txHeight) noexcept;
};

class Av1InverseTransform {
 public:
  Av1InverseTransform() = delete;
  // width * height residuals, row-major; only the top-left 32x32 of dequant is read.
  static std::vector<std::int64_t> Inverse2D(std::span<const std::int64_t> dequant, Av1TransformSize txSize,
                                             Av1TransformType txType, int bitDepth, bool lossless);
  // The same into a buffer the caller keeps (resized to width * height); line is scratch.
  static void Inverse2DInto(std::span<const std::int64_t> dequant, Av1TransformSize txSize, Av1TransformType txType,
                            int bitDepth, bool lossless, std::vector<std::int64_t>& out);
  // The same from the top-left min(w,32) x min(h,32) coefficients alone (row length
  // min(w,32)), as dequantisation leaves them.
  // `rows` and `columns` bound where dequant can be non-zero (the whole corner by
  // default); the zeros beyond them are not read. The residuals in 32 bits: every value
  // of the 2-D pass's block is a clamped row output (at most 18 bits) or a column output
  // of those, which the 64-bit form's own values show to be far within them.
  static void Inverse2DCompact(std::span<const std::int32_t> dequant, Av1TransformSize txSize,
                               Av1TransformType txType, int bitDepth, bool lossless, std::vector<std::int32_t>& out,
                               int rows = 32, int columns = 32);
  static bool FlipUpDown(Av1TransformType t) noexcept;
  static bool FlipLeftRight(Av1TransformType t) noexcept;
  static bool RowIsDct(Av1TransformType t) noexcept;
  static bool RowIsAdst(Av1TransformType t) noexcept;
  static bool ColumnIsDct(Av1TransformType t) noexcept;
  static bool ColumnIsAdst(Av1TransformType t) noexcept;
  static std::int64_t Cos128(int angle) noexcept;
  static void InverseDct(std::span<std::int64_t> line, int n, int r);
  static void InverseAdst(std::span<std::int64_t> line, int n, int r);
  static void InverseWalshHadamard(std::span<std::int64_t> line, int shift);
  static void InverseIdentity(std::span<std::int64_t> line, int n);
};

}  // namespace ostrel::imaging

namespace ostrel::imaging {

// The deblocking filter over one plane's samples (row length = width). An edge position
// is (x, y) with the step (dx, dy) across the edge: q0 at (x, y), p0 one step before.
class Av1Deblocking {
 public:
  Av1Deblocking() = delete;
  struct Grenzen {
    int Limit = 0, Blimit = 0, Thresh = 0;
    bool operator==(const Grenzen&) const = default;
  };
  static Grenzen Staerke(int level, int sharpness) noexcept;
  static int Filtergroesse(int a, int b, bool chroma) noexcept;
  static int Filterlaenge(int filterSize, bool chroma) noexcept;
  // Over 16-bit samples and over the bytes of an 8-bit plane.
  static bool FiltereKante(std::span<Av1Sample> samples, int width, int height, int x, int y, int dx, int dy,
                           int filterSize, bool chroma, const Grenzen& g, int bitDepth);
  static bool FiltereKante(std::span<std::uint8_t> samples, int width, int height, int x, int y, int dx, int dy,
                           int filterSize, bool chroma, const Grenzen& g, int bitDepth);
};

}  // namespace ostrel::imaging

namespace ostrel::imaging {

// The constrained directional enhancement filter over one plane's samples.
class Av1Cdef {
 public:
  Av1Cdef() = delete;
  struct Richtung {
    int Direction = 0, Variance = 0;
    bool operator==(const Richtung&) const = default;
  };
  static Richtung Richtungssuche(std::span<const Av1Sample> samples, int width, int height, int x, int y,
                                 int bitDepth);
  static Richtung Richtungssuche(std::span<const std::uint8_t> samples, int width, int height, int x, int y,
                                 int bitDepth);
  static int ChromaRichtung(int subsamplingX, int subsamplingY, int direction) noexcept;
  static int PrimaerstaerkeNachVarianz(int priStr, int variance) noexcept;
  static int Beschraenke(int difference, int threshold, int damping) noexcept;
  static int GanzzahligerLogarithmus(int value) noexcept;
  // The taps count where they fall inside colStart..colEnd-1 and rowStart..rowEnd-1
  // (plane samples).
  static bool FiltereBlock(std::span<const Av1Sample> source, std::span<Av1Sample> target, int width, int height,
                           int x0, int y0, int blockWidth, int blockHeight, int priStr, int secStr, int damping,
                           int direction, int bitDepth, int colStart, int rowStart, int colEnd, int rowEnd);
  static bool FiltereBlock(std::span<const std::uint8_t> source, std::span<std::uint8_t> target, int width,
                           int height, int x0, int y0, int blockWidth, int blockHeight, int priStr, int secStr,
                           int damping, int direction, int bitDepth, int colStart, int rowStart, int colEnd,
                           int rowEnd);
};

}  // namespace ostrel::imaging
