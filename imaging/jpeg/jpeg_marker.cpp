// The skeleton of the JPEG decoder: routing between the DCT and the lossless decoder,
// the walk over the marker segments, the table and header segments, and the dispatch
// of each scan to the entropy decoders.

#include <cstdio>
#include <cstring>
#include <string>

#include "base/fehler.h"
#include "imaging/jpeg/bildgrenze.h"
#include "imaging/jpeg/jpeg_decoder_intern.h"
#include "imaging/jpeg/jpeg_segment_intern.h"
#include "imaging/jpeg/verlustfrei.h"

namespace ostrel::imaging {

namespace {

std::string Hex2(int b) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", b & 0xFF);
  return text;
}

std::string Zahl(std::int64_t v) { return std::to_string(v); }

// Twelve bytes are demanded although the name takes five, because the callers go on to read
// payload[11], the colour transform byte, without another length check.
bool IstAdobe(Bytes payload) {
  return payload.size() >= 12 && payload[0] == 'A' && payload[1] == 'd' && payload[2] == 'o' &&
         payload[3] == 'b' && payload[4] == 'e';
}

// Rounds the quotient up for a >= 0 and b > 0: 17 over 8 gives (17 + 7) / 8 = 3. The 64-bit sum
// leaves room for a side length times a sampling factor.
std::int32_t Aufgerundet(std::int64_t a, std::int64_t b) { return static_cast<std::int32_t>((a + b - 1) / b); }

}  // namespace

// The probe comes first because ParseFrame throws on the lossless frame types. Whatever the probe
// cannot walk goes to ParseFrame too, which raises the errors.
DecodedImage JpegDecoder::Decode(Bytes data) {
  if (auto hinweis = Innen::VerlustfreierRahmen(data)) return Innen::VerlustfreiAlsBild(data, *hinweis);
  JpegFrame rahmen = Innen::ParseFrame(data);
  return rahmen.ToImage();
}

JpegDecoder::BgraBild JpegDecoder::DecodeBgra(Bytes data) {
  if (auto hinweis = Innen::VerlustfreierRahmen(data)) {
    const DecodedImage bild = Innen::VerlustfreiAlsBild(data, *hinweis);
    BgraBild aus{bild.get_Width(), bild.get_Height(), {}};
    aus.Pixels.resize(static_cast<std::size_t>(aus.Width) * static_cast<std::size_t>(aus.Height));
    AlsBgra(bild.get_Pixels().data(), bild.get_Components(), aus.Pixels.size(), aus.Pixels.data());
    return aus;
  }
  JpegFrame rahmen = Innen::ParseFrame(data);
  return rahmen.ToBgra();
}

// With schnell false DecodeScan refuses the direct path, so coefficients are stored and Finish
// does the inverse DCT. Lossless files take the same road as in Decode.
DecodedImage JpegDecoder::DecodeBitweise(Bytes data) {
  if (auto hinweis = Innen::VerlustfreierRahmen(data)) return Innen::VerlustfreiAlsBild(data, *hinweis);
  JpegFrame rahmen = Innen::ParseFrame(data, false);
  return rahmen.ToImage();
}

