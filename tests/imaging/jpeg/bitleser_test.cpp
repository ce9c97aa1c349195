// The bit-reader family against a reader that takes one bit at a time, and the byte
// rules on the streams that show them.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/jpeg/bitleser.h"

namespace ostrel::imaging {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bit k of the stream in the order's sense; zero at or past the end.
int BitVon(const Bytes& d, Bitfolge folge, std::int64_t k) {
  const std::size_t byte = static_cast<std::size_t>(k >> 3);
  if (byte >= d.size()) return 0;
  const int imByte = static_cast<int>(k & 7);
  return (d[byte] >> (folge == Bitfolge::MsbZuerst ? 7 - imByte : imByte)) & 1;
}

// n bits from pos, the first bit read highest (MsbZuerst) or lowest (LsbZuerst).
std::uint32_t Bitweise(const Bytes& d, Bitfolge folge, std::int64_t pos, int n) {
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t bit = static_cast<std::uint64_t>(BitVon(d, folge, pos + i));
    v |= folge == Bitfolge::MsbZuerst ? bit << (n - 1 - i) : bit << i;
  }
  return static_cast<std::uint32_t>(v);
}

const Bytes Muster = {0xA5, 0x0F, 0x3C, 0xFF, 0x00, 0x81, 0x7E, 0xC3, 0x12};

template <Bitfolge Folge>
void VergleicheFenster() {
  // Every position, also far enough past the end that the window is wholly or partly
  // outside, for every width; and over spans short enough that no position has five bytes.
  for (std::size_t laenge : {std::size_t{0}, std::size_t{1}, std::size_t{4}, Muster.size()}) {
    const Bytes d(Muster.begin(), Muster.begin() + static_cast<std::ptrdiff_t>(laenge));
    for (std::int64_t pos = 0; pos <= static_cast<std::int64_t>(laenge) * 8 + 40; ++pos)
      for (int n = 0; n <= 32; ++n)
        ASSERT_EQ(bitleser::Fenster<Folge>(d, pos, n), Bitweise(d, Folge, pos, n))
            << "Laenge " << laenge << ", Bit " << pos << ", " << n << " Bits";
  }
}

TEST(Bitleser, FensterLiestWieBitweise) {
  VergleicheFenster<Bitfolge::MsbZuerst>();
  VergleicheFenster<Bitfolge::LsbZuerst>();
  // JPEG XL's lenient peek asks for more than 32 bits and takes the next 32.
  for (std::int64_t pos = 0; pos < 16; ++pos)
    EXPECT_EQ(bitleser::Fenster<Bitfolge::LsbZuerst>(Muster, pos, 40), Bitweise(Muster, Bitfolge::LsbZuerst, pos, 32));
}

TEST(Bitleser, StrengePruefungUndNachsichtigesLesen) {
  bitleser::Bitleser<Bitfolge::MsbZuerst> r(Muster);
  EXPECT_TRUE(r.Hat(72));
  EXPECT_FALSE(r.Hat(73));
  EXPECT_FALSE(r.Hat(-1));
  EXPECT_EQ(r.LiesFrei(12), 0xA50u);
  EXPECT_EQ(r.Position(), 12);
  EXPECT_TRUE(r.Hat(60));
  EXPECT_FALSE(r.Hat(61));
  r.Vor(56);
  EXPECT_EQ(r.LiesFrei(8), 0x20u);  // the last four bits, then zeros
  EXPECT_TRUE(r.UeberDemEnde());
  EXPECT_FALSE(r.Hat(0));  // a position past the end has no bits left, not even none
}

