// The pieces of the JPEG 2000 decoder on their own: band geometry, progression, the
// packet bit reader, pass counts, tag trees, the MQ decoder, code-blocks and wavelets.
// Encoders written here from T.800 (forward 5/3, MQ coder, tag trees) make the data
// whose decoding must give back what went in.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <tuple>

#include "base/fehler.h"
#include "imaging/jpeg2000/jpeg2000_intern.h"

namespace ostrel::imaging {
namespace {

using S = Jpeg2000Subband;

std::vector<std::tuple<S, std::int64_t, std::int64_t>> Groessen(const std::vector<Jpeg2000Band>& b) {
  std::vector<std::tuple<S, std::int64_t, std::int64_t>> aus;
  for (const auto& x : b) aus.emplace_back(x.Orientation, x.Bereich.Breite(), x.Bereich.Hoehe());
  return aus;
}

TEST(Jpeg2000Geometrie, BaenderAmUrsprungUndAufDemRaster) {
  using G = std::vector<std::tuple<S, std::int64_t, std::int64_t>>;
  EXPECT_EQ(Groessen(Jpeg2000Geometry::Subbands(5, 3, 1)),
            (G{{S::LL, 3, 2}, {S::HL, 2, 2}, {S::LH, 3, 1}, {S::HH, 2, 1}}));
  EXPECT_EQ(Groessen(Jpeg2000Geometry::Subbands(1, 1, 2)),
            (G{{S::LL, 1, 1},
                {S::HL, 0, 1}, {S::LH, 1, 0}, {S::HH, 0, 0},
                {S::HL, 0, 1}, {S::LH, 1, 0}, {S::HH, 0, 0}}));
  EXPECT_EQ(Groessen(Jpeg2000Geometry::Subbands(7, 9, 0)), (G{{S::LL, 7, 9}}));
  // A tile starting at x = 100 with five levels: at the third level its 25 columns
  // split into 12 low-pass and 13 high-pass ones (from 0 it would be 13 and 12).
  const auto b = Jpeg2000Geometry::Subbands(Jpeg2000Rect{100, 0, 200, 100}, 5);
  EXPECT_EQ(b[7].Orientation, S::HL);
  EXPECT_EQ(b[7].Bereich.Breite(), 13);
  EXPECT_EQ(Jpeg2000Geometry::Aufloesung(Jpeg2000Rect{100, 0, 200, 100}, 5, 2).Breite(), 12);
  // 32 levels are computed exactly (shifts in 64 bits).
  const auto tief = Jpeg2000Geometry::Subbands(Jpeg2000Rect{0, 0, 1, 1}, 32);
  EXPECT_EQ(tief.size(), 97u);
  EXPECT_EQ(tief[0].Bereich.Breite(), 1);
  EXPECT_THROW(Jpeg2000Geometry::Subbands(0, 3, 1), BereichsFehler);
  EXPECT_THROW(Jpeg2000Geometry::Subbands(3, 3, -1), BereichsFehler);
}

TEST(Jpeg2000Geometrie, PcrlAufSechzehnMalAcht) {
  const auto exps = MacheListe<std::int32_t>({0x22, 0x22});
  const Jpeg2000Rect tile{0, 0, 16, 8};
  const auto res = Jpeg2000Precincts::Resolutions(tile, 1, exps);
  EXPECT_EQ(res[0].Quer, 2);
  EXPECT_EQ(res[0].Runter, 1);
  EXPECT_EQ(res[1].Quer, 4);
  EXPECT_EQ(res[1].Runter, 2);
  std::vector<std::pair<std::int32_t, std::int64_t>> folge;
  Jpeg2000Progression::Order(3, 1, 1, 1, tile, res, [&](const Jpeg2000Packet& p) {
    folge.emplace_back(p.Resolution, p.Precinct);
    return true;
  });
  EXPECT_EQ(folge, (std::vector<std::pair<std::int32_t, std::int64_t>>{
                       {0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}}));
  EXPECT_THROW(Jpeg2000Progression::Order(5, 1, 1, 1, tile, res, [](const Jpeg2000Packet&) { return true; }),
               NichtUnterstuetzt);
}

RC_GTEST_PROP(Jpeg2000Geometrie, JedeOrdnungBesuchtJedesPaketEinmal, ()) {
  const std::int32_t nl = *rc::gen::inRange(0, 4);
  const std::int64_t x0 = *rc::gen::inRange(0, 40), y0 = *rc::gen::inRange(0, 40);
  const Jpeg2000Rect tile{x0, y0, x0 + *rc::gen::inRange(1, 70), y0 + *rc::gen::inRange(1, 70)};
  std::vector<std::int32_t> e;
  for (std::int32_t r = 0; r <= nl; ++r)
    e.push_back(*rc::gen::inRange(r == 0 ? 0 : 1, 5) | (*rc::gen::inRange(r == 0 ? 0 : 1, 5) << 4));
  const auto res = Jpeg2000Precincts::Resolutions(tile, nl, MacheListe(e));
  const std::int32_t schichten = *rc::gen::inRange(1, 3), komp = *rc::gen::inRange(1, 3);
  std::multiset<std::tuple<int, int, int, std::int64_t>> soll, ist;
  for (std::int32_t l = 0; l < schichten; ++l)
    for (std::int32_t r = 0; r <= nl; ++r)
      for (std::int32_t c = 0; c < komp; ++c)
        for (std::int64_t p = 0; p < res[r].Quer * res[r].Runter; ++p) soll.insert({l, r, c, p});
  const std::int32_t ordnung = *rc::gen::inRange(0, 5);
  Jpeg2000Progression::Order(ordnung, schichten, nl, komp, tile, res, [&](const Jpeg2000Packet& p) {
    ist.insert({p.Layer, p.Resolution, p.Component, p.Precinct});
    return true;
  });
  RC_ASSERT(ist == soll);
}

TEST(Jpeg2000Pakete, BitleserUndPassZahlen) {
  // After FF the next byte gives only its seven low bits.
  const std::vector<std::uint8_t> ff{0xFF, 0x7F};
  Jpeg2000PacketBitReader r(ff, 0);
  EXPECT_EQ(r.ReadBits(8), 0xFF);
  EXPECT_EQ(r.ReadBits(7), 0x7F);
  EXPECT_EQ(r.Ende(), 2);
  // A header ending on FF keeps the stuffed byte after it.
  Jpeg2000PacketBitReader e(ff, 0);
  e.ReadBits(3);
  EXPECT_EQ(e.Ende(), 2);
  // Pass counts at the limits of their four codes, and reading past the end gives zeros.
  struct Fall {
    std::vector<std::uint8_t> bytes;
    std::int32_t passes;
  };
  for (const Fall& f : std::vector<Fall>{{{0x00}, 1},
                                         {{0x80}, 2},
                                         {{0xE0}, 5},               // 11 10
                                         {{0xFF, 0x00}, 36},        // 11 11 1111|0 after FF
                                         {{0xFF, 0x7F, 0x80}, 164}}) {  // 11 11 11111 1111111
    Jpeg2000PacketBitReader b(f.bytes, 0);
    EXPECT_EQ(Jpeg2000PacketHeader::DecodeNumPasses(b), f.passes);
  }
  Jpeg2000PacketBitReader leer(std::vector<std::uint8_t>{}, 0);
  EXPECT_EQ(leer.ReadBits(9), 0);
}

// A tile of `seite` square without decomposition, Mb = 8, code-blocks of 2^cbLog.
TileGeometry EineStufe(std::int64_t seite, std::int32_t cbLog) {
  const Jpeg2000Rect tile{0, 0, seite, seite};
  TileGeometry g;
  g.Bands = Jpeg2000Geometry::Subbands(tile, 0);
  g.Resolutions = Jpeg2000Precincts::Resolutions(tile, 0, MacheListe<std::int32_t>());
  g.MagnitudeBits = {8};
  g.XcbLog = g.YcbLog = cbLog;
  return g;
}

// One packet-header bit decides inclusion for a precinct of a million 4 x 4 code-blocks
// (its tree's root): no code-block is made, and the next packet starts a byte later.
TEST(Jpeg2000Pakete, EinBitFuerEineMillionBloeckeMachtKeinen) {
  const TileGeometry g = EineStufe(4096, 2);
  TileComponentState z;
  z.Geometrie = &g;
  const std::vector<std::uint8_t> d{0x80, 0x80};
  EXPECT_EQ(DecodePacket(d, 0, 0, 0, 0, z, false, false), 1);
  const PrecinctBand& pb = z.Precinct(0, 0).Bands.at(0);
  EXPECT_EQ(std::int64_t{pb.Quer} * pb.Runter, 1024 * 1024);
  EXPECT_TRUE(pb.Blocks.empty());
}

TEST(Jpeg2000Pakete, EinschlussInSchichtZweiUndWachsendesLblock) {
  // One 4 x 4 block.
  const TileGeometry g = EineStufe(4, 6);
  TileComponentState z;
  z.Geometrie = &g;
  const std::vector<std::uint8_t> d{
      0x80,                    // layer 0: not empty, inclusion 0 (value above 0)
      0x80,                    // layer 1: inclusion 0 again (value above 1)
      0xC0, 0x42, 0xAB,        // layer 2: included, 7 zero planes, 1 pass, 3 length bits: 1 byte
      0xD8, 0x40, 0x01, 0x02,  // layer 3: included, 1 pass, Lblock + 2 = 5, 5 length bits: 2 bytes
      0x00};                   // layer 4: empty
  std::int64_t pos = 0;
  std::vector<std::int64_t> stellen;
  for (std::int32_t l = 0; l < 5; ++l) stellen.push_back(pos = DecodePacket(d, pos, l, 0, 0, z, false, false));
  EXPECT_EQ(stellen, (std::vector<std::int64_t>{1, 2, 5, 9, 10}));
  const BlockState& b = z.Precinct(0, 0).Bands[0].Blocks.at(0);
  EXPECT_TRUE(b.Included);
  EXPECT_EQ(b.BitPlanes, 1);
  EXPECT_EQ(b.Lblock, 5);
  EXPECT_EQ(b.Passes, 2);
  EXPECT_EQ(b.Data, (std::vector<std::uint8_t>{0xAB, 0x01, 0x02}));
  // Past the end of the data every packet is empty and leaves the position.
  EXPECT_EQ(DecodePacket(d, 10, 5, 0, 0, z, false, false), 10);
}

// T.800 B.10.2 from the encoder's side, for the round trip.
struct TagBaumKodierer {
  std::vector<std::vector<std::int32_t>> wert, unten;
  std::vector<std::pair<std::int32_t, std::int32_t>> groesse;
  TagBaumKodierer(const std::vector<std::int32_t>& blaetter, std::int32_t w, std::int32_t h) {
    wert.push_back(blaetter);
    groesse.push_back({w, h});
    while (w > 1 || h > 1) {
      const std::int32_t nw = (w + 1) / 2, nh = (h + 1) / 2;
      std::vector<std::int32_t> v(std::size_t(nw) * nh, 1 << 30);
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
          v[(y / 2) * nw + x / 2] = std::min(v[(y / 2) * nw + x / 2], wert.back()[y * w + x]);
      wert.push_back(v);
      groesse.push_back({nw, nh});
      w = nw;
      h = nh;
    }
    for (const auto& v : wert) unten.emplace_back(v.size(), 0);
  }
  void Kodiere(std::int32_t x, std::int32_t y, std::int32_t schwelle, std::vector<int>& bits) {
    std::int32_t low = 0;
    for (std::size_t i = wert.size(); i-- > 0;) {
      const std::size_t k = (x >> i) + (y >> i) * groesse[i].first;
      if (unten[i][k] < low) unten[i][k] = low;
      while (unten[i][k] < schwelle) {
        if (unten[i][k] >= wert[i][k]) {
          bits.push_back(1);
          unten[i][k] = schwelle + (1 << 20);  // known: nothing more is sent
          break;
        }
        bits.push_back(0);
        ++unten[i][k];
      }
      low = std::min(unten[i][k], wert[i][k]);
    }
  }
};

RC_GTEST_PROP(Jpeg2000Pakete, TagBaeumeGebenIhreWerteZurueck, ()) {
  const std::int32_t w = *rc::gen::inRange(1, 9), h = *rc::gen::inRange(1, 9);
  const auto blaetter = *rc::gen::container<std::vector<std::int32_t>>(std::size_t(w) * h, rc::gen::inRange(0, 6));
  TagBaumKodierer kod(blaetter, w, h);
  Jpeg2000TagTree baum(w, h);
  // Thresholds rise as layers do; each leaf is asked at each threshold once.
  for (std::int32_t schwelle = 1; schwelle <= 7; ++schwelle)
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) {
        std::vector<int> bits;
        kod.Kodiere(x, y, schwelle, bits);
        std::size_t i = 0;
        const std::int32_t v = baum.DecodeValue(x, y, schwelle, [&] { return i < bits.size() ? bits[i++] : 0; });
        RC_ASSERT(i == bits.size());
        RC_ASSERT(v == std::min(blaetter[y * w + x], schwelle));
      }
}

// The MQ encoder of T.800 C.2 (software conventions), for the round trip.
struct MqKodierer {
  std::uint32_t a = 0x8000, c = 0;
  int ct = 12;
  std::vector<std::uint8_t> aus{0};  // aus[0] stands for the byte before the first
  std::size_t bp = 0;
  void ByteOut() {
    if (aus[bp] == 0xFF) {
      aus.push_back(static_cast<std::uint8_t>(c >> 20));
      ++bp;
      c &= 0xFFFFF;
      ct = 7;
    } else if (c < 0x8000000) {
      aus.push_back(static_cast<std::uint8_t>(c >> 19));
      ++bp;
      c &= 0x7FFFF;
      ct = 8;
    } else {
      ++aus[bp];
      if (aus[bp] == 0xFF) {
        c &= 0x7FFFFFF;
        aus.push_back(static_cast<std::uint8_t>(c >> 20));
        ++bp;
        c &= 0xFFFFF;
        ct = 7;
      } else {
        aus.push_back(static_cast<std::uint8_t>(c >> 19));
        ++bp;
        c &= 0x7FFFF;
        ct = 8;
      }
    }
  }
  void Renorm() {
    do {
      a <<= 1;
      c <<= 1;
      if (--ct == 0) ByteOut();
    } while ((a & 0x8000) == 0);
  }
  void Kodiere(std::uint8_t& cx, int d) {
    const MqStates& t = MqStates::Tabelle();
    const std::uint32_t qe = t.Qe[cx];
    if (d == (cx & 1)) {
      a -= qe;
      if ((a & 0x8000) == 0) {
        if (a < qe) a = qe;
        else c += qe;
        cx = t.NachMps[cx];
        Renorm();
      } else {
        c += qe;
      }
    } else {
      a -= qe;
      if (a < qe) c += qe;
      else a = qe;
      cx = t.NachLps[cx];
      Renorm();
    }
  }
  std::vector<std::uint8_t> Ende() {
    const std::uint32_t temp = c + a;
    c |= 0xFFFF;
    if (c >= temp) c -= 0x8000;
    c <<= ct;
    ByteOut();
    c <<= ct;
    ByteOut();
    std::vector<std::uint8_t> r(aus.begin() + 1, aus.end());
    if (!r.empty() && r.back() == 0xFF) r.pop_back();
    return r;
  }
};

RC_GTEST_PROP(Jpeg2000Mq, ZufaelligeEntscheidungenKommenZurueck, ()) {
  const auto n = *rc::gen::inRange(0, 3000);
  const int schiefe = *rc::gen::inRange(1, 20);
  std::vector<std::pair<int, int>> folge;
  for (int i = 0; i < n; ++i)
    folge.emplace_back(*rc::gen::inRange(0, 19), *rc::gen::inRange(0, 20) < schiefe ? 1 : 0);
  std::uint8_t ke[19], kd[19];
  for (int i = 0; i < 19; ++i) ke[i] = kd[i] = static_cast<std::uint8_t>(Jpeg2000Ebcot::InitialContext(i));
  MqKodierer kod;
  for (const auto& [k, d] : folge) kod.Kodiere(ke[k], d);
  const auto bytes = kod.Ende();
  MqDecoder dek(bytes);
  for (const auto& [k, d] : folge) RC_ASSERT(dek.Decode(kd[k]) == d);
}

TEST(Jpeg2000Ebcot, KleinsteBloeckeUndLeereDaten) {
  // Bit-planes or passes 0: zeros without reading.
  EXPECT_EQ(Jpeg2000Ebcot::Decode({}, 2, 2, 0, S::LL, 5), std::vector<std::int32_t>(4, 0));
  EXPECT_EQ(Jpeg2000Ebcot::Decode({}, 2, 2, 4, S::LL, 0), std::vector<std::int32_t>(4, 0));
  EXPECT_THROW(Jpeg2000Ebcot::Decode({}, 0, 2, 4, S::LL, 1), BereichsFehler);
  // 1 x 1, one plane, one pass: a decision in context 0, then the sign in context 9,
  // as the encoder made them.
  for (int v : {0, 1, -1}) {
    std::uint8_t cx[19];
    for (int i = 0; i < 19; ++i) cx[i] = static_cast<std::uint8_t>(Jpeg2000Ebcot::InitialContext(i));
    MqKodierer kod;
    kod.Kodiere(cx[0], v != 0);
    if (v != 0) kod.Kodiere(cx[9], v < 0);
    EXPECT_EQ(Jpeg2000Ebcot::Decode(kod.Ende(), 1, 1, 1, S::LL, 1), std::vector<std::int32_t>{v});
  }
  // An all-FF stream (empty data, or a marker FF 90) decodes to something without failing.
  EXPECT_EQ(Jpeg2000Ebcot::Decode({}, 4, 4, 3, S::HH, 7).size(), 16u);
  const std::vector<std::uint8_t> marke{0xFF, 0x90};
  EXPECT_EQ(Jpeg2000Ebcot::Decode(marke, 3, 5, 3, S::HL, 7),
            Jpeg2000Ebcot::Decode({}, 3, 5, 3, S::HL, 7));
  EXPECT_THROW(Jpeg2000Ebcot::Decode({}, 4, 4, 32, S::LL, 1), NichtUnterstuetzt);
}

RC_GTEST_PROP(Jpeg2000Ebcot, NachDemCleanupVonEbeneEinsSitztJederWertInDerMitte, ()) {
  // Stopped after the cleanup pass of bit-plane 1 (3P - 5 passes), every coefficient
  // lacks only bit 0 and is placed at the middle: all non-zero magnitudes are odd.
  const auto daten = *rc::gen::container<std::vector<std::uint8_t>>(rc::gen::arbitrary<std::uint8_t>());
  const std::int32_t w = *rc::gen::inRange(1, 20), h = *rc::gen::inRange(1, 20), p = *rc::gen::inRange(2, 9);
  const auto lage = static_cast<S>(*rc::gen::inRange(0, 4));
  for (const std::int32_t v : Jpeg2000Ebcot::Decode(daten, w, h, p, lage, 3 * p - 5)) RC_ASSERT(v == 0 || (v & 1) != 0);
}

TEST(Jpeg2000Wavelet, SpiegelUndKurzeZeilen) {
  struct Fall {
    std::int64_t i, n, soll;
  };
  for (const Fall& f : std::vector<Fall>{{-1, 5, 1}, {5, 5, 3}, {-1, 2, 1}, {2, 2, 0}, {3, 1, 0}, {9, 4, 3}})
    EXPECT_EQ(Jpeg2000Wavelet::Mirror(f.i, f.n), f.soll) << f.i << " " << f.n;
  // [L, H]: x0 = L - floor((2H + 2) / 4), x1 = H + x0.
  std::int32_t z[2] = {10, 3};
  Jpeg2000Wavelet::Inverse1D(z, 2, false);
  EXPECT_EQ(z[0], 10 - 2);
  EXPECT_EQ(z[1], 3 + 8);
  // A lone sample at an odd position is the high-pass one, halved.
  std::int32_t e[1] = {-6};
  Jpeg2000Wavelet::Inverse1D(e, 1, true);
  EXPECT_EQ(e[0], -3);
  // Overflowing sums wrap instead of being undefined.
  std::int32_t w[3] = {INT32_MAX, INT32_MAX, INT32_MAX};
  Jpeg2000Wavelet::Inverse1D(w, 3, false);
}

// The forward 5/3 of T.800 F.4 on one line whose first sample sits at position i0.
void Vorwaerts1D(std::vector<std::int32_t>& x, std::int64_t i0) {
  const std::int64_t n = static_cast<std::int64_t>(x.size());
  if (n == 1) {
    if (i0 & 1) x[0] *= 2;
    return;
  }
  auto at = [&](std::int64_t j) { return x[Jpeg2000Wavelet::Mirror(j, n)]; };
  for (std::int64_t j = 0; j < n; ++j)
    if ((i0 + j) & 1) x[j] -= (at(j - 1) + at(j + 1)) >> 1;
  for (std::int64_t j = 0; j < n; ++j)
    if (!((i0 + j) & 1)) x[j] += (at(j - 1) + at(j + 1) + 2) >> 2;
}

RC_GTEST_PROP(Jpeg2000Wavelet, Vorwaerts53DannRueckwaertsGibtJedeEbeneZurueck, ()) {
  const std::int64_t x0 = *rc::gen::inRange(0, 9), y0 = *rc::gen::inRange(0, 9);
  const std::int64_t w = *rc::gen::inRange(1, 40), h = *rc::gen::inRange(1, 40);
  const std::int32_t nl = *rc::gen::inRange(0, 6);
  const Jpeg2000Rect tc{x0, y0, x0 + w, y0 + h};
  const auto ebene = *rc::gen::container<std::vector<std::int32_t>>(std::size_t(w * h), rc::gen::inRange(-5000, 5000));
  // Forward, level by level: columns, then rows (the inverse undoes rows first), then
  // split the result into its four bands.
  const auto baender = Jpeg2000Geometry::Subbands(tc, nl);
  std::vector<std::vector<std::int32_t>> b(baender.size());
  std::vector<std::int32_t> cur = ebene;
  for (std::int32_t r = nl; r >= 1; --r) {
    const auto rr = Jpeg2000Geometry::Aufloesung(tc, nl, r);
    const std::int64_t rw = rr.Breite(), rh = rr.Hoehe();
    for (std::int64_t x = 0; x < rw; ++x) {
      std::vector<std::int32_t> sp(rh);
      for (std::int64_t y = 0; y < rh; ++y) sp[y] = cur[y * rw + x];
      Vorwaerts1D(sp, rr.Y0);
      for (std::int64_t y = 0; y < rh; ++y) cur[y * rw + x] = sp[y];
    }
    for (std::int64_t y = 0; y < rh; ++y) {
      std::vector<std::int32_t> z(cur.begin() + y * rw, cur.begin() + (y + 1) * rw);
      Vorwaerts1D(z, rr.X0);
      std::copy(z.begin(), z.end(), cur.begin() + y * rw);
    }
    std::vector<std::int32_t> ll, hl, lh, hh;
    for (std::int64_t y = 0; y < rh; ++y)
      for (std::int64_t x = 0; x < rw; ++x) {
        const bool hx = (rr.X0 + x) & 1, hy = (rr.Y0 + y) & 1;
        (hy ? (hx ? hh : lh) : (hx ? hl : ll)).push_back(cur[y * rw + x]);
      }
    const std::size_t k = static_cast<std::size_t>(3 * r - 2);
    b[k] = hl;
    b[k + 1] = lh;
    b[k + 2] = hh;
    RC_ASSERT(static_cast<std::int64_t>(hl.size()) == baender[k].Bereich.Breite() * baender[k].Bereich.Hoehe());
    cur = ll;
  }
  for (std::int32_t r = 1; r <= nl; ++r) {
    const std::size_t k = static_cast<std::size_t>(3 * r - 2);
    cur = Jpeg2000Dwt::Stufe(cur, b[k], b[k + 1], b[k + 2], Jpeg2000Geometry::Aufloesung(tc, nl, r));
  }
  RC_ASSERT(cur == ebene);
}

// A 9/7 level made in place in an integer field holding float bits, the bands in their
// nested layout inside a wider field: bit for bit the level Stufe makes of separate bands,
// odd origins and one-sample sides included, and nothing outside the level touched.
RC_GTEST_PROP(Jpeg2000Wavelet, AmOrtGleichDerStufe, ()) {
  const std::int64_t x0 = *rc::gen::inRange(0, 4), y0 = *rc::gen::inRange(0, 4);
  const std::int64_t w = *rc::gen::inRange(1, 90), h = *rc::gen::inRange(1, 40);
  const Jpeg2000Rect tc{x0, y0, x0 + w, y0 + h};
  const auto baender = Jpeg2000Geometry::Subbands(tc, 1);
  std::vector<std::vector<float>> b;
  for (const auto& band : baender) {
    std::vector<float> v(static_cast<std::size_t>(band.Bereich.Breite() * band.Bereich.Hoehe()));
    for (float& x : v) x = static_cast<float>(*rc::gen::inRange(-4000, 4000)) * 0.37f;
    b.push_back(v);
  }
  const auto ganz = Jpeg2000Dwt::Stufe(b[0], b[1], b[2], b[3], tc);
  const std::int64_t abstand = w + 3, nl = baender[0].Bereich.Breite(), hl = baender[0].Bereich.Hoehe();
  constexpr std::int32_t Rand = 0x7F00FF00;
  std::vector<std::int32_t> feld(static_cast<std::size_t>(abstand * (h + 1)), Rand);
  const auto lege = [&](const std::vector<float>& v, const Jpeg2000Band& band, std::int64_t ox, std::int64_t oy) {
    const std::int64_t bw = band.Bereich.Breite();
    for (std::int64_t y = 0; y < band.Bereich.Hoehe(); ++y)
      for (std::int64_t x = 0; x < bw; ++x)
        feld[static_cast<std::size_t>((oy + y) * abstand + ox + x)] =
            std::bit_cast<std::int32_t>(v[static_cast<std::size_t>(y * bw + x)]);
  };
  lege(b[0], baender[0], 0, 0);
  lege(b[1], baender[1], nl, 0);
  lege(b[2], baender[2], 0, hl);
  lege(b[3], baender[3], nl, hl);
  Jpeg2000Dwt::AmOrtPuffer puffer;
  Jpeg2000Dwt::StufeAmOrt(feld.data(), abstand, tc, puffer);
  for (std::int64_t y = 0; y <= h; ++y)
    for (std::int64_t x = 0; x < abstand; ++x) {
      const std::int32_t ist = feld[static_cast<std::size_t>(y * abstand + x)];
      if (x < w && y < h)
        RC_ASSERT(ist == std::bit_cast<std::int32_t>(ganz[static_cast<std::size_t>(x + y * w)]));
      else
        RC_ASSERT(ist == Rand);
    }
}

// The code-block decoder as the rules read it, sample by sample, each context counted
// from the neighbours when it is needed, over the arithmetic decoder on its own: the
// decoder's flag words, column tests and register copies must give the same values.
struct EinfacherBlock {
  std::int32_t w, h;
  S lage;
  std::vector<std::int32_t> betrag, negativ, sig, verfeinert, besucht, ebene;
  MqDecoder mq;
  std::uint8_t cx[19];
  EinfacherBlock(Bytes d, std::int32_t w_, std::int32_t h_, S o)
      : w(w_), h(h_), lage(o), betrag(w * h), negativ(w * h), sig(w * h), verfeinert(w * h), besucht(w * h),
        ebene(w * h), mq(d) {
    for (int i = 0; i < 19; ++i) cx[i] = static_cast<std::uint8_t>(Jpeg2000Ebcot::InitialContext(i));
  }
  int Sig(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : sig[y * w + x]; }
  int Bit(int k) { return mq.Decode(cx[k]); }
  int Null(int x, int y) const {
    int hz = Sig(x - 1, y) + Sig(x + 1, y), v = Sig(x, y - 1) + Sig(x, y + 1);
    const int d = Sig(x - 1, y - 1) + Sig(x + 1, y - 1) + Sig(x - 1, y + 1) + Sig(x + 1, y + 1);
    if (lage == S::HH) {
      const int summe = hz + v;
      if (d >= 3) return 8;
      if (d == 2) return summe >= 1 ? 7 : 6;
      if (d == 1) return summe >= 2 ? 5 : (summe == 1 ? 4 : 3);
      return summe >= 2 ? 2 : summe;
    }
    if (lage == S::HL) std::swap(hz, v);
    if (hz == 2) return 8;
    if (hz == 1) return v >= 1 ? 7 : (d >= 1 ? 6 : 5);
    if (v == 2) return 4;
    if (v == 1) return 3;
    return d >= 2 ? 2 : d;
  }
  int Beitrag(int x, int y) const { return Sig(x, y) ? (negativ[y * w + x] ? -1 : 1) : 0; }
  void Werde(int x, int y, int b) {
    const int i = y * w + x;
    const int hs = std::clamp(Beitrag(x - 1, y) + Beitrag(x + 1, y), -1, 1);
    const int vs = std::clamp(Beitrag(x, y - 1) + Beitrag(x, y + 1), -1, 1);
    int k, umkehr = 0;
    if (hs > 0) {
      k = vs > 0 ? 13 : (vs == 0 ? 12 : 11);
    } else if (hs < 0) {
      k = vs > 0 ? 11 : (vs == 0 ? 12 : 13);
      umkehr = 1;
    } else {
      k = vs == 0 ? 9 : 10;
      umkehr = vs < 0;
    }
    sig[i] = 1;
    betrag[i] |= 1 << b;
    ebene[i] = b;
    negativ[i] = Bit(k) ^ umkehr;
  }
  template <class F>
  void Abtasten(F&& f) {
    for (int y0 = 0; y0 < h; y0 += 4)
      for (int x = 0; x < w; ++x)
        for (int y = y0; y < std::min(y0 + 4, h); ++y) f(x, y);
  }
  void Signifikanz(int b) {
    Abtasten([&](int x, int y) {
      const int i = y * w + x;
      if (sig[i] || Null(x, y) == 0) return;
      besucht[i] = 1;
      if (Bit(Null(x, y))) Werde(x, y, b);
    });
  }
  void Verfeinerung(int b) {
    Abtasten([&](int x, int y) {
      const int i = y * w + x;
      if (!sig[i] || besucht[i]) return;
      int nachbarn = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) nachbarn += (dx || dy) ? Sig(x + dx, y + dy) : 0;
      if (Bit(verfeinert[i] ? 16 : (nachbarn ? 15 : 14))) betrag[i] |= 1 << b;
      ebene[i] = b;
      verfeinert[i] = 1;
    });
  }
  void Aufraeumen(int b) {
    for (int y0 = 0; y0 < h; y0 += 4)
      for (int x = 0; x < w; ++x) {
        const int y1 = std::min(y0 + 4, h);
        int y = y0;
        bool lauf = y1 - y0 == 4;
        for (int r = y0; r < y1; ++r) lauf = lauf && !sig[r * w + x] && !besucht[r * w + x] && Null(x, r) == 0;
        if (lauf) {
          if (!Bit(17)) continue;
          const int hoch = Bit(18);
          y = y0 + ((hoch << 1) | Bit(18));
          Werde(x, y, b);
          ++y;
        }
        for (; y < y1; ++y)
          if (!sig[y * w + x] && !besucht[y * w + x] && Bit(Null(x, y))) Werde(x, y, b);
        for (int r = y0; r < y1; ++r) besucht[r * w + x] = 0;
      }
  }
  void Lauf(int ebenen, int passes) {
    int gelaufen = 0;
    for (int b = ebenen - 1; b >= 0; --b) {
      if (b != ebenen - 1) {
        Signifikanz(b);
        if (++gelaufen == passes) return;
        Verfeinerung(b);
        if (++gelaufen == passes) return;
      }
      Aufraeumen(b);
      if (++gelaufen == passes) return;
    }
  }
};

