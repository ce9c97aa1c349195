// Huffman-coded scans (T.81 Annex F sequential, Annex G progressive): bit input, the
// code tables, the two MCU walks with restarts and the five block decoders.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/fehler.h"
#include "imaging/jpeg/jpeg_decoder_intern.h"
#include "imaging/jpeg/jpeg_idct_intern.h"
#include "imaging/jpeg/jpeg_walk_intern.h"

namespace ostrel::imaging {

namespace {

constexpr const char* Abgeschnitten = "JPEG-Entropiedaten sind abgeschnitten.";

// Wrap-around sums of the 32-bit predictor and coefficient arithmetic, without signed
// overflow.
std::int32_t Plus(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t Hoch(std::int32_t a, int al) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << al);
}

}  // namespace

template <JpegAmMarker AmMarker>
void JpegBitLeser<AmMarker>::Fuelle() noexcept {
  // Eight bytes at once when none of them is 0xFF; as many whole bytes as fit are taken.
  if (naechstes_ <= Data.size() && Data.size() - naechstes_ >= 8) {
    std::uint64_t acht = 0;
    for (int i = 0; i < 8; ++i) acht = (acht << 8) | Data[naechstes_ + i];
    constexpr std::uint64_t eins = 0x0101010101010101ull, hoch = 0x8080808080808080ull;
    if ((((~acht) - eins) & acht & hoch) == 0) {
      const int ganze = (64 - vorrat_.Anzahl) >> 3;
      vorrat_.LegeAcht(acht, ganze);
      naechstes_ += static_cast<std::size_t>(ganze);
      gestopft_ <<= ganze;
      return;
    }
  }
  while (vorrat_.Anzahl <= 56) {
    std::uint8_t b;
    const int n = bitleser::Markerregel{}.Schritt(Data, naechstes_, b);
    if (n == 0) return;
    naechstes_ += static_cast<std::size_t>(n);
    vorrat_.Lege(b);
    gestopft_ = (gestopft_ << 1) | (n == 2 ? 1 : 0);
  }
}

template <JpegAmMarker AmMarker>
bool JpegBitLeser<AmMarker>::FillByte() {
  std::uint8_t b;
  if (const int n = bitleser::Markerregel{}.Schritt(Data, Position, b)) {
    Position += static_cast<std::size_t>(n);
    Current = b;
    BitsLeft = 8;
    return true;
  }
  if constexpr (AmMarker == JpegAmMarker::Nullbits) {
    return false;  // stays before the marker
  } else {
    if (Position + 1 >= Data.size()) throw BeschaedigteDaten(Abgeschnitten);
    char text[3];
    std::snprintf(text, sizeof text, "%02X", Data[Position + 1]);
    throw BeschaedigteDaten(std::string("Unerwarteter Marker FF") + text + " in den JPEG-Entropiedaten.");
  }
}

template <JpegAmMarker AmMarker>
void JpegBitLeser<AmMarker>::ExpectRestartMarker() {
  while (Position + 1 < Data.size() && Data[Position] == 0xFF && Data[Position + 1] == 0xFF) ++Position;
  if (Position + 1 < Data.size() && Data[Position] == 0xFF && Data[Position + 1] >= 0xD0 && Data[Position + 1] <= 0xD7) {
    Position += 2;
    return;
  }
  throw BeschaedigteDaten("Restart-Marker erwartet, aber nicht gefunden.");
}

template <JpegAmMarker AmMarker>
void JpegBitLeser<AmMarker>::FindRestartMarker() {
  Synchronisiere();
  BitsLeft = 0;
  for (std::size_t p = Position; p + 1 < Data.size(); ++p)
    if (Data[p] == 0xFF && Data[p + 1] >= 0xD0 && Data[p + 1] <= 0xD7) {
      Position = p + 2;
      return;
    }
  Position = Data.empty() ? 0 : std::max(Position, Data.size() - 1);
}

