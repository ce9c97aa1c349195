#pragma once
// The MCU and block order of a scan, shared by the Huffman and arithmetic walks: the
// restart step runs before an MCU (interleaved) or block (one component) when exactly
// the restart interval's count has been decoded since the start or the last restart.

#include <cstdint>

#include "imaging/jpeg/jpeg_decoder_intern.h"

namespace ostrel::imaging {

template <typename Neustart, typename Block>
void WalkInterleaved(const JpegDecoder::ScanHeader& scan, std::int32_t restartInterval, int mcuColumns, int mcuRows,
                     Neustart neustart, Block block) {
  // Column and row counted along, not divided out of the MCU number for every MCU.
  std::int64_t seitNeustart = 0;
  for (int zeile = 0; zeile < mcuRows; ++zeile)
    for (int spalte = 0; spalte < mcuColumns; ++spalte) {
      if (restartInterval > 0 && seitNeustart == restartInterval) {
        neustart();
        seitNeustart = 0;
      }
      for (auto* c : scan.Components)
        for (int v = 0; v < c->V; ++v)
          for (int h = 0; h < c->H; ++h) block(*c, spalte * c->H + h, zeile * c->V + v);
      ++seitNeustart;
    }
}

// The component's own block grid, not the padded one.
template <typename Neustart, typename Block>
void WalkSingleComponent(JpegDecoder::JpegComponent& c, std::int32_t restartInterval, Neustart neustart,
                         Block block) {
  std::int64_t seitNeustart = 0;
  for (int zeile = 0; zeile < c.BlocksPerColumn; ++zeile)
    for (int spalte = 0; spalte < c.BlocksPerLine; ++spalte) {
      if (restartInterval > 0 && seitNeustart == restartInterval) {
        neustart();
        seitNeustart = 0;
      }
      block(c, spalte, zeile);
      ++seitNeustart;
    }
}

}  // namespace ostrel::imaging
