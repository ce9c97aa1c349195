// The AV1 entropy decoding: the symbol decoder and its CDFs, the coefficient reader,
// the reconstructor's state and walk, the restoration reading and the decode driver.
// The decisive test runs the encoders' streams and checks that every tile ends as
// the encoder left it: one wrong context anywhere would leave the tile's end garbled.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "tests/imaging/av1/av1_strom_intern.h"
#include "tests/imaging/av1/av1_vergleich_intern.h"
#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testspur::MeldungVon;
using namespace av1strom;

// A coder that answers from a script (0 and false once it runs out) and keeps the
// length of every CDF it was asked with.
class Skript final : public IAv1SymbolCoder {
 public:
  // Answers for ReadSymbol and ReadBool are queued separately, so a script gives the order within
  // each kind but not between the two.
  std::deque<int> Symbole;
  std::deque<bool> Bools;
  std::vector<std::size_t> Laengen;
  std::vector<std::vector<std::uint16_t>> Cdfs;
  int BoolsGelesen = 0;
  int ReadSymbol(std::span<std::uint16_t> cdf) override {
    // The request is recorded before the script is consulted, so reads beyond its end are logged
    // as well. The table is copied but not adapted; tests can therefore compare the copy with the
    // reconstructor's own table afterwards.
    Laengen.push_back(cdf.size());
    Cdfs.emplace_back(cdf.begin(), cdf.end());
    if (Symbole.empty()) return 0;
    const int s = Symbole.front();
    Symbole.pop_front();
    return s;
  }
  bool ReadBool() override {
    // Counts the bits asked for, including those answered with false after the script has run out.
    ++BoolsGelesen;
    if (Bools.empty()) return false;
    const bool b = Bools.front();
    Bools.pop_front();
    return b;
  }
  // Builds the number from single bools with the highest bit first, so each literal bit uses up
  // one scripted bool and is counted: {true, false} read as two bits gives 2.
  std::uint32_t ReadLiteral(int n) override {
    std::uint32_t x = 0;
    for (int i = 0; i < n; ++i) x = (x << 1) | (ReadBool() ? 1u : 0u);
    return x;
  }
};

// ---- symbol decoder and CDFs ----

TEST(Av1SymbolDecoder, AnfangLesenUndAnpassung) {
  {
    const Bytes eins = {0xA5};
    // The decoder wants 15 bits at the start but finds 8. It pads them with seven zeros, hence the
    // shift by 7, and notes the shortage as 8 - 15 = -7. The start value is 32767 ^ 21120 = 11647.
    Av1SymbolDecoder d(eins, false);
    EXPECT_EQ(d.BitsRead(), 8);
    EXPECT_EQ(d.SymbolMaxBits(), -7);
    EXPECT_EQ(d.SymbolValue(), ((1 << 15) - 1) ^ (0xA5 << 7));
    for (int i = 0; i < 20; ++i) d.ReadBool();
    EXPECT_EQ(d.BitsRead(), 8);  // no later renormalisation reads a bit
  }
  struct Fall {
    const char* name;
    int symbole;
    int zaehler;
    int rate;
  };
  // 2 symbols: 3 + log term 1; 16 symbols: 3 + log term capped at 2; counter terms on top.
  for (const Fall& f : std::vector<Fall>{{"2 Symbole frisch", 2, 0, 4}, {"2 Symbole Zaehler 16", 2, 16, 5},
                                         {"2 Symbole Zaehler 32", 2, 32, 6}, {"16 Symbole frisch", 16, 0, 5},
                                         {"16 Symbole Zaehler 32", 16, 32, 7}}) {
    const Bytes daten = {0x3C, 0x91, 0x07, 0xEE};
    std::vector<std::uint16_t> cdf;
    // Builds an even distribution whose last entry is exactly 32768, with the adaptation counter
    // behind it: two symbols give {16384, 32768, counter}.
    for (int i = 1; i <= f.symbole; ++i) cdf.push_back(static_cast<std::uint16_t>(32768 * i / f.symbole));
    cdf.push_back(static_cast<std::uint16_t>(f.zaehler));
    // ReadSymbol adapts the table in place, so the expected values have to be worked out from a
    // copy taken beforehand.
    const std::vector<std::uint16_t> vorher = cdf;
    Av1SymbolDecoder d(daten, false);
    const int s = d.ReadSymbol(cdf);
    for (int i = 0; i < f.symbole - 1; ++i) {
      const int c = vorher[static_cast<std::size_t>(i)];
      // Entries from the decoded symbol on move towards 32768 and those before it towards 0, which
      // makes that symbol more likely. With two fresh symbols and rate 4, 16384 becomes 17408
      // after symbol 0 and 15360 after symbol 1.
      const int soll = i >= s ? c + ((32768 - c) >> f.rate) : c - (c >> f.rate);
      EXPECT_EQ(cdf[static_cast<std::size_t>(i)], soll) << f.name << " Eintrag " << i;
    }
    // The counter stops at 32, so a table that already stands there keeps it.
    EXPECT_EQ(cdf.back(), std::min(f.zaehler + 1, 32)) << f.name;
    std::vector<std::uint16_t> fest = vorher;
    // The second constructor argument turns adaptation off. The first symbol must still be the
    // same, since both decoders start from the same bytes and the same table; the second read
    // shows that repeated use leaves the table alone too.
    Av1SymbolDecoder ohne(daten, true);
    EXPECT_EQ(ohne.ReadSymbol(fest), s) << f.name;
    ohne.ReadSymbol(fest);
    EXPECT_EQ(fest, vorher) << f.name << ": disable_cdf_update adapts nothing";
  }
}

