#pragma once
// What the lossless decoder's steps share behind LosslessJpegDecoder: the frame, the
// Huffman tables and conditioning of the walk, and the scan decoders with their
// predictions (verlustfrei.cpp).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/jpeg/bildbytes.h"
#include "imaging/jpeg/jpeg_huffman_intern.h"
#include "imaging/jpeg/verlustfrei.h"

namespace ostrel::imaging {

struct LosslessJpegDecoder::Frame {
  std::int32_t Width = 0, Height = 0, Components = 0, Precision = 0;
  std::vector<std::int32_t> Ids;
};

struct LosslessJpegDecoder::HuffmanTable {
  std::array<std::int64_t, 17> MinCode{};
  std::array<std::int64_t, 17> MaxCode{};
  std::array<std::int64_t, 17> ValueOffset{};
  std::vector<std::uint8_t> Values;

  static HuffmanTable Build(const std::uint8_t* counts, std::vector<std::uint8_t> values);
  template <typename Leser>
  int Decode(Leser& reader) const;
};

struct LosslessJpegDecoder::State {
  std::array<std::optional<HuffmanTable>, 16> Tables;
  std::array<int, 16> L{};
  std::array<int, 16> U{};
  std::int32_t RestartInterval = 0;
  bool Arithmetic = false;
  std::optional<Frame> Rahmen;
  State() { U.fill(1); }
};

struct LosslessJpegDecoder::Innen {
  static Frame ReadFrame(Bytes payload);
  static void ReadHuffmanTables(Bytes payload, State& s);
  static void ReadConditioning(Bytes payload, State& s);
  static LosslessJpegImage DecodeScan(Bytes data, std::size_t offset, Bytes sos, const State& s);
  static LosslessJpegImage DecodeScanArithmetic(Bytes data, std::size_t offset, Bytes sos, const State& s);
  static std::int32_t ReadDifference(JpegNullbitReader& r, const HuffmanTable& t);
  // Sample (x, y) of one component predicted over `samples` (pre-shift values), e pixels
  // after the last restart.
  static std::int32_t PredictAfterRestart(const Frame& f, int pt, int ps, const std::vector<std::uint16_t>& samples,
                                          int x, int y, int component, std::int64_t e);
};

}  // namespace ostrel::imaging