template class JpegBitLeser<JpegAmMarker::Fehler>;
template class JpegBitLeser<JpegAmMarker::Nullbits>;

JpegHuffmanTable::JpegHuffmanTable(std::span<const std::uint8_t, 16> counts, std::vector<std::uint8_t> values)
    : Values(std::move(values)) {
  std::int64_t code = 0;
  std::int32_t index = 0;
  for (int l = 1; l <= 16; ++l) {
    const int n = counts[l - 1];
    ValueOffset[l] = index;
    MinCode[l] = static_cast<std::int32_t>(code);
    code += n;
    index += n;
    if (code > (std::int64_t{1} << l)) throw BeschaedigteDaten("Huffman-Tabelle ist ueberbelegt (ungueltige Codelaengen).");
    MaxCode[l] = n > 0 ? static_cast<std::int32_t>(code - 1) : -1;
    code *= 2;
  }
  constexpr int n = VorschauBits;
  for (std::uint32_t muster = 0; muster < (1u << n); ++muster) {
    std::int32_t c = static_cast<std::int32_t>(muster >> (n - 1));
    int l = 1;
    while (l <= n && MaxCode[l] < c) {
      ++l;
      if (l <= n) c = 2 * c + static_cast<std::int32_t>((muster >> (n - l)) & 1);
    }
    if (l > n) continue;
    const std::int64_t index = std::int64_t{ValueOffset[l]} + c - MinCode[l];
    if (index < 0 || index >= static_cast<std::int64_t>(Values.size())) continue;
    Vorschau& e = Voraus[muster];
    e.Symbol = Values[static_cast<std::size_t>(index)];
    e.Laenge = static_cast<std::uint8_t>(l);
    const int s = e.Symbol & 15;
    if (l + s <= n) {
      const std::uint32_t bits = (muster >> (n - l - s)) & ((1u << s) - 1);
      e.Wert = static_cast<std::int16_t>(JpegBitReader::Extend(bits, s));
      e.Voll = static_cast<std::uint8_t>(l + s);
    }
  }
}

// A code longer than the lookahead with 17 bits in the buffer: the walk of Figure F.16 over them.
int JpegHuffmanTable::DecodeLang(JpegBitReader& reader) const {
  const std::uint32_t bits = reader.Schaue(17);
  std::int32_t code = static_cast<std::int32_t>(bits >> 16);
  int l = 1;
  while (MaxCode[l] < code) {
    if (++l > 16) {
      reader.Nimm(17);
      throw BeschaedigteDaten("Ungueltiger Huffman-Code (laenger als 16 Bit).");
    }
    code = 2 * code + static_cast<std::int32_t>((bits >> (17 - l)) & 1);
  }
  reader.Nimm(l);
  return Symbol(l, code);
}

int JpegHuffmanTable::Symbol(int l, std::int32_t code) const {
  const std::int64_t index = std::int64_t{ValueOffset[l]} + code - MinCode[l];
  if (index < 0 || index >= static_cast<std::int64_t>(Values.size()))
    throw BeschaedigteDaten("Huffman-Code zeigt ausserhalb der Wertetabelle.");
  return Values[static_cast<std::size_t>(index)];
}

int JpegHuffmanTable::DecodeBitweise(JpegBitReader& reader) const {
  reader.Synchronisiere();
  std::int32_t code = reader.ReadBit();
  int l = 1;
  while (MaxCode[l] < code) {
    code = 2 * code + reader.ReadBit();
    if (++l > 16) throw BeschaedigteDaten("Ungueltiger Huffman-Code (laenger als 16 Bit).");
  }
  return Symbol(l, code);
}

void JpegDecoder::JpegFrame::Restart(JpegBitReader& r, const ScanHeader& scan) {
  r.Synchronisiere();
  r.BitsLeft = 0;
  r.ExpectRestartMarker();
  for (auto* c : scan.Components) c->Predictor = 0;
  EobRun = 0;
  RefineState = 0;
}

