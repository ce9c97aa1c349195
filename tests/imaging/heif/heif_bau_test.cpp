// The HEIF reader on writer-built files, with a fake pixel decoder (attrappe.cpp) that
// paints a known picture of the coded size: one table of edge cases, one of damage
// (exact message or status), one of what the pixel guard lets through, the grid's
// pixels, four threads at once, and a property of the box list.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/fehler.h"
#include "imaging/heif/heif_intern.h"
#include "imaging/heif_decoder.h"
#include "tests/graphics/png_schreiben.h"
#include "tests/imaging/heif/attrappe.h"
#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging {
namespace {

using testspur::MeldungVon;
using namespace heif_intern;

// Reads one of the writer-built files by its bare name, which is also the label shown when a row
// fails.
std::vector<std::uint8_t> Bau(const std::string& name) {
  return testspur::Datei(std::string(OSTREL_HEIFFAELLE) + "/bau/" + name + ".heif");
}

// R, G, B, A of a pixel.
std::array<int, 4> Pixel(const RgbaImage& b, int x, int y) {
  const auto& p = b.get_Rgba();
  // Rows are stored without gaps, four bytes per pixel: (3, 5) in a 64 wide picture is pixel 323
  // and starts at byte 1292.
  const std::size_t i = (static_cast<std::size_t>(y) * b.get_Width() + x) * 4;
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

// One row of the edge case table. The status is compared as a prefix, so a row may stop before a
// part that varies, such as the bitstream length. pruefe is optional and runs after the common
// checks.
struct Fall {
  const char* datei;
  const char* status;
  std::function<void(const HeifImageInfo&)> pruefe = nullptr;
};

TEST(HeifBau, Grenzfaelle) {
  const std::vector<Fall> faelle = {
      {"einfach", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit).",
       [](const HeifImageInfo& i) {
         EXPECT_EQ(Pixel(*i.Image, 3, 5), (std::array<int, 4>{200, 3, 5, 255}));
         EXPECT_EQ(i.PrimaryItemId, 1u);
         EXPECT_EQ(i.ItemType, "hvc1");
         // Guards the access on the next line. A failed ASSERT leaves just this lambda, so the
         // table loop still goes on to the next row.
         ASSERT_TRUE(i.HevcSps);
         EXPECT_EQ(i.HevcSps->Log2CtbSize, 4);
         // The 16-bit picture is absent for 8-bit content; the 10-bit rows further down expect it.
         EXPECT_FALSE(i.Image64);
       }},
      {"groesse0_zuletzt", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit)."},
      {"groesse1_meta", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit)."},
      {"a9_box", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit)."},
      {"boxen_100001", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit)."},
      {"breite_felder", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit)."},  // pitm v1, infe v3, iloc v2 with a base offset, iref v1
      {"iloc_v0", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit)."},
      {"ipma_8003", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit)."},
      {"ispe_geliehen", "HEVC-Container + SPS geparst (kodiert 64x64, Chroma 4:2:0, 8 bit; Bitstrom 12 Bytes). Pixel "
                        "nicht dekodiert (nicht unterstuetzter Merkmalssatz; v1-Grenze).",
       [](const HeifImageInfo& i) {
         EXPECT_EQ(i.Width, 300);  // another item's ispe: 64 x 64 does not fit it
         EXPECT_EQ(i.Height, 200);
       }},
      {"ausdehnungen_100_50", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit).",
       [](const HeifImageInfo& i) { EXPECT_EQ(i.BitstreamLength, 150); }},
      {"typ_jpeg", "Item-Typ 'jpeg' nicht dekodiert (v1-Grenze; Container geparst).",
       [](const HeifImageInfo& i) {
         // An item type that is not decoded is no error: the container's details, including the
         // declared size, are still reported, and only the picture is missing.
         EXPECT_FALSE(i.IsDecoded);
         EXPECT_EQ(i.Width, 33);
         EXPECT_EQ(i.Height, 44);
       }},
      {"kodiert_1088_ispe_1080", "HEVC-Intra-Bild dekodiert (1920x1080, Chroma 4:2:0, 8 bit).",
       [](const HeifImageInfo& i) {
         // Eight surplus rows are cut away here, while the next row of the table, whose declared
         // height is 28 below the coded one, stays undecoded.
         EXPECT_EQ(i.Image->get_Height(), 1080);  // cropped from 1088
         // The last pixel keeps its own coordinates modulo 256, 127 and 55. So the rows are cut at
         // the bottom; a cut at the top would shift the blue value.
         EXPECT_EQ(Pixel(*i.Image, 1919, 1079), (std::array<int, 4>{200, 1919 & 255, 1079 & 255, 255}));
         EXPECT_EQ(i.Width, 1920);
         EXPECT_EQ(i.Height, 1080);
       }},
      {"kodiert_1088_ispe_1060", "HEVC-Container + SPS geparst (kodiert 1920x1088, Chroma 4:2:0, 8 bit; Bitstrom 12 "
                                 "Bytes). Pixel nicht dekodiert (nicht unterstuetzter Merkmalssatz; v1-Grenze)."},
      {"x265_1000x1002", "HEVC-Intra-Bild dekodiert (1000x1002, Chroma 4:2:0, 8 bit).",
       [](const HeifImageInfo& i) {
         ASSERT_TRUE(i.HevcSps);
         // The parameter set keeps the coded size while the status names the declared one. 1008 is
         // 63 x 16, the next multiple of 16 above both 1000 and 1002.
         EXPECT_EQ(i.HevcSps->PicWidthInLumaSamples, 1008);
         EXPECT_EQ(i.HevcSps->PicHeightInLumaSamples, 1008);  // padded to the minimum block
       }},
      {"zehn_bit", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 10 bit).",
       [](const HeifImageInfo& i) {
         ASSERT_TRUE(i.Image64);
         // The 10-bit sample is 200 << 2 = 800, and moving it to the top of 16 bits multiplies by
         // 64: 51200, the same as 200 << 8.
         EXPECT_EQ(i.Image64->get_Rgba()[0], 200 << 8);
       }},
      {"alpha_rot", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit).",
       [](const HeifImageInfo& i) { EXPECT_EQ(Pixel(*i.Image, 0, 0)[3], 76); }},
      {"alpha_rot_10bit", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 10 bit).",
       [](const HeifImageInfo& i) {
         // The 8-bit alpha is the brightness of the alpha picture, not its red channel. At (0, 0)
         // that picture is pure red 255 with green and blue 0, and 299 * 255 / 1000 gives 76. The
         // 16-bit picture on the next line takes the red value itself, so the two alphas differ on
         // purpose.
         EXPECT_EQ(Pixel(*i.Image, 0, 0)[3], 76);
         EXPECT_EQ(i.Image64->get_Rgba()[3], 255 << 8);  // the alpha image's red
       }},
      {"alpha_andere_groesse_10bit", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 10 bit).",
       [](const HeifImageInfo& i) {
         // An alpha picture of another size is not scaled to fit: it is left out, and both the
         // 8-bit and the 16-bit picture stay opaque.
         EXPECT_EQ(Pixel(*i.Image, 0, 0)[3], 255);
         EXPECT_EQ(i.Image64->get_Rgba()[3], 65535);
       }},
      {"tiefe", "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit).",
       [](const HeifImageInfo& i) {
         ASSERT_TRUE(i.DepthImage);
         // The depth item is decoded like any picture, here with 9 as its first slice byte, and is
         // kept apart. The next line makes sure it is not taken for alpha.
         EXPECT_EQ(Pixel(*i.DepthImage, 0, 0)[0], 9);
         EXPECT_EQ(Pixel(*i.Image, 0, 0)[3], 255);
       }},
      {"x265_alpha_tiefe", "HEVC-Intra-Bild dekodiert (128x96, Chroma 4:2:0, 8 bit).",
       [](const HeifImageInfo& i) { EXPECT_TRUE(i.DepthImage); }},
      {"x265_idat", "HEVC-Container + SPS geparst (kodiert 96x64, Chroma 4:2:0, 8 bit; Bitstrom ",
       [](const HeifImageInfo& i) { EXPECT_GT(i.BitstreamLength, 0); }},
      {"gitter_1000", "Kachelgitter zusammengesetzt (1000x1000).",
       [](const HeifImageInfo& i) {
         // Tiles are 512 wide and high, and 999 - 512 = 487, which is 231 modulo 256. Red 140
         // identifies the tile, as each one has its own slice byte.
         EXPECT_EQ(Pixel(*i.Image, 999, 999), (std::array<int, 4>{140, 231, 231, 255}));  // tile 3 at (487, 487)
         // Columns 511 and 512 are the two sides of the seam between the first and the second
         // tile, so an offset of one pixel in either direction would show.
         EXPECT_EQ(Pixel(*i.Image, 511, 0)[0], 20);
         EXPECT_EQ(Pixel(*i.Image, 512, 0)[0], 60);
         graphics::test::SchreibeRgbaPng(std::string(OSTREL_BINARY_DIR) + "/heif_gitter_1000.png", 1000, 1000,
                                         i.Image->get_Rgba());
       }},
      {"gitter_1100", "Kachelgitter zusammengesetzt (1100x1000).",
       [](const HeifImageInfo& i) {
         // Two tiles of 512 cover 1024 columns of a 1100 wide canvas. The grid is still accepted,
         // and the uncovered strip from column 1024 on stays transparent black.
         EXPECT_EQ(Pixel(*i.Image, 1023, 10)[3], 255);
         EXPECT_EQ(Pixel(*i.Image, 1024, 10), (std::array<int, 4>{0, 0, 0, 0}));
         EXPECT_EQ(Pixel(*i.Image, 1099, 999), (std::array<int, 4>{0, 0, 0, 0}));
         graphics::test::SchreibeRgbaPng(std::string(OSTREL_BINARY_DIR) + "/heif_gitter_1100.png", 1100, 1000,
                                         i.Image->get_Rgba());
       }},
      {"x265_gitter", "Kachelgitter zusammengesetzt (480x500).",
       [](const HeifImageInfo& i) { EXPECT_EQ(i.BitstreamLength, 0); }},
      {"gitter_drei", "Kachelgitter nicht zusammengesetzt: mindestens eine Kachel liess sich nicht dekodieren."},
      {"gitter_flags1_8byte", "Kachelgitter nicht zusammengesetzt: mindestens eine Kachel liess sich nicht dekodieren."},
      {"gitter_flags1_12byte", "Kachelgitter zusammengesetzt (1000x1000)."},
      {"gitter_kachel_draussen",
       "Kachelgitter nicht zusammengesetzt: mindestens eine Kachel liess sich nicht dekodieren."},
      {"aom_klein", "AV1-Einzelbild dekodiert (64x48, Chroma 4:2:0, 8 bit).",
       [](const HeifImageInfo& i) {
         // Both must be set before the sequence header is read on the next line.
         ASSERT_TRUE(i.Av1Config && i.Av1Sequence);
         EXPECT_EQ(i.Av1Sequence->MaxFrameWidth, 64);
       }},
      {"aom_alpha", "AV1-Einzelbild dekodiert (64x48, Chroma 4:2:0, 8 bit).",
       [](const HeifImageInfo& i) { EXPECT_EQ(Pixel(*i.Image, 0, 0)[3], (587 * 128 + 114 * 255) / 1000); }},
      // an alpha item that cannot be decoded refuses the picture, as the primary item would
      {"aom_alpha_idat", "AV1-Container + Sequenzkopf geparst (kodiert 64x48, Chroma 4:2:0, 8 bit; Bitstrom ",
       [](const HeifImageInfo& i) {
         // The byte count in the middle of the status is left open, so its beginning is checked by
         // the table and its end here.
         EXPECT_TRUE(i.Status.ends_with("Pixel nicht dekodiert: die Bilddaten liessen sich nicht finden.")) << i.Status;
         // The picture is not handed out as opaque when its alpha item fails; there is no picture
         // at all.
         EXPECT_FALSE(i.Image);
       }},
      {"av1_idat_mit_kopf", "AV1-Container + Sequenzkopf geparst (kodiert 64x48, Chroma 4:2:0, 8 bit; Bitstrom ",
       [](const HeifImageInfo& i) {
         EXPECT_TRUE(i.Status.ends_with("Pixel nicht dekodiert: die Bilddaten liessen sich nicht finden.")) << i.Status;
         EXPECT_GT(i.BitstreamLength, 0);  // counted, though not found
       }},
      {"av1_idat_ohne_kopf", "AVIF-Container geparst, AV1-Sequenzkopf nicht lesbar; Pixel nicht dekodiert (v1-Grenze)."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.datei);
    // These files must parse without an exception, even those whose pixels stay undecoded. One
    // that escapes here ends the test, and the rows after it do not run.
    const HeifImageInfo info = HeifDecoder::Parse(Bau(f.datei));
    EXPECT_TRUE(info.Status.starts_with(f.status)) << info.Status;
    // Holds for every row: IsDecoded is true exactly when there is an image, so callers may test
    // either.
    EXPECT_EQ(info.IsDecoded, info.Image != nullptr);
    if (f.pruefe) f.pruefe(info);
  }
}

