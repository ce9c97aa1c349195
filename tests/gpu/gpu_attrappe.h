#pragma once
// A GPU backend on the CPU for tests: textures and targets are plain arrays, every
// creation, upload, draw and presentation is recorded, and any step can be told to fail
// with a GpuException. Registered for an interface, it is what Gpu::Oeffne opens.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gpu/gpu.h"

namespace ostrel::gpu::test {

enum class Schritt { Oeffnen, NeueTextur, NeuesZiel, Schreibe, Groesse, Beginne, Zeichne, Zeige };

struct Hochgeladen {
  int Textur = 0;  // number of the texture, counted from 1 per attrappe
  std::int32_t X = 0, Y = 0, Breite = 0, Hoehe = 0;  // the clipped region
};

struct Gezeichnet {
  int Textur = 0;
  GpuRechteck Quelle, Ziel;
  float Deckkraft = 0;
};

// What all devices of one attrappe share; tests read it directly.
struct AttrappenZustand {
  std::vector<std::string> Protokoll;  // one line per call, e.g. "Schreibe 1 (0, 0, 10, 10)"
  std::vector<Hochgeladen> Hochladungen;
  std::vector<Gezeichnet> Zeichnungen;
  // The image of the last Zeige, in the pixel words A<<24 | R<<16 | G<<8 | B.
  std::vector<std::uint32_t> Gezeigt;
  std::int32_t GezeigtBreite = 0, GezeigtHoehe = 0;
  int Gezeigte = 0;
  int OffeneGeraete = 0, OffeneTexturen = 0, OffeneZiele = 0;
  int Texturnummer = 0;
  // Remaining calls of a step before it fails (0: never).
  int ScheitertNach[8] = {};

  void Pruefe(Schritt schritt);  // throws GpuException when the step is due to fail
};

class GpuAttrappe {
 public:
  GpuAttrappe();
  // Unregisters what Registriere registered.
  ~GpuAttrappe();
  GpuAttrappe(const GpuAttrappe&) = delete;
  GpuAttrappe& operator=(const GpuAttrappe&) = delete;

  // The n-th call of the step from now (1: the next) throws a GpuException, once.
  void ScheitereBei(Schritt schritt, int nach = 1) { zustand_->ScheitertNach[int(schritt)] = nach; }
  std::unique_ptr<IGpuGeraet> Oeffne();
  // Makes Gpu::Oeffne(schnittstelle) open this attrappe's devices.
  void Registriere(GpuSchnittstelle schnittstelle);

  AttrappenZustand& get_Zustand() noexcept { return *zustand_; }

 private:
  std::shared_ptr<AttrappenZustand> zustand_;
  std::vector<GpuSchnittstelle> registriert_;
};

}  // namespace ostrel::gpu::test
