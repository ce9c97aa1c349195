// The intra decoder against ffmpeg and libde265 (dec265) on x265 and heif-enc pictures, the
// refusals, the conversions and the context initialisation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/fehler.h"
#include "imaging/hevc/hevc_bilddekoder.h"
#include "imaging/hevc/hevc_intra_intern.h"
#include "imaging/hevc/hevc_vektor_intern.h"
#include "tests/graphics/png_schreiben.h"
#include "tests/imaging/hevc/annexb_intern.h"
#include "tests/imaging/hevc/bitschreiber_intern.h"
#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging {
namespace {

using Picture = HevcPictureDecoder::Picture;
// Fixtures are read from this directory and SchreibeBilder writes its PNG files back into it, so
// it must be writable. The trailing slash lets callers append bare names.
const std::string Ordner = std::string(OSTREL_HEVCDEKODIERPROBEN) + "/";

// One row of faelle.txt. On a refused row only Name is set beside the flag, and the sizes keep
// their defaults, so they must not be used there.
struct Fall {
  std::string Name;
  std::int32_t Breite = 0, Hoehe = 0, Tiefe = 8, Chroma = 1, FensterBreite = 0, FensterHoehe = 0;
  bool Abgelehnt = false;
};

// A row is either a name followed by an exclamation mark, or a name followed by width, height, bit
// depth, chroma format and the width and height of the window in luma samples.
std::vector<Fall> Faelle() {
  // A list that cannot be opened yields no rows and no error here. The minimum counts at the end
  // of the tests are what turn that into a failure.
  std::ifstream liste(Ordner + "faelle.txt");
  std::vector<Fall> aus;
  std::string zeile;
  while (std::getline(liste, zeile)) {
    std::istringstream z(zeile);
    Fall f;
    std::string rest;
    z >> f.Name >> rest;
    if (rest == "!") {
      f.Abgelehnt = true;
    } else {
      // The second word is read as text first because it may be the refusal mark. On a blank line
      // it would be empty and std::stoi would throw, so the list must not contain one.
      f.Breite = std::stoi(rest);
      z >> f.Hoehe >> f.Tiefe >> f.Chroma >> f.FensterBreite >> f.FensterHoehe;
    }
    aus.push_back(f);
  }
  return aus;
}

// Errors from the decoder pass through to the caller; AbgelehnteBilder depends on that.
Picture Dekodiere(const std::string& name) {
  const hevctest::Einheiten e = hevctest::Zerlege(testspur::Datei(Ordner + name + ".hevc"));
  return HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice);
}

// ffmpeg's planes, raw, little-endian above 8 bits.
std::vector<std::uint16_t> Ebenen(const std::string& datei, std::int32_t tiefe) {
  const auto roh = testspur::Datei(Ordner + datei);
  std::vector<std::uint16_t> aus;
  if (tiefe == 8) {
    // One byte per sample, widened to 16 bits so that the result compares directly with the
    // decoder's planes.
    aus.assign(roh.begin(), roh.end());
  } else {
    // Low byte first: FF 03 gives 1023. The bound i + 1 leaves out a lone last byte instead of
    // reading past the end.
    for (std::size_t i = 0; i + 1 < roh.size(); i += 2) aus.push_back(static_cast<std::uint16_t>(roh[i] | (roh[i + 1] << 8)));
  }
  return aus;
}