// Walks the segment headers up to the first frame header or scan and decodes nothing. Malformed
// input yields nullopt instead of an exception. An Adobe segment counts only when it precedes the
// frame header, since the walk ends there.
std::optional<JpegDecoder::LosslessHint> JpegDecoder::Innen::VerlustfreierRahmen(Bytes data) {
  const Lesezeiger z(data, BilddatenAbgeschnitten);
  std::int32_t adobe = -1;
  std::size_t p = 2;
  while (z.Enthaelt(p, 4)) {
    if (data[p] != 0xFF) return std::nullopt;
    const int code = data[p + 1];
    // Fill bytes of 0xFF may precede a marker. Stepping one byte reads FF FF C3 as FF C3 on the
    // second turn.
    if (code == 0xFF) {
      ++p;
      continue;
    }
    const auto segment = LiesSegment(z, p);
    if (!segment) return std::nullopt;
    const Bytes nutz = segment->Nutz;
    if (code == 0xEE && IstAdobe(nutz)) adobe = nutz[11];
    if (code == 0xC3 || code == 0xCB) {
      LosslessHint h;
      h.AdobeTransform = adobe;
      // Entries of three bytes follow from byte 6, the identifier first. Identifiers beyond the
      // payload's end stay 0: component 1 is read from byte 9 and needs 12 bytes of payload.
      const int anzahl = nutz.size() >= 6 ? nutz[5] : 0;
      h.Ids.assign(static_cast<std::size_t>(anzahl), 0);
      for (int k = 0; k < anzahl; ++k)
        if (6 + 3 * static_cast<std::size_t>(k) + 3 <= nutz.size()) h.Ids[k] = nutz[6 + 3 * k];
      return h;
    }
    // C4, C8 and CC lie in the range of the frame headers but are none, so the walk steps over
    // them.
    if ((code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) || code == 0xDA)
      return std::nullopt;
    p = segment->Weiter;
  }
  return std::nullopt;
}

