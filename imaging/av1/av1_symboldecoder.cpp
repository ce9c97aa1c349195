// The tile's arithmetic decoder and the two CDF families each tile starts from.
#include <algorithm>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/fehler.h"
#include "imaging/av1/av1_entropie.h"
#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_pfad_intern.h"
#include "imaging/av1/av1_tabellen_intern.h"

namespace ostrel::imaging {

using av1_hilfen::Z;

// Decodes arithmetic-coded symbols from a tile's bytes and supplies the probability tables they
// are decoded with. The constructor loads inverted bits into a window; Decode compares the
// window's top with interval bounds computed from a CDF, narrows the range and then adapts that
// CDF. Decoder and tables share one layout: n cumulative values ending in 32768, then a counter at
// index n. Av1CdfContext and Av1CoefficientCdfs build their starting tables in this layout, the
// latter for one of four quantizer sets. EndsCleanly checks the tile's tail and belongs after the
// last symbol.
Av1SymbolDecoder::Av1SymbolDecoder(std::span<const std::uint8_t> tile, bool disableCdfUpdate)
    : daten_(tile), disableCdfUpdate_(disableCdfUpdate), lanes_(Av1PfadJetzt() == Av1Pfad::Schnell) {
  // SymbolValue = (2^15 - 1) XOR the first 15 bits (zeros past the end): the first 15
  // bits inverted, which the window holds once it is filled.
  Nachfuellen();
  // The top 15 bits now count as SymbolValue; vorrat_ is the number of bits still waiting below
  // it, and so the shift that exposes it.
  vorrat_ -= 15;
  range_ = 1 << 15;
  maxBits_ = Bits() - 15;
}

// Whole bytes, inverted, until at least 40 bits wait below SymbolValue (at most 16 bits).
void Av1SymbolDecoder::Nachfuellen() noexcept {
  // A refill ends with 41 to 48 waiting bits, which together with a 16-bit SymbolValue still fit
  // into 64.
  while (vorrat_ <= 40) {
    // Past the end zeros are supplied, which enter the window as ones after the inversion.
    // naechstes_ keeps counting there, so reading on never touches memory behind the tile.
    const std::uint8_t b = naechstes_ < daten_.size() ? daten_[naechstes_] : 0;
    ++naechstes_;
    fenster_ = (fenster_ << 8) | static_cast<std::uint8_t>(~b);
    vorrat_ += 8;
  }
}

int Av1SymbolDecoder::FloorLog2(std::int64_t x) noexcept { return av1_hilfen::FloorLog2(x); }

void Av1SymbolDecoder::ZuKurz() {
  throw ArgumentFehler("AV1: Eine Wahrscheinlichkeitstabelle braucht mindestens zwei Symbole und den Zaehler.", "cdf");
}

// Collects n Bool() results, most significant first: 1, 0, 1 gives 5. With n = 0 nothing is
// consumed and the result is 0.
std::uint32_t Av1SymbolDecoder::ReadLiteral(int n) {
  if (n < 0 || n > 32) throw BereichsFehler("bits", std::to_string(n), "AV1: 0 bis 32 Bit sind erlaubt.");
  std::uint32_t x = 0;
  for (int i = 0; i < n; ++i) x = (x << 1) | (Bool() ? 1u : 0u);
  return x;
}

int Av1SymbolDecoder::Decode(std::span<std::uint16_t> cdf, int n, bool adapt) {
  // Every product and sum stays far inside 32 bits: range below 2^16, (32768 - cdf) >> 6
  // within +-2^10.
  const std::int32_t wert = static_cast<std::int32_t>(fenster_ >> vorrat_);
  const std::int32_t r8 = range_ >> 8;
  std::int32_t cur = range_;
  std::int32_t prev = cur;
  int symbol = -1;
  // Walks the interval bounds downwards from range_ until wert is no longer below cur; the symbol
  // then owns [cur, prev). The test against n - 1 ends the walk at the last symbol whatever the
  // table holds.
  do {
    ++symbol;
    prev = cur;
    const std::int32_t f = (1 << 15) - cdf[Z(symbol)];
    // The added 4 per remaining symbol keeps every interval non-empty, even where two CDF values
    // are equal. With range_ 32768, n = 2 and cdf[0] = 16384 the first bound is (128 * 256 >> 1) +
    // 4 = 16388, so a wert of 16388 or more yields symbol 0.
    cur = ((r8 * (f >> 6)) >> 1) + 4 * (n - symbol - 1);
  } while (wert < cur && symbol < n - 1);
  // Passes on the width of the chosen interval and the position of wert inside it.
  Renormiere(prev - cur, wert - cur);
  if (adapt) {
    if (lanes_)
      UpdateCdfLanes(cdf.data(), symbol, n);
    else
      UpdateCdf(cdf, symbol, n);
  }
  return symbol;
}

// Moves each value towards 0 below the symbol and towards 32768 from it on, which widens the
// decoded symbol's share. With n = 2, a counter of 0 and cdf[0] = 16384 the rate is 4: symbol 0
// gives 17408, symbol 1 gives 15360.
void Av1SymbolDecoder::UpdateCdf(std::span<std::uint16_t> cdf, int symbol, int n) noexcept {
  const int zaehler = cdf[Z(n)];
  // A larger rate means smaller steps. For n = 2 it is 4 up to a count of 15, 5 up to 31 and 6
  // from 32 on, so a fresh table learns fastest.
  const int rate = 3 + (zaehler > 15) + (zaehler > 31) + std::min(FloorLog2(n), 2);
  int tmp = 0;
  for (int i = 0; i < n - 1; ++i) {
    if (i == symbol) tmp = 1 << 15;
    const int c = cdf[Z(i)];
    cdf[Z(i)] =
        static_cast<std::uint16_t>(tmp < c ? c - ((c - tmp) >> rate) : c + ((tmp - c) >> rate));
  }
  // The counter stops at 32, since the rate no longer changes beyond that.
  if (zaehler < 32) cdf[Z(n)] = static_cast<std::uint16_t>(zaehler + 1);
}

// UpdateCdf on eight 16-bit lanes at a time, for the CDFs of eight symbols and more
// (shorter ones, most of a tile's, gain nothing from lanes). Below the symbol a value c
// moves to c - (c >> rate); from it on to c + ((32768 - c) >> rate), both exact in
// unsigned 16 bits while c <= 32768, which the adaptation keeps; a CDF holding more
// takes UpdateCdf. Lanes are loaded only where the CDF's own entries lie, and lanes past
// the adapted values are written back as they were.
void Av1SymbolDecoder::UpdateCdfLanes(std::uint16_t* cdf, int symbol, int n) noexcept {
#if defined(__SSE2__)
  const int m = n - 1;  // the values adapted; cdf[n - 1] stays 32768, cdf[n] counts
  // An unaligned load takes eight entries and the CDF has n + 1, so n = 7 is the smallest that
  // fits; two loads need n = 15.
  if (n + 1 >= 8) {
    const int haelften = n + 1 >= 16 ? 2 : 1;
    const __m128i vorzeichen = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i anzahl = _mm_set1_epi16(static_cast<short>(m));
    __m128i c[2], index[2], gilt[2];
    __m128i zuviel = _mm_setzero_si128();
    for (int k = 0; k < haelften; ++k) {
      c[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cdf + 8 * k));
      index[k] = _mm_add_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<short>(8 * k)));
      // Marks the lanes to adapt. For n = 7 these are 0 to 5, while lane 6 holds the closing 32768
      // and lane 7 the counter.
      gilt[k] = _mm_cmplt_epi16(index[k], anzahl);
      // c > 32768 in unsigned terms: (c ^ 0x8000) > 0 as signed.
      zuviel = _mm_or_si128(zuviel, _mm_and_si128(gilt[k], _mm_cmpgt_epi16(_mm_xor_si128(c[k], vorzeichen),
                                                                            _mm_setzero_si128())));
    }
    // Nothing has been stored up to here, so a value above 32768 can still send the whole CDF to
    // UpdateCdf; in the lanes 32768 - c would wrap.
    if (_mm_movemask_epi8(zuviel) == 0) {
      const int zaehler = cdf[n];
      const int rate = 3 + (zaehler > 15) + (zaehler > 31) + std::min(FloorLog2(n), 2);
      const __m128i r = _mm_cvtsi32_si128(rate);
      const __m128i sym = _mm_set1_epi16(static_cast<short>(symbol - 1));
      for (int k = 0; k < haelften; ++k) {
        const __m128i ab = _mm_sub_epi16(c[k], _mm_srl_epi16(c[k], r));
        // vorzeichen serves as the number 32768 here. The shifts are logical because 32768 would
        // be negative as a signed lane.
        const __m128i auf = _mm_add_epi16(c[k], _mm_srl_epi16(_mm_sub_epi16(vorzeichen, c[k]), r));
        const __m128i ob = _mm_cmpgt_epi16(index[k], sym);  // index >= symbol
        const __m128i neu = _mm_or_si128(_mm_and_si128(ob, auf), _mm_andnot_si128(ob, ab));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cdf + 8 * k),
                         _mm_or_si128(_mm_and_si128(gilt[k], neu), _mm_andnot_si128(gilt[k], c[k])));
      }
      // Entries behind the loaded lanes go one by one: n = 10 leaves only index 8.
      for (int i = 8 * haelften; i < m; ++i) {
        const int tmp = i >= symbol ? 1 << 15 : 0;
        const int v = cdf[i];
        cdf[i] = static_cast<std::uint16_t>(tmp < v ? v - ((v - tmp) >> rate) : v + ((tmp - v) >> rate));
      }
      // Must follow the stores: for n = 7 or n = 15 the counter lies in a stored lane, and its old
      // value would overwrite the increment.
      if (zaehler < 32) cdf[n] = static_cast<std::uint16_t>(zaehler + 1);
      return;
    }
  }
