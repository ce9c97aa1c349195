// Damage, limits and unknown formats kept apart: every hostile case of the newer
// decoders with the kind it raises, whether it carries the damage mark, and its message.
// The files are byte-built here, each a few dozen bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/av1/av1_rekonstruktion.h"
#include "imaging/bilddatei.h"
#include "imaging/crc32_intern.h"
#include "imaging/gif_decoder.h"
#include "imaging/heif_decoder.h"
#include "imaging/hevc/hevc_bilddekoder.h"
#include "imaging/jpeg/bildgrenze.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "imaging/jpeg/verlustfrei.h"
#include "imaging/jpeg2000_decoder.h"
#include "imaging/jpegxl_decoder.h"
#include "imaging/png_decoder.h"
#include "imaging/webp/webp_decoder.h"
#include "tests/imaging/av1/av1_strom_intern.h"
#include "tests/imaging/hevc/bitschreiber_intern.h"
#include "tests/imaging/jpegxl/codestrom.h"
#include "tests/imaging/webp/testhilfe.h"

namespace ostrel::imaging {
namespace {

using Bytes = std::vector<std::uint8_t>;

// HEVC parameter sets: CTB 64, smallest block 8, smallest transform 4, 64 x 64 unless
// said otherwise; every field the rows change is a parameter.
struct Hevc {
  std::uint32_t SpsId = 0, Chroma = 1, Breite = 64, Hoehe = 64, Log2MaxTb = 5;
  std::uint32_t PpsId = 0, PpsSps = 0, SlicePps = 0, SliceTyp = 2;
  bool Abhaengig = false;

