/*
 * Finds the focus scope of an element along its route parents and keeps, restores and clears the
 * element remembered there. WechsleFokus calls Merke when an element gains focus, FokusZurueck
 * later reads the value back, and Vergiss drops it when its subtree is removed. The memory is an
 * attached property on the scope elements, so no list of scopes is kept here.
 */
#include "ui/input/focus_manager.h"

#include "base/fehler.h"
#include "ui/core/framework_element.h"
#include "ui/core/nahtstellen.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

namespace {
constexpr std::int32_t Tiefe = EingabeVerwaltung::HoechsteTiefe;

// Static initialisation installs Vergiss as a hook, so the caller in the core needs no dependency
// on focus code.
const bool vergissGesetzt = [] {
  Nahtstellen::FokusVergiss = [](Visual& kind, Visual& eltern) { FocusManager::Vergiss(kind, eltern); };
  return true;
}();
}  // namespace

void WertArt<UIElement*>::Drucke(std::string& aus, UIElement* wert) {
  if (wert) aus += wert->get_Typ().Name();
}

std::string_view NameVon(KeyboardNavigationMode m) noexcept {
  static constexpr std::string_view namen[] = {"Continue", "Once", "Cycle", "None", "Contained", "Local"};
  const auto i = static_cast<std::size_t>(m);
  return i < std::size(namen) ? namen[i] : std::string_view();
}

OstrelProperty<KeyboardNavigationMode>* const KeyboardNavigation::DirectionalNavigationProperty =
    OstrelProperty<>::RegisterAttached<KeyboardNavigation, KeyboardNavigationMode>(
        u"DirectionalNavigation",
        {.Standardwert = KeyboardNavigationMode::None,
         .Pruefe = [](const KeyboardNavigationMode& m) { return static_cast<std::uint8_t>(m) < 6; }});

OstrelProperty<bool>* const FocusManager::IsFocusScopeProperty =
    OstrelProperty<>::RegisterAttached<FocusManager, bool>(u"IsFocusScope");
OstrelProperty<UIElement*>* const FocusManager::FocusedElementProperty =
    OstrelProperty<>::RegisterAttached<FocusManager, UIElement*>(u"FocusedElement");

void FocusManager::SetIsFocusScope(UIElement* element, bool wert) {
  if (!element) throw NullArgumentFehler("element");
  element->SetValue(IsFocusScopeProperty, wert);
}

// The search starts at the parent, so a marked element yields the scope around it, not itself.
// Without a marked ancestor the topmost element reached serves as scope, and an element with no
// element above it returns itself.
UIElement* FocusManager::GetFocusScope(UIElement* element) {
  if (!element) throw NullArgumentFehler("element");
  UIElement* oben = nullptr;
  std::int32_t n = 0;
  for (Visual* v = element->get_RoutenEltern(); v && n < Tiefe; v = v->get_RoutenEltern(), ++n) {
    if (!v->get_IstElement()) continue;
    auto* e = static_cast<UIElement*>(v);
    if (e->GetValue(IsFocusScopeProperty)) return e;
    oben = e;
  }
  return oben ? oben : element;
}

void FocusManager::Merke(UIElement& element) {
  // A scope that gains focus itself is not recorded, so the element remembered in the scope around
  // it stays.
  if (element.GetValue(IsFocusScopeProperty)) return;
  GetFocusScope(&element)->SetValue(FocusedElementProperty, &element);
}

bool FocusManager::FokusZurueck(UIElement* bereich) {
  if (!bereich) throw NullArgumentFehler("bereich");
  // Asks the scope around `bereich`, which lets a closing menu give focus back to what had it
  // outside.
  UIElement* gemerkt = GetFocusScope(bereich)->GetValue(FocusedElementProperty);
  return gemerkt && gemerkt != bereich && gemerkt->Focus();
}

bool FocusManager::LiegtUnter(const UIElement* element, const Visual* vorfahr) {
  std::int32_t n = 0;
  for (const Visual* v = element; v && n < Tiefe; v = v->get_RoutenEltern(), ++n)
    if (v == vorfahr) return true;
  return false;
}

void FocusManager::Vergiss(Visual& entfernt, Visual& eltern) {
  const auto ab = [&](Visual* start) {
    std::int32_t n = 0;
    // Goes on past the nearest scope, because nested scopes can each remember an element in the
    // removed part.
    for (Visual* v = start; v && n < Tiefe; v = v->get_RoutenEltern(), ++n) {
      if (!v->get_IstElement()) continue;
      auto* e = static_cast<UIElement*>(v);
      UIElement* gemerkt = e->GetValue(FocusedElementProperty);
      if (gemerkt && LiegtUnter(gemerkt, &entfernt)) e->ClearValue(FocusedElementProperty);
    }
  };
  ab(&eltern);
  // An overlay entry routes to its owner, whose scopes remember what was focused in it.
  if (Visual* besitzer = entfernt.get_RoutenEltern(); besitzer && besitzer != &eltern) ab(besitzer);
}

Key Schreibrichtung::Waagrecht(const UIElement* element, Key taste) {
  if (!element) throw NullArgumentFehler("element");
  if (!element->get_IstRahmenelement() ||
      element->GetValue(FrameworkElement::FlowDirectionProperty) != FlowDirection::RightToLeft)
    return taste;
  if (taste == Key::Left) return Key::Right;
  if (taste == Key::Right) return Key::Left;
  return taste;
}

}  // namespace ostrel::ui
