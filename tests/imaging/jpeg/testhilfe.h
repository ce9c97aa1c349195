#pragma once
// Shared helpers of the JPEG tests: files, PNM reading, segment building.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace ostrel::imaging::jpegtest {

inline std::vector<std::uint8_t> LiesDatei(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

struct Pnm {
  int Breite = 0, Hoehe = 0, Kanaele = 0;
  std::vector<std::uint8_t> Proben;
};

// P5 and P6 with maxval 255, as djpeg writes them.
inline Pnm LiesPnm(const std::string& pfad) {
  const auto d = LiesDatei(pfad);
  Pnm p;
  std::size_t i = 0;
  auto wort = [&] {
    while (i < d.size() && std::isspace(d[i])) ++i;
    std::string w;
    while (i < d.size() && !std::isspace(d[i])) w += static_cast<char>(d[i++]);
    return w;
  };
  const std::string art = wort();
  p.Kanaele = art == "P6" ? 3 : 1;
  p.Breite = std::stoi(wort());
  p.Hoehe = std::stoi(wort());
  wort();
  ++i;
  p.Proben.assign(d.begin() + static_cast<std::ptrdiff_t>(i), d.end());
  return p;
}

}  // namespace ostrel::imaging::jpegtest
