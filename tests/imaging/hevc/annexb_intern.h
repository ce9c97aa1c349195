/*
 * Cuts a byte stream at its 00 00 01 start codes and keeps the first unit of each kind, header and
 * emulation bytes included; a kind that does not occur stays empty.
 */
#pragma once
// The first SPS, PPS and slice NAL unit of an Annex B stream, as the decoder takes them.
#include <cstdint>
#include <vector>

namespace ostrel::imaging::hevctest {

struct Einheiten {
  std::vector<std::uint8_t> Sps, Pps, Slice;
};

inline Einheiten Zerlege(const std::vector<std::uint8_t>& d) {
  std::vector<std::vector<std::uint8_t>> nals;
  std::size_t i = 0, start = 0;
  bool drin = false;
  // Drops trailing zeros, since the first zero of a four-byte start code 00 00 00 01 falls into
  // the unit before it.
  auto schliesse = [&](std::size_t ende) {
    while (ende > start && d[ende - 1] == 0) --ende;
    nals.emplace_back(d.begin() + static_cast<std::ptrdiff_t>(start), d.begin() + static_cast<std::ptrdiff_t>(ende));
  };
  while (i + 3 <= d.size()) {
    if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) {
      if (drin) schliesse(i);
      i += 3;
      start = i;
      drin = true;
    } else {
      ++i;
    }
  }
  if (drin) schliesse(d.size());
  Einheiten e;
  for (const auto& n : nals) {
    if (n.size() < 2) continue;
    // A first byte of 0x42 gives 33.
    const int typ = (n[0] >> 1) & 63;
    if (typ == 33 && e.Sps.empty()) e.Sps = n;
    else if (typ == 34 && e.Pps.empty()) e.Pps = n;
    else if (typ < 32 && e.Slice.empty()) e.Slice = n;
  }
  return e;
}

}  // namespace ostrel::imaging::hevctest