// Calls the internal box readers directly, because the status text of Parse does not show which
// value each of them delivered.
TEST(HeifBau, Leser) {
  const auto a9 = Bau("a9_box");
  const Lesezeiger z = Zeiger(a9);
  EXPECT_EQ(ReadBoxes(z, 0, z.Groesse()).back().Type, "?too");
  const auto ipma = Bau("ipma_8003");
  const Lesezeiger zi = Zeiger(ipma);
  const Container c = LiesContainer(zi);
  EXPECT_EQ(c.Eig.Zuordnungen.at(1), (std::vector<std::int32_t>{3, 4}));  // 0x8003: the essential bit dropped
  const auto ausdehnung = Bau("ausdehnungen_100_50");
  const Lesezeiger za = Zeiger(ausdehnung);
  const Container ca = LiesContainer(za);
  const Box& iloc = *Finde(ca.Meta, "iloc");
  // The item consists of two extents of 100 and 50 bytes. ReadItemLocations gives their sum, while
  // ReadPrimaryItemExtent on the next line gives the length of the first alone. Code that needs
  // the whole item must not confuse the two.
  EXPECT_EQ(ReadItemLocations(za, iloc).at(1), 150);
  EXPECT_EQ(ReadPrimaryItemExtent(za, iloc, 1).Laenge, 100);
  const auto idat = Bau("x265_idat");
  const Lesezeiger zd = Zeiger(idat);
  const Container cd = LiesContainer(zd);
  // The two readers treat data inside an idat box differently: no extent is found, yet the length
  // is still counted. That is why a status can name a bitstream length although the image data
  // could not be located.
  EXPECT_FALSE(ReadPrimaryItemExtent(zd, *Finde(cd.Meta, "iloc"), 1).Gefunden);
  EXPECT_GT(ReadItemLocations(zd, *Finde(cd.Meta, "iloc")).at(1), 0);
  const auto echt = Bau("x265_alpha_tiefe");
  const Lesezeiger ze = Zeiger(echt);
  const Container ce = LiesContainer(ze);
  // The result names the items that point at item 1, not those it points at: items 2 and 3 are
  // auxiliary pictures of it.
  EXPECT_EQ(ReadReferencesTo(ze, ce.Meta, "auxl", 1), (std::vector<std::uint32_t>{2, 3}));
  EXPECT_EQ(ReadAuxiliaryUrn(ze, 3, ce.Eig), "urn:mpeg:hevc:2015:auxid:2");
  // An item without an auxiliary type gives an empty optional and not an empty string, so "none"
  // can be told from "blank".
  EXPECT_EQ(ReadAuxiliaryUrn(ze, 1, ce.Eig), std::nullopt);
  const auto gitter = Bau("gitter_1000");
  const Lesezeiger zg = Zeiger(gitter);
  const Container cg = LiesContainer(zg);
  // The order matters as well as the content, since the tiles are laid out in it: the second entry
  // is the tile to the right of the first, the third begins the second row.
  EXPECT_EQ(ReadDerivedFrom(zg, cg.Meta, 1), (std::vector<std::uint32_t>{2, 3, 4, 5}));
  const Gitter g = ReadGridDescriptor(zg, *Finde(cg.Meta, "iloc"), 1);
  EXPECT_TRUE(g.Gefunden && g.Zeilen == 2 && g.Spalten == 2 && g.Breite == 1000 && g.Hoehe == 1000);
}