DecodedImage JpegDecoder::Innen::VerlustfreiAlsBild(Bytes data, const LosslessHint& hint) {
  const LosslessJpegImage roh = LosslessJpegDecoder::Decode(data);
  const int n = roh.Components;
  if (n != 1 && n != 3 && n != 4)
    throw NichtUnterstuetzt("Verlustfreies JPEG mit " + Zahl(n) +
                            " Komponenten wird als Bild nicht unterstuetzt (1, 3 oder 4 erwartet).");
  // Samples above 8 bits lose their low bits: at 16 bits 65535 >> 8 is 255. The clamp below
  // catches a value beyond the stated precision, such as 4096 at 12 bits, which shifts to 256.
  const int schieben = roh.Precision > 8 ? roh.Precision - 8 : 0;
  std::vector<std::uint8_t> pixel(roh.Samples->size());
  for (std::size_t i = 0; i < pixel.size(); ++i) {
    const int v = (*roh.Samples)[i] >> schieben;
    pixel[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
  }
  JpegColorSpace raum = JpegColorSpace::Grey;
  if (n == 3) {
    raum = JpegColorSpace::Rgb;
    // Three components count as RGB with an Adobe transform of 0, or with no Adobe segment (-1)
    // and the identifiers R, G, B. Otherwise they are converted from YCbCr in place.
    const bool rgbKennung = hint.AdobeTransform == -1 && hint.Ids.size() == 3 && hint.Ids[0] == 'R' &&
                            hint.Ids[1] == 'G' && hint.Ids[2] == 'B';
    if (hint.AdobeTransform != 0 && !rgbKennung) {
      for (std::size_t i = 0; i + 2 < pixel.size(); i += 3) {
        const std::uint32_t rgb = JpegFrame::YCbCrToRgb(pixel[i], pixel[i + 1], pixel[i + 2]);
        pixel[i] = static_cast<std::uint8_t>(rgb);
        pixel[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        pixel[i + 2] = static_cast<std::uint8_t>(rgb >> 16);
      }
    }
  } else if (n == 4) {
    raum = JpegColorSpace::Cmyk;
    if (hint.AdobeTransform != -1)
      for (auto& b : pixel) b = static_cast<std::uint8_t>(255 - b);
  }
  return DecodedImage(roh.Width, roh.Height, raum, std::move(pixel));
}

// Returns the position of the 0xFF that opens the next marker, or data.size() when there is none,
// which ParseFrame takes as the end of the input. Stuffed zeros, fill bytes and restart markers
// are passed over: in FF 00 FF D0 FF D9 the answer is 4.
std::size_t JpegDecoder::Innen::FindNextMarker(Bytes data, std::size_t start) {
  // From one 0xFF to the next by memchr: the scan's bytes lie between, and a byte-wise
  // walk over them was a twentieth of a baseline decode.
  for (std::size_t p = start; p + 1 < data.size(); ++p) {
    // The search length leaves out the last byte, so data[p + 1] below can be read without a
    // further check.
    const void* ff = std::memchr(data.data() + p, 0xFF, data.size() - 1 - p);
    if (ff == nullptr) break;
    p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - data.data());
    const int c = data[p + 1];
    if (c != 0x00 && c != 0xFF && !(c >= 0xD0 && c <= 0xD7)) return p;
  }
  return data.size();
}

// One pass over the segments. Table segments update t, a frame header opens rahmen, and a scan is
// decoded at once with the tables as they stand at that point. Finish then runs with the final
// state of t, so a table may change between the two.
JpegDecoder::JpegFrame JpegDecoder::Innen::ParseFrame(Bytes data, bool schnell) {
  if (data.size() < 2 || data[0] != 0xFF || data[1] != 0xD8) throw BeschaedigteDaten("Kein JPEG (SOI-Marker fehlt).");
  const Lesezeiger z(data, BilddatenAbgeschnitten);
  Tables t;
  std::optional<JpegFrame> rahmen;
  std::size_t p = 2;
  auto ende = [&]() -> JpegFrame {
    rahmen->Finish(t);
    return std::move(*rahmen);
  };
  for (;;) {
    // Data that stops without an end marker is accepted once a frame header was read; Finish still
    // rejects it when a component had no scan.
    if (!z.Enthaelt(p, 2)) {
      if (rahmen) return ende();
      throw BeschaedigteDaten("JPEG endet vor dem Bilddaten-Scan (SOS fehlt).");
    }
    if (data[p] != 0xFF)
      throw BeschaedigteDaten("Erwartet wurde ein Markerbyte 0xFF, gefunden 0x" + Hex2(data[p]) + ".");
    const int code = data[p + 1];
    if (code == 0xFF) {
      ++p;
      continue;
    }
    if (code == 0xD9) {
      if (rahmen) return ende();
      throw BeschaedigteDaten("JPEG endet (EOI) ohne Bilddaten-Scan.");
    }
    // These codes stand alone, with no length field; reading one would take the following bytes
    // for a length.
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
      p += 2;
      continue;
    }
    if (!z.Enthaelt(p, 4)) throw BeschaedigteDaten("JPEG-Segment ist abgeschnitten.");
    const auto segment = LiesSegment(z, p);
    if (!segment) throw BeschaedigteDaten("Ungueltige oder abgeschnittene JPEG-Segmentlaenge.");
    const auto& [nutz, weiter] = *segment;
    switch (code) {
      case 0xC0:
      case 0xC1:
      case 0xC2:
        // The old frame is released before the new header is read; emplace alone would hold it
        // until its argument was built. The Adobe value is passed on now, so an Adobe segment
        // after this header does not reach the frame.
        rahmen.reset();
        rahmen.emplace(ReadFrameHeader(nutz, t.AdobeTransform, code == 0xC2, false));
        break;
      case 0xC9:
      case 0xCA:
        rahmen.reset();
        rahmen.emplace(ReadFrameHeader(nutz, t.AdobeTransform, code == 0xCA, true));
        break;
      case 0xC3:
      case 0xC5:
      case 0xC7:
      case 0xCB:
      case 0xCD:
      case 0xCF:
        throw NichtUnterstuetzt("JPEG-Frametyp SOF" + Zahl(code - 0xC0) +
                                " (verlustfrei/differentiell) wird nicht unterstuetzt.");
      case 0xC6:
      case 0xCE:
        throw NichtUnterstuetzt(
            "Differentielle JPEGs (SOF6/SOF14) werden nicht dekodiert. Das Bild muss unveraendert "
            "weiterverwendet werden.");
      case 0xC4: ReadHuffmanTables(nutz, t); break;
      case 0xCC: ReadArithmeticConditioning(nutz, t); break;
      case 0xDB: ReadQuantizationTables(nutz, t); break;
      case 0xDD:
        if (nutz.size() < 2) throw BeschaedigteDaten("DRI-Segment ist zu kurz.");
        t.RestartInterval = (nutz[0] << 8) | nutz[1];
        break;
      case 0xDA:
        if (!rahmen) throw BeschaedigteDaten("Bilddaten-Scan (SOS) ohne vorangehenden Frame-Header (SOF).");
        // DecodeScan does not report how far it read, so the next marker is searched from the
        // scan's first byte, and p is set here instead of at the bottom of the loop.
        rahmen->DecodeScan(data, nutz, weiter, t, schnell);
        p = FindNextMarker(data, weiter);
        continue;
      default:
        if (code == 0xEE && IstAdobe(nutz)) t.AdobeTransform = nutz[11];
        break;
    }
    p = weiter;
  }
}