#endif
  UpdateCdf(std::span<std::uint16_t>(cdf, Z(n) + 1), symbol, n);
}

bool Av1SymbolDecoder::EndsCleanly() const {
  if (maxBits_ < -14) return false;
  const std::int64_t ende = static_cast<std::int64_t>(daten_.size()) * 8;
  // Steps back from the read position by 15 bits, or by fewer once maxBits_ is negative: -3 gives
  // 12. From there the tile must hold a single 1 and then zeros to its last bit. An empty tile
  // fails.
  const std::int64_t hinten = BitsRead() - std::min<std::int64_t>(15, maxBits_ + 15);
  if (hinten < 0 || hinten >= ende) return false;
  auto bit = [&](std::int64_t p) { return (daten_[static_cast<std::size_t>(p >> 3)] >> (7 - (p & 7))) & 1; };
  if (bit(hinten) != 1) return false;
  for (std::int64_t p = hinten + 1; p < ende; ++p)
    if (bit(p) != 0) return false;
  return true;
}

// anzahl counts all values of the set, laenge those of one CDF including its closing 32768 and
// counter.
Av1CdfSet::Av1CdfSet(const std::uint16_t* werte, std::size_t anzahl, int laenge)
    : werte_(werte, werte + anzahl), laenge_(laenge) {}

