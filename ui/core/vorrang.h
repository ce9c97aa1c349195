#pragma once
// The value levels of a property on one object. A higher level wins over every lower
// one; the winner's value, passed through the property's coercion, is the effective
// value. 0 stands for "no level" and is never stored.

#include <cstdint>
#include <string_view>

namespace ostrel::ui {

enum class Vorrang : std::uint8_t {
  Geerbt = 1,     // only inheritance writes it: the inheritance parent's effective value
  Theme = 2,      // theme defaults and an element's own replaceable defaults
  Style = 3,      // setters of the applied style
  Trigger = 4,    // setters of active style triggers
  Animation = 5,  // running animations
  Lokal = 6,      // the element's own code and the application
};

inline constexpr std::uint8_t HoechsteStufe = 6;

constexpr std::string_view NameVon(Vorrang v) noexcept {
  switch (v) {
    case Vorrang::Geerbt: return "Geerbt";
    case Vorrang::Theme: return "Theme";
    case Vorrang::Style: return "Style";
    case Vorrang::Trigger: return "Trigger";
    case Vorrang::Animation: return "Animation";
    case Vorrang::Lokal: return "Lokal";
  }
  return "0";
}

}  // namespace ostrel::ui
