#pragma once
// The names the property system's headers share, so that ui/core/ostrel_property.h,
// ui/core/wertspeicher.h and ui/core/ostrel_object.h each read without the others.

#include <cstdint>
#include <functional>

namespace ostrel::ui {

class OstrelObject;
class Abmeldung;
class WertspeicherBasis;
template <class T>
class Wertspeicher;

template <class T = void>
class OstrelProperty;
template <class T>
class OstrelPropertyKey;

// A change handler: the object, the old and the new effective value.
template <class T>
using Aenderungshandler = std::function<void(OstrelObject& objekt, const T& alt, const T& neu)>;

// Inheritance chains and notification walks never go deeper than this.
inline constexpr std::int32_t HoechsteBaumtiefe = 1024;

}  // namespace ostrel::ui
