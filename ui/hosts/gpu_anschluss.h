#pragma once
// A window's connection to the GPU: on the first frame it chooses an interface, opens a
// compositor for the window and then hands it every frame. When nothing opens or the
// GPU fails during a frame, it gives up for the rest of the window's life and the
// window presents on the CPU. UI thread only.

#include <functional>
#include <memory>
#include <span>

#include "gpu/gpu_typen.h"
#include "raster/pixel_flaeche.h"

namespace ostrel::ui {

// The choice of interfaces and the compositor: gpu_wahl_intern.h, gpu_zusammensetzer_intern.h.
struct GpuWahl;
using GpuWahlPtr = std::shared_ptr<const GpuWahl>;
class GpuZusammensetzer;
class IMerkspeicher;

class GpuAnschluss {
 public:
  using Fensterquelle = std::function<gpu::GpuFenster()>;

  // The choice from OSTREL_UI_GPU, the per-user store.
  GpuAnschluss();
  // A null choice turns the GPU off; a null store remembers nothing.
  GpuAnschluss(GpuWahlPtr wahl, IMerkspeicher* speicher) noexcept;
  ~GpuAnschluss();
  GpuAnschluss(const GpuAnschluss&) = delete;
  GpuAnschluss& operator=(const GpuAnschluss&) = delete;

  // True when the frame went through the GPU; false means present on the CPU.
  // NullArgumentFehler "fenster" for an empty source.
  bool Zeige(const Fensterquelle& fenster, std::span<const raster::PixelRechteck> rechtecke,
             const raster::PixelFlaeche& flaeche);
  void Dispose() noexcept;

  bool get_HatZusammensetzer() const noexcept { return bool(zusammensetzer_); }

 private:
  GpuWahlPtr wahl_;
  IMerkspeicher* speicher_;
  bool versucht_ = false;
  std::unique_ptr<GpuZusammensetzer> zusammensetzer_;
};

}  // namespace ostrel::ui
