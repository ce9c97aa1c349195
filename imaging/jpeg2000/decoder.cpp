// The driver: finds the codestream, checks the decoded subset, walks each tile's packets
// and reconstructs its samples. Tiles, resolutions and bands sit on the reference grid
// as the encoder placed them, so tile origins anywhere and image offsets decode alike.
#include <algorithm>
#include <bit>
#include <type_traits>
#include <cmath>
#include <cstring>
#include <map>

#include "base/fehler.h"
#include "imaging/jpeg/bildgrenze.h"
#include "imaging/jpeg2000/jpeg2000_intern.h"

namespace ostrel::imaging {

namespace {

[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten("JPEG 2000: " + text); }

template <class T>
struct TileKomponente {
  TileComponentState zustand;
  std::vector<std::vector<T>> baender;  // per band, band-sized
};

}  // namespace

std::int64_t IndexOf(Bytes d, std::uint8_t a, std::uint8_t b) {
  if (d.size() < 2) return -1;
  const std::uint8_t* anfang = d.data();
  const std::uint8_t* p = anfang;
  const std::uint8_t* ende = anfang + d.size() - 1;
  while (p < ende) {
    p = static_cast<const std::uint8_t*>(std::memchr(p, a, static_cast<std::size_t>(ende - p)));
    if (!p) return -1;
    if (p[1] == b) return p - anfang;
    ++p;
  }
  return -1;
}

void InverseReversibleColorTransform(std::int32_t* y0, std::int32_t* y1, std::int32_t* y2, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t u1 = static_cast<std::uint32_t>(y1[i]), u2 = static_cast<std::uint32_t>(y2[i]);
    const std::int32_t summe = static_cast<std::int32_t>(u1 + u2);
    const std::uint32_t g = static_cast<std::uint32_t>(y0[i]) - static_cast<std::uint32_t>(summe >> 2);
    y0[i] = static_cast<std::int32_t>(u2 + g);
    y1[i] = static_cast<std::int32_t>(g);
    y2[i] = static_cast<std::int32_t>(u1 + g);
  }
}

void InverseIrreversibleColorTransform(float* y0, float* y1, float* y2, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const float a = y0[i], b = y1[i], c = y2[i];
    y0[i] = a + 1.402f * c;
    y1[i] = a - 0.344136f * b - 0.714136f * c;
    y2[i] = a + 1.772f * b;
  }
}

