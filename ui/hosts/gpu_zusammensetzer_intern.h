#pragma once
// Presents a window's CPU-rendered frames through the GPU: one texture of the window's
// size, into which only the dirty rectangles are uploaded, drawn as one quad into the
// window's presentation target. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gpu/gpu.h"
#include "raster/pixel_flaeche.h"
#include "ui/hosts/gpu_wahl_intern.h"
#include "ui/input/merkspeicher.h"

namespace ostrel::ui {

class GpuZusammensetzer {
 public:
  static constexpr std::u16string_view Anwendung = u"Ostrel.UI";
  static constexpr std::u16string_view Schluessel = u"gpu.schnittstelle";

  GpuZusammensetzer(std::unique_ptr<gpu::IGpuGeraet> geraet, std::unique_ptr<gpu::IGpuZiel> ziel) noexcept
      : geraet_(std::move(geraet)), ziel_(std::move(ziel)) {}
  ~GpuZusammensetzer() { Dispose(); }
  GpuZusammensetzer(const GpuZusammensetzer&) = delete;
  GpuZusammensetzer& operator=(const GpuZusammensetzer&) = delete;

  // The per-user store of "Ostrel.UI", made on the first call; null when it cannot be
  // made (input-output, access, argument or platform errors). Never destroyed.
  static IMerkspeicher* get_RechnerMerker();

  static std::unique_ptr<GpuZusammensetzer> Oeffne(const gpu::GpuFenster& fenster, std::int32_t breite,
                                                   std::int32_t hoehe, const GpuWahl& wahl, IMerkspeicher* speicher);

  // The first interface of the choice for which `versuche` gives a result, the
  // remembered one first (when remembering); the store then names it, and a remembered
  // interface that failed is removed when nothing worked.
  template <class T>
  static std::unique_ptr<T> Waehle(const GpuWahl& wahl, IMerkspeicher* speicher,
                                   const std::function<std::unique_ptr<T>(gpu::GpuSchnittstelle)>& versuche);

  // Device and target for the window at (max(breite, 1), max(hoehe, 1)), or null.
  static std::unique_ptr<GpuZusammensetzer> Versuche(gpu::GpuSchnittstelle schnittstelle,
                                                     const gpu::GpuFenster& fenster, std::int32_t breite,
                                                     std::int32_t hoehe);

  // Uploads the rectangles (or the whole surface when the texture is new) and presents.
  // False: the GPU failed and the caller must present on the CPU.
  bool Zeige(std::span<const raster::PixelRechteck> rechtecke, const raster::PixelFlaeche& flaeche);
  void Dispose() noexcept;

  // Read and write the remembered interface, swallowing the store's expected failures
  // (reading then gives nothing).
  static std::optional<std::u16string> LiesSicher(IMerkspeicher* speicher);
  static void SchreibeSicher(IMerkspeicher* speicher, std::optional<std::u16string_view> wert);
  // A member name or number of a defined interface; case-sensitive.
  static std::optional<gpu::GpuSchnittstelle> LiesSchnittstelle(std::u16string_view text);

 private:
  std::unique_ptr<gpu::IGpuGeraet> geraet_;
  std::unique_ptr<gpu::IGpuZiel> ziel_;
  std::unique_ptr<gpu::IGpuTextur> textur_;
};

template <class T>
std::unique_ptr<T> GpuZusammensetzer::Waehle(const GpuWahl& wahl, IMerkspeicher* speicher,
                                             const std::function<std::unique_ptr<T>(gpu::GpuSchnittstelle)>& versuche) {
  if (!wahl.Merken) speicher = nullptr;
  const std::vector<gpu::GpuSchnittstelle> leer;
  const auto& reihe = wahl.Reihe ? *wahl.Reihe : leer;
  std::optional<gpu::GpuSchnittstelle> gescheitert;
  if (speicher) {
    const auto gemerkt = LiesSicher(speicher);
    const auto s = gemerkt ? LiesSchnittstelle(*gemerkt) : std::nullopt;
    if (s && std::find(reihe.begin(), reihe.end(), *s) != reihe.end()) {
      if (auto ergebnis = versuche(*s)) return ergebnis;
      gescheitert = s;
    }
  }
  for (auto s : reihe) {
    if (s == gescheitert) continue;
    if (auto ergebnis = versuche(s)) {
      if (speicher) {
        const std::string_view name = gpu::NameVon(s);
        SchreibeSicher(speicher, std::u16string(name.begin(), name.end()));
      }
      return ergebnis;
    }
  }
  if (speicher && gescheitert) SchreibeSicher(speicher, std::nullopt);
  return nullptr;
}

}  // namespace ostrel::ui
