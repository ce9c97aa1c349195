#pragma once
// The Metal presenter: a device with one two-stage pipeline compiled at run time from the
// program text below (textured rectangles, premultiplied source-over), textures in BGRA
// and NV12, and window targets that draw into an off-screen image and present it through
// the window's CAMetalLayer. Every frame commits once and waits, so nothing is written
// while the GPU reads it. The GPU compositor is its only user; all on the UI thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "gpu/gpu_geraet.h"

namespace ostrel::ui::macos {

class MetalZiel;

class MetalGeraet final : public gpu::IGpuGeraet {
 public:
  // The program, in the Metal Shading Language: vertex stage "ecke", fragment stage
  // "pixel", the uniform block Werte at buffer index 0 for both.
  static const std::string_view Programm;

  // The system's default device with its queue and pipeline, or null when libobjc, Metal,
  // Foundation or QuartzCore is missing or there is no device. A program that does not
  // compile raises GpuException "MSL übersetzen: …", a pipeline that is refused
  // "Metal-Pipeline: …" (no device is kept either way).
  static std::unique_ptr<MetalGeraet> Oeffne();
  // As Oeffne, with another program text (tests of the compile error).
  static std::unique_ptr<MetalGeraet> Oeffne(std::string_view programm);
  // Makes gpu::Gpu open this presenter for Metal. Idempotent.
  static void MeldeAn();

  ~MetalGeraet() override;

  std::unique_ptr<gpu::IGpuTextur> NeueTextur(std::int32_t breite, std::int32_t hoehe, gpu::GpuFormat format) override;
  // The window's CAMetalLayer in Fenster; 0 raises GpuException "Metal braucht eine CAMetalLayer.".
  std::unique_ptr<gpu::IGpuZiel> NeuesFensterziel(const gpu::GpuFenster& fenster, std::int32_t breite,
                                                  std::int32_t hoehe) override;
  void Dispose() override;

  struct Innen;

 private:
  MetalGeraet();
  // Shared with the device's textures and targets, which outlive a disposed device.
  std::shared_ptr<Innen> innen_;
};

}  // namespace ostrel::ui::macos
