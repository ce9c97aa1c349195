#pragma once
// Helpers of the WebP tests: PAM references as dwebp writes them, PNG output for
// looking at decoded pictures, and small byte builders.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel::imaging::testhilfe {

struct Pam {
  int Breite = 0, Hoehe = 0;
  std::vector<std::uint8_t> Rgba;
};

inline std::vector<std::uint8_t> LiesDatei(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + pfad);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline Pam LiesPam(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + pfad);
  Pam p;
  int tiefe = 0;
  std::string zeile;
  std::getline(f, zeile);
  if (zeile != "P7") throw std::runtime_error("not a PAM: " + pfad);
  while (std::getline(f, zeile) && zeile != "ENDHDR") {
    std::istringstream z(zeile);
    std::string k;
    z >> k;
    if (k == "WIDTH") z >> p.Breite;
    if (k == "HEIGHT") z >> p.Hoehe;
    if (k == "DEPTH") z >> tiefe;
  }
  std::vector<std::uint8_t> roh(static_cast<std::size_t>(p.Breite) * p.Hoehe * tiefe);
  f.read(reinterpret_cast<char*>(roh.data()), static_cast<std::streamsize>(roh.size()));
  if (tiefe == 4) {
    p.Rgba = std::move(roh);
  } else if (tiefe == 3) {
    for (std::size_t i = 0; i < roh.size(); i += 3) p.Rgba.insert(p.Rgba.end(), {roh[i], roh[i + 1], roh[i + 2], 255});
  } else {
    throw std::runtime_error("unexpected PAM depth in " + pfad);
  }
  return p;
}

inline void SchreibePng(const std::string& pfad, int w, int h, const std::vector<std::uint8_t>& rgba) {
  auto be32 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<std::uint8_t>(x >> s));
  };
  std::vector<std::uint8_t> roh;
  for (int y = 0; y < h; ++y) {
    roh.push_back(0);
    roh.insert(roh.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y) * w * 4,
               rgba.begin() + static_cast<std::ptrdiff_t>(y + 1) * w * 4);
  }
  uLongf groesse = compressBound(static_cast<uLong>(roh.size()));
  std::vector<std::uint8_t> gepackt(groesse);
  compress(gepackt.data(), &groesse, roh.data(), static_cast<uLong>(roh.size()));
  gepackt.resize(groesse);
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto chunk = [&](const char* typ, const std::vector<std::uint8_t>& daten) {
    be32(png, static_cast<std::uint32_t>(daten.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), typ, typ + 4);
    png.insert(png.end(), daten.begin(), daten.end());
    be32(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
  };
  std::vector<std::uint8_t> ihdr;
  be32(ihdr, static_cast<std::uint32_t>(w));
  be32(ihdr, static_cast<std::uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", gepackt);
  chunk("IEND", {});
  std::ofstream f(pfad, std::ios::binary);
  f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// A RIFF/WEBP file around the given chunks (name, payload), with pad bytes.
inline std::vector<std::uint8_t> Riff(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks) {
  std::vector<std::uint8_t> d = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
  for (const auto& [name, nutz] : chunks) {
    d.insert(d.end(), name.begin(), name.end());
    const auto n = static_cast<std::uint32_t>(nutz.size());
    for (int s = 0; s < 32; s += 8) d.push_back(static_cast<std::uint8_t>(n >> s));
    d.insert(d.end(), nutz.begin(), nutz.end());
    if (n & 1) d.push_back(0);
  }
  const auto riff = static_cast<std::uint32_t>(d.size() - 8);
  for (int s = 0; s < 4; ++s) d[4 + static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(riff >> (8 * s));
  return d;
}

}  // namespace ostrel::imaging::testhilfe
