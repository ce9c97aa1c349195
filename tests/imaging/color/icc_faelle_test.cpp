// The reader, curves, tables and transforms on byte-built profiles and tags.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "base/fehler.h"
#include "imaging/color/icc_color.h"
#include "imaging/color/icc_multi_lut.h"
#include "imaging/color/icc_profile.h"
#include "imaging/color/icc_tone_curve.h"
#include "imaging/color/icc_transform.h"
#include "tests/imaging/color/testhilfe_intern.h"

namespace ostrel::imaging {
namespace {

using icctest::Fall;

// One damaged input: the key handed to Fall and the exact text the reader must raise for it.
struct Meldungsfall {
  const char* name;
  const char* meldung;
};

// Every damaged case raises the damage mark with invalid data as its kind.
template <class F>
void ErwarteBeschaedigt(const Meldungsfall& fall, F&& lesen) {
  // The checks below are shared by many cases, so the trace is what tells a failing case from its
  // neighbours.
  SCOPED_TRACE(fall.name);
  // Fetched before the try block, so an exception from the lookup itself cannot pass for the
  // expected one.
  const auto daten = Fall(fall.name);
  try {
    lesen(daten);
    // Reached when the reader accepts the data. An exception of another type is not caught here
    // and fails the test through the framework.
    ADD_FAILURE() << "kein Fehler";
  } catch (const BeschaedigteDaten& f) {
    EXPECT_EQ(f.Meldung(), fall.meldung);
    // Compares characters; EXPECT_EQ on two C strings would compare addresses.
    EXPECT_STREQ(f.Art(), "UngueltigeDaten");
  }
}

TEST(IccProfil, Fehlermeldungen) {
  // The limits are probed from just outside: 131 bytes against the minimum of 132 (128 header
  // bytes plus a 4-byte tag count), 4097 tags against 4096, offset 127 against 128. Three cases
  // expect -1 in the message where a size, count or offset is unusable as a signed number.
  const Meldungsfall faelle[] = {
      {"kurz131", "ICC-Profil: die Daten sind mit 131 Byte zu kurz (Kopf und Tag-Zaehler brauchen 132)."},
      {"ohne_acsp", "ICC-Profil: die Signatur 'acsp' bei Byte 36 fehlt \u2014 das sind keine ICC-Daten."},
      {"groesse_2hoch31", "ICC-Profil: die im Kopf angegebene Groesse -1 passt nicht zu den 132 gelieferten Bytes."},
      {"groesse_131", "ICC-Profil: die im Kopf angegebene Groesse 131 passt nicht zu den 132 gelieferten Bytes."},
      {"groesse_ueber_daten", "ICC-Profil: die im Kopf angegebene Groesse 200 passt nicht zu den 132 gelieferten Bytes."},
      {"anzahl_4097", "ICC-Profil: unbrauchbare Tag-Anzahl 4097."},
      {"anzahl_negativ", "ICC-Profil: unbrauchbare Tag-Anzahl -1."},
      {"tabelle_ueber_ende", "ICC-Profil: die Tag-Tabelle mit 1 Eintraegen reicht ueber das Profilende hinaus."},
      {"versatz_127", "ICC-Profil: der Tag 'desc' zeigt mit Versatz 127 und Laenge 0 aus dem Profil hinaus."},
      {"versatz_2hoch31", "ICC-Profil: der Tag 'desc' zeigt mit Versatz -1 und Laenge 4 aus dem Profil hinaus."},
      {"laenge_ueber_ende", "ICC-Profil: der Tag 'desc' zeigt mit Versatz 140 und Laenge 100 aus dem Profil hinaus."},
      {"intent_65536", "ICC-Profil: unbekannter Wiedergabe-Intent 65536."},
      {"klasse_unbekannt", "ICC-Profil: unbekannte Geraeteklasse 'abcd'."},
      {"raum_unbekannt", "ICC-Profil: unbekannter Farbraum 'rgb '."},
  };
  for (const auto& fall : faelle) {
    ErwarteBeschaedigt(fall, [](const auto& d) { IccProfile::Parse(d); });
    // Created anew for each case, so an empty optional afterwards was not left over from an
    // earlier one.
    std::optional<IccProfile> p;
    // TryParse reports the same damage by returning false, without an exception and without
    // filling the optional.
    EXPECT_FALSE(IccProfile::TryParse(Fall(fall.name), p));
    EXPECT_FALSE(p.has_value());
  }
  // The signature is named printably: a NUL would end the message where it stands.
  try {
    IccProfile::Parse(Fall("pcs_unbekannt"));
    ADD_FAILURE();
  } catch (const BeschaedigteDaten& f) {
    // The doubled backslash makes the expected text contain the four characters \x00, not a NUL
    // byte.
    EXPECT_EQ(f.Meldung(), "ICC-Profil: unbekannter Farbraum 'XYZ\\x00'.");
  }
}

TEST(IccProfil, KopfUndTabelle) {
  // The smallest accepted profile: a header and a tag count of zero.
  const auto leer = IccProfile::Parse(Fall("leer132"));
  EXPECT_EQ(leer.get_Size(), 132);
  EXPECT_TRUE(leer.get_Tags().empty());
  EXPECT_EQ(leer.get_DeviceClass(), IccDeviceClass::Display);
  EXPECT_EQ(leer.get_ColorSpace(), IccColorSpace::Rgb);
  EXPECT_EQ(leer.get_MajorVersion(), 2);
  EXPECT_EQ(leer.get_MinorVersion(), 4);
  EXPECT_DOUBLE_EQ(leer.get_Illuminant().Y, 1.0);
  // Without a description tag the text falls back to a placeholder instead of failing.
  EXPECT_EQ(leer.ToString(), "(ohne Beschreibung) \u2014 Display, Rgb (3 Kanaele) nach Xyz, v2.4");

  // The largest accepted tag count; the error cases reject 4097.
  EXPECT_EQ(IccProfile::Parse(Fall("anzahl_4096")).get_Tags().size(), 4096u);
  const auto p128 = IccProfile::Parse(Fall("versatz_128"));
  ASSERT_EQ(p128.get_Tags().size(), 1u);
  // Offset 128 is the first one accepted. With length 0 there are no bytes to take a type from, so
  // TypeSignature stays empty, and the tag has neither data nor text.
  EXPECT_EQ(p128.get_Tags()[0], (IccTag{"desc", 128, 0, ""}));
  EXPECT_EQ(p128.get_Tags()[0].ToString(), "IccTag { Signature = desc, Offset = 128, Length = 0, TypeSignature =  }");
  EXPECT_TRUE(p128.TagData("desc").empty());
  EXPECT_FALSE(p128.TextOf("desc").has_value());

  const auto zwei = IccProfile::Parse(Fall("zwei_desc"));
  // Two tags with the same signature both stay in the list, while the lookups below answer with
  // the first.
  ASSERT_EQ(zwei.get_Tags().size(), 2u);
  EXPECT_EQ(zwei.get_Tags()[1].TypeSignature, "desc");
  EXPECT_EQ(zwei.TextOf("desc"), "Erste");
  // Comparing addresses shows that TagData gives a view into the profile's own bytes, so it must
  // not outlive the profile's data.
  EXPECT_EQ(zwei.TagData("desc").data(), zwei.get_Data().data() + zwei.get_Tags()[0].Offset);
  EXPECT_EQ(zwei.ToString(), "Erste \u2014 Display, Rgb (3 Kanaele) nach Xyz, v2.4");

  // The connection space is not limited to XYZ and Lab: RGB is accepted here too.
  EXPECT_EQ(IccProfile::Parse(Fall("pcs_rgb")).get_ConnectionSpace(), IccColorSpace::Rgb);

  // The preferred CMM is cut to its printable part: four characters stay, a zero field gives an
  // empty string and a short name loses its padding.
  const std::pair<const char*, const char*> cmm[] = {
      {"cmm_vier", "lcms"}, {"cmm_nul", ""}, {"cmm_zwei", "ab"}};
  for (const auto& [name, text] : cmm) EXPECT_EQ(IccProfile::Parse(Fall(name)).get_PreferredCmm(), text) << name;
}

TEST(IccProfil, NachDemProfilendeWirdNichtGelesen) {
  auto daten = Fall("zwei_desc");
  // Taken before the resize, since the profile must end here and not at the end of the buffer.
  const auto laenge = daten.size();
  // The 50 filler bytes stand for data that follows a profile in a larger buffer. Parse must drop
  // them, while a buffer shorter than the stated size is an error.
  daten.resize(laenge + 50, 0xEE);
  const auto p = IccProfile::Parse(daten);
  EXPECT_EQ(p.get_Data().size(), laenge);
}

TEST(IccProfil, Texte) {
  // English wins when a mluc tag offers it, otherwise another language is taken. A byte outside
  // ASCII in a desc text becomes a question mark. Damaged or foreign text types give no text.
  const std::pair<const char*, std::optional<std::string>> faelle[] = {
      {"text_mluc_de_en", "English"},
      {"text_mluc_de_fr", "Deutsch"},
      {"text_text", "Hallo"},
      {"text_desc_hoch", "Gr?n"},
      {"text_desc_zahl_1", std::nullopt},
      {"text_desc_zahl_gross", std::nullopt},
      {"text_mluc_versatz_aussen", std::nullopt},
      {"text_mluc_riesig", std::nullopt},  // count x size beyond 64 bits
      {"text_xyz", std::nullopt},
      {"text_kurz", std::nullopt},
  };
  // Parse succeeds for each of these profiles, so a damaged text costs the description and not the
  // whole profile.
  for (const auto& [name, text] : faelle) EXPECT_EQ(IccProfile::Parse(Fall(name)).TextOf("desc"), text) << name;
  // A tag that is absent gives the same empty result as one that cannot be read.
  EXPECT_FALSE(IccProfile::Parse(Fall("text_text")).TextOf("cprt").has_value());
}

TEST(IccProfil, Kanalzahlen) {
  const std::pair<IccColorSpace, int> faelle[] = {{IccColorSpace::Xyz, 3},   {IccColorSpace::Gray, 1},
                                                  {IccColorSpace::Cmyk, 4},  {IccColorSpace::Cmy, 3},
                                                  {IccColorSpace::Color2, 2}, {IccColorSpace::Color15, 15}};
  for (const auto& [raum, zahl] : faelle) EXPECT_EQ(IccColorSpaceExtensions::ChannelCount(raum), zahl);
  try {
    // The cast makes a value without a channel count. This is a caller's mistake, so it raises a
    // range error naming the parameter rather than the damage mark.
    IccColorSpaceExtensions::ChannelCount(static_cast<IccColorSpace>(25));
    ADD_FAILURE();
  } catch (const BereichsFehler& f) {
    EXPECT_EQ(f.Meldung(), "Unbekannter ICC-Farbraum.");
    EXPECT_EQ(f.Parameter(), "space");
  }
}

TEST(IccKurve, Fehlermeldungen) {
  // Lengths 7 and 11 are one byte short of the 8 bytes before a curve's own fields and of the 12
  // bytes that include its count or function type. A zero exponent is refused, and so is a zero
  // coefficient a in type 1, whose breakpoint -b/a divides by it.
  const Meldungsfall faelle[] = {
      {"kurve_7", "Tonwertkurve: der Tag ist zu kurz fuer eine Typ-Signatur."},
      {"kurve_typ", "Tonwertkurve: unbekannter Typ 'abcd'."},
      {"curv_11", "curv: der Tag ist zu kurz fuer die Anzahl."},
      {"curv_gamma_fehlt", "curv: der Gamma-Wert fehlt."},
      {"curv_tabelle_kurz", "curv: die Tabelle mit 3 Eintraegen reicht ueber den Tag hinaus."},
      {"para_11", "para: der Tag ist zu kurz fuer den Funktionstyp."},
      {"para_typ5", "para: unbekannter Funktionstyp 5."},
      {"para_kurz", "para: Funktionstyp 3 braucht 5 Parameter, der Tag ist zu kurz."},
      {"para_g0", "para: der Exponent g ist null."},
      {"para_a0_typ1", "para: der Koeffizient a ist null."},
  };
  for (const auto& fall : faelle) ErwarteBeschaedigt(fall, [](const auto& d) { IccToneCurve::Parse(d); });
}

TEST(IccKurve, Auswertung) {
  const auto gamma = IccToneCurve::Parse(Fall("curv_0233"));
  EXPECT_EQ(gamma.get_Kind(), IccToneCurveKind::Gamma);
  // The stored value 0x0233 is 563 in 8.8 fixed point, and 563 / 256 = 2.19921875 is exact in
  // binary, so equality can be asked for.
  EXPECT_EQ(gamma.get_Gamma(), 2.19921875);
  EXPECT_EQ(IccToneCurve::Parse(Fall("curv_zwei")).Evaluate(0.25), 0.25);
  EXPECT_EQ(IccToneCurve::Parse(Fall("curv_identitaet")).get_Kind(), IccToneCurveKind::Identity);
  // Type 3 accepts a = 0: with b > 0, -b/a is minus infinity and the curve is b^g.
  EXPECT_EQ(IccToneCurve::Parse(Fall("para_a0_typ3")).Evaluate(0.5), 0.25);

  // Type 3 parameters come in the order g, a, b, c, d. The expected values below use the parsed
  // ones, because the fixed-point storage rounds the decimal constants.
  const auto srgb = IccToneCurve::Parse(Fall("para_srgb"));
  ASSERT_EQ(srgb.get_Parameters().size(), 5u);
  // 0.01 lies below the breakpoint, so the linear branch c * x applies; 0.5 in the next check lies
  // above it and takes (a * x + b)^g.
  EXPECT_NEAR(srgb.Evaluate(0.01), 0.01 * srgb.get_Parameters()[3], 1e-15);
  EXPECT_NEAR(srgb.Evaluate(0.5), std::pow(0.5 * srgb.get_Parameters()[1] + srgb.get_Parameters()[2], srgb.get_Parameters()[0]), 1e-12);

  // Inputs outside 0..1 (and NaN) are clamped before every kind of curve.
  for (const char* name : {"curv_0233", "curv_zwei", "curv_identitaet", "para_srgb"}) {
    const auto k = IccToneCurve::Parse(Fall(name));
    EXPECT_EQ(k.Evaluate(-0.5), k.Evaluate(0.0)) << name;
    EXPECT_EQ(k.Evaluate(1.5), k.Evaluate(1.0)) << name;
    // NaN must become the lower end. If it went through, this comparison would fail, as NaN is not
    // equal to anything.
    EXPECT_EQ(k.Evaluate(NAN), k.Evaluate(0.0)) << name;
  }
}

TEST(IccKurve, AusTabelle) {
  // A single entry gives a gamma curve, but the entry is not its exponent: 1234 / 256 would be
  // about 4.82, yet 0.3 comes back unchanged.
  EXPECT_EQ(IccToneCurve::FromTable({1234}).get_Kind(), IccToneCurveKind::Gamma);
  EXPECT_EQ(IccToneCurve::FromTable({1234}).Evaluate(0.3), 0.3);
  // Position 0.75 * 2 = 1.5 lies halfway between the entries 65535 and 0, giving 0.5. A table may
  // fall as well as rise.
  EXPECT_EQ(IccToneCurve::FromTable({0, 65535, 0}).Evaluate(0.75), 0.5);
  try {
    // An empty table passed in code is the caller's error, unlike an empty table inside a tag,
    // which counts as damage.
    IccToneCurve::FromTable({});
    ADD_FAILURE();
  } catch (const ArgumentFehler& f) {
    EXPECT_EQ(f.Meldung(), "Die Tabelle darf nicht leer sein.");
    EXPECT_EQ(f.Parameter(), "table");
  }
}

TEST(IccTabelle, Fehlermeldungen) {
  // Channel counts 0 and 16 lie just outside the accepted range, and a grid needs two points per
  // axis to interpolate between. The grid limit falls between 64^4 = 16777216 and 65^4 = 17850625
  // points. The mAB cases go through the header, curves, CLUT and matrix, each cut short or given
  // an unusable value.
  const Meldungsfall faelle[] = {
      {"lut_11", "A2B: der Tag ist zu kurz fuer eine Typ-Signatur."},
      {"lut_typ", "A2B: unbekannter Tabellentyp 'mBA '."},
      {"lut_kopf", "lut: der Tag ist zu kurz fuer den Kopf."},
      {"lut8_kopf", "lut: der Tag ist zu kurz fuer den Kopf."},
      {"lut_eingaenge_0", "lut: unbrauchbare Kanal-/Gitterangaben (0\u21923, Gitter 2)."},
      {"lut_ausgaenge_16", "lut: unbrauchbare Kanal-/Gitterangaben (3\u219216, Gitter 2)."},
      {"lut_gitter_1", "lut: unbrauchbare Kanal-/Gitterangaben (3\u21923, Gitter 1)."},
      // 64^4 points pass the grid limit and fail only on the table length.
      {"lut16_gitter_64", "lut: die Tabellen reichen ueber den Tag hinaus."},
      {"lut16_gitter_65", "lut: das Gitter ist unbrauchbar gross."},
      {"lut16_tabellen_kurz", "lut: die Tabellen reichen ueber den Tag hinaus."},
      {"mab_kopf", "mAB: der Tag ist zu kurz fuer den Kopf."},
      {"mab_kanaele", "mAB: unbrauchbare Kanalangaben (16\u21923)."},
      {"mab_ohne_clut", "mAB: ohne A-Kurven und CLUT ist der Geraeteweg nicht abbildbar."},
      {"mab_ohne_a", "mAB: ohne A-Kurven und CLUT ist der Geraeteweg nicht abbildbar."},
      {"mab_kurve_lang", "mAB: eine Kurve reicht ueber den Tag hinaus."},
      {"mab_para_typ", "mAB: unbekannter para-Funktionstyp 7."},
      {"mab_kurventyp", "mAB: unbekannter Kurventyp 'xxxx'."},
      {"mab_clut_kopf", "mAB: der CLUT-Kopf reicht ueber den Tag hinaus."},
      {"mab_gitter_1", "mAB: eine Gitterdimension ist kleiner als 2."},
      {"mab_gitter_gross", "mAB: das Gitter ist unbrauchbar gross."},
      {"mab_praezision_3", "mAB: unbrauchbare CLUT-Praezision 3."},
      {"mab_clut_daten", "mAB: die CLUT-Daten reichen ueber den Tag hinaus."},
      {"mab_matrix_kurz", "mAB: die Matrix reicht ueber den Tag hinaus."},
      {"mab_matrix_1aus", "mAB: eine Matrix braucht drei Ausgaenge, die Tabelle hat 1."},
  };
  for (const auto& fall : faelle) ErwarteBeschaedigt(fall, [](const auto& d) { IccMultiLut::Parse(d); });

  // A tag whose curve tables have no entries is damage, not a caller's empty table.
  ErwarteBeschaedigt({"lut16_tabelle_0", "lut: eine Kurventabelle hat keine Eintraege."},
                     [](const auto& d) { IccMultiLut::Parse(d); });
  // One entry is the smallest accepted table and ends up as the same gamma kind that FromTable
  // gives for a single entry.
  const auto eins = IccMultiLut::Parse(Fall("lut16_tabelle_1"));
  EXPECT_EQ(eins.get_CurvesA()[0].get_Kind(), IccToneCurveKind::Gamma);
}

TEST(IccTabelle, Auswertung) {
  const auto id8 = IccMultiLut::Parse(Fall("lut8_identitaet"));
  // An identity matrix is left unset, so Evaluate has no such stage to run.
  EXPECT_FALSE(id8.get_InputMatrix().has_value());
  EXPECT_EQ(id8.Evaluate(std::vector<double>{0.25, 0.5, 1.0}), (std::vector<double>{0.25, 0.5, 1.0}));

  // The scaled matrix runs before the input tables, also on device inputs.
  const auto skaliert = IccMultiLut::Parse(Fall("lut8_skaliert"));
  ASSERT_TRUE(skaliert.get_InputMatrix().has_value());
  // Each output is half its input, (1, 0.5, 0) to (0.5, 0.25, 0), which shows that the matrix ran.
  const auto s = skaliert.Evaluate(std::vector<double>{1.0, 0.5, 0.0});
  EXPECT_NEAR(s[0], 0.5, 1e-12);
  EXPECT_NEAR(s[1], 0.25, 1e-12);
  EXPECT_NEAR(s[2], 0.0, 1e-12);
  EXPECT_FALSE(IccMultiLut::Parse(Fall("lut8_skaliert_1")).get_InputMatrix().has_value());

  const auto ohneB = IccMultiLut::Parse(Fall("mab_ohne_b"));
  // Missing B curves are stored as an empty list, and the values then pass that stage unchanged.
  EXPECT_TRUE(ohneB.get_CurvesB().empty());
  const auto o = ohneB.Evaluate(std::vector<double>{0.2, 0.4, 0.6});
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(o[i], 0.2 * static_cast<double>(i + 1), 1e-15);

  const auto ecken = IccMultiLut::Parse(Fall("mab_ecken"));
  // The centre is the mean of the eight corners: with corners holding 0 to 7 that is 28 / 8 = 3.5,
  // over 255 for 8-bit values.
  EXPECT_NEAR(ecken.Evaluate(std::vector<double>{0.5, 0.5, 0.5})[0], 3.5 / 255, 1e-15);
  // Inputs of exactly 0 or 1 land on a corner, so its stored value must come back without a share
  // of its neighbours. The upper end has no grid cell beyond it.
  EXPECT_NEAR(ecken.Evaluate(std::vector<double>{1.0, 0.0, 1.0})[0], 5.0 / 255, 1e-15);

  // Clamped before the grid and before the M curves (x^2 of a clamped value).
  const auto klemmen = IccMultiLut::Parse(Fall("mab_klemmen"));
  EXPECT_EQ(klemmen.Evaluate(std::vector<double>{-0.5, 1.5, 0.5}), (std::vector<double>{0.0, 1.0, 0.25}));
  // Values that no grid index can represent. NaN goes to 0 and the huge ones to the nearer end, so
  // clamping has to come before a position is turned into an index.
  EXPECT_EQ(klemmen.Evaluate(std::vector<double>{NAN, 1e30, -1e30}), (std::vector<double>{0.0, 1.0, 0.0}));

  const auto voll = IccMultiLut::Parse(Fall("mab_voll"));
  ASSERT_TRUE(voll.get_Matrix().has_value());
  ASSERT_EQ(voll.get_CurvesB().size(), 3u);
  // The axes have different sizes, so a mix-up of axis order or stride would show in the result.
  ASSERT_EQ(voll.get_GridPoints(), (std::vector<std::int32_t>{3, 2, 2}));
  const auto v = voll.Evaluate(std::vector<double>{1.0, 0.5, 0.5});
  // (1, 0.5, 0.5) -> A curves (1, 0.5, 0.5) -> grid (254/255, 0.5, 0.5) -> matrix 0.5x + 0.25.
  EXPECT_NEAR(v[0], 0.5 * 254.0 / 255 + 0.25, 1e-12);
  // 0.5 is a fixed point of 0.5x + 0.25, so these two outputs cannot show whether the matrix ran.
  // The first one can: about 0.748 with it and 0.996 without.
  EXPECT_NEAR(v[1], 0.5, 1e-12);
  EXPECT_NEAR(v[2], 0.5, 1e-12);

  try {
    // Two values for a three-channel table are refused before any are read, as a caller's error
    // and not as damage to the profile.
    id8.Evaluate(std::vector<double>{0.1, 0.2});
    ADD_FAILURE();
  } catch (const ArgumentFehler& f) {
    EXPECT_EQ(f.Meldung(), "Der Geraetewert braucht 3 Kanaele, geliefert wurden 2.");
    EXPECT_EQ(f.Parameter(), "input");
  }
}

TEST(IccTransform, Auswahl) {
  const auto profil = [](const char* name) { return IccProfile::Parse(Fall(name)); };
  // Matrix/TRC where the table is damaged or gives fewer than three values.
  for (const char* name : {"mtrc", "mtrc_a2b1_kaputt", "mtrc_a2b1_2aus", "mtrc_v4_pcs_lab"}) {
    const auto t = IccColorTransform::Create(profil(name), IccRenderingIntent::RelativeColorimetric);
    ASSERT_TRUE(t.has_value()) << name;
    // A null table means the transform works through matrix and curves, even when the profile
    // carries an unusable A2B1 tag.
    EXPECT_EQ(t->get_Lut(), nullptr) << name;
    // The matrix path yields XYZ whatever connection space the profile header names.
    EXPECT_EQ(t->get_ConnectionSpace(), IccColorSpace::Xyz) << name;
    // Full device values pass the curves as 1, so the result is the sum of the three columns,
    // which should be the D50 white.
    const auto weiss = t->ToConnectionSpace(std::vector<double>{1.0, 1.0, 1.0});
    EXPECT_NEAR(weiss.X, 0.9642, 1e-4) << name;
    EXPECT_NEAR(weiss.Y, 1.0, 1e-4) << name;
    EXPECT_NEAR(weiss.Z, 0.8249, 3e-4) << name;  // the columns sum to 0.825088
  }
  // Create answers with an empty result instead of an exception when there is no usable way, for
  // example with a colorant of the wrong type or equal columns, whose matrix is singular.
  for (const char* name : {"mtrc_rxyz_desc", "mtrc_gleiche_spalten", "gray_kurve", "leer132"}) {
    EXPECT_FALSE(IccColorTransform::Create(profil(name), IccRenderingIntent::Perceptual).has_value()) << name;
  }
  // The backward direction needs a table of a supported type; a matrix profile is not inverted for
  // it.
  EXPECT_FALSE(IccBackwardTransform::Create(profil("mtrc"), IccRenderingIntent::RelativeColorimetric).has_value());
  EXPECT_FALSE(IccBackwardTransform::Create(profil("b2a_mba"), IccRenderingIntent::RelativeColorimetric).has_value());
  // A converter joins the source's forward transform to the target's backward one, so a matrix
  // profile can be the source but not the target.
  EXPECT_FALSE(IccColorConverter::Create(profil("mtrc"), profil("mtrc"), IccRenderingIntent::Perceptual).has_value());
  EXPECT_TRUE(IccColorConverter::Create(profil("mtrc"), profil("xyz_tabelle"), IccRenderingIntent::RelativeColorimetric)
                  .has_value());

  // Each intent takes its own tag; absolute colorimetric the relative one.
  const auto absicht = profil("absicht");
  // Each tag holds a different constant, so the output tells which tag was used. The unknown
  // intent 7 falls back to the relative one.
  const std::pair<IccRenderingIntent, double> intents[] = {
      {IccRenderingIntent::Perceptual, 6553}, {IccRenderingIntent::RelativeColorimetric, 13107},
      {IccRenderingIntent::Saturation, 19660}, {IccRenderingIntent::AbsoluteColorimetric, 13107},
      {static_cast<IccRenderingIntent>(7), 13107}};
  for (const auto& [intent, wert] : intents) {
    const auto t = IccColorTransform::Create(absicht, intent);
    ASSERT_TRUE(t.has_value());
    // The table is constant, so the input does not matter. The 16-bit XYZ encoding puts 1.0 at
    // 32768: 13107 becomes 13107 / 32768, about 0.4.
    EXPECT_NEAR(t->ToConnectionSpace(std::vector<double>{0.3, 0.3, 0.3}).X, wert / 65535 * 65535 / 32768, 1e-12);
    const auto r = IccBackwardTransform::Create(absicht, intent);
    ASSERT_TRUE(r.has_value());
    // Device values are not rescaled, so the same 13107 comes out here as 13107 / 65535 = 0.2.
    EXPECT_NEAR(r->FromConnectionSpace(0.1, 0.1, 0.1)[0], wert / 65535, 1e-12);
  }

  const auto t = IccColorTransform::Create(profil("mtrc"), IccRenderingIntent::Perceptual);
  try {
    t->ToConnectionSpace(std::vector<double>{0.5});
    ADD_FAILURE();
  } catch (const ArgumentFehler& f) {
    EXPECT_EQ(f.Meldung(), "Der Geraetewert braucht 3 Kanaele, geliefert wurden 1.");
    // The transform checks the count itself and names its own parameter, where the table's check
    // names "input".
    EXPECT_EQ(f.Parameter(), "device");
  }
}

TEST(IccTransform, Kodierungen) {
  const auto xyz = IccProfile::Parse(Fall("xyz_tabelle"));
  const auto vor = IccColorTransform::Create(xyz, IccRenderingIntent::RelativeColorimetric);
  ASSERT_TRUE(vor && vor->get_Lut());
  // The encoded 0.5 decodes to about 0.99998 and not to 1, because 65535 stands for slightly less
  // than 2.
  EXPECT_EQ(vor->ToConnectionSpace(std::vector<double>{0.5, 0.5, 0.5}).X, 0.5 * 65535 / 32768);
  const auto rueck = IccBackwardTransform::Create(xyz, IccRenderingIntent::RelativeColorimetric);
  // The reverse step: 1.0 is encoded as 32768 / 65535, just above one half.
  EXPECT_EQ(rueck->FromConnectionSpace(1.0, 1.0, 1.0)[0], 32768.0 / 65535);

  // L = 100 (the D50 white) as version 2 and version 4 encode it.
  // Version 2 scales a and b like L (0xFF00 for 127), version 4 by 255.
  const std::tuple<const char*, double, double> lab[] = {{"lab_v2", 100 / 100.390625, 128 / (65535.0 / 256)},
                                                         {"lab_v4", 1.0, 128.0 / 255}};
  for (const auto& [name, l, a] : lab) {
    const auto p = IccProfile::Parse(Fall(name));
    const auto r = IccBackwardTransform::Create(p, IccRenderingIntent::RelativeColorimetric);
    ASSERT_TRUE(r.has_value());
    // The table passes its input through, so the output is the encoded Lab value itself and shows
    // which version's scale was applied.
    const auto aus = r->FromConnectionSpace(0.9642, 1.0, 0.8249);
    EXPECT_NEAR(aus[0], l, 1e-12) << name;
    EXPECT_NEAR(aus[1], a, 1e-12) << name;
    const auto v = IccColorTransform::Create(p, IccRenderingIntent::RelativeColorimetric);
    // Feeding the encoded values back must restore the white. A scale that differed between the
    // two directions would shift Y or X here.
    const auto w = v->ToConnectionSpace(aus);
    EXPECT_NEAR(w.Y, 1.0, 1e-9) << name;
    EXPECT_NEAR(w.X, 0.9642, 1e-9) << name;
    // This overload writes into the caller's buffer, sized to the three output channels, and must
    // match the returning form bit for bit.
    std::vector<double> puffer(3);
    r->FromConnectionSpace(0.9642, 1.0, 0.8249, puffer);
    EXPECT_EQ(puffer, aus);
  }
}

TEST(IccFarbe, LabUndMatrix) {
  const auto lab = IccColor::XyzToLab(0.9642, 1.0, 0.8249, IccColor::D50);
  EXPECT_NEAR(lab.L, 100, 1e-12);
  EXPECT_NEAR(lab.A, 0, 1e-12);
  // Black takes the linear part of the Lab formula; the cube-root part alone would give L = -16.
  EXPECT_EQ(IccColor::XyzToLab(0, 0, 0, IccColor::D50).L, 0);
  // Powers of two have exact reciprocals, so the inverse can be compared without a tolerance.
  const std::array<double, 9> m{2, 0, 0, 0, 4, 0, 0, 0, 8};
  EXPECT_EQ(IccColor::Invert(m), (std::array<double, 9>{0.5, 0, 0, 0, 0.25, 0, 0, 0, 0.125}));
  try {
    // The second row is twice the first, so the determinant is zero and no inverse exists.
    IccColor::Invert({1, 2, 3, 2, 4, 6, 0, 0, 1});
    ADD_FAILURE();
  } catch (const UngueltigeDaten& f) {
    EXPECT_EQ(f.Meldung(), "Die Matrix ist nicht invertierbar (Determinante nahe null).");
  }
}

}  // namespace
}  // namespace ostrel::imaging
