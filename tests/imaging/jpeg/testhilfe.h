/*
 * Loads test input into memory and turns decoded samples back into a viewable image. LiesPnm
 * builds on LiesDatei and parses the text header in place, and SchreibePng writes its own PNG
 * chunks, needing only zlib for compression and checksums. None of the helpers reports a file that
 * cannot be opened: reading then yields an empty vector, and writing leaves nothing behind.
 */
#pragma once
// Shared helpers of the JPEG tests: files, PNM reading, segment building.

#include <zlib.h>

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

// A file named in a fixture list: relative to the fixture folder ("-" for none).
inline std::string Fixtur(const std::string& name) {
  return name == "-" ? name : std::string(OSTREL_JPEG_FIXTURES) + "/" + name;
}

struct Pnm {
  int Breite = 0, Hoehe = 0, Kanaele = 0;
  // Row by row from the top, with the channels of a pixel side by side.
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
  // Reads past the maxval without checking it.
  wort();
  // Exactly one whitespace byte separates header and samples. Skipping more would swallow leading
  // samples that happen to equal a space or newline, such as 10 or 32.
  ++i;
  p.Proben.assign(d.begin() + static_cast<std::ptrdiff_t>(i), d.end());
  return p;
}

// Writes 8-bit grey (1), RGB (3) or CMYK ink (4, shown as RGB) samples as a PNG, for
// looking at what a test decoded.
inline void SchreibePng(const std::string& pfad, int breite, int hoehe, int kanaele,
                        const std::vector<std::uint8_t>& proben) {
  const int aus = kanaele == 1 ? 1 : 3;
  std::vector<std::uint8_t> roh;
  for (int y = 0; y < hoehe; ++y) {
    // Each PNG row starts with a filter byte; 0 means the samples follow unfiltered.
    roh.push_back(0);
    for (int x = 0; x < breite; ++x) {
      const std::uint8_t* p = &proben[(static_cast<std::size_t>(y) * breite + x) * kanaele];
      // Ink and black each darken the paper: ink 55 with black 155 gives 200 * 100 / 255 = 78, and
      // black 255 gives 0 whatever the ink.
      if (kanaele == 4)
        for (int k = 0; k < 3; ++k) roh.push_back(static_cast<std::uint8_t>((255 - p[k]) * (255 - p[3]) / 255));
      else
        roh.insert(roh.end(), p, p + aus);
    }
  }
  // compressBound gives the worst-case size; compress then replaces laenge with the real one, to
  // which the buffer is cut.
  uLongf laenge = compressBound(static_cast<uLong>(roh.size()));
  std::vector<std::uint8_t> gepackt(laenge);
  compress(gepackt.data(), &laenge, roh.data(), static_cast<uLong>(roh.size()));
  gepackt.resize(laenge);
  std::ofstream f(pfad, std::ios::binary);
  auto be32 = [&](std::uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    f.write(b, 4);
  };
  // The length covers the data alone, while the CRC also covers the four type letters, so both are
  // joined in td first.
  auto chunk = [&](const char* typ, const std::vector<std::uint8_t>& d) {
    be32(static_cast<std::uint32_t>(d.size()));
    std::vector<std::uint8_t> td(typ, typ + 4);
    td.insert(td.end(), d.begin(), d.end());
    f.write(reinterpret_cast<const char*>(td.data()), static_cast<std::streamsize>(td.size()));
    be32(static_cast<std::uint32_t>(crc32(0, td.data(), static_cast<uInt>(td.size()))));
  };
  f.write("\x89PNG\r\n\x1a\n", 8);
  // Sizes are big-endian, followed by bit depth 8 and colour type 0 for grey or 2 for RGB.
  std::vector<std::uint8_t> ihdr = {std::uint8_t(breite >> 24), std::uint8_t(breite >> 16), std::uint8_t(breite >> 8),
                                    std::uint8_t(breite),       std::uint8_t(hoehe >> 24),  std::uint8_t(hoehe >> 16),
                                    std::uint8_t(hoehe >> 8),   std::uint8_t(hoehe),        8,
                                    std::uint8_t(aus == 1 ? 0 : 2), 0, 0, 0};
  // PNG requires IHDR first and IEND last.
  chunk("IHDR", ihdr);
  chunk("IDAT", gepackt);
  chunk("IEND", {});
}

}  // namespace ostrel::imaging::jpegtest