// Writes our picture, and if soll is given also the reference and a difference picture. A null
// soll means that the planes agreed, so there is nothing to contrast.
void SchreibeBilder(const std::string& name, const Picture& p, const std::vector<std::uint16_t>* soll) {
  graphics::test::SchreibeRgbaPng(Ordner + name + ".unser.png", p.Width, p.Height, p.ToRgba());
  if (soll == nullptr) return;
  Picture q = p;
  const std::size_t ny = p.Y.size(), nc = p.Cb.size();
  // The reference may be shorter than our planes when the two disagree. The copy is capped here,
  // and the resize further down fills the rest with zeros, so that the difference loop can index
  // every luma sample.
  q.Y.assign(soll->begin(), soll->begin() + static_cast<std::ptrdiff_t>(std::min(ny, soll->size())));
  // Chroma is taken over only if both reference planes are complete; otherwise q keeps our own
  // chroma and the picture can still be converted.
  if (nc > 0 && soll->size() >= ny + 2 * nc) {
    q.Cb.assign(soll->begin() + static_cast<std::ptrdiff_t>(ny), soll->begin() + static_cast<std::ptrdiff_t>(ny + nc));
    q.Cr.assign(soll->begin() + static_cast<std::ptrdiff_t>(ny + nc), soll->begin() + static_cast<std::ptrdiff_t>(ny + 2 * nc));
  }
  q.Y.resize(ny);
  graphics::test::SchreibeRgbaPng(Ordner + name + ".ffmpeg.png", q.Width, q.Height, q.ToRgba());
  Picture d = p;
  // Equal luma samples become 0 and differing ones the largest value, 255 at 8 bits. With both
  // chroma planes at their middle, 128 or 512, the result is black with white marks. A deviation
  // in chroma alone leaves it black.
  for (std::size_t i = 0; i < ny; ++i) d.Y[i] = static_cast<std::uint16_t>(p.Y[i] == q.Y[i] ? 0 : (1 << p.BitDepth) - 1);
  std::fill(d.Cb.begin(), d.Cb.end(), static_cast<std::uint16_t>(1 << (p.BitDepth - 1)));
  std::fill(d.Cr.begin(), d.Cr.end(), static_cast<std::uint16_t>(1 << (p.BitDepth - 1)));
  graphics::test::SchreibeRgbaPng(Ordner + name + ".unterschied.png", d.Width, d.Height, d.ToRgba());
}

TEST(HevcDekoder, BitGenauWieFfmpegUndLibde265) {
  int geprueft = 0;
  for (const Fall& f : Faelle()) {
    if (f.Abgelehnt) continue;
    SCOPED_TRACE(f.Name);
    const Picture p = Dekodiere(f.Name);
    EXPECT_EQ(p.Width, f.Breite);
    EXPECT_EQ(p.Height, f.Hoehe);
    EXPECT_EQ(p.BitDepth, f.Tiefe);
    EXPECT_EQ(p.ChromaFormatIdc, f.Chroma);
    // Y, Cb and Cr are joined in the order of the .yuv file, so one comparison covers the samples
    // and the total length of the planes.
    std::vector<std::uint16_t> unser = p.Y;
    unser.insert(unser.end(), p.Cb.begin(), p.Cb.end());
    unser.insert(unser.end(), p.Cr.begin(), p.Cr.end());
    const std::vector<std::uint16_t> soll = Ebenen(f.Name + ".yuv", f.Tiefe);
    const bool gleich = unser == soll;
    EXPECT_TRUE(gleich) << "Ebenen weichen von ffmpeg ab";
    // libde265: the conformance window of each plane
    std::vector<std::uint16_t> fenster;
    // Divisors from luma to chroma size: format 1 halves both directions, 2 only the width, 3
    // neither. A 320 x 240 window is thus 160 x 120, 160 x 240 or 320 x 240 in chroma.
    const int sw = f.Chroma == 1 || f.Chroma == 2 ? 2 : 1, sh = f.Chroma == 1 ? 2 : 1;
    // Cuts w x h samples from the top left corner of a plane whose rows are bw samples apart. A
    // window that starts elsewhere would not match, since no offset is applied.
    auto schneide = [&](const std::vector<std::uint16_t>& e, int bw, int w, int h) {
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) fenster.push_back(e[static_cast<std::size_t>(y) * bw + x]);
      }
    };
    schneide(p.Y, p.Width, f.FensterBreite, f.FensterHoehe);
    if (f.Chroma != 0) {
      schneide(p.Cb, p.ChromaWidth(), f.FensterBreite / sw, f.FensterHoehe / sh);
      schneide(p.Cr, p.ChromaWidth(), f.FensterBreite / sw, f.FensterHoehe / sh);
    }
    EXPECT_TRUE(fenster == Ebenen(f.Name + ".de265", f.Tiefe)) << "Ebenen weichen von libde265 ab";
    SchreibeBilder(f.Name, p, gleich ? nullptr : &soll);
    ++geprueft;
  }
  // Without a lower bound, a missing or emptied list would let the test pass with nothing
  // compared.
  EXPECT_GE(geprueft, 20);
}

