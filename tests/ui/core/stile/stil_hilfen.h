#pragma once
// Test elements and helpers for resources, styles, triggers and themes: a control-like
// element with a few properties of its own, stand-ins for the type tests of controls
// (UserControl, ContentControl, Popup), and a recorder of value changes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/core/hilfen.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui::test {

class Feld : public FrameworkElement {
  OSTREL_KLASSE(Feld, FrameworkElement)

 public:
  static inline OstrelProperty<bool>* const SchalterProperty = OstrelProperty<>::Register<Feld, bool>(u"Schalter");
  static inline OstrelProperty<bool>* const ZweiterProperty = OstrelProperty<>::Register<Feld, bool>(u"Zweiter");
  static inline OstrelProperty<double>* const StaerkeProperty = OstrelProperty<>::Register<Feld, double>(
      u"Staerke", {.Standardwert = 1.0, .Pruefe = [](const double& d) { return d >= 0; }});
  static inline OstrelProperty<std::int32_t>* const ZahlProperty =
      OstrelProperty<>::Register<Feld, std::int32_t>(u"Zahl");
  static inline OstrelProperty<graphics::BrushPtr>* const FarbeProperty =
      OstrelProperty<>::Register<Feld, graphics::BrushPtr>(u"Farbe");
  static inline const OstrelPropertyKey<std::int32_t>* const NurLesbarKey =
      OstrelProperty<>::RegisterReadOnly<Feld, std::int32_t>(u"NurLesbar");
  static inline OstrelProperty<double>* const AngehaengtProperty =
      OstrelProperty<>::RegisterAttached<Feld, double>(u"Angehaengt");

  bool get_IstControl() const noexcept override { return true; }
};

class Knopf : public Feld {
  OSTREL_KLASSE(Knopf, Feld)

 public:
  static inline OstrelProperty<double>* const RandProperty = OstrelProperty<>::Register<Knopf, double>(u"Rand");
};

class Schlicht : public FrameworkElement {
  OSTREL_KLASSE(Schlicht, FrameworkElement)
};

// The type tests of the controls library, answered as those classes would.
class Benutzerteil : public FrameworkElement {
  OSTREL_KLASSE(Benutzerteil, FrameworkElement)
 public:
  bool get_HaeltEigeneNamen() const noexcept override { return true; }
};
class Inhaltsteil : public FrameworkElement {
  OSTREL_KLASSE(Inhaltsteil, FrameworkElement)
 public:
  std::shared_ptr<Visual> inhalt;
  Visual* get_InhaltsVisual() const noexcept override { return inhalt.get(); }
};
class Aufklapp : public FrameworkElement {
  OSTREL_KLASSE(Aufklapp, FrameworkElement)
 public:
  std::shared_ptr<Visual> kind;
  Visual* get_PopupKind() const noexcept override { return kind.get(); }
};

template <class T>
std::shared_ptr<T> Mit(const std::u16string& name) {
  auto e = std::make_shared<T>();
  e->SetValue(FrameworkElement::NameProperty, name);
  return e;
}

// Every effective value a property takes on an element, in order.
template <class T>
struct Verlauf {
  std::vector<T> werte;
  Abmeldung abo;
  Verlauf(FrameworkElement& e, const OstrelProperty<T>* p)
      : abo(e.Abonniere(p, [this](OstrelObject&, const T&, const T& neu) { werte.push_back(neu); })) {}
};

}  // namespace ostrel::ui::test
