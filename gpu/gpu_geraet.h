#pragma once
// The three backend interfaces. Textures and targets belong to the device that made
// them and must be disposed before it; the device does not track them, and once it is
// disposed every operation of theirs that reaches it raises ObjektEntsorgt. All of them
// are used on the thread that presents (the UI thread).

#include <cstdint>
#include <memory>
#include <span>

#include "gpu/gpu_typen.h"

namespace ostrel::gpu {

class IGpuTextur {
 public:
  virtual ~IGpuTextur() = default;
  virtual std::int32_t get_Breite() const noexcept = 0;
  virtual std::int32_t get_Hoehe() const noexcept = 0;
  virtual GpuFormat get_Format() const noexcept = 0;
  // Uploads the caller's rectangle (row r at r × zeilenlaenge of daten) at (x, y),
  // validated and clipped by Gemeinsam::Schreibbereich.
  virtual void Schreibe(std::int32_t x, std::int32_t y, std::int32_t breite, std::int32_t hoehe,
                        std::span<const std::uint8_t> daten, std::int64_t zeilenlaenge) = 0;
  virtual void Dispose() = 0;
};

class IGpuZiel {
 public:
  virtual ~IGpuZiel() = default;
  // No effect when unchanged; checked as for NeuesFensterziel.
  virtual void Groesse(std::int32_t breite, std::int32_t hoehe) = 0;
  // Starts a frame by clearing the off-screen image.
  virtual void Beginne(GpuFarbe farbe) = 0;
  // Source-over with the opacity; nothing is drawn when Gemeinsam::Werte refuses. A
  // texture of another backend is an ArgumentFehler for "textur".
  virtual void Zeichne(IGpuTextur& textur, GpuRechteck quelle, GpuRechteck ziel, float deckkraft) = 0;
  // Copies the off-screen image to the surface, presents it and waits for the GPU.
  virtual void Zeige() = 0;
  virtual void Dispose() = 0;
};

class IGpuGeraet {
 public:
  virtual ~IGpuGeraet() = default;
  // A cleared texture; Gemeinsam::PruefeGroesse with HoechsteKante and the format.
  virtual std::unique_ptr<IGpuTextur> NeueTextur(std::int32_t breite, std::int32_t hoehe, GpuFormat format) = 0;
  // GpuException for a surface the backend cannot use; sizes as for Bgra textures.
  virtual std::unique_ptr<IGpuZiel> NeuesFensterziel(const GpuFenster& fenster, std::int32_t breite,
                                                     std::int32_t hoehe) = 0;
  // Finishes pending GPU work and releases everything; idempotent.
  virtual void Dispose() = 0;
};

}  // namespace ostrel::gpu
