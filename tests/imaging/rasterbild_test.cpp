// The format dispatcher over every format value, the conversions of the JPEG XL and
// JPEG 2000 results, and the image file front end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fehler.h"
#include "imaging/bilddatei.h"
#include "imaging/formattabelle_intern.h"
#include "imaging/fremdbild_intern.h"
#include "imaging/apng.h"
#include "imaging/gif_decoder.h"
#include "imaging/grenzen.h"
#include "imaging/png_decoder.h"
#include "imaging/webp/vp8_frame_intern.h"
#include "imaging/webp/webp_decoder.h"
#include "imaging/jpeg/decoded_image.h"
#include "imaging/jpeg/jpeg_decoder.h"
#include "imaging/rasterbild.h"

namespace ostrel::imaging {
namespace {

const std::filesystem::path Proben = OSTREL_BILDPROBEN;
const std::filesystem::path Faelle = OSTREL_BILDFAELLE;
const std::filesystem::path Dng = OSTREL_DNGFAELLE;

// A file that cannot be opened is reported here, but the caller still goes on with an empty
// vector.
std::vector<std::uint8_t> Lies(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  EXPECT_TRUE(f) << p;
  return {std::istreambuf_iterator<char>(f), {}};
}

// Each row either decodes or fails with an exact error kind and message. The same PNG bytes are
// handed to several decoders on purpose: the format value alone picks the decoder, and its own
// complaint about foreign bytes shows which one ran.
TEST(Rasterbild, EveryFormatValue) {
  struct Fall {
    std::int32_t format;
    std::filesystem::path datei;
    // -1 asks only for some positive width; 0 stands in the rows that expect an error, where the
    // width is not looked at.
    std::int32_t breite;      // > 0: decodes to this width
    const char* art;          // otherwise the error kind
    const char* meldung;
  };
  // Shared by the formats the dispatcher turns away and by 99, which is no format at all.
  const char* refused = "JPEG, PNG und TIFF werden nicht zu RGBA dekodiert.";
  const std::vector<Fall> faelle = {
      {0, Proben / "i16.jpg", 0, "BereichsFehler", refused},
      {1, Proben / "i16.png", 0, "BereichsFehler", refused},
      {2, Dng / "ii_12_streifen.dng", 0, "BereichsFehler", refused},
      {3, Dng / "ii_12_streifen.dng", 40, nullptr, nullptr},
      {4, Faelle / "gif/lzw_4_0_1_6_8.gif", 7, nullptr, nullptr},
      {5, Proben / "i16.webp", 16, nullptr, nullptr},
      {6, Faelle / "ani/rate.ani", 1, nullptr, nullptr},
      // A PNG read as boxes: its signature is a box of 2,303,741,511 bytes.
      {7, Proben / "i16.png", 0, "UngueltigeDaten", "HEIF-Box '\\x0D\\x0A\\x1A\\x0A' hat eine ungueltige Groesse."},
      {8, Proben / "i16.png", 0, "UngueltigeDaten", "JPEG XL: weder nackter Codestream noch Behaelter."},
      {9, Proben / "i16.png", 0, "UngueltigeDaten", "JPEG 2000: SOC-Marker (FF4F) fehlt."},
      {10, Faelle / "ico/groesstes.ico", -1, nullptr, nullptr},
      {11, Faelle / "psd/grau_2kanaele.psd", -1, nullptr, nullptr},
      {12, Faelle / "pnm/p1.pbm", -1, nullptr, nullptr},
      {13, Faelle / "bmp/rgb24.bmp", -1, nullptr, nullptr},
      {14, Proben / "alle.icns", 128, nullptr, nullptr},
      {15, Faelle / "tga/bgr24.tga", -1, nullptr, nullptr},
      {99, Proben / "i16.png", 0, "BereichsFehler", refused},
  };
  for (const Fall& f : faelle) {
    const std::vector<std::uint8_t> daten = Lies(f.datei);
    const auto format = static_cast<Rasterformat>(f.format);
    // A null error kind marks the rows that must decode.
    if (!f.art) {
      const RgbaImage bild = Rasterbild::Dekodiere(format, daten);
      if (f.breite > 0) {
        EXPECT_EQ(bild.get_Width(), f.breite) << f.format;
      }
      EXPECT_GT(bild.get_Width(), 0) << f.format;
      continue;
    }
    try {
      Rasterbild::Dekodiere(format, daten);
      ADD_FAILURE() << f.format;
    } catch (const Fehler& e) {
      EXPECT_STREQ(e.Art(), f.art) << f.format;
      EXPECT_EQ(e.Meldung(), f.meldung) << f.format;
      // Only the range error carries a parameter and the value it got. For a known format that
      // value is its name, for 99 the bare number, as there is no name to print.
      if (const auto* b = dynamic_cast<const BereichsFehler*>(&e)) {
        EXPECT_EQ(b->Parameter(), "format");
        EXPECT_EQ(b->Istwert(), f.format == 99 ? "99" : NameVon(format));
      }
    }
  }
}

// Auf8Bit takes the sample and the number of low bits to drop, then limits the result to 0..255:
// 1023 with 2 is 255, -5 stays at 0 with or without a shift, and 300 with -1 must end at the
// ceiling of 255.
TEST(Rasterbild, EightBitConversions) {
  EXPECT_EQ(Fremdbild::Auf8Bit(65535, 8), 255);
  EXPECT_EQ(Fremdbild::Auf8Bit(1023, 2), 255);
  EXPECT_EQ(Fremdbild::Auf8Bit(200, 0), 200);
  EXPECT_EQ(Fremdbild::Auf8Bit(-5, 0), 0);
  EXPECT_EQ(Fremdbild::Auf8Bit(-5, 3), 0);
  EXPECT_EQ(Fremdbild::Auf8Bit(300, -1), 255);

  // JPEG XL: 16-bit grey, and colour with an extra channel that is not alpha; the same
  // in 16-bit samples; too few samples of either width.
  JpegXlDecodedImage grau{1, 1, 1, 0, 16, MacheListe<std::int32_t>({65535}), -1, {}, nullptr};
  // The one grey sample is repeated for red, green and blue, and without an alpha channel the
  // fourth byte is 255.
  EXPECT_EQ(Fremdbild::AusJpegXl(grau).get_Rgba(), (std::vector<std::uint8_t>{255, 255, 255, 255}));
  // Ten bits lose two: 1023, 512 and 4 become 255, 128 and 1. The fourth sample of each pixel is
  // the extra channel; the alpha index -1 says it is not alpha. If it were taken for alpha, the
  // first pixel would come out with 0 instead of 255.
  JpegXlDecodedImage extra{2, 1, 3, 1, 10, MacheListe<std::int32_t>({1023, 512, 4, 0, 0, 0, 0, 1023}), -1, {}, nullptr};
  EXPECT_EQ(Fremdbild::AusJpegXl(extra).get_Rgba(),
            (std::vector<std::uint8_t>{255, 128, 1, 255, 0, 0, 0, 255}));
  // The alpha index counts among the extra channels, not among all samples: index 1 behind three
  // colours is the fifth sample, 77, and the 9 before it is dropped.
  JpegXlDecodedImage alpha{1, 1, 3, 2, 8, MacheListe<std::int32_t>({1, 2, 3, 9, 77}), 1, {}, nullptr};
  EXPECT_EQ(Fremdbild::AusJpegXl(alpha).get_Rgba(), (std::vector<std::uint8_t>{1, 2, 3, 77}));
  // 4 x 4 pixels of three channels need 48 samples; three must be refused before a loop over the
  // pixels reads past the list.
  JpegXlDecodedImage kaputt{4, 4, 3, 0, 8, MacheListe<std::int32_t>({1, 2, 3}), -1, {}, nullptr};
  EXPECT_THROW(Fremdbild::AusJpegXl(kaputt), UngueltigeDaten);
  // From here the 32-bit list is null and the samples come in the 16-bit list; the expected bytes
  // are those of the cases above.
  JpegXlDecodedImage grau16{1, 1, 1, 0, 16, nullptr, -1, MacheListe<std::uint16_t>({65535}), nullptr};
  EXPECT_EQ(Fremdbild::AusJpegXl(grau16).get_Rgba(), (std::vector<std::uint8_t>{255, 255, 255, 255}));
  JpegXlDecodedImage extra16{2, 1, 3, 1, 10, nullptr, -1, MacheListe<std::uint16_t>({1023, 512, 4, 0, 0, 0, 0, 1023}),
                             nullptr};
  EXPECT_EQ(Fremdbild::AusJpegXl(extra16).get_Rgba(),
            (std::vector<std::uint8_t>{255, 128, 1, 255, 0, 0, 0, 255}));
  JpegXlDecodedImage alpha16{1, 1, 3, 2, 8, nullptr, 1, MacheListe<std::uint16_t>({1, 2, 3, 9, 77}), nullptr};
  EXPECT_EQ(Fremdbild::AusJpegXl(alpha16).get_Rgba(), (std::vector<std::uint8_t>{1, 2, 3, 77}));
  JpegXlDecodedImage kaputt16{4, 4, 3, 0, 8, nullptr, -1, MacheListe<std::uint16_t>({1, 2, 3}), nullptr};
  EXPECT_THROW(Fremdbild::AusJpegXl(kaputt16), UngueltigeDaten);
  // Neither sample list nor finished RGBA: an error that is reported, not a null that is followed.
  JpegXlDecodedImage leer{1, 1, 1, 0, 8, nullptr, -1, nullptr, nullptr};
  EXPECT_THROW(Fremdbild::AusJpegXl(leer), UngueltigeDaten);

  // The decoder's own 8-bit RGBA: moved into the image when handed over alone, copied
  // while someone else holds it, and refused when it is not four bytes a pixel.
  const auto rgba8 = [](std::vector<std::uint8_t> v) { return std::make_shared<std::vector<std::uint8_t>>(std::move(v)); };
  // The bit depth of 16 plays no part here: finished RGBA bytes are taken as they are, without a
  // shift.
  JpegXlDecodedImage fertig{2, 1, 3, 0, 16, nullptr, -1, nullptr, rgba8({1, 2, 3, 255, 4, 5, 6, 255})};
  // The buffer's address is noted before the move. Equal bytes would also come from a copy; only
  // the same address afterwards shows that the buffer itself changed hands.
  const std::uint8_t* bytes = fertig.Rgba8->data();
  const RgbaImage genommen = Fremdbild::AusJpegXl(std::move(fertig));
  EXPECT_EQ(genommen.get_Rgba(), (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
  EXPECT_EQ(genommen.get_Rgba().data(), bytes);
  JpegXlDecodedImage geteilt{1, 1, 1, 0, 8, nullptr, -1, nullptr, rgba8({7, 7, 7, 255})};
  // Copying the struct shares the byte vector between both, so the conversion may not empty it
  // even though it is handed an rvalue. The check on zweiter below would find its bytes gone.
  const JpegXlDecodedImage zweiter = geteilt;
  EXPECT_EQ(Fremdbild::AusJpegXl(std::move(geteilt)).get_Rgba(), (std::vector<std::uint8_t>{7, 7, 7, 255}));
  EXPECT_EQ(*zweiter.Rgba8, (std::vector<std::uint8_t>{7, 7, 7, 255}));
  // A const image cannot be moved from, so this call has to copy too.
  EXPECT_EQ(Fremdbild::AusJpegXl(zweiter).get_Rgba(), (std::vector<std::uint8_t>{7, 7, 7, 255}));
  // Two pixels need exactly eight bytes; three are too few and twelve too many, and both are
  // refused.
  for (std::vector<std::uint8_t> falsch : {std::vector<std::uint8_t>{1, 2, 3}, std::vector<std::uint8_t>(12, 0)}) {
    JpegXlDecodedImage kaputt8{2, 1, 3, 0, 8, nullptr, -1, nullptr, rgba8(falsch)};
    EXPECT_THROW(Fremdbild::AusJpegXl(std::move(kaputt8)), UngueltigeDaten);
  }

  // JPEG 2000: grey and alpha comes out opaque grey; a negative sample is 0; four
  // components give alpha; deeper components drop their low bits.
  const auto ebenen = [](std::vector<std::vector<std::int32_t>> e) { return MacheListe(std::move(e)); };
  // The 10 of the second component does not reach the output: with two components only the first
  // is used. The null at the end is the missing list of depths, and the samples are then limited
  // to 0..255 without a shift.
  Jpeg2000Image zwei{1, 1, 2, ebenen({{90}, {10}}), nullptr};
  EXPECT_EQ(Fremdbild::AusJpeg2000(zwei).get_Rgba(), (std::vector<std::uint8_t>{90, 90, 90, 255}));
  Jpeg2000Image negativ{1, 1, 3, ebenen({{-4}, {300}, {8}}), nullptr};
  EXPECT_EQ(Fremdbild::AusJpeg2000(negativ).get_Rgba(), (std::vector<std::uint8_t>{0, 255, 8, 255}));
  Jpeg2000Image vier{1, 1, 4, ebenen({{1}, {2}, {3}, {4}}), nullptr};
  EXPECT_EQ(Fremdbild::AusJpeg2000(vier).get_Rgba(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  // The depth applies to each component by itself: at 12 bits four low bits go, so 4095 is 255 and
  // 2048 is 128, while the 8-bit third component keeps its 255.
  Jpeg2000Image tief{1, 1, 3, ebenen({{4095}, {2048}, {255}}), MacheListe<std::int32_t>({12, 12, 8})};
  EXPECT_EQ(Fremdbild::AusJpeg2000(tief).get_Rgba(), (std::vector<std::uint8_t>{255, 128, 255, 255}));
  // A 2 x 2 image needs four samples in each plane, and here each has one.
  Jpeg2000Image fehlend{2, 2, 3, ebenen({{1}, {2}, {3}}), nullptr};
  EXPECT_THROW(Fremdbild::AusJpeg2000(fehlend), UngueltigeDaten);
}

// Passes only if fn throws UngueltigeDaten with exactly this message. An exception of another type
// is not caught here and fails the calling test.
template <class Fn>
void ErwarteUngueltig(Fn&& fn, const std::string& meldung) {
  try {
    fn();
    ADD_FAILURE() << meldung;
  } catch (const UngueltigeDaten& e) {
    EXPECT_EQ(e.Meldung(), meldung);
  }
}

// The front end takes the first entry whose signature matches, so two entries that
// both claim one file would make the table's order decide its format.
TEST(Formattabelle, EachSignatureNamesOneFormat) {
  struct Fall {
    std::vector<std::uint8_t> daten;
    std::optional<Rasterformat> format;  // none: no entry claims the bytes
    // Recognising and opening are separate: ANI and JPEG 2000 have an entry that claims their
    // bytes, yet the front end does not open them.
    bool bilddatei;                      // the front end opens it
  };
  // The JP2 signature box: length 12, type 'jP' with two spaces, and the four fixed content bytes.
  // The bare codestream below starts with the SOC marker FF4F followed by SIZ, FF51.
  const std::vector<std::uint8_t> jp2 = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  const std::vector<std::uint8_t> j2k = {0xFF, 0x4F, 0xFF, 0x51};
  const std::vector<Fall> faelle = {
      {Lies(Proben / "i16.png"), Rasterformat::Png, true},
      {Lies(Proben / "i16.jpg"), Rasterformat::Jpeg, true},
      {Lies(Proben / "still.gif"), Rasterformat::Gif, true},
      {Lies(Proben / "i16.webp"), Rasterformat::WebP, true},
      {Lies(Faelle / "bmp/rgb24.bmp"), Rasterformat::Bmp, true},
      {Lies(Faelle / "ani/rate.ani"), Rasterformat::Ani, false},
      {jp2, Rasterformat::Jpeg2000, false},
      {j2k, Rasterformat::Jpeg2000, false},
      {Lies(Dng / "ii_12_streifen.dng"), std::nullopt, false},
      {Lies(Proben / "i16.ppm"), std::nullopt, false},
  };
  for (const Fall& f : faelle) {
    // Every entry is asked instead of stopping at the first match, so an overlap shows up as two
    // recognised formats. Entries may have no recogniser, which is why it is tested before the
    // call.
    std::vector<Rasterformat> erkannt;
    for (const Formateintrag& e : Formattabelle::Alle())
      if (e.Erkennt && e.Erkennt(f.daten)) erkannt.push_back(e.Format);
    const std::string name = f.format ? NameVon(*f.format) : "keins";
    ASSERT_EQ(erkannt.size(), f.format ? 1u : 0u) << name;
    if (f.format) {
      EXPECT_EQ(erkannt.front(), *f.format);
    }
    // Null means that the front end has no decoder for these bytes, whether the table knows the
    // format or not.
    const Formateintrag* tuer = Formattabelle::FuerBilddatei(f.daten);
    EXPECT_EQ(tuer != nullptr, f.bilddatei) << name;
    // A single byte (three of a codestream's four) is no signature.
    std::vector<std::uint8_t> kurz(f.daten.begin(), f.daten.begin() + (f.format == Rasterformat::Jpeg2000 ? 3 : 1));
    for (const Formateintrag& e : Formattabelle::Alle()) {
      EXPECT_FALSE(e.Erkennt && e.Erkennt(kurz)) << name;
    }
  }
}

TEST(Bilddatei, Sniffing) {
  const char* unbekannt = "Unbekanntes Bildformat (erwartet PNG, JPEG, GIF, WebP oder BMP).";
  // A BMP needs its two letters and at least 26 bytes to count as one. With 25 the bytes are an
  // unknown format; with one more they are a damaged BMP, and the message has to differ.
  std::vector<std::uint8_t> bm(25, 0);
  bm[0] = 'B';
  bm[1] = 'M';
  ErwarteUngueltig([&] { Bilddatei::Dekodiere(bm); }, unbekannt);
  bm.push_back(0);  // 26 bytes go to the BMP decoder and fail there
  try {
    Bilddatei::Dekodiere(bm);
    ADD_FAILURE();
  } catch (const UngueltigeDaten& e) {
    EXPECT_NE(e.Meldung(), unbekannt);
  }
  ErwarteUngueltig([&] { Bilddatei::Dekodiere(Lies(Dng / "ii_12_streifen.dng")); }, unbekannt);
  ErwarteUngueltig([&] { Bilddatei::Dekodiere(std::vector<std::uint8_t>{}); }, unbekannt);

  struct Fall {
    // A width of -1 skips the width check, and the loop count is compared only where frames are
    // expected.
    std::filesystem::path datei;
    std::int32_t breite;
    std::size_t bilder;   // 0: still
    std::int32_t schleifen;
  };
  // Loop counts are total plays: a GIF without the loop extension plays once, a stored 2 means two
  // repeats after the first run and so 3, and 0 stays endless. A still image has an empty frame
  // list, even when it comes from a GIF or a one-frame APNG.
  for (const Fall& f : std::vector<Fall>{{Proben / "i16.png", 16, 0, 0},
                                         {Proben / "i16.jpg", 16, 0, 0},
                                         {Proben / "i16.webp", 16, 0, 0},
                                         {Faelle / "bmp/rgb24.bmp", -1, 0, 0},
                                         {Proben / "still.gif", 4, 0, 0},
                                         {Faelle / "apng/blend_leer.png", -1, 0, 0},
                                         {Proben / "ohne_schleife.gif", 4, 2, 1},
                                         {Proben / "schleife_2.gif", 4, 2, 3},
                                         {Proben / "endlos.gif", 4, 2, 0}}) {
    const graphics::BitmapPtr b = Bilddatei::Dekodiere(Lies(f.datei));
    if (f.breite > 0) {
      EXPECT_EQ(b->get_PixelWidth(), f.breite) << f.datei;
    }
    EXPECT_EQ(b->get_DpiX(), 96);
    EXPECT_EQ(b->get_Frames().size(), f.bilder) << f.datei;
    if (f.bilder) {
      EXPECT_EQ(b->get_LoopCount(), f.schleifen) << f.datei;
    }
  }
  // The one-frame APNG keeps its straight half alpha as a premultiplied pixel.
  EXPECT_EQ(Bilddatei::Dekodiere(Lies(Faelle / "apng/blend_leer.png"))->get_Pixels()[0], 0x80800000u);
}

TEST(Bilddatei, PixelConversions) {
  // Pixels are 0xAARRGGBB with the colour multiplied by alpha. 255, 128, 0 at alpha 128 gives 128,
  // 64 and 0, hence 0x80804000; at alpha 0 the 9, 9, 9 vanish and the whole word is 0.
  const RgbaImage rgba(3, 1, {10, 20, 30, 255, 255, 128, 0, 128, 9, 9, 9, 0});
  const auto b = Bilddatei::AusRgba(rgba);
  EXPECT_EQ(b->get_Pixels()[0], 0xFF0A141Eu);
  EXPECT_EQ(b->get_Pixels()[1], 0x80804000u);
  EXPECT_EQ(b->get_Pixels()[2], 0u);
  // 0 is no ink and 255 full ink: full magenta and yellow leave pure red, and black at 128 alone
  // leaves 255 - 128 = 127, 0x7F, in all three colours.
  const DecodedImage cmyk(2, 1, JpegColorSpace::Cmyk, {0, 255, 255, 0, 0, 0, 0, 128});
  const auto c = Bilddatei::AusJpeg(cmyk);
  EXPECT_EQ(c->get_Pixels()[0], 0xFFFF0000u);
  EXPECT_EQ(c->get_Pixels()[1], 0xFF7F7F7Fu);
  EXPECT_EQ(Bilddatei::AusJpeg(DecodedImage(1, 1, JpegColorSpace::Grey, {7}))->get_Pixels()[0], 0xFF070707u);
  EXPECT_EQ(Bilddatei::AusJpeg(DecodedImage(1, 1, JpegColorSpace::Rgb, {1, 2, 3}))->get_Pixels()[0], 0xFF010203u);
}

#ifdef OSTREL_JPEG_FIXTURES
// The front end decodes JPEGs straight into bitmap pixels, row by row; every fixture
// (grey, YCbCr at every sampling, RGB, CMYK, YCCK, 12-bit, lossless, damaged ones among
// them) gives the pixels of the decoded image converted, or the same failure.
TEST(Bilddatei, JpegStraightIntoPixelsEqualsTheDecodedImageConverted) {
  int dateien = 0;
  for (const auto& e : std::filesystem::directory_iterator(OSTREL_JPEG_FIXTURES)) {
    if (e.path().extension() != ".jpg") continue;
    ++dateien;
    const std::vector<std::uint8_t> d = Lies(e.path());
    // Stays empty when the reference way fails, so it also records whether the front end is
    // expected to fail.
    std::optional<std::vector<std::uint32_t>> erwartet;
    std::string fehler;
    try {
      const graphics::BitmapPtr a = Bilddatei::AusJpeg(JpegDecoder::Decode(d));
      erwartet.emplace(a->get_Pixels().begin(), a->get_Pixels().end());
    } catch (const std::exception& x) {
      fehler = x.what();
    }
    try {
      const graphics::BitmapPtr b = Bilddatei::Dekodiere(d);
      // Catches the front end decoding a file that the decoder refuses; the reference's error is
      // printed with it.
      ASSERT_TRUE(erwartet) << e.path() << ": " << fehler;
      EXPECT_EQ(std::vector<std::uint32_t>(b->get_Pixels().begin(), b->get_Pixels().end()), *erwartet) << e.path();
    } catch (const UngueltigeDaten& x) {
      // Failing on both sides counts as equal; the texts are not compared here. Exceptions other
      // than the two caught types leave the test and fail it.
      EXPECT_FALSE(erwartet) << e.path() << ": " << x.what();
    } catch (const NichtUnterstuetzt& x) {
      EXPECT_FALSE(erwartet) << e.path() << ": " << x.what();
    }
  }
  // Keeps a wrong or nearly empty fixture folder from passing unnoticed.
  EXPECT_GT(dateien, 100);
}
#endif

// What the front end gave when every decoder still handed it a straight RGBA image: the
// decoders' own results converted, which the rows written straight into the bitmap must
// equal.
graphics::BitmapPtr UeberRgba(const std::vector<std::uint8_t>& d) {
  const auto beginnt = [&](std::string_view text) {
    return d.size() >= text.size() && std::string_view(reinterpret_cast<const char*>(d.data()), text.size()) == text;
  };
  if (PngDecoder::IsPng(d)) {
    // An animated PNG has to be told apart first, because the plain decoder returns a single image
    // without frames or delays.
    if (!ApngImage::IsAnimated(d)) return Bilddatei::AusRgba(PngDecoder::Decode(d));
    const ApngAnimation a = ApngImage::DecodeAnimation(d, StandardBildfolgenBudget);
    return Bilddatei::AusFolge(a.Frames, a.LoopCount);
  }
  // GIF has its own conversion since its loop count depends on whether the file has the loop
  // extension; APNG and WebP hand over a count that is used unchanged.
  if (beginnt("GIF")) return Bilddatei::AusGif(GifDecoder::DecodeAnimation(d, StandardBildfolgenBudget));
  if (beginnt("RIFF")) {
    // Still WebP files take this way too: AusFolge turns a sequence of one frame into a bitmap
    // without frames.
    const WebPAnimation a = WebPDecoder::DecodeAnimation(d, StandardBildfolgenBudget);
    return Bilddatei::AusFolge(a.Frames, a.LoopCount);
  }
  // Whatever is left is treated as BMP, so the caller must already have sorted out bytes of no
  // known format.
  return Bilddatei::AusRgba(Rasterbild::Dekodiere(Rasterformat::Bmp, d));
}

std::vector<std::uint32_t> Pixel(const graphics::BitmapPtr& b) { return {b->get_Pixels().begin(), b->get_Pixels().end()}; }

// Every PNG, GIF, WebP and BMP file of the test folders (damaged ones among them): the
// bitmap has the pixels, frames, delays and loop count of the decoder's RGBA result
// premultiplied, or both fail with the same message.
// The lossy WebP rows go through the vector conversion where the processor has it and
// through the plain one with NurSkalar; both are compared.
TEST(Bilddatei, RowsStraightIntoPixelsEqualTheDecodersImagesConverted) {
  for (const bool skalar : {false, true}) {
    // The switch is global and read by the WebP decoder, so it must be set before either way
    // decodes a file. Both ways run under the same setting in each round.
    vp8::NurSkalar = skalar;
    std::map<std::string, int> dateien;
    std::vector<std::filesystem::path> ordner{Faelle, Proben};
  #ifdef OSTREL_GIFKORPUS
    ordner.push_back(OSTREL_GIFKORPUS);
    ordner.push_back(OSTREL_PNGKORPUS);
  #endif
  #ifdef OSTREL_WEBP_PROBEN
    ordner.push_back(OSTREL_WEBP_PROBEN);
  #endif
    for (const std::filesystem::path& o : ordner)
      for (const auto& e : std::filesystem::recursive_directory_iterator(o)) {
        std::string endung = e.path().extension().string();
        if (endung != ".png" && endung != ".gif" && endung != ".webp" && endung != ".bmp") continue;
        const std::vector<std::uint8_t> d = Lies(e.path());
        // Files the front end does not take for any format (a missing signature, a BMP
        // shorter than its headers) are the sniffing test's.
        const auto beginnt = [&](std::size_t bei, std::string_view text) {
          return d.size() >= bei + text.size() &&
                 std::string_view(reinterpret_cast<const char*>(d.data()) + bei, text.size()) == text;
        };
        // The lengths matter as much as the letters: 6 bytes for GIF, 12 for RIFF with WEBP at
        // offset 8, 26 for BMP. A shorter file would get the front end's unknown-format message
        // while the reference way reports a decoder error, and the comparison would fail for no
        // good reason.
        if (!PngDecoder::IsPng(d) && !(d.size() >= 6 && beginnt(0, "GIF")) &&
            !(d.size() >= 12 && beginnt(0, "RIFF") && beginnt(8, "WEBP")) && !(d.size() >= 26 && beginnt(0, "BM")))
          continue;
        // Counted only after the filter, so the minimum at the end is about files that were really
        // compared.
        ++dateien[endung];
        // Null until the reference way succeeds; from then on it also tells that the front end
        // must not fail.
        graphics::BitmapPtr erwartet;
        std::string fehler;
        try {
          erwartet = UeberRgba(d);
        } catch (const std::exception& x) {
          fehler = x.what();
        }
        try {
          const graphics::BitmapPtr b = Bilddatei::Dekodiere(d);
          ASSERT_TRUE(erwartet) << e.path() << ": " << fehler;
          EXPECT_EQ(b->get_PixelWidth(), erwartet->get_PixelWidth()) << e.path();
          EXPECT_EQ(b->get_PixelHeight(), erwartet->get_PixelHeight()) << e.path();
          EXPECT_EQ(Pixel(b), Pixel(erwartet)) << e.path();
          // Has to stop the test on a difference, because the loop below indexes both frame lists
          // with one counter.
          ASSERT_EQ(b->get_Frames().size(), erwartet->get_Frames().size()) << e.path();
          for (std::size_t i = 0; i < b->get_Frames().size(); ++i) {
            EXPECT_EQ(Pixel(b->get_Frames()[i].Image), Pixel(erwartet->get_Frames()[i].Image)) << e.path() << " " << i;
            EXPECT_EQ(b->get_Frames()[i].Duration, erwartet->get_Frames()[i].Duration) << e.path() << " " << i;
          }
          if (!b->get_Frames().empty()) {
            EXPECT_EQ(b->get_LoopCount(), erwartet->get_LoopCount()) << e.path();
          }
        } catch (const std::exception& x) {
          // A failure is right only if the reference failed as well. Then the text is either the
          // decoder's own or the front end's general one, of which only the beginning is compared
          // because the error's class name follows in brackets.
          EXPECT_FALSE(erwartet) << e.path() << ": " << x.what();
          if (!erwartet) {
            // The front end words other errors its own way; the decoder's reason is the same.
            const std::string_view w = x.what();
            EXPECT_TRUE(w == fehler || w.starts_with("Die Bilddaten sind besch")) << e.path() << ": " << w << " / " << fehler;
          }
        }
      }
    for (const char* endung : {".png", ".gif", ".webp", ".bmp"}) EXPECT_GT(dateien[endung], 5) << endung;
  }
  // The switch outlives this test, so it is cleared for those that run later in the same process.
  vp8::NurSkalar = false;
}

TEST(Bilddatei, LoopCountsAndDelays) {
  const auto bild = std::make_shared<const RgbaImage>(1, 1, std::vector<std::uint8_t>{1, 2, 3, 255});
  // All frames share one 1x1 image; only the delays in milliseconds differ.
  const auto folge = [&](std::vector<std::int32_t> ms) {
    std::vector<AnimationFrame> f;
    for (std::int32_t d : ms) f.push_back({bild, d});
    return MacheListe(std::move(f));
  };
  // Extension present, stored count, expected plays: without the extension one play, a stored 2
  // gives 3, and a stored 0 stays 0 for endless. Two frames are needed, as a single one would make
  // a still image.
  for (const auto& [erweiterung, zahl, erwartet] : std::vector<std::tuple<bool, std::int32_t, std::int32_t>>{
           {false, 0, 1}, {true, 2, 3}, {true, 0, 0}}) {
    GifAnimation a{1, 1, folge({50, 50}), zahl, erweiterung};
    EXPECT_EQ(Bilddatei::AusGif(a)->get_LoopCount(), erwartet);
  }
  // Delays up to 10 ms are raised to 100 ms, and 11 ms is the first to be kept. The loop count 4
  // passes through without the extra play that GIF adds.
  const auto b = Bilddatei::AusFolge(folge({0, 10, 11}), 4);
  ASSERT_EQ(b->get_Frames().size(), 3u);
  EXPECT_EQ(b->get_Frames()[0].Duration, Zeitspanne::AusMillisekunden(100));
  EXPECT_EQ(b->get_Frames()[1].Duration, Zeitspanne::AusMillisekunden(100));
  EXPECT_EQ(b->get_Frames()[2].Duration, Zeitspanne::AusMillisekunden(11));
  EXPECT_EQ(b->get_LoopCount(), 4);
  EXPECT_TRUE(Bilddatei::AusFolge(folge({5}), 4)->get_Frames().empty());
}

TEST(Bilddatei, OtherErrorsBecomeDamagedDataWithTheOriginalInside) {
  // A BMP whose field lies outside the data fails with a range error in the decoder.
  try {
    Bilddatei::Dekodiere(Lies(Faelle / "bmp/feld_draussen.bmp"));
    FAIL();
  } catch (const UngueltigeDaten& e) {
    EXPECT_EQ(e.Meldung(), "Die Bilddaten sind beschädigt (BereichsFehler).");
    try {
      // Does nothing when no error is nested, so reaching the next line means that the original
      // was lost.
      std::rethrow_if_nested(e);
      FAIL() << "kein innerer Fehler";
    } catch (const BereichsFehler& innen) {
      EXPECT_EQ(innen.Meldung(), "BMP: Lesen ueber das Ende der Daten hinaus.");
    }
  }
}

// The same file as in the test before, caught by another type: the wrapped error must be catchable
// as UngueltigeDaten and as Beschaedigung alike.
TEST(Bilddatei, ADecodersReadPastDamagedBytesStaysDamageUnderTheFrontEndsMessage) {
  try {
    Bilddatei::Dekodiere(Lies(Faelle / "bmp/feld_draussen.bmp"));
    FAIL();
  } catch (const Beschaedigung& b) {
    EXPECT_EQ(b.AlsFehler().Meldung(), "Die Bilddaten sind beschädigt (BereichsFehler).");
    EXPECT_STREQ(b.AlsFehler().Art(), "UngueltigeDaten");
    // The inner error keeps its exact type: it is caught as BereichsFehler in the previous test
    // and is a BeschaedigterBereich here, so wrapping must not cut it down to the base.
    EXPECT_THROW(std::rethrow_if_nested(b.AlsFehler()), BeschaedigterBereich);
  }
}

}  // namespace
}  // namespace ostrel::imaging
