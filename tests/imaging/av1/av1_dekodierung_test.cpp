// The decode driver: the stream rows on byte-built OBUs, the refusal table, and the
// encoders' streams, each tile of which must end exactly as its encoder left it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/fehler.h"
#include "base/schonend.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "tests/imaging/av1/av1_strom_intern.h"
#include "tests/imaging/libpng_anker.h"
#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging {
namespace {

using namespace av1strom;

// A temporal delimiter OBU: 0x12 holds type 2 and the flag for a size field, and the size that
// follows is 0.
const Bytes Td = {0x12, 0x00};

// A frame, the reason it is not decoded, or the damage raised.
std::string Grund(const Bytes& strom) {
  // Run reports a refusal through this string. The start value is no valid reason, so a refusal
  // that forgets to write one comes back as "alt" and matches no expected row.
  std::string grund = "alt";
  try {
    const auto f = Av1FrameReconstructor::Run(strom, grund);
    if (f) return "Rahmen " + std::to_string(f->Width) + "x" + std::to_string(f->Height);
  } catch (const Beschaedigung& b) {
    // Damage is the one exception turned into text, with a prefix that keeps it apart from a plain
    // refusal. Any other exception leaves the function and fails the calling test.
    return "beschaedigt: " + b.AlsFehler().Meldung();
  }
  return grund;
}

// Each row is a complete stream and the exact text that Grund must give for it. The byte positions
// in the damage messages are computed from the sizes of the OBUs in front, so they stay right if
// the built sequence header changes its length.
TEST(Av1Decode, StromZeilen) {
  const Bytes seq16 = Obu(1, Sequenz{}.Bau());
  const Bytes rahmen = Obu(6, Rahmen{}.Bau());
  struct Fall {
    const char* name;
    Bytes strom;
    std::string erwartet;
  };
  Sequenz drei;
  drei.Profil = 3;
  Sequenz breit;
  breit.W = 40;
  breit.H = 24;
  Rahmen q0;
  q0.BaseQ = 0;
  q0.KachelBytes = 64;  // lossless zeros read far: eight bytes run out inside the tile
  // Delta q and segmentation are both unsupported. Setting both in one frame pins down which of
  // them is reported: the delta q text must win.
  Rahmen dqSeg;
  dqSeg.BaseQ = 10;
  dqSeg.DeltaQ = true;
  dqSeg.Segmente = true;
  // The AV1 frame header carries the intra block copy flag only when screen content tools are
  // allowed, so both are set. The expected text names the block copy, which is therefore checked
  // before the screen content tools.
  Rahmen ibc;
  ibc.Bildschirm = true;
  ibc.Intrabc = true;
  Rahmen qm;
  qm.Qm = true;
  // The delimiter header 0x12 with its top bit set as well. That is the forbidden bit, so the walk
  // must stop at this byte: position 0 when it leads the stream, or the summed length of the OBUs
  // before it.
  const Bytes verboten = {0x92, 0x00};
  // In the row with the overlong frame, 0x32 is a type 6 header with a size field and 0x40
  // announces 64 bytes, of which a single one follows. The error names the start of that OBU, not
  // the end of the stream.
  const std::vector<Fall> faelle = {
      {"verbotenes Bit", Verbinde({verboten, seq16, rahmen}), "beschaedigt: AV1: der OBU-Kopf bei Byte 0 ist unlesbar."},
      {"verbotenes Bit nach dem Sequenzkopf", Verbinde({Td, seq16, verboten, rahmen}),
       "beschaedigt: AV1: der OBU-Kopf bei Byte " + std::to_string(Td.size() + seq16.size()) + " ist unlesbar."},
      {"Rahmen laenger als der Strom", Verbinde({Td, seq16, Bytes{0x32, 0x40, 0x00}}),
       "beschaedigt: AV1: der OBU-Kopf bei Byte " + std::to_string(Td.size() + seq16.size()) + " ist unlesbar."},
      {"Begrenzer, Sequenzkopf, Rahmen", Verbinde({Td, seq16, rahmen}), "Rahmen 16x16"},
      {"zwei Sequenzkoepfe: der zweite gilt", Verbinde({Td, seq16, Obu(1, breit.Bau()), Obu(6, Rahmen{}.Bau())}),
       "Rahmen 40x24"},
      {"Sequenzkopf nach dem Rahmen", Verbinde({Td, rahmen, seq16}),
       "AV1: der Strom enthaelt keinen Sequenzkopf vor dem Rahmen."},
      {"nur ein Sequenzkopf", Verbinde({Td, seq16}), "AV1: der Strom enthaelt einen Sequenzkopf, aber keinen Rahmen."},
      {"Profil 3", Verbinde({Td, Obu(1, drei.Bau()), rahmen}), "beschaedigt: AV1: der Sequenzkopf ist unbrauchbar."},
      {"base_q_idx 0 liest kein delta_q_present", Verbinde({Td, seq16, Obu(6, q0.Bau())}), "Rahmen 16x16"},
      {"delta q vor Segmentierung",
       Verbinde({Td, seq16, Obu(6, dqSeg.Bau())}),
       "AV1: der Rahmen traegt eine blockweise Quantisierungsabweichung (delta_q_present) — die Fortschreibung ist "
       "hier nicht umgesetzt."},
      {"Intra-Block-Copy", Verbinde({Td, seq16, Obu(6, ibc.Bau())}), "AV1: Intra-Block-Copy wird nicht ausgewertet."},
      {"Quantisierungsmatrizen", Verbinde({Td, seq16, Obu(6, qm.Bau())}),
       "AV1: der Rahmen benutzt Quantisierungsmatrizen (using_qmatrix) — die normative Tabelle Quantizer_Matrix ist "
       "hier nicht hinterlegt; ohne sie waere jeder Koeffizient falsch zurueckgerechnet."},
      {"Rahmenkopf ohne Kachelgruppe", Verbinde({Td, seq16, Obu(3, Rahmen{}.Bau())}),
       "AV1: die Kachelgruppe liess sich nicht zerlegen."},
      {"Rahmenkopf abgeschnitten", Verbinde({Td, seq16, Obu(6, Bytes{0x00})}),
       "beschaedigt: AV1: Lesen ueber das Ende des Bitstroms hinaus."},
      {"leerer Strom", {}, "AV1: der Strom enthaelt keinen Sequenzkopf und keinen Rahmen."},
  };
  for (const Fall& f : faelle) EXPECT_EQ(Grund(f.strom), f.erwartet) << f.name;
  // A frame header with its tiles in a tile group OBU of its own.
  Rahmen ohne;
  // With no tile bytes the built frame ends after its header. It can then travel as a type 3 OBU,
  // while the eight zero bytes in the type 4 OBU serve as its tile data.
  ohne.KachelBytes = 0;
  Bytes kopf = ohne.Bau();
  EXPECT_EQ(Grund(Verbinde({Td, seq16, Obu(3, kopf), Obu(4, Bytes(8, 0))})), "Rahmen 16x16");
}

TEST(Av1Decode, VerweigerungenInIhrerReihenfolge) {
  // Calls Unsupported directly on header structures, so no bit stream has to be built for each
  // refusal. The table lists the refusals in the order in which they must be reported; moving a
  // check in the reconstructor means moving its row here.
  Av1SequenceHeader s;
  s.BitDepth = 8;
  struct Fall {
    std::function<void(Av1FrameHeader&, Av1SequenceHeader&)> setze;
    std::string meldung;
  };
  const std::vector<Fall> faelle = {
      {[](Av1FrameHeader& h, Av1SequenceHeader&) { h.FrameIsIntra = false; },
       "AV1: nur Einzelbilder (Intra-Rahmen) werden rekonstruiert."},
      {[](Av1FrameHeader& h, Av1SequenceHeader&) { h.UsingQmatrix = true; },
       "AV1: der Rahmen benutzt Quantisierungsmatrizen (using_qmatrix) — die normative Tabelle Quantizer_Matrix ist "
       "hier nicht hinterlegt; ohne sie waere jeder Koeffizient falsch zurueckgerechnet."},
      {[](Av1FrameHeader& h, Av1SequenceHeader&) { h.DeltaQPresent = true; },
       "AV1: der Rahmen traegt eine blockweise Quantisierungsabweichung (delta_q_present) — die Fortschreibung ist "
       "hier nicht umgesetzt."},
      {[](Av1FrameHeader& h, Av1SequenceHeader&) { h.DeltaLfPresent = true; },
       "AV1: der Rahmen traegt eine blockweise Filterpegel-Abweichung (delta_lf_present) — sie ist hier nicht "
       "umgesetzt."},
      {[](Av1FrameHeader& h, Av1SequenceHeader&) { h.Segmentation.Enabled = true; },
       "AV1: Segmentierung wird nicht ausgewertet."},
      {[](Av1FrameHeader& h, Av1SequenceHeader&) { h.AllowIntrabc = true; },
       "AV1: Intra-Block-Copy wird nicht ausgewertet."},
      {[](Av1FrameHeader& h, Av1SequenceHeader&) { h.AllowScreenContentTools = true; },
       "AV1: die Bildschirminhalt-Werkzeuge (Palette) werden nicht ausgewertet."},
      {[](Av1FrameHeader& h, Av1SequenceHeader&) { h.UpscaledWidth = h.FrameWidth + 5; },
       "AV1: Ueberabtastung (use_superres) wird nicht ausgewertet."},
      {[](Av1FrameHeader&, Av1SequenceHeader& q) { q.BitDepth = 9; }, "AV1: 8, 10 oder 12 Bit je Komponente (hier 9)."},
  };
  // Row i applies rows i.. at once: the first of them must answer.
  for (std::size_t i = 0; i < faelle.size(); ++i) {
    Av1FrameHeader h;
    // Equal widths mean no upscaling. The superres row later raises one of them from 16 to 21, and
    // without this start value that refusal could not be told from the others.
    h.FrameWidth = h.UpscaledWidth = 16;
    Av1SequenceHeader q = s;
    // Starting at row 7, for example, this sets both the upscaled width and the bit depth of 9,
    // and the answer must be the superres text. An earlier check that fired too late would let a
    // later row's text through.
    for (std::size_t j = i; j < faelle.size(); ++j) faelle[j].setze(h, q);
    EXPECT_EQ(Av1FrameReconstructor::Unsupported(q, h).value_or("angenommen"), faelle[i].meldung) << i;
  }
  Av1FrameHeader gut;
  gut.FrameWidth = gut.UpscaledWidth = 16;
  // The counterpart to the table: the same base headers with no row applied must be accepted,
  // which shows that the refusals above come from the rows and not from the starting values.
  EXPECT_FALSE(Av1FrameReconstructor::Unsupported(s, gut));
}

// ---- the encoders' streams ----

struct Probe {
  // One line of the list: the kind, the stream's file name without its ending, and the refusal
  // text expected when the kind is not "gut".
  std::string art, name, meldung;
};

std::vector<Probe> Proben() {
  // A missing list does not fail here but yields no entries; the minimum count asserted by the
  // test of all streams catches that.
  std::ifstream liste(std::string(OSTREL_AV1ENTROPIE) + "/liste.txt");
  std::vector<Probe> proben;
  std::string zeile;
  while (std::getline(liste, zeile)) {
    std::istringstream z(zeile);
    Probe p;
    z >> p.art >> p.name;
    std::getline(z, p.meldung);
    // The rest of the line still begins with the blank that separated it from the name. Just that
    // one is removed, because the text is later compared character by character.
    if (!p.meldung.empty() && p.meldung[0] == ' ') p.meldung.erase(0, 1);
    proben.push_back(p);
  }
  return proben;
}

Bytes Datei(const std::string& name) { return testspur::Datei(std::string(OSTREL_AV1ENTROPIE) + "/" + name + ".obu"); }

// Result of one stream: the number of tiles, how many ended cleanly, and a description of the
// first one that did not. Later failures are counted but not described, since the first is the
// place to start looking.
struct Ende {
  int kacheln = 0, sauber = 0;
  std::string erste;
};

// Runs one stream and judges each tile in the callback, where the symbol decoder still holds its
// final state. The frame and the reason go out through the references. The set of tools is
// optional and is only added to, so one set passed to several calls gathers what the streams use
// together; a stream refused before its first tile adds nothing.
Ende Lauf(const Bytes& strom, std::string& grund, std::optional<Av1DecodedFrame>& frame,
          std::set<std::string>* werkzeuge = nullptr) {
  Ende e;
  frame = Av1FrameReconstructor::Run(strom, grund, [&](const Av1TileData& t, const Av1SymbolDecoder& d,
                                                       const Av1FrameReconstructor& r) {
    if (werkzeuge) {
      const Av1FrameHeader& h = r.Header;
      auto merke = [&](bool an, const char* name) {
        if (an) werkzeuge->insert(name);
      };
      merke(h.CdefBits > 0, "CDEF-Indizes");
      merke(h.FrameRestorationType[0] == Av1RestorationType::Switchable, "Restaurierung waehlbar");
      merke(h.FrameRestorationType[1] == Av1RestorationType::Wiener, "Wiener Chroma");
      merke(r.Sequence.Use128x128Superblock, "128er Superbloecke");
      merke(!r.Sequence.Use128x128Superblock, "64er Superbloecke");
      merke(h.TileCols * h.TileRows > 1, "mehrere Kacheln");
      merke(h.TileRows > 1, "Kachelzeilen");
      merke(h.CodedLossless, "verlustfrei");
      merke(h.ReducedTxSet, "reduzierte Transformationen");
      merke(h.TxMode == 2, "Transformgroesse waehlbar");
      merke(h.TxMode == 1, "groesste Transformation");
      merke(r.NumPlanes == 1, "monochrom");
      // Chroma halved across but not down is 4:2:2. The plane count is tested too, so that a
      // monochrome stream is not counted as a chroma format.
      merke(r.NumPlanes == 3 && r.SubsamplingX == 1 && r.SubsamplingY == 0, "4:2:2");
      merke(r.NumPlanes == 3 && r.SubsamplingX == 0, "4:4:4");
      merke(r.BitDepth == 10, "10 Bit");
      merke(r.BitDepth == 12, "12 Bit");
      merke(!r.Sequence.EnableFilterIntra, "ohne Filter-Intra");
      merke(h.ApplyGrain, "Filmkorn");
      merke(h.DisableCdfUpdate, "ohne CDF-Anpassung");
    }
    ++e.kacheln;
    if (d.EndsCleanly()) {
      ++e.sauber;
    } else if (e.erste.empty()) {
      // The tile length is in bytes and the reading position in bits, hence the factor of 8: a
      // tile of 100 bytes is shown with 800 bits available.
      e.erste = "Kachel " + std::to_string(t.Index) + ": " + std::to_string(d.BitsRead()) + " Bits gelesen, " +
                std::to_string(t.Length * 8) + " vorhanden, SymbolMaxBits " + std::to_string(d.SymbolMaxBits());
    }
  });
  return e;
}

TEST(Av1Decode, JedeKachelEndetWieIhrKodierer) {
  const auto proben = Proben();
  ASSERT_GE(proben.size(), 20u);
  int gute = 0;
  std::set<std::string> werkzeuge;
  for (const Probe& p : proben) {
    std::string grund;
    std::optional<Av1DecodedFrame> f;
    const Ende e = Lauf(Datei(p.name), grund, f, &werkzeuge);
    if (p.art == "gut") {
      ++gute;
      // Stops the test when there is no frame, because f is dereferenced below for its planes.
      ASSERT_TRUE(f) << p.name << ": " << grund;
      EXPECT_GT(e.kacheln, 0) << p.name;
      EXPECT_EQ(e.sauber, e.kacheln) << p.name << ": " << e.erste;
      EXPECT_EQ(f->Planes.size(), f->Monochrome ? 1u : 3u) << p.name;
    } else {
      EXPECT_FALSE(f) << p.name;
      EXPECT_EQ(grund, p.meldung) << p.name;
    }
  }
  EXPECT_GE(gute, 20);
  // What the streams exercise, so that an encoder that stops using a tool shows here.
  EXPECT_EQ(werkzeuge, (std::set<std::string>{"CDEF-Indizes", "Restaurierung waehlbar", "Wiener Chroma",
                                              "128er Superbloecke", "64er Superbloecke", "mehrere Kacheln",
                                              "Kachelzeilen", "verlustfrei", "reduzierte Transformationen",
                                              "Transformgroesse waehlbar", "groesste Transformation", "monochrom",
                                              "4:2:2", "4:4:4", "10 Bit", "12 Bit", "ohne Filter-Intra",
                                              "Filmkorn", "ohne CDF-Anpassung"}));
}

// The luma modes of the last tile's frame state, one colour per mode, with the block
// edges dark and transform edges grey: where the encoder split, the picture had detail.
std::vector<std::uint8_t> Blockkarte(const Av1FrameReconstructor& r) {
  const int w = r.MiCols * 4, h = r.MiRows * 4;
  static const std::uint8_t farben[13][3] = {
      {200, 200, 200}, {230, 80, 80},  {80, 200, 80},  {80, 80, 230}, {230, 200, 60}, {200, 80, 200}, {60, 200, 200},
      {250, 150, 60},  {150, 60, 250}, {120, 220, 160}, {220, 120, 160}, {160, 120, 220}, {255, 255, 255}};
  // Filling with 255 makes the picture opaque from the start; the loop below writes the three
  // colour bytes and leaves alpha alone.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int row = y / 4, col = x / 4;
      const auto mode = static_cast<int>(r.Read(row, col, r.YModes, Av1IntraMode::DcPred));
      const Av1BlockSize b = r.Read(row, col, r.MiSizes, Av1BlockSize::Block4x4);
      const Av1TransformSize t = r.Read(row, col, r.TxSizes, Av1TransformSize::Tx4x4);
      // Block origin: the first 4x4 whose size differs from its left or top neighbour is
      // not enough for equal neighbours, so edges come from the block grid of each size.
      const int bw = Av1Partition::Width(b), bh = Av1Partition::Height(b);
      const int tw = Av1TransformSizeInfo::Width(t), th = Av1TransformSizeInfo::Height(t);
      // Partitioning puts a block at a multiple of its own width and height, so the remainder
      // finds its left and top edge. In a 16x8 block the columns with x % 16 == 0 and the rows
      // with y % 8 == 0 are drawn dark.
      const bool blockKante = x % bw == 0 || y % bh == 0;
      const bool txKante = x % tw == 0 || y % th == 0;
      auto* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      // The block edge is tested first because it is a transform edge as well. A pure transform
      // edge keeps two thirds of the mode's colour, for example 133 for 200.
      for (int k = 0; k < 3; ++k)
        p[k] = blockKante ? 30 : txKante ? static_cast<std::uint8_t>(farben[mode][k] * 2 / 3) : farben[mode][k];
    }
  return rgba;
}

