/*
 * Parses the bytes of a profile's tone curve tag into one of four kinds of curve and evaluates it
 * for a device value. Parse and FromTable are the two ways to obtain a filled curve; each sets
 * kind_ and whatever field that kind reads, and Evaluate then switches on kind_. What Evaluate
 * relies on, such as a table of at least two entries or a non-zero divisor, is established while
 * the curve is built, because Evaluate is noexcept and reports no errors.
 */
#include "imaging/color/icc_tone_curve.h"

#include <cmath>
#include <string>

#include "base/fehler.h"
#include "imaging/color/icc_lesen_intern.h"

namespace ostrel::imaging {

namespace {

using icc::IccLeser;

[[noreturn]] void Beschaedigt(std::string meldung) { throw BeschaedigteDaten(std::move(meldung)); }

// Indexed by function type 0 to 4. The counts are all different, which lets Evaluate recover the
// formula from the size of parameters_ alone.
constexpr int kParameterZahl[5] = {1, 3, 4, 5, 7};

}  // namespace

namespace icc {
// Shared with the table reader, which must know a curve's length before parsing it.
int ParameterZahl(std::uint32_t funktionstyp) {
  return funktionstyp < 5 ? kParameterZahl[funktionstyp] : -1;
}
}  // namespace icc

IccToneCurve IccToneCurve::Parse(std::span<const std::uint8_t> data) {
  const IccLeser tag(data);
  if (tag.Groesse() < 8) Beschaedigt("Tonwertkurve: der Tag ist zu kurz fuer eine Typ-Signatur.");
  const std::string typ = tag.Ascii(0, 4);
  IccToneCurve kurve;
  if (typ == "curv") {
    if (tag.Groesse() < 12) Beschaedigt("curv: der Tag ist zu kurz fuer die Anzahl.");
    // Held in 64 bits so that 12 + 2 * n cannot overflow for the largest 32-bit count; three
    // entries, for example, need a tag of 18 bytes.
    const std::int64_t n = tag.U32(8);
    if (n == 0) {
      kurve.kind_ = IccToneCurveKind::Identity;
    } else if (n == 1) {
      if (tag.Groesse() < 14) Beschaedigt("curv: der Gamma-Wert fehlt.");
      kurve.kind_ = IccToneCurveKind::Gamma;
      // An unsigned 8.8 fixed-point number: 0x0233 is 563 / 256, about 2.2.
      kurve.gamma_ = tag.U16(12) / 256.0;
    } else {
      if (12 + 2 * n > tag.Groesse())
        Beschaedigt("curv: die Tabelle mit " + std::to_string(n) + " Eintraegen reicht ueber den Tag hinaus.");
      kurve.kind_ = IccToneCurveKind::Table;
      kurve.table_.resize(static_cast<std::size_t>(n));
      for (std::int64_t i = 0; i < n; ++i) kurve.table_[static_cast<std::size_t>(i)] = tag.U16(12 + 2 * i);
    }
    return kurve;
  }
  if (typ == "para") {
    if (tag.Groesse() < 12) Beschaedigt("para: der Tag ist zu kurz fuer den Funktionstyp.");
    const std::uint32_t funktion = tag.U16(8);
    const int anzahl = icc::ParameterZahl(funktion);
    if (anzahl < 0) Beschaedigt("para: unbekannter Funktionstyp " + std::to_string(funktion) + ".");
    if (12 + 4 * anzahl > tag.Groesse())
      Beschaedigt("para: Funktionstyp " + std::to_string(funktion) + " braucht " + std::to_string(anzahl) +
                  " Parameter, der Tag ist zu kurz.");
    kurve.kind_ = IccToneCurveKind::Parametric;
    for (int i = 0; i < anzahl; ++i) kurve.parameters_.push_back(tag.S15Fixed16(12 + 4 * i));
    if (kurve.parameters_[0] == 0) Beschaedigt("para: der Exponent g ist null.");
    // Evaluate divides by a to find where these two types switch branches, at x = -b / a.
    if ((funktion == 1 || funktion == 2) && kurve.parameters_[1] == 0)
      Beschaedigt("para: der Koeffizient a ist null.");
    return kurve;
  }
  Beschaedigt("Tonwertkurve: unbekannter Typ '" + tag.Kennung(0) + "'.");
}

IccToneCurve IccToneCurve::FromTable(std::vector<std::uint16_t> table) {
  if (table.empty()) throw ArgumentFehler("Die Tabelle darf nicht leer sein.", "table");
  IccToneCurve kurve;
  if (table.size() == 1) {
    kurve.kind_ = IccToneCurveKind::Gamma;
    kurve.gamma_ = 1.0;
  } else {
    kurve.kind_ = IccToneCurveKind::Table;
    kurve.table_ = std::move(table);
  }
  return kurve;
}

double IccToneCurve::Evaluate(double x) const noexcept {
  // Written so that NaN lands on 0: a NaN index would be undefined behaviour below.
  x = x > 0 ? (x < 1 ? x : 1) : 0;
  switch (kind_) {
    case IccToneCurveKind::Identity:
      return x;
    case IccToneCurveKind::Gamma:
      return std::pow(x, gamma_);
    case IccToneCurveKind::Table: {
      // m is the last index. With three entries m is 2, so x = 0.75 gives position 1.5 and the
      // result lies halfway between entries 1 and 2. At x = 1 the position is m itself, which has
      // no right neighbour and returns the last entry directly.
      const std::size_t m = table_.size() - 1;
      const double lage = x * static_cast<double>(m);
      const auto i = static_cast<std::size_t>(std::floor(lage));
      if (i < m) {
        const double a = table_[i] / 65535.0;
        const double b = table_[i + 1] / 65535.0;
        return a + (b - a) * (lage - static_cast<double>(i));
      }
      return table_[m] / 65535.0;
    }
    case IccToneCurveKind::Parametric: {
      const auto& p = parameters_;
      const double g = p[0];
      switch (p.size()) {
        case 1:
          return std::pow(x, g);
        case 3:
          return x >= -p[2] / p[1] ? std::pow(p[1] * x + p[2], g) : 0.0;
        case 4:
          return x >= -p[2] / p[1] ? std::pow(p[1] * x + p[2], g) + p[3] : p[3];
        case 5:
          return x >= p[4] ? std::pow(p[1] * x + p[2], g) : p[3] * x;
        default:
          return x >= p[4] ? std::pow(p[1] * x + p[2], g) + p[5] : p[3] * x + p[6];
      }
    }
  }
  return x;
}

}  // namespace ostrel::imaging
