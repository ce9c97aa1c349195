#pragma once
// The top element of every window's tree: it places the content inside the window
// less the safe-area and keyboard insets, publishes what it did not apply as the
// content's "Einzuege", keeps a focused text field visible above an on-screen
// keyboard, and holds the overlay layer above the content. Escape and the back action
// close the topmost dismissable overlay; keys that reach the root itself go to the
// window's default and system key handling.

#include <memory>

#include "ui/core/automation_daten.h"
#include "ui/core/framework_element.h"
#include "ui/core/werte.h"

namespace ostrel::ui {

class OverlayEbene;

// What the root needs of the window element its content is (the controls' `Window`
// implements it).
class IFensterInhalt {
 public:
  virtual ~IFensterInhalt() = default;
  // The insets or the window size changed: adapt the surface.
  virtual void PasseAnFlaeche() = 0;
  virtual void StandardTaste(KeyEventArgs& e) = 0;
  virtual void SystemTaste(KeyEventArgs& e) = 0;
};

class Fensterwurzel final : public FrameworkElement {
  OSTREL_KLASSE(Fensterwurzel, FrameworkElement)

 public:
  static constexpr const char* InhaltIstWurzel = "Der Inhalt ist schon die Wurzel einer Eingabeverwaltung.";
  // The gap kept between a focused text field and the keyboard.
  static constexpr double Fokusabstand = 8;

  struct Teilung {
    Thickness Inhaltsrand;
    Thickness Resteinzuege;
    friend bool operator==(const Teilung&, const Teilung&) = default;
  };

  // NullArgumentFehler "inhalt"; UngueltigeOperation when the content is a root already.
  explicit Fensterwurzel(std::shared_ptr<UIElement> inhalt);
  ~Fensterwurzel() override;

  UIElement* get_Inhalt() const noexcept { return inhalt_.get(); }
  OverlayEbene& get_Ebene() const noexcept { return *ebene_; }
  // The window's accessibility tree, which sets itself here when it activates and
  // clears the slot when it deactivates; the root does not own it.
  IAutomationsBeobachter* get_Beobachter() const noexcept { return beobachter_; }
  void set_Beobachter(IAutomationsBeobachter* b) noexcept { beobachter_ = b; }
  bool get_IstFensterwurzel() const noexcept override { return true; }
  IAutomationsBeobachter* get_AutomationsBeobachter() const noexcept override { return beobachter_; }
  const Thickness& get_Randeinzuege() const noexcept { return rand_; }
  const Thickness& get_Tastatureinzuege() const noexcept { return tastatur_; }
  double get_Verschiebung() const noexcept { return verschiebung_; }

  void LoeseInhalt();
  void SetzeEinzuege(double l, double o, double r, double u, double tl, double to, double tr, double tu);
  Teilung Aufteilung() const;
  void EinzuegeGeaendert();
  void Nachlauf();
  void ZeigeFokusJetzt();
  bool IstImInhalt(const Visual* element) const noexcept;
  void OrdneInhalt(const Thickness& rand, double breite, double hoehe);

  graphics::Size MeasureOverride(double breite, double hoehe) override;
  graphics::Size ArrangeOverride(double breite, double hoehe) override;
  bool HitTestCore(double, double) override { return false; }

 private:
  std::shared_ptr<UIElement> inhalt_;
  std::shared_ptr<OverlayEbene> ebene_;
  IAutomationsBeobachter* beobachter_ = nullptr;
  Thickness rand_;
  Thickness tastatur_;
  double verschiebung_ = 0;
  graphics::Size letzteGroesse_;
  Thickness letzterInhaltsrand_;
  bool einzuegeNeu_ = false;
  bool fokusZeigen_ = false;
};

// Measure and arrange until the layout settles, at most 16 times, raising the Loaded
// events that became due.
struct LayoutManager {
  static constexpr int HoechstensDurchlaeufe = 16;
  // False when the layout did not settle, or when the application handled an error.
  static bool Aktualisiere(UIElement* wurzel, double breite, double hoehe);
};

}  // namespace ostrel::ui
