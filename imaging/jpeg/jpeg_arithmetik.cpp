// Arithmetic-coded scans (T.81 Annex D, F.2.4, G.2 and H.2): the QM decoder, the DC,
// AC and lossless statistics models, and the arithmetic MCU walks.

#include "base/fehler.h"
#include "imaging/jpeg/jpeg_decoder_intern.h"
#include "imaging/jpeg/jpeg_walk_intern.h"
#include "imaging/jpeg/qm_tabelle_intern.h"

namespace ostrel::imaging {

JpegArithmeticDecoder::JpegArithmeticDecoder(std::span<const std::uint8_t> data, std::size_t start)
    : Data(data), Position(start), FixedBin(QmFesterZustand) {
  if (start >= data.size()) throw BeschaedigteDaten("Arithmetisch kodierte JPEG-Entropiedaten fehlen.");
}

// Undoes byte stuffing: FF 00 yields FF, while FF before another code is a marker. From a marker
// or the end of the data on, it supplies zeros until Restart, so decisions can go on without a
// bounds check of their own.
std::uint8_t JpegArithmeticDecoder::NextByte() {
  if (MarkerSeen) return 0;
  if (Position >= Data.size()) {
    MarkerSeen = true;
    MarkerPosition = static_cast<std::int64_t>(Data.size());
    return 0;
  }
  const std::uint8_t b = Data[Position++];
  if (b != 0xFF) return b;
  // Skips fill bytes but remembers the last FF: for FF FF D0 at offset 0, MarkerPosition becomes
  // 1, directly before the code.
  std::size_t letztesFf = Position - 1;
  while (Position < Data.size() && Data[Position] == 0xFF) letztesFf = Position++;
  if (Position < Data.size() && Data[Position] == 0x00) {
    ++Position;
    return 0xFF;
  }
  MarkerSeen = true;
  MarkerPosition = static_cast<std::int64_t>(letztesFf);
  return 0;
}

namespace {

// One decision, inlined into the models' loops. Renormalisation shifts A by as many bits at
// once as it lacks while the bits in C last (Ct counts them); only where a byte is due
// does it go bit by bit, as the decoder's rule reads.
[[gnu::always_inline]] inline int Entscheide(JpegArithmeticDecoder& d, std::uint8_t* bins, int index) {
  if (d.A < 0x8000) {
    // Shifts needed to lift A to 0x8000: A = 0x2000 gives 18 - 16 = 2. A = 0 marks a fresh start;
    // __builtin_clz is undefined there, and 64 exceeds what Ct can hold, which forces the loop
    // below.
    const int fehlend = d.A == 0 ? 64 : __builtin_clz(d.A) - 16;
    if (fehlend <= d.Ct) [[likely]] {
      d.Ct -= fehlend;
      d.A <<= fehlend;
    } else {
      // From the start values A = 0 and Ct = -16 this loop reads two bytes: Ct goes to -8, then to
      // 0, where A is set to 0x8000 and doubled to 0x10000. Later each byte adds eight bits to Ct.
      while (d.A < 0x8000) {
        if (--d.Ct < 0) {
          d.C = (d.C << 8) | d.NextByte();
          d.Ct += 8;
          if (d.Ct < 0 && ++d.Ct == 0) d.A = 0x8000;
        }
        d.A <<= 1;
      }
    }
  }
  std::uint8_t& bin = bins[index];
  const int zustand = bin & 0x7F, mps = bin >> 7;
  // Transitions never leave 0..113; a damaged bin cannot arise.
  const QmZustand& z = QmTabelle[zustand < QmZustaende ? zustand : QmFesterZustand];
  // Both helpers return the symbol under the old mps, which was copied out before the bin is
  // overwritten; a switch of the probable symbol counts from the next decision.
  auto nachLps = [&] {
    bin = static_cast<std::uint8_t>(((z.WechseltMps ? mps ^ 1 : mps) << 7) | z.NaechsterLps);
    return mps ^ 1;
  };
  auto nachMps = [&] {
    bin = static_cast<std::uint8_t>((mps << 7) | z.NaechsterMps);
    return mps;
  };
  d.A -= z.Qe;
  // C is not shifted on renormalisation, so A is aligned to it by the Ct bits still unused.
  const std::uint32_t t = d.A << d.Ct;
  // The lower part of the interval, A - Qe, stands for the probable symbol, the upper part Qe for
  // the other. If the lower part is the smaller one, the meanings swap: A = 0x8000 with Qe =
  // 0x5000 leaves 0x3000. The bin changes only when A has to be renormalised.
  if (d.C < t) {
    if (d.A >= 0x8000) return mps;
    return d.A < z.Qe ? nachLps() : nachMps();
  }
  d.C -= t;
  const int ergebnis = d.A < z.Qe ? nachMps() : nachLps();
  d.A = z.Qe;
  return ergebnis;
}

}  // namespace

int JpegArithmeticDecoder::DecodeBit(std::uint8_t* bins, int index) { return Entscheide(*this, bins, index); }

void JpegArithmeticDecoder::Restart() {
  // After a marker, Position already lies behind its FF, so the search must begin at
  // MarkerPosition or it would miss that very marker.
  std::size_t p = (MarkerSeen && MarkerPosition >= 0) ? static_cast<std::size_t>(MarkerPosition) : Position;
  for (;; ++p) {
    if (p + 1 >= Data.size()) throw BeschaedigteDaten("Arithmetischer JPEG-Scan: der erwartete Neustart-Marker fehlt.");
    if (Data[p] == 0xFF && Data[p + 1] >= 0xD0 && Data[p + 1] <= 0xD7) break;
  }
  Position = p + 2;
  MarkerSeen = false;
  MarkerPosition = -1;
  // The constructor's start values again, so the next decision loads two new bytes.
  C = 0;
  A = 0;
  Ct = -16;
}

namespace {

// Magnitude category and bits shared by the three models: m doubles while the
// decisions at S[p], S[p+1], ... say 1; then the bits below m from S[p + 14].
std::int32_t Betrag(JpegArithmeticDecoder& d, std::uint8_t* s, int p, std::int32_t m, const char* zuGross) {
  // Decisions 1, 1, 0 from m = 1 give m = 4, and two more bits choose 4..7. The 0x8000 limit also
  // bounds p: a set begun with m = 2 spans 28 bins, so the AC sets at 189 and 217 just fit into
  // 245.
  while (Entscheide(d, s, p)) {
    m <<= 1;
    if (m == 0x8000) throw BeschaedigteDaten(zuGross);
    ++p;
  }
  std::int32_t v = m;
  for (std::int32_t bit = m >> 1; bit != 0; bit >>= 1)
    if (Entscheide(d, s, p + 14)) v |= bit;
  return v;
}

std::int32_t Hoch(std::int32_t a, int al) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << al);
}

}  // namespace

