// JPEG XL VarDCT frames: LF global, LF groups (LF image, contexts, HF metadata) and
// the reconstruction of the three colour planes.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_tabellen_intern.h"
#include "imaging/jpegxl/jxl_simd_intern.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace ostrel::imaging {
namespace {

// The checks in this code report damaged data through this one exception; outputs written before
// the throw are left half filled.
[[noreturn]] void Kaputt(const char* text) { throw BeschaedigteDaten(std::string("JPEG XL: ") + text); }

// The LF sub-images list their channels as Y, X, B.
constexpr std::int32_t kYxb[3] = {1, 0, 2};

// Division rounded up for a non-negative a and positive d: 17 blocks at 8 per tile give (17 + 7) /
// 8 = 3 tiles.
std::int32_t AufDurch(std::int64_t a, std::int64_t d) { return static_cast<std::int32_t>((a + d - 1) / d); }

// Accepts a channel larger than asked for, so callers must stay within w and h. The returned
// reference points into b, which has to outlive it.
const JpegXlModularChannel& Kanal(const JpegXlModularImage& b, std::size_t i, std::int32_t w, std::int32_t h) {
  if (i >= b.Channels.size() || b.Channels[i].Width < w || b.Channels[i].Height < h)
    Kaputt("es fehlen Kanaele nach dem Dekodieren.");
  return b.Channels[i];
}

}  // namespace

// True when no channel is subsampled. Chroma prediction from luma, smoothing, multi-block
// transforms and the loop filters depend on this, as they assume equal sizes for the three planes.
bool JpegXlVarDct::Ist444() const noexcept {
  for (std::int32_t c = 0; c < 3; ++c)
    if (Rahmenkopf.HShift[c] != 0 || Rahmenkopf.VShift[c] != 0) return false;
  return true;
}

JpegXlVarDct::JpegXlVarDct(const JpegXlImageInfo& info, const JpegXlFrameHeader& h, const JpegXlFrameDimensions& d)
    : Bildinfo(info), Rahmenkopf(h), Abmessungen(d) {
  BloeckeX = d.BlocksX;
  BloeckeY = d.BlocksY;
  const std::int64_t bloecke = static_cast<std::int64_t>(d.BlocksX) * d.BlocksY;
  // The product is formed in 64 bits and limited before any allocation, which also keeps block
  // numbers within the 32-bit entries of Anfangsblock.
  if (bloecke > (std::int64_t{1} << 24) || d.BlocksX < 0 || d.BlocksY < 0) Kaputt("der Rahmen ist unbrauchbar gross.");
  const std::size_t n = static_cast<std::size_t>(bloecke);
  // -1 means that no varblock covers the block yet. LiesAcMetadaten uses it to find the next free
  // block and to detect overlaps, and RekonstruiereBloecke refuses blocks still holding it.
  Strategie.assign(n, -1);
  Anfangsblock.assign(n, 0);
  HfMul.assign(n, 0);
  Schaerfe.assign(n, 0);
  DcKontext.assign(n, 0);
  // One tile is 8 x 8 blocks and holds one pair of chroma correlation factors, so partial tiles at
  // the right and bottom edges count too.
  KachelnX = AufDurch(d.BlocksX, 8);
  const std::size_t kacheln = static_cast<std::size_t>(KachelnX) * AufDurch(d.BlocksY, 8);
  XAusY.assign(kacheln, 0);
  BAusY.assign(kacheln, 0);
  for (std::int32_t c = 0; c < 3; ++c) {
    // DC planes hold one value per block of the channel, coefficient planes 8 x 8 per block, both
    // at the channel's own subsampling.
    DcBreiten[c] = d.BlocksX >> h.HShift[c];
    const std::int32_t hoehe = d.BlocksY >> h.VShift[c];
    DcEbenen[c].assign(static_cast<std::size_t>(DcBreiten[c]) * hoehe, 0.0f);
    KoeffBreiten[c] = 8 * DcBreiten[c];
    KoeffHoehen[c] = 8 * hoehe;
  }
  // With a single pass, coefficients need not be kept for the whole frame. With several, full
  // planes are allocated right away.
  Gruppenweise = h.NumPasses == 1;
  if (!Gruppenweise) KoeffizientenUeberDenRahmen();
}

// Sets stride and origin together with the storage, because RekonstruiereBloecke subtracts the
// origin from frame positions. Origin 0 and the full width make frame positions valid directly.
// The planes start at zero, which is what unread coefficients must be.
void JpegXlVarDct::KoeffizientenUeberDenRahmen() {
  Gruppenweise = false;
  for (std::int32_t c = 0; c < 3; ++c) {
    KoeffSchritt[c] = KoeffBreiten[c];
    KoeffX0[c] = KoeffY0[c] = 0;
    Koeffizienten[c].assign(static_cast<std::size_t>(KoeffBreiten[c]) * KoeffHoehen[c], 0);
  }
}

