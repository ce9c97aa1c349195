// JPEG XL dequantisation matrices: the encodings of the HF global section, the
// defaults and the multipliers they give.
#include <cmath>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_tabellen_intern.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

namespace ostrel::imaging {
namespace {

[[noreturn]] void Kaputt(const char* text) { throw BeschaedigteDaten(std::string("JPEG XL: ") + text); }

// Sides of each kind's matrix in units of eight: the first gives the rows and the second the
// columns in Berechne, so {1, 2} becomes 8 rows of 16.
constexpr std::int32_t kGroesse[17][2] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 2}, {4, 4}, {1, 2}, {1, 4}, {2, 4},
                                          {1, 1}, {1, 1}, {8, 8}, {4, 8}, {16, 16}, {8, 16}, {32, 32}, {16, 32}};

std::vector<float> Zeile(const float* w, std::int32_t n) { return std::vector<float>(w, w + n); }

}  // namespace

// art indexes the table unchecked and must lie in 0..16.
std::pair<std::int32_t, std::int32_t> JpegXlQuantMatrices::Groesse(std::int32_t art) {
  return {kGroesse[art][0], kGroesse[art][1]};
}

const std::shared_ptr<const JpegXlQuantMatrices>& JpegXlQuantMatrices::Vorgegeben() {
  // The defaults cost a power per multiplier (about 400,000 of them), more than the
  // rest of a small file's decoding; they never change, so one set serves every frame.
  static const std::shared_ptr<const JpegXlQuantMatrices> m = [] {
    // The initialiser of a local static runs once, and C++ makes concurrent first callers wait
    // until it is done. After that the set is shared as const.
    auto v = std::make_shared<JpegXlQuantMatrices>();
    for (std::int32_t art = 0; art < 17; ++art) v->Tabellen[art] = Berechne(Vorgabe(art), art);
    return std::shared_ptr<const JpegXlQuantMatrices>(std::move(v));
  }();
  return m;
}

// Returns its own copy of all tables; ReadGeteilt hands out the shared set instead.
JpegXlQuantMatrices JpegXlQuantMatrices::Read(JpegXlBitReader& r, const RohRueckruf& roh) { return *ReadGeteilt(r, roh); }

// One set bit stands for the whole default set. Otherwise an encoding follows for each of the 17
// kinds in order, and a kind that asks for its default copies the finished table rather than
// computing it again.
std::shared_ptr<const JpegXlQuantMatrices> JpegXlQuantMatrices::ReadGeteilt(JpegXlBitReader& r,
                                                                            const RohRueckruf& roh) {
  if (r.ReadBool()) return Vorgegeben();
  auto m = std::make_shared<JpegXlQuantMatrices>();
  for (std::int32_t art = 0; art < 17; ++art) {
    const Kodierung k = LiesKodierung(r, art, roh);
    m->Tabellen[art] = k.IstVorgabe ? Vorgegeben()->Tabellen[art] : Berechne(k, art);
  }
  return m;
}

// Reads all values of one channel before the next. With a factor other than 1 the magnitude must
// reach 1e-8; the negated comparison also rejects NaN. Negative values pass this check.
std::array<std::vector<float>, 3> JpegXlQuantMatrices::LiesF16(JpegXlBitReader& r, std::int32_t anzahl, float faktor) {
  std::array<std::vector<float>, 3> aus;
  for (auto& k : aus) {
    for (std::int32_t i = 0; i < anzahl; ++i) {
      const float v = r.ReadF16();
      if (faktor != 1 && !(std::fabs(v) >= 1e-8f)) Kaputt("ein Tabellengewicht ist zu klein.");
      k.push_back(v * faktor);
    }
  }
  return aus;
}

// One 4-bit count, 1 to 16, serves all three channels. The first band is an absolute weight scaled
// by 64; the following ones are steps relative to their predecessor, which Bandwerte resolves, and
// so stay unscaled.
std::array<std::vector<float>, 3> JpegXlQuantMatrices::LiesBaender(JpegXlBitReader& r) {
  const std::int32_t n = static_cast<std::int32_t>(r.Read(4)) + 1;
  std::array<std::vector<float>, 3> aus;
  for (auto& k : aus) {
    for (std::int32_t i = 0; i < n; ++i) {
      float v = r.ReadF16();
      if (i == 0) {
        if (!(v >= 1e-8f)) Kaputt("das erste Abstandsband ist zu klein.");
        v *= 64;
      }
      k.push_back(v);
    }
  }
  return aus;
}

