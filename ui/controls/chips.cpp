/*
 * Implements the chip's check mark, close request and template, and the two panels that lay out
 * chips and segments. Changes to the chip's checkable, checked and icon-wanted properties all lead
 * to HakenNeu, which condenses them into the read-only HakenSichtbar that the template draws from.
 * The close button and the keyboard meet in SchliessenGeklickt, which only raises an event;
 * removing the chip is left to the handlers. Both panels measure their children first and later
 * arrange them from the desired sizes stored by that pass.
 */
#include "ui/controls/chips.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/fehler.h"
#include "ui/controls/border.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/schliessknopf.h"
#include "ui/controls/symbole.h"
#include "ui/core/routed_event.h"
#include "ui/layout/dock_panel.h"

namespace ostrel::ui {

namespace {

constexpr double Unendlich = std::numeric_limits<double>::infinity();

Chip& Als(OstrelObject& o) { return static_cast<Chip&>(o); }

// Hidden children stay in the list and keep their room; only collapsed ones are left out. The raw
// pointers hold only as long as the panel's children don't change.
std::vector<UIElement*> Sichtbare(Panel& p) {
  std::vector<UIElement*> v;
  auto& kinder = p.get_Children();
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) {
    UIElement* k = kinder.get_Item(i);
    if (k->GetValue(Visual::VisibilityProperty) != Visibility::Collapsed) v.push_back(k);
  }
  return v;
}

// Collapsed children are missing from the layout lists, so they get an empty rectangle here;
// otherwise they would keep the bounds of an earlier pass.
void Zusammengefallene(Panel& p) {
  auto& kinder = p.get_Children();
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) {
    UIElement* k = kinder.get_Item(i);
    if (k->GetValue(Visual::VisibilityProperty) == Visibility::Collapsed) k->Arrange(0, 0, 0, 0);
  }
}

// Unlimited width lets each child report its natural width. This has to run before Zeilen or a
// panel reads get_Wunschgroesse.
void MissAlle(Panel& p, double hoehe) {
  auto& kinder = p.get_Children();
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) kinder.get_Item(i)->Measure(Unendlich, hoehe);
}

// The rows of a chip row at a width: each row's first child index and its height.
struct Zeile {
  // A row stores no end: it reaches to the next row's first child, or to the end of the list for
  // the last row. The index counts visible children, not the panel's children.
  std::size_t erstes;
  double breite, hoehe;
};
// Fills rows greedily. With widths 50, 60, 40, a gap of 8 and 120 available, the second child fits
// (50 + 8 + 60 = 118), the third doesn't (166), giving rows of 118 and 40.
std::vector<Zeile> Zeilen(const std::vector<UIElement*>& k, double breite, double abstand, bool einzeilig) {
  std::vector<Zeile> z;
  for (std::size_t i = 0; i < k.size(); ++i) {
    const graphics::Size g = k[i]->get_Wunschgroesse();
    // The first child of a row is taken without a width test, so a child wider than the panel gets
    // a row of its own and no row is ever empty.
    if (z.empty() || (!einzeilig && z.back().breite + abstand + g.Width > breite)) {
      z.push_back({i, g.Width, g.Height});
      continue;
    }
    z.back().breite += abstand + g.Width;
    z.back().hoehe = std::max(z.back().hoehe, g.Height);
  }
  return z;
}

}  // namespace

// ----- Chip --------------------------------------------------------------------------

RoutedEvent<RoutedEventArgs>* const Chip::CloseIconClickEvent =
    EventManager::Register<RoutedEventArgs>(u"CloseIconClick", RoutingStrategy::Bubble, &Chip::KlassenTyp());
OstrelProperty<bool>* const Chip::IsCheckableProperty = OstrelProperty<>::Register<Chip, bool>(
    u"IsCheckable", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Als(o).HakenNeu(); }});
OstrelProperty<graphics::GeometryPtr>* const Chip::IconProperty =
    OstrelProperty<>::Register<Chip, graphics::GeometryPtr>(u"Icon");
OstrelProperty<bool>* const Chip::IsCheckedIconVisibleProperty = OstrelProperty<>::Register<Chip, bool>(
    u"IsCheckedIconVisible",
    {.Standardwert = true, .Geaendert = [](OstrelObject& o, const bool&, const bool&) { Als(o).HakenNeu(); }});
OstrelProperty<bool>* const Chip::IsCloseIconVisibleProperty =
    OstrelProperty<>::Register<Chip, bool>(u"IsCloseIconVisible");
const OstrelPropertyKey<bool>* const Chip::HakenSichtbarPropertyKey =
    OstrelProperty<>::RegisterReadOnly<Chip, bool>(u"HakenSichtbar");
