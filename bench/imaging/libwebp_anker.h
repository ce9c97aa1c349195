#pragma once
// libwebp as the WebP decoders' anchor: into a fresh RGBA output, as ours allocates its
// image, without fancy upsampling (our decoder's rule).

#include <webp/decode.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ostrel::bench {

inline std::unique_ptr<std::uint8_t[]> LibwebpDekodiere(const std::uint8_t* daten, std::size_t groesse) {
  int w = 0, h = 0;
  if (!WebPGetInfo(daten, groesse, &w, &h)) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  auto puffer = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
  WebPDecoderConfig cfg;
  WebPInitDecoderConfig(&cfg);
  cfg.options.no_fancy_upsampling = 1;
  cfg.output.colorspace = MODE_RGBA;
  cfg.output.is_external_memory = 1;
  cfg.output.u.RGBA.rgba = puffer.get();
  cfg.output.u.RGBA.stride = w * 4;
  cfg.output.u.RGBA.size = bytes;
  if (WebPDecode(daten, groesse, &cfg) != VP8_STATUS_OK) return nullptr;
  return puffer;
}

}  // namespace ostrel::bench
