// Files made by cwebp, img2webp, webpmux and libwebp's encoder API, decoded and compared
// with libwebp: stills against dwebp's output (lossy without fancy upsampling),
// animations frame by frame against libwebpdemux.
#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/webp/vp8_decoder_intern.h"
#include "imaging/webp/webp_decoder.h"
#include "tests/imaging/webp/testhilfe.h"

namespace ostrel::imaging {
namespace {

using testhilfe::LiesDatei;

struct Fall {
  std::string Art, Name, Datei, Referenz;
};

std::vector<Fall> Faelle(const std::string& art) {
  std::ifstream f(std::string(OSTREL_WEBP_PROBEN) + "/liste.txt");
  std::vector<Fall> faelle;
  Fall fall;
  // Names relative to the sample folder ("-" for none).
  const auto pfad = [](const std::string& n) { return n == "-" ? n : std::string(OSTREL_WEBP_PROBEN) + "/" + n; };
  while (f >> fall.Art >> fall.Name >> fall.Datei >> fall.Referenz) {
    fall.Datei = pfad(fall.Datei);
    fall.Referenz = pfad(fall.Referenz);
    if (fall.Art == art) faelle.push_back(fall);
  }
  return faelle;
}

// Counts differing bytes and the largest difference. `unsichtbarGleich`: the colour of
// a pixel that is fully transparent in both does not count (libwebpdemux keeps the
// frame's colour there where it copies instead of blending).
struct Abweichung {
  std::size_t Bytes = 0;
  int Groesste = 0;
  std::size_t Erste = 0;
};

Abweichung Vergleiche(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                      bool unsichtbarGleich = false) {
  Abweichung ab;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (unsichtbarGleich && i % 4 != 3 && a[i | 3] == 0 && b[i | 3] == 0) continue;
    const int d = std::abs(a[i] - b[i]);
    if (d == 0) continue;
    if (ab.Bytes++ == 0) ab.Erste = i;
    ab.Groesste = std::max(ab.Groesste, d);
  }
  return ab;
}

void PrueftStills(const std::string& art) {
  const auto faelle = Faelle(art);
  ASSERT_FALSE(faelle.empty());
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.Name);
    const auto datei = LiesDatei(fall.Datei);
    const auto ref = testhilfe::LiesPam(fall.Referenz);
    try {
      const RgbaImage bild = WebPDecoder::Decode(datei);
      ASSERT_EQ(bild.get_Width(), ref.Breite);
      ASSERT_EQ(bild.get_Height(), ref.Hoehe);
      const Abweichung ab = Vergleiche(bild.get_Rgba(), ref.Rgba);
      EXPECT_EQ(ab.Bytes, 0u) << "largest difference " << ab.Groesste << ", first at pixel " << ab.Erste / 4
                              << " channel " << ab.Erste % 4;
      testhilfe::SchreibePng(std::string(OSTREL_WEBP_PROBEN) + "/" + art + "_" + fall.Name + ".png", bild.get_Width(),
                             bild.get_Height(), bild.get_Rgba());
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(WebPProben, LosslessStillsEqualDwebp) { PrueftStills("still-lossless"); }

TEST(WebPProben, LossyStillsEqualDwebpWithoutFancyUpsampling) { PrueftStills("still-lossy"); }

// A real frame cut right after its first partition decodes: every token partition reads
// zeros, so the image is the prediction alone, the same as with zero bytes there.
TEST(WebPProben, LossyFrameCutAfterTheFirstPartitionShowsThePrediction) {
  const auto datei = LiesDatei(std::string(OSTREL_WEBP_PROBEN) + "/lossy_q50.webp");
  ASSERT_EQ(std::string(datei.begin() + 12, datei.begin() + 16), "VP8 ");
  const std::vector<std::uint8_t> vp8(datei.begin() + 20, datei.end());
  const std::size_t erste = (vp8[0] | vp8[1] << 8 | vp8[2] << 16) >> 5;
  std::vector<std::uint8_t> kurz(vp8.begin(), vp8.begin() + static_cast<std::ptrdiff_t>(10 + erste));
  const RgbaImage bild = Vp8LossyDecoder::Decode(kurz);
  kurz.resize(kurz.size() + 4096, 0);
  EXPECT_EQ(bild.get_Rgba(), testhilfe::Libwebp(kurz));
}

// The pixel words are allocated without a zero fill, so a stream cut short must never
// show what the memory held before. Each real file's payload is cut at forty points,
// with a block of the image's size filled with a pattern and freed just before (so the
// decode is likely to get that memory back): a cut either fails or decodes as the
// payload with zeros in place of the missing bytes.
TEST(WebPProben, LosslessStreamCutShortShowsNoOldMemory) {
  int erfolgreich = 0, gescheitert = 0;
  for (const Fall& f : Faelle("still-lossless")) {
    const auto datei = LiesDatei(f.Datei);
    if (std::string(datei.begin() + 12, datei.begin() + 16) != "VP8L") continue;
    const std::vector<std::uint8_t> nutz(datei.begin() + 20, datei.end());
    const std::size_t pixel = static_cast<std::size_t>(WebPDecoder::DecodeVp8l(nutz).get_Rgba().size());
    for (int fall = 0; fall < 40; ++fall) {
      // Near the end (within the nine bytes a stream may lack) and throughout.
      const std::size_t fehlend = fall < 12 ? static_cast<std::size_t>(fall + 1) : nutz.size() * static_cast<std::size_t>(fall - 11) / 29;
      if (fehlend >= nutz.size()) continue;
      std::vector<std::uint8_t> kurz(nutz.begin(), nutz.end() - static_cast<std::ptrdiff_t>(fehlend));
      std::vector<std::uint8_t> aufgefuellt = kurz;
      aufgefuellt.resize(nutz.size(), 0);
      { std::vector<std::uint32_t> alt(pixel, 0xA5C3E1F7u); }
      try {
        const RgbaImage bild = WebPDecoder::DecodeVp8l(kurz);
        EXPECT_EQ(bild.get_Rgba(), WebPDecoder::DecodeVp8l(aufgefuellt).get_Rgba()) << f.Name << " " << fehlend;
        ++erfolgreich;
      } catch (const Fehler&) {
        ++gescheitert;
      }
    }
  }
  // Both outcomes occur: the last bytes are often padding, the rest is needed.
  EXPECT_GT(erfolgreich, 0);
  EXPECT_GT(gescheitert, 0);
}

struct RefFrame {
  std::vector<std::uint8_t> Rgba;
  int Dauer = 0;
  bool Toleranz = false;  // blended over a canvas that is not opaque: integer approximations differ
};

// libwebpdemux's own animation decoder; it upsamples lossy chroma smoothly, so it is the
// reference only where every frame is lossless.
std::vector<RefFrame> AnimDecoder(const std::vector<std::uint8_t>& datei, int& w, int& h, int& schleifen) {
  WebPData daten{datei.data(), datei.size()};
  WebPAnimDecoderOptions opt;
  WebPAnimDecoderOptionsInit(&opt);
  opt.color_mode = MODE_RGBA;
  opt.use_threads = 0;
  WebPAnimDecoder* dec = WebPAnimDecoderNew(&daten, &opt);
  if (!dec) throw std::runtime_error("WebPAnimDecoderNew failed");
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(dec, &info);
  w = static_cast<int>(info.canvas_width);
  h = static_cast<int>(info.canvas_height);
  schleifen = static_cast<int>(info.loop_count);
  std::vector<RefFrame> frames;
  int vorher = 0;
  while (WebPAnimDecoderHasMoreFrames(dec)) {
    std::uint8_t* puffer;
    int zeit;
    if (!WebPAnimDecoderGetNext(dec, &puffer, &zeit)) break;
    frames.push_back({std::vector<std::uint8_t>(puffer, puffer + static_cast<std::size_t>(w) * h * 4), zeit - vorher});
    vorher = zeit;
  }
  WebPAnimDecoderDelete(dec);
  return frames;
}

// The frames through libwebpdemux's frame iterator, each decoded by libwebp without
// fancy upsampling, composed as the container specifies it (dispose to transparent,
// straight-alpha blending); marks which frames blend semi-transparent pixels over a
// canvas that is not opaque.
std::vector<RefFrame> Demux(const std::vector<std::uint8_t>& datei, bool& verlustbehaftet) {
  WebPData daten{datei.data(), datei.size()};
  WebPDemuxer* demux = WebPDemux(&daten);
  if (!demux) throw std::runtime_error("WebPDemux failed");
  const int w = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH));
  const int h = static_cast<int>(WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT));
  std::vector<std::uint8_t> leinwand(static_cast<std::size_t>(w) * h * 4, 0);
  std::vector<RefFrame> frames;
  verlustbehaftet = false;
  bool toleranz = false;
  WebPIterator it;
  if (WebPDemuxGetFrame(demux, 1, &it)) {
    do {
      WebPDecoderConfig cfg;
      WebPInitDecoderConfig(&cfg);
      WebPGetFeatures(it.fragment.bytes, it.fragment.size, &cfg.input);
      verlustbehaftet |= cfg.input.format == 1;
      cfg.options.no_fancy_upsampling = 1;
      cfg.output.colorspace = MODE_RGBA;
      if (WebPDecode(it.fragment.bytes, it.fragment.size, &cfg) != VP8_STATUS_OK) throw std::runtime_error("WebPDecode failed");
      const std::uint8_t* q = cfg.output.u.RGBA.rgba;
      for (int j = 0; j < it.height; ++j)
        for (int i = 0; i < it.width; ++i) {
          if (it.x_offset + i >= w || it.y_offset + j >= h) continue;
          const std::uint8_t* s = q + (static_cast<std::size_t>(j) * it.width + i) * 4;
          std::uint8_t* d = &leinwand[(static_cast<std::size_t>(it.y_offset + j) * w + it.x_offset + i) * 4];
          if (it.blend_method == WEBP_MUX_NO_BLEND || s[3] == 255) {
            std::copy(s, s + 4, d);
            continue;
          }
          if (s[3] != 0 && d[3] != 0 && d[3] != 255) toleranz = true;
          const double as = s[3] / 255.0, rest = d[3] / 255.0 * (1 - as), a = as + rest;
          for (int k = 0; k < 3; ++k) d[k] = a == 0 ? 0 : static_cast<std::uint8_t>(std::lround((s[k] * as + d[k] * rest) / a));
          d[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
      WebPFreeDecBuffer(&cfg.output);
      frames.push_back({leinwand, it.duration, toleranz});
      if (it.dispose_method == WEBP_MUX_DISPOSE_BACKGROUND)
        for (int j = it.y_offset; j < std::min(h, it.y_offset + it.height); ++j)
          for (int i = it.x_offset; i < std::min(w, it.x_offset + it.width); ++i)
            std::fill_n(&leinwand[(static_cast<std::size_t>(j) * w + i) * 4], 4, 0);
    } while (WebPDemuxNextFrame(&it));
    WebPDemuxReleaseIterator(&it);
  }
  WebPDemuxDelete(demux);
  return frames;
}

TEST(WebPProben, AnimationsEqualLibwebpdemuxFrameByFrame) {
  const auto faelle = Faelle("anim");
  ASSERT_FALSE(faelle.empty());
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.Name);
    const auto datei = LiesDatei(fall.Datei);
    try {
      const WebPAnimation anim = WebPDecoder::DecodeAnimation(datei, 32'000'000);
      int w = 0, h = 0, schleifen = 0;
      const auto anim_ref = AnimDecoder(datei, w, h, schleifen);
      bool verlustbehaftet = false;
      auto ref = Demux(datei, verlustbehaftet);
      ASSERT_EQ(anim.Width, w);
      ASSERT_EQ(anim.Height, h);
      EXPECT_EQ(anim.LoopCount, schleifen);
      ASSERT_EQ(anim.Frames->size(), ref.size());
      ASSERT_EQ(anim_ref.size(), ref.size());
      for (std::size_t i = 0; i < ref.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const AnimationFrame& f = (*anim.Frames)[i];
        EXPECT_EQ(f.DelayMilliseconds, ref[i].Dauer);
        const int grenze = ref[i].Toleranz ? 2 : 0;
        const Abweichung ab = Vergleiche(f.Image->get_Rgba(), ref[i].Rgba);
        EXPECT_LE(ab.Groesste, grenze) << ab.Bytes << " bytes differ from the composed frames";
        if (!verlustbehaftet) {
          const Abweichung ab2 = Vergleiche(f.Image->get_Rgba(), anim_ref[i].Rgba, true);
          EXPECT_LE(ab2.Groesste, grenze) << ab2.Bytes << " bytes differ from WebPAnimDecoder";
        }
        testhilfe::SchreibePng(std::string(OSTREL_WEBP_PROBEN) + "/anim_" + fall.Name + "_" + std::to_string(i) + ".png",
                               anim.Width, anim.Height, f.Image->get_Rgba());
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace
}  // namespace ostrel::imaging
