#pragma once
// Byte-built AV1 streams for the decode tests: a reduced still-picture sequence header
// and key frame header written field by field, wrapped as OBUs.
#include <cstdint>
#include <vector>

namespace ostrel::imaging::av1strom {

using Bytes = std::vector<std::uint8_t>;

class Bits {
 public:
  void Put(std::uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bits_.push_back(((v >> i) & 1) != 0);
  }
  // With trailing bits: a one, then zeros to the byte.
  Bytes Fertig(bool abschluss = true) const {
    std::vector<bool> b = bits_;
    if (abschluss) b.push_back(true);
    while (b.size() % 8) b.push_back(false);
    Bytes out(b.size() / 8, 0);
    for (std::size_t i = 0; i < b.size(); ++i)
      if (b[i]) out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    return out;
  }

 private:
  std::vector<bool> bits_;
};

inline int Breite(std::uint64_t v) {
  int n = 1;
  while ((v >> n) != 0) ++n;
  return n;
}

struct Sequenz {
  int Profil = 0;
  std::uint32_t W = 16, H = 16;
  Bytes Bau() const {
    Bits b;
    b.Put(static_cast<std::uint64_t>(Profil), 3);
    b.Put(1, 1);  // still_picture
    b.Put(1, 1);  // reduced_still_picture_header
    b.Put(0, 5);  // seq_level_idx
    const int wb = Breite(W - 1), hb = Breite(H - 1);
    b.Put(static_cast<std::uint64_t>(wb - 1), 4);
    b.Put(static_cast<std::uint64_t>(hb - 1), 4);
    b.Put(W - 1, wb);
    b.Put(H - 1, hb);
    b.Put(0, 6);  // 128x128, filter intra, edge filter, superres, cdef, restoration
    b.Put(0, 1);  // high_bitdepth
    if (Profil != 1) b.Put(0, 1);  // mono_chrome
    b.Put(0, 1);  // color_description_present_flag
    b.Put(0, 1);  // color_range
    b.Put(0, 2);  // chroma_sample_position
    b.Put(0, 1);  // separate_uv_delta_q
    b.Put(0, 1);  // film_grain_params_present
    return b.Fertig();
  }
};

struct Rahmen {
  bool Bildschirm = false, Intrabc = false, Qm = false, Segmente = false, DeltaQ = false, DeltaLf = false;
  int BaseQ = 40;
  int KachelBytes = 8;
  int KachelBits = 0;  // the zero bits that end the tile count loops (0 for one superblock)
  Bytes Bau() const {
    Bits b;
    b.Put(0, 1);  // disable_cdf_update
    b.Put(Bildschirm, 1);
    if (Bildschirm) b.Put(0, 1);  // force_integer_mv
    b.Put(0, 1);  // render_and_frame_size_different
    if (Bildschirm) b.Put(Intrabc, 1);
    b.Put(1, 1);  // uniform_tile_spacing_flag
    b.Put(0, KachelBits);
    b.Put(static_cast<std::uint64_t>(BaseQ), 8);
    b.Put(0, 3);  // no dc/ac deltas
    b.Put(Qm, 1);
    if (Qm) b.Put(0, 8);
    b.Put(Segmente, 1);
    if (Segmente) b.Put(0, 64);
    if (BaseQ > 0) {
      b.Put(DeltaQ, 1);
      if (DeltaQ) {
        b.Put(0, 2);
        if (!Intrabc) {
          b.Put(DeltaLf, 1);
          if (DeltaLf) b.Put(0, 3);
        }
      }
    }
    if (BaseQ > 0 && !Intrabc) b.Put(0, 6 + 6 + 3 + 1);  // loop filter levels, sharpness, deltas
    if (BaseQ > 0) b.Put(0, 1);  // tx_mode_select
    b.Put(0, 1);  // reduced_tx_set
    Bytes kopf = b.Fertig(false);
    kopf.insert(kopf.end(), static_cast<std::size_t>(KachelBytes), 0);
    return kopf;
  }
};

inline Bytes Obu(int typ, const Bytes& nutz) {
  Bytes o = {static_cast<std::uint8_t>((typ << 3) | 2)};
  std::size_t n = nutz.size();
  do {
    std::uint8_t byte = n & 0x7F;
    n >>= 7;
    if (n) byte |= 0x80;
    o.push_back(byte);
  } while (n);
  o.insert(o.end(), nutz.begin(), nutz.end());
  return o;
}

inline Bytes Verbinde(std::initializer_list<Bytes> teile) {
  Bytes alles;
  for (const Bytes& t : teile) alles.insert(alles.end(), t.begin(), t.end());
  return alles;
}

}  // namespace ostrel::imaging::av1strom
