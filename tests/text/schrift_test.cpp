/*
 * Checks a font face from its tables to drawn pixels: loading, metrics, outlines, shaping,
 * variable instances and colour glyphs, then files mapped into memory, and last a picture compared
 * with a stored one. The face tests load small fixture files through LadeDatei, which reads the
 * file anew for each call. Expected numbers belong to those files and recur between tests; in
 * probe.ttf, for one, A is glyph 2 and the em has 1000 units. The mapping tests and the drawing
 * test read installed system fonts instead and need those to be there.
 */
#include "text/schrift.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "base/fehler.h"
#include "graphics/zeichenliste.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/fonts/hilfen.h"
#include "tests/graphics/sollbild.h"
#include "tests/text/schrift_hilfen.h"
#include "text/abgebildete_datei_intern.h"

namespace ostrel::text {
namespace {

using test::Fixture;
using test::LadeDatei;

using fonts::test::Meldung;

TEST(Schrift, MetricsAndIdentityFollowTheTables) {
  struct Fall {
    const char* datei;
    double zeilenabstand;
    int gewicht, breite;
    bool kursiv;
  };
  // The rows show how odd table values are read: weight 7 becomes 700, 250 stays as it is, and 0
  // and 1200 fall back to 400. Widths 0 and 10 lie outside 1 to 9 and fall back to 5; a negative
  // line gap becomes 0.
  const Fall faelle[] = {
      {"probe.ttf", 0.09, 400, 5, false},
      {"zeilenabstand_negativ.ttf", 0, 400, 5, false},
      {"gewicht_7.ttf", 0.09, 700, 5, false},
      {"gewicht_0.ttf", 0.09, 400, 5, false},
      {"gewicht_1200.ttf", 0.09, 400, 5, false},
      {"gewicht_250.ttf", 0.09, 250, 5, false},
      {"breite_0.ttf", 0.09, 400, 5, false},
      {"breite_10.ttf", 0.09, 400, 5, false},
      {"breite_3.ttf", 0.09, 400, 3, false},
      {"kursiv.ttf", 0.09, 400, 5, true},
      {"schraeg.ttf", 0.09, 400, 5, true},
      // 63 bytes: macStyle (italic) decides; 64 bytes: fsSelection (upright) decides.
      {"os2_63.ttf", 0.09, 400, 5, true},
      {"os2_64.ttf", 0.09, 400, 5, false},
      // Too short for usWeightClass: 400 although the table says 600.
      {"os2_5.ttf", 0.09, 400, 5, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.datei);
    const auto s = LadeDatei(Fixture(f.datei));
    EXPECT_DOUBLE_EQ(s->get_Zeilenabstand(), f.zeilenabstand);
    EXPECT_EQ(s->get_Gewicht(), f.gewicht);
    EXPECT_EQ(s->get_Breite(), f.breite);
    EXPECT_EQ(s->get_Kursiv(), f.kursiv);
    EXPECT_DOUBLE_EQ(s->get_Aufstieg(), 0.8);
    EXPECT_DOUBLE_EQ(s->get_Abstieg(), -0.2);
    EXPECT_EQ(s->get_Familie(), "Ostrel Probe");
    EXPECT_EQ(s->get_Stil(), "Regular");
    EXPECT_EQ(s->get_EinheitenJeEm(), 1000);
  }
}

TEST(Schrift, LoadingNamesTheFaceThatIsMissing) {
  const auto einzeln = fonts::Schriftdaten::Uebernimm(test::LiesDatei(Fixture("probe.ttf")));
  const auto sammlung = fonts::Schriftdaten::Uebernimm(test::LiesDatei(Fixture("sammlung3.ttc")));
  EXPECT_EQ(Meldung([&] { Schrift::Laden(einzeln, 1); }),
            "Die Datei ist keine Sammlung; Schrift Nummer 1 gibt es nicht.");
  EXPECT_EQ(Meldung([&] { Schrift::Laden(sammlung, 3); }), "Die Sammlung enthält keine Schrift Nummer 3.");
  EXPECT_EQ(Schrift::AnzahlInSammlung(sammlung.Bytes()), 3);
  EXPECT_EQ(Schrift::AnzahlInSammlung(einzeln.Bytes()), 1);
  EXPECT_EQ(Schrift::Laden(sammlung, 1)->get_Stil(), "Bold");
  EXPECT_EQ(Schrift::Laden(sammlung, 1)->get_Gewicht(), 700);
  EXPECT_TRUE(Schrift::Laden(sammlung, 2)->get_Kursiv());

  // Builds the head of a collection: the tag, zeros, and at offset 8 the count, highest byte
  // first, so that 257 becomes the bytes 0, 0, 1, 1. A head shorter than 12 bytes has no room for
  // the count and keeps its zeros.
  auto kopf = [](std::uint32_t n, std::size_t laenge) {
    std::vector<std::uint8_t> b(laenge, 0);
    const char tag[] = "ttcf";
    std::copy(tag, tag + 4, b.begin());
    if (laenge >= 12)
      for (int i = 0; i < 4; ++i) b[8 + i] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
    return b;
  };
  const std::string ungueltig = "Die Schriftsammlung nennt eine ungültige Zahl von Schriften.";
  EXPECT_EQ(Meldung([&] { Schrift::AnzahlInSammlung(kopf(0, 12)); }), ungueltig);
  // This head is long enough for its 257 offsets, 12 + 4 · 257 = 1040 bytes, so it is the count
  // itself that is refused.
  EXPECT_EQ(Meldung([&] { Schrift::AnzahlInSammlung(kopf(257, 12 + 4 * 257)); }), ungueltig);
  EXPECT_EQ(Meldung([&] { Schrift::AnzahlInSammlung(kopf(3, 12 + 4 * 2)); }), ungueltig);
  EXPECT_EQ(Schrift::AnzahlInSammlung(kopf(3, 12 + 4 * 3)), 3);
  EXPECT_EQ(Meldung([&] { Schrift::AnzahlInSammlung(kopf(1, 11)); }),
            "Der Kopf der Schriftsammlung ist abgeschnitten.");
  EXPECT_THROW(Schrift::AnzahlInSammlung(kopf(1, 11)), UngueltigeDaten);
  EXPECT_FALSE(Schrift::IstSammlung(std::vector<std::uint8_t>{'t', 't', 'c'}));
}

TEST(Schrift, OutlinesDrawabilityAndTheNotdefBox) {
  const auto s = LadeDatei(Fixture("probe.ttf"));
  EXPECT_TRUE(s->KannZeichnen(0x20));  // mapped, no outline, but a space separator
  EXPECT_TRUE(s->KannZeichnen('A'));
  EXPECT_FALSE(s->KannZeichnen('Z'));
  EXPECT_FALSE(s->KannZeichnen(-5));

  graphics::GeometryPtr umriss;
  EXPECT_TRUE(s->TryGetGlyphOutline(2, umriss));
  ASSERT_TRUE(umriss);
  EXPECT_EQ(umriss->get_Bounds(), (graphics::Rect{50, 0, 500, 700}));
  graphics::GeometryPtr nochmal;
  s->TryGetGlyphOutline(2, nochmal);
  EXPECT_EQ(nochmal, umriss);  // read once, kept

  // False does not leave the argument as it was: umriss held the outline of glyph 2 and must now
  // be the shared empty one, or a caller would draw the glyph before.
  EXPECT_FALSE(s->TryGetGlyphOutline(1, umriss));  // the space: no outline
  EXPECT_EQ(umriss, Schrift::LeererUmriss());
  EXPECT_FALSE(s->TryGetGlyphOutline(6, umriss));  // the glyph count itself
  EXPECT_FALSE(s->TryGetGlyphOutline(0xFFFFFFFFu, umriss));

  // Glyph 0 without contours: the hollow box, m = 50, h = 700, r = max(600, 500) − 50.
  ASSERT_TRUE(s->TryGetGlyphOutline(0, umriss));
  // The box runs from x = 50 to r = 550 and is therefore 500 wide. Glyph 2 has the same bounds, so
  // the two Contains checks are what tells the box from that letter.
  EXPECT_EQ(umriss->get_Bounds(), (graphics::Rect{50, 0, 500, 700}));
  EXPECT_TRUE(umriss->Contains(60, 10));
  EXPECT_FALSE(umriss->Contains(300, 300));  // the inner figure is a hole
}

TEST(Schrift, FormeCachesAndShapesThroughThePipeline) {
  const auto s = LadeDatei(Fixture("probe.ttf"));
  const std::vector<int> text = {'A', 'B', 'C'};
  const auto erste = s->Forme(text, 0);
  const auto zweite = s->Forme(text, 0);
  // Compares the pointers, not the glyphs: the second call must hand back the very list the first
  // one made. The call with 1 below must get a list of its own, so the second argument belongs to
  // the cache key.
  EXPECT_EQ(erste, zweite);
  ASSERT_EQ(erste->size(), 3u);
  EXPECT_EQ((*erste)[0].Glyph, 2);
  EXPECT_EQ((*erste)[2].XAdvance, 620);
  const auto rueckwaerts = s->Forme(text, 1);
  EXPECT_NE(rueckwaerts, erste);
  EXPECT_TRUE(s->Forme(std::vector<int>{}, 0)->empty());
}

TEST(Schrift, NominalGlyphsStandInForAFailedShaping) {
  // The pipeline keeps a damaged GSUB to itself (the run is shaped without it); were
  // shaping to raise, FormeNeu would answer with the nominal glyphs.
  const auto s = LadeDatei(Fixture("gsub_defekt.ttf"));
  const std::vector<int> text = {'A', 'B', 'C', 'Z', 0x5D0, 0x5D1};
  EXPECT_EQ(s->Forme(text, 1)->size(), 6u);
  const auto glyphen = s->FormeNominal(text);
  ASSERT_EQ(glyphen.size(), 6u);
  for (std::size_t i = 0; i < glyphen.size(); ++i) {
    EXPECT_EQ(glyphen[i].Cluster, static_cast<std::int32_t>(i));
    EXPECT_EQ(glyphen[i].XOffset, 0);
    EXPECT_EQ(glyphen[i].YOffset, 0);
  }
  EXPECT_EQ(glyphen[0].Glyph, 2);
  EXPECT_EQ(glyphen[2].XAdvance, 620);
  // Z is not mapped and takes glyph 0 with that glyph's advance of 600. It is not dropped, since
  // the list must hold one glyph for each code point, with Cluster equal to its index.
  EXPECT_EQ(glyphen[3].Glyph, 0);
  EXPECT_EQ(glyphen[3].XAdvance, 600);
}

TEST(Schrift, InstancesClampSkipDefaultsAndAreCached) {
  const auto v = LadeDatei(Fixture("variabel.ttf"));
  ASSERT_EQ(v->get_Achsen().size(), 3u);
  // 400 and 100 are the defaults of their axes, and xxxx is no axis of this font and is ignored.
  // Nothing is left to change, so the face itself comes back instead of a new instance.
  Schrift::Achsenwerte werte{{"wght", 400}, {"wdth", 100}, {"xxxx", 5}};
  EXPECT_EQ(v->Instanz(&werte), v);  // all at their defaults
  EXPECT_THROW(v->Instanz(nullptr), NullArgumentFehler);

  Schrift::Achsenwerte schwer{{"wght", 900}};
  // 900 lies above the maximum of the axis and is cut to 700. The key is made from the cut value,
  // which is why the request for 700 below finds this same instance.
  const auto i900 = v->Instanz(&schwer);
  ASSERT_NE(i900, v);
  EXPECT_EQ(i900->get_Achswerte().at("wght"), 700);
  EXPECT_EQ(i900->get_Gewicht(), 700);
  EXPECT_EQ(i900->get_Basis(), v);
  EXPECT_EQ(i900->get_Achsen(), v->get_Achsen());
  Schrift::Achsenwerte gleich{{"wght", 700}};
  EXPECT_EQ(v->Instanz(&gleich).get(), i900.get());  // one key, one instance

  Schrift::Achsenwerte halb{{"wght", 612.5}};
  EXPECT_EQ(v->Instanz(&halb)->get_Gewicht(), 612);
  Schrift::Achsenwerte schmal{{"wdth", 80}};
  // 80 percent lies between class 3 (75) and class 4 (87.5); 75 is nearer, by 5 against 7.5, so
  // the width is 3.
  const auto i80 = v->Instanz(&schmal);
  EXPECT_EQ(i80->get_Breite(), 3);
  // An instance of an instance is made from the base with the merged values.
  const auto vereint = i80->Instanz(&schwer);
  EXPECT_EQ(vereint->get_Basis(), v);
  // The merged values hold wdth from i80 and the clamped wght, 700 and not 900. The key lists the
  // axes sorted by tag, so the order in which a caller sets them makes no difference.
  EXPECT_EQ(Schrift::Instanzschluessel(vereint->get_Achswerte()), "wdth=80,wght=700");
  Schrift::Achsenwerte schraeg{{"slnt", -5}};
  EXPECT_TRUE(v->Instanz(&schraeg)->get_Kursiv());
  // The instance really differs: A grows with wdth.
  graphics::GeometryPtr a, b;
  ASSERT_TRUE(v->TryGetGlyphOutline(2, a));
  Schrift::Achsenwerte breit{{"wdth", 200}};
  ASSERT_TRUE(v->Instanz(&breit)->TryGetGlyphOutline(2, b));
  EXPECT_EQ(a->get_Bounds().Width + 200, b->get_Bounds().Width);
}

TEST(Schrift, TheSixtyFifthInstanceClearsTheCache) {
  const auto v = LadeDatei(Fixture("variabel.ttf"));
  // The weights 101 to 164 are distinct, lie inside the range of the axis and miss the default
  // 400. Clamped or default values would share an instance or return v, and the count would stay
  // below 64.
  for (int i = 0; i < 64; ++i) {
    Schrift::Achsenwerte w{{"wght", 101.0 + i}};
    v->Instanz(&w);
  }
  EXPECT_EQ(v->AnzahlInstanzen(), 64u);
  // With 64 kept, one more new key empties the cache before the instance is stored: the count
  // drops to 1 and does not stay at 64, as it would if one old entry made room.
  Schrift::Achsenwerte w{{"wght", 300}};
  v->Instanz(&w);
  EXPECT_EQ(v->AnzahlInstanzen(), 1u);
}

TEST(Schrift, WidthPercentagesAndAxisValuesForARequest) {
  EXPECT_EQ(Schrift::BreiteInProzent(0), 50);
  EXPECT_EQ(Schrift::BreiteInProzent(5), 100);
  EXPECT_EQ(Schrift::BreiteInProzent(12), 200);
  // Halfway cases: 93.75 lies between 87.5 (class 4) and 100 (class 5) and goes up; 56.25 lies
  // between 50 (class 1) and 62.5 (class 2) and goes down. A NaN counts as the normal width 5, and
  // a huge value ends at class 9.
  EXPECT_EQ(Schrift::BreiteAusProzent(93.75), 5);
  EXPECT_EQ(Schrift::BreiteAusProzent(56.25), 1);
  EXPECT_EQ(Schrift::BreiteAusProzent(80), 3);
  EXPECT_EQ(Schrift::BreiteAusProzent(std::nan("")), 5);
  EXPECT_EQ(Schrift::BreiteAusProzent(1e9), 9);

  const auto v = LadeDatei(Fixture("variabel.ttf"));
  EXPECT_EQ(v->AchswerteFuer(700, 3, true), (Schrift::Achsenwerte{{"slnt", -12}, {"wdth", 75}, {"wght", 700}}));
  // An upright request still names slnt, with 0, instead of leaving it out. The face below answers
  // with ital and has no entry for wdth, although a width was asked for.
  EXPECT_EQ(v->AchswerteFuer(400, 5, false), (Schrift::Achsenwerte{{"slnt", 0}, {"wdth", 100}, {"wght", 400}}));
  const auto k = LadeDatei(Fixture("kursivachse.ttf"));
  EXPECT_EQ(k->AchswerteFuer(500, 5, true), (Schrift::Achsenwerte{{"ital", 1}, {"wght", 500}}));
  EXPECT_TRUE(LadeDatei(Fixture("probe.ttf"))->get_Achsen().empty());
}

// ----- Colour glyphs ----------------------------------------------------------------------

TEST(Farbglyphen, StrikesAreChosenUpwards) {
  const auto s = LadeDatei(Fixture("strikes.ttf"));
  EXPECT_EQ(s->get_Stufen(), (std::vector<std::int32_t>{16, 32, 64}));
  // The smallest strike of at least the wanted size is taken, so its picture is scaled down: 20
  // gives 32. Above the largest strike nothing bigger is left, and 100 gives 64.
  EXPECT_EQ(Schrift::Stufe(s->get_Stufen(), 20), 32);
  EXPECT_EQ(Schrift::Stufe(s->get_Stufen(), 16), 16);
  EXPECT_EQ(Schrift::Stufe(s->get_Stufen(), 100), 64);
  graphics::Farbbild bild;
  ASSERT_TRUE(s->TryGetFarbbild(5, 20, bild));
  ASSERT_TRUE(bild.Bild);
  EXPECT_EQ(bild.Bild->get_PixelWidth(), 32);
  EXPECT_DOUBLE_EQ(bild.Lage.Width, 1000);  // 32 strike pixels · 1000 / 32
  EXPECT_DOUBLE_EQ(bild.Lage.X, 2 * 1000.0 / 32);
  EXPECT_FALSE(s->TryGetFarbbild(2, 20, bild));  // A has no bitmap
  EXPECT_FALSE(bild.Bild);
  EXPECT_FALSE(s->TryGetFarbbild(6, 20, bild));
  EXPECT_TRUE(s->HatFarbbild(5));
  EXPECT_TRUE(s->KannZeichnen(0x1F600));
  EXPECT_TRUE(LadeDatei(Fixture("probe.ttf"))->get_Stufen().empty());
}

TEST(Farbglyphen, ABitmapWithoutBoxTakesItsPixelSize) {
  // sbix gives no box: the 32 × 30 picture of the 32-pixel strike, scaled by 1000 / 32.
  const auto s = LadeDatei(test::FontFixture("sbix.ttf"));
  EXPECT_EQ(s->get_Stufen(), (std::vector<std::int32_t>{32, 64}));
  graphics::Farbbild bild;
  ASSERT_TRUE(s->TryGetFarbbild(1, 30, bild));
  EXPECT_DOUBLE_EQ(bild.Lage.Width, 1000);
  EXPECT_DOUBLE_EQ(bild.Lage.Height, 937.5);
  EXPECT_FALSE(s->TryGetFarbbild(5, 30, bild));  // E: no PNG behind the tag
}

TEST(Farbglyphen, ColrVersionZeroLayersTakeTheFirstPalette) {
  const auto s = LadeDatei(Fixture("colr0.ttf"));
  EXPECT_EQ(s->get_Farbart(), 1);
  std::vector<graphics::Farbebene> ebenen;
  EXPECT_THROW(s->TryGetFarbebenen(5, nullptr), NullArgumentFehler);
  ASSERT_TRUE(s->TryGetFarbebenen(5, &ebenen));
  ASSERT_EQ(ebenen.size(), 3u);
  const auto* rot = dynamic_cast<const graphics::SolidColorBrush*>(ebenen[0].Pinsel.get());
  ASSERT_TRUE(rot);
  EXPECT_EQ(rot->get_Color(), (graphics::Color{255, 255, 0, 0}));
  EXPECT_FALSE(ebenen[1].Pinsel);  // 0xFFFF: the run's brush
  EXPECT_FALSE(ebenen[2].Pinsel);  // beyond the palette
  EXPECT_EQ(ebenen[0].Transform, graphics::Matrix::Identity);
  EXPECT_FALSE(s->TryGetFarbebenen(2, &ebenen));
  // The list was full from glyph 5; a glyph without layers must empty it, or a caller would draw
  // the layers of the glyph before.
  EXPECT_TRUE(ebenen.empty());
  EXPECT_EQ(LadeDatei(Fixture("probe.ttf"))->get_Farbart(), 0);
}

TEST(Farbglyphen, ColrVersionOneWinsOverVersionZero) {
  const auto s = LadeDatei(test::FontFixture("colr1.ttf"));
  EXPECT_EQ(s->get_Farbart(), 2);
  std::vector<graphics::Farbebene> ebenen;
  bool irgendeine = false;
  // Which glyphs have layers is not fixed here: one among 1 to 19 is enough. The |= does not
  // short-circuit, so the call is made for all nineteen even after a hit.
  for (std::uint32_t g = 1; g < 20; ++g) irgendeine |= s->TryGetFarbebenen(g, &ebenen);
  EXPECT_TRUE(irgendeine);
}

TEST(Farbglyphen, BytesRoundTiesToEven) {
  EXPECT_EQ(Schrift::Byte(-0.1), 0);
  EXPECT_EQ(Schrift::Byte(std::nan("")), 0);
  EXPECT_EQ(Schrift::Byte(1.7), 255);
  EXPECT_EQ(Schrift::Byte(0.5), 128);
  EXPECT_EQ(Schrift::Byte(1.5 / 255), 2);
  // Alpha is the last argument of Farbe but the first member of Color, hence 128 in front.
  EXPECT_EQ(Schrift::Farbe(1, 0, 0, 0.5), (graphics::Color{128, 255, 0, 0}));
}

TEST(Farbglyphen, PaintsBecomeBrushes) {
  using fonts::ColorV1Fill;
  using fonts::ColorV1FillKind;
  using fonts::ColorV1Stop;
  const auto stops = MacheListe<ColorV1Stop>({{0, 1, 0, 0, 1}, {0.5, 0, 1, 0, 1}, {1, 0, 0, 1, 1}});

  ColorV1Fill linear;
  linear.Kind = ColorV1FillKind::LinearGradient;
  linear.Stops = stops;
  linear.X0 = 10, linear.Y0 = 20, linear.X1 = 110, linear.Y1 = 70, linear.X2 = 10, linear.Y2 = 20;
  auto l = std::dynamic_pointer_cast<const graphics::LinearGradientBrush>(Schrift::Pinsel(linear));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->get_EndPoint(), (graphics::Point{110, 70}));  // p2 = p0: ends at p1
  // p2 straight above p0: p1 is projected onto the horizontal through p0.
  linear.X2 = 10, linear.Y2 = 120;
  l = std::dynamic_pointer_cast<const graphics::LinearGradientBrush>(Schrift::Pinsel(linear));
  EXPECT_EQ(l->get_StartPoint(), (graphics::Point{10, 20}));
  // p1 − p0 = (100, 50) loses its part along p2 − p0 = (0, 100); (100, 0) remains, and added to p0
  // it gives (110, 20).
  EXPECT_EQ(l->get_EndPoint(), (graphics::Point{110, 20}));

