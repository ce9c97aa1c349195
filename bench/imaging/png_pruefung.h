#pragma once
// The PNG anchors and the checks on both sides. Our decoder verifies the deflate stream's
// Adler-32 (zlib does as it inflates) and computes no chunk CRCs; libspng by default
// checks both. A fair pair gives both sides the same checks, and the only set libspng
// and ours can both have is "chunk CRCs and Adler-32": ours then runs `PruefeChunkCrcs`
// (zlib's crc32 over every chunk's type and data, as a checking decoder does) before
// its decode, beside libspng's default. libspng's other setting, SPNG_CRC_USE for both
// kinds of chunk, skips the chunk CRCs and, as its header says, the Adler-32 as well:
// beside ours alone it leaves ours one check more.

#include <spng.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ostrel::bank {

// Every chunk's CRC after the signature; throws on the first that does not match.
inline void PruefeChunkCrcs(const std::vector<std::uint8_t>& d) {
  std::size_t pos = 8;
  while (pos + 12 <= d.size()) {
    const std::uint32_t laenge = (std::uint32_t(d[pos]) << 24) | (std::uint32_t(d[pos + 1]) << 16) |
                                 (std::uint32_t(d[pos + 2]) << 8) | d[pos + 3];
    if (laenge > d.size() - pos - 12) throw std::runtime_error("PNG-Chunk zu lang");
    const std::uint8_t* typ = d.data() + pos + 4;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), typ, static_cast<uInt>(laenge + 4));
    const std::uint8_t* q = typ + 4 + laenge;
    const std::uint32_t gespeichert =
        (std::uint32_t(q[0]) << 24) | (std::uint32_t(q[1]) << 16) | (std::uint32_t(q[2]) << 8) | q[3];
    if (crc != gespeichert) throw std::runtime_error("PNG-Chunk-CRC falsch");
    const bool ende = typ[0] == 'I' && typ[1] == 'E' && typ[2] == 'N' && typ[3] == 'D';
    pos += 12 + laenge;
    if (ende) break;
  }
}

// libspng into a fresh RGBA8 buffer (as ours allocates its image); `pruefen` false sets
// SPNG_CRC_USE for critical and ancillary chunks. Throws when libspng reports an error.
inline std::unique_ptr<std::uint8_t[]> SpngRgba8(const std::vector<std::uint8_t>& d, bool pruefen) {
  spng_ctx* ctx = spng_ctx_new(0);
  if (!pruefen) spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
  spng_set_png_buffer(ctx, d.data(), d.size());
  std::size_t groesse = 0;
  spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &groesse);
  auto aus = std::make_unique_for_overwrite<std::uint8_t[]>(groesse);
  const int r = spng_decode_image(ctx, aus.get(), groesse, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  spng_ctx_free(ctx);
  if (r != 0) throw std::runtime_error(spng_strerror(r));
  return aus;
}

}  // namespace ostrel::bank
