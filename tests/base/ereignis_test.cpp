#include "base/ereignis.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(Ereignis, DisposingASubscriptionRemovesOnlyItsOwnEntry) {
  Ereignis<int> e;
  int summe = 0;
  auto h = [&](int x) { summe += x; };
  Abo a = e.Abonniere(h);
  Abo b = e.Abonniere(h);  // the same callable twice is two entries
  e.Ausloesen(1);
  EXPECT_EQ(summe, 2);
  a.Dispose();
  a.Dispose();  // idempotent
  e.Ausloesen(1);
  EXPECT_EQ(summe, 3);
  b.Dispose();
  EXPECT_FALSE(e.HatHandler());
}

TEST(Ereignis, HandlerMayUnsubscribeItselfWhileRaised) {
  Ereignis<> e;
  int aufrufe = 0;
  Abo a;
  a = e.Abonniere([&] {
    ++aufrufe;
    a.Dispose();
  });
  e.Ausloesen();
  e.Ausloesen();
  EXPECT_EQ(aufrufe, 1);
}

TEST(Ereignis, AboOutlivingItsEventIsHarmless) {
  Abo a;
  {
    Ereignis<> e;
    a = e.Abonniere([] {});
  }
  a.Dispose();
}

TEST(Ereignis, KeptHandlerStaysAfterAboIsGone) {
  Ereignis<> e;
  int n = 0;
  {
    Abo a = e.Abonniere([&] { ++n; });
    a.Behalte();
  }
  e.Ausloesen();
  EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace ostrel