TEST(Av1Decode, BlockkartenAlsPng) {
  for (const char* name : {"avif_420", "aom_umschaltbar", "avif_kacheln"}) {
    std::string grund;
    std::vector<std::uint8_t> karte;
    int w = 0, h = 0;
    Av1FrameReconstructor::Run(Datei(name), grund,
                               [&](const Av1TileData&, const Av1SymbolDecoder&, const Av1FrameReconstructor& r) {
                                 // Each tile's call replaces the map, so the picture written below
                                 // shows the state at the last tile. If no tile is reached the map
                                 // stays empty, and the assertion then prints the reason.
                                 karte = Blockkarte(r);
                                 w = r.MiCols * 4;
                                 h = r.MiRows * 4;
                               });
    ASSERT_FALSE(karte.empty()) << name << ": " << grund;
    test::SchreibePng(std::string(OSTREL_AV1ENTROPIE) + "/blockkarte_" + name + ".png", w, h, karte);
  }
}

TEST(Av1Decode, VierFadenZugleich) {
  const auto proben = Proben();
  std::vector<Bytes> stroeme;
  for (const Probe& p : proben)
    if (p.art == "gut" && stroeme.size() < 8) stroeme.push_back(Datei(p.name));
  // One slot for each thread, so the counters need no lock. They are read only after the threads
  // have been joined.
  std::vector<int> sauber(4, 0), alle(4, 0);
  std::vector<std::thread> faeden;
  for (int t = 0; t < 4; ++t)
    faeden.emplace_back([&, t] {
      // Each thread visits the same streams but starts at its own number and wraps around: with
      // eight streams, thread 3 takes 3 to 7 and then 0 to 2. Different streams thus run side by
      // side, which would show state shared between reconstructors.
      for (std::size_t i = static_cast<std::size_t>(t); i < stroeme.size() + static_cast<std::size_t>(t); ++i) {
        std::string grund;
        std::optional<Av1DecodedFrame> f;
        const Ende e = Lauf(stroeme[i % stroeme.size()], grund, f);
        sauber[static_cast<std::size_t>(t)] += e.sauber;
        alle[static_cast<std::size_t>(t)] += e.kacheln;
      }
    });
  for (auto& f : faeden) f.join();
  for (int t = 0; t < 4; ++t) {
    EXPECT_GT(alle[static_cast<std::size_t>(t)], 0);
    EXPECT_EQ(sauber[static_cast<std::size_t>(t)], alle[static_cast<std::size_t>(t)]) << t;
  }
}

TEST(Av1Decode, BeschaedigteKachelnRechnenWeiter) {
  const auto proben = Proben();
  for (const Probe& p : proben) {
    if (p.art != "gut") continue;
    Bytes strom = Datei(p.name);
    // For a stream of 300 bytes these are 299, 200 and 150. Each value is used both as a length to
    // cut to and as the index of a byte to change, so it has to stay below the size.
    for (std::size_t schnitt : {strom.size() - 1, strom.size() - strom.size() / 3, strom.size() / 2}) {
      Bytes kurz(strom.begin(), strom.begin() + static_cast<std::ptrdiff_t>(schnitt));
      std::string grund;
      // No crash and no other exception: a reason, a frame or the damage error.
      Schonend([&] { Av1FrameReconstructor::Run(kurz, grund); });
      Bytes kaputt = strom;
      // XOR with a value other than zero is certain to change the byte, whatever it held. The
      // length stays the same, so this tries wrong contents where the cut above tries missing
      // ones.
      kaputt[schnitt] ^= 0x5A;
      Schonend([&] { Av1FrameReconstructor::Run(kaputt, grund); });
    }
  }
}

}  // namespace
}  // namespace ostrel::imaging
