#pragma once
// Steps the SPS, PPS and slice header readers share.

#include <cstdint>
#include <vector>

#include "imaging/hevc/hevc_kopf.h"

namespace ostrel::imaging::hevc_intern {

// Sums of read values and their offsets wrap around in 32 bits, as values are stored as
// read: a damaged ue(v) near 2^32 must not overflow a signed int.
inline std::int32_t Summe(std::int64_t a, std::int64_t b) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(a + b)));
}

// The payload after the two-byte NAL header, emulation-free; shorter than 3 bytes is
// damage with `zuKurz`.
std::vector<std::uint8_t> NutzdatenOhneKopf(HevcBytes nal, const char* zuKurz);
void SkipScalingListData(HevcBitReader& r);
// One st_ref_pic_set; returns its number of delta pictures. `zaehler` holds the counts
// of the sets before it (the SPS's sets for a slice header's own set).
std::int32_t ParseShortTermRefPicSet(HevcBitReader& r, std::int32_t index, std::int32_t anzahlSaetze,
                                     const std::vector<std::int32_t>& zaehler);

}  // namespace ostrel::imaging::hevc_intern
