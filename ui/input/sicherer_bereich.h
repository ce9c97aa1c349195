#pragma once
// The safe area of a window: the insets in which content should not be placed (system
// edges, an on-screen keyboard). The window root cleans what the host reports, applies
// part of it to its content and publishes the rest as the inherited "Einzuege", so
// elements further down can keep clear of those areas themselves.

#include <cstdint>
#include <string_view>

#include "ui/core/ostrel_object.h"
#include "ui/core/werte.h"

namespace ostrel::ui {

class Visual;
class UIElement;
class Fensterwurzel;

enum class Kanten : std::uint8_t { Links = 1, Oben = 2, Rechts = 4, Unten = 8, Alle = 15 };
enum class TastaturAnpassung : std::uint8_t { Verkleinern = 0, Verschieben = 1, Keine = 2 };
std::string_view NameVon(TastaturAnpassung a) noexcept;
std::string_view NameVon(Kanten k) noexcept;

struct SichererBereich {
  // The owner type of its attached properties.
  static const Typ& KlassenTyp() {
    static const Typ typ("SichererBereich", nullptr);
    return typ;
  }
  // An inset above this is taken as this.
  static constexpr double GroessterEinzug = 100000;

  static const OstrelPropertyKey<Thickness>* const EinzuegePropertyKey;
  static const OstrelProperty<Thickness>* EinzuegeProperty() { return EinzuegePropertyKey->get_Property(); }
  static OstrelProperty<Kanten>* const KantenProperty;
  static OstrelProperty<bool>* const RandZuRandProperty;
  static OstrelProperty<TastaturAnpassung>* const TastaturAnpassungProperty;

  static bool GetRandZuRand(const UIElement* element);
  static TastaturAnpassung GetTastaturAnpassung(const UIElement* element);
  static Thickness GetEinzuege(const Visual* element);

  // Finite values above 0 stay (at most 100,000); everything else becomes 0.
  static double Sauber(double wert) noexcept;
  static Thickness Saubere(const Thickness& t) noexcept;
  static Thickness Groesser(const Thickness& a, const Thickness& b) noexcept;
  static Thickness Abzug(const Thickness& a, const Thickness& b) noexcept;
  static Fensterwurzel* FensterwurzelVon(const OstrelObject* element) noexcept;
};

}  // namespace ostrel::ui
