// Another thread changes a shape's dash collection while the owner lays out and
// draws: the change reaches the owner through one post per burst.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "graphics/pinsel.h"
#include "ui/core/dispatcher.h"
#include "ui/layout/shape.h"

namespace ostrel::ui::test {
namespace {

// Both tests share one dash collection between an ellipse and a second thread that edits it. The
// worker touches only the collection; layout, pen builds, hit tests and Abarbeiten stay on the
// test's own thread. The first test joins the worker before it looks, so its counts are exact; the
// second lets both run at once and compares only the state left at the end.
std::shared_ptr<Ellipse> Strichform() {
  auto e = std::make_shared<Ellipse>();
  e->SetValue(Shape::StrokeProperty,
              std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0, 0, 0}));
  e->SetValue(Shape::StrokeThicknessProperty, 2.0);
  return e;
}

TEST(ShapeFaedenTest, OnePostPerBurst) {
  auto dispatcher = Dispatcher::Erzeuge();
  auto e = Strichform();
  auto muster = std::make_shared<graphics::DoubleCollection>();
  e->SetValue(Shape::StrokeDashArrayProperty, muster);
  e->Measure(50, 50);
  e->Arrange(0, 0, 50, 50);
  for (int burst = 0; burst < 50; ++burst) {
    const auto stift = e->HoleStift();
    const std::int32_t vorher = dispatcher->get_Anzahl();
    std::thread([&] {
      for (int i = 0; i < 64; ++i) muster->Add(1 + i % 3);
    }).join();
    // The join makes all 64 Adds finished here, so they have shared a single pending post.
    EXPECT_EQ(dispatcher->get_Anzahl(), vorher + 1) << burst;
    dispatcher->Abarbeiten();
    EXPECT_NE(e->HoleStift(), stift);
    // The collection is never cleared, so the pen holds 64 dashes after burst 0, 128 after burst
    // 1.
    EXPECT_EQ(e->HoleStift()->get_DashArray().size(), static_cast<std::size_t>(64 * (burst + 1)));
  }
}

TEST(ShapeFaedenTest, ChangesDuringLayout) {
  auto dispatcher = Dispatcher::Erzeuge();
  auto e = Strichform();
  auto muster = std::make_shared<graphics::DoubleCollection>(graphics::DoubleCollection{1, 1});
  e->SetValue(Shape::StrokeDashArrayProperty, muster);
  std::atomic<bool> fertig{false};
  std::thread anderer([&] {
    for (int i = 0; i < 2000; ++i) {
      if (i % 100 == 99)
        muster->Clear();
      else
        muster->Add(0.5 + i % 4);
    }
    fertig.store(true);
  });
  double w = 40;
  while (!fertig.load()) {
    // Alternating 40 and 41 gives every pass a different box from the last.
    w = w == 40 ? 41 : 40;
    e->Measure(w, 30);
    e->Arrange(0, 0, w, 30);
    e->HoleStift();
    e->HitTestCore(1, 15);
    dispatcher->Abarbeiten();
  }
  // After the join no further change can come, so one more Abarbeiten picks up a post the loop did
  // not reach.
  anderer.join();
  dispatcher->Abarbeiten();
  EXPECT_FALSE(e->get_VerarbeitungGepostet());
  EXPECT_EQ(e->HoleStift()->get_DashArray(), muster->Werte());
}

}  // namespace
}  // namespace ostrel::ui::test