TEST(Av1SymbolDecoder, LiteraleUndFehler) {
  const Bytes daten = {0xFF, 0x13, 0x77, 0x00, 0xC4, 0x5A, 0x99};
  Av1SymbolDecoder a(daten, false), b(daten, false);
  const auto vorher = a.BitsRead();
  const auto wert = a.SymbolValue();
  // A literal of no bits must leave both the position and the value untouched, so a header field
  // of width 0 costs nothing.
  EXPECT_EQ(a.ReadLiteral(0), 0u);
  EXPECT_EQ(a.BitsRead(), vorher);
  EXPECT_EQ(a.SymbolValue(), wert);
  std::uint32_t einzeln = 0;
  // Decoder b starts in the same state as a. Reading 32 single bools, highest bit first, must
  // therefore give what a returns for one literal of 32 bits, the widest allowed.
  for (int i = 0; i < 32; ++i) einzeln = (einzeln << 1) | (b.ReadBool() ? 1u : 0u);
  EXPECT_EQ(a.ReadLiteral(32), einzeln);

  // A damaged CDF (not ending at 32768, not increasing) keeps the state defined.
  Av1SymbolDecoder c(daten, false);
  std::uint16_t schief[4] = {30000, 200, 900, 0};
  // 200 reads go far beyond the seven bytes of input. The results must stay within the three
  // symbols 0 to 2, and the value must stay below the range, which is what the next read relies
  // on.
  for (int i = 0; i < 200; ++i) {
    const int s = c.ReadSymbol(schief);
    ASSERT_GE(s, 0);
    ASSERT_LE(s, 2);
    ASSERT_GE(c.SymbolValue(), 0);
    ASSERT_LT(c.SymbolValue(), c.SymbolRange());
  }
  // One symbol and the counter: one entry short of the smallest table that is accepted.
  std::uint16_t kurz[2] = {32768, 0};
  EXPECT_EQ(MeldungVon([&] { a.ReadSymbol(kurz); }),
            "ArgumentFehler: AV1: Eine Wahrscheinlichkeitstabelle braucht mindestens zwei Symbole und den Zaehler.");
  for (int n : {33, -1}) {
    try {
      a.ReadLiteral(n);
      // Reached only if no exception came. Without it a ReadLiteral that accepted 33 or -1 would
      // pass unnoticed.
      ADD_FAILURE() << n;
    } catch (const BereichsFehler& e) {
      EXPECT_EQ(e.Parameter(), "bits");
      EXPECT_EQ(e.Istwert(), std::to_string(n));
      EXPECT_EQ(e.Meldung(), "AV1: 0 bis 32 Bit sind erlaubt.");
    }
  }
  // The message was checked above, where a missing exception would already have failed; this
  // second call looks at the parameter name alone.
  try {
    a.ReadSymbol(kurz);
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Parameter(), "cdf");
  }
}

TEST(Av1CoefficientCdfs, QuantisierersatzUndVorgaben) {
  // The pairs sit on both sides of each boundary: up to 20 is set 0, up to 60 set 1, up to 120 set
  // 2, and anything above is set 3.
  for (auto [q, satz] : std::vector<std::pair<int, int>>{{0, 0}, {20, 0}, {21, 1}, {60, 1}, {61, 2}, {120, 2},
                                                          {121, 3}, {255, 3}})
    EXPECT_EQ(Av1CoefficientCdfs::QuantizerSet(q), satz) << q;
  Av1CoefficientCdfs k(0);
  EXPECT_EQ(std::vector<std::uint16_t>(k.AllZero[0].begin(), k.AllZero[0].end()),
            (std::vector<std::uint16_t>{31849, 32768, 0}));
  // Length counts the counter as well: four symbols and the counter make 5. Count is the number of
  // tables: 5 size classes, 2 plane types and 42 contexts give 420.
  EXPECT_EQ(k.CoeffBase.Length(), 5);
  EXPECT_EQ(k.CoeffBase.Count(), 5u * 2 * 42);
  Av1CdfContext c;
  EXPECT_EQ(std::vector<std::uint16_t>(c.Skip[2].begin(), c.Skip[2].end()), (std::vector<std::uint16_t>{4576, 32768, 0}));
  // The smallest size class can choose between two depths, the others between three; with the
  // counter that makes 3 and 4 entries.
  EXPECT_EQ(c.TxDepth[0].Length(), 3);
  EXPECT_EQ(c.TxDepth[3].Length(), 4);
  // Every CDF of both families rises to 32768 and starts with a zero counter.
  Av1CoefficientCdfs k3(3);
  std::vector<Av1CdfSet*> alle = c.All();
  for (Av1CdfSet* s : k3.All()) alle.push_back(s);
  for (Av1CdfSet* s : alle)
    for (std::size_t i = 0; i < s->Count(); ++i) {
      const auto cdf = (*s)[i];
      // The last entry is the counter, so the final probability stands one before it, and the
      // sorted check has to leave the counter out.
      EXPECT_EQ(cdf[cdf.size() - 2], 32768);
      EXPECT_EQ(cdf.back(), 0);
      EXPECT_TRUE(std::is_sorted(cdf.begin(), cdf.end() - 1));
    }
}

// ---- coefficients ----

TEST(Av1CoefficientReader, EndeDesBlocks) {
  // A scripted symbol n selects class n + 1. From class 3 on an extra symbol adds the upper half,
  // and plain bits fill in the rest. Class 11 starts at 513; the extra symbol adds 256 and eight
  // set bits add 255, which gives 1024. With zeros it stays at 513, but the eight bits are still
  // read.
  struct Fall {
    const char* name;
    Av1TransformSize groesse;
    std::deque<int> symbole;
    std::deque<bool> bools;
    int eob;
    int boolsGelesen;
  };
  const std::vector<Fall> faelle = {
      {"eobPt 1", Av1TransformSize::Tx4x4, {0}, {}, 1, 0},
      {"eobPt 2", Av1TransformSize::Tx4x4, {1}, {}, 2, 0},
      {"eobPt 3 ohne Zusatz", Av1TransformSize::Tx4x4, {2, 0}, {}, 3, 0},
      {"eobPt 3 mit Zusatz", Av1TransformSize::Tx4x4, {2, 1}, {}, 4, 0},
      {"eobPt 11", Av1TransformSize::Tx32x32, {10, 1}, {true, true, true, true, true, true, true, true}, 1024, 8},
      {"eobPt 11 ohne Bits", Av1TransformSize::Tx32x32, {10, 0}, {}, 513, 8},
  };
  for (const Fall& f : faelle) {
    Skript s;
    s.Symbole = f.symbole;
    s.Bools = f.bools;
    Av1CoefficientCdfs cdfs(0);
    const int ctx = Av1TransformSizeInfo::SizeContext(f.groesse);
    EXPECT_EQ(Av1CoefficientReader::ReadEob(s, cdfs, f.groesse, Av1TransformType::DctDct, ctx, 0, 1024), f.eob) << f.name;
    EXPECT_EQ(s.BoolsGelesen, f.boolsGelesen) << f.name;
  }
  Skript g;
  g.Bools = {true};
  EXPECT_EQ(Av1CoefficientReader::Golomb(g), 1);
  // Two zeros before the first one announce two more bits after it. The leading one and the bits 1
  // and 0 form binary 110, which is 6.
  g.Bools = {false, false, true, true, false};
  EXPECT_EQ(Av1CoefficientReader::Golomb(g), 6);
}

