#include "ui/controls/items/leisten.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "ui/controls/border.h"
#include "ui/controls/button.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/thumb.h"
#include "ui/core/cursor.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/layout/shape.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

namespace {

constexpr double Unendlich = std::numeric_limits<double>::infinity();

// The accessors below call this once each and keep the result in a local static, so each hands out
// the same key object for the life of the process.
Stilschluessel NeuerStil(std::u16string_view name) { return RessourcenSchluessel<const Style>::Neu(name); }

// Collapsed alone counts as absent here; a Hidden element passes and keeps its room in the row.
bool Sichtbar(const UIElement& e) { return e.GetValue(Visual::VisibilityProperty) != Visibility::Collapsed; }

// Gives a bar type its row panel, once per process.
template <class P>
void GibPanel(const Typ& typ) {
  // The override is tied to the bar's type, so the two bars can have different panels. The factory
  // makes a new panel at each call instead of sharing one between controls.
  ItemsControl::ItemsPanelProperty->OverrideMetadata(&typ, std::make_shared<ItemsPanelTemplate>([] {
    return std::static_pointer_cast<Panel>(std::make_shared<P>());
  }));
}

const graphics::BrushPtr& Durchsichtig() {
  // Alpha 0, so the ground paints nothing; the brush is made on first use and then shared.
  static const graphics::BrushPtr p = std::make_shared<graphics::SolidColorBrush>(graphics::Color{0, 255, 255, 255});
  return p;
}

}  // namespace

// ----- StatusBar ---------------------------------------------------------------------

const Stilschluessel& StatusBar::SeparatorStilSchluessel() {
  static const Stilschluessel k = NeuerStil(u"StatusBar.Separator");
  return k;
}

StatusBar::StatusBar() {
  // The comma expression gives the static something to hold. Its initialiser runs once, in the
  // first constructor, so later bars do not override the metadata again.
  static const bool einmal = (GibPanel<StatusBarPanel>(KlassenTyp()), true);
  (void)einmal;
}

ControlTemplatePtr StatusBar::get_StandardVorlage() const {
  // One template object serves the status bars; the lambda builds a fresh tree for each
  // application and binds the frame to the bar it is applied to.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<StatusBar>([](StatusBar&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
        k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
        k.Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
        rand->set_Child(ItemsControl::ElementPanel(&k));
        return rand;
      });
  return vorlage;
}

// Measuring again with the smaller width replaces the child's desired size. ArrangeOverride takes
// its widths from there, so this is what really shortens the child.
void StatusBarPanel::Kuerze(UIElement& kind, double breite, double hoehe) { kind.Measure(breite, hoehe); }

// Two passes: the first finds the natural widths, the second runs only when their sum exceeds a
// finite width and shortens from the edge on. With 100 available and children of 60, 30 and 40 the
// sum is 130: the first two keep their widths, the third is measured again with the 10 left, and
// 100 is returned.
graphics::Size StatusBarPanel::MeasureOverride(double breite, double hoehe) {
  double summe = 0, hoechste = 0;
  auto& kinder = get_Children();
  const std::int32_t n = kinder.get_Count();
  for (std::int32_t i = 0; i < n; ++i) {
    UIElement* k = kinder.get_Item(i);
    // The unbounded width yields the natural width. Collapsed children are measured as well but
    // add neither width nor height.
    k->Measure(Unendlich, hoehe);
    if (!Sichtbar(*k)) continue;
    summe += k->get_Wunschgroesse().Width;
    hoechste = std::max(hoechste, k->get_Wunschgroesse().Height);
  }
  // An infinite width can never be too short; the natural sum is then returned unchanged.
  if (std::isfinite(breite) && summe > breite) {
    double rest = breite;
    for (std::int32_t i = 0; i < n; ++i) {
      UIElement* k = kinder.get_Item(i);
      if (!Sichtbar(*k)) continue;
      // Read before Kuerze, which may change the desired size; the deduction below needs the
      // natural width.
      const double w = k->get_Wunschgroesse().Width;
      if (w > rest) Kuerze(*k, std::max(rest, 0.0), hoehe);
      // The deduction is capped at what is left, so rest stops at 0 and later children with a
      // width are measured with 0. In the example above rest goes 100, 40, 10, 0.
      rest -= std::min(w, std::max(rest, 0.0));
    }
  }
  return {std::isfinite(breite) ? std::min(summe, breite) : summe, hoechste};
}

