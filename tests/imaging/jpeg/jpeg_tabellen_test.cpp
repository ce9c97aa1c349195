// Byte-built streams for the edge cases of the marker walk, the Huffman and arithmetic
// scans and the reconstruction; the stages' small functions on hand-computed values.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "base/fehler.h"
#include "imaging/jpeg/jpeg_decoder_intern.h"
#include "imaging/jpeg/jpeg_farbe_intern.h"
#include "imaging/jpeg/jpeg_huffman_intern.h"
#include "imaging/jpeg/jpeg_idct_intern.h"
#include "imaging/jpeg/jpeg_simd_intern.h"
#include "imaging/jpeg/jpeg_upsampler_intern.h"
#include "imaging/jpeg/verlustfrei.h"
#include "jpegbau.h"

namespace ostrel::imaging {
namespace {

using jpegtest::Bits;
using jpegtest::JpegBau;

// DC: "0" category 0, "10" category 8. AC: "0" EOB, "100" ZRL, "101" 0xF1, "110" 0x01,
// "111" 0xE0 (an EOB run of 2^14 blocks plus 14 bits).
JpegBau& Tabellen(JpegBau& b) {
  return b.Dqt(0, 8).Dht(0x00, {1, 1}, {0, 8}).Dht(0x10, {1, 0, 4}, {0x00, 0xF0, 0xF1, 0x01, 0xE0});
}

// A grey frame whose blocks are all zero ("00" per block).
std::vector<std::uint8_t> NullBloecke(int bloecke) {
  Bits b;
  for (int i = 0; i < bloecke; ++i) b.Schreibe(0, 2);
  return b.Fertig();
}

std::vector<std::uint8_t> Grau(int x, int y, const std::vector<std::uint8_t>& daten, int sof = 0xC0) {
  JpegBau b;
  Tabellen(b.Soi()).Sof(sof, 8, x, y, {{1, 0x11, 0}}).Sos({{1, 0x00}}, 0, 63, 0).Roh(daten).Eoi();
  return b.d;
}

template <typename Art>
std::string Meldung(const std::vector<std::uint8_t>& d) {
  try {
    JpegDecoder::Decode(d);
  } catch (const Art& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("andere Art: ") + e.what();
  }
  return "kein Fehler";
}

struct Fall {
  const char* Name;
  std::function<std::vector<std::uint8_t>()> Bau;
  bool NichtUnterstuetzt;
  std::string Erwartet;
};

TEST(JpegKopf, PruefungenUndTexte) {
  auto sof = [](int p, int x, int y, std::vector<jpegtest::Komp> k, int code = 0xC0) {
    JpegBau b;
    b.Soi().Sof(code, p, x, y, k).Eoi();
    return b.d;
  };
  const std::vector<Fall> faelle = {
      {"leer", [] { return std::vector<std::uint8_t>{0xFF}; }, false, "Kein JPEG (SOI-Marker fehlt)."},
      {"kein SOI", [] { return std::vector<std::uint8_t>{0xFF, 0xD9, 0, 0}; }, false, "Kein JPEG (SOI-Marker fehlt)."},
      {"nur SOI", [] { return std::vector<std::uint8_t>{0xFF, 0xD8}; }, false,
       "JPEG endet vor dem Bilddaten-Scan (SOS fehlt)."},
      {"nur SOI EOI", [] { return std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}; }, false,
       "JPEG endet (EOI) ohne Bilddaten-Scan."},
      {"kein Markerbyte", [] { return std::vector<std::uint8_t>{0xFF, 0xD8, 0x12, 0x34}; }, false,
       "Erwartet wurde ein Markerbyte 0xFF, gefunden 0x12."},
      {"Segment abgeschnitten", [] { return std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0x00}; }, false,
       "JPEG-Segment ist abgeschnitten."},
      {"Segmentlaenge", [] { return std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x09, 1}; }, false,
       "Ungueltige oder abgeschnittene JPEG-Segmentlaenge."},
      {"SOF kurz", [] { JpegBau b; b.Soi().Segment(0xC0, {8, 0, 1}); return b.d; }, false, "SOF-Segment ist zu kurz."},
      {"16 Bit", [=] { return sof(16, 8, 8, {{1, 0x11, 0}}); }, true,
       "Nur 8 und 12 Bit je Komponente werden unterstuetzt, nicht 16."},
      {"Breite 0", [=] { return sof(8, 0, 8, {{1, 0x11, 0}}); }, false, "JPEG mit Breite oder Hoehe 0."},
      {"2 Komponenten", [=] { return sof(8, 8, 8, {{1, 0x11, 0}, {2, 0x11, 0}}); }, true,
       "JPEG mit 2 Komponenten wird nicht unterstuetzt (1, 3 oder 4 erwartet)."},
      {"8000x8001", [=] { return sof(8, 8000, 8001, {{1, 0x11, 0}}); }, true,
       "JPEG ist zu gross: 8000x8001 Pixel ueberschreitet die Grenze von 64000000 Pixeln."},
      {"8000x8000", [=] { return sof(8, 8000, 8000, {{1, 0x11, 0}}); }, true,
       "Die Komponente 1 wird von keinem Scan uebertragen \u2014 das Bild waere flaechig falsch eingefaerbt. Es "
       "muss unveraendert weiterverwendet werden."},
      {"Komponentenliste kurz", [] { JpegBau b; b.Soi().Segment(0xC0, {8, 0, 8, 0, 8, 3, 1, 0x11, 0}); return b.d; },
       false, "SOF-Segment ist zu kurz fuer die angekuendigten Komponenten."},
      {"Abtastfaktor 5", [=] { return sof(8, 8, 8, {{1, 0x51, 0}}); }, false, "Ungueltige Abtastfaktoren 5x1."},
      {"Tq 4", [=] { return sof(8, 8, 8, {{1, 0x11, 4}}); }, false, "Ungueltiger Quantisierungstabellen-Index 4."},
      {"4x1 mit 3x1", [=] { return sof(8, 64, 8, {{1, 0x41, 0}, {2, 0x31, 0}, {3, 0x11, 0}}); }, true,
       "Die Abtastfaktoren 3x1 passen nicht zum Maximum 4x1 der Datei. Das Bild muss unveraendert weiterverwendet "
       "werden."},
      {"SOF3 nach SOF0", [=] {
         JpegBau b;
         b.Soi().Sof(0xC0, 8, 8, 8, {{1, 0x11, 0}}).Sof(0xC3, 8, 8, 8, {{1, 0x11, 0}}).Eoi();
         return b.d;
       }, true, "JPEG-Frametyp SOF3 (verlustfrei/differentiell) wird nicht unterstuetzt."},
      {"SOF6", [=] { return sof(8, 8, 8, {{1, 0x11, 0}}, 0xC6); }, true,
       "Differentielle JPEGs (SOF6/SOF14) werden nicht dekodiert. Das Bild muss unveraendert weiterverwendet "
       "werden."},
      {"DQT Index", [] { JpegBau b; b.Soi().Dqt(4, 1); return b.d; }, false, "Ungueltiger DQT-Index 4."},
      {"DQT kurz", [] { JpegBau b; b.Soi().Segment(0xDB, {0, 1, 2}); return b.d; }, false,
       "DQT-Segment ist ungueltig oder abgeschnitten."},
      {"DHT Kennung", [] { JpegBau b; b.Soi().Dht(0x24, {1}, {0}); return b.d; }, false,
       "Ungueltige DHT-Kennung (Klasse 2, Index 4)."},
      {"DHT kurz", [] { JpegBau b; b.Soi().Segment(0xC4, {0, 1}); return b.d; }, false, "DHT-Segment ist abgeschnitten."},
      {"DHT leer", [] { JpegBau b; b.Soi().Dht(0x00, {}, {}); return b.d; }, false,
       "DHT-Wertetabelle ist leer oder abgeschnitten."},
      {"DHT 1+3", [] { JpegBau b; b.Soi().Dht(0x00, {1, 3}, {0, 1, 2, 3}); return b.d; }, false,
       "Huffman-Tabelle ist ueberbelegt (ungueltige Codelaengen)."},
      {"DAC 0x23", [] { JpegBau b; b.Soi().Segment(0xCC, {0x00, 0x23}); return b.d; }, false,
       "Ungueltige DAC-Bedingungsgrenzen 0x23 (L > U)."},
      {"DAC Index", [] { JpegBau b; b.Soi().Segment(0xCC, {0x04, 0x10}); return b.d; }, false,
       "Ungueltiger DAC-Tabellenindex 4."},
      {"DAC ungerade", [] { JpegBau b; b.Soi().Segment(0xCC, {0x00}); return b.d; }, false,
       "DAC-Segment ist ungueltig oder abgeschnitten."},
      {"DRI kurz", [] { JpegBau b; b.Soi().Segment(0xDD, {0}); return b.d; }, false, "DRI-Segment ist zu kurz."},
      {"SOS ohne SOF", [] { JpegBau b; b.Soi().Sos({{1, 0}}, 0, 63, 0); return b.d; }, false,
       "Bilddaten-Scan (SOS) ohne vorangehenden Frame-Header (SOF)."},
      {"SOS Spektralbereich", [] {
         JpegBau b;
         Tabellen(b.Soi()).Sof(0xC2, 8, 8, 8, {{1, 0x11, 0}}).Sos({{1, 0}}, 5, 2, 0x0E);
         return b.d;
       }, false, "SOS nennt einen ungueltigen Spektralbereich (5..2, Ah 0, Al 14)."},
      {"SOS unbekannte Komponente", [] {
         JpegBau b;
         Tabellen(b.Soi()).Sof(0xC0, 8, 8, 8, {{1, 0x11, 0}}).Sos({{9, 0}}, 0, 63, 0);
         return b.d;
       }, false, "SOS nennt die unbekannte Komponente 9."},
      {"SOS Tabelle fehlt", [] {
         JpegBau b;
         Tabellen(b.Soi()).Sof(0xC0, 8, 8, 8, {{1, 0x11, 0}}).Sos({{1, 0x12}}, 0, 63, 0);
         return b.d;
       }, false, "Die vom Scan verlangte Huffman-Tabelle fehlt (DC 1, AC 2)."},
      {"sequentiell mit Se 0 ohne AC-Tabelle", [] {
         JpegBau b;
         b.Soi().Dqt(0, 1).Dht(0x00, {1}, {0}).Sof(0xC0, 8, 8, 8, {{1, 0x11, 0}}).Sos({{1, 0x00}}, 0, 0, 0);
         return b.Roh({0x00}).Eoi().d;
       }, false, "Die vom Scan verlangte Huffman-Tabelle fehlt (DC 0, AC 0)."},
      {"DC-Verfeinerung ohne DC-Tabelle", [] {
         JpegBau b;
         b.Soi().Dqt(0, 1).Sof(0xC2, 8, 8, 8, {{1, 0x11, 0}}).Sos({{1, 0x00}}, 0, 0, 0x10);
         return b.d;
       }, false, "Die vom Scan verlangte Huffman-Tabelle fehlt (DC 0, AC 0)."},
      {"AC-Scan mit zwei Komponenten", [] {
         JpegBau b;
         Tabellen(b.Soi()).Sof(0xC2, 8, 8, 8, {{1, 0x11, 0}, {2, 0x11, 0}, {3, 0x11, 0}}).Sos({{1, 0}, {2, 0}}, 1, 5, 0);
         return b.d;
       }, false, "Ein Scan ueber die Wechselanteile darf nur eine Komponente nennen."},
      {"Quantisierungstabelle fehlt", [] {
         JpegBau b;
         b.Soi().Dht(0x00, {1, 1}, {0, 8}).Dht(0x10, {1}, {0}).Sof(0xC0, 8, 8, 8, {{1, 0x11, 2}});
         b.Sos({{1, 0}}, 0, 63, 0).Roh(NullBloecke(1)).Eoi();
         return b.d;
       }, false, "Die Quantisierungstabelle 2 fehlt."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    const auto d = f.Bau();
    EXPECT_EQ(f.NichtUnterstuetzt ? Meldung<NichtUnterstuetzt>(d) : Meldung<UngueltigeDaten>(d), f.Erwartet);
  }
}