TEST(Av1CoefficientReader, StufenVorzeichenUndKontexte) {
  Av1CoefficientCdfs cdfs(0);
  {
    // eob 1 in a 4x4 block: base context 38, level 3 + four range symbols of 3, Golomb 1.
    Av1CoefficientContext k(1, 8, 8, 1, 1);
    Skript s;
    // In order: not all zero, class 1 for the end of the block, base symbol 2 for level 3, four
    // range symbols, and sign 0 for positive. The level reaches 3 + 12 = 15, above the limit of
    // 14, so a Golomb number follows and is added to 14: 14 + 1 = 15.
    s.Symbole = {0, 0, 2, 3, 3, 3, 3, 0};
    s.Bools = {true};
    // Counts how often the reader asks for the transform type. It may do so only once it knows
    // that the block has coefficients, because the answer can itself read symbols.
    int aufrufe = 0;
    const auto b = Av1CoefficientReader::Read(&s, &cdfs, &k, 0, 0, 0, Av1TransformSize::Tx4x4,
                                              Av1TransformType::DctDct, 8, 8, [&] {
                                                ++aufrufe;
                                                return Av1TransformType::DctDct;
                                              });
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(b.Eob, 1);
    ASSERT_EQ(b.Coefficients.size(), 16u);
    EXPECT_EQ(b.Coefficients[0], 15);
    EXPECT_EQ(b.CulLevel, 15);
    EXPECT_EQ(b.DcCategory, 2);
    // Table lengths including the counter, in reading order. They show which tables were used: all
    // zero, end of block, base level, four times range, sign.
    EXPECT_EQ(s.Laengen, (std::vector<std::size_t>{3, 6, 4, 5, 5, 5, 5, 3}));
    EXPECT_EQ(s.Cdfs[2], std::vector<std::uint16_t>(cdfs.CoeffBaseEob[0].begin(), cdfs.CoeffBaseEob[0].end()));
    EXPECT_EQ(k.AboveLevel(0, 0), 15);
    EXPECT_EQ(k.LeftDc(0, 0), 2);
    // All zero: contexts cleared, no transform type asked.
    Skript z;
    // Symbol 1 says all zero. The same context object is used again, so the level 15 and the sign
    // category 2 left by the first block must be overwritten and not merely skipped.
    z.Symbole = {1};
    const auto n = Av1CoefficientReader::Read(&z, &cdfs, &k, 0, 0, 0, Av1TransformSize::Tx4x4,
                                              Av1TransformType::DctDct, 8, 8, [&] {
                                                ++aufrufe;
                                                return Av1TransformType::DctDct;
                                              });
    EXPECT_EQ(aufrufe, 1);
    EXPECT_EQ(n.Eob, 0);
    EXPECT_EQ(k.AboveLevel(0, 0), 0);
    EXPECT_EQ(k.LeftDc(0, 0), 0);
  }
  {
    // 64-sample sides keep 32x32 coefficients.
    Av1CoefficientContext k(1, 32, 32, 1, 1);
    Skript s;
    // The empty script answers 0 throughout, which means not all zero and an end of block of 1.
    // That is enough to have the coefficient array allocated at its full size.
    const auto b = Av1CoefficientReader::Read(&s, &cdfs, &k, 0, 0, 0, Av1TransformSize::Tx64x64,
                                              Av1TransformType::DctDct, 64, 64, nullptr);
    EXPECT_EQ(b.Coefficients.size(), 1024u);
    EXPECT_EQ(Av1ScanOrder::For(Av1TransformSize::Tx64x64, Av1TransformType::DctDct), Av1ScanOrder::Diagonal(32, 32));
    EXPECT_EQ(Av1ScanOrder::For(Av1TransformSize::Tx16x64, Av1TransformType::DctDct), Av1ScanOrder::Diagonal(16, 32));
    Skript t;
    t.Symbole = {0, 9, 1};  // not all zero, eobPt 10 of the 512 class, extra bit
    t.Bools = std::deque<bool>(7, true);
    Av1CoefficientContext k2(1, 32, 32, 1, 1);
    const auto c = Av1CoefficientReader::Read(&t, &cdfs, &k2, 0, 0, 0, Av1TransformSize::Tx16x64,
                                              Av1TransformType::DctDct, 16, 64, nullptr);
    EXPECT_EQ(c.Eob, 512);  // 257 + 128 + 127 = segEob 512
    EXPECT_EQ(c.Coefficients.size(), 512u);
    EXPECT_EQ(t.Laengen[1], 11u);  // EobPt512
  }
  {
    // Chroma all-zero contexts: 7 + above + left, 3 more for a block larger than its transform.
    struct Fall {
      int oben, links, bw, bh, ctx;
    };
    for (const Fall& f : std::vector<Fall>{{0, 0, 4, 4, 7}, {1, 0, 4, 4, 8}, {0, 2, 4, 4, 8}, {5, 1, 4, 4, 9},
                                           {0, 0, 8, 8, 10}, {1, 0, 8, 4, 11}, {1, 1, 16, 16, 12}}) {
      Av1CoefficientContext k(3, 16, 16, 1, 1);
      // An update writes both the above and the left entries. Row 9 here and column 9 in the next
      // call lie away from the block tested at column 2, row 3, so the two neighbours can be set
      // independently.
      k.Update(1, Av1TransformSize::Tx4x4, 2, 9, f.oben, 0);   // above: column 2 only
      k.Update(1, Av1TransformSize::Tx4x4, 9, 3, f.links, 0);  // left: row 3 only
      // Neighbours count as present or not, whatever their size: a level of 5 above and 1 to the
      // left give 7 + 1 + 1 = 9. For an 8x4 block with one neighbour, the larger block adds 3,
      // giving 7 + 1 + 3 = 11.
      EXPECT_EQ(k.AllZeroContext(1, Av1TransformSize::Tx4x4, 2, 3, f.bw, f.bh), f.ctx)
          << f.oben << " " << f.links << " " << f.bw << "x" << f.bh;
    }
  }
}

