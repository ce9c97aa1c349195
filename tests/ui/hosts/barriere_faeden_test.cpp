// Threads: four clients act and read snapshots while the UI thread rebuilds, and
// subscriptions come and go from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "tests/ui/hosts/barriere_hilfen.h"
#include "ui/core/dispatcher.h"

namespace ostrel::ui {
namespace {

using test::Baumbank;
using test::NeueProbe;

// The clients post actions through FuehreAus from their own threads, and this thread runs them in
// Abarbeiten. In the end as many must have run as were accepted.
TEST(BarriereFaeden, ClientsActAndReadWhileTheUIThreadRebuilds) {
  auto dispatcher = Dispatcher::Erzeuge();
  {
    auto feld = test::NeuesFeld("feld");
    std::vector<std::shared_ptr<test::Probe>> knoepfe;
    for (int i = 0; i < 8; ++i) {
      knoepfe.push_back(NeueProbe("k", AutomationRolle::Schaltflaeche));
      knoepfe.back()->muster = {PatternInterface::Invoke};
      feld->AddVisualChild(knoepfe.back().get());
    }
    Baumbank b(feld);
    b.baum->Aktiviere();
    std::atomic<bool> fertig{false};
    std::atomic<int> gepostet{0}, gelesen{0};
    std::vector<std::thread> kunden;
    for (int t = 0; t < 4; ++t)
      kunden.emplace_back([&, t] {
        while (!fertig.load()) {
          // Holding the pointer keeps this snapshot and its nodes alive while the UI thread
          // publishes newer ones.
          const BarriereStandPtr s = b.baum->get_Stand();
          if (!s) continue;
          for (const auto& [id, k] : s->get_Knoten()) {
            if (k->Rolle != AutomationRolle::Schaltflaeche) continue;
            // The comparison always holds, so this adds one per button while really reading the
            // name from the shared node.
            gelesen += static_cast<int>(k->Name.size()) >= 0;
            if (b.baum->FuehreAus(id, BarriereAktion::Ausloesen, {}, t, 0)) ++gepostet;
          }
          (void)s->KnotenBei(5, 5);
        }
      });
    // At least 200 rebuilds, and on until the clients have read a while (bounded).
    for (int runde = 0; runde < 200 || (gelesen.load() < 400 && runde < 2'000'000); ++runde) {
      AutomationDaten::Von(knoepfe[runde % 8].get()).set_Name(runde % 2 ? u"a" : u"b");
      b.baum->Aktualisiere();
      dispatcher->Abarbeiten();
    }
    fertig = true;
    for (auto& k : kunden) k.join();
    // Only after the join can no client post any more, so this run empties the queue for good. Run
    // before it, the two counts could differ.
    dispatcher->Abarbeiten();
    std::size_t ausgefuehrt = 0;
    for (auto& k : knoepfe) ausgefuehrt += k->protokoll.size();
    EXPECT_EQ(ausgefuehrt, static_cast<std::size_t>(gepostet.load()));
    EXPECT_EQ(b.baum->get_WartendeAktionen(), 0);
    EXPECT_GT(gelesen.load(), 0);
  }
  // The block above has already destroyed the tree and its bench; the dispatcher outlives them.
  dispatcher->Dispose();
}

TEST(BarriereFaeden, SubscriptionsFromOtherThreads) {
  Baumbank b(test::NeuesFeld("feld"));
  b.baum->Aktiviere();
  std::atomic<int> gehoert{0};
  std::atomic<bool> fertig{false};
  std::vector<std::thread> abonnenten;
  for (int t = 0; t < 4; ++t)
    abonnenten.emplace_back([&] {
      while (!fertig.load()) {
        // Both handles last for one pass of the loop, so subscribing and unsubscribing go on while
        // batches are delivered. How often gehoert rises depends on timing, so it is not checked.
        Abo a = b.baum->add_Ereignisse([&](const BarriereStandPtr&, std::span<const BarriereEreignis>) { ++gehoert; });
        Abo c = b.baum->add_AktualisierungAngefordert([] {});
      }
    });
  for (int i = 0; i < 300; ++i) {
    // Each round makes one announcement and one update, which is what the 300 batches below count
    // on.
    b.baum->NimmMeldung(nullptr, i % 2 ? u"x" : u"y", AutomationLiveSetting::Polite);
    b.baum->Aktualisiere();
  }
  fertig = true;
  for (auto& t : abonnenten) t.join();
  EXPECT_EQ(b.stapel.size(), 300u);  // the bank's own subscriber heard every batch
}

}  // namespace
}  // namespace ostrel::ui
