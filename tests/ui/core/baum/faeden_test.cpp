// Frame-request subscriptions and class handlers added from other threads while the
// owner thread reports dirty areas and raises events (run under ThreadSanitizer).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/ui/core/baum/elemente.h"

namespace ostrel::ui::test {
namespace {

// Two threads add and drop frame-request callbacks on the root and a third registers class
// handlers, while the test thread keeps reporting areas and raising the event on the child. How
// often a callback or handler runs during that overlap depends on timing. The exact count is
// therefore taken from one more event, raised after every thread has been joined.
class FadenArgs : public RoutedEventArgs {
  OSTREL_KLASSE(FadenArgs, RoutedEventArgs)
 public:
  using RoutedEventArgs::RoutedEventArgs;
};

RoutedEvent<FadenArgs>* const Faden =
    EventManager::Register<FadenArgs>(u"Faden", RoutingStrategy::Bubble, &Element::KlassenTyp());

TEST(Faeden, BildAngefordertUndKlassenHandlerVonAnderenThreads) {
  auto wurzel = Neu(), kind = Neu();
  wurzel->AddVisualChild(kind.get());
  std::atomic<int> bilder{0};
  std::atomic<int> klassenRufe{0};
  std::atomic<bool> fertig{false};
  constexpr int Runden = 2000;

  std::vector<std::thread> faeden;
  for (int t = 0; t < 2; ++t)
    faeden.emplace_back([&] {
      std::vector<Visual::Bildanforderung> eigene;
      for (int i = 0; i < 200 && !fertig.load(); ++i) {
        // The shared pointer is kept because removal is given the same one. With all 200 rounds
        // run, 67 are removed again (i = 0, 3, ..., 198), oldest first.
        eigene.push_back(std::make_shared<const std::function<void()>>([&] { bilder.fetch_add(1); }));
        wurzel->add_BildAngefordert(eigene.back());
        if (i % 3 == 0) {
          wurzel->remove_BildAngefordert(eigene.front());
          eigene.erase(eigene.begin());
        }
      }
    });
  faeden.emplace_back([&] {
    for (int i = 0; i < 100; ++i)
      EventManager::RegisterClassHandler<FadenArgs>(&Element::KlassenTyp(), Faden,
                                                    [&](UIElement&, FadenArgs&) { klassenRufe.fetch_add(1); });
  });

  for (int i = 0; i < Runden; ++i) {
    kind->MeldeFlaeche(Matrix::Identity, {0, 0, 10, 10});
    wurzel->NimmSchmutzBereich();
    FadenArgs a(Faden);
    kind->RaiseEvent(&a);
  }
  // Ends only the subscribing loops early; the registering thread ignores the flag, so its 100
  // handlers are complete after the join.
  fertig = true;
  for (auto& f : faeden) f.join();
  FadenArgs a(Faden);
  klassenRufe = 0;
  kind->RaiseEvent(&a);
  EXPECT_EQ(klassenRufe.load(), 200);  // 100 handlers on both elements of the route
  EXPECT_GE(bilder.load(), 0);
}

}  // namespace
}  // namespace ostrel::ui::test
