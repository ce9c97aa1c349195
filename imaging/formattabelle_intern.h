#pragma once
// The one table of image formats: how each is recognised from its first bytes, the
// limits its callers pass, and its decoding entries. The dispatcher (Rasterbild), the
// front end (Bilddatei) and the readers that embed other formats (ICNS, ICO) all look
// formats up here, so no second list of signatures or decoders can drift from it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/zeit.h"
#include "graphics/bild.h"
#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"
#include "imaging/rasterformat.h"

namespace ostrel::imaging {

struct Formateintrag {
  Rasterformat Format;
  // The first bytes name the format; null where the format has no signature of its own
  // that any caller tests.
  bool (*Erkennt)(Bytes data) noexcept;
  // Total pixels of all frames the front end lets an animated file produce; 0 for a
  // format without frames.
  std::int64_t Bildfolgenbudget;
  // One 8-bit straight-alpha image; null where the format has no such result.
  RgbaImage (*Rgba)(Bytes data);
  // Rasterbild::Dekodiere serves the format (JPEG, PNG and TIFF have their own paths
  // even where Rgba exists for readers that embed them).
  bool ImDispatcher;
  // The front end's bitmap, still or animated; null for formats it does not open.
  graphics::BitmapPtr (*Bitmap)(Bytes data);
};

class Formattabelle {
 public:
  Formattabelle() = delete;

  // Every format, in the order of the enumeration.
  static std::span<const Formateintrag> Alle() noexcept;
  // Null for a value outside the enumeration.
  static const Formateintrag* Von(Rasterformat format) noexcept;
  // The first entry the front end opens whose signature the bytes carry; null when none.
  static const Formateintrag* FuerBilddatei(Bytes data) noexcept;
  // A bitmap at the front end's resolution over premultiplied pixels.
  static graphics::BitmapPtr AusPixeln(std::int32_t w, std::int32_t h, std::vector<std::uint32_t> pixel);
  // A frame's delay as it plays: 10 ms or less plays as the common default.
  static Zeitspanne Anzeigedauer(std::int32_t ms);
  // The bitmap's loop count from GIF's extension, which counts repetitions after the
  // first play.
  static std::int32_t Schleifen(bool erweiterung, std::int32_t wiederholungen) noexcept;
};

}  // namespace ostrel::imaging
