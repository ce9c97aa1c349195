// The RIFF container on byte-built files: the chunk walk, the animation canvas, budget,
// blending and disposal, and the alpha chunk of lossy images.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/webp/webp_decoder.h"
#include "tests/imaging/webp/testhilfe.h"

namespace ostrel::imaging {
namespace {

using testhilfe::Riff;
using testhilfe::Vp8lEinfarbig;
using Bytes_ = std::vector<std::uint8_t>;

// Appends the low 24 bits of v, lowest byte first, so 0x012345 becomes 45 23 01. Bits above the
// 24th are dropped without notice, so callers must keep sizes, offsets and delays in range.
void Le24(Bytes_& d, std::uint32_t v) {
  for (int s = 0; s < 24; s += 8) d.push_back(static_cast<std::uint8_t>(v >> s));
}

// Width and height are stored minus one, so both must be at least 1: a 0 would wrap to 0xFFFFFF
// and read back as 16777216. The first four bytes are the same for the stills and the animations
// below, so the decoder has to recognise an animation by its other chunks.
Bytes_ Vp8x(int w, int h) {
  Bytes_ d = {0x10, 0, 0, 0};
  Le24(d, static_cast<std::uint32_t>(w - 1));
  Le24(d, static_cast<std::uint32_t>(h - 1));
  return d;
}

// The loop count is the 16-bit little-endian value at the end, after four zero bytes.
Bytes_ Anim(int schleifen) { return {0, 0, 0, 0, static_cast<std::uint8_t>(schleifen), static_cast<std::uint8_t>(schleifen >> 8)}; }

// An ANMF frame of a single-coloured lossless image; `kopfW`/`kopfH` is what the header
// claims (the image's own size unless given).
Bytes_ Anmf(int x2, int y2, int w, int h, int dauer, std::uint8_t flags, std::array<std::uint8_t, 4> farbe,
            int kopfW = 0, int kopfH = 0) {
  Bytes_ d;
  Le24(d, static_cast<std::uint32_t>(x2));
  Le24(d, static_cast<std::uint32_t>(y2));
  // A claimed size of 0 means the image's own size. A claim that differs from it builds the
  // contradiction between header and image that the Failures test expects to be rejected.
  Le24(d, static_cast<std::uint32_t>((kopfW ? kopfW : w) - 1));
  Le24(d, static_cast<std::uint32_t>((kopfH ? kopfH : h) - 1));
  Le24(d, static_cast<std::uint32_t>(dauer));
  d.push_back(flags);
  const Bytes_ vp8l = Vp8lEinfarbig(w, h, farbe[0], farbe[1], farbe[2], farbe[3]);
  const Bytes_ innen = Riff({{"VP8L", vp8l}});
  // Riff wraps the image in a complete file, and skipping its 12 bytes (RIFF, length, WEBP) leaves
  // just the chunk with its own header, which is what follows the frame header inside ANMF.
  d.insert(d.end(), innen.begin() + 12, innen.end());
  return d;
}

// Runs f and returns "Art: Meldung" of the Fehler it throws, or an empty string if it throws
// nothing, so a missing failure shows up as a text mismatch. Exceptions of other types pass
// through and fail the test.
std::string Meldung(auto&& f) {
  try {
    f();
  } catch (const Fehler& e) {
    return std::string(e.Art()) + ": " + e.Meldung();
  }
  return "";
}

// The pointer leads into the image's own buffer, so the image must outlive its use; a temporary
// image is fine only within the same expression. x and y are not checked against the size.
const std::uint8_t* Pixel(const RgbaImage& b, int x, int y) { return &b.get_Rgba()[(static_cast<std::size_t>(y) * b.get_Width() + x) * 4]; }

TEST(WebPContainer, StillTakesTheFirstImageChunkAfterPaddedChunks) {
  // The ICCP payload has three bytes, so a pad byte follows it. A walk that forgot the padding
  // would look for the VP8L header one byte too early.
  const Bytes_ datei = Riff({{"ICCP", {1, 2, 3}}, {"VP8L", Vp8lEinfarbig(2, 1, 9, 8, 7, 255)}});
  const RgbaImage bild = WebPDecoder::Decode(datei);
  EXPECT_EQ(bild.get_Rgba(), (Bytes_{9, 8, 7, 255, 9, 8, 7, 255}));
  // A still passed to DecodeAnimation comes back as a single frame with no delay and loop count 0.
  const WebPAnimation anim = WebPDecoder::DecodeAnimation(datei, 32'000'000);
  EXPECT_EQ(anim.Width, 2);
  EXPECT_EQ(anim.LoopCount, 0);
  ASSERT_EQ(anim.Frames->size(), 1u);
  EXPECT_EQ((*anim.Frames)[0].DelayMilliseconds, 0);
}

TEST(WebPContainer, Failures) {
  // Eleven bytes, one short of the 12-byte file header.
  const Bytes_ kurz = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B'};
  EXPECT_EQ(Meldung([&] { WebPDecoder::Decode(kurz); }), "UngueltigeDaten: Kein WebP (RIFF/WEBP-Kopf fehlt).");
  Bytes_ abgeschnitten = Riff({{"VP8L", Vp8lEinfarbig(1, 1, 0, 0, 0, 0)}});
  abgeschnitten.resize(abgeschnitten.size() - 2);  // the pad byte and one byte of the payload
  EXPECT_EQ(Meldung([&] { WebPDecoder::Decode(abgeschnitten); }), "UngueltigeDaten: WebP-Chunk abgeschnitten.");
  EXPECT_EQ(Meldung([&] { WebPDecoder::DecodeAnimation(abgeschnitten, 1); }), "UngueltigeDaten: WebP-Chunk abgeschnitten.");
  // Frames without ANIM: the still path, which finds no top-level image.
  const Bytes_ ohneAnim = Riff({{"VP8X", Vp8x(4, 4)}, {"ANMF", Anmf(0, 0, 2, 2, 10, 0, {1, 2, 3, 255})}});
  EXPECT_EQ(Meldung([&] { WebPDecoder::DecodeAnimation(ohneAnim, 32'000'000); }),
            "NichtUnterstuetzt: WebP ohne dekodierbares VP8L- oder VP8-Bild.");
  const Bytes_ falsch = Riff({{"ANIM", Anim(0)}, {"ANMF", Anmf(0, 0, 10, 10, 10, 0, {1, 2, 3, 255}, 10, 11)}});
  EXPECT_EQ(Meldung([&] { WebPDecoder::DecodeAnimation(falsch, 32'000'000); }),
            "UngueltigeDaten: WebP: der ANMF-Kopf nennt 10x11, das Bild ist aber 10x10.");
  // The canvas of 8001 x 8000 has 64,008,000 pixels, while the only frame is 1 x 1: the refusal
  // depends on the canvas, not on the size of the frame.
  const Bytes_ riesig = Riff({{"VP8X", Vp8x(8001, 8000)}, {"ANIM", Anim(0)}, {"ANMF", Anmf(0, 0, 1, 1, 10, 0, {1, 2, 3, 255})}});
  EXPECT_EQ(Meldung([&] { WebPDecoder::DecodeAnimation(riesig, 32'000'000); }),
            "NichtUnterstuetzt: WebP-Flaeche ueberschreitet den Pixel-Deckel.");
}

TEST(WebPContainer, BudgetCutsTheAnimationAfterTheLastFrameThatFits) {
  // Each frame is kept as a full canvas of 4000 x 2000 = 8,000,000 pixels, however small its ANMF
  // image is. Four of them use up the budget of 32,000,000 exactly, and a fifth would exceed it,
  // so two of the six are dropped without an error.
  std::vector<std::pair<std::string, Bytes_>> chunks = {{"VP8X", Vp8x(4000, 2000)}, {"ANIM", Anim(2)}};
  for (int i = 0; i < 6; ++i) chunks.push_back({"ANMF", Anmf(i, 0, 1, 1, 10, 0, {255, 0, 0, 255})});
  const WebPAnimation anim = WebPDecoder::DecodeAnimation(Riff(chunks), 32'000'000);
  EXPECT_EQ(anim.Frames->size(), 4u);
  EXPECT_EQ(anim.LoopCount, 2);
  // Offsets count in units of two pixels.
  EXPECT_EQ(Pixel(*(*anim.Frames)[3].Image, 6, 0)[0], 255);
  // The frames paint x = 0, 2, 4 and 6, so the odd column between the last two stays empty.
  EXPECT_EQ(Pixel(*(*anim.Frames)[3].Image, 5, 0)[0], 0);
}

TEST(WebPContainer, CanvasFromTheFirstFrameClipsLaterOnesAndStrayBytesEndTheWalk) {
  Bytes_ datei = Riff({{"ANIM", Anim(0)},
                       {"ANMF", Anmf(1, 0, 2, 2, 30, 0, {0, 0, 255, 255})},
                       {"ANMF", Anmf(1, 1, 3, 3, 40, 0, {0, 255, 0, 255})}});
  // Seven bytes cannot hold an eight-byte chunk header, so the walk ends quietly here, whereas a
  // chunk whose payload is cut short is an error.
  datei.insert(datei.end(), {1, 2, 3, 4, 5, 6, 7});
  const WebPAnimation anim = WebPDecoder::DecodeAnimation(datei, 32'000'000);
  // There is no VP8X, so the first frame sets the canvas: offset 2 plus width 2 gives 4, offset 0
  // plus height 2 gives 2. The second frame starts at (2, 2), below the last row, and changes
  // nothing.
  EXPECT_EQ(anim.Width, 4);
  EXPECT_EQ(anim.Height, 2);
  ASSERT_EQ(anim.Frames->size(), 2u);
  EXPECT_EQ((*anim.Frames)[1].DelayMilliseconds, 40);
  const RgbaImage& b = *(*anim.Frames)[1].Image;
  EXPECT_EQ(Pixel(b, 2, 0)[2], 255);  // the first frame's blue
  EXPECT_EQ(Pixel(b, 3, 1)[1], 0);    // (2, 2) is off the canvas: row 1 keeps blue
}

TEST(WebPContainer, DisposeIsSeenByTheNextFrameOnly) {
  const Bytes_ datei = Riff({{"VP8X", Vp8x(4, 2)},
                             {"ANIM", Anim(0)},
                             {"ANMF", Anmf(0, 0, 4, 2, 10, 0x01, {200, 0, 0, 255})},
                             {"ANMF", Anmf(1, 0, 1, 1, 10, 0, {0, 0, 200, 255})}});
  const WebPAnimation anim = WebPDecoder::DecodeAnimation(datei, 32'000'000);
  ASSERT_EQ(anim.Frames->size(), 2u);
  // The first frame's stored picture must keep its red although the canvas is cleared afterwards;
  // this would fail if the frames shared the canvas memory.
  EXPECT_EQ(Pixel(*(*anim.Frames)[0].Image, 0, 0)[0], 200);
  const RgbaImage& zweites = *(*anim.Frames)[1].Image;
  // The first frame covered the whole canvas and was disposed, so outside the second frame's
  // single pixel at (2, 0) everything is transparent.
  EXPECT_EQ(std::vector<int>(Pixel(zweites, 0, 0), Pixel(zweites, 0, 0) + 4), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Pixel(zweites, 2, 0)[2], 200);
}

TEST(WebPContainer, SemiTransparentFramesBlendStraightAlpha) {
  // Half-transparent red on the empty canvas keeps its colour; over opaque blue it is the
  // plain mix; the no-blend flag replaces the pixel.
  const Bytes_ datei = Riff({{"VP8X", Vp8x(6, 1)},
                             {"ANIM", Anim(0)},
                             {"ANMF", Anmf(1, 0, 2, 1, 10, 0, {0, 0, 255, 255})},
                             {"ANMF", Anmf(0, 0, 6, 1, 10, 0, {255, 0, 0, 128})},
                             {"ANMF", Anmf(2, 0, 1, 1, 10, 0x02, {0, 255, 0, 7})}});
  const WebPAnimation anim = WebPDecoder::DecodeAnimation(datei, 32'000'000);
  ASSERT_EQ(anim.Frames->size(), 3u);
  const RgbaImage& b = *(*anim.Frames)[2].Image;
  // The mix is divided by the resulting alpha; without that, red over the empty canvas would fall
  // from 255 to 128.
  EXPECT_EQ(std::vector<int>(Pixel(b, 0, 0), Pixel(b, 0, 0) + 4), (std::vector<int>{255, 0, 0, 128}));
  // Red is 255 * 128 / 255 = 128, blue keeps 255 * 127 / 255 = 127, and the opaque ground keeps
  // the alpha at 255.
  EXPECT_EQ(std::vector<int>(Pixel(b, 2, 0), Pixel(b, 2, 0) + 4), (std::vector<int>{128, 0, 127, 255}));
  EXPECT_EQ(std::vector<int>(Pixel(b, 4, 0), Pixel(b, 4, 0) + 4), (std::vector<int>{0, 255, 0, 7}));
}

TEST(WebPContainer, PaintAndClearSkipWhatLiesOffTheCanvas) {
  std::vector<std::uint8_t> leinwand(2 * 2 * 4, 9);
  const RgbaImage bild(3, 3, std::vector<std::uint8_t>(36, 1));
  // With the last argument true the pixels are copied, even at alpha 1. Only the image's pixel (0,
  // 0) lands on the canvas, at (1, 1).
  WebPDecoder::Male(leinwand.data(), 2, 2, bild, 1, 1, true);
  EXPECT_EQ(leinwand, (std::vector<std::uint8_t>{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 1, 1, 1}));
  // At offset -2 only the image's pixel (2, 2) hits the canvas. Blending gives alpha 1 + 9 * 254 /
  // 255 = 9.96, rounded to 10.
  WebPDecoder::Male(leinwand.data(), 2, 2, bild, -2, -2, false);
  EXPECT_EQ(leinwand[3], 10);  // only (0, 0) is on the canvas: alpha 1 over 9
  // Restores the blended pixel so that the whole canvas can be compared after clearing.
  std::fill(leinwand.begin(), leinwand.begin() + 4, 9);
  // The 5 x 5 area from (1, 0) is clipped to the right column, so the second and fourth pixels
  // become zero.
  WebPDecoder::Loesche(leinwand.data(), 2, 2, 1, 0, 5, 5);
  EXPECT_EQ(leinwand, (std::vector<std::uint8_t>{9, 9, 9, 9, 0, 0, 0, 0, 9, 9, 9, 9, 0, 0, 0, 0}));
}

// A 16 x 16 key frame of ten bytes: every partition reads zeros.
Bytes_ Vp8Grau() { return {0x10, 0x00, 0x00, 0x9D, 0x01, 0x2A, 16, 0, 16, 0}; }

TEST(WebPContainer, AlphaChunkBeforeALossyImage) {
  Bytes_ roh = {0x00};  // raw, no filter
  for (int i = 0; i < 256; ++i) roh.push_back(static_cast<std::uint8_t>(i));
  const RgbaImage b = WebPDecoder::Decode(Riff({{"VP8X", Vp8x(16, 16)}, {"ALPH", roh}, {"VP8 ", Vp8Grau()}}));
  // Row 2, column 5 is alpha byte 2 * 16 + 5 = 37.
  EXPECT_EQ(Pixel(b, 5, 2)[3], 37);
  // Filter 3 (gradient): all residuals 1 give 1, 2, 3 … along row 0 and column 0 and
  // clip(L + T - TL) inside.
  Bytes_ gradient = {0x0C};
  // One header byte and 256 residuals, one per pixel. In the header 0x0C the filter sits in bits 2
  // and 3, and the compression in the two lowest bits is 0, meaning raw.
  gradient.resize(257, 1);
  // The alpha chunk takes effect here without a VP8X chunk before it.
  const RgbaImage g = WebPDecoder::Decode(Riff({{"ALPH", gradient}, {"VP8 ", Vp8Grau()}}));
  EXPECT_EQ(Pixel(g, 0, 0)[3], 1);
  EXPECT_EQ(Pixel(g, 3, 0)[3], 4);
  EXPECT_EQ(Pixel(g, 0, 2)[3], 3);
  EXPECT_EQ(Pixel(g, 1, 1)[3], 4);  // 2 + 2 - 1, plus the residual 1
  // Lossless: the green channel of a headerless stream of the frame's size.
  const Bytes_ vp8l = Vp8lEinfarbig(16, 16, 0, 99, 0, 0);
  Bytes_ verlustfrei = {0x01};
  // The five bytes left out are the VP8L signature and the packed dimensions; the alpha stream has
  // no size of its own and takes the 16 x 16 of the VP8 frame.
  verlustfrei.insert(verlustfrei.end(), vp8l.begin() + 5, vp8l.end());
  EXPECT_EQ(Pixel(WebPDecoder::Decode(Riff({{"ALPH", verlustfrei}, {"VP8 ", Vp8Grau()}})), 15, 15)[3], 99);

  // One header byte leaves 99 alpha bytes for 256 pixels, the numbers in the message.
  const Bytes_ kurz(100, 0);
  EXPECT_EQ(Meldung([&] { WebPDecoder::Decode(Riff({{"ALPH", kurz}, {"VP8 ", Vp8Grau()}})); }),
            "UngueltigeDaten: WebP: ALPH-Chunk abgeschnitten (99 von 256 Bytes).");
  const Bytes_ kaputt = {0x01, 0xFF, 0xFF};
  // Only the start of the message is fixed; the detail after the colon may vary.
  EXPECT_EQ(Meldung([&] { WebPDecoder::Decode(Riff({{"ALPH", kaputt}, {"VP8 ", Vp8Grau()}})); }).rfind("UngueltigeDaten: WebP: ALPH-Daten beschaedigt: ", 0), 0u);
  EXPECT_EQ(Meldung([&] { WebPDecoder::Decode(Riff({{"ALPH", {0x02}}, {"VP8 ", Vp8Grau()}})); }),
            "NichtUnterstuetzt: WebP: ALPH-Kompression 2 wird nicht unterstuetzt.");
  // An empty alpha chunk is an error and is not treated like a missing one, which leaves the image
  // opaque.
  EXPECT_EQ(Meldung([&] { WebPDecoder::Decode(Riff({{"ALPH", {}}, {"VP8 ", Vp8Grau()}})); }),
            "UngueltigeDaten: WebP: ALPH-Chunk ohne Kopfbyte.");
  // Without an alpha chunk the lossy image is opaque.
  EXPECT_EQ(Pixel(WebPDecoder::Decode(Riff({{"VP8 ", Vp8Grau()}})), 3, 3)[3], 255);
}

TEST(WebPContainer, AnimationPrintsAsARecord) {
  const WebPAnimation a{3, 4, MacheListe<AnimationFrame>({}), 5};
  EXPECT_EQ(a.ToString(), "WebPAnimation { Width = 3, Height = 4, Frames = [], LoopCount = 5 }");
  // Equality goes by which list Frames refers to, not by its contents, so two records with equal
  // numbers and separate empty lists differ.
  EXPECT_EQ(a, a);
  EXPECT_NE(a, (WebPAnimation{3, 4, MacheListe<AnimationFrame>({}), 5}));  // another list
}

}  // namespace
}  // namespace ostrel::imaging