namespace {

// Takes the count from the array type, so it cannot disagree with the table.
template <std::size_t N>
Av1CdfSet Satz(const std::uint16_t (&werte)[N], int laenge) {
  return Av1CdfSet(werte, N, laenge);
}

// A flat coefficient table (cumulative values without the final 32768 and counter).
Av1CdfSet Koeffizientensatz(const std::uint16_t* werte, int jeSatz, int symbole, int satz) {
  // The flat table stores symbole - 1 values per CDF. With jeSatz 12 and symbole 4 that makes 4
  // CDFs, set 2 starts at value 24, and the result has 4 * 5 = 20 values. symbole must be at least
  // 2, or the division below is by zero.
  const int knapp = symbole - 1;
  const int anzahl = jeSatz / knapp;
  std::vector<std::uint16_t> voll;
  voll.reserve(Z(anzahl) * Z(symbole + 1));
  const std::uint16_t* q = werte + static_cast<std::ptrdiff_t>(satz) * jeSatz;
  for (int i = 0; i < anzahl; ++i) {
    voll.insert(voll.end(), q + static_cast<std::ptrdiff_t>(i) * knapp, q + static_cast<std::ptrdiff_t>(i + 1) * knapp);
    // Adds what Decode and UpdateCdf expect at n - 1 and n: the closing 32768 and a counter of 0.
    voll.push_back(32768);
    voll.push_back(0);
  }
  return Av1CdfSet(voll.data(), voll.size(), symbole + 1);
}

}  // namespace

// Pastes the name into both the table and its length constant. FilterIntra calls Satz directly
// because its table ends in Cdfs.
#define OSTREL_AV1_SATZ(name) Satz(Av1Default##name##Cdf, Av1Default##name##CdfLaenge)

// The five DeltaLf sets start from the same table but are separate objects.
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

// The pointers lead into this object and must not outlive it. A new member has to be entered here
// as well, or code that goes through All() misses it.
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

// The limits are inclusive: 20 gives 0, 21 gives 1 and 121 gives 3.
int Av1CoefficientCdfs::QuantizerSet(int baseQIdx) noexcept {
  if (baseQIdx <= 20) return 0;
  if (baseQIdx <= 60) return 1;
  if (baseQIdx <= 120) return 2;
  return 3;
}

#define OSTREL_AV1_KOEFF(name, satz) \
  Koeffizientensatz(Av1Default##name##Cdf, Av1Default##name##CdfJeSatz, Av1Default##name##CdfSymbole, satz)

// q is a set number as QuantizerSet returns it, not a baseQIdx: a raw 100 would be clamped to 3,
// while QuantizerSet(100) is 2. The clamp keeps the table offset within four sets.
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
