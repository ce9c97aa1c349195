// Lossless JPEG: its own marker walk and tables; the bit reader (in its zero-bit mode),
// the arithmetic decoder and the lossless statistics model are shared with the DCT decoder.

#include "imaging/jpeg/verlustfrei_intern.h"

#include "base/fehler.h"
#include "imaging/jpeg/bildgrenze.h"
#include "imaging/jpeg/jpeg_arithmetik_intern.h"
#include "imaging/jpeg/jpeg_segment_intern.h"

namespace ostrel::imaging {

namespace {

// Decode walks the marker segments and gathers frame, Huffman tables, conditioning bounds and
// restart interval in one State, which the first scan header then consumes. That scan goes to
// DecodeScan or DecodeScanArithmetic, depending on the frame marker seen last. Both rebuild
// samples pixel by pixel with the components interleaved: a decoded difference is added to
// PredictAfterRestart's value, which reads samples already written to the same buffer, so raster
// order is essential. The finished buffer passes through Bild, which undoes the point transform.
// Whatever a scan needs must therefore stand before it in the data; damaged, unsupported or
// oversized input ends in an exception, not a partial image.
std::string Zahl(std::int64_t v) { return std::to_string(v); }

// Symbols above 16 are no T.81 difference category; a table holding one is damaged
// data, refused rather than guessed at.
constexpr int HoechsteKategorie = 16;

}  // namespace

std::string LosslessJpegImage::ToString() const {
  return "LosslessJpegImage { Width = " + Zahl(Width) + ", Height = " + Zahl(Height) +
         ", Components = " + Zahl(Components) + ", Precision = " + Zahl(Precision) +
         ", Samples = std::vector<std::uint16_t> }";
}

// Codes of one length are consecutive, and the first code of the next length is the successor
// doubled. With counts 0, 1, 5 for lengths 1 to 3, length 2 holds code 0 and length 3 holds codes
// 2 to 6, with ValueOffset 1. The counts must provide 16 entries; they are not compared with the
// number of values here, which is why Decode checks its index.
LosslessJpegDecoder::HuffmanTable LosslessJpegDecoder::HuffmanTable::Build(const std::uint8_t* counts,
                                                                           std::vector<std::uint8_t> values) {
  HuffmanTable t;
  t.Values = std::move(values);
  std::int64_t code = 0, index = 0;
  for (int l = 1; l <= 16; ++l) {
    const int n = counts[l - 1];
    t.ValueOffset[l] = index;
    t.MinCode[l] = code;
    code += n;
    index += n;
    // A length without codes gets -1, which Decode tests before it compares ranges.
    t.MaxCode[l] = n > 0 ? code - 1 : -1;
    code *= 2;
  }
  return t;
}

// Lengthens the code bit by bit until it falls in the range of its length. With the counts 0, 1,
// 5, the bits 110 match nothing at lengths 1 and 2, then give code 6 at length 3 and value index 1
// + 6 - 2 = 5. Sixteen bits without a match are an error.
template <typename Leser>
int LosslessJpegDecoder::HuffmanTable::Decode(Leser& reader) const {
  std::int64_t code = 0;
  for (int l = 1; l <= 16; ++l) {
    code = 2 * code + reader.ReadBit();
    if (MaxCode[l] >= 0 && code <= MaxCode[l] && code >= MinCode[l]) {
      const std::int64_t i = ValueOffset[l] + code - MinCode[l];
      if (i < 0 || i >= static_cast<std::int64_t>(Values.size()))
        throw BeschaedigteDaten("Verlustfreies JPEG: Huffman-Code ausserhalb der Tabelle.");
      return Values[static_cast<std::size_t>(i)];
    }
  }
  throw BeschaedigteDaten("Verlustfreies JPEG: kein gueltiger Huffman-Code.");
}

LosslessJpegImage LosslessJpegDecoder::Decode(Bytes data) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
    throw BeschaedigteDaten("Verlustfreies JPEG: die Startkennung FFD8 fehlt.");
  const Lesezeiger z(data, BilddatenAbgeschnitten);
  State s;
  std::size_t p = 2;
  // Four bytes are the two marker bytes and the length, which LiesSegment reads without checking
  // for them itself.
  while (z.Enthaelt(p, 4)) {
    if (data[p] != 0xFF) {
      ++p;
      continue;
    }
    const int code = data[p + 1];
    // Repeated FF bytes are fill: stepping by one keeps the last FF as the start of the marker.
    if (code == 0xFF) {
      ++p;
      continue;
    }
    // These markers stand alone; reading a length after them would misinterpret the following
    // bytes as a segment size.
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
      p += 2;
      continue;
    }
    if (code == 0xD9) break;
    const auto segment = LiesSegment(z, p);
    if (!segment) throw BeschaedigteDaten("Verlustfreies JPEG: ein Segment reicht ueber das Ende hinaus.");
    const auto& [nutz, weiter] = *segment;
    switch (code) {
      case 0xC3:
      case 0xCB:
        s.Rahmen = Innen::ReadFrame(nutz);
        s.Arithmetic = code == 0xCB;
        break;
      case 0xC0: case 0xC1: case 0xC2: case 0xC5: case 0xC6: case 0xC7:
      case 0xC9: case 0xCA: case 0xCD: case 0xCE: case 0xCF:
        throw NichtUnterstuetzt("JPEG-Rahmentyp SOF" + Zahl(code - 0xC0) +
                                ": dieser Decoder liest nur die verlustfreien SOF3 und SOF11.");
      case 0xC4: Innen::ReadHuffmanTables(nutz, s); break;
      case 0xCC: Innen::ReadConditioning(nutz, s); break;
      // An interval of 0 means no restarts; a payload too short to hold the value is treated the
      // same way.
      case 0xDD: s.RestartInterval = nutz.size() >= 2 ? (nutz[0] << 8) | nutz[1] : 0; break;
      case 0xDA:
        if (!s.Rahmen) throw BeschaedigteDaten("Verlustfreies JPEG: Scan ohne Rahmen-Kopf.");
        // The entropy-coded data starts right behind the scan header, at `weiter`. Returning here
        // means that nothing after the first scan's data is interpreted as a segment.
        return s.Arithmetic ? Innen::DecodeScanArithmetic(data, weiter, nutz, s) : Innen::DecodeScan(data, weiter, nutz, s);
      default: break;
    }
    p = weiter;
  }
  throw BeschaedigteDaten("Verlustfreies JPEG: kein Scan gefunden.");
}

