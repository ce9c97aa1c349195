// The tile's arithmetic decoder and the two CDF families each tile starts from.
#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "imaging/av1/av1_entropie.h"
#include "imaging/av1/av1_tabellen_intern.h"

namespace ostrel::imaging {

Av1SymbolDecoder::Av1SymbolDecoder(std::span<const std::uint8_t> tile, bool disableCdfUpdate)
    : daten_(tile), disableCdfUpdate_(disableCdfUpdate) {
  const std::int64_t bits = static_cast<std::int64_t>(tile.size()) * 8;
  const int numBits = static_cast<int>(std::min<std::int64_t>(bits, 15));
  const std::int64_t buf = ReadBits(numBits);
  const std::int64_t padded = buf << (15 - numBits);
  value_ = ((std::int64_t{1} << 15) - 1) ^ padded;
  range_ = std::int64_t{1} << 15;
  maxBits_ = bits - 15;
}

int Av1SymbolDecoder::FloorLog2(std::int64_t x) noexcept {
  int s = -1;
  while (x > 0) {
    x >>= 1;
    ++s;
  }
  return s;
}

// Past the end of the tile every bit is zero.
std::uint32_t Av1SymbolDecoder::ReadBits(int n) {
  std::uint32_t v = 0;
  const std::int64_t ende = static_cast<std::int64_t>(daten_.size()) * 8;
  for (int i = 0; i < n; ++i, ++pos_) {
    std::uint32_t bit = 0;
    if (pos_ < ende) bit = (daten_[static_cast<std::size_t>(pos_ >> 3)] >> (7 - (pos_ & 7))) & 1u;
    v = (v << 1) | bit;
  }
  return v;
}

int Av1SymbolDecoder::ReadSymbol(std::span<std::uint16_t> cdf) {
  if (cdf.size() < 3)
    throw ArgumentFehler("AV1: Eine Wahrscheinlichkeitstabelle braucht mindestens zwei Symbole und den Zaehler.", "cdf");
  return Decode(cdf, static_cast<int>(cdf.size()) - 1, !disableCdfUpdate_);
}

bool Av1SymbolDecoder::ReadBool() {
  std::uint16_t cdf[3] = {1 << 14, 1 << 15, 0};
  return Decode(cdf, 2, false) == 1;
}

std::uint32_t Av1SymbolDecoder::ReadLiteral(int n) {
  if (n < 0 || n > 32) throw BereichsFehler("bits", std::to_string(n), "AV1: 0 bis 32 Bit sind erlaubt.");
  std::uint32_t x = 0;
  for (int i = 0; i < n; ++i) x = (x << 1) | (ReadBool() ? 1u : 0u);
  return x;
}

int Av1SymbolDecoder::Decode(std::span<std::uint16_t> cdf, int n, bool adapt) {
  std::int64_t cur = range_;
  std::int64_t prev = cur;
  int symbol = -1;
  do {
    ++symbol;
    prev = cur;
    const std::int64_t f = (std::int64_t{1} << 15) - cdf[static_cast<std::size_t>(symbol)];
    cur = (((range_ >> 8) * (f >> 6)) >> 1) + 4 * static_cast<std::int64_t>(n - symbol - 1);
  } while (value_ < cur && symbol < n - 1);
  range_ = prev - cur;
  if (range_ <= 0) range_ = 1;
  // A CDF that does not end at 32768 could leave the value outside the range; kept
  // inside, the renormalisation never grows it without bound.
  value_ = std::clamp<std::int64_t>(value_ - cur, 0, range_ - 1);
  const int bits = 15 - FloorLog2(range_);
  range_ <<= bits;
  const int numBits = static_cast<int>(std::min<std::int64_t>(bits, std::max<std::int64_t>(0, maxBits_)));
  const std::int64_t neu = ReadBits(numBits);
  const std::int64_t padded = neu << (bits - numBits);
  value_ = padded ^ (((value_ + 1) << bits) - 1);
  maxBits_ -= bits;
  if (adapt) UpdateCdf(cdf, symbol, n);
  return symbol;
}

void Av1SymbolDecoder::UpdateCdf(std::span<std::uint16_t> cdf, int symbol, int n) noexcept {
  const int zaehler = cdf[static_cast<std::size_t>(n)];
  const int rate = 3 + (zaehler > 15) + (zaehler > 31) + std::min(FloorLog2(n), 2);
  int tmp = 0;
  for (int i = 0; i < n - 1; ++i) {
    if (i == symbol) tmp = 1 << 15;
    const int c = cdf[static_cast<std::size_t>(i)];
    cdf[static_cast<std::size_t>(i)] =
        static_cast<std::uint16_t>(tmp < c ? c - ((c - tmp) >> rate) : c + ((tmp - c) >> rate));
  }
  if (zaehler < 32) cdf[static_cast<std::size_t>(n)] = static_cast<std::uint16_t>(zaehler + 1);
}

bool Av1SymbolDecoder::EndsCleanly() const {
  if (maxBits_ < -14) return false;
  const std::int64_t ende = static_cast<std::int64_t>(daten_.size()) * 8;
  const std::int64_t hinten = pos_ - std::min<std::int64_t>(15, maxBits_ + 15);
  if (hinten < 0 || hinten >= ende) return false;
  auto bit = [&](std::int64_t p) { return (daten_[static_cast<std::size_t>(p >> 3)] >> (7 - (p & 7))) & 1; };
  if (bit(hinten) != 1) return false;
  for (std::int64_t p = hinten + 1; p < ende; ++p)
    if (bit(p) != 0) return false;
  return true;
}

Av1CdfSet::Av1CdfSet(const std::uint16_t* werte, std::size_t anzahl, int laenge)
    : werte_(werte, werte + anzahl), laenge_(laenge) {}

namespace {

template <std::size_t N>
Av1CdfSet Satz(const std::uint16_t (&werte)[N], int laenge) {
  return Av1CdfSet(werte, N, laenge);
}

// A flat coefficient table (cumulative values without the final 32768 and counter).
Av1CdfSet Koeffizientensatz(const std::uint16_t* werte, int jeSatz, int symbole, int satz) {
  const int knapp = symbole - 1;
  const int anzahl = jeSatz / knapp;
  std::vector<std::uint16_t> voll;
  voll.reserve(static_cast<std::size_t>(anzahl) * static_cast<std::size_t>(symbole + 1));
  const std::uint16_t* q = werte + static_cast<std::ptrdiff_t>(satz) * jeSatz;
  for (int i = 0; i < anzahl; ++i) {
    voll.insert(voll.end(), q + static_cast<std::ptrdiff_t>(i) * knapp, q + static_cast<std::ptrdiff_t>(i + 1) * knapp);
    voll.push_back(32768);
    voll.push_back(0);
  }
  return Av1CdfSet(voll.data(), voll.size(), symbole + 1);
}

}  // namespace

#define OSTREL_AV1_SATZ(name) Satz(Av1Default##name##Cdf, Av1Default##name##CdfLaenge)

Av1CdfContext::Av1CdfContext()
    : PartitionW8(OSTREL_AV1_SATZ(PartitionW8)),
      PartitionW16(OSTREL_AV1_SATZ(PartitionW16)),
      PartitionW32(OSTREL_AV1_SATZ(PartitionW32)),
      PartitionW64(OSTREL_AV1_SATZ(PartitionW64)),
      PartitionW128(OSTREL_AV1_SATZ(PartitionW128)),
      IntraFrameYMode(OSTREL_AV1_SATZ(IntraFrameYMode)),
      UvModeCflNotAllowed(OSTREL_AV1_SATZ(UvModeCflNotAllowed)),
      UvModeCflAllowed(OSTREL_AV1_SATZ(UvModeCflAllowed)),
      AngleDelta(OSTREL_AV1_SATZ(AngleDelta)),
      IntraTxTypeSet1(OSTREL_AV1_SATZ(IntraTxTypeSet1)),
      IntraTxTypeSet2(OSTREL_AV1_SATZ(IntraTxTypeSet2)),
      TxDepth{OSTREL_AV1_SATZ(Tx8x8), OSTREL_AV1_SATZ(Tx16x16), OSTREL_AV1_SATZ(Tx32x32), OSTREL_AV1_SATZ(Tx64x64)},
      Skip(OSTREL_AV1_SATZ(Skip)),
      FilterIntra(Satz(Av1DefaultFilterIntraCdfs, Av1DefaultFilterIntraCdfsLaenge)),
      FilterIntraMode(OSTREL_AV1_SATZ(FilterIntraMode)),
      CflSign(OSTREL_AV1_SATZ(CflSign)),
      CflAlpha(OSTREL_AV1_SATZ(CflAlpha)),
      UseWiener(OSTREL_AV1_SATZ(UseWiener)),
      UseSgrproj(OSTREL_AV1_SATZ(UseSgrproj)),
      RestorationType(OSTREL_AV1_SATZ(RestorationType)),
      TxfmSplit(OSTREL_AV1_SATZ(TxfmSplit)),
      SegmentId(OSTREL_AV1_SATZ(SegmentId)),
      SegmentIdPredicted(OSTREL_AV1_SATZ(SegmentIdPredicted)),
      DeltaQ(OSTREL_AV1_SATZ(DeltaQ)),
      DeltaLf{OSTREL_AV1_SATZ(DeltaLf), OSTREL_AV1_SATZ(DeltaLf), OSTREL_AV1_SATZ(DeltaLf), OSTREL_AV1_SATZ(DeltaLf),
              OSTREL_AV1_SATZ(DeltaLf)},
      Intrabc(OSTREL_AV1_SATZ(Intrabc)) {}

#undef OSTREL_AV1_SATZ

std::vector<Av1CdfSet*> Av1CdfContext::All() {
  std::vector<Av1CdfSet*> alle{&PartitionW8, &PartitionW16, &PartitionW32, &PartitionW64, &PartitionW128,
                               &IntraFrameYMode, &UvModeCflNotAllowed, &UvModeCflAllowed, &AngleDelta,
                               &IntraTxTypeSet1, &IntraTxTypeSet2, &Skip, &FilterIntra, &FilterIntraMode,
                               &CflSign, &CflAlpha, &UseWiener, &UseSgrproj, &RestorationType, &TxfmSplit,
                               &SegmentId, &SegmentIdPredicted, &DeltaQ, &Intrabc};
  for (auto& s : TxDepth) alle.push_back(&s);
  for (auto& s : DeltaLf) alle.push_back(&s);
  return alle;
}

int Av1CoefficientCdfs::QuantizerSet(int baseQIdx) noexcept {
  if (baseQIdx <= 20) return 0;
  if (baseQIdx <= 60) return 1;
  if (baseQIdx <= 120) return 2;
  return 3;
}

#define OSTREL_AV1_KOEFF(name, satz) \
  Koeffizientensatz(Av1Default##name##Cdf, Av1Default##name##CdfJeSatz, Av1Default##name##CdfSymbole, satz)

Av1CoefficientCdfs::Av1CoefficientCdfs(int q)
    : AllZero(OSTREL_AV1_KOEFF(TxbSkip, std::clamp(q, 0, 3))),
      EobExtra(OSTREL_AV1_KOEFF(EobExtra, std::clamp(q, 0, 3))),
      EobPt16(OSTREL_AV1_KOEFF(EobPt16, std::clamp(q, 0, 3))),
      EobPt32(OSTREL_AV1_KOEFF(EobPt32, std::clamp(q, 0, 3))),
      EobPt64(OSTREL_AV1_KOEFF(EobPt64, std::clamp(q, 0, 3))),
      EobPt128(OSTREL_AV1_KOEFF(EobPt128, std::clamp(q, 0, 3))),
      EobPt256(OSTREL_AV1_KOEFF(EobPt256, std::clamp(q, 0, 3))),
      EobPt512(OSTREL_AV1_KOEFF(EobPt512, std::clamp(q, 0, 3))),
      EobPt1024(OSTREL_AV1_KOEFF(EobPt1024, std::clamp(q, 0, 3))),
      CoeffBaseEob(OSTREL_AV1_KOEFF(CoeffBaseEob, std::clamp(q, 0, 3))),
      CoeffBase(OSTREL_AV1_KOEFF(CoeffBase, std::clamp(q, 0, 3))),
      DcSign(OSTREL_AV1_KOEFF(DcSign, std::clamp(q, 0, 3))),
      CoeffBr(OSTREL_AV1_KOEFF(CoeffBr, std::clamp(q, 0, 3))) {}

#undef OSTREL_AV1_KOEFF

std::vector<Av1CdfSet*> Av1CoefficientCdfs::All() {
  return {&AllZero, &EobExtra, &EobPt16, &EobPt32, &EobPt64, &EobPt128, &EobPt256,
          &EobPt512, &EobPt1024, &CoeffBaseEob, &CoeffBase, &DcSign, &CoeffBr};
}

}  // namespace ostrel::imaging