// Each context owns four bins: zero or not, sign, and a first magnitude decision for either sign.
// Contexts 0 to 16 thus fill bins 0..19, and the shared magnitude bins begin at 20.
std::int32_t JpegArithmeticDcModel::DecodeDiff(JpegArithmeticDecoder& d, std::int32_t& context) {
  std::uint8_t* s = Statistics.data();
  if (!Entscheide(d, s, context)) {
    context = 0;
    return 0;
  }
  const int vorzeichen = Entscheide(d, s, context + 1);
  int p = context + 2 + vorzeichen;
  std::int32_t m = Entscheide(d, s, p);
  std::int32_t v = m;
  if (m) {
    p = 20;
    v = Betrag(d, s, p, 1, "Arithmetische DC-Betragskategorie ist zu gross.");
    // Betrag returns only the value, so its category, the highest power of two in v, is recovered
    // here for the choice of context.
    for (m = 1; (m << 1) <= v; m <<= 1) {
    }
  }
  // Conditions the component's next difference on this one. With L = 0 and U = 1, a difference of
  // -3 has v = 2 and m = 2, above 1, so the context becomes 16; a difference of 1 gives 4.
  if (m < ((1 << L) >> 1))
    context = 0;
  else if (m > ((1 << U) >> 1))
    context = 12 + 4 * vorzeichen;
  else
    context = 4 + 4 * vorzeichen;
  v += 1;
  return vorzeichen ? -v : v;
}