TEST(JpegKopf, DecodedImagePrueftSeineArgumente) {
  EXPECT_THROW(DecodedImage(0, 1, JpegColorSpace::Grey, {}), BereichsFehler);
  EXPECT_THROW(DecodedImage(1, 0, JpegColorSpace::Grey, {}), BereichsFehler);
  EXPECT_THROW(DecodedImage(1, 1, static_cast<JpegColorSpace>(7), {0}), BereichsFehler);
  try {
    DecodedImage(2, 1, JpegColorSpace::Rgb, {1, 2, 3});
    FAIL();
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "pixels");
    EXPECT_STREQ(e.what(), "Erwartet 6 Sample-Bytes, erhalten 3.");
  }
  EXPECT_EQ(DecodedImage::ComponentsOf(JpegColorSpace::Cmyk), 4);
}

TEST(JpegRahmen, DreiMalEinsLumaMitEinsMalEinsChromaWirdDekodiert) {
  // 24x8: one MCU of three luma blocks and one block of each chroma, all zero.
  JpegBau b;
  Tabellen(b.Soi()).Sof(0xC0, 8, 24, 8, {{1, 0x31, 0}, {2, 0x11, 0}, {3, 0x11, 0}});
  b.Sos({{1, 0}, {2, 0}, {3, 0}}, 0, 63, 0).Roh(NullBloecke(5)).Eoi();
  const auto bild = JpegDecoder::Decode(b.d);
  EXPECT_EQ(bild.get_Width(), 24);
  EXPECT_EQ(bild.get_Pixels(), std::vector<std::uint8_t>(24 * 8 * 3, 128));
}