// Reads the fields in bitstream order into locals and builds the object only afterwards. A
// supplied lf replaces the DC values that ReadDcGroup would otherwise decode.
std::unique_ptr<JpegXlVarDct> JpegXlVarDct::ReadGlobal(JpegXlBitReader& r, const JpegXlImageInfo& info,
                                                       const JpegXlFrameHeader& h, const JpegXlFrameDimensions& d,
                                                       const std::array<float, 3>& dcQuant,
                                                       const std::function<JpegXlModularFrame()>& modularGlobal,
                                                       const std::vector<std::shared_ptr<const JpegXlEbene>>* lf) {
  // Both quantiser values are at least 1 in each of their codings, which matters because later
  // steps divide by them.
  const std::int32_t globalScale = static_cast<std::int32_t>(
      r.ReadU32(BitsOffset(11, 1), BitsOffset(11, 2049), BitsOffset(12, 4097), BitsOffset(16, 8193)));
  const std::int32_t quantLf =
      static_cast<std::int32_t>(r.ReadU32(Val(16), BitsOffset(5, 1), BitsOffset(8, 1), BitsOffset(16, 1)));
  std::array<std::vector<std::int32_t>, 3> dcSchwellen;
  std::vector<std::int32_t> qfSchwellen;
  std::vector<std::uint8_t> tabelle;
  std::int32_t blockKontexte = 15, dcKontexte = 1;
  if (r.ReadBool()) {
    tabelle.assign(std::begin(jxl::VorgabeBlockKontexte), std::end(jxl::VorgabeBlockKontexte));
  } else {
    // Each channel has up to 15 thresholds, and n thresholds split its values into n + 1 ranges.
    // Counts of 2, 0 and 1 therefore give 3 * 1 * 2 = 6 DC contexts.
    for (auto& s : dcSchwellen) {
      const std::uint32_t n = r.Read(4);
      for (std::uint32_t i = 0; i < n; ++i)
        s.push_back(UnpackSigned(
            r.ReadU32(Bits(4), BitsOffset(8, 16), BitsOffset(16, 272), BitsOffset(32, 65808))));
      dcKontexte *= static_cast<std::int32_t>(n) + 1;
    }
    const std::uint32_t nq = r.Read(4);
    for (std::uint32_t i = 0; i < nq; ++i)
      qfSchwellen.push_back(
          static_cast<std::int32_t>(r.ReadU32(Bits(2), BitsOffset(3, 4), BitsOffset(5, 12), BitsOffset(8, 44))) + 1);
    // The limit keeps the table at no more than 39 * 64 = 2496 entries, and DC context numbers
    // small enough for the bytes they are stored in.
    if ((static_cast<std::int64_t>(nq) + 1) * dcKontexte > 64) Kaputt("die Block-Kontexttabelle ist zu gross.");
    tabelle.assign(static_cast<std::size_t>(39 * (nq + 1) * dcKontexte), 0);
    blockKontexte = JpegXlEntropy::LiesKontextabbildung(r, tabelle);
    if (blockKontexte > 16) Kaputt("zu viele Block-Kontexte.");
  }
  float colourFactor = 84, baseX = 0, baseB = 1;
  std::int32_t xLf = 0, bLf = 0;
  // A set bit keeps the defaults above. Otherwise the factor is at least 2, so its reciprocal in
  // RekonstruiereBloecke is finite.
  if (!r.ReadBool()) {
    colourFactor = static_cast<float>(r.ReadU32(Val(84), Val(256), BitsOffset(8, 2), BitsOffset(16, 258)));
    baseX = r.ReadF16();
    baseB = r.ReadF16();
    // Written as a negated comparison so that NaN is refused as well.
    if (!(std::fabs(baseX) <= 4.0f) || !(std::fabs(baseB) <= 4.0f))
      Kaputt("eine Grundkorrelation liegt ausserhalb des Bereichs.");
    xLf = static_cast<std::int32_t>(r.Read(8)) - 128;
    bLf = static_cast<std::int32_t>(r.Read(8)) - 128;
  }
  // The callback has to run exactly here: the global modular data follows the correlation fields
  // in the stream.
  JpegXlModularFrame modular = modularGlobal();
  auto v = std::make_unique<JpegXlVarDct>(info, h, d);
  v->ModularRahmen = std::move(modular);
  v->GlobalScale = globalScale;
  v->QuantLf = quantLf;
  v->DcSchwellen = std::move(dcSchwellen);
  v->QfSchwellen = std::move(qfSchwellen);
  v->BlockKontextTabelle = std::move(tabelle);
  v->AnzahlBlockKontexte = blockKontexte;
  v->AnzahlDcKontexte = dcKontexte;
  v->ColourFactor = colourFactor;
  v->BaseCorrelationX = baseX;
  v->BaseCorrelationB = baseB;
  v->XFactorLf = xLf;
  v->BFactorLf = bLf;
  v->DcQuant = dcQuant;
  // DcAusRahmen makes ReadDcGroup skip the DC image with its contexts, and BereiteEbenen skip the
  // smoothing.
  if (lf) {
    v->DcAusRahmen = true;
    for (std::int32_t c = 0; c < 3; ++c) {
      const auto& quelle = c < static_cast<std::int32_t>(lf->size()) ? (*lf)[c] : nullptr;
      // A missing plane or one that is too short is an error; of a longer one only the leading
      // values are copied.
      if (!quelle || quelle->size() < v->DcEbenen[c].size()) Kaputt("der DC-Rahmen ist zu klein.");
      std::copy_n(quelle->begin(), v->DcEbenen[c].size(), v->DcEbenen[c].begin());
    }
  }
  return v;
}