template <Bitfolge Folge>
void VergleicheVorrat() {
  // Eight bytes at once, k of them taken, from every fill level, read back bit by bit.
  std::uint64_t acht = 0;
  for (int i = 0; i < 8; ++i)
    acht |= static_cast<std::uint64_t>(Muster[static_cast<std::size_t>(i)])
            << (Folge == Bitfolge::MsbZuerst ? 56 - 8 * i : 8 * i);
  for (int vorher = 0; vorher <= 7; ++vorher) {
    for (int k = 1; 8 * k + vorher <= 64; ++k) {
      // `vorher` one bits ahead of the bytes
      bitleser::Bitvorrat<Folge> v;
      if (vorher > 0)
        v.Wert = Folge == Bitfolge::MsbZuerst ? ~std::uint64_t{0} << (64 - vorher) : (std::uint64_t{1} << vorher) - 1;
      v.Anzahl = vorher;
      v.LegeAcht(acht, k);
      ASSERT_EQ(v.Anzahl, vorher + 8 * k);
      for (int i = 0; i < vorher; ++i) ASSERT_EQ(v.Nimm(1), 1u);
      for (int i = 0; i < 8 * k; ++i)
        ASSERT_EQ(v.Nimm(1), static_cast<std::uint32_t>(BitVon(Muster, Folge, i))) << vorher << "/" << k << "/" << i;
      ASSERT_EQ(v.Wert, 0u) << "bits beyond Anzahl must stay zero";
    }
  }
  // Byte by byte, read back in widths of 1 to 32.
  bitleser::Bitvorrat<Folge> v;
  for (std::size_t i = 0; i < 8; ++i) v.Lege(Muster[i]);
  std::int64_t pos = 0;
  for (int n : {3, 13, 1, 32, 15}) {
    ASSERT_EQ(v.Schaue(n), Bitweise(Muster, Folge, pos, n));
    ASSERT_EQ(v.Nimm(n), Bitweise(Muster, Folge, pos, n));
    pos += n;
  }
  EXPECT_EQ(v.Anzahl, 0);
}

TEST(Bitleser, VorratNimmtDieBitsInIhrerFolge) {
  VergleicheVorrat<Bitfolge::MsbZuerst>();
  VergleicheVorrat<Bitfolge::LsbZuerst>();
}

struct Regelfall {
  const char* Name;
  Bytes Ein;
  Bytes Aus;                          // the data bytes until the rule stops
  std::vector<std::size_t> Verdeckt;  // input positions of the bytes the rule hid
};

template <class Regel>
void PruefeRegel(const Regelfall& f) {
  Regel regel;
  Bytes aus;
  std::vector<std::size_t> verdeckt;
  std::size_t pos = 0;
  std::uint8_t b = 0;
  while (const int n = regel.Schritt(f.Ein, pos, b)) {
    ASSERT_TRUE(n == 1 || n == 2);
    if (n == 2) verdeckt.push_back(pos);
    aus.push_back(b);
    pos += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(aus, f.Aus) << f.Name;
  EXPECT_EQ(verdeckt, f.Verdeckt) << f.Name;
}

TEST(Bitleser, Markerregel) {
  const Regelfall faelle[] = {
      {"ohne FF", {0x12, 0x34}, {0x12, 0x34}, {}},
      {"Stopfbyte", {0x12, 0xFF, 0x00, 0x34}, {0x12, 0xFF, 0x34}, {1}},
      {"Marker beendet", {0x12, 0xFF, 0xD0, 0x34}, {0x12}, {}},
      {"FF am Ende", {0x12, 0xFF}, {0x12}, {}},
      {"zwei gestopfte", {0xFF, 0x00, 0xFF, 0x00}, {0xFF, 0xFF}, {0, 2}},
      {"Fuellbytes vor Marker", {0x01, 0xFF, 0xFF, 0xD9}, {0x01}, {}},
  };
  for (const auto& f : faelle) PruefeRegel<bitleser::Markerregel>(f);
  PruefeRegel<bitleser::AlleBytes>({"alle", {0xFF, 0xD0, 0x00}, {0xFF, 0xD0, 0x00}, {}});
}

TEST(Bitleser, Emulationsschutz) {
  const Regelfall faelle[] = {
      {"00 00 03 01", {0x00, 0x00, 0x03, 0x01}, {0x00, 0x00, 0x01}, {2}},
      {"03 vor 00", {0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x02}, {0x00, 0x00, 0x00, 0x00, 0x02}, {2, 5}},
      {"zaehlt nach dem Entfernen neu", {0x00, 0x00, 0x03, 0x03, 0x00}, {0x00, 0x00, 0x03, 0x00}, {2}},
      {"03 am Ende bleibt", {0x00, 0x00, 0x03}, {0x00, 0x00, 0x03}, {}},
      {"03 vor grossem Byte bleibt", {0x00, 0x00, 0x03, 0x04}, {0x00, 0x00, 0x03, 0x04}, {}},
      {"eine Null reicht nicht", {0x00, 0x03, 0x01}, {0x00, 0x03, 0x01}, {}},
      {"drei Nullen", {0x00, 0x00, 0x00, 0x03, 0x01}, {0x00, 0x00, 0x00, 0x01}, {3}},
  };
  for (const auto& f : faelle) PruefeRegel<bitleser::Emulationsschutz>(f);
}

}  // namespace
}  // namespace ostrel::imaging
