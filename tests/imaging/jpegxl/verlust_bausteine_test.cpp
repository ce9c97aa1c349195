// The lossy stages one by one, on hand-made planes and byte-built streams: colour
// output, transforms and orders, dequantisation matrices, restoration filters,
// upsampling, patch blending, noise and the VarDCT limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"
#include "tests/imaging/jpegxl/testhilfe.h"

namespace ostrel::imaging {
namespace {

using jxltest::BitSchreiber;
using jxltest::Meldung;

JpegXlFarbkodierung Kodierung(float gamma, std::int32_t uebertragung) {
  JpegXlFarbkodierung k;
  k.Gamma = gamma;
  k.Uebertragung = uebertragung;
  return k;
}

TEST(JpegXlFarbe, Uebertragungen) {
  // A negative value mirrors the transfer where it is odd, stays for linear, is 0 for PQ and HLG.
  struct Fall { const char* name; float gamma; std::int32_t code; bool ungerade; };
  const Fall faelle[] = {{"sRGB", 0, 13, true}, {"BT.709", 0, 1, true}, {"DCI", 0, 17, true},
                         {"Potenz", 0.45f, 13, true}, {"unbekannt wie sRGB", 0, 99, true}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto k = Kodierung(f.gamma, f.code);
    const float p = JpegXlFarbe::Kodiere(k, 0.25f, 255);
    EXPECT_GT(p, 0.25f);
    EXPECT_EQ(JpegXlFarbe::Kodiere(k, -0.25f, 255), -p);
  }
  EXPECT_EQ(JpegXlFarbe::Kodiere(Kodierung(0, 8), -0.25f, 255), -0.25f);
  EXPECT_EQ(JpegXlFarbe::Kodiere(Kodierung(0, 16), -0.25f, 255), 0.0f);
  EXPECT_EQ(JpegXlFarbe::Kodiere(Kodierung(0, 18), -0.25f, 255), 0.0f);
  EXPECT_EQ(JpegXlFarbe::Kodiere(Kodierung(0, 99), 0.5f, 255), JpegXlFarbe::Kodiere(Kodierung(0, 13), 0.5f, 255));

  EXPECT_NEAR(JpegXlFarbe::Kodiere(Kodierung(0, 13), 0.0031308f, 255), 0.0404499f, 1e-6f);
  EXPECT_NEAR(JpegXlFarbe::Kodiere(Kodierung(0, 16), 1.0f, 10000), 1.0f, 1e-5f);
  EXPECT_NEAR(JpegXlFarbe::Kodiere(Kodierung(0, 16), 1.0f, 255), 0.6047f, 2e-4f);
  EXPECT_NEAR(JpegXlFarbe::Kodiere(Kodierung(0, 16), 100.0f / 255, 255), 0.5081f, 2e-4f);
  EXPECT_NEAR(JpegXlFarbe::Hlg(1.0f / 12), 0.5f, 1e-6f);
  EXPECT_NEAR(JpegXlFarbe::Hlg(1.0f), 1.0f, 1e-5f);
}

TEST(JpegXlFarbe, StufentabelleWieKodiertUndQuantisiert) {
  // The table's sample equals quantising the encoded value, for every transfer, on a
  // comb over all floats below 4, on every float near the steps, and on the values
  // outside the table (negative, -0, 4 and beyond, infinities, NaN).
  struct Fall { const char* name; float gamma; std::int32_t code; float ziel; std::int32_t bits; };
  const Fall faelle[] = {{"sRGB", 0, 13, 255, 8}, {"sRGB 1 Bit", 0, 13, 255, 1}, {"unbekannt wie sRGB", 0, 99, 255, 8},
                         {"linear", 0, 8, 255, 8}, {"DCI", 0, 17, 255, 8}, {"Potenz", 0.45f, 13, 255, 6}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const JpegXlFarbkodierung k = Kodierung(f.gamma, f.code);
    const auto t = JpegXlFarbe::Stufentabelle::Baue(k, f.ziel, f.bits);
    ASSERT_TRUE(t.has_value());
    const float hoechst = static_cast<float>((1 << f.bits) - 1);
    auto pruefe = [&](float x) {
      ASSERT_EQ(t->Wert(x), JpegXlFarbe::Stufe(JpegXlFarbe::Kodiere(k, x, f.ziel), hoechst)) << x;
    };
    for (std::uint32_t b = 0; b < 0x40800000u; b += 4099) {
      float x;
      std::memcpy(&x, &b, 4);
      pruefe(x);
    }
    for (float x : {-0.0f, -1e-30f, -0.5f, 4.0f, 1e30f, INFINITY, -INFINITY, NAN, 1.0f, 0.0031308f}) pruefe(x);
    // Many at once (the lanes, where there are any), values outside the table among them.
    std::vector<float> viele;
    for (std::uint32_t b = 0; b < 0x40800000u; b += 65537) {
      float x;
      std::memcpy(&x, &b, 4);
      viele.push_back(viele.size() % 29 == 5 ? -x : x);
    }
    std::vector<std::int32_t> werte(viele.size());
    t->Werte(viele.data(), viele.size(), werte.data());
    for (std::size_t i = 0; i < viele.size(); ++i)
      ASSERT_EQ(werte[i], JpegXlFarbe::Stufe(JpegXlFarbe::Kodiere(k, viele[i], f.ziel), hoechst)) << viele[i];
    // Every float within 2,000 of each step.
    std::int32_t vorher = 0;
    for (std::uint32_t b = 0; b < 0x40800000u; b += 1024) {
      float x;
      std::memcpy(&x, &b, 4);
      const std::int32_t w = t->Wert(x);
      if (w != vorher)
        for (std::uint32_t d = b > 3000 ? b - 3000 : 0; d < b + 1000; ++d) {
          float y;
          std::memcpy(&y, &d, 4);
          pruefe(y);
        }
      vorher = w;
    }
  }
  // Deeper samples, and transfers whose step function need not rise, keep the power.
  EXPECT_FALSE(JpegXlFarbe::Stufentabelle::Baue(Kodierung(0, 13), 255, 10).has_value());
  for (std::int32_t code : {1, 16, 18}) EXPECT_FALSE(JpegXlFarbe::Stufentabelle::Baue(Kodierung(0, code), 255, 8).has_value());
}

TEST(JpegXlFarbe, ZielraumUndPrimaerfarben) {
  std::vector<JpegXlEbene> e = {{0.1f, -0.2f}, {0.5f, 0.7f}, {0.9f, 2.0f}};
  const auto vorher = e;
  JpegXlFarbkodierung fast;
  fast.WeissX += 0.00005f;
  fast.Primaerfarben[0].first += 0.0005f;
  JpegXlFarbe::LinearSrgbNachZiel(e, 2, fast);
  EXPECT_EQ(e, vorher);

  // Adapted, D65 white stays white in a D50 space; pure red does not stay pure.
  JpegXlFarbkodierung d50;
  d50.WeissX = 0.3457f;
  d50.WeissY = 0.3585f;
  std::vector<JpegXlEbene> weiss = {{1, 1}, {1, 0}, {1, 0}};
  JpegXlFarbe::LinearSrgbNachZiel(weiss, 2, d50);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(weiss[c][0], 1.0f, 1e-5f);
  EXPECT_NE(weiss[1][1], 0.0f);

  JpegXlFarbkodierung linie;
  linie.Primaerfarben = {{{0.2f, 0.2f}, {0.4f, 0.4f}, {0.6f, 0.6f}}};
  EXPECT_EQ(Meldung([&] { JpegXlFarbe::LinearSrgbNachZiel(e, 2, linie); }),
            "JPEG XL: die Primaerfarben sind entartet.");

  const auto w = JpegXlFarbe::Leuchtdichte(linie);
  EXPECT_NEAR(w[0], 0.212642f, 2e-6f);
  EXPECT_NEAR(w[1], 0.715168f, 2e-6f);
  EXPECT_NEAR(w[2], 0.072190f, 2e-6f);
}

TEST(JpegXlFarbe, IccEingabeMitDerKurveDesQuellprofils) {
  // The built-in source profile decodes with a gamma of 563/256: what goes in must come
  // back linear, shadows included.
  for (double x : {0.001, 0.005, 0.2, 0.9}) EXPECT_NEAR(std::pow(JpegXlFarbe::SrgbKodierer::Kodiere(x), 563.0 / 256), x, 1e-12);
  EXPECT_EQ(JpegXlFarbe::SrgbKodierer::Kodiere(-0.5), 0.0);
  EXPECT_EQ(JpegXlFarbe::SrgbKodierer::Kodiere(1.5), 1.0);
  const std::vector<JpegXlEbene> e = {{0.5f}, {0.5f}, {0.5f}};
  const std::vector<std::uint8_t> unsinn(40, 7);
  EXPECT_EQ(Meldung([&] { JpegXlFarbe::LinearSrgbNachIcc(e, 1, unsinn, 3); }),
            "JPEG XL: das eingebettete ICC-Profil ist nicht lesbar.");
}

TEST(JpegXlSpiegel, Rand) {
  EXPECT_EQ(Spiegel(-1, 5), 0);
  EXPECT_EQ(Spiegel(5, 5), 4);
  EXPECT_EQ(Spiegel(-3, 2), 1);  // -3 -> 2 -> 1
  EXPECT_EQ(Spiegel(-2, 5), 1);
  EXPECT_EQ(Spiegel(6, 5), 3);
  EXPECT_EQ(Spiegel(1, 1), 0);
}

TEST(JpegXlDct, Sonderfaelle) {
  std::vector<float> k(64, 0.0f), aus(64, -1.0f);
  k[0] = 1;
  JpegXlDct::TransformToPixels(0, k.data(), 64, aus.data(), 0, 8);
  for (float v : aus) EXPECT_EQ(v, 1.0f);

  // DCT16X8: one block across, two down; coefficient 1 is the first vertical frequency.
  std::vector<float> k2(128, 0.0f), a2(128);
  k2[1] = 1;
  JpegXlDct::TransformToPixels(6, k2.data(), 128, a2.data(), 0, 8);
  EXPECT_GT(a2[0], 0.0f);
  EXPECT_LT(a2[15 * 8], 0.0f);
  for (int y = 0; y < 16; ++y)
    for (int x = 1; x < 8; ++x) EXPECT_FLOAT_EQ(a2[y * 8 + x], a2[y * 8]);
  // DCT8X16: two across, one down; coefficient 1 is the first horizontal frequency.
  std::vector<float> a3(128);
  JpegXlDct::TransformToPixels(7, k2.data(), 128, a3.data(), 0, 16);
  EXPECT_GT(a3[0], 0.0f);
  EXPECT_LT(a3[15], 0.0f);
  for (int y = 1; y < 8; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_FLOAT_EQ(a3[y * 16 + x], a3[x]);

  const JpegXlEbene lf = {0.75f, 0.75f, 0.75f, 0.75f};
  std::vector<float> k4(256, 9.0f);
  JpegXlDct::LowestFrequenciesFromDc(4, lf, 0, 2, k4.data(), 256);
  EXPECT_NEAR(k4[0], 0.75f, 1e-6f);
  EXPECT_NEAR(k4[1], 0.0f, 1e-6f);
  EXPECT_NEAR(k4[16], 0.0f, 1e-6f);
  EXPECT_NEAR(k4[17], 0.0f, 1e-6f);
  EXPECT_EQ(k4[2], 9.0f);
  EXPECT_EQ(JpegXlDct::Mittelungsfaktor(0, 16), 1.0f);
}

TEST(JpegXlAcStrategy, Reihenfolgen) {
  const auto o = JpegXlAcStrategy::NaturalOrder(0);
  EXPECT_EQ(std::vector<std::int32_t>(o.begin(), o.begin() + 8), (std::vector<std::int32_t>{0, 1, 8, 16, 9, 2, 3, 10}));
  EXPECT_EQ(std::vector<std::int32_t>(o.end() - 3, o.end()), (std::vector<std::int32_t>{55, 62, 63}));
  EXPECT_EQ(JpegXlAcStrategy::OrderOffset(12, 2), 64 * 5644);
  EXPECT_EQ(JpegXlAcStrategy::OrderOffset(12, 2) + static_cast<std::int32_t>(JpegXlAcStrategy::NaturalOrder(25).size()),
            JpegXlAcStrategy::OrderSize);
  EXPECT_EQ(JpegXlAcStrategy::NaturalOrder(26).size(), 32768u);
}

JpegXlQuantMatrices::RohRueckruf Roh(std::int32_t wert) {
  return [wert](std::int32_t w, std::int32_t h, std::int32_t) {
    std::array<std::vector<std::int32_t>, 3> t;
    for (auto& k : t) k.assign(static_cast<std::size_t>(w) * h, wert);
    return t;
  };
}

TEST(JpegXlQuantMatrices, VorgabenEinmalFuerAlleRahmen) {
  // All kinds by default (one bit 1), and every kind on its own by mode 0 (a bit 0,
  // then seventeen 3-bit zeros): both give the multipliers the encodings compute, and
  // frames of defaults share one set.
  BitSchreiber eins, einzeln;
  eins.Schreibe(1, 1);
  einzeln.Schreibe(0, 1);
  for (int art = 0; art < 17; ++art) einzeln.Schreibe(0, 3);
  JpegXlBitReader r1(eins.Bytes()), r2(eins.Bytes()), r3(einzeln.Bytes());
  const auto a = JpegXlQuantMatrices::ReadGeteilt(r1, Roh(1));
  const auto b = JpegXlQuantMatrices::ReadGeteilt(r2, Roh(1));
  const auto c = JpegXlQuantMatrices::ReadGeteilt(r3, Roh(1));
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(r3.Position(), 1 + 17 * 3);
  for (std::int32_t art = 0; art < 17; ++art) {
    SCOPED_TRACE(art);
    const auto berechnet = JpegXlQuantMatrices::Berechne(JpegXlQuantMatrices::Vorgabe(art), art);
    EXPECT_EQ(a->Tabellen[art], berechnet);
    EXPECT_EQ(c->Tabellen[art], berechnet);
  }
}

TEST(JpegXlDct, LfKosinusWieGerechnet) {
  // The cached cosines and averaging factors are the values computed in place.
  for (std::int32_t n = 1; n <= 32; n *= 2) {
    std::vector<float> q(static_cast<std::size_t>(n)), ziel(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j) q[j] = 0.37f * static_cast<float>(j * j) - 1.5f;
    JpegXlDct::ForwardScaled(q.data(), n, ziel.data(), ziel.size());
    for (std::int32_t i = 0; i < n; ++i) {
      double s = 0;
      for (std::int32_t j = 0; j < n; ++j) s += q[j] * std::cos((2 * j + 1) * M_PI * i / (2.0 * n));
      EXPECT_EQ(ziel[i], static_cast<float>(s / n * (i == 0 ? 1.0 : std::sqrt(2.0)))) << n << " " << i;
    }
    for (std::int32_t i = 0; i < n; ++i) {
      const double w = i * M_PI / (2.0 * 8 * n);
      EXPECT_EQ(JpegXlDct::Mittelungsfaktor(i, 8 * n), static_cast<float>(1.0 / (std::cos(w) * std::cos(2 * w) * std::cos(4 * w))))
          << n << " " << i;
    }
  }
}

TEST(JpegXlQuantMatrices, LesenUndRechnen) {
  BitSchreiber eins;
  eins.Schreibe(1, 1);
  JpegXlBitReader r(eins.Bytes());
  const JpegXlQuantMatrices m = JpegXlQuantMatrices::Read(r, Roh(1));
  EXPECT_EQ(r.Position(), 1);
  for (std::int32_t art = 0; art < 17; ++art)
    for (const auto& k : m.Tabellen[art]) {
      const auto [rx, ry] = JpegXlQuantMatrices::Groesse(art);
      ASSERT_EQ(k.size(), static_cast<std::size_t>(64 * rx * ry));
      for (float v : k) ASSERT_TRUE(std::isfinite(v) && v > 0) << art;
    }

  EXPECT_EQ(JpegXlQuantMatrices::Bandwerte({100, 1, -1}), (std::vector<float>{100, 200, 100}));
  const auto konstant = JpegXlQuantMatrices::Gewichte(8, 8, {5});
  for (float v : konstant) EXPECT_EQ(v, 5.0f);
  EXPECT_EQ(Meldung([] { JpegXlQuantMatrices::Bandwerte({100, -1e11f}); }), "JPEG XL: ein Abstandsband ist zu klein.");

  // Streams of one kind: mode (3 bits), then that mode's F16 values.
  struct Fall { const char* name; std::int32_t art; std::vector<std::pair<std::uint32_t, int>> bits; std::int32_t roh; const char* meldung; };
  constexpr std::uint32_t F1 = 0x3C00, F0 = 0, Fm1 = 0xBC00;
  auto dreimal = [](std::uint32_t a, std::uint32_t b) {
    std::vector<std::pair<std::uint32_t, int>> v;
    for (int c = 0; c < 3; ++c) v.insert(v.end(), {{a, 16}, {b, 16}});
    return v;
  };
  std::vector<Fall> faelle;
  faelle.push_back({"IDENTITY fuer 16x16", 4, {{1, 3}}, 1, "JPEG XL: diese Tabellenform passt nur zu 8x8-Bloecken."});
  {
    std::vector<std::pair<std::uint32_t, int>> b = {{1, 3}};
    for (int i = 0; i < 9; ++i) b.push_back({i == 0 ? F0 : F1, 16});
    faelle.push_back({"IDENTITY-Gewicht 0", 1, b, 1, "JPEG XL: ein Tabellengewicht ist zu klein."});
  }
  faelle.push_back({"RAW-Nenner 0", 0, {{7, 3}, {F0, 16}}, 1, "JPEG XL: der Nenner einer Rohtabelle ist zu klein."});
  faelle.push_back({"RAW-Wert 0", 0, {{7, 3}, {F1, 16}}, 0, "JPEG XL: eine Rohtabelle enthaelt einen Wert <= 0."});
  faelle.push_back({"RAW gueltig", 0, {{7, 3}, {F1, 16}}, 2, ""});
  {
    auto b = dreimal(F0, F1);  // DCT4 multipliers 0 and 1: infinite weights, multiplier 0
    b.insert(b.begin(), {3, 3});
    b.push_back({0, 4});
    for (int c = 0; c < 3; ++c) b.push_back({F1, 16});
    faelle.push_back({"DCT4-Multiplikator 0", 3, b, 1, ""});
  }
  {
    std::vector<std::pair<std::uint32_t, int>> b = {{4, 3}, {Fm1, 16}, {Fm1, 16}, {Fm1, 16}, {0, 4}};
    for (int c = 0; c < 3; ++c) b.push_back({F1, 16});
    faelle.push_back({"negativer DCT4X8-Multiplikator", 9, b, 1, "JPEG XL: eine Quantisierungstabelle ist ungueltig."});
  }
  faelle.push_back({"erstes Band 0", 0, {{6, 3}, {0, 4}, {F0, 16}}, 1, "JPEG XL: das erste Abstandsband ist zu klein."});
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    BitSchreiber w;
    for (auto [v, n] : f.bits) w.Schreibe(v, n);
    w.Schreibe(0, 32);
    JpegXlBitReader leser(w.Bytes());
    std::string meldung = Meldung([&] {
      const auto k = JpegXlQuantMatrices::LiesKodierung(leser, f.art, Roh(f.roh));
      const auto t = JpegXlQuantMatrices::Berechne(k, f.art);
      if (f.art == 3) {
        EXPECT_EQ(t[0][1], 0.0f);
        EXPECT_EQ(t[0][8], 0.0f);
        EXPECT_GT(t[0][9], 0.0f);
      }
      if (f.art == 0 && f.roh == 2) {
        EXPECT_EQ(t[1][5], 2.0f);
      }
    });
    EXPECT_EQ(meldung, f.meldung);
  }
}

TEST(JpegXlRestoration, GaborishUndEpf) {
  std::vector<JpegXlEbene> e = {{0.3f, 7, 7, 7}, {-2, 7, 7, 7}, {1, 7, 7, 7}};
  const JpegXlLoopFilter lf;
  JpegXlRestoration::Gaborish(e, 1, 1, 4, lf.GabWeights);
  EXPECT_NEAR(e[0][0], 0.3f, 1e-6f);
  EXPECT_NEAR(e[1][0], -2.0f, 1e-6f);
  EXPECT_EQ(e[0][1], 0.0f);
  EXPECT_EQ(e[2][3], 0.0f);

  // Sharpness 0 gives v = 0, so the inverse sigma is -10000 and the block is copied.
  const std::vector<float> s = JpegXlRestoration::Sigma(lf, 2, 1, {5, 5}, {0, 1}, {0, 4}, 1000);
  EXPECT_FLOAT_EQ(s[0], -10000.0f);
  EXPECT_GT(s[1], -3.90625f);
  std::vector<JpegXlEbene> bunt(3, JpegXlEbene(16 * 8));
  for (std::size_t i = 0; i < bunt[0].size(); ++i) bunt[0][i] = bunt[1][i] = bunt[2][i] = static_cast<float>(i % 7) * 0.001f;
  const auto vorher = bunt;
  JpegXlRestoration::Epf(bunt, 16, 8, 16, s, 2, lf, 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(bunt[0][y * 16 + x], vorher[0][y * 16 + x]);
  bool anders = false;
  for (int y = 0; y < 8; ++y) anders |= bunt[0][y * 16 + 12] != vorher[0][y * 16 + 12];
  EXPECT_TRUE(anders);

  std::vector<JpegXlEbene> flach(3, JpegXlEbene(64, 0.4f));
  for (std::int32_t stufe = 0; stufe < 3; ++stufe) JpegXlRestoration::Epf(flach, 8, 8, 8, {-0.5f}, 1, lf, stufe);
  for (float v : flach[1]) EXPECT_NEAR(v, 0.4f, 1e-6f);
}

TEST(JpegXlUpsampling, Faelle) {
  const JpegXlEbene konstant(12, 0.3f);
  for (std::int32_t f : {2, 4, 8}) {
    const JpegXlEbene a = JpegXlUpsampling::Upsample(konstant, 4, 3, 4, f, 4 * f, 3 * f, nullptr);
    for (float v : a) EXPECT_EQ(v, 0.3f);
  }
  EXPECT_EQ(Meldung([&] { JpegXlUpsampling::Upsample(konstant, 4, 3, 4, 3, 12, 9, nullptr); }),
            "JPEG XL: ungueltige Hochrechnung.");
  // An output smaller than twice the source: the rest is not computed.
  const JpegXlEbene klein = JpegXlUpsampling::Upsample(konstant, 4, 3, 4, 2, 7, 5, nullptr);
  EXPECT_EQ(klein.size(), 35u);
  for (float v : klein) EXPECT_EQ(v, 0.3f);
}

TEST(JpegXlPatches, Mischen) {
  JpegXlReferenz ref;
  ref.Breite = 1;
  ref.Hoehe = 1;
  ref.Farbe = {std::make_shared<JpegXlEbene>(JpegXlEbene{0.8f})};
  struct Fall { std::int32_t modus; float erwartet; };
  // Frame value 0.25, patch value 0.8, no alpha plane anywhere.
  const Fall faelle[] = {{0, 0.25f}, {1, 0.8f}, {2, 1.05f}, {3, 0.2f}, {4, 0.8f}, {5, 0.25f}, {6, 1.05f}, {7, 1.05f}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.modus);
    JpegXlEbene ziel = {0.25f};
    std::vector<JpegXlEbene*> z = {&ziel};
    std::vector<const JpegXlEbene*> q = {ref.Farbe[0].get()};
    JpegXlPatches::Mische({f.modus, 0, false}, z, 0, q, 0, {}, ref);
    EXPECT_FLOAT_EQ(ziel[0], f.erwartet);
  }
}

TEST(JpegXlNoise, ZufallUndStaerke) {
  EXPECT_EQ(JpegXlNoise::Xorshift128Plus::SplitMix64(0), 0u);
  JpegXlNoise::Xorshift128Plus a(1, 2, 3, 4), b(1, 2, 3, 4), c(1, 2, 3, 5);
  std::array<std::uint64_t, 8> x{}, y{}, z{};
  a.Fill(x);
  b.Fill(y);
  c.Fill(z);
  EXPECT_EQ(x, y);
  EXPECT_NE(x, z);
  for (int k = 0; k < 16; ++k) {
    const float f = JpegXlNoise::BitsNachFloat(x, k);
    EXPECT_GE(f, 1.0f);
    EXPECT_LT(f, 2.0f);
  }
  const std::array<float, 8> t = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  EXPECT_FLOAT_EQ(JpegXlNoise::Staerke(t, 0.25f), 0.15f);
  EXPECT_FLOAT_EQ(JpegXlNoise::Staerke(t, -1), 0.0f);
  EXPECT_FLOAT_EQ(JpegXlNoise::Staerke(t, 5), 0.7f);

  // Narrower than 16 samples: one batch per row and plane; the noise stays small and
  // leaves B alone with a B factor of 0.
  std::vector<JpegXlEbene> e(3, JpegXlEbene(10 * 3, 0.2f));
  JpegXlNoise::Apply(e, 10, 3, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 256, 1, 0, 0, 0);
  bool bewegt = false;
  for (std::size_t i = 0; i < 30; ++i) {
    bewegt |= e[1][i] != 0.2f;
    EXPECT_LT(std::fabs(e[1][i] - 0.2f), 0.5f);
    EXPECT_EQ(e[2][i], 0.2f);
  }
  EXPECT_TRUE(bewegt);
}

// A row draws floor(width / 16) + 1 batches: one that ends on a batch boundary draws
// one batch it does not use, as libjxl's generator does (else every later row of the
// group, and the grain of the whole file, shifts).
TEST(JpegXlNoise, ZeileZiehtStapel) {
  struct Fall {
    std::int32_t Breite, Stapel;
  };
  for (const Fall f : {Fall{1, 1}, Fall{10, 1}, Fall{15, 1}, Fall{16, 2}, Fall{17, 2}, Fall{32, 3}, Fall{44, 3}}) {
    SCOPED_TRACE(f.Breite);
    JpegXlNoise::Xorshift128Plus rng(1, 0, 256, 0), vergleich(1, 0, 256, 0);
    std::vector<float> zeile(static_cast<std::size_t>(f.Breite));
    JpegXlNoise::FuelleZeile(rng, zeile.data(), f.Breite);
    std::array<std::uint64_t, 8> stapel{}, erwartet{};
    for (std::int32_t x = 0; x < f.Breite; ++x) {
      if (x % 16 == 0) vergleich.Fill(erwartet);
      EXPECT_EQ(zeile[static_cast<std::size_t>(x)], JpegXlNoise::BitsNachFloat(erwartet, x % 16));
    }
    for (std::int32_t i = (f.Breite + 15) / 16; i < f.Stapel; ++i) vergleich.Fill(erwartet);
    rng.Fill(stapel);
    vergleich.Fill(erwartet);
    EXPECT_EQ(stapel, erwartet);
  }
}

// The two refusals decided for what the format leaves open: grain needs the three
// colour planes it mixes, and a patch cannot blend an extra channel its reference lacks
// (a rule of "none" for that channel is fine).
TEST(JpegXlFlickenUndRauschen, Verweigerungen) {
  std::vector<JpegXlEbene> grau(1, JpegXlEbene(4, 0.5f));
  EXPECT_EQ(Meldung([&] { JpegXlNoise::Apply(grau, 2, 2, {}, 256, 1, 0, 0, 0); }),
            "JPEG XL: Rauschen braucht drei Farbebenen.");
  EXPECT_EQ(grau[0], JpegXlEbene(4, 0.5f));

  std::array<JpegXlReferenz, 4> referenzen;
  referenzen[0].Breite = 1;
  referenzen[0].Hoehe = 1;
  referenzen[0].Farbe = {std::make_shared<JpegXlEbene>(JpegXlEbene{0.8f})};
  struct Fall {
    std::int32_t ModusZusatz;
    const char* Meldung;
  };
  for (const Fall f : {Fall{0, ""}, Fall{1, "JPEG XL: ein Flicken verweist auf einen fehlenden Zusatzkanal."},
                       Fall{4, "JPEG XL: ein Flicken verweist auf einen fehlenden Zusatzkanal."}}) {
    SCOPED_TRACE(f.ModusZusatz);
    JpegXlPatches p;
    JpegXlPatches::Flicken fl;
    fl.Q = {0, 0, 0, 1, 1};
    fl.Mischungen = {{1, 0, false}, {f.ModusZusatz, 0, false}};
    p.Liste = {fl};
    std::vector<JpegXlEbene> farbe(1, JpegXlEbene{0.25f});
    std::vector<JpegXlEbene> zusatz(1, JpegXlEbene{0.5f});
    EXPECT_EQ(Meldung([&] { JpegXlPatches::Apply(p, farbe, zusatz, 1, referenzen); }), f.Meldung);
    EXPECT_EQ(zusatz[0], JpegXlEbene{0.5f});
  }
}

TEST(JpegXlVarDct, Blockgrenze) {
  JpegXlImageInfo info;
  JpegXlFrameHeader h;
  JpegXlFrameDimensions d;
  d.BlocksX = 4097;
  d.BlocksY = 4096;
  EXPECT_EQ(Meldung([&] { JpegXlVarDct v(info, h, d); }), "JPEG XL: der Rahmen ist unbrauchbar gross.");
  d.BlocksX = 1 << 30;
  d.BlocksY = 1 << 30;
  EXPECT_EQ(Meldung([&] { JpegXlVarDct v(info, h, d); }), "JPEG XL: der Rahmen ist unbrauchbar gross.");
}

}  // namespace
}  // namespace ostrel::imaging

