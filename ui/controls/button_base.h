#pragma once
// The content control that turns a pointer press and the keys Space and Enter into a
// routed Click, with the read-only IsPressed that templates draw the pressed look from;
// and the command it runs after each click. A press is a pointer press (the button
// holds that pointer's capture) or a Space press; at most one click per press.
//
// A command may outlive its buttons: each button watches its command through one
// observer that holds the button weakly, so a long-lived command never keeps a button
// alive, and a button that is gone leaves the command at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "base/ereignis.h"
#include "ui/controls/content_control.h"
#include "ui/core/wert.h"

namespace ostrel::ui {

// Release 0: click when the press ends over the button; Press 1: when it begins.
enum class ClickMode : std::uint8_t { Release = 0, Press = 1 };
constexpr std::string_view NameVon(ClickMode m) noexcept { return m == ClickMode::Press ? "Press" : "Release"; }

// What a button runs after its click, and whether it may run (the button is disabled
// while it may not).
class ICommand {
  OSTREL_WURZELKLASSE(ICommand)

 public:
  virtual ~ICommand() = default;
  virtual bool CanExecute(const Wert& parameter) = 0;
  virtual void Execute(const Wert& parameter) = 0;
  // Raised when CanExecute may answer differently; disposing the Abo unsubscribes.
  [[nodiscard]] virtual Abo add_CanExecuteChanged(std::function<void()> handler) = 0;
};
using ICommandPtr = std::shared_ptr<ICommand>;

class ButtonBase;

// Watches one command for one button, holding the button weakly.
class BefehlsBeobachter {
 public:
  // Subscribes Geaendert to the command's can-execute notification. The command's
  // subscription keeps the observer alive; the button only points at it.
  static std::shared_ptr<BefehlsBeobachter> Neu(ButtonBase& knopf, ICommandPtr befehl);
  // The button re-evaluates its command, or, when it is gone, the observer leaves.
  void Geaendert();
  void Loese();
  const ICommandPtr& get_Befehl() const noexcept { return befehl_; }

 private:
  BefehlsBeobachter(std::weak_ptr<Visual> knopf, ICommandPtr befehl)
      : knopf_(std::move(knopf)), befehl_(std::move(befehl)) {}
  std::weak_ptr<Visual> knopf_;
  ICommandPtr befehl_;
  Abo abo_;
};

class ButtonBase : public ContentControl {
  OSTREL_KLASSE(ButtonBase, ContentControl)

 public:
  static RoutedEvent<RoutedEventArgs>* const ClickEvent;
  static const OstrelPropertyKey<bool>* const IsPressedPropertyKey;
  static const OstrelProperty<bool>* const IsPressedProperty;
  static OstrelProperty<ClickMode>* const ClickModeProperty;
  static OstrelProperty<ICommandPtr>* const CommandProperty;
  static OstrelProperty<Wert>* const CommandParameterProperty;

  ButtonBase();
  ~ButtonBase() override;

  bool get_IsPressed() const { return GetValue(IsPressedProperty); }

  // Raises Click (with the one kept argument object, or a fresh one when a handler
  // clicks again), then runs the command when it can execute.
  virtual void OnClick();
  // After IsPressed changed.
  virtual void OnIsPressedChanged(bool /*gedrueckt*/) {}
  // Whether a point in the button's own coordinates counts as inside for a click:
  // its render rectangle, for every pointer kind.
  virtual bool ImKlickbereich(ZeigerArt art, double x, double y);

  void SetzeGedrueckt(bool gedrueckt);
  bool Enthaelt(const PointerEventArgs& e);
  // Ends any press without a click (releasing a held capture).
  void Abbrechen();
  void CommandGewechselt(const ICommandPtr& alt, const ICommandPtr& neu);
  // The button may run when it has no command or its command can execute.
  void PruefeCommand();
  bool get_IsEnabledCore() const override { return kannAusfuehren_; }

  // Class handlers (public for the tests that drive them directly).
  static void Gedrueckt(ButtonBase& b, PointerEventArgs& e);
  static void Bewegt(ButtonBase& b, PointerEventArgs& e);
  static void Losgelassen(ButtonBase& b, PointerEventArgs& e);
  static void FangVerloren(ButtonBase& b, PointerEventArgs& e);
  static void TasteRunter(ButtonBase& b, KeyEventArgs& e);
  static void TasteHoch(ButtonBase& b, KeyEventArgs& e);

  bool get_LeertasteGehalten() const noexcept { return leertaste_; }
  bool get_ZeigerGedrueckt() const noexcept { return zeigerDruck_; }
  const std::shared_ptr<BefehlsBeobachter>& get_Beobachter() const noexcept { return beobachter_; }

 private:
  bool get_Aktiv() const { return GetValue(UIElement::IsEnabledProperty); }
  ClickMode get_Modus() const { return GetValue(ClickModeProperty); }

  bool leertaste_ = false;
  bool zeigerDruck_ = false;
  std::uint32_t zeiger_ = 0;
  bool loestAus_ = false;
  bool kannAusfuehren_ = true;
  std::unique_ptr<RoutedEventArgs> klickArgs_;
  std::shared_ptr<BefehlsBeobachter> beobachter_;
};

}  // namespace ostrel::ui