// The walk `laufe(block)` with the block decoder of the scan's kind chosen once, not per
// block. The scan header has checked that every table this dispatch reaches exists.
template <class Laufe>
void JpegDecoder::JpegFrame::MitBlockDecoder(JpegBitReader& r, const ScanHeader& scan, const Tables& t, Laufe laufe) {
  const int ss = scan.Ss, se = scan.Se, al = scan.Al;
  if (!Progressive)
    return laufe([&](JpegComponent& c, int spalte, int zeile) {
      DecodeBaselineBlock(r, c, c.Block(spalte, zeile), *t.Dc[c.Td], *t.Ac[c.Ta]);
    });
  if (ss == 0) {
    if (scan.Ah == 0)
      return laufe([&](JpegComponent& c, int spalte, int zeile) {
        DecodeDcFirst(r, c, c.Block(spalte, zeile), *t.Dc[c.Td], al);
      });
    return laufe([&](JpegComponent& c, int spalte, int zeile) { DecodeDcRefine(r, c.Block(spalte, zeile), al); });
  }
  if (scan.Ah == 0)
    return laufe([&](JpegComponent& c, int spalte, int zeile) {
      DecodeAcFirst(r, c.Block(spalte, zeile), *t.Ac[c.Ta], ss, se, al);
    });
  laufe([&](JpegComponent& c, int spalte, int zeile) {
    DecodeAcRefine(r, c.Block(spalte, zeile), *t.Ac[c.Ta], ss, se, al);
  });
}

void JpegDecoder::JpegFrame::DecodeInterleavedScan(JpegBitReader& r, const ScanHeader& scan, const Tables& t,
                                                   int mcuColumns, int mcuRows) {
  MitBlockDecoder(r, scan, t, [&](auto block) {
    WalkInterleaved(scan, t.RestartInterval, mcuColumns, mcuRows, [&] { Restart(r, scan); }, block);
  });
}

void JpegDecoder::JpegFrame::DecodeSingleComponentScan(JpegBitReader& r, JpegComponent& c, const ScanHeader& scan,
                                                       const Tables& t) {
  MitBlockDecoder(r, scan, t, [&](auto block) {
    WalkSingleComponent(c, t.RestartInterval, [&] { Restart(r, scan); }, block);
  });
}