// Coefficient i uses three bins from 3 * (i - 1): end of block, non-zero, magnitude. ss must be at
// least 1, or the index turns negative; i = 63 ends at bin 188, just below the magnitude sets.
void JpegArithmeticAcModel::DecodeBand(JpegArithmeticDecoder& d, std::int32_t* k, int ss, int se, int al) {
  std::uint8_t* s = Statistics.data();
  for (int i = ss; i <= se; ++i) {
    int st = 3 * (i - 1);
    if (Entscheide(d, s, st)) break;
    // The end of block is not asked again inside a zero run: a run must end in a non-zero
    // coefficient, so passing se means damaged data.
    while (!Entscheide(d, s, st + 1)) {
      st += 3;
      if (++i > se) throw BeschaedigteDaten("Arithmetischer AC-Lauf laeuft ueber das Band hinaus.");
    }
    const int vorzeichen = Entscheide(d, &d.FixedBin, 0);
    std::int32_t v = Entscheide(d, s, st + 2);
    // The same bin is asked twice: 0 means magnitude 1, then 1, 0 means 2, and 1, 1 leads to
    // Betrag for 3 and more. Kx splits the band: with Kx = 5, coefficient 5 uses the set at 189,
    // coefficient 6 the one at 217.
    if (v && Entscheide(d, s, st + 2))
      v = Betrag(d, s, i <= Kx ? 189 : 217, 2, "Arithmetische AC-Betragskategorie ist zu gross.");
    v += 1;
    k[i] = Hoch(vorzeichen ? -v : v, al);
  }
}

void JpegArithmeticAcModel::DecodeBandRefine(JpegArithmeticDecoder& d, std::int32_t* k, int ss, int se, int al) {
  std::uint8_t* s = Statistics.data();
  const std::int32_t p1 = std::int32_t{1} << al, m1 = -p1;
  // Last non-zero coefficient of the earlier scans, found before the loop adds new ones. Up to it
  // no end of block is coded, as known coefficients still await correction: if it is 10, the first
  // such decision comes at 11.
  int eobx = se;
  while (eobx > 0 && k[eobx] == 0) --eobx;
  for (int i = ss; i <= se; ++i) {
    int st = 3 * (i - 1);
    if (i > eobx && Entscheide(d, s, st)) break;
    for (;;) {
      std::int32_t& c = k[i];
      if (c != 0) {
        // A correction moves away from zero: with al = 1, -4 becomes -6.
        if (Entscheide(d, s, st + 2)) c += c < 0 ? m1 : p1;
        break;
      }
      if (Entscheide(d, s, st + 1)) {
        c = Entscheide(d, &d.FixedBin, 0) ? m1 : p1;
        break;
      }
      st += 3;
      if (++i > se) throw BeschaedigteDaten("Arithmetischer AC-Verfeinerungslauf laeuft ueber das Band hinaus.");
    }
  }
}

// Classes: 0 small, 1 and 2 medium positive and negative, 3 and 4 large. With L = 0 and U = 1, 2
// gives 1 and -3 gives 4. The 64-bit magnitude keeps the lowest int32 from overflowing.
int JpegArithmeticLosslessModel::Classify(std::int32_t d) const noexcept {
  const std::int64_t a = d < 0 ? -std::int64_t{d} : d;
  if (a <= ((std::int64_t{1} << L) >> 1)) return 0;
  if (a > (std::int64_t{1} << U)) return d > 0 ? 3 : 4;
  return d > 0 ? 1 : 2;
}

std::int32_t JpegArithmeticLosslessModel::DecodeDiff(JpegArithmeticDecoder& d, std::int32_t da, std::int32_t db) {
  std::uint8_t* s = Statistics.data();
  // 25 class pairs of four bins each fill 0..99, which is why the magnitude sets start at 100.
  const int st = (5 * Classify(da) + Classify(db)) * 4;
  if (!Entscheide(d, s, st)) return 0;
  const int vorzeichen = Entscheide(d, s, st + 1);
  std::int32_t v = Entscheide(d, s, st + 2 + vorzeichen);
  if (v)
    v = Betrag(d, s, MagnitudeSetStart(db), 1,
               "Verlustfreies arithmetisches JPEG: die Betragskategorie ist zu gross.");
  v += 1;
  return vorzeichen ? -v : v;
}

// Creates the model with zeroed bins on first use; l and u are read only then.
JpegArithmeticDcModel& JpegDecoder::JpegFrame::GetDcModel(int index, const std::array<int, 4>& l,
                                                          const std::array<int, 4>& u) {
  auto& m = DcModels[index];
  if (!m) {
    m.emplace();
    m->L = l[index];
    m->U = u[index];
  }
  return *m;
}

