#include "ui/controls/toggle_button.h"

#include <atomic>
#include <deque>

#include "ui/core/automation_daten.h"
#include "ui/core/nahtstellen.h"
#include "ui/input/focus_manager.h"

namespace ostrel::ui {

// ----- ToggleButton ----------------------------------------------------------------

OstrelProperty<std::optional<bool>>* const ToggleButton::IsCheckedProperty =
    OstrelProperty<>::Register<ToggleButton, std::optional<bool>>(
        u"IsChecked", {.Standardwert = false,
                       .Geaendert = [](OstrelObject& o, const std::optional<bool>&, const std::optional<bool>& neu) {
                         static_cast<ToggleButton&>(o).ZustandGeaendert(neu);
                       }});
OstrelProperty<bool>* const ToggleButton::IsThreeStateProperty =
    OstrelProperty<>::Register<ToggleButton, bool>(u"IsThreeState");
RoutedEvent<RoutedEventArgs>* const ToggleButton::CheckedEvent =
    EventManager::Register<RoutedEventArgs>(u"Checked", RoutingStrategy::Bubble, &ToggleButton::KlassenTyp());
RoutedEvent<RoutedEventArgs>* const ToggleButton::UncheckedEvent =
    EventManager::Register<RoutedEventArgs>(u"Unchecked", RoutingStrategy::Bubble, &ToggleButton::KlassenTyp());
RoutedEvent<RoutedEventArgs>* const ToggleButton::IndeterminateEvent =
    EventManager::Register<RoutedEventArgs>(u"Indeterminate", RoutingStrategy::Bubble, &ToggleButton::KlassenTyp());

ToggleButton::ToggleButton() {
  auto& d = AutomationDaten::Von(this);
  d.set_Rolle(AutomationRolle::Umschaltflaeche);
  d.set_Aktionen(AutomationAktionen::Umschalten);
}

void ToggleButton::OnClick() {
  OnToggle();
  ButtonBase::OnClick();
}

void ToggleButton::OnToggle() {
  const std::optional<bool> jetzt = get_IsChecked();
  std::optional<bool> neu = false;
  if (jetzt == true)
    neu = GetValue(IsThreeStateProperty) ? std::nullopt : std::optional<bool>(false);
  else if (jetzt == false)
    neu = true;
  SetValue(IsCheckedProperty, neu);
}

void ToggleButton::ZustandGeaendert(std::optional<bool> neu) {
  auto& d = AutomationDaten::Von(this);
  AutomationZustand zustand = d.get_Zustand() & ~(AutomationZustand::Angekreuzt | AutomationZustand::Unbestimmt);
  if (neu == true) zustand |= AutomationZustand::Angekreuzt;
  if (!neu) zustand |= AutomationZustand::Unbestimmt;
  d.set_Zustand(zustand);

  std::exception_ptr fehler;
  try {
    OnIsCheckedChanged(neu);
  } catch (...) {
    fehler = std::current_exception();
  }
  RoutedEventArgs a(!neu ? IndeterminateEvent : *neu ? CheckedEvent : UncheckedEvent);
  try {
    RaiseEvent(&a);
  } catch (...) {
    if (!fehler) fehler = std::current_exception();
  }
  if (fehler) std::rethrow_exception(fehler);
}

// ----- CheckBox --------------------------------------------------------------------

CheckBox::CheckBox() { AutomationDaten::Von(this).set_Rolle(AutomationRolle::Kontrollkaestchen); }

// ----- the group walk --------------------------------------------------------------

namespace {

std::atomic<bool> inGebrauch{false};

// One entry of the per-thread walk stack. A handler run by a visit may remove and drop
// elements that still wait on the stack, so an element owned by a shared pointer is
// held weakly and skipped once gone; the stack only grows, so a warm walk allocates
// nothing.
struct Platz {
  Visual* Roh = nullptr;
  std::weak_ptr<Visual> Schwach;
  bool Geteilt = false;