// Reads the 3-bit mode and then just the fields that mode has, in the order of the stream. The
// result holds parameters only; Berechne turns them into a table.
JpegXlQuantMatrices::Kodierung JpegXlQuantMatrices::LiesKodierung(JpegXlBitReader& r, std::int32_t art,
                                                                  const RohRueckruf& roh) {
  const std::int32_t modus = static_cast<std::int32_t>(r.Read(3));
  if (modus == 0) {
    Kodierung k = Vorgabe(art);
    // Lets ReadGeteilt recognise the default and take the ready table.
    k.IstVorgabe = true;
    return k;
  }
  Kodierung k;
  k.Modus = modus;
  // Berechne fills these modes through fixed indices into 64 entries, so a larger kind would be
  // left partly unset.
  if (modus >= 1 && modus <= 5 && (kGroesse[art][0] != 1 || kGroesse[art][1] != 1))
    Kaputt("diese Tabellenform passt nur zu 8x8-Bloecken.");
  switch (modus) {
    case 1: k.Parameter = LiesF16(r, 3, 64); break;
    case 2: k.Parameter = LiesF16(r, 6, 64); break;
    case 3:
      k.Multiplikatoren = LiesF16(r, 2, 1);
      k.Baender = LiesBaender(r);
      break;
    case 4:
      k.Multiplikatoren = LiesF16(r, 1, 1);
      k.Baender = LiesBaender(r);
      break;
    case 5:
      // The first six parameters are weights and scaled by 64. The last three are relative steps,
      // used in AfvGewichte like those of Bandwerte, and must not be scaled.
      for (auto& p : k.Parameter)
        for (std::int32_t i = 0; i < 9; ++i) p.push_back(r.ReadF16() * (i < 6 ? 64.0f : 1.0f));
      k.Baender = LiesBaender(r);
      k.Baender4x4 = LiesBaender(r);
      break;
    case 6: k.Baender = LiesBaender(r); break;
    default: {
      k.Modus = 7;
      k.Nenner = r.ReadF16();
      if (!(k.Nenner >= 1e-8f)) Kaputt("der Nenner einer Rohtabelle ist zu klein.");
      // The callback supplies the raw samples for a width of 8 times the first side and a height
      // of 8 times the second; Berechne relies on that orientation.
      k.Rohtabelle = roh(8 * kGroesse[art][0], 8 * kGroesse[art][1], art);
      // Berechne divides by these entries, so zero and negative ones have to be refused here.
      for (const auto& t : k.Rohtabelle)
        for (std::int32_t v : t)
          if (v < 1) Kaputt("eine Rohtabelle enthaelt einen Wert <= 0.");
    }
  }
  return k;
}

// Builds the encoding from the built-in table. IstVorgabe is left alone, because Vorgegeben passes
// the result to Berechne; LiesKodierung sets it itself.
JpegXlQuantMatrices::Kodierung JpegXlQuantMatrices::Vorgabe(std::int32_t art) {
  const jxl::VorgabeKodierung& v = jxl::VorgabeMatrizen[art];
  Kodierung k;
  k.Modus = v.Modus;
  for (std::int32_t c = 0; c < 3; ++c) {
    k.Baender[c] = Zeile(v.Baender[c], v.AnzahlBaender);
    k.Parameter[c] = Zeile(v.Parameter[c], v.AnzahlParameter);
    k.Multiplikatoren[c] = Zeile(v.Multiplikatoren[c], v.AnzahlMultiplikatoren);
  }
  // Mode 5 has no bands of its own in use: the 4x8 bands come from entry 9 and the 4x4 bands from
  // entry 3.
  if (k.Modus == 5) {
    const jxl::VorgabeKodierung &b48 = jxl::VorgabeMatrizen[9], &b44 = jxl::VorgabeMatrizen[3];
    for (std::int32_t c = 0; c < 3; ++c) {
      k.Baender[c] = Zeile(b48.Baender[c], b48.AnzahlBaender);
      k.Baender4x4[c] = Zeile(b44.Baender[c], b44.AnzahlBaender);
    }
  }
  return k;
}

// Turns relative steps into absolute weights. A positive step multiplies by 1 + b, any other
// divides by 1 - b, so 100, 1, -1 becomes 100, 200, 100. Values below 1e-8 and NaN are refused,
// since Interpolate divides by them.
std::vector<float> JpegXlQuantMatrices::Bandwerte(const std::vector<float>& b) {
  std::vector<float> v(b.size());
  if (b.empty()) return v;
  v[0] = b[0];
  for (std::size_t i = 1; i < b.size(); ++i) {
    v[i] = b[i] > 0 ? v[i - 1] * (1 + b[i]) : v[i - 1] / (1 - b[i]);
    if (!(v[i] >= 1e-8f)) Kaputt("ein Abstandsband ist zu klein.");
  }
  return v;
}

