#pragma once
// The planes of one y4m frame as the reference decoders write them (8 bits a sample,
// or two little-endian bytes above 8 bits), shared by the AV1 pixel tests.
#include <sstream>
#include <string>
#include <vector>

#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging::testspur {

struct Y4m {
  int W = 0, H = 0, Ssx = 1, Ssy = 1, Bits = 8, Planes = 3;
  std::vector<std::vector<int>> P;
};

inline Y4m LiesY4m(const std::string& pfad) {
  const auto d = testspur::Datei(pfad);
  const std::string s(d.begin(), d.end());
  const auto ende = s.find('\n');
  std::istringstream kopf(s.substr(0, ende));
  Y4m y;
  std::string t;
  std::string farbe = "420";
  while (kopf >> t) {
    if (t[0] == 'W') y.W = std::stoi(t.substr(1));
    if (t[0] == 'H') y.H = std::stoi(t.substr(1));
    if (t[0] == 'C') farbe = t.substr(1);
  }
  if (farbe.find("p10") != std::string::npos || farbe == "mono10") y.Bits = 10;
  if (farbe.find("p12") != std::string::npos || farbe == "mono12") y.Bits = 12;
  if (farbe.rfind("444", 0) == 0) y.Ssx = y.Ssy = 0;
  if (farbe.rfind("422", 0) == 0) y.Ssy = 0;
  if (farbe.rfind("mono", 0) == 0) y.Planes = 1;
  std::size_t pos = s.find('\n', ende + 1) + 1;  // past "FRAME\n"
  const int b = y.Bits > 8 ? 2 : 1;
  for (int p = 0; p < y.Planes; ++p) {
    const int w = p ? (y.W + y.Ssx) >> y.Ssx : y.W, h = p ? (y.H + y.Ssy) >> y.Ssy : y.H;
    std::vector<int> e(static_cast<std::size_t>(w * h));
    for (auto& v : e) {
      v = b == 1 ? static_cast<unsigned char>(s[pos]) : static_cast<unsigned char>(s[pos]) | (static_cast<unsigned char>(s[pos + 1]) << 8);
      pos += static_cast<std::size_t>(b);
    }
    y.P.push_back(std::move(e));
  }
  return y;
}

}  // namespace ostrel::imaging::testspur