// Payload layout: precision, height, width, component count, then identifier, sampling factors and
// table index per component. Later code relies on what is checked here: factors from 1 to 4, which
// serve as divisors, table indices up to 3, and a picture neither empty nor above the pixel limit.
JpegDecoder::JpegFrame JpegDecoder::Innen::ReadFrameHeader(Bytes payload, std::int32_t adobeTransform, bool progressive,
                                                    bool arithmetic) {
  if (payload.size() < 6) throw BeschaedigteDaten("SOF-Segment ist zu kurz.");
  const int p = payload[0];
  if (p != 8 && p != 12)
    throw NichtUnterstuetzt("Nur 8 und 12 Bit je Komponente werden unterstuetzt, nicht " + Zahl(p) + ".");
  const std::int32_t y = (payload[1] << 8) | payload[2];
  const std::int32_t x = (payload[3] << 8) | payload[4];
  if (x == 0 || y == 0) throw BeschaedigteDaten("JPEG mit Breite oder Hoehe 0.");
  const int nf = payload[5];
  if (nf != 1 && nf != 3 && nf != 4)
    throw NichtUnterstuetzt("JPEG mit " + Zahl(nf) + " Komponenten wird nicht unterstuetzt (1, 3 oder 4 erwartet).");
  if (UeberBildpunktgrenze(x, y))
    throw GrenzeUeberschritten("JPEG ist zu gross: " + Zahl(x) + "x" + Zahl(y) + " Pixel ueberschreitet die Grenze von " +
                               Zahl(Bildpunktgrenze()) + " Pixeln.");
  if (payload.size() < static_cast<std::size_t>(3 * nf + 6))
    throw BeschaedigteDaten("SOF-Segment ist zu kurz fuer die angekuendigten Komponenten.");
  std::vector<JpegComponent> komponenten(static_cast<std::size_t>(nf));
  for (int i = 0; i < nf; ++i) {
    const auto* s = &payload[6 + 3 * i];
    JpegComponent& c = komponenten[i];
    c.Id = s[0];
    c.H = s[1] >> 4;
    c.V = s[1] & 15;
    if (c.H < 1 || c.H > 4 || c.V < 1 || c.V > 4)
      throw BeschaedigteDaten("Ungueltige Abtastfaktoren " + Zahl(c.H) + "x" + Zahl(c.V) + ".");
    // The table's presence is not checked, since its segment may still follow; Finish looks for it
    // at the end.
    c.Tq = s[2];
    if (c.Tq > 3) throw BeschaedigteDaten("Ungueltiger Quantisierungstabellen-Index " + Zahl(c.Tq) + ".");
  }
  EnsureSupportedSampling(komponenten);
  return JpegFrame(x, y, std::move(komponenten), adobeTransform, progressive, arithmetic, p);
}

