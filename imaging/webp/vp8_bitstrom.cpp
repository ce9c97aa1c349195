// The VP8 key-frame bitstream: frame header, first-partition headers, macroblock modes
// and coefficient tokens. Everything after the frame header is tolerant: data that ends
// early reads as zeros.

#include <algorithm>
#include <cstring>
#include <string>

#include "base/fehler.h"
#include "imaging/grenzen.h"
#include "imaging/webp/vp8_decoder_intern.h"
#include "imaging/webp/vp8_frame_intern.h"
#include "imaging/webp/vp8_tabellen.h"

namespace ostrel::imaging {
namespace vp8 {
namespace {

// Three bytes of frame tag, three of start code, two each for width and height.
constexpr std::size_t KopfBytes = 10;
constexpr int HoechstensIndex = 127;
constexpr int HoechstensUvDcIndex = 117;  // keeps the chroma DC factor at most 132
constexpr int Y2AcFaktor = 101581;         // x 155 / 100 in 16-bit fixed point
constexpr int Y2AcMindestens = 8;

inline int Clip(int v, int m) { return v < 0 ? 0 : v > m ? m : v; }

}  // namespace

Frame::Frame(std::vector<std::uint8_t> daten) : Daten(std::move(daten)) {}

// Handles one macroblock row at a time and needs ParseHeaders and AllocatePlanes to have run.
// `zeilen` gets each row number once, in ascending order, but one row late, because filtering row
// y still changes the lower lines of row y - 1.
template <class Zeilen>
void Frame::Dekodiere(Zeilen&& zeilen) {
  for (int y = 0; y < MbRows; ++y) {
    // Left of the picture counts as B_DC; without the reset, the modes at the right end of the
    // previous row would serve as context.
    ModiLinks.fill(B_DC);
    for (int x = 0; x < MbCols; ++x) ParseIntraMode(x);
    // Rows take the partitions in turn: with four of them the mask is 3, and row 5 continues
    // partition 1 where row 1 stopped. This has to be a reference, or that progress would be lost.
    BoolDecoder& token = Partitionen[static_cast<std::size_t>(y & PartitionsMaske)];
    NzLinks = 0;
    NzDcLinks = 0;
    for (int x = 0; x < MbCols; ++x) DecodeMb(x, token);
    ReconstructRow(y);
    // Prediction reads only the saved unfiltered top rows and the work area, never the
    // planes, so a row can be filtered as soon as it is built: the same result as
    // filtering the finished frame in raster order, while the rows are still in the
    // cache. A row is final once the row below has filtered across their edge.
    if (Filter.Typ != 0) FilterRow(y);
    if (y > 0) zeilen(y - 1);
  }
  // The last row has no successor to wait for. With a single macroblock row this is the only call.
  zeilen(MbRows - 1);
}

RgbaImage Frame::Run() {
  ParseHeaders();
  AllocatePlanes();
  // ParseHeaders has set the extents and refused pictures above the pixel limit, so the size
  // allocated here is bounded.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
  Dekodiere([&](int zeile) { ToRgba(rgba, zeile); });
  return RgbaImage(Width, Height, std::move(rgba));
}

BgraBild Frame::RunBgra() {
  ParseHeaders();
  AllocatePlanes();
  BgraBild b{Width, Height, std::vector<std::uint32_t>(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height))};
  Dekodiere([&](int zeile) { ToBgra(b.Pixels, zeile); });
  return b;
}

// The fields of the first partition form one sequential stream, so the order of the calls is the
// order of the format, and a value nobody needs must still be read to reach the next one.
void Frame::ParseHeaders() {
  const std::size_t n = Daten.size();
  if (n <= KopfBytes - 1) throw BeschaedigteDaten("VP8: abgeschnittener Frame-Kopf.");
  // Little-endian 24 bits: bit 0 marks an inter frame, bits 1 to 3 hold the profile, bit 4
  // visibility and the rest the first partition's length. Bytes 10 02 00 (hex) give 0x210: a
  // visible key frame of profile 0 with a 16-byte first partition.
  const std::uint32_t tag = Daten[0] | (std::uint32_t{Daten[1]} << 8) | (std::uint32_t{Daten[2]} << 16);
  if (tag & 1) throw NichtUnterstuetzt("VP8: nur Keyframes werden dekodiert (kein Inter-Frame).");
  if (((tag >> 1) & 7) >= 4) throw BeschaedigteDaten("VP8: unbekanntes Profil.");
  if (((tag >> 4) & 1) == 0) throw NichtUnterstuetzt("VP8: Frame nicht darstellbar.");
  if (Daten[3] != 0x9D || Daten[4] != 0x01 || Daten[5] != 0x2A) throw BeschaedigteDaten("VP8: Startcode fehlt.");
  // The two scale bits of each extent are ignored: the frame is never upscaled.
  Width = (Daten[6] | (Daten[7] << 8)) & 0x3FFF;
  Height = (Daten[8] | (Daten[9] << 8)) & 0x3FFF;
  if (Width == 0 || Height == 0) throw BeschaedigteDaten("VP8: ungueltige Bildgroesse.");
  if (UeberBildpunktgrenze(Width, Height))
    throw GrenzeUeberschritten("VP8 ist zu gross: " + std::to_string(Width) + "x" + std::to_string(Height) +
                               " ueberschreitet die Grenze von " + std::to_string(Bildpunktgrenze()) + " Pixeln.");
  const std::size_t erste = tag >> 5;
  // Unlike the token partitions, which are cut to the data present, the first one must fit
  // completely. The subtraction cannot wrap, as n is at least 10 here.
  if (erste > n - KopfBytes) throw BeschaedigteDaten("VP8: ungueltige Partitionslaenge.");
  // Rounds up to whole macroblocks: a width of 17 needs two columns.
  MbCols = (Width + 15) >> 4;
  MbRows = (Height + 15) >> 4;

  Erste = BoolDecoder(Daten, KopfBytes, erste);
  Erste.GetValue(1);  // colour space: only one is defined
  Erste.GetValue(1);  // clamping type: reconstruction always clamps
  ParseSegmentHeader();
  ParseFilterHeader();
  // The partition count sits in the first partition between filter and quantiser fields, while the
  // partitions themselves follow after its end.
  ParsePartitions(KopfBytes + erste);
  // Needs the segment values read above, since each segment gets its own factors.
  ParseQuant();
  Erste.GetValue(1);  // refresh_entropy_probs: there is no later frame to keep them for
  ParseProba();
}

void Frame::ParseSegmentHeader() {
  BoolDecoder& br = Erste;
  Seg.Aktiv = br.GetValue(1);
  if (!Seg.Aktiv) {
    Seg.KarteAktualisieren = false;
    return;
  }
  Seg.KarteAktualisieren = br.GetValue(1);
  // With segmentation on but this flag clear, the quantiser and filter values stay as they are;
  // with it set, a value not sent becomes 0.
  if (br.GetValue(1)) {
    Seg.Absolut = br.GetValue(1);
    for (auto& q : Seg.Quantisierer) q = br.GetValue(1) ? br.GetSignedValue(7) : 0;
    for (auto& f : Seg.Filterstaerke) f = br.GetValue(1) ? br.GetSignedValue(6) : 0;
  }
  // A probability that is not sent becomes 255.
  if (Seg.KarteAktualisieren)
    for (auto& p : Seg.KartenWahrscheinlichkeit) p = static_cast<std::uint8_t>(br.GetValue(1) ? br.GetValue(8) : 255);
}

void Frame::ParseFilterHeader() {
  BoolDecoder& br = Erste;
  Filter.Einfach = br.GetValue(1);
  Filter.Stufe = static_cast<int>(br.GetValue(6));
  Filter.Schaerfe = static_cast<int>(br.GetValue(3));
  Filter.MitDeltas = br.GetValue(1);
  // Deltas without their own update bit keep their present value rather than becoming 0.
  if (Filter.MitDeltas && br.GetValue(1)) {
    for (auto& d : Filter.RefDeltas)
      if (br.GetValue(1)) d = br.GetSignedValue(6);
    for (auto& d : Filter.ModusDeltas)
      if (br.GetValue(1)) d = br.GetSignedValue(6);
  }
  // Level 0 switches filtering off for the whole frame, whatever strengths the segments carry,
  // since Dekodiere then skips FilterRow.
  Filter.Typ = Filter.Stufe == 0 ? 0 : Filter.Einfach ? 1 : 2;
}

// `s` is the position just behind the first partition. A table of 3-byte sizes comes first, for
// all partitions but the last, which takes whatever is left: with four partitions the table has 9
// bytes and the data starts at s + 9.
void Frame::ParsePartitions(std::size_t s) {
  const int anzahl = 1 << Erste.GetValue(2);
  PartitionsMaske = anzahl - 1;
  const Bytes d = Daten;
  const std::size_t ende = d.size();
  const std::size_t tabelle = 3 * static_cast<std::size_t>(anzahl - 1);
  // Without a complete table every partition is empty and its tokens read as zeros. Testing s
  // first keeps the subtraction from wrapping.
  if (s > ende || tabelle > ende - s) {
    for (int p = 0; p < anzahl; ++p) Partitionen[static_cast<std::size_t>(p)] = BoolDecoder(d, ende, 0);
    return;
  }
  std::size_t start = s + tabelle;
  for (int p = 0; p < anzahl - 1; ++p) {
    const std::size_t k = s + 3 * static_cast<std::size_t>(p);
    std::size_t groesse = d[k] | (std::size_t{d[k + 1]} << 8) | (std::size_t{d[k + 2]} << 16);
    // A size beyond the end is cut to what remains, so start never passes ende and later
    // partitions simply come out empty.
    groesse = std::min(groesse, ende - start);
    Partitionen[static_cast<std::size_t>(p)] = BoolDecoder(d, start, groesse);
    start += groesse;
  }
  Partitionen[static_cast<std::size_t>(anzahl - 1)] = BoolDecoder(d, start, ende - start);
}

void Frame::ParseQuant() {
  BoolDecoder& br = Erste;
  const int basis = static_cast<int>(br.GetValue(7));
  auto delta = [&] { return br.GetValue(1) ? br.GetSignedValue(4) : 0; };
  // Declarators are evaluated from left to right, so the five deltas are read in stream order; as
  // arguments of one call they would have no fixed order.
  const int y1dc = delta(), y2dc = delta(), y2ac = delta(), uvdc = delta(), uvac = delta();
  // All four sets are filled even without segmentation; they are then equal, and macroblocks use
  // set 0.
  for (int s = 0; s < 4; ++s) {
    int q = basis;
    // With a base of 40, a segment value of -10 gives 30 as a delta, while an absolute 25 stays
    // 25. The sum is not clipped yet: 130 with a delta of -5 must give index 125, not 122.
    if (Seg.Aktiv) q = Seg.Quantisierer[static_cast<std::size_t>(s)] + (Seg.Absolut ? 0 : basis);
    Quant& m = Quants[static_cast<std::size_t>(s)];
    m.Y1[0] = DcQuant[Clip(q + y1dc, HoechstensIndex)];
    m.Y1[1] = AcQuant[Clip(q, HoechstensIndex)];
    m.Y2[0] = 2 * DcQuant[Clip(q + y2dc, HoechstensIndex)];
    // The Y2 block has its own scaling: an AC factor of 100 becomes 155, and one of 4 would become
    // 6 and is raised to 8.
    m.Y2[1] = std::max((AcQuant[Clip(q + y2ac, HoechstensIndex)] * Y2AcFaktor) >> 16, Y2AcMindestens);
    m.UV[0] = DcQuant[Clip(q + uvdc, HoechstensUvDcIndex)];
    m.UV[1] = AcQuant[Clip(q + uvac, HoechstensIndex)];
  }
}

// Each entry has an update bit with its own probability; where it is clear, the standard value
// applies, so the table is completely set after this.
void Frame::ParseProba() {
  BoolDecoder& br = Erste;
  for (int t = 0; t < 4; ++t)
    for (int b = 0; b < 8; ++b)
      for (int c = 0; c < 3; ++c)
        for (int p = 0; p < 11; ++p)
          Proba[t][b][c][p] = br.GetBit(TokenAktualisierung[t][b][c][p])
                                  ? static_cast<std::uint8_t>(br.GetValue(8))
                                  : StandardTokenWahrscheinlichkeiten[t][b][c][p];
  // Maps a coefficient position straight to the probabilities of its band. Entry 16 exists because
  // GetCoeffsMit looks up the next position even after the last coefficient. The pointers lead
  // into this object's own Proba, so a copied Frame would still refer to the original.
  for (int t = 0; t < 4; ++t)
    for (int n = 0; n < 17; ++n) ProbaNachPosition[t][n] = Proba[t][Baender[n]][0];
  SkipKodiert = br.GetValue(1);
  if (SkipKodiert) SkipWahrscheinlichkeit = static_cast<int>(br.GetValue(8));
}

// Walks the mode tree with up to six of the nine probabilities in p. Bits 1, 1, 1, 0, 0, for
// example, lead to B_HE.
int Frame::ParseBMode(const std::uint8_t* p) {
  BoolDecoder& br = Erste;
  if (!br.GetBit(p[0])) return B_DC;
  if (!br.GetBit(p[1])) return B_TM;
  if (!br.GetBit(p[2])) return B_VE;
  if (br.GetBit(p[3])) {
    if (!br.GetBit(p[6])) return B_LD;
    if (!br.GetBit(p[7])) return B_VL;
    return br.GetBit(p[8]) ? B_HU : B_HD;
  }
  if (!br.GetBit(p[4])) return B_HE;
  return br.GetBit(p[5]) ? B_VR : B_RD;
}

void Frame::ParseIntraMode(int spalte) {
  BoolDecoder& br = Erste;
  Makroblock& mb = Zeile[static_cast<std::size_t>(spalte)];
  const auto& kp = Seg.KartenWahrscheinlichkeit;
  mb.Segment = 0;
  // A two-level tree: the first bit picks the pair 0/1 or 2/3, the second the segment within it.
  // Without a map the macroblock stays in segment 0.
  if (Seg.KarteAktualisieren)
    mb.Segment = static_cast<std::uint8_t>(!br.GetBit(kp[0]) ? br.GetBit(kp[1]) : 2 + br.GetBit(kp[2]));
  mb.Skip = SkipKodiert ? br.GetBit(SkipWahrscheinlichkeit) : false;
  mb.Ist4x4 = !br.GetBit(145);
  // Four modes per macroblock column, kept from the row above and overwritten here for the row
  // below.
  std::uint8_t* oben = &ModiOben[4 * static_cast<std::size_t>(spalte)];
  if (!mb.Ist4x4) {
    const std::uint8_t modus = br.GetBit(156) ? (br.GetBit(128) ? TM_PRED : H_PRED) : (br.GetBit(163) ? V_PRED : DC_PRED);
    mb.Modi[0] = modus;
    // A 16x16 mode stands in for all four sub-blocks on each edge, because a 4x4 neighbour uses
    // these entries as table indices. The numbers of the 16x16 modes must therefore be valid there
    // too.
    std::fill(oben, oben + 4, modus);
    ModiLinks.fill(modus);
  } else {
    for (int r = 0; r < 4; ++r) {
      std::uint8_t links = ModiLinks[static_cast<std::size_t>(r)];
      for (int c = 0; c < 4; ++c) {
        // The context is the mode above and the mode to the left. Both are replaced at once, so
        // the next sub-block sees this one, and after four rows `oben` holds the bottom row.
        const std::uint8_t m = static_cast<std::uint8_t>(ParseBMode(KfBModeWahrscheinlichkeiten[oben[c]][links]));
        mb.Modi[static_cast<std::size_t>(4 * r + c)] = m;
        oben[c] = m;
        links = m;
      }
      ModiLinks[static_cast<std::size_t>(r)] = links;
    }
  }
  mb.UvModus = !br.GetBit(142) ? DC_PRED : !br.GetBit(114) ? V_PRED : br.GetBit(183) ? TM_PRED : H_PRED;
}

// Magnitudes from 2 up: 2 to 10 come from short branches, larger ones from four categories with
// extra bits.
[[gnu::always_inline]] inline int Frame::GetLargeValue(BoolDecoder& br, const std::uint8_t* p) {
  if (!br.GetBit(p[3])) {
    if (!br.GetBit(p[4])) return 2;
    return 3 + br.GetBit(p[5]);
  }
  if (!br.GetBit(p[6])) {
    if (!br.GetBit(p[7])) return 5 + br.GetBit(159);
    const int hoch = br.GetBit(165);
    return 7 + 2 * hoch + br.GetBit(145);
  }
  const int b1 = br.GetBit(p[8]);
  const int b0 = br.GetBit(p[9 + b1]);
  const int k = 2 * b1 + b0;
  const std::uint8_t* tabelle = k == 0 ? PCat3.data() : k == 1 ? PCat4.data() : k == 2 ? PCat5.data() : PCat6.data();
  const int bits = k == 0 ? 3 : k == 1 ? 4 : k == 2 ? 5 : 11;
  int extra = 0;
  for (int i = 0; i < bits; ++i) extra = 2 * extra + br.GetBit(tabelle[i]);
  // The categories start at 11, 19, 35 and 67 and join without gaps. In the second (k = 1), extra
  // bits 0101 give 3 + 16 + 5 = 24; the largest value is 67 + 2047 = 2114.
  return 3 + (8 << k) + extra;
}

// Reads one block from position n on and returns the position after the last token read, so a
// result equal to the starting n means an empty block. `kontext` (0 to 2) counts the neighbours
// above and left that have coefficients. Only non-zero values are written, so `aus` must be zeroed
// beforehand.
[[gnu::always_inline]] inline int Frame::GetCoeffsMit(BoolDecoder& br, int typ, int kontext, int dc, int ac, std::int16_t* aus, int n) {
  const std::uint8_t* const* band = ProbaNachPosition[typ];
  const std::uint8_t* p = band[n] + 11 * kontext;
  while (n < 16) {
    if (!br.GetBit(p[0])) return n;
    // No end of block can follow a zero, so this loop returns to the zero test and not to the end
    // test. Tokens 0, 0, 3, end store the 3 at scan position 2 and return 3.
    while (!br.GetBit(p[1])) {
      if (++n == 16) return 16;
      p = band[n];
    }
    int v, naechster;
    if (!br.GetBit(p[2])) {
      v = 1;
      naechster = 1;
    } else {
      v = GetLargeValue(br, p);
      naechster = 2;
    }
    v = br.GetSigned(v);
    // Stored as 16-bit values: the largest magnitudes times the largest factors wrap.
    aus[Zickzack[n]] = static_cast<std::int16_t>(v * (n > 0 ? ac : dc));
    ++n;
    p = band[n] + 11 * naechster;
  }
  return 16;
}

namespace {
// A count of 1 can also mean an empty luma block that started at position 1, so the DC value
// decides there. The callers only compare the result with 0.
int NzCodeBits(int anzahl, bool dcNichtNull) { return anzahl > 3 ? 3 : anzahl > 1 ? 2 : dcNichtNull ? 1 : 0; }
}  // namespace

void TransformWht(const std::int16_t* ein, std::int16_t* aus);

void Frame::DecodeMb(int spalte, BoolDecoder& token) {
  Makroblock& mb = Zeile[static_cast<std::size_t>(spalte)];
  if (mb.Skip) {
    NzOben[static_cast<std::size_t>(spalte)] = 0;
    NzLinks = 0;
    // A 4x4 macroblock has no Y2 block, so it leaves this context alone: the next 16x16 macroblock
    // still sees the state of the last one that had a Y2 block.
    if (!mb.Ist4x4) {
      NzDcOben[static_cast<std::size_t>(spalte)] = 0;
      NzDcLinks = 0;
    }
    mb.InnenFiltern = mb.Ist4x4;
    return;
  }
  ParseResiduals(spalte, token);
}

void Frame::ParseResiduals(int spalte, BoolDecoder& token) {
  // One local copy for the whole macroblock keeps the decoder's state in registers across
  // its 25 blocks; copied in and out per block, the stores and the wider reloads of the
  // struct stalled on store forwarding (a third of the token time on large pictures).
  BoolDecoder br = token;
  Makroblock& mb = Zeile[static_cast<std::size_t>(spalte)];
  const Quant& q = Quants[mb.Segment];
  std::int16_t* k = mb.Koeffizienten.data();
  // Token types: 3 is luma including its DC, 0 luma whose DC comes from the Y2 block, 1 the Y2
  // block itself and 2 chroma.
  int typ = 3, erste = 0;
  bool irgendeinCode = false;
  std::uint32_t belegt = 0;
  if (!mb.Ist4x4) {
    std::int16_t dc[16] = {};
    std::uint8_t& oben = NzDcOben[static_cast<std::size_t>(spalte)];
    const int n = GetCoeffsMit(br, 1, oben + NzDcLinks, q.Y2[0], q.Y2[1], dc, 0);
    oben = NzDcLinks = n > 0;
    if (n > 1) {
      TransformWht(dc, k);
    } else {
      // With the DC alone, the inverse transform gives one value for all 16 blocks: a DC of 20
      // becomes (20 + 3) >> 3 = 2.
      const std::int16_t dc0 = static_cast<std::int16_t>((dc[0] + 3) >> 3);
      for (int i = 0; i < 16; ++i) k[16 * i] = dc0;
    }
    typ = 0;
    erste = 1;
    belegt = 0xFFFF;  // every luma block has its coefficient 0 written
  }
  std::uint8_t nzOben = NzOben[static_cast<std::size_t>(spalte)];
  std::uint8_t nzLinks = NzLinks;
  std::uint8_t obenNeu = 0, linksNeu = 0;
  // Luma: one bit per sub-block column above (bits 0-3) and per sub-block row left.
  for (int r = 0; r < 4; ++r) {
    int l = (nzLinks >> r) & 1;
    for (int c = 0; c < 4; ++c) {
      const int t = (nzOben >> c) & 1;
      std::int16_t* block = k + 16 * (4 * r + c);
      const int n = GetCoeffsMit(br, typ, l + t, q.Y1[0], q.Y1[1], block, erste);
      // Compared with the start position, not 0: after a Y2 block an empty luma block returns 1.
      l = n > erste;
      belegt |= static_cast<std::uint32_t>(l) << (4 * r + c);
      // Updating the bit at once makes this block the upper neighbour for the next sub-block row;
      // after the last one the bits describe the bottom edge.
      nzOben = static_cast<std::uint8_t>((nzOben & ~(1 << c)) | (l << c));
      irgendeinCode |= NzCodeBits(n, block[0] != 0) != 0;
    }
    linksNeu |= static_cast<std::uint8_t>(l << r);
  }
  obenNeu = nzOben & 0x0F;
  // Chroma: U in bits 4-5, V in bits 6-7, each 2 x 2 blocks.
  for (int ebene = 0; ebene < 2; ++ebene) {
    const int bit = 4 + 2 * ebene;
    for (int r = 0; r < 2; ++r) {
      int l = (nzLinks >> (bit + r)) & 1;
      for (int c = 0; c < 2; ++c) {
        const int t = (nzOben >> (bit + c)) & 1;
        std::int16_t* block = k + 256 + 64 * ebene + 16 * (2 * r + c);
        const int n = GetCoeffsMit(br, 2, l + t, q.UV[0], q.UV[1], block, 0);
        l = n > 0;
        // Bit i of `belegt` belongs to the block at k + 16 * i. For V, row 1, column 0 this is bit
        // 22, and the block lies at 256 + 64 + 32 = 352 = 16 * 22.
        belegt |= static_cast<std::uint32_t>(l) << (16 + 4 * ebene + 2 * r + c);
        nzOben = static_cast<std::uint8_t>((nzOben & ~(1 << (bit + c))) | (l << (bit + c)));
        irgendeinCode |= NzCodeBits(n, block[0] != 0) != 0;
      }
      linksNeu |= static_cast<std::uint8_t>(l << (bit + r));
    }
  }
  obenNeu |= nzOben & 0xF0;
  NzOben[static_cast<std::size_t>(spalte)] = obenNeu;
  NzLinks = linksNeu;
  // Inner edges are left unfiltered only for a 16x16 macroblock without any residual.
  mb.InnenFiltern = mb.Ist4x4 || irgendeinCode;
  mb.Belegt = belegt;
  // Hands the advanced state back; without it the next macroblock would read the same bits again.
  token = br;
}

}  // namespace vp8

// The data must start directly with the frame header, without any container around it. The frame
// works on its own copy.
RgbaImage Vp8LossyDecoder::Decode(Bytes nutzdaten) {
  vp8::Frame frame(std::vector<std::uint8_t>(nutzdaten.begin(), nutzdaten.end()));
  return frame.Run();
}

BgraBild Vp8LossyDecoder::DecodeBgra(Bytes nutzdaten) {
  vp8::Frame frame(std::vector<std::uint8_t>(nutzdaten.begin(), nutzdaten.end()));
  return frame.RunBgra();
}

}  // namespace ostrel::imaging
