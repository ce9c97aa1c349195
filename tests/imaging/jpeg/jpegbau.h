/*
 * Assembles JPEG data in memory: Bits packs entropy-coded bits into bytes, and JpegBau appends
 * markers and segments to one growing vector. Each JpegBau call returns the builder, so a stream
 * is written as a chain in file order, with the finished bits inserted through Roh after Sos.
 * Neither class checks order or values, which lets a test produce malformed streams on purpose.
 */
#pragma once
// Builds small JPEG streams byte by byte for the edge cases no encoder writes.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ostrel::imaging::jpegtest {

class Bits {
 public:
  void Schreibe(std::uint32_t wert, int anzahl) {
    // Highest bit first: Schreibe(5, 3) emits 1, 0, 1.
    for (int i = anzahl - 1; i >= 0; --i) {
      aktuell_ = (aktuell_ << 1) | ((wert >> i) & 1);
      if (++gefuellt_ == 8) Raus();
    }
  }
  // Pads the last byte with one-bits, as encoders do.
  std::vector<std::uint8_t> Fertig() {
    while (gefuellt_ != 0) Schreibe(1, 1);
    return bytes_;
  }

 private:
  void Raus() {
    bytes_.push_back(static_cast<std::uint8_t>(aktuell_));
    // A zero is stuffed after 0xFF, or a decoder would read the data byte as the start of a
    // marker.
    if (aktuell_ == 0xFF) bytes_.push_back(0);
    aktuell_ = 0;
    gefuellt_ = 0;
  }
  std::vector<std::uint8_t> bytes_;
  std::uint32_t aktuell_ = 0;
  int gefuellt_ = 0;
};

struct Komp {
  int Id, Hv, Tq;
};
struct ScanKomp {
  int Id, Tabellen;
};

class JpegBau {
 public:
  JpegBau& Soi() { return Roh({0xFF, 0xD8}); }
  JpegBau& Eoi() { return Roh({0xFF, 0xD9}); }
  JpegBau& Roh(std::initializer_list<int> b) {
    for (int x : b) d.push_back(static_cast<std::uint8_t>(x));
    return *this;
  }
  JpegBau& Roh(const std::vector<std::uint8_t>& b) {
    d.insert(d.end(), b.begin(), b.end());
    return *this;
  }
  JpegBau& Segment(int code, const std::vector<std::uint8_t>& nutz) {
    // The length field counts its own two bytes but not the marker: a payload of 65 bytes gives
    // 67, written as 0x00 0x43.
    const std::size_t l = nutz.size() + 2;
    Roh({0xFF, code, static_cast<int>(l >> 8), static_cast<int>(l & 255)});
    return Roh(nutz);
  }
  JpegBau& Dqt(int index, int wert) {
    std::vector<std::uint8_t> n{static_cast<std::uint8_t>(index)};
    // All 64 steps are equal, so zigzag order does not matter. An index below 16 leaves the high
    // nibble 0, which means 8-bit entries.
    n.insert(n.end(), 64, static_cast<std::uint8_t>(wert));
    return Segment(0xDB, n);
  }
  JpegBau& Sof(int code, int p, int x, int y, const std::vector<Komp>& k) {
    // The parameters take width before height, but the segment stores height first.
    std::vector<std::uint8_t> n{static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(y >> 8),
                                static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x >> 8),
                                static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(k.size())};
    for (const auto& c : k)
      n.insert(n.end(), {static_cast<std::uint8_t>(c.Id), static_cast<std::uint8_t>(c.Hv),
                         static_cast<std::uint8_t>(c.Tq)});
    return Segment(code, n);
  }
  // Counts for lengths 1..16 (missing entries 0) and the symbols.
  JpegBau& Dht(int klasseIndex, std::vector<int> anzahlen, const std::vector<int>& werte) {
    // High nibble is the class (0 DC, 1 AC), low nibble the table number: 0x11 is AC table 1.
    std::vector<std::uint8_t> n{static_cast<std::uint8_t>(klasseIndex)};
    anzahlen.resize(16, 0);
    for (int a : anzahlen) n.push_back(static_cast<std::uint8_t>(a));
    for (int w : werte) n.push_back(static_cast<std::uint8_t>(w));
    return Segment(0xC4, n);
  }
  JpegBau& Sos(const std::vector<ScanKomp>& k, int ss, int se, int ahal) {
    std::vector<std::uint8_t> n{static_cast<std::uint8_t>(k.size())};
    for (const auto& c : k) n.insert(n.end(), {static_cast<std::uint8_t>(c.Id), static_cast<std::uint8_t>(c.Tabellen)});
    n.insert(n.end(), {static_cast<std::uint8_t>(ss), static_cast<std::uint8_t>(se), static_cast<std::uint8_t>(ahal)});
    return Segment(0xDA, n);
  }
  JpegBau& Dri(int n) { return Segment(0xDD, {static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)}); }

  std::vector<std::uint8_t> d;
};

}  // namespace ostrel::imaging::jpegtest
