#pragma once
// Byte-built NAL units for the HEVC tests.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace ostrel::imaging::hevctest {

using Bytes = std::vector<std::uint8_t>;

// Writes bits most significant first, with Exp-Golomb codes, for byte-built NAL units.
class BitSchreiber {
 public:
  BitSchreiber& Bits(std::uint32_t wert, int n) {
    for (int i = n - 1; i >= 0; --i) Bit((wert >> i) & 1);
    return *this;
  }
  BitSchreiber& Bit(int b) {
    if (n_ % 8 == 0) bytes_.push_back(0);
    if (b) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (n_ % 8));
    ++n_;
    return *this;
  }
  BitSchreiber& Ue(std::uint32_t k) {
    const std::uint64_t v = std::uint64_t{k} + 1;
    int laenge = 0;
    while ((v >> laenge) > 1) ++laenge;
    for (int i = 0; i < laenge; ++i) Bit(0);
    for (int i = laenge; i >= 0; --i) Bit((v >> i) & 1);
    return *this;
  }
  BitSchreiber& Se(std::int32_t v) { return Ue(v > 0 ? 2 * v - 1 : -2 * v); }
  Bytes Nal(std::uint8_t typ) const {
    Bytes nal(bytes_.size() + 2);
    nal[0] = static_cast<std::uint8_t>(typ << 1);
    nal[1] = 1;
    std::copy(bytes_.begin(), bytes_.end(), nal.begin() + 2);
    return nal;
  }

 private:
  Bytes bytes_;
  int n_ = 0;
};

// The plainest PPS (NAL type 34): no tools, no offsets; `id`, the SPS it names and
// dependent slice segments as given.
inline Bytes PlainPps(std::uint32_t id = 0, std::uint32_t sps = 0, bool abhaengig = false) {
  BitSchreiber w;
  w.Ue(id).Ue(sps).Bit(abhaengig).Bit(0).Bits(0, 3).Bit(0).Bit(0);
  w.Ue(0).Ue(0).Se(0);
  w.Bit(0).Bit(0).Bit(0);
  w.Se(0).Se(0).Bit(0).Bit(0).Bit(0).Bit(0).Bit(0).Bit(0);
  w.Bit(0).Bit(0);
  w.Bit(0).Bit(0).Ue(0).Bit(0);
  w.Bit(1);
  return w.Nal(34);
}

}  // namespace ostrel::imaging::hevctest