// Interpolates geometrically between neighbouring bands: for 100 and 400, a position halfway to
// hoechst gives 100 * 4^0.5 = 200. v must hold at least one value.
float JpegXlQuantMatrices::Interpolate(const std::vector<float>& v, float pos, float hoechst) {
  if (v.size() == 1) return v[0];
  const float s = pos * static_cast<float>(v.size() - 1) / hoechst;
  std::int64_t i = static_cast<std::int64_t>(s);
  // At pos = hoechst the index would be the last band, with no neighbour after it. Clamping to
  // size - 2 keeps v[i + 1] valid, and the exponent of 1 then yields the last band.
  i = std::clamp<std::int64_t>(i, 0, static_cast<std::int64_t>(v.size()) - 2);
  return v[i] * std::pow(v[i + 1] / v[i], s - static_cast<float>(i));
}

// Fills an R by C table, row by row, with weights by distance from the top left corner. Both axes
// are scaled to 0..1, so R and C must be at least 2. The far corner lies at the square root of 2,
// just below the limit given to Interpolate.
std::vector<float> JpegXlQuantMatrices::Gewichte(std::int32_t R, std::int32_t C, const std::vector<float>& baender) {
  const std::vector<float> v = Bandwerte(baender);
  std::vector<float> w(static_cast<std::size_t>(R) * C);
  for (std::int32_t y = 0; y < R; ++y) {
    const float dy = static_cast<float>(y) / static_cast<float>(R - 1);
    for (std::int32_t x = 0; x < C; ++x) {
      const float dx = static_cast<float>(x) / static_cast<float>(C - 1);
      w[static_cast<std::size_t>(y) * C + x] = Interpolate(v, std::sqrt(dx * dx + dy * dy), 1.4142145f);
    }
  }
  return w;
}

// Lays six weights out in squares that double in size from the top left corner. The two
// off-diagonal squares of each size share a weight and the diagonal one has its own; together they
// cover all 64 entries.
void JpegXlQuantMatrices::Dct2Gewichte(float* w, const std::vector<float>& p) {
  w[0] = 1;
  w[1] = w[8] = p[0];
  w[9] = p[1];
  // The upper bounds y1 and x1 are exclusive.
  auto setze = [&](std::int32_t y0, std::int32_t y1, std::int32_t x0, std::int32_t x1, float v) {
    for (std::int32_t y = y0; y < y1; ++y)
      for (std::int32_t x = x0; x < x1; ++x) w[y * 8 + x] = v;
  };
  setze(0, 2, 2, 4, p[2]);
  setze(2, 4, 0, 2, p[2]);
  setze(2, 4, 2, 4, p[3]);
  setze(0, 4, 4, 8, p[4]);
  setze(4, 8, 0, 4, p[4]);
  setze(4, 8, 4, 8, p[5]);
}

// Interleaves three tables in one 8x8 block: even rows and even columns come from the parameters,
// odd rows from the 4x8 weights, and odd columns of even rows from the 4x4 weights. Six entries in
// the low corner are set by hand, and the loops skip them.
void JpegXlQuantMatrices::AfvGewichte(float* w, const std::vector<float>& p, const std::vector<float>& g48,
                                      const std::vector<float>& g44) {
  static constexpr float kF[16] = {0,         0,         0.8517779f, 5.3777843f, 0,          0,
                                   4.734748f, 5.4492455f, 1.659827f,  4,          7.275749f,  10.423227f,
                                   2.6629395f, 7.6306577f, 8.962389f, 12.971662f};
  std::vector<float> v(4);
  // p[5] is the absolute first band and p[6] to p[8] are steps resolved as in Bandwerte.
  v[0] = p[5];
  if (!(v[0] >= 1e-8f)) Kaputt("ein AFV-Band ist zu klein.");
  for (std::int32_t i = 1; i < 4; ++i) {
    v[i] = p[5 + i] > 0 ? v[i - 1] * (1 + p[5 + i]) : v[i - 1] / (1 - p[5 + i]);
    if (!(v[i] >= 1e-8f)) Kaputt("ein AFV-Band ist zu klein.");
  }
  w[0] = 1;
  w[8] = p[0];
  w[1] = p[1];
  w[16] = p[2];
  w[2] = p[3];
  w[18] = p[4];
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x) {
      if (x < 2 && y < 2) continue;
      // kF[2] is the smallest entry used here, so positions start at 0; the largest, 12.971662,
      // lands on the upper limit.
      w[(2 * y) * 8 + 2 * x] = Interpolate(v, kF[4 * y + x] - kF[2], 12.1198845f);
    }
  for (std::int32_t r = 1; r < 8; r += 2)
    for (std::int32_t c = 0; c < 8; ++c) {
      if (r == 1 && c == 0) continue;
      // Every odd row takes one row of the 4x8 table: row 3, column 5 reads index 1 * 8 + 5 = 13.
      w[r * 8 + c] = g48[static_cast<std::size_t>((r - 1) / 2) * 8 + c];
    }
  for (std::int32_t r = 0; r < 8; r += 2)
    for (std::int32_t c = 1; c < 8; c += 2) {
      if (r == 0 && c == 1) continue;
      // Row 2, column 3 reads index 1 * 4 + 1 = 5 of the 4x4 table.
      w[r * 8 + c] = g44[static_cast<std::size_t>(r / 2) * 4 + (c - 1) / 2];
    }
}