// Decodes one rectangle of GroupDim x GroupDim blocks, cut off at the frame edge. With GroupDim
// 256 and three groups per row, index 4 starts at block (256, 256). The three parts, DC image,
// modular data and block metadata, must be read in this order.
void JpegXlVarDct::ReadDcGroup(JpegXlBitReader& r, std::int32_t index) {
  const JpegXlFrameDimensions& d = Abmessungen;
  const auto& hs = Rahmenkopf.HShift;
  const auto& vs = Rahmenkopf.VShift;
  const std::int32_t x0 = (index % d.DcGroupsX) * d.GroupDim, y0 = (index / d.DcGroupsX) * d.GroupDim;
  const std::int32_t w = std::min(d.BlocksX - x0, d.GroupDim), h = std::min(d.BlocksY - y0, d.GroupDim);
  if (!DcAusRahmen) {
    const std::int32_t extra = static_cast<std::int32_t>(r.Read(2));
    // The two bits add precision: 0 to 3 scale the quantiser step by 1, 1/2, 1/4 or 1/8.
    const float skala = 1.0f / static_cast<float>(1 << extra);
    std::vector<JpegXlModularFrame::Kanalmass> masse;
    for (std::int32_t c : kYxb) masse.push_back({w >> hs[c], h >> vs[c], 0, 0});
    // The number 1 + index names the stream. LiesAcMetadaten starts at 1 + 2 * NumDcGroups, so
    // with four groups the ranges 1 to 4 and 9 to 12 stay apart.
    const JpegXlModularImage q =
        JpegXlModularFrame::DecodeStandalone(ModularRahmen, r, masse, 1 + index, Bildinfo.BitsPerSample);
    const JpegXlModularChannel* kanal[3];
    // Reorders the decoded Y, X, B channels into the storage order X, Y, B, in which the shifts,
    // steps and thresholds are indexed.
    for (std::int32_t i = 0; i < 3; ++i)
      kanal[kYxb[i]] = &Kanal(q, static_cast<std::size_t>(i), masse[i].Breite, masse[i].Hoehe);
    float m[3];
    // Turns integers into DC values. GlobalScale 4096 and QuantLf 16 give 65536 / 4096 / 16 = 1,
    // leaving DcQuant times the precision scale.
    for (std::int32_t c = 0; c < 3; ++c)
      m[c] = DcQuant[c] * (65536.0f / static_cast<float>(GlobalScale) / static_cast<float>(QuantLf)) * skala;
    const bool voll = Ist444();
    const float k[3] = {DcFaktorX(), 0.0f, DcFaktorB()};
    for (std::int32_t c : {1, 0, 2}) {
      const std::int32_t cw = w >> hs[c], ch = h >> vs[c];
      for (std::int32_t y = 0; y < ch; ++y) {
        const std::int32_t* z = kanal[c]->Zeile(y);
        const std::int32_t* zy = kanal[1]->Zeile(y);
        float* ziel = DcEbenen[c].data() + static_cast<std::size_t>((y0 >> vs[c]) + y) * DcBreiten[c] + (x0 >> hs[c]);
        for (std::int32_t x = 0; x < cw; ++x) {
          float v = static_cast<float>(z[x]) * m[c];
          // X and B are stored as the remainder after a prediction from Y. Sample positions only
          // match without subsampling, hence the condition.
          if (voll && c != 1) v = static_cast<float>(zy[x]) * m[1] * k[c] + v;
          ziel[x] = v;
        }
      }
    }
    // Contexts come from the quantised integers, not from the scaled values. With a single context
    // the zeros from the constructor remain.
    if (AnzahlDcKontexte > 1) {
      for (std::int32_t by = 0; by < h; ++by)
        for (std::int32_t bx = 0; bx < w; ++bx) {
          std::int32_t b[3];
          for (std::int32_t c = 0; c < 3; ++c) {
            // Shifted sizes round down, so the last block column can point past the channel: with
            // w = 5 and shift 1 the width is 2, and block 4 would read column 2. It takes column 1
            // instead.
            const std::int32_t qx = std::min(bx >> hs[c], kanal[c]->Width - 1);
            const std::int32_t qy = std::min(by >> vs[c], kanal[c]->Height - 1);
            const std::int32_t wert = kanal[c]->Zeile(qy)[qx];
            b[c] = 0;
            // Counts the thresholds strictly below the value: with -1 and 4, a value of 4 gives 1
            // and a value of 5 gives 2.
            for (std::int32_t s : DcSchwellen[c]) b[c] += s < wert;
          }
          const std::int32_t nx = static_cast<std::int32_t>(DcSchwellen[0].size());
          (void)nx;
          const std::int32_t nb = static_cast<std::int32_t>(DcSchwellen[2].size());
          const std::int32_t ny = static_cast<std::int32_t>(DcSchwellen[1].size());
          // Combines the three range numbers as mixed-radix digits in the order X, B, Y. With one
          // B and two Y thresholds, b = {1, 2, 0} gives (1 * 2 + 0) * 3 + 2 = 8. The result stays
          // below AnzahlDcKontexte.
          DcKontext[static_cast<std::size_t>(y0 + by) * d.BlocksX + x0 + bx] =
              static_cast<std::uint8_t>((b[0] * (nb + 1) + b[2]) * (ny + 1) + b[1]);
        }
    }
  }
  JpegXlModularFrame::ReadDcGroup(ModularRahmen, r, index);
  LiesAcMetadaten(r, index, x0, y0, w, h);
}