  Bytes Sps() const {
    hevctest::BitSchreiber w;
    w.Bits(0, 4).Bits(0, 3).Bit(1);
    w.Bits(0, 32).Bits(0, 32).Bits(0, 24).Bits(0, 8);
    w.Ue(SpsId).Ue(Chroma);
    if (Chroma == 3) w.Bit(0);
    w.Ue(Breite).Ue(Hoehe).Bit(0);
    w.Ue(0).Ue(0).Ue(4);
    w.Bit(1).Ue(0).Ue(0).Ue(0);
    w.Ue(0).Ue(3).Ue(0).Ue(Log2MaxTb - 2).Ue(0).Ue(1);
    w.Bit(0).Bit(0).Bit(0).Bit(0);
    w.Ue(0).Bit(0).Bit(0).Bit(1);
    w.Bit(0).Bit(0);
    w.Bit(1);
    return w.Nal(33);
  }
  Bytes Pps() const { return hevctest::PlainPps(PpsId, PpsSps, Abhaengig); }
  Bytes Slice() const {
    hevctest::BitSchreiber w;
    w.Bit(Abhaengig ? 0 : 1).Bit(0).Ue(SlicePps);
    if (Abhaengig) w.Bit(1).Bits(0, 0);  // dependent_slice_segment_flag; one CTB, no address bits
    w.Ue(SliceTyp).Se(0).Bit(1);
    w.Bits(0, 32);
    return w.Nal(19);
  }
  void Dekodiere() const { HevcPictureDecoder::DecodePicture(Sps(), Pps(), Slice()); }
};

// A JPEG 2000 codestream: SOC, SIZ of one 8-bit component in one tile, COD (5 levels,
// 5/3), QCD, and one tile-part whose Psot the row sets (0: none written); tiles of
// `kachel` square when given.
Bytes J2k(std::uint32_t w, std::uint32_t h, std::int64_t psot, std::uint32_t kachel = 0) {
  Bytes d = {0xFF, 0x4F};
  auto u16 = [&](std::uint32_t v) { d.insert(d.end(), {std::uint8_t(v >> 8), std::uint8_t(v)}); };
  auto u32 = [&](std::uint32_t v) { u16(v >> 16), u16(v & 0xFFFF); };
  u16(0xFF51), u16(41), u16(0), u32(w), u32(h), u32(0), u32(0), u32(kachel ? kachel : w), u32(kachel ? kachel : h);
  u32(0), u32(0), u16(1);
  d.insert(d.end(), {7, 1, 1});
  u16(0xFF52), u16(12);
  d.insert(d.end(), {0, 0, 0, 1, 0, 5, 4, 4, 0, 1});
  u16(0xFF5C), u16(19);
  d.push_back(0x40);
  for (int i = 0; i < 16; ++i) d.push_back(0x48);
  if (psot > 0) {
    u16(0xFF90), u16(10), u16(0), u32(static_cast<std::uint32_t>(psot));
    d.insert(d.end(), {0, 1});
    u16(0xFF93);
    d.insert(d.end(), 8, 0);
  }
  u16(0xFFD9);
  return d;
}

Bytes Jxl(std::uint32_t w, std::uint32_t h) {
  jxltest::BitSchreiber s;
  jxltest::Bildkopf(s, w, h);
  jxltest::Rahmen(s, 0, true);
  return s.Bytes();
}

// A JPEG XL layer of a 64 x 64 image: a modular frame in one section, whose samples
// cost no bits, replacing the canvas; `draussen` crops it to 64 x 64 at x 64, wholly
// beside the canvas; `leer` gives its section no bytes, so decoding it is damage.
struct JxlLage {
  bool Letzte = true, Draussen = false, Leer = false;
};
Bytes JxlLagen(std::initializer_list<JxlLage> lagen) {
  jxltest::BitSchreiber w;
  jxltest::Bildkopf(w, 64, 64);
  for (const JxlLage& l : lagen) {
    w.Schreibe(0, 1), w.Schreibe(0, 2), w.Schreibe(1, 1), w.Schreibe(0, 2);  // regular, modular, no flags
    w.Schreibe(0, 1), w.Schreibe(0, 2), w.Schreibe(1, 2), w.Schreibe(0, 2);  // RGB, upsampling 1, group 256, one pass
    w.Schreibe(l.Draussen, 1);
    if (l.Draussen)
      for (std::uint32_t v : {128u, 0u, 64u, 64u}) w.Schreibe(0, 2), w.Schreibe(v, 8);  // x0 64 (packed), y0 0, 64 x 64
    w.Schreibe(0, 2);                   // replace
    if (l.Draussen) w.Schreibe(0, 2);   // from slot 0
    w.Schreibe(l.Letzte, 1);
    if (!l.Letzte) {
      w.Schreibe(0, 2);                      // kept in slot 0
      if (!l.Draussen) w.Schreibe(0, 1);     // after the colour transform
    }
    w.Schreibe(0, 2), w.Schreibe(0, 1), w.Schreibe(0, 1), w.Schreibe(0, 2), w.Schreibe(0, 2), w.Schreibe(0, 2);
    w.Schreibe(0, 1);
    w.Fuelle();
    w.Schreibe(0, 2), w.Schreibe(l.Leer ? 0 : 3, 10);
    w.Fuelle();
    if (l.Leer) continue;
    // LF factors, own tree of one leaf, prefix codes of one symbol for tree and samples.
    for (std::uint32_t b : {0x89u, 0x7Cu, 0x3Eu}) w.Schreibe(b, 8);
  }
  return w.Bytes();
}

// The legal 8000 x 8000 picture in 185 bytes (groups of 1024, every sample from the
// global tree at no cost), cut `weg` bytes short.
Bytes Jxl8000(std::size_t weg) {
  jxltest::BitSchreiber w;
  jxltest::Bildkopf(w, 8000, 8000);
  w.Schreibe(0, 1), w.Schreibe(0, 2), w.Schreibe(1, 1), w.Schreibe(0, 2);
  w.Schreibe(0, 1), w.Schreibe(0, 2), w.Schreibe(3, 2), w.Schreibe(0, 2);
  w.Schreibe(0, 1), w.Schreibe(0, 2), w.Schreibe(1, 1);
  w.Schreibe(0, 2), w.Schreibe(0, 1), w.Schreibe(0, 1), w.Schreibe(0, 2), w.Schreibe(0, 2), w.Schreibe(0, 2);
  w.Schreibe(0, 1);
  w.Fuelle();
  // Global, one LF group (nothing in it), AC global, 64 groups of one byte each.
  const std::vector<std::uint32_t> groessen = [] {
    std::vector<std::uint32_t> g = {3, 0, 0};
    g.resize(67, 1);
    return g;
  }();
  for (std::uint32_t g : groessen) w.Schreibe(0, 2), w.Schreibe(g, 10);
  w.Fuelle();
  // LF factors, a global tree of one leaf, prefix codes; the global image from it.
  for (std::uint32_t b : {0xCBu, 0xE7u, 0x1Bu}) w.Schreibe(b, 8);
  for (int i = 0; i < 64; ++i) w.Schreibe(0x03, 8);  // each group: the global tree, default predictor
  Bytes b = w.Bytes();
  b.resize(b.size() - weg);
  return b;
}

// The AV1 stream of a lossless key frame (16 x 16 unless said) whose tile data is
// `kachelBytes` zeros; 8000 x 8000 takes 2 x 4 tiles (`kachelBits` 2), each of one byte.
Bytes Av1(int kachelBytes, std::uint32_t seite = 16, int kachelBits = 0) {
  av1strom::Sequenz s;
  s.W = s.H = seite;
  av1strom::Rahmen r;
  r.BaseQ = 0;
  r.KachelBytes = kachelBytes;
  r.KachelBits = kachelBits;
  return av1strom::Verbinde({{0x12, 0x00}, av1strom::Obu(1, s.Bau()), av1strom::Obu(6, r.Bau())});
}

// A HEIF file of one hvc1 item (id 1) with an ispe; `index` is the item's second
// property association, `auxl` adds a reference of the item to itself, `hvcC` (when not
// empty) is the content of a second property.
Bytes Heif(std::uint8_t index, bool auxl, const Bytes& hvcC = {}) {
  // Sized once and filled: GCC 12 reads an insert behind an eight-byte vector as a copy
  // out of its bounds (-Warray-bounds).
  auto box = [](const char* typ, const Bytes& inhalt) {
    Bytes b(8 + inhalt.size());
    const std::uint32_t n = static_cast<std::uint32_t>(b.size());
    b[0] = std::uint8_t(n >> 24), b[1] = std::uint8_t(n >> 16), b[2] = std::uint8_t(n >> 8), b[3] = std::uint8_t(n);
    for (int i = 0; i < 4; ++i) b[4 + i] = std::uint8_t(typ[i]);
    std::copy(inhalt.begin(), inhalt.end(), b.begin() + 8);
    return b;
  };
  auto plus = [](std::initializer_list<Bytes> teile) { return av1strom::Verbinde(teile); };
  const Bytes infe = box("infe", {2, 0, 0, 0, 0, 1, 0, 0, 'h', 'v', 'c', '1', 0});
  const Bytes ispe = box("ispe", {0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 64});
  const Bytes ipma = box("ipma", {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 2, 0x81, index});
  Bytes meta = plus({{0, 0, 0, 0}, box("pitm", {0, 0, 0, 0, 0, 1}), box("iinf", plus({{0, 0, 0, 0, 0, 1}, infe})),
                     box("iprp", plus({box("ipco", hvcC.empty() ? ispe : plus({ispe, box("hvcC", hvcC)})), ipma}))});
  if (auxl) meta = plus({meta, box("iref", plus({{0, 0, 0, 0}, box("auxl", {0, 1, 0, 1, 0, 1})}))});
  return plus({box("ftyp", {'h', 'e', 'i', 'c', 0, 0, 0, 0}), box("meta", meta)});
}

struct Fall {
  const char* Name;
  std::function<void()> Lauf;
  const char* Art;
  bool Beschaedigt;
  std::string Meldung;
};

template <std::size_t N>
void PruefeFaelle(const Fall (&faelle)[N]) {
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Name);
    try {
      f.Lauf();
      ADD_FAILURE() << "angenommen";
    } catch (const Fehler& e) {
      EXPECT_STREQ(e.Art(), f.Art);
      EXPECT_EQ(dynamic_cast<const Beschaedigung*>(&e) != nullptr, f.Beschaedigt);
      EXPECT_EQ(e.Meldung(), f.Meldung);
    }
  }
}