// Upsampling works with the whole-number ratios MaxH / H and MaxV / V, so each factor must divide
// the largest. 2 beside 1 passes; 3 beside 2 fails, as 3 % 2 is 1.
void JpegDecoder::Innen::EnsureSupportedSampling(const std::vector<JpegComponent>& components) {
  int maxH = 1, maxV = 1;
  for (const auto& c : components) {
    maxH = std::max(maxH, c.H);
    maxV = std::max(maxV, c.V);
  }
  for (const auto& c : components)
    if (maxH % c.H != 0 || maxV % c.V != 0)
      throw NichtUnterstuetzt("Die Abtastfaktoren " + Zahl(c.H) + "x" + Zahl(c.V) + " passen nicht zum Maximum " +
                              Zahl(maxH) + "x" + Zahl(maxV) +
                              " der Datei. Das Bild muss unveraendert weiterverwendet werden.");
}

// A segment may hold several tables back to back. The header's high nibble gives the entry width
// and the low one the index: 0x11 announces table 1 with 16-bit entries, 129 bytes in all. A
// repeated index replaces the earlier table.
void JpegDecoder::Innen::ReadQuantizationTables(Bytes payload, Tables& t) {
  std::size_t p = 0;
  while (p < payload.size()) {
    const int kopf = payload[p];
    const int tq = kopf & 15;
    if (tq > 3) throw BeschaedigteDaten("Ungueltiger DQT-Index " + Zahl(tq) + ".");
    const int breite = kopf < 16 ? 1 : 2;
    if (kopf >= 32 || payload.size() - p - 1 < static_cast<std::size_t>(64 * breite))
      throw BeschaedigteDaten("DQT-Segment ist ungueltig oder abgeschnitten.");
    std::array<std::int32_t, 64> werte{};
    for (int k = 0; k < 64; ++k)
      werte[k] = breite == 1 ? payload[p + 1 + k] : (payload[p + 1 + 2 * k] << 8) | payload[p + 2 + 2 * k];
    t.Quantization[tq] = werte;
    p += 1 + 64 * static_cast<std::size_t>(breite);
  }
}

// Tables follow one another, each a header byte, sixteen counts by code length and the values:
// counts adding up to 12 make 1 + 16 + 12 = 29 bytes.
void JpegDecoder::Innen::ReadHuffmanTables(Bytes payload, Tables& t) {
  std::size_t p = 0;
  while (p < payload.size()) {
    const int kopf = payload[p];
    const int tc = kopf >> 4, th = kopf & 15;
    if (kopf >= 32 || th > 3)
      throw BeschaedigteDaten("Ungueltige DHT-Kennung (Klasse " + Zahl(tc) + ", Index " + Zahl(th) + ").");
    if (payload.size() - p < 17) throw BeschaedigteDaten("DHT-Segment ist abgeschnitten.");
    const auto anzahlen = payload.subspan(p + 1).first<16>();
    std::size_t n = 0;
    for (auto a : anzahlen) n += a;
    if (n == 0 || payload.size() - p - 17 < n) throw BeschaedigteDaten("DHT-Wertetabelle ist leer oder abgeschnitten.");
    const auto werte = payload.subspan(p + 17, n);
    JpegHuffmanTable tabelle(anzahlen, std::vector<std::uint8_t>(werte.begin(), werte.end()));
    (tc == 0 ? t.Dc : t.Ac)[th] = std::move(tabelle);
    p += 17 + n;
  }
}

// Two bytes per entry. For a DC table the value splits into bounds, 0x53 giving L = 3 and U = 5;
// for an AC table the whole byte goes to Kx.
void JpegDecoder::Innen::ReadArithmeticConditioning(Bytes payload, Tables& t) {
  if (payload.size() % 2 != 0) throw BeschaedigteDaten("DAC-Segment ist ungueltig oder abgeschnitten.");
  for (std::size_t p = 0; p < payload.size(); p += 2) {
    const int kopf = payload[p], cs = payload[p + 1];
    const int tb = kopf & 15;
    if (tb > 3) throw BeschaedigteDaten("Ungueltiger DAC-Tabellenindex " + Zahl(tb) + ".");
    if (kopf < 16) {
      const int l = cs & 15, u = cs >> 4;
      if (u < l) throw BeschaedigteDaten("Ungueltige DAC-Bedingungsgrenzen 0x" + Hex2(cs) + " (L > U).");
      t.L[tb] = l;
      t.U[tb] = u;
    } else {
      t.Kx[tb] = cs;
    }
  }
}