  static Platz Von(Visual* v) {
    Platz p{v, v->weak_from_this(), false};
    p.Geteilt = !p.Schwach.expired();
    return p;
  }
};

std::vector<Platz>& Stapel() {
  thread_local std::vector<Platz> stapel;
  return stapel;
}

// Cuts the stack back to the length a walk started with, also on an exception, so
// walks started from inside a visit nest.
struct Zurueckschnitt {
  std::vector<Platz>& stapel;
  std::size_t laenge;
  ~Zurueckschnitt() {
    if (stapel.size() > laenge) stapel.resize(laenge);
  }
};

// Group names of the walks running on this thread, one slot per nesting level: a
// copied name keeps its room, so a warm walk allocates nothing for it either.
struct Namensplatz {
  // A deque: growing it keeps the names of the outer levels where they are.
  static std::deque<std::u16string>& Plaetze() {
    thread_local std::deque<std::u16string> plaetze;
    return plaetze;
  }
  static std::size_t& Tiefe() {
    thread_local std::size_t tiefe = 0;
    return tiefe;
  }
  const std::u16string& name;
  explicit Namensplatz(const std::u16string& quelle) : name(Belege(quelle)) {}
  ~Namensplatz() { --Tiefe(); }
  static const std::u16string& Belege(const std::u16string& quelle) {
    auto& p = Plaetze();
    const std::size_t t = Tiefe()++;
    if (p.size() <= t) p.resize(t + 1);
    p[t].assign(quelle);
    return p[t];
  }
};

const std::u16string& Leer() {
  static const std::u16string leer;
  return leer;
}

// The effective value without a copy (owner thread).
const std::u16string& Text(const OstrelObject& o, const OstrelProperty<std::u16string>* p) {
  if (const auto* s = o.Finde(p)) return s->Wirksam();
  return Leer();
}

const std::u16string& WirksamerNameVon(const RadioButton& r) {
  const std::u16string& eigen = Text(r, RadioButton::GroupNameProperty);
  return eigen.empty() ? Text(r, RadioButtonGroup::GroupNameProperty) : eigen;
}

RadioButton* AlsRadio(Visual* v) { return v && v->get_IstElement() ? dynamic_cast<RadioButton*>(v) : nullptr; }

Visual* Oben(Visual* v) {
  for (std::int32_t i = 0; i < RadioButton::HoechsteKette && v->get_VisualParent(); ++i) v = v->get_VisualParent();
  return v;
}

// Depth first, pre-order, children in order, at most `grenze` elements taken; `tue`
// returns false to stop.
template <class F>
void Tiefensuche(Visual* wurzel, std::int32_t grenze, F&& tue) {
  auto& s = Stapel();
  const std::size_t basis = s.size();
  Zurueckschnitt schnitt{s, basis};
  s.push_back(Platz::Von(wurzel));
  std::int32_t genommen = 0;
  while (s.size() > basis && genommen < grenze) {
    Platz p = std::move(s.back());
    s.pop_back();
    ++genommen;
    std::shared_ptr<Visual> halt;
    if (p.Geteilt && !(halt = p.Schwach.lock())) continue;
    Visual* v = p.Roh;
    if (!tue(*v)) return;
    for (std::int32_t i = v->get_Kinderzahl() - 1; i >= 0; --i)
      if (Visual* k = v->GetVisualChild(i)) s.push_back(Platz::Von(k));
  }
}

thread_local bool schreibtAuswahl = false;

// Moves on with every change that can give a group other members or another checked
// member: a check, a button's own name, a container's name reaching its descendants, a
// removal. A button marked as settled at one stand is settled only at that stand.
thread_local std::uint64_t gruppenStand = 1;

}  // namespace

template <class V>
void RadioButton::Durchlaufe(Visual* start, const std::u16string& gruppe, V& besucher) {
  if (!start) return;
  const Namensplatz platz(gruppe);
  const std::u16string& name = platz.name;
  if (name.empty()) {
    for (std::int32_t i = 0; i < start->get_Kinderzahl(); ++i) {
      RadioButton* r = AlsRadio(start->GetVisualChild(i));
      if (!r || !WirksamerNameVon(*r).empty()) continue;
      const std::shared_ptr<Visual> halt = r->weak_from_this().lock();
      if (!besucher.Besuche(*r)) return;
    }
    return;
  }
  Tiefensuche(Oben(start), HoechsterGang, [&](Visual& v) {
    RadioButton* r = AlsRadio(&v);
    return !r || WirksamerNameVon(*r) != name || besucher.Besuche(*r);
  });
}

template <class V>
void RadioButton::DurchlaufeGruppe(V& besucher) {
  const Namensplatz platz(WirksamerNameVon(*this));
  if (!platz.name.empty())
    Durchlaufe(this, platz.name, besucher);
  else if (Visual* eltern = get_VisualParent())
    Durchlaufe(eltern, Leer(), besucher);
  else
    besucher.Besuche(*this);
}

bool RadioButton::Entkreuzer::Besuche(RadioButton& m) {
  if (Angekreuzt->get_IsChecked() != true) return false;
  if (&m != Angekreuzt && m.get_IsChecked() == true) {
    try {
      m.SetValue(IsCheckedProperty, false);
    } catch (...) {
      if (!Fehler) Fehler = std::current_exception();
    }
  }
  return true;
}

bool RadioButton::Finder::Besuche(RadioButton& m) {
  if (&m != Ausser && m.get_IsChecked() == true) Gefunden = true;
  return true;
}

bool RadioButton::HaltSetzer::Besuche(RadioButton& m) {
  m.SetValue(UIElement::IsTabStopProperty, EinerAngekreuzt ? m.get_IsChecked() == true : true, Vorrang::Theme);
  return true;
}

// The setter of a settling walk that also marks each member as settled under the root.
struct RadioButton::Vormerker {
  HaltSetzer Setzer;
  const Visual* Wurzel;
  std::uint64_t Stand;
  bool Besuche(RadioButton& m) {
    Setzer.Besuche(m);
    m.vorgemerkt_ = Wurzel;
    m.vorgemerktBei_ = Stand;
    return true;
  }
};

bool RadioButton::PfeilSucher::Besuche(RadioButton& m) {
  if (&m == Start) {
    SelbstGesehen = true;
    return true;
  }
  if (!m.GetValue(UIElement::IsEnabledProperty) || !m.GetValue(UIElement::FocusableProperty) ||
      !SichtbarMitVorfahren(&m))
    return true;
  if (!Erster) Erster = &m;
  Letzter = &m;
  if (!SelbstGesehen)
    Davor = &m;
  else if (!Danach)
    Danach = &m;
  return true;
}

// ----- RadioButton -----------------------------------------------------------------

OstrelProperty<std::u16string>* const RadioButton::GroupNameProperty =
    OstrelProperty<>::Register<RadioButton, std::u16string>(
        u"GroupName", {.Geaendert = [](OstrelObject& o, const std::u16string& alt, const std::u16string&) {
          static_cast<RadioButton&>(o).NameGeaendert(alt);
        }});
OstrelProperty<Wert>* const RadioButton::ValueProperty = OstrelProperty<>::Register<RadioButton, Wert>(u"Value");

namespace {
// The removal hook; one flag test until a radio button exists.
const bool eingehaengt = [] {
  Nahtstellen::RadioNachEntfernen = [](Visual& kind, Visual& eltern) { RadioButton::NachEntfernen(kind, eltern); };
  Nahtstellen::RadioNachEinfuegen = [](Visual& kind) { RadioButton::NachEinfuegen(kind); };
  return true;
}();
}  // namespace

RadioButton::RadioButton() {
  static const bool einmal = [] {
    inGebrauch.store(true, std::memory_order_relaxed);
    EventManager::RegisterClassHandler<KeyEventArgs>(&KlassenTyp(), UIElement::KeyDownEvent,
                                                     [](UIElement& e, KeyEventArgs& a) {
                                                       static_cast<RadioButton&>(e).Pfeil(a);
                                                     });
    return true;
  }();
  (void)einmal;
  (void)eingehaengt;
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Optionsfeld);
}

