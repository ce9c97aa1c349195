#pragma once
// What every image decoder's fuzz target checks: only the library's own error kinds may
// escape (a bad_alloc or anything else is a finding), and every image that comes back
// has exactly width x height x 4 bytes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "base/fehler.h"
#include "imaging/bild.h"
#include "imaging/jpeg/bildbytes.h"

namespace ostrel::imaging::fuzz {

inline void Pruefe(bool bedingung) {
  if (!bedingung) std::abort();
}

#if defined(__clang__)
#define OSTREL_OHNE_ABDECKUNG __attribute__((no_sanitize("coverage")))
#else
#define OSTREL_OHNE_ABDECKUNG
#endif

// Every sample in [0, grenze). Left out of coverage: a large picture's samples pass
// here, and the comparison hooks of this loop cost more than the decode's own.
template <class T>
OSTREL_OHNE_ABDECKUNG void PruefeProben(const std::vector<T>& proben, std::int64_t grenze) {
  std::int64_t klein = 0, gross = 0;
  for (const T v : proben) {
    klein = std::min<std::int64_t>(klein, v);
    gross = std::max<std::int64_t>(gross, v);
  }
  Pruefe(klein >= 0 && gross < grenze);
}

inline void PruefeBild(const RgbaImage& bild) {
  Pruefe(bild.get_Width() > 0 && bild.get_Height() > 0);
  Pruefe(bild.get_Rgba().size() == std::size_t(bild.get_Width()) * std::size_t(bild.get_Height()) * 4);
}

// The bitmap words a decoder wrote straight are the image's RGBA premultiplied as
// (c * a + 127) / 255.
inline void PruefeGleich(const RgbaImage& bild, const std::vector<std::uint32_t>& woerter) {
  Pruefe(woerter.size() * 4 == bild.get_Rgba().size());
  for (std::size_t i = 0; i < woerter.size(); ++i) {
    const std::uint8_t* p = bild.get_Rgba().data() + i * 4;
    const auto mal = [&](int c) { return std::uint32_t((p[c] * p[3] + 127) / 255); };
    Pruefe(woerter[i] == (std::uint32_t{p[3]} << 24 | mal(0) << 16 | mal(1) << 8 | mal(2)));
  }
}

template <class Fn>
void Versuche(const std::uint8_t* daten, std::size_t groesse, Fn&& dekodiere) {
  try {
    dekodiere(std::span<const std::uint8_t>(daten, groesse));
  } catch (const UngueltigeDaten&) {
  } catch (const NichtUnterstuetzt&) {
  } catch (const ArgumentFehler&) {
  } catch (const Ueberlauf&) {
  }
}

// `dekodiere` where only damage or not-supported may escape: an argument error or an
// overflow from outside bytes is a finding.
template <class Fn>
auto NurDatenFehler(Fn&& dekodiere) {
  return [dekodiere](Bytes b) {
    try {
      return dekodiere(b);
    } catch (const ArgumentFehler&) {
      std::abort();
    } catch (const Ueberlauf&) {
      std::abort();
    }
  };
}

// Both decodes fail, or both succeed and `vergleiche` their results.
template <class A, class B, class V>
void VersucheBeide(const std::uint8_t* daten, std::size_t groesse, A&& a, B&& b, V&& vergleiche) {
  std::optional<decltype(a(Bytes{}))> ra;
  std::optional<decltype(b(Bytes{}))> rb;
  Versuche(daten, groesse, [&](Bytes d) { ra.emplace(a(d)); });
  Versuche(daten, groesse, [&](Bytes d) { rb.emplace(b(d)); });
  Pruefe(ra.has_value() == rb.has_value());
  if (ra) vergleiche(*ra, *rb);
}

}  // namespace ostrel::imaging::fuzz