// Must stay below the key's definition: statics of one file are initialized from top to bottom,
// and this one reads the key.
const OstrelProperty<bool>* const Chip::HakenSichtbarProperty = Chip::HakenSichtbarPropertyKey->get_Property();

Chip::Chip() {
  // Registers the key handler once for the class, when the first chip is constructed.
  static const bool einmal = [] {
    EventManager::RegisterClassHandler<KeyEventArgs>(&KlassenTyp(), UIElement::KeyDownEvent,
                                                     [](UIElement& s, KeyEventArgs& e) { Taste(static_cast<Chip&>(s), e); });
    return true;
  }();
  (void)einmal;
}

void Chip::OnToggle() {
  // Only the toggle is blocked here. Setting IsChecked directly still works, and the check mark
  // then stays away because HakenNeu tests IsCheckable too.
  if (GetValue(IsCheckableProperty)) ToggleButton::OnToggle();
}

void Chip::OnIsCheckedChanged(std::optional<bool> neu) {
  ToggleButton::OnIsCheckedChanged(neu);
  HakenNeu();
}

void Chip::HakenNeu() {
  // IsChecked has three states; an empty optional compares unequal to true, so the undetermined
  // state shows no mark.
  const bool an = GetValue(IsCheckableProperty) && get_IsChecked() == std::optional<bool>(true) &&
                  GetValue(IsCheckedIconVisibleProperty);
  if (GetValue(HakenSichtbarProperty) != an) SetValue(HakenSichtbarPropertyKey, an);
}

void Chip::SchliessenGeklickt() {
  // A handler may drop the last reference to the chip by removing it from its owner. This
  // reference keeps the chip alive until RaiseEvent has returned, and it requires that the chip is
  // owned by a shared_ptr.
  const auto halt = shared_from_this();
  RoutedEventArgs args(CloseIconClickEvent);
  RaiseEvent(&args);
}

void Chip::Taste(Chip& c, KeyEventArgs& e) {
  // Keys pressed in a child, such as a text box in the content, have another source and must not
  // close the chip.
  if (e.get_Handled() || e.get_Source() != &c || e.Modifikatoren != ModifierKeys::None) return;
  if ((e.Key == Key::Delete || e.Key == Key::Back) && c.GetValue(IsCloseIconVisibleProperty)) {
    e.set_Handled(true);
    c.SchliessenGeklickt();
  }
}

std::shared_ptr<Border> Chip::Baue(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto symbol = k->Teil(u"PART_Symbol", std::make_shared<PathIcon>());
  symbol->SetValue(FrameworkElement::WidthProperty, 14.0);
  symbol->SetValue(FrameworkElement::HeightProperty, 14.0);
  symbol->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 6, 0));
  symbol->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  symbol->SetValue(DockPanel::DockProperty, Dock::Left);
  // Mark and icon share one slot: while the mark is visible it replaces the icon, and the icon
  // returns when the chip is unchecked.
  k->Binde<graphics::GeometryPtr>(
      symbol.get(), PathIcon::DataProperty,
      [](Control& c) { return c.GetValue(HakenSichtbarProperty) ? Symbole::Haken() : c.GetValue(IconProperty); },
      nullptr, {HakenSichtbarProperty, IconProperty});
  k->Binde<Visibility>(
      symbol.get(), Visual::VisibilityProperty,
      [](Control& c) {
        // The condition groups as (mark or icon), so the slot collapses only when both are absent.
        return c.GetValue(HakenSichtbarProperty) || c.GetValue(IconProperty) ? Visibility::Visible : Visibility::Collapsed;
      },
      nullptr, {HakenSichtbarProperty, IconProperty});
  auto schliessen = k->Teil(u"PART_Schliessknopf", std::make_shared<Schliessknopf>());
  // The negative right margin lets the button reach 4 units into the padding on the chip's right
  // side.
  schliessen->SetValue(FrameworkElement::MarginProperty, Thickness(4, 0, -4, 0));
  schliessen->SetValue(DockPanel::DockProperty, Dock::Right);
  k->Binde<Visibility>(
      schliessen.get(), Visual::VisibilityProperty,
      [](Control& c) { return c.GetValue(IsCloseIconVisibleProperty) ? Visibility::Visible : Visibility::Collapsed; },
      nullptr, {IsCloseIconVisibleProperty});
  // The chip is held weakly: its template holds the button.
  const std::weak_ptr<Visual> schwach = k->get_Control().weak_from_this();
  // If the chip is already gone, lock gives null and the click is merely consumed. The cast relies
  // on this tree being built for a Chip.
  schliessen->AddHandler<RoutedEventArgs>(ButtonBase::ClickEvent, [schwach](UIElement&, RoutedEventArgs& e) {
    e.set_Handled(true);  // not the chip's own click
    if (auto c = std::static_pointer_cast<Chip>(schwach.lock())) c->SchliessenGeklickt();
  });
  auto reihe = std::make_shared<DockPanel>();
  reihe->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  // The docked icon and close button are added before the content, so they claim their edges first
  // and the content gets the room between them.
  reihe->get_Children().Add(symbol.get());
  reihe->get_Children().Add(schliessen.get());
  reihe->get_Children().Add(ContentControl::Darsteller(k).get());
  auto rand = std::make_shared<Border>();
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
  k->Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
  k->Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  k->Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  k->Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
  rand->set_Child(reihe);
  return rand;
}

