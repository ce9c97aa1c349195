/*
 * Turns decisions, bypass bins and terminations into CABAC bytes. Bins narrow or shift the
 * interval held in low and range; when fewer than 12 bits are free, one byte moves out of low and
 * is held back while a carry could still change it. The caller finishes with Ende(1) and then a
 * single Fertig, which flushes what is held.
 */
#pragma once
// A test-side CABAC encoder for the arithmetic decoder's round trips.
#include <cstdint>
#include <vector>

#include "imaging/hevc/hevc_intra_intern.h"

namespace ostrel::imaging::hevctest {

using hevc_intern::HevcCabacContext;
namespace T = hevc_tabellen;

// The encoding engine, the mirror of the decoder's (carry propagation through buffered
// 0xFF bytes).
class Kodierer {
 public:
  void Entscheidung(HevcCabacContext& c, int bin) {
    const std::uint32_t lps = T::RangeTabLps[c.State][(range_ >> 6) & 3];
    range_ -= lps;
    if (bin != c.Mps) {
      int n = 0;
      while ((lps << n) < 256) ++n;
      low_ = (low_ + range_) << n;
      range_ = lps << n;
      // Tested before the state moves, because state 1 also falls to 0 but keeps its likely value.
      if (c.State == 0) c.Mps = static_cast<std::uint8_t>(1 - c.Mps);
      c.State = T::TransIdxLps[c.State];
      bitsLeft_ -= n;
    } else {
      if (c.State < 62) ++c.State;
      if (range_ >= 256) return;
      low_ <<= 1;
      range_ <<= 1;
      --bitsLeft_;
    }
    Pruefe();
  }
  void Bypass(int bin) {
    // Doubling low with range unchanged has the effect of halving range, so no renormalisation
    // follows.
    low_ <<= 1;
    if (bin) low_ += range_;
    --bitsLeft_;
    Pruefe();
  }
  void Ende(int bin) {
    range_ -= 2;
    if (bin) {
      low_ += range_;
      low_ <<= 7;
      range_ = 2 << 7;
      bitsLeft_ -= 7;
    } else if (range_ >= 256) {
      return;
    } else {
      low_ <<= 1;
      range_ <<= 1;
      --bitsLeft_;
    }
    Pruefe();
  }
  std::vector<std::uint8_t> Fertig() {
    // A last carry raises the held byte by one and turns the 0xFF bytes after it into zeros.
    if ((low_ >> (32 - bitsLeft_)) != 0) {
      aus_.push_back(static_cast<std::uint8_t>(gepuffert_ + 1));
      for (; anzahl_ > 1; --anzahl_) aus_.push_back(0);
      low_ -= std::uint64_t{1} << (32 - bitsLeft_);
    } else {
      if (anzahl_ > 0) aus_.push_back(static_cast<std::uint8_t>(gepuffert_));
      for (; anzahl_ > 1; --anzahl_) aus_.push_back(0xff);
    }
    // the rest of low, then the stop bit and alignment
    std::uint64_t rest = low_ >> 8;
    int bits = 24 - bitsLeft_;
    rest = (rest << 1) | 1;
    ++bits;
    while (bits % 8 != 0) {
      rest <<= 1;
      ++bits;
    }
    for (int i = bits - 8; i >= 0; i -= 8) aus_.push_back(static_cast<std::uint8_t>(rest >> i));
    return aus_;
  }

 private:
  void Pruefe() {
    // At least 12 bits are free before a step and it uses at most 7, so one byte suffices: 12 - 7
    // + 8 = 13.
    if (bitsLeft_ < 12) Schreibe();
  }
  void Schreibe() {
    const std::uint32_t kopf = static_cast<std::uint32_t>(low_ >> (24 - bitsLeft_));
    bitsLeft_ += 8;
    low_ &= 0xffffffffu >> bitsLeft_;
    if (kopf == 0xff) {
      ++anzahl_;
    } else if (anzahl_ > 0) {
      const std::uint32_t uebertrag = kopf >> 8;
      aus_.push_back(static_cast<std::uint8_t>(gepuffert_ + uebertrag));
      gepuffert_ = kopf & 0xff;
      for (; anzahl_ > 1; --anzahl_) aus_.push_back(static_cast<std::uint8_t>(0xff + uebertrag));
    } else {
      anzahl_ = 1;
      gepuffert_ = kopf;
    }
  }
  std::uint64_t low_ = 0;
  std::uint32_t range_ = 510;
  int bitsLeft_ = 23;
  int anzahl_ = 0;
  // A first byte of 0xFF only raises the count, so this must already be 0xFF.
  std::uint32_t gepuffert_ = 0xff;
  std::vector<std::uint8_t> aus_;
};

}  // namespace ostrel::imaging::hevctest