namespace {

struct Kopf {
  const Jpeg2000Codestream& cs;
  const Jpeg2000Quantization2& q;
  std::int32_t nl;
};

template <class T>
std::vector<TileKomponente<T>> LiesKachel(const Kopf& k, Bytes kachel, const Jpeg2000Rect& tile,
                                          TileGeometry& g) {
  const auto& st = k.cs.CodingStyle;
  const std::int32_t komponenten = static_cast<std::int32_t>(k.cs.ComponentList.size());
  g.Bands = Jpeg2000Geometry::Subbands(tile, k.nl);
  g.Resolutions = Jpeg2000Precincts::Resolutions(tile, k.nl, st.PrecinctExponents);
  g.XcbLog = std::countr_zero(static_cast<std::uint32_t>(st.CodeBlockWidth));
  g.YcbLog = std::countr_zero(static_cast<std::uint32_t>(st.CodeBlockHeight));
  for (std::size_t b = 0; b < g.Bands.size(); ++b)
    g.MagnitudeBits.push_back(k.q.GuardBits + (*k.q.Bands)[b].Exponent - 1);
  std::vector<TileKomponente<T>> tk(static_cast<std::size_t>(komponenten));
  for (auto& t : tk) t.zustand.Geometrie = &g;
  // Every packet takes at least one byte, so the walk ends with the tile's data: later
  // packets would all be empty.
  std::int64_t pos = 0;
  const std::int64_t ende = static_cast<std::int64_t>(kachel.size());
  Jpeg2000Progression::Order(st.Progression, st.Layers, k.nl, komponenten, tile, g.Resolutions,
                             [&](const Jpeg2000Packet& p) {
                               if (pos >= ende) return false;
                               pos = DecodePacket(kachel, pos, p.Layer, p.Resolution, p.Precinct,
                                                  tk[static_cast<std::size_t>(p.Component)].zustand, st.Sop, st.Eph);
                               return true;
                             });
  return tk;
}

// Decodes the 5/3 blocks of one tile-component into its band arrays.
template <class T>
void Bloecke(Bytes kachel, TileKomponente<T>& t) {
  auto& z = t.zustand;
  const auto& baender = z.Geometrie->Bands;
  t.baender.resize(baender.size());
  for (std::size_t b = 0; b < baender.size(); ++b)
    t.baender[b].assign(static_cast<std::size_t>(baender[b].Bereich.Breite() * baender[b].Bereich.Hoehe()), T{});
  // One block's state at a time, in scratch reused by every block of the tile-component.
  Jpeg2000Ebcot::Arbeit arbeit;
  for (auto& [schluessel, prec] : z.Precincts)
    for (PrecinctBand& pb : prec->Bands) {
      const Jpeg2000Band& band = baender[static_cast<std::size_t>(pb.Band)];
      const std::int64_t bw = band.Bereich.Breite();
      for (auto& [index, blk] : pb.Blocks) {
        if (!blk.Included || !blk.HatDaten()) continue;
        const std::int32_t w = static_cast<std::int32_t>(blk.Bereich.Breite());
        const std::int32_t h = static_cast<std::int32_t>(blk.Bereich.Hoehe());
        T* ziel = t.baender[static_cast<std::size_t>(pb.Band)].data() + (blk.Bereich.Y0 - band.Bereich.Y0) * bw +
                  (blk.Bereich.X0 - band.Bereich.X0);
        Jpeg2000Ebcot::DecodeInto(blk.Daten(kachel), w, h, std::max(blk.BitPlanes, 0), band.Orientation, blk.Passes,
                                  ziel, bw, 1.0, arbeit);
        blk.Data = {};
      }
    }
}

// The 9/7 blocks of one tile-component, dequantized, as float bits into `feld` (row
// stride `abstand`): each band at its place in the nested layout, the lowest band at the
// top left, level r's HL right of level r - 1, LH below it and HH diagonal.
void BloeckeAmOrt(const Kopf& k, Bytes kachel, std::int32_t bittiefe, TileKomponente<float>& t, std::int32_t* feld,
                  std::int64_t abstand, std::vector<float>& block) {
  auto& z = t.zustand;
  const auto& baender = z.Geometrie->Bands;
  const auto& res = z.Geometrie->Resolutions;
  std::vector<std::pair<std::int64_t, std::int64_t>> ort(baender.size(), {0, 0});
  for (std::int32_t r = 1; r <= k.nl; ++r) {
    const Jpeg2000Rect& r1 = res[static_cast<std::size_t>(r)].Bereich;
    const std::int64_t nl = Jpeg2000Geometry::AufTeilen(r1.X1, 1) - Jpeg2000Geometry::AufTeilen(r1.X0, 1);
    const std::int64_t hl = Jpeg2000Geometry::AufTeilen(r1.Y1, 1) - Jpeg2000Geometry::AufTeilen(r1.Y0, 1);
    const std::size_t b = static_cast<std::size_t>(3 * r - 2);
    ort[b] = {nl, 0};
    ort[b + 1] = {0, hl};
    ort[b + 2] = {nl, hl};
    // The layout rests on the bands filling the level exactly; a block is copied by rows.
    if (baender[b].Bereich.Breite() != r1.Breite() - nl || baender[b + 1].Bereich.Hoehe() != r1.Hoehe() - hl ||
        baender[b + 2].Bereich.Breite() != r1.Breite() - nl || baender[b + 2].Bereich.Hoehe() != r1.Hoehe() - hl)
      throw std::logic_error("JPEG 2000: Teilbaender passen nicht in ihre Aufloesungsstufe.");
  }
  Jpeg2000Ebcot::Arbeit arbeit;
  for (auto& [schluessel, prec] : z.Precincts)
    for (PrecinctBand& pb : prec->Bands) {
      const std::size_t bi = static_cast<std::size_t>(pb.Band);
      const Jpeg2000Band& band = baender[bi];
      const auto& sq = (*k.q.Bands)[bi];
      const double schritt = Jpeg2000Quantization::StepSize(
          bittiefe + Jpeg2000Quantization::SubbandGain(band.Orientation), sq.Exponent, sq.Mantissa);
      for (auto& [index, blk] : pb.Blocks) {
        if (!blk.Included || !blk.HatDaten()) continue;
        const std::int32_t w = static_cast<std::int32_t>(blk.Bereich.Breite());
        const std::int32_t h = static_cast<std::int32_t>(blk.Bereich.Hoehe());
        block.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        Jpeg2000Ebcot::DecodeInto(blk.Daten(kachel), w, h, std::max(blk.BitPlanes, 0), band.Orientation, blk.Passes,
                                  block.data(), w, schritt, arbeit);
        std::int32_t* ziel = feld + (ort[bi].second + blk.Bereich.Y0 - band.Bereich.Y0) * abstand + ort[bi].first +
                             (blk.Bereich.X0 - band.Bereich.X0);
        for (std::int32_t y = 0; y < h; ++y)
          std::memcpy(ziel + y * abstand, block.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                      static_cast<std::size_t>(w) * sizeof(float));
        blk.Data = {};
      }
    }
}

template <class T>
std::vector<T> Synthese(TileKomponente<T>& t, std::int32_t bis) {
  std::vector<T> cur = std::move(t.baender[0]);
  for (std::int32_t r = 1; r <= bis; ++r) {
    const std::size_t b = static_cast<std::size_t>(3 * r - 2);
    cur = Jpeg2000Dwt::Stufe(cur, t.baender[b], t.baender[b + 1], t.baender[b + 2],
                             t.zustand.Geometrie->Resolutions[static_cast<std::size_t>(r)].Bereich);
    t.baender[b] = {};
    t.baender[b + 1] = {};
    t.baender[b + 2] = {};
  }
  return cur;
}

// The whole synthesis with its last level written to ziel (row stride abstand), so the
// full-size tile exists only there.
template <class T>
void SyntheseIn(const Kopf& k, TileKomponente<T>& t, T* ziel, std::int64_t abstand) {
  const auto& res = t.zustand.Geometrie->Resolutions;
  if (k.nl == 0) {
    const std::vector<T> ll = std::move(t.baender[0]);
    const std::int64_t w = res[0].Bereich.Breite();
    for (std::int64_t y = 0; y < res[0].Bereich.Hoehe(); ++y) std::copy_n(ll.data() + y * w, w, ziel + y * abstand);
    return;
  }
  const std::vector<T> tief = Synthese(t, k.nl - 1);
  const std::size_t b = static_cast<std::size_t>(3 * k.nl - 2);
  Jpeg2000Dwt::StufeIn(tief, t.baender[b], t.baender[b + 1], t.baender[b + 2],
                       res[static_cast<std::size_t>(k.nl)].Bereich, ziel, abstand);
  t.baender[b] = {};
  t.baender[b + 1] = {};
  t.baender[b + 2] = {};
}

bool HatDaten(const TileComponentState& z) {
  for (const auto& [schluessel, prec] : z.Precincts)
    for (const PrecinctBand& pb : prec->Bands)
      for (const auto& [index, blk] : pb.Blocks)
        if (blk.Included && blk.HatDaten()) return true;
  return false;
}

template <class T>
void Kachel(const Kopf& k, Bytes kachel, const Jpeg2000Rect& tile, Jpeg2000Image& bild,
            std::vector<std::vector<std::int32_t>>& ebenen) {
  TileGeometry g;
  auto tk = LiesKachel<T>(k, kachel, tile, g);
  const auto& komps = k.cs.ComponentList;
  const std::int64_t x0 = tile.X0 - k.cs.XOsiz, y0 = tile.Y0 - k.cs.YOsiz, w = tile.Breite();
  if constexpr (std::is_same_v<T, std::int32_t>) {
    // The 5/3 path works in the image's planes themselves: each component's last level
    // lands at the tile's place (a component without data stays 0 there), the colour
    // transform and the level shift follow in place.
    for (std::size_t c = 0; c < tk.size(); ++c) {
      if (HatDaten(tk[c].zustand)) {
        Bloecke(kachel, tk[c]);
        SyntheseIn(k, tk[c], ebenen[c].data() + y0 * bild.Width + x0, bild.Width);
      }
      tk[c] = {};
    }
    if (k.cs.CodingStyle.UseMct)
      for (std::int64_t y = 0; y < tile.Hoehe(); ++y) {
        const std::int64_t o = (y0 + y) * bild.Width + x0;
        InverseReversibleColorTransform(ebenen[0].data() + o, ebenen[1].data() + o, ebenen[2].data() + o,
                                        static_cast<std::size_t>(w));
      }
    for (std::size_t c = 0; c < tk.size(); ++c) {
      const std::int32_t bt = komps[c].BitDepth;
      const std::int64_t lo = komps[c].Signed ? -(std::int64_t(1) << (bt - 1)) : 0;
      const std::int64_t hi = komps[c].Signed ? (std::int64_t(1) << (bt - 1)) - 1 : (std::int64_t(1) << bt) - 1;
      const std::int64_t shift = komps[c].Signed ? 0 : std::int64_t(1) << (bt - 1);
      for (std::int64_t y = 0; y < tile.Hoehe(); ++y) {
        std::int32_t* z = ebenen[c].data() + (y0 + y) * bild.Width + x0;
        for (std::int64_t x = 0; x < w; ++x) z[x] = static_cast<std::int32_t>(std::clamp<std::int64_t>(z[x] + shift, lo, hi));
      }
    }
  } else {
    // The 9/7 path works in the image's planes too, holding float bits there: the blocks
    // land at their band's place in the nested layout of the levels, each level is made
    // in place, and the colour transform and the conversion to integers follow in place
    // row by row. A component no code-block gave data to stays +0.0 (all bits zero).
    Jpeg2000Dwt::AmOrtPuffer puffer;
    std::vector<float> block;
    for (std::size_t c = 0; c < tk.size(); ++c) {
      if (HatDaten(tk[c].zustand)) {
        std::int32_t* feld = ebenen[c].data() + y0 * bild.Width + x0;
        BloeckeAmOrt(k, kachel, komps[c].BitDepth, tk[c], feld, bild.Width, block);
        for (std::int32_t r = 1; r <= k.nl; ++r)
          Jpeg2000Dwt::StufeAmOrt(feld, bild.Width, g.Resolutions[static_cast<std::size_t>(r)].Bereich, puffer);
      }
      tk[c] = {};
    }
    // A row of the three joined components goes through the colour transform in a
    // line copy and is converted from there; any other component from its plane.
    const bool mct = k.cs.CodingStyle.UseMct;
    std::vector<float> zeilen(static_cast<std::size_t>(3 * w));
    float* f[3] = {zeilen.data(), zeilen.data() + w, zeilen.data() + 2 * w};
    for (std::int64_t y = 0; y < tile.Hoehe(); ++y) {
      const std::int64_t o = (y0 + y) * bild.Width + x0;
      if (mct) {
        for (std::size_t c = 0; c < 3; ++c)
          for (std::int64_t x = 0; x < w; ++x) f[c][x] = std::bit_cast<float>(ebenen[c][static_cast<std::size_t>(o + x)]);
        InverseIrreversibleColorTransform(f[0], f[1], f[2], static_cast<std::size_t>(w));
      }
      for (std::size_t c = 0; c < tk.size(); ++c) {
        const std::int32_t bt = komps[c].BitDepth;
        // Signed samples keep their own range, unsigned ones get their level shift back.
        const std::int64_t lo = komps[c].Signed ? -(std::int64_t(1) << (bt - 1)) : 0;
        const std::int64_t hi = komps[c].Signed ? (std::int64_t(1) << (bt - 1)) - 1 : (std::int64_t(1) << bt) - 1;
        const std::int64_t shift = komps[c].Signed ? 0 : std::int64_t(1) << (bt - 1);
        std::int32_t* zr = ebenen[c].data() + o;
        const float* kopie = mct && c < 3 ? f[c] : nullptr;
        for (std::int64_t x = 0; x < w; ++x) {
          // floor(v + 1/2) + shift, clamped in double before anything becomes an integer;
          // the floor by truncation and one step, without a library call per sample.
          const float q = kopie ? kopie[x] : std::bit_cast<float>(zr[x]);
          const double t = static_cast<double>(q) + 0.5 + static_cast<double>(shift);
          std::int64_t v;
          if (!(t >= static_cast<double>(lo))) {
            v = lo;
          } else if (t >= static_cast<double>(hi) + 1.0) {
            v = hi;
          } else {
            v = static_cast<std::int64_t>(t);
            if (static_cast<double>(v) > t) --v;
          }
          zr[x] = static_cast<std::int32_t>(v);
        }
      }
    }
  }
}

}  // namespace

