#pragma once
// Windows icons and cursors (ICO, CUR: PNG entries or bitmaps with an AND mask) and
// animated cursors (RIFF ACON, whose frames are icon files of their own). A damaged
// member is skipped as long as another one decodes.

#include <cstdint>
#include <string>

#include "base/liste.h"
#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging {

struct IconImage {
  std::shared_ptr<const RgbaImage> Image;
  std::int32_t HotspotX = 0;  // cursors only; 0 for icons
  std::int32_t HotspotY = 0;

  bool operator==(const IconImage&) const = default;
  std::string ToString() const;
};

struct AniFrame {
  std::shared_ptr<const RgbaImage> Image;
  std::int32_t HotspotX = 0;
  std::int32_t HotspotY = 0;
  std::int32_t DisplayJiffies = 0;  // 1/60 s, as stored

  bool operator==(const AniFrame&) const = default;
  std::string ToString() const;
};

struct AniCursor {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  Liste<AniFrame> Frames;
  Liste<std::int32_t> Sequence;  // frame indices in display order

  bool operator==(const AniCursor&) const = default;
  std::string ToString() const;
};

class IcoDecoder {
 public:
  static Liste<IconImage> DecodeAll(Bytes data);
  // The entry with the most pixels; the first of equal ones.
  static std::shared_ptr<const RgbaImage> Decode(Bytes data);
  static RgbaImage DecodeEntry(Bytes entry);
  static RgbaImage DecodeDib(Bytes entry);
  static void ApplyAndMask(Bytes entry, std::int32_t palette, std::vector<std::uint8_t>& rgba, std::int32_t width,
                           std::int32_t height, std::int32_t bits);
};

class AniDecoder {
 public:
  static bool IstAni(Bytes data) noexcept;
  static AniCursor Decode(Bytes data);
};

}  // namespace ostrel::imaging
