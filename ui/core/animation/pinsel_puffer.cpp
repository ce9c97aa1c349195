#include "ui/core/animation/pinsel_puffer.h"

namespace ostrel::ui {

using graphics::Brush;
using graphics::BrushPtr;
using graphics::Color;
using graphics::SolidColorBrush;

namespace {
// The three scratch brushes of a buffer in one allocation: a frame touches one of them
// and, when a replaced value goes, another, so they share their cache lines. Each is
// shared on its own; the three stay alive while any one is referenced.
struct Kratzpinsel {
  SolidColorBrush pinsel[3] = {SolidColorBrush(Color{}, true), SolidColorBrush(Color{}, true),
                               SolidColorBrush(Color{}, true)};
};
std::shared_ptr<SolidColorBrush> Teil(const std::shared_ptr<Kratzpinsel>& alle, int i) {
  return {alle, &alle->pinsel[i]};
}
}  // namespace

PinselPuffer::PinselPuffer() {
  const auto alle = std::make_shared<Kratzpinsel>();
  for (int i = 0; i < 2; ++i) {
    farbe_[i] = &alle->pinsel[i];
    zwischen_[i] = Teil(alle, i);
  }
  anfang_ = Teil(alle, 2);
}

const BrushPtr& PinselPuffer::Zwischen(Color farbe) {
  const int i = naechster_;
  naechster_ ^= 1;
  farbe_[i]->SetzeColor(farbe);
  return zwischen_[i];
}

void PinselPuffer::Meide(const Brush* pinsel) noexcept {
  if (pinsel == zwischen_[0].get()) naechster_ = 1;
  else if (pinsel == zwischen_[1].get()) naechster_ = 0;
}

BrushPtr PinselPuffer::FestAnfang(const BrushPtr& pinsel) {
  const auto* fest = detail::AlsVollton(pinsel.get());
  if (!fest || !fest->get_Veraenderlich() || pinsel == anfang_) return pinsel;
  if (Gehoert(fest)) {
    anfang_->SetzeColor(fest->get_Color());
    return anfang_;
  }
  return std::make_shared<const SolidColorBrush>(fest->get_Color());
}

BrushPtr PinselPuffer::FestZiel(const BrushPtr& pinsel) {
  const auto* fest = detail::AlsVollton(pinsel.get());
  if (!fest || !fest->get_Veraenderlich()) return pinsel;
  return std::make_shared<const SolidColorBrush>(fest->get_Color());
}

bool PinselPuffer::Gehoert(const Brush* pinsel) const noexcept {
  return pinsel && (pinsel == zwischen_[0].get() || pinsel == zwischen_[1].get() || pinsel == anfang_.get());
}

}  // namespace ostrel::ui
