// The window's keys: access keys, Enter and Escape for the default and cancel buttons,
// Alt+Space for the window menu, and the default button's highlight kept in step with
// the keyboard focus.

#include <typeinfo>

#include "ui/controls/fenster/window.h"
#include "ui/controls/fenster/zugriffstaste.h"
#include "ui/controls/text/text_box.h"
#include "ui/core/routed_event.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/standardtexte.h"

namespace ostrel::ui {

namespace {

Window* AlsFenster(Visual& v) { return dynamic_cast<Window*>(&v); }

// Fills the function hooks through which a window is reached as a plain Visual. Where a hook gets
// something that is not a window, the cast gives null: the actions do nothing and the question
// answers false.
void FuelleKnopfnaht() {
  Fensternaht::FensterVon = [](Visual& element) -> Visual* { return Window::FensterVon(&element); };
  Fensternaht::AktualisiereStandard = [](Visual& fenster) {
    if (auto* w = AlsFenster(fenster)) Window::AktualisiereStandard(*w);
  };
  Fensternaht::DialogOhneErgebnis = [](Visual& fenster) {
    const Window* w = AlsFenster(fenster);
    return w && w->get_IstDialog() && w->get_IstVerbunden() && !w->get_DialogResult().has_value();
  };
  Fensternaht::SetzeDialogResult = [](Visual& fenster, bool ergebnis) {
    if (auto* w = AlsFenster(fenster)) w->set_DialogResult(ergebnis);
  };
}

bool Sichtbar(const Visual& v) { return v.GetValue(Visual::VisibilityProperty) == Visibility::Visible; }

// A tree holds few types: the answer per type is kept for the walk, so most elements
// cost one virtual call instead of a failing dynamic_cast through the whole hierarchy.
class Knopftest {
 public:
  // Returns the element as a button, or null. The static_cast is sound because the type was tested
  // against Button before, either now or when its answer was stored.
  Button* Als(Visual& v) {
    const Typ* t = &v.get_Typ();
    // Siblings mostly share their type.
    if (t == letzter_) return letzterKnopf_ ? static_cast<Button*>(&v) : nullptr;
    bool ja = false;
    int i = 0;
    while (i < anzahl_ && typen_[i] != t) ++i;
    if (i < anzahl_) {
      ja = knopf_[i];
    } else {
      ja = t->IstAbgeleitetVon(Button::KlassenTyp());
      // Once 16 types are stored, a further type is tested anew, though the last answer is still
      // remembered, so a run of equal siblings stays cheap.
      if (anzahl_ < Plaetze) {
        typen_[anzahl_] = t;
        knopf_[anzahl_++] = ja;
      }
    }
    letzter_ = t;
    letzterKnopf_ = ja;
    return ja ? static_cast<Button*>(&v) : nullptr;
  }

 private:
  static constexpr int Plaetze = 16;
  const Typ* letzter_ = nullptr;
  bool letzterKnopf_ = false;
  const Typ* typen_[Plaetze] = {};
  bool knopf_[Plaetze] = {};
  int anzahl_ = 0;
};

// Depth-first search for the enabled button with the lowest TabIndex. The comparison is strict, so
// on a tie the first in tree order wins: with 2, 1, 1 it is the second button. Hidden children are
// skipped with their whole subtree; the starting element's own visibility is not tested.
Button* SucheKnopf(Knopftest& test, Visual& element, bool abbruch, Button* beste, std::int32_t& budget, std::int32_t tiefe) {
  if (Button* k = test.Als(element)) {
    if (k->GetValue(abbruch ? Button::IsCancelProperty : Button::IsDefaultProperty) &&
        k->GetValue(UIElement::IsEnabledProperty) &&
        (!beste || k->GetValue(UIElement::TabIndexProperty) < beste->GetValue(UIElement::TabIndexProperty)))
      beste = k;
  }
  if (tiefe >= Window::HoechsteKette) return beste;
  const std::int32_t n = element.get_Kinderzahl();
  for (std::int32_t i = 0; i < n; ++i) {
    // The budget is shared by all levels and counts children, not depth. When it runs out, each
    // level returns the best button found so far, so a huge tree gives a partial answer instead of
    // a long stall.
    if (--budget < 0) return beste;
    Visual* kind = element.GetVisualChild(i);
    if (kind && Sichtbar(*kind)) beste = SucheKnopf(test, *kind, abbruch, beste, budget, tiefe + 1);
    if (budget < 0) return beste;
  }
  return beste;
}

// Goes into hidden children too, unlike SucheKnopf: a button hidden while highlighted must still
// lose its mark. With a null beste, or with aktiv false, each button reached is written false.
void Setze(Knopftest& test, Visual& element, Button* beste, bool aktiv, std::int32_t& budget, std::int32_t tiefe) {
  if (Button* k = test.Als(element)) {
    if (k->GetValue(Button::IsDefaultProperty) || k->GetValue(Button::IsDefaultedProperty))
      k->SetValue(Button::IsDefaultedPropertyKey, aktiv && k == beste);
  }
  if (tiefe >= Window::HoechsteKette) return;
  const std::int32_t n = element.get_Kinderzahl();
  for (std::int32_t i = 0; i < n; ++i) {
    if (--budget < 0) return;
    if (Visual* kind = element.GetVisualChild(i)) Setze(test, *kind, beste, aktiv, budget, tiefe + 1);
    if (budget < 0) return;
  }
}

// One walk for a focus change: the best default button among the visible ones, and
// every button whose IsDefaulted may need writing (those with IsDefault or IsDefaulted
// set, usually one or two), held weakly, since writing runs handlers. More than fit
// here: the caller walks again to write.
struct Standardsuche {
  static constexpr int Plaetze = 8;
  Knopftest test;
  Button* beste = nullptr;
  std::weak_ptr<Visual> knoepfe[Plaetze];
  int anzahl = 0;
  bool voll = false;

