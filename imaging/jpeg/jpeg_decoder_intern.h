#pragma once
// What the stages of the JPEG decoder share behind JpegDecoder: the component and frame
// model, the tables of the marker walk, the scan header and the lossless pre-scan's
// answer, and the walk's own steps (jpeg_marker.cpp).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <span>
#include <vector>

#include "imaging/jpeg/bildbytes.h"
#include "imaging/jpeg/decoded_image.h"
#include "imaging/jpeg/jpeg_arithmetik_intern.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "imaging/jpeg/jpeg_huffman_intern.h"
#include "imaging/jpeg/ohne_nullung.h"

namespace ostrel::imaging {

struct JpegDecoder::JpegComponent {
  std::int32_t Id = 0;
  std::int32_t H = 1, V = 1;
  std::int32_t Tq = 0;
  std::int32_t Td = 0, Ta = 0;
  std::int32_t Predictor = 0;
  std::int32_t DcContext = 0;
  std::int32_t Width = 0, Height = 0;
  std::int32_t BlocksPerLine = 0, BlocksPerColumn = 0;
  std::int32_t PaddedBlocksPerLine = 0, PaddedBlockRows = 0;
  std::int32_t Stride = 0;
  // Block rows are made as the scans reach them (see Block), so a header alone never
  // allocates what its data cannot fill: in zeroed pieces of doubling size that are
  // never copied. `CoefficientRows` points at each row made so far.
  std::vector<std::unique_ptr<std::int32_t[]>> Coefficients;
  std::vector<std::int32_t*> CoefficientRows;
  std::int32_t AllocatedBlockRows = 0;
  bool Prepared = false;
  std::vector<std::uint8_t, OhneNullung<std::uint8_t>> Plane;
  std::vector<std::uint16_t> Plane16;
  std::int32_t ScanCount = 0;

  // The 64 coefficients of a block; grows the buffer to cover its row.
  std::int32_t* Block(std::int32_t column, std::int32_t row) {
    if (column >= 0 && row >= 0 && column < PaddedBlocksPerLine && row < AllocatedBlockRows) [[likely]]
      return CoefficientRows[static_cast<std::size_t>(row)] + static_cast<std::size_t>(column) * 64;
    return NeuerBlock(column, row);
  }
  std::int32_t* NeuerBlock(std::int32_t column, std::int32_t row);
};

// The decoder-wide tables of the marker walk; later segments replace entries.
struct JpegDecoder::Tables {
  std::array<std::optional<std::array<std::int32_t, 64>>, 4> Quantization;
  std::array<std::optional<JpegHuffmanTable>, 4> Dc;
  std::array<std::optional<JpegHuffmanTable>, 4> Ac;
  std::array<int, 4> L{0, 0, 0, 0};
  std::array<int, 4> U{1, 1, 1, 1};
  std::array<int, 4> Kx{5, 5, 5, 5};
  std::int32_t RestartInterval = 0;
  std::int32_t AdobeTransform = -1;
};

struct JpegDecoder::ScanHeader {
  std::vector<JpegComponent*> Components;
  int Ss = 0, Se = 0, Ah = 0, Al = 0;
};

class JpegDecoder::JpegFrame {
 public:
  JpegFrame(std::int32_t width, std::int32_t height, std::vector<JpegComponent> components,
            std::int32_t adobeTransform, bool progressive, bool arithmetic, std::int32_t precision);

  std::vector<JpegComponent> Components;
  std::int32_t Width, Height, Precision, AdobeTransform;
  std::int32_t MaxH = 1, MaxV = 1;
  bool Progressive, Arithmetic;
  std::array<std::optional<JpegArithmeticDcModel>, 4> DcModels;
  std::array<std::optional<JpegArithmeticAcModel>, 4> AcModels;
  std::int32_t EobRun = 0, RefineState = 0, RefineValue = 0, RefineZeroRun = 0;

  // A frame's first scan, when it carries every component of an 8-bit sequential
  // Huffman frame, goes block by block straight into the sample planes. What that
  // cannot prove equal to the stored path (a later scan, a quantisation table changed
  // before the end) first decodes the same scan again into stored coefficients with
  // the tables it had.
  struct DirekterScan {
    Bytes Data, Sos;
    std::size_t Offset = 0;
    Tables Tabellen;
  };
  std::optional<DirekterScan> Direkt;

  void DecodeScan(Bytes data, Bytes sos, std::size_t dataOffset, const Tables& tables, bool schnell = true,
                  bool direktErlaubt = true);
  // The direct scan again into stored coefficients; the planes are dropped.
  void DirektZurueck();
  ScanHeader ReadScanHeader(Bytes sos, const Tables& tables);
  void PrepareComponents();
  void PrepareComponent(JpegComponent& c);
  void Finish(const Tables& tables);
  DecodedImage ToImage();
  BgraBild ToBgra();
  template <class Zeile>
  void ZeilenProben(Zeile zeile);
  template <class Ziel, class Fertig>
  void Zeilenweise(Ziel ziel, Fertig fertig);

