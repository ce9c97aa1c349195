#pragma once
// Helpers of the WebP tests: PAM references as dwebp writes them, PNG output for
// looking at decoded pictures, and small byte builders.

#include <webp/decode.h>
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

// Writes a VP8L stream least significant bit first.
class BitWriter {
 public:
  void Bits(std::uint32_t wert, int n) {
    for (int i = 0; i < n; ++i) Bit((wert >> i) & 1);
  }
  void Bit(std::uint32_t b) {
    if (bits_ % 8 == 0) daten_.push_back(0);
    daten_.back() |= static_cast<std::uint8_t>(b << (bits_ % 8));
    ++bits_;
  }
  // A prefix code word: its first bit is the most significant one.
  void Code(std::uint32_t code, int laenge) {
    for (int i = laenge - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  void Kopf(int w, int h) {
    Bits(0x2F, 8);
    Bits(static_cast<std::uint32_t>(w - 1), 14);
    Bits(static_cast<std::uint32_t>(h - 1), 14);
    Bits(0, 1);  // alpha hint
    Bits(0, 3);  // version
  }
  // A simple code of one symbol (read with no bits).
  void Einzel(int symbol) {
    Bits(1, 1);
    Bits(0, 1);
    Bits(1, 1);
    Bits(static_cast<std::uint32_t>(symbol), 8);
  }
  void Zwei(int s0, int s1) {
    Bits(1, 1);
    Bits(1, 1);
    Bits(1, 1);
    Bits(static_cast<std::uint32_t>(s0), 8);
    Bits(static_cast<std::uint32_t>(s1), 8);
  }
  // A normal code from explicit lengths; the code-length code gives each length 0 to 15
  // a 4-bit word (a complete code), so every length is written as its own value.
  void Normal(const std::vector<int>& laengen) {
    static constexpr int folge[19] = {17, 18, 0, 1, 2, 3, 4, 5, 16, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Bits(0, 1);
    Bits(19 - 4, 4);
    for (int s : folge) Bits(s < 16 ? 4 : 0, 3);
    Bits(0, 1);  // no symbol budget: all lengths follow
    for (int l : laengen) Code(static_cast<std::uint32_t>(l), 4);
  }
  std::size_t BitZahl() const { return bits_; }
  std::vector<std::uint8_t> Daten() const { return daten_; }

 private:
  std::vector<std::uint8_t> daten_;
  std::size_t bits_ = 0;
};

// A lossless image of one colour, as a "VP8L" payload.
inline std::vector<std::uint8_t> Vp8lEinfarbig(int breite, int hoehe, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                               std::uint8_t a) {
  BitWriter w;
  w.Kopf(breite, hoehe);
  w.Bits(0, 3);
  w.Einzel(g);
  w.Einzel(r);
  w.Einzel(b);
  w.Einzel(a);
  w.Einzel(0);
  return w.Daten();
}

// Damaged copy `fall` of `faelle` of a file, the same in every run (`zufall` carries the
// generator from case to case): case 0 as it is, every third cut to fall / faelle of its
// length, the others with 1 + fall % kippen bits flipped at bit `ab` or later.
inline std::vector<std::uint8_t> BeschaedigteKopie(const std::vector<std::uint8_t>& datei, int fall, int faelle,
                                                   int kippen, std::size_t ab, std::uint32_t& zufall) {
  std::vector<std::uint8_t> d = datei;
  zufall = zufall * 1103515245u + 12345u;
  if (fall % 3 == 0) {
    d.resize(d.size() * static_cast<std::size_t>(fall) / static_cast<std::size_t>(faelle));
  } else if (fall > 0) {
    for (int k = 0; k < 1 + fall % kippen; ++k) {
      zufall = zufall * 1103515245u + 12345u;
      const std::size_t bit = ab + (zufall >> 4) % (d.size() * 8 - ab);
      d[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    }
  }
  return d;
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

// A "VP8 " payload decoded by libwebp without fancy upsampling; empty when it refuses it.
inline std::vector<std::uint8_t> Libwebp(const std::vector<std::uint8_t>& vp8) {
  std::vector<std::uint8_t> datei = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' '};
  for (int s = 0; s < 32; s += 8) datei.push_back(static_cast<std::uint8_t>(vp8.size() >> s));
  datei.insert(datei.end(), vp8.begin(), vp8.end());
  if (vp8.size() & 1) datei.push_back(0);
  const auto riff = datei.size() - 8;
  for (int s = 0; s < 4; ++s) datei[4 + static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(riff >> (8 * s));
  WebPDecoderConfig cfg;
  WebPInitDecoderConfig(&cfg);
  cfg.options.no_fancy_upsampling = 1;
  cfg.output.colorspace = MODE_RGBA;
  if (WebPDecode(datei.data(), datei.size(), &cfg) != VP8_STATUS_OK) return {};
  const int n = cfg.output.width * cfg.output.height * 4;
  std::vector<std::uint8_t> rgba(cfg.output.u.RGBA.rgba, cfg.output.u.RGBA.rgba + n);
  WebPFreeDecBuffer(&cfg.output);
  return rgba;
}

}  // namespace ostrel::imaging::testhilfe