  // The flag sichtbar is handed down: below a hidden element no button can become the best, but
  // those with a mark are still collected so that it can be cleared.
  void Gehe(Visual& element, bool sichtbar, std::int32_t& budget, std::int32_t tiefe) {
    if (Button* k = test.Als(element)) {
      const bool standard = k->GetValue(Button::IsDefaultProperty);
      if (standard || k->GetValue(Button::IsDefaultedProperty)) {
        if (anzahl < Plaetze)
          knoepfe[anzahl++] = k->weak_from_this();
        else
          voll = true;
      }
      if (sichtbar && standard && k->GetValue(UIElement::IsEnabledProperty) &&
          (!beste || k->GetValue(UIElement::TabIndexProperty) < beste->GetValue(UIElement::TabIndexProperty)))
        beste = k;
    }
    if (tiefe >= Window::HoechsteKette) return;
    const std::int32_t n = element.get_Kinderzahl();
    for (std::int32_t i = 0; i < n; ++i) {
      if (--budget < 0) return;
      if (Visual* kind = element.GetVisualChild(i)) Gehe(*kind, sichtbar && Sichtbar(*kind), budget, tiefe + 1);
      if (budget < 0) return;
    }
  }
};

}  // namespace

// Both KeyDown handlers return at once on a handled event, so a key used by one is not acted on
// again by the other. The focus handlers keep the highlight current: losing focus clears it,
// gaining focus works it out anew.
void RegistriereFensterTasten() {
  FuelleKnopfnaht();
  const Typ* typ = &Window::KlassenTyp();
  EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement& s, KeyEventArgs& e) {
    Window::StandardTaste(static_cast<Window&>(s), e);
  });
  EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::GotFocusEvent, [](UIElement& s, RoutedEventArgs&) {
    Window::AktualisiereStandard(static_cast<Window&>(s));
  });
  EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::LostFocusEvent, [](UIElement& s, RoutedEventArgs&) {
    Window::KeinStandardWirksam(static_cast<Window&>(s));
  });
  EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement& s, KeyEventArgs& e) {
    Window::SystemTaste(static_cast<Window&>(s), e);
  });
}

bool Window::StandardTaste(Window& fenster, KeyEventArgs& e) {
  if (e.get_Handled()) return false;
  // Access keys are tried before the modifier test below, since they may come with a modifier;
  // Enter and Escape count only without one.
  if (auto treffer = Zugriffstaste::Suche(fenster, e.Key, e.Modifikatoren)) {
    e.set_Handled(true);
    Zugriffstaste::Loese(*treffer);
    return true;
  }
  if (e.Modifikatoren != ModifierKeys::None) return false;
  if (e.Key != Key::Enter && e.Key != Key::Escape) return false;
  std::int32_t budget = Suchbudget;
  Button* knopf = Besuche(fenster, e.Key == Key::Escape, nullptr, budget, 0);
  if (!knopf) return false;
  e.set_Handled(true);
  // Holds the button through its click, whose handlers may take it out of the tree or close the
  // window.
  const auto halt = knopf->weak_from_this().lock();
  if (knopf->GetValue(UIElement::IsEnabledProperty)) knopf->OnClick();
  return true;
}