// Places the children side by side at the widths the measure left, so shortened children need no
// further check here. Each gets the full height of the bar.
graphics::Size StatusBarPanel::ArrangeOverride(double breite, double hoehe) {
  double x = 0;
  auto& kinder = get_Children();
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) {
    UIElement* k = kinder.get_Item(i);
    if (!Sichtbar(*k)) {
      // A collapsed child gets an empty slot, so no rectangle from an earlier pass stays with it,
      // and x does not move on.
      k->Arrange(0, 0, 0, 0);
      continue;
    }
    const double w = k->get_Wunschgroesse().Width;
    k->Arrange(x, 0, w, hoehe);
    x += w;
  }
  return {breite, hoehe};
}

// ----- ToolBar -----------------------------------------------------------------------

std::string_view NameVon(OverflowMode m) noexcept {
  switch (m) {
    case OverflowMode::AsNeeded: return "AsNeeded";
    case OverflowMode::Always: return "Always";
    case OverflowMode::Never: return "Never";
  }
  // Reached only by a value outside the enumeration, for instance one made by a cast.
  return "?";
}

const Stilschluessel& ToolBar::ButtonStilSchluessel() {
  static const Stilschluessel k = NeuerStil(u"ToolBar.Button");
  return k;
}
const Stilschluessel& ToolBar::ToggleButtonStilSchluessel() {
  static const Stilschluessel k = NeuerStil(u"ToolBar.ToggleButton");
  return k;
}
const Stilschluessel& ToolBar::SeparatorStilSchluessel() {
  static const Stilschluessel k = NeuerStil(u"ToolBar.Separator");
  return k;
}
const Stilschluessel& ToolBar::VerticalSeparatorStilSchluessel() {
  static const Stilschluessel k = NeuerStil(u"ToolBar.VerticalSeparator");
  return k;
}

// A new mode can move the item into or out of the overflow, so the change asks the panel holding
// it for a new measure. The check lets through the three values 0 to 2.
OstrelProperty<OverflowMode>* const ToolBar::OverflowModeProperty =
    OstrelProperty<>::RegisterAttached<ToolBar, OverflowMode>(
        u"OverflowMode", {.Geaendert = [](OstrelObject& o, const OverflowMode&, const OverflowMode&) { MesseLeiste(o); },
                          .Pruefe = [](const OverflowMode& m) { return static_cast<std::uint8_t>(m) < 3; }});
// Read-only to ordinary setters: the mark is written through the key, in SetzeIstUeberlauf, as a
// result of measuring.
const OstrelPropertyKey<bool>* const ToolBar::IsOverflowItemPropertyKey =
    OstrelProperty<>::RegisterAttachedReadOnly<ToolBar, bool>(u"IsOverflowItem");
// Taken from the key defined just above; statics of one source file are initialised in order, so
// the key must stay in front of this line.
const OstrelProperty<bool>* const ToolBar::IsOverflowItemProperty = ToolBar::IsOverflowItemPropertyKey->get_Property();
OstrelProperty<Wert>* const ToolBar::OverflowTextProperty =
    OstrelProperty<>::RegisterAttached<ToolBar, Wert>(u"OverflowText");
OstrelProperty<Orientation>* const ToolBar::OrientationProperty = OstrelProperty<>::Register<ToolBar, Orientation>(
    u"Orientation", {.Geaendert =
                         [](OstrelObject& o, const Orientation&, const Orientation&) {
                           // The panel reads the orientation while measuring and has to be told.
                           // The template's docks and the popup's placement follow by their own
                           // bindings. Without an items host there is nothing to measure yet.
                           if (Panel* host = static_cast<ToolBar&>(o).get_ItemsHost()) host->InvalidateMeasure();
                         },
                     .Pruefe = [](const Orientation& o) { return static_cast<std::uint8_t>(o) < 2; }});
const OstrelPropertyKey<bool>* const ToolBar::HasOverflowItemsPropertyKey =
    OstrelProperty<>::RegisterReadOnly<ToolBar, bool>(u"HasOverflowItems");