TEST(Schaden, ArtMarkeUndMeldungJeFall) {
  const std::string grenze = "zu gross (hoechstens 64000000).";
  const Fall faelle[] = {
      // The front door.
      {"JPEG XL an der Eingangstuer", [] { Bilddatei::Dekodiere(Jxl(8, 8)); }, "UngueltigeDaten", false,
       "Unbekanntes Bildformat (erwartet PNG, JPEG, GIF, WebP oder BMP)."},
      // Limits: the one form, without the damage mark.
      {"JPEG XL ueber der Grenze", [] { JpegXlDecoder::Decode(Jxl(8000, 8001), false); }, "NichtUnterstuetzt", false,
       "JPEG XL: das Bild ist mit 8000x8001 Bildpunkten " + grenze},
      {"JPEG 2000 ueber der Grenze", [] { Jpeg2000ImageDecoder::Decode(J2k(64000001, 1, 0)); }, "NichtUnterstuetzt",
       false, "JPEG 2000: das Bild ist mit 64000001x1 Bildpunkten " + grenze},
      {"HEVC ueber der Grenze", [] { Hevc{.Breite = 8008, .Hoehe = 8000}.Dekodiere(); }, "NichtUnterstuetzt", false,
       "HEVC: das Bild ist mit 8008x8000 Bildpunkten " + grenze},
      // Tools not supported are not damage.
      {"HEVC P-Slice", [] { Hevc{.SliceTyp = 1}.Dekodiere(); }, "NichtUnterstuetzt", false,
       "Nur I-Slices werden unterstuetzt."},
      // Damage.
      {"HEVC chroma_format_idc 7", [] { Hevc{.Chroma = 7}.Dekodiere(); }, "UngueltigeDaten", true,
       "SPS: ungueltiges chroma_format_idc 7."},
      {"HEVC SPS-Id 16", [] { Hevc{.SpsId = 16}.Dekodiere(); }, "UngueltigeDaten", true,
       "SPS: ungueltige sps_seq_parameter_set_id 16."},
      {"HEVC PPS-Id 64", [] { Hevc{.PpsId = 64}.Dekodiere(); }, "UngueltigeDaten", true,
       "PPS: ungueltige pps_pic_parameter_set_id 64."},
      {"HEVC PPS nennt einen fehlenden SPS", [] { Hevc{.PpsSps = 1}.Dekodiere(); }, "UngueltigeDaten", true,
       "PPS: der PPS nennt den SPS 1, vorhanden ist 0."},
      {"HEVC Slice nennt einen fehlenden PPS", [] { Hevc{.SlicePps = 3}.Dekodiere(); }, "UngueltigeDaten", true,
       "Slice: der Slice nennt den PPS 3, vorhanden ist 0."},
      {"HEVC abhaengiges Segment allein", [] { Hevc{.Abhaengig = true}.Dekodiere(); }, "UngueltigeDaten", true,
       "Slice: abhaengiges Segment ohne sein erstes Segment."},
      {"HEVC Transformbloecke von 64", [] { Hevc{.Log2MaxTb = 6}.Dekodiere(); }, "UngueltigeDaten", true,
       "Ungueltige Blockgroesse 64."},
      {"JPEG XL Abschnitt ohne Bytes", [] { JpegXlDecoder::Decode(JxlLagen({{.Leer = true}}), false); },
       "UngueltigeDaten", true, "JPEG XL: Lesen ueber das Ende des Bitstroms hinaus."},
      {"JPEG XL 8000x8000 abgeschnitten", [] { JpegXlDecoder::Decode(Jxl8000(1), false); }, "UngueltigeDaten", true,
       "JPEG XL: ein Abschnitt liegt ausserhalb des Codestreams."},
      {"AV1 Kacheldaten enden",
       [] {
         std::string grund;
         Av1Reconstruction::Decode(Av1(8), grund);
       },
       "UngueltigeDaten", true, "AV1: die Kacheldaten enden vor der Kachel."},
      // 57 bytes claiming 8000 x 8000: refused in the first superblock, before the planes.
      {"AV1 8000x8000 aus je einem Byte Kacheldaten",
       [] {
         std::string grund;
         Av1Reconstruction::Decode(Av1(40, 8000, 2), grund);
       },
       "UngueltigeDaten", true, "AV1: die Kacheldaten enden vor der Kachel."},
      {"JPEG 2000 Psot kuerzer als der Kopf", [] { Jpeg2000ImageDecoder::Decode(J2k(16, 16, 5)); }, "UngueltigeDaten",
       true, "JPEG 2000: der Kachelteil ist mit 5 Bytes kuerzer als sein Kopf (14 Bytes)."},
      // 8000 x 8000 in 15,625 tiles of which the file holds one: refused before the planes.
      {"JPEG 2000 Kachelgitter ohne Kacheln", [] { Jpeg2000ImageDecoder::Decode(J2k(8000, 8000, 22, 64)); },
       "UngueltigeDaten", true, "JPEG 2000: die Kachel 1 fehlt im Codestream."},
      {"HEIF Eigenschaft hinter der Liste", [] { HeifDecoder::Parse(Heif(5, false)); }, "UngueltigeDaten", true,
       "HEIF: Item 1 verweist auf die Eigenschaft 5, die Liste hat nur 1."},
      {"HEIF Item als sein eigenes Alpha", [] { HeifDecoder::Parse(Heif(0, true)); }, "UngueltigeDaten", true,
       "HEIF: Item 1 ist sein eigenes Hilfsbild."},
      // Damage in the item's own configuration is damage, not a picture left undecoded.
      {"HEIF hvcC zu kurz", [] { HeifDecoder::Parse(Heif(2, false, {1})); }, "UngueltigeDaten", true,
       "hvcC: zu kurz."},
      {"HEIF-Boxtyp mit NUL",
       [] { HeifDecoder::Parse(Bytes{0, 0, 0, 7, 'f', 0, 'y', 0x8F, 0, 0, 0, 0}); },
       "UngueltigeDaten", true, "HEIF-Box 'f\\x00y\\x8F' hat eine ungueltige Groesse."},
  };
  PruefeFaelle(faelle);
}