namespace ostrel::imaging {
namespace {

// A frame state of w x h pixels whose blocks are all DCT8 with no coefficients, so each
// block shows its LF value; the matrices are the defaults.
std::unique_ptr<JpegXlVarDct> FlacherRahmen(std::int32_t w, std::int32_t h, bool unterabgetastet) {
  JpegXlImageInfo info;
  JpegXlFrameHeader kopf;
  if (unterabgetastet) kopf.HShift = kopf.VShift = {1, 0, 1};
  JpegXlFrameDimensions d = JpegXlFrameDimensions::From(w, h, kopf);
  auto v = std::make_unique<JpegXlVarDct>(info, kopf, d);
  for (std::size_t i = 0; i < v->Strategie.size(); ++i) {
    v->Strategie[i] = 0;
    v->Anfangsblock[i] = static_cast<std::int32_t>(i);
    v->HfMul[i] = 1;
  }
  return v;
}

TEST(JpegXlVarDct, RekonstruktionOhneAbschnitteUndFilter) {
  auto v = FlacherRahmen(16, 16, false);
  EXPECT_EQ(Meldung([&] { v->Reconstruct(); }), "JPEG XL: der Abschnitt AC global fehlt.");
  BitSchreiber eins;
  eins.Schreibe(1, 1);
  JpegXlBitReader r(eins.Bytes());
  v->Matrizen = std::make_shared<const JpegXlQuantMatrices>(JpegXlQuantMatrices::Read(r, {}));
  v->Strategie[3] = -1;
  EXPECT_EQ(Meldung([&] { v->Reconstruct(); }), "JPEG XL: ein Block ohne Transformationsart.");
  v->Strategie[3] = 0;

  // Two blocks across and down: never smoothed, and without filters every block is flat.
  v->Rahmenkopf.LoopFilter.Gab = false;
  v->Rahmenkopf.LoopFilter.EpfIters = 0;
  for (int c = 0; c < 3; ++c) v->DcEbenen[c] = {0.1f * (c + 1), 0.5f, -0.25f, 0.75f};
  const auto [ebenen, schritt] = v->Reconstruct();
  ASSERT_EQ(schritt, 16u);
  for (int c = 0; c < 3; ++c)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        EXPECT_NEAR(ebenen[c][y * 16 + x], v->DcEbenen[c][(y / 8) * 2 + x / 8], 1e-6f);
}

TEST(JpegXlVarDct, UnterabgetastetOhneFilterMitChromaHochrechnung) {
  // 4:2:0, one pixel wide: chroma has one sample per row pair, duplicated; Gaborish and
  // EPF are asked for but do not run, so the luma blocks stay flat.
  auto v = FlacherRahmen(1, 16, true);
  BitSchreiber eins;
  eins.Schreibe(1, 1);
  JpegXlBitReader r(eins.Bytes());
  v->Matrizen = std::make_shared<const JpegXlQuantMatrices>(JpegXlQuantMatrices::Read(r, {}));
  v->Rahmenkopf.LoopFilter.EpfIters = 3;
  ASSERT_EQ(v->DcBreiten[0], 1);
  ASSERT_EQ(v->DcEbenen[0].size(), 1u);
  v->DcEbenen[0] = {0.3f};
  v->DcEbenen[2] = {-0.2f};
  v->DcEbenen[1] = {0.6f, 0.6f, 0.1f, 0.1f};  // 2 x 2 luma blocks
  const auto [ebenen, schritt] = v->Reconstruct();
  ASSERT_EQ(schritt, 16u);
  for (int y = 0; y < 16; ++y) {
    EXPECT_NEAR(ebenen[0][y * 16], 0.3f, 1e-6f);
    EXPECT_NEAR(ebenen[2][y * 16], -0.2f, 1e-6f);
    EXPECT_NEAR(ebenen[1][y * 16], y < 8 ? 0.6f : 0.1f, 1e-6f);
    EXPECT_EQ(ebenen[0][y * 16 + 1], 0.0f);  // beyond the width nothing is written
  }
}

// Hand-built coefficient streams for LiesBlock: every symbol 8 bits wide through a full
// prefix code of 256 symbols (tokens below 256 are the values themselves). Contexts of
// the non-zero counts other than the expected one go to a 0-bit code that always gives
// 200, so a wrongly predicted count shows as a wrong (or refused) block.
struct Koeffizientenstrom {
  std::array<std::uint32_t, 256> Bits{};
  JpegXlPrefixCode Voll, Falsch;
  std::vector<std::int32_t> Reihenfolge;