// Reads the tile correlations, the list of varblocks and the sharpness for one DC group. The list
// has no positions: each entry belongs to the next block in raster order that no earlier varblock
// covers.
void JpegXlVarDct::LiesAcMetadaten(JpegXlBitReader& r, std::int32_t index, std::int32_t x0, std::int32_t y0,
                                   std::int32_t w, std::int32_t h) {
  const JpegXlFrameDimensions& d = Abmessungen;
  const std::int32_t bits = JpegXlModularFrame::Log2(static_cast<std::int64_t>(w) * h);
  // The count is stored less one, so a group has at least one varblock.
  const std::int32_t anzahl = static_cast<std::int32_t>(r.Read(static_cast<std::uint32_t>(bits))) + 1;
  const std::int32_t tw = AufDurch(w, 8), th = AufDurch(h, 8);
  // Four channels: the X and B factors per tile, a two-row list with transform kind and
  // multiplier, and the sharpness per block.
  const std::vector<JpegXlModularFrame::Kanalmass> masse = {{tw, th, 3, 3}, {tw, th, 3, 3}, {anzahl, 2, 0, 0}, {w, h, 0, 0}};
  const JpegXlModularImage b = JpegXlModularFrame::DecodeStandalone(ModularRahmen, r, masse,
                                                                    1 + 2 * d.NumDcGroups() + index, Bildinfo.BitsPerSample);
  const JpegXlModularChannel& xy = Kanal(b, 0, tw, th);
  const JpegXlModularChannel& byc = Kanal(b, 1, tw, th);
  const JpegXlModularChannel& art = Kanal(b, 2, anzahl, 2);
  const JpegXlModularChannel& scharf = Kanal(b, 3, w, h);
  for (std::int32_t ty = 0; ty < th; ++ty)
    for (std::int32_t tx = 0; tx < tw; ++tx) {
      const std::size_t i = static_cast<std::size_t>(y0 / 8 + ty) * KachelnX + x0 / 8 + tx;
      // Values are clamped before narrowing, since a plain cast would wrap 200 to -56.
      XAusY.at(i) = static_cast<std::int8_t>(std::clamp(xy.Zeile(ty)[tx], -128, 127));
      BAusY.at(i) = static_cast<std::int8_t>(std::clamp(byc.Zeile(ty)[tx], -128, 127));
    }
  // The side of a coefficient group in blocks, 32 for a GroupDim of 256. GroupDim counts pixels
  // here but blocks for a DC group.
  const std::int32_t G = d.GroupDim / 8;
  const bool voll = Ist444();
  std::int32_t i = 0;
  for (std::int32_t by = 0; by < h; ++by) {
    for (std::int32_t bx = 0; bx < w; ++bx) {
      const std::int32_t X = x0 + bx, Y = y0 + by;
      const std::size_t block = static_cast<std::size_t>(Y) * d.BlocksX + X;
      const std::int32_t s = scharf.Zeile(by)[bx];
      if (s < 0 || s > 7) Kaputt("eine ungueltige Schaerfe.");
      Schaerfe[block] = static_cast<std::uint8_t>(s);
      // The block already belongs to a varblock that started further up or left. It uses no list
      // entry, but its sharpness had to be stored first.
      if (Strategie[block] >= 0) continue;
      if (i >= anzahl) Kaputt("zu wenige Transformationsarten.");
      const std::int32_t t = art.Zeile(0)[i];
      if (t < 0 || t > 26) Kaputt("eine ungueltige Transformationsart.");
      const auto& a = JpegXlAcStrategy::Von(t);
      if ((a.Cx > 1 || a.Cy > 1) && !voll) Kaputt("eine grosse Transformation trotz Unterabtastung.");
      // A varblock may not cross its coefficient group, its DC group or the frame. With G = 32, a
      // width of 4 fits at X = 28 but not at X = 30, where it would reach 34. This also keeps the
      // writes below inside the arrays.
      if (X + a.Cx > G * (X / G + 1) || Y + a.Cy > G * (Y / G + 1) || X + a.Cx > std::min(x0 + w, d.BlocksX) ||
          Y + a.Cy > std::min(y0 + h, d.BlocksY))
        Kaputt("eine Transformation ragt ueber ihre Gruppe hinaus.");
      for (std::int32_t yy = 0; yy < a.Cy; ++yy)
        for (std::int32_t xx = 0; xx < a.Cx; ++xx) {
          const std::size_t j = static_cast<std::size_t>(Y + yy) * d.BlocksX + X + xx;
          // The raster scan only shows that the first block is free; lower or right-hand blocks
          // may belong to an earlier varblock.
          if (Strategie[j] >= 0) Kaputt("zwei Transformationen ueberlappen.");
          Strategie[j] = t;
          // Covered blocks point back to the top-left one, so a block starts a varblock exactly
          // when it holds its own number.
          Anfangsblock[j] = static_cast<std::int32_t>(block);
        }
      // Kept at the first block only, in the range 1 to 256, so dividing by it there is defined.
      HfMul[block] = std::clamp(art.Zeile(1)[i], 0, 255) + 1;
      ++i;
    }
  }
}