// A process that lowers the pixel limit (the fuzz targets do) gets each decoder's own
// refusal at the lowered limit, with the limit named, before the decoder allocates for
// the picture; the built-in limit comes back when it is set again.
TEST(Schaden, EineGesenkteGrenzeGiltFuerJedenDecoder) {
  struct Zurueck {
    ~Zurueck() { SetzeBildpunktgrenze(HoechstensBildpunkte); }
  } zurueck;
  SetzeBildpunktgrenze(4'000'000);
  const std::string grenze = "zu gross (hoechstens 4000000).";
  const Fall faelle[] = {
      {"JPEG XL", [] { JpegXlDecoder::Decode(Jxl8000(0), false); }, "NichtUnterstuetzt", false,
       "JPEG XL: das Bild ist mit 8000x8000 Bildpunkten " + grenze},
      {"JPEG 2000", [] { Jpeg2000ImageDecoder::Decode(J2k(2001, 2000, 0)); }, "NichtUnterstuetzt", false,
       "JPEG 2000: das Bild ist mit 2001x2000 Bildpunkten " + grenze},
      {"HEVC", [] { Hevc{.Breite = 2008, .Hoehe = 2000}.Dekodiere(); }, "NichtUnterstuetzt", false,
       "HEVC: das Bild ist mit 2008x2000 Bildpunkten " + grenze},
  };
  PruefeFaelle(faelle);
  // AV1 answers what it does not decode with its reason.
  std::string grund;
  EXPECT_FALSE(Av1Reconstruction::Decode(Av1(40, 8000, 2), grund));
  EXPECT_EQ(grund, "AV1: das Bild ist mit 8000x8000 Bildpunkten " + grenze);
  // Above the built-in limit nothing can be set: the old refusals stand.
  SetzeBildpunktgrenze(HoechstensBildpunkte * 4);
  EXPECT_EQ(Bildpunktgrenze(), HoechstensBildpunkte);
  SetzeBildpunktgrenze(0);
  EXPECT_EQ(Bildpunktgrenze(), 1);
  SetzeBildpunktgrenze(HoechstensBildpunkte);
  EXPECT_THROW(JpegXlDecoder::Decode(Jxl(8000, 8001), false), GrenzeUeberschritten);
  EXPECT_THROW(JpegXlDecoder::Decode(Jxl8000(1), false), Beschaedigung);
}