// One 8x8 block of each of three components with DC differences (category 8) y, cb, cr
// and quantisation 1: samples 128 + difference / 8.
std::vector<std::uint8_t> Farbig(bool adobeVorher, bool adobeNachher, int y, int cb, int cr) {
  const std::vector<std::uint8_t> adobe = {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0};
  JpegBau b;
  Tabellen(b.Soi()).Dqt(1, 1);
  if (adobeVorher) b.Segment(0xEE, adobe);
  b.Sof(0xC0, 8, 8, 8, {{1, 0x11, 1}, {2, 0x11, 1}, {3, 0x11, 1}});
  if (adobeNachher) b.Segment(0xEE, adobe);
  Bits bits;
  for (int v : {y, cb, cr}) {
    bits.Schreibe(2, 2);
    bits.Schreibe(static_cast<std::uint32_t>(v), 8);
    bits.Schreibe(0, 1);
  }
  b.Sos({{1, 0}, {2, 0}, {3, 0}}, 0, 63, 0).Roh(bits.Fertig()).Eoi();
  return b.d;
}

TEST(JpegRahmen, AdobeVorDemRahmenWirktDanachNicht) {
  const auto ohne = JpegDecoder::Decode(Farbig(false, false, 150, 200, 140)).get_Pixels();
  const auto vorher = JpegDecoder::Decode(Farbig(true, false, 150, 200, 140)).get_Pixels();
  const auto nachher = JpegDecoder::Decode(Farbig(false, true, 150, 200, 140)).get_Pixels();
  // Transform 0 keeps the samples: 128 + 150 / 8, 128 + 200 / 8, 128 + 140 / 8, rounded.
  EXPECT_EQ(std::vector<std::uint8_t>(vorher.begin(), vorher.begin() + 3), (std::vector<std::uint8_t>{147, 153, 146}));
  EXPECT_NE(ohne, vorher);
  EXPECT_EQ(ohne, nachher);
}

TEST(JpegRahmen, ProgressivOhneCrScanNenntCr) {
  JpegBau b;
  Tabellen(b.Soi()).Sof(0xC2, 8, 8, 8, {{1, 0x11, 0}, {2, 0x11, 0}, {3, 0x11, 0}});
  Bits bits;
  bits.Schreibe(0, 2);  // DC category 0 for components 1 and 2
  b.Sos({{1, 0}, {2, 0}}, 0, 0, 0).Roh(bits.Fertig()).Eoi();
  EXPECT_EQ(Meldung<NichtUnterstuetzt>(b.d),
            "Die Komponente 3 wird von keinem Scan uebertragen \u2014 das Bild waere flaechig falsch eingefaerbt. Es "
            "muss unveraendert weiterverwendet werden.");
}