bool RadioButton::get_InGebrauch() noexcept { return inGebrauch.load(std::memory_order_relaxed); }

std::u16string RadioButton::get_WirksamerName() const { return WirksamerNameVon(*this); }

void RadioButton::LeereGruppe() {
  Entkreuzer e{this, nullptr};
  DurchlaufeGruppe(e);
  if (e.Fehler) std::rethrow_exception(e.Fehler);
}

void RadioButton::AktualisiereTabHalte() {
  // Taken before the walks: a handler that changes a group while they run leaves marks
  // that count for nothing.
  const std::uint64_t stand = gruppenStand;
  Finder f;
  DurchlaufeGruppe(f);
  Vormerker v{HaltSetzer{f.Gefunden}, Wurzel(), stand};
  DurchlaufeGruppe(v);
}

void RadioButton::AktualisiereGruppe(Visual* start, const std::u16string& name) {
  if (!start) return;
  Finder f;
  Durchlaufe(start, name, f);
  HaltSetzer h{f.Gefunden};
  Durchlaufe(start, name, h);
}

void RadioButton::NameGeaendert(const std::u16string& alt) {
  ++gruppenStand;
  AktualisiereGruppe(alt.empty() ? get_VisualParent() : this, alt);
  // A checked button renamed into a group with a checked member gives its check up, as
  // one that arrives there by insertion does: a group never shows two.
  if (get_IsChecked() == true) {
    Finder f;
    f.Ausser = this;
    DurchlaufeGruppe(f);
    if (f.Gefunden) {
      SetValue(IsCheckedProperty, false);  // its change updates the tab stops
      return;
    }
  }
  AktualisiereTabHalte();
}