// The vector lanes against the plain loops on every fixture and fuzz seed, and on
// damaged copies of their slices (bits flipped past the header, cut short), which give
// levels far beyond what an encoder writes: the same planes, or the same message, both
// ways.
TEST(HevcDekoder, VektorGleichSkalar) {
  // Without vector support both runs would take the plain loops and the comparison would show
  // nothing.
  if (!hevc_intern::MitVektoren()) GTEST_SKIP() << "kein AVX2";
  struct Ergebnis {
    std::string first;
    Picture second;
    std::vector<std::uint8_t> Rgba;
  };
  auto beide = [](const hevctest::Einheiten& e) {
    auto lauf = [&](bool skalar) -> Ergebnis {
      // The switch is shared by the whole process, so it is set for this run and put back
      // afterwards. ToRgba lies inside the switched stretch, which puts the colour conversion
      // under comparison too. If decoding throws, second is still a default Picture, and ToRgba
      // has to cope with it.
      hevc_intern::NurSkalar = skalar;
      Ergebnis r;
      r.first = testspur::MeldungVon([&] { r.second = HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice); });
      r.Rgba = r.second.ToRgba();
      hevc_intern::NurSkalar = false;
      return r;
    };
    // C++ leaves the order of these two calls open. That does no harm, because each run sets the
    // switch itself.
    return std::pair<Ergebnis, Ergebnis>(lauf(true), lauf(false));
  };
  std::vector<std::pair<std::string, hevctest::Einheiten>> proben;
  // Refused rows are included on purpose of the comparison: both ways must then give the same
  // message.
  for (const Fall& f : Faelle()) proben.emplace_back(f.Name, hevctest::Zerlege(testspur::Datei(Ordner + f.Name + ".hevc")));
  for (const auto& d : std::filesystem::directory_iterator(std::string(OSTREL_SOURCE_DIR) + "/fuzz/korpus/hevc_bild")) {
    // the fuzz target's form: SPS and PPS after two-byte lengths, the rest the slice
    const auto b = testspur::Datei(d.path().string());
    hevctest::Einheiten e;
    std::size_t pos = 0;
    // The lengths are big-endian, so 00 2A means 42 bytes. Both assertions come before the access
    // they protect: the first covers the length bytes, the second the payload they announce.
    for (auto* teil : {&e.Sps, &e.Pps}) {
      ASSERT_LE(pos + 2, b.size());
      const std::size_t n = static_cast<std::size_t>(b[pos] << 8 | b[pos + 1]);
      ASSERT_LE(pos + 2 + n, b.size());
      teil->assign(b.begin() + static_cast<std::ptrdiff_t>(pos + 2), b.begin() + static_cast<std::ptrdiff_t>(pos + 2 + n));
      pos += 2 + n;
    }
    e.Slice.assign(b.begin() + static_cast<std::ptrdiff_t>(pos), b.end());
    // The seeds' flat 8000 x 8000 picture is the fuzz target's large claim; both paths over
    // it take seconds here and minutes in the sanitizer build, for nothing the small ones
    // do not reach.
    const HevcSequenceParameterSet sps = HevcSequenceParameterSet::Parse(e.Sps);
    // The product is formed in 64 bits so that large claimed dimensions cannot overflow it.
    if (std::int64_t{sps.PicWidthInLumaSamples} * sps.PicHeightInLumaSamples > 1'000'000) continue;
    proben.emplace_back(d.path().filename().string(), std::move(e));
  }
  int bilder = 0, beschaedigt = 0;
  // A fixed start value makes the damage repeatable. The sequence runs on across samples, however,
  // so which bits are flipped in one of them depends on those before it, including the directory
  // order of the seeds.
  std::uint32_t zufall = 7676;
  for (const auto& [name, e] : proben) {
    SCOPED_TRACE(name);
    const auto [skalar, vektor] = beide(e);
    ASSERT_EQ(vektor.first, skalar.first);
    ASSERT_TRUE(vektor.second == skalar.second);
    ASSERT_TRUE(vektor.Rgba == skalar.Rgba);
    bilder += skalar.first == "kein Fehler";
    // damaged copies of the small pictures only: a sanitizer build takes minutes otherwise
    if (e.Slice.size() < 64 || e.Slice.size() > 70'000) continue;
    // Cases 4 and 8 shorten the slice to 4/9 and 8/9 of its length; the others flip as many bits
    // as their number, so case 3 flips three.
    for (int fall = 1; fall <= 8; ++fall) {
      hevctest::Einheiten k = e;
      if (fall % 4 == 0) {
        k.Slice.resize(k.Slice.size() * static_cast<std::size_t>(fall) / 9);
      } else {
        for (int i = 0; i < fall; ++i) {
          zufall = zufall * 1103515245u + 12345u;
          // The first 64 bits stay untouched. A 64-byte slice has 512 bits, so the position falls
          // in 64..511; the size check above keeps the modulus positive. The shift drops the low
          // bits of the generator, which repeat after short periods. Two flips can hit the same
          // bit and cancel out.
          const std::size_t bit = 64 + (zufall >> 4) % (k.Slice.size() * 8 - 64);
          k.Slice[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        }
      }
      const auto [s, v] = beide(k);
      ASSERT_EQ(v.first, s.first) << "Fall " << fall;
      ASSERT_TRUE(v.second == s.second) << "Fall " << fall;
      ASSERT_TRUE(v.Rgba == s.Rgba) << "Fall " << fall;
      beschaedigt += s.first == "kein Fehler";
    }
  }
  EXPECT_GE(bilder, 25);
  // Two equal error messages say little about the sample arithmetic, so enough damaged copies must
  // get through decoding without an error.
  EXPECT_GE(beschaedigt, 100) << beschaedigt;
}

TEST(HevcDekoder, AbgelehnteBilder) {
  struct Zeile {
    const char* Name;
    const char* Text;
  };
  // The names stand here and are not taken from the refused rows of faelle.txt. A new refused row
  // needs its own entry, or its message goes unchecked.
  for (const Zeile& z : {Zeile{"zwei_slices", "HEVC: mehr als ein Slice wird nicht unterstuetzt."}}) {
    SCOPED_TRACE(z.Name);
    try {
      Dekodiere(z.Name);
      ADD_FAILURE() << "nicht abgelehnt";
    } catch (const NichtUnterstuetzt& e) {
      EXPECT_STREQ(e.what(), z.Text);
    }
  }
}

// Byte-built parameter sets: CTB 64, smallest block 8, smallest transform 4.
struct SpsWahl {
  // The table below fills these by position, so their order matters: {3, 8, 8, 5, true} is chroma
  // format 3, twice 8 bits, transforms up to 32 and separate planes.
  std::uint32_t Chroma = 1, TiefeLuma = 8, TiefeChroma = 8, Log2MaxTb = 5;
  bool Getrennt = false;
};

hevctest::Bytes BauSps(const SpsWahl& s) {
  hevctest::BitSchreiber w;
  w.Bits(0, 4).Bits(0, 3).Bit(1);
  // Together 96 zero bits, the length of profile_tier_level with a single sub-layer.
  w.Bits(0, 32).Bits(0, 32).Bits(0, 24).Bits(0, 8);
  w.Ue(0).Ue(s.Chroma);
  // This flag exists in the syntax only for chroma format 3. Written for another format, it would
  // shift every later field by one bit.
  if (s.Chroma == 3) w.Bit(s.Getrennt);
  w.Ue(64).Ue(64).Bit(0);
  // Depths are coded less 8, so 12 bits is written as 4.
  w.Ue(s.TiefeLuma - 8).Ue(s.TiefeChroma - 8).Ue(4);
  w.Bit(1).Ue(0).Ue(0).Ue(0);
  // Sizes are coded as logarithms: 3 + 0 gives the 8 block, 3 + 3 the CTB of 64, 2 + 0 the 4
  // transform. Log2MaxTb 6 writes a difference of 4 and so asks for a transform of 64.
  w.Ue(0).Ue(3).Ue(0).Ue(s.Log2MaxTb - 2).Ue(0).Ue(1);
  w.Bit(0).Bit(0).Bit(0).Bit(0);  // scaling lists, AMP, SAO, PCM off
  w.Ue(0).Bit(0).Bit(0).Bit(1);   // no reference sets, no long-term, TMVP off, strong smoothing on
  w.Bit(0).Bit(0);                // VUI, extensions
  w.Bit(1);
  return w.Nal(33);
}

hevctest::Bytes BauPps() { return hevctest::PlainPps(); }

hevctest::Bytes BauSlice(std::uint32_t typ, std::uint32_t daten = 0) {
  hevctest::BitSchreiber w;
  // Types 1 and 2 both have three-bit codes, so the header fills exactly eight bits and daten
  // starts on a byte boundary. That is what makes its top nine bits the first nine the arithmetic
  // decoder reads. No SAO flags appear, as BauSps turns SAO off.
  w.Bit(1).Bit(0).Ue(0).Ue(typ).Se(0).Bit(1);
  w.Bits(daten, 32);
  return w.Nal(19);
}

TEST(HevcDekoder, AbgelehnteParametersaetze) {
  struct Zeile {
    const char* Name;
    SpsWahl Sps;
    std::uint32_t SliceTyp;
    std::uint32_t SliceDaten;
    const char* Art;
    const char* Text;
  };
  const Zeile zeilen[] = {
      {"getrennte Farbebenen", {3, 8, 8, 5, true}, 2, 0, "NichtUnterstuetzt",
       "HEVC mit getrennten Farbebenen (separate_colour_plane) wird nicht unterstuetzt."},
      {"12/12 Bit", {1, 12, 12, 5, false}, 2, 0, "NichtUnterstuetzt",
       "HEVC mit 12/12 Bit wird nicht unterstuetzt (nur 8 oder 10 Bit, Helligkeit und Farbe gleich tief)."},
      {"8/10 Bit mit Farbe", {1, 8, 10, 5, false}, 2, 0, "NichtUnterstuetzt",
       "HEVC mit 8/10 Bit wird nicht unterstuetzt (nur 8 oder 10 Bit, Helligkeit und Farbe gleich tief)."},
      {"P-Slice", {1, 8, 8, 5, false}, 1, 0, "NichtUnterstuetzt", "Nur I-Slices werden unterstuetzt."},
      {"Transform 64", {1, 8, 8, 6, false}, 2, 0, "UngueltigeDaten", "Ungueltige Blockgroesse 64."},
      // the arithmetic decoder's first nine bits 511, which no encoder writes
      {"Anfang 511", {1, 8, 8, 5, false}, 2, 0xFF800000u, "UngueltigeDaten", "HEVC: ungueltiger Anfang der Slice-Daten."},
  };
  for (const Zeile& z : zeilen) {
    SCOPED_TRACE(z.Name);
    // The expected string joins error class and text, so throwing the right text with the wrong
    // class fails as well.
    EXPECT_EQ(testspur::MeldungVon([&] { HevcPictureDecoder::DecodePicture(BauSps(z.Sps), BauPps(), BauSlice(z.SliceTyp, z.SliceDaten)); }),
              std::string(z.Art) + ": " + z.Text);
  }
  // monochrome with luma 8 and chroma 10 is accepted; its picture is grey
  const Picture grau = HevcPictureDecoder::DecodePicture(BauSps({0, 8, 10, 5, false}), BauPps(), BauSlice(2));
  EXPECT_EQ(grau.Width, 64);
  EXPECT_TRUE(grau.Cb.empty());
  EXPECT_EQ(grau.ChromaWidth(), 0);
  const auto rgba = grau.ToRgba();
  EXPECT_TRUE(rgba[0] == rgba[1] && rgba[1] == rgba[2]);
}

// A stream cut short reads zero bits past its end: it decodes, without error.
TEST(HevcDekoder, GekuerzterSliceDekodiert) {
  hevctest::Einheiten e = hevctest::Zerlege(testspur::Datei(Ordner + "ohnewpp.hevc"));
  e.Slice.resize(e.Slice.size() / 3);
  const Picture p = HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice);
  // The size comes from the SPS, which is left whole, so the planes keep their full length
  // although two thirds of the slice are gone.
  EXPECT_EQ(p.Width, 320);
  EXPECT_EQ(p.Y.size(), 320u * 240u);
}

