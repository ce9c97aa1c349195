/*
 * Counts the code lengths of a prefix code, judges whether they fill the code space, and lists the
 * coded symbols in canonical order. KanonischeFolge needs the counts Zaehle made from the same
 * lengths, and ZuLang must be false, as lengths index arrays of HoechsteLaenge + 1 entries.
 */
#include "imaging/praefixcode_intern.h"

namespace ostrel::imaging::praefix {

Zaehlung Zaehle(std::span<const std::uint8_t> laengen) {
  Zaehlung z;
  for (std::size_t s = 0; s < laengen.size(); ++s) {
    const int l = laengen[s];
    if (l == 0) continue;
    if (l > HoechsteLaenge) {
      z.ZuLang = true;
      return z;
    }
    ++z.Anzahl[static_cast<std::size_t>(l)];
    ++z.Kodiert;
    z.Letztes = static_cast<int>(s);
    z.Laengste = std::max(z.Laengste, l);
  }
  if (z.Kodiert == 0) return z;
  if (z.Kodiert == 1) {
    z.Art = Fuellung::Vollstaendig;
    return z;
  }
  // Words left free at each length, in units of that length; once negative, no longer
  // length can make room again.
  std::int64_t frei = 2;
  for (int l = 1; l <= HoechsteLaenge; ++l) {
    // Lengths 1, 2, 2 leave 2 - 1 = 1, doubled to 2, then 2 - 2 = 0: complete.
    frei -= z.Anzahl[static_cast<std::size_t>(l)];
    if (frei < 0) {
      z.Art = Fuellung::Uebervoll;
      return z;
    }
    frei *= 2;
  }
  z.Art = frei == 0 ? Fuellung::Vollstaendig : Fuellung::Unvollstaendig;
  return z;
}

std::vector<std::uint16_t> KanonischeFolge(std::span<const std::uint8_t> laengen, const Zaehlung& z) {
  // Holds the next free place for each length: lengths 2, 1, 2 start length 1 at 0 and length 2 at
  // 1, giving the order 1, 0, 2.
  std::array<std::int32_t, HoechsteLaenge + 1> naechster{};
  for (int l = 2; l <= HoechsteLaenge; ++l)
    naechster[static_cast<std::size_t>(l)] = naechster[static_cast<std::size_t>(l - 1)] + z.Anzahl[static_cast<std::size_t>(l - 1)];
  std::vector<std::uint16_t> folge(static_cast<std::size_t>(z.Kodiert));
  for (std::size_t s = 0; s < laengen.size(); ++s)
    if (laengen[s]) folge[static_cast<std::size_t>(naechster[laengen[s]]++)] = static_cast<std::uint16_t>(s);
  return folge;
}

}  // namespace ostrel::imaging::praefix