// Disabled buttons are never taken, so that Enter with only a disabled default button
// goes on to whoever wants it, and the highlight never lands on a dead button.
Button* Window::Besuche(Visual& element, bool abbruch, Button* beste, std::int32_t& budget, std::int32_t tiefe) {
  // The type cache lives for one walk only.
  Knopftest test;
  return SucheKnopf(test, element, abbruch, beste, budget, tiefe);
}

void Window::SetzeWirksam(Visual& element, Button* beste, bool aktiv, std::int32_t& budget, std::int32_t tiefe) {
  Knopftest test;
  Setze(test, element, beste, aktiv, budget, tiefe);
}

bool Window::NimmtEnterSelbst(Visual* element) {
  if (!element) return false;
  // Any button with the focus counts as taking Enter itself, which is why AktualisiereStandard
  // must ask separately whether the focus is on the default button.
  if (dynamic_cast<ButtonBase*>(element)) return true;
  // Once filled, the hook decides alone for everything that is not a button; the test below is
  // just the fallback.
  if (Textfeldnaht::NimmtEnter) return Textfeldnaht::NimmtEnter(*element);
  // A text box of exactly that class that takes Enter itself (a derived box decides alone).
  return typeid(*element) == typeid(TextBox) && element->GetValue(TextBoxBase::AcceptsReturnProperty);
}

// Finds the default button first and writes afterwards, because writing IsDefaulted runs handlers
// that may change the tree.
void Window::AktualisiereStandard(Window& fenster) {
  std::int32_t budget = Suchbudget;
  Standardsuche suche;
  suche.Gehe(fenster, true, budget, 0);
  Button* beste = suche.beste;
  EingabeVerwaltung* v = EingabeVerwaltung::Von(&fenster);
  UIElement* fokus = v ? v->get_Fokus() : nullptr;
  // The highlight shows where Enter would go to the default button. Focus in a single-line text
  // box: on. Focus on some other button: off, as Enter clicks that one. Focus on the default
  // button itself: on. No focus: off.
  const bool aktiv = fokus && (fokus == beste || !NimmtEnterSelbst(fokus));
  fenster.standardKnopf_.reset();
  // Keeps the best button alive while handlers run, so that the address compared below cannot come
  // to belong to another object.
  const std::shared_ptr<Visual> halt = beste ? beste->weak_from_this().lock() : nullptr;
  // With nine or more candidates the list of eight is incomplete, so the whole tree is walked
  // again, with a fresh budget as the first walk used up part of it.
  if (suche.voll) {
    budget = Suchbudget;
    SetzeWirksam(fenster, beste, aktiv, budget, 0);
  } else {
    for (int i = 0; i < suche.anzahl; ++i)
      if (const auto k = std::static_pointer_cast<Button>(suche.knoepfe[i].lock()))
        k->SetValue(Button::IsDefaultedPropertyKey, aktiv && k.get() == beste);
  }
  // Remembered after the writes, so that KeinStandardWirksam can clear this one button without
  // walking the tree.
  if (aktiv && beste) fenster.standardKnopf_ = beste->weak_from_this();
}

void Window::KeinStandardWirksam(Window& fenster) {
  const auto k = fenster.standardKnopf_.lock();
  // Forgotten before the write, so a handler that it sets off finds no stale button here.
  fenster.standardKnopf_.reset();
  if (k) k->SetValue(Button::IsDefaultedPropertyKey, false);
}

void Window::SystemTaste(Window& fenster, KeyEventArgs& e) {
  if (e.get_Handled() || e.Key != Key::Space || e.Modifikatoren != ModifierKeys::Alt) return;
  // A host window that offers a system menu of its own keeps the key: it stays unhandled and no
  // menu opens here.
  if (fenster.verbindung_ && dynamic_cast<IHostSystemmenue*>(&fenster.verbindung_->get_Fenster())) return;
  // Handled only if the menu really opened; otherwise the key goes on.
  e.set_Handled(OeffneFenstermenue(fenster));
}