TEST(HevcDekoder, VierFaedenZugleich) {
  const Picture soll = Dekodiere("basis");
  std::vector<std::thread> faeden;
  // A plain array gives each thread its own bool to write without a lock. The packed elements of a
  // std::vector<bool> would share bytes and race.
  bool gleich[4] = {false, false, false, false};
  for (int t = 0; t < 4; ++t) {
    // The index is captured by value because the loop goes on changing t while the thread runs. An
    // exception leaving this lambda would end the whole test program.
    faeden.emplace_back([&, t] { gleich[t] = Dekodiere("basis") == soll; });
  }
  for (auto& f : faeden) f.join();
  for (bool g : gleich) EXPECT_TRUE(g);
}

TEST(HevcDekoder, Umwandlungen) {
  // Both chroma values lie 128 below the middle, which pushes red and blue under 0, where they are
  // clamped, and raises green.
  EXPECT_EQ(HevcPictureDecoder::YuvToRgb(0, 0, 0), (std::array<std::uint8_t, 3>{0, 136, 0}));
  EXPECT_EQ(HevcPictureDecoder::YuvToRgb(100, 128, 128), (std::array<std::uint8_t, 3>{100, 100, 100}));
  Picture zehn;
  zehn.BitDepth = 10;
  // Rounding alone gives (1023 + 2) >> 2 = 256, one more than a byte holds, so the result must be
  // clamped.
  EXPECT_EQ(zehn.Auf8(1023), 255);
  EXPECT_EQ(zehn.Auf8(514), 129);  // (v + 2) >> 2
  // 10 bits, 1 x 1 grey: 1023 -> 65535, mid-grey chroma 512 shifts nothing
  zehn.Width = zehn.Height = 2;
  zehn.ChromaFormatIdc = 1;
  zehn.Y = {1023, 1023, 1023, 1023};
  zehn.Cb = {512};
  zehn.Cr = {512};
  EXPECT_EQ(zehn.ToRgba64(), (std::vector<std::uint16_t>(16, 65535)));
  // 4:2:2: the chroma column is x >> 1, the row y
  Picture p;
  p.Width = 4;
  p.Height = 2;
  p.ChromaFormatIdc = 2;
  p.Y = {100, 100, 100, 100, 100, 100, 100, 100};
  p.Cb = {128, 128, 128, 128};
  // Two samples per row: 128 and 228 above, 128 and 28 below. Red at luma 100 becomes 100 + 1.402
  // * 100 = 240 for 228, and falls to -40, clamped to 0, for 28.
  p.Cr = {128, 228, 128, 28};
  const auto rgba = p.ToRgba();
  EXPECT_EQ(rgba[0], 100);          // (0, 0): Cr 128
  EXPECT_EQ(rgba[4 * 2], 240);      // (2, 0): Cr 228, red up
  EXPECT_EQ(rgba[4 * 6], 0);        // (2, 1): Cr 28, red down
  // monochrome: grey
  Picture g;
  g.Width = g.Height = 1;
  g.ChromaFormatIdc = 0;
  g.Y = {77};
  EXPECT_EQ(g.ToRgba(), (std::vector<std::uint8_t>{77, 77, 77, 255}));
}

