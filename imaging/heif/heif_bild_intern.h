#pragma once
// The pixel steps of the HEIF reader: decoded pictures wrapped as images (HEVC
// pictures cropped to their item's ispe), alpha from an auxiliary image, and the
// named steps of the HEVC road the tests reach.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/bild.h"
#include "imaging/hevc/hevc_bilddekoder.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

struct Dekodiert {
  std::shared_ptr<const RgbaImage> Bild;
  std::shared_ptr<const Rgba64Image> Bild64;  // when the picture has more than 8 bits
};

// The picture at its coded size, cropped top left to w x h when both are positive and
// smaller: the coded size carries up to a CTB less one of encoder padding.
Dekodiert AusHevc(const HevcPictureDecoder::Picture& bild, std::int32_t w, std::int32_t h);

// A copy of `bild` whose alpha is the luma of `alpha` (an image of the same size; any
// other size leaves `bild` as it is).
std::shared_ptr<const RgbaImage> ApplyAlphaAuxiliary(const RgbaImage& bild, const RgbaImage& alpha);
std::shared_ptr<const Rgba64Image> ApplyAlphaAuxiliary64(const Rgba64Image& bild, const Rgba64Image& alpha);

bool KodierteGroessePasstZurIspe(const HevcSequenceParameterSet& sps, std::int32_t w, std::int32_t h);
std::optional<std::vector<std::uint8_t>> ExtractFirstSliceNal(Bytes daten, std::int32_t n);
std::string ChromaName(std::int32_t idc);

}  // namespace ostrel::imaging
