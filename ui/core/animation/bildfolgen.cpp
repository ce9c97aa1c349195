/*
 * Chooses which frame of an animated image a visual draws and wakes the visual for the next
 * change. A recording is bracketed: Beginne resets the per-recording state, Waehle notes each
 * image and may lower naechster_ to a nearer change, and Beende turns the result into one timer
 * shot. That shot invalidates the visual, whose next recording starts the cycle again.
 */
#include "ui/core/animation/bildfolgen_intern.h"

#include <algorithm>

#include "ui/core/dispatcher.h"
#include "ui/core/dispatcher_timer.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/uhr.h"
#include "ui/core/visual.h"

namespace ostrel::ui {

using graphics::BitmapFrame;
using graphics::BitmapPtr;
using graphics::ImagePtr;

graphics::ImagePtr naht::WaehleBild(Visual& v, const BitmapPtr& quelle) { return v.HoleBildfolgen().Waehle(quelle); }

void naht::BildfolgenBeginne(Visual& v) {
  if (Bildfolgen* b = v.get_Bildfolgen()) b->Beginne();
}

void naht::BildfolgenBeende(Visual& v) {
  if (Bildfolgen* b = v.get_Bildfolgen()) b->Beende();
}

Bildfolgen::Bildfolgen(Visual& besitzer) : besitzer_(besitzer) {}

Bildfolgen::~Bildfolgen() = default;

std::int64_t Bildfolgen::Dauer(const BitmapFrame& frame) noexcept {
  const std::int64_t ticks = frame.Duration.get_Ticks();
  if (ticks <= TicksProMillisekunde) return 1;
  if (ticks > HoechsteDauer * TicksProMillisekunde) return HoechsteDauer;
  return (ticks + TicksProMillisekunde - 1) / TicksProMillisekunde;
}

ImagePtr Bildfolgen::Waehle(const BitmapPtr& bild) {
  Dispatcher* dispatcher = Dispatcher::get_Aktuell();
  const std::vector<BitmapFrame>& frames = bild->get_Frames();
  if (!dispatcher || frames.empty()) return bild;
  const std::int64_t jetzt = dispatcher->get_Uhr().Jetzt();
  auto it = std::find_if(starts_.begin(), starts_.end(), [&](const Start& s) { return s.bild == bild; });
  if (it == starts_.end()) {
    starts_.push_back({bild, jetzt});
    it = starts_.end() - 1;
  }
  if (std::find(benutzt_.begin(), benutzt_.end(), bild.get()) == benutzt_.end()) benutzt_.push_back(bild.get());

  // Dauer is at least 1, so gesamt is never 0 as a divisor. With frames of 100, 50 and 200 ms, 480
  // ms elapsed leaves 130 of 350, then 30 within the second frame, so the next change is due in 20
  // ms.
  std::int64_t gesamt = 0;
  for (const BitmapFrame& f : frames) gesamt += Dauer(f);
  std::int64_t vergangen = std::max<std::int64_t>(0, jetzt - it->zeit);
  const std::int32_t schleifen = bild->get_LoopCount();
  // Returns before naechster_ is touched, so an ended animation asks for no timer.
  if (schleifen > 0 && vergangen / gesamt >= schleifen) return frames.back().Image;
  vergangen %= gesamt;
  std::size_t i = 0;
  while (vergangen >= Dauer(frames[i])) vergangen -= Dauer(frames[i++]);
  naechster_ = std::min(naechster_, Dauer(frames[i]) - vergangen);
  return frames[i].Image;
}

void Bildfolgen::Beginne() noexcept {
  benutzt_.clear();
  naechster_ = KeinWechsel;
}

void Bildfolgen::Beende() {
  // benutzt_ holds distinct images that all have a start entry, so equal sizes mean there is
  // nothing to forget.
  if (starts_.size() > benutzt_.size()) {
    std::erase_if(starts_, [&](const Start& s) {
      return std::find(benutzt_.begin(), benutzt_.end(), s.bild.get()) == benutzt_.end();
    });
  }
  Dispatcher* dispatcher = Dispatcher::get_Aktuell();
  if (naechster_ != KeinWechsel && dispatcher) {
    if (!timer_ || timer_->get_Dispatcher().get() != dispatcher) {
      if (timer_) timer_->Stop();
      tick_ = {};
      timer_ = std::make_unique<DispatcherTimer>(dispatcher->get_Geteilt(), DispatcherPrioritaet::Normal);
      // The timer holds its visual weakly: it never keeps a visual alive.
      tick_ = timer_->add_Tick([besitzer = besitzer_.weak_from_this()](DispatcherTimer& t) {
        // One shot only: Beende of the following recording arms the timer again if a change is
        // still due.
        t.Stop();
        if (auto v = besitzer.lock()) v->InvalidateVisual();
      });
    }
    timer_->Stop();
    timer_->set_Interval(Zeitspanne::AusMillisekunden(naechster_));
    timer_->Start();
  } else if (timer_) {
    timer_->Stop();
  }
}

}  // namespace ostrel::ui
