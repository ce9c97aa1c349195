// JPEG XL VarDCT coefficients: the HF global section (matrices, orders, histograms)
// and the pass groups with their non-zero counts and zero-density contexts.
#include <algorithm>
#include <array>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_tabellen_intern.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

namespace ostrel::imaging {
namespace {

[[noreturn]] void Kaputt(const char* text) { throw BeschaedigteDaten(std::string("JPEG XL: ") + text); }

// The natural orders of every strategy, made once per process: every frame starts
// from them, most use them as they are.
const std::vector<std::int32_t>& Natuerlich(std::int32_t s) {
  // A function-local static is initialised once even when several threads arrive together, and the
  // returned references stay valid until the process ends.
  static const std::array<std::vector<std::int32_t>, 27> o = [] {
    std::array<std::vector<std::int32_t>, 27> a;
    for (std::int32_t i = 0; i < 27; ++i) a[i] = JpegXlAcStrategy::NaturalOrder(i);
    return a;
  }();
  return o[s];
}

}  // namespace

// Fills Matrizen, AnzahlHistogramme, Reihenfolgen and Histogramme in the order of the stream.
// ReadPassGroup needs the last three, with one entry per pass in both lists.
void JpegXlVarDct::ReadAcGlobal(JpegXlBitReader& r) {
  const JpegXlFrameDimensions& d = Abmessungen;
  // Handed to ReadGeteilt for matrices that are stored as a small three-channel image. The stream
  // number follows a fixed scheme: with 2 DC groups and art 5 it is 1 + 6 + 5 = 12.
  const JpegXlQuantMatrices::RohRueckruf roh = [&](std::int32_t w, std::int32_t h, std::int32_t art) {
    const std::vector<JpegXlModularFrame::Kanalmass> masse(3, {w, h, 0, 0});
    const JpegXlModularImage b = JpegXlModularFrame::DecodeStandalone(
        ModularRahmen, r, masse, 1 + 3 * d.NumDcGroups() + art, Bildinfo.BitsPerSample);
    std::array<std::vector<std::int32_t>, 3> aus;
    for (std::size_t c = 0; c < 3; ++c) {
      // The samples are checked for number as well as presence, so the result holds exactly w * h
      // values per channel.
      if (c >= b.Channels.size() || b.Channels[c].Samples.size() != static_cast<std::size_t>(w) * h)
        Kaputt("es fehlen Kanaele nach dem Dekodieren.");
      aus[c] = b.Channels[c].Samples;
    }
    return aus;
  };
  Matrizen = JpegXlQuantMatrices::ReadGeteilt(r, roh);
  const std::int32_t bits = JpegXlModularFrame::Log2(d.NumGroups());
  AnzahlHistogramme = static_cast<std::int32_t>(r.Read(static_cast<std::uint32_t>(bits))) + 1;
  Reihenfolgen.clear();
  Histogramme.clear();
  for (std::int32_t p = 0; p < Rahmenkopf.NumPasses; ++p) {
    // One bit per order bucket tells whether an own order follows. 0x5F stands for buckets 0 to 4
    // and 6, 0x13 for 0, 1 and 4, and 0 for none; other sets are spelled out in 13 bits.
    const std::uint32_t benutzt = r.ReadU32(Val(0x5F), Val(0x13), Val(0), Bits(13));
    Reihenfolgen.push_back(LiesReihenfolgen(r, benutzt));
    // Each block context owns 495 contexts: 37 for the number of non-zeros and 458 for the
    // coefficients. LiesBlock relies on the same split.
    const std::int64_t kontexte = std::int64_t{495} * AnzahlBlockKontexte * AnzahlHistogramme;
    Histogramme.push_back(JpegXlEntropy::ReadHistograms(r, static_cast<std::int32_t>(kontexte), false));
  }
}

// Returns one flat table with an order per bucket and channel, found through OrderOffset.
// Strategies of the same bucket share an order, and the first one met supplies its natural order.
std::vector<std::int32_t> JpegXlVarDct::LiesReihenfolgen(JpegXlBitReader& r, std::uint32_t benutzt) {
  std::vector<std::int32_t> aus(JpegXlAcStrategy::OrderSize);
  std::unique_ptr<JpegXlAnsReader> ans;
  if (benutzt != 0) ans = std::make_unique<JpegXlAnsReader>(JpegXlEntropy::ReadHistograms(r, 8, false), r, 0);
  bool erledigt[13] = {};
  for (std::int32_t s = 0; s < 27; ++s) {
    const auto& a = JpegXlAcStrategy::Von(s);
    // Skipping repeated buckets is also a matter of stream position: a coded order is present once
    // per bucket, not once per strategy.
    if (erledigt[a.Eimer]) continue;
    erledigt[a.Eimer] = true;
    const std::vector<std::int32_t>& natur = Natuerlich(s);
    const std::int32_t n = static_cast<std::int32_t>(natur.size());
    for (std::int32_t c = 0; c < 3; ++c) {
      std::int32_t* ziel = aus.data() + JpegXlAcStrategy::OrderOffset(a.Eimer, c);
      if (!(benutzt >> a.Eimer & 1)) {
        std::copy(natur.begin(), natur.end(), ziel);
      } else {
        const std::vector<std::int32_t> p = JpegXlPermutation::Read(*ans, r, n, a.Cx * a.Cy);
        // The permutation is applied on top of the natural order: if p[k] is 5, position k gets
        // the sixth entry of the natural order.
        for (std::int32_t k = 0; k < n; ++k) ziel[k] = natur.at(static_cast<std::size_t>(p[k]));
      }
    }
  }
  // One decoder serves all coded orders, so its final state can only be tested after the last of
  // them.
  if (ans && !ans->IstEndzustand()) Kaputt("der Endzustand der Koeffizienten-Reihenfolge stimmt nicht.");
  return aus;
}

// Looks up the context of a block in a table indexed by channel, bucket, quantiser step and DC
// context. With two thresholds, four DC contexts, channel 0, bucket 2, q = 1 and DC context 3, the
// index is ((13 + 2) * 3 + 1) * 4 + 3 = 187.
std::int32_t JpegXlVarDct::BlockKontext(std::int32_t dcKontext, std::int32_t hfMul, std::int32_t eimer,
                                        std::int32_t kanal) const {
  std::int32_t q = 0;
  // Counts the thresholds strictly below hfMul; a value equal to a threshold stays in the lower
  // step.
  for (std::int32_t s : QfSchwellen) q += s < hfMul;
  const std::int32_t k = kanal == 1 ? 0 : kanal == 0 ? 1 : 2;
  const std::int64_t i = (13 * k + eimer) * static_cast<std::int64_t>(QfSchwellen.size() + 1) + q;
  const std::int64_t index = i * AnzahlDcKontexte + dcKontext;
  if (index < 0 || index >= static_cast<std::int64_t>(BlockKontextTabelle.size()))
    Kaputt("ein Block-Kontext liegt ausserhalb der Tabelle.");
  return BlockKontextTabelle[static_cast<std::size_t>(index)];
}

// Turns a context into its cluster, with a range check, so that the clustered read can be called
// directly.
std::int32_t JpegXlVarDct::Pruefe(std::int64_t kontext, const JpegXlAnsCode& code) {
  if (kontext < 0 || kontext >= static_cast<std::int64_t>(code.ContextMap.size()))
    Kaputt("ein Kontext liegt ausserhalb der Abbildung.");
  return code.ContextMap[static_cast<std::size_t>(kontext)];
}

// Decodes one group of one pass: coefficients first, then the modular part from the same reader.
// ReadAcGlobal must have run before; otherwise Histogramme has no entry for the pass.
void JpegXlVarDct::ReadPassGroup(JpegXlBitReader& r, std::int32_t pass, std::int32_t gruppe) {
  const JpegXlFrameDimensions& d = Abmessungen;
  if (pass < 0 || static_cast<std::size_t>(pass) >= Histogramme.size()) Kaputt("der Abschnitt AC global fehlt.");
  const std::int32_t bits = JpegXlModularFrame::Log2(AnzahlHistogramme);
  const std::int32_t wahl = static_cast<std::int32_t>(r.Read(static_cast<std::uint32_t>(bits)));
  if (wahl >= AnzahlHistogramme) Kaputt("ein ungueltiges Histogramm.");
  // Each selectable histogram set occupies a full block of contexts, and this is the start of the
  // chosen one.
  const std::int32_t versatz = 495 * AnzahlBlockKontexte * wahl;
  JpegXlAnsReader ans(Histogramme[pass], r, 0);
  const std::vector<std::int32_t>& reihenfolge = Reihenfolgen[pass];
  const std::int32_t shift = static_cast<std::size_t>(pass) < Rahmenkopf.PassShifts.size() ? Rahmenkopf.PassShifts[pass] : 0;
  const std::int32_t G = d.GroupDim / 8;
  const std::int32_t gx0 = (gruppe % d.GroupsX) * G, gy0 = (gruppe / d.GroupsX) * G;
  // Groups at the right and bottom edge are cut to the blocks that remain.
  const std::int32_t gw = std::min(d.BlocksX - gx0, G), gh = std::min(d.BlocksY - gy0, G);
  const auto& hs = Rahmenkopf.HShift;
  const auto& vs = Rahmenkopf.VShift;
  std::array<std::vector<std::int32_t>, 3> nz;
  std::array<std::int32_t, 3> nzw{}, nzh{};
  for (std::int32_t c = 0; c < 3; ++c) {
    // Subsampled channels round up: 5 blocks at shift 1 need 3 columns.
    nzw[c] = std::max(1, (gw + (1 << hs[c]) - 1) >> hs[c]);
    nzh[c] = std::max(1, (gh + (1 << vs[c]) - 1) >> vs[c]);
    nz[c].assign(static_cast<std::size_t>(nzw[c]) * nzh[c], 0);
  }
  // In this mode the buffers cover just the current group and are cleared on each call, because
  // the blocks are reconstructed before the call returns.
  if (Gruppenweise) {
    if (!ziel_[0]) BereiteEbenen();
    for (std::int32_t c = 0; c < 3; ++c) {
      KoeffX0[c] = 8 * (gx0 >> hs[c]);
      KoeffY0[c] = 8 * (gy0 >> vs[c]);
      KoeffSchritt[c] = 8 * nzw[c];
      Koeffizienten[c].assign(static_cast<std::size_t>(KoeffSchritt[c]) * 8 * nzh[c], 0);
    }
  }
  for (std::int32_t by = 0; by < gh; ++by) {
    for (std::int32_t bx = 0; bx < gw; ++bx) {
      const std::int32_t X = gx0 + bx, Y = gy0 + by;
      const std::size_t block = static_cast<std::size_t>(Y) * d.BlocksX + X;
      // A transform over several blocks is coded once, at its first block; the others point to
      // that one and are passed over.
      if (Anfangsblock[block] != static_cast<std::int32_t>(block) || Strategie[block] < 0) continue;
      // The stream holds channel 1 first, then 0 and 2, so this order is fixed.
      for (std::int32_t c : {1, 0, 2}) {
        // A subsampled channel has a block only where the position is a multiple of its step.
        if ((X & ((1 << hs[c]) - 1)) || (Y & ((1 << vs[c]) - 1))) continue;
        LiesBlock(r, ans, Strategie[block], c, bx >> hs[c], by >> vs[c], X >> hs[c], Y >> vs[c], nz[c], nzw[c],
                  nzh[c], DcKontext[block], HfMul[block], versatz, reihenfolge, shift);
      }
    }
  }
  if (!ans.IstEndzustand()) Kaputt("der Endzustand einer Gruppe stimmt nicht.");
  if (r.UeberDemEnde()) Kaputt("eine Gruppe ist zu kurz.");
  JpegXlModularFrame::ReadAcGroup(ModularRahmen, r, gruppe, pass);
  if (Gruppenweise) RekonstruiereBloecke(gx0, gy0, gx0 + gw, gy0 + gh);
  // Groups come in rows from the top: the last of a row makes its rows final.
  if (Gruppenweise && Bandweise && gruppe % d.GroupsX == d.GroupsX - 1)
    Bandweise(ziel_, static_cast<std::size_t>(KoeffBreiten[1]),
              static_cast<std::int32_t>(std::min<std::int64_t>(d.Height, std::int64_t{8} * (gy0 + gh))));
}

void JpegXlVarDct::LiesBlock(JpegXlBitReader& r, JpegXlAnsReader& ans, std::int32_t t, std::int32_t c,
                             std::int32_t bx, std::int32_t by, std::int32_t fx, std::int32_t fy,
                             std::vector<std::int32_t>& nz, std::int32_t nzB, std::int32_t nzH, std::int32_t dcKontext,
                             std::int32_t hfMul, std::int32_t versatz, const std::vector<std::int32_t>& reihenfolge,
                             std::int32_t shift) {
  const auto& a = JpegXlAcStrategy::Von(t);
  const std::int32_t N = a.Cx * a.Cy;
  // N is the number of 8x8 blocks covered, and L lets the divisions by N below become shifts.
  std::int32_t L = 0;
  while ((1 << L) < N) ++L;
  auto nzAt = [&](std::int32_t x, std::int32_t y) { return nz[static_cast<std::size_t>(y) * nzB + x]; };
  std::int32_t vorhersage;
  // The count is predicted from the blocks above and to the left inside this group; its first
  // block has neither and uses 32.
  if (bx > 0 && by > 0) vorhersage = (nzAt(bx, by - 1) + nzAt(bx - 1, by) + 1) / 2;
  else if (bx > 0) vorhersage = nzAt(bx - 1, by);
  else if (by > 0) vorhersage = nzAt(bx, by - 1);
  else vorhersage = 32;
  const std::int32_t b = BlockKontext(dcKontext, hfMul, a.Eimer, c);
  // Squeezes the prediction into 37 classes: up to 7 unchanged, then in pairs, so 20 becomes 14
  // and 63 becomes 35, and 36 for everything from 64 up.
  const std::int32_t nb = vorhersage >= 64 ? 36 : vorhersage >= 8 ? 4 + vorhersage / 2 : vorhersage;
  const JpegXlAnsCode& code = ans.Code();
  std::int64_t z = ans.ReadHybridUintClustered(
      Pruefe(static_cast<std::int64_t>(b) + static_cast<std::int64_t>(nb) * AnzahlBlockKontexte + versatz, code), r);
  // The first N of the 64 * N positions are not coded here, which leaves 63 * N.
  if (z > 63 * N) Kaputt("zu viele Nicht-Null-Werte in einem Block.");
  const std::int32_t blockNz = static_cast<std::int32_t>((z + N - 1) >> L);
  // Every covered block gets the average count, rounded up: 9 non-zeros over 4 blocks store 3.
  // This has to happen before the return for z == 0, since neighbours predict from it.
  for (std::int32_t y = 0; y < a.Cy; ++y)
    for (std::int32_t x = 0; x < a.Cx; ++x)
      if (bx + x < nzB && by + y < nzH) nz[static_cast<std::size_t>(by + y) * nzB + bx + x] = blockNz;
  if (z == 0) return;
  const std::int64_t basis = versatz + std::int64_t{37} * AnzahlBlockKontexte + std::int64_t{458} * b;
  // Before the first coefficient there is no predecessor, so a sparse block, with at most 4 * N
  // non-zeros, starts as if it had been non-zero.
  std::int32_t vorher = z <= 4 * N ? 1 : 0;
  const std::int32_t* ordnung = reihenfolge.data() + JpegXlAcStrategy::OrderOffset(a.Eimer, c);
  const std::int32_t breite = KoeffSchritt[c], zl = 8 * a.Cx;
  const int zs = __builtin_ctz(static_cast<unsigned>(zl));  // rows are 8 to 256 long: a shift, not a division
  std::int32_t* ziel =
      Koeffizienten[c].data() + static_cast<std::size_t>(8 * fy - KoeffY0[c]) * breite + (8 * fx - KoeffX0[c]);
  const std::int32_t ende = 64 * N;
  std::int32_t k = N;
  for (; k < ende && z > 0; ++k) {
    // The context depends on the non-zeros still to come and on the position, both scaled down to
    // a single 8x8 block so that all sizes share the tables.
    const std::int64_t zn = (z + N - 1) >> L, kb = k >> L;
    if (zn >= 64 || kb >= 64) Kaputt("ein Block-Kontext liegt ausserhalb der Tabelle.");
    const std::int64_t kontext = basis + 2 * (jxl::NichtNullKontext[zn] + jxl::FrequenzKontext[kb]) + vorher;
    const std::uint32_t u = ans.ReadHybridUintClustered(Pruefe(kontext, code), r);
    // The lowest bit carries the sign: 0, 1, 2, 3 mean 0, -1, 1, -2.
    const std::int32_t wert = (u & 1) ? -static_cast<std::int32_t>(u >> 1) - 1 : static_cast<std::int32_t>(u >> 1);
    const std::int32_t l = ordnung[k];
    // The order numbers coefficients row by row within the transform: for rows of 16, entry 35 is
    // row 2, column 3.
    std::int32_t& q = ziel[static_cast<std::size_t>(l >> zs) * breite + (l & (zl - 1))];
    // Values are added rather than stored, so passes sharing a buffer can refine each other. The
    // unsigned detour keeps overflow and the shift of negative numbers well defined.
    q = static_cast<std::int32_t>(static_cast<std::uint32_t>(q) + (static_cast<std::uint32_t>(wert) << shift));
    vorher = u != 0 ? 1 : 0;
    z -= vorher;
  }
  // The loop stops with the last non-zero. If some are still owed after the final position, the
  // count did not match the data.
  if (z > 0) Kaputt("die Zahl der Nicht-Null-Werte stimmt nicht.");
}

}  // namespace ostrel::imaging