Jpeg2000Image Jpeg2000ImageDecoder::Decode(Bytes data) {
  // A JP2 file is read through its codestream box; only other input is searched for SOC,
  // so a colour profile holding FF 4F cannot become the start.
  Bytes eingabe = data;
  if (!Jpeg2000Codestream::IsJp2Signature(data)) {
    const std::int64_t i = IndexOf(data, 0xFF, 0x4F);
    if (i > 0) eingabe = data.subspan(static_cast<std::size_t>(i));
  }
  const Jpeg2000Codestream cs = Jpeg2000Codestream::Parse(eingabe);
  const Bytes d = cs.Codestrom;
  const auto& st = cs.CodingStyle;
  const auto& komps = cs.ComponentList;
  const std::int32_t nl = st.DecompositionLevels;

  std::map<std::int32_t, std::vector<Jpeg2000TilePart>> teile;
  for (const auto& tp : cs.TileParts) teile[tp.TileIndex].push_back(tp);
  for (auto& [t, liste] : teile)
    std::stable_sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) { return a.PartIndex < b.PartIndex; });

  if (st.Layers < 1) Kaputt("unsinnige Zahl von Qualitaetsschichten.");
  if (st.Progression > 4) Kaputt("unbekannter Progressionsverlauf " + std::to_string(st.Progression) + ".");
  if (st.CodeBlockStyle != 0) throw NichtUnterstuetzt("JPEG 2000: nur Standard-Code-Block-Stil unterstuetzt.");
  if (st.UseMct && komps.size() < 3) Kaputt("die Mehrkomponenten-Transformation verlangt mindestens 3 Komponenten.");
  for (const auto& k : komps)
    if (k.SubsamplingX != 1 || k.SubsamplingY != 1)
      throw NichtUnterstuetzt("JPEG 2000: Komponenten-Unterabtastung noch nicht unterstuetzt.");
  for (const auto& k : komps) {
    if (k.BitDepth < 1) Kaputt("unsinnige Bittiefe.");
    if (k.BitDepth > 31)
      throw NichtUnterstuetzt("JPEG 2000: Bittiefen ueber 31 Bit sind nicht unterstuetzt (hier " +
                              std::to_string(k.BitDepth) + ").");
  }
  const std::int64_t bw = cs.Width, bh = cs.Height;
  if (bw < 1 || bh < 1) Kaputt("unsinnige Bildmasse.");
  if (UeberBildpunktgrenze(bw, bh)) throw GrenzeUeberschritten::Bildpunkte("JPEG 2000", bw, bh, Bildpunktgrenze());
  if (cs.TileWidth < 1 || cs.TileHeight < 1) Kaputt("unsinnige Kachelmasse.");
  if (bw * bh * static_cast<std::int64_t>(komps.size()) > HoechstensAbtastwerte)
    throw NichtUnterstuetzt("JPEG 2000: Bilder mit mehr als 256000000 Abtastwerten werden nicht dekodiert.");
  if (!st.PrecinctExponents->empty()) {
    if (static_cast<std::int32_t>(st.PrecinctExponents->size()) < nl + 1)
      Kaputt("der COD nennt zu wenige Precinct-Masse.");
    for (std::int32_t r = 1; r <= nl; ++r) {
      const std::int32_t e = (*st.PrecinctExponents)[static_cast<std::size_t>(r)];
      if ((e & 0x0F) == 0 || (e >> 4) == 0) Kaputt("ab Aufloesung 1 muss das Precinct-Mass groesser als 1 sein.");
    }
  }
  const auto qcd = FindQcdSegment(d);
  const Jpeg2000Quantization2 q = Jpeg2000QcdParser::Parse(qcd, 3 * nl + 1);
  if (static_cast<std::int32_t>(q.Bands->size()) != 3 * nl + 1) Kaputt("QCD-Teilbandzahl passt nicht zur Zerlegung.");
  // The tile grid must start at or before the image and reach into it (T.800's rule).
  if (cs.XTOsiz > cs.XOsiz || cs.YTOsiz > cs.YOsiz || std::int64_t(cs.XTOsiz) + cs.XTsiz <= cs.XOsiz ||
      std::int64_t(cs.YTOsiz) + cs.YTsiz <= cs.YOsiz)
    Kaputt("die Kachelaufteilung passt nicht zum Bild.");

  Jpeg2000Image bild;
  bild.Width = cs.Width;
  bild.Height = cs.Height;
  bild.Components = static_cast<std::int32_t>(komps.size());
  std::vector<std::vector<std::int32_t>> ebenen(komps.size());
  std::vector<std::int32_t> tiefe;
  for (std::size_t c = 0; c < komps.size(); ++c) tiefe.push_back(komps[c].BitDepth);
  const std::int32_t quer = cs.get_TilesAcross(), runter = cs.get_TilesDown();
  // The planes are made once every tile is known to have parts: a grid the data do not
  // hold ends before them.
  for (std::int64_t t = 0; t < std::int64_t(quer) * runter; ++t)
    if (t > 65535 || !teile.contains(static_cast<std::int32_t>(t)))
      Kaputt("die Kachel " + std::to_string(t) + " fehlt im Codestream.");
  for (auto& e : ebenen) e.assign(static_cast<std::size_t>(bw * bh), 0);

  // The walk over the grid ends at the first tile without tile-parts, so a huge grid of
  // a small file ends early (tile indices have 16 bits).
  const Kopf kopf{cs, q, nl};
  std::vector<std::uint8_t> puffer;
  for (std::int32_t i = 0; i < runter; ++i)
    for (std::int32_t m = 0; m < quer; ++m) {
      const std::int64_t t = m + std::int64_t(quer) * i;
      const auto it = t <= 65535 ? teile.find(static_cast<std::int32_t>(t)) : teile.end();
      if (it == teile.end()) Kaputt("die Kachel " + std::to_string(t) + " fehlt im Codestream.");
      const Jpeg2000Rect tile{std::max<std::int64_t>(cs.XTOsiz + std::int64_t(m) * cs.XTsiz, cs.XOsiz),
                              std::max<std::int64_t>(cs.YTOsiz + std::int64_t(i) * cs.YTsiz, cs.YOsiz),
                              std::min<std::int64_t>(cs.XTOsiz + std::int64_t(m + 1) * cs.XTsiz, cs.Xsiz),
                              std::min<std::int64_t>(cs.YTOsiz + std::int64_t(i + 1) * cs.YTsiz, cs.Ysiz)};
      if (tile.Leer()) Kaputt("die Kachelaufteilung passt nicht zum Bild.");
      Bytes kachel;
      for (const auto& tp : it->second)
        if (tp.DataOffset < 0 || tp.DataLength < 0 || tp.DataOffset + tp.DataLength > std::int64_t(d.size()))
          Kaputt("die Kacheldaten liegen ausserhalb des Codestreams.");
      if (it->second.size() == 1) {
        kachel = d.subspan(static_cast<std::size_t>(it->second[0].DataOffset),
                           static_cast<std::size_t>(it->second[0].DataLength));
      } else {
        puffer.clear();
        for (const auto& tp : it->second)
          puffer.insert(puffer.end(), d.begin() + tp.DataOffset, d.begin() + tp.DataOffset + tp.DataLength);
        kachel = puffer;
      }
      if (st.Reversible)
        Kachel<std::int32_t>(kopf, kachel, tile, bild, ebenen);
      else
        Kachel<float>(kopf, kachel, tile, bild, ebenen);
    }
  bild.Samples = MacheListe(std::move(ebenen));
  bild.Precision = MacheListe(std::move(tiefe));
  return bild;
}

}  // namespace ostrel::imaging
