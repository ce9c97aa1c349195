// The byte-built edge cases of every decoder: tools/bildbau/bildbau.py writes the files
// and the table of what each must give (pixels, frames, or the error kind and text).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/apng.h"
#include "imaging/bmp_decoder.h"
#include "imaging/gif_decoder.h"
#include "imaging/grenzen.h"
#include "imaging/ico_decoder.h"
#include "imaging/png_decoder.h"
#include "imaging/pnm_decoder.h"
#include "imaging/psd_decoder.h"
#include "imaging/tga_decoder.h"

namespace ostrel::imaging {
namespace {

// The common result shape of every decoder in the table, so one test loop can check still images
// and animations alike. A still is one frame with delay 0 and loop count 0.
struct Ergebnis {
  std::vector<AnimationFrame> Frames;
  std::int32_t LoopCount = 0;
};

Ergebnis Einzeln(RgbaImage bild) {
  return {{AnimationFrame{std::make_shared<const RgbaImage>(std::move(bild)), 0}}, 0};
}

// The table is a function-local static, built on the first call and returned by reference. The
// test takes find() and end() from two separate calls, and those iterators may be compared only
// because both calls reach the same map.
const std::map<std::string, std::function<Ergebnis(Bytes)>>& Dekoder() {
  static const std::map<std::string, std::function<Ergebnis(Bytes)>> tafel = {
      {"png", [](Bytes b) { return Einzeln(PngDecoder::Decode(b)); }},
      {"apng",
       [](Bytes b) {
         const auto a = ApngImage::DecodeAnimation(b, StandardBildfolgenBudget);
         // Frames is copied out through its pointer, so the result no longer depends on the local
         // animation object.
         return Ergebnis{*a.Frames, a.LoopCount};
       }},
      {"gif", [](Bytes b) { return Einzeln(GifDecoder::Decode(b)); }},
      {"bmp", [](Bytes b) { return Einzeln(BmpDecoder::Decode(b)); }},
      {"tga", [](Bytes b) { return Einzeln(TgaDecoder::Decode(b)); }},
      {"pnm", [](Bytes b) { return Einzeln(PnmDecoder::Decode(b)); }},
      {"psd", [](Bytes b) { return Einzeln(PsdDecoder::Decode(b)); }},
      {"psb", [](Bytes b) { return Einzeln(PsdDecoder::Decode(b)); }},
      {"ico", [](Bytes b) { return Ergebnis{{AnimationFrame{IcoDecoder::Decode(b), 0}}, 0}; }},
      // Animated cursors: a frame's delay here is its display time in jiffies.
      {"ani",
       [](Bytes b) {
         Ergebnis e;
         const AniCursor c = AniDecoder::Decode(b);
         for (const AniFrame& f : *c.Frames) e.Frames.push_back({f.Image, f.DisplayJiffies});
         return e;
       }},
      {"gif_anim",
       [](Bytes b) {
         const auto a = GifDecoder::DecodeAnimation(b, StandardBildfolgenBudget);
         return Ergebnis{*a.Frames, a.LoopCount};
       }},
  };
  return tafel;
}

// Empty fields in the middle are kept, but a separator at the very end adds no field: "a,,b" gives
// three parts, "a," gives one, and an empty string gives none.
std::vector<std::string> Teile(const std::string& zeile, char trenner) {
  std::vector<std::string> teile;
  std::stringstream s(zeile);
  for (std::string t; std::getline(s, t, trenner);) teile.push_back(t);
  return teile;
}

// Two lower-case digits per byte, high half first, so 10 becomes "0a". The table's pixel columns
// are compared as text and must be written the same way.
std::string Hex(const std::vector<std::uint8_t>& b) {
  static const char* ziffern = "0123456789abcdef";
  std::string s;
  for (std::uint8_t x : b) (s += ziffern[x >> 4]) += ziffern[x & 15];
  return s;
}

// A file that cannot be opened gives an empty vector rather than an error here.
std::vector<std::uint8_t> Lies(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Each row is tab-separated: decoder key, file, kind, then the values of that kind. "fehler" has
// the error kind and text, "ok" has width, height and pixels in hex, "anzahl" has a frame count,
// and "frames" has the loop count and a comma-separated list of delay:pixels.
TEST(Faelle, EveryByteBuiltCaseGivesItsPixelsOrItsError) {
  const std::string ordner = OSTREL_BILDFAELLE;
  std::ifstream tafel(ordner + "/faelle.txt");
  ASSERT_TRUE(tafel) << ordner;
  int gelesen = 0;
  for (std::string zeile; std::getline(tafel, zeile);) {
    if (zeile.empty()) continue;
    const auto t = Teile(zeile, '\t');
    ASSERT_GE(t.size(), 4u) << zeile;
    SCOPED_TRACE(t[1]);
    ++gelesen;
    const auto dekoder = Dekoder().find(t[0]);
    ASSERT_NE(dekoder, Dekoder().end()) << t[0];
    const auto daten = Lies(ordner + "/" + t[1]);
    if (t[2] == "fehler") {
      try {
        dekoder->second(daten);
        ADD_FAILURE() << "kein Fehler, erwartet: " << t[4];
      } catch (const Fehler& f) {
        EXPECT_EQ(f.Art(), t[3]);
        EXPECT_EQ(f.Meldung(), t[4]);
      }
      continue;
    }
    Ergebnis e;
    // An unexpected exception is recorded and the loop moves on, so one broken case does not hide
    // the rows after it. A failed ASSERT, by contrast, ends the whole test.
    try {
      e = dekoder->second(daten);
    } catch (const std::exception& f) {
      ADD_FAILURE() << f.what();
      continue;
    }
    if (t[2] == "ok") {
      ASSERT_EQ(e.Frames.size(), 1u);
      const RgbaImage& b = *e.Frames[0].Image;
      EXPECT_EQ(b.get_Width(), std::stoi(t[3]));
      EXPECT_EQ(b.get_Height(), std::stoi(t[4]));
      EXPECT_EQ(Hex(b.get_Rgba()), t[5]);
    } else if (t[2] == "anzahl") {
      EXPECT_EQ(e.Frames.size(), std::stoul(t[3]));
    } else {
      // The last branch also catches misspelt kinds: anything but "frames" fails here instead of
      // passing unchecked.
      ASSERT_EQ(t[2], "frames");
      EXPECT_EQ(e.LoopCount, std::stoi(t[3]));
      const auto frames = Teile(t[4], ',');
      ASSERT_EQ(e.Frames.size(), frames.size());
      for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto [delay, pixel] = std::pair{Teile(frames[i], ':')[0], Teile(frames[i], ':')[1]};
        EXPECT_EQ(e.Frames[i].DelayMilliseconds, std::stoi(delay)) << "Bild " << i;
        EXPECT_EQ(Hex(e.Frames[i].Image->get_Rgba()), pixel) << "Bild " << i;
      }
    }
  }
  // An empty table opens without trouble and would otherwise pass with nothing tested.
  EXPECT_GT(gelesen, 0);
}

}  // namespace
}  // namespace ostrel::imaging