  // Huffman (jpeg_huffman.cpp).
  void DecodeInterleavedScan(JpegBitReader& r, const ScanHeader& scan, const Tables& t, int mcuColumns,
                             int mcuRows);
  void DecodeSingleComponentScan(JpegBitReader& r, JpegComponent& c, const ScanHeader& scan, const Tables& t);
  void Restart(JpegBitReader& r, const ScanHeader& scan);
  // The direct path: each block decoded, dequantised and transformed into its plane.
  void DecodeScanDirekt(JpegBitReader& r, const ScanHeader& scan, const Tables& t, int mcuColumns, int mcuRows);
  template <class Laufe>
  void MitBlockDecoder(JpegBitReader& r, const ScanHeader& scan, const Tables& t, Laufe laufe);
  void DecodeBaselineBlock(JpegBitReader& r, JpegComponent& c, std::int32_t* k, const JpegHuffmanTable& dc,
                           const JpegHuffmanTable& ac);
  void DecodeDcFirst(JpegBitReader& r, JpegComponent& c, std::int32_t* k, const JpegHuffmanTable& dc, int al);
  void DecodeDcRefine(JpegBitReader& r, std::int32_t* k, int al);
  void DecodeAcFirst(JpegBitReader& r, std::int32_t* k, const JpegHuffmanTable& ac, int ss, int se, int al);
  void DecodeAcRefine(JpegBitReader& r, std::int32_t* k, const JpegHuffmanTable& ac, int ss, int se, int al);

  // Arithmetic (jpeg_arithmetik.cpp).
  void DecodeInterleavedScanArithmetic(JpegArithmeticDecoder& d, const ScanHeader& scan, const Tables& t,
                                       int mcuColumns, int mcuRows);
  void DecodeSingleComponentScanArithmetic(JpegArithmeticDecoder& d, JpegComponent& c, const ScanHeader& scan,
                                           const Tables& t);
  void RestartArithmetic(JpegArithmeticDecoder& d, const ScanHeader& scan, const Tables& t);
  void DecodeBlockArithmetic(JpegArithmeticDecoder& d, JpegComponent& c, int column, int row,
                             const ScanHeader& scan, const Tables& t);
  void DecodeDcArithmetic(JpegArithmeticDecoder& d, JpegComponent& c, std::int32_t* k, const Tables& t, int al);
  JpegArithmeticDcModel& GetDcModel(int index, const std::array<int, 4>& l, const std::array<int, 4>& u);
  JpegArithmeticAcModel& GetAcModel(int index, const std::array<int, 4>& kx);

  // Reconstruction (jpeg_rekonstruktion.cpp).
  static void WriteBlock16(JpegComponent& c, int column, int row, const std::int32_t* samples);
  DecodedImage ToImage12();
  // One image row from the upsampled component rows.
  void BuildThreeComponent(const std::uint8_t* const* rows, std::size_t width, std::uint8_t* out);
  void BuildFourComponent(const std::uint8_t* const* rows, std::size_t width, std::uint8_t* out);
  static std::uint32_t YCbCrToRgb(int y, int cb, int cr);
  static int Clamp(int v) noexcept { return v < 0 ? 0 : v > 255 ? 255 : v; }
};

// The lossless pre-scan's answer: the identifiers of the frame and the Adobe
// transform seen before it.
struct JpegDecoder::LosslessHint {
  std::vector<std::int32_t> Ids;
  std::int32_t AdobeTransform = -1;
};

// The walk over the marker segments and its table and header steps (jpeg_marker.cpp).
struct JpegDecoder::Innen {
  static std::optional<LosslessHint> VerlustfreierRahmen(Bytes data);
  static DecodedImage VerlustfreiAlsBild(Bytes data, const LosslessHint& hint);
  static JpegFrame ParseFrame(Bytes data, bool schnell = true);
  static std::size_t FindNextMarker(Bytes data, std::size_t start);
  static JpegFrame ReadFrameHeader(Bytes payload, std::int32_t adobeTransform, bool progressive, bool arithmetic);
  static void EnsureSupportedSampling(const std::vector<JpegComponent>& components);
  static void ReadQuantizationTables(Bytes payload, Tables& t);
  static void ReadHuffmanTables(Bytes payload, Tables& t);
  static void ReadArithmeticConditioning(Bytes payload, Tables& t);
};

}  // namespace ostrel::imaging