JpegDecoder::JpegFrame::JpegFrame(std::int32_t width, std::int32_t height, std::vector<JpegComponent> components,
                                  std::int32_t adobeTransform, bool progressive, bool arithmetic,
                                  std::int32_t precision)
    : Components(std::move(components)),
      Width(width),
      Height(height),
      Precision(precision),
      AdobeTransform(adobeTransform),
      Progressive(progressive),
      Arithmetic(arithmetic) {
  for (const auto& c : Components) {
    MaxH = std::max(MaxH, c.H);
    MaxV = std::max(MaxV, c.V);
  }
}

// Besides returning the scan's parameters it writes Td and Ta into the frame's own components.
// s.Components points into that vector, which must not be resized while the header is in use. With
// three components Ss, Se and Ah/Al are bytes 7, 8 and 9.
JpegDecoder::ScanHeader JpegDecoder::JpegFrame::ReadScanHeader(Bytes sos, const Tables& tables) {
  if (sos.empty()) throw BeschaedigteDaten("SOS-Segment ist zu kurz.");
  const int ns = sos[0];
  if (ns == 0 || ns > static_cast<int>(Components.size()) || sos.size() < static_cast<std::size_t>(2 * ns + 4))
    throw BeschaedigteDaten("SOS-Segment nennt eine ungueltige Komponentenzahl.");
  ScanHeader s;
  s.Ss = sos[2 * ns + 1];
  s.Se = sos[2 * ns + 2];
  s.Ah = sos[2 * ns + 3] >> 4;
  s.Al = sos[2 * ns + 3] & 15;
  if (s.Ss > 63 || s.Se > 63 || s.Ss > s.Se || s.Ah > 13 || s.Al > 13)
    throw BeschaedigteDaten("SOS nennt einen ungueltigen Spektralbereich (" + Zahl(s.Ss) + ".." + Zahl(s.Se) + ", Ah " +
                          Zahl(s.Ah) + ", Al " + Zahl(s.Al) + ").");
  for (int i = 0; i < ns; ++i) {
    const int id = sos[1 + 2 * i];
    JpegComponent* gefunden = nullptr;
    for (auto& c : Components)
      if (c.Id == id) {
        gefunden = &c;
        break;
      }
    if (!gefunden) throw BeschaedigteDaten("SOS nennt die unbekannte Komponente " + Zahl(id) + ".");
    const int td = sos[2 + 2 * i] >> 4, ta = sos[2 + 2 * i] & 15;
    if (td > 3 || ta > 3) throw BeschaedigteDaten("SOS nennt einen ungueltigen Huffman-Tabellenindex.");
    gefunden->Td = td;
    gefunden->Ta = ta;
    // A sequential frame decodes all 64 coefficients whatever Ss and Se say, so it needs
    // both tables even where its header names a DC-only or AC-only band.
    const bool dcNoetig = !Progressive || s.Ss == 0, acNoetig = !Progressive || s.Se > 0;
    if (!Arithmetic && ((dcNoetig && !tables.Dc[td]) || (acNoetig && !tables.Ac[ta])))
      throw BeschaedigteDaten("Die vom Scan verlangte Huffman-Tabelle fehlt (DC " + Zahl(td) + ", AC " + Zahl(ta) + ").");
    s.Components.push_back(gefunden);
  }
  return s;
}

