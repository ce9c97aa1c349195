#pragma once
// The value types of the presentation layer: the interfaces a build may know, the
// native surface a target presents into, rectangles and clear colours in 32-bit floats
// (what the shaders read), and the pixel formats of textures.

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel::gpu {

enum class GpuSchnittstelle : std::int32_t { D3D11 = 1, Vulkan = 2, OpenGLES = 3, Metal = 4 };
std::string_view NameVon(GpuSchnittstelle schnittstelle);

// Only MetalSchicht is produced in this system; the others keep their names for the
// descriptions other platforms would hand over.
enum class GpuFensterArt : std::int32_t { Automatisch = 0, X11 = 1, Wayland = 2, Android = 3, MetalSchicht = 5 };
std::string_view NameVon(GpuFensterArt art);

struct GpuFenster {
  std::uintptr_t Anzeige = 0;  // display or connection handle; 0 on macOS
  std::uintptr_t Fenster = 0;  // window or layer handle (the CAMetalLayer)
  GpuFensterArt Art = GpuFensterArt::Automatisch;

  // The platform's usual kind stands for a Core Animation Metal layer.
  GpuFensterArt get_Wirklich() const noexcept {
    return Art == GpuFensterArt::Automatisch ? GpuFensterArt::MetalSchicht : Art;
  }
  friend bool operator==(const GpuFenster&, const GpuFenster&) noexcept = default;
  std::string ToString() const;
};

// Pixels, origin top left, y down.
struct GpuRechteck {
  float X = 0;
  float Y = 0;
  float Breite = 0;
  float Hoehe = 0;

  // A NaN or infinity anywhere makes the rectangle empty, so no draw divides by it.
  bool get_IstLeer() const noexcept;
  friend bool operator==(const GpuRechteck&, const GpuRechteck&) noexcept = default;
  std::string ToString() const;
};

// A clear colour, 0 to 1, premultiplied as the pixels are.
struct GpuFarbe {
  float R = 0;
  float G = 0;
  float B = 0;
  float A = 0;
  friend bool operator==(const GpuFarbe&, const GpuFarbe&) noexcept = default;
  std::string ToString() const;
};

// Bgra: one plane, 4 bytes per pixel in memory B, G, R, A (the toolkit's pixel words
// read little-endian), premultiplied. Nv12: a full-size 8-bit luma plane followed by a
// half-width, half-height plane of interleaved Cb, Cr, both with the source's one stride.
enum class GpuFormat : std::int32_t { Bgra = 1, Nv12 = 2 };
std::string_view NameVon(GpuFormat format);

}  // namespace ostrel::gpu