// Softens steps between neighbouring DC values where they are small enough to come from
// quantisation. The outermost rows and columns stay as they are, and the shared stride W requires
// planes without subsampling.
void JpegXlVarDct::GlaetteGleichanteil() {
  const std::int32_t W = BloeckeX, H = BloeckeY;
  if (W < 3 || H < 3) return;
  float m[3];
  for (std::int32_t c = 0; c < 3; ++c)
    m[c] = DcQuant[c] * (65536.0f / static_cast<float>(GlobalScale) / static_cast<float>(QuantLf));
  // Results go into a copy, so that each average sees unsmoothed neighbours whatever the scan
  // order.
  std::array<JpegXlEbene, 3> neu = DcEbenen;
  for (std::int32_t y = 1; y + 1 < H; ++y) {
    for (std::int32_t x = 1; x + 1 < W; ++x) {
      float mittel[3];
      float luecke = 0.5f;
      for (std::int32_t c = 0; c < 3; ++c) {
        const float* p = DcEbenen[c].data();
        auto at = [&](std::int32_t xx, std::int32_t yy) { return p[static_cast<std::size_t>(yy) * W + xx]; };
        const float ecken = at(x - 1, y - 1) + at(x + 1, y - 1) + at(x - 1, y + 1) + at(x + 1, y + 1);
        const float seiten = at(x, y - 1) + at(x - 1, y) + at(x + 1, y) + at(x, y + 1);
        const float mitte = at(x, y);
        // Four corner, four side and one centre weight add up to about 1, so flat areas keep their
        // level.
        mittel[c] = 0.03348292f * ecken + 0.2034514f * seiten + 0.052262723f * mitte;
        // The largest deviation among the three channels, measured in quantiser steps, controls
        // them jointly, so that they are blended by the same amount.
        luecke = std::max(luecke, std::fabs((mitte - mittel[c]) / m[c]));
      }
      // The starting gap of 0.5 gives factor 1, full smoothing. A gap of 0.6 gives 0.6, and from
      // 0.75 on the value is left alone as a real edge.
      const float faktor = std::max(0.0f, 3.0f - 4.0f * luecke);
      for (std::int32_t c = 0; c < 3; ++c) {
        const std::size_t i = static_cast<std::size_t>(y) * W + x;
        const float mitte = DcEbenen[c][i];
        neu[c][i] = (mittel[c] - mitte) * faktor + mitte;
      }
    }
  }
  DcEbenen = std::move(neu);
}

// Must run after the DC groups and before the first RekonstruiereBloecke: smoothing needs
// neighbours across group borders, and ziel_ has to point at zeroed planes.
void JpegXlVarDct::BereiteEbenen() {
  if (!Matrizen) Kaputt("der Abschnitt AC global fehlt.");
  // Bit 128 of the frame flags switches the smoothing off.
  if (Ist444() && !DcAusRahmen && !(Rahmenkopf.Flags & 128)) GlaetteGleichanteil();
  if (Bandweise) {
    // calloc: fresh pages read as zero without being touched.
    for (std::int32_t c = 0; c < 3; ++c) {
      // At least one element is requested, because calloc may return null for zero bytes and that
      // would look like a lack of memory.
      const std::size_t n = std::max<std::size_t>(static_cast<std::size_t>(KoeffBreiten[c]) * KoeffHoehen[c], 1);
      roh_[c].reset(static_cast<float*>(std::calloc(n, sizeof(float))));
      if (!roh_[c]) throw std::bad_alloc();
      JpegXlSeiten::Gross(roh_[c].get(), n * sizeof(float));
      ziel_[c] = roh_[c].get();
    }
    return;
  }
  // A filled ebenen_ also tells Reconstruct that the planes were prepared and the groups are
  // already drawn into them. ziel_ merely borrows their storage.
  ebenen_.assign(3, JpegXlEbene());
  for (std::int32_t c = 0; c < 3; ++c) {
    const std::size_t n = static_cast<std::size_t>(KoeffBreiten[c]) * KoeffHoehen[c];
    JpegXlSeiten::Reserviere(ebenen_[c], n);
    ebenen_[c].assign(n, 0.0f);
    ziel_[c] = ebenen_[c].data();
  }
}