TEST(Av1CoefficientReader, FehlendeArgumente) {
  Skript s;
  Av1CoefficientCdfs cdfs(0);
  Av1CoefficientContext k(1, 4, 4, 1, 1);
  const auto t = Av1TransformSize::Tx4x4;
  const auto d = Av1TransformType::DctDct;
  EXPECT_EQ(MeldungVon([&] { Av1CoefficientReader::Read(nullptr, &cdfs, &k, 0, 0, 0, t, d, 4, 4, nullptr); }),
            "NullArgumentFehler: Der Wert darf nicht fehlen. (Parameter „reader“)");
  EXPECT_EQ(MeldungVon([&] { Av1CoefficientReader::Read(&s, nullptr, &k, 0, 0, 0, t, d, 4, 4, nullptr); }),
            "NullArgumentFehler: Der Wert darf nicht fehlen. (Parameter „cdfs“)");
  EXPECT_EQ(MeldungVon([&] { Av1CoefficientReader::Read(&s, &cdfs, nullptr, 0, 0, 0, t, d, 4, 4, nullptr); }),
            "NullArgumentFehler: Der Wert darf nicht fehlen. (Parameter „context“)");
  // Counts below 1 become 1; planes beyond the last use the last plane's arrays.
  Av1CoefficientContext leer(0, 0, 0, 1, 1);
  // Plane 5 lands in the arrays of the single plane, where the level 9 is then found at column 0.
  // Column 1 lies beyond the one column kept and reads as 0.
  leer.Update(5, t, 0, 0, 9, 2);
  EXPECT_EQ(leer.AboveLevel(0, 0), 9);
  EXPECT_EQ(leer.AboveLevel(0, 1), 0);
}

TEST(Av1ScanOrder, RegelnUndTabellen) {
  // Positions are row times width plus column. The walk changes direction on each diagonal: 1, 4
  // goes down to the left, 8, 5, 2 back up to the right.
  EXPECT_EQ(Av1ScanOrder::Diagonal(4, 4),
            (std::vector<std::int32_t>{0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15}));
  for (const Av1ScanTabelle& t : Av1ScanTabellen) {
    const std::string name = t.Name;
    int w = 0, h = 0;
    // The name of a table carries its rule as a prefix and its size after the last underscore. A
    // prefix not handled below leaves the rule empty, so the comparison fails and no table goes
    // unchecked by accident.
    std::sscanf(name.substr(name.rfind('_') + 1).c_str(), "%dx%d", &w, &h);
    std::vector<std::int32_t> regel;
    if (name.rfind("Default", 0) == 0) regel = Av1ScanOrder::Diagonal(w, h);
    if (name.rfind("Mrow", 0) == 0) regel = Av1ScanOrder::ByRow(w, h);
    if (name.rfind("Mcol", 0) == 0) regel = Av1ScanOrder::ByColumn(w, h);
    EXPECT_EQ(regel, std::vector<std::int32_t>(t.Werte, t.Werte + t.Anzahl)) << name;
  }
}

// ---- reconstructor state, partitions, walk ----

Av1SequenceHeader Sequenz420(bool sb128 = false) {
  Av1SequenceHeader s;
  s.ReducedStillPictureHeader = true;
  s.Use128x128Superblock = sb128;
  return s;
}

Av1FrameHeader Kopf(int w, int h, std::vector<std::int32_t> spalten = {}, int q = 40) {
  Av1FrameHeader k;
  k.FrameWidth = k.UpscaledWidth = w;
  k.FrameHeight = h;
  // Sizes are counted in units of 4 samples but rounded up to whole blocks of 8. A width of 100
  // gives 2 * 13 = 26 units, a height of 60 gives 2 * 8 = 16.
  k.MiCols = 2 * ((w + 7) >> 3);
  k.MiRows = 2 * ((h + 7) >> 3);
  // The starts include a closing entry for the end of the frame, so {0, 16, 32} describes two
  // tiles, and the tile count is one less than the number of entries.
  k.MiColStarts = spalten.empty() ? std::vector<std::int32_t>{0, k.MiCols} : spalten;
  k.MiRowStarts = {0, k.MiRows};
  k.TileCols = static_cast<int>(k.MiColStarts.size()) - 1;
  k.TileRows = 1;
  k.BaseQIdx = q;
  k.TxMode = 2;
  return k;
}

// Puts the reconstructor into the state of a tile's beginning, so that inner steps can be called
// without decoding a whole tile. The reconstructor keeps the address of the coder, which must
// outlive its use. Tables and contexts are created anew with each call, so references into the
// earlier ones are no longer valid.
void Kachel(Av1FrameReconstructor& r, IAv1SymbolCoder& c, int spalte = 0) {
  r.SymbolDecoder = &c;
  r.Cdfs = std::make_unique<Av1CdfContext>();
  r.CoefficientCdfs = std::make_unique<Av1CoefficientCdfs>(0);
  r.CoefficientContext = std::make_unique<Av1CoefficientContext>(r.NumPlanes, r.MiCols, r.MiRows, 1, 1);
  r.MiRowStart = 0;
  r.MiRowEnd = r.MiRows;
  r.MiColStart = r.Header.MiColStarts[static_cast<std::size_t>(spalte)];
  r.MiColEnd = r.Header.MiColStarts[static_cast<std::size_t>(spalte) + 1];
}