TEST(HeifBau, Beschaedigt) {
  // Damage does not have to end in an exception. Depending on where it sits, a file is refused
  // with an error, or it parses and the status tells what could not be read.
  struct Schaden {
    const char* datei;
    const char* erwartet;  // "Art: Meldung", or the status's beginning
  };
  const std::vector<Schaden> faelle = {
      {"ohne_ftyp", "UngueltigeDaten: Kein HEIF (ftyp-Box fehlt)."},
      {"ohne_meta", "UngueltigeDaten: HEIF ohne meta-Box."},
      {"ohne_pitm", "UngueltigeDaten: HEIF ohne pitm-Box (kein primaeres Item benannt)."},
      {"pitm_kurz", "UngueltigeDaten: HEIF pitm-Box abgeschnitten."},
      {"pitm_abgeschnitten", "UngueltigeDaten: HEIF-Box abgeschnitten."},
      {"infe_v1", "UngueltigeDaten: HEIF: primaeres Item hat keinen Typ (iinf fehlt)."},
      {"primaer_ohne_typ", "UngueltigeDaten: HEIF: primaeres Item hat keinen Typ (iinf fehlt)."},
      {"ohne_ispe", "UngueltigeDaten: HEIF: keine ispe-Eigenschaft fuer das primaere Item."},
      {"boxen_100002", "UngueltigeDaten: HEIF: zu viele Boxen."},
      {"groesse64_abgeschnitten", "UngueltigeDaten: HEIF-Box (64-Bit-Groesse) abgeschnitten."},
      {"groesse64_zwoelf", "UngueltigeDaten: HEIF-Box 'free' hat eine ungueltige Groesse."},
      {"ipma_abgeschnitten", "UngueltigeDaten: HEIF-Box abgeschnitten."},
      {"iloc_abgeschnitten_av1", "UngueltigeDaten: HEIF-Box abgeschnitten."},
      {"iloc_abgeschnitten_hevc", "UngueltigeDaten: HEIF-Box abgeschnitten."},
      {"ausdehnung_ausserhalb_hevc", "HEVC-Container + SPS geparst (kodiert 64x64, Chroma 4:2:0, 8 bit; Bitstrom 10000000"},
      {"ausdehnung_ausserhalb_av1",
       "AV1-Container + Sequenzkopf geparst (kodiert 64x48, Chroma 4:2:0, 8 bit; Bitstrom 10000000 Bytes). Pixel nicht "
       "dekodiert: die Bilddaten liessen sich nicht finden."},
      {"av1c_drei_bytes", "AV1-Einzelbild dekodiert (64x48, Chroma 4:2:0, 8 bit)."},  // the header from the item
      {"av1c_marke_0", "AV1-Einzelbild dekodiert (64x48, Chroma 4:2:0, 8 bit)."},
      {"av1c_profil_3", "AVIF-Container geparst, AV1-Sequenzkopf nicht lesbar; Pixel nicht dekodiert (v1-Grenze)."},
      // A damaged hvcC or SPS is damage of the item, not a picture left undecoded.
      {"hvcc_kurz", "UngueltigeDaten: hvcC: zu kurz."},
      {"hvcc_array_kopf", "UngueltigeDaten: hvcC: NAL-Array-Kopf abgeschnitten."},
      {"hvcc_laenge", "UngueltigeDaten: hvcC: NAL-Laenge abgeschnitten."},
      {"hvcc_einheit", "UngueltigeDaten: hvcC: NAL-Einheit abgeschnitten."},
      {"sps_kurz", "UngueltigeDaten: SPS: zu kurz."},
      {"sps_ue_ausser_reichweite", "UngueltigeDaten: HEVC-Bitleser: ue(v) ausser Reichweite."},
      {"pps_kurz", "UngueltigeDaten: PPS: zu kurz."},
      {"slice_kurz", "UngueltigeDaten: Slice: zu kurz."},
      {"slice_ueber_ende", "UngueltigeDaten: HEVC-Bitleser: ueber das Ende hinaus gelesen."},
  };
  // The status and the caught error end up in the same string, so one prefix comparison serves
  // both kinds of row. A file that is accepted where an error is expected then fails with its
  // status shown in the message.
  for (const Schaden& f : faelle) {
    std::string ist;
    try {
      ist = HeifDecoder::Parse(Bau(f.datei)).Status;
    } catch (const Fehler& e) {
      ist = std::string(e.Art()) + ": " + e.Meldung();
      // Every error thrown for these files must also carry the damage mark, which tells a bad file
      // from a misuse of the code. The cast on a pointer gives null when the mark is absent, so a
      // missing mark is a test failure and not another exception.
      EXPECT_NE(dynamic_cast<const Beschaedigung*>(&e), nullptr) << f.datei;
    }
    EXPECT_TRUE(ist.starts_with(f.erwartet)) << f.datei << ": " << ist;
  }
  // Real files cut inside their meta box, and patched.
  const auto echt = testspur::Datei(std::string(OSTREL_HEIFFAELLE) + "/echt/heic_standard.heic");
  const Lesezeiger z = Zeiger(echt);
  const Box meta = *Finde(ReadBoxes(z, 0, z.Groesse()), "meta");
  // Ends the file 10 bytes before the end of its meta box. The size in the box header then reaches
  // past the data, so the box list itself refuses it before anything inside is read.
  const std::vector<std::uint8_t> geschnitten(echt.begin(), echt.begin() + meta.End - 10);
  EXPECT_EQ(MeldungVon([&] { HeifDecoder::Parse(geschnitten); }), "UngueltigeDaten: HEIF-Box 'meta' hat eine ungueltige Groesse.");
  std::vector<std::uint8_t> ohneTyp = echt;
  // The first four bytes are the box size, so index 4 is the first letter of the type.
  ohneTyp[4] = 'x';  // ftyp becomes xtyp
  EXPECT_EQ(MeldungVon([&] { HeifDecoder::Parse(ohneTyp); }), "UngueltigeDaten: Kein HEIF (ftyp-Box fehlt).");
  // Empty input has no first box and is reported just like a file that starts with another type.
  EXPECT_EQ(MeldungVon([&] { HeifDecoder::Parse({}); }), "UngueltigeDaten: Kein HEIF (ftyp-Box fehlt).");
}

