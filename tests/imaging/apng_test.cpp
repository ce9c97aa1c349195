/*
 * Checks the animated PNG reader against reference pictures and against bytes built by hand.
 * Fixture files are read whole into memory and handed to ApngImage, which first tells whether they
 * are animated and then decodes them under the default budget; libpng, through a test helper,
 * supplies the pixels to compare with. Two inner steps, reading a frame's control data and
 * wrapping one frame as a PNG of its own, are tested directly on small arrays.
 */
#include "imaging/apng.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "imaging/grenzen.h"
#include "imaging/png_decoder.h"
#include "libpng_anker.h"

namespace ostrel::imaging {
namespace {

std::vector<std::uint8_t> Lies(const std::filesystem::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  // The empty second iterator stands for the end of the stream. A file that cannot be opened gives
  // an empty vector, not an exception.
  return {std::istreambuf_iterator<char>(f), {}};
}

const std::filesystem::path Faelle = OSTREL_BILDFAELLE;

TEST(Apng, OpaqueFramesFromApngasmMatchApngdis) {
  const std::filesystem::path ordner = std::filesystem::path(OSTREL_PNGKORPUS) / "apng";
  const auto datei = Lies(ordner / "anim.png");
  ASSERT_TRUE(ApngImage::IsAnimated(datei));
  const ApngAnimation a = ApngImage::DecodeAnimation(datei, StandardBildfolgenBudget);
  EXPECT_EQ(a.Width, 40);
  EXPECT_EQ(a.Height, 30);
  ASSERT_EQ(a.Frames->size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto anker = test::LibpngDekodiere(Lies(ordner / ("apngframe" + std::to_string(i + 1) + ".png")));
    EXPECT_TRUE((*a.Frames)[i].Image->get_Rgba() == anker.Rgba);
    EXPECT_EQ((*a.Frames)[i].DelayMilliseconds, 100);
    test::SchreibePng(std::string(OSTREL_BINARY_DIR) + "/tests/imaging/apng_bild" + std::to_string(i + 1) + ".png",
                      40, 30, (*a.Frames)[i].Image->get_Rgba());
  }
}

TEST(Apng, RecognisedOnlyWhenAcTLComesBeforeTheImageData) {
  EXPECT_TRUE(ApngImage::IsAnimated(Lies(Faelle / "apng/delays.png")));
  EXPECT_FALSE(ApngImage::IsAnimated(Lies(Faelle / "apng/actl_spaet.png")));
  EXPECT_FALSE(ApngImage::IsAnimated(Lies(Faelle / "apng/still.png")));
  EXPECT_FALSE(ApngImage::IsAnimated(std::vector<std::uint8_t>{137, 80, 78, 71}));
  // A chunk length that runs past the end only ends the walk.
  std::vector<std::uint8_t> kaputt{137, 80, 78, 71, 13, 10, 26, 10, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd'};
  EXPECT_FALSE(ApngImage::IsAnimated(kaputt));
}

TEST(Apng, FrameControlAndRebuiltFile) {
  // Big-endian fields: sequence number 1, width 0x80000000, height 0, X 3, Y 4, delay 1/3, dispose
  // 2, blend 1. The width is one above the largest int32, and a third of a second becomes 333
  // milliseconds.
  const std::uint8_t fctl[26] = {0, 0, 0, 1, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 1, 0, 3, 2, 1};
  const ApngImage::Teilbild t = ApngImage::LiesFrameControl(fctl);
  EXPECT_EQ(t.Width, 2147483647);  // read unsigned, capped
  EXPECT_EQ(t.Height, 0);
  EXPECT_EQ(t.X, 3);
  EXPECT_EQ(t.Y, 4);
  EXPECT_EQ(t.DelayMilliseconds, 333);
  EXPECT_EQ(t.DisposeOp, 2);
  EXPECT_EQ(t.BlendOp, 1);
  // The rebuilt file is a standard PNG: libpng checks its CRCs.
  ApngImage::Teilbild klein;
  klein.Width = 0;
  klein.Height = 1;
  const std::uint8_t zeile[] = {0, 1, 2, 3, 4};
  klein.Data.resize(64);
  uLongf n = klein.Data.size();
  compress(klein.Data.data(), &n, zeile, sizeof zeile);
  klein.Data.resize(n);
  const std::uint8_t ihdr[13] = {0, 0, 0, 9, 0, 0, 0, 9, 8, 6, 0, 0, 0};
  // The header passed in says 9x9, but the size comes from the frame: its width of 0 is raised to
  // 1, so one filter byte and four RGBA bytes fill the picture.
  const auto png = ApngImage::BaueEinzelPng(ihdr, {{"gAMA", {0, 1, 0x86, 0xA0}}}, klein);
  const auto bild = test::LibpngDekodiere(png);
  EXPECT_EQ(bild.Breite, 1);
  EXPECT_EQ(bild.Rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(Apng, RecordPrintsItsFrames) {
  const auto a = ApngImage::DecodeAnimation(Lies(Faelle / "apng/blend_leer.png"), StandardBildfolgenBudget);
  EXPECT_EQ(a.ToString(),
            "ApngAnimation { Width = 1, Height = 1, Frames = [AnimationFrame { Image = RgbaImage, "
            "DelayMilliseconds = 100 }], LoopCount = 0 }");
  EXPECT_EQ(a, a);
  // A second decode of the same file compares unequal, so equality does not go by the printed
  // contents.
  EXPECT_NE(a, ApngImage::DecodeAnimation(Lies(Faelle / "apng/blend_leer.png"), StandardBildfolgenBudget));
}

}  // namespace
}  // namespace ostrel::imaging