// Builds weights for each of the three channels according to the mode, then replaces each weight
// by its reciprocal, the multiplier that is stored.
std::array<std::vector<float>, 3> JpegXlQuantMatrices::Berechne(const Kodierung& k, std::int32_t art) {
  const std::int32_t rx = kGroesse[art][0], ry = kGroesse[art][1];
  const std::int32_t R = 8 * rx, C = 8 * ry;
  std::array<std::vector<float>, 3> aus;
  for (std::int32_t c = 0; c < 3; ++c) {
    std::vector<float> w(static_cast<std::size_t>(R) * C);
    const auto& P = k.Parameter[c];
    switch (k.Modus) {
      case 1:
        for (float& x : w) x = P[0];
        w[1] = w[8] = P[1];
        w[9] = P[2];
        break;
      case 2: Dct2Gewichte(w.data(), P); break;
      case 3: {
        const std::vector<float> g = Gewichte(4, 4, k.Baender[c]);
        // Each 4x4 weight covers a 2x2 square: row 5, column 2 reads g[2 * 4 + 1].
        for (std::int32_t r = 0; r < 8; ++r)
          for (std::int32_t s = 0; s < 8; ++s) w[r * 8 + s] = g[(r / 2) * 4 + s / 2];
        // Dividing a weight raises the final multiplier by the same factor, because the table is
        // inverted below.
        w[1] /= k.Multiplikatoren[c][0];
        w[8] /= k.Multiplikatoren[c][0];
        w[9] /= k.Multiplikatoren[c][1];
        break;
      }
      case 4: {
        const std::vector<float> g = Gewichte(4, 8, k.Baender[c]);
        // Only the rows are doubled here; the 4x8 grid already has all eight columns.
        for (std::int32_t r = 0; r < 8; ++r)
          for (std::int32_t s = 0; s < 8; ++s) w[r * 8 + s] = g[(r / 2) * 8 + s];
        w[8] /= k.Multiplikatoren[c][0];
        break;
      }
      case 5:
        AfvGewichte(w.data(), P, Gewichte(4, 8, k.Baender[c]), Gewichte(4, 4, k.Baender4x4[c]));
        break;
      case 6: w = Gewichte(R, C, k.Baender[c]); break;
      default: {
        const auto& t = k.Rohtabelle[c];
        for (std::int32_t r = 0; r < R; ++r)
          for (std::int32_t s = 0; s < C; ++s) {
            // The raw image is 8*rx wide and 8*ry high; rectangular kinds read it transposed.
            const std::size_t q = rx == ry ? static_cast<std::size_t>(r) * C + s : static_cast<std::size_t>(s) * R + r;
            // The inversion below cancels this one, so the stored multiplier is Nenner times the
            // raw value.
            w[static_cast<std::size_t>(r) * C + s] = 1.0f / (k.Nenner * static_cast<float>(t.at(q)));
          }
      }
    }
    for (float& x : w) {
      const float m = 1.0f / x;
      // A weight of 0 gives infinity; negative weights and NaN fail the first test. Nothing
      // invalid reaches the stored tables this way.
      if (!(m >= 0) || std::isinf(m)) Kaputt("eine Quantisierungstabelle ist ungueltig.");
      x = m;
    }
    aus[c] = std::move(w);
  }
  return aus;
}

}  // namespace ostrel::imaging