// The varblocks starting in blocks [bx0, bx1) x [by0, by1), from the coefficients held
// into the planes.
void JpegXlVarDct::RekonstruiereBloecke(std::int32_t bx0, std::int32_t by0, std::int32_t bx1, std::int32_t by1) {
  // Checked for the whole rectangle before any pixel is written, because -1 is no valid transform
  // kind to look up.
  for (std::int32_t Y = by0; Y < by1; ++Y)
    for (std::int32_t X = bx0; X < bx1; ++X)
      if (Strategie[static_cast<std::size_t>(Y) * BloeckeX + X] < 0) Kaputt("ein Block ohne Transformationsart.");
  const bool voll = Ist444();
  const std::array<float*, 3>& ebenen = ziel_;
  const float g = 65536.0f / static_cast<float>(GlobalScale);
  // The frame's X and B scales change the step by powers of 0.8: scale 2 gives 1, 3 gives 0.8 and
  // 1 gives 1.25.
  const float xm = std::pow(0.8f, static_cast<float>(Rahmenkopf.XQmScale - 2));
  const float bm = std::pow(0.8f, static_cast<float>(Rahmenkopf.BQmScale - 2));
  const float rc = 1.0f / ColourFactor;
  const auto& qb = Bildinfo.QuantBias;
  // Moves larger values slightly towards zero, as smaller coefficients are more frequent within a
  // quantiser step. With qb[3] = 0.2, q = 4 becomes 3.95 and -4 becomes -3.95. Returning early for
  // 0 avoids the division by zero.
  auto anpassen = [&](std::int32_t c, std::int32_t q) -> float {
    if (q == 0) return 0.0f;
    if (q == 1 || q == -1) return qb[c] * static_cast<float>(q);
    return static_cast<float>(q) - qb[3] / static_cast<float>(q);
  };
  // The scratch buffers belong to the object and are reused between calls, so two calls on one
  // object must not overlap in time.
  std::array<std::vector<float>, 3>& kratz = kratz_;
  const bool vektor = JpegXlSimd::Avx2();
  const auto& hs = Rahmenkopf.HShift;
  const auto& vs = Rahmenkopf.VShift;
  for (std::int32_t Y = by0; Y < by1; ++Y) {
    for (std::int32_t X = bx0; X < bx1; ++X) {
      const std::size_t block = static_cast<std::size_t>(Y) * BloeckeX + X;
      // Only the first block of a varblock does the work. The varblock itself may reach beyond the
      // requested rectangle.
      if (Anfangsblock[block] != static_cast<std::int32_t>(block)) continue;
      const std::int32_t t = Strategie[block];
      const auto& a = JpegXlAcStrategy::Von(t);
      const std::size_t N = static_cast<std::size_t>(64 * a.Cx * a.Cy);
      // With GlobalScale 4096, g is 16; a multiplier of 4 then gives a step of 4 before the matrix
      // entry is applied.
      const float f = g / static_cast<float>(HfMul[block]);
      const float mult[3] = {f * xm, f, f * bm};
      float kx = 0, kb = 0;
      if (voll) {
        // The tile of the first block supplies the correlation for the whole varblock, even if it
        // spans several tiles.
        const std::size_t kachel = static_cast<std::size_t>(Y / 8) * KachelnX + X / 8;
        kx = BaseCorrelationX + static_cast<float>(XAusY[kachel]) * rc;
        kb = BaseCorrelationB + static_cast<float>(BAusY[kachel]) * rc;
      }
      const auto& W = Matrizen->Tabellen[a.Matrix];
      // Y comes first because X and B add a share of the dequantised Y that lies in kratz[1].
      for (std::int32_t c : {1, 0, 2}) {
        // A subsampled channel has a block only at multiples of its step: with shift 1, X = 3 is
        // skipped and X = 2 maps to block 1.
        if ((X & ((1 << hs[c]) - 1)) || (Y & ((1 << vs[c]) - 1))) continue;
        const std::int32_t ox = X >> hs[c], oy = Y >> vs[c];
        auto& k = kratz[c];
        if (k.size() < N) k.resize(N);
        // Coefficients lie in rows of 8 * Cx, which meets the multiple of 8 that the vector form
        // requires.
        const std::int32_t zl = 8 * a.Cx;
        const std::size_t ks = static_cast<std::size_t>(KoeffSchritt[c]);
        // Subtracting KoeffX0 and KoeffY0 lets the same code read from a buffer for part of the
        // frame or from full planes.
        const std::int32_t* quelle =
            Koeffizienten[c].data() + static_cast<std::size_t>(8 * oy - KoeffY0[c]) * ks + (8 * ox - KoeffX0[c]);
        const float* w = W[c].data();
        const float kk = c == 0 ? kx : kb;
        const std::size_t zeilen = N / static_cast<std::size_t>(zl);
        const float mc = mult[c];
        const float* y = kratz[1].data();
        const bool korrelation = voll && c != 1;
        if (vektor) {
          // Goes row by row because the source rows are ks apart while matrix and scratch are
          // packed without gaps.
          for (std::size_t zeile = 0, l = 0; zeile < zeilen; ++zeile, l += static_cast<std::size_t>(zl))
            JpegXlSimd::Dequantisiere(quelle + zeile * ks, static_cast<std::size_t>(zl),
                                      w + l, mc, qb[c], qb[3], korrelation ? y + l : nullptr, kk, korrelation,
                                      k.data() + l);
          continue;
        }
        for (std::size_t zeile = 0, l = 0; zeile < zeilen; ++zeile) {
          const std::int32_t* qz = quelle + zeile * ks;
          for (std::int32_t sp = 0; sp < zl; ++sp, ++l) {
            float v = anpassen(c, qz[sp]) * w[l] * mc;
            if (voll && c != 1) v = y[l] * kk + v;
            k[l] = v;
          }
        }
      }
      // A separate loop, since the transform must not start until X and B have taken their share
      // from the Y coefficients.
      for (std::int32_t c = 0; c < 3; ++c) {
        if ((X & ((1 << hs[c]) - 1)) || (Y & ((1 << vs[c]) - 1))) continue;
        const std::size_t ox = static_cast<std::size_t>(X >> hs[c]), oy = static_cast<std::size_t>(Y >> vs[c]);
        // The lowest frequencies are filled in from the DC planes after dequantisation, which
        // would otherwise overwrite them. These values already include the prediction from Y, so
        // they must not pass through that step again.
        JpegXlDct::LowestFrequenciesFromDc(t, DcEbenen[c], ox + oy * DcBreiten[c], DcBreiten[c], kratz[c].data(), N);
        JpegXlDct::TransformToPixels(t, kratz[c].data(), N, ebenen[c],
                                     8 * ox + static_cast<std::size_t>(KoeffBreiten[c]) * 8 * oy, KoeffBreiten[c]);
      }
    }
  }
}