namespace {

// Code and value bits in one table step where they fit.
[[gnu::always_inline]] inline std::int32_t DcDifferenz(JpegBitReader& r, const JpegHuffmanTable& dc) {
  int t;
  std::int32_t wert;
  if (dc.DecodeMitWert(r, t, wert)) {
    if (t > 15) throw BeschaedigteDaten("Ungueltige DC-Kategorie " + std::to_string(t) + ".");
    return wert;
  }
  t = dc.Decode(r);
  if (t > 15) throw BeschaedigteDaten("Ungueltige DC-Kategorie " + std::to_string(t) + ".");
  return JpegBitReader::Extend(r.Receive(t), t);
}

// One AC symbol and its value bits from the buffer the caller holds in registers (see
// Halte), when 32 bits (the longest code and its value bits) lie in plain data ahead:
// the same table steps as DecodeMitWert. False, with nothing consumed, where they do not.
// After a symbol without value bits at least 16 bits remain, enough for an end-of-band
// run's count.
[[gnu::always_inline]] inline bool AcSymbol(JpegBitReader& r, const JpegHuffmanTable& ac, JpegBitReader::Vorrat& v,
                                            int& rs, std::int32_t& wert) {
  if (v.Anzahl < 32) {
    r.Lege(v);
    const bool genug = r.Bereit(32);
    r.Halte(v);
    if (!genug) return false;
  }
  const JpegHuffmanTable::Vorschau& e = ac.Voraus[v.Schaue(JpegHuffmanTable::VorschauBits)];
  if (e.Voll != 0) {
    rs = e.Symbol;
    wert = e.Wert;
    v.Verbrauche(e.Voll);
  } else if (e.Laenge != 0) {
    rs = e.Symbol;
    v.Verbrauche(e.Laenge);
    const int s = rs & 15;
    wert = s == 0 ? 0 : JpegBitReader::Extend(v.Nimm(s), s);
  } else {
    r.Lege(v);
    ac.DecodeMitWert(r, rs, wert);
    r.Halte(v);
  }
  return true;
}

// The next `bits` bits (0..14) of the held buffer, as an end-of-band run's count.
[[gnu::always_inline]] inline std::int32_t Lauflaenge(JpegBitReader::Vorrat& v, int bits) {
  std::int32_t lauf = (std::int32_t{1} << bits) - 1;
  if (bits > 0) lauf += static_cast<std::int32_t>(v.Nimm(bits));
  return lauf;
}

// The AC codes of a block from coefficient i on with the bit buffer in registers while 32
// bits lie in plain data ahead; returns the coefficient where the caller's bit-serial loop
// goes on from the same bit (past `se` when the block is done). A band of a progressive
// scan (Band) stores its values shifted by `al` and ends at an end-of-band code with its
// run in `eobRun`, returning -1; a sequential block (in the 16-bit lanes' pair order
// where Paare) ends at the end-of-block code.
template <bool Paare, bool Band, typename K>
[[gnu::always_inline]] inline int AcSchnell(JpegBitReader& r, const JpegHuffmanTable& ac, K* k, int i, int se, int al,
                                            std::int32_t& eobRun) {
  JpegBitReader::Vorrat v;
  r.Halte(v);
  int rs = 0;
  std::int32_t wert = 0;
  while (i <= se && AcSymbol(r, ac, v, rs, wert)) {
    const int s = rs & 15, lauf = rs >> 4;
    if (s != 0) {
      i += lauf;
      if (i > se) {
        r.Lege(v);
        throw BeschaedigteDaten(Band ? "AC-Koeffizient zeigt ueber den Spektralbereich hinaus."
                                     : "AC-Koeffizient zeigt ueber das Blockende hinaus.");
      }
      k[Paare ? JpegPaarFolge[i] : i] = static_cast<K>(Band ? Hoch(wert, al) : wert);
      ++i;
    } else if (lauf == 15) {
      i += 16;
    } else if (Band) {
      eobRun = Lauflaenge(v, lauf);
      i = -1;
      break;
    } else {
      i = se + 1;
    }
  }
  r.Lege(v);
  return i;
}

// The 64 coefficients of a sequential block into k, in zigzag order, or (Paare) as 16-bit
// words in the pair order of the 16-bit lanes. AC values have at most 15 bits and a sign,
// so they fit; of the DC term the word keeps the low 16 bits (the predictor holds it whole).
template <bool Paare, typename K>
[[gnu::always_inline]] inline void SequentiellerBlock(JpegBitReader& r, JpegDecoder::JpegComponent& c, K* k,
                                                      const JpegHuffmanTable& dc, const JpegHuffmanTable& ac) {
  c.Predictor = Plus(c.Predictor, DcDifferenz(r, dc));
  k[0] = static_cast<K>(c.Predictor);
  int i = 1;
  if (r.Schnell) {
    std::int32_t eob = 0;
    i = AcSchnell<Paare, false>(r, ac, k, 1, 63, 0, eob);
  }
  while (i <= 63) {
    int rs;
    std::int32_t wert;
    const bool mitWert = ac.DecodeMitWert(r, rs, wert);
    if (!mitWert) rs = ac.Decode(r);
    const int s = rs & 15, lauf = rs >> 4;
    if (s != 0) {
      i += lauf;
      if (i > 63) throw BeschaedigteDaten("AC-Koeffizient zeigt ueber das Blockende hinaus.");
      k[Paare ? JpegPaarFolge[i] : i] = static_cast<K>(mitWert ? wert : JpegBitReader::Extend(r.Receive(s), s));
      ++i;
    } else if (lauf == 15) {
      i += 16;
    } else {
      break;
    }
  }
}

}  // namespace

