/*
 * Checks the GIF decoder against references that share none of its code. For each corpus file, the
 * first image is compared with what giflib reads, and the composed animation frames with raw
 * pixels stored beside the file. Loop counts and delays are checked against fixed values. The LZW
 * stage is tested by itself, first on a small stream worked out by hand, then on random streams
 * that a plain dictionary model decodes in parallel. That model must keep the same rules for code
 * width, clear and dictionary limit as the decoder, or the two drift apart.
 */
#include "imaging/gif_decoder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "base/fehler.h"
#include "imaging/grenzen.h"
#include "libpng_anker.h"

namespace ostrel::imaging {
namespace {

std::vector<std::uint8_t> Lies(const std::filesystem::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// giflib's first image as RGBA: its indices, its own or the global table, and the
// transparent index of its graphic control block.
std::vector<std::uint8_t> GiflibErstesBild(const std::vector<std::uint8_t>& datei, int& w, int& h) {
  // The read position that giflib's callback advances. giflib keeps the pointer to it as UserData,
  // so it has to stay alive until the file is closed.
  struct Quelle {
    const std::vector<std::uint8_t>* d;
    std::size_t pos;
  } quelle{&datei, 0};
  int fehler = 0;
  GifFileType* gif = DGifOpen(&quelle, [](GifFileType* g, GifByteType* aus, int n) {
    auto* q = static_cast<Quelle*>(g->UserData);
    // Near the end fewer bytes than asked are handed over: with 3 left and 10 wanted, k is 3, and
    // after that 0. The returned count is how giflib learns that the data has run out.
    const int k = static_cast<int>(std::min<std::size_t>(n, q->d->size() - q->pos));
    std::memcpy(aus, q->d->data() + q->pos, k);
    q->pos += k;
    return k;
  }, &fehler);
  EXPECT_NE(gif, nullptr);
  // DGifSlurp reads the whole file, and SavedImages is filled by it, so the image may be looked at
  // only afterwards.
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  const SavedImage& s = gif->SavedImages[0];
  w = s.ImageDesc.Width;
  h = s.ImageDesc.Height;
  // An image's own colour table takes precedence over the global one.
  const ColorMapObject* tafel = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
  GraphicsControlBlock gcb{};
  // Set before the call because an image without a graphic control block leaves gcb untouched. A
  // zeroed field would then make index 0 transparent, while NO_TRANSPARENT_COLOR matches no index.
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(gif, 0, &gcb);
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < w * h; ++i) {
    const int index = s.RasterBits[i];
    // An index beyond the colour table becomes black, and stays opaque unless it is the
    // transparent index.
    if (index < tafel->ColorCount) {
      rgba.insert(rgba.end(), {tafel->Colors[index].Red, tafel->Colors[index].Green, tafel->Colors[index].Blue});
    } else {
      rgba.insert(rgba.end(), {0, 0, 0});
    }
    // A transparent pixel keeps its table colour and loses only its alpha. The comparison with
    // GifDecoder::Decode is byte for byte, so the decoder's first image must keep that colour too.
    rgba.push_back(index == gcb.TransparentColor ? 0 : 255);
  }
  DGifCloseFile(gif, &fehler);
  return rgba;
}

TEST(Gif, FirstImagesMatchGiflibAndComposedFramesMatchImageMagick) {
  const std::filesystem::path ordner = OSTREL_GIFKORPUS;
  int verglichen = 0;
  for (const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
    if (eintrag.path().extension() != ".gif") continue;
    const std::string name = eintrag.path().stem().string();
    SCOPED_TRACE(name);
    const auto datei = Lies(eintrag.path());
    int w = 0, h = 0;
    const auto anker = GiflibErstesBild(datei, w, h);
    const RgbaImage erstes = GifDecoder::Decode(datei);
    EXPECT_EQ(erstes.get_Width(), w);
    EXPECT_EQ(erstes.get_Height(), h);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole pixel buffers.
    EXPECT_TRUE(erstes.get_Rgba() == anker);

    const GifAnimation a = GifDecoder::DecodeAnimation(datei, StandardBildfolgenBudget);
    std::vector<std::uint8_t> alle;
    // All composed frames are laid end to end, since the .rgba file holds them that way. A wrong
    // frame count or canvas size thus already shows up as a different total size.
    for (const AnimationFrame& f : *a.Frames) alle.insert(alle.end(), f.Image->get_Rgba().begin(), f.Image->get_Rgba().end());
    const auto magick = Lies(ordner / (name + ".rgba"));
    // ImageMagick gives a fully transparent pixel the colour of the transparent index;
    // ours keep the canvas's transparent black. Only visible colour counts.
    ASSERT_EQ(alle.size(), magick.size());
    std::size_t abweichend = 0;
    for (std::size_t i = 0; i < alle.size(); i += 4)
      if (!(alle[i + 3] == 0 && magick[i + 3] == 0) && std::memcmp(&alle[i], &magick[i], 4) != 0) ++abweichend;
    EXPECT_EQ(abweichend, 0u);
    // Writes the composed frames of this one file as PNGs to look at; the name test in the loop
    // condition skips all others.
    for (std::size_t i = 0; i < a.Frames->size() && name == "gifsicle_previous"; ++i)
      test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/tests/imaging/gif_" + name + "_" + std::to_string(i) + ".png",
                        a.Width, a.Height, (*a.Frames)[i].Image->get_Rgba());
    ++verglichen;
  }
  // Fails when the corpus folder is empty or incomplete, where the loop would otherwise pass
  // without comparing enough files.
  EXPECT_GE(verglichen, 8);
}

TEST(Gif, LoopExtensionAndDelays) {
  const std::filesystem::path korpus = OSTREL_GIFKORPUS, faelle = OSTREL_BILDFAELLE;
  // The flag is needed beside the count because 0 is ambiguous: the first row has no loop
  // extension and gives 0, while pillow_dispose2.gif has one and also gives 0.
  struct Fall {
    std::filesystem::path datei;
    std::int32_t schleifen;
    bool erweiterung;
  };
  for (const Fall& f : {Fall{faelle / "gif/lzw_4_0_1_6_8.gif", 0, false}, Fall{faelle / "gif_anim/schleife_3.gif", 3, true},
                        Fall{faelle / "gif_anim/animexts.gif", 0, false}, Fall{korpus / "pillow_dispose2.gif", 0, true},
                        Fall{korpus / "gifsicle_lokal.gif", 3, true}}) {
    SCOPED_TRACE(f.datei.string());
    const GifAnimation a = GifDecoder::DecodeAnimation(Lies(f.datei), StandardBildfolgenBudget);
    EXPECT_EQ(a.LoopCount, f.schleifen);
    EXPECT_EQ(a.HasLoopExtension, f.erweiterung);
  }
  const GifAnimation a = GifDecoder::DecodeAnimation(Lies(korpus / "pillow_dispose2.gif"), StandardBildfolgenBudget);
  std::vector<std::int32_t> delays;
  for (const auto& f : *a.Frames) delays.push_back(f.DelayMilliseconds);
  // GIF stores delays in hundredths of a second, so a stored 7 reads as 70. A delay of 0 is passed
  // on as 0 and not raised to some minimum.
  EXPECT_EQ(delays, (std::vector<std::int32_t>{70, 20, 0, 150}));
  // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
  // with".
  EXPECT_EQ(a.ToString().rfind("GifAnimation { Width = 33, Height = 21, Frames = [AnimationFrame { Image = RgbaImage, "
                               "DelayMilliseconds = 70 }, ",
                               0),
            0u);
}

TEST(Gif, LzwCodesOfTheWorkedExample) {
  // 4 (clear), 0, 1, 6, 8 at three bits each, least significant bit first, then 5 (end).
  std::uint64_t bits = 0;
  int n = 0;
  for (int code : {4, 0, 1, 6, 8, 5}) {
    bits |= std::uint64_t(code) << n;
    n += code == 8 || code == 5 ? 4 : 3;  // the width grows once code 7 is taken
  }
  std::vector<std::uint8_t> bytes;
  // Four codes of 3 bits and two of 4 make n = 20, which rounds up to 3 bytes: 0x44, 0x8C, 0x05.
  for (int i = 0; i < (n + 7) / 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  // Code 0 gives 0. Code 1 gives 1 and adds entry 6 = {0, 1}. Code 6 gives 0, 1 and adds 7 = {1,
  // 0}. Code 8 is not in the dictionary yet, so it is the previous string plus its own first
  // index: 0, 1, 0. Together that is seven indices.
  EXPECT_EQ(GifDecoder::LzwDecode(bytes, 2, 7), (std::vector<std::uint8_t>{0, 1, 0, 1, 0, 1, 0}));
  // Indices past the pixel count are dropped.
  EXPECT_EQ(GifDecoder::LzwDecode(bytes, 2, 4), (std::vector<std::uint8_t>{0, 1, 0, 1}));
}

// The dictionary as plain strings, for comparison: the same codes, widths and limits.
// Without `ganz`, what the stream gives before it ends or breaks.
std::optional<std::vector<std::uint8_t>> LzwModell(const std::vector<std::uint8_t>& bytes, int m, std::size_t n,
                                                   bool ganz = true) {
  // With m = 2 the literals are 0 to 3, clear is 4, end is 5, and the first new entry is 6.
  const int klar = 1 << m, ende = klar + 1;
  std::vector<std::vector<std::uint8_t>> woerter;
  auto zuruecksetzen = [&] {
    // The clear and end codes get empty placeholder words, so that a code is directly its index in
    // the list and the list's size is the next free code.
    woerter.assign(klar + 2, {});
    for (int c = 0; c < klar; ++c) woerter[c] = {static_cast<std::uint8_t>(c)};
  };
  zuruecksetzen();
  // vorher is -1 while no code has been read since the last clear. In that state no entry can be
  // added, and a code other than a literal is damage.
  int breite = m + 1, vorher = -1;
  std::vector<std::uint8_t> aus;
  std::size_t bitpos = 0;
  // Fewer remaining bits than one code are padding. bitpos advances only by widths checked here,
  // so the unsigned subtraction cannot wrap.
  while (aus.size() < n && bytes.size() * 8 - bitpos >= static_cast<std::size_t>(breite)) {
    int code = 0;
    for (int b = 0; b < breite; ++b, ++bitpos) code |= ((bytes[bitpos / 8] >> (bitpos % 8)) & 1) << b;
    if (code == klar) {
      zuruecksetzen();
      breite = m + 1;
      vorher = -1;
      continue;
    }
    if (code == ende) break;
    if (vorher < 0) {
      if (code >= klar) return ganz ? std::nullopt : std::optional(aus);
      aus.push_back(static_cast<std::uint8_t>(code));
      vorher = code;
      continue;
    }
    const int frei = static_cast<int>(woerter.size());
    std::vector<std::uint8_t> wort;
    if (code < frei) wort = woerter[code];
    else if (code == frei) {
      // The code names the very entry this step is about to add. That entry is the previous word
      // plus one index, and this index is the first of the new word, which equals the first of the
      // previous one.
      wort = woerter[vorher];
      wort.push_back(wort[0]);
    } else {
      return ganz ? std::nullopt : std::optional(aus);
    }
    for (std::size_t i = 0; i < wort.size() && aus.size() < n; ++i) aus.push_back(wort[i]);
    // At 4096 entries the dictionary is frozen: later codes still decode at 12 bits, but nothing
    // is added until a clear.
    if (frei < 4096) {
      auto neu = woerter[vorher];
      neu.push_back(wort[0]);
      woerter.push_back(std::move(neu));
      // The width grows as soon as the next free code no longer fits. With m = 2, once entry 7 is
      // stored the size is 8 = 1 << 3, and the next code is read with 4 bits.
      if (static_cast<int>(woerter.size()) == (1 << breite) && breite < 12) ++breite;
    }
    vorher = code;
  }
  if (aus.size() < n) return std::nullopt;
  return aus;
}

// Random code streams of small alphabets (long strings, clears, codes just past the
// dictionary, images ending inside a string) decode as the plain model does.
TEST(Gif, LzwEqualsThePlainDictionary) {
  // The fixed seed gives the same streams on every run, so a round number in a failure message can
  // be reproduced.
  std::mt19937 zufall(7);
  for (int runde = 0; runde < 3000; ++runde) {
    const int m = 2 + static_cast<int>(zufall() % 7);
    const int klar = 1 << m;
    // Mostly codes that exist (so strings grow long), sometimes clear or one too far.
    std::vector<int> codes{klar};
    int frei = klar + 2, breite = m + 1;
    std::vector<std::uint8_t> bytes;
    std::uint64_t puffer = 0;
    int imPuffer = 0;
    // Packs codes low bit first at the current value of breite, which is captured by reference.
    // Each code must therefore be written before frei and breite are updated for the next one.
    auto schreibe = [&](int code) {
      puffer |= std::uint64_t(code) << imPuffer;
      imPuffer += breite;
      while (imPuffer >= 8) {
        bytes.push_back(static_cast<std::uint8_t>(puffer));
        puffer >>= 8;
        imPuffer -= 8;
      }
    };
    schreibe(klar);
    bool erster = true;
    const int laenge = 1 + static_cast<int>(zufall() % 6000);
    for (int i = 0; i < laenge; ++i) {
      const unsigned w = zufall() % 1000;
      int code;
      // Right after a clear only a literal is valid, so the first code is drawn from 0 to klar -
      // 1.
      if (erster) code = static_cast<int>(zufall() % klar);
      else if (w < 3) code = klar;
      else if (runde % 4 == 0 && w == 3 && zufall() % 4 == 0) code = frei + 1;  // damage in some rounds
      else if (w < 300) code = frei;
      else code = static_cast<int>(zufall() % std::min(frei, 4096));
      // The end code would stop the stream early, so literal 0 takes its place.
      if (code == klar + 1) code = 0;
      schreibe(code);
      if (code == klar) {
        frei = klar + 2;
        breite = m + 1;
        erster = true;
        continue;
      }
      // Follows the reader's bookkeeping: the first code after a clear adds no entry, each later
      // one adds one until 4096.
      if (!erster && frei < 4096) {
        ++frei;
        if (frei == (1 << breite) && breite < 12) ++breite;
      }
      erster = false;
    }
    if (imPuffer > 0) bytes.push_back(static_cast<std::uint8_t>(puffer));
    // Pixel counts around what the stream holds: short, exact and inside a string.
    std::size_t erzeugt = 0;
    if (const auto alles = LzwModell(bytes, m, 1u << 30, false); alles) erzeugt = alles->size();
    for (const std::size_t n : {erzeugt, erzeugt / 2 + 1, erzeugt > 3 ? erzeugt - 3 : 1, erzeugt + 1}) {
      SCOPED_TRACE("Runde " + std::to_string(runde) + ", n " + std::to_string(n));
      const auto erwartet = LzwModell(bytes, m, n);
      std::optional<std::vector<std::uint8_t>> gelesen;
      try {
        // An exception marked as damage leaves the optional empty, which then has to match the
        // model's nullopt. An exception without that mark is not caught here and fails the test.
        gelesen = GifDecoder::LzwDecode(bytes, m, n);
      } catch (const ostrel::Beschaedigung&) {
      }
      ASSERT_EQ(gelesen, erwartet);
    }
  }
}

}  // namespace
}  // namespace ostrel::imaging