// Returns the three planes and their row stride, which is the padded block width and not the
// picture width. It can be used once per object: planes and coefficients are given away or freed
// here.
std::pair<std::vector<JpegXlEbene>, std::size_t> JpegXlVarDct::Reconstruct() {
  if (!Matrizen) Kaputt("der Abschnitt AC global fehlt.");
  // If groups were drawn as they were read, the pixels are already there and only the filters
  // remain.
  if (!Gruppenweise || ebenen_.empty()) {
    // Several passes, or one pass and no group read (all coefficients zero).
    if (Gruppenweise) KoeffizientenUeberDenRahmen();
    BereiteEbenen();
    RekonstruiereBloecke(0, 0, BloeckeX, BloeckeY);
  }
  const bool voll = Ist444();
  std::vector<JpegXlEbene> ebenen = std::move(ebenen_);
  ebenen_.clear();
  // The pointers would otherwise still refer to storage that now belongs to the caller's result.
  ziel_ = {};
  // Consumed: the coefficient planes (as large as the picture's) go before the filters
  // and the colour steps make their own.
  for (auto& k : Koeffizienten) std::vector<std::int32_t>().swap(k);
  if (voll) {
    const JpegXlLoopFilter& lf = Rahmenkopf.LoopFilter;
    const std::size_t schritt = static_cast<std::size_t>(8) * BloeckeX;
    // This smoothing comes before the edge-preserving filter, which works on its output; swapping
    // them changes the picture.
    if (lf.Gab) JpegXlRestoration::Gaborish(ebenen, Abmessungen.Width, Abmessungen.Height, schritt, lf.GabWeights);
    if (lf.EpfIters > 0) {
      const std::vector<float> sigma =
          JpegXlRestoration::Sigma(lf, BloeckeX, BloeckeY, HfMul, Anfangsblock, Schaerfe, GlobalScale);
      // The number of iterations selects the steps: one runs step 1, two run steps 1 and 2, three
      // run steps 0, 1 and 2.
      for (std::int32_t stufe = 0; stufe < 3; ++stufe) {
        if (stufe == 0 && lf.EpfIters <= 2) continue;
        if (stufe == 2 && lf.EpfIters <= 1) continue;
        JpegXlRestoration::Epf(ebenen, Abmessungen.Width, Abmessungen.Height, schritt, sigma,
                               static_cast<std::size_t>(BloeckeX), lf, stufe);
      }
    }
    return {std::move(ebenen), schritt};
  }
  return {HochrechnenChroma(ebenen), static_cast<std::size_t>(KoeffBreiten[1])};
}