namespace {

// The block's 64 coefficients back to zero in plain vector stores: a memset of this size
// becomes `rep stos`, whose start-up cost was over a third of the block decode. The
// empty asm makes the stored value opaque, so the compiler does not turn the loop back
// into that memset.
[[gnu::always_inline]] inline void Leere(std::int16_t* k) {
#if defined(__SSE2__)
  __m128i null = _mm_setzero_si128();
  for (int i = 0; i < 64; i += 8) {
    __asm__("" : "+x"(null));
    _mm_store_si128(reinterpret_cast<__m128i*>(k + i), null);
  }
#else
  std::memset(k, 0, 64 * sizeof *k);
#endif
}

}  // namespace

void JpegDecoder::JpegFrame::DecodeBaselineBlock(JpegBitReader& r, JpegComponent& c, std::int32_t* k,
                                                 const JpegHuffmanTable& dc, const JpegHuffmanTable& ac) {
  SequentiellerBlock<false>(r, c, k, dc, ac);
}

void JpegDecoder::JpegFrame::DecodeScanDirekt(JpegBitReader& r, const ScanHeader& scan, const Tables& t,
                                              int mcuColumns, int mcuRows) {
  // Coefficients as 16-bit words and tables in the 16-bit lanes' pair order, so
  // dequantisation is one elementwise step; the tables also row-major for blocks that
  // leave the lanes, and a table with an entry beyond int16 has no pair form.
  std::array<std::array<std::int32_t, 64>, 4> quant{};
  std::array<std::array<std::int16_t, 64>, 4> quant16{};
  std::array<const std::int16_t*, 4> paare{};
  for (std::size_t i = 0; i < quant.size(); ++i)
    if (t.Quantization[i]) {
      bool passt = true;
      for (int z = 0; z < 64; ++z) {
        const std::int32_t q = (*t.Quantization[i])[z];
        quant[i][JpegZickzack[z]] = q;
        quant16[i][JpegPaarFolge[z]] = static_cast<std::int16_t>(q);
        passt = passt && q >= -32768 && q <= 32767;
      }
      paare[i] = passt ? quant16[i].data() : nullptr;
    }
  alignas(64) std::int16_t k[64] = {};
  auto block = [&](JpegComponent& c, int spalte, int zeile) {
    SequentiellerBlock<true>(r, c, k, *t.Dc[c.Td], *t.Ac[c.Ta]);
    JpegIdct::Rekonstruiere8Paare(k, c.Predictor, paare[c.Tq], quant[c.Tq].data(),
                                  c.Plane.data() + static_cast<std::size_t>(zeile) * 8 * c.Stride + spalte * 8,
                                  static_cast<std::size_t>(c.Stride));
    Leere(k);
  };
  if (scan.Components.size() > 1) {
    WalkInterleaved(scan, t.RestartInterval, mcuColumns, mcuRows, [&] { Restart(r, scan); }, block);
    return;
  }
  JpegComponent& c = *scan.Components[0];
  WalkSingleComponent(c, t.RestartInterval, [&] { Restart(r, scan); }, block);
  // The padded blocks no scan of one component reaches hold zero coefficients.
  for (int zeile = 0; zeile < c.PaddedBlockRows; ++zeile)
    for (int spalte = zeile < c.BlocksPerColumn ? c.BlocksPerLine : 0; spalte < c.PaddedBlocksPerLine; ++spalte)
      JpegIdct::Rekonstruiere8Paare(k, 0, paare[c.Tq], quant[c.Tq].data(),
                                    c.Plane.data() + static_cast<std::size_t>(zeile) * 8 * c.Stride + spalte * 8,
                                    static_cast<std::size_t>(c.Stride));
}