// The guard around the pixel decoders absorbs what they do not support and nothing
// else: an argument error or an invalid operation out of a decoder is a fault of the
// code, damage of the item's bytes is damage, a limit is a limit. Each leaves Parse as
// the object it is, with or without the damage mark.
TEST(HeifBau, PixelschutzLaesstFehlgebrauchDurch) {
  struct Wurf {
    const char* name;
    std::function<void()> wirf;
    const char* erwartet;  // "Art: Meldung", or the status
    bool beschaedigt = false;
  };
  // The last two rows are easily confused: an exceeded limit also reports its kind as
  // NichtUnterstuetzt, but it has to leave Parse, while the plain NichtUnterstuetzt is turned into
  // a status. So the kind's name is not enough to decide what may be absorbed. In the same way the
  // two BereichsFehler rows differ only in their message and the damage mark.
  const std::vector<Wurf> faelle = {
      {"Argument", [] { throw ArgumentFehler("Attrappe: falsches Argument.", "n"); },
       "ArgumentFehler: Attrappe: falsches Argument."},
      {"Bereich", [] { throw BereichsFehler("n", "7", "Attrappe: ausser Reichweite."); },
       "BereichsFehler: Attrappe: ausser Reichweite."},
      {"Operation", [] { throw UngueltigeOperation("Attrappe: nicht jetzt."); },
       "UngueltigeOperation: Attrappe: nicht jetzt."},
      {"Schaden", [] { throw BeschaedigteDaten("Attrappe: Slice kaputt."); }, "UngueltigeDaten: Attrappe: Slice kaputt.",
       true},
      {"Schaden als Bereich", [] { throw BeschaedigterBereich("pos", std::nullopt, "Attrappe: ueber das Ende."); },
       "BereichsFehler: Attrappe: ueber das Ende.", true},
      {"Grenze", [] { throw GrenzeUeberschritten::Bildpunkte("HEVC", 70000, 70000, 1); },
       "NichtUnterstuetzt: HEVC: das Bild ist mit 70000x70000 Bildpunkten zu gross (hoechstens 1)."},
      {"nicht unterstuetzt", [] { throw NichtUnterstuetzt("Attrappe: Werkzeug fehlt."); },
       "HEVC-Container + SPS geparst (kodiert 64x64, Chroma 4:2:0, 8 bit; Bitstrom 12 Bytes). Pixel nicht dekodiert "
       "(nicht unterstuetzter Merkmalssatz; v1-Grenze)."},
  };
  // The same intact file serves all rows, so the outcome depends on the thrown exception alone.
  const auto datei = Bau("einfach");
  for (const Wurf& f : faelle) {
    // The hook is thread-local. It has to be set on the thread that calls Parse, and it takes
    // effect because the picture is decoded on that same thread.
    attrappe::VorDemBild = f.wirf;
    std::string ist;
    bool beschaedigt = false;
    try {
      ist = HeifDecoder::Parse(datei).Status;
    } catch (const Fehler& e) {
      ist = std::string(e.Art()) + ": " + e.Meldung();
      beschaedigt = dynamic_cast<const Beschaedigung*>(&e) != nullptr;
    }
    // Compared in full and not as a prefix, so text added to the message on its way through Parse
    // would be noticed.
    EXPECT_EQ(ist, f.erwartet) << f.name;
    EXPECT_EQ(beschaedigt, f.beschaedigt) << f.name;
  }
  // The hook outlives this test, so without the reset the last exception would also be thrown in
  // tests that run later on this thread. The parse that follows shows that the file decodes
  // normally again and that the earlier failures left nothing behind.
  attrappe::VorDemBild = nullptr;
  EXPECT_EQ(HeifDecoder::Parse(datei).Status, "HEVC-Intra-Bild dekodiert (64x64, Chroma 4:2:0, 8 bit).");
}