// The plain block counts cover the component itself; the padded ones fill whole MCUs, as an
// interleaved scan transmits them. For width 17 and MaxH 2, a component with H 2 has 3 blocks a
// line, padded to 2 * 2 = 4; one with H 1 is 9 wide and has 2 in both counts.
void JpegDecoder::JpegFrame::PrepareComponent(JpegComponent& c) {
  if (c.Prepared) return;
  c.Width = Aufgerundet(std::int64_t{Width} * c.H, MaxH);
  c.Height = Aufgerundet(std::int64_t{Height} * c.V, MaxV);
  c.BlocksPerLine = Aufgerundet(c.Width, 8);
  c.BlocksPerColumn = Aufgerundet(c.Height, 8);
  c.PaddedBlocksPerLine = c.H * Aufgerundet(Width, 8 * MaxH);
  c.PaddedBlockRows = c.V * Aufgerundet(Height, 8 * MaxV);
  c.Stride = c.PaddedBlocksPerLine * 8;
  c.Prepared = true;
}

void JpegDecoder::JpegFrame::PrepareComponents() {
  for (auto& c : Components) PrepareComponent(c);
}

// Block's path for a row not made yet (and for blocks outside the grid).
std::int32_t* JpegDecoder::JpegComponent::NeuerBlock(std::int32_t column, std::int32_t row) {
  if (column < 0 || row < 0 || column >= PaddedBlocksPerLine || row >= PaddedBlockRows)
    throw BeschaedigteDaten("Ein Block liegt ausserhalb des Koeffizientenpuffers.");
  // A new piece as large as all before it together (at least the rows up to the one
  // reached), so memory stays within twice what the scans reached; the rows already made
  // stay where they are (one buffer grown by doubling copied them, and on large
  // arithmetic-coded pictures the copies cost more than the decoding).
  if (row >= AllocatedBlockRows) {
    // With 4 rows made and row 4 asked for, max(5, 8) - 4 adds 4 rows; a jump to row 20 adds 17.
    const std::int32_t zeilen =
        std::min(PaddedBlockRows, std::max(row + 1, 2 * AllocatedBlockRows)) - AllocatedBlockRows;
    const std::size_t zeile = static_cast<std::size_t>(PaddedBlocksPerLine) * 64;
    // make_unique zero-fills the piece, so a block that no scan writes reads as zero coefficients.
    std::int32_t* stueck =
        Coefficients.emplace_back(std::make_unique<std::int32_t[]>(static_cast<std::size_t>(zeilen) * zeile)).get();
    for (std::int32_t i = 0; i < zeilen; ++i) CoefficientRows.push_back(stueck + static_cast<std::size_t>(i) * zeile);
    AllocatedBlockRows += zeilen;
  }
  return CoefficientRows[static_cast<std::size_t>(row)] + static_cast<std::size_t>(column) * 64;
}

