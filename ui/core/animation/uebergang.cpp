#include "ui/core/animation/uebergang.h"

#include <cmath>

namespace ostrel::ui {

namespace Beschleunigungen {

const Beschleunigung& Linear() {
  static const Beschleunigung f = std::make_shared<const std::function<double(double)>>([](double t) { return t; });
  return f;
}

const Beschleunigung& Auslaufend() {
  static const Beschleunigung f = std::make_shared<const std::function<double(double)>>([](double t) {
    const double rest = 1 - t;
    return 1 - rest * rest * rest;
  });
  return f;
}

}  // namespace Beschleunigungen

void detail::PruefeDauer(Zeitspanne dauer) {
  if (static_cast<std::uint64_t>(dauer.get_Ticks()) > Uebergang<int>::HoechsteDauerTicks)
    throw BereichsFehler("dauer", dauer.ToString(), "Die Dauer muss zwischen 0 und 00:01:00 liegen.");
}

}  // namespace ostrel::ui