  ColorV1Fill radial;
  radial.Kind = ColorV1FillKind::RadialGradient;
  radial.Stops = MacheListe<ColorV1Stop>({{0, 1, 0, 0, 1}, {1, 0, 0, 1, 1}});
  // The result has one circle and starts at its centre, so the stops move outward: offset 0 lies
  // at radius 5, which is 5 / 10 = 0.5 of R1, and offset 1 stays 1. Centre and origin come from
  // the second circle; X0 = 1 does not show in the result.
  radial.R0 = 5, radial.R1 = 10, radial.X0 = 1, radial.X1 = 30, radial.Y1 = 40;
  auto r = std::dynamic_pointer_cast<const graphics::RadialGradientBrush>(Schrift::Pinsel(radial));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->get_Stops()[0].Offset, 0.5);
  EXPECT_EQ(r->get_Stops()[1].Offset, 1);
  EXPECT_EQ(r->get_Center(), (graphics::Point{30, 40}));
  EXPECT_EQ(r->get_GradientOrigin(), (graphics::Point{30, 40}));
  EXPECT_EQ(r->get_RadiusX(), 10);

  ColorV1Fill sweep;
  sweep.Kind = ColorV1FillKind::SweepGradient;
  sweep.Stops = stops;
  // A sweep becomes a plain colour, here the green of the middle stop.
  auto w = std::dynamic_pointer_cast<const graphics::SolidColorBrush>(Schrift::Pinsel(sweep));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->get_Color(), (graphics::Color{255, 0, 255, 0}));

  auto solid = std::dynamic_pointer_cast<const graphics::SolidColorBrush>(
      Schrift::Pinsel(ColorV1Fill::Solid(0, 0, 1, 0.5)));
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->get_Color(), (graphics::Color{128, 0, 0, 255}));
}