ControlTemplatePtr Chip::get_StandardVorlage() const {
  // The template is shared between chips, so Baue receives the context of the chip being built and
  // nothing is captured.
  static const ControlTemplatePtr vorlage = ControlTemplate::Fuer<Chip>(
      [](Chip&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return Baue(&k); });
  return vorlage;
}

// ----- Chipreihe ---------------------------------------------------------------------

void Chipreihe::set_Abstand(double abstand) {
  if (abstand == abstand_) return;
  abstand_ = abstand;
  InvalidateMeasure();
}

void Chipreihe::set_Einzeilig(bool einzeilig) {
  if (einzeilig == einzeilig_) return;
  einzeilig_ = einzeilig;
  InvalidateMeasure();
}

// Asks for the widest row and the sum of the row heights. The rows of 118 and 40 from above, each
// 32 high with a gap of 8, give 118 by 72; without visible children the result is 0 by 0.
graphics::Size Chipreihe::MeasureOverride(double breite, double hoehe) {
  MissAlle(*this, hoehe);
  const auto k = Sichtbare(*this);
  const auto z = Zeilen(k, breite, abstand_, einzeilig_);
  double w = 0, h = 0;
  for (std::size_t i = 0; i < z.size(); ++i) {
    w = std::max(w, z[i].breite);
    h += z[i].hoehe + (i > 0 ? abstand_ : 0);
  }
  return {w, h};
}

graphics::Size Chipreihe::ArrangeOverride(double breite, double hoehe) {
  Zusammengefallene(*this);
  const auto k = Sichtbare(*this);
  // The rows are computed again because the final width can differ from the measured one, and with
  // it the breaks.
  const auto z = Zeilen(k, breite, abstand_, einzeilig_);
  double y = 0;
  for (std::size_t r = 0; r < z.size(); ++r) {
    const std::size_t ende = r + 1 < z.size() ? z[r + 1].erstes : k.size();
    double x = 0;
    for (std::size_t i = z[r].erstes; i < ende; ++i) {
      const double w = k[i]->get_Wunschgroesse().Width;
      // Each child gets its own width but the height of the whole row, so chips of different
      // heights fill their row evenly.
      k[i]->Arrange(x, y, w, z[r].hoehe);
      x += w + abstand_;
    }
    y += z[r].hoehe + abstand_;
  }
  return {breite, hoehe};
}

// ----- Segmentreihe ------------------------------------------------------------------

void Segmentreihe::set_GleicheBreite(bool gleich) {
  if (gleich == gleich_) return;
  gleich_ = gleich;
  InvalidateMeasure();
}

// The available width is ignored, so the result may exceed it. Widths 40, 60, 50 ask for 3 × 60 =
// 180 when equal, otherwise for 150.
graphics::Size Segmentreihe::MeasureOverride(double, double hoehe) {
  MissAlle(*this, hoehe);
  const auto k = Sichtbare(*this);
  double breitest = 0, summe = 0, h = 0;
  for (UIElement* e : k) {
    const graphics::Size g = e->get_Wunschgroesse();
    breitest = std::max(breitest, g.Width);
    summe += g.Width;
    h = std::max(h, g.Height);
  }
  return {gleich_ ? breitest * static_cast<double>(k.size()) : summe, h};
}

graphics::Size Segmentreihe::ArrangeOverride(double breite, double hoehe) {
  Zusammengefallene(*this);
  const auto k = Sichtbare(*this);
  // Must come before the divisions by the number of children.
  if (k.empty()) return {breite, hoehe};
  const double n = static_cast<double>(k.size());
  double summe = 0;
  for (UIElement* e : k) summe += e->get_Wunschgroesse().Width;
  // Surplus is shared equally: widths 40, 60, 50 in 210 get 20 more each. When space is short the
  // share is 0 and the row runs past the right edge, whereas equal widths shrink to fit.
  const double zugabe = breite > summe ? (breite - summe) / n : 0;
  double x = 0;
  for (UIElement* e : k) {
    const double w = gleich_ ? breite / n : e->get_Wunschgroesse().Width + zugabe;
    e->Arrange(x, 0, w, hoehe);
    x += w;
  }
  return {breite, hoehe};
}

}  // namespace ostrel::ui