void JpegDecoder::JpegFrame::DecodeDcFirst(JpegBitReader& r, JpegComponent& c, std::int32_t* k,
                                           const JpegHuffmanTable& dc, int al) {
  c.Predictor = Plus(c.Predictor, DcDifferenz(r, dc));
  k[0] = Hoch(c.Predictor, al);
}

void JpegDecoder::JpegFrame::DecodeDcRefine(JpegBitReader& r, std::int32_t* k, int al) {
  if (r.ReadBit()) k[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(k[0]) | (std::uint32_t{1} << al));
}

void JpegDecoder::JpegFrame::DecodeAcFirst(JpegBitReader& r, std::int32_t* k, const JpegHuffmanTable& ac, int ss,
                                           int se, int al) {
  if (EobRun > 0) {
    --EobRun;
    return;
  }
  int i = ss;
  if (r.Schnell) {
    i = AcSchnell<false, true>(r, ac, k, ss, se, al, EobRun);
    if (i < 0) return;
  }
  while (i <= se) {
    // Code and value bits in one table step where they fit, as in sequential blocks.
    int rs;
    std::int32_t wert;
    const bool mitWert = ac.DecodeMitWert(r, rs, wert);
    if (!mitWert) rs = ac.Decode(r);
    const int s = rs & 15, lauf = rs >> 4;
    if (s != 0) {
      i += lauf;
      if (i > se) throw BeschaedigteDaten("AC-Koeffizient zeigt ueber den Spektralbereich hinaus.");
      k[i] = Hoch(mitWert ? wert : JpegBitReader::Extend(r.Receive(s), s), al);
      ++i;
    } else if (lauf == 15) {
      i += 16;
    } else {
      EobRun = (1 << lauf) - 1;
      if (lauf > 0) EobRun += static_cast<std::int32_t>(r.Receive(lauf));
      return;
    }
  }
}

namespace {

// Bit i set where coefficient i is non-zero.
std::uint64_t NichtNull(const std::int32_t* k) noexcept {
  std::uint64_t m = 0;
#if defined(__SSE2__)
  const __m128i null = _mm_setzero_si128();
  for (int i = 0; i < 64; i += 16) {
    const __m128i a = _mm_packs_epi32(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i)), null),
                                      _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i + 4)), null));
    const __m128i b = _mm_packs_epi32(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i + 8)), null),
                                      _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i + 12)), null));
    m |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(~_mm_movemask_epi8(_mm_packs_epi16(a, b)))) << i;
  }
#else
  for (int i = 0; i < 64; ++i) m |= static_cast<std::uint64_t>(k[i] != 0) << i;
#endif
  return m;
}

// Bits von..bis (inclusive, both within 0..63).
constexpr std::uint64_t Bereich(int von, int bis) noexcept { return (~std::uint64_t{0} << von) & (~std::uint64_t{0} >> (63 - bis)); }

}  // namespace

