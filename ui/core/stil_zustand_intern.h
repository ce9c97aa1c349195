#pragma once
// The live state of one sealed style on one element: writes the style's values at its
// two levels, watches the trigger conditions and re-evaluates when one changes (at most
// 16 evaluations inside each other), attaches the style's routed-event handlers, runs
// trigger actions, and takes the values off again when the element gets another style.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "ui/core/style.h"

namespace ostrel::ui {

class StilZustand : public std::enable_shared_from_this<StilZustand> {
 public:
  static constexpr std::int32_t HoechsteKaskade = 16;

  // Seals the style. States live behind a shared reference: change subscriptions and
  // handlers know them weakly.
  static std::shared_ptr<StilZustand> Neu(FrameworkElement& element, StylePtr stil, Vorrang stilStufe,
                                          Vorrang triggerStufe);
  struct Nur {  // for make_shared only
    explicit Nur() = default;
  };
  StilZustand(Nur, FrameworkElement& element, StylePtr stil, Vorrang stilStufe, Vorrang triggerStufe);
  ~StilZustand();
  StilZustand(const StilZustand&) = delete;
  StilZustand& operator=(const StilZustand&) = delete;

  const StylePtr& get_Style() const noexcept { return stil_; }
  FrameworkElement& get_Element() const noexcept { return element_; }
  // The latest evaluation of the trigger (of the sealed trigger array).
  bool get_IstAktiv(std::int32_t trigger) const noexcept {
    return trigger >= 0 && static_cast<std::size_t>(trigger) < anzahl_ && aktiv_[static_cast<std::size_t>(trigger)];
  }

  // Applies the style: subscribes and attaches once, writes every value each time.
  void Wende();
  // A resource the element can see changed: writes again the values whose setters read
  // a key (a key found no more clears its level, as at the first application).
  void LiesRessourcenNeu();
  bool get_LiestRessourcen() const noexcept { return !versiegelt_.MitSchluessel.empty(); }
  // Detaches; values of properties that `naechster` sets again stay in place.
  void Loese(const Style* naechster);
  // What trigger actions are handed: the element, and the style's named actions.
  AktionsKontext Kontext() const;

  // A condition property without a store cannot change without a store being made, so
  // the state watches it once the element makes one (OstrelObject::set_MeldetNeueSpeicher):
  // how many of its watches wait for the property (0 or 1), whether any waits, and
  // taking up the store made for them.
  std::uint32_t Wartet(std::int32_t index) const noexcept;
  bool get_Wartet() const noexcept { return wartend_ != 0; }
  // The properties waited for, as OstrelObject::Meldebit filters them.
  std::uint32_t get_Wartemaske() const noexcept;
  void Nimm(WertspeicherBasis& speicher);

 private:
  friend void BedingungGeaendert(OstrelObject& element, std::uintptr_t zustand);
  void Abonniere();
  void HaengeEreignisseAn();
  void Schreibe(std::span<const Stilwert<>* const> werte);
  void BedingungGeaendert();

  FrameworkElement& element_;
  std::size_t anzahl_;
  // active, then previous: one block, inline for up to 8 triggers.
  std::array<bool, 16> klein_{};
  std::unique_ptr<bool[]> gross_;
  bool* aktiv_;
  bool* vorher_;
  // One per distinct condition of the sealed style (`Versiegelt::Bedingungen`), empty
  // while the store is not made yet; a few fit inside the state's own block. The
  // element keeps the state, so the handlers need no life sign: `Loese` removes them,
  // and a state that is never detached goes with its element and its stores.
  using Abos = boost::container::small_vector<Beobachtung, 4>;
  Abos abos_;
  std::uint32_t wartend_ = 0;  // watches waiting for their store
  bool abonniert_ = false;
  std::vector<std::pair<const RoutedEvent<>*, HandlerPtr>> handler_;
  StylePtr stil_;
  const Style::Versiegelt& versiegelt_;
  std::int32_t kaskade_ = 0;
  Vorrang stilStufe_;
  Vorrang triggerStufe_;
};

}  // namespace ostrel::ui
