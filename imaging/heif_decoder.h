#pragma once
// The HEIF reader (HEIF, HEIC and AVIF): its entry and its result. The reader lives in
// imaging/heif/; the pixel decoders it calls are imaging/hevc/ and imaging/av1/.

#include <cstdint>
#include <memory>
#include <string>

#include "imaging/av1/av1_kopf.h"
#include "imaging/bild.h"
#include "imaging/hevc/hevc_kopf.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

struct HeifImageInfo {
  std::uint32_t PrimaryItemId = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::string ItemType;
  bool IsDecoded = false;                    // exactly when Image is present
  std::shared_ptr<const RgbaImage> Image;    // 8 bits per channel, straight alpha
  std::string Status;                        // what was read or decoded and, without pixels, why not
  std::shared_ptr<const HevcSequenceParameterSet> HevcSps;  // HEVC items only
  std::int32_t BitstreamLength = 0;
  std::shared_ptr<const Av1SequenceHeader> Av1Sequence;      // AV1 items only
  std::shared_ptr<const Av1Configuration> Av1Config;         // AV1 items only
  std::shared_ptr<const RgbaImage> DepthImage;
  std::shared_ptr<const Rgba64Image> Image64;

  bool operator==(const HeifImageInfo&) const = default;
  std::string ToString() const;
};

class HeifDecoder {
 public:
  HeifDecoder() = delete;
  // Container errors are UngueltigeDaten; every later failure is told in Status.
  static HeifImageInfo Parse(Bytes data);

  // One ISO base media box: its type (bytes above 127 read "?"), the position of its
  // content and of the first byte after it.
  struct Box {
    std::string Type;
    std::int32_t ContentStart = 0;
    std::int32_t End = 0;

    bool operator==(const Box&) const = default;
    std::string ToString() const;
  };
};

}  // namespace ostrel::imaging