// The older formats' headers claiming one pixel row past 8000 x 8000 (VP8: the largest
// size it can name past the limit), each a few bytes with nothing behind the header.
Bytes Png8001() {
  Bytes d = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const auto chunk = [&](const char* typ, Bytes inhalt) {
    Bytes t(typ, typ + 4);
    t.insert(t.end(), inhalt.begin(), inhalt.end());
    const std::uint32_t n = static_cast<std::uint32_t>(inhalt.size()), crc = Crc32::Compute(t);
    for (int i = 3; i >= 0; --i) d.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    d.insert(d.end(), t.begin(), t.end());
    for (int i = 3; i >= 0; --i) d.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  };
  chunk("IHDR", {0, 0, 0x1F, 0x41, 0, 0, 0x1F, 0x40, 8, 6, 0, 0, 0});
  chunk("IEND", {});
  return d;
}
Bytes Gif8001() {
  return {'G', 'I', 'F', '8', '9', 'a', 0x41, 0x1F, 0x40, 0x1F, 0, 0, 0, 0x2C, 0, 0, 0, 0, 0x41, 0x1F, 0x40, 0x1F, 0};
}
// SOF0 or SOF3 of one component, 8001 wide and 8000 high.
Bytes Jpeg8001(std::uint8_t sof) { return {0xFF, 0xD8, 0xFF, sof, 0, 11, 8, 0x1F, 0x40, 0x1F, 0x41, 1, 1, 0x11, 0, 0xFF, 0xD9}; }
Bytes Vp8l8001() {
  const std::uint32_t v = 8000u | (7999u << 14);  // width - 1, height - 1; no alpha, version 0
  return testhilfe::Riff({{"VP8L", {0x2F, std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                    std::uint8_t(v >> 24), 0, 0, 0, 0, 0, 0, 0, 0}}});
}
Bytes Vp8Gross() {
  // A key frame shown, first partition of 0 bytes, 16383 x 3907.
  return testhilfe::Riff({{"VP8 ", {0x10, 0, 0, 0x9D, 0x01, 0x2A, 0xFF, 0x3F, 0x43, 0x0F, 0, 0, 0, 0, 0, 0}}});
}

