// Round trips through test-side encoders: rANS with alias tables and hybrid uints,
// canonical prefix codes, Lehmer codes, every RCT type and the squeeze.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <numeric>

#include "imaging/jpegxl/jxl_modular_intern.h"
#include "tests/imaging/jpegxl/testhilfe.h"

namespace ostrel::imaging {
namespace {

using jxltest::BitSchreiber;

// Frequencies summing to 4096 over n symbols, each symbol at least 1.
rc::Gen<std::vector<std::int32_t>> Haeufigkeiten() {
  // n runs from 2 to 32 and every symbol keeps at least one slot, so no symbol ever owns all 4096.
  // That fits the SingleSymbol entry of -1 in the rANS property.
  return rc::gen::mapcat(rc::gen::inRange(2, 33), [](int n) {
    return rc::gen::map(rc::gen::container<std::vector<int>>(static_cast<std::size_t>(n - 1), rc::gen::inRange(1, 4096)),
                        [n](std::vector<int> schnitte) {
                          std::sort(schnitte.begin(), schnitte.end());
                          std::vector<std::int32_t> f(static_cast<std::size_t>(n), 1);
                          // One slot per symbol is set aside, and the sorted cuts divide only the
                          // remaining 4096 - n. Sorting keeps bis from falling, so no share is
                          // negative; the last symbol takes what is left, which makes the sum
                          // exact. With n = 2 and a cut of 2048, rest is 4094, bis is 2047 and f
                          // becomes {2048, 2048}.
                          int rest = 4096 - n, vorher = 0;
                          for (int i = 0; i < n - 1; ++i) {
                            const int bis = schnitte[i] * rest / 4096;
                            f[i] += bis - vorher;
                            vorher = bis;
                          }
                          f[n - 1] += rest - vorher;
                          return f;
                        });
  });
}

RC_GTEST_PROP(JpegXlEigenschaft, RansMitAliasTabellenUndHybridUints, ()) {
  const std::vector<std::int32_t> f = *Haeufigkeiten();
  // Split exponent 4, then 0 to 2 high bits and 0 or 1 low bits kept in the token. Together they
  // are at most 3, so a value from 16 up, whose leading one is at least bit 4, always has a raw
  // bit left.
  const JpegXlHybridUintConfig cfg{4, static_cast<std::int32_t>(*rc::gen::inRange(0, 3)),
                                   static_cast<std::int32_t>(*rc::gen::inRange(0, 2))};
  auto code = std::make_shared<JpegXlAnsCode>();
  code->LogAlphabetSize = 6;
  code->ContextMap = {0};
  code->UintConfigs = {cfg};
  code->SingleSymbol = {-1};
  code->AliasTable.resize(64);
  JpegXlEntropy::BaueAliasTabelle(f, 6, code->AliasTable, 0);
  // The decoder's mapping of a slot to (symbol, offset), inverted.
  std::vector<std::vector<std::uint32_t>> platz(f.size());
  // The 4096 slots fall into 64 buckets of 64. Below Cutoff a position belongs to the bucket's own
  // symbol and is itself the offset; from Cutoff on it belongs to RightSymbol at RightOffset +
  // pos.
  for (std::uint32_t x = 0; x < 4096; ++x) {
    const JpegXlAliasEntry& e = code->AliasTable[x >> 6];
    const std::uint32_t pos = x & 63;
    const bool rechts = pos >= e.Cutoff;
    const std::uint32_t s = rechts ? e.RightSymbol : x >> 6;
    const std::uint32_t o = rechts ? e.RightOffset + pos : pos;
    RC_ASSERT(s < f.size());
    if (platz[s].size() <= o) platz[s].resize(o + 1);
    platz[s][o] = x;
  }
  // The encoder indexes platz[s] with zustand % fr, which can reach f[s] - 1, so the sizes have to
  // match the frequencies before anything is encoded.
  for (std::size_t s = 0; s < f.size(); ++s) RC_ASSERT(platz[s].size() == static_cast<std::size_t>(f[s]));
  // Values become tokens and raw bits as the hybrid uint splits them.
  const auto werte = *rc::gen::container<std::vector<std::uint32_t>>(rc::gen::inRange<std::uint32_t>(0, 600));
  struct Zeichen { std::uint32_t token, bits, anzahl; };
  std::vector<Zeichen> zeichen;
  for (std::uint32_t v : werte) {
    if (v < 16) {
      zeichen.push_back({v, 0, 0});
      continue;
    }
    // n is the position of the leading one, which the token carries together with the high bits
    // next to it and the low bits; the m bits between are raw. For v = 100 with one high and one
    // low bit: n = 6, m = 4, high = 1, low = 0, token = 16 + 8 + 2 = 26 and raw bits 2.
    const int n = 31 - __builtin_clz(v);
    const int m = n - cfg.MsbInToken - cfg.LsbInToken;
    const std::uint32_t low = v & ((1u << cfg.LsbInToken) - 1);
    const std::uint32_t high = (v >> (n - cfg.MsbInToken)) & ((1u << cfg.MsbInToken) - 1);
    const std::uint32_t token = 16 + (static_cast<std::uint32_t>(n - 4) << (cfg.MsbInToken + cfg.LsbInToken)) +
                                (high << cfg.LsbInToken) + low;
    zeichen.push_back({token, (v >> cfg.LsbInToken) & ((1u << m) - 1), static_cast<std::uint32_t>(m)});
  }
  // Tokens beyond the histogram's symbols cannot be coded: keep only what fits.
  std::vector<Zeichen> passend;
  std::vector<std::uint32_t> erwartet;
  // werte and zeichen run in parallel, so the same index keeps each expected value beside its
  // token. With a histogram of two symbols only the values 0 and 1 remain.
  for (std::size_t i = 0; i < zeichen.size(); ++i)
    if (zeichen[i].token < f.size()) {
      passend.push_back(zeichen[i]);
      erwartet.push_back(werte[i]);
    }
  // Encode backwards; the decoder reads 16-bit refills forwards, raw bits in between.
  std::uint32_t zustand = 0x130000;
  std::vector<std::vector<std::uint16_t>> nachfuellung(passend.size());
  for (std::size_t i = passend.size(); i-- > 0;) {
    const std::uint32_t s = passend[i].token, fr = static_cast<std::uint32_t>(f[s]);
    // Moving 16 bits out first keeps the new state within 32 bits, and once is enough, since what
    // remains is below 65536. With fr = 1 the start state 0x130000 gives up 0x0000 and becomes
    // 0x13; the next step makes 0x13000 plus the slot.
    if ((zustand >> 20) >= fr) {
      nachfuellung[i].push_back(static_cast<std::uint16_t>(zustand & 0xFFFF));
      zustand >>= 16;
    }
    zustand = ((zustand / fr) << 12) + platz[s][zustand % fr];
  }
  BitSchreiber w;
  w.Schreibe(zustand, 32);
  for (std::size_t i = 0; i < passend.size(); ++i) {
    // The refill of step i comes before its raw bits, because the decoder tops up its state as
    // part of reading the symbol and only then reads the extra bits.
    for (std::uint16_t n : nachfuellung[i]) w.Schreibe(n, 16);
    w.Schreibe(passend[i].bits, static_cast<int>(passend[i].anzahl));
  }
  w.Schreibe(0, 32);
  JpegXlBitReader r(w.Bytes());
  JpegXlAnsReader ans(code, r, 0);
  for (std::uint32_t v : erwartet) RC_ASSERT(ans.ReadHybridUintClustered(0, r) == v);
  RC_ASSERT(ans.IstEndzustand());
}

RC_GTEST_PROP(JpegXlEigenschaft, KanonischePraefixCodes, ()) {
  // A complete code: start from one word and split random leaves.
  std::vector<std::uint8_t> laengen = {0};
  const int teilungen = *rc::gen::inRange(1, 60);
  // Splitting a leaf of length l into two of length l + 1 leaves the Kraft sum at 1, so the code
  // stays complete. The first round always splits the empty word, so no symbol keeps length 0.
  // Example: {0}, {1, 1}, then {2, 2, 1}.
  for (int i = 0; i < teilungen; ++i) {
    const std::size_t k = *rc::gen::inRange<std::size_t>(0, laengen.size());
    // 15 is the longest word allowed; a leaf already there is left alone and the round is lost.
    if (laengen[k] >= 15) continue;
    ++laengen[k];
    laengen.insert(laengen.begin() + static_cast<std::ptrdiff_t>(k) + 1, laengen[k]);
  }
  const auto symbole = *rc::gen::container<std::vector<std::size_t>>(rc::gen::inRange<std::size_t>(0, laengen.size()));
  std::vector<JpegXlHuffmanCode> tabelle;
  RC_ASSERT(JpegXlPrefixCode::BaueTabelle(laengen, tabelle));
  JpegXlPrefixCode code;
  code.Table = tabelle;
  // Canonical words, first bit the most significant.
  std::vector<std::uint32_t> worte(laengen.size());
  // Words count up by length, then by symbol index, and the counter doubles on the way to the next
  // length. For {2, 2, 1}, symbol 2 gets 0, then symbols 0 and 1 get 10 and 11.
  std::uint32_t naechst = 0;
  for (int l = 1; l <= 15; ++l) {
    for (std::size_t s = 0; s < laengen.size(); ++s)
      if (laengen[s] == l) worte[s] = naechst++;
    naechst <<= 1;
  }
  BitSchreiber w;
  for (std::size_t s : symbole)
    for (int b = laengen[s] - 1; b >= 0; --b) w.Schreibe((worte[s] >> b) & 1, 1);
  // Sixteen zero bits follow the last word, more than the longest word, so a lookahead of 15 bits
  // still finds data.
  w.Schreibe(0, 16);
  JpegXlBitReader r(w.Bytes());
  for (std::size_t s : symbole) RC_ASSERT(code.ReadSymbol(r) == s);
}

RC_GTEST_PROP(JpegXlEigenschaft, LehmerCodes, ()) {
  const int n = *rc::gen::inRange(1, 300);
  std::vector<std::int32_t> perm(static_cast<std::size_t>(n));
  std::iota(perm.begin(), perm.end(), 0);
  perm = *rc::gen::just(perm);
  // Fisher-Yates shuffle: position i swaps with one of 0 to i, itself included, so perm stays a
  // permutation of 0 to n - 1.
  for (int i = n - 1; i > 0; --i) std::swap(perm[i], perm[*rc::gen::inRange(0, i + 1)]);
  std::vector<std::int32_t> lehmer(static_cast<std::size_t>(n));
  // Entry i counts the later elements smaller than perm[i], which is its rank among the values not
  // yet used. It is at most n - 1 - i, and the last is 0. {2, 0, 1} gives {2, 0, 0}.
  for (int i = 0; i < n; ++i) {
    int kleiner = 0;
    for (int j = i + 1; j < n; ++j) kleiner += perm[j] < perm[i];
    lehmer[i] = kleiner;
  }
  RC_ASSERT(JpegXlPermutation::DecodeLehmer(lehmer) == perm);
}

std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

RC_GTEST_PROP(JpegXlEigenschaft, JedeRctUmkehrbar, ()) {
  const std::int32_t typ = *rc::gen::inRange(0, 42);
  const auto werte = *rc::gen::container<std::vector<std::int32_t>>(12, rc::gen::inRange(-70000, 70000));
  const std::int32_t p = typ / 7, v = typ % 7;
  // p selects one of the six channel orders, v the arithmetic. Type 25 has p = 3 and v = 4: ziel
  // is {0, 2, 1}, so s is taken from blue and d from green.
  const std::size_t ziel[3] = {static_cast<std::size_t>(p % 3), static_cast<std::size_t>((p + 1 + p / 3) % 3),
                               static_cast<std::size_t>((p + 2 - p / 3) % 3)};
  JpegXlModularImage b;
  for (int c = 0; c < 3; ++c) b.Channels.emplace_back(4, 1, 0, 0);
  for (int i = 0; i < 4; ++i) {
    // The forward transform of the output (R, G, B) at the permuted positions.
    std::int64_t a = werte[i * 3 + ziel[0]], s = werte[i * 3 + ziel[1]], d = werte[i * 3 + ziel[2]];
    std::int64_t e0, e1, e2;
    // The reversible YCgCo lifting: each halving is a floor shift of a value the inverse also has,
    // so nothing is lost. (10, 20, 3) gives co = 7, t = 6, cg = 14 and is stored as (13, 7, 14).
    if (v == 6) {
      const std::int64_t co = a - d, t = d + (co >> 1), cg = s - t;
      e0 = t + (cg >> 1);
      e1 = co;
      e2 = cg;
    } else {
      if ((v >> 1) == 1) s -= a;
      else if ((v >> 1) == 2) s -= (a + d) >> 1;
      // d changes only after s, since the average for v = 4 and 5 needs the original d.
      if (v & 1) d -= a;
      e0 = a;
      e1 = s;
      e2 = d;
    }
    b.Channels[0].Samples[i] = Wrap(e0);
    b.Channels[1].Samples[i] = Wrap(e1);
    b.Channels[2].Samples[i] = Wrap(e2);
  }
  JpegXlTransform t;
  t.RctType = typ;
  JpegXlModularTransforms::InvRct(b, t);
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) RC_ASSERT(b.Channels[c].Samples[i] == werte[i * 3 + c]);
}

RC_GTEST_PROP(JpegXlEigenschaft, SqueezeHinUndZurueck, ()) {
  const int breite = *rc::gen::inRange(1, 40), hoehe = *rc::gen::inRange(1, 20);
  const bool waagrecht = *rc::gen::arbitrary<bool>();
  const auto werte = *rc::gen::container<std::vector<std::int32_t>>(static_cast<std::size_t>(breite * hoehe),
                                                                      rc::gen::inRange(-5000, 5000));
  JpegXlModularImage b;
  b.Channels.emplace_back(breite, hoehe, 0, 0);
  JpegXlTransform t;
  t.Kind = 2;
  t.SqueezeSteps = {{0, 1, waagrecht, true}};
  JpegXlModularTransforms::MetaSqueeze(b, t);
  // The forward squeeze along rows (or columns): averages first, then residuals against
  // the tendency of the original left neighbour and the next average.
  const int n = waagrecht ? breite : hoehe, linien = waagrecht ? hoehe : breite;
  auto bei = [&](int linie, int i) { return waagrecht ? werte[linie * breite + i] : werte[i * breite + linie]; };
  // An odd length leaves one sample without a partner: n = 5 gives 3 averages and 2 residuals.
  // With n = 1 there is no residual at all and the average is the sample itself.
  const int na = (n + 1) / 2, nr = n / 2;
  for (int l = 0; l < linien; ++l) {
    std::vector<std::int64_t> mittel(static_cast<std::size_t>(na));
    for (int x = 0; x < na; ++x) {
      if (2 * x + 1 < n) {
        const std::int64_t a = bei(l, 2 * x), c = bei(l, 2 * x + 1), diff = a - c;
        // Division truncates toward zero, so the average rounds toward the first sample: (5, 2)
        // gives 4, (2, 5) gives 3. A right shift would round negative differences the other way
        // and break the round trip.
        mittel[x] = a - diff / 2;
      } else {
        mittel[x] = bei(l, 2 * x);
      }
    }
    for (int x = 0; x < na; ++x) {
      const std::size_t i = waagrecht ? static_cast<std::size_t>(l) * na + x : static_cast<std::size_t>(x) * linien + l;
      b.Channels[0].Samples[i] = static_cast<std::int32_t>(mittel[x]);
    }
    for (int x = 0; x < nr; ++x) {
      const std::int64_t a = bei(l, 2 * x), c = bei(l, 2 * x + 1);
      // Both neighbours must be values the inverse already knows: the second sample of the pair
      // before, rebuilt by then, and the next average. At either end the pair's own average stands
      // in.
      const std::int64_t links = x > 0 ? bei(l, 2 * x - 1) : mittel[x];
      const std::int64_t naechst = x + 1 < na ? mittel[x + 1] : mittel[x];
      const std::size_t i = waagrecht ? static_cast<std::size_t>(l) * nr + x : static_cast<std::size_t>(x) * linien + l;
      b.Channels[1].Samples[i] =
          static_cast<std::int32_t>(a - c - JpegXlModularTransforms::SanfteTendenz(links, mittel[x], naechst));
    }
  }
  JpegXlModularTransforms::InvSqueeze(b, t);
  // The inverse must also take the residual channel out of the list again.
  RC_ASSERT(b.Channels.size() == 1u);
  RC_ASSERT(b.Channels[0].Samples == werte);
}

}  // namespace
}  // namespace ostrel::imaging