// Reads precision, height, width and component count, then three bytes per component. The fixed
// six bytes are checked before they are read, and the list only once the count is known to be 1 to
// 4.
LosslessJpegDecoder::Frame LosslessJpegDecoder::Innen::ReadFrame(Bytes payload) {
  if (payload.size() < 6) throw BeschaedigteDaten("Verlustfreies JPEG: der Rahmen-Kopf ist zu kurz.");
  Frame f;
  f.Precision = payload[0];
  f.Height = (payload[1] << 8) | payload[2];
  f.Width = (payload[3] << 8) | payload[4];
  f.Components = payload[5];
  if (f.Precision < 2 || f.Precision > 16 || f.Width == 0 || f.Height == 0 || f.Components < 1 || f.Components > 4)
    throw BeschaedigteDaten("Verlustfreies JPEG: unbrauchbarer Rahmen (" + Zahl(f.Width) + "x" + Zahl(f.Height) + ", " +
                          Zahl(f.Components) + " Komponenten, " + Zahl(f.Precision) + " Bit).");
  // The limit applies to samples, not pixels. The product is formed in 64 bits because four
  // components of 65535 x 65535 exceed 32 bits; checking here precedes the allocation in Proben.
  if (std::int64_t{f.Components} * f.Width * f.Height > Bildpunktgrenze())
    throw GrenzeUeberschritten("Verlustfreies JPEG: der Rahmen ueberschreitet den Groessendeckel.");
  if (payload.size() < static_cast<std::size_t>(3 * f.Components + 6))
    throw BeschaedigteDaten("Verlustfreies JPEG: die Komponentenliste ist abgeschnitten.");
  for (int i = 0; i < f.Components; ++i) {
    f.Ids.push_back(payload[6 + 3 * i]);
    // Only sampling factors 1 x 1 pass, so each pixel has exactly one sample per component, as the
    // index arithmetic in PredictAfterRestart requires.
    if (payload[7 + 3 * i] != 0x11)
      throw NichtUnterstuetzt(
          "Verlustfreies JPEG mit Unterabtastung wird nicht unterstuetzt (bei Rohdaten kommt sie nicht vor).");
  }
  return f;
}

