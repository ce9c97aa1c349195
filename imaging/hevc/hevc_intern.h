#pragma once
// Steps the SPS, PPS and slice header readers share.

#include <cstdint>
#include <vector>

#include "imaging/hevc/hevc_kopf.h"

namespace ostrel::imaging::hevc_intern {

// The payload after the two-byte NAL header, emulation-free; shorter than 3 bytes is
// damage with `zuKurz`.
std::vector<std::uint8_t> NutzdatenOhneKopf(HevcBytes nal, const char* zuKurz);
void SkipScalingListData(HevcBitReader& r);
// One st_ref_pic_set; returns its number of delta pictures. `zaehler` holds the counts
// of the sets before it (the SPS's sets for a slice header's own set).
std::int32_t ParseShortTermRefPicSet(HevcBitReader& r, std::int32_t index, std::int32_t anzahlSaetze,
                                     const std::vector<std::int32_t>& zaehler);

}  // namespace ostrel::imaging::hevc_intern
