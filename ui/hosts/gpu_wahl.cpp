/*
 * Turns the text of one environment variable into an immutable, shared choice, with null meaning
 * that no GPU is used.
 */
#include "ui/hosts/gpu_wahl_intern.h"

#include <cstdlib>

#include "base/ascii.h"
#include "base/druckform.h"
#include "base/text.h"
#include "gpu/gpu.h"

namespace ostrel::ui {

using gpu::GpuSchnittstelle;

std::string GpuWahl::ToString() const {
  return Druckform("GpuWahl").Feld("Reihe", Reihe).Feld("Merken", Merken).Fertig();
}

GpuWahlPtr GpuWahl::AusUmgebung(std::optional<std::string_view> wert) {
  // An absent variable becomes empty text, which matches none of the names below and so falls
  // through to the platform's list.
  std::string w = wert ? Trimme(*wert) : std::string();
  for (char& c : w) c = AsciiKlein(c);
  if (w == "0" || w == "aus" || w == "nein" || w == "software") return nullptr;
  // Merken is false here, so Waehle drops the store: a run with a named interface neither reads
  // nor overwrites the remembered one.
  auto einzeln = [](GpuSchnittstelle s) {
    return std::make_shared<const GpuWahl>(GpuWahl{MacheListe<GpuSchnittstelle>({s}), false});
  };
  if (w == "d3d11") return einzeln(GpuSchnittstelle::D3D11);
  if (w == "vulkan") return einzeln(GpuSchnittstelle::Vulkan);
  if (w == "gles" || w == "opengles") return einzeln(GpuSchnittstelle::OpenGLES);
  if (w == "metal") return einzeln(GpuSchnittstelle::Metal);
  return std::make_shared<const GpuWahl>(GpuWahl{MacheListe(gpu::Gpu::Schnittstellen()), true});
}

GpuWahlPtr GpuWahl::AusProzess() {
  const char* wert = std::getenv(Umgebungsvariable);
  return AusUmgebung(wert ? std::optional<std::string_view>(wert) : std::nullopt);
}

}  // namespace ostrel::ui