// Compares the computed subsizes with the stored table for each of the 10 partition types and 22
// block sizes. The two may differ in four places, and the count at the end makes sure that each of
// these is really met.
TEST(Av1Partition, SubsizeNachRegel) {
  int abweichend = 0;
  for (int p = 0; p < 10; ++p)
    for (int b = 0; b < 22; ++b) {
      const auto regel = Av1Partition::Subsize(static_cast<Av1PartitionType>(p), static_cast<Av1BlockSize>(b));
      const int tabelle = Av1PartitionSubsize[p][b];
      if (static_cast<int>(regel) == tabelle) continue;
      // Only the A and B types of 8x8, which an 8x8 partition CDF cannot produce.
      EXPECT_EQ(b, static_cast<int>(Av1BlockSize::Block8x8)) << p;
      EXPECT_GE(p, 4);
      EXPECT_LE(p, 7);
      ++abweichend;
    }
  EXPECT_EQ(abweichend, 4);
  EXPECT_EQ(Av1Partition::Find(16, 64), Av1BlockSize::Block16x64);
  // There is no block of 8x64, so the search must come back empty and not with the nearest size.
  EXPECT_FALSE(Av1Partition::Find(8, 64));
}

TEST(Av1FrameReconstructor, ZustandUndKarten) {
  // 100x60 is not a multiple of 8 in either direction. The planes follow the rounded 26 by 16
  // units: 104 samples of luma across, and 52x32 for chroma at half size.
  Av1FrameReconstructor r(Sequenz420(), Kopf(100, 60));
  EXPECT_EQ(r.MiCols, 26);
  EXPECT_EQ(r.MiRows, 16);
  EXPECT_EQ(r.Planes[0]->Width(), 104);
  EXPECT_EQ(r.Planes[1]->Width(), 52);
  EXPECT_EQ(r.Planes[1]->Height(), 32);
  // -1 stands for a CDEF index not read yet, which is how ReadCdef can be told from an index of 0.
  // Positions outside the frame answer 0.
  EXPECT_EQ(r.CdefAt(0, 0), -1);
  EXPECT_EQ(r.CdefAt(-1, 0), 0);
  r.Store(16, 0, r.Skips, std::uint8_t{1});  // outside: dropped
  // The frame has rows 0 to 15. A read outside returns the fallback passed in, here 7, so the
  // dropped store can be told from a stored 1.
  EXPECT_EQ(r.Read(16, 0, r.Skips, std::uint8_t{7}), 7);
  r.StoreLoopfilterTxSize(1, 3, 4, Av1TransformSize::Tx8x8);
  EXPECT_EQ(r.LoopfilterTxSizeAt(1, 3, 4), Av1TransformSize::Tx8x8);
  EXPECT_EQ(r.LoopfilterTxSizeAt(7, 3, 4), Av1TransformSize::Tx4x4);
  // Block-decoded flags of a superblock at the tile's right edge (2 columns of 4x4 left).
  r.MiRowStart = 0;
  r.MiRowEnd = 16;
  r.MiColStart = 0;
  r.MiColEnd = 26;
  // The superblock starts at column 16 and the tile ends at 26, so ten luma columns and five
  // chroma columns are within reach. Above it, columns up to 9 and 4 count as decoded and the next
  // ones do not. On the left the rows end at 15.
  r.ClearBlockDecodedFlags(0, 16);
  EXPECT_TRUE(r.BlockDecoded(0, -1, 9));
  EXPECT_FALSE(r.BlockDecoded(0, -1, 10));
  EXPECT_TRUE(r.BlockDecoded(0, 15, -1));
  EXPECT_FALSE(r.BlockDecoded(0, 16, -1));
  // The inside of the superblock starts out as not decoded; blocks have to be marked one by one as
  // they are finished, as done for 3, 3 below.
  EXPECT_FALSE(r.BlockDecoded(0, 0, 0));
  EXPECT_TRUE(r.BlockDecoded(1, -1, 4));
  EXPECT_FALSE(r.BlockDecoded(1, -1, 5));
  EXPECT_FALSE(r.BlockDecoded(0, 40, 40));
  r.SetBlockDecoded(0, 3, 3);
  EXPECT_TRUE(r.BlockDecoded(0, 3, 3));
}

TEST(Av1FrameReconstructor, PartitionAmRand) {
  // 100x60: the 32x32 partition at 4x4 column 24 has no columns but rows, so
  // split_or_vert decides; after the split the 16x16 partitions at column 28 lie outside.
  Av1FrameReconstructor r(Sequenz420(), Kopf(100, 60));
  Skript s;
  s.Symbole = {1};
  Kachel(r, s);
  r.DecodePartition(0, 24, Av1BlockSize::Block32x32);
  ASSERT_FALSE(s.Laengen.empty());
  // Two symbols and the counter: at the right edge a choice between split and vertical replaces
  // the full partition table.
  EXPECT_EQ(s.Laengen[0], 3u);
  const auto& w32 = r.Cdfs->PartitionW32[2];  // left neighbour (column 23) narrower, nothing above
  // The table holds running sums, so the probability of a single type is the difference from the
  // entry before; the first type has no predecessor.
  auto p = [&](int t) { return w32[static_cast<std::size_t>(t)] - (t > 0 ? w32[static_cast<std::size_t>(t - 1)] : 0); };
  // The probabilities of these six types are gathered into the answer "split", symbol 1. What
  // remains of 32768 belongs to symbol 0, the vertical partition, and is the first entry of the
  // derived table.
  const int psum = p(1) + p(3) + p(4) + p(5) + p(6) + p(8);
  EXPECT_EQ(s.Cdfs[0][0], 32768 - psum);
  // The script holds one answer, the split of the 32x32 block. The 16x16 blocks at column 24 cross
  // the edge too and get 0, the vertical partition, so 8x16 blocks are stored at rows 0 and 4.
  EXPECT_EQ(r.Read(0, 24, r.MiSizes, Av1BlockSize::BlockInvalid), Av1BlockSize::Block8x16);
  EXPECT_EQ(r.Read(4, 24, r.MiSizes, Av1BlockSize::BlockInvalid), Av1BlockSize::Block8x16);
}

