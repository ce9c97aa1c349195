/*
 * Reads the entropy-coding setup of a JPEG XL stream and turns it into tables for the symbol
 * reader. ReadHistograms drives it: LZ77 settings, then the context map, the integer
 * configurations, and a prefix code or a 4096-slot alias table per cluster. A context map may
 * itself be entropy coded, so ReadHistograms and LiesKontextabbildung call each other. A
 * JpegXlAnsReader then takes the finished code and continues on the same bit reader, so
 * construction and reads must follow stream order. Permutations are read through such a reader as
 * Lehmer codes. Unusable input ends in a BeschaedigteDaten exception.
 */
#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_entropie_intern.h"
#include "imaging/jpegxl/jxl_tabellen_intern.h"
#include "imaging/lz77_distanzen.h"

namespace ostrel::imaging {
namespace {

[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten("JPEG XL: " + text); }

// Smallest k with 2^k >= n, so 0 for n = 0 and 1, and 4 for n = 9. The 64-bit shift stays defined
// when n exceeds 2^31 and k reaches 32.
std::int32_t CeilLog2(std::uint32_t n) {
  std::int32_t k = 0;
  while ((std::uint64_t{1} << k) < n) ++k;
  return k;
}

}  // namespace

// Two bits select one of the four forms, whose own bit count then gives the amount added to its
// offset. The order of c0 to c3 is therefore part of the stream format.
std::uint32_t JpegXlEntropy::LiesU32(JpegXlBitReader& r, JpegXlU32 c0, JpegXlU32 c1, JpegXlU32 c2,
                                     JpegXlU32 c3) {
  const JpegXlU32 w[4] = {c0, c1, c2, c3};
  const JpegXlU32 c = w[r.ReadLenient(2)];
  return c.Offset + r.ReadLenient(static_cast<int>(c.Bits));
}

// Covers 0 to 255 with small values cheapest: a 0 bit is 0, otherwise n gives the range 2^n to
// 2^(n+1) - 1. For example n = 3 and extra bits 101 give 8 + 5 = 13.
std::uint32_t JpegXlEntropy::LiesVarLenUint8(JpegXlBitReader& r) {
  if (!r.ReadLenient(1)) return 0;
  const std::uint32_t n = r.ReadLenient(3);
  return n == 0 ? 1 : (1u << n) + r.ReadLenient(static_cast<int>(n));
}

// Same scheme as LiesVarLenUint8 with a 4-bit n, so the largest value is 2^15 + 32767 = 65535.
std::uint32_t JpegXlEntropy::LiesVarLenUint16(JpegXlBitReader& r) {
  if (!r.ReadLenient(1)) return 0;
  const std::uint32_t n = r.ReadLenient(4);
  return n == 0 ? 1 : (1u << n) + r.ReadLenient(static_cast<int>(n));
}

// Entry i is an offset pair, the second part counted in rows of m samples. Pairs that would point
// at or past the current sample are raised to 1, the sample just before.
std::int32_t JpegXlEntropy::SpecialDistance(std::int32_t i, std::int32_t m) {
  const std::int32_t d = Distanzkarte[i][0] + m * Distanzkarte[i][1];
  return std::max(d, 1);
}

// Each field's width depends on the one before it. With l = 8 the split exponent takes 4 bits; a
// split of 4 gives the MSB count 3 bits, and an MSB count of 1 leaves 2 bits for the LSB count. A
// split equal to l stores neither count.
JpegXlHybridUintConfig JpegXlEntropy::LiesUintKonfiguration(JpegXlBitReader& r, std::int32_t l) {
  JpegXlHybridUintConfig c;
  c.SplitExponent = static_cast<std::int32_t>(r.ReadLenient(CeilLog2(static_cast<std::uint32_t>(l) + 1)));
  if (c.SplitExponent != l) {
    c.MsbInToken = static_cast<std::int32_t>(r.ReadLenient(CeilLog2(static_cast<std::uint32_t>(c.SplitExponent) + 1)));
    // Must precede the next read, whose width comes from this difference cast to unsigned.
    if (c.MsbInToken > c.SplitExponent) Kaputt("unbrauchbare Hybrid-Kodierung.");
    c.LsbInToken = static_cast<std::int32_t>(
        r.ReadLenient(CeilLog2(static_cast<std::uint32_t>(c.SplitExponent - c.MsbInToken) + 1)));
  }
  if (c.MsbInToken + c.LsbInToken > c.SplitExponent) Kaputt("unbrauchbare Hybrid-Kodierung.");
  return c;
}

// Undoes move-to-front in place: each entry is an index into a list of recently used values, and
// the value found moves to the head. Indices 1, 1, 0 become 1, 0, 0.
void JpegXlEntropy::KehreVerschiebungNachVornUm(std::vector<std::uint8_t>& karte) {
  std::uint8_t liste[256];
  for (int i = 0; i < 256; ++i) liste[i] = static_cast<std::uint8_t>(i);
  for (std::uint8_t& e : karte) {
    const std::uint8_t index = e;
    const std::uint8_t wert = liste[index];
    e = wert;
    // Shifts the entries before index up by one. The ranges overlap, so the copy must run from the
    // back; index 0 moves nothing.
    std::copy_backward(liste, liste + index, liste + index + 1);
    liste[0] = wert;
  }
}

// Fills karte, already sized by the caller, with a cluster number per context and returns the
// number of clusters. The short form spends 0 to 3 bits per entry, so it reaches at most 8
// clusters; 0 bits puts every context in cluster 0.
std::int32_t JpegXlEntropy::LiesKontextabbildung(JpegXlBitReader& r, std::vector<std::uint8_t>& karte) {
  if (r.ReadLenient(1)) {
    const std::uint32_t bits = r.ReadLenient(2);
    for (std::uint8_t& e : karte) e = bits ? static_cast<std::uint8_t>(r.ReadLenient(static_cast<int>(bits))) : 0;
  } else {
    const bool mtf = r.ReadLenient(1);
    // Forbidding LZ77 for maps under three entries ends the recursion. The nested code has one
    // context, or two with LZ77; those two need a map of their own, whose code may not use LZ77
    // and so needs no further map.
    auto code = ReadHistograms(r, 1, karte.size() < 3);
    JpegXlAnsReader ans(code, r, 0);
    bool zuGross = false;
    const std::int32_t cluster = code->ContextMap[0];
    for (std::uint8_t& e : karte) {
      const std::uint32_t v = ans.ReadHybridUintClustered(cluster, r);
      // The cast below keeps only 8 bits, so the flag remembers a value that did not fit until the
      // map is refused after the loop.
      if (v > 255) zuGross = true;
      e = static_cast<std::uint8_t>(v);
    }
    if (zuGross) Kaputt("eine Kontextabbildung nennt eine unzulaessige Verteilung.");
    if (!ans.IstEndzustand()) Kaputt("der Endzustand der Kontextabbildung stimmt nicht.");
    if (mtf) KehreVerschiebungNachVornUm(karte);
  }
  // Cluster numbers must be used without gaps, since the caller reads one configuration and one
  // code for each. The map 0, 1, 1 returns 2, while 0, 2 is refused because 1 is missing.
  std::int32_t groesste = 0;
  for (std::uint8_t e : karte) groesste = std::max<std::int32_t>(groesste, e);
  std::vector<bool> gesehen(static_cast<std::size_t>(groesste) + 1);
  for (std::uint8_t e : karte) gesehen[e] = true;
  for (bool g : gesehen)
    if (!g) Kaputt("die Kontextabbildung laesst eine Verteilung ungenutzt.");
  return groesste + 1;
}

// Returns symbol counts that sum to 4096, from one of three forms: one or two named symbols, an
// even spread, or coarse logarithmic counts with refinement bits. In the last form one count is
// not stored but follows from the sum.
std::vector<std::int32_t> JpegXlEntropy::LiesHistogramm(JpegXlBitReader& r) {
  std::vector<std::int32_t> h;
  if (r.ReadLenient(1)) {
    const std::uint32_t anzahl = r.ReadLenient(1) + 1;
    std::uint32_t s[2] = {0, 0};
    for (std::uint32_t i = 0; i < anzahl; ++i) s[i] = LiesVarLenUint8(r);
    h.assign(std::max(s[0], anzahl == 2 ? s[1] : 0u) + 1, 0);
    if (anzahl == 1) {
      h[s[0]] = 4096;
    } else {
      // With equal symbols the second assignment would overwrite the first and the sum would no
      // longer be 4096.
      if (s[0] == s[1]) Kaputt("das Histogramm nennt ein Symbol doppelt.");
      h[s[0]] = static_cast<std::int32_t>(r.ReadLenient(12));
      h[s[1]] = 4096 - h[s[0]];
    }
    return h;
  }
  if (r.ReadLenient(1)) {
    const std::uint32_t groesse = LiesVarLenUint8(r) + 1;
    if (groesse > 4096) Kaputt("eine Gleichverteilung ist zu gross.");
    h.resize(groesse);
    // The remainder goes to the first symbols, one each: a size of 3 gives 1366, 1365, 1365.
    for (std::uint32_t i = 0; i < groesse; ++i)
      h[i] = static_cast<std::int32_t>(4096 / groesse + (i < 4096 % groesse ? 1 : 0));
    return h;
  }
  // Up to three 1 bits give the width of the following field, so len = 2 yields a shift of 3 to 6.
  // A larger shift means more refinement bits per count below.
  std::uint32_t len = 0;
  while (len < 3 && r.ReadLenient(1)) ++len;
  const std::int32_t shift = static_cast<std::int32_t>(r.ReadLenient(static_cast<int>(len)) + (1u << len)) - 1;
  if (shift > 13) Kaputt("unbrauchbarer Verschiebungswert im Histogramm.");
  const std::uint32_t groesse = LiesVarLenUint8(r) + 3;
  // -1 stands for a count of zero, 0 for a count of 1, and c > 0 for a count from 2^c to 2^(c+1) -
  // 1. All codes precede all refinement bits in the stream, hence the two passes.
  std::vector<std::int32_t> codes(groesse, -1);
  std::vector<std::uint32_t> lauf(groesse, 0);  // run length starting at a position
  std::int32_t auslassen = -1, groessterCode = -1;
  for (std::uint32_t i = 0; i < groesse; ++i) {
    const std::uint32_t p = r.PeekBits(7);
    r.Consume(jxl::LogZaehlerCode[p][0]);
    const std::int32_t v = jxl::LogZaehlerCode[p][1];
    // 13 is no count but a run of at least four positions repeating the count before it. The
    // loop's own ++i accounts for the last position of the run.
    if (v == 13) {
      const std::uint32_t n = LiesVarLenUint8(r) + 4;
      if (n > groesse - i) Kaputt("unbrauchbares Histogramm.");
      lauf[i] = n;
      i += n - 1;
      continue;
    }
    codes[i] = v - 1;
    // The strict comparison picks the first position with the largest code as the one whose count
    // is left out; a later tie must not replace it.
    if (v >= 1 && codes[i] > groessterCode) {
      groessterCode = codes[i];
      auslassen = static_cast<std::int32_t>(i);
    }
  }
  if (auslassen < 0) Kaputt("unbrauchbares Histogramm.");
  // A run right after the omitted position would repeat a count that is known only once everything
  // else is summed.
  if (static_cast<std::uint32_t>(auslassen) + 1 < groesse && lauf[auslassen + 1] != 0)
    Kaputt("unbrauchbares Histogramm.");
  h.assign(groesse, 0);
  std::int32_t summe = 0;
  for (std::uint32_t i = 0; i < groesse; ++i) {
    if (lauf[i]) {
      const std::int32_t vorher = i > 0 ? h[i - 1] : 0;
      for (std::uint32_t k = 0; k < lauf[i]; ++k) h[i + k] = vorher;
      summe += vorher * static_cast<std::int32_t>(lauf[i]);
      i += lauf[i] - 1;
      continue;
    }
    if (static_cast<std::int32_t>(i) == auslassen) continue;
    const std::int32_t c = codes[i];
    if (c < 0) continue;
    if (c == 0) {
      h[i] = 1;
    } else {
      // Only the top pb of the c low bits are stored. With c = 5 and shift = 6, pb is 6 - 3 = 3,
      // so the count is one of 32, 36, up to 60.
      const std::int32_t pb = std::min(c, std::max(0, shift - ((12 - c) >> 1)));
      h[i] = (1 << c) + static_cast<std::int32_t>(r.ReadLenient(pb) << (c - pb));
    }
    summe += h[i];
    if (summe > 1 << 20) summe = 1 << 20;
  }
  // Equality is refused too, so the omitted symbol gets a count of at least 1.
  if (summe >= 4096) Kaputt("das Histogramm summiert sich ueber die Tabellengroesse.");
  h[auslassen] = 4096 - summe;
  return h;
}

// Spreads 4096 slots over t buckets of b slots, each shared by at most two symbols, so a lookup
// needs one bucket and one comparison. Slots below Cutoff belong to the bucket's own symbol, the
// rest to RightSymbol. Writes t entries from `erster` on; tabelle must already have room.
void JpegXlEntropy::BaueAliasTabelle(std::vector<std::int32_t> f, std::int32_t logAlphabet,
                                     std::vector<JpegXlAliasEntry>& tabelle, std::size_t erster) {
  if (f.empty()) f.push_back(4096);
  const std::int32_t t = 1 << logAlphabet;
  const std::int32_t b = 4096 / t;
  if (static_cast<std::int32_t>(f.size()) > t) Kaputt("das Histogramm passt nicht in die Alias-Tabelle.");
  std::int64_t summe = 0;
  for (std::int32_t v : f) summe += v;
  if (summe != 4096) Kaputt("das Histogramm summiert sich nicht auf die Tabellengroesse.");
  auto freq = [&](std::int32_t s) { return s < static_cast<std::int32_t>(f.size()) ? f[s] : 0; };
  JpegXlAliasEntry* e = tabelle.data() + erster;
  for (std::int32_t s = 0; s < static_cast<std::int32_t>(f.size()); ++s) {
    // One symbol holds every slot: Cutoff 0 sends each lookup to the right side, and bucket i
    // starts at offset b * i, so the offsets run from 0 to 4095 in order.
    if (f[s] == 4096) {
      for (std::int32_t i = 0; i < t; ++i)
        e[i] = {0, static_cast<std::uint16_t>(s), 0, static_cast<std::uint16_t>(b * i), 4096};
      return;
    }
  }
  std::vector<std::int32_t> rest(t);
  std::vector<std::int32_t> unter, ueber;
  for (std::int32_t i = 0; i < t; ++i) rest[i] = freq(i);
  // Both lists are used as stacks, and their order decides which buckets are paired. Another order
  // would give a valid table that does not match the encoder's.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(f.size()); ++i) if (rest[i] < b) unter.push_back(i);
  for (std::int32_t i = static_cast<std::int32_t>(f.size()); i < t; ++i) unter.push_back(i);
  for (std::int32_t i = 0; i < t; ++i) if (rest[i] > b) ueber.push_back(i);
  std::vector<std::int32_t> rechts(t, 0), versatz(t, 0);
  while (!ueber.empty()) {
    const std::int32_t o = ueber.back();
    ueber.pop_back();
    if (unter.empty()) Kaputt("die Alias-Tabelle geht nicht auf.");
    const std::int32_t u = unter.back();
    unter.pop_back();
    // o fills the gap in u with the end of its own range. With b = 128, rest[o] = 300 and rest[u]
    // = 28, o gives 100 slots, keeps 200, and u's right part starts at offset 200 of o.
    rest[o] = rest[o] + rest[u] - b;
    rechts[u] = o;
    versatz[u] = rest[o];
    if (rest[o] < b) unter.push_back(o);
    else if (rest[o] > b) ueber.push_back(o);
  }
  for (std::int32_t k = 0; k < t; ++k) {
    JpegXlAliasEntry& a = e[k];
    if (rest[k] == b) {
      rechts[k] = k;
      versatz[k] = 0;
      a.Cutoff = 0;
    } else {
      // Subtracting the cutoff lets the reader add the position in the bucket directly: in the
      // example 200 - 28 = 172, and position 28 gives 200 again.
      versatz[k] -= rest[k];
      a.Cutoff = static_cast<std::uint16_t>(rest[k]);
    }
    a.RightSymbol = static_cast<std::uint16_t>(rechts[k]);
    a.RightOffset = static_cast<std::uint16_t>(versatz[k]);
    a.OwnFrequency = static_cast<std::uint16_t>(freq(k));
    // Own frequency XOR this value gives the right symbol's frequency, so one optional XOR selects
    // between them.
    a.FrequencyXor = static_cast<std::uint16_t>(freq(k) ^ freq(rechts[k]));
  }
}

// Reads a complete code for n contexts. LZ77 adds one more context at the end of the map for
// distances, which is why n grows before the map is sized and DistanceCluster is taken from entry
// n - 1.
std::shared_ptr<const JpegXlAnsCode> JpegXlEntropy::ReadHistograms(JpegXlBitReader& r, std::int32_t n,
                                                                   bool lz77Verboten) {
  auto code = std::make_shared<JpegXlAnsCode>();
  JpegXlLz77Params& lz = code->Lz77;
  if (r.ReadLenient(1)) {
    lz.Enabled = true;
    lz.MinSymbol = static_cast<std::int32_t>(LiesU32(r, Val(224), Val(512), Val(4096), BitsOffset(15, 8)));
    lz.MinLength = static_cast<std::int32_t>(LiesU32(r, Val(3), Val(4), BitsOffset(2, 5), BitsOffset(8, 9)));
    lz.LengthConfig = LiesUintKonfiguration(r, 8);
    if (lz77Verboten) Kaputt("LZ77 ist an dieser Stelle unzulaessig.");
    ++n;
  }
  if (n < 1 || n > (1 << 20)) Kaputt(std::to_string(n) + " Kontexte sind unbrauchbar.");
  code->ContextMap.assign(static_cast<std::size_t>(n), 0);
  // A single context has no map in the stream; its entry stays 0.
  const std::int32_t cluster = n < 2 ? 1 : LiesKontextabbildung(r, code->ContextMap);
  lz.DistanceCluster = code->ContextMap[n - 1];
  code->UsePrefixCodes = r.ReadLenient(1);
  code->LogAlphabetSize = code->UsePrefixCodes ? 15 : 5 + static_cast<std::int32_t>(r.ReadLenient(2));
  for (std::int32_t i = 0; i < cluster; ++i)
    code->UintConfigs.push_back(LiesUintKonfiguration(r, code->LogAlphabetSize));
  code->SingleSymbol.assign(static_cast<std::size_t>(cluster), -1);
  if (code->UsePrefixCodes) {
    // The alphabet sizes of all clusters come first in the stream, then the codes, so the loops
    // cannot be merged.
    std::vector<std::int32_t> groessen(static_cast<std::size_t>(cluster));
    for (std::int32_t& g : groessen) {
      g = static_cast<std::int32_t>(LiesVarLenUint16(r)) + 1;
      if (g > 32768) Kaputt("ein Alphabet der Groesse " + std::to_string(g) + " ist zu gross.");
    }
    for (std::int32_t g : groessen) code->PrefixCodes.push_back(JpegXlPrefixCode::Read(r, g));
  } else {
    const std::int32_t a = 1 << code->LogAlphabetSize;
    if (a > 256) Kaputt("das rANS-Alphabet ist zu gross.");
    code->AliasTable.resize(static_cast<std::size_t>(cluster) * a);
    for (std::int32_t c = 0; c < cluster; ++c) {
      std::vector<std::int32_t> f = LiesHistogramm(r);
      if (static_cast<std::int32_t>(f.size()) > a) Kaputt("das Histogramm ist laenger als das Alphabet.");
      while (!f.empty() && f.back() == 0) f.pop_back();
      // With trailing zeros gone the last count is nonzero, so the symbol is the only one if all
      // before it are 0. This must be settled before f is moved away.
      bool einzig = !f.empty();
      for (std::size_t i = 0; i + 1 < f.size(); ++i) if (f[i] != 0) einzig = false;
      if (einzig) code->SingleSymbol[c] = static_cast<std::int32_t>(f.size()) - 1;
      BaueAliasTabelle(std::move(f), code->LogAlphabetSize, code->AliasTable, static_cast<std::size_t>(c) * a);
    }
  }
  return code;
}

// For rANS this takes the 32-bit start state from r at once, so construct it exactly where the
// coded data begins. alias_ points into the table that code_ keeps alive. A logAlphabet_ of 5
// gives 128-slot buckets and the mask 127. A multiplikator of 0 sets up no special distances.
JpegXlAnsReader::JpegXlAnsReader(std::shared_ptr<const JpegXlAnsCode> code, JpegXlBitReader& r,
                                 std::int32_t multiplikator)
    : code_(std::move(code)) {
  lz77_ = code_->Lz77.Enabled;
  if (!code_->UsePrefixCodes) {
    State = r.ReadLenient(32);
    alias_ = code_->AliasTable.data();
    logAlphabet_ = static_cast<std::uint32_t>(code_->LogAlphabetSize);
    logBucket_ = 12 - logAlphabet_;
    bucketMask_ = (1u << logBucket_) - 1;
  }
  if (lz77_ && multiplikator != 0) {
    anzahlSpezielle_ = 120;
    for (int i = 0; i < 120; ++i) spezielle_[i] = JpegXlEntropy::SpecialDistance(i, multiplikator);
  }
}

// Starts a copy and returns its first value. token must be at least MinSymbol. The length's extra
// bits come before the distance symbol in the stream, so the two reads must keep this order.
std::uint32_t JpegXlAnsReader::LiesRueckverweis(std::uint32_t token, JpegXlBitReader& r) {
  const JpegXlLz77Params& lz = code_->Lz77;
  const std::uint32_t laenge =
      LoeseHybridAuf(lz.LengthConfig, token - static_cast<std::uint32_t>(lz.MinSymbol), r) +
      static_cast<std::uint32_t>(lz.MinLength);
  NumToCopy = laenge;
  const std::uint32_t d = LoeseHybridAuf(code_->UintConfigs[lz.DistanceCluster], LiesSymbol(lz.DistanceCluster, r), r);
  // Codes below the special count use the table; the others continue from distance 1, so with 120
  // special distances code 120 means 1 and code 125 means 6.
  std::int64_t abstand = d < static_cast<std::uint32_t>(anzahlSpezielle_)
                             ? spezielle_[d]
                             : static_cast<std::int64_t>(d) + 1 - anzahlSpezielle_;
  // Keeps the copy from starting before the first decoded value or further back than the window.
  abstand = std::min({abstand, NumDecoded, kFenster});
  CopyPosition = NumDecoded - abstand;
  // The unsigned sum falls below MinLength only when it wrapped around.
  if (laenge < static_cast<std::uint32_t>(lz.MinLength)) Kaputt("unbrauchbare LZ77-Wiederholungslaenge.");
  return AusDemFenster();
}

// Groups values by bit length into contexts 0 to 7: 0 gives 0, 1 gives 1, 2 and 3 give 2, 64 and
// above give 7. Negative values count as very large.
std::int32_t JpegXlPermutation::Context(std::int64_t wert) {
  if (wert < 0) wert = 0x7FFFFFFF;
  if (wert == 0) return 0;
  std::int32_t log = 0;
  while ((wert >> (log + 1)) != 0) ++log;
  return std::min(7, log + 1);
}

// code[i] says how many still unused smaller values to skip, so 2, 0, 0 becomes 2, 0, 1. A Fenwick
// tree counts the unused values, making each step logarithmic. Requires 0 <= code[i] < n - i,
// which Read checks.
std::vector<std::int32_t> JpegXlPermutation::DecodeLehmer(const std::vector<std::int32_t>& code) {
  const std::int32_t n = static_cast<std::int32_t>(code.size());
  std::vector<std::int32_t> baum(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t i = 1; i <= n; ++i) {
    baum[i] += 1;
    const std::int32_t j = i + (i & -i);
    if (j <= n) baum[j] += baum[i];
  }
  std::int32_t hoch = 1;
  while (hoch * 2 <= n) hoch *= 2;
  std::vector<std::int32_t> aus(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t rest = code[i] + 1, pos = 0;
    // Descends by powers of two to the longest prefix holding fewer than rest unused values; the
    // value right after it is the one sought.
    for (std::int32_t schritt = hoch; schritt > 0; schritt >>= 1) {
      if (pos + schritt <= n && baum[pos + schritt] < rest) {
        pos += schritt;
        rest -= baum[pos];
      }
    }
    aus[i] = pos;  // 0-based value: prefix count reaches rest at pos + 1
    for (std::int32_t k = pos + 1; k <= n; k += k & -k) baum[k] -= 1;
  }
  return aus;
}

// Codes before s and from `ende` on stay 0: the first s values keep their places, and the tail
// takes the unused values in ascending order. Each code's context comes from the code before it,
// the first from 0.
std::vector<std::int32_t> JpegXlPermutation::Read(JpegXlAnsReader& ans, JpegXlBitReader& r, std::int32_t n,
                                                  std::int32_t s) {
  // The 64-bit sum cannot overflow, so an oversized length reaches the check below intact.
  const std::int64_t ende = static_cast<std::int64_t>(s) + ans.ReadHybridUint(Context(n), r);
  if (ende > n) Kaputt("die Laenge einer Permutation ist ungueltig.");
  std::vector<std::int32_t> l(static_cast<std::size_t>(n), 0);
  std::uint32_t vorher = 0;
  for (std::int64_t i = s; i < ende; ++i) {
    vorher = ans.ReadHybridUint(Context(static_cast<std::int32_t>(vorher)), r);
    if (vorher >= static_cast<std::uint32_t>(n - i)) Kaputt("ein Lehmer-Code ist ungueltig.");
    l[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(vorher);
  }
  return DecodeLehmer(l);
}

}  // namespace ostrel::imaging