BeobachtbareListe& Window::get_SystemMenuItems() {
  if (!systemMenuItems_) systemMenuItems_ = std::make_shared<BeobachtbareListe>();
  return *systemMenuItems_;
}

std::shared_ptr<MenuItem> Window::Eintrag(Standardtext text, bool aktiv, std::function<void()> aktion) {
  return MenuItem::MitText(Standardtexte::Text(text), aktiv, std::move(aktion));
}

// Builds the menu on first use and reuses it after that. Calling get_SystemMenuItems first makes
// sure the list exists before it is handed over.
ContextMenu& Window::Systemmenue(Window& fenster) {
  if (!fenster.menue_) {
    auto menue = std::make_shared<ContextMenu>();
    fenster.get_SystemMenuItems();
    menue->set_ItemsSource(fenster.systemMenuItems_);
    // Weak both ways: the window holds its menu, the menu names the window weakly.
    menue->set_PlacementTarget(std::static_pointer_cast<UIElement>(fenster.shared_from_this()));
    const std::weak_ptr<BeobachtbareListe> eigene = fenster.systemMenuItems_;
    // While open, the menu shows a list composed for that one opening; on closing it gets the
    // window's own list back.
    menue->add_Closed([eigene](ContextMenu& m) {
          if (auto l = eigene.lock()) m.set_ItemsSource(std::move(l));
        })
        .Behalte();
    fenster.menue_ = std::move(menue);
  }
  return *fenster.menue_;
}

// Composes the entries anew at each opening, so that their flags fit the present window state and
// the window's own list is never altered.
bool Window::OeffneFenstermenue(Window& fenster) {
  ContextMenu& menue = Systemmenue(fenster);
  const WindowState zustand = fenster.GetValue(WindowStateProperty);
  const std::weak_ptr<Visual> schwach = fenster.weak_from_this();
  // The actions hold the window weakly: the window owns the menu, which owns the entries, so a
  // shared pointer would close a ring and neither would be freed.
  const auto zu = [schwach](WindowState s) {
    return [schwach, s] {
      if (auto w = schwach.lock()) w->SetValue(WindowStateProperty, s);
    };
  };
  std::vector<Wert> liste;
  // The flags for restore, minimise and maximise are off, on, on in the normal state, on, on, off
  // when maximised and on, off, off when minimised.
  liste.push_back(Wert(Eintrag(Standardtext::Wiederherstellen, zustand != WindowState::Normal, zu(WindowState::Normal))));
  liste.push_back(Wert(Eintrag(Standardtext::Minimieren, zustand != WindowState::Minimized, zu(WindowState::Minimized))));
  liste.push_back(Wert(Eintrag(Standardtext::Maximieren, zustand == WindowState::Normal, zu(WindowState::Maximized))));
  liste.push_back(Wert(std::make_shared<Separator>()));
  liste.push_back(Wert(Eintrag(Standardtext::Schliessen, true, [schwach] {
    if (auto w = schwach.lock()) static_cast<Window&>(*w).Close();
  })));
  // The second separator appears only when the window has items of its own, so the menu never ends
  // in a bare line.
  if (fenster.systemMenuItems_ && fenster.systemMenuItems_->get_Count() > 0) {
    liste.push_back(Wert(std::make_shared<Separator>()));
    const std::int32_t n = fenster.systemMenuItems_->get_Count();
    for (std::int32_t i = 0; i < n; ++i) liste.push_back(fenster.systemMenuItems_->get_Item(i));
  }
  // Closed before the new list goes in: the Closed handler puts the window's own list back and
  // would otherwise replace the list just composed.
  if (menue.get_IsOpen()) menue.set_IsOpen(false);
  menue.set_ItemsSource(std::make_shared<BeobachtbareListe>(std::move(liste)));
  menue.set_PlacementTarget(std::static_pointer_cast<UIElement>(fenster.shared_from_this()));
  menue.SetValue(ContextMenu::PlacementProperty, PlacementMode::Absolute);
  menue.SetValue(ContextMenu::HorizontalOffsetProperty, 0.0);
  menue.SetValue(ContextMenu::VerticalOffsetProperty, 0.0);
  menue.set_IsOpen(true);
  // Asks the menu instead of assuming success, since SystemTaste marks the key handled by this
  // answer.
  return menue.get_IsOpen();
}

}  // namespace ostrel::ui