// ----- Mapping -----------------------------------------------------------------------------

struct OffeneDatei {
  explicit OffeneDatei(const std::string& pfad) : fd(open(pfad.c_str(), O_RDONLY | O_CLOEXEC)) {}
  // The check lets a test close the descriptor itself and set fd to −1; a number closed twice
  // might by then belong to another file.
  ~OffeneDatei() {
    if (fd >= 0) close(fd);
  }
  std::int64_t Laenge() const {
    struct stat st {};
    fstat(fd, &st);
    return st.st_size;
  }
  int fd;
};

TEST(AbgebildeteDatei, MapsOnlyWhatOnlyRootCanChange) {
  ASSERT_TRUE(std::filesystem::exists(test::NotoCjk)) << "fonts-noto-cjk fehlt (tools/setup)";
  OffeneDatei system(test::NotoCjk);
  ASSERT_GE(system.fd, 0);
  const auto abbild = AbgebildeteDatei::Oeffne(system.fd, system.Laenge());
  EXPECT_EQ(abbild->get_Laenge(), system.Laenge());
  EXPECT_EQ(abbild->GetSpan()[0], 't');
  EXPECT_EQ(*abbild->Pin(1), 't');
  EXPECT_THROW(abbild->Pin(-1), BereichsFehler);
  EXPECT_THROW(AbgebildeteDatei::Oeffne(system.fd, system.Laenge() + 1), BereichsFehler);
  EXPECT_THROW(abbild->Pin(static_cast<std::int32_t>(system.Laenge() + 1)), BereichsFehler);
  // The face works on the mapped bytes, also after the handle closed.
  const fonts::Schriftdaten daten(abbild);
  // A mapping outlives the descriptor it was made from, so loading the face only after the close
  // proves that nothing reads through the handle any more.
  close(system.fd);
  system.fd = -1;
  const auto s = Schrift::Laden(daten, 0);
  EXPECT_EQ(s->get_Familie(), "Noto Sans CJK JP");
  EXPECT_TRUE(s->KannZeichnen(0x6F22));
  abbild->Dispose();
  abbild->Dispose();
  EXPECT_THROW(abbild->GetSpan(), ObjektEntsorgt);
  EXPECT_THROW(abbild->Pin(0), ObjektEntsorgt);

  // A copy the user owns is refused, so the caller reads it.
  const auto kopie = std::filesystem::temp_directory_path() / ("ostrel_abbild_" + std::to_string(getpid()) + ".ttc");
  std::filesystem::copy_file(test::NotoCjk, kopie, std::filesystem::copy_options::overwrite_existing);
  {
    OffeneDatei eigene(kopie.string());
    try {
      AbgebildeteDatei::Oeffne(eigene.fd, eigene.Laenge());
      ADD_FAILURE() << "abgebildet";
    } catch (const NichtUnterstuetzt& e) {
      EXPECT_EQ(e.Meldung(), AbgebildeteDatei::NurRootMeldung);
    }
    EXPECT_THROW(AbgebildeteDatei::Oeffne(eigene.fd, 0), BereichsFehler);
    // One more than a signed 32-bit length can hold. The file is the copy refused above, yet the
    // error here is BereichsFehler, so the length is checked before the owner.
    EXPECT_THROW(AbgebildeteDatei::Oeffne(eigene.fd, 2'147'483'648LL), BereichsFehler);
  }
  std::filesystem::remove(kopie);
  EXPECT_THROW(AbgebildeteDatei::Oeffne(-1, 10), NullArgumentFehler);
}

TEST(AbgebildeteDatei, AWindowMustLieInsideItsSource) {
  OffeneDatei datei(test::DejaVuSans);
  const auto quelle = AbgebildeteDatei::Oeffne(datei.fd, datei.Laenge());
  const auto ganz = fonts::Schriftdaten::Kopiere(std::vector<std::uint8_t>{1, 2, 3, 4, 5});
  EXPECT_EQ(ganz.Laenge(), 5u);
  const fonts::Schriftdaten fenster(quelle, 4, 8);
  // The window starts 4 bytes into the source, so its offset 4 is the source's offset 8: offsets
  // inside a window count from its own start.
  EXPECT_EQ(fonts::TrueTypeFont::U32(fenster.Bytes(), 4), fonts::TrueTypeFont::U32(fonts::Schriftdaten(quelle).Bytes(), 8));
  EXPECT_THROW(fonts::Schriftdaten(quelle, quelle->Bytes().size() - 2, 3), BereichsFehler);
  EXPECT_THROW(fonts::Schriftdaten(nullptr), NullArgumentFehler);
  EXPECT_TRUE(fonts::Schriftdaten().Bytes().empty());
}

TEST(AbgebildeteDatei, ReadsAfterDisposalFailWithoutTouchingTheMapping) {
  OffeneDatei datei(test::DejaVuSans);
  auto abbildung = AbgebildeteDatei::Oeffne(datei.fd, datei.Laenge());
  const std::weak_ptr<AbgebildeteDatei> beobachter = abbildung;
  auto font = fonts::TrueTypeFont::Parse(fonts::Schriftdaten(abbildung));
  const std::int32_t a = font->GidForCodepoint('A');
  EXPECT_GT(font->AdvanceWidth(a), 0);
  EXPECT_EQ(font->get_FamilyName(), "DejaVu Sans");
  abbildung->Dispose();
  // The test gives up its own reference, so from here the font alone keeps the disposed object
  // alive. That is what lets the reads below end in an error instead of reaching freed memory.
  abbildung.reset();
  EXPECT_FALSE(beobachter.expired());  // the font still holds the mapping
  EXPECT_THROW(font->AdvanceWidth(a), ObjektEntsorgt);
  // The same call succeeded before the disposal; that it fails now shows that the font goes back
  // to the bytes for the name and does not answer from a kept copy.
  EXPECT_THROW(font->get_FamilyName(), ObjektEntsorgt);
  EXPECT_THROW(font->Kerning(), ObjektEntsorgt);
  std::int32_t o = 0, l = 0;
  EXPECT_THROW(font->TryGlyphLocation(a, o, l), ObjektEntsorgt);
  EXPECT_EQ(font->GidForCodepoint('A'), a);  // the map was built at parse time
  font.reset();
  EXPECT_TRUE(beobachter.expired());  // unmapped with the last holder
}

// ----- Drawing ------------------------------------------------------------------------------

TEST(Schrift, DrawsAsTheTypefaceOfAGlyphRun) {
  ASSERT_TRUE(std::filesystem::exists(test::DejaVuSans) && std::filesystem::exists(test::NotoEmoji))
      << "fonts-dejavu-core oder fonts-noto-color-emoji fehlt (tools/setup)";
  const auto dejavu = LadeDatei(test::DejaVuSans);
  const auto emoji = LadeDatei(test::NotoEmoji);
  const std::vector<int> text = {'S', 'c', 'h', 'r', 'i', 'f', 't', ' ', 0x00E4, 0x00DF};
  const auto geformt = dejavu->Forme(text, 0);
  std::vector<std::uint32_t> glyphen;
  std::vector<graphics::Point> lagen;
  double x = 0;
  // Turns font units into pixels: DejaVu Sans has 2048 units per em, so k = 32 / 2048 = 1/64, and
  // an advance of 1280 units moves the pen 20 pixels.
  const double em = 32, k = em / dejavu->get_EinheitenJeEm();
  for (const auto& g : *geformt) {
    glyphen.push_back(static_cast<std::uint32_t>(g.Glyph));
    // Font offsets point up and picture coordinates down, hence the minus. An offset shifts only
    // its own glyph; the pen x moves on by the advance alone.
    lagen.push_back({x + g.XOffset * k, -g.YOffset * k});
    x += g.XAdvance * k;
  }
  std::vector<graphics::DrawingCommand> befehle(2);
  befehle[0].Kind = graphics::DrawingCommandKind::DrawGlyphRun;
  befehle[0].GlyphRun = std::make_shared<const graphics::GlyphRun>(dejavu, glyphen, lagen, em, 4, 40);
  befehle[0].Brush = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 20, 20, 90});
  const std::vector<int> gesicht = {0x1F600};
  const auto e = emoji->Forme(gesicht, 0);
  const std::vector<std::uint32_t> eg = {static_cast<std::uint32_t>((*e)[0].Glyph)};
  const std::vector<graphics::Point> el = {{0, 0}};
  befehle[1].Kind = graphics::DrawingCommandKind::DrawGlyphRun;
  // The first run starts at 4 and advances by x; the emoji starts at x + 10, six pixels after the
  // end of the text, on the same baseline 40.
  befehle[1].GlyphRun = std::make_shared<const graphics::GlyphRun>(emoji, eg, el, em, x + 10, 40);
  befehle[1].Brush = befehle[0].Brush;
  raster::PixelFlaeche flaeche(260, 56);
  raster::Rasterisierer().Zeichne(graphics::DrawingList(std::move(befehle)), flaeche, flaeche.get_Gesamt(), 1);
  // DejaVu's outlines in the brush's colour, the emoji as its colour bitmap.
  EXPECT_TRUE(graphics::test::GleichSollbild("text/glyphenlauf", 260, 56, flaeche.get_Pixel()));
}

}  // namespace
}  // namespace ostrel::text
