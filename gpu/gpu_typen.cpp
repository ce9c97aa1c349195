/*
 * Gives the presentation layer's values their text form and decides when a rectangle counts as
 * empty. The NameVon overloads map enumerators to names, while the ToString methods pass their
 * fields to Druckform.
 */
#include "gpu/gpu_typen.h"

#include <cmath>

#include "base/druckform.h"

namespace ostrel::gpu {

std::string_view NameVon(GpuSchnittstelle schnittstelle) {
  switch (schnittstelle) {
    case GpuSchnittstelle::D3D11: return "D3D11";
    case GpuSchnittstelle::Vulkan: return "Vulkan";
    case GpuSchnittstelle::OpenGLES: return "OpenGLES";
    case GpuSchnittstelle::Metal: return "Metal";
  }
  // Reached only by a value that is no enumerator, such as 5 cast to this type; the name is then
  // empty.
  return {};
}

std::string_view NameVon(GpuFensterArt art) {
  switch (art) {
    case GpuFensterArt::Automatisch: return "Automatisch";
    case GpuFensterArt::X11: return "X11";
    case GpuFensterArt::Wayland: return "Wayland";
    case GpuFensterArt::Android: return "Android";
    case GpuFensterArt::MetalSchicht: return "MetalSchicht";
  }
  return {};
}

std::string_view NameVon(GpuFormat format) {
  switch (format) {
    case GpuFormat::Bgra: return "Bgra";
    case GpuFormat::Nv12: return "Nv12";
  }
  return {};
}

// Art goes in as stored and Wirklich as resolved, so a default window gives Automatisch and
// MetalSchicht.
std::string GpuFenster::ToString() const {
  return Druckform("GpuFenster")
      .Feld("Anzeige", std::uint64_t(Anzeige))
      .Feld("Fenster", std::uint64_t(Fenster))
      .Feld("Art", Art)
      .Feld("Wirklich", get_Wirklich())
      .Fertig();
}

bool GpuRechteck::get_IstLeer() const noexcept {
  // Needed besides the size test: an infinite width would pass Breite > 0, and a NaN in X would go
  // unnoticed.
  const bool endlich = std::isfinite(X) && std::isfinite(Y) && std::isfinite(Breite) && std::isfinite(Hoehe);
  return !(endlich && Breite > 0 && Hoehe > 0);
}

std::string GpuRechteck::ToString() const {
  return Druckform("GpuRechteck").Feld("X", X).Feld("Y", Y).Feld("Breite", Breite).Feld("Hoehe", Hoehe).Fertig();
}

std::string GpuFarbe::ToString() const {
  return Druckform("GpuFarbe").Feld("R", R).Feld("G", G).Feld("B", B).Feld("A", A).Fertig();
}

}  // namespace ostrel::gpu
