// A brush animation's scratch brushes are recoloured on the UI thread every frame while
// another thread may still hold and read one it took from the property: the reader
// follows the property system's rule (it reads the value only while the owner writes
// nothing) and then keeps the brush, as a renderer or an accessibility client would.
// Run under ThreadSanitizer (label tsan), the recolouring must not race with its reads.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/ui/core/animation/fenster.h"
#include "tests/ui/core/animation/flaeche.h"
#include "ui/core/animation/animator.h"

namespace ostrel::ui {
namespace {

using test::Flaeche;

TEST(Pinselfaeden, EinFremderFadenLiestDieKratzpinselWaehrendSieUmgefaerbtWerden) {
  test::Fenster fenster;
  auto flaeche = std::make_shared<Flaeche>();
  fenster.wurzel->AddVisualChild(flaeche.get());
  // Grey to grey, so every colour a frame shows has R = G = B and is opaque.
  flaeche->SetValue(Flaeche::FarbeProperty, std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 0, 0, 0}),
                    Vorrang::Theme);
  auto u = std::make_shared<Uebergang<graphics::BrushPtr>>(Zeitspanne::AusSekunden(60), Interpolationen::Pinsel());
  const graphics::BrushPtr weiss = std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 255, 255, 255});
  Animator::Animiere(flaeche.get(), Flaeche::FarbeProperty, weiss, u, Vorrang::Lokal);

  std::mutex werte;  // held by the owner while a frame writes, by the reader while it reads the value
  std::atomic<bool> bereit{false}, fertig{false};
  std::atomic<long> gelesen{0}, falsch{0};
  std::thread leser([&] {
    std::vector<graphics::BrushPtr> gehalten;
    bereit = true;
    while (!fertig.load()) {
      {
        const std::lock_guard<std::mutex> halt(werte);
        gehalten.push_back(flaeche->GetValue(Flaeche::FarbeProperty));
      }
      if (gehalten.size() > 4) gehalten.erase(gehalten.begin());
      // Outside the lock: the owner goes on animating and recolours these brushes.
      for (const graphics::BrushPtr& b : gehalten)
        if (const auto* fest = detail::AlsVollton(b.get())) {
          const graphics::Color c = fest->get_Color();
          if (c.A != 255 || c.R != c.G || c.G != c.B) ++falsch;
          ++gelesen;
        }
    }
  });
  while (!bereit.load()) std::this_thread::yield();
  std::int64_t zeit = 0;
  bool scratch = false;
  // Frames of 10 ms, at most 5000 of them, stay inside the run's minute.
  for (int i = 0; i < 5000 && (i < 1000 || gelesen.load() < 2000); ++i) {
    {
      const std::lock_guard<std::mutex> halt(werte);
      fenster.Takt(zeit += 10);
      scratch = scratch || dynamic_cast<const graphics::SolidColorBrush&>(*flaeche->GetValue(Flaeche::FarbeProperty))
                               .get_Veraenderlich();
    }
    std::this_thread::yield();
  }
  fertig = true;
  leser.join();
  EXPECT_TRUE(scratch);  // the frames really showed scratch brushes
  EXPECT_GT(gelesen.load(), 0);
  EXPECT_EQ(falsch.load(), 0);
  fenster.wurzel->RemoveVisualChild(flaeche.get());
}

}  // namespace
}  // namespace ostrel::ui
