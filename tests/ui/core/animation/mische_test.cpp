// The colour mix against the reference model over every pair of alphas, and the
// cases whose rounding decides the look of a fade.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "ui/core/animation/interpolationen.h"

namespace ostrel::ui {
namespace {

using graphics::Color;

TEST(Mische, GleichtDemModellUeberAlleAlphapaare) {
  std::ifstream ein(OSTREL_MISCHE_MODELL, std::ios::binary);
  ASSERT_TRUE(ein) << OSTREL_MISCHE_MODELL;
  const std::vector<char> daten((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  constexpr std::size_t satz = 20;
  ASSERT_EQ(daten.size() % satz, 0u);
  ASSERT_GE(daten.size() / satz, 256u * 256u * 8u);
  std::size_t fehler = 0;
  for (std::size_t i = 0; i < daten.size(); i += satz) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(daten.data() + i);
    const Color a{p[0], p[1], p[2], p[3]}, b{p[4], p[5], p[6], p[7]}, soll{p[16], p[17], p[18], p[19]};
    double t;
    std::memcpy(&t, p + 8, sizeof t);
    const Color ist = Interpolationen::Mische(a, b, t);
    if (ist != soll && ++fehler <= 10)
      ADD_FAILURE() << a.ToString() << " -> " << b.ToString() << " bei " << t << ": " << ist.ToString()
                    << " statt " << soll.ToString();
  }
  EXPECT_EQ(fehler, 0u);
}

struct Fall {
  Color a, b;
  double t;
  Color soll;
};

TEST(Mische, Randfaelle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Fall faelle[] = {
      // 127.5 rounds to the even 128; the channels keep white instead of darkening.
      {{0, 0, 0, 0}, {255, 255, 255, 255}, 0.5, {128, 255, 255, 255}},
      // A fade to transparent red keeps red.
      {{255, 255, 0, 0}, {0, 255, 0, 0}, 0.5, {128, 255, 0, 0}},
      {{10, 1, 2, 3}, {20, 4, 5, 6}, 2.0, {20, 4, 5, 6}},
      {{10, 1, 2, 3}, {20, 4, 5, 6}, nan, {10, 1, 2, 3}},
      {{10, 1, 2, 3}, {20, 4, 5, 6}, -1.0, {10, 1, 2, 3}},
      {{0, 9, 9, 9}, {0, 7, 7, 7}, 0.5, {0, 0, 0, 0}},
      // 1 + (2 - 1) * 0.5 = 1.5 rounds to 2; 2.5 from 2 and 3 rounds to 2 as well.
      {{1, 0, 0, 0}, {2, 0, 0, 0}, 0.5, {2, 0, 0, 0}},
      {{2, 0, 0, 0}, {3, 0, 0, 0}, 0.5, {2, 0, 0, 0}},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(Interpolationen::Mische(f.a, f.b, f.t), f.soll) << f.a.ToString() << " -> " << f.b.ToString() << " bei " << f.t;
}

}  // namespace
}  // namespace ostrel::ui
