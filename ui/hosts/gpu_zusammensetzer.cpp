/*
 * Copies CPU-drawn frames into a texture and shows them through a device and window target. Oeffne
 * lets Waehle go through the interfaces and calls Versuche for each candidate; the first one that
 * yields both a device and a target wins. Zeige then works on that pair for each frame and creates
 * the texture itself, on the first frame and after a size change. Expected GPU errors become null
 * or false, so the caller can fall back to the CPU, while other exception types pass through.
 */
#include "ui/hosts/gpu_zusammensetzer_intern.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <mutex>

#include "base/fehler.h"
#include "base/text.h"
#include "gpu/gpu_fehler.h"

namespace ostrel::ui {

using gpu::GpuSchnittstelle;

// The surface's pixel words A<<24 | R<<16 | G<<8 | B are the texture's B, G, R, A bytes
// only in little-endian memory, which every platform with a backend has.
static_assert(std::endian::native == std::endian::little);

IMerkspeicher* GpuZusammensetzer::get_RechnerMerker() {
  // The initialiser runs once per process, so a failure is kept as null too and is not retried by
  // later calls.
  static IMerkspeicher* speicher = []() -> IMerkspeicher* {
    try {
      return DateiMerkspeicher::FuerAnwendung(Anwendung).release();
    } catch (const EAFehler&) {
    } catch (const ArgumentFehler&) {
    } catch (const NichtUnterstuetzt&) {
    }
    return nullptr;
  }();
  return speicher;
}

std::optional<std::u16string> GpuZusammensetzer::LiesSicher(IMerkspeicher* speicher) {
  if (!speicher) return std::nullopt;
  try {
    return speicher->Lies(Schluessel);
  } catch (const EAFehler&) {
  } catch (const ArgumentFehler&) {
  } catch (const UngueltigeOperation&) {
  }
  return std::nullopt;
}

void GpuZusammensetzer::SchreibeSicher(IMerkspeicher* speicher, std::optional<std::u16string_view> wert) {
  if (!speicher) return;
  try {
    speicher->Schreibe(Schluessel, wert);
  } catch (const EAFehler&) {
  } catch (const ArgumentFehler&) {
  } catch (const UngueltigeOperation&) {
  }
}

std::optional<GpuSchnittstelle> GpuZusammensetzer::LiesSchnittstelle(std::u16string_view text) {
  const std::string t = Utf16ZuUtf8(text);
  for (auto s : {GpuSchnittstelle::D3D11, GpuSchnittstelle::Vulkan, GpuSchnittstelle::OpenGLES, GpuSchnittstelle::Metal}) {
    if (t == gpu::NameVon(s)) return s;
  }
  std::int32_t zahl = 0;
  // The whole text must be a number: "2" is accepted, while "2x" stops before the end and is
  // rejected, as is "7" by the range check below.
  const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), zahl);
  if (fehler != std::errc() || ende != t.data() + t.size() || t.empty()) return std::nullopt;
  if (zahl < 1 || zahl > 4) return std::nullopt;
  return GpuSchnittstelle(zahl);
}

std::unique_ptr<GpuZusammensetzer> GpuZusammensetzer::Versuche(GpuSchnittstelle schnittstelle,
                                                               const gpu::GpuFenster& fenster, std::int32_t breite,
                                                               std::int32_t hoehe) {
  auto geraet = gpu::Gpu::Oeffne(schnittstelle);
  if (!geraet) return nullptr;
  try {
    // A window without an area still gets a target of at least 1 by 1; Zeige resizes it with the
    // first real frame.
    auto ziel = geraet->NeuesFensterziel(fenster, std::max(breite, 1), std::max(hoehe, 1));
    return std::make_unique<GpuZusammensetzer>(std::move(geraet), std::move(ziel));
  } catch (const gpu::GpuException&) {
  } catch (const ArgumentFehler&) {
  }
  // Reached only when creating the target failed, before geraet was moved from, so the device is
  // still owned here.
  geraet->Dispose();
  return nullptr;
}

std::unique_ptr<GpuZusammensetzer> GpuZusammensetzer::Oeffne(const gpu::GpuFenster& fenster, std::int32_t breite,
                                                             std::int32_t hoehe, const GpuWahl& wahl,
                                                             IMerkspeicher* speicher) {
  return Waehle<GpuZusammensetzer>(wahl, speicher, [&](GpuSchnittstelle s) { return Versuche(s, fenster, breite, hoehe); });
}

bool GpuZusammensetzer::Zeige(std::span<const raster::PixelRechteck> rechtecke, const raster::PixelFlaeche& flaeche) {
  const std::int32_t b = flaeche.get_Breite(), h = flaeche.get_Hoehe();
  // An empty surface counts as success, because false would make GpuAnschluss drop the compositor
  // for the rest of the window's life.
  if (b <= 0 || h <= 0) return true;
  const auto pixel = flaeche.get_Pixel();
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(pixel.data()), pixel.size_bytes());
  const std::int64_t zeile = std::int64_t(b) * 4;
  try {
    // A new texture holds nothing from earlier frames, so a size change uploads the whole surface
    // and ignores the rectangles.
    if (!textur_ || textur_->get_Breite() != b || textur_->get_Hoehe() != h) {
      if (textur_) textur_->Dispose();
      textur_.reset();
      textur_ = geraet_->NeueTextur(b, h, gpu::GpuFormat::Bgra);
      ziel_->Groesse(b, h);
      textur_->Schreibe(0, 0, b, h, bytes, zeile);
    } else {
      for (const auto& r : rechtecke) {
        const raster::PixelRechteck teil = r.Schnitt(flaeche.get_Gesamt());
        if (teil.get_IstLeer()) continue;
        // Byte offset of the rectangle's first pixel: at width 800 a row has 3200 bytes, so X 10,
        // Y 2 starts at 40 + 6400 = 6440. The full row length is passed along as the stride, since
        // the rectangle's rows are not contiguous.
        const std::size_t anfang = std::size_t(teil.X) * 4 + std::size_t(teil.Y) * std::size_t(zeile);
        textur_->Schreibe(teil.X, teil.Y, teil.Breite, teil.Hoehe, bytes.subspan(anfang), zeile);
      }
    }
    ziel_->Beginne({0, 0, 0, 0});
    // The complete texture is drawn at its own size on each frame, even if only a small rectangle
    // or none was uploaded.
    ziel_->Zeichne(*textur_, {0, 0, float(b), float(h)}, {0, 0, float(b), float(h)}, 1);
    ziel_->Zeige();
    return true;
  } catch (const gpu::GpuException&) {
  } catch (const ArgumentFehler&) {
  } catch (const ObjektEntsorgt&) {
  }
  return false;
}

void GpuZusammensetzer::Dispose() noexcept {
  // Textures and targets go before the device that made them.
  if (textur_) textur_->Dispose();
  if (ziel_) ziel_->Dispose();
  if (geraet_) geraet_->Dispose();
  // Clearing the pointers makes a second Dispose, such as the destructor's after an explicit call,
  // do nothing.
  textur_.reset();
  ziel_.reset();
  geraet_.reset();
}

}  // namespace ostrel::ui