// Brings subsampled planes to the size of the Y plane. Each output sample mixes the nearest source
// sample with the next nearest at 3 : 1 per direction; channels without a shift are copied.
// Padding outside the picture stays 0.
std::vector<JpegXlEbene> JpegXlVarDct::HochrechnenChroma(std::vector<JpegXlEbene>& ebenen) const {
  const std::int32_t B = KoeffBreiten[1], H = KoeffHoehen[1];
  const std::int32_t W = std::min(Abmessungen.Width, B), Hh = std::min(Abmessungen.Height, H);
  std::vector<JpegXlEbene> aus(3, JpegXlEbene(static_cast<std::size_t>(B) * H, 0.0f));
  for (std::int32_t c = 0; c < 3; ++c) {
    // Shifts are reduced to 0 or 1, so each direction is at most doubled.
    const std::int32_t hs = Rahmenkopf.HShift[c] ? 1 : 0, vs = Rahmenkopf.VShift[c] ? 1 : 0;
    const std::int32_t cw = AufDurch(Abmessungen.Width, std::int64_t{1} << hs);
    const std::int32_t ch = AufDurch(Abmessungen.Height, std::int64_t{1} << vs);
    const std::size_t qs = static_cast<std::size_t>(KoeffBreiten[c]);
    const JpegXlEbene& q = ebenen[c];
    auto quelle = [&](std::int64_t x, std::int64_t y) { return q.at(static_cast<std::size_t>(y) * qs + x); };
    auto waagrecht = [&](std::int32_t x, std::int32_t r) -> float {
      if (hs == 0) return quelle(x, r);
      // An even x looks left, an odd one right: x = 4 mixes samples 2 and 1, x = 5 mixes 2 and 3.
      // x = 0 asks for -1, which Spiegel has to bring back inside.
      const std::int64_t n = Spiegel((x >> 1) + 2 * (x & 1) - 1, cw);
      return 0.75f * quelle(x >> 1, r) + 0.25f * quelle(n, r);
    };
    for (std::int32_t y = 0; y < Hh; ++y) {
      float* ziel = aus[c].data() + static_cast<std::size_t>(y) * B;
      for (std::int32_t x = 0; x < W; ++x) {
        if (vs == 0) {
          ziel[x] = waagrecht(x, y);
        } else {
          // The same choice for rows. When both directions are doubled, the four source samples
          // weigh 9/16, 3/16, 3/16 and 1/16.
          const std::int64_t n = Spiegel((y >> 1) + 2 * (y & 1) - 1, ch);
          ziel[x] = 0.75f * waagrecht(x, y >> 1) + 0.25f * waagrecht(x, static_cast<std::int32_t>(n));
        }
      }
    }
  }
  return aus;
}

#if defined(__x86_64__) && defined(__GNUC__)

// The target attribute enables AVX2 for this function alone, so the rest of the program still runs
// on processors without it. n must be a multiple of 8, because whole groups of eight are read and
// written.
__attribute__((target("avx2"))) void JpegXlSimd::Dequantisiere(const std::int32_t* q, std::size_t n, const float* w,
                                                              float mult, float bias, float zaehler, const float* y,
                                                              float faktor, bool korrelation, float* aus) {
  const __m256 m = _mm256_set1_ps(mult), b = _mm256_set1_ps(bias), z = _mm256_set1_ps(zaehler);
  const __m256 f = _mm256_set1_ps(faktor);
  const __m256i eins = _mm256_set1_epi32(1);
  for (std::size_t i = 0; i < n; i += 8) {
    const __m256i qi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + i));
    const __m256 qf = _mm256_cvtepi32_ps(qi);
    // Both forms are computed for the eight lanes and chosen afterwards. Lanes with q = 0 divide
    // by zero here; their result is discarded by the mask below.
    const __m256 klein = _mm256_mul_ps(b, qf), gross = _mm256_sub_ps(qf, _mm256_div_ps(z, qf));
    const __m256 istEins = _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_abs_epi32(qi), eins));
    const __m256 istNull = _mm256_castsi256_ps(_mm256_cmpeq_epi32(qi, _mm256_setzero_si256()));
    // Takes the bias form where the magnitude is 1, then clears the zero lanes to +0, the same
    // value the plain path returns.
    const __m256 a = _mm256_andnot_ps(istNull, _mm256_blendv_ps(gross, klein, istEins));
    // Matrix entry first, multiplier second: float products round after each step, so another
    // order could change the last bit.
    __m256 v = _mm256_mul_ps(_mm256_mul_ps(a, _mm256_loadu_ps(w + i)), m);
    // y may be null without correlation, so it is loaded only inside the condition. Multiplying
    // and adding stay separate because a fused operation would round once instead of twice and
    // differ from the plain path.
    if (korrelation) v = _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(y + i), f), v);
    _mm256_storeu_ps(aus + i, v);
  }
}

#else

// Gives the declaration a definition to link against where the intrinsics are not compiled. It
// leaves aus unwritten, so callers must go by Avx2() first.
void JpegXlSimd::Dequantisiere(const std::int32_t*, std::size_t, const float*, float, float, float, const float*,
                               float, bool, float*) {}

#endif

}  // namespace ostrel::imaging
