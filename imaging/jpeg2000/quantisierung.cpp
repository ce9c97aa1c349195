// The main header's QCD and the scalar dequantization of the 9/7 path.
#include <cmath>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/jpeg2000/jpeg2000_intern.h"

namespace ostrel::imaging {

namespace {
[[noreturn]] void Kaputt(const char* text) { throw BeschaedigteDaten(std::string("JPEG 2000: ") + text); }
}  // namespace

// Walks the main header marker by marker and returns only the QCD payload, without marker and
// length. The walk starts behind the SOC, or at byte 2 when the search gives a negative index, and
// ends at SOT or SOD, where the main header is over.
std::vector<std::uint8_t> FindQcdSegment(Bytes d) {
  const std::int64_t soc = IndexOf(d, 0xFF, 0x4F);
  std::int64_t p = soc >= 0 ? soc + 2 : 2;
  const std::int64_t n = static_cast<std::int64_t>(d.size());
  while (p + 4 <= n) {
    if (d[p] != 0xFF) {
      ++p;
      continue;
    }
    const std::uint8_t c = d[p + 1];
    if (c == 0x93 || c == 0x90) break;
    // The length counts its own two bytes but not the marker: l = 5 means three payload bytes, p +
    // 4 to p + 6, and the next marker at p + 7.
    const std::int64_t l = (d[p + 2] << 8) | d[p + 3];
    if (l < 2 || p + 2 + l > n) Kaputt("Marker-Segment reicht ueber die Daten hinaus.");
    if (c == 0x5C) {
      if (l <= 2) Kaputt("QCD zu kurz.");
      return {d.begin() + p + 4, d.begin() + p + 2 + l};
    }
    p += l + 2;
  }
  Kaputt("QCD-Marker fehlt.");
}

Jpeg2000Quantization2 Jpeg2000QcdParser::Parse(Bytes b, std::int32_t n) {
  if (b.empty()) Kaputt("QCD-Segment ist leer.");
  if (n < 1 || n > 100000) Kaputt("unsinnige Teilbandzahl.");
  Jpeg2000Quantization2 q;
  // Style and guard bits share one byte: 0x42 gives style 2 with 2 guard bits.
  q.Style = b[0] & 0x1F;
  q.GuardBits = b[0] >> 5;
  std::vector<Jpeg2000SubbandQuant> baender(static_cast<std::size_t>(n));
  const std::size_t un = static_cast<std::size_t>(n);
  switch (q.Style) {
    case 0:
      if (b.size() < un + 1) Kaputt("QCD (Stil 0) zu kurz.");
      for (std::size_t k = 0; k < un; ++k) baender[k] = {b[1 + k] >> 3, 0};
      break;
    case 1: {
      if (b.size() < 3) Kaputt("QCD (Stil 1) zu kurz.");
      const std::int32_t v = (b[1] << 8) | b[2];
      const std::int32_t e0 = v >> 11, mu = v & 0x7FF;
      for (std::size_t k = 0; k < un; ++k) {
        // Only band 0's exponent is stored; the three bands of a level share one. With e0 = 10,
        // bands 0 to 3 get 10, bands 4 to 6 get 9, bands 7 to 9 get 8.
        const std::int32_t r = k == 0 ? 0 : static_cast<std::int32_t>((k - 1) / 3 + 1);
        const std::int32_t e = k == 0 ? e0 : e0 - r + 1;
        // An exponent below 0 has no step size of the form 2^-e: the stream is malformed.
        if (e < 0) Kaputt("QCD (Stil 1) leitet negative Exponenten ab.");
        baender[k] = {e, mu};
      }
      break;
    }
    case 2:
      if (b.size() < 2 * un + 1) Kaputt("QCD (Stil 2) zu kurz.");
      for (std::size_t k = 0; k < un; ++k) {
        // Five bits of exponent, then eleven of mantissa: 0x6F00 gives 13 and 1792.
        const std::int32_t v = (b[1 + 2 * k] << 8) | b[2 + 2 * k];
        baender[k] = {v >> 11, v & 0x7FF};
      }
      break;
    default:
      throw NichtUnterstuetzt("JPEG 2000: unbekannter Quantisierungsstil " + std::to_string(q.Style) + ".");
  }
  q.Bands = MacheListe(std::move(baender));
  return q;
}

// The mantissa is a fraction in 2048ths above 1: rb = 10, exponent 9 and mantissa 1024 give 2 *
// 1.5 = 3.
double Jpeg2000Quantization::StepSize(std::int32_t rb, std::int32_t exponent, std::int32_t mantissa) {
  return std::pow(2.0, rb - exponent) * (1.0 + mantissa / 2048.0);
}

// One for each direction in which the band is high-pass.
std::int32_t Jpeg2000Quantization::SubbandGain(Jpeg2000Subband o) {
  switch (o) {
    case Jpeg2000Subband::LL: return 0;
    case Jpeg2000Subband::HL:
    case Jpeg2000Subband::LH: return 1;
    case Jpeg2000Subband::HH: return 2;
  }
  return 0;
}

std::string Jpeg2000SubbandQuant::ToString() const {
  return Druckform("Jpeg2000SubbandQuant").Feld("Exponent", Exponent).Feld("Mantissa", Mantissa).Fertig();
}

std::string Jpeg2000Quantization2::ToString() const {
  return Druckform("Jpeg2000Quantization2")
      .Feld("Style", Style)
      .Feld("GuardBits", GuardBits)
      .Feld("Bands", Bands ? "Jpeg2000SubbandQuant[]" : "")
      .Fertig();
}

}  // namespace ostrel::imaging