RC_GTEST_PROP(Jpeg2000Ebcot, GleichDemDecoderNachDenRegeln, ()) {
  const auto daten = *rc::gen::container<std::vector<std::uint8_t>>(rc::gen::arbitrary<std::uint8_t>());
  const std::int32_t w = *rc::gen::inRange(1, 21), h = *rc::gen::inRange(1, 21), p = *rc::gen::inRange(1, 11);
  const std::int32_t passes = *rc::gen::inRange(0, 3 * p);
  const auto lage = static_cast<S>(*rc::gen::inRange(0, 4));
  std::vector<std::uint8_t> null;
  const auto werte = Jpeg2000Ebcot::Decode(daten, w, h, p, lage, passes, &null);
  EinfacherBlock e(daten, w, h, lage);
  if (passes > 0) e.Lauf(p, passes);
  for (std::int32_t i = 0; i < w * h; ++i) {
    std::int32_t m = e.betrag[i];
    const bool bisNull = m != 0 && e.ebene[i] == 0;
    if (m != 0 && e.ebene[i] > 0) m |= 1 << (e.ebene[i] - 1);
    RC_ASSERT(werte[i] == (e.negativ[i] ? -m : m));
    RC_ASSERT(null[i] == (bisNull ? 1 : 0));
  }
}

