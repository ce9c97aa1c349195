#include "ui/core/animation/pinsel_puffer.h"

namespace ostrel::ui {

using graphics::Brush;
using graphics::BrushPtr;
using graphics::Color;
using graphics::SolidColorBrush;

namespace {
std::shared_ptr<SolidColorBrush> Kratzpinsel() { return std::make_shared<SolidColorBrush>(Color{}, true); }
}  // namespace

PinselPuffer::PinselPuffer() : zwischen_{Kratzpinsel(), Kratzpinsel()}, anfang_(Kratzpinsel()) {}

BrushPtr PinselPuffer::Zwischen(Color farbe) {
  const std::shared_ptr<SolidColorBrush>& p = zwischen_[naechster_];
  naechster_ ^= 1;
  p->SetzeColor(farbe);
  return p;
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