TEST(HeifBau, VierFaedenZugleich) {
  // The files take different paths, so that they overlap in time: a tile grid, a 10-bit picture
  // with alpha, AV1 with alpha, and a picture cropped from its coded size.
  const std::vector<std::string> namen = {"gitter_1000", "alpha_rot_10bit", "aom_alpha", "x265_1000x1002"};
  std::vector<std::vector<std::uint8_t>> dateien;
  std::vector<std::string> erwartet;
  for (const auto& n : namen) {
    dateien.push_back(Bau(n));
    // The expected texts come from the same parser run on one thread beforehand. The test
    // therefore shows that running in parallel changes no status; whether the statuses are right
    // is checked by the table above.
    erwartet.push_back(HeifDecoder::Parse(dateien.back()).Status);
  }
  // Sized before the threads start, so each one writes to its own element and the vector never
  // moves in memory.
  std::vector<std::string> ist(namen.size());
  std::vector<std::thread> faeden;
  for (std::size_t t = 0; t < namen.size(); ++t) {
    // t is captured by value because the loop changes it while the threads run; the rest is shared
    // by reference and stays alive until the joins below.
    faeden.emplace_back([&, t] {
      for (int k = 0; k < 3; ++k) ist[t] = HeifDecoder::Parse(dateien[t]).Status;
    });
  }
  // All threads must be joined before ist is read, and before the vectors they refer to are
  // destroyed.
  for (auto& f : faeden) f.join();
  EXPECT_EQ(ist, erwartet);
}

}  // namespace
}  // namespace ostrel::imaging