const OstrelProperty<bool>* const ToolBar::HasOverflowItemsProperty = ToolBar::HasOverflowItemsPropertyKey->get_Property();
// Negative numbers are refused, here and for BandIndex.
OstrelProperty<std::int32_t>* const ToolBar::BandProperty = OstrelProperty<>::Register<ToolBar, std::int32_t>(
    u"Band", {.Pruefe = [](const std::int32_t& v) { return v >= 0; }});
OstrelProperty<std::int32_t>* const ToolBar::BandIndexProperty = OstrelProperty<>::Register<ToolBar, std::int32_t>(
    u"BandIndex", {.Pruefe = [](const std::int32_t& v) { return v >= 0; }});
OstrelProperty<bool>* const ToolBar::IsOverflowOpenProperty = OstrelProperty<>::Register<ToolBar, bool>(
    u"IsOverflowOpen", {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) {
      auto& t = static_cast<ToolBar&>(o);
      if (neu) t.FuelleUeberlauf();
    }});

OverflowMode ToolBar::GetOverflowMode(const UIElement* element) {
  if (!element) throw NullArgumentFehler("element");
  return element->GetValue(OverflowModeProperty);
}

bool ToolBar::GetIsOverflowItem(const UIElement* element) {
  if (!element) throw NullArgumentFehler("element");
  return element->GetValue(IsOverflowItemProperty);
}

void ToolBar::SetzeIstUeberlauf(UIElement& element, bool ueberlauf) {
  // Writes only on a real change, so the repeated measure passes leave the property alone when an
  // item stays where it is.
  if (element.GetValue(IsOverflowItemProperty) != ueberlauf) element.SetValue(IsOverflowItemPropertyKey, ueberlauf);
}

bool ToolBar::KannUeberlaufen(const UIElement& element) {
  return dynamic_cast<const ButtonBase*>(&element) || typeid(element) == typeid(Separator);
}

// Does nothing for an object that is no UIElement or does not hang directly in a ToolBarPanel,
// since the attached property can be set on elements anywhere.
void ToolBar::MesseLeiste(OstrelObject& element) {
  auto* e = dynamic_cast<UIElement*>(&element);
  if (!e) return;
  if (auto* p = dynamic_cast<ToolBarPanel*>(e->get_VisualParent())) p->InvalidateMeasure();
}

const ControlTemplatePtr& ToolBar::GriffVorlage() {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Thumb>([](Thumb&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto punkte = std::make_shared<StackPanel>();
        punkte->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
        punkte->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
        punkte->SetValue(StackPanel::SpacingProperty, 3.0);
        punkte->SetValue(Visual::OpacityProperty, 0.6);
        for (int i = 0; i < 3; ++i) {
          auto punkt = std::make_shared<Ellipse>();
          punkt->SetValue(FrameworkElement::WidthProperty, 3.0);
          punkt->SetValue(FrameworkElement::HeightProperty, 3.0);
          k.Binde<graphics::BrushPtr>(punkt.get(), Shape::FillProperty, Control::ForegroundProperty);
          punkte->get_Children().Add(punkt.get());
        }
        // The dots follow the shape of the grip, not the bar's orientation: a finite Width above
        // 0, say 8, means an upright grip and a column of dots, while NaN, infinity or 0 gives a
        // row.
        k.Binde<Orientation>(
            punkte.get(), StackPanel::OrientationProperty,
            [](Control& c) {
              const double w = c.GetValue(FrameworkElement::WidthProperty);
              return std::isfinite(w) && w > 0 ? Orientation::Vertical : Orientation::Horizontal;
            },
            nullptr, {FrameworkElement::WidthProperty});
        // The border, not the dots, is the root, so the grip has a ground over its whole area and
        // not just three small circles.
        auto grund = std::make_shared<Border>();
        grund->SetValue(Border::BackgroundProperty, Durchsichtig());
        grund->set_Child(punkte);
        return grund;
      });
  return vorlage;
}

ToolBar::ToolBar() {
  static const bool einmal = (GibPanel<ToolBarPanel>(KlassenTyp()), true);
  (void)einmal;
}