TEST(Jpeg2000Quantisierung, StileUndSchritte) {
  const std::vector<std::uint8_t> stil1{0x21, 0x48, 0x00};
  const auto q = Jpeg2000QcdParser::Parse(stil1, 7);
  std::vector<std::int32_t> e;
  for (const auto& b : *q.Bands) e.push_back(b.Exponent);
  EXPECT_EQ(e, (std::vector<std::int32_t>{9, 9, 9, 9, 8, 8, 8}));
  EXPECT_EQ(q.GuardBits, 1);
  const std::vector<std::uint8_t> stil2{0x42, 0x4F, 0xFF};
  const auto q2 = Jpeg2000QcdParser::Parse(stil2, 1);
  EXPECT_EQ(q2.Style, 2);
  EXPECT_EQ(q2.GuardBits, 2);
  EXPECT_EQ((*q2.Bands)[0], (Jpeg2000SubbandQuant{9, 2047}));
  EXPECT_EQ(Jpeg2000Quantization::StepSize(9, 9, 0), 1.0);
  EXPECT_EQ(Jpeg2000Quantization::StepSize(8, 9, 1024), 0.75);
  EXPECT_EQ(Jpeg2000Quantization::Dequantize(-3, 0.5, 0), -1.5);
  EXPECT_EQ(Jpeg2000Quantization::Dequantize(0, 7, 0.5), 0.0);
}

}  // namespace
}  // namespace ostrel::imaging