// A well-formed picture over the pixel limit is the limit's refusal, not damage, in the
// older formats too: each keeps its own message, which names the limit in force.
TEST(Schaden, AeltereFormateMeldenDieGrenzeOhneSchaden) {
  struct Zurueck {
    ~Zurueck() { SetzeBildpunktgrenze(HoechstensBildpunkte); }
  } zurueck;
  for (const std::int64_t grenze : {HoechstensBildpunkte, std::int64_t{4'000'000}}) {
    SetzeBildpunktgrenze(grenze);
    const std::string g = std::to_string(grenze) + " Pixeln.";
    const Fall faelle[] = {
        {"PNG", [] { PngDecoder::Decode(Png8001()); }, "NichtUnterstuetzt", false,
         "PNG ist zu gross: 8001x8000 Pixel ueberschreitet die Grenze von " + g},
        {"GIF", [] { GifDecoder::Decode(Gif8001()); }, "NichtUnterstuetzt", false,
         "GIF ist zu gross: 8001x8000 ueberschreitet die Grenze von " + g},
        {"JPEG", [] { JpegDecoder::Decode(Jpeg8001(0xC0)); }, "NichtUnterstuetzt", false,
         "JPEG ist zu gross: 8001x8000 Pixel ueberschreitet die Grenze von " + g},
        {"verlustfreies JPEG", [] { LosslessJpegDecoder::Decode(Jpeg8001(0xC3)); }, "NichtUnterstuetzt", false,
         "Verlustfreies JPEG: der Rahmen ueberschreitet den Groessendeckel."},
        {"WebP verlustfrei", [] { WebPDecoder::Decode(Vp8l8001()); }, "NichtUnterstuetzt", false,
         "WebP ist zu gross: 8001x8000 ueberschreitet die Grenze von " + g},
        {"VP8", [] { WebPDecoder::Decode(Vp8Gross()); }, "NichtUnterstuetzt", false,
         "VP8 ist zu gross: 16383x3907 ueberschreitet die Grenze von " + g},
    };
    PruefeFaelle(faelle);
  }
}

// Frames that cannot show are not decoded: a damaged layer under one that replaces the
// whole canvas, and one wholly beside the canvas, leave the picture as it is.
TEST(Schaden, VerdeckteRahmenKostenNichts) {
  const Bytes faelle[] = {
      JxlLagen({{.Letzte = false, .Leer = true}, {.Letzte = false, .Leer = true}, {}}),
      JxlLagen({{.Letzte = false}, {.Draussen = true, .Leer = true}}),
  };
  for (const Bytes& d : faelle) {
    const JpegXlDecodedImage b = JpegXlDecoder::Decode(d, false);
    EXPECT_EQ(b.Width, 64);
    EXPECT_EQ(b.Height, 64);
  }
  // Beneath a layer that keeps what lies under it, the damaged layer is decoded.
  EXPECT_THROW(JpegXlDecoder::Decode(JxlLagen({{.Letzte = false, .Leer = true}, {.Draussen = true}}), false),
               Beschaedigung);
}

// With enough tile bytes the same frame is a picture: the refusal above is the data's
// end, not the frame.
TEST(Schaden, GenugKacheldatenDekodieren) {
  std::string grund;
  const auto f = Av1Reconstruction::Decode(Av1(64), grund);
  ASSERT_TRUE(f) << grund;
  EXPECT_EQ(f->Width, 16);
}

}  // namespace
}  // namespace ostrel::imaging
