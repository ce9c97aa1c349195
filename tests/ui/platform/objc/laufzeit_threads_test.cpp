// Sends from several threads while classes gain methods and caches grow: the trampolines
// read the caches without a lock.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ui/platform/objc/laufzeit.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform {
namespace {

using namespace objc;

// Registers a class with 64 one-argument methods, then lets four threads create, autorelease and
// message its objects while the main thread goes on adding methods to it. Each send must return
// its argument plus one.
std::int64_t Antwort(id, SEL, std::int64_t x) { return x + 1; }

TEST(LaufzeitThreads, SendsAndPoolsOnFourThreadsWhileMethodsAreAdded) {
  RegistriereObjc();
  Class k = ostrel_objc_allocateClassPair(Klasse("NSObject"), "LaufzeitFaeden", 0);
  std::vector<SEL> sels;
  for (int i = 0; i < 64; ++i) {
    std::string s = "faden" + std::to_string(i) + ":";
    sels.push_back(Sel(s.c_str()));
    ostrel_class_addMethod(k, sels.back(), reinterpret_cast<IMP>(&Antwort), "q@:q");
  }
  ostrel_objc_registerClassPair(k);
  std::atomic<bool> fehler{false};
  std::vector<std::thread> faeden;
  for (int t = 0; t < 4; ++t)
    faeden.emplace_back([&, t] {
      void* pool = ostrel_objc_autoreleasePoolPush();
      for (int n = 0; n < 2000; ++n) {
        id o = Sende<id>(Sende<id>(k, "alloc"), "init");
        Sende<id>(o, "autorelease");
        // 7 has no factor in common with 64, so each thread reaches all 64 selectors; t shifts the
        // start, n = 1 giving entry 7 for t = 0 and 10 for t = 3.
        SEL s = sels[(n * 7 + t) % sels.size()];
        if (Sende<std::int64_t>(o, s, std::int64_t{n}) != n + 1) fehler = true;
      }
      ostrel_objc_autoreleasePoolPop(pool);
    });
  for (int i = 0; i < 32; ++i) {
    std::string s = "spaet" + std::to_string(i);
    ostrel_class_addMethod(k, Sel(s.c_str()), reinterpret_cast<IMP>(&Antwort), "q@:q");
  }
  // The threads use sels and fehler by reference, so they must end first.
  for (auto& f : faeden) f.join();
  EXPECT_FALSE(fehler);
}

}  // namespace
}  // namespace ostrel::plattform