ControlTemplatePtr ToolBar::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<ToolBar>([](ToolBar& t, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto griff = k.Teil(u"PART_Griff", std::make_shared<Thumb>());
        // Collapsed, the grip takes no room in the bar until the part is made visible.
        griff->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
        griff->SetValue(UIElement::CursorProperty, Cursors::SizeAll());
        griff->SetValue(Control::TemplateProperty, GriffVorlage());
        // A vertical bar: the grip on top, the overflow button at the bottom, the
        // overflow popup to the right.
        const auto senkrecht = [](Control& c) { return c.GetValue(OrientationProperty) == Orientation::Vertical; };
        k.Binde<Dock>(
            griff.get(), DockPanel::DockProperty,
            [senkrecht](Control& c) { return senkrecht(c) ? Dock::Top : Dock::Left; }, nullptr, {OrientationProperty});

        // The overflow: a button at the bar's end while an item sits there, opening a
        // popup below the bar with the items' stand-ins.
        auto knopf = k.Teil(u"PART_Ueberlauf", std::make_shared<Button>());
        knopf->set_Content(Wert(u"»"));
        // The dock sides are bound, not set once, so turning a living bar moves its button as
        // well.
        k.Binde<Dock>(
            knopf.get(), DockPanel::DockProperty,
            [senkrecht](Control& c) { return senkrecht(c) ? Dock::Bottom : Dock::Right; }, nullptr, {OrientationProperty});
        k.Binde<Visibility>(
            knopf.get(), Visual::VisibilityProperty,
            [](Control& c) {
              return c.GetValue(HasOverflowItemsProperty) ? Visibility::Visible : Visibility::Collapsed;
            },
            nullptr, {HasOverflowItemsProperty});
        // The handlers below hang on parts of the bar's own template. A strong pointer in them
        // would let the bar keep itself alive; with the weak one they do nothing once the bar is
        // gone.
        const std::weak_ptr<Visual> schwach = t.weak_from_this();
        knopf->AddHandler<RoutedEventArgs>(ButtonBase::ClickEvent, [schwach](UIElement&, RoutedEventArgs&) {
          if (auto l = std::static_pointer_cast<ToolBar>(schwach.lock())) l->set_IsOverflowOpen(!l->get_IsOverflowOpen());
        });

        auto leiste = std::make_shared<DockPanel>();
        // Grip and button are docked before the items panel, so they take their room first and the
        // items share what remains.
        leiste->get_Children().Add(griff.get());
        leiste->get_Children().Add(knopf.get());
        leiste->get_Children().Add(ItemsControl::ElementPanel(&k).get());

        // The popup's content hangs in the overlay, outside the template's tree: the
        // popup's own opaque ground gives it its look.
        auto flaeche = std::make_shared<Border>();
        // The list belongs to the tool bar and outlives a single template tree. When the template
        // is applied again it still hangs in the former border and must be taken out there before
        // the new one can have it.
        if (!t.liste_) t.liste_ = std::make_shared<StackPanel>();
        if (auto* alt = t.liste_->get_VisualParent())
          if (auto* b = dynamic_cast<Border*>(alt)) b->set_Child(nullptr);
        flaeche->set_Child(t.liste_);
        auto popup = k.Teil(u"PART_UeberlaufPopup", std::make_shared<Popup>());
        popup->Haenge(flaeche);
        k.Binde<PlacementMode>(
            popup.get(), Popup::PlacementProperty,
            [senkrecht](Control& c) { return senkrecht(c) ? PlacementMode::Right : PlacementMode::Bottom; }, nullptr,
            {OrientationProperty});
        popup->SetValue(Popup::StaysOpenProperty, false);
        popup->SetValue(Popup::DeckendProperty, true);  // the stand-ins on an opaque ground
        k.Binde<bool>(popup.get(), Popup::IsOpenProperty, IsOverflowOpenProperty);
        // The popup can close by itself because StaysOpen is off. Writing that back keeps
        // IsOverflowOpen true to what is on screen; left at true, it would turn the next click on
        // the button into a close.
        popup->add_Closed([schwach](Popup&) {
              if (auto l = std::static_pointer_cast<ToolBar>(schwach.lock())) l->set_IsOverflowOpen(false);
            })
            .Behalte();

        auto rand = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
        k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
        k.Binde<Thickness>(rand.get(), Border::PaddingProperty, Control::PaddingProperty);
        rand->set_Child(leiste);
        // The popup sits beside the frame and not in the dock panel, so it claims no room along
        // the bar. The grid becomes its visual parent and covers the bar, which makes it the
        // default placement target.
        auto gitter = std::make_shared<Grid>();
        gitter->get_Children().Add(rand.get());
        gitter->get_Children().Add(popup.get());
        return gitter;
      });
  return vorlage;
}

