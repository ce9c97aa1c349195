// The Metal presenter on the platform's CPU device: the compositor's frame (upload,
// clear, one quad, present) reaches the CAMetalLayer's contents with the surface's pixels
// unchanged, and the Part's edge cases hold: presenting again, no drawable, resizing,
// half opacity, NV12, the compile error, foreign textures and a disposed device.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/fehler.h"
#include "gpu/gpu.h"
#include "gpu/gpu_fehler.h"
#include "ui/hosts/macos/mac_metal.h"
#include "ui/hosts/macos/objc.h"
#include "ui/platform/foundation/foundation.h"

namespace ostrel::ui::macos {
namespace {

using gpu::GpuFormat;

Handle NeueSchicht() {
  ObjC::LadeAppKit();
  return ObjC::Id(ObjC::Id(ObjC::Klasse("CAMetalLayer"), ObjC::Sel("layer")), ObjC::Sel("retain"));
}
std::vector<std::uint32_t> Inhalt(Handle schicht, std::int32_t& b, std::int32_t& h) {
  Handle bild = ObjC::Id(schicht, ObjC::Sel("contents"));
  b = h = 0;
  const std::uint32_t* p = plattform::coregraphics::Bildpunkte(reinterpret_cast<const void*>(bild), b, h);
  return p ? std::vector<std::uint32_t>(p, p + std::size_t(b) * std::size_t(h)) : std::vector<std::uint32_t>{};
}
std::span<const std::uint8_t> Bytes(const std::vector<std::uint32_t>& v) {
  return {reinterpret_cast<const std::uint8_t*>(v.data()), v.size() * 4};
}

struct Umgebung {
  std::unique_ptr<MetalGeraet> geraet = MetalGeraet::Oeffne();
  Handle schicht = NeueSchicht();
  ~Umgebung() { ObjC::V(schicht, ObjC::SelRelease()); }
};

// Premultiplied pixels with partial alpha, the words of a toolkit surface.
std::vector<std::uint32_t> Muster(int b, int h) {
  std::vector<std::uint32_t> v(std::size_t(b) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < b; ++x) {
      const std::uint32_t a = (x * 37 + y * 11) % 256, r = (x * 5) % (a + 1), g = (y * 3) % (a + 1), bl = (x + y) % (a + 1);
      v[std::size_t(y) * std::size_t(b) + std::size_t(x)] = a << 24 | r << 16 | g << 8 | bl;
    }
  return v;
}

TEST(MacMetal, TheCompositorsFrameReachesTheLayerUnchanged) {
  Umgebung u;
  ASSERT_TRUE(u.geraet);
  constexpr int B = 37, H = 23;
  auto pixel = Muster(B, H);
  auto ziel = u.geraet->NeuesFensterziel({0, std::uintptr_t(u.schicht), gpu::GpuFensterArt::MetalSchicht}, 1, 1);
  auto textur = u.geraet->NeueTextur(B, H, GpuFormat::Bgra);
  ziel->Groesse(B, H);
  textur->Schreibe(0, 0, B, H, Bytes(pixel), B * 4);
  for (int mal = 0; mal < 2; ++mal) {  // presenting again shows the same image
    ziel->Beginne({0, 0, 0, 0});
    ziel->Zeichne(*textur, {0, 0, B, H}, {0, 0, B, H}, 1);
    ziel->Zeige();
    std::int32_t b, h;
    EXPECT_EQ(Inhalt(u.schicht, b, h), pixel) << mal;
    EXPECT_EQ(b, B);
  }
  // A changed rectangle alone is uploaded from its place in the surface.
  pixel[5 * B + 7] = 0xFF102030u;
  textur->Schreibe(7, 5, 1, 1, Bytes(pixel).subspan((5 * B + 7) * 4), B * 4);
  ziel->Beginne({0, 0, 0, 0});
  ziel->Zeichne(*textur, {0, 0, B, H}, {0, 0, B, H}, 1);
  ziel->Zeige();
  std::int32_t b, h;
  EXPECT_EQ(Inhalt(u.schicht, b, h), pixel);
  textur->Dispose();
  ziel->Dispose();
  u.geraet->Dispose();
}

TEST(MacMetal, HalfOpacityNv12AndAHiddenLayer) {
  Umgebung u;
  auto ziel = u.geraet->NeuesFensterziel({0, std::uintptr_t(u.schicht), gpu::GpuFensterArt::MetalSchicht}, 2, 2);
  auto bgra = u.geraet->NeueTextur(2, 2, GpuFormat::Bgra);
  const std::vector<std::uint32_t> rot(4, 0xFFFF0000u);
  bgra->Schreibe(0, 0, 2, 2, Bytes(rot), 8);
  ziel->Beginne({0, 0, 0, 0});
  ziel->Zeichne(*bgra, {0, 0, 2, 2}, {0, 0, 2, 2}, 0.5f);
  ziel->Zeige();
  std::int32_t b, h;
  EXPECT_EQ(Inhalt(u.schicht, b, h), std::vector<std::uint32_t>(4, 0x80800000u));
  for (auto [luma, wort] : {std::pair{235, 0xFFFFFFFFu}, std::pair{16, 0xFF000000u}}) {
    auto nv12 = u.geraet->NeueTextur(2, 2, GpuFormat::Nv12);
    // Two luma rows, then one chroma row, all with the stride 2.
    const std::vector<std::uint8_t> daten{std::uint8_t(luma), std::uint8_t(luma), std::uint8_t(luma),
                                          std::uint8_t(luma), 128, 128};
    nv12->Schreibe(0, 0, 2, 2, daten, 2);
    ziel->Beginne({0, 0, 0, 0});
    ziel->Zeichne(*nv12, {0, 0, 2, 2}, {0, 0, 2, 2}, 1);
    ziel->Zeige();
    EXPECT_EQ(Inhalt(u.schicht, b, h), std::vector<std::uint32_t>(4, wort)) << luma;
    nv12->Dispose();
  }
  // Hidden, the layer gives no drawable: the frame runs, nothing new is shown, no error.
  const Handle vorher = ObjC::Id(u.schicht, ObjC::Sel("contents"));
  ObjC::VBool(u.schicht, ObjC::Sel("setHidden:"), true);
  ziel->Beginne({0, 0, 0, 0});
  ziel->Zeichne(*bgra, {0, 0, 2, 2}, {0, 0, 2, 2}, 1);
  EXPECT_NO_THROW(ziel->Zeige());
  EXPECT_EQ(ObjC::Id(u.schicht, ObjC::Sel("contents")), vorher);
  bgra->Dispose();
  ziel->Dispose();
}

// Neutral chroma cannot tell Cb from Cr, nor one chroma sample from its neighbour. A frame
// of BT.709 red (Y 63, Cb 102, Cr 240) beside grey, its rows longer than the frame, then
// the right half rewritten alone as BT.709 blue (Y 32, Cb 240, Cr 118), through the GPU
// factory. The fixed-point rule leaves one step of green in the red and of red in the blue.
TEST(MacMetal, Nv12WithRealChromaPresentsRedAndBlue) {
  MetalGeraet::MeldeAn();
  auto g = gpu::Gpu::Oeffne(gpu::GpuSchnittstelle::Metal);
  ASSERT_TRUE(g);
  const Handle schicht = NeueSchicht();
  auto ziel = g->NeuesFensterziel({0, std::uintptr_t(schicht), gpu::GpuFensterArt::MetalSchicht}, 4, 2);
  auto nv12 = g->NeueTextur(4, 2, GpuFormat::Nv12);
  // Stride 6: two luma rows, then the chroma row of two Cb, Cr pairs; 9 marks padding.
  const std::vector<std::uint8_t> rotGrau{63, 63, 126, 126, 9, 9,  //
                                          63, 63, 126, 126, 9, 9,  //
                                          102, 240, 128, 128, 9, 9};
  nv12->Schreibe(0, 0, 4, 2, rotGrau, 6);
  constexpr std::uint32_t Rot = 0xFFFF0100u, Blau = 0xFF0100FFu, Grau = 0xFF808080u;
  auto zeige = [&] {
    ziel->Beginne({0, 0, 0, 0});
    ziel->Zeichne(*nv12, {0, 0, 4, 2}, {0, 0, 4, 2}, 1);
    ziel->Zeige();
    std::int32_t b, h;
    return Inhalt(schicht, b, h);
  };
  EXPECT_EQ(zeige(), (std::vector<std::uint32_t>{Rot, Rot, Grau, Grau, Rot, Rot, Grau, Grau}));
  // The region x 2, width 2 of a source of stride 4: its chroma pair sits at x / 2.
  const std::vector<std::uint8_t> blau{9, 9, 32, 32, 9, 9, 32, 32, 9, 9, 240, 118};
  nv12->Schreibe(2, 0, 2, 2, std::span(blau).subspan(2), 4);
  EXPECT_EQ(zeige(), (std::vector<std::uint32_t>{Rot, Rot, Blau, Blau, Rot, Rot, Blau, Blau}));
  nv12->Dispose();
  ziel->Dispose();
  g->Dispose();
  ObjC::V(schicht, ObjC::SelRelease());
}

TEST(MacMetal, ErrorsOfTheParts) {
  Umgebung u;
  try {
    MetalGeraet::Oeffne("kernel void k() {}");
    ADD_FAILURE() << "compiled";
  } catch (const gpu::GpuException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("MSL übersetzen: program_source:1:1: error: ", 0), 0u) << e.what();
  }
  EXPECT_THROW(u.geraet->NeuesFensterziel({}, 4, 4), gpu::GpuException);
  auto ziel = u.geraet->NeuesFensterziel({0, std::uintptr_t(u.schicht), gpu::GpuFensterArt::MetalSchicht}, 4, 4);
  EXPECT_NO_THROW(ziel->Groesse(4, 4));
  EXPECT_THROW(ziel->Groesse(16385, 4), BereichsFehler);
  // A texture of another backend.
  struct Fremd : gpu::IGpuTextur {
    std::int32_t get_Breite() const noexcept override { return 1; }
    std::int32_t get_Hoehe() const noexcept override { return 1; }
    GpuFormat get_Format() const noexcept override { return GpuFormat::Bgra; }
    void Schreibe(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::span<const std::uint8_t>,
                  std::int64_t) override {}
    void Dispose() override {}
  } fremd;
  try {
    ziel->Zeichne(fremd, {0, 0, 1, 1}, {0, 0, 1, 1}, 1);
    ADD_FAILURE();
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "textur");
    EXPECT_STREQ(e.what(), "Die Textur gehört nicht zu einem Metal-Gerät.");
  }
  auto t = u.geraet->NeueTextur(2, 2, GpuFormat::Bgra);
  t->Dispose();
  ziel->Dispose();
  u.geraet->Dispose();
  EXPECT_THROW(u.geraet->NeueTextur(2, 2, GpuFormat::Bgra), ObjektEntsorgt);
}

TEST(MacMetal, TheGpuFactoryOpensThePresenter) {
  MetalGeraet::MeldeAn();
  auto g = gpu::Gpu::Oeffne(gpu::GpuSchnittstelle::Metal);
  ASSERT_TRUE(g);
  EXPECT_NE(dynamic_cast<MetalGeraet*>(g.get()), nullptr);
  g->Dispose();
  EXPECT_FALSE(gpu::Gpu::Oeffne(gpu::GpuSchnittstelle::D3D11));
}

}  // namespace
}  // namespace ostrel::ui::macos