void RadioButton::OnToggle() { SetValue(IsCheckedProperty, true); }

void RadioButton::OnIsCheckedChanged(std::optional<bool> neu) {
  ++gruppenStand;
  std::exception_ptr fehler;
  auto schritt = [&](auto&& f) {
    try {
      f();
    } catch (...) {
      if (!fehler) fehler = std::current_exception();
    }
  };
  if (neu == true) {
    schritt([&] { LeereGruppe(); });
    schritt([&] { RadioButtonGroup::Angekreuzt(*this); });
  }
  schritt([&] { AktualisiereTabHalte(); });
  if (fehler) std::rethrow_exception(fehler);
}

graphics::Size RadioButton::ArrangeOverride(double width, double height) {
  const graphics::Size ergebnis = ToggleButton::ArrangeOverride(width, height);
  if (const Visual* wurzel = Wurzel(); wurzel != gesehen_) {
    gesehen_ = wurzel;
    // The first member of a group arranged under this root settles all of them; the
    // others, arranged next, find that done (a hundred unnamed radios among a thousand
    // siblings would otherwise walk the siblings two hundred times).
    if (vorgemerkt_ != wurzel || vorgemerktBei_ != gruppenStand) AktualisiereTabHalte();
  }
  return ergebnis;
}

void RadioButton::Pfeil(KeyEventArgs& e) {
  if (e.get_Handled() || e.get_Source() != this || e.Modifikatoren != ModifierKeys::None) return;
  const Key k = Schreibrichtung::Waagrecht(this, e.Key);
  bool vor;
  if (k == Key::Left || k == Key::Up)
    vor = false;
  else if (k == Key::Right || k == Key::Down)
    vor = true;
  else
    return;
  PfeilSucher s;
  s.Start = this;
  DurchlaufeGruppe(s);
  RadioButton* ziel = vor ? (s.Danach ? s.Danach : s.Erster) : (s.Davor ? s.Davor : s.Letzter);
  if (!ziel) return;
  e.set_Handled(true);
  const std::shared_ptr<Visual> halt = ziel->weak_from_this().lock();
  if (ziel->Focus()) ziel->SetValue(IsCheckedProperty, true);
}

void RadioButton::NachEntfernen(Visual& entfernt, Visual& eltern) {
  if (!get_InGebrauch()) return;
  ++gruppenStand;
  // The walk below runs application code; the former parent may go with it.
  const std::shared_ptr<Visual> haltEltern = eltern.weak_from_this().lock();
  Tiefensuche(&entfernt, HoechsterGang, [&](Visual& v) {
    RadioButton* r = AlsRadio(&v);
    if (!r) return true;
    r->gesehen_ = nullptr;
    // Back in a tree at the same place, the layout would skip its arrange.
    r->InvalidateArrange();
    const std::u16string& eigen = Text(*r, GroupNameProperty);
    if (!eigen.empty() || r == &entfernt) {
      // Unnamed, it belonged to the group its former place gave it: a group container's
      // name (inherited, so gone from the button now), else the parent itself.
      const Namensplatz platz(eigen.empty() && r == &entfernt ? Text(eltern, RadioButtonGroup::GroupNameProperty) : eigen);
      AktualisiereGruppe(&eltern, platz.name);
      r->AktualisiereTabHalte();
    }
    return true;
  });
}