TEST(HevcDekoder, KontextInitialisierung) {
  using hevc_intern::HevcCabacContext;
  // 154 has slope index 9 and offset index 10, so m = 9 * 5 - 45 = 0 and n = 10 * 8 - 16 = 64. The
  // sum 64 is above 63 at any QP, giving MPS 1 and state 64 - 64 = 0.
  EXPECT_EQ(HevcCabacContext::Initialize(154, 26), (HevcCabacContext{0, 1}));
  // 63 gives m = -30 and n = 104. At QP 26, (-30 * 26) >> 4 is -49, and 104 - 49 = 55 is at most
  // 63, hence MPS 0 and state 63 - 55 = 8.
  EXPECT_EQ(HevcCabacContext::Initialize(63, 26), (HevcCabacContext{8, 0}));
  // The QP is clamped to 0..51 before use, here and on the next line.
  EXPECT_EQ(HevcCabacContext::Initialize(63, -6), HevcCabacContext::Initialize(63, 0));
  EXPECT_EQ(HevcCabacContext::Initialize(63, 60), HevcCabacContext::Initialize(63, 51));
  // an LPS at state 0 flips the MPS; an MPS at 62 stays at 62
  const std::vector<std::uint8_t> nullen(8, 0), einsen(8, 0xff);
  hevc_intern::HevcCabacDecoder a(einsen.data(), einsen.size());
  HevcCabacContext c{0, 0};
  EXPECT_EQ(a.DecodeDecision(c), 1u);
  EXPECT_EQ(c.Mps, 1);
  hevc_intern::HevcCabacDecoder b(nullen.data(), nullen.size());
  HevcCabacContext d{62, 1};
  EXPECT_EQ(b.DecodeDecision(d), 1u);
  EXPECT_EQ(d.State, 62);
  // fewer than two bytes still construct; past the end the bits are 0
  hevc_intern::HevcCabacDecoder leer(nullptr, 0);
  EXPECT_EQ(leer.DecodeBypass(), 0u);
  EXPECT_EQ(leer.DecodeTerminate(), 0u);
}

}  // namespace
}  // namespace ostrel::imaging