TEST(Av1FrameReconstructor, ZweiKachelnNebeneinander) {
  // 128 samples are 32 units, divided at column 16. Column 15 is the last of the first tile and
  // the direct left neighbour of the second.
  Av1FrameReconstructor r(Sequenz420(), Kopf(128, 64, {0, 16, 32}));
  Skript s;
  Kachel(r, s, 0);
  r.DecodePartition(0, 0, Av1BlockSize::Block64x64);
  EXPECT_EQ(r.Read(0, 15, r.MiSizes, Av1BlockSize::BlockInvalid), Av1BlockSize::Block64x64);
  Kachel(r, s, 1);
  r.SetBlockState(0, 16, Av1BlockSize::Block8x8);
  // The left neighbour exists in the frame and has been decoded, but it belongs to the other tile.
  // Using it would make the second tile depend on the first.
  EXPECT_FALSE(r.AvailL);
  EXPECT_FALSE(r.IsInside(0, 15));
  EXPECT_TRUE(r.IsInside(0, 16));
  // Its skip and mode contexts take 0 and Dc for the left neighbour.
  r.Store(0, 15, r.Skips, std::uint8_t{1});
  r.Store(0, 15, r.YModes, Av1IntraMode::SmoothPred);
  // Forgets the requests made so far, so that entry 0 below is the table used by ReadSkip.
  s.Laengen.clear();
  s.Cdfs.clear();
  EXPECT_FALSE(r.ReadSkip());
  EXPECT_EQ(s.Cdfs[0], std::vector<std::uint16_t>(r.Cdfs->Skip[0].begin(), r.Cdfs->Skip[0].end()));
  // Compares addresses and not contents: the reader has to get the reconstructor's own table,
  // because adaptation must carry over to the next block.
  EXPECT_EQ(r.IntraFrameYModeCdf().data(), r.Cdfs->IntraFrameYMode[0].data());
}

TEST(Av1FrameReconstructor, TransformblockWeg) {
  struct Aufruf {
    int plane, x, y;
    Av1TransformSize t;
    bool operator==(const Aufruf&) const = default;
  };
  {
    // 128x128 with 64x64 transforms: four chunks, each with all planes before the next.
    Av1FrameReconstructor r(Sequenz420(true), Kopf(128, 128));
    r.SetBlockState(0, 0, Av1BlockSize::Block128x128);
    r.TxSize = Av1TransformSize::Tx64x64;
    std::vector<Aufruf> aufrufe;
    r.ForEachTransformBlock(0, 2, [&](int p, int, int, Av1TransformSize t, int x, int y, int) {
      aufrufe.push_back({p, x, y, t});
    });
    const auto T64 = Av1TransformSize::Tx64x64, T32 = Av1TransformSize::Tx32x32;
    // Positions are in units of 4 samples of the plane itself. The second chunk therefore starts
    // at 16 in luma and at 8 in the halved chroma planes, both 64 luma samples from the left.
    EXPECT_EQ(aufrufe, (std::vector<Aufruf>{{0, 0, 0, T64}, {1, 0, 0, T32}, {2, 0, 0, T32},
                                            {0, 16, 0, T64}, {1, 8, 0, T32}, {2, 8, 0, T32},
                                            {0, 0, 16, T64}, {1, 0, 8, T32}, {2, 0, 8, T32},
                                            {0, 16, 16, T64}, {1, 8, 8, T32}, {2, 8, 8, T32}}));
  }
  {
    Av1FrameReconstructor r(Sequenz420(), Kopf(64, 64));
    r.SetBlockState(0, 0, Av1BlockSize::Block64x16);
    EXPECT_EQ(r.PlaneTxSize(1), Av1TransformSize::Tx32x8);
    Av1SequenceHeader s444 = Sequenz420();
    s444.SubsamplingX = s444.SubsamplingY = 0;
    Av1FrameReconstructor v(s444, Kopf(64, 64));
    v.SetBlockState(0, 0, Av1BlockSize::Block64x64);
    v.TxSize = Av1TransformSize::Tx64x64;
    EXPECT_EQ(v.PlaneTxSize(0), Av1TransformSize::Tx64x64);
    // Even at full chroma resolution a chroma transform has no side of 64, so 64x64 becomes 32x32
    // and 16x64 becomes 16x32, while luma keeps its 64x64.
    EXPECT_EQ(v.PlaneTxSize(1), Av1TransformSize::Tx32x32);
    v.SetBlockState(0, 0, Av1BlockSize::Block16x64);
    EXPECT_EQ(v.PlaneTxSize(1), Av1TransformSize::Tx16x32);
  }
  {
    // Left edge of the tile: haveLeft only from the second column on.
    Av1FrameReconstructor r(Sequenz420(), Kopf(64, 64));
    Skript s;
    Kachel(r, s);
    r.ClearBlockDecodedFlags(0, 0);
    r.SetBlockState(0, 0, Av1BlockSize::Block16x16);
    // The last two arguments count in units of 4 samples within the block. Column 2 is sample 8,
    // which has a left neighbour inside the tile; column 16 is sample 64, just beyond a frame 64
    // wide.
    const auto g0 = r.Geometry(0, 0, 0, Av1TransformSize::Tx8x8, 0, 0);
    const auto g1 = r.Geometry(0, 0, 0, Av1TransformSize::Tx8x8, 2, 0);
    EXPECT_FALSE(r.Neighbours(0, g0, 0, 0).HaveLeft);
    EXPECT_TRUE(r.Neighbours(0, g1, 2, 0).HaveLeft);
    EXPECT_EQ(g1, (Av1FrameReconstructor::TxGeometry{true, 8, 0, 0, 2, 0, 2, 2, 2, 64, 64}));
    EXPECT_FALSE(r.Geometry(0, 0, 0, Av1TransformSize::Tx8x8, 16, 0).Inside);
  }
  {
    // A skipped block is still walked: flags and loop filter sizes written.
    Av1FrameReconstructor r(Sequenz420(), Kopf(64, 64));
    Skript s;
    Kachel(r, s);
    r.ClearBlockDecodedFlags(0, 0);
    r.SetBlockState(0, 0, Av1BlockSize::Block16x16);
    r.Skip = true;
    r.TxSize = Av1TransformSize::Tx16x16;
    // With Skip set no symbol may be read. The flags must still be written, since later blocks ask
    // them whether their neighbours are available, and the loop filter needs the transform sizes:
    // 16x16 in luma, 8x8 in chroma.
    r.Residual();
    EXPECT_TRUE(s.Laengen.empty());
    EXPECT_TRUE(r.BlockDecoded(0, 3, 3));
    EXPECT_TRUE(r.BlockDecoded(1, 1, 1));
    EXPECT_EQ(r.LoopfilterTxSizeAt(0, 3, 3), Av1TransformSize::Tx16x16);
    EXPECT_EQ(r.LoopfilterTxSizeAt(2, 1, 1), Av1TransformSize::Tx8x8);
  }
}