// The order matters: an earlier direct scan is undone, the header read and the component sizes set
// before the route is chosen. The direct route writes samples straight into the planes; the others
// store coefficients for Finish.
void JpegDecoder::JpegFrame::DecodeScan(Bytes data, Bytes sos, std::size_t dataOffset, const Tables& tables,
                                         bool schnell, bool direktErlaubt) {
  // A second scan adds to the stored coefficients of the first.
  if (Direkt) DirektZurueck();
  ScanHeader scan = ReadScanHeader(sos, tables);
  if (scan.Ss > 0 && scan.Components.size() > 1)
    throw BeschaedigteDaten("Ein Scan ueber die Wechselanteile darf nur eine Komponente nennen.");
  PrepareComponents();
  bool direkt = direktErlaubt && schnell && !Arithmetic && !Progressive && Precision == 8 &&
                scan.Components.size() == Components.size();
  // Has to stand before the loop below, which counts this scan. The quantisation tables must be
  // present already, since the direct route produces samples while it decodes.
  for (const auto& c : Components) direkt = direkt && c.ScanCount == 0 && tables.Quantization[c.Tq].has_value();
  for (auto* c : scan.Components) {
    c->Predictor = 0;
    c->DcContext = 0;
    ++c->ScanCount;
  }
  const int mcuSpalten = Aufgerundet(Width, 8 * MaxH);
  const int mcuZeilen = Aufgerundet(Height, 8 * MaxV);
  // A Huffman block costs at least two bits (sequential) or one (DC scans); when the
  // scan's bytes could hold that many, its buffers are allocated whole at once instead
  // of growing row by row. AC scans (EOB runs) and arithmetic scans (zero bytes after
  // the end) have no such floor and keep growing as they decode.
  const int wenigsteBits = Arithmetic ? 0 : !Progressive ? 2 : scan.Ss == 0 ? 1 : 0;
  if (wenigsteBits > 0) {
    std::int64_t bloecke = 0;
    for (const auto* c : scan.Components)
      bloecke += scan.Components.size() == 1 ? std::int64_t{c->BlocksPerLine} * c->BlocksPerColumn
                                             : std::int64_t{mcuSpalten} * mcuZeilen * c->H * c->V;
    // Counts the bytes up to the end of the data, so it is an upper bound on what the scan holds.
    // One 4:2:0 MCU has 4 + 1 + 1 = 6 blocks, and a sequential scan of it needs at least 12 bits.
    const bool fuellbar =
        static_cast<std::int64_t>(data.size() - std::min(data.size(), dataOffset)) * 8 >= wenigsteBits * bloecke;
    // The direct path allocates its planes whole, so it takes only scans that can fill them.
    direkt = direkt && fuellbar;
    if (fuellbar && !direkt)
      for (auto* c : scan.Components) c->Block(0, c->PaddedBlockRows - 1);
  } else {
    direkt = false;
  }
  if (direkt) {
    Direkt = DirekterScan{data, sos, dataOffset, tables};
    // The walk reaches every block of the padded grid (one component's padding is
    // written after it), so the planes need no zero fill.
    for (auto& c : Components) c.Plane.resize(static_cast<std::size_t>(c.Stride) * c.PaddedBlockRows * 8);
    JpegBitReader r(data, dataOffset, schnell);
    DecodeScanDirekt(r, scan, tables, mcuSpalten, mcuZeilen);
    return;
  }
  if (Arithmetic) {
    for (auto& m : DcModels) m.reset();
    for (auto& m : AcModels) m.reset();
    JpegArithmeticDecoder d(data, dataOffset);
    if (scan.Components.size() == 1)
      DecodeSingleComponentScanArithmetic(d, *scan.Components[0], scan, tables);
    else
      DecodeInterleavedScanArithmetic(d, scan, tables, mcuSpalten, mcuZeilen);
  } else {
    // An end-of-band run left over from the previous scan would make this one skip blocks.
    EobRun = 0;
    RefineState = 0;
    RefineValue = 0;
    JpegBitReader r(data, dataOffset, schnell);
    if (scan.Components.size() == 1)
      DecodeSingleComponentScan(r, *scan.Components[0], scan, tables);
    else
      DecodeInterleavedScan(r, scan, tables, mcuSpalten, mcuZeilen);
  }
}

void JpegDecoder::JpegFrame::DirektZurueck() {
  DirekterScan scan = std::move(*Direkt);
  // Moving from the optional leaves it engaged, so without the reset DecodeScan would find it set
  // and call this function again without end.
  Direkt.reset();
  for (auto& c : Components) {
    // Swapping with an empty vector gives the memory back, which clear would not. ScanCount
    // returns to 0 because the repeated DecodeScan counts the scan again.
    decltype(c.Plane)().swap(c.Plane);
    c.ScanCount = 0;
  }
  // It decoded once with these tables, so it decodes again without an error.
  DecodeScan(scan.Data, scan.Sos, scan.Offset, scan.Tabellen, true, false);
}

}  // namespace ostrel::imaging