TEST(JpegRahmen, DqtNachDemLetztenScanGiltFuerAlle) {
  Bits bits;
  bits.Schreibe(2, 2);
  bits.Schreibe(140, 8);  // DC difference 140
  bits.Schreibe(0, 1);
  auto d = Grau(8, 8, bits.Fertig());
  EXPECT_EQ(JpegDecoder::Decode(d).get_Pixels()[0], 255);  // 128 + 140, clamped
  d.resize(d.size() - 2);
  JpegBau neu;
  neu.Roh(d).Dqt(0, 4).Eoi();
  EXPECT_EQ(JpegDecoder::Decode(neu.d).get_Pixels()[0], 128 + 70);
}

TEST(JpegRahmen, OhneEoiUndMitNachlaufGleich) {
  const auto d = Grau(16, 8, NullBloecke(2));
  auto ohne = d;
  ohne.resize(ohne.size() - 2);
  auto nachlauf = d;
  nachlauf.insert(nachlauf.end(), {1, 2, 3, 0xFF});
  EXPECT_EQ(JpegDecoder::Decode(ohne).get_Pixels(), JpegDecoder::Decode(d).get_Pixels());
  EXPECT_EQ(JpegDecoder::Decode(nachlauf).get_Pixels(), JpegDecoder::Decode(d).get_Pixels());
}

TEST(JpegHuffman, Eins_Plus_Zwei_IstVoll) {
  JpegBau b;
  b.Soi().Dht(0x00, {1, 2}, {0, 1, 2});
  // Passes the DHT and stops for lack of a scan.
  EXPECT_EQ(Meldung<UngueltigeDaten>(b.Eoi().d), "JPEG endet (EOI) ohne Bilddaten-Scan.");
}

TEST(JpegHuffman, AbgeschnittenerScan) {
  const auto d = Grau(32, 8, NullBloecke(2));  // four blocks due, two coded (one byte)
  EXPECT_EQ(Meldung<UngueltigeDaten>(d), "Unerwarteter Marker FFD9 in den JPEG-Entropiedaten.");
  auto ohneEoi = d;
  ohneEoi.resize(ohneEoi.size() - 2);
  EXPECT_EQ(Meldung<UngueltigeDaten>(ohneEoi), "JPEG-Entropiedaten sind abgeschnitten.");
}

// One reader, two behaviours where a marker or the end comes: the DCT scans fail, the
// lossless scans read zero bits and pass on to the next restart marker; buffered or not.
TEST(JpegHuffman, DerBitleserAmMarkerUndAmEnde) {
  const std::vector<std::uint8_t> daten = {0xA5, 0xFF, 0x00, 0xFF, 0xD3, 0x5A};
  struct Fall {
    std::size_t ende;  // bytes of `daten` the scan holds
    std::string meldung;
  } faelle[] = {
      {6, "Unerwarteter Marker FFD3 in den JPEG-Entropiedaten."},
      {4, "JPEG-Entropiedaten sind abgeschnitten."},
      {3, "JPEG-Entropiedaten sind abgeschnitten."},
  };
  for (const auto& f : faelle)
    for (const bool schnell : {false, true}) {
      const std::span<const std::uint8_t> scan(daten.data(), f.ende);
      JpegBitReader streng(scan, 0, schnell);
      EXPECT_EQ(streng.Receive(16), 0xA5FFu);
      try {
        streng.Receive(1);
        ADD_FAILURE() << f.ende << " " << schnell;
      } catch (const UngueltigeDaten& e) {
        EXPECT_EQ(std::string(e.what()), f.meldung) << schnell;
      }
      JpegNullbitReader nachsichtig(scan, 0, schnell);
      EXPECT_EQ(nachsichtig.Receive(16), 0xA5FFu);
      EXPECT_EQ(nachsichtig.Receive(12), 0u) << f.ende << " " << schnell;
      nachsichtig.FindRestartMarker();
      EXPECT_EQ(nachsichtig.Receive(8), f.ende == 6 ? 0x5Au : 0u) << f.ende << " " << schnell;
    }
}

TEST(JpegHuffman, NeustartMitFuellbyteUndFalscherNummer) {
  // Two blocks, restart interval 1: block, FF FF D3, block; then RST6 where RST1 is due.
  auto bau = [](std::initializer_list<int> marker) {
    JpegBau b;
    Tabellen(b.Soi()).Dri(1).Sof(0xC0, 8, 24, 8, {{1, 0x11, 0}}).Sos({{1, 0}}, 0, 63, 0);
    b.Roh(NullBloecke(1)).Roh(marker).Roh(NullBloecke(1)).Roh({0xFF, 0xD6}).Roh(NullBloecke(1)).Eoi();
    return b.d;
  };
  EXPECT_EQ(JpegDecoder::Decode(bau({0xFF, 0xFF, 0xD3})).get_Pixels(), std::vector<std::uint8_t>(24 * 8, 128));
  EXPECT_EQ(Meldung<UngueltigeDaten>(bau({0x12})), "Restart-Marker erwartet, aber nicht gefunden.");
}

