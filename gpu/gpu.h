#pragma once
// The factory of the presentation layer. Backends register an opener per interface;
// Oeffne asks it and turns the expected failures of opening into null, so the caller
// falls back to presenting on the CPU. Until the macOS presenter registers Metal, no
// interface opens.

#include <functional>
#include <memory>
#include <vector>

#include "gpu/gpu_geraet.h"
#include "gpu/gpu_typen.h"

namespace ostrel::gpu {

class Gpu {
 public:
  using Oeffner = std::function<std::unique_ptr<IGpuGeraet>()>;

  // The interfaces this build supports, in the order to try them: [Metal].
  static std::vector<GpuSchnittstelle> Schnittstellen();

  // The device, or null when the interface has no backend or opening failed with a
  // GpuException, NichtUnterstuetzt (a missing library, entry point or unusable image
  // of the platform layer) or UngueltigeOperation; other errors propagate.
  static std::unique_ptr<IGpuGeraet> Oeffne(GpuSchnittstelle schnittstelle);

  // Sets the backend's opener for an interface (an empty one removes it) and returns
  // the opener it replaces. Thread-safe.
  static Oeffner Registriere(GpuSchnittstelle schnittstelle, Oeffner oeffner);
};

}  // namespace ostrel::gpu
