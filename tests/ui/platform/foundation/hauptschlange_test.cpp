// Work queued onto the main queue from four threads while the main thread drains it in
// run-loop passes; a worker's wake, or a descriptor that becomes readable, ends a waiting
// pass.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/lader.h"
#include "ui/platform/appkit/appkit.h"

namespace ostrel::plattform {
namespace {

using Uhr = std::chrono::steady_clock;

TEST(Hauptschlange, FourThreadsQueueWhileTheMainThreadDrains) {
  RegistrierePlattform();
  auto async = reinterpret_cast<void (*)(void*, void*, void (*)(void*))>(Lader::Symbol(PfadLibSystem, "dispatch_async_f"));
  void* schlange = Lader::Symbol(PfadLibSystem, "_dispatch_main_q");
  auto haupt = reinterpret_cast<int (*)()>(Lader::Symbol(PfadLibSystem, "pthread_main_np"));
  ASSERT_EQ(haupt(), 1);

  constexpr int Je = 500;
  struct Zaehler {
    int gelaufen = 0;  // main thread only
    std::atomic<int> nichtHaupt{0};
  } z;
  static int (*hauptTest)() = haupt;
  auto arbeit = [](void* k) {
    auto* z = static_cast<Zaehler*>(k);
    if (!hauptTest()) z->nichtHaupt++;
    ++z->gelaufen;
  };
  std::vector<std::thread> faeden;
  std::atomic<int> fertig{0};
  for (int t = 0; t < 4; ++t)
    faeden.emplace_back([&] {
      EXPECT_EQ(haupt(), 0);
      for (int i = 0; i < Je; ++i) async(schlange, &z, arbeit);
      fertig++;
    });
  auto ende = Uhr::now() + std::chrono::seconds(20);
  while ((z.gelaufen < 4 * Je) && Uhr::now() < ende)
    foundation::laufschleife::Durchgang(u"kCFRunLoopDefaultMode", Uhr::now() + std::chrono::milliseconds(100));
  for (auto& f : faeden) f.join();
  EXPECT_EQ(z.gelaufen, 4 * Je);
  EXPECT_EQ(z.nichtHaupt.load(), 0);
  EXPECT_EQ(foundation::laufschleife::WartendeArbeit(), 0u);
}

TEST(Hauptschlange, AWorkersWakeEndsAWaitingPass) {
  RegistrierePlattform();
  std::atomic<bool> gepostet{false};
  std::thread arbeiter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gepostet = true;
    foundation::laufschleife::Wecke();
  });
  auto start = Uhr::now();
  // Waits without a time limit until the worker's post is seen.
  foundation::laufschleife::Durchgang(u"kCFRunLoopDefaultMode", Uhr::time_point::max(), [&] { return gepostet.load(); });
  EXPECT_TRUE(gepostet);
  EXPECT_LT(Uhr::now() - start, std::chrono::seconds(10));
  arbeiter.join();
}

// A post from the main thread itself writes no wake (nothing waits while it posts): the
// next pass must still find the work before it waits, not only when its time is up.
TEST(Hauptschlange, WorkTheMainThreadQueuedRunsInTheNextPassAtOnce) {
  RegistrierePlattform();
  auto async = reinterpret_cast<void (*)(void*, void*, void (*)(void*))>(Lader::Symbol(PfadLibSystem, "dispatch_async_f"));
  void* schlange = Lader::Symbol(PfadLibSystem, "_dispatch_main_q");
  int gelaufen = 0;
  async(schlange, &gelaufen, [](void* k) { ++*static_cast<int*>(k); });
  auto start = Uhr::now();
  foundation::laufschleife::Durchgang(u"kCFRunLoopDefaultMode", Uhr::now() + std::chrono::seconds(10));
  EXPECT_EQ(gelaufen, 1);
  EXPECT_LT(Uhr::now() - start, std::chrono::seconds(5));
}

// The window server's connection is waited on so: the pass ends when the other end sends,
// and leaves what came for its caller to read.
TEST(Hauptschlange, AReadableDescriptorEndsAWaitingPass) {
  RegistrierePlattform();
  int rohr[2];
  ASSERT_EQ(pipe(rohr), 0);
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(write(rohr[1], "x", 1), 1);
  });
  auto start = Uhr::now();
  foundation::laufschleife::Durchgang(u"kCFRunLoopDefaultMode", Uhr::now() + std::chrono::seconds(10), {}, rohr[0]);
  EXPECT_LT(Uhr::now() - start, std::chrono::seconds(5));
  sender.join();
  char c = 0;
  EXPECT_EQ(read(rohr[0], &c, 1), 1);
  EXPECT_EQ(c, 'x');
  close(rohr[0]);
  close(rohr[1]);
}

}  // namespace
}  // namespace ostrel::plattform