TEST(JpegHuffman, EobLaufWirdVomNeustartBeendet) {
  // Progressive AC scan over three blocks with a restart after each block: block 0 starts
  // a run of 32767 blocks (symbol 0xE0, fourteen one-bits); the restart ends it, so block
  // 1 reads its own symbols: coefficient 1 = 1, then EOB.
  JpegBau b;
  Tabellen(b.Soi()).Dri(1).Sof(0xC2, 8, 24, 8, {{1, 0x11, 0}}).Sos({{1, 0}}, 1, 63, 0);
  Bits lauf;
  lauf.Schreibe(0b111, 3);
  lauf.Schreibe(0x3FFF, 14);
  Bits eins;
  eins.Schreibe(0b110, 3);
  eins.Schreibe(1, 1);
  eins.Schreibe(0, 1);
  Bits eob;
  eob.Schreibe(0, 1);
  b.Roh(lauf.Fertig()).Roh({0xFF, 0xD0}).Roh(eins.Fertig()).Roh({0xFF, 0xD1}).Roh(eob.Fertig()).Eoi();
  const auto px = JpegDecoder::Decode(b.d).get_Pixels();
  EXPECT_EQ(px[0], 128);
  EXPECT_EQ(px[23], 128);
  EXPECT_NE(px[8], px[15]);  // block 1 has a horizontal cosine
}

TEST(JpegHuffman, ZrlUeberDasEndeEndetStill) {
  Bits still;
  still.Schreibe(0, 1);                                  // DC 0
  for (int i = 0; i < 4; ++i) still.Schreibe(0b100, 3);  // four ZRL: k = 65
  still.Schreibe(0, 2);                                  // the next block: DC 0, EOB
  EXPECT_EQ(JpegDecoder::Decode(Grau(16, 8, still.Fertig())).get_Pixels(), std::vector<std::uint8_t>(16 * 8, 128));
  Bits zuWeit;
  zuWeit.Schreibe(0, 1);
  for (int i = 0; i < 3; ++i) zuWeit.Schreibe(0b100, 3);  // k = 49
  zuWeit.Schreibe(0b101, 3);                              // run 15, size 1: k = 64
  zuWeit.Schreibe(1, 1);
  EXPECT_EQ(Meldung<UngueltigeDaten>(Grau(8, 8, zuWeit.Fertig())), "AC-Koeffizient zeigt ueber das Blockende hinaus.");
}

TEST(JpegHuffman, SiebzehnMalSiebzehnMitZweiMalZweiLuma) {
  // A luma scan alone covers 3x3 blocks; an interleaved scan 2x2 MCUs of 4x4 luma blocks.
  auto bau = [](bool verschachtelt, int bloecke) {
    JpegBau b;
    Tabellen(b.Soi()).Sof(0xC0, 8, 17, 17, {{1, 0x22, 0}, {2, 0x11, 0}, {3, 0x11, 0}});
    if (verschachtelt) {
      b.Sos({{1, 0}, {2, 0}, {3, 0}}, 0, 63, 0).Roh(NullBloecke(bloecke));
    } else {
      b.Sos({{1, 0}}, 0, 63, 0).Roh(NullBloecke(bloecke));
      b.Sos({{2, 0}}, 0, 63, 0).Roh(NullBloecke(9)).Sos({{3, 0}}, 0, 63, 0).Roh(NullBloecke(9));
    }
    return b.Eoi().d;
  };
  EXPECT_NO_THROW(JpegDecoder::Decode(bau(false, 9)));
  EXPECT_THROW(JpegDecoder::Decode(bau(false, 8)), UngueltigeDaten);
  EXPECT_NO_THROW(JpegDecoder::Decode(bau(true, 24)));  // 4 MCUs of 4 + 1 + 1 blocks
  EXPECT_THROW(JpegDecoder::Decode(bau(true, 20)), UngueltigeDaten);
}