// Called at the end of each measure, so an unchanged answer returns at once. When the last item
// has gone back into the bar, an open popup would have nothing to list and is closed.
void ToolBar::UeberlaufGemessen(bool irgendeins) {
  if (GetValue(HasOverflowItemsProperty) == irgendeins) return;
  SetValue(HasOverflowItemsPropertyKey, irgendeins);
  if (!irgendeins && get_IsOverflowOpen()) set_IsOverflowOpen(false);
}

void ToolBar::FuelleUeberlauf() {
  if (!liste_) liste_ = std::make_shared<StackPanel>();
  liste_->get_Children().Clear();
  Panel* host = get_ItemsHost();
  if (!host) return;
  const std::weak_ptr<Visual> leiste = weak_from_this();
  auto& kinder = host->get_Children();
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) {
    UIElement* k = kinder.get_Item(i);
    // The mark comes from the last measure; walking the children from front to back keeps the item
    // order in the popup.
    if (!k->GetValue(IsOverflowItemProperty)) continue;
    if (typeid(*k) == typeid(Separator)) {
      liste_->get_Children().Add(std::make_shared<Separator>().get());
      continue;
    }
    auto* b = dynamic_cast<ButtonBase*>(k);
    if (!b) continue;
    Wert text = k->GetValue(OverflowTextProperty);
    if (text.get_Art() == Wert::Art::Keiner) text = b->get_Content().get_Art() == Wert::Art::Objekt ? Wert() : b->get_Content();
    auto ersatz = std::make_shared<Button>();
    ersatz->set_Content(std::move(text));
    ersatz->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch);
    ersatz->SetValue(UIElement::IsEnabledProperty, b->GetValue(UIElement::IsEnabledProperty));
    const std::weak_ptr<Visual> ziel = b->weak_from_this();
    ersatz->AddHandler<RoutedEventArgs>(ButtonBase::ClickEvent, [leiste, ziel](UIElement&, RoutedEventArgs&) {
      if (auto l = std::static_pointer_cast<ToolBar>(leiste.lock())) l->set_IsOverflowOpen(false);
      if (auto z = std::static_pointer_cast<ButtonBase>(ziel.lock())) z->OnClick();
    });
    liste_->get_Children().Add(ersatz.get());
  }
}

// ----- ToolBarPanel ------------------------------------------------------------------

bool ToolBarPanel::Mitzaehlen(const UIElement& kind) {
  // Hidden counts only together with the mark, meaning that the panel itself hid the item. Such an
  // item must be weighed again in the next measure or it could never return to the bar. An item
  // hidden or collapsed by someone else is not the panel's to move.
  switch (kind.GetValue(Visual::VisibilityProperty)) {
    case Visibility::Visible: return true;
    case Visibility::Hidden: return kind.GetValue(ToolBar::IsOverflowItemProperty);
    default: return false;
  }
}

void ToolBarPanel::Setze(UIElement& kind, bool ueberlauf) {
  // Without a change the visibility is left alone. A moved item becomes Hidden, not Collapsed,
  // because Mitzaehlen drops collapsed items and the way back would be lost.
  if (kind.GetValue(ToolBar::IsOverflowItemProperty) == ueberlauf) return;
  ToolBar::SetzeIstUeberlauf(kind, ueberlauf);
  kind.SetValue(Visual::VisibilityProperty, ueberlauf ? Visibility::Hidden : Visibility::Visible);
}

bool ToolBarPanel::get_Waagrecht() const {
  const auto* leiste = dynamic_cast<const ToolBar*>(ItemsControl::GetItemsOwner(this));
  return !leiste || leiste->GetValue(ToolBar::OrientationProperty) == Orientation::Horizontal;
}

namespace {
// The extent along the bar and across it.
double Laengs(const graphics::Size& g, bool waagrecht) { return waagrecht ? g.Width : g.Height; }
double Quer(const graphics::Size& g, bool waagrecht) { return waagrecht ? g.Height : g.Width; }
}  // namespace

