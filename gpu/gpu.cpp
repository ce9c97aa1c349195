/*
 * Keeps one opener per interface in a process-wide map behind a mutex. Registriere swaps an entry,
 * and Oeffne looks one up and runs it, so a backend has to register before Oeffne can return its
 * device.
 */
#include "gpu/gpu.h"

#include <map>
#include <mutex>

#include "base/fehler.h"
#include "gpu/gpu_fehler.h"

namespace ostrel::gpu {

namespace {

struct Verzeichnis {
  std::mutex sperre;
  std::map<GpuSchnittstelle, Gpu::Oeffner> oeffner;
};

Verzeichnis& Backends() {
  static Verzeichnis* v = new Verzeichnis;  // never destroyed: a window may close while statics go
  return *v;
}

}  // namespace

std::vector<GpuSchnittstelle> Gpu::Schnittstellen() { return {GpuSchnittstelle::Metal}; }

Gpu::Oeffner Gpu::Registriere(GpuSchnittstelle schnittstelle, Oeffner oeffner) {
  auto& v = Backends();
  std::lock_guard lock(v.sperre);
  Oeffner alt;
  if (auto it = v.oeffner.find(schnittstelle); it != v.oeffner.end()) {
    alt = std::move(it->second);
    // Erased first because emplace leaves an existing key as it is; an empty opener then simply
    // stays removed.
    v.oeffner.erase(it);
  }
  if (oeffner) v.oeffner.emplace(schnittstelle, std::move(oeffner));
  return alt;
}

std::unique_ptr<IGpuGeraet> Gpu::Oeffne(GpuSchnittstelle schnittstelle) {
  // Copied under the lock but run after its release, so an opener may itself call Registriere
  // without deadlocking on the non-recursive mutex.
  Oeffner oeffner;
  {
    auto& v = Backends();
    std::lock_guard lock(v.sperre);
    if (auto it = v.oeffner.find(schnittstelle); it != v.oeffner.end()) oeffner = it->second;
  }
  if (!oeffner) return nullptr;
  try {
    return oeffner();
  } catch (const GpuException&) {
  } catch (const NichtUnterstuetzt&) {
  } catch (const UngueltigeOperation&) {
  }
  return nullptr;
}

}  // namespace ostrel::gpu
