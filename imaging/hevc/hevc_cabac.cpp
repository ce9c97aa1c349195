// The arithmetic decoding engine and the context set of an I slice.
#include "imaging/hevc/hevc_intra_intern.h"

#include <algorithm>

namespace ostrel::imaging::hevc_intern {

// Prepares the arithmetic decoding of a slice and reads its end flag. HevcContextModels runs each
// table value through Initialize at the slice QP, while the HevcCabacDecoder constructor loads the
// first 9-bit offset. DecodeAllCtbs builds a new decoder for each wavefront row and calls
// DecodeTerminate after each CTB.
HevcCabacContext HevcCabacContext::Initialize(std::int32_t initValue, std::int32_t qp) noexcept {
  const std::int32_t m = 5 * (initValue >> 4) - 45;
  const std::int32_t n = 8 * (initValue & 15) - 16;
  // The clamp to 1..126 keeps State within 0..62. For 154, m = 0 and n = 64, so pre is 64 at any
  // QP: State 0, Mps 1.
  const std::int32_t pre = std::clamp(((m * std::clamp(qp, 0, 51)) >> 4) + n, 1, 126);
  HevcCabacContext c;
  if (pre <= 63) {
    c.State = static_cast<std::uint8_t>(63 - pre);
    c.Mps = 0;
  } else {
    c.State = static_cast<std::uint8_t>(pre - 64);
    c.Mps = 1;
  }
  return c;
}

HevcCabacDecoder::HevcCabacDecoder(const std::uint8_t* daten, std::size_t laenge) noexcept
    : daten_(daten), laenge_(laenge) {
  for (int i = 0; i < 2; ++i) {
    wert_ = (wert_ << 8) | (pos_ < laenge_ ? daten_[pos_] : 0u);
    ++pos_;
  }
  bits_ = 7;  // 16 bits read, the offset is their top 9
}

std::uint32_t HevcCabacDecoder::DecodeTerminate() noexcept {
  // The top 2 of the range stand for "end". The range was at least 256, so at least 254 remains
  // and one doubling renormalises it. After a 1 nothing is renormalised, so no further bins may be
  // read.
  range_ -= 2;
  if (wert_ >= (range_ << bits_)) return 1;
  if (range_ < 256) {
    range_ <<= 1;
    if (--bits_ < 0) Nachladen();
  }
  return 0;
}

namespace {
template <std::size_t N>
void Fuelle(HevcCabacContext (&ziel)[N], const std::uint8_t* werte, std::size_t anzahl, std::int32_t qp) {
  // Contexts beyond the end of the table start at 154, the value that does not depend on the QP.
  for (std::size_t i = 0; i < N; ++i) ziel[i] = HevcCabacContext::Initialize(i < anzahl ? werte[i] : 154, qp);
}
#define OSTREL_HEVC_FUELLE(feld) Fuelle(feld, hevc_tabellen::Init##feld, std::size(hevc_tabellen::Init##feld), qp)
}  // namespace

HevcContextModels::HevcContextModels(std::int32_t qp) noexcept {
  OSTREL_HEVC_FUELLE(SaoMerge);
  OSTREL_HEVC_FUELLE(SaoType);
  OSTREL_HEVC_FUELLE(SplitCu);
  OSTREL_HEVC_FUELLE(TransquantBypass);
  OSTREL_HEVC_FUELLE(PartMode);
  OSTREL_HEVC_FUELLE(PrevIntraLuma);
  OSTREL_HEVC_FUELLE(IntraChroma);
  OSTREL_HEVC_FUELLE(CbfLuma);
  OSTREL_HEVC_FUELLE(CbfChroma);
  OSTREL_HEVC_FUELLE(SplitTransform);
  OSTREL_HEVC_FUELLE(LastX);
  OSTREL_HEVC_FUELLE(LastY);
  OSTREL_HEVC_FUELLE(CodedSubBlock);
  OSTREL_HEVC_FUELLE(SigCoeff);
  OSTREL_HEVC_FUELLE(Greater1);
  OSTREL_HEVC_FUELLE(Greater2);
  OSTREL_HEVC_FUELLE(CuQpDelta);
  OSTREL_HEVC_FUELLE(TransformSkip);
}

}  // namespace ostrel::imaging::hevc_intern