// One segment may hold several tables, each a header byte, 16 counts and as many values as the
// counts add up to. A later table with the same number replaces the earlier one.
void LosslessJpegDecoder::Innen::ReadHuffmanTables(Bytes payload, State& s) {
  std::size_t p = 0;
  while (p < payload.size()) {
    const int kopf = payload[p];
    if ((kopf & 15) > 3 || payload.size() - p < 17) throw BeschaedigteDaten("Verlustfreies JPEG: unbrauchbare Huffman-Tabelle.");
    std::size_t n = 0;
    for (int i = 0; i < 16; ++i) n += payload[p + 1 + i];
    if (payload.size() - p - 17 < n) throw BeschaedigteDaten("Verlustfreies JPEG: die Huffman-Werte sind abgeschnitten.");
    // Only table class 0 is kept. A header such as 0x11 is still measured and stepped over, so
    // that the next table is found.
    if (kopf < 16)
      s.Tables[kopf & 15] = HuffmanTable::Build(&payload[p + 1], std::vector<std::uint8_t>(
                                                                     payload.begin() + static_cast<std::ptrdiff_t>(p + 17),
                                                                     payload.begin() + static_cast<std::ptrdiff_t>(p + 17 + n)));
    p += 17 + n;
  }
}

// Takes pairs of a table number and a bounds byte, U in the high four bits and L in the low: 0x10
// gives L = 0 and U = 1. Numbers from 16 up belong to the other table class and are passed over.
void LosslessJpegDecoder::Innen::ReadConditioning(Bytes payload, State& s) {
  for (std::size_t p = 0; p + 1 < payload.size(); p += 2) {
    if (payload[p] >= 16) continue;
    const int u = payload[p + 1] >> 4, l = payload[p + 1] & 15;
    if (u < l) throw BeschaedigteDaten("Verlustfreies arithmetisches JPEG: im DAC-Segment ist L groesser als U.");
    s.L[payload[p]] = l;
    s.U[payload[p]] = u;
  }
}

// `ra` is the left neighbour, `rb` the one above, `rc` the one above left. The sums need more than
// 16 bits and may be negative, as in selector 4 with 0 + 0 - 5; the callers reduce to 16 bits only
// after adding the difference.
std::int32_t LosslessJpegDecoder::Predict(int ps, std::int32_t ra, std::int32_t rb, std::int32_t rc) {
  switch (ps) {
    case 1: return ra;
    case 2: return rb;
    case 3: return rc;
    case 4: return ra + rb - rc;
    case 5: return ra + ((rb - rc) >> 1);
    case 6: return rb + ((ra - rc) >> 1);
    default: return (ra + rb) >> 1;
  }
}

// `e` counts the pixels since the start or the last restart, and `s` must already hold the samples
// before this one. With width 4 and a restart at the start of row 2, that pixel takes the fixed
// value, the rest of the row its left neighbour, the first pixel of row 3 the one above, and only
// then does selector `ps` apply.
std::int32_t LosslessJpegDecoder::Innen::PredictAfterRestart(const Frame& f, int pt, int ps,
                                                      const std::vector<std::uint16_t>& s, int x, int y, int k,
                                                      std::int64_t e) {
  const std::size_t nk = static_cast<std::size_t>(f.Components);
  const std::size_t hier = (static_cast<std::size_t>(y) * f.Width + x) * nk + k;
  // Half the range after the point transform: 12 bits with pt = 0 give 2048. The callers ensure pt
  // is below the precision, or the shift count would be negative.
  if (e == 0) return std::int32_t{1} << (f.Precision - pt - 1);
  const std::size_t zeile = static_cast<std::size_t>(f.Width) * nk;
  if ((e < f.Width && x > 0) || (y == 0)) return s[hier - nk];
  if (x == 0) return s[hier - zeile];
  return Predict(ps, s[hier - nk], s[hier - zeile], s[hier - zeile - nk]);
}

