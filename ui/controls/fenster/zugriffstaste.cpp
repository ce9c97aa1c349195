/*
 * Keeps one process-wide list of elements and their access keys, and finds and triggers the
 * element a key press means. Setting TasteProperty runs Merke, which parses the text and renews
 * the element's entry. Suche picks the matching element that comes first in the window's tree, and
 * Loese then clicks or focuses it. The list is shared by all threads and is touched only under its
 * lock.
 */
#include "ui/controls/fenster/zugriffstaste.h"

#include <mutex>
#include <typeinfo>
#include <vector>

#include "ui/controls/button.h"
#include "ui/controls/control.h"
#include "ui/controls/fenster/window.h"
#include "ui/controls/text/text_box.h"
#include "ui/input/key_gesture.h"

namespace ostrel::ui {

namespace {

struct Eintrag {
  std::weak_ptr<Visual> Element;
  // Identifies the element for comparison only and is never dereferenced, as it may outlive the
  // element.
  const OstrelObject* Roh;
  Key Taste;
  ModifierKeys Modifikatoren;
};

struct Register {
  std::mutex Sperre;
  std::vector<Eintrag> Liste;
};

// Never destroyed: elements of any thread may still register while statics go.
Register& Registry() {
  static Register* r = new Register();
  return *r;
}

}  // namespace

OstrelProperty<std::optional<std::u16string>>* const Zugriffstaste::TasteProperty =
    OstrelProperty<>::RegisterAttached<Zugriffstaste, std::optional<std::u16string>>(
        u"Taste", {.Geaendert = [](OstrelObject& o, const std::optional<std::u16string>&,
                                   const std::optional<std::u16string>& neu) { Zugriffstaste::Merke(o, neu); }});

void Zugriffstaste::SetTaste(UIElement& element, std::optional<std::u16string> taste) {
  element.SetValue(TasteProperty, std::move(taste));
}

// Old entries of the element go first, so it has at most one, and an empty or unparsable text
// simply unregisters it. Expired entries are swept out in the same pass.
void Zugriffstaste::Merke(OstrelObject& element, const std::optional<std::u16string>& text) {
  auto* e = dynamic_cast<UIElement*>(&element);
  if (!e) return;
  KeyGesture geste;
  const bool gueltig = text && KeyGesture::TryParse(*text, geste);
  std::weak_ptr<Visual> schwach = e->weak_from_this();
  Register& r = Registry();
  std::lock_guard g(r.Sperre);
  std::erase_if(r.Liste, [e](const Eintrag& x) { return x.Roh == e || x.Element.expired(); });
  // Checked after the removal, so an element can still change its key when the list is full.
  if (gueltig && r.Liste.size() < HoechsteEintraege && !schwach.expired())
    r.Liste.push_back({std::move(schwach), e, geste.Key, geste.Modifiers});
}

std::size_t Zugriffstaste::Zaehle() {
  Register& r = Registry();
  std::lock_guard g(r.Sperre);
  return r.Liste.size();
}

// Counts nodes in tree order up to ziel. For a root with children A and B, where A has one child,
// B gets index 3. The budget is shared by the whole walk, and the depth limit bounds the
// recursion.
bool Zugriffstaste::Zaehle(const Visual& knoten, const Visual* ziel, std::int32_t& index, std::int32_t& budget,
                           std::int32_t tiefe) {
  if (&knoten == ziel) return true;
  ++index;
  if (tiefe >= Window::HoechsteKette) return false;
  const std::int32_t n = knoten.get_Kinderzahl();
  for (std::int32_t i = 0; i < n; ++i) {
    if (--budget < 0) return false;
    const Visual* kind = knoten.GetVisualChild(i);
    if (kind && Zaehle(*kind, ziel, index, budget, tiefe + 1)) return true;
  }
  return false;
}

std::optional<std::int32_t> Zugriffstaste::Stelle(Window& fenster, UIElement& element) {
  const Visual* v = &element;
  bool erreicht = false;
  // The cheap walk upwards rules out elements that are hidden, sit under a hidden ancestor or
  // belong to another window, before the tree is counted from the top.
  for (std::int32_t i = 0; v && i < Window::HoechsteKette; ++i, v = v->get_VisualParent()) {
    if (v->GetValue(Visual::VisibilityProperty) != Visibility::Visible) return std::nullopt;
    if (v == &fenster) {
      erreicht = true;
      break;
    }
  }
  if (!erreicht) return std::nullopt;
  std::int32_t index = 0, budget = Window::Suchbudget;
  if (!Zaehle(fenster, &element, index, budget, 0)) return std::nullopt;
  return index;
}

// The lock is held throughout and is not recursive, so nothing called in the loop may set an
// access key or ask for the count.
std::shared_ptr<UIElement> Zugriffstaste::Suche(Window& fenster, Key key, ModifierKeys modifikatoren) {
  if (key == Key::None) return nullptr;
  Register& r = Registry();
  std::lock_guard g(r.Sperre);
  std::shared_ptr<UIElement> beste;
  std::int32_t besterIndex = 0;
  // Runs backwards so that erasing a dead entry does not shift those still to be visited.
  for (std::size_t i = r.Liste.size(); i-- > 0;) {
    auto element = r.Liste[i].Element.lock();
    if (!element) {
      r.Liste.erase(r.Liste.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const Eintrag& e = r.Liste[i];
    // An element of another UI thread cannot lie in this window; its tree is not ours to walk.
    if (e.Taste != key || e.Modifikatoren != modifikatoren || element->get_Besitzer() != fenster.get_Besitzer()) continue;
    // The cast holds because Merke enters nothing but UIElements.
    auto* ui = static_cast<UIElement*>(element.get());
    if (!ui->GetValue(UIElement::IsEnabledProperty)) continue;
    const auto index = Stelle(fenster, *ui);
    if (!index) continue;
    if (!beste || *index < besterIndex) {
      beste = std::static_pointer_cast<UIElement>(element);
      besterIndex = *index;
    }
  }
  return beste;
}

// A button is clicked without taking the focus. Anything else is focused, or failing that, the
// element FokusHilfe finds for it within the budget.
void Zugriffstaste::Loese(UIElement& element) {
  if (auto* knopf = dynamic_cast<Button*>(&element)) {
    if (knopf->GetValue(UIElement::IsEnabledProperty)) knopf->OnClick();
    return;
  }
  if (!element.Focus()) {
    std::int32_t budget = Fokusbudget;
    if (UIElement* ziel = FokusHilfe::Suche(&element, budget)) ziel->Focus();
  }
  if (Textfeldnaht::WaehleAlles) {
    Textfeldnaht::WaehleAlles(element);
  } else if (typeid(element) == typeid(TextBox)) {
    static_cast<TextBox&>(element).SelectAll();
  }
}

}  // namespace ostrel::ui
