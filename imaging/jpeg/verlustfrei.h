#pragma once
// Lossless JPEG (T.81 Annex H) with Huffman (SOF3) or arithmetic (SOF11) coding, 2 to
// 16 bits, 1 to 4 components without subsampling, one scan over all components. A
// decoder of its own: the DNG reader takes its 16-bit samples as they are.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/jpeg/bildbytes.h"
#include "imaging/jpeg/jpeg_huffman_intern.h"

namespace ostrel::imaging {

struct LosslessJpegImage {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Components = 0;
  std::int32_t Precision = 0;
  // Rows from the top, the components of a pixel interleaved in frame order, already
  // shifted left by the point transform. Compared by identity.
  std::shared_ptr<const std::vector<std::uint16_t>> Samples;

  bool operator==(const LosslessJpegImage&) const = default;
  std::string ToString() const;
};

class LosslessJpegDecoder {
 public:
  // The image of the stream's first scan.
  static LosslessJpegImage Decode(Bytes data);

  struct Frame {
    std::int32_t Width = 0, Height = 0, Components = 0, Precision = 0;
    std::vector<std::int32_t> Ids;
  };

  struct HuffmanTable {
    std::array<std::int64_t, 17> MinCode{};
    std::array<std::int64_t, 17> MaxCode{};
    std::array<std::int64_t, 17> ValueOffset{};
    std::vector<std::uint8_t> Values;

    static HuffmanTable Build(const std::uint8_t* counts, std::vector<std::uint8_t> values);
    template <typename Leser>
    int Decode(Leser& reader) const;
  };

  struct State {
    std::array<std::optional<HuffmanTable>, 16> Tables;
    std::array<int, 16> L{};
    std::array<int, 16> U{};
    std::int32_t RestartInterval = 0;
    bool Arithmetic = false;
    std::optional<Frame> Rahmen;
    State() { U.fill(1); }
  };

  static Frame ReadFrame(Bytes payload);
  static void ReadHuffmanTables(Bytes payload, State& s);
  static void ReadConditioning(Bytes payload, State& s);
  static LosslessJpegImage DecodeScan(Bytes data, std::size_t offset, Bytes sos, const State& s);
  static LosslessJpegImage DecodeScanArithmetic(Bytes data, std::size_t offset, Bytes sos, const State& s);
  static std::int32_t ReadDifference(JpegNullbitReader& r, const HuffmanTable& t);
  // Prediction of sample (x, y) of one component over `samples` (pre-shift values,
  // `stride` samples apart per component step), e pixels after the last restart.
  static std::int32_t Predict(int ps, std::int32_t ra, std::int32_t rb, std::int32_t rc);
  static std::int32_t PredictAfterRestart(const Frame& f, int pt, int ps, const std::vector<std::uint16_t>& samples,
                                          int x, int y, int component, std::int64_t e);
};

}  // namespace ostrel::imaging
