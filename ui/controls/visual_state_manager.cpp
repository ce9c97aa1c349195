/*
 * Keeps a control's named visual states in step with its properties. NachVorlage subscribes to the
 * control, and each notification runs Allgemein or Fokus, which try state names in order of
 * preference through GoToState. GoToState swaps the old state's setters for the new one's; for an
 * animated transition Merke records the start values first. The subscriptions live in a table per
 * thread, so NachVorlage, Loese and get_Beobachtete have to run on the same thread to see the same
 * entries.
 */
#include "ui/controls/visual_state_manager.h"

#include <unordered_map>

#include "ui/controls/button_base.h"
#include "ui/controls/toggle_button.h"

namespace ostrel::ui {

namespace {

// The inherited reduced-motion flag of the element tree, found by its name: its class
// is internal to the tree's library.
const OstrelProperty<bool>* ReduziertEigenschaft() {
  // Searched once per process, and a null result is kept too, so the property has to be registered
  // before the first call.
  static const OstrelProperty<bool>* const p = []() -> const OstrelProperty<bool>* {
    for (const OstrelProperty<>* e : OstrelProperty<>::ErblicheEigenschaften())
      if (e->get_Name() == u"Reduziert" && e->get_OwnerType().Name() == "Bewegung")
        return static_cast<const OstrelProperty<bool>*>(e);
    return nullptr;
  }();
  return p;
}

bool Reduziert(const Control& c) {
  const OstrelProperty<bool>* p = ReduziertEigenschaft();
  return p && c.GetValue(p);
}

// Per thread, keyed by the control; an entry holds the control only weakly and dies
// with its subscriptions when the control is gone.
struct Beobachtung {
  std::weak_ptr<Visual> control;
  std::vector<OstrelObject::Abmeldung> abos;
};
std::unordered_map<const Control*, Beobachtung>& Tabelle() {
  thread_local std::unordered_map<const Control*, Beobachtung> t;
  return t;
}

// Sweeps out the entries of controls that are gone, once the table has doubled since
// the last sweep, so that applying templates stays linear.
void Raeume(bool immer = false) {
  auto& t = Tabelle();
  thread_local std::size_t nachLetztem = 0;
  // With 100 entries left by the last sweep the next one waits for 216; the added 16 keeps small
  // tables from being swept each time.
  if (!immer && t.size() < 2 * nachLetztem + 16) return;
  std::erase_if(t, [](const auto& e) { return e.second.control.expired(); });
  nachLetztem = t.size();
}

const OstrelProperty<>* Untypisiert(const OstrelProperty<>* p) { return p; }

bool HatGruppen(const FrameworkElement* e) {
  if (!e) return false;
  const auto g = e->GetValue(VisualStateManager::VisualStateGroupsProperty);
  // A missing collection and an empty one count alike, so a root accepted here has a collection
  // that GoToState can dereference.
  return g && !g->Gruppen.empty();
}

}  // namespace

OstrelProperty<VisualStateGroupCollectionPtr>* const VisualStateManager::VisualStateGroupsProperty =
    OstrelProperty<>::RegisterAttached<VisualStateManager, VisualStateGroupCollectionPtr>(u"VisualStateGroups");

const VisualTransition* VisualStateGroup::Uebergang(std::u16string_view von, std::u16string_view nach) const {
  const VisualTransition* gefunden[4] = {};
  for (const auto& u : Uebergaenge) {
    const bool v = u.Von == von, n = u.Nach == nach, vAlle = u.Von.empty(), nAlle = u.Nach.empty();
    // Rank 0 is the best match. The first hit of each rank is kept, so list order decides just
    // between entries of equal rank.
    const int rang = v && n ? 0 : vAlle && n ? 1 : v && nAlle ? 2 : vAlle && nAlle ? 3 : -1;
    if (rang >= 0 && !gefunden[rang]) gefunden[rang] = &u;
  }
  for (const auto* u : gefunden)
    if (u) return u;
  return nullptr;
}

// The template root is preferred; a content control whose template has no groups may carry them on
// its content element instead.
FrameworkElement* VisualStateManager::Wurzel(Control& control) {
  if (auto* w = control.get_Vorlagenwurzel().get(); HatGruppen(w)) return w;
  if (auto* cc = dynamic_cast<ContentControl*>(&control)) {
    auto* inhalt = dynamic_cast<FrameworkElement*>(cc->get_Content().get_Objekt().get());
    if (HatGruppen(inhalt)) return inhalt;
  }
  return nullptr;
}

UIElement* VisualStateManager::LoeseZiel(Control& control, FrameworkElement& wurzel, std::u16string_view name) {
  Visual* v = nullptr;
  if (name.empty()) {
    v = &wurzel;
  } else {
    // The bare pointer outlives the returned temporary because the context's part table holds the
    // element.
    if (const auto& k = control.get_Vorlagenkontext()) v = k->FindeTeil(name).get();
    if (!v) v = wurzel.FindName(name);
  }
  return v && v->get_IstElement() ? static_cast<UIElement*>(v) : nullptr;
}

void VisualStateManager::Merke(Control& control, FrameworkElement& wurzel, const VisualState* von,
                               const VisualState& nach, std::vector<Start>& liste) {
  for (const VisualState* z : {von, &nach}) {
    if (!z) continue;
    for (const auto& s : z->Setter) {
      UIElement* ziel = LoeseZiel(control, wurzel, s->get_Ziel());
      if (!ziel) continue;
      bool schon = false;
      // When both states set the same property of a part, one entry remains, and its setter is the
      // old state's, whose interpolation then drives the animation.
      for (const auto& m : liste) schon = schon || (m.Ziel == ziel && m.Setter->get_Eigenschaft() == s->get_Eigenschaft());
      if (schon) continue;
      // Read before the animation stops, so an interrupted transition continues from the value it
      // had reached.
      liste.push_back({s.get(), ziel, s->Lies(*ziel)});
      Animator::Stoppe(ziel, s->get_Eigenschaft());
    }
  }
}

// Switches the first group that has a state of this name and ends the search there. An unknown
// name changes nothing and returns false, which callers use to try a fallback name.
bool VisualStateManager::GoToState(Control* control, std::u16string_view name, bool uebergaenge) {
  if (!control) throw NullArgumentFehler("control");
  if (name.empty()) return false;
  FrameworkElement* wurzel = Wurzel(*control);
  if (!wurzel) return false;
  // The collection lives while this switch runs, whatever the setters' handlers do.
  const VisualStateGroupCollectionPtr gruppen = wurzel->GetValue(VisualStateGroupsProperty);
  const auto halt = wurzel->weak_from_this().lock();
  for (const VisualStateGroupPtr& g : gruppen->Gruppen) {
    for (const VisualStatePtr& zustand : g->Zustaende) {
      if (zustand->Name != name) continue;
      VisualState* vorher = g->get_Aktuell();
      if (vorher == zustand.get()) return true;
      // A group without a current state has nothing to move from, so its first switch uses no
      // transition.
      const VisualTransition* u = uebergaenge && vorher ? g->Uebergang(vorher->Name, zustand->Name) : nullptr;
      std::vector<Start> starts;
      const bool animiert = u && u->Dauer.get_Ticks() > 0 && !Reduziert(*control);
      // Must precede the removal below, which changes the values recorded here.
      if (animiert) Merke(*control, *wurzel, vorher, *zustand, starts);
      // The old setters go first: ZustandsSetter writes and clears at one level, so the reverse
      // order would wipe the new value of a property both states set.
      if (vorher) {
        if (vorher->Storyboard) vorher->Storyboard->Stoppe(*control);
        for (const auto& s : vorher->Setter)
          if (UIElement* ziel = LoeseZiel(*control, *wurzel, s->get_Ziel())) s->Entferne(*ziel);
      }
      for (const auto& s : zustand->Setter)
        if (UIElement* ziel = LoeseZiel(*control, *wurzel, s->get_Ziel())) s->Wende(*ziel);
      // Each changed pair moves from where it was to where the switch left it.
      for (const Start& st : starts) {
        const std::any jetzt = st.Setter->Lies(*st.Ziel);
        if (!st.Setter->Gleich(st.Wert, jetzt))
          st.Setter->Animiere(*st.Ziel, st.Wert, jetzt, u->Dauer, u->Beschleunigung);
      }
      // Holds bare pointers, so a storyboard must not call it once the control or the root is
      // gone.
      const Zielaufloesung aufloesen = [control, wurzel](std::u16string_view n) {
        return LoeseZiel(*control, *wurzel, n);
      };
      if (uebergaenge && u && u->Storyboard) u->Storyboard->Beginne(*control, aufloesen);
      if (zustand->Storyboard) zustand->Storyboard->Beginne(*control, aufloesen);
      // Set before the event, so its handlers see the new state; while setters and storyboards
      // run, get_Aktuell still returns the old one.
      g->set_Aktuell(zustand.get());
      g->MeldeWechsel(vorher, zustand.get(), *control);
      return true;
    }
  }
  return false;
}

void VisualStateManager::Allgemein(Control& c) {
  const char16_t* name = u"Normal";
  const auto* knopf = dynamic_cast<const ButtonBase*>(&c);
  // Disabled outranks pressed, and pressed outranks pointer over.
  if (!c.GetValue(UIElement::IsEnabledProperty))
    name = u"Disabled";
  else if (knopf && knopf->get_IsPressed())
    name = u"Pressed";
  else if (c.GetValue(UIElement::IsPointerOverPropertyKey->get_Property()))
    name = u"PointerOver";
  const std::u16string_view n = name;
  std::u16string_view praefix = u"Indeterminate";
  if (const auto* t = dynamic_cast<const ToggleButton*>(&c)) {
    const std::optional<bool> v = t->get_IsChecked();
    praefix = !v ? u"Indeterminate" : *v ? u"Checked" : u"";
  }
  if (!praefix.empty()) {
    // A checked toggle under the pointer asks for "CheckedPointerOver", one at rest for plain
    // "Checked". If no group has the combined name, the unprefixed one is tried next.
    std::u16string zusammen(praefix);
    if (n != u"Normal") zusammen += n;
    if (GoToState(&c, zusammen, true)) return;
  }
  if (GoToState(&c, n, true)) return;
  if (n == u"PointerOver") GoToState(&c, u"MouseOver", true);
}

void VisualStateManager::Fokus(Control& c) {
  if (!c.GetValue(UIElement::IsFocusedPropertyKey->get_Property())) {
    GoToState(&c, u"Unfocused", true);
    return;
  }
  // A template without "PointerFocused" falls through to "Focused".
  if (!c.get_IsFocusVisible() && GoToState(&c, u"PointerFocused", true)) return;
  GoToState(&c, u"Focused", true);
}

void VisualStateManager::Loese(Control& control) {
  Tabelle().erase(&control);
  Raeume();
}

// Releasing first keeps a second template from doubling the subscriptions, and also drops an entry
// left by a dead control at the same address. Without groups nothing is subscribed.
void VisualStateManager::NachVorlage(Control& control) {
  Loese(control);
  if (!Wurzel(control)) return;
  Beobachtung b{control.weak_from_this(), {}};
  // The handlers hang on the control itself, so a bare pointer suffices; a shared one would let
  // the control's own subscriptions keep it alive.
  Control* c = &control;
  auto allgemein = [c] { Allgemein(*c); };
  auto fokus = [c] { Fokus(*c); };
  b.abos.push_back(control.Abonniere(Untypisiert(UIElement::IsEnabledProperty), allgemein));
  b.abos.push_back(control.Abonniere(Untypisiert(UIElement::IsPointerOverPropertyKey->get_Property()), allgemein));
  b.abos.push_back(control.Abonniere(Untypisiert(UIElement::IsFocusedPropertyKey->get_Property()), fokus));
  b.abos.push_back(control.Abonniere(Untypisiert(Control::IsFocusVisibleProperty), fokus));
  if (dynamic_cast<ButtonBase*>(c)) b.abos.push_back(control.Abonniere(Untypisiert(ButtonBase::IsPressedProperty), allgemein));
  if (dynamic_cast<ToggleButton*>(c)) b.abos.push_back(control.Abonniere(Untypisiert(ToggleButton::IsCheckedProperty), allgemein));
  Tabelle()[c] = std::move(b);
  // Subscriptions report later changes, so the initial states are set here.
  Allgemein(control);
  Fokus(control);
}

std::size_t VisualStateManager::get_Beobachtete() {
  // Forced, so that entries of dead controls are not counted.
  Raeume(true);
  return Tabelle().size();
}

}  // namespace ostrel::ui
