// Upload regions come from the compositor and from video frames: any texture size,
// format, region, stride and data length must either be refused with an argument error
// or name a clipped region whose every byte (both planes for NV12) lies inside the data
// and whose pixels lie inside the texture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/fehler.h"
#include "gpu/gemeinsam.h"

using namespace ostrel::gpu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::int32_t w[6] = {};
  std::int64_t l[2] = {};
  if (groesse < sizeof w + sizeof l + 1) return 0;
  std::memcpy(w, daten, sizeof w);
  std::memcpy(l, daten + sizeof w, sizeof l);
  const GpuFormat format = (daten[sizeof w + sizeof l] & 1) ? GpuFormat::Nv12 : GpuFormat::Bgra;
  const std::int32_t tb = w[0] & 0x7FFF, th = w[1] & 0x7FFF;  // texture sides up to twice the limit
  std::int32_t x = w[2], y = w[3], breite = w[4], hoehe = w[5];
  const std::int64_t laenge = l[0] < 0 ? -(l[0] + 1) : l[0], zeile = l[1];
  const std::int32_t hoeheVorher = hoehe, xVorher = x, yVorher = y, breiteVorher = breite;
  std::int64_t erster = -1, zweiter = -1;
  bool ja;
  try {
    ja = Gemeinsam::Schreibbereich(tb, th, format, x, y, breite, hoehe, laenge, zeile, erster, zweiter);
  } catch (const ostrel::ArgumentFehler&) {
    return 0;
  }
  if (!ja) {
    if (erster != 0 || zweiter != 0 || x != xVorher || y != yVorher || breite != breiteVorher || hoehe != hoeheVorher) std::abort();
    return 0;
  }
  if (breite <= 0 || hoehe <= 0 || x < 0 || y < 0 || std::int64_t(x) + breite > tb || std::int64_t(y) + hoehe > th) std::abort();
  if (x < xVorher || y < yVorher || std::int64_t(x) + breite > std::int64_t(xVorher) + breiteVorher) std::abort();
  const std::int64_t pixel = format == GpuFormat::Nv12 ? 1 : 4;
  // __int128: the checks themselves must not overflow.
  const __int128 letzte = __int128(erster) + __int128(hoehe - 1) * zeile + __int128(breite) * pixel;
  if (erster < 0 || letzte > laenge) std::abort();
  if (format == GpuFormat::Nv12 && hoehe >= 2) {
    const __int128 chroma = __int128(zweiter) + __int128(hoehe / 2 - 1) * zeile + breite;
    if (zweiter < 0 || chroma > laenge) std::abort();
  }
  return 0;
}
