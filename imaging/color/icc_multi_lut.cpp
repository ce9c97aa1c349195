/*
 * Reads a device colour table from the bytes of an ICC tag and evaluates it for one colour. Parse
 * picks a reader by the type signature; the readers check lengths against the tag before they size
 * tables from them, and throw on damage. Both layouts end in the same members, and a stage the tag
 * lacks or does not need stays empty. EvaluateInto then runs input matrix, A curves, grid, M
 * curves, matrix and B curves in that order, skipping the empty ones.
 */
#include "imaging/color/icc_multi_lut.h"

#include <cmath>
#include <string>

#include "base/fehler.h"
#include "imaging/color/icc_lesen_intern.h"

namespace ostrel::imaging {

namespace {

using icc::IccLeser;

// Being noreturn, it lets CurveLength leave its length unset on the branch that refuses an unknown
// type.
[[noreturn]] void Beschaedigt(std::string meldung) { throw BeschaedigteDaten(std::move(meldung)); }

// Upper bound on grid points, not on values: four inputs of 64 points reach it exactly and pass,
// five inputs of 32 are refused.
constexpr std::int64_t kGitterGrenze = 16'777'216;

// Clamps to 0..1 with NaN landing on 0, so no NaN reaches an index.
double Klemme(double x) noexcept { return x > 0 ? (x < 1 ? x : 1) : 0; }

std::string Pfeil(int ein, int aus) { return std::to_string(ein) + "\u2192" + std::to_string(aus); }

}  // namespace

// Nested in the table so that the readers can fill its members directly.
struct IccMultiLut::Leser {
  static void ParseLut(IccMultiLut& lut, const IccLeser& tag, bool sechzehn);
  static void ParseLutAtoB(IccMultiLut& lut, const IccLeser& tag);
  static std::vector<IccToneCurve> ReadCurves(const IccLeser& tag, std::int64_t start, int anzahl);
  static std::int64_t CurveLength(const IccLeser& tag, std::int64_t pos);
  static void ReadClutElement(IccMultiLut& lut, const IccLeser& tag, std::int64_t start);
  static std::array<double, 12> ReadMatrix(const IccLeser& tag, std::int64_t start);
  static bool IsIdentity(const std::array<double, 9>& m);
};

// Exact comparison suffices, since 0 and 1 are exact in the 16.16 fixed-point fields; i % 4 == 0
// picks the diagonal entries 0, 4 and 8.
bool IccMultiLut::Leser::IsIdentity(const std::array<double, 9>& m) {
  for (int i = 0; i < 9; ++i)
    if (m[static_cast<std::size_t>(i)] != (i % 4 == 0 ? 1.0 : 0.0)) return false;
  return true;
}

// Reads the "mft1" and "mft2" layouts, which differ in sample width, table lengths and where the
// tables start. The output tables go into curvesM_; with matrix_ and curvesB_ left unset, they are
// the last step of the evaluation.
void IccMultiLut::Leser::ParseLut(IccMultiLut& lut, const IccLeser& tag, bool sechzehn) {
  if (tag.Groesse() < 52) Beschaedigt("lut: der Tag ist zu kurz fuer den Kopf.");
  const int ein = tag.U8(8);
  const int aus = tag.U8(9);
  const int gitter = tag.U8(10);
  if (ein < 1 || ein > 15 || aus < 1 || aus > 15 || gitter < 2)
    Beschaedigt("lut: unbrauchbare Kanal-/Gitterangaben (" + Pfeil(ein, aus) + ", Gitter " +
                std::to_string(gitter) + ").");
  lut.inputs_ = ein;
  lut.outputs_ = aus;
  if (ein == 3) {
    std::array<double, 9> m{};
    for (int i = 0; i < 9; ++i) m[static_cast<std::size_t>(i)] = tag.S15Fixed16(12 + 4 * i);
    // An identity is left out, so EvaluateInto skips the multiplication.
    if (!IsIdentity(m)) lut.inputMatrix_ = m;
  }
  const std::int64_t breite = sechzehn ? 2 : 1;
  const std::int64_t einLaenge = sechzehn ? tag.U16(48) : 256;
  const std::int64_t ausLaenge = sechzehn ? tag.U16(50) : 256;
  const std::int64_t start = sechzehn ? 52 : 48;
  // A table of no entries is damage of the tag, not a caller's empty table: refused
  // here as damage before the curve's own argument check could see it.
  if (einLaenge < 1 || ausLaenge < 1) Beschaedigt("lut: eine Kurventabelle hat keine Eintraege.");
  std::int64_t punkte = 1;
  // Testing after each factor keeps the product far from overflow: it is at most 2^24 before a
  // factor of at most 255.
  for (int i = 0; i < ein; ++i) {
    punkte *= gitter;
    if (punkte > kGitterGrenze) Beschaedigt("lut: das Gitter ist unbrauchbar gross.");
  }
  // Covers input tables, grid and output tables in one test, before any of them is allocated.
  if (breite * (ein * einLaenge + aus * (punkte + ausLaenge)) > tag.Groesse() - start)
    Beschaedigt("lut: die Tabellen reichen ueber den Tag hinaus.");

  const double max = sechzehn ? 65535.0 : 255.0;
  std::int64_t pos = start;
  const auto wert = [&](std::int64_t p) -> std::uint32_t { return sechzehn ? tag.U16(p) : tag.U8(p); };
  // Advances the shared pos, so the calls must follow the order of the tables in the tag: input
  // tables, grid values, output tables.
  const auto tabellen = [&](int anzahl, std::int64_t laenge) {
    std::vector<IccToneCurve> kurven;
    kurven.reserve(static_cast<std::size_t>(anzahl));
    for (int k = 0; k < anzahl; ++k) {
      std::vector<std::uint16_t> t(static_cast<std::size_t>(laenge));
      // Stretches 8-bit entries to the 16-bit range, for example 128 to 32896; 16-bit entries keep
      // their value.
      for (std::int64_t i = 0; i < laenge; ++i, pos += breite)
        t[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::lround(wert(pos) / max * 65535.0));
      kurven.push_back(IccToneCurve::FromTable(std::move(t)));
    }
    return kurven;
  };
  lut.curvesA_ = tabellen(ein, einLaenge);
  lut.gridPoints_.assign(static_cast<std::size_t>(ein), gitter);
  lut.clut_.resize(static_cast<std::size_t>(punkte * aus));
  for (auto& c : lut.clut_) {
    c = wert(pos) / max;
    pos += breite;
  }
  lut.curvesM_ = tabellen(aus, ausLaenge);
}

std::int64_t IccMultiLut::Leser::CurveLength(const IccLeser& tag, std::int64_t pos) {
  // Subtracting on the right makes a pos beyond the end give a negative remainder, which refuses
  // the length.
  const auto passt = [&](std::int64_t n) { return pos >= 0 && n <= tag.Groesse() - pos; };
  if (!passt(12)) Beschaedigt("mAB: eine Kurve reicht ueber den Tag hinaus.");
  const std::string typ = tag.Ascii(pos, 4);
  std::int64_t laenge;
  if (typ == "curv") {
    // Widened before doubling: a count of 0x80000000 would wrap in 32 bits to a length of 12 and
    // pass the check below.
    laenge = 12 + 2 * std::int64_t{tag.U32(pos + 8)};
  } else if (typ == "para") {
    const std::uint32_t funktion = tag.U16(pos + 8);
    const int anzahl = icc::ParameterZahl(funktion);
    if (anzahl < 0) Beschaedigt("mAB: unbekannter para-Funktionstyp " + std::to_string(funktion) + ".");
    laenge = 12 + 4 * anzahl;
  } else {
    Beschaedigt("mAB: unbekannter Kurventyp '" + tag.Kennung(pos) + "'.");
  }
  if (!passt(laenge)) Beschaedigt("mAB: eine Kurve reicht ueber den Tag hinaus.");
  return laenge;
}

// Reads curves stored one after another; none carries its offset, so the length of one gives the
// start of the next.
std::vector<IccToneCurve> IccMultiLut::Leser::ReadCurves(const IccLeser& tag, std::int64_t start, int anzahl) {
  std::vector<IccToneCurve> kurven;
  std::int64_t pos = start;
  for (int i = 0; i < anzahl; ++i) {
    const std::int64_t laenge = CurveLength(tag, pos);
    kurven.push_back(IccToneCurve::Parse(tag.Teil(pos, laenge)));
    // Curves start at multiples of four from the tag's start: one at 32 with 14 bytes ends at 46,
    // and the next is read at 48.
    pos = (pos + laenge + 3) / 4 * 4;
  }
  return kurven;
}

// Needs inputs_ and outputs_ set beforehand. The head is 20 bytes: 16 for grid sizes, of which the
// first inputs_ are read, then the sample width in bytes at 16; the values start at 20.
void IccMultiLut::Leser::ReadClutElement(IccMultiLut& lut, const IccLeser& tag, std::int64_t start) {
  if (start + 20 > tag.Groesse()) Beschaedigt("mAB: der CLUT-Kopf reicht ueber den Tag hinaus.");
  std::int64_t punkte = 1;
  for (int i = 0; i < lut.inputs_; ++i) {
    const int g = tag.U8(start + i);
    if (g < 2) Beschaedigt("mAB: eine Gitterdimension ist kleiner als 2.");
    punkte *= g;
    if (punkte > kGitterGrenze) Beschaedigt("mAB: das Gitter ist unbrauchbar gross.");
    lut.gridPoints_.push_back(g);
  }
  const int praezision = tag.U8(start + 16);
  if (praezision != 1 && praezision != 2)
    Beschaedigt("mAB: unbrauchbare CLUT-Praezision " + std::to_string(praezision) + ".");
  const std::int64_t werte = punkte * lut.outputs_;
  if (werte * praezision > tag.Groesse() - (start + 20))
    Beschaedigt("mAB: die CLUT-Daten reichen ueber den Tag hinaus.");
  lut.clut_.resize(static_cast<std::size_t>(werte));
  std::int64_t pos = start + 20;
  for (auto& c : lut.clut_) {
    c = praezision == 1 ? tag.U8(pos) / 255.0 : tag.U16(pos) / 65535.0;
    pos += praezision;
  }
}

// The first nine numbers are the row-major matrix, the last three the offsets that EvaluateInto
// adds to the rows.
std::array<double, 12> IccMultiLut::Leser::ReadMatrix(const IccLeser& tag, std::int64_t start) {
  if (start + 48 > tag.Groesse()) Beschaedigt("mAB: die Matrix reicht ueber den Tag hinaus.");
  std::array<double, 12> m{};
  for (int i = 0; i < 12; ++i) m[static_cast<std::size_t>(i)] = tag.S15Fixed16(start + 4 * i);
  return m;
}

void IccMultiLut::Leser::ParseLutAtoB(IccMultiLut& lut, const IccLeser& tag) {
  if (tag.Groesse() < 32) Beschaedigt("mAB: der Tag ist zu kurz fuer den Kopf.");
  const int ein = tag.U8(8);
  const int aus = tag.U8(9);
  if (ein < 1 || ein > 15 || aus < 1 || aus > 15)
    Beschaedigt("mAB: unbrauchbare Kanalangaben (" + Pfeil(ein, aus) + ").");
  lut.inputs_ = ein;
  lut.outputs_ = aus;
  // Offsets count from the tag's start, and 0 means the element is absent. Held in 64 bits, they
  // can have a head length added without wrapping.
  const std::int64_t b = tag.U32(12), matrix = tag.U32(16), m = tag.U32(20), clut = tag.U32(24),
                     a = tag.U32(28);
  if (a == 0 || clut == 0) Beschaedigt("mAB: ohne A-Kurven und CLUT ist der Geraeteweg nicht abbildbar.");
  // The matrix step works on three values; a table with fewer outputs cannot carry one.
  if (matrix != 0 && aus < 3)
    Beschaedigt("mAB: eine Matrix braucht drei Ausgaenge, die Tabelle hat " + std::to_string(aus) + ".");
  lut.curvesA_ = ReadCurves(tag, a, ein);
  ReadClutElement(lut, tag, clut);
  if (m != 0) lut.curvesM_ = ReadCurves(tag, m, aus);
  if (matrix != 0) lut.matrix_ = ReadMatrix(tag, matrix);
  if (b != 0) lut.curvesB_ = ReadCurves(tag, b, aus);
}

IccMultiLut IccMultiLut::Parse(std::span<const std::uint8_t> data) {
  const IccLeser tag(data);
  if (tag.Groesse() < 12) Beschaedigt("A2B: der Tag ist zu kurz fuer eine Typ-Signatur.");
  const std::string typ = tag.Ascii(0, 4);
  IccMultiLut lut;
  if (typ == "mft1") {
    Leser::ParseLut(lut, tag, false);
  } else if (typ == "mft2") {
    Leser::ParseLut(lut, tag, true);
  } else if (typ == "mAB ") {
    Leser::ParseLutAtoB(lut, tag);
  } else {
    Beschaedigt("A2B: unbekannter Tabellentyp '" + tag.Kennung(0) + "'.");
  }
  return lut;
}

std::vector<double> IccMultiLut::Evaluate(std::span<const double> values) const {
  if (values.size() != static_cast<std::size_t>(inputs_))
    throw ArgumentFehler("Der Geraetewert braucht " + std::to_string(inputs_) + " Kanaele, geliefert wurden " +
                             std::to_string(values.size()) + ".",
                         "input");
  std::vector<double> aus(static_cast<std::size_t>(outputs_));
  EvaluateInto(values, aus);
  return aus;
}

// Copies the input before writing to out, so the two may overlap; places in out beyond outputs_
// stay untouched. The 16 slots suffice because the readers refuse more than 15 channels.
void IccMultiLut::EvaluateInto(std::span<const double> values, std::span<double> out) const {
  if (values.size() != static_cast<std::size_t>(inputs_))
    throw ArgumentFehler("Der Geraetewert braucht " + std::to_string(inputs_) + " Kanaele, geliefert wurden " +
                             std::to_string(values.size()) + ".",
                         "input");
  if (out.size() < static_cast<std::size_t>(outputs_))
    throw ArgumentFehler("Der Puffer braucht " + std::to_string(outputs_) + " Plaetze.", "out");
  std::array<double, 16> x{};
  const std::size_t n = static_cast<std::size_t>(inputs_);
  for (std::size_t i = 0; i < n; ++i) x[i] = Klemme(values[i]);
  if (inputMatrix_) {
    const auto& m = *inputMatrix_;
    // The old values are saved first because the loop overwrites x while later rows still need
    // them.
    const double a = x[0], b = x[1], c = x[2];
    for (std::size_t r = 0; r < 3; ++r) x[r] = Klemme(m[3 * r] * a + m[3 * r + 1] * b + m[3 * r + 2] * c);
  }
  if (!curvesA_.empty())
    for (std::size_t i = 0; i < n; ++i) x[i] = curvesA_[i].Evaluate(x[i]);
  const auto y = out.first(static_cast<std::size_t>(outputs_));
  InterpolateClut(std::span<const double>(x.data(), n), y);
  if (!curvesM_.empty())
    for (std::size_t j = 0; j < y.size(); ++j) y[j] = curvesM_[j].Evaluate(y[j]);
  if (matrix_) {
    const auto& m = *matrix_;
    const double a = y[0], b = y[1], c = y[2];
    // Changes the first three outputs; further ones pass through. The reader refuses a matrix with
    // fewer than three.
    for (std::size_t r = 0; r < 3; ++r)
      y[r] = Klemme(m[3 * r] * a + m[3 * r + 1] * b + m[3 * r + 2] * c + m[9 + r]);
  }
  if (!curvesB_.empty())
    for (std::size_t j = 0; j < y.size(); ++j) y[j] = curvesB_[j].Evaluate(y[j]);
}

// Multilinear interpolation: finds the cell around the point, then sums its 2^n corners weighted
// by nearness. The work doubles with each further input, up to 32768 corners for 15.
void IccMultiLut::InterpolateClut(std::span<const double> x, std::span<double> out) const noexcept {
  const std::size_t n = static_cast<std::size_t>(inputs_);
  const std::size_t aus = static_cast<std::size_t>(outputs_);
  std::array<std::int64_t, 16> zelle{};
  std::array<double, 16> anteil{};
  for (std::size_t i = 0; i < n; ++i) {
    const std::int64_t g = gridPoints_[i];
    const double lage = Klemme(x[i]) * static_cast<double>(g - 1);
    std::int64_t c = static_cast<std::int64_t>(std::floor(lage));
    // At the top end the point belongs to the last cell with fraction 1, so that the upper corner
    // stays inside the grid: with 5 points, x = 1 gives position 4, cell 3. Grid sizes of at least
    // 2 keep the cell from going negative.
    if (c >= g - 1) c = g - 2;
    zelle[i] = c;
    anteil[i] = lage - static_cast<double>(c);
  }
  for (std::size_t j = 0; j < aus; ++j) out[j] = 0;
  const std::uint32_t ecken = 1u << n;
  // Bit i of k chooses the lower or upper neighbour along input i.
  for (std::uint32_t k = 0; k < ecken; ++k) {
    double gewicht = 1;
    std::int64_t index = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const bool oben = (k >> i) & 1u;
      gewicht *= oben ? anteil[i] : 1 - anteil[i];
      // The last input varies fastest. With grids of 3 and 4 points, cell (1, 2) and both
      // neighbours upper, the index is 2 * 4 + 3 = 11, the last of 12 points.
      index = index * gridPoints_[i] + zelle[i] + (oben ? 1 : 0);
    }
    // Corners without weight are skipped before the table is read; a point exactly on the grid
    // reads a single corner.
    if (gewicht == 0) continue;
    const double* p = clut_.data() + index * static_cast<std::int64_t>(aus);
    for (std::size_t j = 0; j < aus; ++j) out[j] += gewicht * p[j];
  }
}

}  // namespace ostrel::imaging
