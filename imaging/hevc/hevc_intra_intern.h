#pragma once
// The intra decoding of one HEVC picture: arithmetic decoder, context set, coding tree,
// residuals, prediction, transforms and the two loop filters.

#include <cstddef>
#include <cstdint>

#include "imaging/hevc/hevc_bilddekoder.h"
#include "imaging/hevc/hevc_tabellen_intern.h"

namespace ostrel::imaging::hevc_intern {

struct HevcCabacContext {
  std::uint8_t State = 0;
  std::uint8_t Mps = 0;
  static HevcCabacContext Initialize(std::int32_t initValue, std::int32_t qp) noexcept;
  bool operator==(const HevcCabacContext&) const = default;
};

// Past the end of its bytes the decoder reads zero bits, so a short stream decodes.
class HevcCabacDecoder {
 public:
  HevcCabacDecoder(const std::uint8_t* daten, std::size_t laenge) noexcept;
  std::uint32_t DecodeDecision(HevcCabacContext& c) noexcept {
    const std::uint32_t lps = hevc_tabellen::RangeTabLps[c.State][(range_ >> 6) & 3];
    range_ -= lps;
    const std::uint32_t grenze = range_ << bits_;
    std::uint32_t bin;
    if (wert_ < grenze) {
      bin = c.Mps;
      if (c.State < 62) ++c.State;
      if (range_ >= 256) return bin;
      range_ <<= 1;
      --bits_;
    } else {
      bin = 1u - c.Mps;
      wert_ -= grenze;
      if (c.State == 0) c.Mps = static_cast<std::uint8_t>(1 - c.Mps);
      c.State = hevc_tabellen::TransIdxLps[c.State];
      const int n = __builtin_clz(lps) - 23;  // renormalise a 9-bit range in one step
      range_ = lps << n;
      bits_ -= n;
    }
    if (bits_ < 0) Nachladen();
    return bin;
  }
  std::uint32_t DecodeBypass() noexcept {
    if (--bits_ < 0) Nachladen();
    const std::uint32_t grenze = range_ << bits_;
    if (wert_ >= grenze) {
      wert_ -= grenze;
      return 1;
    }
    return 0;
  }
  // n bypass bins at once, the first the most significant: the offset after n more bits
  // divided by the range (the bits below them do not change the quotient).
  std::uint32_t DecodeBypassBits(int n) noexcept {
    std::uint32_t v = 0;
    while (n > 16) {
      v = (v << 16) | BypassBlock(16);
      n -= 16;
    }
    return n > 0 ? (v << n) | BypassBlock(n) : v;
  }
  std::uint32_t DecodeTerminate() noexcept;
  // Right after construction: an encoder never starts with an offset of 510 or 511, and
  // from there a bypass quotient could exceed its bit count.
  bool StartGueltig() const noexcept { return (wert_ >> bits_) < 510; }

 private:
  // 1 <= n <= 16: at most 23 spare bits below the 9-bit offset fit the 32-bit value.
  std::uint32_t BypassBlock(int n) noexcept {
    while (bits_ < n) Byte();
    bits_ -= n;
    const std::uint32_t teiler = range_ << bits_;
    const std::uint32_t q = wert_ / teiler;
    wert_ -= q * teiler;
    return q;
  }
  void Byte() noexcept {
    wert_ = (wert_ << 8) | (pos_ < laenge_ ? daten_[pos_] : 0u);
    ++pos_;
    bits_ += 8;
  }
  void Nachladen() noexcept {
    while (bits_ < 0) Byte();
  }
  // The offset is kept as wert_ >> bits_ with bits_ spare bits below it already read.
  const std::uint8_t* daten_;
  std::size_t laenge_;
  std::size_t pos_ = 0;
  std::uint32_t range_ = 510;
  std::uint32_t wert_ = 0;
  int bits_ = 0;
};

struct HevcContextModels {
  HevcCabacContext SaoMerge[1], SaoType[1], SplitCu[3], TransquantBypass[1], PartMode[1], PrevIntraLuma[1],
      IntraChroma[1], CbfLuma[2], CbfChroma[5], SplitTransform[3], LastX[18], LastY[18], CodedSubBlock[4],
      SigCoeff[44], Greater1[24], Greater2[6], CuQpDelta[2], TransformSkip[2];
  explicit HevcContextModels(std::int32_t sliceQpY) noexcept;
  HevcContextModels(const HevcContextModels&) = default;
  HevcContextModels& operator=(const HevcContextModels&) = default;
};

// The whole picture, from the three NAL units; the refusals and damage as the picture
// decoder reports them.
HevcPictureDecoder::Picture DecodeIntraPicture(HevcBytes spsNal, HevcBytes ppsNal, HevcBytes sliceNal);

}  // namespace ostrel::imaging::hevc_intern
