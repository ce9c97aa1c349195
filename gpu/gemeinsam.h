#pragma once
// The checks and computations every backend shares: the uniform block of a textured
// rectangle, the size and format check, and the validation and clipping of an upload.
// Byte counts and offsets are 64-bit: a stride times the rows of a 16384-pixel texture
// passes 2^31.

#include <cstdint>
#include <span>

#include "gpu/gpu_geraet.h"
#include "gpu/gpu_typen.h"

namespace ostrel::gpu {

class Gemeinsam {
 public:
  // The largest texture or target side any backend is asked for.
  static constexpr std::int32_t HoechsteKante = 16384;
  // ziel, quelle, werte (opacity, NV12 flag, 0, 0), reserve: four groups of four floats.
  static constexpr std::size_t WerteAnzahl = 16;

  static constexpr const char* MeldungNv12Groesse = "NV12 braucht gerade Breite und Höhe.";
  static constexpr const char* MeldungNv12Bereich = "NV12: x, y, Breite und Höhe müssen gerade sein.";
  static constexpr const char* MeldungZeilenabstand = "Zeilenabstand kleiner als eine Zeile.";
  static constexpr const char* MeldungZuWenigDaten = "Zu wenig Daten für den Bereich.";

  // Writes the uniform block into `werte` (at least WerteAnzahl floats, BereichsFehler
  // "werte" otherwise) and returns true; returns false and writes nothing for an empty
  // rectangle, an opacity not above 0 (NaN included) or a size of 0 or less. The
  // rectangles are not clamped: the viewport clips the target, the sampler the edges.
  static bool Werte(std::int32_t texturBreite, std::int32_t texturHoehe, std::int32_t zielBreite,
                    std::int32_t zielHoehe, bool nv12, std::span<float> werte, const GpuRechteck& quelle,
                    const GpuRechteck& ziel, float deckkraft);

  // BereichsFehler for "breite", "hoehe" (below 1 or above the limit, in that order), for
  // "breite" with MeldungNv12Groesse, and for "format".
  static void PruefeGroesse(std::int32_t breite, std::int32_t hoehe, std::int32_t grenze, GpuFormat format);

  // Validates the caller's rectangle against its data and clips it to the texture
  // (texturBreite × texturHoehe). False: nothing to upload (all arguments as they were,
  // offsets 0). True: x, y, breite, hoehe are the clipped region, `erster` the byte offset
  // of its first pixel (luma for NV12), `zweiter` that of its chroma (NV12 only).
  // ArgumentFehler for "daten" (odd NV12 region, data too short) or "zeilenlaenge".
  static bool Schreibbereich(std::int32_t texturBreite, std::int32_t texturHoehe, GpuFormat format,
                             std::int32_t& x, std::int32_t& y, std::int32_t& breite, std::int32_t& hoehe,
                             std::int64_t datenLaenge, std::int64_t zeilenlaenge, std::int64_t& erster,
                             std::int64_t& zweiter);
  static bool Schreibbereich(const IGpuTextur& textur, std::int32_t& x, std::int32_t& y, std::int32_t& breite,
                             std::int32_t& hoehe, std::int64_t datenLaenge, std::int64_t zeilenlaenge,
                             std::int64_t& erster, std::int64_t& zweiter) {
    return Schreibbereich(textur.get_Breite(), textur.get_Hoehe(), textur.get_Format(), x, y, breite, hoehe,
                          datenLaenge, zeilenlaenge, erster, zweiter);
  }
};

}  // namespace ostrel::gpu