// Progressive blocks whose stored values reach the ends of int16 and beyond, by
// successive approximation and by refinement of such values: the reconstruction takes
// the 16-bit route only where every value fits, so the vector decode must give the bytes
// of the plain one. Quantisation 1, so the stored value is the dequantised one.
TEST(JpegRekonstruktion, ProgressivAnDenGrenzenVon16Bit) {
  struct Fall {
    const char* name;
    int dcS, dcBits, dcAl;
    bool dcVerfeinert;
    int stelle, acS, acBits, acAl;
    bool acVerfeinert;
  };
  const Fall faelle[] = {
      {"AC 68 in den Lanes", 4, 9, 0, false, 5, 5, 17, 2, false},
      {"AC 32767", 0, 0, 0, false, 1, 15, 0x7FFF, 0, false},
      {"AC -32767 am Ende", 0, 0, 0, false, 63, 15, 0, 0, false},
      {"AC -32768 durch Al 13", 0, 0, 0, false, 2, 3, 0b011, 13, false},
      {"AC 32768 durch Al 1", 0, 0, 0, false, 8, 15, 0x4000, 1, false},
      {"AC weit jenseits", 0, 0, 0, false, 20, 10, 0x3FF, 13, false},
      {"AC 32766 verfeinert zu 32767", 0, 0, 0, false, 3, 14, 0x3FFF, 1, true},
      {"AC 32768 verfeinert zu 32769", 0, 0, 0, false, 3, 15, 0x4000, 1, true},
      {"AC -32768 verfeinert", 0, 0, 0, false, 9, 3, 0b011, 13, true},
      {"DC 32766 verfeinert zu 32767", 14, 0x3FFF, 1, true, 1, 1, 1, 0, false},
      {"DC -32768 durch Al 1", 15, 16383, 1, false, 1, 1, 0, 0, false},
      {"DC 32768 durch Al 1", 15, 0x4000, 1, false, 1, 1, 1, 0, false},
      {"DC weit jenseits verfeinert", 15, 0x7FFF, 13, true, 4, 2, 3, 0, false},
  };
  for (const Fall& f : faelle) {
    JpegBau b;
    b.Soi().Dqt(0, 1).Sof(0xC2, 8, 8, 8, {{1, 0x11, 0}}).Dht(0x00, {1}, {f.dcS});
    Bits dc;
    dc.Schreibe(0, 1);
    if (f.dcS > 0) dc.Schreibe(static_cast<std::uint32_t>(f.dcBits), f.dcS);
    b.Sos({{1, 0x00}}, 0, 0, f.dcAl).Roh(dc.Fertig());
    if (f.dcVerfeinert) {
      Bits bit;
      bit.Schreibe(1, 1);
      b.Sos({{1, 0x00}}, 0, 0, (f.dcAl << 4) | (f.dcAl - 1)).Roh(bit.Fertig());
    }
    // "00" the value's symbol (run 0), "01" the end of the band.
    b.Dht(0x10, {0, 2}, {f.acS, 0x00});
    Bits ac;
    ac.Schreibe(0, 2);
    ac.Schreibe(static_cast<std::uint32_t>(f.acBits), f.acS);
    b.Sos({{1, 0x00}}, f.stelle, f.stelle, f.acAl).Roh(ac.Fertig());
    if (f.acVerfeinert) {
      Bits bit;
      bit.Schreibe(0b01, 2);
      bit.Schreibe(1, 1);
      b.Sos({{1, 0x00}}, f.stelle, f.stelle, (f.acAl << 4) | (f.acAl - 1)).Roh(bit.Fertig());
    }
    b.Eoi();
    std::vector<std::uint8_t> pixel[2];
    for (int skalar = 0; skalar < 2; ++skalar) {
      JpegSimd::NurSkalar(skalar == 1);
      ASSERT_NO_THROW(pixel[skalar] = JpegDecoder::Decode(b.d).get_Pixels()) << f.name;
    }
    JpegSimd::NurSkalar(false);
    EXPECT_EQ(pixel[0], pixel[1]) << f.name;
    EXPECT_EQ(pixel[0].size(), 64u) << f.name;
  }
}

TEST(JpegRekonstruktion, IdctGleichanteil) {
  const std::pair<int, int> faelle[] = {{8, 129}, {1011, 254}, {1012, 255}, {-1024, 0}, {4092, 0}, {0, 128}};
  for (auto [dc, erwartet] : faelle) {
    std::int32_t k[64] = {dc};
    std::uint8_t aus[64];
    JpegIdct::Transform(k, aus, 8);
    EXPECT_EQ(aus[0], erwartet) << dc;
    EXPECT_EQ(aus[63], erwartet) << dc;
  }
}

// The row conversion computes the table entries in place: equal to the tables for every
// Y, Cb and Cr, on the vector path (where the processor has one) and the scalar one, with
// row lengths that leave every tail the vector loop hands on.
TEST(JpegRekonstruktion, YCbCrZeileGleichDenTafeln) {
  const JpegFarbTafeln& t = Tafeln(8);
  using Zeile = void (*)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::size_t, std::uint8_t*);
  for (const auto& [name, zeile] : {std::pair<const char*, Zeile>{"Vektor", YCbCrZeile8}, {"Skalar", YCbCrZeile8Skalar}}) {
    SCOPED_TRACE(name);
    std::uint8_t y[256], cb[256], cr[256], rgb[3 * 256 + 3];
    for (int i = 0; i < 256; ++i) cr[i] = static_cast<std::uint8_t>(i);
    for (int l = 0; l < 256; ++l)
      for (int b = 0; b < 256; ++b) {
        std::fill(std::begin(y), std::end(y), static_cast<std::uint8_t>(l));
        std::fill(std::begin(cb), std::end(cb), static_cast<std::uint8_t>(b));
        // 256 pixels, or fewer by up to seven so that the tail varies; the byte after the
        // row stays untouched.
        const std::size_t n = 256 - static_cast<std::size_t>((l + b) % 8);
        rgb[3 * n] = 0xA5;
        zeile(y, cb, cr, n, rgb);
        ASSERT_EQ(rgb[3 * n], 0xA5) << l << " " << b << " " << n;
        for (std::size_t i = 0; i < n; ++i) {
          int r, g, bl;
          t.Wandle(l, b, static_cast<int>(i), r, g, bl);
          ASSERT_EQ(rgb[3 * i], r) << l << " " << b << " " << i;
          ASSERT_EQ(rgb[3 * i + 1], g) << l << " " << b << " " << i;
          ASSERT_EQ(rgb[3 * i + 2], bl) << l << " " << b << " " << i;
        }
      }
  }
}

