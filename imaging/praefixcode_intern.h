#pragma once
// Canonical prefix codes from code lengths, shared by the decoders that read them least
// significant bit first (JPEG XL's Brotli-style codes, WebP lossless): the counts and
// the Kraft sum, the canonical order, and the lookup table of a root with second-level
// tables for longer words. Each decoder reads its lengths, names its own errors and
// chooses its table entry's layout, so its hot lookup stays as it was written for it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ostrel::imaging::praefix {

// The longest code word either format allows.
inline constexpr int HoechsteLaenge = 15;
// At most this many root bits; longer words continue in a second table.
inline constexpr int HoechsteWurzelBits = 8;

enum class Fuellung {
  Leer,            // no symbol has a length
  Unvollstaendig,  // words are left free (Kraft sum below 1)
  Vollstaendig,    // Kraft sum exactly 1 (also a single symbol, which takes no bits)
  Uebervoll,       // more words than the lengths leave room for
};

struct Zaehlung {
  std::array<std::int32_t, HoechsteLaenge + 1> Anzahl{};  // symbols per length; [0] unused
  int Kodiert = 0;      // symbols with a length
  int Letztes = 0;      // the last of them
  int Laengste = 0;     // the longest length
  bool ZuLang = false;  // a length above HoechsteLaenge (the rest is then meaningless)
  Fuellung Art = Fuellung::Leer;
};

Zaehlung Zaehle(std::span<const std::uint8_t> laengen);

// The coded symbols in canonical order: by length, then by symbol value.
std::vector<std::uint16_t> KanonischeFolge(std::span<const std::uint8_t> laengen, const Zaehlung& z);

// Calls f(laenge, umgedrehtesWort, index) for each word in canonical order. The first
// bit read is a word's most significant one, so the word comes bit-reversed and the
// next stream bits index the table directly.
template <class F>
void JedesWort(const Zaehlung& z, F&& f) {
  std::uint32_t code = 0;
  std::size_t index = 0;
  for (int l = 1; l <= HoechsteLaenge; ++l, code <<= 1)
    for (std::int32_t k = 0; k < z.Anzahl[static_cast<std::size_t>(l)]; ++k, ++code, ++index) {
      std::uint32_t u = 0;
      for (int b = 0; b < l; ++b) u |= ((code >> b) & 1u) << (l - 1 - b);
      f(l, u, index);
    }
}

// The lookup table of a code of at least one symbol that is not over-full: 2^wurzelBits
// root entries, then the second tables in the order of their root prefixes, each as
// wide as the longest word after its prefix. A word of length l <= wurzelBits fills
// every root entry that starts with it, blatt(l, 0, symbol); a longer one the entries
// of its second table, blatt(l, wurzelBits, symbol); the root entry of such a prefix is
// verweis(praefix, bitsDerZweiten, start). Free words stay E{}. A single symbol fills the whole
// root with blatt(0, 0, symbol).
template <class E, class Blatt, class Verweis>
void BaueTabelle(const Zaehlung& z, std::span<const std::uint16_t> folge, int wurzelBits, std::vector<E>& tabelle,
                 Blatt&& blatt, Verweis&& verweis) {
  const std::size_t wurzel = std::size_t{1} << wurzelBits;
  const std::uint32_t maske = static_cast<std::uint32_t>(wurzel - 1);
  if (z.Kodiert == 1) {
    tabelle.assign(wurzel, blatt(0, 0, static_cast<std::uint16_t>(z.Letztes)));
    return;
  }
  std::array<int, std::size_t{1} << HoechsteWurzelBits> zweiteBits{};
  if (z.Laengste > wurzelBits)
    JedesWort(z, [&](int l, std::uint32_t u, std::size_t) {
      if (l > wurzelBits) zweiteBits[u & maske] = std::max(zweiteBits[u & maske], l - wurzelBits);
    });
  std::size_t groesse = wurzel;
  for (std::size_t i = 0; i < wurzel; ++i)
    if (zweiteBits[i]) groesse += std::size_t{1} << zweiteBits[i];
  tabelle.assign(groesse, E{});
  std::array<std::uint32_t, std::size_t{1} << HoechsteWurzelBits> anfang{};
  std::size_t start = wurzel;
  for (std::size_t i = 0; i < wurzel; ++i)
    if (zweiteBits[i]) {
      anfang[i] = static_cast<std::uint32_t>(start);
      tabelle[i] = verweis(static_cast<std::uint32_t>(i), zweiteBits[i], static_cast<std::uint32_t>(start));
      start += std::size_t{1} << zweiteBits[i];
    }
  JedesWort(z, [&](int l, std::uint32_t u, std::size_t index) {
    if (l <= wurzelBits) {
      const E e = blatt(l, 0, folge[index]);
      for (std::uint32_t i = u; i < wurzel; i += 1u << l) tabelle[i] = e;
      return;
    }
    const E e = blatt(l, wurzelBits, folge[index]);
    const std::uint32_t p = u & maske, ende = 1u << zweiteBits[p];
    for (std::uint32_t i = u >> wurzelBits; i < ende; i += 1u << (l - wurzelBits)) tabelle[anfang[p] + i] = e;
  });
}

}  // namespace ostrel::imaging::praefix