// The category says how many extra bits follow; the lower half of their range stands for negative
// differences. In category 3, bits 000 to 011 give -7 to -4 and 100 to 111 give 4 to 7.
std::int32_t LosslessJpegDecoder::Innen::ReadDifference(JpegNullbitReader& r, const HuffmanTable& t) {
  const int kategorie = t.Decode(r);
  if (kategorie == 0) return 0;
  // Category 16 carries no extra bits. Its sign does not matter, since adding 32768 or -32768 is
  // the same modulo 65536.
  if (kategorie == 16) return 32768;
  if (kategorie > HoechsteKategorie)
    throw BeschaedigteDaten("Verlustfreies JPEG: ungueltige Differenzkategorie " + Zahl(kategorie) + ".");
  const std::uint32_t v = r.Receive(kategorie);
  if (v < (std::uint32_t{1} << (kategorie - 1))) return static_cast<std::int32_t>(v) - (1 << kategorie) + 1;
  return static_cast<std::int32_t>(v);
}

namespace {

std::vector<std::uint16_t> Proben(const LosslessJpegDecoder::Frame& f) {
  return std::vector<std::uint16_t>(static_cast<std::size_t>(f.Width) * f.Height * f.Components);
}

LosslessJpegImage Bild(const LosslessJpegDecoder::Frame& f, std::vector<std::uint16_t> s, int pt) {
  // Shifting waits until the whole scan is decoded because prediction works on the reduced
  // samples. With pt = 2, a stored 5 becomes 20.
  if (pt != 0)
    for (auto& v : s) v = static_cast<std::uint16_t>(v << pt);
  LosslessJpegImage b;
  b.Width = f.Width;
  b.Height = f.Height;
  b.Components = f.Components;
  b.Precision = f.Precision;
  b.Samples = std::make_shared<const std::vector<std::uint16_t>>(std::move(s));
  return b;
}

}  // namespace

// The header must cover every component of the frame: a count, two bytes per component, then three
// bytes holding the predictor first and the point transform in the low half of the last. For three
// components that is 10 bytes, with the predictor at index 7.
LosslessJpegImage LosslessJpegDecoder::Innen::DecodeScan(Bytes data, std::size_t offset, Bytes sos, const State& st) {
  const Frame& f = *st.Rahmen;
  if (sos.empty()) throw BeschaedigteDaten("Verlustfreies JPEG: der Scan-Kopf ist leer.");
  const int ns = sos[0];
  if (ns != f.Components || sos.size() < static_cast<std::size_t>(2 * ns + 4))
    throw NichtUnterstuetzt("Verlustfreies JPEG: nur ein Scan ueber ALLE Komponenten wird unterstuetzt.");
  std::vector<const HuffmanTable*> tabellen(static_cast<std::size_t>(ns));
  for (int i = 0; i < ns; ++i) {
    const int index = sos[2 + 2 * i] >> 4;
    if (!st.Tables[index]) throw BeschaedigteDaten("Verlustfreies JPEG: Huffman-Tabelle " + Zahl(index) + " fehlt.");
    tabellen[i] = &*st.Tables[index];
  }
  const int ps = sos[2 * ns + 1], pt = sos[2 * ns + 3] & 15;
  if (ps < 1 || ps > 7) throw BeschaedigteDaten("Verlustfreies JPEG: unbekannte Vorhersage " + Zahl(ps) + ".");
  // The first prediction is 2^(P - Pt - 1): a point transform of P or more has none.
  if (pt >= f.Precision) throw BeschaedigteDaten("Verlustfreies JPEG: die Punkttransformation ist zu gross.");
  JpegNullbitReader r(data, offset, /*schnell=*/true);
  std::vector<std::uint16_t> s = Proben(f);
  std::int64_t e = 0;
  std::size_t i = 0;
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x, ++e) {
      // The interval counts pixels, not samples, and the check precedes the pixel: with interval
      // 4, the marker is sought before the fifth. Resetting `e` also restarts the prediction.
      if (st.RestartInterval > 0 && e == st.RestartInterval) {
        r.FindRestartMarker();
        e = 0;
      }
      for (int k = 0; k < f.Components; ++k, ++i) {
        const std::int32_t d = ReadDifference(r, *tabellen[k]);
        // The cast performs the modulo 65536 addition the format calls for: prediction 65535 plus
        // difference 2 gives 1.
        s[i] = static_cast<std::uint16_t>(d + PredictAfterRestart(f, pt, ps, s, x, y, k, e));
      }
    }
  return Bild(f, std::move(s), pt);
}