// The conversion straight into opaque pixels gives the tables' R, G and B as words, on
// both paths, for every Y, Cb and Cr and every tail the sixteen-pixel steps leave; the
// word after the row stays untouched.
TEST(JpegRekonstruktion, YCbCrZeileBgraGleichDenTafeln) {
  const JpegFarbTafeln& t = Tafeln(8);
  using Zeile = void (*)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::size_t, std::uint32_t*);
  for (const auto& [name, zeile] : {std::pair<const char*, Zeile>{"Vektor", YCbCrZeileBgra}, {"Skalar", YCbCrZeileBgraSkalar}}) {
    SCOPED_TRACE(name);
    std::uint8_t y[256], cb[256], cr[256];
    std::uint32_t aus[257];
    for (int i = 0; i < 256; ++i) cr[i] = static_cast<std::uint8_t>(i);
    for (int l = 0; l < 256; ++l)
      for (int b = 0; b < 256; ++b) {
        std::fill(std::begin(y), std::end(y), static_cast<std::uint8_t>(l));
        std::fill(std::begin(cb), std::end(cb), static_cast<std::uint8_t>(b));
        const std::size_t n = 256 - static_cast<std::size_t>((l + b) % 16);
        aus[n] = 0xA5A5A5A5u;
        zeile(y, cb, cr, n, aus);
        ASSERT_EQ(aus[n], 0xA5A5A5A5u) << l << " " << b << " " << n;
        for (std::size_t i = 0; i < n; ++i) {
          int r, g, bl;
          t.Wandle(l, b, static_cast<int>(i), r, g, bl);
          ASSERT_EQ(aus[i], 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(bl))
              << l << " " << b << " " << i;
        }
      }
  }
}

// RGB rows into opaque pixels: both forms give every row length's words around the
// eight-pixel steps, the word after the row untouched and nothing read past the row.
TEST(JpegRekonstruktion, RgbZeileNachBgraVektorGleichSkalar) {
  using Zeile = void (*)(const std::uint8_t*, std::size_t, std::uint32_t*);
  std::uint32_t zustand = 65;
  for (const auto& [name, zeile] : {std::pair<const char*, Zeile>{"Vektor", RgbZeileNachBgra}, {"Skalar", RgbZeileNachBgraSkalar}}) {
    SCOPED_TRACE(name);
    for (std::size_t n = 0; n <= 70; ++n) {
      // The row exactly as long as its samples, so a read past it is AddressSanitizer's.
      std::vector<std::uint8_t> rgb(3 * n);
      for (auto& b : rgb) b = static_cast<std::uint8_t>((zustand = zustand * 1103515245u + 12345u) >> 23);
      std::vector<std::uint32_t> aus(n + 1, 0xA5A5A5A5u);
      zeile(rgb.data(), n, aus.data());
      ASSERT_EQ(aus[n], 0xA5A5A5A5u) << n;
      for (std::size_t i = 0; i < n; ++i)
        ASSERT_EQ(aus[i], 0xFF000000u | std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2])
            << n << " " << i;
    }
  }
}

// The 8-bit filters' vector forms give the template's bytes for every row length around
// the eight-column steps and for random and extreme samples.
TEST(JpegRekonstruktion, DreieckfilterVektorGleichSkalar) {
  std::mt19937 zufall(3);
  for (int n = 2; n < 70; ++n)
    for (int runde = 0; runde < 40; ++runde) {
      std::vector<std::uint8_t> nah(n), fern(n);
      for (int j = 0; j < n; ++j) {
        const unsigned w = zufall();
        nah[j] = runde == 0 ? 255 : runde == 1 ? 0 : static_cast<std::uint8_t>(w);
        fern[j] = runde == 0 ? 255 : runde == 1 ? 255 : static_cast<std::uint8_t>(w >> 8);
      }
      std::vector<std::uint8_t> a(2 * n + 2, 0x5A), b(2 * n + 2, 0x5A);
      JpegUpsampler::H2v1(nah.data(), n, a.data());
      JpegUpsampler::H2v1Vektor(nah.data(), n, b.data());
      ASSERT_EQ(a, b) << "H2v1 n " << n;
      JpegUpsampler::H2v2(nah.data(), fern.data(), n, a.data());
      JpegUpsampler::H2v2Vektor(nah.data(), fern.data(), n, b.data());
      ASSERT_EQ(a, b) << "H2v2 n " << n;
    }
}

TEST(JpegRekonstruktion, YCbCrNachRgb) {
  EXPECT_EQ(JpegDecoder::JpegFrame::YCbCrToRgb(128, 128, 128), 128u | 128u << 8 | 128u << 16);
  EXPECT_EQ(JpegDecoder::JpegFrame::YCbCrToRgb(255, 128, 255), 255u | 164u << 8 | 255u << 16);
  EXPECT_EQ(JpegDecoder::JpegFrame::YCbCrToRgb(76, 85, 255), 254u);
}

TEST(JpegRekonstruktion, DreieckfilterUndWiederholung) {
  const std::uint8_t zeile[3] = {0, 255, 0};
  auto aus = JpegUpsampler::Upsample(zeile, 3, 3, 1, 2, 1, 6, 1);
  EXPECT_EQ(aus, (std::vector<std::uint8_t>{0, 64, 191, 191, 64, 0}));
  // Two chroma samples are replicated, not filtered.
  aus = JpegUpsampler::Upsample(zeile, 3, 2, 1, 2, 1, 4, 1);
  EXPECT_EQ(aus, (std::vector<std::uint8_t>{0, 0, 255, 255}));
}

TEST(JpegRekonstruktion, ZwoelfBitGrau) {
  // Output of 12-bit samples: the shift truncates.
  const std::uint16_t proben[3] = {4095, 4080, 4079};
  const auto aus = JpegUpsampler::Upsample(proben, 3, 3, 1, 1, 1, 3, 1);
  EXPECT_EQ(aus[0] >> 4, 255);
  EXPECT_EQ(aus[1] >> 4, 255);
  EXPECT_EQ(aus[2] >> 4, 254);
}

