#pragma once
// What the dispatcher needs of the HEIF reader (HEIF, HEIC and AVIF): its entry and the
// parts of its result it reads. The reader comes later; until then it reports every
// file as not decoded in its status text (imaging/ausstehend/), and the real reader
// replaces that definition. The result's members that name the coded streams' own
// records (parameter sets, AV1 headers) join with the reader.

#include <cstdint>
#include <memory>
#include <string>

#include "imaging/bild.h"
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
  std::int32_t BitstreamLength = 0;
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
};

}  // namespace ostrel::imaging
