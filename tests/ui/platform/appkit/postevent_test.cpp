// postEvent:atStart: from worker threads while the main thread waits for events: every
// event arrives once, in the order each thread posted it, and the wait wakes for each.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ui/platform/appkit/appkit.h"
#include "ui/platform/foundation/exporte.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform {
namespace {

using namespace objc;

// Four threads each post 200 events tagged with the thread number in data1 and a running count in
// data2, while the test thread takes them out and checks each count against that thread's next
// one. Alongside, the workers queue callbacks on the main queue, which the same waits must run.
// Registration happens during static initialization, before a test body looks up a class.
const bool registriert = (SetzeStreng(true), RegistrierePlattform(), true);

struct Pool {
  void* t = ostrel_objc_autoreleasePoolPush();
  ~Pool() { ostrel_objc_autoreleasePoolPop(t); }
};
struct P {
  double x, y;
};

id App() { return Sende<id>(Klasse("NSApplication"), "sharedApplication"); }

// A plain int is enough: the main queue runs its callbacks one at a time, on the thread that also
// reads the count.
void Zaehle(void* z) { ++*static_cast<int*>(z); }

TEST(AppKitEreignisse, PostEventFromWorkersWakesTheWaitInOrder) {
  constexpr int Faeden = 4, JeFaden = 200;
  std::vector<std::thread> faeden;
  int hauptschlange = 0;
  void* schlange = foundation::Hauptschlange();
  for (int t = 0; t < Faeden; ++t)
    faeden.emplace_back([t, schlange, &hauptschlange] {
      for (int i = 0; i < JeFaden; ++i) {
        Pool p;
        id e = Sende<id>(Klasse("NSEvent"),
                         "otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:",
                         std::uint64_t{15}, P{0, 0}, std::uint64_t{0}, 0.0, std::int64_t{0}, static_cast<id>(nullptr),
                         std::int16_t{0}, std::int64_t{t}, std::int64_t{i});
        Sende<void>(App(), "postEvent:atStart:", e, false);
        // True for i = 0, 50, 100 and 150, so four callbacks per thread and 16 in all; the 4 in
        // the checks below depends on this.
        if (i % 50 == 0) ostrel_dispatch_async_f(schlange, &hauptschlange, &Zaehle);
      }
    });
  // Order holds only within a thread: after (2, 0) the next event from thread 2 must carry 1,
  // whatever the others interleave.
  std::vector<std::int64_t> naechstes(Faeden, 0);
  int erhalten = 0;
  while (erhalten < Faeden * JeFaden) {
    Pool p;
    id e = Sende<id>(App(), "nextEventMatchingMask:untilDate:inMode:dequeue:", ~std::uint64_t{0},
                     Sende<id>(Klasse("NSDate"), "dateWithTimeIntervalSinceNow:", 10.0), static_cast<id>(nullptr),
                     true);
    ASSERT_NE(e, nullptr) << "the wait did not wake within 10 s after " << erhalten << " events";
    auto t = Sende<std::int64_t>(e, "data1");
    ASSERT_EQ(Sende<std::int64_t>(e, "data2"), naechstes[t]);
    ++naechstes[t];
    ++erhalten;
    EXPECT_EQ(Sende<id>(App(), "currentEvent"), e);
  }
  // Once joined, no worker can queue more callbacks, so the loop below only drains what is left.
  for (auto& f : faeden) f.join();
  // The main queue's work ran inside the waits, on this thread.
  while (hauptschlange < Faeden * 4) {
    Pool p;
    Sende<id>(App(), "nextEventMatchingMask:untilDate:inMode:dequeue:", ~std::uint64_t{0},
              Sende<id>(Klasse("NSDate"), "dateWithTimeIntervalSinceNow:", 0.01), static_cast<id>(nullptr), true);
  }
  // The loop ends at 16 or more, so this catches a callback run twice.
  EXPECT_EQ(hauptschlange, Faeden * 4);
}

}  // namespace
}  // namespace ostrel::plattform