  Koeffizientenstrom() {
    EXPECT_TRUE(JpegXlPrefixCode::BaueTabelle(std::vector<std::uint8_t>(256, 8), Voll.Table));
    for (std::uint32_t v = 0; v < 256; ++v) Bits[Voll.Table[v].Value] = v;
    std::vector<std::uint8_t> einer(256, 0);
    einer[200] = 1;
    EXPECT_TRUE(JpegXlPrefixCode::BaueTabelle(einer, Falsch.Table));
    BitSchreiber leer;
    leer.Schreibe(0, 8);
    JpegXlBitReader r(leer.Bytes());
    Reihenfolge = JpegXlVarDct::LiesReihenfolgen(r, 0);
  }
  // The code whose only non-zero-count context is `nb` (one block context, offset 0);
  // nb < 0: every context.
  std::shared_ptr<const JpegXlAnsCode> Code(std::int32_t nb) const {
    auto c = std::make_shared<JpegXlAnsCode>();
    c->UsePrefixCodes = true;
    c->UintConfigs = {{8, 0, 0}, {8, 0, 0}};
    c->PrefixCodes = {Voll, Falsch};
    c->ContextMap.assign(495, 0);
    for (std::int32_t i = 0; i < 37; ++i) c->ContextMap[static_cast<std::size_t>(i)] = i == nb || nb < 0 ? 0 : 1;
    return c;
  }
  std::vector<std::uint8_t> Strom(const std::vector<std::uint32_t>& symbole) const {
    BitSchreiber w;
    for (std::uint32_t s : symbole) w.Schreibe(Bits[s], 8);
    w.Schreibe(0, 64);  // room for the reader's look-ahead
    return w.Bytes();
  }
};

std::int32_t StrategieMit(std::int32_t cx, std::int32_t cy) {
  for (std::int32_t t = 0; t < 27; ++t)
    if (JpegXlAcStrategy::Von(t).Cx == cx && JpegXlAcStrategy::Von(t).Cy == cy && JpegXlAcStrategy::Von(t).Eimer != 1)
      return t;
  return -1;
}

TEST(JpegXlVarDct, NichtNullZahlenUndKoeffizienten) {
  const Koeffizientenstrom k;
  struct Block {
    std::int32_t t, bx, by, nb;  // strategy, position in blocks, expected non-zero bucket
    std::vector<std::uint32_t> symbole;
    std::int32_t verschiebung;
  };
  auto lauf = [&](std::unique_ptr<JpegXlVarDct>& v, std::vector<std::int32_t>& nz, std::int32_t nzB, const Block& b) {
    const std::vector<std::uint8_t> daten = k.Strom(b.symbole);
    JpegXlBitReader r(daten);
    JpegXlAnsReader ans(k.Code(b.nb), r, 0);
    v->LiesBlock(r, ans, b.t, 1, b.bx, b.by, b.bx, b.by, nz, nzB, static_cast<std::int32_t>(nz.size()) / nzB, 0, 1,
                 0, k.Reihenfolge, b.verschiebung);
    return r.Position();
  };
  auto rahmen = [] {
    auto v = FlacherRahmen(32, 32, false);
    v->AnzahlBlockKontexte = 1;
    v->BlockKontextTabelle.assign(39, 0);
    v->KoeffizientenUeberDenRahmen();
    return v;
  };
  const std::int32_t dct8 = 0, dct16 = StrategieMit(2, 2);
  ASSERT_GE(dct16, 0);
  const auto ordnung8 = k.Reihenfolge.data() + JpegXlAcStrategy::OrderOffset(0, 1);
  auto koeff = [&](const JpegXlVarDct& v, std::int32_t l, std::int32_t breite) {
    return v.Koeffizienten[1][static_cast<std::size_t>(l / breite) * v.KoeffBreiten[1] + l % breite];
  };

  // z = 0: the block's count is written as 0 and nothing more is read.
  {
    auto v = rahmen();
    std::vector<std::int32_t> nz(16, 7);
    EXPECT_EQ(lauf(v, nz, 4, {dct8, 0, 0, 20, {0}, 0}), 8);
    EXPECT_EQ(nz[0], 0);
    EXPECT_EQ(nz[1], 7);
    for (std::int32_t q : v->Koeffizienten[1]) EXPECT_EQ(q, 0);
  }
  // Predictions: left only, above only, the rounded mean of both; 32 at the corner.
  {
    auto v = rahmen();
    std::vector<std::int32_t> nz(16, 0);
    lauf(v, nz, 4, {dct8, 0, 0, 20, {0}, 0});
    nz[0] = 9;  // as if block (0, 0) had nine
    lauf(v, nz, 4, {dct8, 1, 0, 8, {0}, 0});
    nz[1] = 11;
    lauf(v, nz, 4, {dct8, 0, 1, 8, {20, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 0});
    EXPECT_EQ(nz[4], 20);
    lauf(v, nz, 4, {dct8, 1, 1, 4 + 16 / 2, {0}, 0});  // (11 + 20 + 1) / 2 = 16
    EXPECT_EQ(nz[5], 0);
  }
  // DCT16X16 (N = 4) with z = 17: all four blocks get (17 + 3) >> 2 = 5; the 17 values
  // land at order positions 4..20 (the first N are the LF's).
  {
    auto v = rahmen();
    std::vector<std::int32_t> nz(16, 0);
    std::vector<std::uint32_t> s = {17};
    for (int i = 0; i < 17; ++i) s.push_back(2);
    lauf(v, nz, 4, {dct16, 0, 0, 20, s, 0});
    EXPECT_EQ((std::vector<std::int32_t>{nz[0], nz[1], nz[4], nz[5], nz[2], nz[8]}),
              (std::vector<std::int32_t>{5, 5, 5, 5, 0, 0}));
    const std::int32_t* o = k.Reihenfolge.data() + JpegXlAcStrategy::OrderOffset(JpegXlAcStrategy::Von(dct16).Eimer, 1);
    for (std::int32_t i = 0; i < 256; ++i) EXPECT_EQ(koeff(*v, o[i], 16), i >= 4 && i < 21 ? 1 : 0) << i;
  }
  // 63 * N non-zero values fill every coded position; one more is refused before reading.
  {
    auto v = rahmen();
    std::vector<std::int32_t> nz(16, 0);
    std::vector<std::uint32_t> s = {63};
    for (int i = 0; i < 63; ++i) s.push_back(i % 2 ? 3 : 4);  // -2 and +2
    EXPECT_EQ(lauf(v, nz, 4, {dct8, 0, 0, 20, s, 0}), 64 * 8);
    for (std::int32_t i = 1; i < 64; ++i) EXPECT_EQ(koeff(*v, ordnung8[i], 8), i % 2 ? 2 : -2);
    EXPECT_EQ(koeff(*v, ordnung8[0], 8), 0);
    EXPECT_EQ(nz[0], 63);
    EXPECT_EQ(Meldung([&] { lauf(v, nz, 4, {dct8, 1, 0, 4 + 63 / 2, {64}, 0}); }),
              "JPEG XL: zu viele Nicht-Null-Werte in einem Block.");
    EXPECT_EQ(nz[1], 0);  // refused before the counts are written
    EXPECT_EQ(Meldung([&] { lauf(v, nz, 4, {dct16, 2, 0, 0, {253}, 0}); }),
              "JPEG XL: zu viele Nicht-Null-Werte in einem Block.");
  }
  // Counts that the block's positions cannot hold: two announced, one given.
  {
    auto v = rahmen();
    std::vector<std::int32_t> nz(16, 0);
    std::vector<std::uint32_t> s = {2, 2};
    s.resize(64, 0);
    EXPECT_EQ(Meldung([&] { lauf(v, nz, 4, {dct8, 0, 0, 20, s, 0}); }),
              "JPEG XL: die Zahl der Nicht-Null-Werte stimmt nicht.");
  }
  // A second pass adds to the first: with shift 0 unchanged, with shift 2 times four.
  {
    auto v = rahmen();
    std::vector<std::int32_t> nz(16, 0);
    lauf(v, nz, 4, {dct8, 0, 0, 20, {1, 2}, 0});
    std::vector<std::int32_t> nz2(16, 0);
    lauf(v, nz2, 4, {dct8, 0, 0, 20, {1, 2}, 0});
    EXPECT_EQ(koeff(*v, ordnung8[1], 8), 2);
    std::vector<std::int32_t> nz3(16, 0);
    lauf(v, nz3, 4, {dct8, 0, 0, 20, {1, 1}, 2});
    EXPECT_EQ(koeff(*v, ordnung8[1], 8), 2 - 4);
  }
}

// A 4:2:0 pass group of 2 x 2 DCT8 blocks in a one-group frame: no selector bits (one
// histogram set), chroma only at the block with both coordinates even, read after luma.
TEST(JpegXlVarDct, PassgruppeMitUnterabtastung) {
  const Koeffizientenstrom k;
  auto v = FlacherRahmen(16, 16, true);
  v->AnzahlBlockKontexte = 1;
  v->BlockKontextTabelle.assign(39, 0);
  v->ModularRahmen.Dimensions = v->Abmessungen;  // no modular channels follow
  v->ModularRahmen.Header = v->Rahmenkopf;
  v->Histogramme = {k.Code(-1)};
  v->Reihenfolgen = {k.Reihenfolge};
  v->KoeffizientenUeberDenRahmen();  // kept to be looked at, not transformed group by group
  // Y(0,0) +1, X(0,0) +2, B(0,0) +3, Y(1,0) and Y(0,1) none, Y(1,1) -1.
  const std::vector<std::uint8_t> daten = k.Strom({1, 2, 1, 4, 1, 6, 0, 0, 1, 1});
  JpegXlBitReader r(daten);
  v->ReadPassGroup(r, 0, 0);
  const std::int32_t l = k.Reihenfolge[static_cast<std::size_t>(JpegXlAcStrategy::OrderOffset(0, 1)) + 1];
  const std::int32_t lx = k.Reihenfolge[static_cast<std::size_t>(JpegXlAcStrategy::OrderOffset(0, 0)) + 1];
  const std::int32_t lb = k.Reihenfolge[static_cast<std::size_t>(JpegXlAcStrategy::OrderOffset(0, 2)) + 1];
  ASSERT_EQ(v->KoeffBreiten[0], 8);
  ASSERT_EQ(v->KoeffBreiten[1], 16);
  EXPECT_EQ(v->Koeffizienten[1][static_cast<std::size_t>(l / 8) * 16 + l % 8], 1);
  EXPECT_EQ(v->Koeffizienten[1][static_cast<std::size_t>(8 + l / 8) * 16 + 8 + l % 8], -1);
  EXPECT_EQ(v->Koeffizienten[0][static_cast<std::size_t>(lx / 8) * 8 + lx % 8], 2);
  EXPECT_EQ(v->Koeffizienten[2][static_cast<std::size_t>(lb / 8) * 8 + lb % 8], 3);
  EXPECT_EQ(std::accumulate(v->Koeffizienten[1].begin(), v->Koeffizienten[1].end(), 0), 0);
}

TEST(JpegXlVarDct, ReihenfolgenUndKontexte) {
  BitSchreiber leer;
  leer.Schreibe(0, 8);
  JpegXlBitReader r(leer.Bytes());
  const std::vector<std::int32_t> o = JpegXlVarDct::LiesReihenfolgen(r, 0);
  EXPECT_EQ(r.Position(), 0);
  const auto natur = JpegXlAcStrategy::NaturalOrder(4);
  EXPECT_TRUE(std::equal(natur.begin(), natur.end(), o.begin() + JpegXlAcStrategy::OrderOffset(2, 1)));

  auto v = FlacherRahmen(8, 8, false);
  v->BlockKontextTabelle.assign(39, 3);
  EXPECT_EQ(v->BlockKontext(0, 1, 12, 2), 3);
  v->BlockKontextTabelle.resize(38);
  EXPECT_EQ(Meldung([&] { v->BlockKontext(0, 1, 12, 2); }), "JPEG XL: ein Block-Kontext liegt ausserhalb der Tabelle.");
  JpegXlAnsCode code;
  code.ContextMap.assign(4, 0);
  EXPECT_EQ(Meldung([&] { JpegXlVarDct::Pruefe(4, code); }), "JPEG XL: ein Kontext liegt ausserhalb der Abbildung.");
  EXPECT_EQ(Meldung([&] { JpegXlVarDct::Pruefe(-1, code); }), "JPEG XL: ein Kontext liegt ausserhalb der Abbildung.");
}

}  // namespace
}  // namespace ostrel::imaging