void RadioButton::NachEinfuegen(Visual& eingefuegt) {
  if (!get_InGebrauch()) return;
  // The group keeps the check it has: the user may have made that choice while the
  // arriving button was away, and a container's selected value names it. Buttons of the
  // arriving subtree are asked in pre-order, so of several that meet in one group only
  // the last keeps its check when the group had none.
  const std::shared_ptr<Visual> halt = eingefuegt.weak_from_this().lock();
  std::exception_ptr fehler;
  Tiefensuche(&eingefuegt, HoechsterGang, [&](Visual& v) {
    RadioButton* r = AlsRadio(&v);
    if (!r || r->get_IsChecked() != true) return true;
    try {
      Finder f;
      f.Ausser = r;
      r->DurchlaufeGruppe(f);
      if (f.Gefunden) r->SetValue(IsCheckedProperty, false);
    } catch (...) {
      if (!fehler) fehler = std::current_exception();
    }
    return true;
  });
  if (fehler) std::rethrow_exception(fehler);
}

bool RadioButton::SichtbarMitVorfahren(const Visual* element) {
  const Visual* v = element;
  for (std::int32_t i = 0; v && i < HoechsteKette; ++i, v = v->get_VisualParent())
    if (v->GetValue(Visual::VisibilityProperty) != Visibility::Visible) return false;
  return true;
}

Visual* RadioButton::Wurzel() const { return Oben(const_cast<RadioButton*>(this)); }

// ----- RadioButtonGroup ------------------------------------------------------------

OstrelProperty<std::u16string>* const RadioButtonGroup::GroupNameProperty =
    OstrelProperty<>::RegisterAttached<RadioButtonGroup, std::u16string>(
        u"GroupName", {.Erbt = true, .Geaendert = [](OstrelObject&, const std::u16string&, const std::u16string&) {
                         ++gruppenStand;
                       }});
OstrelProperty<Wert>* const RadioButtonGroup::SelectedValueProperty =
    OstrelProperty<>::RegisterAttached<RadioButtonGroup, Wert>(
        u"SelectedValue", {.Geaendert = [](OstrelObject& o, const Wert&, const Wert& neu) {
          if (auto* e = dynamic_cast<UIElement*>(&o)) Waehle(*e, neu);
        }});

bool RadioButtonGroup::get_Schreibt() noexcept { return schreibtAuswahl; }

UIElement* RadioButtonGroup::Behaelter(RadioButton& knopf) {
  Visual* v = knopf.get_VisualParent();
  for (std::int32_t i = 0; v && i < RadioButton::HoechsteKette; ++i, v = v->get_VisualParent())
    if (v->get_IstElement() && v->HasLocalValue(GroupNameProperty)) return static_cast<UIElement*>(v);
  return nullptr;
}

void RadioButtonGroup::Angekreuzt(RadioButton& knopf) {
  if (!Text(knopf, RadioButton::GroupNameProperty).empty()) return;
  UIElement* behaelter = Behaelter(knopf);
  if (!behaelter) return;
  struct Flagge {
    bool vorher = schreibtAuswahl;
    Flagge() { schreibtAuswahl = true; }
    ~Flagge() { schreibtAuswahl = vorher; }
  } flagge;
  behaelter->SetValue(SelectedValueProperty, knopf.GetValue(RadioButton::ValueProperty));
}

void RadioButtonGroup::Waehle(UIElement& behaelter, const Wert& wert) {
  if (schreibtAuswahl) return;
  const std::u16string name = Text(behaelter, GroupNameProperty);
  if (name.empty()) return;
  std::vector<RadioButton*> gruppe;
  Sammle(behaelter, name, gruppe);
  std::vector<std::shared_ptr<Visual>> halt;
  halt.reserve(gruppe.size());
  for (RadioButton* r : gruppe) halt.push_back(r->weak_from_this().lock());
  for (RadioButton* r : gruppe)
    if (r->GetValue(RadioButton::ValueProperty) == wert) {
      r->SetValue(ToggleButton::IsCheckedProperty, true);
      return;
    }
  for (RadioButton* r : gruppe) r->SetValue(ToggleButton::IsCheckedProperty, false);
}

void RadioButtonGroup::Sammle(UIElement& behaelter, const std::u16string& name, std::vector<RadioButton*>& liste) {
  Tiefensuche(&behaelter, RadioButton::HoechsterGang, [&](Visual& v) {
    if (v.get_IstElement() && &v.get_Typ() == &RadioButton::KlassenTyp()) {
      auto& r = static_cast<RadioButton&>(v);
      if (Text(r, RadioButton::GroupNameProperty).empty() && Text(r, GroupNameProperty) == name) liste.push_back(&r);
    }
    return true;
  });
}

}  // namespace ostrel::ui
