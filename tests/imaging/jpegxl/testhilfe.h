/*
 * Byte vectors link these helpers: a file is read whole into one, an image is parsed from one, and
 * a stream is built into one bit by bit. Only the bit writer keeps state between calls, so
 * successive writes join without gaps. Callers pad to a byte boundary themselves where the stream
 * needs it.
 */
#pragma once
// Shared by the JPEG XL tests: files, Netpbm references and byte-built streams.

#include <cctype>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace ostrel::imaging::jxltest {

// A file that cannot be opened yields an empty vector, not an exception.
inline std::vector<std::uint8_t> LiesDatei(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct Netpbm {
  int Breite = 0, Hoehe = 0, Kanaele = 0, Hoechst = 0;
  std::vector<std::int32_t> Werte;
};

// P5, P6 and P7 as djxl writes them.
inline Netpbm LiesNetpbm(const std::vector<std::uint8_t>& d) {
  Netpbm n;
  std::size_t pos = 0;
  auto wort = [&]() {
    while (pos < d.size() && (std::isspace(d[pos]) || d[pos] == '#')) {
      if (d[pos] == '#') while (pos < d.size() && d[pos] != '\n') ++pos;
      else ++pos;
    }
    std::string w;
    while (pos < d.size() && !std::isspace(d[pos])) w += static_cast<char>(d[pos++]);
    return w;
  };
  const std::string art = wort();
  if (art == "P7") {
    for (std::string w = wort(); w != "ENDHDR" && pos < d.size(); w = wort()) {
      if (w == "WIDTH") n.Breite = std::stoi(wort());
      else if (w == "HEIGHT") n.Hoehe = std::stoi(wort());
      else if (w == "DEPTH") n.Kanaele = std::stoi(wort());
      else if (w == "MAXVAL") n.Hoechst = std::stoi(wort());
      else if (w == "TUPLTYPE") wort();
    }
  } else {
    n.Kanaele = art == "P5" ? 1 : 3;
    n.Breite = std::stoi(wort());
    n.Hoehe = std::stoi(wort());
    n.Hoechst = std::stoi(wort());
  }
  // Exactly one whitespace byte ends the header; skipping more could swallow samples that look
  // like spaces.
  ++pos;
  const int breit = n.Hoechst > 255 ? 2 : 1;
  const std::size_t anzahl = static_cast<std::size_t>(n.Breite) * n.Hoehe * n.Kanaele;
  // Two-byte samples are big-endian: 1, 2 gives 258. Data that ends early leaves Werte shorter
  // than anzahl.
  for (std::size_t i = 0; i < anzahl && pos + breit <= d.size(); ++i, pos += breit)
    n.Werte.push_back(breit == 2 ? (d[pos] << 8 | d[pos + 1]) : d[pos]);
  return n;
}

// The message of what f raised, or "" when it returned.
template <class F>
std::string Meldung(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Writes bits least significant first, as the codestream stores them.
class BitSchreiber {
 public:
  // Writing (1, 1) and then (2, 2) sets bits 0 and 2, giving the byte 5.
  void Schreibe(std::uint64_t wert, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (pos_ % 8 == 0) bytes_.push_back(0);
      if ((wert >> i) & 1) bytes_.back() |= static_cast<std::uint8_t>(1u << (pos_ % 8));
      ++pos_;
    }
  }
  // Pads with zero bits; adds nothing when already on a byte boundary.
  void Fuelle() { while (pos_ % 8) Schreibe(0, 1); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace ostrel::imaging::jxltest