JpegArithmeticAcModel& JpegDecoder::JpegFrame::GetAcModel(int index, const std::array<int, 4>& kx) {
  auto& m = AcModels[index];
  if (!m) {
    m.emplace();
    m->Kx = kx[index];
  }
  return *m;
}

void JpegDecoder::JpegFrame::RestartArithmetic(JpegArithmeticDecoder& d, const ScanHeader& scan, const Tables& t) {
  d.Restart();
  for (auto* c : scan.Components) {
    // Resets just what the scan decodes with. A DC refinement scan (Ss = 0, Ah > 0) uses only
    // FixedBin, so neither branch applies to it.
    if (!Progressive || (scan.Ss == 0 && scan.Ah == 0)) {
      GetDcModel(c->Td, t.L, t.U).Statistics.fill(0);
      c->Predictor = 0;
      c->DcContext = 0;
    }
    if (!Progressive || scan.Ss > 0) GetAcModel(c->Ta, t.Kx).Statistics.fill(0);
  }
}

void JpegDecoder::JpegFrame::DecodeInterleavedScanArithmetic(JpegArithmeticDecoder& d, const ScanHeader& scan,
                                                             const Tables& t, int mcuColumns, int mcuRows) {
  WalkInterleaved(
      scan, t.RestartInterval, mcuColumns, mcuRows, [&] { RestartArithmetic(d, scan, t); },
      [&](JpegComponent& c, int spalte, int zeile) { DecodeBlockArithmetic(d, c, spalte, zeile, scan, t); });
}

void JpegDecoder::JpegFrame::DecodeSingleComponentScanArithmetic(JpegArithmeticDecoder& d, JpegComponent& c,
                                                                 const ScanHeader& scan, const Tables& t) {
  WalkSingleComponent(
      c, t.RestartInterval, [&] { RestartArithmetic(d, scan, t); },
      [&](JpegComponent& k, int spalte, int zeile) { DecodeBlockArithmetic(d, k, spalte, zeile, scan, t); });
}

void JpegDecoder::JpegFrame::DecodeDcArithmetic(JpegArithmeticDecoder& d, JpegComponent& c, std::int32_t* k,
                                                const Tables& t, int al) {
  const std::int32_t diff = GetDcModel(c.Td, t.L, t.U).DecodeDiff(d, c.DcContext);
  // The arithmetic predictor is a 16-bit value: the sum wraps into -32768..32767.
  c.Predictor = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(c.Predictor) +
                                                                     static_cast<std::uint32_t>(diff)));
  // Only the stored coefficient is scaled; the predictor stays unscaled for the next sum.
  // Predictor 5, difference -2 and al = 1 leave predictor 3 and store 6.
  k[0] = Hoch(c.Predictor, al);
}

void JpegDecoder::JpegFrame::DecodeBlockArithmetic(JpegArithmeticDecoder& d, JpegComponent& c, int column, int row,
                                                   const ScanHeader& scan, const Tables& t) {
  std::int32_t* k = c.Block(column, row);
  // Sequential blocks carry DC and then the whole AC band, in this order; a progressive scan
  // brings either DC or an AC band.
  if (!Progressive) {
    DecodeDcArithmetic(d, c, k, t, 0);
    GetAcModel(c.Ta, t.Kx).DecodeBand(d, k, 1, 63, 0);
    return;
  }
  if (scan.Ss == 0) {
    // A refinement decision sets bit Al in two's complement, so unlike AC a negative value moves
    // towards zero: -4 with Al = 1 becomes -2.
    if (scan.Ah == 0)
      DecodeDcArithmetic(d, c, k, t, scan.Al);
    else if (Entscheide(d, &d.FixedBin, 0))
      k[0] = static_cast<std::int32_t>(static_cast<std::uint32_t>(k[0]) | (std::uint32_t{1} << scan.Al));
    return;
  }
  auto& ac = GetAcModel(c.Ta, t.Kx);
  if (scan.Ah == 0)
    ac.DecodeBand(d, k, scan.Ss, scan.Se, scan.Al);
  else
    ac.DecodeBandRefine(d, k, scan.Ss, scan.Se, scan.Al);
}

}  // namespace ostrel::imaging
