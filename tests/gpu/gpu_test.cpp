/*
 * Checks how windows compare and print, how Gpu::Oeffne answers for missing, working and throwing
 * factories, and whether the CPU test device behaves as the other tests rely on. The opening tests
 * share one registry through static calls, so what a test registers has to be gone again when it
 * ends. The device tests bypass the registry: they take a device straight from the attrappe, run
 * upload, draw and Zeige, and read the outcome from its shared state.
 */
#include "gpu/gpu.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/fehler.h"
#include "gpu/gpu_fehler.h"
#include "tests/gpu/gpu_attrappe.h"

namespace ostrel::gpu {
namespace {

TEST(GpuFensterTest, ValueEqualityAndTheRealKind) {
  const GpuFenster a{0, 0x1234, GpuFensterArt::Automatisch};
  EXPECT_EQ(a, (GpuFenster{0, 0x1234, GpuFensterArt::Automatisch}));
  EXPECT_NE(a, (GpuFenster{0, 0x1234, GpuFensterArt::MetalSchicht}));
  EXPECT_NE(a, (GpuFenster{1, 0x1234, GpuFensterArt::Automatisch}));
  // Automatisch resolves to the Metal layer here, while an explicit kind such as X11 comes back
  // unchanged.
  EXPECT_EQ(a.get_Wirklich(), GpuFensterArt::MetalSchicht);
  EXPECT_EQ((GpuFenster{0, 0, GpuFensterArt::X11}).get_Wirklich(), GpuFensterArt::X11);
  EXPECT_EQ(a.ToString(), "GpuFenster { Anzeige = 0, Fenster = 4660, Art = Automatisch, Wirklich = MetalSchicht }");
}

TEST(GpuOeffne, OnlyRegisteredInterfacesOpen) {
  EXPECT_EQ(Gpu::Schnittstellen(), std::vector<GpuSchnittstelle>{GpuSchnittstelle::Metal});
  EXPECT_EQ(Gpu::Oeffne(GpuSchnittstelle::D3D11), nullptr);
  EXPECT_EQ(Gpu::Oeffne(GpuSchnittstelle::Metal), nullptr);  // no backend in this build
  test::GpuAttrappe attrappe;
  attrappe.Registriere(GpuSchnittstelle::Metal);
  auto geraet = Gpu::Oeffne(GpuSchnittstelle::Metal);
  ASSERT_NE(geraet, nullptr);
  EXPECT_EQ(Gpu::Oeffne(GpuSchnittstelle::D3D11), nullptr);
  // Disposing twice must count once: a second decrement would leave OffeneGeraete at -1 instead of
  // 0.
  geraet->Dispose();
  geraet->Dispose();
  EXPECT_EQ(attrappe.get_Zustand().OffeneGeraete, 0);
}

TEST(GpuOeffne, ExpectedFailuresGiveNullOthersPropagate) {
  // Registers a Vulkan factory that throws what it is handed. Every call replaces the factory
  // before it, and the return after werfen() is there to satisfy the return type.
  auto mit = [](auto werfen) {
    Gpu::Registriere(GpuSchnittstelle::Vulkan, [werfen]() -> std::unique_ptr<IGpuGeraet> { werfen(); return nullptr; });
  };
  mit([] { throw GpuException("kaputt"); });
  EXPECT_EQ(Gpu::Oeffne(GpuSchnittstelle::Vulkan), nullptr);
  mit([] { throw NichtUnterstuetzt("keine Bibliothek"); });
  EXPECT_EQ(Gpu::Oeffne(GpuSchnittstelle::Vulkan), nullptr);
  mit([] { throw UngueltigeOperation("falsch"); });
  EXPECT_EQ(Gpu::Oeffne(GpuSchnittstelle::Vulkan), nullptr);
  // An I/O error or a programming error says nothing about whether the interface is available, so
  // Oeffne lets both through instead of turning them into null.
  mit([] { throw EAFehler("Platte"); });
  EXPECT_THROW(Gpu::Oeffne(GpuSchnittstelle::Vulkan), EAFehler);
  mit([] { throw std::logic_error("Fehler im Programm"); });
  EXPECT_THROW(Gpu::Oeffne(GpuSchnittstelle::Vulkan), std::logic_error);
  // A null factory makes Vulkan open as null again, so the throwing lambda does not outlast this
  // test.
  Gpu::Registriere(GpuSchnittstelle::Vulkan, nullptr);
  EXPECT_EQ(Gpu::Oeffne(GpuSchnittstelle::Vulkan), nullptr);
}

TEST(GpuAttrappeTest, UploadsDrawsAndPresentsWhatItWasGiven) {
  test::GpuAttrappe attrappe;
  auto geraet = attrappe.Oeffne();
  auto textur = geraet->NeueTextur(4, 2, GpuFormat::Bgra);
  auto ziel = geraet->NeuesFensterziel({0, 1, GpuFensterArt::Automatisch}, 4, 2);
  // Two pixels per row: B, G, R, A.
  const std::uint8_t daten[] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
  // The stride of 8 bytes is two BGRA pixels; the region covers columns 1 and 2 of both rows.
  textur->Schreibe(1, 0, 2, 2, daten, 8);
  ziel->Beginne({0, 0, 0, 0});
  ziel->Zeichne(*textur, {0, 0, 4, 2}, {0, 0, 4, 2}, 1);
  ziel->Zeige();
  const auto& z = attrappe.get_Zustand();
  ASSERT_EQ(z.Gezeigt.size(), 8u);
  EXPECT_EQ(z.Gezeigt[0], 0u);
  // Bytes 1, 2, 3, 255 are B, G, R, A and become 0xFF030201. Index 6 is row 1, column 2 of a
  // target 4 wide, which holds the last pixel 10, 11, 12, 255.
  EXPECT_EQ(z.Gezeigt[1], 0xFF030201u);
  EXPECT_EQ(z.Gezeigt[6], 0xFF0C0B0Au);
  ASSERT_EQ(z.Hochladungen.size(), 1u);
  EXPECT_EQ(z.Hochladungen[0].X, 1);
  EXPECT_EQ(z.Protokoll.back(), "Zeige");
  ziel->Dispose();
  textur->Dispose();
  geraet->Dispose();
  EXPECT_EQ(z.OffeneTexturen + z.OffeneZiele + z.OffeneGeraete, 0);
}

TEST(GpuAttrappeTest, DisposedDeviceAndCommandedFailures) {
  test::GpuAttrappe attrappe;
  auto geraet = attrappe.Oeffne();
  EXPECT_THROW(geraet->NeuesFensterziel({0, 0, GpuFensterArt::MetalSchicht}, 4, 4), GpuException);
  // NV12 stores one chroma pair per 2 × 2 pixels, so the odd width 101 is refused.
  EXPECT_THROW(geraet->NeueTextur(101, 100, GpuFormat::Nv12), BereichsFehler);
  auto textur = geraet->NeueTextur(2, 2, GpuFormat::Bgra);
  // Counts from the next call: the first Schreibe passes, the second throws, and the third passes
  // again because the order is spent.
  attrappe.ScheitereBei(test::Schritt::Schreibe, 2);
  const std::uint8_t daten[16] = {};
  textur->Schreibe(0, 0, 2, 2, daten, 8);
  EXPECT_THROW(textur->Schreibe(0, 0, 2, 2, daten, 8), GpuException);
  textur->Schreibe(0, 0, 2, 2, daten, 8);
  // The texture was not disposed itself; losing its device is enough to make it unusable.
  geraet->Dispose();
  EXPECT_THROW(textur->Schreibe(0, 0, 2, 2, daten, 8), ObjektEntsorgt);
  EXPECT_THROW(geraet->NeueTextur(2, 2, GpuFormat::Bgra), ObjektEntsorgt);
}

TEST(GpuAttrappeTest, Nv12FramesConvertAsTheFragmentStageDoes) {
  test::GpuAttrappe attrappe;
  auto geraet = attrappe.Oeffne();
  auto textur = geraet->NeueTextur(2, 2, GpuFormat::Nv12);
  auto ziel = geraet->NeuesFensterziel({0, 1, GpuFensterArt::MetalSchicht}, 2, 2);
  // Luma 235 (white) and 16 (black) rows, neutral chroma.
  const std::uint8_t daten[] = {235, 235, 16, 16, 128, 128};
  // Four luma bytes in rows of 2, followed by one interleaved chroma pair for the whole 2 × 2
  // block.
  textur->Schreibe(0, 0, 2, 2, daten, 2);
  ziel->Zeichne(*textur, {0, 0, 2, 2}, {0, 0, 2, 2}, 1);
  ziel->Zeige();
  // Video range maps luma 16 to 0 and 235 to 255, so row 0 turns opaque white and row 1 opaque
  // black.
  EXPECT_EQ(attrappe.get_Zustand().Gezeigt[0], 0xFFFFFFFFu);
  EXPECT_EQ(attrappe.get_Zustand().Gezeigt[3], 0xFF000000u);
}

}  // namespace
}  // namespace ostrel::gpu