TEST(Av1FrameReconstructor, TransformTypen) {
  Av1FrameReconstructor r(Sequenz420(), Kopf(64, 64));
  Skript s;
  Kachel(r, s);
  r.SetBlockState(0, 0, Av1BlockSize::Block16x16);
  // Set 0 leaves DctDct as the only type, so nothing is read for it; 32x32 and 16x64 fall there.
  // The reduced mode moves 8x8 from set 1 to set 2.
  EXPECT_EQ(r.TxSet(Av1TransformSize::Tx8x8), 1);
  EXPECT_EQ(r.TxSet(Av1TransformSize::Tx16x16), 2);
  EXPECT_EQ(r.TxSet(Av1TransformSize::Tx32x32), 0);
  EXPECT_EQ(r.TxSet(Av1TransformSize::Tx16x64), 0);
  r.Header.ReducedTxSet = true;
  EXPECT_EQ(r.TxSet(Av1TransformSize::Tx8x8), 2);
  r.Header.ReducedTxSet = false;
  // Chroma Paeth: AdstAdst where the set allows it, DctDct with a 32x32 transform.
  r.UVMode = Av1IntraMode::PaethPred;
  EXPECT_EQ(r.ComputeTxType(1, Av1TransformSize::Tx8x8, 0, 0), Av1TransformType::AdstAdst);
  EXPECT_EQ(r.ComputeTxType(1, Av1TransformSize::Tx32x32, 0, 0), Av1TransformType::DctDct);
  r.IsCfl = true;
  EXPECT_EQ(r.ComputeTxType(1, Av1TransformSize::Tx8x8, 0, 0), Av1TransformType::DctDct);
  // Luma: the read type goes over the transform's area.
  s.Symbole = {2};
  // The position is given as column 2, row 0. An 8x8 transform covers two units each way, so the
  // type must also be found at row 1, column 3, the opposite corner.
  r.ReadTransformType(2, 0, Av1TransformSize::Tx8x8);
  EXPECT_EQ(s.Laengen.back(), 8u);  // set 1: seven types
  EXPECT_EQ(r.Read(1, 3, r.TxTypes, Av1TransformType::Idtx), Av1TransformType::VDct);
  EXPECT_EQ(r.ComputeTxType(0, Av1TransformSize::Tx8x8, 3, 1), Av1TransformType::VDct);
  // base_q_idx 0 reads no type.
  r.Header.BaseQIdx = 0;
  EXPECT_FALSE(r.LumaTxTypeIsSignalled(Av1TransformSize::Tx8x8));
  // Keeps the number of requests, so that the next call can be shown to add none.
  const auto n = s.Laengen.size();
  r.ReadTransformType(0, 2, Av1TransformSize::Tx8x8);
  EXPECT_EQ(s.Laengen.size(), n);
  r.Header.CodedLossless = true;
  // The map still holds VDct at this position from the read above. Lossless coding has to override
  // it and answer DctDct.
  EXPECT_EQ(r.ComputeTxType(0, Av1TransformSize::Tx8x8, 3, 1), Av1TransformType::DctDct);
  // An all-zero luma block leaves the map at DctDct.
  Av1FrameReconstructor z(Sequenz420(), Kopf(64, 64));
  Skript a;
  a.Symbole = {1};
  Kachel(z, a);
  z.SetBlockState(0, 0, Av1BlockSize::Block8x8);
  z.TxSize = Av1TransformSize::Tx8x8;
  std::vector<std::int32_t> k;
  Av1TransformType t = Av1TransformType::Idtx;
  EXPECT_EQ(z.Coefficients(0, 0, 0, Av1TransformSize::Tx8x8, k, t), 0);
  EXPECT_EQ(z.Read(0, 0, z.TxTypes, Av1TransformType::Idtx), Av1TransformType::DctDct);
}

TEST(Av1FrameReconstructor, BlocksyntaxSonderfaelle) {
  {
    // 4:2:0: a 4x4 block at even row and column has no chroma; the last of four sees two rows up.
    Av1FrameReconstructor r(Sequenz420(), Kopf(64, 64));
    Skript s;
    Kachel(r, s);
    r.SetBlockState(2, 2, Av1BlockSize::Block4x4);
    EXPECT_FALSE(r.HasChroma);
    r.SetBlockState(3, 3, Av1BlockSize::Block4x4);
    EXPECT_TRUE(r.HasChroma);
    EXPECT_TRUE(r.AvailUChroma);
    r.SetBlockState(1, 1, Av1BlockSize::Block4x4);
    EXPECT_TRUE(r.AvailU);
    EXPECT_FALSE(r.AvailUChroma);  // row -1
  }
  {
    // TxMode 1 reads no depth; lossless reads neither depth nor CDEF.
    Av1SequenceHeader seq = Sequenz420(true);
    seq.EnableCdef = true;
    // 256x128 leaves room for two superblocks of 128x128 side by side, the second one starting at
    // column 32, so an index can be read again further on.
    Av1FrameHeader k = Kopf(256, 128);
    k.TxMode = 1;
    k.CdefBits = 2;
    Av1FrameReconstructor r(seq, k);
    Skript s;
    Kachel(r, s);
    r.SetBlockState(0, 0, Av1BlockSize::Block128x128);
    r.ReadBlockTxSize();
    EXPECT_EQ(r.TxSize, Av1TransformSize::Tx64x64);
    EXPECT_TRUE(s.Laengen.empty());
    // The index is a literal of CdefBits = 2 bits: 1 and 0 give 2. A 128x128 block spans four
    // areas of 64x64, so the index must also appear at row 16, column 16.
    s.Bools = {true, false};
    r.ReadCdef();
    EXPECT_EQ(s.BoolsGelesen, 2);
    EXPECT_EQ(r.CdefAt(0, 0), 2);
    EXPECT_EQ(r.CdefAt(16, 16), 2);
    r.Header.CdefBits = 0;
    r.SetBlockState(0, 32, Av1BlockSize::Block8x8);
    r.ReadCdef();
    EXPECT_EQ(r.CdefAt(0, 32), 0);  // a 0-bit literal
    EXPECT_EQ(s.BoolsGelesen, 2);
    r.Header.CodedLossless = true;
    // Row 16 is another 64x64 area of the second superblock whose index has not been read. In
    // lossless coding it stays at -1, and the transform size is fixed at 4x4.
    r.SetBlockState(16, 32, Av1BlockSize::Block8x8);
    r.ReadCdef();
    EXPECT_EQ(r.CdefAt(16, 32), -1);
    r.ReadBlockTxSize();
    EXPECT_EQ(r.TxSize, Av1TransformSize::Tx4x4);
  }
  {
    // A CFL block stores Dc as its chroma mode.
    Av1FrameReconstructor r(Sequenz420(), Kopf(64, 64));
    Skript s;
    // The third answer is the chroma mode. 13 follows the 13 ordinary modes 0 to 12 and stands for
    // CFL; the zeros after it answer the CFL parameters. With CFL allowed the table has 14 symbols
    // and the counter, hence the length of 15.
    s.Symbole = {0, 0, 13, 0, 0};
    Kachel(r, s);
    r.SetBlockState(0, 0, Av1BlockSize::Block8x8);
    r.IntraFrameModeInfo();
    EXPECT_TRUE(r.IsCfl);
    EXPECT_EQ(r.UVMode, Av1IntraMode::DcPred);
    EXPECT_EQ(s.Laengen[2], 15u);  // the CFL-allowed chroma CDF
  }
}

