#pragma once
// The animated images of one visual. The frame that a recording draws follows from
// the time since the visual first drew that image (the dispatcher's clock), so a slow
// tick neither skips nor delays frames; one timer per visual re-records the visual
// when the next frame is due and runs only while an animation that has not ended is
// on the visual's drawing. Owner thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ereignis.h"
#include "graphics/bild.h"

namespace ostrel::ui {

class DispatcherTimer;
class Visual;

class Bildfolgen {
 public:
  // The time to the next change when none is due.
  static constexpr std::int64_t KeinWechsel = INT64_MAX;
  // A frame lasts at least 1 ms and at most the longest timer interval.
  static constexpr std::int64_t HoechsteDauer = 2'147'483'647;

  explicit Bildfolgen(Visual& besitzer);
  ~Bildfolgen();
  Bildfolgen(const Bildfolgen&) = delete;
  Bildfolgen& operator=(const Bildfolgen&) = delete;

  // The frame of the image to draw now; the image itself on a thread without a
  // dispatcher (nothing can animate there).
  graphics::ImagePtr Waehle(const graphics::BitmapPtr& bild);
  // Before each recording of the owner.
  void Beginne() noexcept;
  // After each recording: forgets the images it did not draw (drawn again later they
  // start from their first frame) and arms or stops the timer.
  void Beende();

  // The frame's duration in milliseconds, rounded up, within 1 … HoechsteDauer.
  static std::int64_t Dauer(const graphics::BitmapFrame& frame) noexcept;

  std::int64_t get_NaechsterWechsel() const noexcept { return naechster_; }
  const DispatcherTimer* get_Timer() const noexcept { return timer_.get(); }
  std::size_t get_Bildzahl() const noexcept { return starts_.size(); }

 private:
  struct Start {
    graphics::BitmapPtr bild;  // held, so its identity cannot pass to another image
    std::int64_t zeit;
  };

  Visual& besitzer_;
  std::vector<Start> starts_;
  std::vector<const graphics::BitmapSource*> benutzt_;
  std::unique_ptr<DispatcherTimer> timer_;
  Abo tick_;
  std::int64_t naechster_ = KeinWechsel;
};

}  // namespace ostrel::ui
