// The host's messages across threads: four workers queue work with HauptAsync and post
// application-defined events while the main thread waits for events and drains the queue.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/lader.h"
#include "ui/hosts/macos/objc.h"

namespace ostrel::ui::macos {
namespace {

TEST(MacFaeden, WorkersQueueAndPostWhileTheMainThreadWaits) {
  constexpr int Je = 200;
  constexpr std::uint64_t Anwendungsdefiniert = 15;
  Handle app = ObjC::Id(ObjC::Klasse("NSApplication"), ObjC::Sel("sharedApplication"));
  Handle ereignisKlasse = ObjC::Klasse("NSEvent");
  Handle anders = ObjC::Sel("otherEventWithType:location:modifierFlags:timestamp:windowNumber:context:subtype:data1:data2:");
  Handle poste = ObjC::Sel("postEvent:atStart:");
  int gelaufen = 0;  // main thread only
  std::atomic<int> nichtHaupt{0};

  std::vector<std::thread> faeden;
  for (int t = 0; t < 4; ++t)
    faeden.emplace_back([&, t] {
      ObjC::Pool pool;
      for (int i = 0; i < Je; ++i) {
        ObjC::HauptAsync([&] {
          if (!ObjC::HauptThread()) ++nichtHaupt;
          ++gelaufen;
        });
        if (i % 4 == 0) {
          Handle e = ObjC::IdAnwendungsEreignis(ereignisKlasse, anders, Anwendungsdefiniert, 0, 0, 0, 0, 0, 0,
                                                static_cast<std::int16_t>(t), i, 0);
          ObjC::VIdBool(app, poste, e, false);
        }
      }
    });

  Handle modus = *static_cast<const Handle*>(
      Lader::Symbol("/System/Library/Frameworks/Foundation.framework/Foundation", "NSDefaultRunLoopMode"));
  Handle naechstes = ObjC::Sel("nextEventMatchingMask:untilDate:inMode:dequeue:");
  Handle typ = ObjC::Sel("type"), daten1 = ObjC::Sel("data1");
  int ereignisse = 0;
  std::vector<std::int64_t> letztes(4, -1);
  bool reihenfolge = true;
  while (ereignisse < 4 * Je / 4) {
    ObjC::Pool pool;  // one pool per pass, as the host loop keeps it
    Handle bald = ObjC::IdDouble(ObjC::Klasse("NSDate"), ObjC::Sel("dateWithTimeIntervalSinceNow:"), 5.0);
    Handle e = ObjC::IdEreignis(app, naechstes, ~0ull, bald, modus, true);
    if (!e) break;  // five seconds without anything: fail below
    ASSERT_EQ(ObjC::U(e, typ), Anwendungsdefiniert);
    auto t = ObjC::KurzU(e, ObjC::Sel("subtype"));
    std::int64_t i = ObjC::L(e, daten1);
    if (t < 4) {
      if (i <= letztes[t]) reihenfolge = false;  // one worker's events keep their order
      letztes[t] = i;
    }
    ++ereignisse;
  }
  // The queue's last work may still wait behind the last event.
  for (int n = 0; n < 100 && gelaufen < 4 * Je; ++n) {
    ObjC::Pool pool;
    Handle bald = ObjC::IdDouble(ObjC::Klasse("NSDate"), ObjC::Sel("dateWithTimeIntervalSinceNow:"), 0.05);
    ObjC::IdEreignis(app, naechstes, ~0ull, bald, modus, true);
  }
  for (auto& f : faeden) f.join();
  EXPECT_EQ(ereignisse, 4 * Je / 4);
  EXPECT_EQ(gelaufen, 4 * Je);
  EXPECT_EQ(nichtHaupt.load(), 0);
  EXPECT_TRUE(reihenfolge);
}

}  // namespace
}  // namespace ostrel::ui::macos
