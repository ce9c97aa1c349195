#pragma once
// How far two 8-bit RGBA results of the same picture lie apart: the share of bytes that
// differ and the largest difference (a size mismatch compares the bytes both have).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace ostrel::bank {

struct Abweichung {
  double anteil = 0;   // of the compared bytes
  int groesste = 0;
  bool gleichGross = true;
};

inline Abweichung Vergleiche(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  Abweichung w;
  const std::size_t n = std::min(a.size(), b.size());
  w.gleichGross = a.size() == b.size();
  std::size_t anders = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) ++anders, w.groesste = std::max(w.groesste, std::abs(int(a[i]) - int(b[i])));
  w.anteil = n ? double(anders) / double(n) : 1;
  return w;
}

// The first round's results of a pair, kept for the comparison after the rounds; later
// results go as they came.
struct Erstes {
  std::vector<std::uint8_t> unser, anker;
  bool offen = true;
  void Unser(std::vector<std::uint8_t>&& r) {
    if (offen && unser.empty()) unser = std::move(r);
  }
  void Anker(std::vector<std::uint8_t>&& r) {
    if (offen && anker.empty()) anker = std::move(r);
  }
};

}  // namespace ostrel::bank
