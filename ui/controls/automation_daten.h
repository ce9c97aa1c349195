#pragma once
// Stand-in until the accessibility library arrives: the per-element accessibility data
// that controls write (role, name, help text, actions, state, live setting), and the
// per-type table of peer factories that Control::OnCreateAutomationPeer asks (empty
// until the peers exist). A write that changes nothing notifies nobody; a change calls
// Nahtstellen::AutomationGeaendert with the element.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/typ.h"
#include "ui/core/ui_element.h"

namespace ostrel::ui {

// The roles the controls of this library write (the accessibility library adds the rest).
enum class AutomationRolle : std::int32_t {
  Keine = 0,
  Gruppe = 2,
  Text = 3,
  Schaltflaeche = 4,
  Kontrollkaestchen = 5,
  Optionsfeld = 6,
  Eingabefeld = 7,
  Menue = 13,
  Menueeintrag = 14,
  Bildlaufleiste = 15,
  Fortschritt = 17,
  Umschaltflaeche = 21,
  Schalter = 22,
  Trennlinie = 26,
  Verweis = 33,
  QuickInfo = 34,
};

namespace AutomationAktionen {
inline constexpr std::uint32_t Keine = 0, Ausloesen = 1, Umschalten = 2, AufZuklappen = 4, WertSetzen = 16,
                               Blaettern = 32;
}
namespace AutomationZustand {
inline constexpr std::uint32_t Keiner = 0, Angekreuzt = 16, Unbestimmt = 32, Aufgeklappt = 64,
                               Schreibgeschuetzt = 128;
}

class AutomationDaten {
  OSTREL_WURZELKLASSE(AutomationDaten)

 public:
  struct Felder {
    AutomationRolle Rolle = AutomationRolle::Keine;
    std::u16string Name;
    std::u16string Hilfetext;
    std::uint32_t Aktionen = 0;
    std::uint32_t Zustand = 0;
    std::int32_t LiveSetting = 0;
    friend bool operator==(const Felder&, const Felder&) = default;
  };

  // The element's data, made on first use; null element: NullArgumentFehler "element".
  static AutomationDaten& Von(UIElement* element);
  // The data if the element has any yet.
  static const AutomationDaten* Finde(const UIElement& element);

  explicit AutomationDaten(UIElement& element) : element_(element) {}
  virtual ~AutomationDaten() = default;

  const Felder& get_Felder() const noexcept { return felder_; }
  const std::u16string& get_Name() const noexcept { return felder_.Name; }
  void set_Name(std::u16string name);
  void set_Rolle(AutomationRolle rolle);
  void set_Hilfetext(std::u16string text);
  void set_Aktionen(std::uint32_t aktionen);
  void set_Zustand(std::uint32_t zustand);
  // 0 to 2; other values: ArgumentFehler for "value".
  void set_LiveSetting(std::int32_t value);
  // Stores only what differs; one notification when anything did.
  void Setze(const Felder& neu);

  // ----- peer factories (per type, the nearest base type's entry applies)
  using Fabrik = std::function<std::shared_ptr<void>(UIElement&)>;
  static void RegistriereFabrik(const Typ* typ, Fabrik fabrik);
  static std::shared_ptr<void> ErzeugePeer(UIElement& element);

 private:
  UIElement& element_;
  Felder felder_;
};

}  // namespace ostrel::ui