void JpegDecoder::JpegFrame::DecodeAcRefine(JpegBitReader& r, std::int32_t* k, const JpegHuffmanTable& ac, int ss,
                                            int se, int al) {
  // The state machine of a refinement band, walked from one zero coefficient to the next
  // through a mask of the non-zero ones, its state in locals; the bits are read in the
  // same order as coefficient by coefficient, so values and failures are the same. A
  // run, a pending value or an end-of-band run may carry past the band into the next
  // block. Refining keeps a coefficient non-zero and the new one lands where the walk
  // then passes, so the mask taken at the start stays true ahead of the walk.
  const std::int32_t p1 = std::int32_t{1} << al, m1 = -p1;
  int zustand = RefineState;
  std::int32_t nullen = RefineZeroRun, wert = RefineValue, eob = EobRun;
  if (zustand == 0 && eob > 0) {
    zustand = 4;
    --eob;
  }
  const std::uint64_t nichtNull = NichtNull(k);
  // One correction bit for each non-zero coefficient of the mask, in order; up to 32 bits
  // at once where they lie in plain data ahead.
  auto korrigiere = [&](std::uint64_t m) {
    while (m != 0) {
      const int n = std::min(__builtin_popcountll(m), 32);
      if (r.Schnell && r.Bereit(n)) {
        std::uint32_t bits = r.Nimm(n) << (32 - n);
        for (int j = 0; j < n; ++j, bits <<= 1, m &= m - 1) {
          std::int32_t& c = k[__builtin_ctzll(m)];
          if ((bits >> 31) != 0 && (c & p1) == 0) c = c >= 0 ? c + p1 : c - p1;
        }
        continue;
      }
      std::int32_t& c = k[__builtin_ctzll(m)];
      if (r.ReadBit() && (c & p1) == 0) c = c >= 0 ? c + p1 : c - p1;
      m &= m - 1;
    }
  };
  int i = ss;
  while (i <= se) {
    if (zustand == 0) {
      // The code, its sign bit or its run's count from the held buffer where 32 bits lie
      // ahead: a one-bit value v is +1 for bit 1 and -1 for bit 0, so its sign gives the
      // new coefficient's. Larger values are refused below, with the same message.
      if (r.Schnell) {
        JpegBitReader::Vorrat v;
        int rs = 0;
        std::int32_t w = 0;
        r.Halte(v);
        if (AcSymbol(r, ac, v, rs, w)) {
          const int s = rs & 15, lauf = rs >> 4;
          if (s != 0) {
            r.Lege(v);
            if (s != 1) throw BeschaedigteDaten("Bei der Verfeinerung darf ein neuer Koeffizient nur ein Bit gross sein.");
            wert = w > 0 ? p1 : m1;
            nullen = lauf;
            zustand = lauf > 0 ? 2 : 3;
          } else if (lauf == 15) {
            r.Lege(v);
            nullen = 16;
            zustand = 1;
          } else {
            eob = Lauflaenge(v, lauf);
            r.Lege(v);
            zustand = 4;
          }
          continue;
        }
        r.Lege(v);
      }
      const int rs = ac.Decode(r);
      const int s = rs & 15, lauf = rs >> 4;
      if (s != 0) {
        if (s != 1) throw BeschaedigteDaten("Bei der Verfeinerung darf ein neuer Koeffizient nur ein Bit gross sein.");
        wert = r.ReadBit() ? p1 : m1;
        nullen = lauf;
        zustand = lauf > 0 ? 2 : 3;
      } else if (lauf == 15) {
        nullen = 16;
        zustand = 1;
      } else {
        eob = (1 << lauf) - 1;
        if (lauf > 0) eob += static_cast<std::int32_t>(r.Receive(lauf));
        zustand = 4;
      }
      continue;
    }
    if (zustand == 4) {
      korrigiere(nichtNull & Bereich(i, se));
      break;
    }
    // States 1 and 2 pass `nullen` zero coefficients, state 3 the next one (where the new
    // coefficient lands), refining the non-zero ones on the way.
    std::uint64_t null = ~nichtNull & Bereich(i, se);
    int ende = -1;
    if (zustand == 3) {
      if (null != 0) ende = __builtin_ctzll(null);
    } else {
      for (; null != 0; null &= null - 1)
        if (--nullen == 0) {
          ende = __builtin_ctzll(null);
          break;
        }
    }
    if (ende < 0) {
      korrigiere(nichtNull & Bereich(i, se));
      break;
    }
    if (ende > i) korrigiere(nichtNull & Bereich(i, ende - 1));
    if (zustand == 3) {
      k[ende] = wert;
      zustand = 0;
    } else {
      zustand = zustand == 1 ? 0 : 3;
    }
    i = ende + 1;
  }
  RefineState = zustand == 4 ? 0 : zustand;
  RefineZeroRun = nullen;
  RefineValue = wert;
  EobRun = eob;
}

}  // namespace ostrel::imaging