LosslessJpegImage LosslessJpegDecoder::Innen::DecodeScanArithmetic(Bytes data, std::size_t offset, Bytes sos,
                                                            const State& st) {
  const Frame& f = *st.Rahmen;
  if (sos.empty()) throw BeschaedigteDaten("Verlustfreies arithmetisches JPEG: der Scan-Kopf ist leer.");
  const int ns = sos[0];
  if (ns != f.Components || sos.size() < static_cast<std::size_t>(2 * ns + 4))
    throw NichtUnterstuetzt("Verlustfreies arithmetisches JPEG: nur ein Scan ueber ALLE Komponenten wird unterstuetzt.");
  std::array<std::optional<JpegArithmeticLosslessModel>, 16> modelle;
  std::vector<JpegArithmeticLosslessModel*> modell(static_cast<std::size_t>(ns));
  for (int i = 0; i < ns; ++i) {
    const int index = sos[2 + 2 * i] >> 4;
    // Components naming the same table share one model and its adapting statistics, so it is
    // created once. The array does not move its elements, which keeps the pointers in `modell`
    // valid.
    if (!modelle[index]) {
      modelle[index].emplace();
      modelle[index]->L = st.L[index];
      modelle[index]->U = st.U[index];
    }
    modell[i] = &*modelle[index];
  }
  const int ps = sos[2 * ns + 1], pt = sos[2 * ns + 3] & 15;
  if (ps < 1 || ps > 7)
    throw BeschaedigteDaten("Verlustfreies arithmetisches JPEG: unbekannte Vorhersage " + Zahl(ps) + ".");
  if (pt >= f.Precision) throw BeschaedigteDaten("Verlustfreies arithmetisches JPEG: die Punkttransformation ist zu gross.");
  // A scan header may end exactly at the end of the data, leaving `offset` equal to its size.
  if (offset >= data.size()) throw BeschaedigteDaten("Verlustfreies arithmetisches JPEG: die Entropiedaten fehlen.");
  // Restarts thus fall only on the first pixel of a row: width 100 accepts an interval of 200 but
  // refuses 150.
  if (st.RestartInterval > 0 && st.RestartInterval % f.Width != 0)
    throw NichtUnterstuetzt(
        "Verlustfreies arithmetisches JPEG: ein Neustart-Intervall, das keine ganzen Zeilen umfasst, wird nicht "
        "gelesen.");
  JpegArithmeticDecoder d(data, offset);
  const std::size_t nk = static_cast<std::size_t>(ns);
  // These hold differences, not samples: `da` the left neighbour's per component, `db` those of
  // the row above per column and component. They select the statistics context in DecodeDiff and
  // start at zero.
  std::vector<std::int32_t> da(nk), db(static_cast<std::size_t>(f.Width) * nk);
  std::vector<std::uint16_t> s = Proben(f);
  std::int64_t e = 0;
  std::size_t i = 0;
  for (int y = 0; y < f.Height; ++y) {
    std::fill(da.begin(), da.end(), 0);
    for (int x = 0; x < f.Width; ++x, ++e) {
      if (st.RestartInterval > 0 && e == st.RestartInterval) {
        // Decoder, statistics and both difference contexts restart together, since data after the
        // marker is coded without reference to what precedes it. The bounds L and U remain, as
        // only Statistics is cleared.
        d.Restart();
        for (auto& m : modelle)
          if (m) m->Statistics.fill(0);
        std::fill(da.begin(), da.end(), 0);
        std::fill(db.begin(), db.end(), 0);
        e = 0;
      }
      for (std::size_t k = 0; k < nk; ++k, ++i) {
        // Until it is overwritten below, this entry still holds the difference from the row above,
        // so DecodeDiff has to run first.
        std::int32_t& oben = db[static_cast<std::size_t>(x) * nk + k];
        const std::int32_t diff = modell[k]->DecodeDiff(d, da[k], oben);
        s[i] = static_cast<std::uint16_t>(diff + PredictAfterRestart(f, pt, ps, s, x, y, static_cast<int>(k), e));
        da[k] = diff;
        oben = diff;
      }
    }
  }
  return Bild(f, std::move(s), pt);
}

}  // namespace ostrel::imaging
