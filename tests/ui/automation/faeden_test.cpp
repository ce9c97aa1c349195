// The two values shared across UI threads: peer ids and the observer count. Runs under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <set>
#include <thread>
#include <vector>

#include "tests/ui/automation/probebaum.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/automation/automation_peer.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Runs peer creation and observer counting on several threads at once, each thread working on
// elements of its own. A barrier releases the competing threads together so that their accesses
// overlap. Results are compared after the threads have been joined.
TEST(Faeden, PeersAufVierFaedenHabenVerschiedeneIds) {
  constexpr int n = 4, jeFaden = 200;
  std::barrier start(n);
  std::vector<std::vector<std::int32_t>> ids(n);
  std::vector<std::thread> faeden;
  for (int i = 0; i < n; ++i)
    faeden.emplace_back([&, i] {
      std::vector<std::shared_ptr<Feld>> felder;
      // Built before the barrier, so that the contested stretch is the creation of peers.
      for (int k = 0; k < jeFaden; ++k) felder.push_back(NeuesFeld("f"));
      start.arrive_and_wait();
      // Each thread fills its own inner vector, so no lock is needed. Four threads with 200 fields
      // must give 800 different ids.
      for (auto& f : felder) ids[static_cast<std::size_t>(i)].push_back(UIElementAutomationPeer::CreatePeerForElement(f.get())->get_Id());
    });
  for (auto& f : faeden) f.join();
  std::set<std::int32_t> alle;
  for (const auto& v : ids) alle.insert(v.begin(), v.end());
  EXPECT_EQ(alle.size(), static_cast<std::size_t>(n * jeFaden));
  EXPECT_GE(*alle.begin(), 1);
}

TEST(Faeden, ZaehleWaehrendGeaendertLaeuft) {
  constexpr int n = 4, runden = 2000;
  std::atomic<bool> fertig{false};
  std::atomic<int> gemeldet{0};
  std::thread melder([&] {
    auto inhalt = NeuesFeld("inhalt");
    Fensterbank bank(inhalt);
    Probebaum baum;
    bank.wurzel->set_Beobachter(&baum);
    while (!fertig.load()) AutomationBeobachtung::Geaendert(inhalt.get());
    // Withdrawn before the thread ends, so the count can return to 0.
    bank.wurzel->set_Beobachter(nullptr);
    gemeldet = baum.meldungen;
  });
  std::barrier start(n);
  std::vector<std::thread> zaehler;
  for (int i = 0; i < n; ++i)
    zaehler.emplace_back([&] {
      start.arrive_and_wait();
      for (int k = 0; k < runden; ++k) {
        AutomationBeobachtung::Zaehle(1);
        AutomationBeobachtung::Zaehle(-1);
      }
    });
  for (auto& z : zaehler) z.join();
  // Set after the counters have finished, which keeps the notifications running throughout their
  // work.
  fertig = true;
  melder.join();
  EXPECT_EQ(AutomationBeobachtung::get_Anzahl(), 0);
  EXPECT_GE(gemeldet.load(), 0);
}

}  // namespace
}  // namespace ostrel::ui