// Measures the children, adds up what wants to stay, then moves items out from the end until the
// rest fits. With 100 available and three AsNeeded buttons of 40 the sum is 120: the last one
// goes, 80 remain, the other two stay and the length returned is 80.
graphics::Size ToolBarPanel::MeasureOverride(double breite, double hoehe) {
  const bool waag = get_Waagrecht();
  auto& kinder = get_Children();
  const std::int32_t n = kinder.get_Count();
  double summe = 0;
  bool immer = false;
  // Unbounded along the bar, bounded across it. Items now in the overflow are measured too, so
  // their size is at hand when room comes back.
  for (std::int32_t i = 0; i < n; ++i) {
    UIElement* k = kinder.get_Item(i);
    if (waag)
      k->Measure(Unendlich, hoehe);
    else
      k->Measure(breite, Unendlich);
  }
  for (std::int32_t i = 0; i < n; ++i) {
    UIElement* k = kinder.get_Item(i);
    if (!Mitzaehlen(*k)) continue;
    const bool kann = ToolBar::KannUeberlaufen(*k);
    // Always is honoured only for items that may overflow; on another element it is ignored and
    // the length counts. Always items stay out of the sum, as they never take room in the bar.
    if (kann && k->GetValue(ToolBar::OverflowModeProperty) == OverflowMode::Always)
      immer = true;
    else
      summe += Laengs(k->get_Wunschgroesse(), waag);
  }
  const double platz = waag ? breite : hoehe;
  // The limit is the available length once something has to leave the bar, otherwise infinite. If
  // an Always item sets it although the sum fits, nothing else moves, because the running length
  // is not above it.
  const double grenze = immer || summe > platz ? platz : Unendlich;
  double laufend = summe;
  bool irgendeins = false;
  // From the end, so the last items leave first. A Never item is passed over and its length stays
  // in the running sum, which can push out items in front of it.
  for (std::int32_t i = n - 1; i >= 0; --i) {
    UIElement* k = kinder.get_Item(i);
    if (!Mitzaehlen(*k)) continue;
    const OverflowMode m =
        ToolBar::KannUeberlaufen(*k) ? k->GetValue(ToolBar::OverflowModeProperty) : OverflowMode::Never;
    bool hinein = false;
    if (m == OverflowMode::Always) {
      hinein = true;
    } else if (m == OverflowMode::AsNeeded && laufend > grenze) {
      hinein = true;
      laufend -= Laengs(k->get_Wunschgroesse(), waag);
    }
    // Called for items that stay as well; this is what brings an item back once there is room
    // again.
    Setze(*k, hinein);
    irgendeins = irgendeins || hinein;
  }
  // Added up anew after the decisions, so the panel asks only for the length and thickness of what
  // stays in the bar.
  double laenge = 0, quer = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    UIElement* k = kinder.get_Item(i);
    if (k->GetValue(ToolBar::IsOverflowItemProperty) || !Sichtbar(*k)) continue;
    laenge += Laengs(k->get_Wunschgroesse(), waag);
    quer = std::max(quer, Quer(k->get_Wunschgroesse(), waag));
  }
  // Reported after the marks are set, because the report can change the overflow button and close
  // the popup. A panel outside a tool bar has nobody to tell.
  if (auto* leiste = dynamic_cast<ToolBar*>(ItemsControl::GetItemsOwner(this))) leiste->UeberlaufGemessen(irgendeins);
  return waag ? graphics::Size{laenge, quer} : graphics::Size{quer, laenge};
}

// Follows the marks of the last measure without deciding anything again. Items in the overflow get
// an empty slot; the others follow one another at their desired length and fill the bar across.
graphics::Size ToolBarPanel::ArrangeOverride(double breite, double hoehe) {
  const bool waag = get_Waagrecht();
  double lauf = 0;
  auto& kinder = get_Children();
  for (std::int32_t i = 0; i < kinder.get_Count(); ++i) {
    UIElement* k = kinder.get_Item(i);
    if (k->GetValue(ToolBar::IsOverflowItemProperty) || !Sichtbar(*k)) {
      k->Arrange(0, 0, 0, 0);
      continue;
    }
    const double l = Laengs(k->get_Wunschgroesse(), waag);
    if (waag)
      k->Arrange(lauf, 0, l, hoehe);
    else
      k->Arrange(0, lauf, breite, l);
    lauf += l;
  }
  return {breite, hoehe};
}

}  // namespace ostrel::ui