TEST(JpegArithmetisch, NullbytesNachEoiUndFehlenderNeustart) {
  // 64x64 grey, 64 blocks, but one data byte before EOI: the rest decodes from zeros.
  JpegBau b;
  b.Soi().Dqt(0, 1).Sof(0xC9, 8, 64, 64, {{1, 0x11, 0}}).Sos({{1, 0}}, 0, 63, 0).Roh({0x00}).Eoi();
  const auto bild = JpegDecoder::Decode(b.d);
  EXPECT_EQ(bild.get_Pixels().size(), 64u * 64u);
  JpegBau n;
  n.Soi().Dqt(0, 1).Dri(1).Sof(0xC9, 8, 64, 8, {{1, 0x11, 0}}).Sos({{1, 0}}, 0, 63, 0).Roh({0x00, 0x12, 0x34});
  EXPECT_EQ(Meldung<UngueltigeDaten>(n.d), "Arithmetischer JPEG-Scan: der erwartete Neustart-Marker fehlt.");
  JpegBau leer;
  leer.Soi().Dqt(0, 1).Sof(0xC9, 8, 8, 8, {{1, 0x11, 0}}).Sos({{1, 0}}, 0, 63, 0);
  EXPECT_EQ(Meldung<UngueltigeDaten>(leer.d), "Arithmetisch kodierte JPEG-Entropiedaten fehlen.");
}

// A lossless stream of 8x1 samples at P = 8 with one symbol (difference 0).
std::vector<std::uint8_t> Verlustfrei(int sof, int ps, int pt, int p = 8) {
  JpegBau b;
  b.Soi().Sof(sof, p, 8, 1, {{1, 0x11, 0}});
  if (sof == 0xC3) b.Dht(0x00, {1}, {0});
  b.Sos({{1, 0x00}}, ps, 0, pt).Roh({0x00}).Eoi();
  return b.d;
}

std::string VerlustfreiMeldung(const std::vector<std::uint8_t>& d) {
  try {
    LosslessJpegDecoder::Decode(d);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "kein Fehler";
}

TEST(JpegVerlustfrei, PunkttransformationUndVorhersageWerdenGeprueft) {
  EXPECT_EQ(VerlustfreiMeldung(Verlustfrei(0xC3, 1, 8)), "Verlustfreies JPEG: die Punkttransformation ist zu gross.");
  EXPECT_EQ(VerlustfreiMeldung(Verlustfrei(0xC3, 8, 8)), "Verlustfreies JPEG: unbekannte Vorhersage 8.");
  EXPECT_EQ(VerlustfreiMeldung(Verlustfrei(0xCB, 1, 8)),
            "Verlustfreies arithmetisches JPEG: die Punkttransformation ist zu gross.");
  EXPECT_EQ(VerlustfreiMeldung(Verlustfrei(0xC3, 1, 7)), "kein Fehler");
  // Pt = P - 1: the first prediction is 2^0, shifted back up by 7.
  const auto bild = LosslessJpegDecoder::Decode(Verlustfrei(0xC3, 1, 7));
  EXPECT_EQ((*bild.Samples)[0], 128);
  EXPECT_EQ(VerlustfreiMeldung({0xFF, 0xD8, 0xFF}), "Verlustfreies JPEG: die Startkennung FFD8 fehlt.");
}

TEST(JpegVerlustfrei, SymbolSechzehnUndDarueber) {
  // One code "0" for the symbol: 16 adds 32768 without further bits; 17 is refused.
  auto bau = [](int symbol) {
    JpegBau b;
    b.Soi().Sof(0xC3, 16, 2, 1, {{1, 0x11, 0}}).Dht(0x00, {1}, {symbol}).Sos({{1, 0x00}}, 1, 0, 0).Roh({0x00}).Eoi();
    return b.d;
  };
  const auto bild = LosslessJpegDecoder::Decode(bau(16));
  EXPECT_EQ(*bild.Samples, (std::vector<std::uint16_t>{0, 32768}));  // 32768 + 32768 wraps to 0
  EXPECT_EQ(VerlustfreiMeldung(bau(17)), "Verlustfreies JPEG: ungueltige Differenzkategorie 17.");
}

TEST(JpegVerlustfrei, AbgeschnitteneDatenGebenNullbits) {
  // No entropy bytes at all: every difference decodes from zero bits (symbol 0).
  JpegBau b;
  b.Soi().Sof(0xC3, 12, 4, 2, {{1, 0x11, 0}}).Dht(0x00, {1}, {0}).Sos({{1, 0x00}}, 1, 0, 0).Eoi();
  const auto bild = LosslessJpegDecoder::Decode(b.d);
  EXPECT_EQ(*bild.Samples, std::vector<std::uint16_t>(8, 2048));
  // Through the JPEG front door the lossless frame is found first and routed.
  EXPECT_EQ(JpegDecoder::Decode(b.d).get_Pixels(), std::vector<std::uint8_t>(8, 128));
}

TEST(JpegVerlustfrei, Vorhersagen) {
  EXPECT_EQ(LosslessJpegDecoder::Predict(7, 3, 4, 0), 3);
  EXPECT_EQ(LosslessJpegDecoder::Predict(6, 1, 10, 4), 8);
  EXPECT_EQ(LosslessJpegDecoder::Predict(4, 5, 7, 9), 3);
  EXPECT_EQ(LosslessJpegDecoder::Predict(5, 5, 7, 10), 3);  // 5 + (-3 >> 1)
}

}  // namespace
}  // namespace ostrel::imaging