// ---- loop restoration reading ----

TEST(Av1LoopRestoration, EinheitenLesen) {
  Av1SequenceHeader seq = Sequenz420();
  Av1FrameHeader k = Kopf(64, 64);
  k.FrameRestorationType = {Av1RestorationType::SgrProj, Av1RestorationType::Wiener, Av1RestorationType::None};
  k.LoopRestorationSize = {64, 32, 32};
  Av1FrameReconstructor r(seq, k);
  // Unit sizes count in samples of their own plane: one unit of 64 covers the luma plane, one of
  // 32 the halved chroma plane.
  EXPECT_EQ(r.LrUnitRows[0], 1);
  EXPECT_EQ(r.LrUnitCols[1], 1);
  Skript s;
  Kachel(r, s);
  {
    Skript n;
    Kachel(r, n);
    n.Bools = {true, true, true};  // v = 3 reads one more bit
    // For 5 values, two bits are read first, and results below 8 - 5 = 3 are final. For 3 a
    // further bit is needed: 2 * 3 - 3 plus the bit gives 3 or 4. With a single possible value
    // nothing has to be read.
    EXPECT_EQ(r.ReadNonSymmetric(5), 4);
    n.Bools = {true, true, false};
    EXPECT_EQ(r.ReadNonSymmetric(5), 3);
    n.Bools = {true, false};
    EXPECT_EQ(r.ReadNonSymmetric(5), 2);
    EXPECT_EQ(r.ReadNonSymmetric(1), 0);
    // The script n ends with this block, so the reconstructor has to be pointed back at one that
    // lives on.
    Kachel(r, s);
  }
  // Self-guided sets 10..15: a zero radius takes w0 = 0 or w1 from the reference.
  struct Fall {
    int satz, w0, w1;
  };
  // The reference after a reset is -32 and 31, and the scripted zeros mean no difference from it.
  // Sets 10 to 13 force w0 to 0. Sets 14 and 15 derive w1 as 128 - (-32) = 160, limited to 95. Set
  // 0 reads both and keeps the reference.
  for (const Fall& f : std::vector<Fall>{{10, 0, 31}, {11, 0, 31}, {12, 0, 31}, {13, 0, 31}, {14, -32, 95},
                                         {15, -32, 95}, {0, -32, 31}}) {
    // Each unit read leaves its weights behind as the next reference, so without a reset the rows
    // would depend on one another.
    r.ResetRestorationReferences();
    Skript u;
    u.Symbole = {1};
    // The set number is read as four bits, highest first: 10 becomes true, false, true, false.
    // After that the script is empty and the weight differences read as 0.
    for (int i = 3; i >= 0; --i) u.Bools.push_back(((f.satz >> i) & 1) != 0);
    Kachel(r, u);
    r.ReadLrUnit(0, 0, 0);
    EXPECT_EQ(r.LrType[0][0], Av1RestorationType::SgrProj) << f.satz;
    EXPECT_EQ(r.LrSgrSet[0][0], f.satz);
    EXPECT_EQ(r.LrSgrXqd[0][0], (std::array<std::int32_t, 2>{f.w0, f.w1})) << f.satz;
    EXPECT_EQ(r.RefSgrXqd[0], (std::array<std::int32_t, 2>{f.w0, f.w1}));
  }
  // Chroma Wiener: two coefficients per pass, coefficient 0 is 0 and its reference stays.
  r.ResetRestorationReferences();
  // A value that differs from the 0 stored for this coefficient. It shows that a chroma unit
  // leaves the reference alone instead of writing its 0 back.
  r.RefLrWiener[1][0][0] = 7;
  Skript w;
  w.Symbole = {1};
  Kachel(r, w);
  r.ReadLrUnit(1, 0, 0);
  EXPECT_EQ(r.LrType[1][0], Av1RestorationType::Wiener);
  EXPECT_EQ(r.LrWiener[1][0], (std::array<std::int32_t, 6>{0, -7, 15, 0, -7, 15}));
  EXPECT_EQ(r.RefLrWiener[1][0][0], 7);
  // The single symbol is the choice to use the filter; the coefficients are read as bools and do
  // not appear here.
  EXPECT_EQ(w.Laengen.size(), 1u);
  // Units of the superblock: only planes with a type.
  Skript v;
  Kachel(r, v);
  // The empty script answers 0, no filter, for each unit, so a unit costs exactly one symbol. The
  // third plane has the type None and must not be asked at all.
  r.ReadLoopRestoration(0, 0, Av1BlockSize::Block64x64);
  EXPECT_EQ(v.Laengen.size(), 2u);  // one luma unit, one of the 32-sample chroma plane
}

}  // namespace
}  // namespace ostrel::imaging
